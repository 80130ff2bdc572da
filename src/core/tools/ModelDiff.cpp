// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tools/ModelDiff.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <map>
#include <tuple>

#include "core/tools/ChannelKeys.h"

namespace korvel {

namespace {

// Pairs items of two sequences: match[i] is the index in the second for item i
// of the first, or -1. Each pass matches by one key among the items left.
class Matcher {
public:
    // Neither count may be negative, as they size the vectors. -1 stands for unmatched in the
    // first sequence, 0 for free in the second.
    Matcher(int countA, int countB) : m_match(countA, -1), m_takenB(countB, 0) {}

    template <typename KeyA, typename KeyB>
    void pass(KeyA keyA, KeyB keyB) {
        using Key = decltype(keyB(0));
        // Only items of the second sequence that are still free are indexed, in ascending order,
        // so equal keys pair first with first. With keys X, X against X, Y, X the result is 0 to 0
        // and 1 to 2. An item whose key is nullopt takes no part in this pass but stays open for a
        // later one.
        std::map<Key, std::deque<int>> candidates;
        for (int j = 0; j < static_cast<int>(m_takenB.size()); ++j)
            if (!m_takenB[j])
                if (auto k = keyB(j)) candidates[*k].push_back(j);
        for (int i = 0; i < static_cast<int>(m_match.size()); ++i) {
            // A match from an earlier pass is final, so callers run the strictest key first.
            if (m_match[i] >= 0) continue;
            const auto k = keyA(i);
            if (!k) continue;
            const auto it = candidates.find(*k);
            if (it == candidates.end() || it->second.empty()) continue;
            // Mark and pop belong together: the pop keeps this pass from giving out the item
            // twice, the mark keeps later passes from indexing it again.
            m_match[i] = it->second.front();
            m_takenB[m_match[i]] = 1;
            it->second.pop_front();
        }
    }

