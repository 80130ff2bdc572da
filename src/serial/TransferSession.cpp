// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/TransferSession.h"

#include <algorithm>

#include "core/protocol/Frame.h"

namespace korvel::serial {

using Clock = protocol::RetransmitTimer::Clock;

// Carries one end of a transfer on two threads. The reader thread passes frames through onFrame to
// the engine, whose calls back into this object arm the timer, note progress and record the end in
// m_end. The thread in Run sleeps on m_changed, resends when the timer fires and returns the
// outcome. m_mutex guards what both share and is released around frame handling and resending, as
// the engine's callbacks take it again.
TransferSession::TransferSession(protocol::ByteLink& link, protocol::Role role)
    : m_role(role),
      m_engine(link, *this, role),
      m_reader(link, [this](std::span<const std::uint8_t> f) { onFrame(f); }),
      m_lastArrival(Clock::now()),
      m_lastProgress(m_lastArrival) {}

TransferSession::~TransferSession() { m_reader.StopReader(); }

void TransferSession::StopReader() {
    // The reader goes first: a frame still being handled could arm the timer again after it was
    // stopped.
    m_reader.StopReader();
    std::lock_guard lock(m_mutex);
    m_timer.Stop();
}

void TransferSession::onFrame(std::span<const std::uint8_t> frame) {
    {
        std::lock_guard lock(m_mutex);
        m_lastArrival = Clock::now();
    }
    if (!filter || filter(frame)) m_engine.HandleFrame(frame);
    // Announced once handled, so a waiter sees what the frame changed.
    {
        std::lock_guard lock(m_mutex);
        // The list stays bounded when nobody waits: at 256 entries the oldest 128 go, so the push
        // below leaves 129.
        if (m_arrived.size() >= 256) m_arrived.erase(m_arrived.begin(), m_arrived.begin() + 128);
        m_arrived.push_back(frame[protocol::kCommandOffset]);
    }
    m_changed.notify_all();
}

bool TransferSession::waitFor(const std::vector<std::uint8_t>& commands, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    const bool seen = m_changed.wait_for(lock, timeout, [&] {
        return std::find_first_of(m_arrived.begin(), m_arrived.end(), commands.begin(), commands.end()) !=
               m_arrived.end();
    });
    // Done after a timeout too; commands that came along with the awaited one are forgotten.
    m_arrived.clear();
    return seen;
}

TransferSession::Outcome TransferSession::Run(std::chrono::milliseconds idleLimit,
                                             const std::function<bool()>& interrupted) {
    std::unique_lock lock(m_mutex);
    m_lastArrival = Clock::now();
    m_lastProgress = m_lastArrival;
    while (!m_end) {
        // Runs with m_mutex held, so interrupted must not call a method that locks it, such as
        // StopTimer.
        if (interrupted && interrupted()) return Outcome::Interrupted;
        const auto now = Clock::now();
        if (now - m_lastArrival >= idleLimit) return Outcome::TimedOut;
        if (m_stallLimit && now - m_lastProgress >= *m_stallLimit) return Outcome::Stalled;
        if (m_timer.Fire(now)) {
            // Written outside the lock: the reader may be handling a frame meanwhile,
            // and the engine keeps whole frames apart on the wire.
            lock.unlock();
            m_engine.Resend();
            lock.lock();
            continue;
        }
        // At most 100 ms ahead, to keep interrupted polled; a timer due in 40 ms shortens the wait
        // to 40.
        auto wakeAt = std::min(m_lastArrival + idleLimit, now + std::chrono::milliseconds(100));
        if (m_stallLimit) wakeAt = std::min(wakeAt, m_lastProgress + *m_stallLimit);
        if (m_timer.Armed()) wakeAt = std::min(wakeAt, m_timer.Due());
        m_changed.wait_until(lock, wakeAt);
    }
    const Outcome end = *m_end;
    m_end.reset();
    return end;
}

std::vector<std::uint8_t> TransferSession::takeReceived() {
    std::lock_guard lock(m_mutex);
    return std::move(m_received);
}

void TransferSession::SetStatus(const char* text) {
    {
        std::lock_guard lock(m_mutex);
        // Compares addresses, not characters. A new text resets position and range to -1, so
        // position 0 of the next block counts as progress even if the last one reported was also
        // 0.
        if (text != m_lastStatus) {
            m_lastStatus = text;
            m_lastPos = m_lastRange = -1;
            m_lastProgress = Clock::now();
        }
    }
    if (onStatus) onStatus(text);
}

void TransferSession::SetProgressRange(int max) {
    m_range = max;
}

void TransferSession::SetProgressPos(int pos) {
    {
        std::lock_guard lock(m_mutex);
        if (pos != m_lastPos || m_range != m_lastRange) {
            m_lastPos = pos;
            m_lastRange = m_range;
            m_lastProgress = Clock::now();
        }
    }
    if (onProgress) onProgress(pos, m_range);
}

void TransferSession::ArmTimer(std::chrono::milliseconds period) {
    {
        std::lock_guard lock(m_mutex);
        m_timer.Arm(period, Clock::now());
    }
    // Wakes Run to work out its wait again, which may reach past the new due time.
    m_changed.notify_all();
}

void TransferSession::StopTimer() {
    std::lock_guard lock(m_mutex);
    m_timer.Stop();
}

void TransferSession::TransferReceived(std::vector<std::uint8_t> image) {
    // Comes before the move below, while image still has its bytes.
    if (onReceived) onReceived(image);
    if (m_role == protocol::Role::Pc) {
        m_reader.requestStop();
        std::lock_guard lock(m_mutex);
        m_received = std::move(image);
        m_end = Outcome::Received;
    }
    m_changed.notify_all();
}

void TransferSession::TransferSent() {
    if (onSent) onSent();
    if (m_role == protocol::Role::Pc) {
        m_reader.requestStop();
        std::lock_guard lock(m_mutex);
        m_end = Outcome::Sent;
    }
    m_changed.notify_all();
}

}  // namespace korvel::serial
