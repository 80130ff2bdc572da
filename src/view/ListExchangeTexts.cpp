// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ListExchangeTexts.h"

#include "core/CommandIds.h"

// Looks up a text by id: the four menu items come from the main menu's slots under their command
// ids, everything else from the exchange texts.
QString ExchangeString(const korvel::LanguageTable& table, ExchangeText id) {
    const auto menu = [&table](int command) {
        return QString::fromStdString(
            korvel::TargetText(table, korvel::LangTarget::MenuCommand, korvel::lang::kMainMenu, command));
    };
    switch (id) {
    case ExchangeText::ImportMenu:
        return menu(cmd::kFileImportCsv);
    case ExchangeText::ExportMenu:
        return menu(cmd::kFileExportCsv);
    case ExchangeText::PrintMenu:
        return menu(cmd::kFilePrint);
    case ExchangeText::PreviewMenu:
        return menu(cmd::kFilePrintPreview);
    default:
        return QString::fromStdString(korvel::ExchangeTextIn(table, id));
    }
}

// The default-made table lives only for this call, which is enough because the QString returned
// holds its own copy.
QString ExchangeString(ExchangeText id) { return ExchangeString(korvel::LanguageTable(), id); }
