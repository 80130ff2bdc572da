// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generators of valid working models (FindInvariantViolation() is empty for
// each): the demo database and the maximum-size one (random ones of a chosen size
// are made by MakeRandomModel in tests/support). The same call always gives the
// same model.
//
// Every generated model survives Encode and Decode unchanged: its service slots
// follow the TV and then the Radio table (unless shuffleSlots), each transponder
// is listed by exactly one satellite, m_nTpCount is the sum of the tpCount
// values, satIndex is what Encode computes, linkIndex is the value Decode gives
// for the encoder's zero bytes, localFlag is 0, no service name starts with
// 0x05, and every name, tpIndex and favourite entry is zero behind its end.

#include <array>
#include <cstdint>

#include "core/Database.h"

namespace korvel {

struct ModelSizes {
    int satellites = 0;    // 0..128
    int transponders = 0;  // 0..3072, at most 200 per satellite, 0 without satellites
    int tuningRecords = 0; // 0..1200, at most one per service
    int tv = 0;            // 0..4096
    int radio = 0;         // 0..2048
    std::array<int, kFavLists> favourites{};  // 0..150 each, at most the number of services
    // Random models only: service records stored in a random slot order instead of
    // TV list, then Radio list.
    bool shuffleSlots = false;
};

// Empties the model in place, as a new document holds it (every field zero),
// without building a large temporary.
void ClearModel(Database& db);

// The largest model the image holds: 128 satellites, 3072 transponders, 1200
// tuning records, 4096 TV and 2048 radio channels and seven full favourite lists.
ModelSizes MaxModelSizes();

// Sizes are clamped to what can be built (see ModelSizes).
ModelSizes ClampModelSizes(ModelSizes sizes);

// A realistic database: a few satellites with plausible names, LNB and DiSEqC
// settings and transponders, a few hundred TV and radio channels, filled favourites.
void MakeDemoModel(Database& db);

// The maximum-size model with plausible content.
void MakeMaxModel(Database& db);

// The linkIndex a tuning record gets from decoding the encoder's zero bytes.
inline constexpr std::int32_t kDecodedZeroLinkIndex = 44844322;

}  // namespace korvel
