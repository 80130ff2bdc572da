// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Language files (.LNG): numbered replacement texts for the interface, and
// "Setting.txt", which remembers the last file loaded.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileAccess.h"

namespace korvel {

inline constexpr int kLanguageSlotCount = 320;
inline constexpr int kLanguageOriginalSlots = 113;  // slots 0..112: the texts every language file has
inline constexpr int kLanguageLineChars = 99;    // longer lines are cut
inline constexpr int kLanguageTextColumn = 11;   // "STRING 001 " precedes the text
inline constexpr int kLanguageTextChars = 30;    // longer texts of the original slots are cut
// A slot after the original ones (a message, say) holds the rest of its line.
inline constexpr int kLanguageLongTextChars = kLanguageLineChars - kLanguageTextColumn;

// How many characters of text a slot keeps.
constexpr int LanguageTextLimit(int slot) {
    return slot < kLanguageOriginalSlots ? kLanguageTextChars : kLanguageLongTextChars;
}
inline constexpr char32_t kLanguageLastControl = 0x10;  // U+0000..U+0010 end a text or a path
inline constexpr std::size_t kLanguageFileMaxBytes = 1 << 20;
inline constexpr char kSettingFileName[] = "Setting.txt";
// Begins the first line of "Setting.txt" when the path follows percent-encoded.
inline constexpr char kSettingEncodedPrefix[] = "korvel-path-encoded:";

// The slots a language file filled. A filled slot holds the line's text (at most
// LanguageTextLimit(slot) characters) followed by one blank, as UTF-8.
class LanguageTable {
public:
    // nullptr when the slot is out of range or no line filled it.
    const std::string* text(int slot) const;
    // The number field of the line that filled the slot; it chooses nothing.
    int number(int slot) const;
    int filledCount() const { return m_filled; }

    void fill(int slot, std::string text, int number);
    void clear(int slot);

private:
    std::array<std::optional<std::string>, kLanguageSlotCount> m_text;
    std::array<int, kLanguageSlotCount> m_number{};
    int m_filled = 0;
};

// Every line of the file in order: a line whose first word is "STRING" fills the
// next free slot with its text from column 11; any other line fills none. The
// characters U+0000..U+0010 end a text wherever they stand.
LanguageTable ParseLanguageFile(std::string_view bytes);

struct LanguageReadResult {
    bool ok = false;
    std::string error;  // one line, set when !ok
    ReadFailure failure = ReadFailure::None;  // a missing file, one over kLanguageFileMaxBytes, or another fault
    LanguageTable table;
};

// Opens without blocking (a FIFO or device is refused), reads at most
// kLanguageFileMaxBytes, and parses.
LanguageReadResult ReadLanguageFile(const std::string& path);

// dir + "/Setting.txt".
std::string SettingFilePath(const std::string& dir);

// The path "Setting.txt" in dir names: an encoded first line decoded, any other first
// line cut like a language line and ended at the first control character; nullopt
// when the file is missing or cannot be read.
std::optional<std::string> ReadSettingFile(const std::string& dir);

// Replaces "Setting.txt" in dir with the path and a line break, atomically. A path
// that a plain line would not give back unchanged (over 99 characters, control
// characters, bytes that are not UTF-8) is written as kSettingEncodedPrefix and the
// path percent-encoded, so any non-empty path reads back as it was. Empty on
// success, else why.
std::string WriteSettingFile(const std::string& dir, const std::string& languagePath);

struct LanguageFileEntry {
    std::string name;  // the file name without ".lng"
    std::string path;
};

// The regular files in dir whose names end in ".lng" (any case), sorted by name.
std::vector<LanguageFileEntry> ListLanguageFiles(const std::string& dir);

}  // namespace korvel
