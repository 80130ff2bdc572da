// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/QndFile.h"

#include <algorithm>

#include "core/FileAccess.h"
#include "core/ImageCodec.h"
#include "core/ImageFormat.h"

namespace korvel {

using namespace image;

// Turns .qnd bytes into an image and then a decoded model, and puts the tag back in front of an
// image for writing. A load reads the file, checks the tag and only then decodes; a failure in
// reading or in the tag check ends it with an error text and no database.
QndReadResult ParseQnd(const std::vector<std::uint8_t>& fileBytes) {
    QndReadResult result;
    result.fileSize = fileBytes.size();
    if (fileBytes.size() < kQndTagSize || !std::equal(kQndTag, kQndTag + kQndTagSize, fileBytes.begin())) {
        result.error = kFileErrorTexts[static_cast<std::size_t>(FileErrorText::NotChannelDatabase)];
        return result;
    }
    result.image = MakeEmptyImage();
    // The size test above keeps this subtraction from wrapping. A file of 1004 bytes gives n =
    // 1000, and the rest of the image keeps its empty pattern.
    const std::size_t n = std::min(fileBytes.size() - kQndTagSize, kImageSize);
    std::copy_n(fileBytes.begin() + kQndTagSize, n, result.image.begin());
    result.ok = true;
    return result;
}

QndReadResult ReadQndFile(const std::string& path) {
    // Nothing past the image matters, so never read more than one file's worth.
    std::vector<std::uint8_t> bytes;
    if (std::string error = ReadRegularFile(path, kQndFileSize, bytes); !error.empty()) {
        QndReadResult result;
        result.error = std::move(error);
        return result;
    }
    QndReadResult result = ParseQnd(bytes);
    // ParseQnd sees only bytes, so the path is added to its error here.
    if (!result.ok) result.error = path + ": " + result.error;
    return result;
}

std::vector<std::uint8_t> MakeQndBytes(const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> bytes(kQndTagSize + image.size());
    std::copy_n(kQndTag, kQndTagSize, bytes.begin());
    std::copy(image.begin(), image.end(), bytes.begin() + kQndTagSize);
    return bytes;
}

std::string WriteQndFile(const std::string& path, const std::vector<std::uint8_t>& image,
                         const WriteOptions& options) {
    return WriteFileAtomically(path, MakeQndBytes(image), options);
}

QndLoadResult LoadQndFile(const std::string& path) {
    QndReadResult read = ReadQndFile(path);
    QndLoadResult result;
    result.error = std::move(read.error);
    result.fileSize = read.fileSize;
    if (!read.ok) return result;
    result.database = std::make_unique<Database>();
    // The fixed-size span needs kImageSize bytes behind the pointer, which ParseQnd provides only
    // when ok. Decoding also has to come before the image is moved out below.
    Decode(ConstImageBytes(read.image.data(), kImageSize), *result.database);
    result.image = std::move(read.image);
    result.ok = true;
    return result;
}

}  // namespace korvel
