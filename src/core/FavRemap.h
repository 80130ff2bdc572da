// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps favourite entries naming the same services when a service table changes.

#include <span>

#include "core/Database.h"

namespace korvel {

// For every favourite entry of `list` at position p: newPosition[p] >= 0 moves it
// there, a negative value drops it (the order of the remaining entries is kept).
// Positions at or past newPosition.size() are left as they are.
void RemapFavEntries(Database& db, int list, std::span<const int> newPosition);

// Rows of `list` deleted: entries naming them are dropped as RemoveFavEntry drops
// them (the freed places at the end become 0xFFFF), the others follow their rows.
// newRow[p] is the new position of row p, negative for a deleted row; entries at or
// past newRow.size() move down by `deletedRows`. The entries of each favourite list
// must be distinct and its count within 0..kFavCapacity.
void DropFavEntriesOfDeletedRows(Database& db, int list, std::span<const int> newRow, int deletedRows);

// One service inserted at `position` of `list`: entries at or after it move up by one.
void ShiftFavEntriesForInsert(Database& db, int list, int position, int count = 1);

}  // namespace korvel
