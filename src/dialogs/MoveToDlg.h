#pragma once
// "Channel Move": asks for the channel number the selected channels move to.

#include <QDialog>
#include <QStringList>
#include <cstdint>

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
    // Texts of a loaded language (slot table); an empty list keeps the built-in texts.
    void setLanguage(const QStringList& slotTexts);

    void accept() override;

private:
    UserPrompt& m_Prompt;
    std::uint32_t m_nNumber = 0;
    QLabel* m_pLabel;
    QLineEdit* m_pEdit;
    QPushButton* m_pMove;
    QPushButton* m_pExit;
};
