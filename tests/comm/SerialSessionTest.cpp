// SPDX-License-Identifier: GPL-3.0-or-later
// The serial session on its own, against an in-process receiver on a pseudo-terminal:
// what a window sees of a connection, and on which thread it sees it.
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

#include "PtyPair.h"
#include "PtyReceiver.h"
#include "QtTestRegistry.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "serial/SerialSession.h"

using namespace korvel;
using korvel::serial::SerialSession;
using korvel::serial::testing::ExpectedAfterTransfer;
using korvel::serial::testing::PtyPair;
using korvel::serial::testing::Receiver;

// Uses SerialSession without a window, with the test connected straight to its signals. One test
// covers a port that cannot be opened; the other runs a whole transfer in each direction against a
// Receiver and records what was signalled, on which thread and in what state.
class SerialSessionTest : public QObject {
    Q_OBJECT

private slots:
    void failedOpenStaysClosedAndSaysWhy() {
        int encodes = 0;
        SerialSession session([&encodes] {
            ++encodes;
            return SerialSession::EncodedList{};
        });
        QSignalSpy status(&session, &SerialSession::statusChanged);
        QVERIFY(!session.open("/dev/ttyUSB-korvel-none"));
        QVERIFY(!session.isOpen());
        QVERIFY2(session.lastError().find("no such device") != std::string::npos, session.lastError().c_str());
        // The list is asked for only once the port is open, so a failed open must not cost an
        // encoding.
        QCOMPARE(encodes, 0);
        QCOMPARE(status.count(), 0);  // the window words the reason itself
    }

    // The engine runs on the reader's thread; every signal still comes on the
    // session's own, and the end of a transfer comes once, with the port closed.
    void completedTransferSignalsOnTheSessionsThread_data() {
        QTest::addColumn<bool>("receiving");
        QTest::newRow("receive") << true;
        QTest::newRow("send") << false;
    }
    void completedTransferSignalsOnTheSessionsThread() {
        QFETCH(bool, receiving);
        PtyPair pty;
        auto db = std::make_unique<Database>();
        MakeDemoModel(*db);
        const SerialSession::EncodedList list{EncodeImage(*db), protocol::CountsOf(*db)};
        // For a send the box is given no list of its own, so what it holds afterwards can only
        // have come from the session.
        Receiver box(pty, protocol::kBoxSatellite, receiving ? &list : nullptr);
        SerialSession session([&list] { return list; });

        int shown = 0;
        int foreignThread = 0;
        // The test object and the session are created on the same thread, so thread() is the one
        // the signals must arrive on.
        const auto seen = [&] {
            ++shown;
            if (QThread::currentThread() != thread()) ++foreignThread;
        };
        // A direct connection runs the slot on whichever thread emits. A queued one would move the
        // call to the session's thread and hide a signal emitted from the reader's.
        connect(&session, &SerialSession::statusChanged, &session, seen, Qt::DirectConnection);
        connect(&session, &SerialSession::progressRangeChanged, &session, seen, Qt::DirectConnection);
        connect(&session, &SerialSession::progressChanged, &session, seen, Qt::DirectConnection);
        int ends = 0;
        bool openAtEnd = true;
        bool receivedAtEnd = false;
        std::vector<std::uint8_t> image;
        connect(
            &session, &SerialSession::transferEnded, &session,
            [&](bool received, const std::vector<std::uint8_t>& img) {
                seen();
                ++ends;
                // Asked inside the slot, so it shows that the port is already closed when the
                // signal is emitted, not merely soon afterwards.
                openAtEnd = session.isOpen();
                receivedAtEnd = received;
                image = img;
            },
            Qt::DirectConnection);

        QVERIFY2(session.open(pty.path), session.lastError().c_str());
        if (receiving) session.startReceiving();
        else session.startSending();
        QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 30000);
        // Gives a second end signal time to arrive before the count is checked again.
        QTest::qWait(200);
        QCOMPARE(ends, 1);
        QVERIFY(!openAtEnd);
        QVERIFY(!session.isOpen());
        QCOMPARE(receivedAtEnd, receiving);
        // Without enough signals seen, a foreignThread count of 0 would prove nothing.
        QVERIFY(shown > 3);
        QCOMPARE(foreignThread, 0);
        if (receiving) {
            QVERIFY(image == ExpectedAfterTransfer(list));
        } else {
            QVERIFY(image.empty());
            QTRY_VERIFY_WITH_TIMEOUT([&] { std::lock_guard lock(box.m); return box.received.has_value(); }(), 5000);
            // The received image belongs to the Receiver's reader thread, so it is compared under
            // the lock.
            std::lock_guard lock(box.m);
            QVERIFY(*box.received == ExpectedAfterTransfer(list));
        }
    }
};

static RegisterQtTest<SerialSessionTest> g_Register;
#include "SerialSessionTest.moc"
