// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Links the simulator puts between its engine and the line: one that injects
// faults into what it sends, one that paces bytes at the line's speed.

#include <chrono>
#include <cstdint>
#include <vector>

#include "core/protocol/ByteLink.h"

namespace korvel::sim {

struct FaultPlan {
    int dropEvery = 0;     // every n-th frame sent is lost
    int corruptEvery = 0;  // every n-th chunk sent has a payload byte changed
    int strayEvery = 0;    // every n-th frame sent is preceded by stray bytes
};

// Faults never touch Done and DoneAck, so a transfer can end cleanly.
class FaultyLink final : public protocol::ByteLink {
public:
    FaultyLink(protocol::ByteLink& inner, FaultPlan plan) : m_inner(inner), m_plan(plan) {}
    std::size_t Write(std::span<const std::uint8_t> bytes) override;
    std::size_t Read(std::span<std::uint8_t> buffer) override { return m_inner.Read(buffer); }
    void WakeReader() override { m_inner.WakeReader(); }

    int dropped = 0, corrupted = 0, strays = 0;

private:
    protocol::ByteLink& m_inner;
    FaultPlan m_plan;
    int m_frames = 0;
    int m_chunks = 0;
};

// Bytes sent become visible to the other side only after their time on the wire
// (10 bits each at 115,200 baud); bytes read are held back the same way.
class PacedLink final : public protocol::ByteLink {
public:
    static constexpr std::chrono::nanoseconds kByteTime{86806};  // 10 bits at 115,200 baud

    explicit PacedLink(protocol::ByteLink& inner) : m_inner(inner) {}
    std::size_t Write(std::span<const std::uint8_t> bytes) override;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void WakeReader() override { m_inner.WakeReader(); }

private:
    using Clock = std::chrono::steady_clock;
    protocol::ByteLink& m_inner;
    Clock::time_point m_txFree{};
    Clock::time_point m_rxFree{};
};

}  // namespace korvel::sim
