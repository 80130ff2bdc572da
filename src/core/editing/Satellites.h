// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adding, editing and deleting satellites, and taking one transponder out of the
// model. Rows are rows of the satellite list (row i shows satellite slot i).

#include <optional>
#include <span>

#include "core/Database.h"
#include "core/Outcome.h"
#include "core/charset/Charset.h"
#include "core/editing/EditCommand.h"
#include "core/editing/EditValues.h"

namespace korvel {

inline constexpr const char* kSelectSatelliteText = "Select Satellite!";
inline constexpr const char* kSatelliteMemoryFullText = "Satellite Momery full.";
inline constexpr const char* kSatelliteNameInvalidText = "Satellite Name Invalid!";

// Channels of both tables whose tuning record carries the satellite's id.
int CountSatelliteChannels(const Database& db, int satRow);

// Removes m_Tp[k], which belongs to the satellite with id satId: the records behind
// it move down, the emptied last slot gets the empty pattern, k leaves that
// satellite's list and every tpIndex entry above k (in all 128 slots) drops by one.
void RemoveTransponder(Database& db, int satId, int k);

// "Select Satellite!" without a selected row.
std::optional<Outcome> CheckEditSatellite(const Database& db, std::span<const int> satRows);
// "Satellite Momery full." with 128 satellites.
std::optional<Outcome> CheckAddSatellite(const Database& db);
// After OK: "Satellite Name Invalid!" for an empty name.
std::optional<Message> ValidateSatellite(const SatEditValues& v);

// Stores the first 15 characters of the name and the working antenna copy into the
// first selected satellite (antAux2 and the id are kept).
Outcome ApplyEditSatellite(Database& db, std::span<const int> satRows, const SatEditValues& v);
// Inserts the new satellite in front of the first selected one (at row 0 without a
// selection) with the lowest free id; the selected satellites stay selected.
Outcome ApplyAddSatellite(Database& db, std::span<const int> satRows, const SatEditValues& v);

// Deletes the first selected satellite with its transponders, unless channels use it;
// the refusal names it, read in `names`.
Outcome DeleteSatellite(Database& db, std::span<const int> satRows, const Charset& names);

// The whole commands, running the dialog loop through `show` and `tell`.
// Outcome::messages holds a refusal that came before any dialog.
Outcome EditSatellite(Database& db, std::span<const int> satRows, const ShowDialog<SatEditValues>& show,
                      const TellMessage& tell);
Outcome AddSatellite(Database& db, std::span<const int> satRows, const ShowDialog<SatEditValues>& show,
                     const TellMessage& tell);

}  // namespace korvel
