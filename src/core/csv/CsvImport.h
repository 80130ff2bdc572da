// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bringing a channel list back from a spreadsheet: the rows of a CSV file (as
// ChannelsCsv writes it, or as a spreadsheet saves it back) give the order of the
// TV and radio lists, and the channels' names, locks and favourite lists.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Database.h"
#include "core/Outcome.h"
#include "core/charset/Charset.h"
#include "core/csv/CsvImportTexts.h"

namespace korvel {

struct CsvImportOptions {
    // Channels the file does not list are deleted instead of kept after the listed ones.
    bool deleteMissing = false;
    // The messages' language; a text whose fields are not the English's gives the English.
    CsvImportTextFormats texts = EnglishCsvImportTexts();
};

// One row of the file: a channel of the list as it stands, and what it becomes.
struct CsvImportRow {
    int line = 0;
    int list = kListTv;
    int position = 0;                 // row of the list, from 0
    std::optional<std::string> name;  // in the set's bytes, at most 15
    std::optional<bool> locked;
    std::optional<unsigned> favMask;
};

// What an import would do to a model, or why it is refused.
struct CsvImportPlan {
    // "line 12: ..." when the file is refused; nothing may be applied then.
    std::string error;
    std::array<std::vector<CsvImportRow>, 2> rows;  // per list, in file order
    std::array<int, 2> missing{};                   // channels of each list without a row
};

// Reads the file's columns by their header names (any order, any case, others
// ignored; "list" and "number" required) and checks every row against the model:
// a known list, a number of that list not named before, the satellite, frequency
// and polarisation the channel has here, a name that `set` can store in the record,
// "yes" or "no" for locked, lists 1 to 7 for favourites, and no favourite list
// growing past 150. The first failure refuses the whole file, naming its line.
CsvImportPlan PlanCsvImport(const Database& db, std::string_view csvBytes, const CsvImportOptions& options,
                            const Charset& set);

struct CsvImportResult {
    Outcome outcome;
    std::string error;  // the refusal, empty when imported
    std::array<int, 2> imported{};
    std::array<int, 2> deleted{};
};

// The whole import: the listed channels take the file's order at the top of each
// list with its names, locks and favourite lists, and the others follow in their
// order or are deleted. Favourite entries keep naming the same channels; a channel
// put on a favourite list is appended to it. On refusal the model is untouched and
// the outcome carries the error under "ERROR"; otherwise it carries
// CsvImportSummary under the application title; both are UTF-8. Names are read and
// written in `set`.
CsvImportResult ImportChannelsCsv(Database& db, std::string_view csvBytes, const CsvImportOptions& options,
                                  const Charset& set);

// "Imported 240 TV and 90 radio channels." with "; 3 TV and 0 radio channels deleted"
// or "; 3 TV and 0 radio channels kept after them" when some were not listed.
std::string CsvImportSummary(const std::array<int, 2>& imported, const std::array<int, 2>& notListed, bool deleted,
                             const CsvImportTextFormats& texts = EnglishCsvImportTexts());

// Reads a CSV file for the import (a regular file of at most kMaxChannelCsvBytes).
// Returns "" on success, else one line naming the file and the reason.
inline constexpr std::size_t kMaxChannelCsvBytes = 16 * 1024 * 1024;  // the largest list exports about 1 MB
std::string ReadChannelCsvFile(const std::string& path, std::string& bytes,
                               const CsvImportTextFormats& texts = EnglishCsvImportTexts());

// "Delete the 12 channels the file does not list (10 TV, 2 radio)?"
std::string CsvDeleteMissingQuestion(const std::array<int, 2>& missing,
                                     const CsvImportTextFormats& texts = EnglishCsvImportTexts());

}  // namespace korvel
