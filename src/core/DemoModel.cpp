#include "DemoModel.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace korvel {

namespace {

// std::mt19937 output is fixed by the standard, so models are the same on every platform.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_engine(seed) {}
    std::uint32_t Next() { return static_cast<std::uint32_t>(m_engine()); }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    unsigned Bits(int width) { return Next() & ((1u << width) - 1u); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T>
    void Shuffle(std::vector<T>& v) {
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[Below(i + 1)]);
    }

private:
    std::mt19937 m_engine;
};

enum class Style { Random, Plausible };

void RandomName(Rng& rng, Name& name, int maxLen, bool service) {
    name.fill(0);
    const int len = rng.Between(0, maxLen);
    for (int i = 0; i < len; ++i) {
        std::uint8_t b = static_cast<std::uint8_t>(rng.Between(1, 255));
        if (service && i == 0 && b == 0x05) b = 0x06;  // a leading 0x05 is dropped by decoding
        name[i] = b;
    }
}

const char* const kSatBases[] = {"Meridia", "Kestrel", "Nordlys", "Solvane", "Altair", "Bravura",
                                 "Oriel",   "Tamsin",  "Vireo",   "Calder",  "Hesper", "Lunaris"};
const char* const kTvPrefixes[] = {"Aurora", "Kanal", "Vista", "Nordic", "Polar", "Helio", "Tempo", "Cinema",
                                   "Sport",  "Nova",  "Atlas", "Delta",  "Mosaic", "Lumen", "Orbit", "Zenit"};
const char* const kTvSuffixes[] = {"TV", "One", "Plus", "News", "Kids", "Movies", "Music", "HD", "Docs", "Life"};
const char* const kRadioPrefixes[] = {"Radio", "Klang", "Echo", "Welle", "Sonar", "Vox", "Antenne", "Lyra"};
const char* const kRadioSuffixes[] = {"FM", "Jazz", "Klassik", "Pop", "Talk", "Rock", "Folk", "Info"};

template <std::size_t P, std::size_t S>
std::string ComposedName(const char* const (&prefixes)[P], const char* const (&suffixes)[S], int i) {
    std::string text = std::string(prefixes[i % P]) + " " + suffixes[(i / P) % S];
    if (i >= static_cast<int>(P * S)) text += " " + std::to_string(i / static_cast<int>(P * S) + 1);
    return text;
}

std::string SatelliteName(int i) {
    constexpr int kBases = static_cast<int>(std::size(kSatBases));
    const int tenths = (i * 37 + 48) % 900;  // an orbital position 0.0 .. 89.9
    std::string text = std::string(kSatBases[i % kBases]);
    if (i >= kBases) text += std::to_string(i / kBases + 1);
    text += " " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + (i % 5 == 3 ? "W" : "E");
    return text;
}

class ModelBuilder {
public:
    ModelBuilder(Database& db, Rng& rng, Style style, const ModelSizes& sizes)
        : m_db(db), m_rng(rng), m_style(style), m_sizes(ClampModelSizes(sizes)) {}

    void Build() {
        ClearModel(m_db);
        BuildSatellites();
        BuildTransponders();
        BuildServices();
        BuildTuningRecords();
        BuildFavourites();
        for (int i = 0; i < m_db.m_nServiceTpCount; ++i) m_db.m_ServiceTpAddr[i] = static_cast<std::uint32_t>(i);
        m_db.RebuildSatIdUsed();
    }

private:
    bool Plausible() const { return m_style == Style::Plausible; }

