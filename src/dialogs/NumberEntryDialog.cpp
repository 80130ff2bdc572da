// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/NumberEntryDialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lang/LanguageSlots.h"
#include "dialogs/DialogLanguage.h"
#include "dialogs/FieldValidation.h"

// Shows a dialog that reads one number, in two variants picked by Kind. The constructor binds
// m_variant to a row of a constant table, and whatever differs afterwards is read through that
// reference: texts, object names, language ids, range and the Enter rule. Confirming reaches
// accept, which has FieldValidation read the field and stores m_number just before closing. Exit
// rejects and leaves m_number alone.
struct NumberEntryDialog::Variant {
    const char* caption;
    const char* label;
    const char* confirm;
    const char* labelName;
    const char* confirmName;
    // The language table's entries: the dialog, then the control ids of label, confirm button and Exit.
    int languageDialog;
    int labelId;
    int confirmId;
    int exitId;
    std::uint32_t low;
    std::uint32_t high;
    // Move's confirm button is the default one; Go to has none and confirms on Enter itself.
    bool confirmIsDefault;
};

namespace {

// VariantOf picks rows by position, so MoveTo's row must stay first. Dialogs keep a reference to
// their row, which works because the table lives as long as the program.
constexpr NumberEntryDialog::Variant kVariants[] = {
    {"Channel Move", "Move to..", "Move", "moveLabel", "moveButton", korvel::lang::kMoveDialog, 1040, 1, 2, 1, 5000,
     true},
    {"Go to Line", "Go to..", "Go", "goToLabel", "goButton", korvel::lang::kGoToDialog, 1038, 1019, 1016, 1, 5000,
     false},
};

const NumberEntryDialog::Variant& VariantOf(NumberEntryDialog::Kind kind) {
    return kVariants[kind == NumberEntryDialog::Kind::MoveTo ? 0 : 1];
}

}  // namespace

// Members are initialised in the order the class declares them, so m_variant is bound before the
// label and confirm button take their texts from it.
NumberEntryDialog::NumberEntryDialog(Kind kind, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_variant(VariantOf(kind)),
      m_prompt(prompt),
      m_label(new QLabel(QString::fromLatin1(m_variant.label), this)),
      m_edit(new QLineEdit(QStringLiteral("0"), this)),
      m_confirm(new QPushButton(QString::fromLatin1(m_variant.confirm), this)),
      m_exit(new QPushButton(QStringLiteral("Exit"), this)) {
    setWindowTitle(QString::fromLatin1(m_variant.caption));
    m_label->setObjectName(QString::fromLatin1(m_variant.labelName));
    m_edit->setObjectName(QStringLiteral("numberEdit"));
    m_confirm->setObjectName(QString::fromLatin1(m_variant.confirmName));
    m_exit->setObjectName(QStringLiteral("exitButton"));
    if (m_variant.confirmIsDefault) m_confirm->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_label, 0, 0);
    layout->addWidget(m_edit, 1, 0);
    layout->addWidget(m_confirm, 0, 1);
    layout->addWidget(m_exit, 1, 1);

    setTabOrder(m_edit, m_confirm);
    setTabOrder(m_confirm, m_exit);
    connect(m_confirm, &QPushButton::clicked, this, &NumberEntryDialog::accept);
    connect(m_exit, &QPushButton::clicked, this, &NumberEntryDialog::reject);
    m_edit->setFocus(Qt::OtherFocusReason);
    // With the initial 0 selected, the first digit typed replaces it; 0 itself lies below the
    // range, which starts at 1.
    m_edit->selectAll();
}

void NumberEntryDialog::setLanguage(const korvel::LanguageTable& table) {
    const Variant& v = m_variant;
    DialogLanguage::ApplyControlTexts(table, v.languageDialog,
                                      {{v.labelId, m_label}, {v.confirmId, m_confirm}, {v.exitId, m_exit}});
    setWindowTitle(DialogLanguage::Caption(table, v.languageDialog, korvel::lang::kCaptionOnly));
}

void NumberEntryDialog::accept() {
    const auto value = FieldValidation::ReadUnsigned(*m_edit, m_variant.low, m_variant.high, m_prompt);
    // Without a value the dialog stays open and m_number keeps what it had.
    if (!value) return;
    m_number = *value;
    QDialog::accept();
}

void NumberEntryDialog::keyPressEvent(QKeyEvent* event) {
    // Covers both the main and the keypad Enter. Returning here keeps the base class from also
    // handling the key, which it would do by looking for a default button.
    if (!m_variant.confirmIsDefault && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
