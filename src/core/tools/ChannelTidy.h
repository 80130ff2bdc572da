// SPDX-License-Identifier: GPL-3.0-or-later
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
    // the editor's 0xFFFF), an earlier channel that stays has on the same tuning
    // data (satellite, frequency, polarisation, symbol rate). The first is kept;
    // a channel that goes is no original for later ones.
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
// A duplicate's favourite entries first go, in their slots, to the channel it
// duplicates; where that favourite list already holds that channel the entry just
// goes, so no list names a channel twice or grows past 150.
// The shell asks TidyDeleteQuestion first when FindTidyRows is not empty.
Outcome DeleteTidyRows(Database& db, int list, TidyKind kind);

// "Delete 12 duplicate channels?" ("channel" for one).
std::string TidyQuestionText(TidyKind kind, int count);
// Favourite entries DeleteTidyRows moves to the channels that stay.
int TidyFavMoves(const Database& db, int list, TidyKind kind);
// "3 favourite entries move to the channels that stay." ("entry moves" for one).
std::string TidyFavMovesText(int moves);
// The question before DeleteTidyRows: TidyQuestionText, and on a second line
// TidyFavMovesText when entries move.
std::string TidyDeleteQuestion(const Database& db, int list, TidyKind kind);
// "No duplicate channels."
std::string TidyNothingText(TidyKind kind);

}  // namespace korvel