    const std::vector<int>& match() const { return m_match; }
    bool takenB(int j) const { return m_takenB[j] != 0; }

private:
    std::vector<int> m_match;
    std::vector<char> m_takenB;
};

void Compare(std::vector<FieldChange>& out, const char* field, const std::string& a, const std::string& b) {
    if (a != b) out.push_back({field, a, b, {}});
}

void Compare(std::vector<FieldChange>& out, const char* field, long a, long b) {
    if (a != b) out.push_back({field, std::to_string(a), std::to_string(b), {}});
}

// The stored count is clamped before it bounds a loop over the satellite array; a negative one
// reads as empty.
int SatCount(const Database& db) { return std::clamp(db.VisibleSatCount(), 0, kMaxSat); }
int TableCount(const Database& db, int list) {
    return std::clamp(db.m_ServiceTable[list].count, 0, list == kListTv ? kMaxTv : kMaxRadio);
}

std::string TpText(int freq, int polarH, int symbolRate) {
    return std::to_string(freq) + (polarH ? "/H/" : "/V/") + std::to_string(symbolRate);
}

// One database as the diff reads it. It holds references, so the database and the charset must
// outlive it. satIdentity is empty until DiffSatellites fills it, which must happen before ViewOf
// runs.
struct Side {
    const Database& db;
    const Charset& set;
    std::vector<int> satIdentity;  // per satellite index: a number shared with its match
};

std::string TextOf(const Side& side, const Name& name) { return DecodeName(side.set, name); }

struct ChannelView {
    const ServiceRecord* s = nullptr;
    std::string name;
    int sat = -1;  // identity of its satellite, -1 without tuning or satellite
    int freq = -1;
    int polarH = 0;
};

// An entry outside the service array leaves s null. The key functions in DiffChannels then give
// nullopt, so such a row is never matched and shows up as removed or added with an empty name.
ChannelView ViewOf(const Side& side, int list, int row) {
    ChannelView v;
    const int index = side.db.m_ServiceTable[list].entry[row];
    if (index < 0 || index >= kMaxService) return v;
    v.s = &side.db.m_Service[index];
    v.name = TextOf(side, v.s->name);
    if (const ServiceTpRecord* t = side.db.TuningOf(*v.s)) {
        const int satIndex = side.db.FindSatById(t->satId);
        if (satIndex < static_cast<int>(side.satIdentity.size())) v.sat = side.satIdentity[satIndex];
        v.freq = t->freq;
        v.polarH = t->polarH;
    }
    return v;
}

std::string SatNameOf(const Side& side, const ServiceRecord& s) {
    const int i = side.db.SatIndexOf(s);
    return i < side.db.m_nSatCount ? TextOf(side, side.db.m_Sat[i].name) : std::string();
}

std::string TuningText(const Database& db, const ServiceRecord& s) {
    const ServiceTpRecord* t = db.TuningOf(s);
    return t ? TpText(t->freq, t->polarH, t->symbolRate) : std::string();
}

// A satellite renamed between the two is the same satellite: channels compare its identity.
std::vector<FieldChange> ChannelFields(const Side& sa, const ChannelView& va, const Side& sb, const ChannelView& vb) {
    const Database& a = sa.db;
    const Database& b = sb.db;
    // Both views must have a service. DiffChannels calls this for matched pairs only, and a view
    // without one has no key to match by.
    const ServiceRecord& x = *va.s;
    const ServiceRecord& y = *vb.s;
    std::vector<FieldChange> f;
    Compare(f, "name", TextOf(sa, x.name), TextOf(sb, y.name));
    Compare(f, "serviceId", x.serviceId, y.serviceId);
    Compare(f, "videoPid", x.videoPid & kPidMask, y.videoPid & kPidMask);
    // audioPid packs the AC3 flag beside the PID. The mask and the bit test report the two
    // separately, so switching AC3 alone does not show as a new PID.
    Compare(f, "audioPid", x.audioPid & kPidMask, y.audioPid & kPidMask);
    Compare(f, "ac3", (x.audioPid & kAudioAc3Bit) != 0, (y.audioPid & kAudioAc3Bit) != 0);
    Compare(f, "pcrPid", x.pcrPid & kPidMask, y.pcrPid & kPidMask);
    Compare(f, "scrambled", x.scrambled, y.scrambled);
    Compare(f, "parentalLock", x.parentalLock, y.parentalLock);
    if (va.sat != vb.sat) f.push_back({"satellite", SatNameOf(sa, x), SatNameOf(sb, y), {}});
    // The text includes the symbol rate, which no matching key uses, so a change of it alone is
    // reported here.
    Compare(f, "tp", TuningText(a, x), TuningText(b, y));
    return f;
}

// Rows of `pairs` (ascending first) outside one longest run increasing in second.
std::vector<std::size_t> OutOfOrder(const std::vector<std::pair<int, int>>& pairs) {
    // tailValue[n] is the smallest last value of an increasing run of length n + 1 so far, and
    // tailIndex[n] the pair it came from. previous links each pair to the one before it in its
    // run. For the seconds 0, 3, 1, 2 the 1 replaces the 3 as tail, the 2 extends that run to 0,
    // 1, 2, and only index 1 is returned.
    std::vector<int> tailValue;
    std::vector<std::size_t> tailIndex;
    std::vector<long> previous(pairs.size(), -1);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const int v = pairs[k].second;
        // tailValue stays strictly increasing, which the binary search needs. The values are
        // distinct because Matcher hands out each second index once.
        const std::size_t pos = std::lower_bound(tailValue.begin(), tailValue.end(), v) - tailValue.begin();
        if (pos > 0) previous[k] = static_cast<long>(tailIndex[pos - 1]);
        if (pos == tailValue.size()) {
            tailValue.push_back(v);
            tailIndex.push_back(k);
        } else {
            tailValue[pos] = v;
            tailIndex[pos] = k;
        }
    }
    std::vector<char> inRun(pairs.size(), 0);
    // The run is read backwards from the tail of the longest one; without pairs the start is -1
    // and the loop does not run.
    for (long k = tailIndex.empty() ? -1 : static_cast<long>(tailIndex.back()); k >= 0; k = previous[k]) inRun[k] = 1;
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < pairs.size(); ++k)
        if (!inRun[k]) out.push_back(k);
    return out;
}

