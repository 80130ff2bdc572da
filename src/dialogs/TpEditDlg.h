// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transponder dialog: frequency, symbol rate, polarisation and FEC. It checks
// nothing itself; the command validates what it reads back.

#include <QDialog>
#include "core/charset/Charset.h"
#include "core/editing/EditValues.h"
#include "core/lang/LanguageFile.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UserPrompt;

class CTpEditDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTpEditDlg(UserPrompt& prompt, QWidget* parent = nullptr);

    // Fills the dialog (mode, satellite name for the caption, the four working values).
    void setValues(const korvel::TpEditValues& values);
    // The working values as the last OK read them back.
    const korvel::TpEditValues& values() const { return m_values; }
    // Takes the labels' and buttons' texts from the language table at once, and the
    // caption's prefix from the next setValues on.
    void setLanguage(const korvel::LanguageTable& table);
    // The set the satellite's name in the caption is shown in.
    void setCharset(const korvel::Charset& set) { m_charset = &set; }

    // setValues, show modally through the prompt; on OK v takes the values read back.
    bool run(korvel::TpEditValues& v);

    void accept() override;

private:
    UserPrompt& m_prompt;
    korvel::TpEditValues m_values;
    const korvel::Charset* m_charset = &korvel::DefaultCharset();
    korvel::LanguageTable m_language;
    QLineEdit* m_freq;
    QLineEdit* m_symbolRate;
    QComboBox* m_polar;
    QComboBox* m_fec;
    QLabel* m_labels[4];
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
