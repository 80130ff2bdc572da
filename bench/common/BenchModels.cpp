// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchModels.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "RandomModel.h"
#include "core/DemoModel.h"
#include "core/editing/Favourites.h"

namespace korvel {

// Builds the models and hands each to the caller, who owns it. Three variants start from this
// function's model and change it in place; the other two fill an empty Database themselves. Where
// records are written directly, the counts and index tables are set by hand and must agree with
// them.
std::unique_ptr<Database> MaxModel() {
    auto d = std::make_unique<Database>();
    MakeMaxModel(*d);
    return d;
}

std::unique_ptr<Database> NearlyFullModel() {
    auto d = std::make_unique<Database>();
    ModelSizes sizes = MaxModelSizes();
    // 3000 + 999 makes 3999 services, one below the 4000 at which adding stops, and 1199 tuning
    // records are one below 1200. There is room for exactly one more of each.
    sizes.tv = 3000;
    sizes.radio = 999;
    sizes.tuningRecords = 1199;
    MakeRandomModel(*d, 11, sizes);
    return d;
}

std::unique_ptr<Database> MaxWithEmptyFav1() {
    auto d = MaxModel();
    // Selects every position a favourite list can have, 0 to kFavCapacity - 1, in list 0, which is
    // FAV 1.
    std::vector<int> all(kFavCapacity);
    for (int j = 0; j < kFavCapacity; ++j) all[j] = j;
    std::ignore = DeleteSelectedFavEntries(*d, 0, all);
    return d;
}

std::unique_ptr<Database> SatelliteWith200Transponders() {
    auto d = std::make_unique<Database>();
    Database& m = *d;
    for (int i = 0; i < kMaxSat; ++i) {
        m.m_Sat[i].id = static_cast<std::uint8_t>(i);
        SetName(m.m_Sat[i].name, "Sat " + std::to_string(i));
        m.m_Antenna[i].satId = static_cast<unsigned>(i);
        m.m_Antenna[i].inUse = 1;
    }
    m.m_nSatCount = kMaxSat;
    m.RebuildSatIdUsed();
    int other = 0;
    for (int k = 0; k < kMaxTp; ++k) {
        // Every 15th transponder goes to satellite 0 until it is full: k = 0, 15, ... 2985 are 200
        // of them. Later multiples of 15 join the rest, which are dealt in turn to satellites 1 to
        // 127, 22 or 23 each.
        const bool first = k % 15 == 0 && m.m_Sat[0].tpCount < kMaxTpPerSat;
        const int sat = first ? 0 : 1 + other++ % (kMaxSat - 1);
        TpRecord& t = m.m_Tp[k];
        t.satId = static_cast<std::uint8_t>(sat);
        t.freq = static_cast<std::uint16_t>(10700 + k);
        t.symbolRate = 27500;
        t.fec = kFecAuto;
        m.m_Sat[sat].tpIndex[m.m_Sat[sat].tpCount++] = static_cast<std::uint16_t>(k);
    }
    m.m_nTpCount = kMaxTp;
    for (int q = 0; q < kMaxServiceTp; ++q) {
        // Deals the tuning records over satellites 1 to 127, taking each satellite's next
        // transponder on every new pass: q = 130 gives satellite 4, tpIndex[1]. The last, q =
        // 1199, needs only tpIndex[9], so it stays within the 22 each one has.
        const SatRecord& s = m.m_Sat[1 + q % (kMaxSat - 1)];
        const TpRecord& t = m.m_Tp[s.tpIndex[q / (kMaxSat - 1)]];
        ServiceTpRecord& r = m.m_ServiceTp[q];
        r.satId = t.satId;
        // The id can serve as the row because satellite i was given id i above.
        r.satIndex = t.satId;
        r.freq = t.freq;
        r.symbolRate = t.symbolRate;
        m.m_ServiceTpAddr[q] = static_cast<std::uint32_t>(q);
    }
    m.m_nServiceTpCount = kMaxServiceTp;
    for (int list : {kListTv, kListRadio}) {
        const int count = list == kListTv ? kMaxTv : kMaxRadio;
        for (int j = 0; j < count; ++j) {
            // The number runs on across both lists: TV takes services 0 to 4095, radio starts at
            // 4096, which uses tuning record 4096 % 1200 = 496.
            const int v = m.m_nServiceCount++;
            ServiceRecord& s = m.m_Service[v];
            s.isRadio = static_cast<unsigned>(list);
            s.serviceTp = v % kMaxServiceTp;
            SetName(s.name, "Ch " + std::to_string(v));
            m.m_ServiceTable[list].entry[m.m_ServiceTable[list].count++] = v;
        }
    }
    for (int n = 0; n < kFavLists; ++n)
        for (int j = 0; j < kFavCapacity; ++j) AdmitFavEntry(m, n, MakeFavEntry(j % 2, 10 * j + n));
    return d;
}

std::unique_ptr<Database> MaxWithDuplicateTv() {
    auto d = MaxModel();
    const ServiceTable& t = d->m_ServiceTable[kListTv];
    // Rows 3, 7, 11 and so on are overwritten from rows 2, 6, 10, which the loop never changes, so
    // no copy is made from a copy.
    for (int r = 3; r < t.count; r += 4) {
        const ServiceRecord& prev = d->m_Service[t.entry[r - 1]];
        ServiceRecord& s = d->m_Service[t.entry[r]];
        s.name = prev.name;
        s.serviceId = prev.serviceId;
        s.serviceTp = prev.serviceTp;
    }
    return d;
}

std::unique_ptr<Database> MaxWithReversedTv() {
    auto d = MaxModel();
    ServiceTable& t = d->m_ServiceTable[kListTv];
    // Only the entries in use are reversed. The service records keep their places in m_Service.
    std::reverse(t.entry.begin(), t.entry.begin() + t.count);
    return d;
}

}  // namespace korvel
