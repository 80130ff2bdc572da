// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/TuningData.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/ChannelText.h"
#include "core/FileAccess.h"
#include "core/Utf8.h"
#include "core/editing/EditValues.h"
#include "core/lang/TextDecoding.h"

namespace korvel {

namespace {

// Turns public tuning data into satellites with transponders in the model's units. Input first
// passes a check for binary bytes, then its first character after blanks picks the XML reader or
// the scan table reader. Both readers share the number, range, code rate and Latin-1 helpers, so a
// value meets the same limits whichever format it came from. Satellites reach the result only once
// the whole text has parsed; on failure it carries the first error and no satellites. The position
// and directory functions at the end let a caller list scan tables and filter them by name or
// orbital position.
constexpr int kMaxPositionTenths = 1800;

// These six characters also decide which control bytes FindBinaryByte lets through, so a change
// here alters both trimming and the check for binary files.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Returns a view into the caller's text, so the result must not outlive that text. A text of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    // std::toupper is undefined for negative values other than EOF, and a plain char above 0x7F
    // may be negative, hence the cast to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A whole decimal number with an optional minus; nothing else, at most 15 digits.
std::optional<long long> ParseInteger(std::string_view s) {
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    // This also refuses a lone "-". Fifteen digits stay far below the long long limit, so neither
    // the loop here nor the later "+ 500" and "* 10" of the callers can overflow.
    if (s.empty() || s.size() > 15) return std::nullopt;
    long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Names in the model are Latin-1: characters beyond it become '?'.
std::string ToLatin1(std::string_view bytes) {
    std::string out;
    // Characters up to 0xFF map to the byte of the same value, so U+00E9 becomes the single byte
    // 0xE9, while U+0416 becomes '?'.
    for (char32_t cp : DecodeUserText(bytes)) out += cp <= 0xFF ? static_cast<char>(cp) : '?';
    return out;
}

// Builds the "FILE:LINE: " prefix that the errors of both readers and of the binary check start
// with.
std::string Where(const std::string& fileName, int line) { return fileName + ":" + std::to_string(line) + ": "; }

// The first byte that no text file holds: NUL and the control characters other than blanks.
std::optional<std::pair<int, unsigned>> FindBinaryByte(std::string_view text) {
    int line = 1;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // A line feed is counted before the test, but it is a blank and so is never reported
        // itself. Bytes from 0x80 up pass, since names may hold characters beyond ASCII.
        if (c == '\n') ++line;
        if ((c < 0x20 && !IsBlank(ch)) || c == 0x7F) return std::make_pair(line, unsigned{c});
    }
    return std::nullopt;
}

// A value of the file in an error, which stays one line whatever the file holds.
std::string Shown(std::string_view value) { return QuotedText(value, 40); }

// The record's ranges, as the transponder dialog checks them; a value is checked
// before rounding so that no large number wraps.
std::string CheckFrequency(long long kHz, int& mhz) {
    // Adding 500 before the division rounds to the nearest MHz: 11727499 kHz gives 11727 and
    // 11727500 gives 11728. Anything below 500 kHz rounds to 0 and is refused, and a negative
    // value becomes -1 so that it fails the same test.
    const long long rounded = kHz < 0 ? -1 : (kHz + 500) / 1000;
    if (rounded < 1 || rounded > kTpFreqMax)
        return "frequency " + std::to_string(kHz) + " kHz is outside the record's 1.." + std::to_string(kTpFreqMax) +
               " MHz";
    // The narrowing to int comes after the range test, and mhz keeps its old value when an error
    // is returned.
    mhz = static_cast<int>(rounded);
    return {};
}

// Works like CheckFrequency: an empty string means success, and only then is kSps set. 27500000
// symbols per second become 27500 kS/s.
std::string CheckSymbolRate(long long perSecond, int& kSps) {
    const long long rounded = perSecond < 0 ? -1 : (perSecond + 500) / 1000;
    if (rounded < 1 || rounded > kTpSymbolRateMax)
        return "symbol rate " + std::to_string(perSecond) + " is outside the record's 1.." +
               std::to_string(kTpSymbolRateMax) + " kS/s";
    kSps = static_cast<int>(rounded);
    return {};
}

// A code rate as the DVB tables write it ("3/4", "AUTO") -> the record's code;
// rates the receiver does not know are AUTO.
int FecCode(std::string_view rate) {
    const std::string upper = Upper(rate);
    // kFecAuto is both the end of the searched codes and the fallback, so "AUTO" and an unknown
    // rate leave the loop unmatched and get the same result.
    for (unsigned code = 0; code < static_cast<unsigned>(kFecAuto); ++code)
        if (FecText(code) == upper) return static_cast<int>(code);
    return kFecAuto;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // A path without a slash is already a bare name and is returned whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- scan tables ---------------------------------------------------------------

struct ScanBlock {
    // The line of the [NAME] header, used in errors about missing keys and handed on to the
    // transponder.
    int line = 0;
    // The three required values are optionals so that an absent key can be told from a stored
    // value; for polarH, 0 is a valid setting meaning vertical.
    std::optional<int> freq;
    std::optional<int> polarH;
    std::optional<int> symbolRate;
    // INNER_FEC and DELIVERY_SYSTEM may be left out, and a block without them counts as AUTO and
    // DVB-S.
    int fec = kFecAuto;
    bool dvbS2 = false;
};

// Reads line by line, gathering keys in the open block. A block becomes a transponder only when
// the next header or the end of the text closes it, because its keys may come in any order.
TuningDataResult ParseScanTable(std::string_view text, const std::string& fileName) {
    TuningDataResult result;
    ImportedSatellite sat;
    const std::string base = BaseName(fileName);
    sat.name = ToLatin1(base);
    // Dashes and underscores become blanks, so "Hotbird-13.0E" is named "Hotbird 13.0E" and the
    // part after the last blank, "13.0E", gives position 130. A name whose last part is no
    // position leaves the position unset, which is not an error.
    std::replace(sat.name.begin(), sat.name.end(), '-', ' ');
    std::replace(sat.name.begin(), sat.name.end(), '_', ' ');
    if (const std::size_t cut = sat.name.find_last_of(' '); cut != std::string::npos)
        sat.position = ParsePosition(std::string_view(sat.name).substr(cut + 1));

    std::optional<ScanBlock> block;
    // Returns a copy of the result holding just the error, as the satellite is moved into it only
    // at the very end.
    const auto fail = [&](int line, const std::string& reason) {
        result.error = Where(fileName, line) + reason;
        return result;
    };
    // Closes the open block: returns the reason when a required key is missing, otherwise appends
    // the transponder. With no block open it does nothing, which covers the first header.
    const auto finish = [&]() -> std::string {
        if (!block) return {};
        if (!block->freq) return "the block has no FREQUENCY";
        if (!block->polarH) return "the block has no POLARIZATION";
        if (!block->symbolRate) return "the block has no SYMBOL_RATE";
        sat.transponders.push_back(
            {*block->freq, *block->polarH, *block->symbolRate, block->fec, block->dvbS2, block->line});
        return {};
    };

    int lineNo = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // The comment is cut before trimming, so blanks in front of the '#' go as well and a line
        // with only a comment counts as empty.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        if (line.front() == '[') {
            if (line.back() != ']') return fail(lineNo, "a block name needs its closing ']'");
            // The previous block must be closed before it is replaced. Its error names the line of
            // its own header, not that of the new one. Reading block->line is valid here because
            // finish reports an error only when a block is open.
            if (std::string e = finish(); !e.empty()) return fail(block->line, e);
            block = ScanBlock{};
            block->line = lineNo;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail(lineNo, "expected [NAME] or KEY = VALUE");
        if (!block) return fail(lineNo, "KEY = VALUE before the first [NAME] block");
        // Keys are compared in upper case, so "frequency" and "FREQUENCY" are the same. A key
        // repeated within a block overwrites the earlier value, and a key that no branch below
        // knows is ignored.
        const std::string key = Upper(Trim(line.substr(0, eq)));
        const std::string_view value = Trim(line.substr(eq + 1));
        const std::string upper = Upper(value);
        if (key == "DELIVERY_SYSTEM") {
            if (upper != "DVBS" && upper != "DVBS2")
                return fail(lineNo, "DELIVERY_SYSTEM " + Shown(value) + " is not DVBS or DVBS2");
            block->dvbS2 = upper == "DVBS2";
        } else if (key == "FREQUENCY") {
            const std::optional<long long> kHz = ParseInteger(value);
            if (!kHz) return fail(lineNo, "FREQUENCY is not a whole number of kHz");
            int mhz = 0;
            if (std::string e = CheckFrequency(*kHz, mhz); !e.empty()) return fail(lineNo, e);
            block->freq = mhz;
        } else if (key == "SYMBOL_RATE") {
            const std::optional<long long> rate = ParseInteger(value);
            if (!rate) return fail(lineNo, "SYMBOL_RATE is not a whole number of symbols per second");
            int kSps = 0;
            if (std::string e = CheckSymbolRate(*rate, kSps); !e.empty()) return fail(lineNo, e);
            block->symbolRate = kSps;
        } else if (key == "POLARIZATION") {
            // A receiver with a circular LNB tunes left as horizontal and right as vertical.
            if (upper == "HORIZONTAL" || upper == "LEFT")
                block->polarH = 1;
            else if (upper == "VERTICAL" || upper == "RIGHT")
                block->polarH = 0;
            else
                return fail(lineNo, "POLARIZATION " + Shown(value) +
                                        " is not HORIZONTAL, VERTICAL, LEFT or RIGHT");
        } else if (key == "INNER_FEC") {
            block->fec = FecCode(value);
        }
    }
    // No header follows the last block, so it is closed here; without this call its transponder
    // would be lost.
    if (std::string e = finish(); !e.empty()) return fail(block->line, e);
    // Each block that closes adds a transponder, so this is reached only when the text had no
    // header at all, for instance when it is empty or holds nothing but comments.
    if (sat.transponders.empty()) return fail(lineNo, "no [NAME] block with a transponder");
    result.satellites.push_back(std::move(sat));
    result.ok = true;
    return result;
}

// ---- satellites.xml ------------------------------------------------------------

// A strict reader for the one shape satellites.xml has: <satellites> holding
// <sat> elements holding <transponder> elements, attributes only. Declarations,
// processing instructions and comments are skipped; a DOCTYPE, CDATA or text is refused.
class SatellitesXml {
public:
    SatellitesXml(std::string_view text, const std::string& fileName) : m_text(text), m_fileName(fileName) {}

