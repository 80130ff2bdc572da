// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values the satellite, transponder and channel dialogs exchange with the
// editing operations, in the dialogs' own terms, and the rules that map the
// dialogs' items onto model fields. Header-only: needs korvel_core only.

#include "core/Database.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace korvel {

// ---- Satellite dialog ------------------------------------------------------

inline constexpr int kSatNameFieldMax = 128;  // characters the satellite name field accepts
inline constexpr int kLnbFreqFieldMax = 50000;
inline constexpr int kUniversalLnbLow = 9750;
inline constexpr int kUniversalLnbHigh = 10600;
inline constexpr int kStandardLnbDefault = 5150;  // written when the user switches to STANDARD

inline constexpr int kLnbItemStandard = 0;
inline constexpr int kLnbItemUniversal = 1;
inline constexpr int kNoItem = -1;  // a combo box with no item selected

inline constexpr std::array<const char*, 2> kLnbTypeItems{"STANDARD", "UNIVERSAL"};
inline constexpr std::array<const char*, 8> kDiseqcItems{"AUTO", "OFF", "MINI A", "MINI B",
                                                         "LNB1", "LNB2", "LNB3", "LNB4"};
inline constexpr std::array<const char*, 2> kOffOnItems{"OFF", "ON"};
inline constexpr std::array<const char*, 2> kSearchModeItems{"NORMAL", "NIT"};
inline constexpr const char* kSatCaptionEdit = "Satellite Edit";
inline constexpr const char* kSatCaptionAdd = "Add New Satellite";

// What CSatEditDlg holds: the name text, the LNB frequency entry bound to edit
// 1010, and a working copy of one AntennaRecord, each field a separate integer.
// antAux2 is never shown nor written, so it has no place here.
struct SatEditValues {
    std::string name;
    std::uint32_t lnbFreqEntry = 0;  // 0 when the dialog is created

    int lnbFreqLow = 0;
    int lnbFreqHigh = 0;
    int satId = 0;
    int antAux1 = 0;
    int lnbPower = 0;
    int tone22k = 0;
    int switch012 = 0;
    int diseqcMini = 0;
    int diseqcMode = 0;
    int diseqcPort = 0;
    int searchMode = 0;
    int antAux3 = 0;
    int antAux4 = 0;
    int inUse = 0;
    int antAux5 = 0;
    int antAux6 = 0;

    // The mode of the first showing, kept for the showings after a refused OK.
    std::optional<bool> openedInAddMode;

    bool operator==(const SatEditValues&) const = default;
};

// The selected item of each combo box (kNoItem for none).
struct SatDialogChoices {
    int lnbType = kLnbItemUniversal;  // 1017
    int diseqc = 0;                   // 1012
    int tone22k = 0;                  // 1013
    int switch012 = 0;                // 1014
    int lnbPower = 0;                 // 1015
    int searchMode = 0;               // 1016
    bool operator==(const SatDialogChoices&) const = default;
};

// What the dialog shows when it opens.
struct SatDialogView {
    bool addMode = false;
    std::string caption;
    bool freqEnabled = true;          // the LNB frequency field takes input
    std::uint32_t freqEntry = 0;      // the number the LNB frequency field shows
    SatDialogChoices choices;
};

// An empty name at the first opening means add mode; a dialog shown again after a
// refused OK keeps that mode, whatever the name now holds.
inline bool IsSatAddMode(const SatEditValues& v) { return v.openedInAddMode.value_or(v.name.empty()); }

// DiSEqC item shown for the working copy's fields, kNoItem for modes 3 and 5-7.
inline int SatDiseqcItem(const SatEditValues& v) {
    switch (v.diseqcMode) {
        case kDiseqcModeAuto: return 0;
        case kDiseqcModeOff: return 1;
        case kDiseqcModeMini: return v.diseqcMini == 1 ? 2 : 3;
        case kDiseqcModePort:
            if (v.diseqcPort >= 1 && v.diseqcPort <= 3) return 3 + v.diseqcPort;
            return 7;
        default: return kNoItem;
    }
}

