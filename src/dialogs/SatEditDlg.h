// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The satellite dialog: name, LNB type and frequency, DiSEqC, 22 kHz tone, 0/12 V
// switch, LNB power and search mode. Add mode when the name is empty at opening.
// Names are 8-bit text: one byte per character (Latin-1).

#include <QDialog>
#include "core/charset/Charset.h"
#include "core/editing/EditValues.h"
#include "core/lang/LanguageFile.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UserPrompt;

class CSatEditDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSatEditDlg(UserPrompt& prompt, QWidget* parent = nullptr);

    // Runs the dialog initialisation with these values (the working copy); call it
    // before every showing, with the values as entered when showing it again.
    void setValues(const korvel::SatEditValues& values);
    // The working copy as the last OK read it back.
    const korvel::SatEditValues& values() const { return m_values; }
    // Takes the labels' and buttons' texts from the language table at once, and the
    // caption from the next setValues on.
    void setLanguage(const korvel::LanguageTable& table);
    // The set the name is shown and typed in.
    void setCharset(const korvel::Charset& set) { m_charset = &set; }

    // setValues, show modally through the prompt; on OK v takes the values read back.
    bool run(korvel::SatEditValues& v);

    void accept() override;

private:
    void lnbTypeChosen(int item);

    UserPrompt& m_prompt;
    korvel::SatEditValues m_values;
    const korvel::Charset* m_charset = &korvel::DefaultCharset();
    korvel::LanguageTable m_language;
    QLineEdit* m_name;
    QComboBox* m_lnbType;
    QLineEdit* m_lnbFreq;
    QComboBox* m_diseqc;
    QComboBox* m_tone22k;
    QComboBox* m_switch012;
    QComboBox* m_lnbPower;
    QComboBox* m_searchMode;
    QLabel* m_labels[8];
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
