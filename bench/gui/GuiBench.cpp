// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a database until the window's lists are filled, laid out and painted,
// and switching the channel list between TV and radio, on the offscreen platform;
// beside one round that repaints the window with nothing changed.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"

namespace {

const QTemporaryDir& Scratch() {
    static const QTemporaryDir dir;
    return dir;
}

QString WriteDatabase(const char* name, bool maximum) {
    auto db = std::make_unique<korvel::Database>();
    if (maximum) korvel::MakeMaxModel(*db);
    const QString path = Scratch().filePath(QString::fromLatin1(name));
    if (!korvel::WriteQndFile(path.toStdString(), korvel::EncodeImage(*db)).empty()) return {};
    return path;
}

struct Window {
    ScriptedPrompt prompt;
    CMainFrame frame{prompt, CMainFrame::Options{false}};
    Window() {
        frame.processCommandLine({});
        frame.resize(1280, 1024);
        frame.show();
        QCoreApplication::processEvents();
    }
    // Lays out and paints the whole window now.
    void paint() { frame.repaint(); }
};

void OpenFile(benchmark::State& state, bool maximum) {
    const QString path = WriteDatabase(maximum ? "max.qnd" : "empty.qnd", maximum);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the database file");
        return;
    }
    Window window;
    for (auto _ : state) {
        if (!window.frame.openDocumentFile(path)) state.SkipWithError("open failed");
        window.paint();
    }
    state.counters["channels"] = window.frame.view().channelModel().rowCount();
}

bool OpenMaxDatabase(Window& window, benchmark::State& state) {
    const QString path = WriteDatabase("max.qnd", true);
    if (!path.isEmpty() && window.frame.openDocumentFile(path)) return true;
    state.SkipWithError("cannot open the database");
    return false;
}

void BM_OpenEmptyDatabase(benchmark::State& state) { OpenFile(state, false); }
void BM_OpenMaxDatabase(benchmark::State& state) { OpenFile(state, true); }

// The baseline: one event-loop round and a repaint of the window showing the maximum database.
void BM_EmptyRoundMax(benchmark::State& state) {
    Window window;
    if (!OpenMaxDatabase(window, state)) return;
    for (auto _ : state) {
        QCoreApplication::processEvents();
        window.paint();
    }
}

void BM_SwitchTvRadioMax(benchmark::State& state) {
    Window window;
    if (!OpenMaxDatabase(window, state)) return;
    CQuendroView& view = window.frame.view();
    for (auto _ : state) {
        view.setCurList(1 - view.curList());
        window.paint();
    }
}

}  // namespace

BENCHMARK(BM_EmptyRoundMax)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenEmptyDatabase)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenMaxDatabase)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SwitchTvRadioMax)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
