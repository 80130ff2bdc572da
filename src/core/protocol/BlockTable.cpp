// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/BlockTable.h"

#include <algorithm>
#include <array>

#include "core/ImageFormat.h"
#include "core/protocol/Frame.h"

namespace korvel::protocol {

namespace {

// Maps a block number, 0 to 7, to its place in the image, its length and its status texts. Offsets
// and texts are fixed and come from one table, while lengths follow the counts that CountsOf takes
// from the database. A number outside the table makes the offset and text lookups throw through
// at(), but has length 0.
struct BlockInfo {
    std::size_t offset;
    const char* sending;
    const char* receiving;
};

// The row position is the block number, so the order here must agree with the cases in BlockLength
// and with the command codes computed from k.
constexpr std::array<BlockInfo, kBlockCount> kBlocks{{
    {image::kServiceOffset, "SERVICE 1/2 Sending...", "Service 1/2"},
    {image::kServiceTpOffset, "SERVICE 2/2 Sending...", "Servcie 2/2"},
    {image::kTvTableOffset, "SERVICE TABLE 1/2 Sending...", "Servcie Table 1/2"},
    {image::kServiceTpTableOffset, "SERVICE TABLE 2/2 Sending...", "Servcie Table 2/2"},
    {image::kFavCountOffset, "FAV TABLE Sending...", "Fav Table 1/2"},
    {image::kAntennaOffset, "ANTENNA Data Sending...", "Antenna Data"},
    {image::kSatOffset, "Satellite Data Sending...", "Satellite Data"},
    {image::kTpOffset, "Transponder Data Sending...", "Tp Data"},
}};

constexpr std::size_t kBothServiceTables = 2 * image::kServiceTableSize;  // 0x8008

// Clamps while the value is still signed: a count of -1 becomes 0 instead of a huge size_t.
std::size_t Clamp(int v, int hi) { return static_cast<std::size_t>(std::clamp(v, 0, hi)); }

}  // namespace

BlockCounts CountsOf(const Database& db) {
    return BlockCounts{db.m_ServiceTable[kListTv].count, db.m_ServiceTable[kListRadio].count,
                       db.m_nServiceTpCount, db.m_nSatCount, db.m_nTpCount};
}

std::size_t BlockOffset(int k) { return kBlocks.at(static_cast<std::size_t>(k)).offset; }

std::size_t BlockLength(int k, const BlockCounts& c) {
    switch (k) {
        case 0:
            // TV and radio records share one region, so their sum is capped at kMaxService again
            // after each count has been clamped by itself.
            return std::min(Clamp(c.tv, kMaxService) + Clamp(c.radio, kMaxService),
                            std::size_t{kMaxService}) * image::kServiceRecordSize;
        case 1: return Clamp(c.serviceTp, kMaxServiceTp) * image::kServiceTpRecordSize;
        case 2: return kBothServiceTables;
        case 3:
            // The header is counted even with no entries, so this block keeps a length when
            // serviceTp is 0.
            return image::kServiceTpTableHeaderSize +
                   Clamp(c.serviceTp, kMaxServiceTp) * image::kServiceTpTableEntrySize;
        case 4: return image::kFavBlockSize;
        case 5: return Clamp(c.sat, kMaxSat) * image::kAntennaRecordSize;
        case 6: return Clamp(c.sat, kMaxSat) * image::kSatRecordSize;
        case 7: return Clamp(c.tp, kMaxTp) * image::kTpRecordSize;
        default: return 0;
    }
}

const char* SendingStatusText(int k) { return kBlocks.at(static_cast<std::size_t>(k)).sending; }
const char* ReceivingStatusText(int k) { return kBlocks.at(static_cast<std::size_t>(k)).receiving; }

std::uint16_t ChunkCount(std::size_t blockLength) {
    // Adding 511 before dividing rounds up: 512 bytes give 1 chunk, 513 give 2, and the 0x8008
    // bytes of block 2 give 65, the last holding 8 bytes.
    return static_cast<std::uint16_t>((blockLength + kMaxPayload - 1) / kMaxPayload);
}

}  // namespace korvel::protocol
