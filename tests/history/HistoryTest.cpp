// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <tuple>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "RandomModel.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/editing/Channels.h"
#include "core/editing/Favourites.h"
#include "core/editing/Satellites.h"
#include "core/editing/Transponders.h"
#include "core/history/UndoHistory.h"
#include "core/reorder/ChannelMove.h"
#include "core/reorder/Clipboard.h"
#include "core/reorder/ListDrop.h"

namespace korvel {
namespace {

// Takes a snapshot on the heap. Later commands change the original in place, so each state to
// compare with needs its own copy.
std::unique_ptr<Database> Copy(const Database& db) { return std::make_unique<Database>(db); }

// Compares the complete memory, including slots that no list refers to. This is stricter than
// comparing the visible lists, so an undo that restores the lists but leaves other bytes changed
// would fail.
bool SameBytes(const Database& a, const Database& b) { return std::memcmp(&a, &b, sizeof(Database)) == 0; }

// Equal models: the same bytes, hence the same image and the same lists.
void ExpectSameModel(const Database& actual, const Database& expected, const std::string& what) {
    // EXPECT instead of ASSERT lets both comparisons run, so a failure shows whether the encoded
    // image differs too or just bytes outside it.
    EXPECT_TRUE(SameBytes(actual, expected)) << what;
    EXPECT_EQ(EncodeImage(actual), EncodeImage(expected)) << what;
}

// The same seed gives the same model, so tests can rely on fixed rows. The sizes leave room for
// the row numbers used in Operations, such as TV row 100 of 120.
std::unique_ptr<Database> SmallRandomModel(std::uint32_t seed) {
    auto db = std::make_unique<Database>();
    ModelSizes sizes;
    sizes.satellites = 6;
    sizes.transponders = 40;
    sizes.tuningRecords = 30;
    sizes.tv = 120;
    sizes.radio = 40;
    // Favourite table 3 starts empty, so the cases that add or paste there also cover the step
    // from no entry to the first one.
    sizes.favourites = {30, 20, 10, 0, 40, 5, 150};
    // Odd seeds shuffle the slots and even ones do not, so the seeds 1 to 10 of the random runs
    // cover both kinds.
    sizes.shuffleSlots = seed % 2 == 1;
    MakeRandomModel(*db, seed, sizes);
    return db;
}

// Turns a braced list into a vector of rows. R({}) stands for an empty selection, which several
// operations must handle.
std::vector<int> R(std::initializer_list<int> rows) { return rows; }

using Operation = std::function<void(Database&)>;

// The name serves as label of the recorded step and as part of the test's name, so it must be
// unique and consist of letters, digits or underscores.
struct OperationCase {
    const char* name;
    Operation run;
};

ChEditValues ChannelValues() {
    ChEditValues v;
    v.name = "Undo me";
    v.videoPid = v.audioPid = v.pcrPid = 300;
    return v;
}

SatEditValues SatelliteValues() {
    SatEditValues v;
    v.name = "NewSat";
    v.lnbFreqLow = v.lnbFreqHigh = 9750;
    return v;
}

TpEditValues TransponderValues() {
    TpEditValues v;
    v.freq = 12345;
    v.symbolRate = 27500;
    v.polar = 1;
    return v;
}

// The last satellite row that has a transponder.
int SatWithTransponders(const Database& db) {
    int row = 0;
    for (int i = 0; i < db.m_nSatCount; ++i)
        if (db.m_Sat[i].tpCount > 0) row = i;
    return row;
}

// Every operation of the command path that changes a model, each on rows the
// small random model has.
const std::vector<OperationCase>& Operations() {
    static const std::vector<OperationCase> cases = {
        {"AddChannel",
         [](Database& db) {
             std::ignore = ApplyAddChannel(db, R({SatWithTransponders(db)}), R({0}), kListTv, R({3}), ChannelValues());
         }},
        {"AddRadioChannel",
         [](Database& db) {
             std::ignore = ApplyAddChannel(db, R({SatWithTransponders(db)}), R({0}), kListRadio, R({}), ChannelValues());
         }},
        {"EditChannel", [](Database& db) { std::ignore = ApplyEditChannel(db, kListTv, R({5}), ChannelValues()); }},
        {"DeleteChannels", [](Database& db) { std::ignore = DeleteChannels(db, kListTv, R({0, 7, 8, 40, 100})); }},
        {"DeleteRadioChannels", [](Database& db) { std::ignore = DeleteChannels(db, kListRadio, R({2, 3})); }},
        {"AddSatellite", [](Database& db) { std::ignore = ApplyAddSatellite(db, R({2}), SatelliteValues()); }},
        {"EditSatellite", [](Database& db) { std::ignore = ApplyEditSatellite(db, R({1}), SatelliteValues()); }},
        {"DeleteSatellite",
         [](Database& db) {
             // Takes the first satellite that no channel uses and returns at once, since deleting
             // shifts the rows behind it. If there is none the model stays as it is, so
             // UndoContract adds such a satellite beforehand.
             for (int i = 0; i < db.m_nSatCount; ++i)
                 if (CountSatelliteChannels(db, i) == 0) {
                     std::ignore = DeleteSatellite(db, R({i}), DefaultCharset());
                     return;
                 }
         }},
        {"AddTransponder", [](Database& db) { std::ignore = ApplyAddTransponder(db, R({0}), R({1}), TransponderValues()); }},
        {"EditTransponder",
         [](Database& db) {
             TpEditValues v = TransponderValues();
             // TransponderValues leaves the mode at its default, so editing has to choose it here.
             v.mode = kTpModeEdit;
             std::ignore = ApplyEditTransponder(db, R({1}), R({0}), v);
         }},
        {"DeleteTransponders", [](Database& db) { std::ignore = DeleteTransponders(db, R({3}), R({0, 1, 2, 3, 4})); }},
        {"AddSelectionToFav", [](Database& db) { std::ignore = AddSelectionToFav(db, 3, kListTv, R({1, 2, 3, 50})); }},
        {"DeleteSelectedFavEntries", [](Database& db) { std::ignore = DeleteSelectedFavEntries(db, 0, R({0, 4, 9})); }},
        {"MoveChannels", [](Database& db) { std::ignore = MoveChannels(db, kListTv, R({1, 2, 60}), 90); }},
        {"DropChannelsInList", [](Database& db) { std::ignore = DropChannelsInList(db, kListTv, R({10, 11, 30}), 2); }},
        {"DropChannelsOnFav", [](Database& db) { std::ignore = DropChannelsOnFav(db, kListRadio, R({0, 1, 5}), 2, 1); }},
        {"DropFavEntriesInList", [](Database& db) { std::ignore = DropFavEntriesInList(db, 4, R({0, 1, 20}), 30); }},
        {"DropSatellitesInList", [](Database& db) { std::ignore = DropSatellitesInList(db, R({0, 4}), 2); }},
        {"CutChannels",
         [](Database& db) {
             // The clipboard lives just for this call, because the history is concerned with the
             // model and not with what was cut.
             Clipboard clip;
             std::ignore = CutChannels(clip, db, kListTv, R({4, 5, 6}));
         }},
        {"PasteChannels",
         [](Database& db) {
             Clipboard clip;
             // Copying does not alter the model, so the change to be undone comes from the paste
             // alone, which puts TV rows into the radio list.
             CopyChannels(clip, db, kListTv, R({4, 5, 6}));
             std::ignore = PasteChannels(clip, db, kListRadio, R({1}));
         }},
        {"CutFavEntries",
         [](Database& db) {
             Clipboard clip;
             std::ignore = CutFavEntries(clip, db, 1, R({0, 3}));
         }},
        {"PasteFavEntries",
         [](Database& db) {
             Clipboard clip;
             CopyFavEntries(clip, db, 0, R({0, 1, 2}));
             std::ignore = PasteFavEntries(clip, db, 3, R({}));
         }},
        {"ReceiveWholeList", [](Database& db) { MakeDemoModel(db); }},
        {"NewEmptyList",
         [](Database& db) {
             // Decoding an empty image replaces the whole model at once, the way a new list does.
             // The vector is kept in a variable so its bytes outlive the call that reads them.
             const std::vector<std::uint8_t> empty = MakeEmptyImage();
             Decode(ConstImageBytes(empty.data(), image::kImageSize), db);
         }},
    };
    return cases;
}

// Runs one test per entry of Operations. A new operation is covered by adding it to that list,
// without touching the test body.
class UndoContract : public ::testing::TestWithParam<OperationCase> {};

TEST_P(UndoContract, UndoGivesBackTheModelBeforeAndRedoTheModelAfter) {
    auto db = SmallRandomModel(7);
    // A satellite without channels, with a transponder, for the delete case.
    std::ignore = ApplyAddSatellite(*db, R({}), SatelliteValues());
    std::ignore = ApplyAddTransponder(*db, R({db->m_nSatCount - 1}), R({}), TransponderValues());
    UndoHistory history;
    // The history starts after the satellite and transponder were added, so undo cannot go back
    // past them and the model as it is now counts as clean.
    history.clear(*db);
    const auto before = Copy(*db);
    Selections selBefore;
    // The two selections differ in rows and in the current list, so the checks notice if undo and
    // redo hand back the wrong one.
    selBefore.channelRows = {5};
    Selections selAfter;
    selAfter.channelRows = {6, 7};
    selAfter.curList = kListRadio;

    GetParam().run(*db);
    const auto after = Copy(*db);
    // With no change record would return false, and everything below would be about an empty
    // history. This names the real cause.
    ASSERT_FALSE(SameBytes(*before, *after)) << "the case must change the model";
    ASSERT_TRUE(history.record(GetParam().name, *before, *after, selBefore, selAfter));
    EXPECT_FALSE(history.isClean());
    EXPECT_EQ(history.undoLabel(), GetParam().name);

    // undo writes the earlier model into the database passed in and returns the step's label with
    // the selection from before the command. redo does the reverse and returns the selection from
    // after it.
    const auto undone = history.undo(*db);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->label, GetParam().name);
    EXPECT_EQ(undone->selections, selBefore);
    ExpectSameModel(*db, *before, "after undo");
    // Back at the state given to clear, the history is clean again, with nothing left to undo and
    // the step waiting for redo.
    EXPECT_TRUE(history.isClean());
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.redoLabel(), GetParam().name);