// Writes the fields a DiSEqC item names; the others keep their values.
// kNoItem (or any index outside 0..7) leaves all three unchanged.
inline void SetSatDiseqcItem(SatEditValues& v, int item) {
    switch (item) {
        case 0: v.diseqcMode = kDiseqcModeAuto; break;
        case 1: v.diseqcMode = kDiseqcModeOff; v.diseqcPort = 1; break;
        case 2: v.diseqcMode = kDiseqcModeMini; v.diseqcMini = 1; break;
        case 3: v.diseqcMode = kDiseqcModeMini; v.diseqcMini = 2; break;
        case 4: case 5: case 6: case 7:
            v.diseqcMode = kDiseqcModePort;
            v.diseqcPort = item - 3;
            break;
        default: break;
    }
}

inline bool IsUniversalLnb(int low, int high) {
    return low == kUniversalLnbLow && high == kUniversalLnbHigh;
}

// An index that names no item of a two-item combo box.
inline int SatComboItem(int fieldValue) {
    return fieldValue == 0 || fieldValue == 1 ? fieldValue : kNoItem;
}

// Dialog initialisation. The first opening in add mode writes the add-mode
// defaults into the working copy; every later one shows the values as entered.
inline SatDialogView OpenSatDialog(SatEditValues& v) {
    SatDialogView view;
    const bool firstOpening = !v.openedInAddMode.has_value();
    view.addMode = IsSatAddMode(v);
    v.openedInAddMode = view.addMode;
    view.freqEntry = v.lnbFreqEntry;
    if (view.addMode && firstOpening) {
        view.caption = kSatCaptionAdd;
        view.freqEnabled = false;
        v.lnbFreqLow = kUniversalLnbLow;
        v.lnbFreqHigh = kUniversalLnbHigh;
        view.choices = SatDialogChoices{};
        return view;
    }
    view.caption = view.addMode ? kSatCaptionAdd : kSatCaptionEdit;
    if (IsUniversalLnb(v.lnbFreqLow, v.lnbFreqHigh)) {
        view.choices.lnbType = kLnbItemUniversal;
        view.freqEnabled = false;
    } else {
        view.choices.lnbType = kLnbItemStandard;
        view.freqEnabled = true;
        v.lnbFreqEntry = static_cast<std::uint32_t>(v.lnbFreqLow);
        view.freqEntry = v.lnbFreqEntry;
    }
    view.choices.lnbPower = SatComboItem(v.lnbPower);
    view.choices.tone22k = SatComboItem(v.tone22k);
    view.choices.switch012 = SatComboItem(v.switch012);
    view.choices.searchMode = SatComboItem(v.searchMode);
    view.choices.diseqc = SatDiseqcItem(v);
    return view;
}

// Selection change of "LNB Type"; returns the number written into the LNB frequency field.
inline std::uint32_t ChangeSatLnbType(SatEditValues& v, int item) {
    if (item == kLnbItemStandard) {
        v.lnbFreqLow = kStandardLnbDefault;
        v.lnbFreqHigh = 0;
        v.lnbFreqEntry = kStandardLnbDefault;
    } else {
        v.lnbFreqLow = kUniversalLnbLow;
        v.lnbFreqHigh = kUniversalLnbHigh;
        v.lnbFreqEntry = kUniversalLnbLow;
    }
    return v.lnbFreqEntry;
}

