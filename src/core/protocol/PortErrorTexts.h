// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a serial device could not be opened, in the forms of our own, and the same
// errors in the language of a table of translated forms.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace korvel::protocol {

enum class PortErrorText : std::size_t {
    NoPortSelected,
    NoSuchDevice,  // %1 the device
    AccessDenied,
    InUse,
    NotSerialDevice,
    Count
};

inline constexpr std::array<const char*, static_cast<std::size_t>(PortErrorText::Count)> kPortErrorTexts{
    "no port selected",
    "%1: no such device",
    "%1: access denied (is the user in the dialout group?)",
    "%1: in use by another program",
    "%1: not a serial device",
};

using PortErrorFormats = std::array<std::string, static_cast<std::size_t>(PortErrorText::Count)>;

// The English error of kind t for device.
std::string PortErrorOf(PortErrorText t, std::string_view device = {});

// An error in one of the forms above in the language of texts, the device as it is;
// a form whose fields differ from the English's gives the English. Any other text
// (a system's reason) is returned as it is.
std::string PortErrorIn(std::string_view error, const PortErrorFormats& texts);

}  // namespace korvel::protocol
