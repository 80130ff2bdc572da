// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Big-endian values and most-significant-bit-first bit fields, as the receiver stores them.

#include <cstdint>

namespace korvel {

inline std::uint16_t GetBE16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
inline std::uint32_t GetBE32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
inline void PutBE16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
inline void PutBE32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// Reads fields packed most significant bit first; a field may cross into the next byte.
class BitReader {
public:
    explicit BitReader(const std::uint8_t* p) : m_p(p) {}
    // A field is at most 9 bits wide, so it lies within two bytes; the second is read only when needed.
    unsigned Take(int width) {
        const int shift = m_bit % 8;
        unsigned window = static_cast<unsigned>(m_p[m_bit / 8]) << 8;
        if (shift + width > 8) window |= m_p[m_bit / 8 + 1];
        m_bit += width;
        return (window >> (16 - shift - width)) & ((1u << width) - 1u);
    }

private:
    const std::uint8_t* m_p;
    int m_bit = 0;
};

// Writes fields most significant bit first; the bytes it covers are overwritten whole.
class BitWriter {
public:
    explicit BitWriter(std::uint8_t* p) : m_p(p) {}
    void Put(unsigned value, int width) {
        while (width > 0) {
            const int shift = m_bit % 8;
            std::uint8_t& b = m_p[m_bit / 8];
            if (shift == 0) b = 0;
            const int n = width < 8 - shift ? width : 8 - shift;
            const unsigned part = (value >> (width - n)) & ((1u << n) - 1u);
            b = static_cast<std::uint8_t>(b | (part << (8 - shift - n)));
            width -= n;
            m_bit += n;
        }
    }

private:
    std::uint8_t* m_p;
    int m_bit = 0;
};

}  // namespace korvel
