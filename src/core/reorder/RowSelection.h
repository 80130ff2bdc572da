#pragma once
// Selections as the shell hands them over: row numbers in any order.

#include <span>
#include <vector>

namespace korvel {

inline bool IsChannelList(int list) { return list == 0 || list == 1; }
inline bool IsFavTable(int n) { return n >= 0 && n < 7; }

// The distinct rows below rowCount, ascending; anything else is ignored.
std::vector<int> NormalizeRows(std::span<const int> rows, int rowCount);

// Lowest selected row below rowCount, or -1 when none is.
int FirstSelectedRow(std::span<const int> rows, int rowCount);

}  // namespace korvel