    // Expects optional declarations and comments, one <satellites> element, and then nothing but
    // more of the same. The helpers return false after recording an error, so the "&&" chain stops
    // at the first fault.
    TuningDataResult parse() {
        TuningDataResult result;
        // The byte-order mark is stepped over by position instead of being cut off; it holds no
        // line feed, so the line count stays right.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
        if (skipMisc() && element(0) && skipMisc()) {
            if (m_pos < m_text.size()) {
                fail("content after the end of <satellites>");
            } else if (m_satellites.empty()) {
                fail("no <sat> in <satellites>");
            } else {
                result.ok = true;
                result.satellites = std::move(m_satellites);
            }
        }
        // Satellites gathered before a fault stay in the parser and are not handed out, so a
        // failed parse never gives a partial list.
        if (!result.ok) result.error = m_error;
        return result;
    }

private:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    // Keeps only the first error, which is the one nearest the cause. A line of 0 means the
    // current one; callers pass a line when the reader has already moved past the place to be
    // named. It returns false so that callers can write "return fail(...)".
    bool fail(const std::string& reason, int line = 0) {
        if (m_error.empty()) m_error = Where(m_fileName, line ? line : m_line) + reason;
        return false;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    bool startsWith(std::string_view s) const { return m_text.substr(m_pos, s.size()) == s; }
    // The reader moves forward through this method so that m_line follows m_pos; changing m_pos
    // directly across a line feed would make later errors name the wrong line.
    void advance(std::size_t n) {
        for (std::size_t i = 0; i < n && m_pos < m_text.size(); ++i, ++m_pos)
            if (m_text[m_pos] == '\n') ++m_line;
    }
    void skipBlanks() {
        while (!atEnd() && IsBlank(m_text[m_pos])) advance(1);
    }
    // Skips up to and past `end`; false when the text ends first.
    bool skipPast(std::string_view end, const char* what) {
        const std::size_t at = m_text.find(end, m_pos);
        // The position is still at the opening mark here, so the error names the line where the
        // unterminated comment or declaration starts.
        if (at == std::string_view::npos) return fail(std::string("unterminated ") + what);
        advance(at + end.size() - m_pos);
        return true;
    }

    // Blanks, comments and processing instructions between elements.
    bool skipMisc() {
        for (;;) {
            skipBlanks();
            if (startsWith("<!--")) {
                if (!skipPast("-->", "comment")) return false;
            } else if (startsWith("<?")) {
                if (!skipPast("?>", "declaration")) return false;
            } else if (startsWith("<!")) {
                // This test must come after the one for "<!--", which also begins with "<!".
                return fail("a DOCTYPE or CDATA section is not part of satellites.xml");
            } else {
                return true;
            }
        }
    }

    static bool isNameChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '-' || c == '.';
    }
    // Returns an empty string, without moving, when no name starts here; callers turn that into
    // their own error. The limited character set lets errors print tags and keys as they are,
    // without Shown.
    std::string name() {
        const std::size_t begin = m_pos;
        while (!atEnd() && isNameChar(m_text[m_pos])) advance(1);
        return std::string(m_text.substr(begin, m_pos - begin));
    }

