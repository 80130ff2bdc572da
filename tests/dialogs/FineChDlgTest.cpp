// SPDX-License-Identifier: GPL-3.0-or-later
// The modeless find dialog: one per view, asks for searches, never closes on Enter.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "DialogTestHelpers.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "dialogs/FineChDlg.h"

// Checks the modeless find dialog from opening to closing, and the search signals it sends. Open()
// works with a QPointer kept by the caller: while that points to a dialog the same one is
// returned, and once the dialog has been deleted a new one is made. The dialog does not search by
// itself; it emits findNext or findPrev with the typed text, and is told of a failed search
// through showNotFound().
class FineChDlgTest : public QObject {
    Q_OBJECT
private slots:
    void opensOncePerView() {
        ScriptedPrompt prompt;
        QWidget view;
        view.show();
        // Open() sets this pointer, and Qt clears it when the dialog is destroyed, so it tells
        // whether a dialog exists.
        QPointer<CFineChDlg> current;
        const auto first = CFineChDlg::Open(current, prompt, &view);
        QVERIFY(first.created);
        QCOMPARE(current.data(), first.dialog);
        QVERIFY(first.dialog->isVisible());
        QVERIFY(!first.dialog->isModal());
        QCOMPARE(first.dialog->windowTitle(), QStringLiteral("Find Channel Name"));
        QVERIFY(QTest::qWaitForWindowActive(first.dialog));
        // Four presses go through the three buttons and wrap round to the search field.
        QCOMPARE(TabChain(4), QStringList({"searchEdit", "nextButton", "prevButton", "exitButton", "searchEdit"}));

        // The text serves as a mark: finding it after the second Open() shows that the dialog was
        // neither replaced nor reset.
        first.dialog->findChild<QLineEdit*>(QStringLiteral("searchEdit"))->setText(QStringLiteral("bbc"));
        view.activateWindow();
        const auto second = CFineChDlg::Open(current, prompt, &view);
        QVERIFY(!second.created);
        QCOMPARE(second.dialog, first.dialog);
        QCOMPARE(view.findChildren<CFineChDlg*>().size(), 1);
        QCOMPARE(Child<QLineEdit>(*second.dialog, "searchEdit")->text(), QStringLiteral("bbc"));
    }

    void closingDeletesAndReopensEmpty_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("exit button") << false;
        QTest::newRow("escape") << true;
    }
    void closingDeletesAndReopensEmpty() {
        QFETCH(bool, byEscape);
        ScriptedPrompt prompt;
        QWidget view;
        view.show();
        QPointer<CFineChDlg> current;
        CFineChDlg* dialog = CFineChDlg::Open(current, prompt, &view).dialog;
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto* edit = Child<QLineEdit>(*dialog, "searchEdit");
        edit->setText(QStringLiteral("abc"));
        if (byEscape)
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            QTest::mouseClick(Child<QPushButton>(*dialog, "exitButton"), Qt::LeftButton);
        // Deletion may wait for the event loop, which QTRY_VERIFY keeps running while it polls.
        // From here on dialog and edit point to deleted objects and must not be used.
        QTRY_VERIFY(current.isNull());

        const auto reopened = CFineChDlg::Open(current, prompt, &view);
        QVERIFY(reopened.created);
        // The earlier "abc" must be gone, since this is a new dialog.
        QCOMPARE(Child<QLineEdit>(*reopened.dialog, "searchEdit")->text(), QString());
    }

    void buttonsAskForSearches_data() {
        QTest::addColumn<QString>("text");
        // Signals expected per click: 0 for empty text, 1 otherwise.
        QTest::addColumn<int>("emitted");
        QTest::newRow("empty text asks nothing") << "" << 0;
        QTest::newRow("text as typed") << "ab" << 1;
    }
    void buttonsAskForSearches() {
        QFETCH(QString, text);
        QFETCH(int, emitted);
        ScriptedPrompt prompt;
        CFineChDlg dialog(prompt);
        QSignalSpy next(&dialog, &CFineChDlg::findNext);
        QSignalSpy prev(&dialog, &CFineChDlg::findPrev);
        dialog.show();
        Child<QLineEdit>(dialog, "searchEdit")->setText(text);
        QTest::mouseClick(Child<QPushButton>(dialog, "nextButton"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(dialog, "nextButton"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(dialog, "prevButton"), Qt::LeftButton);
        // Next is clicked twice and previous once, so "ab" must give 2 and 1 signals; the unequal
        // counts would reveal swapped buttons.
        QCOMPARE(next.size(), 2 * emitted);
        QCOMPARE(prev.size(), emitted);
        // With empty text the spies hold no entries, and indexing them would be out of bounds.
        if (emitted) {
            QCOMPARE(next[0][0].toString(), text);
            QCOMPARE(prev[0][0].toString(), text);
        }
        QVERIFY(dialog.isVisible());
        QVERIFY(prompt.messages.isEmpty());
    }

    void enterDoesNothing() {
        ScriptedPrompt prompt;
        CFineChDlg dialog(prompt);
        QSignalSpy next(&dialog, &CFineChDlg::findNext);
        QSignalSpy prev(&dialog, &CFineChDlg::findPrev);
        QVERIFY(ShowActive(dialog));
        auto* edit = Child<QLineEdit>(dialog, "searchEdit");
        edit->setText(QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Key_Return is the main key and Key_Enter the one on the keypad; both have to be ignored.
        QTest::keyClick(edit, Qt::Key_Enter);
        // In a QDialog, Return normally presses a focused push button, which here would close the
        // dialog.
        QTest::keyClick(Child<QPushButton>(dialog, "exitButton"), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(next.size() + prev.size(), 0);
    }

    void textLimitedTo20Characters() {
        ScriptedPrompt prompt;
        CFineChDlg dialog(prompt);
        QVERIFY(ShowActive(dialog));
        auto* edit = Child<QLineEdit>(dialog, "searchEdit");
        // Of the 26 letters typed, the first 20 stay.
        QTest::keyClicks(edit, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        QCOMPARE(edit->text(), QStringLiteral("abcdefghijklmnopqrst"));
    }

    void notFoundMessage() {
        ScriptedPrompt prompt;
        CFineChDlg dialog(prompt);
        dialog.showNotFound();
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].text, QStringLiteral("Not Found"));
        QCOMPARE(prompt.messages[0].caption, QStringLiteral("Quendro"));
    }

    void languageTexts() {
        ScriptedPrompt prompt;
        QWidget view;
        QPointer<CFineChDlg> current;
        // The table is handed to Open(), so it must reach a newly created dialog. Slots 75 to 77
        // are the buttons and 78 is the title.
        CFineChDlg* dialog = CFineChDlg::Open(current, prompt, &view, NumberedSlots()).dialog;
        QCOMPARE(Child<QPushButton>(*dialog, "nextButton")->text(), QStringLiteral("L75"));
        QCOMPARE(Child<QPushButton>(*dialog, "prevButton")->text(), QStringLiteral("L76"));
        QCOMPARE(Child<QPushButton>(*dialog, "exitButton")->text(), QStringLiteral("L77"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("L78"));
    }
};

static RegisterQtTest<FineChDlgTest> registerFineChDlgTest;
#include "FineChDlgTest.moc"
