// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every English text of Satellite > Import Transponders: the dialog's and the
// messages', in one table. printf-style fields: %s a text, %d a number.

#include <array>
#include <cstddef>
#include <string>

#include "core/TextTable.h"

namespace korvel {

enum class ImportText : std::size_t {
    Caption,
    ScanTables,       // %s: the folder
    NoScanTables,     // %s: the folder
    Filter,
    FilterHint,
    Browse,
    BrowseCaption,
    BrowseFilter,
    ChosenFile,       // %s: the file
    Satellites,
    Target,
    NewSatellite,     // %s: the name it gets
    MergeInto,        // %s: the selected satellite
    MergeNoSelection,
    IncludeDvbS2,
    Preview,          // %s: the counts
    NoSource,
    Ok,
    Cancel,
    Summary,          // added, updated, unchanged, skipped DVB-S2
    Duplicates,       // %d: transponders within 2 MHz of an earlier one in the same data
    LimitPerSatellite,  // %d not added, %d per satellite
    LimitAll,           // %d not added, %d in all
    LimitSatellites,    // %d not added, %d satellites
    Count
};

inline constexpr std::array<const char*, static_cast<std::size_t>(ImportText::Count)> kImportTexts{
    "Import Transponders",
    "Scan tables in %s",
    "No scan tables in %s (Debian package dtv-scan-tables); choose a file with Browse.",
    "Filter",
    "name or position, e.g. 13.0E",
    "Browse...",
    "Open Tuning Data",
    "Tuning data (*.xml *);;All files (*)",
    "File: %s",
    "Satellites in the file",
    "Import into",
    "New satellite \"%s\"",
    "Merge into \"%s\"",
    "Merge into the selected satellite",
    "Include DVB-S2",
    "Preview: %s",
    "Choose a scan table or a satellite of the file.",
    "OK",
    "Cancel",
    "Added %d, updated %d, unchanged %d, skipped %d DVB-S2",
    ", ignored %d within 2 MHz of another",
    "; %d not added: a satellite holds at most %d transponders",
    "; %d not added: the list holds at most %d transponders",
    "; %d not added: the list holds at most %d satellites",
};

inline constexpr const char* ImportTextOf(ImportText t) { return kImportTexts[static_cast<std::size_t>(t)]; }

// The texts in one language (the editor's; the command line stays English).
using ImportTextFormats = std::array<std::string, static_cast<std::size_t>(ImportText::Count)>;

inline ImportTextFormats EnglishImportTexts() { return TextStrings(kImportTexts); }

// The text in texts when its fields are the English's (the same %d and %s in the
// same order, no other %), else the English: snprintf never meets a field it lacks.
const char* ImportTextOf(const ImportTextFormats& texts, ImportText t);

}  // namespace korvel
