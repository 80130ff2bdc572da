// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frames of the serial transfer: a 12-byte header (sync, command, index, count,
// payload length, payload sum; big-endian) followed by at most 512 payload bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace korvel::protocol {

inline constexpr std::uint8_t kSync0 = 0x12;
inline constexpr std::uint8_t kSync1 = 0x13;
inline constexpr std::uint8_t kSync2 = 0x14;
inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kCommandOffset = 3;  // the command byte, behind the three sync bytes
inline constexpr std::size_t kMaxPayload = 512;
inline constexpr std::size_t kMaxFrameSize = kHeaderSize + kMaxPayload;

// The single byte written after the port is opened, outside any frame.
inline constexpr std::uint8_t kWakeByte = 0x13;

inline constexpr int kBlockCount = 8;

enum Command : std::uint8_t {
    kQuery = 0,
    kDone = 34,
    kDoneAck = 35,
    kBoxTerrestrial = 36,
    kBoxSatellite = 37,
    kRepeat = 38,
};

// The four codes of block k (0..7).
constexpr std::uint8_t OfferBlockCode(int k) { return static_cast<std::uint8_t>(2 + 4 * k); }
constexpr std::uint8_t RequestBlockCode(int k) { return static_cast<std::uint8_t>(3 + 4 * k); }
constexpr std::uint8_t RequestChunkCode(int k) { return static_cast<std::uint8_t>(4 + 4 * k); }
constexpr std::uint8_t ChunkCode(int k) { return static_cast<std::uint8_t>(5 + 4 * k); }
constexpr bool IsBlockCode(std::uint8_t c) { return c >= 2 && c <= 33; }
constexpr int BlockOfCode(std::uint8_t c) { return (c - 2) / 4; }
constexpr bool IsChunkCode(std::uint8_t c) { return IsBlockCode(c) && c == ChunkCode(BlockOfCode(c)); }

struct FrameHeader {
    std::uint8_t command = 0;
    std::uint16_t index = 0;
    std::uint16_t count = 0;
    std::uint16_t length = 0;
    std::uint16_t checksum = 0;
};

using FrameBuffer = std::array<std::uint8_t, kMaxFrameSize>;

// Sum of the bytes as unsigned values, modulo 65536.
std::uint16_t PayloadSum(std::span<const std::uint8_t> payload);

// Writes the frame into out and returns its length (12 + payload size).
// The payload must hold at most kMaxPayload bytes.
std::size_t BuildFrame(FrameBuffer& out, std::uint8_t command, std::uint16_t index, std::uint16_t count,
                       std::span<const std::uint8_t> payload = {});

// Reads the fields of a header; bytes must hold at least kHeaderSize bytes.
FrameHeader ParseHeader(std::span<const std::uint8_t> bytes);
bool HasSync(std::span<const std::uint8_t> bytes);

// The flag rules that find the start of a frame in the byte stream. A 0x12 sets
// the first flag without clearing the others, so 12 13 12 14 also starts a frame.
class SyncHunt {
public:
    // True when this byte completes a sync; the flags are then cleared.
    bool Feed(std::uint8_t b) {
        if (b == kSync0) {
            m_s1 = true;
        } else if (b == kSync1) {
            if (m_s1) m_s2 = true;
            else m_s1 = m_s2 = false;
        } else if (b == kSync2) {
            if (m_s2) m_s3 = true;
            else m_s1 = m_s2 = m_s3 = false;
        } else {
            m_s1 = m_s2 = m_s3 = false;
        }
        if (!m_s3) return false;
        m_s1 = m_s2 = m_s3 = false;
        return true;
    }

private:
    bool m_s1 = false;
    bool m_s2 = false;
    bool m_s3 = false;
};

}  // namespace korvel::protocol
