// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tools/ChannelKeys.h"

#include <algorithm>
#include <array>

#include "core/RowSelection.h"
#include "core/reorder/TableOrder.h"

namespace korvel {

namespace {

// Base letters of the Latin-1 letters 0xC0..0xFF, upper case; "×" and "÷" stay.
constexpr std::array<const char*, 64> kLatin1Fold = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "\xD7", "O", "U", "U", "U", "U", "Y", "TH", "SS",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "\xF7", "O", "U", "U", "U", "U", "Y", "TH", "Y"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FoldName(const Name& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size() && name[i] != 0; ++i) {
        const std::uint8_t c = name[i];
        if (c >= 'a' && c <= 'z')
            out += static_cast<char>(c - 'a' + 'A');
        else if (c >= 0xC0)
            out += kLatin1Fold[c - 0xC0];
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::string SortingName(const Name& name) {
    std::string folded = FoldName(name);
    const std::size_t first = folded.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return folded.substr(first, folded.find_last_not_of(' ') - first + 1);
}

int CompareFoldedNames(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && IsDigit(a[ei])) ++ei;
            while (ej < b.size() && IsDigit(b[ej])) ++ej;
            // Without leading zeros the longer run is the larger number.
            if (ei - i != ej - j) return ei - i < ej - j ? -1 : 1;
            if (const int c = a.substr(i, ei - i).compare(b.substr(j, ej - j)); c != 0) return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

Outcome ApplyChannelOrder(Database& db, int list, const std::vector<int>& order, std::span<const int> selectedRows,
                          bool keepRows) {
    bool same = true;
    for (std::size_t i = 0; i < order.size() && same; ++i) same = order[i] == static_cast<int>(i);
    if (same) return {};

    const int count = static_cast<int>(order.size());
    std::vector<int> selection = SelectedRows(selectedRows, count);
    if (!keepRows) {
        std::vector<int> newRow(order.size());
        for (int i = 0; i < count; ++i) newRow[order[i]] = i;
        for (int& r : selection) r = newRow[r];
        std::sort(selection.begin(), selection.end());
    }

    Outcome out;
    out.favListChanged = ApplyTableOrder(db, list, order);
    out.changed = true;
    out.channelListChanged = true;
    if (!selection.empty()) out.channelScrollTo = selection.front();
    out.channelSelection = std::move(selection);
    return out;
}

}  // namespace korvel
