// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text files that users write by hand: UTF-8 when the bytes are valid UTF-8,
// otherwise Windows-1252, the encoding of older Windows editors.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Utf8.h"

namespace korvel {

// Decodes the bytes by the rule above; a leading UTF-8 byte-order mark is dropped.
std::u32string DecodeUserText(std::string_view bytes);

// The code points as UTF-8.
std::string EncodeUtf8(std::u32string_view text);

}  // namespace korvel
