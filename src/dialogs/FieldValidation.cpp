// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FieldValidation.h"

#include <QLineEdit>
#include <limits>

#include "core/Outcome.h"
#include "dialogs/UserPrompt.h"

namespace FieldValidation {

QString PositiveIntegerMessage() { return QStringLiteral("Please enter a positive integer."); }

QString RangeMessage(std::uint32_t low, std::uint32_t high) {
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high);
}

QString MaxCharsMessage(int maxChars) {
    return QStringLiteral("Please enter no more than %1 characters.").arg(maxChars);
}

std::optional<std::uint32_t> ParseUnsigned(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c.unicode() - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) value = std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
}

namespace {

void Refuse(QLineEdit& field, const QString& message, UserPrompt& prompt) {
    prompt.showMessage(field.window(), message, QString::fromLatin1(korvel::kAppTitle));
    field.setFocus(Qt::OtherFocusReason);
    field.selectAll();
}

}  // namespace

std::optional<std::uint32_t> ReadUnsigned(QLineEdit& field, std::uint32_t low, std::uint32_t high,
                                          UserPrompt& prompt) {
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
    if (field.text().size() <= maxChars) return true;
    Refuse(field, MaxCharsMessage(maxChars), prompt);
    return false;
}

}  // namespace FieldValidation
