#include "core/tools/ChannelTidy.h"

#include <set>
#include <tuple>

#include "core/editing/Channels.h"
#include "core/RowSelection.h"
#include "core/tools/ChannelKeys.h"

namespace korvel {

namespace {

bool Unnamed(const Name& name) {
    for (std::uint8_t c : name) {
        if (c == 0) return true;
        if (c != ' ') return false;
    }
    return false;
}

std::vector<int> DuplicateRows(const Database& db, const ServiceTable& table) {
    std::set<std::tuple<TuningKey, Name>> names;
    std::set<std::tuple<TuningKey, int>> ids;
    std::vector<int> rows;
    for (int r = 0; r < table.count; ++r) {
        const ServiceRecord& s = db.m_Service[table.entry[r]];
        const TuningKey tuning = TuningKeyOf(db, s);
        if (!tuning.present) continue;
        bool duplicate = false;
        if (!Unnamed(s.name)) {
            Name name{};
            for (std::size_t i = 0; i < name.size() && s.name[i] != 0; ++i) name[i] = s.name[i];
            duplicate |= !names.emplace(tuning, name).second;
        }
        if (s.serviceId != kEditorServiceId) duplicate |= !ids.emplace(tuning, s.serviceId).second;
        if (duplicate) rows.push_back(r);
    }
    return rows;
}

const char* KindWord(TidyKind kind) {
    switch (kind) {
    case TidyKind::Duplicates:
        return "duplicate";
    case TidyKind::Unnamed:
        return "unnamed";
    case TidyKind::Scrambled:
        return "scrambled";
    }
    return "";
}

}  // namespace

std::vector<int> FindTidyRows(const Database& db, int list, TidyKind kind) {
    if (!IsChannelList(list)) return {};
    const ServiceTable& table = db.m_ServiceTable[list];
    if (kind == TidyKind::Duplicates) return DuplicateRows(db, table);
    std::vector<int> rows;
    for (int r = 0; r < table.count; ++r) {
        const ServiceRecord& s = db.m_Service[table.entry[r]];
        if (kind == TidyKind::Unnamed ? Unnamed(s.name) : s.scrambled != 0) rows.push_back(r);
    }
    return rows;
}

Outcome SelectTidyRows(const Database& db, int list, TidyKind kind) {
    Outcome out;
    if (!IsChannelList(list)) return out;
    std::vector<int> rows = FindTidyRows(db, list, kind);
    if (rows.empty())
        out.messages.push_back({TidyNothingText(kind), kAppTitle});
    else
        out.channelScrollTo = rows.front();
    out.channelSelection = std::move(rows);
    return out;
}

Outcome DeleteTidyRows(Database& db, int list, TidyKind kind) {
    const std::vector<int> rows = FindTidyRows(db, list, kind);
    if (rows.empty()) return {};
    return DeleteChannels(db, list, rows);
}

std::string TidyQuestionText(TidyKind kind, int count) {
    return "Delete " + std::to_string(count) + " " + KindWord(kind) + (count == 1 ? " channel?" : " channels?");
}

std::string TidyNothingText(TidyKind kind) { return std::string("No ") + KindWord(kind) + " channels."; }

}  // namespace korvel
