// SPDX-License-Identifier: GPL-3.0-or-later
// Long runs of random reordering operations on random models: after every step
// the model keeps its rules and every favourite entry names the service it named.

#include <gtest/gtest.h>
#include <tuple>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "RandomModel.h"
#include "core/Invariants.h"
#include "core/reorder/ChannelMove.h"
#include "core/reorder/Clipboard.h"
#include "core/reorder/ListDrop.h"

using namespace korvel;

namespace {

// The service each favourite entry names, table by table.
std::vector<std::vector<int>> FavServices(const Database& db) {
    std::vector<std::vector<int>> out(kFavLists);
    // Entries are resolved to service numbers because a channel move may change what an entry has
    // to store, while the service it stands for must stay the same.
    for (int f = 0; f < kFavLists; ++f)
        for (int j = 0; j < db.m_nFavCount[f]; ++j) out[f].push_back(db.ResolveFavEntry(db.m_FavEntry[f][j]));
    return out;
}

// Copies only the first count slots, the part of the table in use. Being a copy, it can serve as a
// snapshot from before an operation.
std::vector<int> TableServices(const Database& db, int list) {
    const ServiceTable& t = db.m_ServiceTable[list];
    return {t.entry.begin(), t.entry.begin() + t.count};
}

// Sorting a copy lets two lists be compared regardless of order, while lost or doubled values
// still show.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class RandomReorderTest : public ::testing::TestWithParam<std::uint32_t> {};

// The seed feeds both the model and the choice of operations. Each step takes snapshots, runs one
// operation, checks the invariants and then applies the stricter rules that hold for that
// operation.
TEST_P(RandomReorderTest, RulesHoldAndFavouritesFollowTheirServices) {
    std::mt19937 rng(GetParam());
    // Gives 0 to n - 1, and 0 when n is not positive, which avoids a division by zero for empty
    // lists.
    auto below = [&](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto db = std::make_unique<Database>();
    ModelSizes sizes;
    sizes.satellites = 6;
    sizes.transponders = 40;
    sizes.tuningRecords = 25;
    sizes.tv = 40 + below(40);
    sizes.radio = 10 + below(20);
    // Mixes a table of 150 entries, an empty one and one with a single entry with random sizes, so
    // the limits come up in each run.
    sizes.favourites = {below(30), 150, 0, below(60), 5, below(10), 1};
    sizes.shuffleSlots = true;
    MakeRandomModel(*db, GetParam(), ClampModelSizes(sizes));
    ASSERT_EQ(FindInvariantViolation(*db), "");
    Clipboard clip;

    // Draws up to eight rows, unsorted and possibly repeated, so the operations must cope with
    // both. For an empty list the result is empty.
    auto randomRows = [&](int count) {
        std::vector<int> rows;
        const int n = below(std::min(count, 8) + 1);
        for (int i = 0; i < n; ++i) rows.push_back(below(count));
        return rows;
    };

    for (int step = 0; step < 60; ++step) {
        const int list = below(2);
        const int fav = below(kFavLists);
        const int channels = db->m_ServiceTable[list].count;
        const int favCount = db->m_nFavCount[fav];
        const auto favsBefore = FavServices(*db);
        const auto tableBefore = TableServices(*db, list);
        const int op = below(7);
        SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op));

        switch (op) {
            case 0:
                // The target counts from 1 and reaches channels + 1, one past the last row.
                std::ignore = MoveChannels(*db, list, randomRows(channels), 1 + below(channels + 1));
                break;
            case 1:
                // The aimed row runs from -1, below the last row, to channels - 1.
                std::ignore = DropChannelsInList(*db, list, randomRows(channels), below(channels + 1) - 1);
                break;
            case 2:
                // Copies about one time in three, so other pastes reuse an older clipboard, which
                // may be empty or come from the other list.
                if (below(3) == 0) CopyChannels(clip, *db, list, randomRows(channels));
                std::ignore = PasteChannels(clip, *db, list, randomRows(channels));
                break;
            case 3:
                std::ignore = DropChannelsOnFav(*db, list, randomRows(channels), fav, below(favCount + 1) - 1);
                break;
            case 4:
                std::ignore = DropFavEntriesInList(*db, fav, randomRows(favCount), below(favCount + 1) - 1);
                break;
            case 5:
                if (below(2) == 0)
                    std::ignore = CutFavEntries(clip, *db, fav, randomRows(favCount));
                else
                    CopyFavEntries(clip, *db, fav, randomRows(favCount));
                // The count is read again because a cut may have shortened the table. The target
                // table is drawn separately, so the rows can lie beyond its end.
                std::ignore = PasteFavEntries(clip, *db, below(kFavLists), randomRows(db->m_nFavCount[fav]));
                break;
            default:
                std::ignore = DropSatellitesInList(*db, randomRows(db->m_nSatCount), below(db->m_nSatCount + 1) - 1);
                break;
        }
        // Stops at the first broken step, since later ones would only build on a damaged model.
        ASSERT_EQ(FindInvariantViolation(*db), "");

        const auto favsAfter = FavServices(*db);
        if (op <= 2) {
            // Channel reorders and pastes keep every favourite as it was; a paste adds
            // services behind the existing ones and leaves the rest of the table in order.
            EXPECT_EQ(favsAfter, favsBefore);
            if (op == 2) {
                std::vector<int> old = TableServices(*db, list);
                // Removes the services that the paste added. If 4, 7 became 4, 9, 7, taking out 9
                // must give back 4, 7 in that order.
                std::erase_if(old, [&](int v) { return std::find(tableBefore.begin(), tableBefore.end(), v) == tableBefore.end(); });
                EXPECT_EQ(old, tableBefore);
            } else {
                // A move may only rearrange the list, so the same services must remain.
                EXPECT_EQ(Sorted(TableServices(*db, list)), Sorted(tableBefore));
            }
        } else if (op == 4) {
            EXPECT_EQ(Sorted(favsAfter[fav]), Sorted(favsBefore[fav]));
        }
    }
}

// The upper bound is excluded, so the seeds are 1 to 20.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomReorderTest, ::testing::Range(1u, 21u));

}  // namespace
