/*
 * Asks for a number from 1 to 5000 and keeps it for the caller. The Go button and Enter both lead
 * to accept(), which reads the field and closes the dialog only if the value passes the check. The
 * caller reads number() after the dialog was accepted.
 */
#include "dialogs/GoToX.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lang/LanguageSlots.h"
#include "dialogs/DialogLanguage.h"
#include "dialogs/FieldValidation.h"

CGoToX::CGoToX(UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_Prompt(prompt),
      m_pLabel(new QLabel(QStringLiteral("Go to.."), this)),
      m_pEdit(new QLineEdit(QStringLiteral("0"), this)),
      m_pGo(new QPushButton(QStringLiteral("Go"), this)),
      m_pExit(new QPushButton(QStringLiteral("Exit"), this)) {
    setWindowTitle(QStringLiteral("Go to Line"));
    m_pLabel->setObjectName(QStringLiteral("goToLabel"));
    m_pEdit->setObjectName(QStringLiteral("numberEdit"));
    m_pGo->setObjectName(QStringLiteral("goButton"));
    m_pExit->setObjectName(QStringLiteral("exitButton"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pLabel, 0, 0);
    layout->addWidget(m_pEdit, 1, 0);
    layout->addWidget(m_pGo, 0, 1);
    layout->addWidget(m_pExit, 1, 1);

    setTabOrder(m_pEdit, m_pGo);
    setTabOrder(m_pGo, m_pExit);
    connect(m_pGo, &QPushButton::clicked, this, &CGoToX::accept);
    connect(m_pExit, &QPushButton::clicked, this, &CGoToX::reject);
    m_pEdit->setFocus(Qt::OtherFocusReason);
    // The whole text is selected so that typing replaces the initial "0". Confirming that "0"
    // unchanged is refused, since it lies below kMinNumber.
    m_pEdit->selectAll();
}

void CGoToX::setLanguage(const korvel::LanguageTable& table) {
    using namespace korvel::lang;
    DialogLanguage::ApplyControlTexts(table, kGoToDialog, {{1038, m_pLabel}, {1019, m_pGo}, {1016, m_pExit}});
    setWindowTitle(DialogLanguage::Caption(table, kGoToDialog, kCaptionOnly));
}

void CGoToX::accept() {
    const auto value = FieldValidation::ReadUnsigned(*m_pEdit, kMinNumber, kMaxNumber, m_Prompt);
    // The message has already been shown and the field focused. Returning without the base call
    // keeps the dialog open and the stored number as it was.
    if (!value) return;
    m_nNumber = *value;
    QDialog::accept();
}

void CGoToX::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The line edit passes Enter up to the dialog. Calling accept() directly makes it confirm
        // without relying on a default button.
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
