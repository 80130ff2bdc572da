// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reorder/ListDrop.h"

#include <algorithm>
#include <vector>

#include "core/editing/Favourites.h"
#include "core/RowSelection.h"
#include "core/reorder/TableOrder.h"

namespace korvel {

namespace {

// The row-by-row reordering the favourite and satellite lists share. Returns the
// new order (old row of each new row) and the rows the moved elements end up in,
// which are the rows to select: counting them from the aimed row goes wrong when
// the aimed row is one of the moved ones.
struct RowMove {
    std::vector<int> order;
    std::vector<int> movedRows;
};

RowMove MoveRowByRow(int count, const std::vector<int>& rows, int t) {
    RowMove move;
    move.order.resize(count);
    for (int i = 0; i < count; ++i) move.order[i] = i;
    std::vector<int>& order = move.order;
    bool inserted = false;
    // Each pass takes the lowest row still selected and puts it in at t, unselected;
    // t moves on for a row taken from behind it once something has been put in.
    std::vector<char> selected(count, 0);
    for (int r : rows) selected[r] = 1;
    for (std::size_t taken = 0; taken < rows.size(); ++taken) {
        const int d = static_cast<int>(std::find_if(order.begin(), order.end(),
                                                    [&](int e) { return selected[e] != 0; }) -
                                       order.begin());
        const int e = order[d];
        selected[e] = 0;
        if (d > t && inserted) ++t;
        order.erase(order.begin() + d);
        order.insert(order.begin() + std::min(t, static_cast<int>(order.size())), e);
        inserted = true;
    }
    std::vector<int> isMoved(count, 0);
    for (int r : rows) isMoved[r] = 1;
    for (int i = 0; i < count; ++i)
        if (isMoved[order[i]]) move.movedRows.push_back(i);
    return move;
}

}  // namespace

Outcome DropChannelsInList(Database& db, int list, std::span<const int> selectedRows, int aimedRow) {
    if (!IsChannelList(list)) return {};
    const ServiceTable& table = db.m_ServiceTable[list];
    const int count = table.count;
    if (aimedRow < 0 || aimedRow >= count) return {};
    const std::vector<int> rows = SelectedRows(selectedRows, count);
    if (rows.empty()) return {};

    int t = aimedRow;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int d = rows[i] - static_cast<int>(i);  // its row once those above are taken
        if (d + 1 < t) --t;
    }
    const int n = static_cast<int>(rows.size());
    // Several channels dropped near the end could aim past the rows that remain.
    t = std::min(t, count - n);

    std::vector<int> order;
    order.reserve(count);
    std::vector<char> selected(count, 0);
    for (int r : rows) selected[r] = 1;
    for (int i = 0; i < count; ++i)
        if (!selected[i]) order.push_back(i);
    order.insert(order.begin() + t, rows.begin(), rows.end());

    Outcome out;
    out.changed = true;
    out.favListChanged = ApplyTableOrder(db, list, order);
    out.channelListChanged = true;
    std::vector<int> selection(n);
    for (int i = 0; i < n; ++i) selection[i] = t + i;
    out.channelSelection = std::move(selection);
    return out;
}

Outcome DropChannelsOnFav(Database& db, int list, std::span<const int> selectedRows, int favTable, int aimedRow) {
    if (!IsChannelList(list) || !IsFavTable(favTable)) return {};
    const int count = db.m_nFavCount[favTable];
    const int first = (aimedRow < 0 || aimedRow > count) ? count : aimedRow;
    int t = first;
    for (int r : SelectedRows(selectedRows, db.m_ServiceTable[list].count))
        if (AdmitFavEntry(db, favTable, MakeFavEntry(list, r), t)) ++t;
    Outcome out;
    out.changed = t > first;
    out.favListChanged = true;
    out.favSelection = std::vector<int>{};
    return out;
}

Outcome DropFavEntriesInList(Database& db, int favTable, std::span<const int> selectedRows, int aimedRow) {
    if (!IsFavTable(favTable)) return {};
    const int count = db.m_nFavCount[favTable];
    const std::vector<int> rows = SelectedRows(selectedRows, count);
    if (rows.empty()) return {};
    const int t = (aimedRow < 0 || aimedRow >= count) ? count - 1 : aimedRow;
    const RowMove move = MoveRowByRow(count, rows, t);

    auto& entries = db.m_FavEntry[favTable];
    const std::vector<FavEntry> old(entries.begin(), entries.begin() + count);
    for (int i = 0; i < count; ++i) entries[i] = old[move.order[i]];

    Outcome out;
    out.changed = true;
    out.favListChanged = true;
    out.favSelection = move.movedRows;
    return out;
}

Outcome DropSatellitesInList(Database& db, std::span<const int> selectedRows, int aimedRow) {
    const int count = db.m_nSatCount;
    if (aimedRow < 0 || aimedRow >= count) return {};
    const std::vector<int> rows = SelectedRows(selectedRows, count);
    if (rows.empty()) return {};
    const RowMove move = MoveRowByRow(count, rows, aimedRow);

    const std::vector<SatRecord> oldSat(db.m_Sat.begin(), db.m_Sat.begin() + count);
    const std::vector<AntennaRecord> oldAntenna(db.m_Antenna.begin(), db.m_Antenna.begin() + count);
    for (int i = 0; i < count; ++i) {
        db.m_Sat[i] = oldSat[move.order[i]];
        db.m_Antenna[i] = oldAntenna[move.order[i]];
    }

    Outcome out;
    out.changed = true;
    out.satListChanged = true;
    out.satSelection = move.movedRows;
    return out;
}

Outcome DropRows(Database& db, const DropRequest& r) {
    using enum ListKind;
    if (r.source == Channel && r.target == Channel)
        return DropChannelsInList(db, r.curList, r.sourceRows, r.aimedRow);
    if (r.source == Channel && r.target == Favourite)
        return DropChannelsOnFav(db, r.curList, r.sourceRows, r.favTable, r.aimedRow);
    if (r.source == Favourite && r.target == Favourite)
        return DropFavEntriesInList(db, r.favTable, r.sourceRows, r.aimedRow);
    if (r.source == Satellite && r.target == Satellite) return DropSatellitesInList(db, r.sourceRows, r.aimedRow);
    return {};
}

}  // namespace korvel
