// SPDX-License-Identifier: GPL-3.0-or-later
// Ordering like a reference database: matches by service id and tuning data,
// then by name on the same frequency and polarisation; duplicates pair in order.
#include <gtest/gtest.h>

#include "ToolsFixture.h"
#include "core/Invariants.h"
#include "core/tools/ReferenceOrder.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Our TV list: A..E with ids 1..5 on tuning record 0, F made in the editor.
const std::vector<Ch> kOurs = {{"A", 1, 0}, {"B", 2, 0}, {"C", 3, 0}, {"D", 4, 1},
                               {"E", 5, 0}, {"F", 0xFFFF, 0}};

struct RefCase {
    const char* label;
    std::vector<Ch> ours;
    std::vector<Ch> reference;
    std::string expected;
    int matched;
};

class ReferenceOrderTest : public ::testing::TestWithParam<RefCase> {};

TEST_P(ReferenceOrderTest, TakesTheReferenceOrder) {
    const RefCase& c = GetParam();
    ModelBuilder b = TwoSatModel();
    AddChs(b, kListTv, c.ours);
    AddChs(b, kListRadio, {{"R", 1, 0}});
    AddSomeFavs(b);
    const auto favsBefore = AllFavNames(*b.db);
    const std::string before = Names(*b.db, kListTv);
    const std::string radio = Names(*b.db, kListRadio);
    ModelBuilder ref = TwoSatModel();
    AddChs(ref, kListTv, c.reference);

    const ReferenceOrderResult r = ApplyReferenceOrder(*b.db, kListTv, std::vector<int>{0}, *ref.db, DefaultCharset());

    EXPECT_EQ(Names(*b.db, kListTv), c.expected);
    EXPECT_EQ(r.matched, c.matched);
    EXPECT_EQ(r.count, static_cast<int>(c.ours.size()));
    EXPECT_EQ(r.outcome.changed, before != c.expected);
    ASSERT_FALSE(r.outcome.messages.empty());
    EXPECT_EQ(r.outcome.messages.back().text, ReferenceSummaryText(c.matched, r.count));
    EXPECT_EQ(AllFavNames(*b.db), favsBefore);
    EXPECT_EQ(Names(*b.db, kListRadio), radio);
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceOrderTest,
    ::testing::Values(
        RefCase{"Partial", kOurs, {{"E", 5, 0}, {"X", 9, 0}, {"B", 2, 0}}, "E,B,A,C,D,F", 2},
        RefCase{"NoMatch", kOurs, {{"X", 9, 0}, {"Y", 8, 2}}, "A,B,C,D,E,F", 0},
        // Same id on another frequency is another channel; so is the same name there.
        RefCase{"IdNeedsTuning", kOurs, {{"Q", 2, 1}, {"C", 7, 2}, {"A", 1, 0}}, "A,B,C,D,E,F", 1},
        // Renamed in the reference but the same id and tuning data (record 3 = record 0).
        RefCase{"ById", kOurs, {{"Dee", 4, 1}, {"Cee", 3, 3}}, "D,C,A,B,E,F", 2},
        // By folded name on the same frequency and polarisation, whatever the ids.
        RefCase{"ByName", kOurs, {{"f", 0xFFFF, 0}, {"d", 99, 1}, {"e", 0xFFFF, 3}}, "F,D,E,A,B,C", 3},
        // A name match may not take a channel that a later id match claims.
        RefCase{"IdBeforeName", kOurs, {{"C", 50, 0}, {"X", 3, 0}}, "C,A,B,D,E,F", 1},
        RefCase{"ReferenceDuplicates", kOurs, {{"B", 2, 0}, {"B", 2, 0}, {"A", 1, 0}}, "B,A,C,D,E,F", 2},
        RefCase{"BothDuplicates", {{"A", 1, 0}, {"B", 2, 0}, {"C", 3, 0}, {"B", 2, 0}},
                {{"B", 2, 0}, {"C", 3, 0}, {"B", 2, 0}}, "B,C,B,A", 3},
        RefCase{"EmptyReference", kOurs, {}, "A,B,C,D,E,F", 0}),
    [](const auto& info) { return std::string(info.param.label); });

struct SetMatchCase {
    const char* set;
    int matched;
};

class ReferenceNameInSetTest : public ::testing::TestWithParam<SetMatchCase> {};

// "чайка" and "ЧАЙКА" in Windows-1251 bytes: one name in Cyrillic, two (÷ and ×) in Western.
TEST_P(ReferenceNameInSetTest, FoldsTheNameInTheSet) {
    const std::string lower = *EncodeText(*FindCharset("windows-1251"), "чайка").bytes;
    const std::string upper = *EncodeText(*FindCharset("windows-1251"), "ЧАЙКА").bytes;
    ModelBuilder b = TwoSatModel();
    AddChs(b, kListTv, {{"A", 1, 0}, {lower, 0xFFFF, 0}});
    ModelBuilder ref = TwoSatModel();
    AddChs(ref, kListTv, {{upper, 0xFFFF, 0}});
    const ReferenceOrderResult r = ApplyReferenceOrder(*b.db, kListTv, {}, *ref.db, *FindCharset(GetParam().set));
    EXPECT_EQ(r.matched, GetParam().matched);
    EXPECT_EQ(Names(*b.db, kListTv), GetParam().matched ? lower + ",A" : "A," + lower);
}

INSTANTIATE_TEST_SUITE_P(Sets, ReferenceNameInSetTest,
                         ::testing::Values(SetMatchCase{"windows-1251", 1}, SetMatchCase{"windows-1252", 0}));

TEST(ReferenceSummaryTest, Texts) {
    EXPECT_EQ(ReferenceSummaryText(812, 950), "Matched 812 of 950 channels; the other 138 keep their order after them.");
    EXPECT_EQ(ReferenceSummaryText(3, 3), "Matched 3 of 3 channels.");
}

}  // namespace
