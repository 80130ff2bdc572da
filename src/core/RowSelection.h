// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Selections as the shell hands them over: row numbers in any order, possibly
// repeated or naming no row.

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace korvel {

inline bool IsChannelList(int list) { return list == 0 || list == 1; }
inline bool IsFavTable(int n) { return n >= 0 && n < 7; }

// The distinct selected rows below rowCount, ascending; rows that name nothing are
// not a selection.
inline std::vector<int> SelectedRows(std::span<const int> rows, int rowCount) {
    std::vector<int> out;
    out.reserve(rows.size());
    for (int r : rows)
        if (r >= 0 && r < rowCount) out.push_back(r);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The first (lowest) selected row below rowCount; none when no row is selected.
inline std::optional<int> FirstSelected(std::span<const int> rows, int rowCount) {
    std::optional<int> first;
    for (int r : rows)
        if (r >= 0 && r < rowCount && (!first || r < *first)) first = r;
    return first;
}

}  // namespace korvel
