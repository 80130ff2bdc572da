// SPDX-License-Identifier: GPL-3.0-or-later
// The channel list tools on the maximum-size model (4,096 TV channels). The
// mutating ones start each iteration from a copy of the model; BM_ModelCopy
// measures that copy alone. korvel-cli diff of two maximum files runs beside
// cmp of the same files.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchModels.h"
#include "Process.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "core/reorder/ChannelMove.h"
#include "core/tools/ChannelSort.h"
#include "core/tools/ChannelTidy.h"
#include "core/tools/ModelDiff.h"
#include "core/tools/ReferenceOrder.h"


using namespace korvel;

namespace {

const Database& Max() {
    static const std::unique_ptr<Database> db = MaxModel();
    return *db;
}

// 1,024 duplicates to delete.
const Database& MaxWithDuplicates() {
    static const std::unique_ptr<Database> db = MaxWithDuplicateTv();
    return *db;
}

// Every channel matches, all move.
const Database& ReversedMax() {
    static const std::unique_ptr<Database> db = MaxWithReversedTv();
    return *db;
}

void BM_ModelCopy(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = Max();
        benchmark::DoNotOptimize(work->m_nServiceCount);
    }
}

void BM_SortByName(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = Max();
        benchmark::DoNotOptimize(SortChannels(*work, kListTv, {}, ChannelSortKey::Name, DefaultCharset()).changed);
    }
}

void BM_TidyDuplicates(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = MaxWithDuplicates();
        benchmark::DoNotOptimize(DeleteTidyRows(*work, kListTv, TidyKind::Duplicates).changed);
    }
    state.counters["deleted"] = static_cast<double>(MaxWithDuplicates().m_ServiceTable[kListTv].count -
                                                    work->m_ServiceTable[kListTv].count);
}

void BM_ReferenceOrder(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    int matched = 0;
    for (auto _ : state) {
        *work = Max();
        matched = ApplyReferenceOrder(*work, kListTv, {}, ReversedMax(), DefaultCharset()).matched;
    }
    state.counters["matched"] = matched;
}

void BM_DiffModelsCore(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DiffModels(Max(), ReversedMax()).entries.size());
}

// Two maximum files: the model and the model with its TV list reversed.
struct DiffFiles {
    std::filesystem::path dir;
    std::string a;
    std::string b;
    DiffFiles() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvel-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
        a = (dir / "a.qnd").string();
        b = (dir / "b.qnd").string();
        WriteQndFile(a, EncodeImage(Max()));
        WriteQndFile(b, EncodeImage(ReversedMax()));
    }
    ~DiffFiles() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const DiffFiles& Files() {
    static const DiffFiles files;
    return files;
}

// Runs a program without a shell, its output discarded; returns its exit status.
int Run(const std::vector<std::string>& argv) { return test::RunQuietly(argv); }

void BM_CliDiff(benchmark::State& state) {
    int code = 0;
    for (auto _ : state) code = Run({KORVEL_CLI_PATH, "diff", Files().a, Files().b});
    if (code != 1) state.SkipWithError("korvel-cli diff did not report a difference");
}

void BM_Cmp(benchmark::State& state) {
    int code = 0;
    for (auto _ : state) code = Run({"cmp", "-s", Files().a, Files().b});
    if (code != 1) state.SkipWithError("cmp did not report a difference");
}

}  // namespace

BENCHMARK(BM_ModelCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TidyDuplicates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffModelsCore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliDiff)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