    const auto redone = history.redo(*db);
    ASSERT_TRUE(redone);
    EXPECT_EQ(redone->selections, selAfter);
    ExpectSameModel(*db, *after, "after redo");
    EXPECT_FALSE(history.isClean());
    EXPECT_FALSE(history.canRedo());
}

// The last argument turns the case name into the test's suffix, so a failure names the operation
// instead of a number.
INSTANTIATE_TEST_SUITE_P(EveryOperation, UndoContract, ::testing::ValuesIn(Operations()),
                         [](const auto& info) { return std::string(info.param.name); });

// Commands that leave the model as it was record nothing.
TEST(UndoHistoryTest, RefusedCommandsFindsAndGoToRecordNothing) {
    auto db = SmallRandomModel(3);
    UndoHistory history;
    history.clear(*db);
    const auto before = Copy(*db);
    // Five calls that must leave the model alone: two deletions with an empty selection, a jump, a
    // search and a copy.
    std::ignore = DeleteChannels(*db, kListTv, R({}));
    std::ignore = DeleteTransponders(*db, R({}), R({0}));
    std::ignore = GoToLine(*db, kListTv, 5);
    std::ignore = FindNext(*db, kListTv, R({}), "A", DefaultCharset());
    Clipboard clip;
    CopyChannels(clip, *db, kListTv, R({1, 2}));
    // record compares the two models itself and returns false when they are equal, so callers may
    // offer it every command without checking first.
    EXPECT_FALSE(history.record("Nothing", *before, *db));
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.stepCount(), 0u);
    EXPECT_TRUE(history.isClean());
}

