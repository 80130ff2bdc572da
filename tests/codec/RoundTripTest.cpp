// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ModelCompare.h"
#include "RandomModel.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"

using namespace korvel;
using namespace korvel::image;

namespace {

// Generates channel databases of many sizes and checks that encoding one, decoding the image and
// encoding the result again gives the same bytes. The tests fill a Database and hand it to
// ExpectRoundTrip, which does the comparing; the parameterized one takes its sizes from SizeCases.
// The last test checks the generator itself, since a failing seed can be reproduced only if equal
// seeds give equal models.
std::string FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return "sizes differ";
    // The size check above lets this loop index b with a's length.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            char text[64];
            std::snprintf(text, sizeof text, "offset 0x%zX: %02X vs %02X", i, a[i], b[i]);
            return text;
        }
    return {};
}

// Encode, decode, encode: the two images agree byte for byte, the decoded model
// keeps the rules and, for models in slot order, equals the original.
void ExpectRoundTrip(Database& db, bool slotOrder) {
    // A failed ASSERT returns from this function only, so a caller looping over seeds still runs
    // the next one.
    ASSERT_EQ(FindInvariantViolation(db), "");
    // The copy has to be taken before EncodeImage runs, or a change made by encoding would go
    // unseen.
    auto before = std::make_unique<Database>(db);
    const auto first = EncodeImage(db);
    ASSERT_EQ(test::ModelDifference(*before, db), "") << "encoding changed a valid model";

    auto back = std::make_unique<Database>();
    Decode(ConstImageBytes(first.data(), kImageSize), *back);
    ASSERT_EQ(FindInvariantViolation(*back), "");
    // Shuffled models skip this comparison and rest on the rule check and the byte comparison.
    if (slotOrder) {
        EXPECT_EQ(test::ModelDifference(db, *back), "");
    }

    const auto second = EncodeImage(*back);
    EXPECT_EQ(FirstDifference(first, second), "");
}

struct SizeCase {
    std::string name;
    ModelSizes sizes;
};

ModelSizes Sizes(int sats, int tps, int tuning, int tv, int radio, int fav, bool shuffle = false) {
    ModelSizes s;
    s.satellites = sats;
    s.transponders = tps;
    s.tuningRecords = tuning;
    s.tv = tv;
    s.radio = radio;
    s.favourites.fill(fav);
    // Asks for half in list 6, rounded down, so the lists differ in length: 150 gives 75, and 1
    // gives 0.
    s.favourites[6] = fav / 2;
    s.shuffleSlots = shuffle;
    return s;
}

std::vector<SizeCase> SizeCases() {
    std::vector<SizeCase> cases = {
        {"Empty", Sizes(0, 0, 0, 0, 0, 0)},
        {"OneOfEach", Sizes(1, 1, 1, 1, 1, 1)},
        {"RadioOnly", Sizes(2, 5, 3, 0, 7, 4)},
        {"ServicesWithoutTuning", Sizes(3, 10, 0, 20, 5, 6)},
        {"FullSatellite", Sizes(1, 200, 10, 30, 0, 10)},
        {"Services2047", Sizes(4, 40, 100, 2047, 0, 150)},
        {"Services2048", Sizes(4, 40, 100, 2000, 48, 150)},
        {"Services4095", Sizes(4, 40, 100, 4095, 0, 150)},
        {"Services4096", Sizes(4, 40, 100, 4096, 0, 150)},
        {"Services4097", Sizes(4, 40, 100, 4096, 1, 150)},
        {"ShuffledSlots", Sizes(20, 300, 200, 500, 200, 150, true)},
        {"ShuffledSlotsMaximum", Sizes(128, 3072, 1200, 4096, 2048, 150, true)},
        {"Maximum", Sizes(128, 3072, 1200, 4096, 2048, 150)},
    };
    // Every size from empty to the maximum in sixteen steps, each dimension growing together.
    const ModelSizes max = MaxModelSizes();
    for (int k = 1; k < 16; ++k) {
        // Multiplying before dividing matters in integers: a maximum of 128 gives 8 at k = 1,
        // while k / 16 alone would be 0.
        ModelSizes s = Sizes(max.satellites * k / 16, max.transponders * k / 16, max.tuningRecords * k / 16,
                             max.tv * k / 16, max.radio * k / 16, kFavCapacity * k / 16);
        // The name becomes part of the gtest name, so it must be unique and hold only letters,
        // digits and underscores.
        cases.push_back({"Step" + std::to_string(k) + "of16", s});
    }
    return cases;
}

class RandomModelRoundTrip : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RandomModelRoundTrip, EncodeDecodeEncodeIsByteIdentical) {
    auto db = std::make_unique<Database>();
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        MakeRandomModel(*db, seed, GetParam().sizes);
        // Counts are held against the clamped sizes, because a row may ask for more than the clamp
        // lets through.
        const ModelSizes want = ClampModelSizes(GetParam().sizes);
        ASSERT_EQ(db->m_nSatCount, want.satellites);
        ASSERT_EQ(db->m_nTpCount, want.transponders);
        ASSERT_EQ(db->m_nServiceTpCount, want.tuningRecords);
        ASSERT_EQ(db->m_nServiceCount, want.tv + want.radio);
        ExpectRoundTrip(*db, !GetParam().sizes.shuffleSlots);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomModelRoundTrip, ::testing::ValuesIn(SizeCases()),
                         [](const auto& info) { return info.param.name; });

TEST(GeneratedModels, DemoAndMaximumSurviveTheRoundTrip) {
    auto db = std::make_unique<Database>();
    MakeDemoModel(*db);
    // Lower bounds let the demo content change while a nearly empty demo still fails.
    EXPECT_GE(db->m_nSatCount, 3);
    EXPECT_GE(db->m_nServiceCount, 200);
    ExpectRoundTrip(*db, true);

    MakeMaxModel(*db);
    EXPECT_EQ(db->m_nSatCount, kMaxSat);
    EXPECT_EQ(db->m_nTpCount, kMaxTp);
    EXPECT_EQ(db->m_nServiceTpCount, kMaxServiceTp);
    EXPECT_EQ(db->m_ServiceTable[kListTv].count, kMaxTv);
    EXPECT_EQ(db->m_ServiceTable[kListRadio].count, kMaxRadio);
    // List 6 is full here too, unlike in the models sized by Sizes, which asks for half.
    for (int f = 0; f < kFavLists; ++f) EXPECT_EQ(db->m_nFavCount[f], kFavCapacity);
    ExpectRoundTrip(*db, true);
}

TEST(GeneratedModels, SameSeedSameModelOtherSeedOtherModel) {
    auto a = std::make_unique<Database>();
    auto b = std::make_unique<Database>();
    const ModelSizes sizes = Sizes(10, 100, 50, 80, 20, 10);
    MakeRandomModel(*a, 7, sizes);
    MakeRandomModel(*b, 7, sizes);
    EXPECT_EQ(test::ModelDifference(*a, *b), "");
    // The sizes stay the same, so only the seed can cause the difference.
    MakeRandomModel(*b, 8, sizes);
    EXPECT_NE(test::ModelDifference(*a, *b), "");
}

}  // namespace
