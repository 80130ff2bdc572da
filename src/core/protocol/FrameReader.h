// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's loop: hunts the sync bytes, reads a header and its payload, and
// hands every complete frame on.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

#include "core/protocol/ByteLink.h"

namespace korvel::protocol {

// A payload read that returns nothing this many times in a row drops the frame.
inline constexpr int kMaxEmptyReads = 5;

using FrameSink = std::function<void(std::span<const std::uint8_t> frame)>;

// Runs until stop is set; looks at it before every hunted byte and between reads,
// so it returns within one read time-out of the link unless onFrame is running.
// A frame announcing more than kMaxPayload bytes is dropped after its header, and
// one cut short by a stop request is never handed on.
void RunFrameReader(ByteLink& link, const std::atomic<bool>& stop, const FrameSink& onFrame);

}  // namespace korvel::protocol
