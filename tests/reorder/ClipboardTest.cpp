// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <tuple>

#include <functional>

#include "ModelBuilder.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"
#include "core/editing/Channels.h"
#include "core/reorder/ChannelMove.h"
#include "core/reorder/Clipboard.h"
#include "core/reorder/ListDrop.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Exercises the two halves of the clipboard, channels and favourite entries, through copy, cut and
// paste within one database and between two. A typical test builds a model, fills a Clipboard,
// perhaps edits the database, pastes, then checks the order, the favourites, the tuning records
// and the invariants. Pasted channels become new services that share a matching tuning record or
// get a new one, while pasted favourite entries must find the channel they were copied from. This
// helper compares the fields a paste carries over; isRadio, favMask and serviceTp are left to the
// caller, since they depend on where the channel lands.
void ExpectSameChannelFields(const ServiceRecord& pasted, const ServiceRecord& source) {
    EXPECT_EQ(NameText(pasted.name), NameText(source.name));
    EXPECT_EQ(pasted.serviceId, source.serviceId);
    EXPECT_EQ(pasted.videoPid, source.videoPid);
    EXPECT_EQ(pasted.audioPid, source.audioPid);
    EXPECT_EQ(pasted.auxPid, source.auxPid);
    EXPECT_EQ(pasted.pcrPid, source.pcrPid);
    EXPECT_EQ(pasted.parentalLock, source.parentalLock);
    EXPECT_EQ(pasted.scrambled, source.scrambled);
    EXPECT_EQ(pasted.svcAux1, source.svcAux1);
    EXPECT_EQ(pasted.svcAux5, source.svcAux5);
}

struct PasteCase {
    const char* label;
    int copyList;
    std::vector<int> copyRows;
    int pasteList;
    // The paste goes in front of the lowest of these rows, whatever their order; with none it goes
    // to the end of the list.
    std::vector<int> pasteRows;
    int times;
    const char* tvOrder;
    const char* radioOrder;
    // Rows of the last paste in clipboard order, so element k belongs to clipboard record k.
    std::vector<int> lastSelection;  // empty: the paste did nothing
};

class PasteChannelsTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteChannelsTest, NewServicesOfTheReceivingListAndFavouritesFollow) {
    const PasteCase& c = GetParam();
    ModelBuilder b = AbcdeModel();
    Database& db = *b.db;
    // Gives a few services flags that differ from their neighbours, so a paste that dropped or
    // mixed up these fields can show in the field comparison.
    db.m_Service[1].parentalLock = 1;
    db.m_Service[3].scrambled = 1;
    db.m_Service[5].svcAux5 = 1;
    const auto favs = AllFavNames(db);
    const int tuningBefore = db.m_nServiceTpCount;

    Clipboard clip;
    CopyChannels(clip, db, c.copyList, c.copyRows);
    // Holds because the cases name each row once and only rows that exist.
    EXPECT_EQ(clip.channels.records.size(), c.copyRows.size());
    Outcome out;
    for (int i = 0; i < c.times; ++i) {
        out = PasteChannels(clip, db, c.pasteList, c.pasteRows);
        // Checked after each paste, so a broken state is caught before the next paste builds on
        // it.
        EXPECT_EQ(FindInvariantViolation(db), "");
    }

    EXPECT_EQ(Order(db, kListTv), c.tvOrder);
    EXPECT_EQ(Order(db, kListRadio), c.radioOrder);
    EXPECT_EQ(AllFavNames(db), favs);
    // Within one database the tuning record of the source is there already, so pasting must not
    // add another.
    EXPECT_EQ(db.m_nServiceTpCount, tuningBefore);
    EXPECT_TRUE(out.messages.empty());
    if (c.lastSelection.empty()) {
        EXPECT_FALSE(out.channelSelection.has_value());
        // The loop below indexes lastSelection by copied row and has nothing to compare when
        // nothing was pasted.
        return;
    }
    EXPECT_EQ(out.channelSelection, c.lastSelection);
    const ServiceTable& target = db.m_ServiceTable[c.pasteList];
    for (std::size_t k = 0; k < c.copyRows.size(); ++k) {
        const ServiceRecord& pasted = db.m_Service[target.entry[c.lastSelection[k]]];
        const ServiceRecord& source = clip.channels.records[k];
        ExpectSameChannelFields(pasted, source);
        // The receiving list decides this flag, not the source: A copied from TV becomes a radio
        // service in the radio list.
        EXPECT_EQ(pasted.isRadio, c.pasteList == kListRadio ? 1u : 0u);
        // The copy belongs to no favourite list, even when its source does, as A and C do in FAV
        // 1.
        EXPECT_EQ(pasted.favMask, 0u);
        // The index can be compared directly only because copy and paste use the same database.
        EXPECT_EQ(pasted.serviceTp, source.serviceTp);
    }
}

