// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eight regions of the image that a transfer moves, in the order they go.

#include <cstddef>
#include <cstdint>

#include "core/Database.h"

namespace korvel::protocol {

// The model's counts that decide how far each region reaches.
struct BlockCounts {
    int tv = 0;
    int radio = 0;
    int serviceTp = 0;
    int sat = 0;
    int tp = 0;
};

BlockCounts CountsOf(const Database& db);

std::size_t BlockOffset(int k);
// Length of block k for these counts; counts are clamped to the model's capacities.
std::size_t BlockLength(int k, const BlockCounts& counts);
const char* SendingStatusText(int k);
const char* ReceivingStatusText(int k);

// ceil(length / 512); 0 for an empty block.
std::uint16_t ChunkCount(std::size_t blockLength);

}  // namespace korvel::protocol
