// SPDX-License-Identifier: GPL-3.0-or-later
// Satellite > Import Transponders on the demo database: reading the largest scan
// table of dtv-scan-tables (by transponders) and importing it, DVB-S2 included,
// into a new satellite and merged into the satellite it made. Each iteration starts
// from a copy of the model; BM_DemoCopy measures that copy alone. Without the
// package every benchmark reports an error instead of a figure.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/DemoModel.h"
#include "core/import/TransponderImport.h"

using namespace korvel;

namespace {

struct Largest {
    std::string path;
    ImportedSatellite satellite;
    bool found = false;
};

const Largest& LargestTable() {
    static const Largest largest = [] {
        Largest best;
        for (const ScanTableEntry& e : ListScanTables()) {
            TuningDataResult r = ReadTuningDataFile(e.path);
            if (!r.ok || r.satellites[0].transponders.size() <= best.satellite.transponders.size()) continue;
            best.path = e.path;
            best.satellite = std::move(r.satellites[0]);
            best.found = true;
        }
        return best;
    }();
    return largest;
}

const Database& Demo() {
    static const std::unique_ptr<Database> db = [] {
        auto d = std::make_unique<Database>();
        MakeDemoModel(*d);
        return d;
    }();
    return *db;
}

bool Ready(benchmark::State& state) {
    if (LargestTable().found) {
        state.SetLabel(LargestTable().path);
        return true;
    }
    state.SkipWithError("no scan tables (install dtv-scan-tables)");
    return false;
}

void BM_DemoCopy(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = Demo();
        benchmark::DoNotOptimize(work->m_nTpCount);
    }
}

void BM_ReadLargestTable(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        TuningDataResult r = ReadTuningDataFile(LargestTable().path);
        benchmark::DoNotOptimize(r.satellites.data());
    }
}

void BM_ImportLargestIntoNewSatellite(benchmark::State& state) {
    if (!Ready(state)) return;
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = Demo();
        ImportResult r = ImportTransponders(*work, {}, LargestTable().satellite, ImportRequest{false, true});
        benchmark::DoNotOptimize(r.counts.added);
    }
}

void BM_MergeLargestIntoItsSatellite(benchmark::State& state) {
    if (!Ready(state)) return;
    auto imported = std::make_unique<Database>(Demo());
    (void)ImportTransponders(*imported, {}, LargestTable().satellite, ImportRequest{false, true});
    const std::vector<int> first{0};
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = *imported;
        ImportResult r = ImportTransponders(*work, first, LargestTable().satellite, ImportRequest{true, true});
        benchmark::DoNotOptimize(r.counts.unchanged);
    }
}

}  // namespace

BENCHMARK(BM_DemoCopy);
BENCHMARK(BM_ReadLargestTable);
BENCHMARK(BM_ImportLargestIntoNewSatellite);
BENCHMARK(BM_MergeLargestIntoItsSatellite);
