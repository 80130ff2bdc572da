#pragma once
// Selections as the shell hands them over: row numbers in any order.

#include <span>
#include <vector>

namespace korvel {

// The distinct rows below rowCount, ascending; anything else is ignored.
std::vector<int> NormalizeRows(std::span<const int> rows, int rowCount);

// Lowest selected row below rowCount, or -1 when none is.
int FirstSelectedRow(std::span<const int> rows, int rowCount);

}  // namespace korvel
