/*
 * Reduces a raw selection to rows that exist: NormalizeRows gives them sorted and without repeats,
 * FirstSelectedRow finds the lowest in one pass without building a list.
 */
#include "core/reorder/RowSelection.h"

#include <algorithm>

namespace korvel {

std::vector<int> NormalizeRows(std::span<const int> rows, int rowCount) {
    std::vector<int> out;
    out.reserve(rows.size());
    for (int r : rows)
        if (r >= 0 && r < rowCount) out.push_back(r);
    std::sort(out.begin(), out.end());
    // unique drops only neighbouring repeats, so the sort has to come first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int FirstSelectedRow(std::span<const int> rows, int rowCount) {
    int first = -1;
    for (int r : rows)
        if (r >= 0 && r < rowCount && (first < 0 || r < first)) first = r;
    return first;
}

}  // namespace korvel