// Copied channels keep the order of their rows, not of the selection: {4, 1} puts B before E.
// Pasting that twice at row 0 gives BEABCDE, then BEBEABCDE, with the newest pair in front and
// selected.
INSTANTIATE_TEST_SUITE_P(
    WithinOneDatabase, PasteChannelsTest,
    ::testing::Values(
        PasteCase{"InFrontOfTheLowestSelectedRow", kListTv, {1, 3}, kListTv, {3, 1}, 1, "ABDBCDE", "RST", {1, 2}},
        PasteCase{"AtTheEndWithNothingSelected", kListTv, {0}, kListTv, {}, 1, "ABCDEA", "RST", {5}},
        PasteCase{"TvChannelsIntoTheRadioList", kListTv, {0, 1, 2}, kListRadio, {}, 1, "ABCDE", "RSTABC", {3, 4, 5}},
        PasteCase{"RadioChannelIntoTvAtARow", kListRadio, {2}, kListTv, {4}, 1, "ABCDTE", "RST", {4}},
        PasteCase{"TwiceGivesTwoServicesEach", kListTv, {4, 1}, kListTv, {0}, 2, "BEBEABCDE", "RST", {0, 1}},
        PasteCase{"NothingCopiedNothingPasted", kListTv, {}, kListTv, {2}, 1, "ABCDE", "RST", {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PasteChannels, FavouritesBehindTheInsertionKeepTheirServices) {
    ModelBuilder b = AbcdeModel();
    Clipboard clip;
    CopyChannels(clip, *b.db, kListTv, std::vector<int>{4});
    // The list becomes AEBCDE. Names could not tell the old E from the pasted one, so the raw
    // entries are compared: FAV 2 must point to row 5, not to row 1.
    std::ignore = PasteChannels(clip, *b.db, kListTv, std::vector<int>{1});
    // FAV 1: C (2 -> 3), A (0 stays), radio T (other list); FAV 2: E (4 -> 5), B (1 -> 2).
    const std::vector<FavEntry> fav1{MakeFavEntry(kListTv, 3), MakeFavEntry(kListTv, 0), MakeFavEntry(kListRadio, 2)};
    const std::vector<FavEntry> fav2{MakeFavEntry(kListTv, 5), MakeFavEntry(kListTv, 2)};
    EXPECT_EQ(std::vector<FavEntry>(b.db->m_FavEntry[0].begin(), b.db->m_FavEntry[0].begin() + 3), fav1);
    EXPECT_EQ(std::vector<FavEntry>(b.db->m_FavEntry[1].begin(), b.db->m_FavEntry[1].begin() + 2), fav2);
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

// The source: A and B on distinct records, C on one of its own, D without a known record.
ModelBuilder SourceModel() {
    ModelBuilder b;
    b.AddSat(3, "Hotbird", {11778, 12188, 10714});
    b.AddChannel(kListTv, "A", b.AddTuning(11778, 27500, false, 3, 2));
    b.AddChannel(kListTv, "B", b.AddTuning(12188, 27500, true, 3, 5));
    b.AddChannel(kListTv, "C", b.AddTuning(10714, 22000, true, 3, 1));
    // Stays without a tuning record after the paste too; no record is made up for it.
    b.AddChannel(kListTv, "D", kNoServiceTp);
    return b;
}

// Another file, read the way File Open reads it. Astra's 11778 V matches A's tuning
// by frequency, symbol rate and polarisation but lies on another satellite; Hotbird's
// (used by radio Z) matches A on the same satellite, with another FEC. Astra's 12188
// differs from B in polarisation.
std::unique_ptr<Database> OpenedTargetModel() {
    ModelBuilder b;
    // Astra comes first here, so Hotbird is satellite 1 in this database although it is satellite
    // 0 in the source.
    b.AddSat(7, "Astra", {11778, 12188});
    b.AddSat(3, "Hotbird", {11778});
    // The order of these calls fixes the record indexes the test relies on: X uses 0, Y uses 1 and
    // Z uses 2.
    b.AddChannel(kListTv, "X", b.AddTuning(11778, 27500, false, 7, 1));
    b.AddChannel(kListTv, "Y", b.AddTuning(12188, 27500, false, 7, 1));
    b.AddChannel(kListRadio, "Z", b.AddTuning(11778, 27500, false, 3, 1));
    const std::vector<std::uint8_t> image = EncodedImage(*b.db);
    auto opened = std::make_unique<Database>();
    Decode(ConstImageBytes(image.data(), image::kImageSize), *opened);
    return opened;
}

// Mend: a pasted channel shares a tuning record only on its own satellite.
TEST(PasteChannels, IntoAnotherDatabaseSharesMatchingTuningAndCreatesTheRest) {
    Clipboard clip;
    {
        // The source database is gone at the end of this block, before the paste, so the clipboard
        // has to hold the tuning data itself and not refer back to it.
        ModelBuilder source = SourceModel();
        CopyChannels(clip, *source.db, kListTv, std::vector<int>{0, 1, 2, 3});
    }
    auto db = OpenedTargetModel();
    ASSERT_EQ(db->m_nServiceTpCount, 3);
    ASSERT_EQ(db->m_ServiceTp[2].satId, 3u);

    // Three records exist. A shares record 2, B and C find no match and get 3 and 4, and D has
    // none, which makes five in all.
    const Outcome first = PasteChannels(clip, *db, kListTv, std::vector<int>{1});
    EXPECT_EQ(FindInvariantViolation(*db), "");
    EXPECT_EQ(Order(*db, kListTv), "XABCDY");
    EXPECT_EQ(first.channelSelection, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(db->m_nServiceTpCount, 5);
    // Goes from row to service to tuning index anew at each call, because a paste shifts the rows.
    auto tuningOfRow = [&](int row) { return db->m_Service[db->m_ServiceTable[kListTv].entry[row]].serviceTp; };
    EXPECT_EQ(tuningOfRow(1), 2);
    EXPECT_EQ(tuningOfRow(2), 3);
    EXPECT_EQ(tuningOfRow(3), 4);
    EXPECT_EQ(tuningOfRow(4), kNoServiceTp);
    const ServiceTpRecord& created = db->m_ServiceTp[3];
    EXPECT_EQ(created.freq, 12188);
    EXPECT_EQ(created.symbolRate, 27500);
    EXPECT_EQ(created.polarH, 1u);
    EXPECT_EQ(created.fec, 5u);
    EXPECT_EQ(created.satId, 3u);
    EXPECT_EQ(created.linkIndex, 0);
    // The position of Hotbird in the receiving database. In the source it was 0, so an index
    // copied along unchanged would fail here.
    EXPECT_EQ(created.satIndex, 1);
    EXPECT_EQ(db->m_ServiceTp[0].satId, 7u);
    EXPECT_EQ(db->m_ServiceTp[2].fec, 1u) << "a shared record keeps its own FEC";

    // The second paste finds the records the first one created.
    std::ignore = PasteChannels(clip, *db, kListTv, std::vector<int>{});
    EXPECT_EQ(FindInvariantViolation(*db), "");
    EXPECT_EQ(Order(*db, kListTv), "XABCDYABCD");
    EXPECT_EQ(db->m_nServiceTpCount, 5);
    // The new channels stand at rows 6 to 9, so rows 7 and 8 are the second B and C, on the same
    // records as the first pair.
    EXPECT_EQ(tuningOfRow(7), 3);
    EXPECT_EQ(tuningOfRow(8), 4);

    // Saved and reopened, every pasted channel keeps its tuning data.
    const std::vector<std::uint8_t> image = EncodedImage(*db);
    auto reopened = std::make_unique<Database>();
    Decode(ConstImageBytes(image.data(), image::kImageSize), *reopened);
    EXPECT_EQ(Order(*reopened, kListTv), "XABCDYABCD");
    const ServiceRecord& b2 = reopened->m_Service[reopened->m_ServiceTable[kListTv].entry[7]];
    // Stops the test here if the tuning was lost, since the next lines dereference the pointer.
    ASSERT_NE(reopened->TuningOf(b2), nullptr);
    EXPECT_EQ(reopened->TuningOf(b2)->freq, 12188);
    EXPECT_EQ(reopened->SatIndexOf(b2), 1);
}

// Tables filled to the given sizes; tuning record k has frequency 1000 + k and the
// TV channels use them in turn, so that every record is in use.
std::unique_ptr<Database> FilledModel(int tv, int radio, int tuningRecords) {
    ModelBuilder b;
    for (int k = 0; k < tuningRecords; ++k) b.AddTuning(1000 + k, 27500, false);
    // The modulo needs at least one tuning record, and all of them are in use only if tv is not
    // below tuningRecords; the limit cases keep to both.
    for (int i = 0; i < tv; ++i) b.AddChannel(kListTv, "tv", i % tuningRecords);
    for (int i = 0; i < radio; ++i) b.AddChannel(kListRadio, "radio", 0);
    return std::move(b.db);
}

ChannelClipboard ClipboardWithFrequencies(const std::vector<int>& freqs) {
    // Fills the clipboard by hand, without a source database. The two vectors run in parallel:
    // tuning[k] belongs to records[k], so both must grow together.
    ChannelClipboard c;
    for (int f : freqs) {
        ServiceRecord s;
        SetName(s.name, "P" + std::to_string(f));
        c.records.push_back(s);
        TpRecord tp;
        // The field has 16 bits, so the largest value used, 60001, still fits. The fields not set
        // here keep their defaults, and sharing a record of FilledModel depends on those matching
        // too.
        tp.freq = static_cast<std::uint16_t>(f);
        tp.symbolRate = 27500;
        c.tuning.push_back(tp);
    }
    return c;
}

struct LimitCase {
    const char* label;
    int tv;
    int radio;
    int tuningRecords;
    int pasteList;
    std::vector<int> freqs;  // 1000 shares record 0; 60000 needs a new record
    // How many channels get in before the first one that does not fit; the ones after it are not
    // tried.
    int pasted;
};

class PasteLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PasteLimitTest, StopsSilentlyAfterTheChannelsPastedSoFar) {
    const LimitCase& c = GetParam();
    auto db = FilledModel(c.tv, c.radio, c.tuningRecords);
    Clipboard clip;
    clip.channels = ClipboardWithFrequencies(c.freqs);
    const int servicesBefore = db->m_nServiceCount;

    const Outcome out = PasteChannels(clip, *db, c.pasteList, std::vector<int>{0});

    EXPECT_EQ(db->m_nServiceCount - servicesBefore, c.pasted);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_LE(db->m_nServiceTpCount, kMaxServiceTp);
    // A paste that gets no channel in still returns a selection, an empty one. With an empty
    // clipboard there is no selection at all.
    ASSERT_TRUE(out.channelSelection.has_value());
    EXPECT_EQ(static_cast<int>(out.channelSelection->size()), c.pasted);
    // The paste goes in at row 0, so the channels that fitted stand at the top in clipboard order.
    for (int k = 0; k < c.pasted; ++k)
        EXPECT_EQ(NameText(db->m_Service[db->m_ServiceTable[c.pasteList].entry[k]].name),
                  "P" + std::to_string(c.freqs[k]));
    EXPECT_EQ(FindInvariantViolation(*db), "");
}

// A full TV list of 4096 or a full radio list of 2048 stops a paste into either list. With 1200
// tuning records in use, channels that share one still fit, but 60000 needs a new record and ends
// the paste, so the 1000 behind it is left out and one channel is pasted. With 1199, frequency
// 60000 takes the last slot and 60001 stops.
INSTANTIATE_TEST_SUITE_P(
    Limits, PasteLimitTest,
    ::testing::Values(LimitCase{"TvTableFull", 4096, 0, 1, kListTv, {1000, 1000}, 0},
                      LimitCase{"TvRoomForOne", 4095, 0, 1, kListTv, {1000, 1000, 1000}, 1},
                      LimitCase{"RadioRoomForTwo", 1, 2046, 1, kListRadio, {1000, 1000, 1000}, 2},
                      LimitCase{"FullRadioStopsATvPaste", 5, 2048, 1, kListTv, {1000}, 0},
                      LimitCase{"FullTvStopsARadioPaste", 4096, 3, 1, kListRadio, {1000}, 0},
                      LimitCase{"TuningFullButShared", 1200, 0, 1200, kListTv, {1000, 1001}, 2},
                      LimitCase{"TuningFullStopsAtTheFirstNewRecord", 1200, 0, 1200, kListTv, {1000, 60000, 1000}, 1},
                      LimitCase{"LastTuningRecordTaken", 1199, 0, 1199, kListTv, {60000, 60001}, 1}),
    [](const auto& info) { return std::string(info.param.label); });

// FAV 3 of the A..E model holding all five TV channels.
ModelBuilder FiveFavModel() {
    ModelBuilder b = AbcdeModel();
    // The entries go into table index 2 in list order, so row and TV position agree until
    // something is cut.
    for (int p = 0; p < 5; ++p) b.AddFav(2, kListTv, p);
    return b;
}

using Names = std::vector<std::string>;

// Where the copied entries' channels stood at the copy.
std::vector<FavEntry> CopiedPositions(const Clipboard& clip) {
    std::vector<FavEntry> positions;
    for (const CopiedFavEntry& c : clip.favourites.entries) positions.push_back(c.entry);
    return positions;
}

struct FavPasteCase {
    const char* label;
    int fromTable;
    std::vector<int> copyRows;
    bool cut;
    int toTable;
    // Entries go in front of the lowest of these rows. With none they go to the top, unlike
    // channels, which go to the end.
    std::vector<int> pasteRows;
    Names from;  // the source table afterwards
    Names to;    // the target table afterwards
};

class FavClipboardTest : public ::testing::TestWithParam<FavPasteCase> {};

TEST_P(FavClipboardTest, EntriesLandInClipboardOrderAndMembersAreSkipped) {
    const FavPasteCase& c = GetParam();
    ModelBuilder b = FiveFavModel();
    Clipboard clip;
    if (c.cut) {
        const Outcome out = CutFavEntries(clip, *b.db, c.fromTable, c.copyRows);
        EXPECT_TRUE(out.favListChanged);
        // The selection is present but empty, which differs from an absent one: the cut rows must
        // no longer be selected.
        EXPECT_EQ(out.favSelection, std::vector<int>{});
        EXPECT_EQ(FindInvariantViolation(*b.db), "");
    } else {
        CopyFavEntries(clip, *b.db, c.fromTable, c.copyRows);
    }
    const Outcome out = PasteFavEntries(clip, *b.db, c.toTable, c.pasteRows);
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
    // Read after the paste, so when both tables are the same, from and to have to be equal.
    EXPECT_EQ(FavNames(*b.db, c.fromTable), c.from);
    EXPECT_EQ(FavNames(*b.db, c.toTable), c.to);
    EXPECT_TRUE(out.messages.empty());
    // A paste leaves the clipboard as it was, also when it skipped members, so the same entries
    // can be pasted again.
    EXPECT_EQ(clip.favourites.entries.size(), c.copyRows.size());
}

// A table holds a channel once. Pasting A, B, C and D on top of E, B skips B and gives A, C, D, E,
// B. After a cut the paste row counts in the shortened table: cutting B and C from A to E leaves
// A, D, E, and pasting at row 2 gives A, D, B, C, E.
INSTANTIATE_TEST_SUITE_P(
    CopyCutPaste, FavClipboardTest,
    ::testing::Values(
        FavPasteCase{"IntoTheSameTableAddsNothing", 0, {0, 1, 2}, false, 0, {}, {"tv:C", "tv:A", "radio:T"},
                     {"tv:C", "tv:A", "radio:T"}},
        FavPasteCase{"IntoAnotherTableAtTheSelectedRow", 0, {0, 1}, false, 1, {1}, {"tv:C", "tv:A", "radio:T"},
                     {"tv:E", "tv:C", "tv:A", "tv:B"}},
        FavPasteCase{"IntoAnotherTableAtTheTop", 0, {2, 0}, false, 1, {}, {"tv:C", "tv:A", "radio:T"},
                     {"tv:C", "radio:T", "tv:E", "tv:B"}},
        FavPasteCase{"MembersSkippedOthersKeepOrder", 2, {0, 1, 2, 3}, false, 1, {}, {"tv:A", "tv:B", "tv:C", "tv:D", "tv:E"},
                     {"tv:A", "tv:C", "tv:D", "tv:E", "tv:B"}},
        FavPasteCase{"CutTwoAndPasteFurtherDown", 2, {2, 1}, true, 2, {2}, {"tv:A", "tv:D", "tv:B", "tv:C", "tv:E"},
                     {"tv:A", "tv:D", "tv:B", "tv:C", "tv:E"}},
        FavPasteCase{"CutAndPasteBackAtTheTop", 2, {3, 4}, true, 2, {}, {"tv:D", "tv:E", "tv:A", "tv:B", "tv:C"},
                     {"tv:D", "tv:E", "tv:A", "tv:B", "tv:C"}},
        FavPasteCase{"CutIntoAnotherTable", 0, {0}, true, 1, {1}, {"tv:A", "radio:T"}, {"tv:E", "tv:C", "tv:B"}},
        FavPasteCase{"NothingCopiedNothingPasted", 0, {}, false, 1, {0}, {"tv:C", "tv:A", "radio:T"},
                     {"tv:E", "tv:B"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Mend: a copied or cut entry names its channel, so channels moved, deleted or
// pasted in between do not change which channel the paste admits.
struct FollowCase {
    const char* label;
    // gtest finds this through argument-dependent lookup and prints the label; without it a
    // failure would show the raw bytes of the struct.
    friend void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.label; }
    bool cut;  // cut FAV 1's rows 0 and 1 (C, A) instead of copying all three
    // An edit of the database made after the copy or cut and before the paste. It has to leave the
    // invariants intact, which the test asserts before going on.
    std::function<void(Database&)> between;
    int toTable;
    Names to;
};

class FavClipboardFollows : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FavClipboardFollows, PasteFindsEachChannelWhereItNowStands) {
    const FollowCase& c = GetParam();
    ModelBuilder b = AbcdeModel();  // FAV 1: TV C, TV A, radio T
    Clipboard clip;
    if (c.cut)
        std::ignore = CutFavEntries(clip, *b.db, 0, std::vector<int>{0, 1});
    else
        CopyFavEntries(clip, *b.db, 0, std::vector<int>{0, 1, 2});
    c.between(*b.db);
    ASSERT_EQ(FindInvariantViolation(*b.db), "");
    std::ignore = PasteFavEntries(clip, *b.db, c.toTable, std::vector<int>{});
    EXPECT_EQ(FavNames(*b.db, c.toTable), c.to);
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

// Moving C to number 5 gives ABDEC, so the copied row 2 now holds D and the paste has to look for
// C at row 4. In the last case C and A are in no favourite table while C moves, so no table entry
// could be renumbered for them; the clipboard alone must lead to the new rows.
INSTANTIATE_TEST_SUITE_P(
    MovedDeletedPasted, FavClipboardFollows,
    ::testing::Values(
        FollowCase{"ChannelMovedToTheEnd", false,
                   [](Database& db) { std::ignore = MoveChannels(db, kListTv, std::vector<int>{2}, 5); }, 3,
                   {"tv:C", "tv:A", "radio:T"}},
        FollowCase{"ChannelsDroppedInFront", false,
                   [](Database& db) { std::ignore = DropChannelsInList(db, kListTv, std::vector<int>{3, 4}, 0); }, 3,
                   {"tv:C", "tv:A", "radio:T"}},
        FollowCase{"DeletedChannelSkipped", false,
                   [](Database& db) { std::ignore = DeleteChannels(db, kListTv, std::vector<int>{0}); }, 3, {"tv:C", "radio:T"}},
        FollowCase{"ChannelsPastedInFront", false,
                   [](Database& db) {
                       // A clipboard of its own, so that the favourite entries waiting to be
                       // pasted are left alone.
                       Clipboard other;
                       CopyChannels(other, db, kListRadio, std::vector<int>{0, 1});
                       std::ignore = PasteChannels(other, db, kListRadio, std::vector<int>{0});
                   },
                   3, {"tv:C", "tv:A", "radio:T"}},
        FollowCase{"CutEntryFollowsItsMovedChannel", true,
                   [](Database& db) { std::ignore = MoveChannels(db, kListTv, std::vector<int>{2}, 1); }, 0,
                   {"tv:C", "tv:A", "radio:T"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A pasted copy of a channel equals it in every field but favMask; the entry names
// the channel that was copied, not the copy standing in front of it.
TEST(PasteFavEntries, AnIdenticalCopyDoesNotTakeTheChannelsPlace) {
    ModelBuilder b = AbcdeModel();
    Clipboard clip;
    CopyFavEntries(clip, *b.db, 0, std::vector<int>{1});  // TV A at row 0
    CopyChannels(clip, *b.db, kListTv, std::vector<int>{0});
    std::ignore = PasteChannels(clip, *b.db, kListTv, std::vector<int>{0});
    ASSERT_EQ(Order(*b.db, kListTv), "AABCDE");
    std::ignore = PasteFavEntries(clip, *b.db, 3, std::vector<int>{});
    ASSERT_EQ(b.db->m_nFavCount[3], 1);
    // Both rows are named A, so only the raw entry shows that row 1, the channel copied from, was
    // chosen and not the copy at row 0.
    EXPECT_EQ(b.db->m_FavEntry[3][0], MakeFavEntry(kListTv, 1));
}

TEST(PasteFavEntries, FullTableTakesNothing) {
    ModelBuilder b;
    b.AddChannels(kListTv, std::string(151, 'Q'), b.AddTuning(11000, 27500, false));
    for (int p = 0; p < kFavCapacity; ++p) b.AddFav(0, kListTv, p);
    Clipboard clip;
    // Row 150 is not in the table, so the refusal comes from the lack of room and not from
    // membership. The entry is made directly because no favourite table holds it to copy from.
    clip.favourites.entries = {CopyFavEntry(*b.db, MakeFavEntry(kListTv, 150))};
    const auto before = EncodedImage(*b.db);
    std::ignore = PasteFavEntries(clip, *b.db, 0, std::vector<int>{3});
    EXPECT_EQ(EncodedImage(*b.db), before);
    // One slot free: the entry is admitted at the selected row.
    Clipboard cut;
    // Cuts into a second clipboard; using the first would replace the entry for row 150 that the
    // next paste needs.
    std::ignore = CutFavEntries(cut, *b.db, 0, std::vector<int>{0});
    std::ignore = PasteFavEntries(clip, *b.db, 0, std::vector<int>{3});
    EXPECT_EQ(b.db->m_nFavCount[0], kFavCapacity);
    EXPECT_EQ(b.db->m_FavEntry[0][3], MakeFavEntry(kListTv, 150));
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

TEST(PasteFavEntries, EntriesWhoseChannelIsNotInAnotherDatabaseAreSkipped) {
    ModelBuilder source = AbcdeModel();
    Clipboard clip;
    CopyFavEntries(clip, *source.db, 0, std::vector<int>{0, 1, 2});  // TV 2, TV 0, radio 2
    ModelBuilder other;
    other.AddChannel(kListTv, "Q", other.AddTuning(11000, 27500, false));
    // The other database does have a TV row 0, but it is Q and not A. A paste that went by
    // position alone would wrongly admit it.
    std::ignore = PasteFavEntries(clip, *other.db, 0, std::vector<int>{});
    EXPECT_EQ(FavNames(*other.db, 0), Names{});
    EXPECT_EQ(FindInvariantViolation(*other.db), "");
}

TEST(ClipboardFocus, OnlyTheChannelAndFavouriteListsReachAClipboard) {
    ModelBuilder b = FiveFavModel();
    const std::vector<int> channelRows{0, 1};
    const std::vector<int> favRows{4};
    ClipboardTarget target{ListKind::Satellite, kListTv, channelRows, 2, favRows};
    Clipboard clip;
    // Known contents in both halves, so that a copy that should do nothing can be told from one
    // that emptied or replaced them.
    clip.channels = ClipboardWithFrequencies({11778});
    clip.favourites.entries = {CopyFavEntry(*b.db, MakeFavEntry(kListRadio, 1))};
    const auto before = EncodedImage(*b.db);

    for (ListKind focus : {ListKind::Satellite, ListKind::Transponder}) {
        target.focus = focus;
        std::ignore = ClipboardCopy(clip, *b.db, target);
        EXPECT_EQ(clip.channels.records.size(), 1u);
        EXPECT_EQ(CopiedPositions(clip), std::vector<FavEntry>{MakeFavEntry(kListRadio, 1)});
        std::ignore = ClipboardPaste(clip, *b.db, target);
        EXPECT_EQ(EncodedImage(*b.db), before);
    }

    target.focus = ListKind::Favourite;
    // Replaces only the favourite half; the single channel put in by hand must still be there.
    std::ignore = ClipboardCopy(clip, *b.db, target);
    EXPECT_EQ(CopiedPositions(clip), std::vector<FavEntry>{MakeFavEntry(kListTv, 4)});
    EXPECT_EQ(clip.channels.records.size(), 1u);

    target.focus = ListKind::Channel;
    std::ignore = ClipboardCopy(clip, *b.db, target);
    ASSERT_EQ(clip.channels.records.size(), 2u);
    EXPECT_EQ(NameText(clip.channels.records[1].name), "B");
    // The copied A and B go in front of row 0, the lowest selected channel row, and are selected
    // there.
    const Outcome out = ClipboardPaste(clip, *b.db, target);
    EXPECT_EQ(Order(*b.db, kListTv), "ABABCDE");
    EXPECT_EQ(out.channelSelection, (std::vector<int>{0, 1}));
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

TEST(CopyChannels, NothingSelectedEmptiesTheClipboard) {
    ModelBuilder b = AbcdeModel();
    Clipboard clip;
    CopyChannels(clip, *b.db, kListTv, std::vector<int>{1});
    ASSERT_FALSE(clip.channels.empty());
    // Copying nothing replaces the earlier copy instead of keeping it, so the paste that follows
    // has nothing to insert.
    CopyChannels(clip, *b.db, kListTv, std::vector<int>{});
    EXPECT_TRUE(clip.channels.empty());
    const auto before = EncodedImage(*b.db);
    const Outcome out = PasteChannels(clip, *b.db, kListTv, std::vector<int>{0});
    EXPECT_EQ(EncodedImage(*b.db), before);
    EXPECT_FALSE(out.channelSelection.has_value());
}

}  // namespace

namespace {

TEST(CutChannels, DeletesTheChannelsAndPastesThemBackAsNewServices) {
    ModelBuilder b = AbcdeModel();
    Database& db = *b.db;
    // F stands at row 5 and is the only channel on its tuning record, so cutting it leaves that
    // record without a user.
    b.AddChannel(kListTv, "F", b.AddTuning(12500, 30000, true, 3));
    Clipboard clip;

    const Outcome cut = CutChannels(clip, db, kListTv, std::vector<int>{5, 1, 3});
    EXPECT_EQ(FindInvariantViolation(db), "");
    EXPECT_TRUE(cut.changed);
    EXPECT_EQ(Order(db, kListTv), "ACE");
    EXPECT_EQ(db.m_nServiceTpCount, 1);  // F's record went with it
    // FAV 2 held E and B. Deleting a channel also removes its favourite entries.
    EXPECT_EQ(FavNames(db, 1), Names{"tv:E"});
    ASSERT_EQ(clip.channels.records.size(), 3u);

    // Row 1 counts in the shortened list ACE, so B, D and F go between A and C. The tuning record
    // for F has to be created again from the clipboard.
    const Outcome paste = PasteChannels(clip, db, kListTv, std::vector<int>{1});
    EXPECT_EQ(FindInvariantViolation(db), "");
    EXPECT_EQ(Order(db, kListTv), "ABDFCE");
    EXPECT_EQ(paste.channelSelection, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(db.m_nServiceTpCount, 2);
    EXPECT_EQ(FavNames(db, 0), (Names{"tv:C", "tv:A", "radio:T"}));
    // B is back in the list as a new service, but its place in FAV 2 does not return with it.
    EXPECT_EQ(FavNames(db, 1), Names{"tv:E"});
}

TEST(CutChannels, NothingSelectedOnlyEmptiesTheClipboard) {
    ModelBuilder b = AbcdeModel();
    Clipboard clip;
    // Puts something in the clipboard first, so the check for an empty one below means that the
    // cut cleared it.
    CopyChannels(clip, *b.db, kListTv, std::vector<int>{0});
    const auto before = EncodedImage(*b.db);
    const std::vector<int> none;
    const Outcome out = ClipboardCut(clip, *b.db, {ListKind::Channel, kListTv, none, 0, none});
    EXPECT_TRUE(clip.channels.empty());
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(EncodedImage(*b.db), before);
}

TEST(ClipboardFocus, CutFollowsTheFocusNotTheMenu) {
    ModelBuilder b = FiveFavModel();
    const std::vector<int> channelRows{0};
    const std::vector<int> favRows{0, 1};
    const auto before = EncodedImage(*b.db);
    Clipboard clip;
    for (ListKind focus : {ListKind::Satellite, ListKind::Transponder}) {
        std::ignore = ClipboardCut(clip, *b.db, {focus, kListTv, channelRows, 2, favRows});
        EXPECT_EQ(EncodedImage(*b.db), before);
        EXPECT_TRUE(clip.channels.empty() && clip.favourites.empty());
    }
    // With the focus on the favourites, only the entries go: A and B leave FAV 3 but stay in the
    // TV list, although a channel row is selected as well.
    const Outcome out = ClipboardCut(clip, *b.db, {ListKind::Favourite, kListTv, channelRows, 2, favRows});
    EXPECT_EQ(Order(*b.db, kListTv), "ABCDE");
    EXPECT_EQ(FavNames(*b.db, 2), (Names{"tv:C", "tv:D", "tv:E"}));
    EXPECT_EQ(CopiedPositions(clip), (std::vector<FavEntry>{MakeFavEntry(kListTv, 0), MakeFavEntry(kListTv, 1)}));
    EXPECT_TRUE(clip.channels.empty());
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

TEST(PasteChannels, NewTuningRecordStartsFreshInAFreedSlot) {
    ModelBuilder b = AbcdeModel();
    Database& db = *b.db;
    // Non-zero values in the record that stays, so that a new record taking them over from it
    // would fail the checks below.
    db.m_ServiceTp[0].opaqueId = 0x1234;
    db.m_ServiceTp[0].stpAux2 = 0x56;
    b.AddChannel(kListTv, "F", b.AddTuning(12500, 30000, true, 3));
    Clipboard clip;
    std::ignore = CutChannels(clip, db, kListTv, std::vector<int>{5});
    ASSERT_EQ(db.m_nServiceTpCount, 1);

    std::ignore = PasteChannels(clip, db, kListTv, std::vector<int>{});
    ASSERT_EQ(db.m_nServiceTpCount, 2);
    // Slot 1 held the record of F until the cut. The frequency, symbol rate, polarisation and
    // satellite id must come back from the clipboard, while the remaining fields checked here
    // start from fixed values.
    const ServiceTpRecord& r = db.m_ServiceTp[1];
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.zero, 0);
    EXPECT_EQ(r.opaqueId, 0);
    EXPECT_EQ(r.linkIndex, 0);
    EXPECT_EQ(r.satIndex, 0);
    // The OR is zero only if all four fields are zero, so one check covers them.
    EXPECT_EQ(r.stpAux0 | r.stpAux1 | r.stpAux2 | r.stpAux3, 0u);
    EXPECT_EQ(r.freq, 12500);
    EXPECT_EQ(r.symbolRate, 30000);
    EXPECT_EQ(r.polarH, 1u);
    EXPECT_EQ(r.satId, 3u);
    EXPECT_EQ(FindInvariantViolation(db), "");
}

}  // namespace
