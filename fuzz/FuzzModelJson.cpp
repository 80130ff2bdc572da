// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary text as korvel-cli build reads it: parsed within the model's bounds,
// then checked as a model. Every accepted model must build, dump and build again
// to the same image (what build writes, dump shows, and build takes back).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cli/ModelJson.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"

namespace {

using korvel::fuzz::Check;

std::vector<std::uint8_t> ImageOf(korvel::Database& db) {
    std::vector<std::uint8_t> image(korvel::image::kImageSize);
    korvel::Encode(db, korvel::ImageBytes(image.data(), image.size()));
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvel;
    using namespace korvel::cli;
    const std::string text(reinterpret_cast<const char*>(data), size);
    JsonIn json;
    if (!ParseModelJson(text, json).empty()) return 0;

    static auto* db = new Database;
    if (!ModelFromJson(json, *db).empty()) return 0;
    Check(FindInvariantViolation(*db).empty(), "accepted model breaks a rule", FindInvariantViolation(*db));
    const std::vector<std::uint8_t> first = ImageOf(*db);

    const std::string dumped = ModelToJson(*db).dump(2);
    JsonIn again;
    const std::string parseError = ParseModelJson(dumped, again);
    Check(parseError.empty(), "dump output does not parse", parseError);
    static auto* second = new Database;
    const std::string modelError = ModelFromJson(again, *second);
    Check(modelError.empty(), "dump output is refused", modelError);
    Check(ImageOf(*second) == first, "dump and build give another image");
    return 0;
}
