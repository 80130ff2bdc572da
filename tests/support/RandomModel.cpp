// SPDX-License-Identifier: GPL-3.0-or-later
#include "RandomModel.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "core/DemoModel.h"

namespace korvel {

namespace {

// std::mt19937 output is fixed by the standard, so models are the same on every platform.
class Rng {
public:
    // Every draw comes from this one engine, so adding, removing or reordering draws changes the
    // model that a given seed produces.
    explicit Rng(std::uint32_t seed) : m_engine(seed) {}
    std::uint32_t Next() { return static_cast<std::uint32_t>(m_engine()); }
    // Gives 0 to n - 1. For n of 0 or less it returns 0 without using up a draw.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // The width must stay below 32 for the shift to be defined; a width of 3 gives 0 to 7.
    unsigned Bits(int width) { return Next() & ((1u << width) - 1u); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T>
    void Shuffle(std::vector<T>& v) {
        // A Fisher-Yates shuffle written out, because the standard does not fix the result of
        // std::shuffle and models would then differ between libraries. The partner may be i
        // itself, so an element can stay in place.
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[Below(i + 1)]);
    }

private:
    std::mt19937 m_engine;
};

// Bytes are drawn from 1 to 255, so no zero falls inside the text, and the rest of the name stays
// zero. A length of 0 gives an empty name. maxLen must not exceed the size of Name.
void RandomName(Rng& rng, Name& name, int maxLen, bool service) {
    name.fill(0);
    const int len = rng.Between(0, maxLen);
    for (int i = 0; i < len; ++i) {
        std::uint8_t b = static_cast<std::uint8_t>(rng.Between(1, 255));
        if (service && i == 0 && b == 0x05) b = 0x06;  // a leading 0x05 is dropped by decoding
        name[i] = b;
    }
}

class RandomBuilder {
public:
    // The build steps size their loops by the clamped copy, not by the sizes the caller passed.
    RandomBuilder(Database& db, Rng& rng, const ModelSizes& sizes)
        : m_db(db), m_rng(rng), m_sizes(ClampModelSizes(sizes)) {}

    void Build() {
        // Clearing comes first because later steps append through tpCount and OR bits into
        // favMask. Satellites precede transponders and tuning records, which take their ids;
        // services precede the tuning records and favourites that refer to them.
        ClearModel(m_db);
        BuildSatellites();
        BuildTransponders();
        BuildServices();
        BuildTuningRecords();
        BuildFavourites();
        for (int i = 0; i < m_db.m_nServiceTpCount; ++i) m_db.m_ServiceTpAddr[i] = static_cast<std::uint32_t>(i);
        // The satellite rows were written directly, so the record of used ids is rebuilt from them
        // at the end.
        m_db.RebuildSatIdUsed();
    }

private:
    void BuildSatellites() {
        // Shuffling all the ids and taking the first few gives each satellite a distinct one, as
        // lookups by id need.
        std::vector<int> ids(kMaxSat);
        std::iota(ids.begin(), ids.end(), 0);
        m_rng.Shuffle(ids);
        m_db.m_nSatCount = m_sizes.satellites;
        for (int i = 0; i < m_sizes.satellites; ++i) {
            SatRecord& s = m_db.m_Sat[i];
            AntennaRecord& a = m_db.m_Antenna[i];
            s.id = static_cast<std::uint8_t>(ids[i]);
            a.satId = s.id;
            a.inUse = 1;
            RandomName(m_rng, s.name, kNameMaxChars, false);
            s.opaque1 = static_cast<std::int16_t>(m_rng.Bits(16));
            s.opaque2 = static_cast<std::uint8_t>(m_rng.Bits(8));
            s.opaque3 = static_cast<std::int16_t>(m_rng.Bits(16));
            a.lnbFreqLow = static_cast<std::uint16_t>(m_rng.Bits(16));
            a.lnbFreqHigh = static_cast<std::uint16_t>(m_rng.Bits(16));
            a.antAux1 = m_rng.Bits(2);
            a.lnbPower = m_rng.Bits(2);
            a.tone22k = m_rng.Bits(1);
            a.antAux2 = m_rng.Bits(1);
            a.switch012 = m_rng.Bits(1);
            a.diseqcMini = m_rng.Bits(2);
            a.diseqcMode = m_rng.Bits(3);
            a.diseqcPort = m_rng.Bits(3);
            a.searchMode = m_rng.Bits(2);
            a.antAux3 = m_rng.Bits(1);
            a.antAux4 = m_rng.Bits(2);
            a.antAux5 = m_rng.Bits(2);
            a.antAux6 = m_rng.Bits(2);
        }
    }