    // Called with m_pos at the '&'; on success it appends the decoded character and leaves m_pos
    // after the ';'.
    bool entity(std::string& out) {
        const std::size_t semi = m_text.find(';', m_pos);
        // The limit allows nine characters between '&' and ';', enough for "#x10FFFF", and keeps a
        // stray '&' from pairing with a ';' much further on.
        if (semi == std::string_view::npos || semi - m_pos > 10) return fail("'&' without an entity name and ';'");
        const std::string_view ref = m_text.substr(m_pos + 1, semi - m_pos - 1);
        const std::string_view refText = m_text.substr(m_pos, semi + 1 - m_pos);
        const int line = m_line;  // an error names the line the entity starts on
        advance(semi + 1 - m_pos);
        static const std::pair<const char*, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [n, c] : kNamed)
            if (ref == n) {
                out += c;
                return true;
            }
        // -1 marks an unknown reference, so a name that is not in the table and a malformed
        // decimal both end in the error below.
        long long cp = -1;
        if (ref.size() > 1 && ref[0] == '#') {
            if (ref[1] == 'x' || ref[1] == 'X') {
                cp = 0;
                for (char c : ref.substr(2)) {
                    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                      : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                      : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                                  : -1;
                    // The bound is tested before each multiplication, so cp cannot grow without
                    // limit. For "&#x41;" the steps are 4, then 4 * 16 + 1 = 65, which is 'A'.
                    // With no digits, as in "&#x;", cp stays 0 and is refused below.
                    if (digit < 0 || cp > 0x10FFFF) return fail("bad character reference " + Shown(refText), line);
                    cp = cp * 16 + digit;
                }
            } else {
                cp = ParseInteger(ref.substr(1)).value_or(-1);
            }
        }
        if (cp <= 0 || cp > 0x10FFFF) return fail("unknown entity " + Shown(refText), line);
        out += EncodeUtf8(std::u32string(1, static_cast<char32_t>(cp)));
        return true;
    }

