// SPDX-License-Identifier: GPL-3.0-or-later
// Reordering operations on the maximum-size model. The mutating ones start each
// iteration from a copy of the model; BM_ModelCopy measures that copy alone.

#include <benchmark/benchmark.h>
#include <tuple>

#include <memory>
#include <vector>

#include "core/DemoModel.h"
#include "core/editing/Channels.h"
#include "core/reorder/ChannelMove.h"
#include "core/reorder/Clipboard.h"
#include "core/reorder/ListDrop.h"

using namespace korvel;

namespace {

constexpr int kSelected = 1000;

const Database& MaxModel() {
    static const std::unique_ptr<Database> db = [] {
        auto d = std::make_unique<Database>();
        MakeMaxModel(*d);
        return d;
    }();
    return *db;
}

// Every fourth TV row from row 3 on: 1,000 rows spread over the whole list.
const std::vector<int>& SpreadRows() {
    static const std::vector<int> rows = [] {
        std::vector<int> r;
        for (int i = 0; i < kSelected; ++i) r.push_back(4 * i + 3);
        return r;
    }();
    return rows;
}

// The maximum model with the last 1,000 TV channels cut and one radio channel
// deleted, so that the cut channels can be pasted back.
struct PasteSetup {
    std::unique_ptr<Database> db = std::make_unique<Database>(MaxModel());
    Clipboard clip;
    PasteSetup() {
        std::vector<int> last;
        for (int r = kMaxTv - kSelected; r < kMaxTv; ++r) last.push_back(r);
        std::ignore = CutChannels(clip, *db, kListTv, last);
        std::ignore = DeleteChannels(*db, kListRadio, std::vector<int>{kMaxRadio - 1});
    }
};

void BM_ModelCopy(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = MaxModel();
        benchmark::DoNotOptimize(work->m_nServiceCount);
    }
}

void BM_MoveChannelsToNumberOne(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = MaxModel();
        benchmark::DoNotOptimize(MoveChannels(*work, kListTv, SpreadRows(), 1));
    }
}

void BM_DropChannelsWithinList(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = MaxModel();
        benchmark::DoNotOptimize(DropChannelsInList(*work, kListTv, SpreadRows(), 2048));
    }
}

void BM_PasteChannels(benchmark::State& state) {
    static const PasteSetup setup;
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = *setup.db;
        benchmark::DoNotOptimize(PasteChannels(setup.clip, *work, kListTv, std::vector<int>{0}));
    }
    if (work->m_ServiceTable[kListTv].count != kMaxTv) state.SkipWithError("the paste stopped early");
}

void BM_FindWithoutMatch(benchmark::State& state) {
    const Database& db = MaxModel();
    Outcome out;
    for (auto _ : state) {
        out = FindNext(db, kListTv, std::vector<int>{}, "no such name", DefaultCharset());
        benchmark::DoNotOptimize(out);
    }
    if (db.m_ServiceTable[kListTv].count != kMaxTv || out.messages.empty()) state.SkipWithError("not a full search");
}

}  // namespace

BENCHMARK(BM_ModelCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveChannelsToNumberOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropChannelsWithinList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteChannels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindWithoutMatch)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
