// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DemoModel.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace korvel {

namespace {

// Fills a Database with invented but repeatable content, from the small demo up to every table at
// capacity. The requested sizes are clamped first, then DemoBuilder clears the model and builds it
// in stages that each read what earlier ones stored. Names and values are computed from the
// running index with no random source, so equal sizes give equal models.
const char* const kSatBases[] = {"Meridia", "Kestrel", "Nordlys", "Solvane", "Altair", "Bravura",
                                 "Oriel",   "Tamsin",  "Vireo",   "Calder",  "Hesper", "Lunaris"};
const char* const kTvPrefixes[] = {"Aurora", "Kanal", "Vista", "Nordic", "Polar", "Helio", "Tempo", "Cinema",
                                   "Sport",  "Nova",  "Atlas", "Delta",  "Mosaic", "Lumen", "Orbit", "Zenit"};
const char* const kTvSuffixes[] = {"TV", "One", "Plus", "News", "Kids", "Movies", "Music", "HD", "Docs", "Life"};
const char* const kRadioPrefixes[] = {"Radio", "Klang", "Echo", "Welle", "Sonar", "Vox", "Antenne", "Lyra"};
const char* const kRadioSuffixes[] = {"FM", "Jazz", "Klassik", "Pop", "Talk", "Rock", "Folk", "Info"};

// The prefix changes fastest, then the suffix; once all pairs are used a number is added. For
// television (16 prefixes, 10 suffixes) index 17 gives "Kanal One" and index 160 gives "Aurora TV
// 2".
template <std::size_t P, std::size_t S>
std::string ComposedName(const char* const (&prefixes)[P], const char* const (&suffixes)[S], int i) {
    std::string text = std::string(prefixes[i % P]) + " " + suffixes[(i / P) % S];
    if (i >= static_cast<int>(P * S)) text += " " + std::to_string(i / static_cast<int>(P * S) + 1);
    return text;
}

// Index 0 gives "Meridia 4.8E". Index 13 is past the 12 base names, so it becomes "Kestrel2
// 52.9W": 13 * 37 + 48 is 529 tenths, and 13 % 5 is 3, hence W.
std::string SatelliteName(int i) {
    constexpr int kBases = static_cast<int>(std::size(kSatBases));
    const int tenths = (i * 37 + 48) % 900;  // an orbital position 0.0 .. 89.9
    std::string text = std::string(kSatBases[i % kBases]);
    if (i >= kBases) text += std::to_string(i / kBases + 1);
    text += " " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + (i % 5 == 3 ? "W" : "E");
    return text;
}

// Plausible content of the given sizes, the same every time: transponders shared
// evenly, channels with composed names, favourites as runs of neighbouring channels.
class DemoBuilder {
public:
    // Clamping here is what keeps the build steps, which do no bounds checks of their own, inside
    // the arrays.
    DemoBuilder(Database& db, const ModelSizes& sizes) : m_db(db), m_sizes(ClampModelSizes(sizes)) {}

    // The order matters: transponders take satellite ids, tuning records copy transponders and are
    // assigned to services, and favourites resolve through the filled channel tables.
    void Build() {
        ClearModel(m_db);
        BuildSatellites();
        BuildTransponders();
        BuildServices();
        BuildTuningRecords();
        BuildFavourites();
        // Each record's address is simply its index, which makes the addresses distinct.
        for (int i = 0; i < m_db.m_nServiceTpCount; ++i) m_db.m_ServiceTpAddr[i] = static_cast<std::uint32_t>(i);
        m_db.RebuildSatIdUsed();
    }

private:
    void BuildSatellites() {
        m_db.m_nSatCount = m_sizes.satellites;
        for (int i = 0; i < m_sizes.satellites; ++i) {
            SatRecord& s = m_db.m_Sat[i];
            AntennaRecord& a = m_db.m_Antenna[i];
            s.id = static_cast<std::uint8_t>(i);
            a.satId = s.id;
            a.inUse = 1;
            SetName(s.name, SatelliteName(i));
            s.opaque1 = static_cast<std::int16_t>(i);
            s.opaque2 = 1;
            const bool cBand = i % 7 == 6;
            a.lnbFreqLow = cBand ? 5150 : 9750;
            a.lnbFreqHigh = cBand ? 0 : 10600;
            a.lnbPower = 1;
            a.tone22k = cBand ? 0 : 1;
            const int diseqc = i % 6;  // OFF, MINI A, MINI B, LNB1..LNB3 in turn
            // Port 1 is the value for rows without a port mode; the branch below replaces it for
            // the others.
            a.diseqcPort = 1;
            if (diseqc == 1 || diseqc == 2) {
                a.diseqcMode = kDiseqcModeMini;
                a.diseqcMini = static_cast<unsigned>(diseqc);
            } else if (diseqc >= 3) {
                a.diseqcMode = kDiseqcModePort;
                // Values 3 to 5 become ports 1 to 3.
                a.diseqcPort = static_cast<unsigned>(diseqc - 2);
            }
            a.searchMode = i % 4 == 0 ? 1 : 0;
        }
    }

