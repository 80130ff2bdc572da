// SPDX-License-Identifier: GPL-3.0-or-later
// The satellite dialog: modes, LNB type behaviour, DiSEqC mapping, field validation
// and the command's retry loop through it.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "DialogTestHelpers.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "core/editing/Satellites.h"
#include "dialogs/SatEditDlg.h"

using korvel::SatEditValues;

namespace {

// Tests the satellite dialog on its own and inside the edit command. On its own, setValues fills
// the boxes and picks add or edit mode, the test works the boxes, PressOk confirms and values()
// gives the result; setValues has to come first because it overwrites what the boxes show. Inside
// EditSatellite, actions queued in ScriptedPrompt play the user against a database with one
// satellite. The pair of LNB frequencies given to EditValues decides whether the dialog shows a
// universal or a standard LNB.
SatEditValues EditValues(int low, int high) {
    SatEditValues v;
    v.name = "Astra";
    v.lnbFreqLow = low;
    v.lnbFreqHigh = high;
    v.diseqcMode = korvel::kDiseqcModeAuto;
    v.inUse = 1;
    return v;
}

// Gives -1 when the box shows no item, which several rows below expect.
int Item(QDialog& d, const char* combo) { return Child<QComboBox>(d, combo)->currentIndex(); }

// Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal is sent
// by hand to let the dialog react. The index is set first, so a slot that looks at the box finds
// the new item.
void Choose(QDialog& d, const char* combo, int item) {
    auto* box = Child<QComboBox>(d, combo);
    box->setCurrentIndex(item);
    emit box->activated(item);
}

// One satellite "Astra", id 3, standard LNB 9750, DiSEqC LNB2, power on.
std::unique_ptr<korvel::Database> OneSatellite() {
    auto db = std::make_unique<korvel::Database>();
    db->m_nSatCount = 1;
    db->m_Sat[0].id = 3;
    korvel::SetName(db->m_Sat[0].name, "Astra");
    auto& a = db->m_Antenna[0];
    // The antenna is tied to its satellite by this id, so it has to match the 3 given to m_Sat[0].
    a.satId = 3;
    a.inUse = 1;
    a.lnbFreqLow = 9750;
    a.lnbFreqHigh = 0;
    a.diseqcMode = korvel::kDiseqcModePort;
    a.diseqcPort = 2;
    a.lnbPower = 1;
    // A non-zero value, so that the edit test can tell whether the field survived the round trip.
    a.antAux2 = 1;
    // The id was assigned by hand above, so it has to be recorded as taken as well.
    db->MarkSatIdUsed(3);
    return db;
}

}  // namespace

class SatEditDlgTest : public QObject {
    Q_OBJECT
private slots:
    void addModeOpensWithDefaults() {
        ScriptedPrompt prompt;
        CSatEditDlg dlg(prompt);
        dlg.setValues(korvel::SatAddValues());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Add New Satellite"));
        QCOMPARE(Child<QLineEdit>(dlg, "nameEdit")->text(), QString());
        QCOMPARE(Child<QComboBox>(dlg, "lnbTypeCombo")->currentText(), QStringLiteral("UNIVERSAL"));
        QVERIFY(!Child<QLineEdit>(dlg, "lnbFreqEdit")->isEnabled());
        // A universal LNB has no frequency to enter, so the field is disabled and shows 0 rather
        // than one of the two stored frequencies.
        QCOMPARE(Child<QLineEdit>(dlg, "lnbFreqEdit")->text(), QStringLiteral("0"));
        QCOMPARE(Child<QComboBox>(dlg, "diseqcCombo")->currentText(), QStringLiteral("AUTO"));
        QCOMPARE(Child<QComboBox>(dlg, "tone22kCombo")->currentText(), QStringLiteral("OFF"));
        QCOMPARE(Child<QComboBox>(dlg, "switch012Combo")->currentText(), QStringLiteral("OFF"));
        QCOMPARE(Child<QComboBox>(dlg, "lnbPowerCombo")->currentText(), QStringLiteral("OFF"));
        QCOMPARE(Child<QComboBox>(dlg, "searchModeCombo")->currentText(), QStringLiteral("NORMAL"));
        // The eight items in order are AUTO, OFF, MINI A, MINI B and LNB1 to LNB4, at index 0 to
        // 7. The item numbers in the tables below count on this order.
        QCOMPARE(Child<QComboBox>(dlg, "diseqcCombo")->count(), 8);
        QCOMPARE(Child<QComboBox>(dlg, "diseqcCombo")->itemText(7), QStringLiteral("LNB4"));
        QCOMPARE(Child<QLabel>(dlg, "label1045")->text(), QStringLiteral("22Khz Tone"));

        QVERIFY(ShowActive(dlg));
        // The disabled frequency field is no tab stop.
        QCOMPARE(TabChain(9), QStringList({"nameEdit", "diseqcCombo", "tone22kCombo", "switch012Combo",
                                           "lnbPowerCombo", "searchModeCombo", "okButton", "cancelButton",
                                           "lnbTypeCombo", "nameEdit"}));

        QCOMPARE(PressOk(dlg), int(QDialog::Accepted));
        // The field still reads 0, so the pair 9750 and 10600 comes from the chosen LNB type and
        // not from the text.
        QCOMPARE(dlg.values().lnbFreqLow, 9750);
        QCOMPARE(dlg.values().lnbFreqHigh, 10600);
        QCOMPARE(dlg.values().diseqcMode, korvel::kDiseqcModeAuto);
        QCOMPARE(dlg.values().inUse, 1);
    }

