// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tools/ChannelTidy.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "core/editing/Channels.h"
#include "core/RowSelection.h"
#include "core/tools/ChannelKeys.h"

namespace korvel {

namespace {

// For each row, the earliest row that stays and has its name or service id on the
// same tuning data, or -1 when the row stays. Only rows that stay are remembered:
// a copy that goes takes its name and id with it.
std::vector<int> KeptRowOf(const Database& db, const ServiceTable& table) {
    std::map<std::tuple<TuningKey, Name>, int> names;
    std::map<std::tuple<TuningKey, int>, int> ids;
    std::vector<int> kept(static_cast<std::size_t>(table.count), -1);
    for (int r = 0; r < table.count; ++r) {
        const ServiceRecord& s = db.m_Service[table.entry[r]];
        const TuningKey tuning = TuningKeyOf(db, s);
        // Without tuning data a channel can neither be a duplicate nor be the original of one.
        if (!tuning.present) continue;
        std::optional<std::tuple<TuningKey, Name>> nameKey;
        if (!NameIsBlank(s.name)) {
            Name name{};
            // Copies only up to the first zero, so that leftover bytes behind it cannot make equal
            // names differ as map keys.
            for (std::size_t i = 0; i < name.size() && s.name[i] != 0; ++i) name[i] = s.name[i];
            nameKey.emplace(tuning, name);
        }
        std::optional<std::tuple<TuningKey, int>> idKey;
        // Channels made in the editor share this id, so matching on it would join unrelated
        // channels.
        if (s.serviceId != kEditorServiceId) idKey.emplace(tuning, s.serviceId);

        // table.count stands for "none found", as it is above every row; the name and id matches
        // then compete for the lower row.
        int original = table.count;
        if (nameKey)
            if (const auto it = names.find(*nameKey); it != names.end()) original = it->second;
        if (idKey)
            if (const auto it = ids.find(*idKey); it != ids.end()) original = std::min(original, it->second);
        if (original < table.count) {
            kept[r] = original;
            continue;
        }
        // Reached only by rows that stay. Say rows 0 and 1 share a name, rows 1 and 2 share an id,
        // and all have the same tuning. Row 1 goes as a copy of row 0 and its id is not stored, so
        // row 2 stays.
        if (nameKey) names.emplace(*nameKey, r);
        if (idKey) ids.emplace(*idKey, r);
    }
    return kept;
}

std::vector<int> DuplicateRows(const std::vector<int>& kept) {
    std::vector<int> rows;
    for (int r = 0; r < static_cast<int>(kept.size()); ++r)
        if (kept[r] >= 0) rows.push_back(r);
    return rows;
}

// One planned change: slot `slot` of favourite table `fav` is to name the channel in keptRow.
struct FavMove {
    int fav = 0;
    int slot = 0;
    int keptRow = 0;
};

// The favourite entries of duplicates that go to the row each duplicates, in their
// own slots. An entry whose kept row the favourite list already holds, or receives
// from an earlier slot, is not moved and goes with its channel, so no list names a
// channel twice and no list grows.
std::vector<FavMove> PlanFavMoves(const Database& db, int list, const std::vector<int>& kept) {
    const int rows = static_cast<int>(kept.size());
    // Gives -1 for entries of the other channel list and for positions past the end, so kept is
    // never indexed out of range.
    auto rowOf = [&](FavEntry e) { return FavEntryList(e) == list && FavEntryPosition(e) < rows ? FavEntryPosition(e) : -1; };
    std::vector<FavMove> moves;
    for (int f = 0; f < kFavLists; ++f) {
        const int count = std::clamp(db.m_nFavCount[f], 0, kFavCapacity);
        std::set<int> held;
        // A full pass first collects the staying channels the table already names, because one may
        // stand in a later slot than its duplicate.
        for (int j = 0; j < count; ++j)
            if (const int r = rowOf(db.m_FavEntry[f][j]); r >= 0 && kept[r] < 0) held.insert(r);
        // insert reports whether the row was new, which lets one entry through for each kept row.
        // If slots 2 and 5 name two duplicates of row 1, slot 2 moves and slot 5 does not; if the
        // table already names row 1, neither moves.
        for (int j = 0; j < count; ++j)
            if (const int r = rowOf(db.m_FavEntry[f][j]); r >= 0 && kept[r] >= 0 && held.insert(kept[r]).second)
                moves.push_back({f, j, kept[r]});
    }
    return moves;
}

const char* KindWord(TidyKind kind) {
    switch (kind) {
    case TidyKind::Duplicates:
        return "duplicate";
    case TidyKind::Unnamed:
        return "unnamed";
    case TidyKind::Scrambled:
        return "scrambled";
    }
    return "";
}

}  // namespace

// The rows come out ascending for each kind, and a list number that is no channel list gives none.
std::vector<int> FindTidyRows(const Database& db, int list, TidyKind kind) {
    if (!IsChannelList(list)) return {};
    const ServiceTable& table = db.m_ServiceTable[list];
    if (kind == TidyKind::Duplicates) return DuplicateRows(KeptRowOf(db, table));
    std::vector<int> rows;
    for (int r = 0; r < table.count; ++r) {
        const ServiceRecord& s = db.m_Service[table.entry[r]];
        if (kind == TidyKind::Unnamed ? NameIsBlank(s.name) : s.scrambled != 0) rows.push_back(r);
    }
    return rows;
}

Outcome SelectTidyRows(const Database& db, int list, TidyKind kind) {
    Outcome out;
    if (!IsChannelList(list)) return out;
    std::vector<int> rows = FindTidyRows(db, list, kind);
    if (rows.empty())
        out.messages.push_back({TidyNothingText(kind), kAppTitle});
    else
        out.channelScrollTo = rows.front();
    // Set even when nothing was found, so the outcome then carries an empty selection along with
    // the message.
    out.channelSelection = std::move(rows);
    return out;
}

Outcome DeleteTidyRows(Database& db, int list, TidyKind kind) {
    // An invalid list also ends here, as it yields no rows, so the table lookup below gets a valid
    // index.
    const std::vector<int> rows = FindTidyRows(db, list, kind);
    if (rows.empty()) return {};
    if (kind == TidyKind::Duplicates) {
        const ServiceTable& table = db.m_ServiceTable[list];
        const std::vector<int> kept = KeptRowOf(db, table);
        // The plan is complete before the first entry changes. It has to be carried out before
        // DeleteChannels, while row numbers still match the table and the entries of the
        // duplicates can still be redirected.
        for (const FavMove& m : PlanFavMoves(db, list, kept)) {
            FavEntry& e = db.m_FavEntry[m.fav][m.slot];
            // Found through the entry's old value, so this has to come before e is overwritten.
            ServiceRecord& from = db.m_Service[table.entry[FavEntryPosition(e)]];
            ServiceRecord& to = db.m_Service[table.entry[m.keptRow]];
            // The membership bit moves with the entry: the duplicate loses the bit of this table
            // and the kept channel gains it, which is what AdmitAt tests to refuse a second entry.
            from.favMask = from.favMask & ~(1u << m.fav);
            to.favMask = to.favMask | (1u << m.fav);
            e = MakeFavEntry(list, m.keptRow);
        }
    }
    return DeleteChannels(db, list, rows);
}

std::string TidyQuestionText(TidyKind kind, int count) {
    // Gives, for instance, "Delete 1 unnamed channel?" or "Delete 3 duplicate channels?".
    return "Delete " + std::to_string(count) + " " + KindWord(kind) + (count == 1 ? " channel?" : " channels?");
}

int TidyFavMoves(const Database& db, int list, TidyKind kind) {
    if (kind != TidyKind::Duplicates || !IsChannelList(list)) return 0;
    // Counts with the same plan that DeleteTidyRows carries out, so the number announced matches
    // as long as the database does not change in between.
    return static_cast<int>(PlanFavMoves(db, list, KeptRowOf(db, db.m_ServiceTable[list])).size());
}

std::string TidyFavMovesText(int moves) {
    return moves == 1 ? "1 favourite entry moves to the channel that stays."
                      : std::to_string(moves) + " favourite entries move to the channels that stay.";
}

std::string TidyDeleteQuestion(const Database& db, int list, TidyKind kind) {
    std::string text = TidyQuestionText(kind, static_cast<int>(FindTidyRows(db, list, kind).size()));
    // The second line appears only when entries would move, which can happen only for duplicates.
    if (const int moves = TidyFavMoves(db, list, kind); moves > 0) text += "\n" + TidyFavMovesText(moves);
    return text;
}

std::string TidyNothingText(TidyKind kind) { return std::string("No ") + KindWord(kind) + " channels."; }

}  // namespace korvel
