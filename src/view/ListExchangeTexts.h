// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text of File > Import CSV..., Export CSV..., Print... and Print Preview...
// (menu items, dialogs, messages, undo step and the printed page) in the language loaded.

#include <QString>

#include "core/lang/LanguageSlots.h"

using ExchangeText = korvel::ExchangeText;

QString ExchangeString(const korvel::LanguageTable& table, ExchangeText id);

// The text in English.
QString ExchangeString(ExchangeText id);