    // Each transponder goes to a random satellite that still has room; every
    // satellite's list is then shuffled.
    void BuildTransponders() {
        const int n = m_sizes.satellites;
        const int total = m_sizes.transponders;
        std::vector<int> count(n, 0);
        // Holds the satellites that still have room. The total must fit in n * kMaxTpPerSat, or
        // this would run empty with transponders left to place.
        std::vector<int> open(n);
        std::iota(open.begin(), open.end(), 0);
        std::vector<int> owner;
        owner.reserve(total);
        for (int k = 0; k < total; ++k) {
            const int pick = m_rng.Below(static_cast<int>(open.size()));
            const int sat = open[pick];
            owner.push_back(sat);
            if (++count[sat] == kMaxTpPerSat) {
                // Removes the full satellite by moving the last one into its place, since order
                // does not matter here: {0, 1, 2} with pick 0 becomes {2, 1}.
                open[pick] = open.back();
                open.pop_back();
            }
        }
        m_db.m_nTpCount = total;
        for (int k = 0; k < total; ++k) {
            SatRecord& s = m_db.m_Sat[owner[k]];
            TpRecord& t = m_db.m_Tp[k];
            t.satId = s.id;
            t.freq = static_cast<std::uint16_t>(m_rng.Bits(16));
            t.symbolRate = static_cast<std::uint16_t>(m_rng.Bits(16));
            t.polarH = m_rng.Bits(1) & 1;
            t.fec = m_rng.Bits(4) & 0xF;
            t.tpAux = m_rng.Bits(2) & 3;
            s.tpIndex[s.tpCount++] = static_cast<std::uint16_t>(k);
        }
        for (int i = 0; i < n; ++i) {
            SatRecord& s = m_db.m_Sat[i];
            // Only the used part of the list is shuffled; entries past tpCount are not touched.
            std::vector<std::uint16_t> order(s.tpIndex.begin(), s.tpIndex.begin() + s.tpCount);
            m_rng.Shuffle(order);
            std::copy(order.begin(), order.end(), s.tpIndex.begin());
        }
    }

    void BuildServices() {
        const int tv = m_sizes.tv;
        const int total = tv + m_sizes.radio;
        std::vector<int> slots(total);
        std::iota(slots.begin(), slots.end(), 0);
        // slots maps a channel's place to its service slot. Unshuffled, 3 TV and 2 radio channels
        // use slots 0 to 2 and 3 to 4; shuffled, the two lists interleave.
        if (m_sizes.shuffleSlots) m_rng.Shuffle(slots);
        m_db.m_nServiceCount = total;
        m_db.m_ServiceTable[kListTv].count = tv;
        m_db.m_ServiceTable[kListRadio].count = m_sizes.radio;
        for (int j = 0; j < total; ++j) {
            const int list = j < tv ? kListTv : kListRadio;
            const int slot = slots[j];
            m_db.m_ServiceTable[list].entry[j < tv ? j : j - tv] = slot;
            ServiceRecord& s = m_db.m_Service[slot];
            s.isRadio = static_cast<unsigned>(list);
            // This value stays when the model has no tuning records; otherwise BuildTuningRecords
            // replaces it for every service.
            s.serviceTp = kNoServiceTp;
            s.serviceId = static_cast<std::uint16_t>(m_rng.Bits(16));
            s.videoPid = static_cast<std::uint16_t>(m_rng.Bits(16));
            s.audioPid = static_cast<std::uint16_t>(m_rng.Bits(16));
            s.auxPid = static_cast<std::uint16_t>(m_rng.Bits(16));
            s.pcrPid = static_cast<std::uint16_t>(m_rng.Bits(16));
            s.svcAux1 = m_rng.Bits(2) & 3;
            s.svcAux2 = m_rng.Bits(1) & 1;
            s.svcAux3 = m_rng.Bits(1) & 1;
            s.parentalLock = m_rng.Bits(1) & 1;
            s.svcAux4 = m_rng.Bits(1) & 1;
            s.svcAux5 = m_rng.Bits(1) & 1;
            s.scrambled = m_rng.Bits(1) & 1;
            RandomName(m_rng, s.name, kNameSize, true);
        }
    }