// Random runs of commands, each recorded, undone back to the start and redone to the end.
class UndoRandomRuns : public ::testing::TestWithParam<std::uint32_t> {};

// Applies up to fifty random operations to one model, so steps build on each other's results,
// unlike in UndoContract. Model and generator take the same seed, so a failing run can be
// repeated.
TEST_P(UndoRandomRuns, UndoToTheStartAndRedoToTheEnd) {
    auto db = SmallRandomModel(GetParam());
    std::mt19937 rng(GetParam());
    const auto& ops = Operations();
    UndoHistory history;
    history.clear(*db);
    const auto start = Copy(*db);
    // Holds the model as it was before the next operation. It is renewed after each one, recorded
    // or not, so that neighbouring steps join without a gap.
    auto previous = Copy(*db);
    int recorded = 0;
    for (int step = 0; step < 50; ++step) {
        // Mostly the editing operations; a whole new list now and then.
        const std::size_t k = std::uniform_int_distribution<std::size_t>(0, ops.size() - 1)(rng);
        // A whole new list removes the rows the other cases need, so it is let through in one step
        // out of three. A skipped step is not replaced, which makes some runs shorter than fifty.
        if (std::string(ops[k].name) == "NewEmptyList" && step % 3 != 0) continue;
        ops[k].run(*db);
        // An operation that found nothing to do is not recorded, so the successes are counted for
        // the check of undoCount.
        if (history.record(ops[k].name, *previous, *db)) ++recorded;
        *previous = *db;
    }
    const auto end = Copy(*db);
    // None of the steps may have been dropped for a limit, or undoing would end before the start
    // and the next comparison would fail.
    EXPECT_EQ(history.undoCount(), static_cast<std::size_t>(recorded));

    while (history.canUndo()) history.undo(*db);
    ExpectSameModel(*db, *start, "undone to the start");
    EXPECT_TRUE(history.isClean());
    while (history.canRedo()) history.redo(*db);
    ExpectSameModel(*db, *end, "redone to the end");
}

