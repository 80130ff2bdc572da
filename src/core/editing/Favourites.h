// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seven favourite lists: admission, removal, renumbering after a channel
// deletion, and the favourite commands. None of them shows a message or marks the
// document modified; a candidate that does not fit is skipped silently.

#include <optional>
#include <span>
#include <vector>

#include "core/Database.h"
#include "core/Outcome.h"

namespace korvel {

// Admits entry e into table n: refused when the service e names is already a member
// of n, the table holds 150 entries, e is already there, or e names no channel.
// Appends without a slot; otherwise inserts at `slot` (clamped to the count).
// Sets the service's favMask bit. Returns whether e was admitted.
bool AdmitFavEntry(Database& db, int n, FavEntry e, std::optional<int> slot = std::nullopt);

// Removes slot j of table n, clearing the favMask bit of the service it names;
// the freed last slot becomes 0xFFFF. A slot at or past the count does nothing.
void RemoveFavEntry(Database& db, int n, int j);

// Run before position p of list k is deleted: removes every entry naming it and
// lowers the entries of list k above p by one, in all seven tables.
void RenumberFavsAfterDelete(Database& db, int k, int p);

// Appends the selected channel rows of `list`, lowest first, to table n.
Outcome AddSelectionToFav(Database& db, int n, int list, std::span<const int> channelRows);

// Removes the selected rows of the favourite list from the shown table.
Outcome DeleteSelectedFavEntries(Database& db, int shownFav, std::span<const int> favRows);

}  // namespace korvel