void DiffSatellites(const Database& a, const Database& b, Side& sa, Side& sb, ModelDiff& diff) {
    const int na = SatCount(a);
    const int nb = SatCount(b);
    Matcher m(na, nb);
    // Name goes before id: a satellite whose id changed but whose name stayed pairs here. Only the
    // rest are tried by id, where a pair necessarily has different names.
    m.pass([&](int i) { return std::optional(TextOf(sa, a.m_Sat[i].name)); },
           [&](int j) { return std::optional(TextOf(sb, b.m_Sat[j].name)); });
    m.pass([&](int i) { return std::optional(static_cast<int>(a.m_Sat[i].id)); },
           [&](int j) { return std::optional(static_cast<int>(b.m_Sat[j].id)); });

    sa.satIdentity.assign(na, -1);
    sb.satIdentity.resize(nb);
    // Identities are indexes of the second database. Satellites found only in the first get
    // numbers from nb upwards, which no satellite of the second has: with nb = 3 and matches 1,
    // -1, -1 the first side gets 1, 3, 4.
    for (int j = 0; j < nb; ++j) sb.satIdentity[j] = j;
    int unmatched = nb;
    for (int i = 0; i < na; ++i) sa.satIdentity[i] = m.match()[i] >= 0 ? m.match()[i] : unmatched++;

    for (int i = 0; i < na; ++i) {
        const int j = m.match()[i];
        const std::string name = TextOf(sa, a.m_Sat[i].name);
        if (j < 0) {
            diff.entries.push_back({"satellite", DiffKind::Removed, name, 0, 0, {}});
            continue;
        }
        const AntennaRecord& x = a.m_Antenna[i];
        const AntennaRecord& y = b.m_Antenna[j];
        std::vector<FieldChange> f;
        Compare(f, "name", name, TextOf(sb, b.m_Sat[j].name));
        Compare(f, "lnbFreqLow", x.lnbFreqLow, y.lnbFreqLow);
        Compare(f, "lnbFreqHigh", x.lnbFreqHigh, y.lnbFreqHigh);
        Compare(f, "lnbPower", x.lnbPower, y.lnbPower);
        Compare(f, "tone22k", x.tone22k, y.tone22k);
        Compare(f, "switch012", x.switch012, y.switch012);
        Compare(f, "diseqcMode", x.diseqcMode, y.diseqcMode);
        Compare(f, "diseqcMini", x.diseqcMini, y.diseqcMini);
        Compare(f, "diseqcPort", x.diseqcPort, y.diseqcPort);
        Compare(f, "searchMode", x.searchMode, y.searchMode);
        if (!f.empty()) {
            // Name is compared first, so it is at the front whenever it differs. A Renamed entry
            // still carries the other changed fields. The kind is read before f is moved from.
            const DiffKind kind = f.front().field == "name" ? DiffKind::Renamed : DiffKind::Changed;
            diff.entries.push_back({"satellite", kind, name, 0, 0, std::move(f)});
        }
    }
    for (int j = 0; j < nb; ++j)
        if (!m.takenB(j)) diff.entries.push_back({"satellite", DiffKind::Added, TextOf(sb, b.m_Sat[j].name), 0, 0, {}});

    // Transponders of the satellites found in both.
    for (int i = 0; i < na; ++i) {
        const int j = m.match()[i];
        if (j < 0) continue;
        const SatRecord& x = a.m_Sat[i];
        const SatRecord& y = b.m_Sat[j];
        const int ta = std::min<int>(x.tpCount, kMaxTpPerSat);
        const int tb = std::min<int>(y.tpCount, kMaxTpPerSat);
        auto tpA = [&](int k) -> const TpRecord& { return a.m_Tp[x.tpIndex[k] % kMaxTp]; };
        auto tpB = [&](int k) -> const TpRecord& { return b.m_Tp[y.tpIndex[k] % kMaxTp]; };
        Matcher tm(ta, tb);
        // Symbol rate and FEC stay out of the key, so 11000/H/27500 against 11000/H/22000 is one
        // changed transponder, not a removal and an addition.
        tm.pass([&](int k) { return std::optional(std::pair<int, int>(tpA(k).freq, tpA(k).polarH)); },
                [&](int k) { return std::optional(std::pair<int, int>(tpB(k).freq, tpB(k).polarH)); });
        auto label = [](const Side& side, const SatRecord& sat, const TpRecord& t) {
            return TextOf(side, sat.name) + " " + TpText(t.freq, t.polarH, t.symbolRate);
        };
        for (int k = 0; k < ta; ++k) {
            const int l = tm.match()[k];
            if (l < 0) {
                diff.entries.push_back({"transponder", DiffKind::Removed, label(sa, x, tpA(k)), 0, 0, {}});
                continue;
            }
            std::vector<FieldChange> f;
            Compare(f, "symbolRate", tpA(k).symbolRate, tpB(l).symbolRate);
            Compare(f, "fec", tpA(k).fec, tpB(l).fec);
            if (!f.empty()) diff.entries.push_back({"transponder", DiffKind::Changed, label(sa, x, tpA(k)), 0, 0, std::move(f)});
        }
        for (int l = 0; l < tb; ++l)
            if (!tm.takenB(l)) diff.entries.push_back({"transponder", DiffKind::Added, label(sb, y, tpB(l)), 0, 0, {}});
    }
}

