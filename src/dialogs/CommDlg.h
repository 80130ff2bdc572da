// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Serial Connection": opens the port, learns the receiver's kind, and moves the
// list to or from the receiver. The connection is a SerialSession; the dialog
// shows its state and starts what the buttons ask.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Database.h"
#include "core/lang/LanguageFile.h"
#include "serial/SerialSession.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class UserPrompt;

class CCommDlg : public QDialog {
    Q_OBJECT
public:
    using EncodedList = korvel::serial::SerialSession::EncodedList;
    using EncodeFn = korvel::serial::SerialSession::EncodeFn;
    using ReceivedFn = std::function<void(const std::vector<std::uint8_t>& image)>;

    // encode is called at Connect and at "PC -> Tarvio". onReceived is called on
    // the GUI thread after a completed receive, with the port closed, just before
    // the dialog closes; after any other ending the caller's data are untouched.
    CCommDlg(UserPrompt& prompt, EncodeFn encode, bool listTerrestrial, ReceivedFn onReceived,
             QWidget* parent = nullptr);

    // Takes the group boxes' titles and the buttons' texts from the language table.
    void setLanguage(const korvel::LanguageTable& table);

    bool imageReceived() const { return m_bImageReceived; }
    bool connected() const { return m_session.isOpen(); }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onConnectClicked();
    void onSendClicked();
    void onReceiveClicked();
    void onTransferEnded(bool received, const std::vector<std::uint8_t>& image);
    void setDirectionsEnabled(bool on);

    UserPrompt& m_prompt;
    bool m_listTerrestrial;
    ReceivedFn m_onReceived;
    korvel::serial::SerialSession m_session;

    bool m_bImageReceived = false;

    QGroupBox* m_portGroup;
    QGroupBox* m_statusGroup;
    QGroupBox* m_transferGroup;
    QComboBox* m_portCombo;
    QPushButton* m_connect;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_send;
    QPushButton* m_receive;
    QPushButton* m_cancel;
};
