#include "dialogs/FineChDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Outcome.h"
#include "core/lang/LanguageSlots.h"
#include "dialogs/DialogLanguage.h"
#include "dialogs/UserPrompt.h"

CFineChDlg::Opened CFineChDlg::Open(QPointer<CFineChDlg>& current, UserPrompt& prompt, QWidget* view,
                                    const korvel::LanguageTable& language) {
    if (current) {
        current->show();
        current->raise();
        current->activateWindow();
        return {current.data(), false};
    }
    auto* dialog = new CFineChDlg(prompt, view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLanguage(language);
    current = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return {dialog, true};
}

CFineChDlg::CFineChDlg(UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_Prompt(prompt),
      m_pEdit(new QLineEdit(this)),
      m_pNext(new QPushButton(QStringLiteral("Next"), this)),
      m_pPrev(new QPushButton(QStringLiteral("Prev"), this)),
      m_pExit(new QPushButton(QStringLiteral("Exit"), this)) {
    setWindowTitle(QStringLiteral("Find Channel Name"));
    setModal(false);
    m_pEdit->setObjectName(QStringLiteral("searchEdit"));
    m_pNext->setObjectName(QStringLiteral("nextButton"));
    m_pPrev->setObjectName(QStringLiteral("prevButton"));
    m_pExit->setObjectName(QStringLiteral("exitButton"));
    m_pEdit->setMaxLength(kMaxTextChars);
    for (QPushButton* b : {m_pNext, m_pPrev, m_pExit}) b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pNext);
    buttons->addWidget(m_pPrev);
    buttons->addWidget(m_pExit);
    layout->addLayout(buttons);

    setTabOrder(m_pEdit, m_pNext);
    setTabOrder(m_pNext, m_pPrev);
    setTabOrder(m_pPrev, m_pExit);
    connect(m_pNext, &QPushButton::clicked, this, [this] {
        if (!m_pEdit->text().isEmpty()) emit findNext(m_pEdit->text());
    });
    connect(m_pPrev, &QPushButton::clicked, this, [this] {
        if (!m_pEdit->text().isEmpty()) emit findPrev(m_pEdit->text());
    });
    connect(m_pExit, &QPushButton::clicked, this, &CFineChDlg::reject);
    m_pEdit->setFocus(Qt::OtherFocusReason);
}

void CFineChDlg::setLanguage(const korvel::LanguageTable& table) {
    using namespace korvel::lang;
    DialogLanguage::ApplyControlTexts(table, kFindDialog, {{3, m_pNext}, {4, m_pPrev}, {2, m_pExit}});
    setWindowTitle(DialogLanguage::Caption(table, kFindDialog, kCaptionOnly));
}

void CFineChDlg::showNotFound() {
    m_Prompt.showMessage(this, QStringLiteral("Not Found"), QString::fromLatin1(korvel::kAppTitle));
}

// Enter must not close the search box.
void CFineChDlg::accept() {}

void CFineChDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
