// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys by which the channel list tools compare channels: a folded name for
// sorting and matching, the tuning data a channel is received on (Tuning.h), and the
// channel order applied with the selection following the channels.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Database.h"
#include "core/Outcome.h"
#include "core/Tuning.h"
#include "core/charset/Charset.h"

namespace korvel {

// Receivers give channels made in the editor this id; it identifies nothing.
inline constexpr std::uint16_t kEditorServiceId = 0xFFFF;

// The name's text in `set`, as UTF-8, with letters upper-cased and accents dropped:
// "Ä" and "ä" give "A", "ß" gives "SS", "ё" gives "Е", "ά" and "ς" give "Α" and "Σ".
// In a Turkish set "i" and "İ" fold together, apart from "ı" and "I" (after them).
// Other characters stay as they are.
std::string FoldName(const Charset& set, const Name& name);
// FoldName without the spaces before and after the name: how the name sorts.
// Empty for a channel without a name (empty or only spaces).
std::string SortingName(const Charset& set, const Name& name);

// Whether the name is empty or only spaces, in every set.
bool NameIsBlank(const Name& name);

// Orders folded names by their characters, except that runs of digits compare as
// numbers ("KANAL 2" before "KANAL 10"; "07" equals "7"). Negative, zero or positive.
int CompareFoldedNames(std::string_view a, std::string_view b);

// Puts the table of `list` into `order` (order[i] = old row of new row i), keeping
// the favourites. Without a change nothing happens and the outcome is empty;
// otherwise the document is modified and, unless `keepRows`, the selected rows
// follow their channels.
Outcome ApplyChannelOrder(Database& db, int list, const std::vector<int>& order, std::span<const int> selectedRows,
                          bool keepRows);

}  // namespace korvel
