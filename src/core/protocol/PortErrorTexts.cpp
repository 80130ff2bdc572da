// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/PortErrorTexts.h"

#include "core/TextTable.h"

namespace korvel::protocol {

namespace {

// Builds port errors from fixed English forms and later recognises those forms in a finished
// message to put it into another language. Recognition rests on the English wording, so both
// directions must use the same table.
const char* EnglishOf(PortErrorText t) { return kPortErrorTexts[static_cast<std::size_t>(t)]; }

}  // namespace

std::string PortErrorOf(PortErrorText t, std::string_view device) {
    return FillFields(EnglishOf(t), {std::string(device)});
}

std::string PortErrorIn(std::string_view error, const PortErrorFormats& texts) {
    const auto text = [&texts](PortErrorText t) -> std::string_view {
        const std::string& translated = texts[static_cast<std::size_t>(t)];
        return NumberedFieldsMatch(translated, EnglishOf(t)) ? std::string_view(translated) : EnglishOf(t);
    };
    if (error == EnglishOf(PortErrorText::NoPortSelected)) return std::string(text(PortErrorText::NoPortSelected));
    for (const PortErrorText form : {PortErrorText::NoSuchDevice, PortErrorText::AccessDenied, PortErrorText::InUse,
                                     PortErrorText::NotSerialDevice}) {
        // Every form is the device and then words of our own.
        const std::string_view after = std::string_view(EnglishOf(form)).substr(2);
        // The strict comparison requires at least one character of device name before the words.
        if (error.size() > after.size() && error.ends_with(after))
            return FillFields(text(form), {std::string(error.substr(0, error.size() - after.size()))});
    }
    return std::string(error);
}

}  // namespace korvel::protocol