// The range excludes its end, so the seeds are 1 to 10. The u suffix gives them the unsigned type
// of the parameter.
INSTANTIATE_TEST_SUITE_P(Seeds, UndoRandomRuns, ::testing::Range(1u, 11u));

// The clean point: Save marks it, undo and redo across it set and clear the flag,
// and it is lost with a discarded redo branch or a dropped oldest step, unless the
// model comes back to the same lists.
class CleanPoint : public ::testing::Test {
protected:
    // Builds four states with three recorded edits between them: states[k] is the model after k
    // edits, and db starts as a copy of states[3]. The history takes states[0] as its clean model.
    void SetUp() override {
        states.push_back(SmallRandomModel(11));
        history.clear(*states[0]);
        for (int k = 1; k <= 3; ++k) {
            states.push_back(Copy(*states.back()));
            // Each edit takes a different row. The values are always the same, so editing one row
            // twice would change nothing and record would refuse the second step.
            std::ignore = ApplyEditChannel(*states.back(), kListTv, R({k}), ChannelValues());
            ASSERT_TRUE(history.record("Edit", *states[k - 1], *states[k]));
        }
        db = Copy(*states.back());
    }
    std::vector<std::unique_ptr<Database>> states;
    std::unique_ptr<Database> db;
    // Five steps at most, so the three from SetUp fit, and a test can reach the limit with three
    // more.
    UndoHistory history{5};
};

TEST_F(CleanPoint, UndoAndRedoAcrossTheSavedState) {
    EXPECT_FALSE(history.isClean());
    // Moves the clean point from the opened model to the current one, states[3]. From here on,
    // undo leaves the clean state and redo returns to it.
    history.markClean(*db);
    EXPECT_TRUE(history.isClean());
    history.undo(*db);
    EXPECT_FALSE(history.isClean());
    history.redo(*db);
    EXPECT_TRUE(history.isClean());
    history.undo(*db);
    history.undo(*db);
    history.undo(*db);
    EXPECT_FALSE(history.isClean()) << "the opened state is no longer the clean one";
}

TEST_F(CleanPoint, ANewChangeAfterUndoDiscardsTheSavedBranch) {
    history.markClean(*db);
    // Two undos lead back to states[1], with the saved state now two steps ahead in the redo
    // branch.
    history.undo(*db);
    history.undo(*db);
    auto changed = Copy(*db);
    std::ignore = DeleteChannels(*changed, kListTv, R({0}));
    // db must still hold the model from before the deletion when it is passed to record, so it is
    // updated afterwards.
    ASSERT_TRUE(history.record("Delete", *db, *changed));
    *db = *changed;
    EXPECT_FALSE(history.canRedo());
    // The first edit and the deletion remain. The second and third edit went with the redo branch,
    // and the saved state with them.
    EXPECT_EQ(history.stepCount(), 2u);
    EXPECT_FALSE(history.isClean());
    history.undo(*db);
    EXPECT_FALSE(history.isClean());
    // This is the opened model again, yet not clean, because markClean replaced it as the
    // reference.
    history.undo(*db);
    EXPECT_FALSE(history.isClean());
}

TEST_F(CleanPoint, TheCleanStateSurvivesBeingDroppedFromTheHistory) {
    // Five steps at most: three more drop the opened state's step.
    for (int k = 4; k <= 6; ++k) {
        // The edits use rows 4 to 6, which SetUp did not touch, so each is a real change and takes
        // a place in the history.
        auto next = Copy(*db);
        std::ignore = ApplyEditChannel(*next, kListTv, R({k}), ChannelValues());
        ASSERT_TRUE(history.record("Edit", *db, *next));
        *db = *next;
    }
    // Six edits were recorded and five are kept. The first, from states[0] to states[1], is gone,
    // so undoing can get no further back than states[1].
    EXPECT_EQ(history.stepCount(), 5u);
    while (history.canUndo()) history.undo(*db);
    ExpectSameModel(*db, *states[1], "the oldest state kept");
    EXPECT_FALSE(history.isClean());

    // Changing the lists back to what was opened clears the modified state again.
    auto reverted = Copy(*states[0]);
    // No undo step leads to states[0] any more, but a new command may still produce it. Clean is
    // therefore a matter of equal lists, not of the position in the history.
    ASSERT_TRUE(history.record("Revert", *db, *reverted));
    EXPECT_TRUE(history.isClean());
}

