// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <tuple>

#include <map>
#include <random>

#include "Fixture.h"
#include "RandomModel.h"
#include "core/ImageCodec.h"
#include "core/editing/Channels.h"
#include "core/editing/Favourites.h"
#include "core/editing/Satellites.h"
#include "core/editing/Transponders.h"

namespace korvel {
namespace {

// Long runs of random commands on random models: after each one the model keeps
// its rules, every favourite entry that survives names the service it named before,
// and a save and reload gives back the same lists.
class RandomEdits : public ::testing::TestWithParam<std::uint32_t> {
protected:
    // Draws a length from 0 to most, then that many independent rows in 0..count-1, so a selection
    // can be empty, unsorted and hold the same row twice. A count of zero or less returns first,
    // because uniform_int_distribution requires its lower bound not to exceed the upper.
    std::vector<int> RandomRows(int count, int most) {
        std::vector<int> rows;
        if (count <= 0) return rows;
        const int n = std::uniform_int_distribution<int>(0, most)(rng);
        for (int x = 0; x < n; ++x) rows.push_back(std::uniform_int_distribution<int>(0, count - 1)(rng));
        return rows;
    }
    // Returns 0 for an empty list too, so the result is an existing row only when count is
    // positive.
    int Pick(int count) { return count <= 0 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(rng); }

    // serviceId tags each service with its slot before a command.
    void Tag(Database& db) {
        // Slot numbers are distinct, so a tag identifies one service until the next call
        // overwrites it.
        for (int v = 0; v < db.m_nServiceCount; ++v) db.m_Service[v].serviceId = static_cast<std::uint16_t>(v);
    }
    // Reads the tags through each entry's resolved service, so the result depends on the last Tag
    // call and keeps the order of each list.
    std::vector<std::vector<int>> FavTags(const Database& db) {
        std::vector<std::vector<int>> tags(kFavLists);
        for (int n = 0; n < kFavLists; ++n)
            for (int j = 0; j < db.m_nFavCount[n]; ++j)
                tags[n].push_back(db.m_Service[db.ResolveFavEntry(db.m_FavEntry[n][j])].serviceId);
        return tags;
    }

