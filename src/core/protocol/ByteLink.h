// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The byte pipe the protocol talks to: the serial port, or an in-memory fake in tests.

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvel::protocol {

class ByteLink {
public:
    virtual ~ByteLink() = default;
    // Goes on until every byte is out; returns the number written, 0 on an error.
    virtual std::size_t Write(std::span<const std::uint8_t> bytes) = 0;
    // Returns within the link's read time-out with whatever came (0 to size bytes);
    // 0 as well on an error. Partial counts are success.
    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    bool ReadByte(std::uint8_t& b) { return Read(std::span<std::uint8_t>(&b, 1)) == 1; }
    // Makes a Read blocked in another thread return at once (stop requests).
    virtual void WakeReader() {}
};

}  // namespace korvel::protocol
