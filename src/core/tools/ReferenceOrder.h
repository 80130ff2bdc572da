// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ordering the shown channel list like the same list of another database.

#include <span>
#include <string>

#include "core/Database.h"
#include "core/Outcome.h"
#include "core/charset/Charset.h"

namespace korvel {

struct ReferenceOrderResult {
    Outcome outcome;
    int matched = 0;  // channels of the list that took the reference's order
    int count = 0;    // channels in the list
};

// The channels of table `list` that `reference`'s table `list` also holds come
// first, in the reference's order; the others follow in their present order.
// A reference channel is matched first by service id (not the editor's 0xFFFF)
// with frequency, polarisation and symbol rate, then, among the channels still
// unmatched, by name folded in `set` (FoldName) with frequency and polarisation. Each channel and
// each reference entry is matched at most once, so duplicates pair up in order.
// The outcome carries ReferenceSummaryText under the application title.
ReferenceOrderResult ApplyReferenceOrder(Database& db, int list, std::span<const int> selectedRows,
                                         const Database& reference, const Charset& set);

// "Matched 812 of 950 channels; the other 138 keep their order after them."
std::string ReferenceSummaryText(int matched, int count);

}  // namespace korvel
