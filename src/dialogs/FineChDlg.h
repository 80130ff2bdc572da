// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Find Channel Name": a modeless search box, at most one per view. It only asks;
// the view runs the search on findNext/findPrev and calls showNotFound() on a miss.

#include <QDialog>
#include <QPointer>

#include "core/lang/LanguageFile.h"

class QLineEdit;
class QPushButton;
class UserPrompt;

class CFineChDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxTextChars = 20;

    // Opens the view's find dialog: a new one (deleted when it closes, which clears
    // `current`) or, when `current` is open, that one brought to the front.
    struct Opened {
        CFineChDlg* dialog;
        bool created;  // connect the signals only then
    };
    static Opened Open(QPointer<CFineChDlg>& current, UserPrompt& prompt, QWidget* view,
                       const korvel::LanguageTable& language = {});

    explicit CFineChDlg(UserPrompt& prompt, QWidget* parent = nullptr);

    // Takes the buttons' texts and the caption from the language table.
    void setLanguage(const korvel::LanguageTable& table);
    void showNotFound();

    void accept() override;

signals:
    // Emitted with the search text; never for an empty text.
    void findNext(const QString& text);
    void findPrev(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    UserPrompt& m_prompt;
    QLineEdit* m_edit;
    QPushButton* m_next;
    QPushButton* m_prev;
    QPushButton* m_exit;
};
