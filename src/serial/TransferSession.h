// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One end of a transfer without a GUI: the engine, its reader thread and the
// retransmission timer on a steady clock. Used by korvel-cli and the simulator.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "core/protocol/ByteLink.h"
#include "core/protocol/RetransmitTimer.h"
#include "core/protocol/TransferEngine.h"
#include "serial/ReaderThread.h"

namespace korvel::serial {

class TransferSession final : public protocol::EngineHost {
public:
    enum class Outcome { Received, Sent, TimedOut, Interrupted, Stalled };

    TransferSession(protocol::ByteLink& link, protocol::Role role);
    ~TransferSession() override;

    protocol::TransferEngine& engine() { return m_engine; }

    // Called on the reader thread. onStatus gets each block's text, onProgress the
    // position and range of the current block.
    std::function<void(const char*)> onStatus;
    std::function<void(int pos, int range)> onProgress;
    // Called before a frame is handled; returning false leaves it unhandled.
    std::function<bool(std::span<const std::uint8_t>)> filter;
    // Called on the reader thread when a transfer ends; the Receiver role keeps serving.
    std::function<void(const std::vector<std::uint8_t>&)> onReceived;
    std::function<void()> onSent;

    void StartReader() { m_reader.StartReader(); }
    void StopReader();

    // Waits until a frame with one of these commands arrives (also one that came
    // since the last wait); false after timeout.
    bool waitFor(const std::vector<std::uint8_t>& commands, std::chrono::milliseconds timeout);
    // Drives the timer until the Pc role's transfer ends, until nothing has arrived
    // for idleLimit, or until interrupted() turns true (looked at every 100 ms).
    Outcome Run(std::chrono::milliseconds idleLimit, const std::function<bool()>& interrupted = {});
    // Makes Run also end (Stalled) when the transfer has not moved for this long:
    // no new block begun and no new chunk position, received or acknowledged,
    // however many frames arrive meanwhile (every chunk damaged, say).
    void endWhenStalled(std::chrono::milliseconds limit) { m_stallLimit = limit; }
    std::vector<std::uint8_t> takeReceived();

    void SetStatus(const char* text) override;
    void SetProgressRange(int max) override;
    void SetProgressPos(int pos) override;
    void ArmTimer(std::chrono::milliseconds period) override;
    void StopTimer() override;
    void TransferReceived(std::vector<std::uint8_t> image) override;
    void TransferSent() override;

private:
    void onFrame(std::span<const std::uint8_t> frame);

    protocol::Role m_role;
    protocol::TransferEngine m_engine;
    ReaderThread m_reader;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    protocol::RetransmitTimer m_timer;
    protocol::RetransmitTimer::Clock::time_point m_lastArrival;
    std::vector<std::uint8_t> m_arrived;  // commands seen since the last waitFor
    std::optional<Outcome> m_end;
    std::vector<std::uint8_t> m_received;
    int m_range = 0;
    // The last position the transfer reached, and when it got there.
    std::optional<std::chrono::milliseconds> m_stallLimit;
    protocol::RetransmitTimer::Clock::time_point m_lastProgress;
    const char* m_lastStatus = nullptr;
    int m_lastPos = -1;
    int m_lastRange = -1;
};

}  // namespace korvel::serial
