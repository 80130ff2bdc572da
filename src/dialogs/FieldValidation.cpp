// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FieldValidation.h"

#include <QLineEdit>
#include <limits>

#include "core/Outcome.h"
#include "core/lang/LanguageSlots.h"
#include "document/NameText.h"
#include "dialogs/UserPrompt.h"

namespace FieldValidation {

QString PositiveIntegerMessage() { return QStringLiteral("Please enter a positive integer."); }

QString RangeMessage(std::uint32_t low, std::uint32_t high) {
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high);
}

QString MaxCharsMessage(int maxChars) {
    return QStringLiteral("Please enter no more than %1 characters.").arg(maxChars);
}

QString UnstorableMessage(const korvel::LanguageTable& table, char32_t c, const korvel::Charset& set) {
    // fromUcs4 also handles a character beyond U+FFFF, which a single QChar could not hold. The
    // message is put together in UTF-8.
    const std::string character = QString::fromUcs4(&c, 1).toStdString();
    return QString::fromStdString(
        korvel::MessageText(table, korvel::lang::kMsgNameUnstorable, {character, std::string(korvel::CharsetLabel(set))}));
}

std::optional<std::uint32_t> ParseUnsigned(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : t) {
        // Only ASCII digits count, so a sign, a decimal point, a blank between digits or a digit
        // of another script ends the parse.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c.unicode() - '0');
        // Capping after every digit keeps the next step far below the 64-bit limit, however long
        // the text is. "4294967296" becomes 4294967295 at its last digit, and one more 0 gives
        // 42949672950, which is capped again.
        if (value > std::numeric_limits<std::uint32_t>::max()) value = std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
}

namespace {

// Focus and selection are set after the message call, so the next typed character replaces the
// refused text.
void Refuse(QLineEdit& field, const QString& message, UserPrompt& prompt) {
    prompt.showMessage(field.window(), message, QString::fromLatin1(korvel::kAppTitle));
    field.setFocus(Qt::OtherFocusReason);
    field.selectAll();
}

}  // namespace

std::optional<std::uint32_t> ReadUnsigned(QLineEdit& field, std::uint32_t low, std::uint32_t high,
                                          UserPrompt& prompt) {
    // With limits 1 and 5000, an empty field or "-5" gets the positive integer message, while "0"
    // parses and gets the range message. A huge number is capped by ParseUnsigned and so fails the
    // range too.
    const auto value = ParseUnsigned(field.text());
    if (!value) {
        Refuse(field, PositiveIntegerMessage(), prompt);
        return std::nullopt;
    }
    if (*value < low || *value > high) {
        Refuse(field, RangeMessage(low, high), prompt);
        return std::nullopt;
    }
    return value;
}

bool CheckMaxChars(QLineEdit& field, int maxChars, UserPrompt& prompt) {
    // size() counts UTF-16 units, so a character beyond U+FFFF counts as two.
    if (field.text().size() <= maxChars) return true;
    Refuse(field, MaxCharsMessage(maxChars), prompt);
    return false;
}

std::optional<std::string> ReadName(QLineEdit& field, const korvel::Charset& set, const korvel::LanguageTable& table,
                                    UserPrompt& prompt) {
    korvel::EncodedText encoded = EncodeNameText(set, field.text());
    if (!encoded.bytes) Refuse(field, UnstorableMessage(table, encoded.unstorable, set), prompt);
    // After a refusal bytes is empty and so becomes the nullopt result. The explicit move is
    // needed because a member of a local is not moved on return by itself.
    return std::move(encoded.bytes);
}

}  // namespace FieldValidation
