#pragma once
// The channels of both lists as CSV for spreadsheets (RFC 4180: CRLF line ends,
// fields with a comma, quote or line break in quotes, quotes doubled). Text is UTF-8.

#include <string>
#include <string_view>

#include "core/Database.h"

namespace korvel::cli {

std::string CsvField(std::string_view text);

// A header row, then one row per channel: the TV list, then the Radio list,
// each in channel-number order.
std::string ChannelsCsv(const Database& db);

}  // namespace korvel::cli
