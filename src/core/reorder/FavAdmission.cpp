/*
 * Keeps three things in step for a favourite table: its packed slots, its count and the bit for
 * the table in each member's favMask. AdmitAt makes all its checks before the first write, so a
 * refused entry leaves the database untouched. RemoveAt looks up the service before it shifts the
 * slots, because the shift overwrites entry j.
 */
#include "FavAdmission.h"

#include <algorithm>

namespace korvel::favops {

namespace {
constexpr FavEntry kFreeSlot = 0xFFFF;
}

bool AdmitAt(Database& db, int table, FavEntry e, int slot) {
    const int service = db.ResolveFavEntry(e);
    if (service < 0) return false;
    ServiceRecord& s = db.m_Service[service];
    if ((s.favMask >> table) & 1) return false;
    int& count = db.m_nFavCount[table];
    if (count >= kFavCapacity) return false;
    auto& entries = db.m_FavEntry[table];
    if (std::find(entries.begin(), entries.begin() + count, e) != entries.begin() + count) return false;

    s.favMask = s.favMask | (1u << table);
    slot = std::clamp(slot, 0, count);
    // Copies from the back because source and target overlap; the capacity check above guarantees
    // that slot count exists.
    std::copy_backward(entries.begin() + slot, entries.begin() + count, entries.begin() + count + 1);
    entries[slot] = e;
    ++count;
    return true;
}

void RemoveAt(Database& db, int table, int j) {
    int& count = db.m_nFavCount[table];
    if (count <= 0 || j < 0 || j >= count) return;
    auto& entries = db.m_FavEntry[table];
    const int service = db.ResolveFavEntry(entries[j]);
    // An entry that resolves to no service has no bit to clear, but its slot is still removed.
    if (service >= 0) db.m_Service[service].favMask = db.m_Service[service].favMask & ~(1u << table);
    std::copy(entries.begin() + j + 1, entries.begin() + count, entries.begin() + j);
    --count;
    entries[count] = kFreeSlot;
}

}  // namespace korvel::favops
