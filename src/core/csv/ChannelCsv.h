// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channels of both lists as CSV for spreadsheets (RFC 4180: CRLF line ends,
// fields with a comma, quote or line break in quotes, quotes doubled). Text is UTF-8,
// names read in the character set the caller gives.

#include <array>
#include <string>
#include <string_view>

#include "core/Database.h"
#include "core/charset/Charset.h"

namespace korvel {

// The columns in the order the export writes them; the header names them so.
enum ChannelCsvColumn {
    kCsvList,
    kCsvNumber,
    kCsvName,
    kCsvSatellite,
    kCsvFrequency,
    kCsvPolarisation,
    kCsvSymbolRate,
    kCsvFec,
    kCsvVideoPid,
    kCsvAudioPid,
    kCsvPcrPid,
    kCsvScrambled,
    kCsvLocked,
    kCsvFavourites,
    kCsvColumnCount
};

inline constexpr std::array<const char*, kCsvColumnCount> kChannelCsvHeader = {
    "list", "number",    "name",      "satellite", "frequency", "polarisation", "symbol rate",
    "FEC",  "video PID", "audio PID", "PCR PID",   "scrambled", "locked",       "favourite lists"};

// What the `list` column says: "TV" or "Radio".
inline constexpr std::array<const char*, 2> kChannelCsvLists = {"TV", "Radio"};

using ChannelCsvFields = std::array<std::string, kCsvColumnCount>;

std::string CsvField(std::string_view text);

// Row `row` of channel list `list` as the export writes it; satellite, frequency,
// polarisation, symbol rate and FEC are empty for a channel without a tuning record.
// The row must name a service (ChannelRowOf's service is not -1). Names are read in `set`.
ChannelCsvFields ChannelCsvRow(const Database& db, int list, int row, const Charset& set);

// "1 3 7": the favourite lists of a membership mask, numbered from 1.
std::string FavouriteListsText(unsigned favMask);

// A header row, then one row per channel: the TV list, then the Radio list,
// each in channel-number order; names read in `set`.
std::string ChannelsCsv(const Database& db, const Charset& set);

}  // namespace korvel
