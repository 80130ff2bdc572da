// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tools/ChannelSort.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/RowSelection.h"
#include "core/tools/ChannelKeys.h"

namespace korvel {

namespace {

// What one row is compared by, collected once before sorting so that names are not folded again at
// each comparison. Fields that the chosen sort key does not need may keep their defaults.
struct RowKey {
    int row = 0;
    std::string name;  // SortingName
    int sat = 0;
    int freq = 0;
    int polarH = 0;
    int serviceId = 0;
    bool scrambled = false;
};

// Channels without a name come after every named one.
bool NameLess(const RowKey& a, const RowKey& b) {
    // When exactly one name is empty, a sorts first only if b is the empty one. Two empty names go
    // on and compare equal, so their order is kept.
    if (a.name.empty() != b.name.empty()) return b.name.empty();
    return CompareFoldedNames(a.name, b.name) < 0;
}

bool SatFreqLess(const RowKey& a, const RowKey& b) {
    if (a.sat != b.sat) return a.sat < b.sat;
    if (a.freq != b.freq) return a.freq < b.freq;
    if (a.polarH != b.polarH) return a.polarH < b.polarH;
    return NameLess(a, b);
}

}  // namespace

Outcome SortChannels(Database& db, int list, std::span<const int> selectedRows, ChannelSortKey key,
                     const Charset& set) {
    if (!IsChannelList(list)) return {};
    const ServiceTable& table = db.m_ServiceTable[list];
    const int count = table.count;
    std::vector<int> rows = SelectedRows(selectedRows, count);
    // A single selected row has nothing to be sorted against, so it counts as no selection and the
    // whole list is sorted.
    const bool onlySelected = rows.size() >= 2;
    if (!onlySelected) {
        rows.resize(count);
        std::iota(rows.begin(), rows.end(), 0);
    }

    std::vector<RowKey> keys;
    keys.reserve(rows.size());
    for (int r : rows) {
        const ServiceRecord& s = db.m_Service[table.entry[r]];
        RowKey k;
        k.row = r;
        if (key == ChannelSortKey::Name || key == ChannelSortKey::SatelliteFrequency) k.name = SortingName(set, s.name);
        if (key == ChannelSortKey::SatelliteFrequency) {
            k.sat = db.SatIndexOf(s);
            const ServiceTpRecord* t = db.TuningOf(s);
            // A channel without tuning data comes after all frequencies below 0x10000 of the same
            // satellite index.
            k.freq = t ? t->freq : 0x10000;
            k.polarH = t ? t->polarH : 0;
        }
        k.serviceId = s.serviceId;
        k.scrambled = s.scrambled;
        keys.push_back(std::move(k));
    }

    switch (key) {
    case ChannelSortKey::Name:
        std::stable_sort(keys.begin(), keys.end(), NameLess);
        break;
    case ChannelSortKey::SatelliteFrequency:
        std::stable_sort(keys.begin(), keys.end(), SatFreqLess);
        break;
    case ChannelSortKey::ServiceId:
        std::stable_sort(keys.begin(), keys.end(),
                         [](const RowKey& a, const RowKey& b) { return a.serviceId < b.serviceId; });
        break;
    case ChannelSortKey::FreeToAirFirst:
        // Both groups keep their inner order, as the stable sorts above do for equal keys.
        std::stable_partition(keys.begin(), keys.end(), [](const RowKey& k) { return !k.scrambled; });
        break;
    }

    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Sorted channels are dealt out to the positions the rows had, the others stay put. If rows 1
    // and 4 are selected and row 4 sorts first, order[1] becomes 4 and order[4] becomes 1.
    for (std::size_t i = 0; i < rows.size(); ++i) order[rows[i]] = keys[i].row;
    // After a partial sort the same rows stay selected, since they still hold the same group of
    // channels.
    return ApplyChannelOrder(db, list, order, selectedRows, onlySelected);
}

}  // namespace korvel
