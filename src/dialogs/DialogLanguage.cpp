#include "dialogs/DialogLanguage.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "core/lang/LanguageSlots.h"

namespace DialogLanguage {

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

QString Caption(const korvel::LanguageTable& table, int dialog, int which) {
    return QString::fromStdString(korvel::TargetText(table, korvel::LangTarget::DialogCaption, dialog, which));
}

}  // namespace DialogLanguage
