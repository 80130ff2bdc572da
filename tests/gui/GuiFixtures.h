// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Models and files for the editor tests.

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

#include "core/Database.h"

// A small database whose every cell is known: three satellites (one with a
// 16-byte name, one with a Latin-1 name), four transponders with fec 2, 6, 9, 0,
// TV channels "Das Erste" (scrambled, masked PIDs), "Orphan" (no tuning record)
// and "Lost Sat" (tuning record of an unknown satellite), radio "Radio X", and
// favourites: FAV 1 = TV 0, radio 0; FAV 3 = TV 2.
void MakeSmallModel(korvel::Database& db);

// Writes the model as a .qnd file; fails the test on error.
bool WriteModelFile(korvel::Database& db, const QString& path);

class QTableView;
// The column titles a list shows.
QStringList Headers(const QTableView* list);

class QDialog;
// Types into a dialog's fields (by object name) and presses its OK button, as a user
// would; -1 when a field is missing or the dialog stays open (it refused).
std::function<int(QDialog&)> Enter(std::initializer_list<std::pair<const char*, QString>> fields);
