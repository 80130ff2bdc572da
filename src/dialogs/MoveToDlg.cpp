/*
 * Asks for a target number from 1 to 5000 and keeps it for the caller, without moving anything
 * itself. The Move button leads to accept(), which closes the dialog only when the field passes
 * the check; Exit leaves the stored number alone. The caller reads number() after the dialog was
 * accepted.
 */
#include "dialogs/MoveToDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lang/LanguageSlots.h"
#include "dialogs/DialogLanguage.h"
#include "dialogs/FieldValidation.h"

CMoveToDlg::CMoveToDlg(UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_Prompt(prompt),
      m_pLabel(new QLabel(QStringLiteral("Move to.."), this)),
      m_pEdit(new QLineEdit(QStringLiteral("0"), this)),
      m_pMove(new QPushButton(QStringLiteral("Move"), this)),
      m_pExit(new QPushButton(QStringLiteral("Exit"), this)) {
    setWindowTitle(QStringLiteral("Channel Move"));
    m_pLabel->setObjectName(QStringLiteral("moveLabel"));
    m_pEdit->setObjectName(QStringLiteral("numberEdit"));
    m_pMove->setObjectName(QStringLiteral("moveButton"));
    m_pExit->setObjectName(QStringLiteral("exitButton"));
    // As the default button, Move is clicked by QDialog when Enter is pressed in the field, so no
    // key handler is needed here.
    m_pMove->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pLabel, 0, 0);
    layout->addWidget(m_pEdit, 1, 0);
    layout->addWidget(m_pMove, 0, 1);
    layout->addWidget(m_pExit, 1, 1);

    setTabOrder(m_pEdit, m_pMove);
    setTabOrder(m_pMove, m_pExit);
    connect(m_pMove, &QPushButton::clicked, this, &CMoveToDlg::accept);
    connect(m_pExit, &QPushButton::clicked, this, &CMoveToDlg::reject);
    m_pEdit->setFocus(Qt::OtherFocusReason);
    m_pEdit->selectAll();
}

void CMoveToDlg::setLanguage(const korvel::LanguageTable& table) {
    using namespace korvel::lang;
    DialogLanguage::ApplyControlTexts(table, kMoveDialog, {{1040, m_pLabel}, {1, m_pMove}, {2, m_pExit}});
    setWindowTitle(DialogLanguage::Caption(table, kMoveDialog, kCaptionOnly));
}

void CMoveToDlg::accept() {
    const auto value = FieldValidation::ReadUnsigned(*m_pEdit, kMinNumber, kMaxNumber, m_Prompt);
    // A refused value leaves the dialog open for correction. The initial "0" is refused as well,
    // being below kMinNumber.
    if (!value) return;
    m_nNumber = *value;
    QDialog::accept();
}