// Returns, for each row of the first database's list, the matched row of the second or -1.
std::vector<int> DiffChannels(const Side& sa, const Side& sb, int list, ModelDiff& diff) {
    const char* area = list == kListTv ? "tv" : "radio";
    const int na = TableCount(sa.db, list);
    const int nb = TableCount(sb.db, list);
    std::vector<ChannelView> va(na), vb(nb);
    for (int r = 0; r < na; ++r) va[r] = ViewOf(sa, list, r);
    for (int r = 0; r < nb; ++r) vb[r] = ViewOf(sb, list, r);

    using IdKey = std::optional<std::tuple<int, int, int, int>>;
    // The strictest key. Without a real service id or a known satellite it gives nothing to pair
    // by, so the row waits for the name passes.
    auto idKey = [](const ChannelView& v) -> IdKey {
        if (!v.s || v.s->serviceId == kEditorServiceId || v.sat < 0) return std::nullopt;
        return std::tuple(static_cast<int>(v.s->serviceId), v.sat, v.freq, v.polarH);
    };
    using NameKey = std::optional<std::tuple<std::string, int, int, int>>;
    // Unlike idKey this accepts sat -1, so channels without tuning can pair with each other by
    // name.
    auto nameKey = [](const ChannelView& v) -> NameKey {
        if (!v.s) return std::nullopt;
        return std::tuple(v.name, v.sat, v.freq, v.polarH);
    };
    auto nameOnly = [](const ChannelView& v) -> std::optional<std::string> {
        if (!v.s) return std::nullopt;
        return v.name;
    };
    Matcher m(na, nb);
    m.pass([&](int i) { return idKey(va[i]); }, [&](int j) { return idKey(vb[j]); });
    m.pass([&](int i) { return nameKey(va[i]); }, [&](int j) { return nameKey(vb[j]); });
    // The last pass ignores tuning, so a channel that went to another transponder pairs by name
    // and is reported with a changed tp rather than as removed and added.
    m.pass([&](int i) { return nameOnly(va[i]); }, [&](int j) { return nameOnly(vb[j]); });

    // Filled in ascending i, the order OutOfOrder relies on.
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < na; ++i) {
        const int j = m.match()[i];
        if (j < 0) {
            diff.entries.push_back({area, DiffKind::Removed, va[i].name, i + 1, 0, {}});
            continue;
        }
        pairs.emplace_back(i, j);
        std::vector<FieldChange> f = ChannelFields(sa, va[i], sb, vb[j]);
        if (!f.empty()) {
            const DiffKind kind = f.front().field == "name" ? DiffKind::Renamed : DiffKind::Changed;
            diff.entries.push_back({area, kind, va[i].name, i + 1, j + 1, std::move(f)});
        }
    }
    for (int j = 0; j < nb; ++j)
        if (!m.takenB(j)) diff.entries.push_back({area, DiffKind::Added, vb[j].name, 0, j + 1, {}});
    // Moves are separate entries, so one channel can have both a Changed and a Moved entry.
    for (std::size_t k : OutOfOrder(pairs)) {
        const auto [i, j] = pairs[k];
        diff.entries.push_back({area, DiffKind::Moved, va[i].name, i + 1, j + 1, {}});
    }
    return m.match();
}

