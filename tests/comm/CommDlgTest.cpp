// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "PtyPair.h"
#include "PtyReceiver.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/protocol/BlockTable.h"
#include "dialogs/CommDlg.h"
#include "dialogs/RememberedSettings.h"
#include "serial/TransferSession.h"

using namespace korvel;
using korvel::serial::testing::ExpectedAfterTransfer;
using korvel::serial::testing::PtyPair;
using korvel::serial::testing::Receiver;

namespace {

// Upper limit for a whole transfer. The QTRY macros stop waiting as soon as their condition holds,
// so the full 30 s pass only when a test fails.
constexpr int kTransferMs = 30000;

// Finds a descendant by object name and type. The callers use the result without a null check, so
// the name and T must both match a widget the dialog really has.
template <typename T>
T* Child(QWidget& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
}

// Image and counts must come from the same state of db, because ExpectedAfterTransfer uses the
// counts to decide how much of each block in the image is compared.
CCommDlg::EncodedList EncodeForTransfer(const Database& db) { return {EncodeImage(db), protocol::CountsOf(db)}; }

}  // namespace

// Drives the serial dialog through its real widgets and checks the button states, the status line
// and the image callback. Each test builds a Harness, whose dialog opens a pseudo-terminal path.
// The far end of that line is either a Receiver answering on its own reader thread or the test
// itself reading raw bytes. A Receiver's answerLimit decides where the line goes silent, which is
// how stalls and broken-off transfers are produced on purpose. Replies reach the dialog through
// the event loop, so the tests wait with QTRY macros or qWait.
class CommDlgTest : public QObject {
    Q_OBJECT

    struct Harness {
        // The terrestrialList flag does two things that belong together: it names the first
        // satellite TERRESTRIAL in the model and is handed to the dialog as its own argument. The
        // starting view is encoded directly rather than through the dialog's callback, so it does
        // not count in encodes.
        explicit Harness(bool terrestrialList = false, bool maxModel = false) {
            if (maxModel) MakeMaxModel(*db);
            else MakeDemoModel(*db);
            if (terrestrialList) SetName(db->m_Sat[0].name, "TERRESTRIAL");
            view = EncodeForTransfer(*db).image;
            // Both callbacks capture this, so a Harness has to stay where it was built. The first
            // one encodes db at the moment it is called, which lets a test change the model after
            // construction and still have the dialog send the new state.
            dlg = std::make_unique<CCommDlg>(
                prompt, [this] { ++encodes; return EncodeForTransfer(*db); }, terrestrialList,
                [this](const std::vector<std::uint8_t>& img) {
                    view = img;
                    ++callbacks;
                });
            dlg->show();
        }
        // Puts the path in as if typed, then presses the button. The same button also disconnects,
        // so call this only while the dialog is not connected.
        void Connect(const QString& device) {
            Child<QComboBox>(*dlg, "portCombo")->setEditText(device);
            Click("connectButton");
        }
        // Sends a real press and release to the widget. A disabled button does not react to them,
        // so the dialog must already be in a state that allows the action.
        void Click(const char* name) { QTest::mouseClick(Child<QPushButton>(*dlg, name), Qt::LeftButton); }
        QString Status() { return Child<QLabel>(*dlg, "statusLine")->text(); }
        // True only when both buttons are enabled. A false result therefore means that at least
        // one is disabled, not necessarily both.
        bool DirectionsEnabled() {
            return Child<QPushButton>(*dlg, "sendButton")->isEnabled() &&
                   Child<QPushButton>(*dlg, "receiveButton")->isEnabled();
        }

        std::unique_ptr<Database> db = std::make_unique<Database>();
        ScriptedPrompt prompt;
        std::vector<std::uint8_t> view;  // stands for the view's image
        // Counts how often the dialog handed over a received image; it has to stay 0 for a send
        // and for a transfer that was broken off.
        int callbacks = 0;
        // Counts the dialog's requests for an encoded list. Connect makes one and a send that
        // really starts makes a second, so a count still at 1 after pressing Send shows the send
        // was refused before encoding.
        int encodes = 0;
        // Declared last so that it is destroyed first, while the model, the prompt and the
        // counters its callbacks use still exist.
        std::unique_ptr<CCommDlg> dlg;
    };

