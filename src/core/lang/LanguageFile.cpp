// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lang/LanguageFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/FileAccess.h"
#include "core/lang/TextDecoding.h"

namespace korvel {

namespace {

constexpr std::size_t kSettingFileMaxBytes = 64 * 1024;

// One line as the parser sees it: at most kLanguageLineChars characters, every
// control character replaced by 0, and zeros after the end, so a scan for 0
// always stops inside the array.
using LineBuffer = std::array<char32_t, kLanguageLineChars + 1>;

// Reads the line starting at pos and moves pos past its line feed; the part of
// an over-long line beyond the limit is dropped with it.
LineBuffer TakeLine(std::u32string_view text, std::size_t& pos) {
    const std::size_t feed = text.find(U'\n', pos);
    const std::size_t end = feed == std::u32string_view::npos ? text.size() : feed;
    LineBuffer line{};
    const std::size_t len = std::min<std::size_t>(end - pos, kLanguageLineChars);
    for (std::size_t i = 0; i < len; ++i) {
        const char32_t c = text[pos + i];
        line[i] = c <= kLanguageLastControl ? 0 : c;
    }
    pos = end + 1;
    return line;
}

// The characters from index `from` up to the first 0, at most maxChars of them.
std::u32string TextFrom(const LineBuffer& line, std::size_t from, std::size_t maxChars) {
    std::u32string text;
    for (std::size_t i = from; i < line.size() && line[i] != 0 && text.size() < maxChars; ++i) text.push_back(line[i]);
    return text;
}

bool IsStringLine(const LineBuffer& line, std::size_t& afterWord) {
    std::size_t i = 0;
    while (line[i] == U' ') ++i;
    const std::size_t start = i;
    while (line[i] != 0 && line[i] != U' ') ++i;
    afterWord = i;
    return std::u32string_view(line.data() + start, i - start) == U"STRING";
}

// A decimal of at most three characters (a sign counts), after blanks; 0 when none.
int NumberField(const LineBuffer& line, std::size_t i) {
    while (line[i] == U' ') ++i;
    const std::size_t end = i + 3;
    int sign = 1;
    if (line[i] == U'-' || line[i] == U'+') sign = line[i++] == U'-' ? -1 : 1;
    int value = 0;
    for (; i < end && line[i] >= U'0' && line[i] <= U'9'; ++i) value = value * 10 + static_cast<int>(line[i] - U'0');
    return sign * value;
}

// The first line as a language file's line is read: cut at 99 characters and at
// the first control character.
std::string SettingPathFromBytes(std::string_view bytes) {
    const std::u32string text = DecodeUserText(bytes);
    std::size_t pos = 0;
    const LineBuffer line = TakeLine(text, pos);
    return EncodeUtf8(TextFrom(line, 0, line.size()));
}

bool KeptAsIs(unsigned char c) { return c > 0x20 && c < 0x7F && c != '%'; }

std::string PercentEncode(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (KeptAsIs(c)) {
            out.push_back(ch);
        } else {
            out += {'%', kHex[c >> 4], kHex[c & 0xF]};
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (text.size() - i < 3 || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0) return std::nullopt;
        out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
        i += 2;
    }
    return out;
}

// The path of an encoded first line; nullopt when the line is not one.
std::optional<std::string> EncodedSettingPath(std::string_view bytes) {
    std::string_view line = bytes.substr(0, bytes.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.starts_with(kSettingEncodedPrefix)) return std::nullopt;
    line.remove_prefix(std::string_view(kSettingEncodedPrefix).size());
    std::optional<std::string> path = PercentDecode(line);
    if (!path || path->empty()) return std::nullopt;
    return path;
}

}  // namespace

const std::string* LanguageTable::text(int slot) const {
    if (slot < 0 || slot >= kLanguageSlotCount || !m_text[slot]) return nullptr;
    return &*m_text[slot];
}

int LanguageTable::number(int slot) const {
    return slot >= 0 && slot < kLanguageSlotCount ? m_number[slot] : 0;
}

void LanguageTable::fill(int slot, std::string text, int number) {
    if (slot < 0 || slot >= kLanguageSlotCount) return;
    if (!m_text[slot]) ++m_filled;
    m_text[slot] = std::move(text);
    m_number[slot] = number;
}

void LanguageTable::clear(int slot) {
    if (slot < 0 || slot >= kLanguageSlotCount) return;
    if (m_text[slot]) --m_filled;
    m_text[slot].reset();
    m_number[slot] = 0;
}

LanguageTable ParseLanguageFile(std::string_view bytes) {
    const std::u32string text = DecodeUserText(bytes);
    LanguageTable table;
    int next = 0;
    std::size_t pos = 0;
    while (pos < text.size() && next < kLanguageSlotCount) {
        const LineBuffer line = TakeLine(text, pos);
        std::size_t afterWord = 0;
        if (IsStringLine(line, afterWord)) {
            std::u32string slotText = TextFrom(line, kLanguageTextColumn, LanguageTextLimit(next));
            slotText.push_back(U' ');
            table.fill(next++, EncodeUtf8(slotText), NumberField(line, afterWord));
        } else {
            table.clear(next);
        }
    }
    return table;
}

LanguageReadResult ReadLanguageFile(const std::string& path) {
    LanguageReadResult result;
    std::vector<std::uint8_t> bytes;
    result.error = ReadRegularFile(path, kLanguageFileMaxBytes, bytes, ReadOptions{.refuseLarger = true}, &result.failure);
    if (!result.error.empty()) return result;
    result.table = ParseLanguageFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    result.ok = true;
    return result;
}

std::string SettingFilePath(const std::string& dir) {
    if (dir.empty()) return kSettingFileName;
    return dir.back() == '/' ? dir + kSettingFileName : dir + "/" + kSettingFileName;
}

std::optional<std::string> ReadSettingFile(const std::string& dir) {
    std::vector<std::uint8_t> bytes;
    if (!ReadRegularFile(SettingFilePath(dir), kSettingFileMaxBytes, bytes, ReadOptions{.refuseLarger = true}).empty())
        return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (std::optional<std::string> encoded = EncodedSettingPath(text)) return encoded;
    return SettingPathFromBytes(text);
}

std::string WriteSettingFile(const std::string& dir, const std::string& languagePath) {
    if (languagePath.empty()) return "the language file path is empty";
    std::string content = languagePath + "\n";
    // A path the plain line would not give back (long, control characters, bytes that
    // are not UTF-8) is written encoded; a path that looks like the encoded form too.
    if (SettingPathFromBytes(content) != languagePath || EncodedSettingPath(content))
        content = kSettingEncodedPrefix + PercentEncode(languagePath) + "\n";
    return WriteFileAtomically(SettingFilePath(dir), std::vector<std::uint8_t>(content.begin(), content.end()));
}

std::vector<LanguageFileEntry> ListLanguageFiles(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<LanguageFileEntry> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::string ext = p.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::error_code typeError;
        if (ext != ".lng" || !it->is_regular_file(typeError)) continue;
        files.push_back({p.stem().string(), p.string()});
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

}  // namespace korvel
