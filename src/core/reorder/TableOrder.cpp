// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reorder/TableOrder.h"

#include "core/FavRemap.h"

namespace korvel {

bool ApplyTableOrder(Database& db, int list, const std::vector<int>& order) {
    ServiceTable& table = db.m_ServiceTable[list];
    // The entries are rewritten in place, so they are read from a copy.
    const std::vector<std::int32_t> old(table.entry.begin(), table.entry.begin() + table.count);
    std::vector<int> newPosition(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        table.entry[i] = old[order[i]];
        // Inverse of order: with order {2, 0, 1}, newPosition is {1, 2, 0}. This needs order to
        // name each old position exactly once.
        newPosition[order[i]] = static_cast<int>(i);
    }
    const auto favBefore = db.m_FavEntry;
    RemapFavEntries(db, list, newPosition);
    return favBefore != db.m_FavEntry;
}

}  // namespace korvel