    // Reads from just after the tag name up to and past '>' or "/>", and tells through selfClosing
    // which of the two it was.
    bool attributes(Attributes& out, bool& selfClosing) {
        for (;;) {
            // Noted before the blanks are skipped, because afterwards nothing shows whether there
            // were any. It is tested only after both tag ends, so <sat> and <sat/> need no blank
            // while name="a"position="1" is refused.
            const bool spaced = !atEnd() && IsBlank(m_text[m_pos]);
            skipBlanks();
            if (atEnd()) return fail("unterminated tag");
            if (startsWith("/>")) {
                advance(2);
                selfClosing = true;
                return true;
            }
            if (startsWith(">")) {
                advance(1);
                selfClosing = false;
                return true;
            }
            if (!spaced) return fail("attributes need a blank between them");
            const std::string key = name();
            if (key.empty()) return fail("expected an attribute name");
            skipBlanks();
            if (!startsWith("=")) return fail("attribute " + key + " has no '='");
            advance(1);
            skipBlanks();
            if (atEnd() || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
                return fail("the value of " + key + " is not in quotes");
            // The value ends at the same kind of quote that opened it, so the other kind can stand
            // inside as plain text.
            const char quote = m_text[m_pos];
            advance(1);
            std::string value;
            for (;;) {
                if (atEnd()) return fail("the value of " + key + " does not end");
                const char c = m_text[m_pos];
                if (c == quote) break;
                if (c == '<') return fail("'<' in the value of " + key);
                if (c == '&') {
                    // entity moves past the reference itself, so this branch must not advance
                    // again.
                    if (!entity(value)) return false;
                } else {
                    value += c;
                    advance(1);
                }
            }
            advance(1);
            for (const auto& a : out)
                if (a.first == key) return fail("attribute " + key + " given twice");
            out.emplace_back(key, std::move(value));
        }
    }

    // The pointer leads into attrs and is valid only as long as that list is unchanged; a missing
    // key gives nullptr.
    static const std::string* find(const Attributes& attrs, std::string_view key) {
        for (const auto& a : attrs)
            if (a.first == key) return &a.second;
        return nullptr;
    }

    // A whole-number attribute; `fallback` when absent, an error when required and absent.
    bool number(const Attributes& attrs, const char* key, int line, std::optional<long long> fallback,
                long long& out) {
        const std::string* text = find(attrs, key);
        if (!text) {
            if (!fallback) return fail(std::string("no ") + key + " attribute", line);
            out = *fallback;
            return true;
        }
        // Trimmed first, so " 130 " is accepted; the error shows the value as it was written.
        const std::optional<long long> v = ParseInteger(Trim(*text));
        if (!v) return fail(std::string(key) + " " + Shown(*text) + " is not a whole number", line);
        out = *v;
        return true;
    }

    // Appends the satellite before its content is read, so that the transponders inside it have
    // somewhere to go.
    bool satellite(const Attributes& attrs, int line) {
        const std::string* satName = find(attrs, "name");
        if (!satName) return fail("no name attribute", line);
        long long position = 0;
        if (!number(attrs, "position", line, std::nullopt, position)) return false;
        // The range is checked while the value is still a long long, which makes the later cast to
        // int lossless.
        if (position < -kMaxPositionTenths || position > kMaxPositionTenths)
            return fail("position " + std::to_string(position) + " is not between -1800 and 1800", line);
        ImportedSatellite sat;
        sat.name = ToLatin1(*satName);
        sat.position = static_cast<int>(position);
        m_satellites.push_back(std::move(sat));
        return true;
    }

    // Checks everything before it stores anything; a transponder with a bad value is never added.
    bool transponder(const Attributes& attrs, int line) {
        long long kHz = 0, rate = 0, polar = 0, fec = 0, system = 0;
        // Frequency, symbol rate and polarization are required. A missing fec_inner counts as 0,
        // automatic, and a missing system as 0, DVB-S.
        if (!number(attrs, "frequency", line, std::nullopt, kHz) ||
            !number(attrs, "symbol_rate", line, std::nullopt, rate) ||
            !number(attrs, "polarization", line, std::nullopt, polar) || !number(attrs, "fec_inner", line, 0, fec) ||
            !number(attrs, "system", line, 0, system))
            return false;
        ImportedTransponder tp;
        tp.line = line;
        if (std::string e = CheckFrequency(kHz, tp.freq); !e.empty()) return fail(e, line);
        if (std::string e = CheckSymbolRate(rate, tp.symbolRate); !e.empty()) return fail(e, line);
        // 0 H, 1 V, 2 circular left (tuned as H), 3 circular right (tuned as V).
        if (polar < 0 || polar > 3) return fail("polarization " + std::to_string(polar) + " is not 0 to 3", line);
        tp.polarH = polar == 0 || polar == 2 ? 1 : 0;
        if (system != 0 && system != 1)
            return fail("system " + std::to_string(system) + " is not 0 (DVB-S) or 1 (DVB-S2)", line);
        tp.dvbS2 = system == 1;
        // fec_inner 0 auto, 1 1/2, 2 2/3, 3 3/4, 4 5/6, 5 7/8, 6 8/9, 7 3/5, 8 4/5, 9 9/10.
        static const char* const kRates[] = {"AUTO", "1/2", "2/3", "3/4", "5/6", "7/8"};
        // The range test guards the index into kRates. 3 gives "3/4", which FecCode then looks up;
        // 6 and above, like negative values, become AUTO without an error.
        tp.fec = fec >= 0 && fec < static_cast<long long>(std::size(kRates)) ? FecCode(kRates[fec]) : kFecAuto;
        // m_satellites cannot be empty here, because element accepts a <transponder> only inside a
        // <sat>, whose satellite call has already added an entry.
        m_satellites.back().transponders.push_back(tp);
        return true;
    }

    // One element at depth 0 (<satellites>), 1 (<sat>) or 2 (<transponder>), with its content.
    bool element(int depth) {
        static const char* const kShape[] = {"satellites", "sat", "transponder"};
        if (!startsWith("<")) return fail(depth == 0 ? "expected <satellites>" : "text is not part of satellites.xml");
        // Taken before the tag is read, because attributes may spread over several lines and
        // errors should name the line where the element starts.
        const int line = m_line;
        advance(1);
        const std::string tag = name();
        if (tag != kShape[depth])
            return fail(depth == 0 ? "expected <satellites>, not <" + tag + ">"
                                   : "<" + tag + "> in <" + kShape[depth - 1] + ">, expected <" + kShape[depth] + ">",
                        line);
        Attributes attrs;
        bool selfClosing = false;
        if (!attributes(attrs, selfClosing)) return false;
        // Must come before the content loop, as the child transponders attach to the satellite
        // added last.
        if (depth == 1 && !satellite(attrs, line)) return false;
        if (depth == 2 && !transponder(attrs, line)) return false;
        if (selfClosing) return true;
        for (;;) {
            if (!skipMisc()) return false;
            if (atEnd()) return fail("<" + tag + "> of line " + std::to_string(line) + " is not closed");
            // The closing tag has to be recognised before the recursive call, which would take its
            // '<' for the start of a child.
            if (startsWith("</")) {
                advance(2);
                const std::string closing = name();
                skipBlanks();
                if (closing != tag || !startsWith(">"))
                    return fail("</" + closing + "> does not close <" + tag + "> of line " + std::to_string(line));
                advance(1);
                return true;
            }
            if (depth == 2) return fail("<transponder> holds no elements");
            if (!element(depth + 1)) return false;
        }
    }

    // Text and file name are borrowed, not copied, so both must outlive the parser.
    std::string_view m_text;
    const std::string& m_fileName;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::string m_error;
    std::vector<ImportedSatellite> m_satellites;
};

}  // namespace

TuningDataResult ParseTuningData(std::string_view text, const std::string& fileName) {
    // Runs before either reader, so a binary file gets one clear message instead of a confusing
    // syntax error.
    if (const auto binary = FindBinaryByte(text)) {
        TuningDataResult result;
        // The text is four characters and a terminating zero, as the value is a single byte: NUL
        // gives "0x00".
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", binary->second);
        result.error = Where(fileName, binary->first) + "byte " + hex + ": a binary file, not tuning data";
        return result;
    }
    std::string_view body = text;
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    body = Trim(body);
    // body serves only to choose the format. The reader gets the full text, so that blank lines at
    // the start still count in the line numbers of errors.
    if (!body.empty() && body.front() == '<') return SatellitesXml(text, fileName).parse();
    return ParseScanTable(text, fileName);
}

TuningDataResult ReadTuningDataFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    ReadFailure failure = ReadFailure::None;
    if (std::string e = ReadRegularFile(path, kMaxTuningDataBytes, bytes, ReadOptions{.refuseLarger = true}, &failure);
        !e.empty()) {
        TuningDataResult result;
        // The message spells out the limit, so it has to change together with kMaxTuningDataBytes.
        result.error = failure == ReadFailure::TooLarge ? path + ": larger than 16 MiB, not tuning data" : e;
        return result;
    }
    const std::string text(bytes.begin(), bytes.end());
    return ParseTuningData(text, path);
}

