// SPDX-License-Identifier: GPL-3.0-or-later
// The serial dialog's layout under a long status line, and Enter in its port box.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "DialogTestHelpers.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "core/ImageCodec.h"
#include "core/protocol/BlockTable.h"
#include "dialogs/CommDlg.h"

namespace {

// Checks that the serial dialog makes room for a status line that wraps, and what Enter does
// depending on where the focus is. MakeDialog builds the dialog around an empty database; a test
// shows it, waits until the window is exposed, because sizes mean little before that, and then
// reaches the controls by object name. No serial hardware is needed, since the connection attempts
// go to a missing path or to a plain file.
const char* const kLongPath = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

// The lambda refers to db and encodes it when it is called, not when the dialog is built, so the
// database has to outlive the dialog. The last callback drops the bytes it is given.
std::unique_ptr<CCommDlg> MakeDialog(ScriptedPrompt& prompt, korvel::Database& db) {
    return std::make_unique<CCommDlg>(
        prompt, [&db] {
            return CCommDlg::EncodedList{korvel::EncodeImage(db), korvel::protocol::CountsOf(db)};
        }, false, [](const std::vector<std::uint8_t>&) {});
}

}  // namespace

class SerialDialogLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // A status line that wraps makes the dialog grow: every control keeps at least
    // its size, and the whole message stays readable.
    void longStatusLine_data() {
        // "connect" enters the value as the port and presses Connect, while "text" writes it
        // straight into the status label, so the access-denied row needs no device with such
        // permissions.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("value");
        QTest::addRow("no such device") << "connect" << QString::fromLatin1(kLongPath);
        // "file" is a marker and not a path; the test replaces it with a file it creates.
        QTest::addRow("not a serial device") << "connect" << "file";
        QTest::addRow("access denied")
            << "text" << QString::fromLatin1(kLongPath) + ": access denied (is the user in the dialout group?)";
    }
    void longStatusLine() {
        QFETCH(QString, how);
        QFETCH(QString, value);
        korvel::Database db;
        ScriptedPrompt prompt;
        auto dlg = MakeDialog(prompt, db);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        const QSize before = dlg->size();
        auto* status = Child<QLabel>(*dlg, "statusLine");
        // Declared outside the branch because its destructor deletes the directory, and the file
        // has to exist when Connect is pressed.
        QTemporaryDir dir;
        if (how == "connect") {
            QString device = value;
            if (value == "file") {
                device = dir.filePath(QStringLiteral("a-rather-long-name-for-a-device-that-is-no-tty-at-all"));
                QFile f(device);
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
            Child<QComboBox>(*dlg, "portCombo")->setEditText(device);
            QTest::mouseClick(Child<QPushButton>(*dlg, "connectButton"), Qt::LeftButton);
            QVERIFY(!status->text().isEmpty());
        } else {
            status->setText(value);
        }
        // The layout catches up in the event loop, so the height is polled first. After a further
        // 50 ms it is checked again, to catch a size that was right for a moment and then changed.
        QTRY_VERIFY(status->height() >= status->heightForWidth(status->width()));
        QTest::qWait(50);

        QVERIFY2(status->height() >= status->heightForWidth(status->width()),
                 qPrintable(QStringLiteral("%1 < %2").arg(status->height()).arg(status->heightForWidth(status->width()))));
        // The dialog may grow taller but has to stay under twice its old width, so a long path
        // cannot simply stretch it.
        QVERIFY2(dlg->width() < 2 * before.width(), qPrintable(QString::number(dlg->width())));
        for (const char* name : {"portCombo", "connectButton", "sendButton", "receiveButton", "cancelButton", "progress"}) {
            auto* w = Child<QWidget>(*dlg, name);
            // Takes the width from the minimum hint and the larger of the two heights: hints of
            // 80x20 and 100x26 would require 80x26.
            const QSize hint = w->minimumSizeHint().expandedTo(QSize(0, w->sizeHint().height()));
            QVERIFY2(w->height() >= hint.height() && w->width() >= hint.width(),
                     qPrintable(QStringLiteral("%1 %2x%3").arg(name).arg(w->width()).arg(w->height())));
        }
    }

    // Enter in the port box takes the completed path and keeps the dialog open;
    // Enter anywhere else ends it.
    void enterKey_data() {
        QTest::addColumn<bool>("inPortBox");
        QTest::addRow("port box") << true;
        QTest::addRow("Connect button") << false;
    }
    void enterKey() {
        QFETCH(bool, inPortBox);
        korvel::Database db;
        ScriptedPrompt prompt;
        auto dlg = MakeDialog(prompt, db);
        auto* combo = Child<QComboBox>(*dlg, "portCombo");
        // Ports found on the machine are removed, so the completion depends on the two names added
        // here alone.
        combo->clear();
        combo->addItems({QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0")});
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        if (inPortBox) {
            QLineEdit* edit = combo->lineEdit();
            // The first item added to an empty box becomes its current one, so its text has to go
            // before typing.
            edit->clear();
            edit->setFocus();
            // "/dev/ttyU" fits just one of the two ports, so Return has a single path to complete
            // to. The cursor then has to stand at the end with nothing selected, or further typing
            // would overwrite the path.
            QTest::keyClicks(edit, QStringLiteral("/dev/ttyU"));
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY(dlg->isVisible());
            QCOMPARE(combo->currentText(), QStringLiteral("/dev/ttyUSB0"));
            QVERIFY(!edit->hasSelectedText());
            QCOMPARE(edit->cursorPosition(), int(edit->text().size()));
        } else {
            // Although the key goes to the Connect button, the dialog is expected to close as
            // rejected.
            QTest::keyClick(Child<QPushButton>(*dlg, "connectButton"), Qt::Key_Return);
            QVERIFY(!dlg->isVisible());
            QCOMPARE(dlg->result(), int(QDialog::Rejected));
        }
    }
};

static RegisterQtTest<SerialDialogLayoutTest> g_Register;
#include "SerialDialogLayoutTest.moc"
