// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ChannelText.h"

#include <algorithm>

#include "core/Utf8.h"

namespace korvel {

// Turns channel data into display text and converts between Latin-1 and UTF-8. ChannelRowOf
// gathers the indexes and the tuning of a row, and TuningText and FecText format what it finds.
// Both UTF-8 to Latin-1 conversions share ToLatin1 and differ only in how they treat a character
// that does not fit.
std::string FecText(unsigned fec) {
    static const char* const kRates[] = {"1/2", "2/3", "3/4", "5/6", "6/7", "7/8", "AUTO"};
    return fec <= static_cast<unsigned>(kFecAuto) ? kRates[fec] : std::to_string(fec);
}

ChannelRow ChannelRowOf(const Database& db, int list, int row) {
    ChannelRow out;
    if (list != kListTv && list != kListRadio) return out;
    const ServiceTable& table = db.m_ServiceTable[list];
    // The count is clamped so that a value beyond the table cannot lead to a read past entry.
    if (row < 0 || row >= std::clamp(table.count, 0, kServiceTableCapacity)) return out;
    const int service = table.entry[row];
    if (service < 0 || service >= kMaxService) return out;
    out.service = service;
    out.tuning = db.TuningOf(db.m_Service[service]);
    // The service stays set here, so the row can still show its name.
    if (!out.tuning) return out;
    const int sat = db.FindSatById(out.tuning->satId);
    // FindSatById returns m_nSatCount for an unknown id, which the second test rejects.
    if (sat >= 0 && sat < db.m_nSatCount && sat < kMaxSat && db.m_Antenna[sat].inUse) out.satellite = sat;
    return out;
}

std::string TuningText(const ServiceTpRecord& tuning) {
    return std::to_string(tuning.freq) + (tuning.polarH ? "/H/" : "/V/") + std::to_string(tuning.symbolRate);
}

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string text;
    text.reserve(latin1.size());
    // Without the cast a signed char such as 0xE9 would turn negative and become a wrong code
    // point.
    for (const char c : latin1) AppendUtf8(text, static_cast<std::uint8_t>(c));
    return text;
}

namespace {

// Latin-1 of utf8; a character beyond U+00FF (or a malformed sequence) becomes
// `other`, or fails the whole text when other is 0.
std::optional<std::string> ToLatin1(std::string_view utf8, char other) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextUtf8(utf8, i);
        if (c <= 0xFF) {
            out += static_cast<char>(c);
            continue;
        }
        if (other == 0) return std::nullopt;
        out += other;
        // One mark for the whole sequence, also a malformed one.
        while (i < utf8.size() && (static_cast<std::uint8_t>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

}  // namespace

std::optional<std::string> Utf8ToLatin1(std::string_view utf8) { return ToLatin1(utf8, 0); }

// ToLatin1 returns nothing only when other is 0, so there is a value to dereference.
std::string Utf8ToLatin1Lossy(std::string_view utf8) { return *ToLatin1(utf8, '?'); }

}  // namespace korvel
