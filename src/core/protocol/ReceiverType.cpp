// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/ReceiverType.h"

namespace korvel::protocol {

// Tells a terrestrial list from a satellite one by the name of satellite slot 0 alone, and turns a
// mismatch with the receiver's type into the refusal text.
bool IsTerrestrialList(const Database& db) { return NameText(db.m_Sat[0].name) == "TERRESTRIAL"; }

const char* TypeMismatchMessage(bool listTerrestrial, bool boxTerrestrial) {
    if (listTerrestrial == boxTerrestrial) return nullptr;
    return boxTerrestrial ? "List File for Q340/Q380/Q300.. but your box is QX340"
                          : "List File for QX340.. buf your box is Q340/Q380/Q300";
}

}  // namespace korvel::protocol