void DiffFavourites(const Side& sa, const Side& sb, const std::array<std::vector<int>, 2>& match, ModelDiff& diff) {
    const Database& a = sa.db;
    const Database& b = sb.db;
    // An entry of either side as (list, row in the second database); a channel of
    // the first without a match gets a row no channel of the second has.
    constexpr int kGone = 1 << 20;
    for (int f = 0; f < kFavLists; ++f) {
        const int na = std::clamp(a.m_nFavCount[f], 0, kFavCapacity);
        const int nb = std::clamp(b.m_nFavCount[f], 0, kFavCapacity);
        std::vector<std::pair<int, int>> ea, eb;
        std::vector<std::string> nameA, nameB;
        for (int k = 0; k < na; ++k) {
            const FavEntry e = a.m_FavEntry[f][k];
            const int list = FavEntryList(e);
            const int row = FavEntryPosition(e);
            const int v = a.ResolveFavEntry(e);
            const auto& rows = match[list];
            // Translates the entry into the second database's rows so both sides compare directly.
            // If row 4 matched row 9 it becomes 9; an unmatched row 4 becomes kGone + 4, so two
            // lost channels stay distinct.
            const int mapped = row < static_cast<int>(rows.size()) && rows[row] >= 0 ? rows[row] : kGone + row;
            ea.emplace_back(list, mapped);
            nameA.push_back(v >= 0 && v < kMaxService ? TextOf(sa, a.m_Service[v].name) : std::string());
        }
        for (int k = 0; k < nb; ++k) {
            const FavEntry e = b.m_FavEntry[f][k];
            eb.emplace_back(FavEntryList(e), FavEntryPosition(e));
            const int v = b.ResolveFavEntry(e);
            nameB.push_back(v >= 0 && v < kMaxService ? TextOf(sb, b.m_Service[v].name) : std::string());
        }
        // Because positions were translated, a list whose channels only changed rows in the
        // channel table is equal here and gives no entry.
        if (ea == eb) continue;
        std::vector<std::string> added, removed;
        for (int k = 0; k < nb; ++k)
            if (std::find(ea.begin(), ea.end(), eb[k]) == ea.end()) added.push_back(nameB[k]);
        for (int k = 0; k < na; ++k)
            if (std::find(eb.begin(), eb.end(), ea[k]) == eb.end()) removed.push_back(nameA[k]);
        std::vector<FieldChange> fields;
        if (!added.empty()) fields.push_back({"added", "", "", std::move(added)});
        if (!removed.empty()) fields.push_back({"removed", "", "", std::move(removed)});
        // Nothing is missing on either side although the sequences differ, so the sequence itself
        // is reported.
        if (fields.empty()) fields.push_back({"order", "", "", {}});
        diff.entries.push_back({"favourite", DiffKind::Changed, "FAV " + std::to_string(f + 1), 0, 0, std::move(fields)});
    }
}

}  // namespace

// The order of the steps matters: DiffSatellites fills the satellite identities that DiffChannels
// compares, and DiffChannels returns the row matches with which DiffFavourites translates its
// entries.
ModelDiff DiffModels(const Database& a, const Database& b, const Charset& set) {
    ModelDiff diff;
    Side sa{a, set, {}};
    Side sb{b, set, {}};
    DiffSatellites(a, b, sa, sb, diff);
    std::array<std::vector<int>, 2> match;
    for (int list : {kListTv, kListRadio}) match[list] = DiffChannels(sa, sb, list, diff);
    DiffFavourites(sa, sb, match, diff);
    return diff;
}

// The switch has no default, so a compiler that warns about unhandled enumerators reports a new
// DiffKind here. The final return covers values outside the enumeration.
const char* DiffKindText(DiffKind kind) {
    switch (kind) {
    case DiffKind::Added:
        return "added";
    case DiffKind::Removed:
        return "removed";
    case DiffKind::Renamed:
        return "renamed";
    case DiffKind::Changed:
        return "changed";
    case DiffKind::Moved:
        return "moved";
    }
    return "";
}

}  // namespace korvel
