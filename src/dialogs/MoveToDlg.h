#pragma once
// "Channel Move": asks for the channel number the selected channels move to.

#include <QDialog>
#include <cstdint>

#include "core/lang/LanguageFile.h"

class QLabel;
class QLineEdit;
class QPushButton;
class UserPrompt;

class CMoveToDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr std::uint32_t kMinNumber = 1;
    static constexpr std::uint32_t kMaxNumber = 5000;

    explicit CMoveToDlg(UserPrompt& prompt, QWidget* parent = nullptr);

    // The confirmed number; 0 until the dialog has been confirmed.
    std::uint32_t number() const { return m_nNumber; }
    // Takes the label's and buttons' texts and the caption from the language table.
    void setLanguage(const korvel::LanguageTable& table);

    void accept() override;

private:
    UserPrompt& m_Prompt;
    std::uint32_t m_nNumber = 0;
    QLabel* m_pLabel;
    QLineEdit* m_pEdit;
    QPushButton* m_pMove;
    QPushButton* m_pExit;
};
