// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working model of one channel database: fixed-capacity arrays with counts.
// A plain value type: copying it is a single memberwise copy (snapshots for undo).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace korvel {

inline constexpr int kMaxSat = 128;
inline constexpr int kMaxTpPerSat = 200;
inline constexpr int kMaxTp = 3072;
inline constexpr int kMaxServiceTp = 1200;
inline constexpr int kMaxService = 6144;
inline constexpr int kMaxTv = 4096;
inline constexpr int kMaxRadio = 2048;
inline constexpr int kServiceTableCapacity = 4096;
inline constexpr int kServiceCreateLimit = 4000;  // creating a channel is refused from this many services on
inline constexpr int kFavLists = 7;
inline constexpr int kFavCapacity = 150;
inline constexpr int kNameSize = 16;
inline constexpr int kNameMaxChars = 15;
inline constexpr int kListTv = 0;
inline constexpr int kListRadio = 1;

// A service whose tuning-record address matched no record of a decoded image.
// It keeps its place in the lists, shows no tuning data and is stored with kUnmatchedTpAddress.
inline constexpr std::int32_t kNoServiceTp = -1;

using Name = std::array<std::uint8_t, kNameSize>;

// Text of a name field: the bytes up to the first NUL, never more than 16.
std::string NameText(const Name& name);
// The same bytes in place, for a caller that converts them at once.
std::string_view NameBytes(const Name& name);
// Stores at most 15 bytes of text; every byte behind the terminating NUL is zero.
void SetName(Name& name, std::string_view text);

struct SatRecord {
    std::uint8_t id = 0;
    Name name{};
    std::int16_t opaque1 = 0;
    std::uint8_t opaque2 = 0;
    std::int16_t opaque3 = 0;
    std::uint16_t tpCount = 0;
    std::array<std::uint16_t, kMaxTpPerSat> tpIndex{};
};

struct AntennaRecord {
    std::uint16_t lnbFreqLow = 0;
    std::uint16_t lnbFreqHigh = 0;
    // bits
    std::uint32_t satId : 8 = 0;
    std::uint32_t antAux1 : 2 = 0;
    std::uint32_t lnbPower : 2 = 0;
    std::uint32_t tone22k : 1 = 0;
    std::uint32_t antAux2 : 1 = 0;
    std::uint32_t switch012 : 1 = 0;
    std::uint32_t diseqcMini : 2 = 0;
    std::uint32_t diseqcMode : 3 = 0;
    std::uint32_t diseqcPort : 3 = 0;
    std::uint32_t searchMode : 2 = 0;
    std::uint32_t antAux3 : 1 = 0;
    std::uint32_t antAux4 : 2 = 0;
    std::uint32_t inUse : 1 = 0;
    std::uint32_t antAux5 : 2 = 0;
    // bits2
    std::uint32_t antAux6 : 2 = 0;
};

inline constexpr int kDiseqcModeOff = 0;
inline constexpr int kDiseqcModeMini = 1;
inline constexpr int kDiseqcModePort = 2;
inline constexpr int kDiseqcModeAuto = 4;

struct TpRecord {
    std::uint8_t satId = 0;
    std::uint16_t freq = 0;
    std::uint16_t symbolRate = 0;
    // flags
    std::uint8_t polarH : 1 = 0;
    std::uint8_t fec : 4 = 0;
    std::uint8_t localFlag : 1 = 0;
    std::uint8_t tpAux : 2 = 0;
};

inline constexpr int kFecAuto = 6;  // valid fec codes are 0..6

struct ServiceTpRecord {
    std::uint16_t kind = 1;
    std::uint16_t opaqueId = 0;
    std::uint16_t satIndex = 0;
    std::uint16_t zero = 0;
    std::int32_t linkIndex = 0;
    std::uint16_t freq = 0;
    std::uint16_t symbolRate = 0;
    // bits
    std::uint32_t stpAux0 : 1 = 0;
    std::uint32_t polarH : 1 = 0;
    std::uint32_t stpAux1 : 2 = 0;
    std::uint32_t fec : 4 = 0;
    std::uint32_t stpAux2 : 8 = 0;
    std::uint32_t stpAux3 : 8 = 0;
    std::uint32_t satId : 8 = 0;
};

