// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What differs between two databases, as the editor shows them: satellites with
// their antenna settings, transponders, the channels of both lists and the
// favourite lists. Fields no screen shows (carried bits) are not compared.
//
// Matching: satellites by name, then by id among the rest (a new name is a
// rename). Transponders of matched satellites by frequency and polarisation.
// Channels of each list by service id (not the editor's 0xFFFF) on the matched
// satellite, frequency and polarisation; then by name there; then by name alone.
// Every match takes the first candidate not yet taken, so duplicates pair in order.
// A channel counts as moved when it leaves the longest run of matched channels
// that kept their relative order (so one insertion does not move the rest).

#include <string>
#include <vector>

#include "core/Database.h"
#include "core/charset/Charset.h"

namespace korvel {

enum class DiffKind { Added, Removed, Renamed, Changed, Moved };

struct FieldChange {
    std::string field;
    std::string before;
    std::string after;
    // A favourite list's "added" and "removed": the channels' names (before and after empty).
    std::vector<std::string> channels;
    bool operator==(const FieldChange&) const = default;
};

struct DiffEntry {
    std::string area;  // "satellite", "transponder", "tv", "radio", "favourite"
    DiffKind kind = DiffKind::Changed;
    // UTF-8. As in the first database; for an added item as in the second (an added
    // transponder is named with the second database's name of its satellite).
    std::string name;
    int oldNumber = 0;  // channel number in the first database, 0 when none
    int newNumber = 0;  // channel number in the second database, 0 when none
    // Renamed and Changed: every field that differs; a favourite list: "added",
    // "removed" (with channels) or "order".
    std::vector<FieldChange> fields;
};

struct ModelDiff {
    std::vector<DiffEntry> entries;  // satellites, transponders, TV, radio, favourites
    bool Same() const { return entries.empty(); }
};

// Names are read in `set`; by default each byte b is the character U+00bb.
ModelDiff DiffModels(const Database& a, const Database& b, const Charset& set = ByteForByteCharset());

const char* DiffKindText(DiffKind kind);  // "added", "removed", "renamed", "changed", "moved"

}  // namespace korvel
