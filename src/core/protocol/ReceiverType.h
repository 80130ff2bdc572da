// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check that keeps a terrestrial list off a satellite receiver and the other way round.

#include "core/Database.h"

namespace korvel::protocol {

// A list is terrestrial when its first satellite slot is named exactly "TERRESTRIAL".
bool IsTerrestrialList(const Database& db);

// The message refusing the transfer, or nullptr when list and receiver agree.
// A receiver that has not reported its type counts as a satellite model.
const char* TypeMismatchMessage(bool listTerrestrial, bool boxTerrestrial);

}  // namespace korvel::protocol
