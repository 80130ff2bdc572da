#pragma once
// Keeps favourite entries naming the same services when a service table changes.

#include <span>

#include "Database.h"

namespace korvel {

// For every favourite entry of `list` at position p: newPosition[p] >= 0 moves it
// there, a negative value drops it (the order of the remaining entries is kept).
// Positions at or past newPosition.size() are left as they are.
void RemapFavEntries(Database& db, int list, std::span<const int> newPosition);

// One service inserted at `position` of `list`: entries at or after it move up by one.
void ShiftFavEntriesForInsert(Database& db, int list, int position, int count = 1);

}  // namespace korvel
