// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// In-memory links for the protocol tests.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/protocol/ByteLink.h"
#include "core/protocol/Frame.h"

namespace korvel::protocol::testing {

// Reads follow a script: each step hands out bytes (as many as asked, the rest
// staying for the next read) or is one empty read. When the script is used up the
// stop flag is set, so a reader running on it returns.
class ScriptLink : public ByteLink {
public:
    struct Step {
        std::vector<std::uint8_t> bytes;  // empty: one read that returns nothing
    };

    explicit ScriptLink(std::atomic<bool>& stop) : m_stop(stop) {}

    void AddBytes(std::vector<std::uint8_t> bytes) { m_steps.push_back({std::move(bytes)}); }
    void AddEmptyRead() { m_steps.push_back({}); }

    std::size_t Write(std::span<const std::uint8_t> bytes) override {
        written.insert(written.end(), bytes.begin(), bytes.end());
        return bytes.size();
    }
    std::size_t Read(std::span<std::uint8_t> buffer) override {
        ++reads;
        if (m_steps.empty()) {
            m_stop = true;
            return 0;
        }
        Step& s = m_steps.front();
        if (s.bytes.empty()) {
            m_steps.pop_front();
            return 0;
        }
        const std::size_t n = std::min(buffer.size(), s.bytes.size());
        std::copy_n(s.bytes.begin(), n, buffer.begin());
        s.bytes.erase(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(n));
        if (s.bytes.empty()) m_steps.pop_front();
        return n;
    }

    std::vector<std::uint8_t> written;
    int reads = 0;

private:
    std::atomic<bool>& m_stop;
    std::deque<Step> m_steps;
};

// Keeps every write as one packet. With a budget it fails once that many bytes
// have gone: the write that crosses it delivers only the bytes within it and reports 0.
class PacketLink : public ByteLink {
public:
    std::size_t Write(std::span<const std::uint8_t> bytes) override {
        ++writes;
        if (budget >= 0) {
            const auto room = static_cast<std::size_t>(std::max<long>(0, budget));
            if (bytes.size() > room) {
                if (room > 0) packets.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(room));
                budget = 0;
                return 0;
            }
            budget -= static_cast<long>(bytes.size());
        }
        packets.emplace_back(bytes.begin(), bytes.end());
        return bytes.size();
    }
    std::size_t Read(std::span<std::uint8_t>) override { return 0; }

    std::deque<std::vector<std::uint8_t>> packets;
    long budget = -1;  // negative: no limit
    int writes = 0;
};

inline std::vector<std::uint8_t> MakeFrame(std::uint8_t c, std::uint16_t i = 0, std::uint16_t n = 0,
                                           const std::vector<std::uint8_t>& payload = {}) {
    FrameBuffer buf{};
    const std::size_t len = BuildFrame(buf, c, i, n, payload);
    return {buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(len)};
}

}  // namespace korvel::protocol::testing
