// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sorting the shown channel list (`list`: kListTv or kListRadio).

#include <span>

#include "core/Database.h"
#include "core/Outcome.h"
#include "core/charset/Charset.h"

namespace korvel {

enum class ChannelSortKey {
    // Name folded in the set's alphabet (FoldName), numbers by value, spaces around
    // it ignored; channels without a name (empty or only spaces) last.
    Name,
    // Satellite list order, then frequency, then polarisation (vertical first), then name.
    SatelliteFrequency,
    ServiceId,
    FreeToAirFirst,      // the scrambled channels move to the end
};

// With two or more rows selected only those rows are sorted among their own
// positions, and stay selected; otherwise the whole list is sorted and the
// selection follows its channels. Equal keys keep their order. Favourite
// entries keep naming the same channels. Nothing to change gives an empty outcome.
// Names are read in `set`.
Outcome SortChannels(Database& db, int list, std::span<const int> selectedRows, ChannelSortKey key,
                     const Charset& set);

}  // namespace korvel
