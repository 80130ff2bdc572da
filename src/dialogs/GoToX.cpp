#include "GoToX.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "FieldValidation.h"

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
    m_pEdit->selectAll();
}

void CGoToX::setLanguage(const QStringList& slotTexts) {
    using FieldValidation::SlotText;
    m_pLabel->setText(SlotText(slotTexts, 79, m_pLabel->text()));
    m_pGo->setText(SlotText(slotTexts, 80, m_pGo->text()));
    m_pExit->setText(SlotText(slotTexts, 81, m_pExit->text()));
    setWindowTitle(SlotText(slotTexts, 82, windowTitle()));
}

void CGoToX::accept() {
    const auto value = FieldValidation::ReadUnsigned(*m_pEdit, kMinNumber, kMaxNumber, m_Prompt);
    if (!value) return;
    m_nNumber = *value;
    QDialog::accept();
}

void CGoToX::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