    QTemporaryDir m_settingsDir;  // the remembered port goes here, never into the user's settings

private slots:
    // The paths must be set before the first QSettings object is created. If the directory is not
    // valid, the failure here makes QtTest skip the test functions, so none of them runs against
    // the real settings.
    void initTestCase() {
        QVERIFY(m_settingsDir.isValid());
        // Both formats are redirected, so the test does not depend on which one the dialog's
        // settings use.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    }

    void startsDisconnected() {
        Harness h;
        QCOMPARE(h.dlg->windowTitle(), QStringLiteral("Serial Connection"));
        QCOMPARE(Child<QPushButton>(*h.dlg, "connectButton")->text(), QStringLiteral("Connect"));
        QCOMPARE(Child<QPushButton>(*h.dlg, "sendButton")->text(), QStringLiteral("PC -> Tarvio"));
        QCOMPARE(Child<QPushButton>(*h.dlg, "receiveButton")->text(), QStringLiteral("Tarvio -> PC"));
        QCOMPARE(Child<QPushButton>(*h.dlg, "cancelButton")->text(), QStringLiteral("Cancel"));
        QVERIFY(Child<QComboBox>(*h.dlg, "portCombo")->isEditable());
        QVERIFY(!Child<QPushButton>(*h.dlg, "sendButton")->isEnabled());
        QVERIFY(!Child<QPushButton>(*h.dlg, "receiveButton")->isEnabled());
        QVERIFY(!h.dlg->connected());
    }

    void failedConnectSaysWhyOnTheStatusLine_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QStringLiteral("/dev/ttyUSB-korvel-none") << QStringLiteral("no such device");
        // The device is left empty here because the pseudo-terminal's path is known only at run
        // time. The test takes that as the sign to open the port itself first.
        QTest::newRow("in use") << QString() << QStringLiteral("in use by another program");
        // A single blank stands for no selection, because an empty device already marks the row
        // above.
        QTest::newRow("empty") << QStringLiteral(" ") << QStringLiteral("no port selected");
    }
    void failedConnectSaysWhyOnTheStatusLine() {
        QFETCH(QString, device);
        QFETCH(QString, reason);
        PtyPair pty;
        serial::SerialPort holder;
        // The holder is declared before the Harness and so keeps the port open for the dialog's
        // whole life.
        if (device.isEmpty()) {
            QVERIFY(holder.open(pty.path));
            device = QString::fromStdString(pty.path);
        }
        Harness h;
        h.Connect(device);
        QVERIFY2(h.Status().contains(reason), qPrintable(h.Status()));
        // The reason goes to the status line alone; a failed connect must not raise a message box
        // as well.
        QVERIFY(h.prompt.messages.isEmpty());
        QVERIFY(!h.dlg->connected());
        QVERIFY(!h.DirectionsEnabled());
        QCOMPARE(Child<QPushButton>(*h.dlg, "connectButton")->text(), QStringLiteral("Connect"));
    }

