// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Field checks made when a dialog is confirmed, with the framework's own messages.
// A failing check shows its message (application title as caption), puts the focus
// on the field and selects its text, so the dialog can stay open.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "core/charset/Charset.h"
#include "core/lang/LanguageFile.h"

class QLineEdit;
class UserPrompt;

namespace FieldValidation {

QString PositiveIntegerMessage();
QString RangeMessage(std::uint32_t low, std::uint32_t high);
QString MaxCharsMessage(int maxChars);
// "ä cannot be stored in Windows-1251", in the language of the table.
QString UnstorableMessage(const korvel::LanguageTable& table, char32_t c, const korvel::Charset& set);

// An unsigned decimal integer, blanks around it allowed; nullopt for anything else,
// a sign included. A number too large for 32 bits reads as UINT32_MAX.
std::optional<std::uint32_t> ParseUnsigned(const QString& text);

// The unsigned value of the field when it lies in low..high; otherwise shows the
// failing message, focuses the field and returns nullopt.
std::optional<std::uint32_t> ReadUnsigned(QLineEdit& field, std::uint32_t low, std::uint32_t high,
                                          UserPrompt& prompt);

// True when the field holds at most maxChars characters; otherwise shows the message
// and focuses the field.
bool CheckMaxChars(QLineEdit& field, int maxChars, UserPrompt& prompt);

// The field's text as the set's bytes; otherwise shows UnstorableMessage for the
// first character the set cannot store, focuses the field and returns nullopt.
std::optional<std::string> ReadName(QLineEdit& field, const korvel::Charset& set, const korvel::LanguageTable& table,
                                    UserPrompt& prompt);

}  // namespace FieldValidation
