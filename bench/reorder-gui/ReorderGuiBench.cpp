// SPDX-License-Identifier: GPL-3.0-or-later
// Moving, dragging, pasting, finding and the channel list tools on the maximum-size
// database through the window, each followed by the event-loop round and repaint
// that show the result; beside one such round with no command, on the offscreen platform.
#define QTEST_QPA_MOUSE_HANDLING
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTableView>
#include <QtTest>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

#include "BenchModels.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "dialogs/FineChDlg.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"
#include "view/ClipboardCommands.h"
#include "core/CommandIds.h"

namespace {

// Size of the block that the move, drag and paste runs select. The highest row they reach is 2999,
// in the move, which lies inside the 4,096 TV rows.
constexpr int kRows = 1000;

// The frame keeps using the scripted prompt and view refers into the frame, so the members must
// stay in this order: prompt is built first and destroyed last. The constructor leaves the maximum
// model loaded and painted, so a run that needs no other state can start timing at once.
struct Window {
    ScriptedPrompt prompt;
    CMainFrame frame{prompt, CMainFrame::Options{false}};
    CQuendroView& view = frame.view();

    Window() {
        frame.processCommandLine({});
        frame.resize(1280, 1024);
        frame.show();
        {
            const auto model = std::make_unique<korvel::Database>();
            korvel::MakeMaxModel(*model);
            frame.document().loadModel(*model);
        }
        view.refreshAll();
        refresh();
    }
    // What follows every command: pending events, layout and painting of the view.
    void refresh() {
        // Pending events go first so that posted layout work is done before painting. repaint then
        // paints synchronously, which puts the drawing inside the timed span instead of leaving it
        // for a later round.
        QCoreApplication::processEvents();
        view.repaint();
    }
    // Selects count consecutive zero-based rows from first on: (2000, 1000) selects rows 2000 to
    // 2999.
    void selectChannels(int first, int count) {
        std::vector<int> rows(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) rows[static_cast<std::size_t>(i)] = first + i;
        SelectRows(*view.channelList(), rows);
    }
};

void BM_EmptyRound(benchmark::State& state) {
    Window window;
    for (auto _ : state) window.refresh();
}

// The model is loaded once, so each iteration works on the order the one before it left. With a
// block of 1,000 going to the front, the channels from rows 1000 to 1999 sit at rows 2000 to 2999
// next time, and every iteration has a full block to move.
void BM_Move1000ToNumber1(benchmark::State& state) {
    Window window;
    for (auto _ : state) {
        state.PauseTiming();
        window.selectChannels(2000, kRows);
        // Queued before the trigger because the command asks for its target number while it runs.
        // The field counts from 1, so "1" means row 0.
        window.prompt.dialogActions.push_back([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("numberEdit")->setText("1");
            dialog.accept();
            return dialog.result();
        });
        state.ResumeTiming();
        window.view.action(cmd::kChannelMoveTo)->trigger();
        window.refresh();
    }
    // After a move the selection is expected to be row 0 alone, not the moved block. A command
    // that did nothing would leave rows 2000 to 2999 selected. The test follows the loop and so
    // sees the last iteration.
    if (SelectedRows(*window.view.channelList()) != std::vector<int>{0}) state.SkipWithError("move did not happen");
}

void BM_Drag1000WithinList(benchmark::State& state) {
    Window window;
    QTableView* list = window.view.channelList();
    QWidget* viewport = list->viewport();
    for (auto _ : state) {
        state.PauseTiming();
        // visualRect gives viewport coordinates for the current scroll position, so the list is
        // scrolled to the top and laid out before the points on rows 10 and 3 are taken.
        list->scrollToTop();
        window.selectChannels(10, kRows);
        window.refresh();
        const QPoint from = list->visualRect(list->model()->index(10, 1)).center();
        const QPoint to = list->visualRect(list->model()->index(3, 1)).center();
        state.ResumeTiming();
        // The press lands on row 10, which belongs to the selection, so the whole block is
        // dragged. The first move goes just beyond the start distance to turn the press into a
        // drag, and the second carries it to row 3.
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, from + QPoint(QApplication::startDragDistance() + 2, 0));
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        window.refresh();
    }
    const std::vector<int> selected = SelectedRows(*window.view.channelList());
    // The dropped block should still be selected, now at rows 3 to 1002. The seven channels it
    // passed, from rows 3 to 9, end up below it.
    if (selected.size() != kRows || selected.front() != 3) state.SkipWithError("drag did not drop");
}

