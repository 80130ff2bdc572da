// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC's end of a serial connection for a window: the port, the protocol engine,
// its reader thread and the retransmission timer on the Qt event loop. The engine's
// requests arrive on the reader thread and come back through queued calls, so every
// signal is emitted on the session's own thread.

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/lang/LanguageFile.h"
#include "core/protocol/BlockTable.h"
#include "core/protocol/TransferEngine.h"
#include "serial/ReaderThread.h"
#include "serial/SerialPort.h"

namespace korvel::serial {

class SerialSession final : public QObject, private protocol::EngineHost {
    Q_OBJECT
public:
    struct EncodedList {
        std::vector<std::uint8_t> image;  // a fresh image of the whole database
        protocol::BlockCounts counts;
    };
    // Called on the session's thread when a connection opens (the list kept for a
    // transfer the receiver starts itself) and when sending starts.
    using EncodeFn = std::function<EncodedList()>;

    explicit SerialSession(EncodeFn encode, QObject* parent = nullptr);
    ~SerialSession() override;

    // Opens the device, wakes the receiver and asks for its kind. On failure
    // lastError() says why, in the session's language, and the session stays closed.
    bool open(const std::string& device);
    std::string lastError() const;
    // Ends the connection and any transfer; what its reader had queued is dropped.
    void close();
    bool isOpen() const { return m_open; }
    // The receiver has reported the terrestrial kind.
    bool boxTerrestrial() const { return m_engine.BoxTerrestrial(); }
    // The language of the retry note and of lastError() (English until set).
    void setLanguage(const LanguageTable& table) { m_language = table; }

    // Over an open connection: sends the list encoded now, or receives the receiver's.
    void startSending();
    void startReceiving();

signals:
    // The engine's status text. While a transfer waits on a frame it has sent again,
    // that text says "— retrying", until the next frame is handled.
    void statusChanged(const QString& text);
    void progressRangeChanged(int max);
    void progressChanged(int pos);
    // A transfer completed and the connection is closed; image is empty after a send.
    void transferEnded(bool received, const std::vector<std::uint8_t>& image);

private:
    void endTransfer(bool received, const std::vector<std::uint8_t>& image);

    void SetStatus(const char* text) override;
    void SetProgressRange(int max) override;
    void SetProgressPos(int pos) override;
    void ArmTimer(std::chrono::milliseconds period) override;
    void StopTimer() override;
    void TransferReceived(std::vector<std::uint8_t> image) override;
    void TransferSent() override;

    EncodeFn m_encode;
    SerialPort m_Port;
    protocol::TransferEngine m_engine;
    ReaderThread m_reader;
    QTimer m_timer;  // retransmission

    std::atomic<int> m_session{0};  // requests queued by a reader stopped since (connection or direction) are dropped
    bool m_open = false;
    bool m_transferring = false;  // a direction was chosen: retries show in the status
    LanguageTable m_language;
    QString m_status;           // the engine's last status text
};

}  // namespace korvel::serial
