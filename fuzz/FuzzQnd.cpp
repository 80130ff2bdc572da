// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a .qnd file: read, decode, encode, decode and encode again.
// The decoded models must stay within their bounds, and the second image must
// equal the first (what is saved opens as it was shown).
//
// Input that the reader refuses (no "V001" tag) is used a second way, so that
// short inputs reach the whole image: as patches onto the image of a small valid
// database, each patch three bytes of offset (big-endian, modulo the image
// size), one byte of length, then that many bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "RandomModel.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"
#include "core/QndFile.h"

namespace {

using korvel::fuzz::ApplyPatches;
using korvel::fuzz::Check;

const std::vector<std::uint8_t>& BaseImage() {
    static const std::vector<std::uint8_t> image = [] {
        auto db = std::make_unique<korvel::Database>();
        korvel::ModelSizes sizes;
        sizes.satellites = 8;
        sizes.transponders = 60;
        sizes.tuningRecords = 30;
        sizes.tv = 40;
        sizes.radio = 20;
        sizes.favourites.fill(10);
        korvel::MakeRandomModel(*db, 1, sizes);
        std::vector<std::uint8_t> bytes(korvel::image::kImageSize);
        korvel::Encode(*db, korvel::ImageBytes(bytes.data(), bytes.size()));
        return bytes;
    }();
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvel;
    const std::vector<std::uint8_t> file(data, data + size);
    QndReadResult read = ParseQnd(file);
    Check(read.ok == (size >= image::kQndTagSize && std::memcmp(data, "V001", 4) == 0), "tag check");
    if (!read.ok) {
        read.image = BaseImage();
        ApplyPatches(read.image, data, size);
    }
    Check(read.image.size() == image::kImageSize, "image size");

    // Reused between runs, as the editor reuses its model: Decode must not depend on what was there.
    static auto* db = new Database;
    static auto* again = new Database;
    Decode(ConstImageBytes(read.image.data(), image::kImageSize), *db);
    Check(FindBoundsViolation(*db).empty(), "bounds after decoding", FindBoundsViolation(*db));

    // A leading 0x05 of a service name is dropped by every decoding (a format rule), so
    // keep it out of the comparison below.
    for (int v = 0; v < db->m_nServiceCount; ++v)
        if (db->m_Service[v].name[0] == 0x05) db->m_Service[v].name[0] = 0x06;

    std::vector<std::uint8_t> first(image::kImageSize);
    Encode(*db, ImageBytes(first.data(), image::kImageSize));
    Check(FindBoundsViolation(*db).empty(), "bounds after encoding", FindBoundsViolation(*db));

    Decode(ConstImageBytes(first.data(), image::kImageSize), *again);
    Check(FindBoundsViolation(*again).empty(), "bounds after decoding the encoded image",
          FindBoundsViolation(*again));
    std::vector<std::uint8_t> second(image::kImageSize);
    Encode(*again, ImageBytes(second.data(), image::kImageSize));
    Check(first == second, "the saved image opens differently");
    return 0;
}
