// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adding, editing and deleting the transponders of the selected satellite. Transponder
// rows are rows of the transponder list: row j shows m_Tp[tpIndex[j]] of the first
// selected satellite.

#include <optional>
#include <span>

#include "core/Database.h"
#include "core/Outcome.h"
#include "core/editing/EditCommand.h"
#include "core/editing/EditValues.h"

namespace korvel {

inline constexpr const char* kSatelliteErrorText = "Satellite Error.";
inline constexpr const char* kSelectSatelliteNoMarkText = "Select Satellite";
inline constexpr const char* kMemoryFullText = "Memory Full";
inline constexpr const char* kSelectTpText = "Select TP";
inline constexpr const char* kCheckFrequencyText = "Invalid Data! Check Frequency";
inline constexpr const char* kCheckSymbolRateText = "Invalid Data! Check SymbolRate";
inline constexpr const char* kCheckFecText = "Invalid Data! Check FEC";

// Channels of both tables whose tuning record has m_Tp[k]'s frequency, symbol rate
// and polarisation, on whichever satellite.
int CountTransponderChannels(const Database& db, int k);

// "Satellite Error." without a satellite; a silent stop without a transponder row.
std::optional<Outcome> CheckEditTransponder(const Database& db, std::span<const int> satRows,
                                            std::span<const int> tpRows);
// "Select Satellite" without a satellite; "Memory Full" (WARNNING) with 3072
// transponders in the model or 200 in the satellite.
std::optional<Outcome> CheckAddTransponder(const Database& db, std::span<const int> satRows);
// After OK, in this order: frequency 1..65000, symbol rate 1..45000, FEC 0..6.
// A FEC failure also resets v.fec to AUTO for the next showing.
std::optional<Message> ValidateTransponder(TpEditValues& v);

Outcome ApplyEditTransponder(Database& db, std::span<const int> satRows, std::span<const int> tpRows,
                             const TpEditValues& v);
// The new transponder takes slot m_nTpCount and stands in front of the first
// selected row (row 0 without one); the selected rows stay selected.
Outcome ApplyAddTransponder(Database& db, std::span<const int> satRows, std::span<const int> tpRows,
                            const TpEditValues& v);

// Stores v in slot m_nTpCount (localFlag cleared, tpAux kept) as a transponder of
// satellite row satRow and lists it at row `row` (0..tpCount); the caller has checked
// the limits and the values.
void InsertTransponder(Database& db, int satRow, int row, const TpEditValues& v);

// Deletes the selected rows from the top; stops at the first one that channels use.
Outcome DeleteTransponders(Database& db, std::span<const int> satRows, std::span<const int> tpRows);

// The whole commands, running the dialog loop through `show` and `tell`.
Outcome EditTransponder(Database& db, std::span<const int> satRows, std::span<const int> tpRows,
                        const ShowDialog<TpEditValues>& show, const TellMessage& tell);
Outcome AddTransponder(Database& db, std::span<const int> satRows, std::span<const int> tpRows,
                       const ShowDialog<TpEditValues>& show, const TellMessage& tell);

}  // namespace korvel
