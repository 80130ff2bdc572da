// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/editing/Favourites.h"

#include <algorithm>

#include "core/editing/EditCommand.h"

namespace korvel {

namespace {

// Keeps favourite membership in two places that have to agree: the entry in a table and that
// table's bit in the service's favMask. AdmitFavEntry and RemoveFavEntry update both, and the
// commands and the renumbering go through them to add or drop entries. An entry names a list and a
// position rather than a service, so deleting a channel shifts what later entries mean.
bool IsTable(int n) { return n >= 0 && n < kFavLists; }

int FavCount(const Database& db, int n) { return std::clamp(db.m_nFavCount[n], 0, kFavCapacity); }

}  // namespace

bool AdmitFavEntry(Database& db, int n, FavEntry e, std::optional<int> slot) {
    if (!IsTable(n)) return false;
    const int s = db.ResolveFavEntry(e);
    if (s < 0 || s >= kMaxService) return false;
    ServiceRecord& service = db.m_Service[s];
    if ((service.favMask >> n) & 1u) return false;
    const int count = db.m_nFavCount[n];
    if (count >= kFavCapacity || count < 0) return false;
    auto& entries = db.m_FavEntry[n];
    // The favMask test goes by service, this one by entry value, so an entry already stored is
    // refused even if its service's bit is clear.
    if (std::find(entries.begin(), entries.begin() + count, e) != entries.begin() + count) return false;

    service.favMask = service.favMask | (1u << n);
    const int at = std::clamp(slot.value_or(count), 0, count);
    // With 5 entries and slot 2, entries 2 to 4 move to 3 to 5; the capacity check leaves room for
    // the extra one.
    std::move_backward(entries.begin() + at, entries.begin() + count, entries.begin() + count + 1);
    entries[at] = e;
    db.m_nFavCount[n] = count + 1;
    return true;
}

void RemoveFavEntry(Database& db, int n, int j) {
    if (!IsTable(n)) return;
    const int count = FavCount(db, n);
    if (j < 0 || j >= count) return;
    auto& entries = db.m_FavEntry[n];
    if (const int s = db.ResolveFavEntry(entries[j]); s >= 0 && s < kMaxService)
        db.m_Service[s].favMask = db.m_Service[s].favMask & ~(1u << n);
    std::move(entries.begin() + j + 1, entries.begin() + count, entries.begin() + j);
    db.m_nFavCount[n] = count - 1;
    entries[count - 1] = 0xFFFF;
}

void RenumberFavsAfterDelete(Database& db, int k, int p) {
    const FavEntry deleted = MakeFavEntry(k, p);
    for (int n = 0; n < kFavLists; ++n) {
        auto& entries = db.m_FavEntry[n];
        for (int j = 0; j < FavCount(db, n); ++j) {
            if (entries[j] == deleted) RemoveFavEntry(db, n, j);
            // After a removal the next entry has slid into slot j and is renumbered in this same
            // pass, unless the removed one was last.
            if (j >= FavCount(db, n)) break;
            const FavEntry e = entries[j];
            if (FavEntryList(e) == k && FavEntryPosition(e) > p) entries[j] = MakeFavEntry(k, FavEntryPosition(e) - 1);
        }
    }
}

Outcome AddSelectionToFav(Database& db, int n, int list, std::span<const int> channelRows) {
    Outcome out;
    if (!IsTable(n) || (list != kListTv && list != kListRadio)) return out;
    const int count = std::clamp(db.m_ServiceTable[list].count, 0, kServiceTableCapacity);
    // AdmitFavEntry stands left of the || so that an earlier success does not skip later rows.
    for (int r : SelectedRows(channelRows, count)) out.changed = AdmitFavEntry(db, n, MakeFavEntry(list, r)) || out.changed;
    out.favListChanged = true;
    out.favSelection = std::vector<int>{};
    return out;
}

Outcome DeleteSelectedFavEntries(Database& db, int shownFav, std::span<const int> favRows) {
    Outcome out;
    if (!IsTable(shownFav)) return out;
    int removed = 0;
    // Each removal moves the later rows down one, so rows 2 and 5 go as slots 2 and 4; this needs
    // ascending rows.
    for (int j : SelectedRows(favRows, FavCount(db, shownFav))) RemoveFavEntry(db, shownFav, j - removed++);
    out.changed = removed > 0;
    out.favListChanged = true;
    out.favSelection = std::vector<int>{};
    return out;
}

}  // namespace korvel
