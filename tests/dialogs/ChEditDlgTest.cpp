// SPDX-License-Identifier: GPL-3.0-or-later
// The channel dialog: one object for the view's life, PID field checks in field
// order, the disabled video PID of radio channels and the lock carried over.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "DialogTestHelpers.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "core/editing/Channels.h"
#include "dialogs/ChEditDlg.h"

using korvel::ChEditValues;

namespace {

// Operates the channel dialog through its child widgets and checks what it shows, what it refuses
// and what it hands back. Values() builds the input and Fields() reads the widgets back as one
// string. The simpler tests load the dialog with setValues(), while the two add tests hand
// dlg.run() to korvel::AddChannel() as its callback, with one queued lambda playing the user for
// each time the dialog is shown. The dialogState passed to AddChannel() lives across calls, as
// does the dialog, which is how the lock setting gets from one add to the next.
ChEditValues Values(int kind, const char* name, std::uint32_t video, bool ac3, int lock) {
    ChEditValues v;
    v.kind = kind;
    v.name = name;
    v.videoPid = video;
    // The audio and PCR PIDs differ, so swapped fields would show. fieldValidation() also relies
    // on the 101 to see that a refused OK changed nothing.
    v.audioPid = 102;
    v.pcrPid = 101;
    v.ac3 = ac3;
    v.lock = static_cast<std::uint8_t>(lock);
    return v;
}

// The order is name, video, audio, PCR, audio output, lock, for example
// "BBC|256|102|101|AC3|Lock". "UnLock" means that lockRadio is not checked; unlockRadio itself is
// not looked at.
QString Fields(QDialog& d) {
    return QStringList({Child<QLineEdit>(d, "nameEdit")->text(), Child<QLineEdit>(d, "videoPidEdit")->text(),
                        Child<QLineEdit>(d, "audioPidEdit")->text(), Child<QLineEdit>(d, "pcrPidEdit")->text(),
                        Child<QComboBox>(d, "audioOutputCombo")->currentText(),
                        Child<QRadioButton>(d, "lockRadio")->isChecked() ? QStringLiteral("Lock")
                                                                         : QStringLiteral("UnLock")})
        .join(QLatin1Char('|'));
}

}  // namespace

