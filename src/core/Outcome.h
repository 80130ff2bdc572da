// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an editing operation hands back to the shell: the messages to show, in
// order, whether the model changed, which lists to refill and the selections to
// set. The shell shows and refreshes; it never edits the model itself, and the
// undo history, not the outcome, decides whether the document is modified.

#include <optional>
#include <string>
#include <vector>

#include "core/AppInfo.h"

namespace korvel {

struct Message {
    std::string text;
    std::string caption;  // "ERROR", "WARNNING" or the application title "Quendro"
    bool operator==(const Message&) const = default;
};

inline constexpr const char* kCaptionError = "ERROR";
inline constexpr const char* kCaptionWarning = "WARNNING";

enum class ListKind { Satellite, Transponder, Channel, Favourite };

struct [[nodiscard]] Outcome {
    std::vector<Message> messages;
    // The model differs from before the operation (every edit, move, drop, paste,
    // cut and favourite change); a command that only selects or copies leaves it false.
    bool changed = false;
    // How many of the asked-for rows the operation acted on, for a command that can
    // stop part way (a delete refused at a row): the undo step is named by it.
    std::optional<int> doneCount;

    // Lists whose rows changed and must be shown again.
    bool satListChanged = false;
    bool tpListChanged = false;
    bool channelListChanged = false;
    bool favListChanged = false;

    // New selections (row numbers of that list); unset means keep what is selected.
    std::optional<std::vector<int>> satSelection;
    std::optional<std::vector<int>> tpSelection;
    std::optional<std::vector<int>> channelSelection;
    std::optional<std::vector<int>> favSelection;
    std::optional<int> channelScrollTo;  // row to bring into view
};

}  // namespace korvel
