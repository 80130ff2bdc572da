// SPDX-License-Identifier: GPL-3.0-or-later
// Sort by name, find and tidy on 4,096 Cyrillic names (Windows-1251), the tools a
// user runs while the window waits. Sort and tidy start each iteration from a copy
// of the model; BM_CyrillicModelCopy measures that copy alone.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchModels.h"
#include "core/charset/Charset.h"
#include "core/reorder/ChannelMove.h"
#include "core/tools/ChannelKeys.h"
#include "core/tools/ChannelSort.h"
#include "core/tools/ChannelTidy.h"

using namespace korvel;

namespace {

const Charset& Cyrillic() { return *FindCharset("windows-1251"); }

// The maximum model with its 4,096 TV channels named in Russian, mixed case, every
// fourth a copy (name, id and tuning) of the one before it.
const Database& CyrillicMax() {
    static const std::unique_ptr<Database> db = [] {
        auto d = MaxModel();
        const std::vector<std::string> words = {"Первый канал", "Россия", "НТВ", "Культура", "звезда", "Матч ТВ",
                                                "пятница", "Домашний", "Ёлки", "Карусель", "мир", "Юмор",
                                                "ТНТ", "Спас", "Жара", "Чай"};
        const ServiceTable& t = d->m_ServiceTable[kListTv];
        for (int r = 0; r < t.count; ++r) {
            ServiceRecord& s = d->m_Service[t.entry[r]];
            if (r % 4 == 3) {
                const ServiceRecord& prev = d->m_Service[t.entry[r - 1]];
                s.name = prev.name;
                s.serviceId = prev.serviceId;
                s.serviceTp = prev.serviceTp;
                continue;
            }
            std::string bytes = *EncodeText(Cyrillic(), words[(r * 7) % words.size()] + " " + std::to_string(4096 - r)).bytes;
            SetName(s.name, bytes.substr(0, kNameMaxChars));
        }
        return d;
    }();
    return *db;
}

void BM_CyrillicModelCopy(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = CyrillicMax();
        benchmark::DoNotOptimize(work->m_nServiceCount);
    }
}

void BM_CyrillicSortByName(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = CyrillicMax();
        benchmark::DoNotOptimize(SortChannels(*work, kListTv, {}, ChannelSortKey::Name, Cyrillic()).changed);
    }
}

// A text no name holds: every row is examined.
void BM_CyrillicFindMiss(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FindNext(CyrillicMax(), kListTv, std::vector<int>{}, "Нет такого", Cyrillic()));
}

// The scan behind Channel > Tidy > duplicates (select and the delete's question).
void BM_CyrillicTidyScan(benchmark::State& state) {
    std::size_t rows = 0;
    for (auto _ : state) rows = FindTidyRows(CyrillicMax(), kListTv, TidyKind::Duplicates).size();
    state.counters["duplicates"] = static_cast<double>(rows);
}

void BM_CyrillicTidyDelete(benchmark::State& state) {
    auto work = std::make_unique<Database>();
    for (auto _ : state) {
        *work = CyrillicMax();
        benchmark::DoNotOptimize(DeleteTidyRows(*work, kListTv, TidyKind::Duplicates).changed);
    }
}

// Folding alone: what sorting and matching by name pay per name.
void BM_CyrillicFoldNames(benchmark::State& state) {
    const Database& db = CyrillicMax();
    const ServiceTable& t = db.m_ServiceTable[kListTv];
    for (auto _ : state)
        for (int r = 0; r < t.count; ++r) benchmark::DoNotOptimize(SortingName(Cyrillic(), db.m_Service[t.entry[r]].name));
}

}  // namespace

BENCHMARK(BM_CyrillicModelCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CyrillicSortByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CyrillicFindMiss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CyrillicTidyScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CyrillicTidyDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CyrillicFoldNames)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
