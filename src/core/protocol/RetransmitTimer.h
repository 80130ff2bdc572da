// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The periodic retransmission timer, driven by the times its owner passes in,
// so a test can run it on a clock of its own.

#include <chrono>

namespace korvel::protocol {

inline constexpr std::chrono::milliseconds kFirstRetryPeriod{2000};  // after a direction starts
inline constexpr std::chrono::milliseconds kRetryPeriod{5000};       // re-armed by each handled frame

class RetransmitTimer {
public:
    using Clock = std::chrono::steady_clock;

    void Arm(std::chrono::milliseconds period, Clock::time_point now) {
        m_period = period;
        m_due = now + period;
        m_armed = true;
    }
    void Stop() { m_armed = false; }
    bool Armed() const { return m_armed; }
    Clock::time_point Due() const { return m_due; }

    // True when a period has ended by now; the next period follows on. Periods
    // missed entirely fire once, like a window timer.
    bool Fire(Clock::time_point now) {
        if (!m_armed || now < m_due) return false;
        m_due += m_period;
        if (m_due <= now) m_due = now + m_period;
        return true;
    }

private:
    bool m_armed = false;
    std::chrono::milliseconds m_period{0};
    Clock::time_point m_due{};
};

}  // namespace korvel::protocol