    // Each record gets one service of its own, the other services share records.
    void BuildTuningRecords() {
        const int services = m_db.m_nServiceCount;
        const int count = m_sizes.tuningRecords;
        m_db.m_nServiceTpCount = static_cast<std::uint16_t>(count);
        if (count == 0) return;
        std::vector<int> order(services);
        std::iota(order.begin(), order.end(), 0);
        m_rng.Shuffle(order);
        // With 2 records and 5 services, the first two services in shuffled order get records 0
        // and 1, and the other three draw either. No record is left unused as long as count does
        // not exceed services.
        for (int i = 0; i < services; ++i) m_db.m_Service[order[i]].serviceTp = i < count ? i : m_rng.Below(count);

        for (int k = 0; k < count; ++k) {
            ServiceTpRecord& t = m_db.m_ServiceTp[k];
            t.linkIndex = kDecodedZeroLinkIndex;
            t.opaqueId = static_cast<std::uint16_t>(m_rng.Bits(16));
            t.freq = static_cast<std::uint16_t>(m_rng.Bits(16));
            t.symbolRate = static_cast<std::uint16_t>(m_rng.Bits(16));
            t.stpAux0 = m_rng.Bits(1);
            t.polarH = m_rng.Bits(1);
            t.stpAux1 = m_rng.Bits(2);
            t.fec = m_rng.Bits(4);
            t.stpAux2 = m_rng.Bits(8);
            t.stpAux3 = m_rng.Bits(8);
            // Now and then a satellite id that no satellite has.
            const bool known = m_db.m_nSatCount > 0 && !m_rng.Chance(10);
            // The random id can still happen to match a satellite, so the row is looked up
            // afterwards in both cases.
            t.satId = known ? m_db.m_Sat[m_rng.Below(m_db.m_nSatCount)].id : m_rng.Bits(8);
            const int sat = m_db.FindSatById(static_cast<int>(t.satId));
            // A result at or past m_nSatCount means no satellite has the id, and the index is then
            // random too.
            t.satIndex = static_cast<std::uint16_t>(sat < m_db.m_nSatCount ? sat : m_rng.Bits(16));
        }
    }

    // Distinct channels drawn at random for each list.
    void BuildFavourites() {
        std::vector<FavEntry> candidates;
        for (int list = 0; list < 2; ++list)
            for (int j = 0; j < m_db.m_ServiceTable[list].count; ++j) candidates.push_back(MakeFavEntry(list, j));
        for (int f = 0; f < kFavLists; ++f) {
            const int count = m_sizes.favourites[f];
            // Each list draws from a fresh copy, so a channel can be in several lists but only
            // once in each.
            std::vector<FavEntry> pool = candidates;
            m_db.m_nFavCount[f] = count;
            for (int j = 0; j < count; ++j) {
                // Draws from the part not yet taken: with 5 candidates and j = 2, pick is 2 to 4.
                // count must not exceed the number of candidates.
                const int pick = j + m_rng.Below(static_cast<int>(pool.size()) - j);
                std::swap(pool[j], pool[pick]);
                m_db.m_FavEntry[f][j] = pool[j];
                // The entries were made from filled table positions, so each resolves to a service
                // and v can be used as an index.
                const int v = m_db.ResolveFavEntry(pool[j]);
                m_db.m_Service[v].favMask = static_cast<std::uint16_t>(m_db.m_Service[v].favMask | (1u << f));
            }
        }
    }

    Database& m_db;
    Rng& m_rng;
    ModelSizes m_sizes;
};

}  // namespace

// Equal seeds and sizes give equal models. The builder holds only references to db and rng, so
// both must outlive Build.
void MakeRandomModel(Database& db, std::uint32_t seed, const ModelSizes& sizes) {
    Rng rng(seed);
    RandomBuilder(db, rng, sizes).Build();
}

}  // namespace korvel