void BM_Paste1000(benchmark::State& state) {
    Window window;
    QTableView* list = window.view.channelList();
    list->setFocus();
    // A paste needs room in both tables: one radio channel out, then the thousand TV channels.
    window.view.setCurList(korvel::kListRadio);
    // The radio cut comes before the TV cut, so that the thousand TV channels are what the
    // clipboard holds when the timed paste runs.
    window.selectChannels(0, 1);
    window.view.action(cmd::kCtxChannelCut)->trigger();
    window.view.setCurList(korvel::kListTv);
    window.selectChannels(0, kRows);
    window.view.action(cmd::kCtxChannelCut)->trigger();
    // A separate copy of the model after both cuts, with 3,096 TV channels. Every iteration
    // reloads it, since a second paste into the refilled list would find no room. The clipboard
    // has to survive the reload, because it is filled once, before the loop.
    const auto base = std::make_unique<korvel::Database>(window.view.database());
    for (auto _ : state) {
        state.PauseTiming();
        window.frame.document().loadModel(*base);
        window.view.refreshAll();
        window.selectChannels(1500, 1);
        window.refresh();
        state.ResumeTiming();
        window.view.action(cmd::kCtxChannelPaste)->trigger();
        window.refresh();
    }
    // 3,096 channels plus the 1,000 pasted must give the full 4,096 again; a paste that stopped
    // early leaves fewer.
    if (window.view.database().m_ServiceTable[korvel::kListTv].count != 4096) state.SkipWithError("paste incomplete");
}

// The dialog is opened and filled in once, untimed, and each iteration is one click on its button.
// The messages are not cleared in between, so their number shows whether every search failed as
// intended.
void BM_FindThrough4096NoMatch(benchmark::State& state) {
    Window window;
    SelectRows(*window.view.channelList(), {});
    window.view.action(cmd::kChannelFind)->trigger();
    CFineChDlg* dialog = window.view.clipboardCommands().findDialog();
    dialog->findChild<QLineEdit*>("searchEdit")->setText("no such name");
    auto* next = dialog->findChild<QPushButton*>("nextButton");
    for (auto _ : state) {
        next->click();
        window.refresh();
    }
    // One message is expected for each click: 50 iterations must leave 50 messages.
    if (window.prompt.messages.size() != static_cast<qsizetype>(state.iterations()))
        state.SkipWithError("the search did not end in Not Found");
}

// Runs a channel list tool on the 4,096 TV channels of `start`, which each iteration
// gets back untimed; `prepare` answers the tool's question or file dialog. Returns
// the TV channel count the last run left.
int RunTool(benchmark::State& state, const korvel::Database& start, int id,
            const std::function<void(ScriptedPrompt&)>& prepare) {
    Window window;
    bool changed = false;
    // The signal's second argument is kept as the sign that the tool did something.
    QObject::connect(&window.view, &CQuendroView::commandExecuted,
                     [&changed](const QString&, bool c) { changed = c; });
    for (auto _ : state) {
        state.PauseTiming();
        window.frame.document().loadModel(start);
        window.view.refreshAll();
        window.refresh();
        // Called again for every iteration, after the reload, so that the command finds its answer
        // ready in the prompt. The flag is cleared after this, so a signal sent during the
        // preparation cannot count as the tool's result.
        prepare(window.prompt);
        changed = false;
        state.ResumeTiming();
        window.view.action(id)->trigger();
        window.refresh();
    }
    if (!changed) state.SkipWithError("the tool changed nothing");
    return window.view.channelModel().rowCount();
}

void BM_SortByName4096(benchmark::State& state) {
    // The temporary model lives until the end of the full expression, so the reference that
    // RunTool reloads from stays valid for the whole run.
    RunTool(state, *korvel::MaxModel(), cmd::kChannelSortByName, [](ScriptedPrompt&) {});
}

void BM_DeleteDuplicates4096(benchmark::State& state) {
    const auto start = korvel::MaxWithDuplicateTv();
    const int left = RunTool(state, *start, cmd::kChannelDeleteDuplicates,
                             [](ScriptedPrompt& prompt) { prompt.answers = {UserPrompt::Answer::Yes}; });
    // RunTool returns the rows that remain, so the difference is what one run deleted: 4,096 less
    // 3,072 gives 1,024.
    state.counters["deleted"] = start->m_ServiceTable[korvel::kListTv].count - left;
}

// The reference is the maximum list reversed: every channel matches and moves. The
// file is read and decoded within the command.
void BM_OrderLikeReversed4096(benchmark::State& state) {
    // The directory must outlive RunTool, because the command reads the file anew in each
    // iteration. It is removed with its contents when the function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reversed.qnd"));
    if (!korvel::WriteQndFile(path.toStdString(), korvel::EncodeImage(*korvel::MaxWithReversedTv())).empty()) {
        state.SkipWithError("cannot write the reference file");
        return;
    }
    RunTool(state, *korvel::MaxModel(), cmd::kChannelOrderLike,
            [&path](ScriptedPrompt& prompt) { prompt.fileNames = {path}; });
}

}  // namespace

// The baseline for the commands below. Each repetition calls the function again and so builds a
// new Window; only the aggregates over the nine are reported.
BENCHMARK(BM_EmptyRound)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Move1000ToNumber1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Drag1000WithinList)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Paste1000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindThrough4096NoMatch)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SortByName4096)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DeleteDuplicates4096)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_OrderLikeReversed4096)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
