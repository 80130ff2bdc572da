// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tools/ChannelKeys.h"

#include <algorithm>
#include <array>

#include "core/RowSelection.h"
#include "core/Utf8.h"
#include "core/reorder/TableOrder.h"

namespace korvel {

namespace {

// Base letters of the Latin-1 letters U+00C0..U+00FF, upper case; "×" and "÷" stay.
constexpr std::array<std::string_view, 64> kLatin1Fold = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "\u00D7", "O", "U", "U", "U", "U", "Y", "TH", "SS",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "\u00F7", "O", "U", "U", "U", "U", "Y", "TH", "Y"};

// Base letters of Latin Extended-A, U+0100..U+017F.
constexpr std::array<std::string_view, 128> kLatinAFold = {
    "A", "A", "A", "A", "A", "A", "C", "C", "C", "C", "C", "C", "C", "C", "D", "D",
    "D", "D", "E", "E", "E", "E", "E", "E", "E", "E", "E", "E", "G", "G", "G", "G",
    "G", "G", "G", "G", "H", "H", "H", "H", "I", "I", "I", "I", "I", "I", "I", "I",
    "I", "I", "IJ", "IJ", "J", "J", "K", "K", "K", "L", "L", "L", "L", "L", "L", "L",
    "L", "L", "L", "N", "N", "N", "N", "N", "N", "N", "N", "N", "O", "O", "O", "O",
    "O", "O", "OE", "OE", "R", "R", "R", "R", "R", "R", "S", "S", "S", "S", "S", "S",
    "S", "S", "T", "T", "T", "T", "T", "T", "U", "U", "U", "U", "U", "U", "U", "U",
    "U", "U", "U", "U", "W", "W", "Y", "Y", "Y", "Z", "Z", "Z", "Z", "Z", "Z", "S"};

// Base capitals of the Greek capitals with tonos, U+0386..U+038F; 0 where no letter.
constexpr std::array<char32_t, 10> kGreekTonosCapital = {0x0391, 0, 0x0395, 0x0397, 0x0399, 0, 0x039F, 0, 0x03A5, 0x03A9};
// Base capitals of U+03AA..U+03B0 (Ϊ Ϋ ά έ ή ί ΰ); the first two also of ϊ ϋ (U+03CA, U+03CB).
constexpr std::array<char32_t, 7> kGreekLowerAccented = {0x0399, 0x03A5, 0x0391, 0x0395, 0x0397, 0x0399, 0x03A5};
constexpr std::array<char32_t, 3> kGreekLowerTonos = {0x039F, 0x03A5, 0x03A9};  // ό ύ ώ, U+03CC..U+03CE

// Latin letters of ISO-8859-14 (Welsh and Irish), U+1E02.. and U+1EF2/3.
char32_t LatinAdditionalBase(char32_t c) {
    // The listed letters stand in pairs, capital even and small letter odd, so clearing the lowest
    // bit brings both to one case: 0x1E03 becomes 0x1E02 and gives 'B'. A result of 0 lets
    // AppendFolded go on to its next test.
    switch (c & ~1u) {
    case 0x1E02: return 'B';
    case 0x1E0A: return 'D';
    case 0x1E1E: return 'F';
    case 0x1E40: return 'M';
    case 0x1E56: return 'P';
    case 0x1E60: return 'S';
    case 0x1E6A: return 'T';
    case 0x1E80: case 0x1E82: case 0x1E84: return 'W';
    case 0x1EF2: return 'Y';
    default: return 0;
    }
}

// Appends the folded form of c.
void AppendFolded(std::string& out, char32_t c, bool turkish) {
    // Has to precede the ASCII branch and the Latin tables, which would fold both letters to a
    // plain "I". The dot is written straight to the output, so the dropping of combining accents
    // below does not touch it. Its first UTF-8 byte is above every ASCII letter, which puts the
    // dotted letter after "IZ" too.
    if (turkish && (c == 'i' || c == 0x0130)) {
        // After "I" (dotless) and before "J", as the Turkish alphabet has it.
        out += "I\u0307";
        return;
    }
    if (c < 0x80) {
        out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return;
    }
    if (c >= 0x0300 && c <= 0x036F) return;  // combining accents (Windows-1258)
    std::string_view base;
    char32_t folded = c;
    // The tables are indexed by the distance from the start of their range: "ä" is 0xE4, so entry
    // 0x24, which is "A". A range and its table must keep the same length.
    if (c >= 0xC0 && c <= 0xFF) {
        base = kLatin1Fold[c - 0xC0];
    } else if (c >= 0x0100 && c <= 0x017F) {
        base = kLatinAFold[c - 0x0100];
    } else if (c == 0x0192) {
        base = "F";
    } else if (c == 0x01A0 || c == 0x01A1) {
        base = "O";
    } else if (c == 0x01AF || c == 0x01B0) {
        base = "U";
    } else if (c >= 0x0218 && c <= 0x021B) {
        base = c < 0x021A ? "S" : "T";
    } else if (const char32_t letter = LatinAdditionalBase(c)) {
        folded = letter;
    } else if (c >= 0x0386 && c <= 0x038F) {
        // A 0 in the table marks a code point that is no letter, which then stays as it is; U+0387
        // is one.
        folded = kGreekTonosCapital[c - 0x0386] ? kGreekTonosCapital[c - 0x0386] : c;
    } else if (c == 0x0390) {
        folded = 0x0399;
    } else if (c >= 0x03AA && c <= 0x03B0) {
        folded = kGreekLowerAccented[c - 0x03AA];
    } else if (c == 0x03C2) {
        // Tested before the range below, where subtracting 0x20 would give 0x03A2, which is no
        // letter.
        folded = 0x03A3;  // final sigma
    } else if (c >= 0x03B1 && c <= 0x03CB) {
        // Small letters stand 0x20 above their capitals, so 0x03B1 gives 0x0391. The last two of
        // the range, 0x03CA and 0x03CB, carry a dialytika and take the first two table entries
        // instead.
        folded = c >= 0x03CA ? kGreekLowerAccented[c - 0x03CA] : c - 0x20;
    } else if (c >= 0x03CC && c <= 0x03CE) {
        folded = kGreekLowerTonos[c - 0x03CC];
    } else if (c == 0x0401 || c == 0x0451) {
        folded = 0x0415;  // Ё as Е
    } else if (c >= 0x0430 && c <= 0x044F) {
        folded = c - 0x20;
    } else if (c >= 0x0450 && c <= 0x045F) {
        // This block lies 0x50 above its capitals: 0x0452 gives 0x0402. 0x0451 never gets here, as
        // it is folded to 0x0415 above.
        folded = c - 0x50;
    } else if (c == 0x0491) {
        folded = 0x0490;
    }
    // The Latin tables give text because one letter can become two, as in "SS"; the other branches
    // give a single code point. With no branch taken, folded is still c.
    if (!base.empty())
        out += base;
    else
        AppendUtf8(out, folded);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FoldName(const Charset& set, const Name& name) {
    const bool turkish = set.script == CharsetScript::Turkish;
    std::string out;
    // A name ends at its first zero or, when it fills the whole array, at the array's end.
    for (std::size_t i = 0; i < name.size() && name[i] != 0; ++i) AppendFolded(out, set.table[name[i]], turkish);
    return out;
}

std::string SortingName(const Charset& set, const Name& name) {
    std::string folded = FoldName(set, name);
    const std::size_t first = folded.find_first_not_of(' ');
    // Covers both an empty name and one of spaces only, so the length below is computed only when
    // there is a first and a last character to keep.
    if (first == std::string::npos) return {};
    return folded.substr(first, folded.find_last_not_of(' ') - first + 1);
}

bool NameIsBlank(const Name& name) {
    for (std::size_t i = 0; i < name.size() && name[i] != 0; ++i)
        if (name[i] != ' ') return false;
    return true;
}

int CompareFoldedNames(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // Digit runs are compared as text and never converted, so their length cannot overflow a
        // number. Both runs are entered at their first digit, which makes the zeros skipped here
        // true leading zeros. For "CH 007A" and "CH 7B" both runs shrink to "7", and the letters
        // after them decide. A run of zeros alone shrinks to nothing and so equals any other such
        // run and is below every other number.
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && IsDigit(a[ei])) ++ei;
            while (ej < b.size() && IsDigit(b[ej])) ++ej;
            // Without leading zeros the longer run is the larger number.
            if (ei - i != ej - j) return ei - i < ej - j ? -1 : 1;
            // The runs are equally long here, so text order is also numeric order.
            if (const int c = a.substr(i, ei - i).compare(b.substr(j, ej - j)); c != 0) return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        // UTF-8 bytes order as their code points do.
        const auto ca = static_cast<unsigned char>(a[i]);
        // Plain char may be signed, which would put bytes from 0x80 up before the ASCII
        // characters.
        const auto cb = static_cast<unsigned char>(b[j]);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    // When one name runs out first, the shorter one sorts first.
    return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

Outcome ApplyChannelOrder(Database& db, int list, const std::vector<int>& order, std::span<const int> selectedRows,
                          bool keepRows) {
    bool same = true;
    // Only the identity order counts as no change; an empty order passes as one too.
    for (std::size_t i = 0; i < order.size() && same; ++i) same = order[i] == static_cast<int>(i);
    if (same) return {};

    const int count = static_cast<int>(order.size());
    std::vector<int> selection = SelectedRows(selectedRows, count);
    if (!keepRows) {
        std::vector<int> newRow(order.size());
        // order leads from new row to old, while the selection needs the way back: with order {2,
        // 0, 1}, the channel of old row 2 is now in row 0.
        for (int i = 0; i < count; ++i) newRow[order[i]] = i;
        for (int& r : selection) r = newRow[r];
        // The mapped rows can come out in any sequence; sorting them makes front() below the
        // topmost one, to which the list scrolls.
        std::sort(selection.begin(), selection.end());
    }

    Outcome out;
    out.favListChanged = ApplyTableOrder(db, list, order);
    out.changed = true;
    out.channelListChanged = true;
    // Read before the selection is moved into the outcome.
    if (!selection.empty()) out.channelScrollTo = selection.front();
    out.channelSelection = std::move(selection);
    return out;
}

}  // namespace korvel