    void editModeTabOrderWithStandardLnb() {
        ScriptedPrompt prompt;
        CSatEditDlg dlg(prompt);
        dlg.setValues(EditValues(9750, 0));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Satellite Edit"));
        QVERIFY(ShowActive(dlg));
        // With a standard LNB the frequency field is enabled and becomes a stop after the name, so
        // the round takes ten steps instead of the nine in add mode.
        QCOMPARE(TabChain(10), QStringList({"nameEdit", "lnbFreqEdit", "diseqcCombo", "tone22kCombo",
                                            "switch012Combo", "lnbPowerCombo", "searchModeCombo", "okButton",
                                            "cancelButton", "lnbTypeCombo", "nameEdit"}));
    }

    void editModeShowsTheAntenna_data() {
        // The columns up to searchMode are the stored antenna, and those after it are what the
        // boxes have to show for it.
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("diseqcMode");
        QTest::addColumn<int>("diseqcMini");
        QTest::addColumn<int>("diseqcPort");
        QTest::addColumn<int>("lnbPower");
        QTest::addColumn<int>("searchMode");
        QTest::addColumn<QString>("lnbType");
        QTest::addColumn<QString>("freqText");
        QTest::addColumn<bool>("freqEnabled");
        QTest::addColumn<int>("diseqcItem");
        QTest::addColumn<int>("powerItem");
        QTest::addColumn<int>("searchItem");
        // Both frequencies together make the type universal. The field shows 0 although 9750 is
        // stored.
        QTest::newRow("universal keeps 0") << 9750 << 10600 << 4 << 0 << 0 << 1 << 1 << "UNIVERSAL" << "0" << false << 0 << 1 << 1;
        // The same low frequency with a high one of 0 counts as standard, so the low value alone
        // does not settle the type.
        QTest::newRow("9750/0 is standard") << 9750 << 0 << 0 << 0 << 0 << 0 << 0 << "STANDARD" << "9750" << true << 1 << 0 << 0;
        QTest::newRow("mini A") << 5150 << 0 << 1 << 1 << 0 << 0 << 0 << "STANDARD" << "5150" << true << 2 << 0 << 0;
        // A stored mini value of 1 means A; the 0 here is shown as B, although choosing MINI B in
        // the box stores 2.
        QTest::newRow("mini other is B") << 5150 << 0 << 1 << 0 << 0 << 0 << 0 << "STANDARD" << "5150" << true << 3 << 0 << 0;
        QTest::newRow("LNB1") << 5150 << 0 << 2 << 0 << 1 << 0 << 0 << "STANDARD" << "5150" << true << 4 << 0 << 0;
        QTest::newRow("LNB3") << 5150 << 0 << 2 << 0 << 3 << 0 << 0 << "STANDARD" << "5150" << true << 6 << 0 << 0;
        // Ports 1 and 3 land on items 4 and 6, that is port plus 3. Port 0 does not follow this
        // sum, which would give MINI B, but goes to the last item, LNB4.
        QTest::newRow("port 0 is LNB4") << 5150 << 0 << 2 << 0 << 0 << 0 << 0 << "STANDARD" << "5150" << true << 7 << 0 << 0;
        // A mode without an item of its own leaves the box empty, index -1, instead of falling
        // back to AUTO or OFF.
        QTest::newRow("mode 3 no item") << 5150 << 0 << 3 << 0 << 0 << 0 << 0 << "STANDARD" << "5150" << true << -1 << 0 << 0;
        // The power and search boxes do the same with values beyond their items, while the DiSEqC
        // box still shows AUTO for mode 4.
        QTest::newRow("power 2 and search 3 no item") << 5150 << 0 << 4 << 0 << 0 << 2 << 3 << "STANDARD" << "5150" << true << 0 << -1 << -1;
    }
    void editModeShowsTheAntenna() {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, diseqcMode);
        QFETCH(int, diseqcMini);
        QFETCH(int, diseqcPort);
        QFETCH(int, lnbPower);
        QFETCH(int, searchMode);
        QFETCH(QString, lnbType);
        QFETCH(QString, freqText);
        QFETCH(bool, freqEnabled);
        QFETCH(int, diseqcItem);
        QFETCH(int, powerItem);
        QFETCH(int, searchItem);
        SatEditValues v = EditValues(low, high);
        v.diseqcMode = diseqcMode;
        v.diseqcMini = diseqcMini;
        v.diseqcPort = diseqcPort;
        v.lnbPower = lnbPower;
        v.searchMode = searchMode;
        ScriptedPrompt prompt;
        CSatEditDlg dlg(prompt);
        dlg.setValues(v);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Satellite Edit"));
        QCOMPARE(Child<QLineEdit>(dlg, "nameEdit")->text(), QStringLiteral("Astra"));
        QCOMPARE(Child<QComboBox>(dlg, "lnbTypeCombo")->currentText(), lnbType);
        QCOMPARE(Child<QLineEdit>(dlg, "lnbFreqEdit")->text(), freqText);
        QCOMPARE(Child<QLineEdit>(dlg, "lnbFreqEdit")->isEnabled(), freqEnabled);
        QCOMPARE(Item(dlg, "diseqcCombo"), diseqcItem);
        QCOMPARE(Item(dlg, "lnbPowerCombo"), powerItem);
        QCOMPARE(Item(dlg, "searchModeCombo"), searchItem);
    }

    // OK reads the boxes into the working copy; fields no box names come back as they were.
    void okReadsBack_data() {
        QTest::addColumn<int>("diseqcMode");
        QTest::addColumn<int>("diseqcPort");
        QTest::addColumn<int>("lnbPower");
        QTest::addColumn<int>("chooseDiseqc");  // -2: leave the box alone
        QTest::addColumn<int>("wantMode");
        QTest::addColumn<int>("wantMini");
        QTest::addColumn<int>("wantPort");
        QTest::addColumn<int>("wantPower");
        // Port 0 is shown as LNB4 and OK reads the box, so merely opening and confirming turns the
        // stored 0 into 4.
        QTest::newRow("port 0 untouched stores LNB4") << 2 << 0 << 1 << -2 << 2 << 0 << 4 << 1;
        // With no item selected there is nothing to read, so mode 6 and port 5 come back
        // unchanged.
        QTest::newRow("no item keeps the DiSEqC fields") << 6 << 5 << 1 << -2 << 6 << 0 << 5 << 1;
        // The power box behaves differently from the DiSEqC box here: without an item the old 2 is
        // not kept, and 3 is stored.
        QTest::newRow("power 2 without item stores 3") << 4 << 0 << 2 << -2 << 4 << 0 << 0 << 3;
        // Choosing item 1 sets the mode to 0 and also moves the port from 0 to 1.
        QTest::newRow("OFF sets port 1") << 4 << 0 << 0 << 1 << 0 << 0 << 1 << 0;
        // The mini items set mode and mini value but leave the port alone, so the 3 stored before
        // is still there.
        QTest::newRow("MINI B") << 4 << 3 << 0 << 3 << 1 << 2 << 3 << 0;
        // The sum from above in reverse: item 5 minus 3 gives port 2.
        QTest::newRow("LNB2") << 4 << 0 << 0 << 5 << 2 << 0 << 2 << 0;
    }
    void okReadsBack() {
        QFETCH(int, diseqcMode);
        QFETCH(int, diseqcPort);
        QFETCH(int, lnbPower);
        QFETCH(int, chooseDiseqc);
        QFETCH(int, wantMode);
        QFETCH(int, wantMini);
        QFETCH(int, wantPort);
        QFETCH(int, wantPower);
        SatEditValues v = EditValues(9750, 0);
        v.diseqcMode = diseqcMode;
        v.diseqcPort = diseqcPort;
        v.lnbPower = lnbPower;
        // These fields get non-zero values, because a field that was reset on the way would
        // otherwise look the same as one that was kept.
        v.satId = 17;
        v.antAux1 = 2;
        v.antAux3 = 1;
        v.antAux4 = 3;
        v.antAux5 = 2;
        v.antAux6 = 1;
        // Goes in as 0 and is expected back as 1: confirming marks the satellite as in use.
        v.inUse = 0;
        ScriptedPrompt prompt;
        CSatEditDlg dlg(prompt);
        dlg.setValues(v);
        // The marker is -2 because -1 is itself a valid index for a combo box, the one for no
        // selection.
        if (chooseDiseqc != -2) Choose(dlg, "diseqcCombo", chooseDiseqc);
        QCOMPARE(PressOk(dlg), int(QDialog::Accepted));
        const SatEditValues& got = dlg.values();
        QCOMPARE(got.diseqcMode, wantMode);
        QCOMPARE(got.diseqcMini, wantMini);
        QCOMPARE(got.diseqcPort, wantPort);
        QCOMPARE(got.lnbPower, wantPower);
        QCOMPARE(got.inUse, 1);
        QCOMPARE(got.lnbFreqLow, 9750);
        QCOMPARE(got.lnbFreqHigh, 0);
        QCOMPARE(got.satId, 17);
        QCOMPARE(got.antAux1, 2);
        QCOMPARE(got.antAux3, 1);
        QCOMPARE(got.antAux4, 3);
        QCOMPARE(got.antAux5, 2);
        QCOMPARE(got.antAux6, 1);
        QVERIFY(prompt.messages.isEmpty());
    }

    void lnbTypeSwitching() {
        ScriptedPrompt prompt;
        CSatEditDlg dlg(prompt);
        dlg.setValues(EditValues(9750, 10600));
        auto* freq = Child<QLineEdit>(dlg, "lnbFreqEdit");
        // Changing to standard puts 5150 into the field as a starting value and unlocks it; the
        // 9750 of the universal pair is not carried over.
        Choose(dlg, "lnbTypeCombo", korvel::kLnbItemStandard);
        QCOMPARE(freq->text(), QStringLiteral("5150"));
        QVERIFY(freq->isEnabled());
        Choose(dlg, "lnbTypeCombo", korvel::kLnbItemUniversal);
        // After changing back the locked field reads 9750, unlike the 0 it shows when a universal
        // LNB is loaded by setValues.
        QCOMPARE(freq->text(), QStringLiteral("9750"));
        QVERIFY(!freq->isEnabled());
        QCOMPARE(PressOk(dlg), int(QDialog::Accepted));
        QCOMPARE(dlg.values().lnbFreqLow, 9750);
        QCOMPARE(dlg.values().lnbFreqHigh, 10600);

        // The dialog is used again without a new setValues, so its working copy still holds the
        // universal pair. Confirming a standard LNB now has to replace the low frequency and also
        // reset the high one from 10600 to 0.
        Choose(dlg, "lnbTypeCombo", korvel::kLnbItemStandard);
        freq->setText(QStringLiteral("10750"));
        QCOMPARE(PressOk(dlg), int(QDialog::Accepted));
        QCOMPARE(dlg.values().lnbFreqLow, 10750);
        QCOMPARE(dlg.values().lnbFreqHigh, 0);
        QCOMPARE(dlg.values().lnbFreqEntry, 10750u);
    }

    void frequencyValidation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Both ends of the range are valid, and an empty message stands for a text that is
        // accepted.
        QTest::newRow("0 accepted") << "0" << "";
        QTest::newRow("50000 accepted") << "50000" << "";
        QTest::newRow("60000") << "60000" << "Please enter an integer between 0 and 50000.";
        QTest::newRow("letters") << "abc" << "Please enter a positive integer.";
        QTest::newRow("negative") << "-5" << "Please enter a positive integer.";
        QTest::newRow("empty") << "" << "Please enter a positive integer.";
    }
    void frequencyValidation() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        ScriptedPrompt prompt;
        CSatEditDlg dlg(prompt);
        dlg.setValues(EditValues(9750, 0));
        // The focus check further down needs an active window, so the dialog is really shown here.
        QVERIFY(ShowActive(dlg));
        Child<QLineEdit>(dlg, "lnbFreqEdit")->setText(text);
        const int result = PressOk(dlg);
        if (message.isEmpty()) {
            QCOMPARE(result, int(QDialog::Accepted));
            QVERIFY(prompt.messages.isEmpty());
            QCOMPARE(dlg.values().lnbFreqLow, text.toInt());
            return;
        }
        // PressOk gives -1 here, neither Accepted nor Rejected, because the refused text leaves
        // the dialog open.
        QCOMPARE(result, -1);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].text, message);
        QCOMPARE(prompt.messages[0].caption, QStringLiteral("Quendro"));
        QCOMPARE(FocusName(), QStringLiteral("lnbFreqEdit"));
        // The refused text stays in the field, so the user can correct it instead of typing it
        // anew.
        QCOMPARE(Child<QLineEdit>(dlg, "lnbFreqEdit")->text(), text);
    }

    // Clearing the name of an existing satellite brings the dialog back in edit
    // mode with what was entered (a changed 22 kHz tone included); the satellite
    // keeps its LNB, DiSEqC and power settings.
    void emptyNameRetryThroughEditCommand() {
        auto db = OneSatellite();
        ScriptedPrompt prompt;
        CSatEditDlg dlg(prompt);
        QStringList captions;
        // First round: the dialog itself accepts the empty name, and it is the command that
        // complains and asks again. The tone is changed as well, to show that the retry starts
        // from the entered values and not from the stored ones.
        prompt.dialogActions.push_back([&](QDialog& d) {
            captions << d.windowTitle();
            Child<QLineEdit>(d, "nameEdit")->clear();
            Choose(d, "tone22kCombo", 1);
            return PressOk(d);
        });
        prompt.dialogActions.push_back([&](QDialog& d) {
            captions << d.windowTitle();
            // QVERIFY returns without a value and cannot be used in a lambda that returns int, so
            // a mismatch gives -1 instead. The new name is then not entered, and the check on the
            // stored name below fails.
            if (Child<QComboBox>(d, "lnbTypeCombo")->currentText() != QLatin1String("STANDARD")) return -1;
            if (Child<QLineEdit>(d, "lnbFreqEdit")->text() != QLatin1String("9750")) return -1;
            // Item 5 is LNB2, matching the stored port 2, and the tone is the 1 chosen in the
            // first round.
            if (Item(d, "diseqcCombo") != 5 || Item(d, "lnbPowerCombo") != 1 || Item(d, "tone22kCombo") != 1)
                return -1;
            Child<QLineEdit>(d, "nameEdit")->setText(QStringLiteral("Hotbird 13E is long"));
            return PressOk(d);
        });
        QStringList told;
        const std::vector<int> rows{0};
        // The command is given two callbacks: one shows the dialog on the current values, the
        // other collects what the user is told, as text and caption joined by a bar.
        const korvel::Outcome out = korvel::EditSatellite(
            *db, rows, [&](SatEditValues& v) { return dlg.run(v); },
            [&](const korvel::Message& m) { told << QString::fromStdString(m.text + "|" + m.caption); });
        QCOMPARE(captions, QStringList({"Satellite Edit", "Satellite Edit"}));
        QCOMPARE(told, QStringList({"Satellite Name Invalid!|ERROR"}));
        // An empty queue shows that the dialog was opened for both rounds.
        QVERIFY(prompt.dialogActions.empty());
        QVERIFY(out.changed);
        // The name typed has 19 characters and the stored one is cut to the first 15, with the
        // space at the end kept.
        QCOMPARE(korvel::NameText(db->m_Sat[0].name), std::string("Hotbird 13E is "));
        const auto& a = db->m_Antenna[0];
        // QCOMPARE wants both sides to have the same type, hence the casts to int.
        QCOMPARE(int(a.lnbFreqLow), 9750);
        QCOMPARE(int(a.lnbFreqHigh), 0);
        QCOMPARE(int(a.diseqcMode), korvel::kDiseqcModePort);
        QCOMPARE(int(a.diseqcPort), 2);
        QCOMPARE(int(a.lnbPower), 1);
        QCOMPARE(int(a.tone22k), 1);
        QCOMPARE(int(a.satId), 3);
        QCOMPARE(int(a.antAux2), 1);
    }

    void cancelReadsNothingBack() {
        auto db = OneSatellite();
        // A copy made before the command runs, so the comparison below does not depend on the
        // edited database.
        const auto before = std::make_unique<korvel::Database>(*db);
        ScriptedPrompt prompt;
        CSatEditDlg dlg(prompt);
        prompt.dialogActions.push_back([](QDialog& d) {
            Child<QLineEdit>(d, "nameEdit")->setText(QStringLiteral("Changed"));
            Choose(d, "lnbTypeCombo", korvel::kLnbItemUniversal);
            // The action reports the rejection by its return value and does not close the dialog
            // itself; the command has to go by that result although the boxes were changed.
            return int(QDialog::Rejected);
        });
        const std::vector<int> rows{0};
        const korvel::Outcome out = korvel::EditSatellite(
            *db, rows, [&](SatEditValues& v) { return dlg.run(v); }, [](const korvel::Message&) {});
        QVERIFY(!out.changed);
        QCOMPARE(korvel::NameText(db->m_Sat[0].name), std::string("Astra"));
        QCOMPARE(int(db->m_Antenna[0].lnbFreqLow), int(before->m_Antenna[0].lnbFreqLow));
        QCOMPARE(int(db->m_Antenna[0].lnbFreqHigh), 0);
    }

    void languageTexts() {
        ScriptedPrompt prompt;
        CSatEditDlg dlg(prompt);
        dlg.setLanguage(NumberedSlots());
        dlg.setValues(korvel::SatAddValues());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("L91"));
        // The labels 1041 to 1048 take the slots 92 to 99, one after the other: label1043 gets
        // L94.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(Child<QLabel>(dlg, QStringLiteral("label%1").arg(1041 + i).toLatin1().constData())->text(),
                     QStringLiteral("L%1").arg(92 + i));
        QCOMPARE(Child<QPushButton>(dlg, "okButton")->text(), QStringLiteral("L100"));
        QCOMPARE(Child<QPushButton>(dlg, "cancelButton")->text(), QStringLiteral("L101"));
        // The title follows the mode, so loading an existing satellite into the same dialog swaps
        // L91 for L102.
        dlg.setValues(EditValues(9750, 0));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("L102"));
        // The items of the boxes take the slots after the original's; OFF is one slot in every box.
        QCOMPARE(Child<QComboBox>(dlg, "lnbTypeCombo")->itemText(0), QStringLiteral("L131"));
        // AUTO comes before OFF in this box, so the shared slot 134 is at index 1 here and at
        // index 0 in the tone box.
        QCOMPARE(Child<QComboBox>(dlg, "diseqcCombo")->itemText(1), QStringLiteral("L134"));
        QCOMPARE(Child<QComboBox>(dlg, "tone22kCombo")->itemText(0), QStringLiteral("L134"));
    }
};

static RegisterQtTest<SatEditDlgTest> registerSatEditDlgTest;
#include "SatEditDlgTest.moc"