    void BuildSatellites() {
        std::vector<int> ids(kMaxSat);
        std::iota(ids.begin(), ids.end(), 0);
        if (!Plausible()) m_rng.Shuffle(ids);
        m_db.m_nSatCount = m_sizes.satellites;
        for (int i = 0; i < m_sizes.satellites; ++i) {
            SatRecord& s = m_db.m_Sat[i];
            AntennaRecord& a = m_db.m_Antenna[i];
            s.id = static_cast<std::uint8_t>(ids[i]);
            a.satId = s.id;
            a.inUse = 1;
            if (Plausible()) {
                SetName(s.name, SatelliteName(i));
                s.opaque1 = static_cast<std::int16_t>(i);
                s.opaque2 = 1;
                const bool cBand = i % 7 == 6;
                a.lnbFreqLow = cBand ? 5150 : 9750;
                a.lnbFreqHigh = cBand ? 0 : 10600;
                a.lnbPower = 1;
                a.tone22k = cBand ? 0 : 1;
                const int diseqc = i % 6;  // OFF, MINI A, MINI B, LNB1..LNB3 in turn
                a.diseqcPort = 1;
                if (diseqc == 1 || diseqc == 2) {
                    a.diseqcMode = kDiseqcModeMini;
                    a.diseqcMini = static_cast<unsigned>(diseqc);
                } else if (diseqc >= 3) {
                    a.diseqcMode = kDiseqcModePort;
                    a.diseqcPort = static_cast<unsigned>(diseqc - 2);
                }
                a.searchMode = i % 4 == 0 ? 1 : 0;
            } else {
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
    }

    void BuildTransponders() {
        const int n = m_sizes.satellites;
        const int total = m_sizes.transponders;
        std::vector<int> owner;
        owner.reserve(total);
        if (Plausible()) {
            // Even shares, satellites in order, each satellite's transponders together.
            for (int i = 0; i < n; ++i) {
                const int share = total / n + (i < total % n ? 1 : 0);
                owner.insert(owner.end(), share, i);
            }
        } else {
            std::vector<int> count(n, 0);
            std::vector<int> open(n);
            std::iota(open.begin(), open.end(), 0);
            for (int k = 0; k < total; ++k) {
                const int pick = m_rng.Below(static_cast<int>(open.size()));
                const int sat = open[pick];
                owner.push_back(sat);
                if (++count[sat] == kMaxTpPerSat) {
                    open[pick] = open.back();
                    open.pop_back();
                }
            }
        }
        m_db.m_nTpCount = total;
        for (int k = 0; k < total; ++k) {
            SatRecord& s = m_db.m_Sat[owner[k]];
            TpRecord& t = m_db.m_Tp[k];
            t.satId = s.id;
            if (Plausible()) {
                const int j = s.tpCount;
                t.freq = static_cast<std::uint16_t>(10714 + (j * 37) % 2036);
                static constexpr std::uint16_t kRates[] = {27500, 22000, 29900, 30000, 27500, 5632};
                t.symbolRate = kRates[(k + j) % std::size(kRates)];
                t.polarH = j % 2;
                t.fec = static_cast<std::uint8_t>((k % 3 == 0) ? kFecAuto : (j % 6));
            } else {
                t.freq = static_cast<std::uint16_t>(m_rng.Bits(16));
                t.symbolRate = static_cast<std::uint16_t>(m_rng.Bits(16));
                t.polarH = m_rng.Bits(1) & 1;
                t.fec = m_rng.Bits(4) & 0xF;
                t.tpAux = m_rng.Bits(2) & 3;
            }
            s.tpIndex[s.tpCount++] = static_cast<std::uint16_t>(k);
        }
        if (!Plausible()) {
            for (int i = 0; i < n; ++i) {
                SatRecord& s = m_db.m_Sat[i];
                std::vector<std::uint16_t> order(s.tpIndex.begin(), s.tpIndex.begin() + s.tpCount);
                m_rng.Shuffle(order);
                std::copy(order.begin(), order.end(), s.tpIndex.begin());
            }
        }
    }

    void BuildServices() {
        const int tv = m_sizes.tv;
        const int radio = m_sizes.radio;
        const int total = tv + radio;
        std::vector<int> slots(total);
        std::iota(slots.begin(), slots.end(), 0);
        if (m_sizes.shuffleSlots) m_rng.Shuffle(slots);
        m_db.m_nServiceCount = total;
        m_db.m_ServiceTable[kListTv].count = tv;
        m_db.m_ServiceTable[kListRadio].count = radio;
        for (int j = 0; j < total; ++j) {
            const int list = j < tv ? kListTv : kListRadio;
            const int position = j < tv ? j : j - tv;
            const int slot = slots[j];
            m_db.m_ServiceTable[list].entry[position] = slot;
            ServiceRecord& s = m_db.m_Service[slot];
            s.isRadio = static_cast<unsigned>(list);
            s.serviceTp = kNoServiceTp;
            if (Plausible()) {
                s.serviceId = static_cast<std::uint16_t>(100 + j);
                const std::uint16_t base = static_cast<std::uint16_t>(0x100 + (position % 700) * 8);
                s.videoPid = list == kListTv ? base : 0;
                s.audioPid = static_cast<std::uint16_t>(base + 1 + (position % 9 == 4 ? kAudioAc3Bit : 0));
                s.auxPid = 8192;
                s.pcrPid = list == kListTv ? base : static_cast<std::uint16_t>(base + 1);
                s.svcAux1 = 1;
                s.svcAux4 = 1;
                s.scrambled = list == kListTv && position % 5 == 2;
                s.parentalLock = list == kListTv && position % 31 == 17;
                SetName(s.name, list == kListTv ? ComposedName(kTvPrefixes, kTvSuffixes, position)
                                                : ComposedName(kRadioPrefixes, kRadioSuffixes, position));
            } else {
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
    }

    void BuildTuningRecords() {
        const int services = m_db.m_nServiceCount;
        const int count = m_sizes.tuningRecords;
        m_db.m_nServiceTpCount = static_cast<std::uint16_t>(count);
        if (count == 0) return;

        // Each record gets one service of its own, the other services share records.
        std::vector<int> order(services);
        std::iota(order.begin(), order.end(), 0);
        if (!Plausible()) m_rng.Shuffle(order);
        for (int i = 0; i < services; ++i) {
            const int tp = i < count ? i : (Plausible() ? i * count / services : m_rng.Below(count));
            m_db.m_Service[order[i]].serviceTp = tp;
        }

        for (int k = 0; k < count; ++k) {
            ServiceTpRecord& t = m_db.m_ServiceTp[k];
            t.linkIndex = kDecodedZeroLinkIndex;
            if (Plausible() && m_db.m_nTpCount > 0) {
                const TpRecord& source = m_db.m_Tp[k % m_db.m_nTpCount];
                t.opaqueId = static_cast<std::uint16_t>(k + 1);
                t.freq = source.freq;
                t.symbolRate = source.symbolRate;
                t.polarH = source.polarH;
                t.fec = source.fec;
                t.satId = source.satId;
            } else {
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
                t.satId = known ? m_db.m_Sat[m_rng.Below(m_db.m_nSatCount)].id : m_rng.Bits(8);
            }
            const int sat = m_db.FindSatById(static_cast<int>(t.satId));
            t.satIndex = static_cast<std::uint16_t>(sat < m_db.m_nSatCount ? sat : (Plausible() ? 0 : m_rng.Bits(16)));
        }
    }

    void BuildFavourites() {
        std::vector<FavEntry> candidates;
        for (int list = 0; list < 2; ++list)
            for (int j = 0; j < m_db.m_ServiceTable[list].count; ++j) candidates.push_back(MakeFavEntry(list, j));
        for (int f = 0; f < kFavLists; ++f) {
            const int count = m_sizes.favourites[f];
            if (Plausible()) {
                // A run of neighbouring channels, a different stretch for each list.
                const std::size_t start = candidates.size() * f / kFavLists;
                for (int j = 0; j < count; ++j) m_db.m_FavEntry[f][j] = candidates[(start + j) % candidates.size()];
            } else {
                std::vector<FavEntry> pool = candidates;
                for (int j = 0; j < count; ++j) {
                    const int pick = j + m_rng.Below(static_cast<int>(pool.size()) - j);
                    std::swap(pool[j], pool[pick]);
                    m_db.m_FavEntry[f][j] = pool[j];
                }
            }
            m_db.m_nFavCount[f] = count;
            for (int j = 0; j < count; ++j) {
                const int v = m_db.ResolveFavEntry(m_db.m_FavEntry[f][j]);
                m_db.m_Service[v].favMask = static_cast<std::uint16_t>(m_db.m_Service[v].favMask | (1u << f));
            }
        }
    }

    Database& m_db;
    Rng& m_rng;
    Style m_style;
    ModelSizes m_sizes;
};

}  // namespace

void ClearModel(Database& db) {
    db.m_Sat.fill(SatRecord{});
    db.m_Antenna.fill(AntennaRecord{});
    db.m_Tp.fill(TpRecord{});
    db.m_ServiceTp.fill(ServiceTpRecord{});
    db.m_ServiceTpAddr.fill(0);
    db.m_Service.fill(ServiceRecord{});
    for (ServiceTable& t : db.m_ServiceTable) {
        t.count = 0;
        t.entry.fill(0);
    }
    db.m_nFavCount.fill(0);
    for (auto& list : db.m_FavEntry) list.fill(0);
    db.m_SatIdUsed.fill(0);
    db.m_nSatCount = 0;
    db.m_nTpCount = 0;
    db.m_nServiceTpCount = 0;
    db.m_nServiceCount = 0;
}

ModelSizes MaxModelSizes() {
    ModelSizes sizes;
    sizes.satellites = kMaxSat;
    sizes.transponders = kMaxTp;
    sizes.tuningRecords = kMaxServiceTp;
    sizes.tv = kMaxTv;
    sizes.radio = kMaxRadio;
    sizes.favourites.fill(kFavCapacity);
    return sizes;
}

ModelSizes ClampModelSizes(ModelSizes sizes) {
    sizes.satellites = std::clamp(sizes.satellites, 0, kMaxSat);
    sizes.transponders = std::clamp(sizes.transponders, 0, std::min(kMaxTp, sizes.satellites * kMaxTpPerSat));
    sizes.tv = std::clamp(sizes.tv, 0, kMaxTv);
    sizes.radio = std::clamp(sizes.radio, 0, kMaxRadio);
    const int services = sizes.tv + sizes.radio;
    sizes.tuningRecords = std::clamp(sizes.tuningRecords, 0, std::min(kMaxServiceTp, services));
    for (int& f : sizes.favourites) f = std::clamp(f, 0, std::min(kFavCapacity, services));
    return sizes;
}

void MakeDemoModel(Database& db) {
    ModelSizes sizes;
    sizes.satellites = 6;
    sizes.transponders = 6 * 24;
    sizes.tv = 240;
    sizes.radio = 90;
    sizes.tuningRecords = 120;
    sizes.favourites = {40, 25, 18, 30, 12, 20, 8};
    Rng rng(1);
    ModelBuilder(db, rng, Style::Plausible, sizes).Build();
}

void MakeMaxModel(Database& db) {
    Rng rng(2);
    ModelBuilder(db, rng, Style::Plausible, MaxModelSizes()).Build();
}

void MakeRandomModel(Database& db, std::uint32_t seed, const ModelSizes& sizes) {
    Rng rng(seed);
    ModelBuilder(db, rng, Style::Random, sizes).Build();
}

}  // namespace korvel
