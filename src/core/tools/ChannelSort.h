#pragma once
// Sorting the shown channel list (`list`: kListTv or kListRadio).

#include <span>

#include "core/Database.h"
#include "core/Outcome.h"

namespace korvel {

enum class ChannelSortKey {
    Name,                // folded name, numbers by value; channels without a name last
    SatelliteFrequency,  // satellite list order, then frequency, then name
    ServiceId,
    FreeToAirFirst,      // the scrambled channels move to the end
};

// With two or more rows selected only those rows are sorted among their own
// positions, and stay selected; otherwise the whole list is sorted and the
// selection follows its channels. Equal keys keep their order. Favourite
// entries keep naming the same channels. Nothing to change gives an empty outcome.
Outcome SortChannels(Database& db, int list, std::span<const int> selectedRows, ChannelSortKey key);

}  // namespace korvel