    // The seed fixes the engine's output, but the standard leaves the distributions' algorithms
    // open, so a seed repeats the same run only with the same library.
    std::mt19937 rng{GetParam()};
};

// Walks the table's entries and not the slots, so two models with the same list in different slots
// compare equal.
std::vector<std::string> ListNames(const Database& db, int list) {
    std::vector<std::string> names;
    const ServiceTable& t = db.m_ServiceTable[list];
    for (int j = 0; j < t.count; ++j) names.push_back(NameText(db.m_Service[t.entry[j]].name));
    return names;
}

TEST_P(RandomEdits, KeepTheRulesAndTheFavourites) {
    auto db = test::EmptyModel();
    ModelSizes sizes;
    sizes.satellites = 5;
    sizes.transponders = 40;
    sizes.tuningRecords = 30;
    sizes.tv = 120;
    sizes.radio = 50;
    sizes.favourites = {30, 30, 10, 0, 40, 5, 20};
    // Odd seeds shuffle the slots and even ones do not; seeds 1 to 6 give three runs of each.
    sizes.shuffleSlots = GetParam() % 2 == 1;
    MakeRandomModel(*db, GetParam(), sizes);
    ASSERT_EQ(test::Violation(*db), "");

    ChEditValues channel;
    channel.name = "Added";
    channel.videoPid = channel.audioPid = channel.pcrPid = 300;
    TpEditValues tp;
    tp.freq = 11000;
    tp.symbolRate = 27500;
    SatEditValues sat;
    sat.name = "Sat";

    for (int step = 0; step < 300; ++step) {
        Tag(*db);
        const auto before = FavTags(*db);
        std::map<int, bool> deleted;
        const int list = Pick(2);
        const int channels = db->m_ServiceTable[list].count;
        const int sats = db->m_nSatCount;
        const int satRow = Pick(sats);
        // Without satellites satRow is 0 but names no satellite, so the count is forced to 0 and
        // m_Sat is not read.
        const int tps = sats ? db->m_Sat[satRow].tpCount : 0;
        const int op = Pick(9);
        std::string what;
        switch (op) {
            case 0:
            case 1: {
                what = "AddChannel";
                // A refusal is a legitimate result here, so the outcome is dropped and the model
                // checks below decide.
                std::ignore = ApplyAddChannel(*db, std::vector<int>{satRow}, std::vector<int>{Pick(tps)}, list,
                                RandomRows(channels, 1), channel);
                break;
            }
            case 2: {
                what = "DeleteChannels";
                std::vector<int> rows = RandomRows(channels, 6);
                // Tag made each tag equal to its slot, so the table entry serves as the tag. It
                // has to be noted before the command, which may rewrite the table; a repeated row
                // just sets the same key again.
                for (int r : rows) deleted[db->m_ServiceTable[list].entry[r]] = true;
                std::ignore = DeleteChannels(*db, list, rows);
                break;
            }
            case 3:
                what = "AddSelectionToFav";
                std::ignore = AddSelectionToFav(*db, Pick(kFavLists), list, RandomRows(channels, 20));
                break;
            case 4: {
                what = "DeleteSelectedFavEntries";
                const int n = Pick(kFavLists);
                std::ignore = DeleteSelectedFavEntries(*db, n, RandomRows(db->m_nFavCount[n], 5));
                break;
            }
            case 5:
                what = "AddTransponder";
                std::ignore = ApplyAddTransponder(*db, std::vector<int>{satRow}, RandomRows(tps, 1), tp);
                // Grows on every attempt, so these additions differ in frequency; even 300 of them
                // would end at 13100.
                tp.freq += 7;
                break;
            case 6:
                what = "DeleteTransponders";
                std::ignore = DeleteTransponders(*db, std::vector<int>{satRow}, RandomRows(tps, 3));
                break;
            case 7:
                what = "AddSatellite";
                std::ignore = ApplyAddSatellite(*db, RandomRows(sats, 1), sat);
                break;
            default:
                what = "DeleteSatellite";
                std::ignore = DeleteSatellite(*db, RandomRows(sats, 1), DefaultCharset());
                break;
        }
        ASSERT_EQ(test::Violation(*db), "") << "step " << step << ": " << what;

        // Each surviving entry names the same service; new entries only come from admission.
        if (op <= 2) {
            // Ops 3 and 4 change favourite lists on purpose, so only the channel commands, 0 to 2,
            // are held to the lists from before. With tags 4 7 9 and 7 deleted, the list must read
            // 4 9, in that order.
            const auto after = FavTags(*db);
            for (int n = 0; n < kFavLists; ++n) {
                std::vector<int> expected;
                for (int tag : before[n])
                    if (!deleted.count(tag)) expected.push_back(tag);
                // The tag travels with its record, whatever slot it moved to.
                ASSERT_EQ(after[n], expected) << "step " << step << ": " << what << ", FAV " << n + 1;
            }
        }
    }

    // Save and reopen: the same channels in the same order, the same favourites.
    std::vector<std::uint8_t> image(image::kImageSize);
    Encode(*db, ImageBytes(image.data(), image::kImageSize));
    auto reopened = test::EmptyModel();
    Decode(ConstImageBytes(image.data(), image::kImageSize), *reopened);
    EXPECT_EQ(test::Violation(*reopened), "");
    for (int list : {kListTv, kListRadio}) EXPECT_EQ(ListNames(*reopened, list), ListNames(*db, list));
    for (int n = 0; n < kFavLists; ++n) EXPECT_EQ(test::FavServiceNames(*reopened, n), test::FavServiceNames(*db, n));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace
}  // namespace korvel
