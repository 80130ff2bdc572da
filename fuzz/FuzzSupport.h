// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: a failed check that stops the run, and the patch
// format that turns short inputs into changes anywhere in an image.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace korvel::fuzz {

inline void Check(bool ok, const char* what, const std::string& detail = {}) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.c_str());
    std::abort();
}

// Patches of three bytes of offset (big-endian, modulo the image size), one byte
// of length, then that many bytes.
inline void ApplyPatches(std::vector<std::uint8_t>& image, const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (at + 4 <= size) {
        const std::size_t offset =
            ((std::size_t{data[at]} << 16) | (std::size_t{data[at + 1]} << 8) | data[at + 2]) % image.size();
        const std::size_t length = std::min({std::size_t{data[at + 3]}, size - at - 4, image.size() - offset});
        std::memcpy(image.data() + offset, data + at + 4, length);
        at += 4 + length;
    }
}

}  // namespace korvel::fuzz
