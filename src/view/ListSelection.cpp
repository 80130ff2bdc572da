// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ListSelection.h"

#include <QItemSelection>
#include <QTableView>
#include <algorithm>

// Converts between a table view's selection and plain row numbers. SelectedRows() flattens the
// selection ranges, and SelectRows() builds ranges back from rows in any order; both do nothing
// much without a selection model.
std::vector<int> SelectedRows(const QTableView& list) {
    std::vector<int> rows;
    const QItemSelectionModel* selection = list.selectionModel();
    if (!selection) return rows;
    for (const QItemSelectionRange& range : selection->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r) rows.push_back(r);
    }
    // Ranges come in no set order and may cover the same row through different columns, hence
    // sorting and then dropping repeats.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void SelectRows(QTableView& list, const std::vector<int>& rows) {
    QAbstractItemModel* model = list.model();
    QItemSelectionModel* selectionModel = list.selectionModel();
    if (!model || !selectionModel) return;
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    const int rowCount = model->rowCount();
    const int lastColumn = model->columnCount() - 1;
    QItemSelection selection;
    for (std::size_t i = 0; i < sorted.size();) {
        if (sorted[i] < 0 || sorted[i] >= rowCount) {
            ++i;
            continue;
        }
        // Grows a run over neighbours and repeats: rows {5, 3, 4, 4, 9} sort to 3, 4, 4, 5, 9 and
        // give the ranges 3 to 5 and 9.
        std::size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] <= sorted[j] + 1 && sorted[j + 1] < rowCount) ++j;
        selection.select(model->index(sorted[i], 0), model->index(sorted[j], lastColumn));
        i = j + 1;
    }
    selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current cell without altering the selection just made.
    if (!selection.isEmpty()) selectionModel->setCurrentIndex(selection.first().topLeft(), QItemSelectionModel::NoUpdate);
}
