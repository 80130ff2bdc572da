// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history on the largest model: recording a step, undoing and redoing it,
// and the memory a hundred such steps hold. Copying the model is the baseline.

#include <benchmark/benchmark.h>
#include <tuple>

#include <memory>
#include <vector>

#include "BenchModels.h"
#include "RandomModel.h"
#include "core/editing/Channels.h"
#include "core/history/UndoHistory.h"
#include "core/reorder/ChannelMove.h"

namespace korvel {
namespace {

// Holds one edit as the models and selections on either side of it, which is what
// UndoHistory::record takes. Three functions each build such a change once and keep it in a
// static, so the timing functions below can share it by const reference. Those functions must keep
// the history and the model in step: a recorded step has to begin at the state where the history
// ends.
struct Change {
    std::unique_ptr<Database> before;
    std::unique_ptr<Database> after;
    Selections selectionsBefore;
    Selections selectionsAfter;
};

// Gives rows 0, 2, ... 2 * (count - 1), so 2000 rows reach up to 3998 and the table must be longer
// than that.
std::vector<int> EveryOther(int count) {
    std::vector<int> rows;
    for (int r = 0; r < count; ++r) rows.push_back(2 * r);
    return rows;
}

const Change& DeleteTwoThousand() {
    static const Change change = [] {
        Change c{MaxModel(), nullptr, {}, {}};
        // Copied from before, which is why after starts as null and is filled only here.
        c.after = std::make_unique<Database>(*c.before);
        c.selectionsBefore.channelRows = EveryOther(2000);
        std::ignore = DeleteChannels(*c.after, kListTv, c.selectionsBefore.channelRows);
        // The row after the last deleted one: 3999 moves up by the 2000 rows removed above it and
        // becomes 1999.
        c.selectionsAfter.channelRows = {3999 - 2000};
        return c;
    }();
    return change;
}

const Change& MoveOneThousand() {
    static const Change change = [] {
        Change c{MaxModel(), nullptr, {}, {}};
        c.after = std::make_unique<Database>(*c.before);
        c.selectionsBefore.channelRows = EveryOther(1000);
        // Rows 0 to 1998 move to 4000, below all of them, so the channels left between them have
        // to close up.
        const Outcome out = MoveChannels(*c.after, kListTv, c.selectionsBefore.channelRows, 4000);
        // The selection is optional in the outcome; without one the change records an empty
        // selection.
        c.selectionsAfter.channelRows = out.channelSelection.value_or(std::vector<int>{});
        return c;
    }();
    return change;
}

// A list received from the receiver replaces the whole model.
const Change& ReceiveWholeList() {
    static const Change change = [] {
        // Here after is generated on its own, not edited from a copy of before, so the two models
        // are not a small edit apart. Both selections stay empty.
        Change c{MaxModel(), std::make_unique<Database>(), {}, {}};
        MakeRandomModel(*c.after, 17, MaxModelSizes());
        return c;
    }();
    return change;
}

void BM_CopyModel(benchmark::State& state) {
    // The model the recorded steps start from, so the baseline copies the same data.
    const Database& model = *DeleteTwoThousand().before;
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = model;
        benchmark::DoNotOptimize(work.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyModel)->Unit(benchmark::kMicrosecond);

// Each iteration records the change into a history that ends where the change begins.
void Record(benchmark::State& state, const Change& c) {
    UndoHistory history;
    history.clear(*c.before);
    for (auto _ : state) {
        state.PauseTiming();
        // Drops the step of the previous iteration. Otherwise the history would end at after while
        // the next record begins at before, and it would grow with each iteration.
        history.clear(*c.before);
        state.ResumeTiming();
        benchmark::DoNotOptimize(history.record("Step", *c.before, *c.after, c.selectionsBefore, c.selectionsAfter));
    }
}

// Each iteration undoes the change and redoes it: two model changes.
void UndoRedo(benchmark::State& state, const Change& c) {
    UndoHistory history;
    history.clear(*c.before);
    history.record("Step", *c.before, *c.after, c.selectionsBefore, c.selectionsAfter);
    // Starts at after, where the recorded step ends, since undo comes first. The redo brings the
    // model back there, so each iteration begins from the same state.
    auto db = std::make_unique<Database>(*c.after);
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.undo(*db));
        benchmark::DoNotOptimize(history.redo(*db));
        benchmark::ClobberMemory();
    }
}

// A hundred such steps, alternately forward and back; reports the bytes held.
void HundredSteps(benchmark::State& state, const Change& c) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        UndoHistory history;
        history.clear(*c.before);
        for (int k = 0; k < 100; ++k) {
            // Even steps go from before to after and odd ones back, with the selections swapped as
            // well, so each step begins where the last one ended. After 100 steps the history ends
            // at before again.
            if (k % 2 == 0)
                history.record("Step", *c.before, *c.after, c.selectionsBefore, c.selectionsAfter);
            else
                history.record("Step", *c.after, *c.before, c.selectionsAfter, c.selectionsBefore);
        }
        bytes = history.memoryBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MB_held"] = static_cast<double>(bytes) / 1e6;
    // For comparison, a hundred whole models by sizeof, which leaves out memory their members hold
    // on the heap. Both counters use megabytes of 1,000,000 bytes.
    state.counters["MB_as_full_copies"] = 100.0 * sizeof(Database) / 1e6;
}

// The arguments are evaluated when the benchmark runs, not when it is registered, so a change is
// built on first use and before the timed loop.
BENCHMARK_CAPTURE(Record, Delete2000Channels, DeleteTwoThousand())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Record, Move1000Channels, MoveOneThousand())->Unit(benchmark::kMicrosecond);
// The first ReceiveWholeList is only the label in the benchmark's name; the second is the call
// that supplies the change.
BENCHMARK_CAPTURE(Record, ReceiveWholeList, ReceiveWholeList())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UndoRedo, Delete2000Channels, DeleteTwoThousand())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UndoRedo, Move1000Channels, MoveOneThousand())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UndoRedo, ReceiveWholeList, ReceiveWholeList())->Unit(benchmark::kMicrosecond);
// In milliseconds, as one iteration covers a hundred records and also the making and freeing of
// the history.
BENCHMARK_CAPTURE(HundredSteps, Delete2000Channels, DeleteTwoThousand())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HundredSteps, Move1000Channels, MoveOneThousand())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HundredSteps, ReceiveWholeList, ReceiveWholeList())->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel
