// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv/CsvImport.h"

#include <algorithm>
#include <cctype>

#include "core/ChannelText.h"
#include "core/FileAccess.h"
#include "core/Utf8.h"
#include "core/csv/ChannelCsv.h"
#include "core/csv/CsvReader.h"
#include "core/TextTable.h"
#include "core/lang/TextDecoding.h"
#include "core/editing/Channels.h"
#include "core/editing/Favourites.h"
#include "core/reorder/TableOrder.h"

namespace korvel {

namespace {

// The message in texts when its fields are the English's, else the English.
std::string Format(const CsvImportTextFormats& texts, CsvImportText id, std::initializer_list<std::string> args) {
    // The fields are compared at each use, so a translation with wrong fields costs its own
    // message and not the others.
    const std::string_view translated = texts[static_cast<std::size_t>(id)];
    const std::string_view english = CsvImportTextOf(id);
    return FillFields(NumberedFieldsMatch(translated, english) ? translated : english, args);
}

std::string Num(int n) { return std::to_string(n); }

// A value from the file for a message, cut short.
std::string Shown(std::string_view utf8) {
    constexpr std::size_t kShownChars = 40;
    // Cutting is done on characters, not bytes, so a multi-byte UTF-8 sequence is not split. A
    // text of 41 characters shows 40 and "...".
    std::u32string text = DecodeUserText(utf8);
    if (text.size() <= kShownChars) return EncodeUtf8(text);
    text.resize(kShownChars);
    return EncodeUtf8(text) + "...";
}

// Takes off spaces and tabs, no line breaks. The result is a view into the caller's text and must
// not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Works byte by byte, which suits the ASCII words of the header and the yes/no and list columns;
// it is no case folding for names.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const char* ListWord(int list) { return kChannelCsvLists[list]; }

// Where a channel is received, as the refusal names it.
std::string Where(const CsvImportTextFormats& texts, const std::string& sat, const std::string& freq,
                  const std::string& polar, bool withSatellite) {
    // ChannelCsvRow leaves the frequency empty for a channel without a tuning record, so an empty
    // one is worded as that rather than as a bare "/".
    if (freq.empty()) return Format(texts, CsvImportText::NoTuning, {});
    std::string text = freq + "/" + polar;
    if (withSatellite && !sat.empty()) text = sat + " " + text;
    return text;
}

std::optional<int> ParseNumber(std::string_view s) {
    // Nine digits at most, because 999999999 still fits an int and the sum below cannot overflow.
    // Signs and blanks are refused, leading zeros are accepted.
    if (s.empty() || s.size() > 9) return std::nullopt;
    int n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// An empty cell means no, so a blank in the locked column unlocks the channel. A file without the
// column is a different case, which PlanCsvImport handles before calling.
std::optional<bool> ParseYesNo(std::string_view s) {
    const std::string v = Lower(Trim(s));
    if (v == "yes" || v == "true" || v == "1") return true;
    if (v == "no" || v == "false" || v == "0" || v.empty()) return false;
    return std::nullopt;
}

std::optional<unsigned> ParseFavourites(std::string_view s) {
    // "2;4" sets bits 1 and 3, mask 10. A repeated digit changes nothing, and empty text gives 0,
    // which takes the channel out of all lists. One digit per list means kFavLists cannot exceed
    // 9.
    unsigned mask = 0;
    for (const char c : s) {
        if (c >= '1' && c <= '0' + kFavLists) {
            mask |= 1u << (c - '1');
        } else if (c != ' ' && c != ',' && c != ';' && c != '\t') {
            return std::nullopt;
        }
    }
    // "12" is no list: every digit stands alone.
    for (std::size_t i = 1; i < s.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(s[i])) && std::isdigit(static_cast<unsigned char>(s[i - 1])))
            return std::nullopt;
    return mask;
}

// The column of each name of kChannelCsvHeader, -1 when the header lacks it.
using Columns = std::array<int, kCsvColumnCount>;

// Columns may stand in another order than the export's, and unknown ones are ignored. If a name
// occurs twice in the header, the first is used.
Columns FindColumns(const std::vector<std::string>& header) {
    Columns columns;
    columns.fill(-1);
    for (int c = 0; c < kCsvColumnCount; ++c) {
        const std::string wanted = Lower(kChannelCsvHeader[c]);
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (Lower(Trim(header[i])) == wanted) {
                columns[c] = static_cast<int>(i);
                break;
            }
        }
    }
    return columns;
}

// The favourite lists each channel belongs to after the import, checked against
// the capacity of every list; "" when all fit.
std::string CheckFavouriteCapacity(const Database& db, const CsvImportPlan& plan, const CsvImportTextFormats& texts,
                                   const std::vector<const CsvImportRow*>& fileOrder,
                                   const std::array<std::vector<int>, 2>& rowOf, bool deleteMissing) {
    // For each list, first the entries that will remain are counted, then the channels the file
    // adds. With a full list, one channel leaving and two joining, the count goes from capacity -
    // 1 to capacity + 1 and the second joiner is refused.
    for (int n = 0; n < kFavLists; ++n) {
        int count = 0;
        // The stored count is clamped so that the loop stays inside the fixed array, whatever the
        // database holds.
        const int entries = std::clamp(db.m_nFavCount[n], 0, kFavCapacity);
        for (int j = 0; j < entries; ++j) {
            const FavEntry e = db.m_FavEntry[n][j];
            const int list = FavEntryList(e);
            const int p = FavEntryPosition(e);
            // An entry pointing past the end of its table counts as one the file does not name.
            const int r = p < static_cast<int>(rowOf[list].size()) ? rowOf[list][p] : -1;
            if (r >= 0) {
                const CsvImportRow& row = plan.rows[list][r];
                // A row without a favourites column leaves the membership alone, so its entry
                // stays; otherwise the file's bit decides.
                count += !row.favMask || ((*row.favMask >> n) & 1u);
            } else {
                count += !deleteMissing;
            }
        }
        for (const CsvImportRow* row : fileOrder) {
            if (!row->favMask || !((*row->favMask >> n) & 1u)) continue;
            const ServiceRecord& s = db.m_Service[db.m_ServiceTable[row->list].entry[row->position]];
            // A channel that is already a member was counted with the entries above and must not
            // be counted again.
            if ((s.favMask >> n) & 1u) continue;
            // Rows come in file order, so the message names the first line that no longer fits.
            if (++count > kFavCapacity)
                return Format(texts, CsvImportText::FavouriteFull, {Num(row->line), Num(n + 1), Num(kFavCapacity)});
        }
    }
    return {};
}

// The plan keeps its rows per list, while a file may mix TV and Radio, so sorting by line restores
// the file's order. The pointers lead into the plan, which must stay unchanged while they are in
// use.
std::vector<const CsvImportRow*> InFileOrder(const CsvImportPlan& plan) {
    std::vector<const CsvImportRow*> rows;
    for (const auto& list : plan.rows)
        for (const CsvImportRow& r : list) rows.push_back(&r);
    std::sort(rows.begin(), rows.end(), [](const CsvImportRow* a, const CsvImportRow* b) { return a->line < b->line; });
    return rows;
}

// The rows of the list that name a service of the model, as the export numbers them.
bool IsExportedRow(const Database& db, int list, int position) {
    // This must stay the same test as in ChannelsCsv, or the import would accept numbers that the
    // export leaves out.
    const ChannelRow row = ChannelRowOf(db, list, position);
    return row.service >= 0 && row.service < db.m_nServiceCount;
}

}  // namespace

// Checks the whole file against the database without changing it and stops at the first error.
// When error is set, rows is empty, so there is no partial plan to apply.
CsvImportPlan PlanCsvImport(const Database& db, std::string_view csvBytes, const CsvImportOptions& options,
                            const Charset& set) {
    CsvImportPlan plan;
    const CsvText csv = ReadCsv(csvBytes);
    if (!csv.error.empty()) {
        plan.error = Format(options.texts, CsvImportText::Malformed, {Num(csv.errorLine), csv.error});
        return plan;
    }
    if (csv.records.empty()) {
        plan.error = Format(options.texts, CsvImportText::NoColumn, {"1", kChannelCsvHeader[kCsvList]});
        return plan;
    }
    const CsvRecord& header = csv.records.front();
    const Columns columns = FindColumns(header.fields);
    // These two columns identify the channel. The others may be absent, and what they stand for is
    // then left as it is.
    for (const int required : {kCsvList, kCsvNumber}) {
        if (columns[required] < 0) {
            plan.error = Format(options.texts, CsvImportText::NoColumn, {Num(header.line), kChannelCsvHeader[required]});
            return plan;
        }
    }
    // Rows need to reach just the last column that is read. With list, number and name at indexes
    // 0, 1 and 4, five fields suffice even if the header has more.
    const int fieldsNeeded = *std::max_element(columns.begin(), columns.end()) + 1;

    std::array<std::vector<int>, 2> rowOf;   // row of the plan naming each position, -1 for none
    std::array<std::vector<int>, 2> lineOf;  // the line naming each position
    for (int list = 0; list < 2; ++list) {
        // The sizes set here are the bounds that each row's position is tested against further
        // down.
        const int count = std::clamp(db.m_ServiceTable[list].count, 0, kServiceTableCapacity);
        rowOf[list].assign(count, -1);
        lineOf[list].assign(count, 0);
    }

    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        const CsvRecord& record = csv.records[i];
        const std::string line = Num(record.line);
        // The rows gathered so far are thrown away and a copy of the plan is returned, so each
        // check can leave the function with one return.
        const auto fail = [&plan](std::string error) {
            plan.error = std::move(error);
            plan.rows = {};
            return plan;
        };
        if (static_cast<int>(record.fields.size()) < fieldsNeeded)
            return fail(Format(options.texts, CsvImportText::TooFewFields, {line, Num(static_cast<int>(record.fields.size())),
                                                    Num(static_cast<int>(header.fields.size()))}));
        // nullopt means that the file lacks the column, an empty view that the cell is empty; the
        // two are treated differently below. The length check above keeps the index in range, and
        // list and number can be dereferenced because their columns were required.
        const auto field = [&](int column) -> std::optional<std::string_view> {
            if (columns[column] < 0) return std::nullopt;
            return std::string_view(record.fields[columns[column]]);
        };

        CsvImportRow row;
        row.line = record.line;
        const std::string listText = Lower(Trim(*field(kCsvList)));
        if (listText == Lower(kChannelCsvLists[kListTv])) {
            row.list = kListTv;
        } else if (listText == Lower(kChannelCsvLists[kListRadio])) {
            row.list = kListRadio;
        } else {
            return fail(Format(options.texts, CsvImportText::UnknownList, {line, Shown(*field(kCsvList))}));
        }
        const std::string_view numberText = Trim(*field(kCsvNumber));
        const std::optional<int> number = ParseNumber(numberText);
        if (!number) return fail(Format(options.texts, CsvImportText::NotANumber, {line, Shown(numberText)}));
        const std::string channel = Num(*number);
        const std::string listWord = ListWord(row.list);
        row.position = *number - 1;
        // The order of the tests matters: number 0 gives position -1 and is refused first, and
        // IsExportedRow sees just positions inside the table.
        if (*number < 1 || row.position >= static_cast<int>(rowOf[row.list].size()) ||
            !IsExportedRow(db, row.list, row.position))
            return fail(Format(options.texts, CsvImportText::NoSuchChannel, {line, listWord, channel}));
        // 0 marks a position that no line has named yet. A second row for the same channel would
        // make its new place ambiguous, so it is refused with the earlier line's number.
        if (const int earlier = lineOf[row.list][row.position]; earlier != 0)
            return fail(Format(options.texts, CsvImportText::Twice, {line, listWord, channel, Num(earlier)}));

        // The cells are compared with what the export would write for this row now, as text.
        // IsExportedRow has already made sure that the row names a service, which ChannelCsvRow
        // needs.
        const ChannelCsvFields here = ChannelCsvRow(db, row.list, row.position, set);
        // An absent column does not count as a difference. Polarisation ignores case, so "h"
        // equals "H", but a frequency written with a leading zero differs.
        const auto differs = [&](int column) {
            const std::optional<std::string_view> value = field(column);
            if (!value) return false;
            if (column == kCsvPolarisation) return Lower(Trim(*value)) != Lower(here[column]);
            return Trim(*value) != Trim(here[column]);
        };
        // The number alone would match a file from another channel list and rename the wrong
        // channels, so the tuning has to agree as well. Symbol rate, FEC, the PIDs and the
        // scrambled column are neither compared nor imported.
        if (differs(kCsvSatellite) || differs(kCsvFrequency) || differs(kCsvPolarisation)) {
            const bool withSatellite = differs(kCsvSatellite);
            // Absent columns are filled from the database, since an empty frequency would make
            // Where say that the channel has no tuning.
            const auto fileValue = [&](int column) {
                const std::optional<std::string_view> value = field(column);
                return value ? std::string(Trim(*value)) : here[column];
            };
            const std::string fileWhere =
                Where(options.texts, fileValue(kCsvSatellite), fileValue(kCsvFrequency), fileValue(kCsvPolarisation), withSatellite);
            const std::string hereWhere =
                Where(options.texts, here[kCsvSatellite], here[kCsvFrequency], here[kCsvPolarisation], withSatellite);
            return fail(Format(options.texts, CsvImportText::OtherTuning,
                               {line, listWord, channel, here[kCsvName], hereWhere, Shown(fileWhere)}) +
                        Format(options.texts, CsvImportText::OtherList, {}));
        }

        // A name left as it stands needs no check: a received name may fill all 16 bytes.
        if (const std::optional<std::string_view> name = field(kCsvName); name && *name != here[kCsvName]) {
            // The name is taken untrimmed, unlike the other cells, so blanks at its ends are part
            // of the new name.
            const EncodedText bytes = EncodeText(set, *name);
            if (!bytes.bytes && bytes.unstorable != kReplacementChar)
                return fail(Format(options.texts, CsvImportText::NameUnstorable,
                                   {line, listWord, channel, Shown(*name), CharacterText(bytes.unstorable),
                                    std::string(CharsetLabel(set))}));
            // This covers text that is not UTF-8 and names with a NUL, at which a stored name
            // would end.
            if (!bytes.bytes || bytes.bytes->find('\0') != std::string::npos)
                return fail(Format(options.texts, CsvImportText::NameCharacters, {line, Shown(*name)}));
            // The limit applies to the bytes in the chosen set: "Zürich" counts as 6 in
            // Windows-1252, though it takes 7 in UTF-8.
            if (bytes.bytes->size() > static_cast<std::size_t>(kNameMaxChars))
                return fail(Format(options.texts, CsvImportText::NameTooLong, {line, Shown(*name), Num(kNameMaxChars)}));
            row.name = *bytes.bytes;
        }
        if (const std::optional<std::string_view> locked = field(kCsvLocked)) {
            // A value that cannot be read returns at once, so in a finished plan an unset locked
            // means that the column is absent. The same holds for favMask below.
            row.locked = ParseYesNo(*locked);
            if (!row.locked) return fail(Format(options.texts, CsvImportText::NotYesNo, {line, Shown(*locked)}));
        }
        if (const std::optional<std::string_view> favourites = field(kCsvFavourites)) {
            row.favMask = ParseFavourites(*favourites);
            if (!row.favMask) return fail(Format(options.texts, CsvImportText::BadFavourites, {line, Shown(*favourites)}));
        }

        lineOf[row.list][row.position] = record.line;
        // The size before push_back is the index the new row is about to get.
        rowOf[row.list][row.position] = static_cast<int>(plan.rows[row.list].size());
        plan.rows[row.list].push_back(std::move(row));
    }

    // This has to wait until all rows are read, because a later line may free the place that an
    // earlier one takes.
    if (std::string error = CheckFavouriteCapacity(db, plan, options.texts, InFileOrder(plan), rowOf, options.deleteMissing);
        !error.empty()) {
        plan.error = std::move(error);
        plan.rows = {};
        return plan;
    }
    for (int list = 0; list < 2; ++list)
        plan.missing[list] = static_cast<int>(rowOf[list].size() - plan.rows[list].size());
    return plan;
}

// Applies a plan in a fixed order: names and locks, favourites, channel order, deletions. The
// plan's positions refer to the table as it was when planned, so whatever looks a channel up by
// position must come before the reordering.
CsvImportResult ImportChannelsCsv(Database& db, std::string_view csvBytes, const CsvImportOptions& options,
                                  const Charset& set) {
    CsvImportResult result;
    const CsvImportPlan plan = PlanCsvImport(db, csvBytes, options, set);
    // Nothing has been written to the database at this point, so a refused file leaves it as it
    // was.
    if (!plan.error.empty()) {
        result.error = plan.error;
        result.outcome.messages.push_back({plan.error, kCaptionError});
        return result;
    }

    bool changed = false;
    const std::vector<const CsvImportRow*> fileOrder = InFileOrder(plan);
    // Valid until ApplyTableOrder runs; after that the same position may hold another channel.
    const auto serviceOf = [&db](const CsvImportRow& row) -> ServiceRecord& {
        return db.m_Service[db.m_ServiceTable[row.list].entry[row.position]];
    };
    for (const CsvImportRow* row : fileOrder) {
        ServiceRecord& s = serviceOf(*row);
        // Both sides are bytes in the receiver's set, as the plan has already encoded the name.
        // Comparing first keeps rows that match the database from marking it as changed.
        if (row->name && NameText(s.name) != *row->name) {
            SetName(s.name, *row->name);
            changed = true;
        }
        if (row->locked && static_cast<bool>(s.parentalLock) != *row->locked) {
            s.parentalLock = *row->locked ? 1 : 0;
            changed = true;
        }
    }

    // Leaving favourite lists first, so that joining never meets a list the file empties.
    for (const CsvImportRow* row : fileOrder) {
        if (!row->favMask) continue;
        const FavEntry entry = MakeFavEntry(row->list, row->position);
        for (int n = 0; n < kFavLists; ++n) {
            // Goes on just for a list that the channel is in now and the file leaves out.
            if (((*row->favMask >> n) & 1u) || !((serviceOf(*row).favMask >> n) & 1u)) continue;
            const auto& entries = db.m_FavEntry[n];
            const auto end = entries.begin() + std::clamp(db.m_nFavCount[n], 0, kFavCapacity);
            if (const auto it = std::find(entries.begin(), end, entry); it != end) {
                RemoveFavEntry(db, n, static_cast<int>(it - entries.begin()));
                changed = true;
            }
        }
    }
    for (const CsvImportRow* row : fileOrder) {
        if (!row->favMask) continue;
        // The plan has checked that the joiners fit once the leavers are gone. The result of
        // AdmitFavEntry decides whether this counts as a change.
        for (int n = 0; n < kFavLists; ++n)
            if (((*row->favMask >> n) & 1u) && AdmitFavEntry(db, n, MakeFavEntry(row->list, row->position)))
                changed = true;
    }

    for (int list = 0; list < 2; ++list) {
        const int count = db.m_ServiceTable[list].count;
        // Element i is the old position of the channel that goes to place i. With four channels
        // and a file listing numbers 3 and 1, order becomes 2, 0, 1, 3.
        std::vector<int> order;
        order.reserve(count);
        std::vector<char> listed(count, 0);
        for (const CsvImportRow& row : plan.rows[list]) {
            order.push_back(row.position);
            listed[row.position] = 1;
        }
        // Channels the file leaves out follow the listed ones in their old order, which also
        // gathers them at the end for the deletion below.
        for (int p = 0; p < count; ++p)
            if (!listed[p]) order.push_back(p);
        bool same = true;
        // If each channel keeps its place, the table is not touched and the import may still count
        // as no change.
        for (int i = 0; i < count && same; ++i) same = order[i] == i;
        if (!same) {
            (void)ApplyTableOrder(db, list, order);
            changed = true;
        }
        result.imported[list] = static_cast<int>(plan.rows[list].size());
        if (options.deleteMissing && plan.missing[list] > 0) {
            std::vector<int> missingRows(plan.missing[list]);
            // After the reordering the missing channels are the last rows: with 2 imported and 2
            // missing, rows 2 and 3 go. Deleting before ApplyTableOrder would hit other channels.
            for (int i = 0; i < plan.missing[list]; ++i) missingRows[i] = result.imported[list] + i;
            (void)DeleteChannels(db, list, missingRows);
            result.deleted[list] = plan.missing[list];
            changed = true;
        }
    }

    Outcome& out = result.outcome;
    out.changed = changed;
    out.channelListChanged = changed;
    out.favListChanged = changed;
    if (changed) {
        // Rows selected before the import may now hold other channels, so both selections are
        // emptied.
        out.channelSelection = std::vector<int>{};
        out.favSelection = std::vector<int>{};
    }
    // The summary is shown even when the file changed nothing.
    out.messages.push_back(
        {CsvImportSummary(result.imported, plan.missing, options.deleteMissing, options.texts), kAppTitle});
    return result;
}

std::string CsvImportSummary(const std::array<int, 2>& imported, const std::array<int, 2>& notListed, bool deleted,
                             const CsvImportTextFormats& texts) {
    std::string text = Format(texts, CsvImportText::Summary, {Num(imported[kListTv]), Num(imported[kListRadio])});
    // The second part is added when at least one channel was left out of the file, and deleted
    // picks its wording. The full stop comes last, so the texts themselves must not end in one.
    if (notListed[kListTv] + notListed[kListRadio] > 0)
        text += Format(texts, deleted ? CsvImportText::SummaryDeleted : CsvImportText::SummaryKept,
                       {Num(notListed[kListTv]), Num(notListed[kListRadio])});
    return text + ".";
}

std::string ReadChannelCsvFile(const std::string& path, std::string& bytes, const CsvImportTextFormats& texts) {
    std::vector<std::uint8_t> data;
    ReadFailure failure = ReadFailure::None;
    if (std::string e = ReadRegularFile(path, kMaxChannelCsvBytes, data, ReadOptions{.refuseLarger = true}, &failure);
        !e.empty()) {
        // Other failures keep the reader's own message; a file over the limit gets a translatable
        // one with the limit in units of 1024 * 1024 bytes. The caller's bytes are not touched on
        // failure.
        if (failure != ReadFailure::TooLarge) return e;
        return Format(texts, CsvImportText::TooLarge, {path, Num(static_cast<int>(kMaxChannelCsvBytes / (1024 * 1024)))});
    }
    bytes.assign(data.begin(), data.end());
    return {};
}

std::string CsvDeleteMissingQuestion(const std::array<int, 2>& missing, const CsvImportTextFormats& texts) {
    // The singular text is chosen by the total of both lists, so one TV and one Radio channel
    // already take the plural.
    const int total = missing[kListTv] + missing[kListRadio];
    return Format(texts, total == 1 ? CsvImportText::DeleteOne : CsvImportText::DeleteMany,
                  {Num(total), Num(missing[kListTv]), Num(missing[kListRadio])});
}

}  // namespace korvel
