// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QTest>
#include <cstdint>
#include <optional>

#include "DialogTestHelpers.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "dialogs/FieldValidation.h"

// Checks the helpers that turn the text of an edit field into a number or limit its length.
// ParseUnsigned() is tested on text alone; ReadUnsigned() and CheckMaxChars() are tested on a
// shown dialog, because on bad input they also report through the prompt and move the focus to the
// field. Both of those tests first put the focus on a second edit, so a move can be told from a
// field that had it all along.
class FieldValidationTest : public QObject {
    Q_OBJECT
private slots:
    void parseUnsigned_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("value");
        QTest::newRow("zero") << "0" << true << 0u;
        QTest::newRow("blanks around") << "  42 " << true << 42u;
        QTest::newRow("leading zeros") << "007" << true << 7u;
        QTest::newRow("max 32 bit") << "4294967295" << true << 4294967295u;
        // Too many digits still count as a number, capped at the largest 32-bit value. A range
        // check can then call it too large instead of not a number.
        QTest::newRow("too large saturates") << "99999999999999999999" << true << 4294967295u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("blank only") << "   " << false << 0u;
        QTest::newRow("negative") << "-1" << false << 0u;
        QTest::newRow("plus sign") << "+5" << false << 0u;
        QTest::newRow("trailing letters") << "12ab" << false << 0u;
        QTest::newRow("inner blank") << "1 2" << false << 0u;
        QTest::newRow("fraction") << "1.5" << false << 0u;
        // U+0661 is the Arabic-Indic digit one. Unicode counts it as a digit, but just 0 to 9 are
        // accepted here.
        QTest::newRow("non-ascii digit") << QString::fromUtf8("\u0661") << false << 0u;
    }
    void parseUnsigned() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, value);
        const auto parsed = FieldValidation::ParseUnsigned(text);
        QCOMPARE(parsed.has_value(), valid);
        // Rows with invalid text carry 0 as a filler, which is not compared.
        if (valid) QCOMPARE(*parsed, value);
    }

    void readUnsigned_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // An empty message marks text that must be accepted; 1 and 5000 are themselves inside the
        // range.
        QTest::newRow("low bound") << "1" << "";
        QTest::newRow("high bound") << "5000" << "";
        QTest::newRow("below") << "0" << "Please enter an integer between 1 and 5000.";
        QTest::newRow("above") << "5001" << "Please enter an integer between 1 and 5000.";
        // Beyond 32 bits, so this row depends on the capping: the result is still above 5000 and
        // gives the range message.
        QTest::newRow("huge") << "123456789012" << "Please enter an integer between 1 and 5000.";
        QTest::newRow("not a number") << "x" << "Please enter a positive integer.";
        QTest::newRow("empty") << "" << "Please enter a positive integer.";
        QTest::newRow("negative") << "-3" << "Please enter a positive integer.";
    }
    void readUnsigned() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        ScriptedPrompt prompt;
        QDialog dialog;
        auto* other = new QLineEdit(&dialog);
        auto* field = new QLineEdit(text, &dialog);
        // Without an active window focusWidget() would be null, and the focus checks below would
        // mean nothing.
        QVERIFY(ShowActive(dialog));
        other->setFocus();

        const auto value = FieldValidation::ReadUnsigned(*field, 1, 5000, prompt);
        if (message.isEmpty()) {
            QVERIFY(value.has_value());
            QCOMPARE(*value, text.toUInt());
            QVERIFY(prompt.messages.isEmpty());
            // Accepted input must leave the focus where it was.
            QCOMPARE(QApplication::focusWidget(), other);
        } else {
            QVERIFY(!value.has_value());
            QCOMPARE(prompt.messages.size(), 1);
            QCOMPARE(prompt.messages[0].text, message);
            QCOMPARE(prompt.messages[0].caption, QStringLiteral("Quendro"));
            QCOMPARE(QApplication::focusWidget(), field);
        }
    }

    void maxChars() {
        ScriptedPrompt prompt;
        QDialog dialog;
        auto* field = new QLineEdit(QString(20, QLatin1Char('a')), &dialog);
        auto* other = new QLineEdit(&dialog);
        QVERIFY(ShowActive(dialog));
        other->setFocus();
        // The limit is inclusive: 20 characters pass and 21 fail.
        QVERIFY(FieldValidation::CheckMaxChars(*field, 20, prompt));
        // Checked before the second call, so that the single message counted below can come from
        // that call alone.
        QVERIFY(prompt.messages.isEmpty());

        field->setText(QString(21, QLatin1Char('a')));
        QVERIFY(!FieldValidation::CheckMaxChars(*field, 20, prompt));
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].text, QStringLiteral("Please enter no more than 20 characters."));
        QCOMPARE(prompt.messages[0].caption, QStringLiteral("Quendro"));
        QCOMPARE(QApplication::focusWidget(), field);
    }
};

static RegisterQtTest<FieldValidationTest> registerFieldValidationTest;
#include "FieldValidationTest.moc"