struct ServiceRecord {
    std::uint16_t serviceId = 0;
    std::uint16_t videoPid = 0;
    std::uint16_t audioPid = 0;
    std::uint16_t auxPid = 0;
    std::uint16_t pcrPid = 0;
    // flags
    std::uint16_t isRadio : 1 = 0;
    std::uint16_t svcAux1 : 2 = 0;
    std::uint16_t svcAux2 : 1 = 0;
    std::uint16_t svcAux3 : 1 = 0;
    std::uint16_t favMask : 7 = 0;
    std::uint16_t parentalLock : 1 = 0;
    std::uint16_t svcAux4 : 1 = 0;
    std::uint16_t svcAux5 : 1 = 0;
    std::uint16_t scrambled : 1 = 0;
    std::int32_t serviceTp = 0;
    Name name{};
};

inline constexpr std::uint16_t kPidMask = 0x1FFF;
inline constexpr std::uint16_t kAudioAc3Bit = 0x4000;

struct ServiceTable {
    std::int32_t count = 0;
    std::array<std::int32_t, kServiceTableCapacity> entry{};
};

// A favourite entry: list * 0x8000 + position in that list's ServiceTable.
using FavEntry = std::uint16_t;
inline constexpr int FavEntryList(FavEntry e) { return e >> 15; }
inline constexpr int FavEntryPosition(FavEntry e) { return e & 0x7FFF; }
inline constexpr FavEntry MakeFavEntry(int list, int position) {
    return static_cast<FavEntry>(list * 0x8000 + position);
}

struct Database {
    std::array<SatRecord, kMaxSat> m_Sat{};
    std::array<AntennaRecord, kMaxSat> m_Antenna{};
    std::array<TpRecord, kMaxTp> m_Tp{};
    std::array<ServiceTpRecord, kMaxServiceTp> m_ServiceTp{};
    std::array<std::uint32_t, kMaxServiceTp> m_ServiceTpAddr{};
    std::array<ServiceRecord, kMaxService> m_Service{};
    std::array<ServiceTable, 2> m_ServiceTable{};  // kListTv, kListRadio
    std::array<std::int32_t, kFavLists> m_nFavCount{};
    std::array<std::array<FavEntry, kFavCapacity>, kFavLists> m_FavEntry{};
    std::array<std::uint8_t, kMaxSat> m_SatIdUsed{};

    std::int32_t m_nSatCount = 0;
    std::int32_t m_nTpCount = 0;
    std::uint16_t m_nServiceTpCount = 0;
    std::int32_t m_nServiceCount = 0;

    // Lowest index i < m_nSatCount whose id equals satId, else m_nSatCount.
    int FindSatById(int satId) const;
    // Lowest free satellite id, or -1 when all 128 are taken.
    int AllocSatId() const;
    void MarkSatIdUsed(int id) { m_SatIdUsed[static_cast<std::uint8_t>(id) % kMaxSat] = 1; }
    void FreeSatId(int id) { m_SatIdUsed[static_cast<std::uint8_t>(id) % kMaxSat] = 0; }
    void RebuildSatIdUsed();

    // Number of rows the satellite list shows: stops at the first slot not in use.
    int VisibleSatCount() const;

    // Service index named by a favourite entry, or -1 when it names no position.
    int ResolveFavEntry(FavEntry e) const;
    // Tuning record of a service, or nullptr for an unmatched one.
    const ServiceTpRecord* TuningOf(const ServiceRecord& s) const;
    // Satellite index of a service's tuning record (m_nSatCount when none).
    int SatIndexOf(const ServiceRecord& s) const;
};

// Snapshots (undo, the codec's callers) copy the model as plain bytes.
static_assert(std::is_trivially_copyable_v<Database>);

}  // namespace korvel
