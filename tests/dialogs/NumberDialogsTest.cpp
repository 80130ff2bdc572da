// SPDX-License-Identifier: GPL-3.0-or-later
// The move and go-to dialogs: one number from 1 to 5000, confirmed by its button or Enter.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "DialogTestHelpers.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "dialogs/NumberEntryDialog.h"

namespace {

// Puts both kinds of NumberEntryDialog, move and go-to, through the same data-driven tests. A test
// fetches the name of a kind, and Make turns it into a bundle of the dialog, a reader for its
// number and the object names that differ between the kinds, so the test bodies hardly branch.
// What the dialog tells the user lands in a ScriptedPrompt local to the test, which is inspected
// afterwards. That prompt is declared before the dialog and so outlives it.
struct NumberDialog {
    std::unique_ptr<QDialog> dialog;
    std::function<quint32()> number;
    const char* confirmButton;
    const char* label;
};

// An exact "move" gives the MoveTo dialog and any other string falls through to GoTo, so a
// misspelt kind would run as go-to without an error. The unique_ptr owns the dialog while the
// lambda holds a plain copy of the pointer. Moving the struct leaves that pointer valid, but
// number() must not be called once the dialog is gone.
NumberDialog Make(const QString& kind, UserPrompt& prompt) {
    if (kind == QLatin1String("move")) {
        auto* d = new NumberEntryDialog(NumberEntryDialog::Kind::MoveTo, prompt);
        return {std::unique_ptr<QDialog>(d), [d] { return d->number(); }, "moveButton", "moveLabel"};
    }
    auto* d = new NumberEntryDialog(NumberEntryDialog::Kind::GoTo, prompt);
    return {std::unique_ptr<QDialog>(d), [d] { return d->number(); }, "goButton", "goToLabel"};
}

void AddKinds() {
    QTest::addColumn<QString>("kind");
    // The first string names the row in the test output, the second is what Make compares; for
    // go-to they differ ("go to" and "goto").
    QTest::newRow("move") << "move";
    QTest::newRow("go to") << "goto";
}

}  // namespace

class NumberDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initialState_data() { AddKinds(); }
    void initialState() {
        QFETCH(QString, kind);
        ScriptedPrompt prompt;
        NumberDialog d = Make(kind, prompt);
        const bool move = kind == QLatin1String("move");
        QCOMPARE(d.dialog->windowTitle(), move ? QStringLiteral("Channel Move") : QStringLiteral("Go to Line"));
        QCOMPARE(Child<QLabel>(*d.dialog, d.label)->text(), move ? QStringLiteral("Move to..") : QStringLiteral("Go to.."));
        QCOMPARE(Child<QPushButton>(*d.dialog, d.confirmButton)->text(), move ? QStringLiteral("Move") : QStringLiteral("Go"));
        QCOMPARE(Child<QPushButton>(*d.dialog, "exitButton")->text(), QStringLiteral("Exit"));
        QCOMPARE(Child<QLineEdit>(*d.dialog, "numberEdit")->text(), QStringLiteral("0"));
        QCOMPARE(d.number(), 0u);
        QVERIFY(ShowActive(*d.dialog));
        // Three Tab steps give four names, the starting one included. Ending on numberEdit again
        // shows that the chain closes and holds no further stop.
        QCOMPARE(TabChain(3), QStringList({"numberEdit", d.confirmButton, "exitButton", "numberEdit"}));
    }

    // Confirming with the untouched 0 is refused; the number comes back only once valid.
    void confirm_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Two kinds of refusal are told apart: 0 and 5001 are read as numbers but lie outside the
        // range, while an empty text, letters and -1 do not count as a positive integer at all.
        const QString range = QStringLiteral("Please enter an integer between 1 and 5000.");
        const QString positive = QStringLiteral("Please enter a positive integer.");
        // Seven texts for two kinds and two ways of confirming make 28 rows, named like "move
        // enter 5001".
        for (const char* kind : {"move", "goto"}) {
            for (const bool byEnter : {false, true}) {
                const QByteArray tag = QByteArray(kind) + (byEnter ? " enter " : " button ");
                QTest::newRow(tag + "untouched 0") << kind << byEnter << "0" << range;
                QTest::newRow(tag + "1") << kind << byEnter << "1" << "";
                QTest::newRow(tag + "5000") << kind << byEnter << "5000" << "";
                QTest::newRow(tag + "5001") << kind << byEnter << "5001" << range;
                QTest::newRow(tag + "empty") << kind << byEnter << "" << positive;
                QTest::newRow(tag + "letters") << kind << byEnter << "abc" << positive;
                QTest::newRow(tag + "negative") << kind << byEnter << "-1" << positive;
            }
        }
    }
    void confirm() {
        QFETCH(QString, kind);
        QFETCH(bool, byEnter);
        QFETCH(QString, text);
        QFETCH(QString, message);
        ScriptedPrompt prompt;
        NumberDialog d = Make(kind, prompt);
        QVERIFY(ShowActive(*d.dialog));
        auto* edit = Child<QLineEdit>(*d.dialog, "numberEdit");
        edit->setText(text);
        // Return goes to the number field, not to the button, so this covers confirming straight
        // after typing.
        if (byEnter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::mouseClick(Child<QPushButton>(*d.dialog, d.confirmButton), Qt::LeftButton);

        // An empty message column marks a text that has to be accepted.
        if (message.isEmpty()) {
            QVERIFY(prompt.messages.isEmpty());
            QVERIFY(!d.dialog->isVisible());
            QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
            QCOMPARE(d.number(), text.toUInt());
        } else {
            QCOMPARE(prompt.messages.size(), 1);
            QCOMPARE(prompt.messages[0].text, message);
            QCOMPARE(prompt.messages[0].caption, QStringLiteral("Quendro"));
            QVERIFY(d.dialog->isVisible());
            // The button click may have moved the focus, so the dialog has to bring it back to the
            // field for the correction.
            QCOMPARE(FocusName(), QStringLiteral("numberEdit"));
            // A refused text must not leak out: after "5001" the number still reads 0.
            QCOMPARE(d.number(), 0u);
        }
    }

    void exitAndEscapeCancel_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("byEscape");
        for (const char* kind : {"move", "goto"}) {
            QTest::newRow(QByteArray(kind) + " exit") << kind << false;
            QTest::newRow(QByteArray(kind) + " escape") << kind << true;
        }
    }
    void exitAndEscapeCancel() {
        QFETCH(QString, kind);
        QFETCH(bool, byEscape);
        ScriptedPrompt prompt;
        NumberDialog d = Make(kind, prompt);
        QVERIFY(ShowActive(*d.dialog));
        auto* edit = Child<QLineEdit>(*d.dialog, "numberEdit");
        // 12 would be accepted on confirming, so a number of 0 afterwards shows that cancelling
        // dropped it.
        edit->setText(QStringLiteral("12"));
        if (byEscape)
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            QTest::mouseClick(Child<QPushButton>(*d.dialog, "exitButton"), Qt::LeftButton);
        QVERIFY(!d.dialog->isVisible());
        QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(d.number(), 0u);
    }

    void languageTexts() {
        ScriptedPrompt prompt;
        NumberEntryDialog move(NumberEntryDialog::Kind::MoveTo, prompt);
        // The expected texts carry their slot numbers, so a mixed-up slot shows at once. Each kind
        // has four slots in a row, in the order label, confirm button, Exit, title: 87 to 90 for
        // move and 79 to 82 for go-to.
        move.setLanguage(NumberedSlots());
        QCOMPARE(Child<QLabel>(move, "moveLabel")->text(), QStringLiteral("L87"));
        QCOMPARE(Child<QPushButton>(move, "moveButton")->text(), QStringLiteral("L88"));
        QCOMPARE(Child<QPushButton>(move, "exitButton")->text(), QStringLiteral("L89"));
        QCOMPARE(move.windowTitle(), QStringLiteral("L90"));

        NumberEntryDialog goTo(NumberEntryDialog::Kind::GoTo, prompt);
        goTo.setLanguage(NumberedSlots());
        QCOMPARE(Child<QLabel>(goTo, "goToLabel")->text(), QStringLiteral("L79"));
        QCOMPARE(Child<QPushButton>(goTo, "goButton")->text(), QStringLiteral("L80"));
        QCOMPARE(Child<QPushButton>(goTo, "exitButton")->text(), QStringLiteral("L81"));
        QCOMPARE(goTo.windowTitle(), QStringLiteral("L82"));
    }
};

static RegisterQtTest<NumberDialogsTest> registerNumberDialogsTest;
#include "NumberDialogsTest.moc"