    // Even shares, satellites in order, each satellite's transponders together.
    void BuildTransponders() {
        const int n = m_sizes.satellites;
        const int total = m_sizes.transponders;
        m_db.m_nTpCount = total;
        int k = 0;
        for (int i = 0; i < n; ++i) {
            SatRecord& s = m_db.m_Sat[i];
            // The first total % n satellites take one extra: 10 transponders on 4 satellites give
            // 3, 3, 2 and 2. Clamping holds the total to 200 per satellite, so a share fits
            // tpIndex. With no satellites the loop does not run and nothing is divided by zero.
            const int share = total / n + (i < total % n ? 1 : 0);
            for (int j = 0; j < share; ++j, ++k) {
                TpRecord& t = m_db.m_Tp[k];
                t.satId = s.id;
                // Steps of 37 wrap within 10714 to 12749, so j = 55 gives 12749 and j = 56 gives
                // 10750.
                t.freq = static_cast<std::uint16_t>(10714 + (j * 37) % 2036);
                static constexpr std::uint16_t kRates[] = {27500, 22000, 29900, 30000, 27500, 5632};
                t.symbolRate = kRates[(k + j) % std::size(kRates)];
                t.polarH = j % 2;
                t.fec = static_cast<std::uint8_t>((k % 3 == 0) ? kFecAuto : (j % 6));
                // k runs on across satellites because tpIndex holds positions in the whole m_Tp
                // table. Counting up from tpCount relies on ClearModel having zeroed it.
                s.tpIndex[s.tpCount++] = static_cast<std::uint16_t>(k);
            }
        }
    }

    void BuildServices() {
        const int tv = m_sizes.tv;
        const int total = tv + m_sizes.radio;
        m_db.m_nServiceCount = total;
        m_db.m_ServiceTable[kListTv].count = tv;
        m_db.m_ServiceTable[kListRadio].count = m_sizes.radio;
        for (int j = 0; j < total; ++j) {
            const int list = j < tv ? kListTv : kListRadio;
            const int position = j < tv ? j : j - tv;
            // Television services come first, so with 240 of them radio position 0 is service 240.
            m_db.m_ServiceTable[list].entry[position] = j;
            ServiceRecord& s = m_db.m_Service[j];
            s.isRadio = static_cast<unsigned>(list);
            // Stays in place when no tuning records are requested; otherwise BuildTuningRecords
            // overwrites it.
            s.serviceTp = kNoServiceTp;
            s.serviceId = static_cast<std::uint16_t>(100 + j);
            // Steps of 8 leave room for the audio PID next to the video PID. The largest base is
            // 256 + 699 * 8 = 5848, within the 13-bit PID range; from position 700 on the values
            // repeat.
            const std::uint16_t base = static_cast<std::uint16_t>(0x100 + (position % 700) * 8);
            s.videoPid = list == kListTv ? base : 0;
            // The AC3 bit lies above kPidMask and leaves the PID itself intact: position 4 gets
            // 0x4121, which is PID 0x121.
            s.audioPid = static_cast<std::uint16_t>(base + 1 + (position % 9 == 4 ? kAudioAc3Bit : 0));
            s.auxPid = 8192;
            // Radio has no video PID, so its PCR uses the audio PID.
            s.pcrPid = list == kListTv ? base : static_cast<std::uint16_t>(base + 1);
            s.svcAux1 = 1;
            s.svcAux4 = 1;
            s.scrambled = list == kListTv && position % 5 == 2;
            s.parentalLock = list == kListTv && position % 31 == 17;
            SetName(s.name, list == kListTv ? ComposedName(kTvPrefixes, kTvSuffixes, position)
                                            : ComposedName(kRadioPrefixes, kRadioSuffixes, position));
        }
    }

