// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two dialogs that ask for one channel number: "Channel Move" (the number the
// selected channels move to) and "Go to Line" (the channel to select). They differ
// only by the texts, object names, language slots and how Enter confirms.

#include <QDialog>
#include <cstdint>

#include "core/lang/LanguageFile.h"

class QLabel;
class QLineEdit;
class QPushButton;
class UserPrompt;

class NumberEntryDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { MoveTo, GoTo };
    struct Variant;

    NumberEntryDialog(Kind kind, UserPrompt& prompt, QWidget* parent = nullptr);

    // The confirmed number; 0 until the dialog has been confirmed.
    std::uint32_t number() const { return m_number; }
    // Takes the label's and buttons' texts and the caption from the language table.
    void setLanguage(const korvel::LanguageTable& table);

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const Variant& m_variant;
    UserPrompt& m_prompt;
    std::uint32_t m_number = 0;
    QLabel* m_label;
    QLineEdit* m_edit;
    QPushButton* m_confirm;
    QPushButton* m_exit;
};
