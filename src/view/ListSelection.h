// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and setting a list's selection: the one home for both, used by the view,
// its commands and its tests.

#include <vector>

class QTableView;

// Selected rows of list, ascending.
std::vector<int> SelectedRows(const QTableView& list);
// Selects exactly these rows (out-of-range rows are skipped) without scrolling.
void SelectRows(QTableView& list, const std::vector<int>& rows);