class ChEditDlgTest : public QObject {
    Q_OBJECT
private slots:
    void opens_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ac3");
        QTest::addColumn<int>("lock");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QStringList>("tabChain");
        // The chain starts with the widget that has the focus on opening and ends when Tab comes
        // back to it, so nameEdit stands at both ends. The lock radio buttons are not part of it.
        const QStringList tv{"nameEdit", "videoPidEdit", "audioPidEdit", "pcrPidEdit",
                             "okButton", "cancelButton", "audioOutputCombo", "nameEdit"};
        QStringList radio = tv;
        // The video field is disabled for radio, and Tab skips disabled widgets.
        radio.removeAll(QStringLiteral("videoPidEdit"));
        QTest::newRow("tv") << 0 << false << 0 << "BBC|256|102|101|NORMAL|UnLock" << tv;
        QTest::newRow("tv ac3 locked") << 0 << true << 1 << "BBC|256|102|101|AC3|Lock" << tv;
        // The lock is a byte, and a nonzero value other than 1 must also show as locked.
        QTest::newRow("lock byte 2 is locked") << 0 << false << 2 << "BBC|256|102|101|NORMAL|Lock" << tv;
        QTest::newRow("radio") << 1 << false << 0 << "BBC|256|102|101|NORMAL|UnLock" << radio;
    }
    void opens() {
        QFETCH(int, kind);
        QFETCH(bool, ac3);
        QFETCH(int, lock);
        QFETCH(QString, fields);
        QFETCH(QStringList, tabChain);
        ScriptedPrompt prompt;
        CChEditDlg dlg(prompt);
        dlg.setValues(Values(kind, "BBC", 256, ac3, lock));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Edit Channel"));
        QCOMPARE(Fields(dlg), fields);
        QCOMPARE(Child<QLineEdit>(dlg, "videoPidEdit")->isEnabled(), kind == korvel::kListTv);
        QCOMPARE(Child<QLabel>(dlg, "label1035")->text(), QStringLiteral("Parent Lock"));
        // The window has to be active first, since TabChain() sends its keys to the application's
        // focus widget.
        QVERIFY(ShowActive(dlg));
        // TabChain() adds the starting widget itself, so the 8 names of the TV chain take 7
        // presses.
        QCOMPARE(TabChain(int(tabChain.size()) - 1), tabChain);
    }

    // One failing field per OK, in field order; it keeps the focus and the dialog stays open.
    void fieldValidation_data() {
        // An empty message marks a row that OK must accept; an empty focus means that the focus is
        // not checked.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("pcr");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString range = QStringLiteral("Please enter an integer between 0 and 8190.");
        const QString positive = QStringLiteral("Please enter a positive integer.");
        // Both ends of the range 0 to 8190 are allowed.
        QTest::newRow("bounds accepted") << 0 << "0" << "8190" << "0" << "" << "";
        QTest::newRow("video 8191") << 0 << "8191" << "1" << "1" << range << "videoPidEdit";
        // Video and audio are both wrong but call for different messages: "x" is no number and
        // 9999 is out of range. Getting the first message proves that video is checked first and
        // that checking stops there.
        QTest::newRow("video first of two") << 0 << "x" << "9999" << "1" << positive << "videoPidEdit";
        QTest::newRow("audio empty") << 0 << "1" << "" << "1" << positive << "audioPidEdit";
        QTest::newRow("pcr negative") << 0 << "1" << "1" << "-1" << positive << "pcrPidEdit";
        // The number does not fit in 32 bits, yet it must be reported as out of range and not as
        // something other than a number.
        QTest::newRow("pcr huge") << 0 << "1" << "1" << "99999999999" << range << "pcrPidEdit";
        // Radio disables the video field, but its text is still validated. A disabled widget
        // cannot take the focus, so no focus is expected.
        QTest::newRow("disabled video still checked") << 1 << "9000" << "1" << "1" << range << "";
    }
    void fieldValidation() {
        QFETCH(int, kind);
        QFETCH(QString, video);
        QFETCH(QString, audio);
        QFETCH(QString, pcr);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScriptedPrompt prompt;
        CChEditDlg dlg(prompt);
        dlg.setValues(Values(kind, "BBC", 0, false, 0));
        QVERIFY(ShowActive(dlg));
        // setText() also works on a disabled field, which the radio row needs.
        Child<QLineEdit>(dlg, "videoPidEdit")->setText(video);
        Child<QLineEdit>(dlg, "audioPidEdit")->setText(audio);
        Child<QLineEdit>(dlg, "pcrPidEdit")->setText(pcr);
        // Index 1 is AC3. The dialog was loaded with ac3 false, so the accepted row shows that the
        // choice is read back.
        Child<QComboBox>(dlg, "audioOutputCombo")->setCurrentIndex(1);
        const int result = PressOk(dlg);
        if (message.isEmpty()) {
            QCOMPARE(result, int(QDialog::Accepted));
            QVERIFY(prompt.messages.isEmpty());
            QCOMPARE(dlg.values().videoPid, video.toUInt());
            QCOMPARE(dlg.values().audioPid, audio.toUInt());
            QCOMPARE(dlg.values().pcrPid, pcr.toUInt());
            QVERIFY(dlg.values().ac3);
            return;
        }
        // PressOk() gives -1 while the dialog is still visible, so the refused OK must not have
        // closed it.
        QCOMPARE(result, -1);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].text, message);
        QCOMPARE(prompt.messages[0].caption, QStringLiteral("Quendro"));
        if (!focus.isEmpty()) QCOMPARE(FocusName(), focus);
        // Still the PID loaded by Values(), although the field now holds other text: a refused OK
        // must not store any of the PCR input.
        QCOMPARE(dlg.values().pcrPid, 101u);
    }

    void nameTakesAtMost20Characters() {
        ScriptedPrompt prompt;
        CChEditDlg dlg(prompt);
        dlg.setValues(Values(0, "", 1, false, 0));
        QVERIFY(ShowActive(dlg));
        // 26 letters are typed and the last six are dropped, leaving "a" to "t".
        QTest::keyClicks(Child<QLineEdit>(dlg, "nameEdit"), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        QCOMPARE(PressOk(dlg), int(QDialog::Accepted));
        QCOMPARE(dlg.values().name, std::string("abcdefghijklmnopqrst"));
    }

    // The command's checks show the dialog again with what was typed; the lock
    // clicked in one use is where the next add starts, a cancelled one included.
    void addRetryAndLockCarriedOver() {
        auto db = OneTransponder();
        // With no channels yet, the new record lands in m_Service[0] and the suggested name is
        // CH-0; after one add it is CH-1.
        db->m_nServiceCount = 0;
        ScriptedPrompt prompt;
        CChEditDlg dlg(prompt);
        ChEditValues dialogState;  // the view's channel dialog state
        const std::vector<int> rows{0};
        const std::vector<int> none{};
        QStringList seen;
        QStringList told;
        // One call may show the dialog several times, since AddChannel() runs it again after its
        // own checks fail. Those complaints go to told, while the dialog's own go to
        // prompt.messages.
        auto add = [&] {
            return korvel::AddChannel(
                *db, rows, rows, korvel::kListTv, none, dialogState, [&](ChEditValues& v) { return dlg.run(v); },
                [&](const korvel::Message& m) { told << QString::fromStdString(m.text); });
        };

        // The video PID stays 0. That is within the dialog's range, so OK closes it, but
        // AddChannel() refuses it for a TV channel and asks again.
        prompt.dialogActions.push_back([&](QDialog& d) {
            seen << Fields(d);
            Child<QLineEdit>(d, "nameEdit")->setText(QStringLiteral("BBC One"));
            Child<QLineEdit>(d, "audioPidEdit")->setText(QStringLiteral("101"));
            Child<QLineEdit>(d, "pcrPidEdit")->setText(QStringLiteral("100"));
            return PressOk(d);
        });
        prompt.dialogActions.push_back([&](QDialog& d) {
            seen << Fields(d);
            Child<QLineEdit>(d, "videoPidEdit")->setText(QStringLiteral("8191"));
            // 8191 must be stopped by the dialog itself, leaving it open for the correction. If it
            // closes instead, rejecting ends the add and the checks below fail.
            if (PressOk(d) != -1) return int(QDialog::Rejected);
            Child<QLineEdit>(d, "videoPidEdit")->setText(QStringLiteral("8190"));
            QTest::mouseClick(Child<QRadioButton>(d, "lockRadio"), Qt::LeftButton);
            Child<QComboBox>(d, "audioOutputCombo")->setCurrentIndex(1);
            return PressOk(d);
        });
        const korvel::Outcome out = add();
        // The second string holds the name and PIDs typed the first time, so the retry did not
        // start from the defaults.
        QCOMPARE(seen, QStringList({"CH-0|0|0|0|NORMAL|UnLock", "BBC One|0|101|100|NORMAL|UnLock"}));
        QCOMPARE(told, QStringList({"Check Video PID!!"}));
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].text, QStringLiteral("Please enter an integer between 0 and 8190."));
        QVERIFY(out.changed);
        QCOMPARE(db->m_nServiceCount, 1);
        const korvel::ServiceRecord& s = db->m_Service[0];
        QCOMPARE(korvel::NameText(s.name), std::string("BBC One"));
        QCOMPARE(int(s.videoPid), 8190);
        // The AC3 choice has no field of its own in the record: it is a bit set in audioPid beside
        // the PID.
        QCOMPARE(int(s.audioPid), 101 | korvel::kAudioAc3Bit);
        QCOMPARE(int(s.pcrPid), 100);
        QCOMPARE(int(s.parentalLock), 1);

        // The queued lambdas append to this same list, so it is emptied to hold just the two
        // cancelled adds.
        seen.clear();
        prompt.dialogActions.push_back([&](QDialog& d) {
            seen << Fields(d);
            // The click comes before the cancel, to show that the lock is carried over even when
            // the add is dropped.
            QTest::mouseClick(Child<QRadioButton>(d, "unlockRadio"), Qt::LeftButton);
            d.reject();
            return d.result();
        });
        prompt.dialogActions.push_back([&](QDialog& d) {
            seen << Fields(d);
            d.reject();
            return d.result();
        });
        QVERIFY(!add().changed);
        QVERIFY(!add().changed);
        // The first cancelled add opens with the lock of the successful one, the second with the
        // unlock clicked just before cancelling. The PIDs and the audio output start again from 0
        // and NORMAL, although the last channel had AC3.
        QCOMPARE(seen, QStringList({"CH-1|0|0|0|NORMAL|Lock", "CH-1|0|0|0|NORMAL|UnLock"}));
        QCOMPARE(db->m_nServiceCount, 1);
    }

    void radioAddIgnoresTheDisabledVideoPid() {
        auto db = OneTransponder();
        ScriptedPrompt prompt;
        CChEditDlg dlg(prompt);
        ChEditValues dialogState;
        prompt.dialogActions.push_back([&](QDialog& d) {
            // Rejecting here leaves the database unchanged, so an enabled video field shows up as
            // a failure of out.changed.
            if (Child<QLineEdit>(d, "videoPidEdit")->isEnabled()) return int(QDialog::Rejected);
            Child<QLineEdit>(d, "audioPidEdit")->setText(QStringLiteral("201"));
            Child<QLineEdit>(d, "pcrPidEdit")->setText(QStringLiteral("201"));
            return PressOk(d);
        });
        const std::vector<int> rows{0};
        const korvel::Outcome out = korvel::AddChannel(
            *db, rows, rows, korvel::kListRadio, {}, dialogState, [&](ChEditValues& v) { return dlg.run(v); },
            [](const korvel::Message&) {});
        QVERIFY(out.changed);
        QCOMPARE(db->m_ServiceTable[korvel::kListRadio].count, 1);
        // The video PID keeps its starting 0, which AddChannel() accepts for radio though it
        // refuses it for TV.
        QCOMPARE(int(db->m_Service[0].videoPid), 0);
        QCOMPARE(int(db->m_Service[0].audioPid), 201);
    }

    void languageTexts() {
        ScriptedPrompt prompt;
        CChEditDlg dlg(prompt);
        dlg.setLanguage(NumberedSlots());
        dlg.setValues(Values(0, "BBC", 1, false, 0));
        // Labels 1030 to 1035 take slots 58 to 63, so label1035 must read "L63"; the radio buttons
        // and push buttons go on from 64 to 67.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(Child<QLabel>(dlg, QStringLiteral("label%1").arg(1030 + i).toLatin1().constData())->text(),
                     QStringLiteral("L%1").arg(58 + i));
        QCOMPARE(Child<QRadioButton>(dlg, "lockRadio")->text(), QStringLiteral("L64"));
        QCOMPARE(Child<QRadioButton>(dlg, "unlockRadio")->text(), QStringLiteral("L65"));
        QCOMPARE(Child<QPushButton>(dlg, "okButton")->text(), QStringLiteral("L66"));
        QCOMPARE(Child<QPushButton>(dlg, "cancelButton")->text(), QStringLiteral("L67"));
        // The title stays in English even with a language table set.
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Edit Channel"));
    }
};

static RegisterQtTest<ChEditDlgTest> registerChEditDlgTest;
#include "ChEditDlgTest.moc"
