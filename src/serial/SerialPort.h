// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial device in the receiver's line mode (115,200 baud 8N1, raw, no flow
// control) with the read and write time-outs the protocol expects.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/protocol/ByteLink.h"

namespace korvel::serial {

class SerialPort final : public protocol::ByteLink {
public:
    SerialPort();
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device for this program alone (TIOCEXCL and an advisory lock, so a
    // second open fails also for root), configures it and sets the time-outs.
    // On failure nothing stays held and LastError() tells why in one line.
    bool open(const std::string& device);
    // Takes over a descriptor that is already set up, e.g. a pseudo-terminal master.
    bool attach(int fd);
    bool configure();
    // Reads return within base + n ms with what came, base/10 ms after the last
    // byte of a burst; a write gives up only when nothing moves for base * 10 ms.
    bool setTimeouts(int baseMs);

    // All bytes or 0 on an error.
    std::size_t write(const std::uint8_t* data, std::size_t count);
    bool readByte(std::uint8_t& b);
    std::size_t read(std::uint8_t* buffer, std::size_t count);
    bool close();

    bool isOpen() const { return m_fd.load() >= 0; }
    const std::string& lastError() const { return m_lastError; }

    std::size_t Write(std::span<const std::uint8_t> bytes) override { return write(bytes.data(), bytes.size()); }
    std::size_t Read(std::span<std::uint8_t> buffer) override { return read(buffer.data(), buffer.size()); }
    void WakeReader() override;

private:
    bool fail(const std::string& what, int err);

    std::atomic<int> m_fd{-1};
    int m_wakeFd = -1;  // eventfd that makes a waiting read return
    bool m_exclusive = false;
    std::atomic<int> m_readIntervalMs{10};
    std::atomic<int> m_readConstantMs{100};
    std::atomic<int> m_writeStallMs{1000};
    std::string m_lastError;
};

// One line saying why a device could not be opened, for the errno of the attempt.
std::string OpenErrorText(const std::string& device, int err);

}  // namespace korvel::serial
