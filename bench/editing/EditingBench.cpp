// SPDX-License-Identifier: GPL-3.0-or-later
// The editing commands on the largest models, each run on a fresh copy of the
// model; copying the model (the baseline) is measured beside them.

#include <benchmark/benchmark.h>
#include <tuple>

#include <memory>
#include <vector>

#include "BenchModels.h"
#include "core/editing/Channels.h"
#include "core/editing/Favourites.h"
#include "core/editing/Satellites.h"

namespace korvel {
namespace {

// Times single editing commands through RunOnCopies, which expects a callable that changes the
// Database it is given and returns an Outcome. The maximum model is built once, on first use, and
// is only read afterwards; a benchmark whose command needs free room passes another model instead.
const Database& SharedMax() {
    static const auto model = MaxModel();
    return *model;
}

// Runs `command` on a fresh copy of `model` per iteration; only the command is timed.
template <class Command>
void RunOnCopies(benchmark::State& state, const Database& model, Command command) {
    auto work = std::make_unique<Database>(model);
    // A trial run before timing: a message in the outcome counts as a refusal and is reported as
    // the error, so a command that did nothing is not timed as a fast one. The loop overwrites the
    // changed copy before using it.
    if (const Outcome first = command(*work); !first.messages.empty()) {
        state.SkipWithError(first.messages[0].text.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        *work = model;
        state.ResumeTiming();
        // The outcome is destroyed at the end of the iteration with the clock running, so freeing
        // it is part of the figure.
        Outcome out = command(*work);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

void BM_CopyModel(benchmark::State& state) {
    const Database& model = SharedMax();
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
    // Rows 0, 2, ... 3998: the deleted channels lie scattered between ones that stay, not in one
    // block.
    for (int r = 0; r < 2000; ++r) rows.push_back(2 * r);
    RunOnCopies(state, SharedMax(), [&](Database& db) { return DeleteChannels(db, kListTv, rows); });
}
BENCHMARK(BM_DeleteChannels2000)->Unit(benchmark::kMillisecond);

void BM_AddChannelAtRow0(benchmark::State& state) {
    ChEditValues v;
    v.name = "New";
    v.videoPid = v.audioPid = v.pcrPid = 512;
    const std::vector<int> sat{0}, tp{0}, row{0};
    // The temporary unique_ptr lives until the whole call ends, so the reference to its model
    // stays valid throughout RunOnCopies.
    RunOnCopies(state, *NearlyFullModel(), [&](Database& db) { return ApplyAddChannel(db, sat, tp, kListTv, row, v); });
}
BENCHMARK(BM_AddChannelAtRow0)->Unit(benchmark::kMillisecond);

void BM_AddSelectionToFav150(benchmark::State& state) {
    // Static because the library may call this function several times while it settles on an
    // iteration count; the model is built only once.
    static const std::unique_ptr<Database> model = [] {
        auto d = std::make_unique<Database>(SharedMax());
        std::vector<int> all(kFavCapacity);
        for (int j = 0; j < kFavCapacity; ++j) all[j] = j;
        std::ignore = DeleteSelectedFavEntries(*d, 0, all);
        return d;
    }();
    std::vector<int> rows;
    // As many rows as the emptied list can hold, spread out and in descending order: with a
    // capacity of 150 they run from 4095 down to 1115.
    for (int r = 0; r < kFavCapacity; ++r) rows.push_back(4095 - 20 * r);
    RunOnCopies(state, *model, [&](Database& db) { return AddSelectionToFav(db, 0, kListTv, rows); });
}
BENCHMARK(BM_AddSelectionToFav150)->Unit(benchmark::kMillisecond);

void BM_DeleteSatelliteWith200Transponders(benchmark::State& state) {
    const std::vector<int> row{0};
    // Row 0's transponders lie between those of other satellites, so they cannot be removed as one
    // block.
    RunOnCopies(state, *SatelliteWith200Transponders(), [&](Database& db) { return DeleteSatellite(db, row, DefaultCharset()); });
}
BENCHMARK(BM_DeleteSatelliteWith200Transponders)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel
