// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV round trip on the maximum-size model (4,096 TV and 2,048 radio channels):
// the export, reading the file, and the whole import of all 6,144 rows with the TV
// rows reversed. The import starts each iteration from a copy of the model;
// BM_ModelCopy measures that copy alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchModels.h"
#include "core/csv/ChannelCsv.h"
#include "core/csv/CsvImport.h"
#include "core/csv/CsvReader.h"

using namespace korvel;

namespace {

const Database& Max() {
    static const std::unique_ptr<Database> db = MaxModel();
    return *db;
}

// The export with its TV rows in reverse order, as a spreadsheet saves it after a sort.
const std::string& ReversedCsv() {
    static const std::string csv = [] {
        const std::string text = ChannelsCsv(Max(), DefaultCharset());
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at) + 2;
            lines.push_back(text.substr(at, end - at));
            at = end;
        }
        const int tv = Max().m_ServiceTable[kListTv].count;
        std::reverse(lines.begin() + 1, lines.begin() + 1 + tv);
        std::string out;
        for (const std::string& l : lines) out += l;
        return out;
    }();
    return csv;
}

void BM_ModelCopy(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = Max();
        benchmark::DoNotOptimize(work->m_nServiceCount);
    }
}

void BM_ExportCsv(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ChannelsCsv(Max(), DefaultCharset()));
}

void BM_ReadCsv(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadCsv(ReversedCsv()).records.size());
}

void BM_ImportAllChannels(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = Max();
        const CsvImportResult r = ImportChannelsCsv(*work, ReversedCsv(), {}, DefaultCharset());
        if (!r.error.empty()) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.imported);
    }
}

}  // namespace

BENCHMARK(BM_ModelCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAllChannels)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
