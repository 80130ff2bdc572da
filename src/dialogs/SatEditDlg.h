#pragma once
// The satellite dialog: name, LNB type and frequency, DiSEqC, 22 kHz tone, 0/12 V
// switch, LNB power and search mode. Add mode when the name is empty at opening.
// Names are 8-bit text: one byte per character (Latin-1).

#include <QDialog>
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
    const korvel::SatEditValues& values() const { return m_Values; }
    // Takes the labels' and buttons' texts from the language table at once, and the
    // caption from the next setValues on.
    void setLanguage(const korvel::LanguageTable& table);

    // setValues, show modally through the prompt; on OK v takes the values read back.
    bool run(korvel::SatEditValues& v);

    void accept() override;

private:
    void lnbTypeChosen(int item);

    UserPrompt& m_Prompt;
    korvel::SatEditValues m_Values;
    korvel::LanguageTable m_Language;
    QLineEdit* m_pName;
    QComboBox* m_pLnbType;
    QLineEdit* m_pLnbFreq;
    QComboBox* m_pDiseqc;
    QComboBox* m_pTone22k;
    QComboBox* m_pSwitch012;
    QComboBox* m_pLnbPower;
    QComboBox* m_pSearchMode;
    QLabel* m_pLabels[8];
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
