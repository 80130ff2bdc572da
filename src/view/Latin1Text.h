// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts the core builds from the model's 8-bit names (messages, captions) are
// Latin-1 like the names themselves, one byte per character.

#include <QString>
#include <string>

inline QString Latin1QString(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
