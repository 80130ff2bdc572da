// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo in the window on the largest database: the model goes back or
// forward one step and the lists are refilled, selected and painted. Beside them,
// an empty round of the event loop as the baseline of the same run.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <numeric>
#include <vector>

#include "BenchModels.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/ImageCodec.h"
#include "core/editing/Channels.h"
#include "core/reorder/ChannelMove.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"
#include "view/ConnectionCommands.h"

namespace {

struct Window {
    ScriptedPrompt prompt;
    CMainFrame frame{prompt, CMainFrame::Options{false}};
    CQuendroView& view = frame.view();
    Window() {
        frame.processCommandLine({});
        frame.document().loadModel(*korvel::MaxModel());
        view.refreshAll();
        frame.resize(1280, 1024);
        frame.show();
        QCoreApplication::processEvents();
    }
    // Handles what the step left queued and paints the whole window now.
    void settle() {
        QCoreApplication::processEvents();
        frame.repaint();
    }
};

std::vector<int> FirstRows(int n) {
    std::vector<int> rows(static_cast<std::size_t>(n));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

enum class Step { Delete2000, Move1000, Receive };

// Makes the step once through the command path; false when it recorded nothing.
bool MakeStep(Window& w, Step step) {
    CQuendroView& view = w.view;
    switch (step) {
    case Step::Delete2000:
        SelectRows(*view.channelList(), FirstRows(2000));
        view.execute(StepLabel("Delete", 2000, "channel", "channels"), [&view](korvel::Database& db) {
            return korvel::DeleteChannels(db, korvel::kListTv, SelectedRows(*view.channelList()));
        });
        break;
    case Step::Move1000:
        SelectRows(*view.channelList(), FirstRows(1000));
        view.execute(QStringLiteral("Move channels"), [&view](korvel::Database& db) {
            return korvel::MoveChannels(db, korvel::kListTv, SelectedRows(*view.channelList()), 3000);
        });
        break;
    case Step::Receive: {
        const std::unique_ptr<korvel::Database> other = korvel::SatelliteWith200Transponders();
        view.connections().receiveList(korvel::EncodeImage(*other));
        break;
    }
    }
    w.settle();
    return w.frame.document().canUndo();
}

// Times undo (or redo) with the refresh; the opposite move, untimed, sets up the next round.
void UndoOrRedo(benchmark::State& state, Step step, bool undo) {
    Window w;
    if (!MakeStep(w, step)) {
        state.SkipWithError("the step recorded nothing");
        return;
    }
    if (!undo) {
        w.view.undo();
        w.settle();
    }
    for (auto _ : state) {
        if (undo) {
            w.view.undo();
        } else {
            w.view.redo();
        }
        w.settle();
        state.PauseTiming();
        if (undo) {
            w.view.redo();
        } else {
            w.view.undo();
        }
        w.settle();
        state.ResumeTiming();
    }
    state.counters["channels"] = w.view.channelModel().rowCount();
}

void BM_EmptyEventLoopRound(benchmark::State& state) {
    Window w;
    for (auto _ : state) QCoreApplication::processEvents();
}

// Painting the window unchanged: what every refresh below pays at the least.
void BM_RepaintUnchanged(benchmark::State& state) {
    Window w;
    for (auto _ : state) w.settle();
}

void BM_UndoDelete2000Channels(benchmark::State& state) { UndoOrRedo(state, Step::Delete2000, true); }
void BM_RedoDelete2000Channels(benchmark::State& state) { UndoOrRedo(state, Step::Delete2000, false); }
void BM_UndoMove1000Channels(benchmark::State& state) { UndoOrRedo(state, Step::Move1000, true); }
void BM_RedoMove1000Channels(benchmark::State& state) { UndoOrRedo(state, Step::Move1000, false); }
void BM_UndoReceivedList(benchmark::State& state) { UndoOrRedo(state, Step::Receive, true); }
void BM_RedoReceivedList(benchmark::State& state) { UndoOrRedo(state, Step::Receive, false); }

}  // namespace

#define KORVEL_UNDO_BENCH(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true)
KORVEL_UNDO_BENCH(BM_EmptyEventLoopRound);
KORVEL_UNDO_BENCH(BM_RepaintUnchanged);
KORVEL_UNDO_BENCH(BM_UndoDelete2000Channels);
KORVEL_UNDO_BENCH(BM_RedoDelete2000Channels);
KORVEL_UNDO_BENCH(BM_UndoMove1000Channels);
KORVEL_UNDO_BENCH(BM_RedoMove1000Channels);
KORVEL_UNDO_BENCH(BM_UndoReceivedList);
KORVEL_UNDO_BENCH(BM_RedoReceivedList);
