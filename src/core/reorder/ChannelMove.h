// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moving the selected channels to a channel number, going to a number and
// finding a channel by a part of its name. All work on the table of `list`
// (kListTv or kListRadio), row r being position r and channel number r + 1.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Database.h"
#include "core/Outcome.h"
#include "core/charset/Charset.h"

namespace korvel {

// Moves the selected channels so that they stand together at `number`: the last
// of them there when they move down, the first when they move up, in their old
// order. A number outside 1..count changes nothing. Favourite entries of the list
// are renumbered so that each keeps naming the same service.
Outcome MoveChannels(Database& db, int list, std::span<const int> selectedRows, int number);

// Selects channel `number` alone and brings it into view; outside 1..count nothing.
Outcome GoToLine(const Database& db, int list, int number);

// The search text (UTF-8) in the bytes of `set`, ASCII lower-case letters in upper
// case; empty means no search, nothing a text that no name in the set can hold.
std::optional<std::string> MakeFindPattern(std::string_view searchText, const Charset& set);

// Whether the name (up to its first NUL), ASCII upper-cased, contains the pattern.
bool NameMatchesPattern(const Name& name, std::string_view pattern);

// Searches from the row after the first selected one (or from row 0) towards the
// end, without wrapping, for the UTF-8 text as `set` stores it (ASCII letters in
// any case, other characters as they are). A match is selected alone as by GoToLine;
// no match, or a text the set cannot store, gives "Not Found" with the application
// title as caption; an empty text does nothing.
Outcome FindNext(const Database& db, int list, std::span<const int> selectedRows, std::string_view searchText,
                 const Charset& set);

// As FindNext, from the row before the first selected one towards row 0; with no
// row selected there is nothing to examine and the answer is "Not Found".
Outcome FindPrev(const Database& db, int list, std::span<const int> selectedRows, std::string_view searchText,
                 const Charset& set);

inline constexpr const char* kNotFoundText = "Not Found";

}  // namespace korvel
