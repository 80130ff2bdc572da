#pragma once
// The channel dialog: name, video, audio and PCR PIDs, audio output and parental
// lock. One object lives as long as the view. Like its fields, the lock is part of
// that object: a click on "Lock" or "UnLock" sets it at once, so it carries over
// to the next use even from a cancelled showing.

#include <QDialog>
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
    const korvel::ChEditValues& values() const { return m_Values; }
    // Takes the labels' and buttons' texts from the language table.
    void setLanguage(const korvel::LanguageTable& table);

    // setValues, show modally through the prompt; on OK v takes the values read
    // back, on Cancel only the lock as last clicked.
    bool run(korvel::ChEditValues& v);

    void accept() override;

private:
    UserPrompt& m_Prompt;
    korvel::ChEditValues m_Values;
    QLineEdit* m_pName;
    QLineEdit* m_pVideoPid;
    QLineEdit* m_pAudioPid;
    QLineEdit* m_pPcrPid;
    QComboBox* m_pAudioOutput;
    QRadioButton* m_pLock;
    QRadioButton* m_pUnlock;
    QLabel* m_pLabels[6];
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
