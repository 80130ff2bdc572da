#include "dialogs/NumberEntryDialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lang/LanguageSlots.h"
#include "dialogs/DialogLanguage.h"
#include "dialogs/FieldValidation.h"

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

NumberEntryDialog::NumberEntryDialog(Kind kind, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_Variant(VariantOf(kind)),
      m_Prompt(prompt),
      m_pLabel(new QLabel(QString::fromLatin1(m_Variant.label), this)),
      m_pEdit(new QLineEdit(QStringLiteral("0"), this)),
      m_pConfirm(new QPushButton(QString::fromLatin1(m_Variant.confirm), this)),
      m_pExit(new QPushButton(QStringLiteral("Exit"), this)) {
    setWindowTitle(QString::fromLatin1(m_Variant.caption));
    m_pLabel->setObjectName(QString::fromLatin1(m_Variant.labelName));
    m_pEdit->setObjectName(QStringLiteral("numberEdit"));
    m_pConfirm->setObjectName(QString::fromLatin1(m_Variant.confirmName));
    m_pExit->setObjectName(QStringLiteral("exitButton"));
    if (m_Variant.confirmIsDefault) m_pConfirm->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pLabel, 0, 0);
    layout->addWidget(m_pEdit, 1, 0);
    layout->addWidget(m_pConfirm, 0, 1);
    layout->addWidget(m_pExit, 1, 1);

    setTabOrder(m_pEdit, m_pConfirm);
    setTabOrder(m_pConfirm, m_pExit);
    connect(m_pConfirm, &QPushButton::clicked, this, &NumberEntryDialog::accept);
    connect(m_pExit, &QPushButton::clicked, this, &NumberEntryDialog::reject);
    m_pEdit->setFocus(Qt::OtherFocusReason);
    m_pEdit->selectAll();
}

void NumberEntryDialog::setLanguage(const korvel::LanguageTable& table) {
    const Variant& v = m_Variant;
    DialogLanguage::ApplyControlTexts(table, v.languageDialog,
                                      {{v.labelId, m_pLabel}, {v.confirmId, m_pConfirm}, {v.exitId, m_pExit}});
    setWindowTitle(DialogLanguage::Caption(table, v.languageDialog, korvel::lang::kCaptionOnly));
}

void NumberEntryDialog::accept() {
    const auto value = FieldValidation::ReadUnsigned(*m_pEdit, m_Variant.low, m_Variant.high, m_Prompt);
    if (!value) return;
    m_nNumber = *value;
    QDialog::accept();
}

void NumberEntryDialog::keyPressEvent(QKeyEvent* event) {
    if (!m_Variant.confirmIsDefault && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
