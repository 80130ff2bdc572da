// SPDX-License-Identifier: GPL-3.0-or-later
// The editing commands as the window runs them: through the view's command
// handlers, dialogs answered by a scripted prompt, each timed until the lists are
// refilled and the pending layout and painting are done. One empty round of the
// event loop is measured beside them.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchModels.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/DemoModel.h"
#include "core/editing/Favourites.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"
#include "core/CommandIds.h"

using namespace korvel;

namespace {


struct Selection {
    std::vector<int> sat, tp, channel;
};

struct Window {
    ScriptedPrompt prompt;
    CMainFrame frame{prompt, CMainFrame::Options{false}};
    CQuendroView& view = frame.view();
    Window() {
        frame.processCommandLine({});
        frame.resize(1280, 1024);
        frame.show();
        QCoreApplication::processEvents();
    }
    // Untimed: the model into the document, the lists filled and painted, the rows selected.
    void load(const Database& model, const Selection& s) {
        frame.document().loadModel(model);
        view.refreshAll();
        SelectRows(*view.satList(), s.sat);
        SelectRows(*view.tpList(), s.tp);
        SelectRows(*view.channelList(), s.channel);
        QCoreApplication::processEvents();
    }
};

// Runs one command per iteration on a fresh copy of the model; times the command
// and the event-loop round that lays out and paints its result.
void RunCommand(benchmark::State& state, const Database& model, const Selection& selection, int command,
                const std::function<void(ScriptedPrompt&)>& answer = {}) {
    Window window;
    for (auto _ : state) {
        state.PauseTiming();
        window.load(model, selection);
        if (answer) answer(window.prompt);
        window.prompt.messages.clear();
        state.ResumeTiming();
        window.view.action(command)->trigger();
        QCoreApplication::processEvents();
        state.PauseTiming();
        const bool marks = command != cmd::kCtxAddToFav1;
        if (!window.prompt.messages.isEmpty() || (marks && !window.frame.document().isModified())) {
            state.SkipWithError(window.prompt.messages.isEmpty() ? "nothing changed"
                                                                 : qPrintable(window.prompt.messages[0].text));
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();
    }
    state.counters["channels"] = window.view.channelModel().rowCount();
    state.counters["favourites"] = window.view.favModel().rowCount();
}

void BM_EmptyEventLoopRound(benchmark::State& state) {
    Window window;
    for (auto _ : state) QCoreApplication::processEvents();
}
BENCHMARK(BM_EmptyEventLoopRound)->Unit(benchmark::kMicrosecond);

// The baseline of the commands below: a round that repaints the view on the maximum database.
void BM_EmptyRoundWithRepaintMax(benchmark::State& state) {
    static const auto model = MaxModel();
    Window window;
    window.load(*model, {});
    for (auto _ : state) {
        QCoreApplication::processEvents();
        window.view.repaint();
    }
}
BENCHMARK(BM_EmptyRoundWithRepaintMax)->Unit(benchmark::kMillisecond);

void BM_DeleteChannels2000(benchmark::State& state) {
    static const auto model = MaxModel();
    Selection s;
    for (int r = 0; r < 2000; ++r) s.channel.push_back(2 * r);
    RunCommand(state, *model, s, cmd::kChannelDelete);
}
BENCHMARK(BM_DeleteChannels2000)->Unit(benchmark::kMillisecond);

void BM_AddChannelAtRow0(benchmark::State& state) {
    static const auto model = NearlyFullModel();
    RunCommand(state, *model, Selection{{0}, {0}, {0}}, cmd::kChannelAdd, [](ScriptedPrompt& prompt) {
        prompt.dialogActions.push_back([](QDialog& d) {
            for (const char* name : {"videoPidEdit", "audioPidEdit", "pcrPidEdit"})
                d.findChild<QLineEdit*>(name)->setText(QStringLiteral("512"));
            d.accept();
            return d.result();
        });
    });
}
BENCHMARK(BM_AddChannelAtRow0)->Unit(benchmark::kMillisecond);

void BM_AddSelectionToFav150(benchmark::State& state) {
    static const auto model = MaxWithEmptyFav1();
    Selection s;
    for (int r = 0; r < kFavCapacity; ++r) s.channel.push_back(4095 - 20 * r);
    RunCommand(state, *model, s, cmd::kCtxAddToFav1);
}
BENCHMARK(BM_AddSelectionToFav150)->Unit(benchmark::kMillisecond);

void BM_DeleteSatelliteWith200Transponders(benchmark::State& state) {
    static const auto model = SatelliteWith200Transponders();
    RunCommand(state, *model, Selection{{0}, {}, {}}, cmd::kSatDelete);
}
BENCHMARK(BM_DeleteSatelliteWith200Transponders)->Unit(benchmark::kMillisecond);

}  // namespace
