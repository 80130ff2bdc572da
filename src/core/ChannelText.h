// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a channel reads in a row, for the channel list and the channel export alike.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Database.h"

namespace korvel {

// "1/2" .. "7/8" and "AUTO" for the codes 0..6; any other code as its number.
std::string FecText(unsigned fec);

// What a channel's row shows beside its number and name.
struct ChannelRow {
    int service = -1;                         // index into m_Service, -1 for a row naming none
    const ServiceTpRecord* tuning = nullptr;  // nullptr for an unmatched tuning
    int satellite = -1;                       // the tuning's satellite when it is in use, else -1
};

// Row `row` of channel list `list` (kListTv or kListRadio).
ChannelRow ChannelRowOf(const Database& db, int list, int row);

// "freq/H/rate" or "freq/V/rate" of a tuning record.
std::string TuningText(const ServiceTpRecord& tuning);

// Latin-1 text (names, the core's messages), each byte b as the character U+00bb, in UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);
// UTF-8 text as Latin-1: nothing when a character lies beyond U+00FF or the text
// is not well-formed UTF-8.
std::optional<std::string> Utf8ToLatin1(std::string_view utf8);
// The same for a message: such a character becomes '?'.
std::string Utf8ToLatin1Lossy(std::string_view utf8);

}  // namespace korvel
