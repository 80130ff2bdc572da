// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/CharsetCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "core/CommandIds.h"
#include "core/charset/Charset.h"
#include "dialogs/RememberedSettings.h"
#include "document/CQuendroDoc.h"
#include "document/NameText.h"
#include "view/CQuendroView.h"
#include "view/CommandActions.h"

// Builds the character set menu and keeps the document's set, the remembered settings and the
// check mark in step. A choice is remembered and then set on the document; a started document gets
// the set remembered for its path. The document's charsetChanged signal then lets showChecked()
// move the mark.
CharsetCommands::CharsetCommands(CQuendroView& view) : QObject(&view), m_view(view) {
    m_menu = new QMenu(QStringLiteral("&Character Set"), &view);
    m_menu->setObjectName(QStringLiteral("charsetMenu"));
    m_group = new QActionGroup(this);
    m_group->setExclusive(true);
    const auto& sets = korvel::AllCharsets();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const korvel::Charset& set = *sets[i];
        const int id = cmd::kViewCharset1 + static_cast<int>(i);
        // Command numbers end at kViewCharsetLast; a set beyond that gets no action.
        if (id > cmd::kViewCharsetLast) break;
        if (i > 0 && sets[i - 1]->script != set.script) m_menu->addSeparator();
        QAction* a = view.commands().add(id, CharsetTitle(set));
        a->setCheckable(true);
        m_group->addAction(a);
        m_menu->addAction(a);
        // The captured reference names the set itself, not the loop variable, so it outlives the
        // loop.
        connect(a, &QAction::triggered, this, [this, &set] { choose(set); });
    }
    CQuendroDoc& doc = view.document();
    connect(&doc, &CQuendroDoc::documentStarted, this,
            [&doc] { doc.setCharset(korvel::settings::CharsetOfFile(doc.pathName())); });
    connect(&doc, &CQuendroDoc::charsetChanged, this, &CharsetCommands::showChecked);
    // The signal reports later changes only, so the first mark is set by hand.
    showChecked();
}

void CharsetCommands::rememberForFile() const {
    const CQuendroDoc& doc = m_view.document();
    korvel::settings::RememberFileCharset(doc.pathName(), doc.charset());
}

void CharsetCommands::choose(const korvel::Charset& set) {
    CQuendroDoc& doc = m_view.document();
    korvel::settings::RememberChosenCharset(doc.pathName(), set);
    doc.setCharset(set);
}

void CharsetCommands::showChecked() {
    const auto& sets = korvel::AllCharsets();
    const QList<QAction*> actions = m_group->actions();
    // Action i stands for set i because both follow the order of AllCharsets(). Sets are compared
    // by address.
    for (qsizetype i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(sets[static_cast<std::size_t>(i)] == &m_view.document().charset());
}