TEST_F(CleanPoint, NewAndOpenStartAnEmptyCleanHistory) {
    auto opened = SmallRandomModel(12);
    // Discards the three steps from SetUp and takes the new model as the clean one. undo and redo
    // then report that there is nothing to do, and the label is empty.
    history.clear(*opened);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_TRUE(history.isClean());
    EXPECT_EQ(history.undoLabel(), "");
    EXPECT_FALSE(history.undo(*opened));
    EXPECT_FALSE(history.redo(*opened));
}

// A hundred of the largest steps there are (every byte of the largest model
// changes, with a full channel selection) stay within 40 MB; more drop the oldest.
TEST(UndoLimits, AHundredLargestStepsFitAndOlderOnesAreDropped) {
    auto a = std::make_unique<Database>();
    MakeMaxModel(*a);
    auto b = Copy(*a);
    auto* bytes = reinterpret_cast<std::uint8_t*>(b.get());
    // XOR with a value other than zero changes each byte, so a step cannot get smaller by leaving
    // out equal parts. The result serves as bytes to record and compare, not as a usable model.
    for (std::size_t i = 0; i < sizeof(Database); ++i) bytes[i] ^= 0xA5;
    UndoHistory history;
    history.clear(*a);
    Selections big;
    big.channelRows.resize(kMaxTv);
    for (int k = 0; k < 130; ++k) {
        const bool even = k % 2 == 0;
        // Steps alternate from a to b and from b to a, so each begins with the model on which the
        // previous one ended.
        ASSERT_TRUE(history.record("Receive list from Tarvio", even ? *a : *b, even ? *b : *a, big, big));
        // Checked after each step, because the limit must hold all along and not just at the end.
        EXPECT_LE(history.memoryBytes(), UndoHistory::kDefaultMaxBytes);
    }
    // Enough steps must survive, but fewer than the 130 recorded. The second check proves that the
    // run was long enough to make the history drop some.
    EXPECT_GE(history.stepCount(), UndoHistory::kMinSteps);
    EXPECT_LT(history.stepCount(), 130u);
    EXPECT_TRUE(history.isClean()) << "an even number of steps ends on the opened lists";

    // Every kept step still undoes exactly.
    auto db = Copy(*a);  // 130 steps from a end at a
    std::size_t undone = 0;
    while (history.canUndo()) {
        history.undo(*db);
        ++undone;
        // The start is a, so an odd number of undos must give b and an even number a. Dropping old
        // steps must not have damaged the ones that were kept.
        ASSERT_TRUE(SameBytes(*db, undone % 2 == 1 ? *b : *a)) << undone;
    }
}

TEST(UndoLimits, TheStepLimitDropsTheOldestSteps) {
    auto db = SmallRandomModel(4);
    UndoHistory history(3);
    history.clear(*db);
    for (int k = 0; k < 5; ++k) {
        auto next = Copy(*db);
        // A different row each time makes each edit a change that is recorded, so five steps meet
        // a limit of three.
        std::ignore = ApplyEditChannel(*next, kListTv, R({k}), ChannelValues());
        ASSERT_TRUE(history.record("Edit " + std::to_string(k), *db, *next));
        *db = *next;
    }
    EXPECT_EQ(history.stepCount(), 3u);
    // Edits 2, 3 and 4 are kept. Two undos bring the label to Edit 2, and the third uses up the
    // history although five edits were made.
    EXPECT_EQ(history.undoLabel(), "Edit 4");
    history.undo(*db);
    history.undo(*db);
    EXPECT_EQ(history.undoLabel(), "Edit 2");
    history.undo(*db);
    EXPECT_FALSE(history.canUndo());
}

TEST(UndoLimits, SmallStepsHoldLittleMemory) {
    auto db = std::make_unique<Database>();
    MakeMaxModel(*db);
    UndoHistory history;
    history.clear(*db);
    // An empty history already holds some memory after clear, so it is subtracted to get the cost
    // of the step alone.
    const std::size_t empty = history.memoryBytes();
    auto next = Copy(*db);
    std::ignore = ApplyEditChannel(*next, kListTv, R({100}), ChannelValues());
    ASSERT_TRUE(history.record("Edit", *db, *next));
    // A step for one edited channel must stay under 1024 bytes even in the largest model, which
    // rules out storing complete copies of the model with each step.
    EXPECT_LT(history.memoryBytes() - empty, 1024u);
}

}  // namespace
}  // namespace korvel
