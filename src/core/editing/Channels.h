// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adding, editing and deleting channels of the shown list (`list`: kListTv or
// kListRadio); row r of the channel list is position r of that table.

#include <functional>
#include <optional>
#include <span>

#include "core/Database.h"
#include "core/Outcome.h"
#include "core/editing/EditCommand.h"
#include "core/editing/EditValues.h"

namespace korvel {

inline constexpr const char* kSelectChannelText = "Select Channel!";
inline constexpr const char* kSelectTpAndSatelliteText = "Select Tp & Satellite First!";
inline constexpr const char* kChannelOverflowText = "Sorry!, Channel Overflow";
inline constexpr const char* kCheckVideoPidText = "Check Video PID!!";
inline constexpr const char* kCheckAudioPidText = "Check Audio PID!!";
inline constexpr const char* kCheckPcrPidText = "Check PCR PID!!";
inline constexpr const char* kServiceNameInvalidText = "ServiceName Invalid";
inline constexpr const char* kNoChannelText = "No Channel!";

// Channels of both tables whose tuning record satisfies `tunedTo`.
int CountChannelsTunedTo(const Database& db, const std::function<bool(const ServiceTpRecord&)>& tunedTo);

// Adding stops at this many services in the shown table (the table's capacity).
int ChannelTableCapacity(int list);

// "Select Channel!" without a selected row.
std::optional<Outcome> CheckEditChannel(const Database& db, int list, std::span<const int> channelRows);
// After OK: "ServiceName Invalid" for an empty name; the PIDs are not tested.
std::optional<Message> ValidateEditChannel(const ChEditValues& v);
// Stores name, PIDs (13 bits each), AC3 and lock into the first selected channel.
Outcome ApplyEditChannel(Database& db, int list, std::span<const int> channelRows, const ChEditValues& v);

// "Select Tp & Satellite First!" without a selected satellite and transponder row;
// "Sorry!, Channel Overflow" from 4000 services, 1200 tuning records, or a full table.
std::optional<Outcome> CheckAddChannel(const Database& db, std::span<const int> satRows, std::span<const int> tpRows,
                                       int list);
// After OK, in this order: video PID 1..8192 (TV only), audio PID, PCR PID, name.
std::optional<Message> ValidateAddChannel(const ChEditValues& v, int list);
// Inserts the new service in front of the first selected row (row 0 without one),
// on the first tuning record with the transponder's satellite, frequency, symbol
// rate and polarisation or a new one; favourite entries of the list move with their channels.
Outcome ApplyAddChannel(Database& db, std::span<const int> satRows, std::span<const int> tpRows, int list,
                        std::span<const int> channelRows, const ChEditValues& v);

// The tuning record a new channel on transponder data `t` uses: the first with the
// same satellite id, frequency, symbol rate and polarisation, else a new one made
// from t (fec included). -1 when a new one is needed and all 1200 are in use.
int FindOrCreateTuning(Database& db, const TpRecord& t);

// Deletes the selected rows from the top, renumbering favourites and removing
// tuning records no service uses any more.
Outcome DeleteChannels(Database& db, int list, std::span<const int> channelRows);

// The whole commands. `dialog` is the channel dialog's state, which lives as long
// as the view: an add starts with the lock of its previous use.
Outcome EditChannel(Database& db, int list, std::span<const int> channelRows, ChEditValues& dialog,
                    const ShowDialog<ChEditValues>& show, const TellMessage& tell);
Outcome AddChannel(Database& db, std::span<const int> satRows, std::span<const int> tpRows, int list,
                   std::span<const int> channelRows, ChEditValues& dialog, const ShowDialog<ChEditValues>& show,
                   const TellMessage& tell);

}  // namespace korvel
