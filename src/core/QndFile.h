// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// .qnd files: the tag "V001" followed by the database image.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Database.h"
#include "core/FileAccess.h"

namespace korvel {

struct QndReadResult {
    bool ok = false;
    std::string error;               // one line, set when !ok
    std::vector<std::uint8_t> image;  // kImageSize bytes when ok
    std::size_t fileSize = 0;         // bytes read, tag included (at most a full file)
};

// A file shorter than the full size gives the bytes it holds over the empty
// image; bytes past the image are ignored. A wrong or missing tag is an error.
QndReadResult ParseQnd(const std::vector<std::uint8_t>& fileBytes);
// Only a regular file is read (see ReadRegularFile).
QndReadResult ReadQndFile(const std::string& path);

struct QndLoadResult {
    bool ok = false;
    std::string error;                  // one line, set when !ok
    std::vector<std::uint8_t> image;    // kImageSize bytes when ok
    std::unique_ptr<Database> database; // the image decoded, when ok
    std::size_t fileSize = 0;           // as QndReadResult
};

// Reads a .qnd file and decodes it: the one way a file becomes a model.
QndLoadResult LoadQndFile(const std::string& path);

// The tag and the image, as the file stores them.
std::vector<std::uint8_t> MakeQndBytes(const std::vector<std::uint8_t>& image);

// Writes the tag and the image with WriteFileAtomically (FileAccess.h). Returns
// an empty string on success, else the reason.
std::string WriteQndFile(const std::string& path, const std::vector<std::uint8_t>& image,
                         const WriteOptions& options = {});

}  // namespace korvel
