#pragma once
// How a channel reads in a row, for the channel list and the channel export alike.

#include <cstdint>
#include <string>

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

}  // namespace korvel