std::optional<int> ParsePosition(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    // The last character must be the side, in either case; "13.0" alone is no position.
    const char side = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    if (side != 'E' && side != 'W') return std::nullopt;
    text = Trim(text.substr(0, text.size() - 1));
    const std::size_t dot = text.find('.');
    // Without a dot, find returns npos and substr yields the whole text, so "13E" and "13.0E"
    // share this path.
    const std::optional<long long> whole = ParseInteger(text.substr(0, dot));
    if (!whole || *whole < 0) return std::nullopt;
    long long tenths = *whole * 10;
    if (dot != std::string_view::npos) {
        const std::string_view fraction = text.substr(dot + 1);
        // Exactly one digit may follow the dot, so "13.E" and "13.05E" are refused, not rounded.
        if (fraction.size() != 1 || fraction[0] < '0' || fraction[0] > '9') return std::nullopt;
        tenths += fraction[0] - '0';
    }
    // Checked on the magnitude, before the sign is applied, so 180.0 is the limit on both sides.
    // "3.0W" gives 30 tenths and returns -30.
    if (tenths > kMaxPositionTenths) return std::nullopt;
    return static_cast<int>(side == 'W' ? -tenths : tenths);
}

std::string PositionText(int tenths) {
    // The digits come from the magnitude and the side from the sign; -5 has a whole part of 0, yet
    // still gives "0.5W". Zero counts as east, "0.0E".
    const int a = tenths < 0 ? -tenths : tenths;
    return std::to_string(a / 10) + "." + std::to_string(a % 10) + (tenths < 0 ? "W" : "E");
}

