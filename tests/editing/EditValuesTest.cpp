// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>

#include "Fixture.h"
#include "core/editing/EditValues.h"

namespace korvel {
namespace {

// Mode, mini and port are the stored fields, item is the row that the combo box must show for
// them.
struct DiseqcCase {
    int mode, mini, port;
    int item;
};

class DiseqcShown : public ::testing::TestWithParam<DiseqcCase> {};

TEST_P(DiseqcShown, ItemFollowsModeMiniAndPort) {
    SatEditValues v;
    v.diseqcMode = GetParam().mode;
    v.diseqcMini = GetParam().mini;
    v.diseqcPort = GetParam().port;
    EXPECT_EQ(SatDiseqcItem(v), GetParam().item);
}

// Mode 4 shows item 0 and mode 0 item 1, whatever the other fields hold. In mode 1, mini 1 gives
// item 2, and the other tested values give 3. In mode 2 the item is port + 3, so port 3 gives 6,
// while the ports 0 and 6 outside the range fall to the last item, 7. The modes 3, 5 and 7 have no
// item.
INSTANTIATE_TEST_SUITE_P(Cases, DiseqcShown,
                         ::testing::Values(DiseqcCase{4, 0, 0, 0}, DiseqcCase{0, 3, 7, 1}, DiseqcCase{1, 1, 0, 2},
                                           DiseqcCase{1, 2, 0, 3}, DiseqcCase{1, 0, 0, 3}, DiseqcCase{2, 0, 1, 4},
                                           DiseqcCase{2, 0, 3, 6}, DiseqcCase{2, 0, 4, 7}, DiseqcCase{2, 0, 0, 7},
                                           DiseqcCase{2, 0, 6, 7}, DiseqcCase{3, 0, 1, kNoItem},
                                           DiseqcCase{5, 0, 1, kNoItem}, DiseqcCase{7, 0, 1, kNoItem}));

struct DiseqcWrite {
    int item;
    int mode, mini, port;  // expected, from mode 6 / mini 3 / port 7
};

class DiseqcWritten : public ::testing::TestWithParam<DiseqcWrite> {};

// The starting values are ones that no tested item writes, so a field that was touched by mistake
// cannot go unnoticed.
TEST_P(DiseqcWritten, OnlyTheFieldsTheItemNamesChange) {
    SatEditValues v;
    v.diseqcMode = 6;
    v.diseqcMini = 3;
    v.diseqcPort = 7;
    SetSatDiseqcItem(v, GetParam().item);
    EXPECT_EQ(v.diseqcMode, GetParam().mode);
    EXPECT_EQ(v.diseqcMini, GetParam().mini);
    EXPECT_EQ(v.diseqcPort, GetParam().port);
}

// Item 1 resets the port to 1 as well as setting mode 0, although showing mode 0 does not depend
// on the port. No item and item 8, which lies behind the last one, leave all three fields alone.
INSTANTIATE_TEST_SUITE_P(Cases, DiseqcWritten,
                         ::testing::Values(DiseqcWrite{0, 4, 3, 7}, DiseqcWrite{1, 0, 3, 1}, DiseqcWrite{2, 1, 1, 7},
                                           DiseqcWrite{3, 1, 2, 7}, DiseqcWrite{4, 2, 3, 1}, DiseqcWrite{7, 2, 3, 4},
                                           DiseqcWrite{kNoItem, 6, 3, 7}, DiseqcWrite{8, 6, 3, 7}));

// A stored satellite has a name. The add mode test below starts from values without one.
SatEditValues Stored(int low, int high) {
    SatEditValues v;
    v.name = "Astra";
    v.lnbFreqLow = low;
    v.lnbFreqHigh = high;
    return v;
}

TEST(SatDialog, EditModeShowsLnbTypeByBothFrequencies) {
    // Both satellites have the same low frequency, so the high one decides: 10600 shows as
    // universal with the entry field locked at 0, and 0 shows as standard with the low frequency
    // open for editing.
    SatEditValues universal = Stored(9750, 10600);
    const SatDialogView u = OpenSatDialog(universal);
    EXPECT_EQ(u.caption, "Satellite Edit");
    EXPECT_EQ(u.choices.lnbType, kLnbItemUniversal);
    EXPECT_FALSE(u.freqEnabled);
    EXPECT_EQ(u.freqEntry, 0u);

    SatEditValues standard = Stored(9750, 0);
    const SatDialogView s = OpenSatDialog(standard);
    EXPECT_EQ(s.choices.lnbType, kLnbItemStandard);
    EXPECT_TRUE(s.freqEnabled);
    EXPECT_EQ(s.freqEntry, 9750u);
}

TEST(SatDialog, AddModeWritesItsDefaults) {
    SatEditValues v;
    // Neither value may survive: opening the dialog in add mode writes the defaults into the
    // passed object, not just into the view.
    v.lnbFreqLow = 5150;
    v.lnbPower = 1;
    const SatDialogView view = OpenSatDialog(v);
    EXPECT_TRUE(view.addMode);
    EXPECT_EQ(view.caption, "Add New Satellite");
    EXPECT_FALSE(view.freqEnabled);
    EXPECT_EQ(view.choices, SatDialogChoices{});  // UNIVERSAL, AUTO, OFF, OFF, OFF, NORMAL
    EXPECT_EQ(v.lnbFreqLow, 9750);
    EXPECT_EQ(v.lnbFreqHigh, 10600);
}

TEST(SatDialog, LnbTypeSwitchAndOkWithStandard) {
    SatEditValues v = Stored(9750, 10600);
    SatDialogView view = OpenSatDialog(v);
    // The call returns the frequency to put into the entry field after a switch, 5150 for standard
    // and 9750 for universal.
    EXPECT_EQ(ChangeSatLnbType(v, kLnbItemStandard), 5150u);
    EXPECT_EQ(ChangeSatLnbType(v, kLnbItemUniversal), 9750u);
    view.choices.lnbType = kLnbItemStandard;
    // The typed frequency wins over the suggested 5150. A high frequency of 0 is what marks the
    // type as standard when the satellite is opened again.
    AcceptSatDialog(v, view.choices, 10750);
    EXPECT_EQ(v.lnbFreqLow, 10750);
    EXPECT_EQ(v.lnbFreqHigh, 0);
    EXPECT_EQ(v.inUse, 1);
}

// Values without an item leave their box empty; OK writes the empty box's index
// into the field as the record stores it: all bits set.
TEST(SatDialog, FieldWithoutItemComesBackAsAllBitsSet) {
    SatEditValues v = Stored(9750, 10600);
    // The power and search mode values have no matching item. The port does not behave that way: 0
    // falls to the last item instead of leaving the box empty.
    v.lnbPower = 2;
    v.searchMode = 3;
    v.diseqcMode = kDiseqcModePort;
    v.diseqcPort = 0;
    const SatDialogView view = OpenSatDialog(v);
    EXPECT_EQ(view.choices.lnbPower, kNoItem);
    EXPECT_EQ(view.choices.searchMode, kNoItem);
    EXPECT_EQ(view.choices.diseqc, 7);  // LNB4
    AcceptSatDialog(v, view.choices, 0);
    // The field changes from 2 to 3 without any input from the user, as two set bits are 3.
    EXPECT_EQ(v.lnbPower, 3);
    EXPECT_EQ(v.searchMode, 3);
    // The item shown for port 0 stands for port 4, so accepting the unchanged dialog stores 4.
    EXPECT_EQ(v.diseqcPort, 4);
}

TEST(SatEditValuesFor, CopiesEveryShownFieldAndRefusesMissingRows) {
    auto db = test::EmptyModel();
    test::AddSat(*db, 9, "Turksat");
    db->m_Antenna[0].antAux5 = 2;
    db->m_Antenna[0].diseqcMini = 2;
    const std::optional<SatEditValues> v = SatEditValuesFor(*db, 0);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->name, "Turksat");
    EXPECT_EQ(v->satId, 9);
    EXPECT_EQ(v->antAux5, 2);
    EXPECT_EQ(v->diseqcMini, 2);
    // Row 1 is the first row behind the single satellite, -1 the value in front of the first.
    EXPECT_FALSE(SatEditValuesFor(*db, 1).has_value());
    EXPECT_FALSE(SatEditValuesFor(*db, -1).has_value());
}

TEST(TpEditValues, EditAndAddValuesWithTheirCaptions) {
    auto db = test::EmptyModel();
    test::AddSat(*db, 0, "Astra");
    test::AddTp(*db, 0, 11778, 27500, 1, 3);
    const std::optional<TpEditValues> edit = TpEditValuesFor(*db, 0, 0);
    ASSERT_TRUE(edit.has_value());
    // The caption function receives nothing but the values, so these must carry both the satellite
    // name and whether a transponder is edited or added.
    EXPECT_EQ(TpDialogCaption(*edit), "TP Edit - Astra");
    EXPECT_EQ(edit->freq, 11778);
    EXPECT_EQ(edit->symbolRate, 27500);
    EXPECT_EQ(edit->polar, 1);
    EXPECT_EQ(edit->fec, 3);
    EXPECT_FALSE(TpEditValuesFor(*db, 0, 1).has_value());

    const std::optional<TpEditValues> add = TpAddValuesFor(*db, 0);
    ASSERT_TRUE(add.has_value());
    EXPECT_EQ(TpDialogCaption(*add), "TP New - Astra");
    EXPECT_EQ(add->freq, 0);
    EXPECT_EQ(add->symbolRate, 0);
    EXPECT_EQ(add->polar, 0);
    // FEC is the one field whose default is a named value; the other numbers start at 0.
    EXPECT_EQ(add->fec, kFecAuto);
    EXPECT_FALSE(TpAddValuesFor(*db, 1).has_value());
}

struct FieldCase {
    const char* text;
    std::int32_t value;
};

class SignedField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SignedField, ReadsLikeTheFrameworksNumberField) { EXPECT_EQ(ReadSignedField(GetParam().text), GetParam().value); }

