#pragma once
// Finding, selecting and deleting unwanted channels of the shown list
// (`list`: kListTv or kListRadio).

#include <string>
#include <vector>

#include "core/Database.h"
#include "core/Outcome.h"

namespace korvel {

enum class TidyKind {
    // A channel with a tuning record whose name, or whose service id (other than
    // the editor's 0xFFFF), an earlier channel of the list has on the same tuning
    // data (satellite, frequency, polarisation, symbol rate). The first is kept.
    Duplicates,
    Unnamed,    // empty name or only spaces
    Scrambled,
};

// Rows the tool would delete, ascending.
std::vector<int> FindTidyRows(const Database& db, int list, TidyKind kind);

// Selects those rows alone; with none, the selection is cleared and the outcome
// carries TidyNothingText under the application title.
Outcome SelectTidyRows(const Database& db, int list, TidyKind kind);

// Deletes those rows through DeleteChannels (favourites and tuning records follow).
// The shell asks TidyQuestionText first when FindTidyRows is not empty.
Outcome DeleteTidyRows(Database& db, int list, TidyKind kind);

// "Delete 12 duplicate channels?" ("channel" for one).
std::string TidyQuestionText(TidyKind kind, int count);
// "No duplicate channels."
std::string TidyNothingText(TidyKind kind);

}  // namespace korvel
