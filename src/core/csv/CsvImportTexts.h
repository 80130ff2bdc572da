// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every English message of File > Import CSV..., in one table. %1, %2, ... stand for
// what a message names, in the order given below; messages are UTF-8.

#include <array>
#include <cstddef>
#include <string>

#include "core/TextTable.h"

namespace korvel {

enum class CsvImportText : std::size_t {
    Malformed,       // line, the reader's reason
    TooFewFields,    // line, fields, header fields
    NoColumn,        // line, column name
    UnknownList,     // line, value
    NotANumber,      // line, value
    NoSuchChannel,   // line, list, number
    Twice,           // line, list, number, earlier line
    OtherTuning,     // line, list, number, name, where here, where in the file
    OtherList,       // follows OtherTuning
    NameTooLong,     // line, name, limit
    NameCharacters,  // line, name
    NotYesNo,        // line, value
    BadFavourites,   // line, value
    FavouriteFull,   // line, list number, capacity
    NoTuning,
    Summary,         // TV, radio
    SummaryKept,     // TV, radio
    SummaryDeleted,  // TV, radio
    DeleteOne,       // total, TV, radio
    DeleteMany,      // total, TV, radio
    TooLarge,        // file, megabytes
    NameUnstorable,  // line, list, number, name, the character, the character set
    Count
};

inline constexpr std::array<const char*, static_cast<std::size_t>(CsvImportText::Count)> kCsvImportTexts{
    "line %1: malformed line: %2",
    "line %1: malformed line: %2 fields where the header has %3",
    "line %1: the header has no \"%2\" column",
    "line %1: unknown list \"%2\" (TV or Radio)",
    "line %1: \"%2\" is not a channel number",
    "line %1: there is no channel %2 %3 here",
    "line %1: channel %2 %3 is listed twice (also on line %4)",
    "line %1: channel %2 %3 is \"%4\" on %5 here, the file says %6",
    ": was it exported from another list?",
    "line %1: the name \"%2\" is longer than %3 characters",
    "line %1: the name \"%2\" has a character that a channel name cannot hold",
    "line %1: locked is \"%2\", not yes or no",
    "line %1: favourite lists \"%2\": the lists are numbered 1 to 7",
    "line %1: FAV %2 would hold more than %3 channels",
    "no transponder",
    "Imported %1 TV and %2 radio channels",
    "; %1 TV and %2 radio channels the file does not list keep their order after them",
    "; %1 TV and %2 radio channels the file does not list were deleted",
    "Delete the %1 channel the file does not list (%2 TV, %3 radio)?",
    "Delete the %1 channels the file does not list (%2 TV, %3 radio)?",
    "%1: too large for a channel list (more than %2 MB)",
    "line %1: channel %2 %3: the name \"%4\": %5 cannot be stored in %6",
};

inline constexpr const char* CsvImportTextOf(CsvImportText t) { return kCsvImportTexts[static_cast<std::size_t>(t)]; }

// The messages in one language (the editor's; the command line stays English).
using CsvImportTextFormats = std::array<std::string, static_cast<std::size_t>(CsvImportText::Count)>;

inline CsvImportTextFormats EnglishCsvImportTexts() { return TextStrings(kCsvImportTexts); }

}  // namespace korvel