std::vector<ScanTableEntry> ListScanTables(const std::string& dir) {
    std::vector<ScanTableEntry> out;
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable directory from throwing; the loop ends
    // instead, and entries found up to then are kept.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        ScanTableEntry e;
        e.fileName = it->path().filename().string();
        e.path = it->path().string();
        const std::size_t cut = e.fileName.find_last_of("-_");
        // The part after the last dash or underscore is tried as a position. A file whose name has
        // none is still listed, with the position unset.
        if (cut != std::string::npos) e.position = ParsePosition(std::string_view(e.fileName).substr(cut + 1));
        out.push_back(std::move(e));
    }
    // Directory iteration has no defined order, so sorting makes the list stable. The comparison
    // is by byte value, which puts upper-case letters before lower-case ones.
    std::sort(out.begin(), out.end(), [](const ScanTableEntry& a, const ScanTableEntry& b) { return a.fileName < b.fileName; });
    return out;
}

bool MatchesSourceFilter(std::string_view filter, std::string_view name, std::optional<int> position) {
    filter = Trim(filter);
    if (filter.empty()) return true;
    // A filter that reads as a position but does not equal the entry's still goes on to the name
    // search. "13E" thus finds an entry at 130 although "13.0E" does not contain that text. An
    // entry without a position can match by name only.
    if (const std::optional<int> wanted = ParsePosition(filter); wanted && position == wanted) return true;
    return Upper(name).find(Upper(filter)) != std::string::npos;
}

}  // namespace korvel