// OK, before the field validation: reads the combo boxes into the working copy.
// freqAsSigned is the LNB frequency field read as a signed integer (0 when not a number).
// An item index of kNoItem lands in a field as all its bits set, as the record stores it.
inline void AcceptSatDialog(SatEditValues& v, const SatDialogChoices& c, std::int32_t freqAsSigned) {
    if (c.lnbType == kLnbItemStandard) {
        v.lnbFreqLow = static_cast<std::uint16_t>(freqAsSigned);
        v.lnbFreqHigh = 0;
    } else {
        v.lnbFreqLow = kUniversalLnbLow;
        v.lnbFreqHigh = kUniversalLnbHigh;
    }
    v.lnbPower = c.lnbPower & 3;
    v.tone22k = c.tone22k & 1;
    v.switch012 = c.switch012 & 1;
    v.searchMode = c.searchMode & 3;
    v.inUse = 1;
    SetSatDiseqcItem(v, c.diseqc);
}

// Edit mode: name and every antenna field of satellite row `row`; nullopt when
// the row names no satellite in use.
inline std::optional<SatEditValues> SatEditValuesFor(const Database& db, int row) {
    if (row < 0 || row >= db.m_nSatCount || row >= kMaxSat) return std::nullopt;
    const AntennaRecord& a = db.m_Antenna[static_cast<std::size_t>(row)];
    SatEditValues v;
    v.name = NameText(db.m_Sat[static_cast<std::size_t>(row)].name);
    v.lnbFreqLow = a.lnbFreqLow;
    v.lnbFreqHigh = a.lnbFreqHigh;
    v.satId = static_cast<int>(a.satId);
    v.antAux1 = static_cast<int>(a.antAux1);
    v.lnbPower = static_cast<int>(a.lnbPower);
    v.tone22k = static_cast<int>(a.tone22k);
    v.switch012 = static_cast<int>(a.switch012);
    v.diseqcMini = static_cast<int>(a.diseqcMini);
    v.diseqcMode = static_cast<int>(a.diseqcMode);
    v.diseqcPort = static_cast<int>(a.diseqcPort);
    v.searchMode = static_cast<int>(a.searchMode);
    v.antAux3 = static_cast<int>(a.antAux3);
    v.antAux4 = static_cast<int>(a.antAux4);
    v.inUse = static_cast<int>(a.inUse);
    v.antAux5 = static_cast<int>(a.antAux5);
    v.antAux6 = static_cast<int>(a.antAux6);
    return v;
}

// Add mode: an empty name and nothing else; opening the dialog sets the defaults.
inline SatEditValues SatAddValues() { return SatEditValues{}; }

// ---- Transponder dialog ----------------------------------------------------

inline constexpr int kTpFreqMax = 65000;
inline constexpr int kTpSymbolRateMax = 45000;
inline constexpr int kTpModeNew = 0;
inline constexpr int kTpModeEdit = 1;
inline constexpr std::uint8_t kTpNoItem = 255;  // a combo box with no selection, kept to 8 bits

inline constexpr std::array<const char*, 2> kPolarItems{"Vertical", "Horizontal"};
inline constexpr std::array<const char*, 7> kFecItems{"1/2", "2/3", "3/4", "5/6", "6/7", "7/8", "Auto"};

// What CTpEditDlg holds. Frequency and symbol rate are the numbers as read
// from the edits, not yet narrowed to the 16-bit model fields.
struct TpEditValues {
    int mode = kTpModeNew;
    std::string satName;
    std::uint8_t polar = 0;  // item index of 1015: 0 Vertical, 1 Horizontal
    std::int32_t symbolRate = 0;
    std::int32_t freq = 0;
    std::uint8_t fec = kFecAuto;  // item index of 1016
    bool operator==(const TpEditValues&) const = default;
};

// "TP Edit - %s" or "TP New - %s" with the satellite's name.
inline std::string TpDialogCaption(const TpEditValues& v) {
    return std::string(v.mode == kTpModeEdit ? "TP Edit - " : "TP New - ") + v.satName;
}

