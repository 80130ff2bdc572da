#include "ChannelMove.h"

#include <algorithm>
#include <vector>

#include "RowSelection.h"
#include "TableOrder.h"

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
    int t = number - 1;

    // Row by row: the first selected row is taken out and put in at t unselected;
    // t moves on only when the row came from behind it.
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = i;
    std::vector<char> selected(count, 0);
    for (int r : NormalizeRows(selectedRows, count)) selected[r] = 1;
    int scanFrom = 0;
    for (;;) {
        int r = scanFrom;
        while (r < count && !selected[order[r]]) ++r;
        if (r == count) break;
        const int e = order[r];
        selected[e] = 0;
        order.erase(order.begin() + r);
        order.insert(order.begin() + t, e);
        // Rows in front of min(r, t) are untouched by this step and hold no selection.
        scanFrom = std::min(r, t);
        if (r > t) ++t;
    }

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

std::string MakeFindPattern(std::string_view searchText) {
    std::string pattern(searchText);
    for (char& c : pattern) c = AsciiUpper(c);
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

Outcome FindNext(const Database& db, int list, std::span<const int> selectedRows, std::string_view searchText) {
    if (searchText.empty() || !IsChannelList(list)) return {};
    const std::string pattern = MakeFindPattern(searchText);
    const ServiceTable& table = db.m_ServiceTable[list];
    const int first = FirstSelectedRow(selectedRows, table.count);
    for (int i = first + 1; i < table.count; ++i)
        if (NameMatchesPattern(db.m_Service[table.entry[i]].name, pattern)) return Select(i);
    return NotFound();
}

Outcome FindPrev(const Database& db, int list, std::span<const int> selectedRows, std::string_view searchText) {
    if (searchText.empty() || !IsChannelList(list)) return {};
    const std::string pattern = MakeFindPattern(searchText);
    const ServiceTable& table = db.m_ServiceTable[list];
    const int first = FirstSelectedRow(selectedRows, table.count);
    for (int i = first - 1; i >= 0; --i)
        if (NameMatchesPattern(db.m_Service[table.entry[i]].name, pattern)) return Select(i);
    return NotFound();
}

}  // namespace korvel
