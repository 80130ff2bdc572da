// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random valid models for tests, benchmarks and fuzz targets: arbitrary values in
// every field the image stores, of a chosen size (ModelSizes, DemoModel.h). The
// same arguments always give the same model, and each survives Encode and Decode
// unchanged.

#include <cstdint>

#include "core/Database.h"
#include "core/DemoModel.h"

namespace korvel {

// Arbitrary values in every field the image stores (names of any bytes, every
// carried bit), valid by the model's rules. Any previous content of db is replaced.
void MakeRandomModel(Database& db, std::uint32_t seed, const ModelSizes& sizes);

}  // namespace korvel
