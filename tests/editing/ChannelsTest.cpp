// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <tuple>

#include "Fixture.h"
#include "core/editing/Channels.h"

namespace korvel {
namespace {

using test::AddFav;
using test::AddSat;
using test::AddService;
using test::AddTp;
using test::AddTuning;
using test::Rows;

// Satellites A (row 0, id 1) and B (row 1, id 6). A's transponders: 11000 V (m_Tp 0),
// 11500 H (m_Tp 1); B's: 11000 V (m_Tp 2, the same values as A's first).
// Tuning records 0 (11000 V, A) and 1 (11500 H, A). TV channels T0..T9 and radio
// channels R0..R3, alternating between the two tuning records.
std::unique_ptr<Database> SmallModel() {
    auto db = test::EmptyModel();
    AddSat(*db, 1, "A");
    AddSat(*db, 6, "B");
    AddTp(*db, 0, 11000, 27500, 0);
    AddTp(*db, 0, 11500, 22000, 1, 2);
    AddTp(*db, 1, 11000, 27500, 0);
    // B's transponder gets no tuning record, although its values equal those of record 0. The two
    // records belong to A's transponders.
    AddTuning(*db, 0);
    AddTuning(*db, 1);
    // Creation order decides the service slots: TV takes 0 to 9 and radio 10 to 13, so the next
    // new service lands in slot 14. Later tests rely on these numbers. Even rows use tuning record
    // 0 and odd rows record 1.
    for (int r = 0; r < 10; ++r) AddService(*db, kListTv, "T" + std::to_string(r), r % 2);
    for (int r = 0; r < 4; ++r) AddService(*db, kListRadio, "R" + std::to_string(r), r % 2);
    return db;
}

// The default PIDs pass validation for both lists, so a test names just the value it cares about.
// The parameters are int for short calls and are cast to the unsigned fields; a negative argument
// would wrap to a huge PID.
ChEditValues Channel(const std::string& name, int video = 100, int audio = 101, int pcr = 102) {
    ChEditValues v;
    v.name = name;
    v.videoPid = static_cast<std::uint32_t>(video);
    v.audioPid = static_cast<std::uint32_t>(audio);
    v.pcrPid = static_cast<std::uint32_t>(pcr);
    return v;
}

// Reads the names through the table's entries, so the result follows the order of the list and not
// the order of the service slots. An inserted channel sits in the last slot yet shows up in the
// middle here.
std::vector<std::string> Names(const Database& db, int list) {
    std::vector<std::string> names;
    const ServiceTable& t = db.m_ServiceTable[list];
    for (int j = 0; j < t.count; ++j) names.push_back(NameText(db.m_Service[t.entry[j]].name));
    return names;
}

// Drops the messages handed to the callback, for tests that look at the returned Outcome or expect
// no message.
const auto kNoTell = [](const Message&) {};

// One refused operation: prepare brings the model into the state that causes the refusal, run
// performs the operation, and message is the single message expected. PrintTo makes GoogleTest
// print the case name in place of the raw bytes of the struct.
struct RefusalCase {
    const char* name;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(Database&)> prepare;
    std::function<Outcome(Database&)> run;
    Message message;
};

class ChannelRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ChannelRefusal, ShowsItsMessageAndChangesNothing) {
    auto db = SmallModel();
    GetParam().prepare(*db);
    // Taken after prepare, so the changes made by the setup do not count as changes made by the
    // operation.
    const auto before = test::Snapshot(*db);
    const Outcome out = GetParam().run(*db);
    // Comparing the whole vector also demands that there is exactly one message, not merely that
    // the expected one is among them.
    EXPECT_EQ(out.messages, std::vector<Message>{GetParam().message});
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(test::Snapshot(*db), before);
}

// Runs the complete add operation with a dialog callback that fails the test when called, which
// proves that the refusal comes before the user is asked for anything. ADD_FAILURE does not end
// the test; returning false then cancels the dialog, so a validation loop cannot go on forever.
Outcome AddOn(Database& db, std::vector<int> sat, std::vector<int> tp, int list) {
    ChEditValues dialog;
    return AddChannel(db, sat, tp, list, {}, dialog,
                      [](ChEditValues&) {
                          ADD_FAILURE() << "the dialog must not open";
                          return false;
                      },
                      kNoTell);
}

// Radio channels until the radio table is full, TV empty: 2048 services in all.
void FillRadio(Database& db) {
    // The tables and the total count are reset together, because the total has to equal the sum of
    // the list counts. Clearing just one would leave a model that contradicts itself before the
    // test starts.
    db.m_ServiceTable = {};
    db.m_nServiceCount = 0;
    for (int r = 0; r < kMaxRadio; ++r) AddService(db, kListRadio, "R", r % 2);
}

// For cases in which SmallModel already has the state that leads to the refusal.
const auto kNothing = [](Database&) {};

// B has one transponder, so row 1 is missing there although A has a row 1: transponder rows count
// within the selected satellite. The two limit cases on services and tuning records raise just the
// counter, without creating records. The last argument turns the case name into the test name, so
// names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Checks, ChannelRefusal,
    ::testing::Values(
        RefusalCase{"EditWithoutSelection", kNothing,
                    [](Database& db) {
                        // The dialog would accept at once, so the missing selection is the one
                        // thing that can stop this edit.
                        ChEditValues d;
                        return EditChannel(db, kListTv, {}, d, [](ChEditValues&) { return true; }, kNoTell);
                    },
                    {"Select Channel!", "ERROR"}},
        RefusalCase{"AddWithoutSatellite", kNothing, [](Database& db) { return AddOn(db, {}, {0}, kListTv); },
                    {"Select Tp & Satellite First!", "ERROR"}},
        RefusalCase{"AddWithoutTransponder", kNothing, [](Database& db) { return AddOn(db, {0}, {}, kListTv); },
                    {"Select Tp & Satellite First!", "ERROR"}},
        RefusalCase{"AddWithATransponderRowBThatDoesNotHave", kNothing,
                    [](Database& db) { return AddOn(db, {1}, {1}, kListTv); },
                    {"Select Tp & Satellite First!", "ERROR"}},
        RefusalCase{"AddAt4000Services", [](Database& db) { db.m_nServiceCount = kServiceCreateLimit; },
                    [](Database& db) { return AddOn(db, {0}, {0}, kListTv); }, {"Sorry!, Channel Overflow", "ERROR"}},
        RefusalCase{"AddAt1200TuningRecords", [](Database& db) { db.m_nServiceTpCount = kMaxServiceTp; },
                    [](Database& db) { return AddOn(db, {0}, {0}, kListTv); }, {"Sorry!, Channel Overflow", "ERROR"}},
        RefusalCase{"AddToAFullRadioTable", FillRadio, [](Database& db) { return AddOn(db, {0}, {0}, kListRadio); },
                    {"Sorry!, Channel Overflow", "ERROR"}},
        RefusalCase{"DeleteFromAnEmptyTable",
                    [](Database& db) { db.m_ServiceTable[kListRadio].count = 0; },  // list and table disagree
                    [](Database& db) { return DeleteChannels(db, kListRadio, Rows({0})); },
                    {"No Channel!", "ERROR"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Counterpart to the AddToAFullRadioTable case: with the same model, radio is refused and TV is
// accepted. The capacity is therefore tested for the list that receives the channel, and 2048
// services are still below the limit on the total.
TEST(AddChannel, AFullRadioTableStillTakesTvChannels) {
    auto db = SmallModel();
    FillRadio(*db);
    // Checks the hand-made model first, so a failure further down comes from the insertion and not
    // from the setup.
    ASSERT_EQ(test::Violation(*db), "");
    EXPECT_FALSE(CheckAddChannel(*db, Rows({0}), Rows({0}), kListTv).has_value());
    const Outcome out = ApplyAddChannel(*db, Rows({0}), Rows({0}), kListTv, {}, Channel("TV"));
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(db->m_ServiceTable[kListRadio].count, kMaxRadio);
    EXPECT_VALID(*db);
}

// A message without a value means that the input must be accepted.
struct ValidateCase {
    const char* name;
    friend void PrintTo(const ValidateCase& c, std::ostream* os) { *os << c.name; }
    int list;
    ChEditValues values;
    std::optional<std::string> message;
};

class AddChannelValidation : public ::testing::TestWithParam<ValidateCase> {};

// When several fields are wrong, the first failing test decides the message. The Pcr0 case also
// has no name and still reports the PCR PID, which fixes the order of the last two tests.
TEST_P(AddChannelValidation, TestsVideoAudioPcrNameInOrder) {
    const std::optional<Message> m = ValidateAddChannel(GetParam().values, GetParam().list);
    // Has to be an ASSERT: once both sides agree on having a message, the expected one can be
    // dereferenced below. The streamed text shows which message came unexpectedly.
    ASSERT_EQ(m.has_value(), GetParam().message.has_value()) << (m ? m->text : "");
    if (m) {
        EXPECT_EQ(m->text, *GetParam().message);
        EXPECT_EQ(m->caption, "ERROR");
    }
}

// The accepted case sits on the edges: video 1, audio 8190 and PCR 8192 pass, while video 8193 and
// PIDs of 0 are refused. For radio the video PID is not tested, so 9000 passes there, and a radio
// channel with everything wrong reports audio first.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddChannelValidation,
    ::testing::Values(ValidateCase{"Accepted", kListTv, Channel("x", 1, 8190, 8192), std::nullopt},
                      ValidateCase{"EverythingWrongTv", kListTv, Channel("", 0, 0, 0), "Check Video PID!!"},
                      ValidateCase{"EverythingWrongRadio", kListRadio, Channel("", 0, 0, 0), "Check Audio PID!!"},
                      ValidateCase{"VideoAbove8192", kListTv, Channel("x", 8193), "Check Video PID!!"},
                      ValidateCase{"RadioIgnoresVideo", kListRadio, Channel("x", 9000), std::nullopt},
                      ValidateCase{"Pcr0", kListTv, Channel("", 100, 101, 0), "Check PCR PID!!"},
                      ValidateCase{"EmptyName", kListRadio, Channel(""), "ServiceName Invalid"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddChannel, InsertsInFrontOfTheSelectionAndBuildsTheService) {
    auto db = SmallModel();
    ChEditValues v = Channel("New", 512, 650, 8190);
    v.ac3 = true;
    v.lock = 1;
    // Transponder row 1 of A is 11500 H. The selection is given out of order on purpose: the
    // lowest selected row, 4, is the insertion point, so the new channel takes position 4 and T4
    // moves to 5.
    const Outcome out = ApplyAddChannel(*db, Rows({0}), Rows({1}), kListTv, Rows({6, 4}), v);

    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.channelSelection, std::vector<int>{4});
    EXPECT_EQ(Names(*db, kListTv),
              (std::vector<std::string>{"T0", "T1", "T2", "T3", "New", "T4", "T5", "T6", "T7", "T8", "T9"}));
    ASSERT_EQ(db->m_nServiceCount, 15);
    // The record is appended behind the 14 existing services, while its place in the list comes
    // from the table entry. Position 4 in the list and slot 14 in the array are the same channel.
    const ServiceRecord& s = db->m_Service[14];
    EXPECT_EQ(s.serviceId, 0xFFFF);
    EXPECT_EQ(s.videoPid, 512);
    // AC3 has no field of its own in the record; it is bit 14 of the audio PID, so 650 is stored
    // as 17034.
    EXPECT_EQ(s.audioPid, 650 | 0x4000);
    EXPECT_EQ(s.auxPid, 8192);
    EXPECT_EQ(s.pcrPid, 8190);
    EXPECT_EQ(s.isRadio, 0u);
    EXPECT_EQ(s.svcAux1, 1u);
    EXPECT_EQ(s.svcAux4, 1u);
    EXPECT_EQ(s.favMask, 0u);
    EXPECT_EQ(s.parentalLock, 1u);
    EXPECT_EQ(s.scrambled, 0u);
    EXPECT_EQ(s.serviceTp, 1);  // 11500 H exists already
    EXPECT_EQ(db->m_nServiceTpCount, 2);
    EXPECT_VALID(*db);
}

TEST(AddChannel, RadioChannelGetsVideoPidZeroWhateverTheFieldHolds) {
    auto db = SmallModel();
    std::ignore = ApplyAddChannel(*db, Rows({0}), Rows({0}), kListRadio, {}, Channel("Radio", 4000));
    // With nothing selected the channel goes to the front of the list, hence entry 0.
    const ServiceRecord& s = db->m_Service[db->m_ServiceTable[kListRadio].entry[0]];
    EXPECT_EQ(NameText(s.name), "Radio");
    EXPECT_EQ(s.videoPid, 0);
    EXPECT_EQ(s.isRadio, 1u);
    EXPECT_VALID(*db);
}

// Mend: a channel is stored on its own satellite's tuning record. Two transponders
// with the same frequency, symbol rate and polarisation on different satellites get
// a record each; a second channel on the same satellite shares its record.
TEST(AddChannel, ATuningRecordIsSharedOnlyOnTheSameSatellite) {
    auto db = test::EmptyModel();
    AddSat(*db, 1, "A");
    AddSat(*db, 6, "B");
    AddTp(*db, 0, 11000, 27500, 1, 4);
    AddTp(*db, 1, 11000, 27500, 1, 2);
    // B comes first, so record 0 must belong to B and record 1 to A. Transponder row 0 means a
    // different transponder for each satellite.
    std::ignore = ApplyAddChannel(*db, Rows({1}), Rows({0}), kListTv, {}, Channel("on B"));
    std::ignore = ApplyAddChannel(*db, Rows({0}), Rows({0}), kListTv, {}, Channel("on A"));
    std::ignore = ApplyAddChannel(*db, Rows({0}), Rows({0}), kListTv, {}, Channel("on A too"));

    ASSERT_EQ(db->m_nServiceTpCount, 2);
    // Satellite id, satellite row and FEC differ between the two records, while frequency, symbol
    // rate and polarisation are equal. A record wrongly shared across satellites would show in
    // these three fields.
    struct Expected {
        int satId, satIndex, fec;
    };
    const Expected expected[] = {{6, 1, 2}, {1, 0, 4}};
    for (int m = 0; m < 2; ++m) {
        const ServiceTpRecord& r = db->m_ServiceTp[m];
        EXPECT_EQ(r.satId, static_cast<unsigned>(expected[m].satId)) << m;
        EXPECT_EQ(r.satIndex, expected[m].satIndex) << m;
        EXPECT_EQ(r.fec, static_cast<unsigned>(expected[m].fec)) << m;
        EXPECT_EQ(r.freq, 11000) << m;
        EXPECT_EQ(r.symbolRate, 27500) << m;
        EXPECT_EQ(r.polarH, 1u) << m;
        EXPECT_EQ(r.linkIndex, 0) << m;
        EXPECT_EQ(r.kind, 1) << m;
    }
    // Services are numbered in order of creation, although each new channel was inserted at the
    // front of the list. Slot 0 is on B, and slots 1 and 2 share A's record.
    EXPECT_EQ(db->m_Service[0].serviceTp, 0);
    EXPECT_EQ(db->m_Service[1].serviceTp, 1);
    EXPECT_EQ(db->m_Service[2].serviceTp, 1);
    EXPECT_EQ(db->SatIndexOf(db->m_Service[1]), 0);
    EXPECT_VALID(*db);
}

// Mend: an entry names a channel by its position, so inserting at p moves the
// entries of that list at p and after up by one; the other list's entries and the
// order of each favourite list stay.
TEST(AddChannel, FavouritesKeepNamingTheirChannels) {
    auto db = SmallModel();
    AddFav(*db, 0, kListTv, 6);
    AddFav(*db, 0, kListTv, 2);
    AddFav(*db, 0, kListRadio, 3);
    AddFav(*db, 0, kListTv, 3);
    AddFav(*db, 4, kListTv, 9);
    // The names are looked up through the stored positions, so equal names after the insertion
    // mean that the positions were moved correctly.
    const auto fav0 = test::FavServiceNames(*db, 0);
    const auto fav4 = test::FavServiceNames(*db, 4);

    // Inserting at 3 turns the TV entries 6, 3 and 9 into 7, 4 and 10. TV entry 2 lies in front of
    // the insertion point and stays, and so does radio entry 3, although its number is the same as
    // the insertion point.
    std::ignore = ApplyAddChannel(*db, Rows({0}), Rows({0}), kListTv, Rows({3}), Channel("New"));

    EXPECT_EQ(test::FavServiceNames(*db, 0), fav0);
    EXPECT_EQ(test::FavServiceNames(*db, 4), fav4);
    EXPECT_EQ(db->m_FavEntry[0][2], MakeFavEntry(kListRadio, 3));
    EXPECT_EQ(db->m_FavEntry[0][1], MakeFavEntry(kListTv, 2));
    EXPECT_VALID(*db);
}

TEST(AddChannel, DialogStartsWithDefaultsKeepsTheLockAndRetriesAsEntered) {
    auto db = SmallModel();
    ChEditValues dialog;
    // Both values are left over from an earlier use of the dialog object: the lock has to survive
    // into the new channel, the video PID has to be reset.
    dialog.lock = 1;
    dialog.videoPid = 77;
    std::vector<ChEditValues> shown;
    std::vector<Message> told;
    auto show = [&](ChEditValues& v) {
        // Copied before the callback changes anything, so shown[n] holds what the dialog opened
        // with and not what was entered.
        shown.push_back(v);
        if (shown.size() == 1) v.audioPid = 0;  // refused: the dialog comes back as entered
        else v.audioPid = 300;
        v.videoPid = 200;
        v.pcrPid = 201;
        return true;
    };
    const Outcome out = AddChannel(*db, Rows({0}), Rows({0}), kListTv, {}, dialog, show,
                                   [&](const Message& m) { told.push_back(m); });

    ASSERT_EQ(shown.size(), 2u);
    // The suggested name is built from the total number of services, 10 TV plus 4 radio.
    EXPECT_EQ(shown[0].name, "CH-14");
    EXPECT_EQ(shown[0].videoPid, 0u);
    EXPECT_EQ(shown[0].lock, 1);
    // The second opening keeps the 200 typed during the first; the defaults are not filled in
    // again after a refusal.
    EXPECT_EQ(shown[1].videoPid, 200u);
    EXPECT_EQ(told, (std::vector<Message>{{"Check Audio PID!!", "ERROR"}}));
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(db->m_Service[14].parentalLock, 1u);
    EXPECT_EQ(dialog.audioPid, 300u);  // the dialog object keeps its last values
    EXPECT_VALID(*db);
}

TEST(EditChannel, RewritesNamePidsAc3AndLockOnly) {
    auto db = SmallModel();
    AddFav(*db, 2, kListRadio, 1);
    // Radio row 1 is slot 11. The values set here have bits above the 13 of a PID, plus fields the
    // dialog does not show, so the test can tell what an edit rewrites and what it keeps.
    const int v = db->m_ServiceTable[kListRadio].entry[1];
    db->m_Service[v].videoPid = 0x2100;
    db->m_Service[v].audioPid = 0x4000 | 0x2000 | 77;
    db->m_Service[v].scrambled = 1;
    db->m_Service[v].auxPid = 1234;
    ChEditValues dialog;
    auto show = [&](ChEditValues& x) {
        EXPECT_EQ(x.kind, kListRadio);
        EXPECT_EQ(x.videoPid, 256u);  // bits 13-15 are not shown
        EXPECT_EQ(x.audioPid, 77u);
        EXPECT_TRUE(x.ac3);
        x.name = "Twenty characters!!!";
        x.ac3 = false;
        x.lock = 2;  // only bit 0 is the lock
        return true;
    };
    // Of the selected rows 3 and 1 the lowest is edited, and the selection shrinks to that row.
    const Outcome out = EditChannel(*db, kListRadio, Rows({3, 1}), dialog, show, kNoTell);

    const ServiceRecord& s = db->m_Service[v];
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.channelSelection, std::vector<int>{1});
    // Names are cut to 15 characters; the 20 typed ones lose their last five.
    EXPECT_EQ(NameText(s.name), "Twenty characte");
    // Writing back clears the hidden upper bits even though the user left the PID alone: 0x2100
    // was shown as 256 and is stored as 256. The audio PID likewise loses bit 13, and bit 14 goes
    // because AC3 was switched off.
    EXPECT_EQ(s.videoPid, 256);
    EXPECT_EQ(s.audioPid, 77);
    EXPECT_EQ(s.pcrPid, 102);
    EXPECT_EQ(s.parentalLock, 0u);
    EXPECT_EQ(s.scrambled, 1u);
    EXPECT_EQ(s.auxPid, 1234);
    EXPECT_EQ(s.favMask, 1u << 2);
    EXPECT_EQ(s.serviceTp, 1);
    EXPECT_VALID(*db);
}

TEST(EditChannel, EmptyNameIsRefusedUntilCancel) {
    auto db = SmallModel();
    const auto before = test::Snapshot(*db);
    ChEditValues dialog;
    int shown = 0;
    std::vector<Message> told;
    auto show = [&](ChEditValues& v) {
        v.name.clear();
        // Accepts twice and cancels the third time. The two accepted tries each bring a message,
        // the cancel brings none.
        return ++shown < 3;
    };
    const Outcome out = EditChannel(*db, kListTv, Rows({0}), dialog, show, [&](const Message& m) { told.push_back(m); });
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(told, (std::vector<Message>(2, Message{"ServiceName Invalid", "ERROR"})));
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(test::Snapshot(*db), before);
}

TEST(DeleteChannels, DeletesFromTheTopAndSelectsTheRowAfterTheLast) {
    auto db = SmallModel();
    // The rows name channels as they stood before the call. Removing row 2 first would shift the
    // channels meant by 5 and 7, which is why the order runs from the highest row down.
    const Outcome out = DeleteChannels(*db, kListTv, Rows({7, 2, 5}));
    EXPECT_EQ(Names(*db, kListTv), (std::vector<std::string>{"T0", "T1", "T3", "T4", "T6", "T8", "T9"}));
    // T8 follows the highest deleted row; with three rows gone in front of it, 8 - 3 = 5.
    EXPECT_EQ(out.channelSelection, std::vector<int>{5});  // former row 8
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.doneCount, 3);
    // Set even though this model has no favourites at all.
    EXPECT_TRUE(out.favListChanged);
    EXPECT_EQ(Names(*db, kListRadio), (std::vector<std::string>{"R0", "R1", "R2", "R3"}));
    EXPECT_EQ(db->m_nServiceCount, 11);
    EXPECT_VALID(*db);
}

TEST(DeleteChannels, NothingSelectedDoesNothing) {
    auto db = SmallModel();
    const auto before = test::Snapshot(*db);
    // Both rows lie just outside the valid range of 0 to 9 and are ignored. What remains is an
    // empty selection, which is silent here, unlike deleting from an empty table.
    const Outcome out = DeleteChannels(*db, kListTv, Rows({10, -1}));
    EXPECT_TRUE(out.messages.empty());
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(test::Snapshot(*db), before);
}

TEST(DeleteChannels, LastRowLeavesNoSelection) {
    auto db = SmallModel();
    const Outcome out = DeleteChannels(*db, kListRadio, Rows({3}));
    // The selection is present but empty, which is different from an Outcome that carries no
    // selection: the comparison would fail if the value were missing.
    EXPECT_EQ(out.channelSelection, std::vector<int>{});
    EXPECT_VALID(*db);
}

// Services slots follow TV then radio, so deleting a TV channel moves every radio
// service down one slot: the radio table's entries follow.
TEST(DeleteChannels, TvDeletionRenumbersRadioEntriesAboveIt) {
    auto db = SmallModel();
    std::ignore = DeleteChannels(*db, kListTv, Rows({0}));
    // The radio entries were 10 to 13 and become 9 to 12. Left as they were, each would name the
    // next service, and the last would point behind the services in use.
    EXPECT_EQ(db->m_ServiceTable[kListRadio].entry[0], 9);
    EXPECT_EQ(db->m_ServiceTable[kListRadio].entry[3], 12);
    EXPECT_EQ(Names(*db, kListRadio), (std::vector<std::string>{"R0", "R1", "R2", "R3"}));
    EXPECT_VALID(*db);
}

// Tuning records 0..5, each used by one TV channel except 3, used by two.
class TuningRecords : public ::testing::Test {
protected:
    void SetUp() override {
        AddSat(*db, 0, "A");
        // Every record has its own frequency, 10000 plus its number, so a record can still be
        // recognised after it has moved.
        for (int m = 0; m < 6; ++m) AddTuning(*db, AddTp(*db, 0, 10000 + m, 27500));
        for (int m = 0; m < 6; ++m) AddService(*db, kListTv, "T" + std::to_string(m), m);
        AddService(*db, kListTv, "T3b", 3);
        ASSERT_EQ(test::Violation(*db), "");
    }
    // Created anew for each test, before SetUp fills it.
    std::unique_ptr<Database> db = test::EmptyModel();
};

TEST_F(TuningRecords, ARecordUsedByAnotherServiceSurvives) {
    // T3 goes, but T3b in row 6 still uses record 3.
    std::ignore = DeleteChannels(*db, kListTv, Rows({3}));
    EXPECT_EQ(db->m_nServiceTpCount, 6);
    EXPECT_VALID(*db);
}

TEST_F(TuningRecords, TheLastUserTakesItsRecordAlongAndTheOthersMoveDown) {
    // Rows 3 and 6 are the two users of record 3. With both gone, records 4 and 5 move down to 3
    // and 4.
    std::ignore = DeleteChannels(*db, kListTv, Rows({3, 6}));
    EXPECT_EQ(db->m_nServiceTpCount, 5);
    EXPECT_EQ(db->m_ServiceTp[3].freq, 10004);
    EXPECT_EQ(db->m_ServiceTp[4].freq, 10005);
    EXPECT_EQ(db->m_ServiceTp[5].freq, 0xFFFF);  // the freed slot
    EXPECT_EQ(db->m_ServiceTp[5].kind, 0xFFFF);
    // Two numberings shift together: T4 moves from service slot 4 to 3, and its tuning record from
    // 4 to 3. Without the second correction T4 would be tuned with the data of T5.
    EXPECT_EQ(db->m_Service[3].serviceTp, 3);  // T4
    EXPECT_EQ(db->m_Service[4].serviceTp, 4);  // T5
    EXPECT_EQ(db->m_ServiceTpAddr[5], 5u);     // not touched
    EXPECT_VALID(*db);
}

TEST_F(TuningRecords, AServiceWithoutTuningDataIsDeletedAlone) {
    // T3b loses its link, leaving T3 as the one user of record 3. Deleting T3b must neither free a
    // record nor use the missing number as an index.
    db->m_Service[6].serviceTp = kNoServiceTp;
    std::ignore = DeleteChannels(*db, kListTv, Rows({6}));
    EXPECT_EQ(db->m_nServiceTpCount, 6);
    EXPECT_EQ(db->m_nServiceCount, 6);
    EXPECT_VALID(*db);
}

TEST(DeleteChannels, FavouritesOfTheListAreRenumberedAndTheOtherListKept) {
    auto db = test::EmptyModel();
    AddSat(*db, 0, "A");
    const int m = AddTuning(*db, AddTp(*db, 0, 11000, 27500));
    for (int r = 0; r < 14; ++r) AddService(*db, kListTv, "T" + std::to_string(r), m);
    for (int r = 0; r < 12; ++r) AddService(*db, kListRadio, "R" + std::to_string(r), m);
    AddFav(*db, 0, kListTv, 4);
    AddFav(*db, 0, kListTv, 10);
    // Same position as the deleted TV channel but in the other list, so an entry must be matched
    // by list and position together.
    AddFav(*db, 0, kListRadio, 10);
    AddFav(*db, 0, kListTv, 12);
    AddFav(*db, 3, kListTv, 10);

    std::ignore = DeleteChannels(*db, kListTv, Rows({10}));

    EXPECT_EQ(db->m_nFavCount[0], 3);
    EXPECT_EQ(db->m_FavEntry[0][0], MakeFavEntry(kListTv, 4));
    EXPECT_EQ(db->m_FavEntry[0][1], MakeFavEntry(kListRadio, 10));
    // T12 was at position 12 and is now at 11. The removed entry also closes its gap, so this one
    // moves from index 3 to 2.
    EXPECT_EQ(db->m_FavEntry[0][2], MakeFavEntry(kListTv, 11));
    EXPECT_EQ(test::FavServiceNames(*db, 0), (std::vector<std::string>{"T4", "R10", "T12"}));
    EXPECT_EQ(db->m_nFavCount[3], 0);
    // The only entry of this list is removed, and the freed place is marked as unused.
    EXPECT_EQ(db->m_FavEntry[3][0], 0xFFFF);
    EXPECT_VALID(*db);
}

TEST(DeleteChannels, FreedServiceSlotsAreFilledAtTheTop) {
    auto db = SmallModel();
    db->m_Service[20].serviceId = 0x1234;  // a free slot behind the ones in use
    std::ignore = DeleteChannels(*db, kListTv, Rows({0, 1}));
    // The whole array moves down by two, free slots included, so the mark goes from 20 to 18. The
    // two slots that open up at the top are then filled with the values of a free record.
    EXPECT_EQ(db->m_Service[18].serviceId, 0x1234);
    EXPECT_EQ(db->m_Service[kMaxService - 1].serviceId, 0xFFFF);
    EXPECT_EQ(db->m_Service[kMaxService - 2].serviceTp, -1);
    EXPECT_VALID(*db);
}

}  // namespace
}  // namespace korvel