// Edit mode: transponder row tpRow of satellite row satRow; nullopt when either names nothing.
inline std::optional<TpEditValues> TpEditValuesFor(const Database& db, int satRow, int tpRow) {
    if (satRow < 0 || satRow >= db.m_nSatCount || satRow >= kMaxSat) return std::nullopt;
    const SatRecord& sat = db.m_Sat[static_cast<std::size_t>(satRow)];
    if (tpRow < 0 || tpRow >= sat.tpCount || tpRow >= kMaxTpPerSat) return std::nullopt;
    const int k = sat.tpIndex[static_cast<std::size_t>(tpRow)];
    if (k >= db.m_nTpCount || k >= kMaxTp) return std::nullopt;
    const TpRecord& tp = db.m_Tp[static_cast<std::size_t>(k)];
    TpEditValues v;
    v.mode = kTpModeEdit;
    v.satName = NameText(sat.name);
    v.polar = tp.polarH;
    v.symbolRate = tp.symbolRate;
    v.freq = tp.freq;
    v.fec = tp.fec;
    return v;
}

// Add mode: vertical, 0, 0, AUTO; nullopt when satRow names no satellite.
inline std::optional<TpEditValues> TpAddValuesFor(const Database& db, int satRow) {
    if (satRow < 0 || satRow >= db.m_nSatCount || satRow >= kMaxSat) return std::nullopt;
    TpEditValues v;
    v.mode = kTpModeNew;
    v.satName = NameText(db.m_Sat[static_cast<std::size_t>(satRow)].name);
    return v;
}

// A number field read as a signed decimal integer: leading blanks and a sign,
// then digits up to the first other character; no digits reads as 0.
// Values beyond the 32-bit range saturate.
inline std::int32_t ReadSignedField(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) break;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// ---- Channel dialog --------------------------------------------------------

inline constexpr int kChNameFieldMax = 20;  // characters the channel name field accepts
inline constexpr int kPidFieldMax = 8190;
inline constexpr const char* kChCaption = "Edit Channel";
inline constexpr std::array<const char*, 2> kAudioOutputItems{"NORMAL", "AC3"};

// What CChEditDlg holds. The dialog object lives as long as the view, so the
// lock of one use is the lock the next add starts with.
struct ChEditValues {
    std::string name;
    std::uint32_t videoPid = 0;  // disabled (but still validated) for radio
    std::uint32_t audioPid = 0;
    std::uint32_t pcrPid = 0;
    bool ac3 = false;
    std::uint8_t lock = 0;  // non-zero = Lock
    int kind = kListTv;     // 0 TV, 1 radio
    bool operator==(const ChEditValues&) const = default;
};

// Edit mode: fills every field from channel row `row` of list `list`.
// Returns false, leaving v untouched, when the row names no channel.
inline bool FillChEditValues(ChEditValues& v, const Database& db, int list, int row) {
    if (list != kListTv && list != kListRadio) return false;
    const ServiceTable& table = db.m_ServiceTable[static_cast<std::size_t>(list)];
    if (row < 0 || row >= table.count || row >= kServiceTableCapacity) return false;
    const int i = table.entry[static_cast<std::size_t>(row)];
    if (i < 0 || i >= db.m_nServiceCount || i >= kMaxService) return false;
    const ServiceRecord& s = db.m_Service[static_cast<std::size_t>(i)];
    v.kind = list;
    v.videoPid = s.videoPid & kPidMask;
    v.ac3 = (s.audioPid & kAudioAc3Bit) != 0;
    v.audioPid = s.audioPid & kPidMask;
    v.pcrPid = s.pcrPid & kPidMask;
    v.name = NameText(s.name);
    v.lock = static_cast<std::uint8_t>(s.parentalLock);
    return true;
}

// Add mode: PIDs 0, NORMAL, kind = list, name "CH-<service count>"; the lock is kept.
inline void FillChAddValues(ChEditValues& v, const Database& db, int list) {
    v.videoPid = 0;
    v.audioPid = 0;
    v.pcrPid = 0;
    v.ac3 = false;
    v.kind = list;
    v.name = "CH-" + std::to_string(db.m_nServiceCount);
}

}  // namespace korvel
