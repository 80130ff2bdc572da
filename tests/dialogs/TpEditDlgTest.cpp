// SPDX-License-Identifier: GPL-3.0-or-later
// The transponder dialog: it shows and reads back; the command validates and shows
// it again with the values as entered.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "DialogTestHelpers.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "core/editing/Transponders.h"
#include "dialogs/TpEditDlg.h"

using korvel::TpEditValues;

namespace {

// Tests the transponder dialog on its own and as the question asked by the add and edit commands.
// On its own, setValues fills the boxes and PressOk reads them back unchecked. Inside a command
// the checking lies with the command: it calls dlg.run on its values, reports the first problem
// and calls again, while actions queued in ScriptedPrompt play the user. Polarity and FEC are
// stored as bytes, which matters when a box has no item selected.
TpEditValues Values(int mode, int freq, int symbolRate, int polar, int fec) {
    TpEditValues v;
    v.mode = mode;
    v.satName = "Astra";
    v.freq = freq;
    v.symbolRate = symbolRate;
    v.polar = static_cast<std::uint8_t>(polar);
    v.fec = static_cast<std::uint8_t>(fec);
    return v;
}

}  // namespace

class TpEditDlgTest : public QObject {
    Q_OBJECT
private slots:
    void opens_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("polar");
        QTest::addColumn<int>("fec");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("polarText");
        QTest::addColumn<QString>("fecText");
        QTest::newRow("new") << korvel::kTpModeNew << 0 << 6 << "TP New - Astra" << "Vertical" << "Auto";
        QTest::newRow("edit") << korvel::kTpModeEdit << 1 << 2 << "TP Edit - Astra" << "Horizontal" << "3/4";
        // FEC 9 has no item in the box, so nothing is selected and the text is empty; no other FEC
        // is shown in its place.
        QTest::newRow("stored fec beyond items") << korvel::kTpModeEdit << 0 << 9 << "TP Edit - Astra" << "Vertical" << "";
    }
    void opens() {
        QFETCH(int, mode);
        QFETCH(int, polar);
        QFETCH(int, fec);
        QFETCH(QString, caption);
        QFETCH(QString, polarText);
        QFETCH(QString, fecText);
        ScriptedPrompt prompt;
        CTpEditDlg dlg(prompt);
        const bool isNew = mode == korvel::kTpModeNew;
        // A new transponder starts with 0 for both numbers, and an edited one brings its stored
        // values.
        dlg.setValues(Values(mode, isNew ? 0 : 11778, isNew ? 0 : 27500, polar, fec));
        QCOMPARE(dlg.windowTitle(), caption);
        QCOMPARE(Child<QLineEdit>(dlg, "freqEdit")->text(), isNew ? QStringLiteral("0") : QStringLiteral("11778"));
        QCOMPARE(Child<QLineEdit>(dlg, "symbolRateEdit")->text(), isNew ? QStringLiteral("0") : QStringLiteral("27500"));
        QCOMPARE(Child<QComboBox>(dlg, "polarCombo")->currentText(), polarText);
        QCOMPARE(Child<QComboBox>(dlg, "fecCombo")->currentText(), fecText);
        QCOMPARE(Child<QLabel>(dlg, "label1050")->text(), QStringLiteral("SymbolRate"));
        QVERIFY(ShowActive(dlg));
        // The round of six steps is listed from the OK button, so the two buttons come before the
        // fields.
        QCOMPARE(TabChain(6), QStringList({"okButton", "cancelButton", "freqEdit", "symbolRateEdit", "polarCombo",
                                           "fecCombo", "okButton"}));
    }

    // OK checks nothing: the numbers come back as read, a text that is no number as 0.
    void okReadsAsTyped_data() {
        QTest::addColumn<QString>("freqText");
        QTest::addColumn<QString>("srText");
        QTest::addColumn<int>("fecItem");
        QTest::addColumn<int>("freq");
        QTest::addColumn<int>("symbolRate");
        QTest::addColumn<int>("fec");
        QTest::newRow("plain") << "12552" << "22000" << 5 << 12552 << 22000 << 5;
        // 70000 is more than the 65535 that 16 bits can hold. It comes back whole because the
        // values carry it as an int, which lets the command judge the number that was really
        // typed.
        QTest::newRow("beyond the model's 16 bits") << "70000" << "45001" << 6 << 70000 << 45001 << 6;
        // The sign is kept, so -5 is not turned into 0 like the letters are.
        QTest::newRow("negative and letters") << "-5" << "abc" << 0 << -5 << 0 << 0;
        // Reading skips a leading space and stops at the first character that is no digit:
        // "11778x" gives 11778, where QString::toInt would give 0.
        QTest::newRow("digits then letters") << "11778x" << " 27500" << 1 << 11778 << 27500 << 1;
        // No selection is index -1, which becomes 255 when stored in a byte.
        QTest::newRow("no fec item") << "11778" << "27500" << -1 << 11778 << 27500 << 255;
    }
    void okReadsAsTyped() {
        QFETCH(QString, freqText);
        QFETCH(QString, srText);
        QFETCH(int, fecItem);
        QFETCH(int, freq);
        QFETCH(int, symbolRate);
        QFETCH(int, fec);
        ScriptedPrompt prompt;
        CTpEditDlg dlg(prompt);
        dlg.setValues(Values(korvel::kTpModeNew, 0, 0, 0, 6));
        Child<QLineEdit>(dlg, "freqEdit")->setText(freqText);
        Child<QLineEdit>(dlg, "symbolRateEdit")->setText(srText);
        Child<QComboBox>(dlg, "fecCombo")->setCurrentIndex(fecItem);
        Child<QComboBox>(dlg, "polarCombo")->setCurrentIndex(1);
        QCOMPARE(PressOk(dlg), int(QDialog::Accepted));
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(dlg.values().freq, freq);
        QCOMPARE(dlg.values().symbolRate, symbolRate);
        QCOMPARE(int(dlg.values().fec), fec);
        QCOMPARE(int(dlg.values().polar), 1);
        // Mode and satellite name have no box to be read from and have to come back as they were
        // loaded.
        QCOMPARE(dlg.values().mode, korvel::kTpModeNew);
        QCOMPARE(dlg.values().satName, std::string("Astra"));
    }

    // Each failed check shows the dialog again with what was typed; a missing FEC
    // comes back as "Auto".
    void retryKeepsTypedValuesThroughAddCommand() {
        auto db = OneTransponder(2);
        ScriptedPrompt prompt;
        CTpEditDlg dlg(prompt);
        QStringList seen;
        // Called at the start of an action, before it types anything, so it records what the
        // dialog shows on opening and not what the round enters.
        auto snapshot = [&seen](QDialog& d) {
            seen << QStringLiteral("%1 %2 %3 %4")
                        .arg(Child<QLineEdit>(d, "freqEdit")->text(), Child<QLineEdit>(d, "symbolRateEdit")->text(),
                             Child<QComboBox>(d, "polarCombo")->currentText(),
                             Child<QComboBox>(d, "fecCombo")->currentText());
        };
        // First round: OK on the untouched zeros. The symbol rate is 0 too, but only the frequency
        // is reported, so the checks run in order and stop at the first failure.
        prompt.dialogActions.push_back([&](QDialog& d) {
            snapshot(d);
            return PressOk(d);
        });
        // The frequency is now good and the symbol rate of 50000 is refused next.
        prompt.dialogActions.push_back([&](QDialog& d) {
            snapshot(d);
            Child<QLineEdit>(d, "freqEdit")->setText(QStringLiteral("12552"));
            Child<QLineEdit>(d, "symbolRateEdit")->setText(QStringLiteral("50000"));
            Child<QComboBox>(d, "polarCombo")->setCurrentIndex(1);
            return PressOk(d);
        });
        // The symbol rate is put right and the FEC item removed, which sends 255 to the command
        // and brings the third message.
        prompt.dialogActions.push_back([&](QDialog& d) {
            snapshot(d);
            Child<QLineEdit>(d, "symbolRateEdit")->setText(QStringLiteral("22000"));
            Child<QComboBox>(d, "fecCombo")->setCurrentIndex(-1);
            return PressOk(d);
        });
        // Last round: nothing is typed, so what gets stored is just what the command put back into
        // the dialog.
        prompt.dialogActions.push_back([&](QDialog& d) {
            snapshot(d);
            return PressOk(d);
        });
        QStringList told;
        const std::vector<int> satRows{0};
        // No transponder row is selected; the satellite row alone says where the new one belongs.
        const std::vector<int> tpRows{};
        const korvel::Outcome out = korvel::AddTransponder(
            *db, satRows, tpRows, [&](TpEditValues& v) { return dlg.run(v); },
            [&](const korvel::Message& m) { told << QString::fromStdString(m.text); });
        // The third entry still shows the refused 50000, so a retry does not wipe a bad number.
        // The fourth shows Auto where the FEC had been removed.
        QCOMPARE(seen, QStringList({"0 0 Vertical Auto", "0 0 Vertical Auto", "12552 50000 Horizontal Auto",
                                    "12552 22000 Horizontal Auto"}));
        QCOMPARE(told, QStringList({"Invalid Data! Check Frequency", "Invalid Data! Check SymbolRate",
                                    "Invalid Data! Check FEC"}));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("TP New - Astra"));
        QVERIFY(out.changed);
        // The database started with one transponder, so the new one is at index 1.
        QCOMPARE(db->m_nTpCount, 2);
        QCOMPARE(int(db->m_Tp[1].freq), 12552);
        QCOMPARE(int(db->m_Tp[1].symbolRate), 22000);
        QCOMPARE(int(db->m_Tp[1].polarH), 1);
        // 6 is the item Auto, which came from the reset after the third message and not from a
        // choice by the user.
        QCOMPARE(int(db->m_Tp[1].fec), 6);
    }

    void cancelLeavesTheTransponder() {
        auto db = OneTransponder(2);
        ScriptedPrompt prompt;
        CTpEditDlg dlg(prompt);
        prompt.dialogActions.push_back([](QDialog& d) {
            Child<QLineEdit>(d, "freqEdit")->setText(QStringLiteral("12000"));
            // Unlike PressOk this closes the dialog by rejecting it, and the result handed to the
            // command is the one the dialog itself recorded.
            d.reject();
            return d.result();
        });
        const std::vector<int> rows{0};
        // The same list serves as satellite rows and as transponder rows, since row 0 is meant in
        // both.
        const korvel::Outcome out = korvel::EditTransponder(
            *db, rows, rows, [&](TpEditValues& v) { return dlg.run(v); }, [](const korvel::Message&) {});
        // The title shows that the dialog was really opened, in edit mode; without this an
        // unchanged database would prove little.
        QCOMPARE(dlg.windowTitle(), QStringLiteral("TP Edit - Astra"));
        QVERIFY(!out.changed);
        QCOMPARE(int(db->m_Tp[0].freq), 11778);
    }

    void languageTexts() {
        ScriptedPrompt prompt;
        CTpEditDlg dlg(prompt);
        dlg.setLanguage(NumberedSlots());
        dlg.setValues(Values(korvel::kTpModeEdit, 1, 1, 0, 0));
        // The translated part comes from the slot of the mode, and the satellite name is added
        // behind it untranslated.
        QCOMPARE(dlg.windowTitle(), QStringLiteral("L103 - Astra"));
        dlg.setValues(Values(korvel::kTpModeNew, 1, 1, 0, 0));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("L104 - Astra"));
        // The labels 1049 to 1052 take the slots 105 to 108, so label1051 gets L107; the buttons
        // follow with 109 and 110.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(Child<QLabel>(dlg, QStringLiteral("label%1").arg(1049 + i).toLatin1().constData())->text(),
                     QStringLiteral("L%1").arg(105 + i));
        QCOMPARE(Child<QPushButton>(dlg, "okButton")->text(), QStringLiteral("L109"));
        QCOMPARE(Child<QPushButton>(dlg, "cancelButton")->text(), QStringLiteral("L110"));
    }
};

static RegisterQtTest<TpEditDlgTest> registerTpEditDlgTest;
#include "TpEditDlgTest.moc"
