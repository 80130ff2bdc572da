// The editing commands on the largest models, each run on a fresh copy of the
// model; copying the model (the baseline) is measured beside them.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Channels.h"
#include "DemoModel.h"
#include "Favourites.h"
#include "Satellites.h"

namespace korvel {
namespace {

const Database& MaxModel() {
    static const std::unique_ptr<Database> db = [] {
        auto d = std::make_unique<Database>();
        MakeMaxModel(*d);
        return d;
    }();
    return *db;
}

// Adding needs room: fewer than 4000 services and 1200 tuning records. Everything
// else at its maximum, the TV list as long as it can be.
const Database& NearlyFullModel() {
    static const std::unique_ptr<Database> db = [] {
        auto d = std::make_unique<Database>();
        ModelSizes sizes = MaxModelSizes();
        sizes.tv = 3000;
        sizes.radio = 999;
        sizes.tuningRecords = 1199;
        MakeRandomModel(*d, 7, sizes);
        return d;
    }();
    return *db;
}

// 128 satellites and 3072 transponders; satellite row 0 owns 200 of them, spread
// through m_Tp, and has no channels. The others carry 1200 tuning records, 4096 TV
// and 2048 radio channels and seven full favourite lists.
const Database& SatelliteWith200Transponders() {
    static const std::unique_ptr<Database> db = [] {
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
            const SatRecord& s = m.m_Sat[1 + q % (kMaxSat - 1)];
            const TpRecord& t = m.m_Tp[s.tpIndex[q / (kMaxSat - 1)]];
            ServiceTpRecord& r = m.m_ServiceTp[q];
            r.satId = t.satId;
            r.satIndex = t.satId;
            r.freq = t.freq;
            r.symbolRate = t.symbolRate;
            m.m_ServiceTpAddr[q] = static_cast<std::uint32_t>(q);
        }
        m.m_nServiceTpCount = kMaxServiceTp;
        for (int list : {kListTv, kListRadio}) {
            const int count = list == kListTv ? kMaxTv : kMaxRadio;
            for (int j = 0; j < count; ++j) {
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
    }();
    return *db;
}

// Runs `command` on a fresh copy of `model` per iteration; only the command is timed.
template <class Command>
void RunOnCopies(benchmark::State& state, const Database& model, Command command) {
    auto work = std::make_unique<Database>(model);
    if (const Outcome first = command(*work); !first.messages.empty()) {
        state.SkipWithError(first.messages[0].text.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        *work = model;
        state.ResumeTiming();
        Outcome out = command(*work);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

void BM_CopyModel(benchmark::State& state) {
    const Database& model = MaxModel();
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = model;
        benchmark::DoNotOptimize(work.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyModel)->Unit(benchmark::kMillisecond);

void BM_DeleteChannels2000(benchmark::State& state) {
    std::vector<int> rows;
    for (int r = 0; r < 2000; ++r) rows.push_back(2 * r);
    RunOnCopies(state, MaxModel(), [&](Database& db) { return DeleteChannels(db, kListTv, rows); });
}
BENCHMARK(BM_DeleteChannels2000)->Unit(benchmark::kMillisecond);

void BM_AddChannelAtRow0(benchmark::State& state) {
    ChEditValues v;
    v.name = "New";
    v.videoPid = v.audioPid = v.pcrPid = 512;
    const std::vector<int> sat{0}, tp{0}, row{0};
    RunOnCopies(state, NearlyFullModel(), [&](Database& db) { return ApplyAddChannel(db, sat, tp, kListTv, row, v); });
}
BENCHMARK(BM_AddChannelAtRow0)->Unit(benchmark::kMillisecond);

void BM_AddSelectionToFav150(benchmark::State& state) {
    static const std::unique_ptr<Database> model = [] {
        auto d = std::make_unique<Database>(MaxModel());
        std::vector<int> all(kFavCapacity);
        for (int j = 0; j < kFavCapacity; ++j) all[j] = j;
        DeleteSelectedFavEntries(*d, 0, all);
        return d;
    }();
    std::vector<int> rows;
    for (int r = 0; r < kFavCapacity; ++r) rows.push_back(4095 - 20 * r);
    RunOnCopies(state, *model, [&](Database& db) { return AddSelectionToFav(db, 0, kListTv, rows); });
}
BENCHMARK(BM_AddSelectionToFav150)->Unit(benchmark::kMillisecond);

void BM_DeleteSatelliteWith200Transponders(benchmark::State& state) {
    const std::vector<int> row{0};
    RunOnCopies(state, SatelliteWith200Transponders(), [&](Database& db) { return DeleteSatellite(db, row); });
}
BENCHMARK(BM_DeleteSatelliteWith200Transponders)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel
