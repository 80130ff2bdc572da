// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reorder/ChannelMove.h"

#include <algorithm>
#include <vector>

#include "core/RowSelection.h"
#include "core/reorder/TableOrder.h"

namespace korvel {

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

Outcome Select(int row) {
    Outcome out;
    out.channelSelection = std::vector<int>{row};
    out.channelScrollTo = row;
    return out;
}

Outcome NotFound() {
    Outcome out;
    out.messages.push_back({kNotFoundText, kAppTitle});
    return out;
}

}  // namespace

Outcome MoveChannels(Database& db, int list, std::span<const int> selectedRows, int number) {
    if (!IsChannelList(list)) return {};
    const int count = db.m_ServiceTable[list].count;
    if (number < 1 || number > count) return {};
    const int t = number - 1;

    // Row by row, the first selected row is taken out and put in at t unselected,
    // and t moves on only when the row came from behind it. That gives, in one pass: the rows up to t with the selected ones gathered
    // at their end, the last of them held back; the selected rows from behind t;
    // the held-back row; the unselected rows from behind t.
    std::vector<char> selected(count, 0);
    for (int r : SelectedRows(selectedRows, count)) selected[r] = 1;
    std::vector<int> order;
    order.reserve(count);
    for (int r = 0; r <= t; ++r)
        if (!selected[r]) order.push_back(r);
    for (int r = 0; r <= t; ++r)
        if (selected[r]) order.push_back(r);
    const int heldBack = order.back();
    order.pop_back();
    for (int r = t + 1; r < count; ++r)
        if (selected[r]) order.push_back(r);
    order.push_back(heldBack);
    for (int r = t + 1; r < count; ++r)
        if (!selected[r]) order.push_back(r);

    Outcome out = Select(number - 1);
    out.favListChanged = ApplyTableOrder(db, list, order);
    out.channelListChanged = true;
    out.changed = true;
    return out;
}

Outcome GoToLine(const Database& db, int list, int number) {
    if (!IsChannelList(list) || number < 1 || number > db.m_ServiceTable[list].count) return {};
    return Select(number - 1);
}

std::optional<std::string> MakeFindPattern(std::string_view searchText, const Charset& set) {
    std::optional<std::string> pattern = EncodeText(set, searchText).bytes;
    if (pattern)
        for (char& c : *pattern) c = AsciiUpper(c);
    return pattern;
}

bool NameMatchesPattern(const Name& name, std::string_view pattern) {
    char text[kNameSize];
    std::size_t n = 0;
    while (n < kNameSize && name[n] != 0) {
        text[n] = AsciiUpper(static_cast<char>(name[n]));
        ++n;
    }
    return std::string_view(text, n).find(pattern) != std::string_view::npos;
}

Outcome FindNext(const Database& db, int list, std::span<const int> selectedRows, std::string_view searchText,
                 const Charset& set) {
    if (searchText.empty() || !IsChannelList(list)) return {};
    const std::optional<std::string> pattern = MakeFindPattern(searchText, set);
    if (!pattern) return NotFound();
    const ServiceTable& table = db.m_ServiceTable[list];
    const int first = FirstSelected(selectedRows, table.count).value_or(-1);
    for (int i = first + 1; i < table.count; ++i)
        if (NameMatchesPattern(db.m_Service[table.entry[i]].name, *pattern)) return Select(i);
    return NotFound();
}

Outcome FindPrev(const Database& db, int list, std::span<const int> selectedRows, std::string_view searchText,
                 const Charset& set) {
    if (searchText.empty() || !IsChannelList(list)) return {};
    const std::optional<std::string> pattern = MakeFindPattern(searchText, set);
    if (!pattern) return NotFound();
    const ServiceTable& table = db.m_ServiceTable[list];
    const int first = FirstSelected(selectedRows, table.count).value_or(-1);
    for (int i = first - 1; i >= 0; --i)
        if (NameMatchesPattern(db.m_Service[table.entry[i]].name, *pattern)) return Select(i);
    return NotFound();
}

}  // namespace korvel
