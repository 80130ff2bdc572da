#pragma once
// "Serial Connection": opens the port, learns the receiver's kind, and moves the
// list to or from the receiver. Owns the port, the protocol engine and its reader
// thread; the engine's requests reach the controls through queued calls.

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Database.h"
#include "core/lang/LanguageFile.h"
#include "core/protocol/BlockTable.h"
#include "core/protocol/TransferEngine.h"
#include "serial/ReaderThread.h"
#include "serial/SerialPort.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class UserPrompt;

class CCommDlg : public QDialog, private korvel::protocol::EngineHost {
    Q_OBJECT
public:
    struct EncodedList {
        std::vector<std::uint8_t> image;  // a fresh image of the whole database
        korvel::protocol::BlockCounts counts;
    };
    using EncodeFn = std::function<EncodedList()>;
    using ReceivedFn = std::function<void(const std::vector<std::uint8_t>& image)>;

    // encode is called at Connect and at "PC -> Tarvio". onReceived is called on
    // the GUI thread after a completed receive, with the port closed, just before
    // the dialog closes; after any other ending the caller's data are untouched.
    CCommDlg(UserPrompt& prompt, EncodeFn encode, bool listTerrestrial, ReceivedFn onReceived,
             QWidget* parent = nullptr);
    ~CCommDlg() override;

    // Encodes the model into a fresh image, as every path that sends the database out does.
    static EncodedList EncodeModel(korvel::Database& db);

    // Takes the group boxes' titles and the buttons' texts from the language table.
    void setLanguage(const korvel::LanguageTable& table);

    bool imageReceived() const { return m_bImageReceived; }
    bool connected() const { return m_bConnected; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onConnectClicked();
    void onSendClicked();
    void onReceiveClicked();
    void onTransferEnded(bool received, std::vector<std::uint8_t> image);
    void setDirectionsEnabled(bool on);
    void shutDown();

    void SetStatus(const char* text) override;
    void SetProgressRange(int max) override;
    void SetProgressPos(int pos) override;
    void ArmTimer(std::chrono::milliseconds period) override;
    void StopTimer() override;
    void TransferReceived(std::vector<std::uint8_t> image) override;
    void TransferSent() override;

    UserPrompt& m_Prompt;
    EncodeFn m_Encode;
    bool m_bListTerrestrial;
    ReceivedFn m_OnReceived;

    korvel::serial::SerialPort m_Port;
    korvel::protocol::TransferEngine m_Engine;
    korvel::serial::ReaderThread m_Reader;
    QTimer m_Timer;  // retransmission

    std::atomic<int> m_nSession{0};  // requests queued by a reader stopped since (connection or direction) are dropped
    int m_nPort = 0;
    bool m_bConnected = false;
    bool m_bImageReceived = false;
    bool m_bEnded = false;
    bool m_bTransferring = false;  // a direction was chosen: retries show on the status line
    QString m_strStatus;           // the engine's last status text

    QGroupBox* m_pPortGroup;
    QGroupBox* m_pStatusGroup;
    QGroupBox* m_pTransferGroup;
    QComboBox* m_pPortCombo;
    QPushButton* m_pConnect;
    QLabel* m_pStatus;
    QProgressBar* m_pProgress;
    QPushButton* m_pSend;
    QPushButton* m_pReceive;
    QPushButton* m_pCancel;
};
