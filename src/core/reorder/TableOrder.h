// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "core/Database.h"

namespace korvel {

// Puts the table of `list` into a new order: order[i] is the old position of the
// service that stands at position i afterwards. The favourite entries of the list
// follow their services. Returns whether any favourite entry changed.
bool ApplyTableOrder(Database& db, int list, const std::vector<int>& order);

}  // namespace korvel
