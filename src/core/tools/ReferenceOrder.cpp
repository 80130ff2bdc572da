// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tools/ReferenceOrder.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/RowSelection.h"
#include "core/Tuning.h"
#include "core/tools/ChannelKeys.h"

namespace korvel {

namespace {

using IdKey = std::tuple<int, CarrierKey>;
using NameKey = std::tuple<std::string, bool, int, int>;

IdKey IdKeyOf(const Database& db, const ServiceRecord& s) { return {s.serviceId, CarrierKeyOf(db, s)}; }

// Leaves the symbol rate out, so a channel whose symbol rate changed can still be found by name on
// its frequency.
NameKey NameKeyOf(const Database& db, const ServiceRecord& s, const Charset& set) {
    const CarrierKey r = CarrierKeyOf(db, s);
    return {FoldName(set, s.name), r.present, r.freq, r.polarH};
}

// Takes the first row of `key` in `rows` that `used` does not mark yet.
template <typename Key>
int TakeRow(std::map<Key, std::deque<int>>& rows, const Key& key, const std::vector<char>& used) {
    // Each row is queued under its name and, unless it has the editor's id, also under its id, so
    // a row taken through one map is still in the other. Such stale rows are dropped here. -1
    // means none is left.
    const auto it = rows.find(key);
    if (it == rows.end()) return -1;
    while (!it->second.empty()) {
        const int r = it->second.front();
        it->second.pop_front();
        if (!used[r]) return r;
    }
    return -1;
}

}  // namespace

ReferenceOrderResult ApplyReferenceOrder(Database& db, int list, std::span<const int> selectedRows,
                                         const Database& reference, const Charset& set) {
    ReferenceOrderResult result;
    if (!IsChannelList(list)) return result;
    const ServiceTable& table = db.m_ServiceTable[list];
    const ServiceTable& refTable = reference.m_ServiceTable[list];
    const int count = table.count;
    result.count = count;

    std::map<IdKey, std::deque<int>> byId;
    std::map<NameKey, std::deque<int>> byName;
    for (int r = 0; r < count; ++r) {
        const ServiceRecord& s = db.m_Service[table.entry[r]];
        if (s.serviceId != kEditorServiceId) byId[IdKeyOf(db, s)].push_back(r);
        byName[NameKeyOf(db, s, set)].push_back(r);
    }

    // The reference's count is clamped and refService checks each entry; one outside the service
    // array gives null and is skipped by both passes.
    const int refCount = std::clamp(refTable.count, 0, kServiceTableCapacity);
    std::vector<int> match(refCount, -1);
    std::vector<char> used(count, 0);
    auto refService = [&](int j) -> const ServiceRecord* {
        const int v = refTable.entry[j];
        return v >= 0 && v < kMaxService ? &reference.m_Service[v] : nullptr;
    };
    for (int j = 0; j < refCount; ++j) {
        const ServiceRecord* s = refService(j);
        if (!s || s->serviceId == kEditorServiceId) continue;
        if ((match[j] = TakeRow(byId, IdKeyOf(reference, *s), used)) >= 0) used[match[j]] = 1;
    }
    // The name pass starts only after all ids are tried. In a single pass a reference entry could
    // take by name a row that a later entry matches by id.
    for (int j = 0; j < refCount; ++j) {
        const ServiceRecord* s = refService(j);
        if (!s || match[j] >= 0) continue;
        if ((match[j] = TakeRow(byName, NameKeyOf(reference, *s, set), used)) >= 0) used[match[j]] = 1;
    }

    // order ends up holding each row of the list exactly once. With four rows and match = 2, -1, 0
    // it starts 2, 0, matched is 2, and the unused rows 1 and 3 follow.
    std::vector<int> order;
    order.reserve(count);
    for (int r : match)
        if (r >= 0) order.push_back(r);
    result.matched = static_cast<int>(order.size());
    for (int r = 0; r < count; ++r)
        if (!used[r]) order.push_back(r);

    result.outcome = ApplyChannelOrder(db, list, order, selectedRows, false);
    // Added after the call because the assignment above replaces the whole outcome.
    result.outcome.messages.push_back({ReferenceSummaryText(result.matched, count), kAppTitle});
    return result;
}

std::string ReferenceSummaryText(int matched, int count) {
    // With everything matched the second part is left out: 3 of 3 gives "Matched 3 of 3 channels."
    std::string text = "Matched " + std::to_string(matched) + " of " + std::to_string(count) + " channels";
    if (matched < count) text += "; the other " + std::to_string(count - matched) + " keep their order after them";
    return text + ".";
}

}  // namespace korvel
