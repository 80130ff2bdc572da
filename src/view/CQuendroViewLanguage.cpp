// SPDX-License-Identifier: GPL-3.0-or-later
// Language > Open File: the view asks for the file; the main frame loads and applies it.
#include "core/CommandIds.h"
#include "core/lang/LanguageSlots.h"
#include "dialogs/UserPrompt.h"
#include "view/CQuendroView.h"

void CQuendroView::setLanguageTable(korvel::LanguageTable table) {
    m_langTable = std::move(table);
    m_bLanguageLoaded = true;
    updateHistoryActions();
}

QString CQuendroView::commandVerb(int id) const {
    QString text = QString::fromStdString(
        korvel::TargetText(m_langTable, korvel::LangTarget::MenuCommand, korvel::lang::kMainMenu, id));
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

void CQuendroView::onLanguageOpen() {
    const QString path = m_prompt.openFileName(this, QStringLiteral("Open"), QStringLiteral("LNG File (*.LNG *.lng)"));
    if (!path.isEmpty()) emit languageFileChosen(path);
}
