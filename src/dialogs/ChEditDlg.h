// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel dialog: name, video, audio and PCR PIDs, audio output and parental
// lock. One object lives as long as the view. Like its fields, the lock is part of
// that object: a click on "Lock" or "UnLock" sets it at once, so it carries over
// to the next use even from a cancelled showing.

#include <QDialog>
#include "core/charset/Charset.h"
#include "core/editing/EditValues.h"
#include "core/lang/LanguageFile.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class UserPrompt;

class CChEditDlg : public QDialog {
    Q_OBJECT
public:
    explicit CChEditDlg(UserPrompt& prompt, QWidget* parent = nullptr);

    // Fills the dialog; the video PID field is disabled for the radio kind.
    void setValues(const korvel::ChEditValues& values);
    // The fields as the last OK read them back, with the lock as last clicked.
    const korvel::ChEditValues& values() const { return m_values; }
    // Takes the labels' and buttons' texts from the language table.
    void setLanguage(const korvel::LanguageTable& table);
    // The set the name is shown and typed in.
    void setCharset(const korvel::Charset& set) { m_charset = &set; }

    // setValues, show modally through the prompt; on OK v takes the values read
    // back, on Cancel only the lock as last clicked.
    bool run(korvel::ChEditValues& v);

    void accept() override;

private:
    UserPrompt& m_prompt;
    korvel::ChEditValues m_values;
    korvel::LanguageTable m_language;
    const korvel::Charset* m_charset = &korvel::DefaultCharset();
    QLineEdit* m_name;
    QLineEdit* m_videoPid;
    QLineEdit* m_audioPid;
    QLineEdit* m_pcrPid;
    QComboBox* m_audioOutput;
    QRadioButton* m_lock;
    QRadioButton* m_unlock;
    QLabel* m_labels[6];
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
