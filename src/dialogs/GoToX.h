#pragma once
// "Go to Line": asks for the channel number to select. It has no default button;
// Enter confirms as "Go" does.

#include <QDialog>
#include <cstdint>

#include "core/lang/LanguageFile.h"

class QLabel;
class QLineEdit;
class QPushButton;
class UserPrompt;

class CGoToX : public QDialog {
    Q_OBJECT
public:
    static constexpr std::uint32_t kMinNumber = 1;
    static constexpr std::uint32_t kMaxNumber = 5000;

    explicit CGoToX(UserPrompt& prompt, QWidget* parent = nullptr);

    // The confirmed line number; 0 until the dialog has been confirmed.
    std::uint32_t number() const { return m_nNumber; }
    // Takes the label's and buttons' texts and the caption from the language table.
    void setLanguage(const korvel::LanguageTable& table);

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    UserPrompt& m_Prompt;
    std::uint32_t m_nNumber = 0;
    QLabel* m_pLabel;
    QLineEdit* m_pEdit;
    QPushButton* m_pGo;
    QPushButton* m_pExit;
};
