// The editing commands as the window runs them: through the view's command
// handlers, dialogs answered by a scripted prompt, each timed until the lists are
// refilled and the pending layout and painting are done. One empty round of the
// event loop is measured beside them.
#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CMainFrame.h"
#include "CQuendroDoc.h"
#include "CQuendroView.h"
#include "CommandIds.h"
#include "DemoModel.h"
#include "Favourites.h"
#include "ScriptedPrompt.h"

using namespace korvel;

namespace {

std::unique_ptr<Database> Max() {
    auto d = std::make_unique<Database>();
    MakeMaxModel(*d);
    return d;
}

// Adding needs fewer than 4000 services and 1200 tuning records; the rest at its maximum.
std::unique_ptr<Database> NearlyFull() {
    auto d = std::make_unique<Database>();
    ModelSizes sizes = MaxModelSizes();
    sizes.tv = 3000;
    sizes.radio = 999;
    sizes.tuningRecords = 1199;
    MakeRandomModel(*d, 11, sizes);
    return d;
}

// The maximum-size model with FAV 1 empty.
std::unique_ptr<Database> MaxWithEmptyFav1() {
    auto d = Max();
    std::vector<int> all(kFavCapacity);
    for (int j = 0; j < kFavCapacity; ++j) all[j] = j;
    DeleteSelectedFavEntries(*d, 0, all);
    return d;
}

// 128 satellites and 3072 transponders; satellite row 0 owns 200 of them, spread
// through the table, and no channel. The other satellites carry 1200 tuning
// records, 4096 TV and 2048 radio channels and seven full favourite lists.
std::unique_ptr<Database> SatelliteWith200Transponders() {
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
}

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
        frame.document().database() = model;
        frame.document().setModified(false);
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
        window.view.onCommand(command);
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

void BM_DeleteChannels2000(benchmark::State& state) {
    static const auto model = Max();
    Selection s;
    for (int r = 0; r < 2000; ++r) s.channel.push_back(2 * r);
    RunCommand(state, *model, s, cmd::kChannelDelete);
}
BENCHMARK(BM_DeleteChannels2000)->Unit(benchmark::kMillisecond);

void BM_AddChannelAtRow0(benchmark::State& state) {
    static const auto model = NearlyFull();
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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
