// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four drops of drag-and-drop inside the view. Each works on the rows of the
// source list that are selected at the drop and on the row the drop aims at
// (-1 when the cursor was over no row, for instance below the last one).

#include <span>

#include "core/Database.h"
#include "core/Outcome.h"

namespace korvel {

// Channels of `list` within the channel list: the selected channels are taken
// out lowest first and put back as a block at the aimed row, which moves up by
// one for each channel taken from above it that is not directly above it.
// No aimed row: nothing. Favourite entries of the list follow their services.
Outcome DropChannelsInList(Database& db, int list, std::span<const int> selectedRows, int aimedRow);

// Channels of `list` onto favourite table `favTable` at the aimed slot (the end
// when none); admitted channels keep their order, refused ones are skipped.
Outcome DropChannelsOnFav(Database& db, int list, std::span<const int> selectedRows, int favTable, int aimedRow);

// Entries of favourite table `favTable` within the favourite list; no aimed row
// moves them to the end of the table.
Outcome DropFavEntriesInList(Database& db, int favTable, std::span<const int> selectedRows, int aimedRow);

// Satellites within the satellite list, each with its antenna record. No aimed
// row: nothing. Transponders and services name satellites by id and stay as they are.
Outcome DropSatellitesInList(Database& db, std::span<const int> selectedRows, int aimedRow);

struct DropRequest {
    ListKind source = ListKind::Satellite;
    ListKind target = ListKind::Satellite;
    std::span<const int> sourceRows;  // selected rows of the source list
    int aimedRow = -1;                // row of the target list, -1 for none
    int curList = kListTv;            // the table the channel list shows
    int favTable = 0;                 // the table the favourite list shows
};

// Runs the drop of the (source, target) pair; any other pair does nothing.
Outcome DropRows(Database& db, const DropRequest& request);

}  // namespace korvel
