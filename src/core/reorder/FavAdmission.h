#pragma once
// The favourite admission test and removal that the clipboard and the drops use.

#include "Database.h"

namespace korvel::favops {

// Inserts entry e into table `table` at `slot` (clamped to the count) unless the
// service it names is already a member, the table is full, e holds already or
// e names no channel. Returns whether e was admitted.
bool AdmitAt(Database& db, int table, FavEntry e, int slot);

// Removes slot j of table `table` and clears the membership bit of its service.
void RemoveAt(Database& db, int table, int j);

}  // namespace korvel::favops
