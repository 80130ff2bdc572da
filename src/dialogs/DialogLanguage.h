// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts a dialog takes from a language table: each control's by its control
// id, and the caption. A slot that no line filled gives the control's English text,
// so an empty table shows the dialog as built.

#include <QString>
#include <initializer_list>

#include "core/lang/LanguageFile.h"

class QComboBox;
class QWidget;

namespace DialogLanguage {

struct Control {
    int id;           // the control's id in the dialog's slot entries
    QWidget* widget;  // a label, a button or a group box
};

// Sets each control's text (a group box's title) from the table.
void ApplyControlTexts(const korvel::LanguageTable& table, int dialog, std::initializer_list<Control> controls);

struct Choice {
    int id;            // the combo box's id in the dialog's slot entries
    QComboBox* combo;
};

// Renames each combo box's items from the table; the chosen item stays chosen.
void ApplyChoiceTexts(const korvel::LanguageTable& table, int dialog, std::initializer_list<Choice> choices);

// The dialog's caption under the table; which is korvel::lang::kCaptionOnly, kCaptionAdd or kCaptionEdit.
QString Caption(const korvel::LanguageTable& table, int dialog, int which);

}  // namespace DialogLanguage
