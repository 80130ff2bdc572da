// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/protocol/TransferEngine.h"

namespace korvel::protocol::testing {

// Records what the engine asks of its owner.
struct RecordingHost : EngineHost {
    std::vector<std::string> status;
    std::vector<int> ranges;
    std::vector<int> positions;
    std::vector<long> timer;  // period in ms for each arm, 0 for each stop
    std::optional<std::vector<std::uint8_t>> received;
    bool sent = false;

    void SetStatus(const char* text) override { status.emplace_back(text); }
    void SetProgressRange(int max) override { ranges.push_back(max); }
    void SetProgressPos(int pos) override { positions.push_back(pos); }
    void ArmTimer(std::chrono::milliseconds period) override { timer.push_back(period.count()); }
    void StopTimer() override { timer.push_back(0); }
    void TransferReceived(std::vector<std::uint8_t> image) override { received = std::move(image); }
    void TransferSent() override { sent = true; }
};

}  // namespace korvel::protocol::testing