    void connectWakesTheReceiverAndDisconnectReleasesThePort() {
        PtyPair pty;
        Harness h;
        h.Connect(QString::fromStdString(pty.path));
        QVERIFY(h.dlg->connected());
        QVERIFY(h.DirectionsEnabled());
        QCOMPARE(Child<QPushButton>(*h.dlg, "connectButton")->text(), QStringLiteral("DisConnect"));
        // Connecting already encodes the list once, before a direction is chosen.
        QCOMPARE(h.encodes, 1);
        // Connecting puts 13 bytes on the line: a single 0x13, then twelve bytes that begin 0x12,
        // 0x13, 0x14. The 12-byte frame that typeCheck expects after Send begins the same way, but
        // has 2 where this one has 0.
        const auto wire = pty.Receive(13, 1000);
        const std::vector<std::uint8_t> expected{0x13, 0x12, 0x13, 0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QVERIFY(wire == expected);

        h.Click("connectButton");
        QVERIFY(!h.dlg->connected());
        QVERIFY(!h.DirectionsEnabled());
        QCOMPARE(Child<QPushButton>(*h.dlg, "connectButton")->text(), QStringLiteral("Connect"));
        // A port that is held refuses a second open, as the "in use" row above shows, so a
        // successful open here proves the dialog let go of it.
        serial::SerialPort other;
        QVERIFY2(other.open(pty.path), other.lastError().c_str());
    }

    // Pairs the kind of list with the type the box reports, 37 for satellite and 36 for
    // terrestrial. The message is compared character for character, and an empty one means the
    // send must go ahead.
    void typeCheck_data() {
        QTest::addColumn<bool>("terrestrialList");
        QTest::addColumn<int>("report");  // 0: the receiver never answers
        QTest::addColumn<QString>("message");
        const QString toTerrestrial = QStringLiteral("List File for Q340/Q380/Q300.. but your box is QX340");
        const QString toSatellite = QStringLiteral("List File for QX340.. buf your box is Q340/Q380/Q300");
        QTest::newRow("satellite list, satellite box") << false << 37 << QString();
        QTest::newRow("satellite list, terrestrial box") << false << 36 << toTerrestrial;
        QTest::newRow("terrestrial list, terrestrial box") << true << 36 << QString();
        QTest::newRow("terrestrial list, satellite box") << true << 37 << toSatellite;
        // Without a report the box is treated as a satellite box: the terrestrial list is refused
        // here, while the satellite list in the next row is sent.
        QTest::newRow("terrestrial list, no report yet") << true << 0 << toSatellite;
        QTest::newRow("satellite list, no report yet") << false << 0 << QString();
    }
    void typeCheck() {
        QFETCH(bool, terrestrialList);
        QFETCH(int, report);
        QFETCH(QString, message);
        PtyPair pty;
        Harness h(terrestrialList);
        std::unique_ptr<Receiver> box;
        // A Receiver exists only when a report is wanted. With report 0 the test reads the line
        // itself, and a Receiver would take those bytes away from it.
        if (report) {
            box = std::make_unique<Receiver>(pty, static_cast<std::uint8_t>(report));
            box->answerLimit = 1;  // the type report only
        }
        h.Connect(QString::fromStdString(pty.path));
        // The frame is counted when it arrives, before the answer goes out. A count of 1 therefore
        // does not yet mean that the dialog has the report, hence the short wait that follows.
        if (report) QTRY_VERIFY_WITH_TIMEOUT(box->frames.load() >= 1, 5000);
        QTest::qWait(50);  // the report's way back
        // Takes the 13 bytes sent at Connect off the line, so that the 12 bytes read below start
        // exactly at the frame that Send produces.
        if (!report) pty.Receive(13, 300);
        h.Click("sendButton");
        if (message.isEmpty()) {
            QVERIFY(h.prompt.messages.isEmpty());
            QVERIFY(!h.DirectionsEnabled());
            // With answerLimit 1 the second frame is still counted but gets no answer, because the
            // filter increments frames before comparing. The transfer stays open and the direction
            // buttons stay disabled.
            if (report) QTRY_VERIFY_WITH_TIMEOUT(box->frames.load() >= 2, 5000);  // the offer of block 0
            else QVERIFY(pty.Receive(12, 1000) == std::vector<std::uint8_t>({0x12, 0x13, 0x14, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
        } else {
            QCOMPARE(h.prompt.messages.size(), 1);
            QCOMPARE(h.prompt.messages[0].text, message);
            QCOMPARE(h.prompt.messages[0].caption, QStringLiteral("Quendro"));
            // A refused send must leave the connection usable, so that the user can still choose
            // the other direction.
            QVERIFY(h.DirectionsEnabled());  // connected and idle
            QCOMPARE(h.encodes, 1);         // nothing encoded, nothing sent
        }
    }

    // A type report handled just before a direction button must not stretch the
    // first retransmission of the opening frame from 2 s to 5 s.
    void openingFrameIsRepeatedAfterTwoSecondsEvenRightAfterAReport_data() {
        QTest::addColumn<bool>("receiving");
        QTest::newRow("receive") << true;
        QTest::newRow("send") << false;
    }
    void openingFrameIsRepeatedAfterTwoSecondsEvenRightAfterAReport() {
        QFETCH(bool, receiving);
        PtyPair pty;
        Receiver box(pty);
        // The Receiver's reader already runs at this point, but no frame can arrive before
        // Connect, so the limit is in force in time.
        box.answerLimit = 1;  // the type report only
        Harness h;
        h.Connect(QString::fromStdString(pty.path));
        QTRY_VERIFY_WITH_TIMEOUT(box.frames.load() >= 1, 5000);
        // The report arrives and is handled while the GUI thread is busy; the button
        // is pressed before the GUI thread has seen what the report asked of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The sleep above does not run the event loop, so whatever the reader thread has queued
        // for the GUI thread is still pending here. Replacing it with qWait would deliver that
        // first and lose the case under test.
        Child<QPushButton>(*h.dlg, receiving ? "receiveButton" : "sendButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(box.frames.load() >= 2, 1000);
        // Frame 1 was the query and frame 2 the opening frame. Within 3.2 s a repeat after 2 s
        // brings the count to 3, while a first repeat after 5 s would leave it at 2. A count of 4
        // would mean the frame was repeated too often.
        QTest::qWait(3200);
        QCOMPARE(box.frames.load(), 3);
    }

    // The box serves the maximum model while the Harness starts with the demo model, so the view
    // can match only if the received image was really handed over.
    void completedReceiveHandsTheImageOver() {
        PtyPair pty;
        auto served = std::make_unique<Database>();
        MakeMaxModel(*served);
        const auto list = EncodeForTransfer(*served);
        Receiver box(pty, protocol::kBoxSatellite, &list);
        Harness h;
        QSignalSpy accepted(h.dlg.get(), &QDialog::accepted);
        h.Connect(QString::fromStdString(pty.path));
        h.Click("receiveButton");
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, kTransferMs);
        QCOMPARE(h.callbacks, 1);
        QVERIFY(h.dlg->imageReceived());
        // Compared with the expected image rather than list.image, since only the used length of
        // each block travels and the rest is empty at the other end.
        QVERIFY(h.view == ExpectedAfterTransfer(list));
        QVERIFY(!h.dlg->connected());
        QCOMPARE(h.dlg->result(), int(QDialog::Accepted));
    }

    void completedSendLeavesTheViewAlone() {
        PtyPair pty;
        Receiver box(pty);
        Harness h;
        const auto before = h.view;
        QSignalSpy accepted(h.dlg.get(), &QDialog::accepted);
        h.Connect(QString::fromStdString(pty.path));
        h.Click("sendButton");
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, kTransferMs);
        QCOMPARE(h.callbacks, 0);
        QVERIFY(!h.dlg->imageReceived());
        QVERIFY(h.view == before);
        // The receiver keeps the list once it has acknowledged it.
        QTRY_VERIFY_WITH_TIMEOUT([&] { std::lock_guard lock(box.m); return box.received.has_value(); }(), 5000);
        // The image is written on the Receiver's reader thread. The wait above locks only for each
        // look, so the reader can get in between; this lock covers the comparison and is released
        // before the Receiver is destroyed.
        std::lock_guard lock(box.m);
        QVERIFY(*box.received == ExpectedAfterTransfer(EncodeForTransfer(*h.db)));
        QCOMPARE(h.encodes, 2);  // at Connect and at the button
    }

    // Crosses both directions with both ways of breaking off. The status texts differ between the
    // directions in wording and in capitals, and are compared exactly.
    void breakingOffLeavesTheViewUnchanged_data() {
        QTest::addColumn<bool>("receiving");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("status");
        QTest::newRow("receive, Cancel") << true << true << QStringLiteral("Service 1/2");
        QTest::newRow("receive, DisConnect") << true << false << QStringLiteral("Service 1/2");
        QTest::newRow("send, Cancel") << false << true << QStringLiteral("SERVICE 1/2 Sending...");
        QTest::newRow("send, DisConnect") << false << false << QStringLiteral("SERVICE 1/2 Sending...");
    }
    void breakingOffLeavesTheViewUnchanged() {
        QFETCH(bool, receiving);
        QFETCH(bool, cancel);
        QFETCH(QString, status);
        PtyPair pty;
        auto served = std::make_unique<Database>();
        MakeMaxModel(*served);
        const auto list = EncodeForTransfer(*served);
        Receiver box(pty, protocol::kBoxSatellite, &list);
        // After 30 answered frames the box goes silent, so the transfer hangs in the middle
        // instead of finishing before the test can break it off. The maximum model on both sides
        // makes the lists long enough for that.
        box.answerLimit = 30;
        Harness h(false, true);
        const auto before = h.view;
        QSignalSpy accepted(h.dlg.get(), &QDialog::accepted);
        h.Connect(QString::fromStdString(pty.path));
        h.Click(receiving ? "receiveButton" : "sendButton");
        // More than 30 frames means that at least one has gone unanswered, so the stall has begun.
        // Status and progress follow through the event loop and are waited for separately.
        QTRY_VERIFY_WITH_TIMEOUT(box.frames.load() > 30, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(h.Status(), status, 5000);
        auto* progress = Child<QProgressBar>(*h.dlg, "progress");
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 10, 5000);
        QCOMPARE(progress->maximum(), 384);

        // Cancel closes the dialog with Rejected. DisConnect only drops the line and leaves the
        // dialog open for another attempt.
        if (cancel) {
            h.Click("cancelButton");
            QVERIFY(!h.dlg->isVisible());
            QCOMPARE(h.dlg->result(), int(QDialog::Rejected));
        } else {
            h.Click("connectButton");
            QVERIFY(!h.DirectionsEnabled());
            QVERIFY(h.dlg->isVisible());
        }
        // Runs the event loop for a moment, so that a completion still queued from the reader
        // thread would show up in the checks below.
        QTest::qWait(100);
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(h.callbacks, 0);
        QVERIFY(!h.dlg->imageReceived());
        QVERIFY(h.view == before);
        QVERIFY(!h.dlg->connected());
        serial::SerialPort other;
        QVERIFY2(other.open(pty.path), other.lastError().c_str());
        // The path must be free again, because the DisConnect case connects to it once more.
        other.close();
        if (cancel) return;

        // Connected again, a new receive starts at block 0 and completes. The
        // receiver took part of the list it was being sent; give it back its own.
        box.session->StopReader();
        // The engine works on the reader thread, so it is touched only between StopReader and
        // StartReader.
        box.session->engine().PrepareSend(list.image, list.counts);
        // The frame counter is not reset and already stands above 30, so the limit has to be
        // raised for the box to answer again.
        box.answerLimit = 1 << 30;
        box.session->StartReader();
        h.Connect(QString::fromStdString(pty.path));
        h.Click("receiveButton");
        // The spy has watched the same dialog since before the break, so a count of 1 also
        // confirms that the first attempt never ended as accepted.
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, kTransferMs);
        QVERIFY(h.view == ExpectedAfterTransfer(list));
    }

    // A block of length 0 has no chunks; when the receiver stops answering there,
    // the progress bar stands still like the status line (no busy animation).
    void progressStandsStillOnAStalledEmptyBlock_data() {
        QTest::addColumn<bool>("receiving");
        QTest::addColumn<QString>("status");
        QTest::newRow("receive") << true << QStringLiteral("Service 1/2");
        QTest::newRow("send") << false << QStringLiteral("SERVICE 1/2 Sending...");
    }
    void progressStandsStillOnAStalledEmptyBlock() {
        QFETCH(bool, receiving);
        QFETCH(QString, status);
        PtyPair pty;
        // A model that was never filled makes the list the box serves empty; ClearModel below does
        // the same for the list the dialog sends.
        auto empty = std::make_unique<Database>();
        const auto list = EncodeForTransfer(*empty);
        Receiver box(pty, protocol::kBoxSatellite, &list);
        box.answerLimit = 2;  // Query and the opening frame; the first chunk frame goes unanswered
        Harness h;
        // This has to happen before Connect, since the dialog encodes the model there and again at
        // Send.
        ClearModel(*h.db);
        h.Connect(QString::fromStdString(pty.path));
        h.Click(receiving ? "receiveButton" : "sendButton");
        QTRY_VERIFY_WITH_TIMEOUT(box.frames.load() > 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(h.Status(), status, 5000);
        QTest::qWait(50);
        auto* progress = Child<QProgressBar>(*h.dlg, "progress");
        // QProgressBar shows its busy animation when minimum and maximum are both 0, so the range
        // must stay non-empty even for a block without chunks.
        QVERIFY2(progress->maximum() > progress->minimum(), qPrintable(QString::number(progress->maximum())));
    }

    void enterAndEscapeEndTheDialogLikeCancel_data() {
        QTest::addColumn<int>("key");
        // the key goes to the port list's text field; Enter there completes the typed
        // path instead (SerialDialogLayoutTest)
        QTest::addColumn<bool>("inPortList");
        QTest::newRow("Enter") << int(Qt::Key_Return) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("Escape in the port list") << int(Qt::Key_Escape) << true;
    }
    void enterAndEscapeEndTheDialogLikeCancel() {
        QFETCH(int, key);
        QFETCH(bool, inPortList);
        PtyPair pty;
        Harness h;
        h.Connect(QString::fromStdString(pty.path));
        // Escape sent to the text field has to find its way up to the dialog, which is a different
        // path from a key sent to the dialog itself.
        QWidget* target = inPortList ? static_cast<QWidget*>(Child<QComboBox>(*h.dlg, "portCombo")->lineEdit())
                                     : h.dlg.get();
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        QVERIFY(!h.dlg->isVisible());
        QCOMPARE(h.dlg->result(), int(QDialog::Rejected));
        QVERIFY(!h.dlg->connected());
        serial::SerialPort other;
        QVERIFY(other.open(pty.path));
    }

    // A transfer that stalls shows its retries on the status line until an answer comes.
    void stalledTransferShowsItsRetries() {
        // The order matters: the plain status must appear first, then the one with the retry note,
        // and only then is the box allowed to answer again.
        PtyPair pty;
        auto served = std::make_unique<Database>();
        MakeDemoModel(*served);
        const auto list = EncodeForTransfer(*served);
        Receiver box(pty, protocol::kBoxSatellite, &list);
        box.answerLimit = 2;  // the type report and the first chunk; then silence
        Harness h;
        h.Connect(QString::fromStdString(pty.path));
        h.Click("receiveButton");
        QTRY_COMPARE_WITH_TIMEOUT(h.Status(), QStringLiteral("Service 1/2"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(h.Status(), QStringLiteral("Service 1/2 \u2014 retrying"), 7000);
        // The reader thread reads this limit while it is being changed, which works because it is
        // atomic. The next repeated frame is then answered and the transfer moves on.
        box.answerLimit = 1 << 30;
        QTRY_VERIFY_WITH_TIMEOUT(!h.Status().contains(QStringLiteral("retrying")), 7000);
    }

    // The port last opened is offered the next time; a failed open is not remembered.
    void lastOpenedPortIsOfferedAgain() {
        PtyPair pty;
        const QString path = QString::fromStdString(pty.path);
        {
            // The inner scope destroys the first dialog, so the next one can know the port only
            // from the stored settings.
            Harness h;
            h.Connect(path);
            QVERIFY(h.dlg->connected());
        }
        Harness h;
        // The pseudo-terminal is still alive here and its path exists; a remembered path that no
        // longer exists is not offered, as the next test shows.
        QCOMPARE(Child<QComboBox>(*h.dlg, "portCombo")->currentText(), path);
        h.Connect(QStringLiteral("/dev/ttyUSB-korvel-none"));
        QVERIFY(!h.dlg->connected());
        Harness again;
        QCOMPARE(Child<QComboBox>(*again.dlg, "portCombo")->currentText(), path);
    }

    void rememberedPortThatIsGoneIsNotOffered() {
        const QString gone = m_settingsDir.filePath(QStringLiteral("ttyUSB-unplugged"));
        // An ordinary file is enough to stand for the device, because the path is only offered
        // here and never opened as a port.
        QFile device(gone);
        QVERIFY(device.open(QIODevice::WriteOnly));
        device.close();
        settings::RememberSerialPort(gone);
        {
            // Shows first that the path is offered while the file exists. Without this step, the
            // check after the removal would also pass if nothing had been remembered.
            Harness h;
            QCOMPARE(Child<QComboBox>(*h.dlg, "portCombo")->currentText(), gone);
        }
        QVERIFY(QFile::remove(gone));
        Harness h;
        QVERIFY(Child<QComboBox>(*h.dlg, "portCombo")->currentText() != gone);
    }

    void languageTextsAtStartThenEnglishConnectTexts() {
        korvel::LanguageTable slotTexts;
        const char* const texts[] = {"Port", "Zustand", "Daten", "Verbinden", "Senden", "Holen", "Abbruch"};
        // Fills slots 68 to 74 in the order of the array: "Port" goes to 68, "Verbinden" to 71 and
        // "Abbruch" to 74.
        for (int i = 0; i < 7; ++i) slotTexts.fill(68 + i, texts[i], 68 + i);
        PtyPair pty;
        Harness h;
        h.dlg->setLanguage(slotTexts);
        QCOMPARE(h.dlg->findChildren<QGroupBox*>().at(0)->title(), QStringLiteral("Port"));
        QCOMPARE(Child<QPushButton>(*h.dlg, "connectButton")->text(), QStringLiteral("Verbinden"));
        QCOMPARE(Child<QPushButton>(*h.dlg, "sendButton")->text(), QStringLiteral("Senden"));
        QCOMPARE(Child<QPushButton>(*h.dlg, "cancelButton")->text(), QStringLiteral("Abbruch"));
        h.Connect(QString::fromStdString(pty.path));
        // From the first connect on, the button's text no longer comes from the language table:
        // "Verbinden" turns into "DisConnect" and then "Connect", not back into "Verbinden".
        QCOMPARE(Child<QPushButton>(*h.dlg, "connectButton")->text(), QStringLiteral("DisConnect"));
        h.Click("connectButton");
        QCOMPARE(Child<QPushButton>(*h.dlg, "connectButton")->text(), QStringLiteral("Connect"));
    }
};

// Static linkage keeps the name local to this source, so other test sources can use the same one.
static RegisterQtTest<CommDlgTest> g_Register;
#include "CommDlgTest.moc"
