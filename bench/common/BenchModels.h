// SPDX-License-Identifier: GPL-3.0-or-later
// The models the editing benchmarks run on: the largest the editor meets, and the
// nearly full ones some commands need to have room at all.
#pragma once

#include <memory>

#include "core/Database.h"

namespace korvel {

std::unique_ptr<Database> MaxModel();
// Adding needs fewer than 4000 services and 1200 tuning records; the rest at its maximum.
std::unique_ptr<Database> NearlyFullModel();
// The maximum-size model with FAV 1 empty.
std::unique_ptr<Database> MaxWithEmptyFav1();
// 128 satellites and 3072 transponders; satellite row 0 owns 200 of them, spread
// through the table, and no channel. The other satellites carry 1200 tuning
// records, 4096 TV and 2048 radio channels and seven full favourite lists.
std::unique_ptr<Database> SatelliteWith200Transponders();
// The maximum model with every fourth TV channel turned into a copy of the one
// before it (name, service id, tuning record): 1,024 duplicates to delete.
std::unique_ptr<Database> MaxWithDuplicateTv();
// The maximum model with its TV list reversed.
std::unique_ptr<Database> MaxWithReversedTv();

}  // namespace korvel
