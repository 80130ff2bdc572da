// SPDX-License-Identifier: GPL-3.0-or-later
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

// The view owns the QPointer and passes it on each call. When a dialog is already open, prompt and
// language are not used: that dialog keeps the ones it was created with.
CFineChDlg::Opened CFineChDlg::Open(QPointer<CFineChDlg>& current, UserPrompt& prompt, QWidget* view,
                                    const korvel::LanguageTable& language) {
    if (current) {
        current->show();
        current->raise();
        current->activateWindow();
        return {current.data(), false};
    }
    auto* dialog = new CFineChDlg(prompt, view);
    // Closing destroys the dialog, and the QPointer then becomes null by itself, so the next call
    // builds a new one with an empty field.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLanguage(language);
    current = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The flag lets the caller connect findNext and findPrev once per dialog. Connecting again for
    // a reused one would run the search twice for each click.
    return {dialog, true};
}

CFineChDlg::CFineChDlg(UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_prompt(prompt),
      m_edit(new QLineEdit(this)),
      m_next(new QPushButton(QStringLiteral("Next"), this)),
      m_prev(new QPushButton(QStringLiteral("Prev"), this)),
      m_exit(new QPushButton(QStringLiteral("Exit"), this)) {
    setWindowTitle(QStringLiteral("Find Channel Name"));
    setModal(false);
    m_edit->setObjectName(QStringLiteral("searchEdit"));
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_prev->setObjectName(QStringLiteral("prevButton"));
    m_exit->setObjectName(QStringLiteral("exitButton"));
    m_edit->setMaxLength(kMaxTextChars);
    // An auto-default button with the focus would take Enter as a click. With this off, the key
    // reaches keyPressEvent and is dropped there.
    for (QPushButton* b : {m_next, m_prev, m_exit}) b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_next);
    buttons->addWidget(m_prev);
    buttons->addWidget(m_exit);
    layout->addLayout(buttons);

    setTabOrder(m_edit, m_next);
    setTabOrder(m_next, m_prev);
    setTabOrder(m_prev, m_exit);
    // The text is read at the moment of the click, so edits made between two searches take effect
    // without further signals.
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (!m_edit->text().isEmpty()) emit findNext(m_edit->text());
    });
    connect(m_prev, &QPushButton::clicked, this, [this] {
        if (!m_edit->text().isEmpty()) emit findPrev(m_edit->text());
    });
    // Exit must use reject, since accept is overridden to do nothing.
    connect(m_exit, &QPushButton::clicked, this, &CFineChDlg::reject);
    m_edit->setFocus(Qt::OtherFocusReason);
}

void CFineChDlg::setLanguage(const korvel::LanguageTable& table) {
    using namespace korvel::lang;
    DialogLanguage::ApplyControlTexts(table, kFindDialog, {{3, m_next}, {4, m_prev}, {2, m_exit}});
    setWindowTitle(DialogLanguage::Caption(table, kFindDialog, kCaptionOnly));
}

// The message has this dialog as its parent and nothing is closed, so the search text stays for
// another try.
void CFineChDlg::showNotFound() {
    m_prompt.showMessage(this, QStringLiteral("Not Found"), QString::fromLatin1(korvel::kAppTitle));
}

// Enter must not close the search box.
void CFineChDlg::accept() {}

void CFineChDlg::keyPressEvent(QKeyEvent* event) {
    // Accepting the event stops it here, so QDialog does not look for a button to press. Other
    // keys go on to the base class, where Escape still closes the box.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
