// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message box, modal dialog and file dialog of the editor goes through this
// interface, so tests can read what was shown and answer it.

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

class UserPrompt {
public:
    enum class Answer { Ok, Cancel, Yes, No };
    enum class Icon { Information, Exclamation, Error };

    virtual ~UserPrompt() = default;

    // A modal box with an OK button.
    virtual void showMessage(QWidget* parent, const QString& text, const QString& caption) = 0;
    // A modal box with an OK button and the given icon.
    virtual void showIconMessage(QWidget* parent, const QString& text, const QString& caption, Icon icon) = 0;
    // Yes, No and Cancel, as asked before a modified document is discarded.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text, const QString& caption) = 0;
    // Yes and No. A prompt without a box of its own asks askYesNoCancel and takes Cancel for No.
    virtual Answer askYesNo(QWidget* parent, const QString& text, const QString& caption) {
        return askYesNoCancel(parent, text, caption) == Answer::Yes ? Answer::Yes : Answer::No;
    }
    // Runs a modal dialog; returns QDialog::Accepted or QDialog::Rejected.
    virtual int execDialog(QDialog& dialog) = 0;
    // Empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                 const QString& filter) = 0;
};

// The real boxes and dialogs.
class WidgetPrompt final : public UserPrompt {
public:
    void showMessage(QWidget* parent, const QString& text, const QString& caption) override;
    void showIconMessage(QWidget* parent, const QString& text, const QString& caption, Icon icon) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text, const QString& caption) override;
    Answer askYesNo(QWidget* parent, const QString& text, const QString& caption) override;
    int execDialog(QDialog& dialog) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override;
};
