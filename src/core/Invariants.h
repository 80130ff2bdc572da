// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks of the model's rules. Each returns the first offending field, named as
// the JSON form names it (for example "services[12].serviceTp"), with the reason;
// an empty string means the model passes.

#include <string>

#include "core/Database.h"

namespace korvel {

// Every count within its capacity and every index naming a record in use:
// nothing that reads the model can go out of range. Holds for every decoded image.
[[nodiscard]] std::string FindBoundsViolation(const Database& db);

// The full set of rules every editing operation keeps (compactness, ids, table
// membership, tuning-record references, favourites).
[[nodiscard]] std::string FindInvariantViolation(const Database& db);

}  // namespace korvel
