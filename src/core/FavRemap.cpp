// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FavRemap.h"

#include <algorithm>

namespace korvel {

// Rewrites favourite entries in place to follow rows of one service table. The two functions that
// can drop entries compact each list with a write index that never passes the read index, so no
// second buffer is needed. The insert shift changes positions only and leaves the counts alone.
void RemapFavEntries(Database& db, int list, std::span<const int> newPosition) {
    for (int f = 0; f < kFavLists; ++f) {
        auto& entries = db.m_FavEntry[f];
        int kept = 0;
        for (int j = 0; j < db.m_nFavCount[f]; ++j) {
            const FavEntry e = entries[j];
            const int position = FavEntryPosition(e);
            // The size test runs before newPosition is indexed below, so a position past its end
            // is never looked up.
            if (FavEntryList(e) != list || position >= static_cast<int>(newPosition.size())) {
                entries[kept++] = e;
            } else if (newPosition[position] >= 0) {
                entries[kept++] = MakeFavEntry(list, newPosition[position]);
            }
        }
        for (int j = kept; j < db.m_nFavCount[f]; ++j) entries[j] = 0;
        db.m_nFavCount[f] = kept;
    }
}

void DropFavEntriesOfDeletedRows(Database& db, int list, std::span<const int> newRow, int deletedRows) {
    const int rows = static_cast<int>(newRow.size());
    for (int f = 0; f < kFavLists; ++f) {
        auto& entries = db.m_FavEntry[f];
        const int count = db.m_nFavCount[f];
        int kept = 0;
        for (int j = 0; j < count; ++j) {
            const FavEntry e = entries[j];
            const int position = FavEntryPosition(e);
            if (FavEntryList(e) != list) {
                entries[kept++] = e;
            } else if (position >= rows) {
                // With 10 rows in newRow and 2 deleted, an entry at 12 becomes 10.
                entries[kept++] = MakeFavEntry(list, position - deletedRows);
            } else if (newRow[position] >= 0) {
                entries[kept++] = MakeFavEntry(list, newRow[position]);
            }
        }
        // Covers only the places from kept up to the old count.
        std::fill(entries.begin() + kept, entries.begin() + count, FavEntry{0xFFFF});
        db.m_nFavCount[f] = kept;
    }
}

void ShiftFavEntriesForInsert(Database& db, int list, int position, int count) {
    for (int f = 0; f < kFavLists; ++f)
        for (int j = 0; j < db.m_nFavCount[f]; ++j) {
            FavEntry& e = db.m_FavEntry[f][j];
            // With position 3 and count 1, 3 becomes 4 and 2 stays.
            if (FavEntryList(e) == list && FavEntryPosition(e) >= position)
                e = MakeFavEntry(list, FavEntryPosition(e) + count);
        }
}

}  // namespace korvel