// Leading spaces and a sign are accepted, and reading stops at the first character that is no
// digit: "12abc" gives 12. Text without digits gives 0. Numbers too large for 32 bits stop at the
// nearest limit instead of wrapping, while 70000 shows that the value is not cut to 16 bits.
INSTANTIATE_TEST_SUITE_P(Cases, SignedField,
                         ::testing::Values(FieldCase{"11778", 11778}, FieldCase{"-5", -5}, FieldCase{"  +12", 12},
                                           FieldCase{"12abc", 12}, FieldCase{"abc", 0}, FieldCase{"", 0},
                                           FieldCase{"-", 0}, FieldCase{"70000", 70000},
                                           FieldCase{"99999999999999999999", std::numeric_limits<std::int32_t>::max()},
                                           FieldCase{"-99999999999", std::numeric_limits<std::int32_t>::min()}));

TEST(ChEditValues, EditShowsThePidBitsAndAddKeepsTheLock) {
    auto db = test::EmptyModel();
    test::AddSat(*db, 0, "A");
    const int m = test::AddTuning(*db, test::AddTp(*db, 0, 11000, 27500));
    // Rows 0 to 49 go to TV and the last seven to radio, so radio row 2 is C52 and radio row 7 no
    // longer exists.
    for (int r = 0; r < 57; ++r) test::AddService(*db, r < 50 ? kListTv : kListRadio, "C" + std::to_string(r), m);
    ServiceRecord& s = db->m_Service[db->m_ServiceTable[kListRadio].entry[2]];
    // Each PID has bits above the lower 13: 0x2100 must show as 256, and 0xE000 | 33 as 33. The
    // audio PID has the largest 13-bit value, 8191, next to the AC3 bit.
    s.videoPid = 0x2100;
    s.audioPid = 0x4000 | 0x1FFF;
    s.pcrPid = 0xE000 | 33;
    s.parentalLock = 1;

    ChEditValues v;
    ASSERT_TRUE(FillChEditValues(v, *db, kListRadio, 2));
    EXPECT_EQ(v.name, "C52");
    EXPECT_EQ(v.kind, kListRadio);
    EXPECT_EQ(v.videoPid, 256u);
    EXPECT_EQ(v.audioPid, 8191u);
    EXPECT_TRUE(v.ac3);
    EXPECT_EQ(v.pcrPid, 33u);
    EXPECT_EQ(v.lock, 1);
    EXPECT_FALSE(FillChEditValues(v, *db, kListRadio, 7));
    EXPECT_FALSE(FillChEditValues(v, *db, 2, 0));

    // Uses the object that still holds the values of C52, so the zeros below prove a reset and the
    // lock proves that it is carried over.
    FillChAddValues(v, *db, kListTv);
    EXPECT_EQ(v.name, "CH-57");  // the service count, whichever list is shown
    EXPECT_EQ(v.videoPid, 0u);
    EXPECT_EQ(v.audioPid, 0u);
    EXPECT_EQ(v.pcrPid, 0u);
    EXPECT_FALSE(v.ac3);
    EXPECT_EQ(v.kind, kListTv);
    EXPECT_EQ(v.lock, 1);
}

}  // namespace
}  // namespace korvel
