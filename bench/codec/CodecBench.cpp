// SPDX-License-Identifier: GPL-3.0-or-later
// Decode, encode and resave of the maximum-size database beside a plain copy
// of the image, the baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"

using namespace korvel;
using namespace korvel::image;

namespace {

// Times the codec in memory and then through files, on a database filled by MakeMaxModel. Each
// benchmark builds its own model or image before its loop, so none depends on another having run.
// The in-memory ones also reuse one output buffer or model for the whole loop, which keeps
// allocation out of their figures.
std::vector<std::uint8_t> MaxImage() {
    auto db = std::make_unique<Database>();
    MakeMaxModel(*db);
    return EncodeImage(*db);
}

void BM_CopyImage(benchmark::State& state) {
    const auto src = MaxImage();
    std::vector<std::uint8_t> dst(kImageSize);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kImageSize);
        benchmark::DoNotOptimize(dst.data());
        // Makes the compiler assume the copied bytes are read, so it cannot drop a memcpy that
        // repeats the previous one.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageSize));
}
BENCHMARK(BM_CopyImage);

void BM_DecodeMax(benchmark::State& state) {
    const auto img = MaxImage();
    auto db = std::make_unique<Database>();
    for (auto _ : state) {
        // The same model is decoded into each time, so from the second iteration on this
        // overwrites a model that is already filled.
        Decode(ConstImageBytes(img.data(), kImageSize), *db);
        benchmark::DoNotOptimize(db.get());
    }
}
BENCHMARK(BM_DecodeMax);

void BM_EncodeMax(benchmark::State& state) {
    auto db = std::make_unique<Database>();
    MakeMaxModel(*db);
    std::vector<std::uint8_t> img(kImageSize);
    for (auto _ : state) {
        Encode(*db, ImageBytes(img.data(), kImageSize));
        benchmark::DoNotOptimize(img.data());
    }
}
BENCHMARK(BM_EncodeMax);

void BM_DecodeEncodeMax(benchmark::State& state) {
    const auto img = MaxImage();
    auto db = std::make_unique<Database>();
    std::vector<std::uint8_t> out(kImageSize);
    for (auto _ : state) {
        Decode(ConstImageBytes(img.data(), kImageSize), *db);
        Encode(*db, ImageBytes(out.data(), kImageSize));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_DecodeEncodeMax);

// What korvel-cli resave does: read, decode, encode into a fresh buffer, write atomically.
void BM_ResaveMax(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string in = (dir / "korvel-bench-in.qnd").string();
    const std::string out = (dir / "korvel-bench-out.qnd").string();
    // An empty result from WriteQndFile means success. The input is written once, before the loop,
    // and is not part of the time.
    if (!WriteQndFile(in, MaxImage()).empty()) {
        state.SkipWithError("cannot write the input file");
        return;
    }
    auto db = std::make_unique<Database>();
    for (auto _ : state) {
        const QndReadResult file = ReadQndFile(in);
        Decode(ConstImageBytes(file.image.data(), kImageSize), *db);
        if (!WriteQndFile(out, EncodeImage(*db)).empty()) {
            state.SkipWithError("cannot write the output file");
            // Leaves the loop but still reaches the removal of both files below.
            break;
        }
    }
    // remove returns false for a file that does not exist instead of throwing, so a failed write
    // of the output does no harm here.
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}
BENCHMARK(BM_ResaveMax)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
