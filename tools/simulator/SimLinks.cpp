// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimLinks.h"

#include <thread>

#include "core/protocol/Frame.h"

namespace korvel::sim {

using namespace protocol;

// Both links wrap another link and alter what passes through. The faulty one treats a Write call
// as one frame, counts it, and may put stray bytes ahead of it, swallow it or damage its payload;
// the paced one sleeps until the bytes would have crossed the line.
std::size_t FaultyLink::Write(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize || bytes[kCommandOffset] == kDone || bytes[kCommandOffset] == kDoneAck)
        return m_inner.Write(bytes);
    ++m_frames;
    if (m_plan.strayEvery > 0 && m_frames % m_plan.strayEvery == 0) {
        // Sync-like bytes that never complete a sync.
        static constexpr std::uint8_t kStray[] = {0x00, 0x12, 0xFF, 0x13, 0x55, 0x12, 0x13, 0x13, 0x00};
        m_inner.Write(kStray);
        ++strays;
    }
    if (m_plan.dropEvery > 0 && m_frames % m_plan.dropEvery == 0) {
        ++dropped;
        // Reports the full length, so the caller takes the lost frame for sent. A chunk dropped
        // here doesn't advance m_chunks.
        return bytes.size();
    }
    const bool chunk = IsChunkCode(bytes[kCommandOffset]) && bytes.size() > kHeaderSize;
    if (chunk && m_plan.corruptEvery > 0 && ++m_chunks % m_plan.corruptEvery == 0) {
        std::vector<std::uint8_t> bad(bytes.begin(), bytes.end());
        bad[kHeaderSize + (bad.size() - kHeaderSize) / 2] ^= 0x5A;
        ++corrupted;
        return m_inner.Write(bad) == bad.size() ? bytes.size() : 0;
    }
    return m_inner.Write(bytes);
}

std::size_t PacedLink::Write(std::span<const std::uint8_t> bytes) {
    const auto now = Clock::now();
    // Idle time earns no credit: a late write starts from now, an early one queues behind the
    // last. 1000 bytes take about 86.8 ms.
    m_txFree = std::max(now, m_txFree) + kByteTime * static_cast<long>(bytes.size());
    std::this_thread::sleep_until(m_txFree);
    return m_inner.Write(bytes);
}

std::size_t PacedLink::Read(std::span<std::uint8_t> buffer) {
    const std::size_t n = m_inner.Read(buffer);
    if (n > 0) {
        m_rxFree = std::max(Clock::now(), m_rxFree) + kByteTime * static_cast<long>(n);
        std::this_thread::sleep_until(m_rxFree);
    }
    return n;
}

}  // namespace korvel::sim
