// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every English text of File > Import CSV..., Export CSV..., Print... and Print
// Preview...: menu items, dialogs, messages, undo step and the printed page.

#include <QString>

enum class ExchangeText {
    ImportMenu,
    ExportMenu,
    PrintMenu,
    PreviewMenu,
    ImportCaption,
    ExportCaption,
    CsvFilter,
    ImportStep,
    MissingTitle,
    MissingText,  // %1 TV, %2 radio channels
    DeleteMissing,
    ExportFailed,  // %1 the reason
    PrintFailed,
    PrintTv,
    PrintRadio,
    PrintFav,  // %1 the list's number
    PrintNumber,
    PrintName,
    PrintSatellite,
    PrintTransponder,
    PrintScrambled,
    PrintYes,
    PrintPage,  // %1 of %2
};

QString ExchangeString(ExchangeText id);