    // Each record gets one service of its own, the other services share records.
    void BuildTuningRecords() {
        const int services = m_db.m_nServiceCount;
        const int count = m_sizes.tuningRecords;
        m_db.m_nServiceTpCount = static_cast<std::uint16_t>(count);
        // Also keeps the modulo and the sharing below from running without records; the services
        // remain unmatched.
        if (count == 0) return;
        // The first count services take one record each, and the rest spread over all of them.
        // With 330 services and 120 records, service 120 gets record 43 and service 329 gets
        // record 119; as i is below services, the result stays below count.
        for (int i = 0; i < services; ++i) m_db.m_Service[i].serviceTp = i < count ? i : i * count / services;
        for (int k = 0; k < count; ++k) {
            ServiceTpRecord& t = m_db.m_ServiceTp[k];
            t.linkIndex = kDecodedZeroLinkIndex;
            if (m_db.m_nTpCount > 0) {
                // Transponders are reused from the start when there are more records than
                // transponders.
                const TpRecord& source = m_db.m_Tp[k % m_db.m_nTpCount];
                t.opaqueId = static_cast<std::uint16_t>(k + 1);
                t.freq = source.freq;
                t.symbolRate = source.symbolRate;
                t.polarH = source.polarH;
                t.fec = source.fec;
                t.satId = source.satId;
            }
            const int sat = m_db.FindSatById(static_cast<int>(t.satId));
            // FindSatById returns the count when it finds nothing, for example in a model without
            // satellites; 0 is stored then.
            t.satIndex = static_cast<std::uint16_t>(sat < m_db.m_nSatCount ? sat : 0);
        }
    }

    // A run of neighbouring channels, a different stretch for each list.
    void BuildFavourites() {
        std::vector<FavEntry> candidates;
        for (int list = 0; list < 2; ++list)
            for (int j = 0; j < m_db.m_ServiceTable[list].count; ++j) candidates.push_back(MakeFavEntry(list, j));
        for (int f = 0; f < kFavLists; ++f) {
            const int count = m_sizes.favourites[f];
            // Spreads the starting points evenly: with 330 candidates, lists 0, 1 and 2 start at
            // 0, 47 and 94.
            const std::size_t start = candidates.size() * f / kFavLists;
            m_db.m_nFavCount[f] = count;
            for (int j = 0; j < count; ++j) {
                // Wraps from the last radio channel to the first television one. Clamping keeps
                // count within the number of candidates, so a list holds no channel twice, and
                // without channels the loop is not entered.
                m_db.m_FavEntry[f][j] = candidates[(start + j) % candidates.size()];
                const int v = m_db.ResolveFavEntry(m_db.m_FavEntry[f][j]);
                // favMask mirrors the lists, one bit each: a channel in lists 0 and 2 ends with
                // mask 5. Bits are added, since runs can overlap.
                m_db.m_Service[v].favMask = static_cast<std::uint16_t>(m_db.m_Service[v].favMask | (1u << f));
            }
        }
    }

    Database& m_db;
    ModelSizes m_sizes;
};

}  // namespace

// Resets the model in place, member by member, without a second Database as a temporary. A member
// added to Database has to be reset here too, or old content survives into the next build.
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

// Dependent limits follow the values they rest on: satellites before transponders, television and
// radio before tuning records and favourites. With 10 satellites at most 2000 transponders remain,
// and with 5 channels at most 5 tuning records and 5 entries per favourite list.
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

// These sizes lie within the limits, so clamping changes none of them; each satellite gets 24
// transponders.
void MakeDemoModel(Database& db) {
    ModelSizes sizes;
    sizes.satellites = 6;
    sizes.transponders = 6 * 24;
    sizes.tv = 240;
    sizes.radio = 90;
    sizes.tuningRecords = 120;
    sizes.favourites = {40, 25, 18, 30, 12, 20, 8};
    DemoBuilder(db, sizes).Build();
}

void MakeMaxModel(Database& db) { DemoBuilder(db, MaxModelSizes()).Build(); }

}  // namespace korvel
