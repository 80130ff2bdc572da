// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two private clipboards of the view: copied channels with their tuning data,
// and copied favourite entries. A Clipboard lives outside the Database, so it
// survives New, Open and a received image; the system clipboard is never used.

#include <optional>
#include <span>
#include <vector>

#include "core/Database.h"
#include "core/Outcome.h"

namespace korvel {

struct ChannelClipboard {
    std::vector<ServiceRecord> records;
    // Tuning data of each record as a transponder (satId, freq, symbolRate, polarH,
    // fec); empty for a service whose tuning record was unknown.
    std::vector<std::optional<TpRecord>> tuning;
    bool empty() const { return records.empty(); }
};

// A copied favourite entry names its channel: where it stood and what it was, so
// that a paste finds the channel where it stands now, whatever moved in between.
struct CopiedFavEntry {
    FavEntry entry = 0;  // (list, position) at the copy
    int slot = -1;       // the channel's service slot at the copy; -1 when it named none
    ServiceRecord service{};
    std::optional<TpRecord> tuning;
};

struct FavClipboard {
    std::vector<CopiedFavEntry> entries;  // at most one table's worth, in row order
    bool empty() const { return entries.empty(); }
};

struct Clipboard {
    ChannelClipboard channels;
    FavClipboard favourites;
};

// Replaces the channel clipboard with the selected channels of `list` (none selected
// empties it). The model does not change.
void CopyChannels(Clipboard& clip, const Database& db, int list, std::span<const int> selectedRows);

// Copies the selected channels and deletes them as the Delete command does
// (favourites renumbered, unused tuning records removed, document modified).
// With nothing selected the clipboard is emptied and nothing else happens.
Outcome CutChannels(Clipboard& clip, Database& db, int list, std::span<const int> selectedRows);

// Inserts the clipboard's channels in front of the lowest selected row (at the end
// when none is selected) as new services of `list`: isRadio follows the table and
// favMask starts empty; every other field is kept. Each shares the first tuning
// record of its satellite with the same frequency, symbol rate and polarisation or
// gets a new one (FindOrCreateTuning).
// Stops silently when the TV table holds 4096 or the radio table 2048 services, or
// when a new tuning record is needed and 1200 are in use. Favourite entries of the
// list are renumbered so that each keeps naming the same service.
Outcome PasteChannels(const Clipboard& clip, Database& db, int list, std::span<const int> selectedRows);

// Entry e of `db` as the favourite clipboard holds it.
CopiedFavEntry CopyFavEntry(const Database& db, FavEntry e);

// Where the channel a copied entry names stands now in `db`: the entry for the
// service of its list equal to the copied one in every field but favMask and the
// tuning record's index (its tuning data compared instead), nearest the copied slot;
// nullopt when no such channel is left.
std::optional<FavEntry> LocateCopiedFavEntry(const Database& db, const CopiedFavEntry& copied);

// Replaces the favourite clipboard with the selected entries of table `favTable`.
void CopyFavEntries(Clipboard& clip, const Database& db, int favTable, std::span<const int> selectedRows);

// Copies the selected entries and removes them from the table, clearing their
// services' membership bits so that they can be pasted back.
Outcome CutFavEntries(Clipboard& clip, Database& db, int favTable, std::span<const int> selectedRows);

// Admits the clipboard's entries into table `favTable` in clipboard order, from
// the lowest selected row on (from the top when none is selected), each naming its
// channel where it stands now; entries the table refuses, and entries whose channel
// is no longer there, are skipped.
Outcome PasteFavEntries(const Clipboard& clip, Database& db, int favTable, std::span<const int> selectedRows);

// What the shell knows when a clipboard command arrives.
struct ClipboardTarget {
    ListKind focus = ListKind::Satellite;  // the list with the keyboard focus
    int curList = kListTv;
    std::span<const int> channelRows;
    int favTable = 0;
    std::span<const int> favRows;
};

// Copy, cut and paste on the list with the focus: channels for the channel list,
// favourite entries for the favourite list, nothing for any other focus.
Outcome ClipboardCopy(Clipboard& clip, const Database& db, const ClipboardTarget& target);
Outcome ClipboardCut(Clipboard& clip, Database& db, const ClipboardTarget& target);
Outcome ClipboardPaste(const Clipboard& clip, Database& db, const ClipboardTarget& target);

}  // namespace korvel
