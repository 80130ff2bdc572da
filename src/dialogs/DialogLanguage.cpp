// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DialogLanguage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "core/lang/LanguageSlots.h"

namespace DialogLanguage {

// The widget's type decides which setter is used, and QAbstractButton covers push buttons as well
// as radio buttons. A widget of another type, or a null one, matches no cast and is passed over
// silently.
void ApplyControlTexts(const korvel::LanguageTable& table, int dialog, std::initializer_list<Control> controls) {
    for (const Control& c : controls) {
        const QString text =
            QString::fromStdString(korvel::TargetText(table, korvel::LangTarget::DialogControl, dialog, c.id));
        if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            label->setText(text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) {
            button->setText(text);
        } else if (auto* group = qobject_cast<QGroupBox*>(c.widget)) {
            group->setTitle(text);
        }
    }
}

// Texts are matched to items by position, so the box must hold its items in the table's order. The
// shorter side ends the loop: with three items and two texts, the third item keeps its text.
void ApplyChoiceTexts(const korvel::LanguageTable& table, int dialog, std::initializer_list<Choice> choices) {
    for (const Choice& c : choices) {
        const std::vector<std::string> texts = korvel::ChoiceTexts(table, dialog, c.id);
        for (int i = 0; i < c.combo->count() && i < static_cast<int>(texts.size()); ++i)
            c.combo->setItemText(i, QString::fromStdString(texts[static_cast<std::size_t>(i)]));
    }
}

// Here the last argument selects the kind of caption, in the place where a control's id stands
// above.
QString Caption(const korvel::LanguageTable& table, int dialog, int which) {
    return QString::fromStdString(korvel::TargetText(table, korvel::LangTarget::DialogCaption, dialog, which));
}

}  // namespace DialogLanguage
