// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Byte layout of the receiver's database image and of the .qnd file.
// Every reader and writer of the image uses these names, never bare numbers.

#include <cstddef>
#include <cstdint>

namespace korvel::image {

inline constexpr std::size_t kImageSize = 0xB0000;
inline constexpr std::uint32_t kReceiverBase = 0xBFD60000;  // receiver address of image offset 0
inline constexpr std::size_t kEmptyFfEnd = 0xA0000;          // 0xFF below, 0x00 from here to the end

// Service records.
inline constexpr std::size_t kServiceOffset = 0x00000;
inline constexpr std::size_t kServiceRecordSize = 32;
inline constexpr std::size_t kServiceSlots = 6144;
namespace service {  // fields of one service record
inline constexpr std::size_t kServiceId = 0;
inline constexpr std::size_t kVideoPid = 2;
inline constexpr std::size_t kAudioPid = 4;
inline constexpr std::size_t kAuxPid = 6;
inline constexpr std::size_t kPcrPid = 8;
inline constexpr std::size_t kFlags = 10;  // 16 bits, MSB first: isRadio 1, aux 2+1+1, favMask 7, lock 1, aux 1+1, scrambled 1
inline constexpr std::size_t kTuningAddress = 12;
inline constexpr std::size_t kName = 16;
inline constexpr std::uint8_t kNameCharsetMark = 0x05;  // a name starting with it holds 15 bytes behind it
}  // namespace service

// Tuning records (ServiceTpRecord).
inline constexpr std::size_t kServiceTpOffset = 0x30000;
inline constexpr std::size_t kServiceTpRecordSize = 20;
inline constexpr std::size_t kServiceTpSlots = 1200;
inline constexpr std::uint32_t kServiceTpBase = kReceiverBase + kServiceTpOffset;  // 0xBFD90000
inline constexpr std::uint32_t kLinkRecordBase = 0xBFD984D0;  // 24-byte records named by tuning bytes 8-11
inline constexpr std::uint32_t kLinkRecordSize = 24;
namespace tuning {  // fields of one tuning record
inline constexpr std::size_t kKind = 0;
inline constexpr std::size_t kOpaqueId = 2;
inline constexpr std::size_t kSatIndex = 4;
inline constexpr std::size_t kZero = 6;
inline constexpr std::size_t kLinkAddress = 8;
inline constexpr std::size_t kFreq = 12;
inline constexpr std::size_t kSymbolRate = 14;
inline constexpr std::size_t kFlags = 16;  // 8 bits, MSB first: aux 1, polarH 1, aux 2, fec 4
inline constexpr std::size_t kAux2 = 17;
inline constexpr std::size_t kAux3 = 18;
inline constexpr std::size_t kSatId = 19;
}  // namespace tuning

// Allocation map.
inline constexpr std::size_t kAllocMapOffset = 0x40014;
inline constexpr std::size_t kAllocMapSize = 2096;
inline constexpr std::size_t kAllocGroupFirstByte = 3;     // service group g starts at 3 + 513 * g
inline constexpr std::size_t kAllocGroupStride = 513;      // 512 code bytes and a 0x00 separator
inline constexpr std::size_t kAllocGroupSlots = 2048;
inline constexpr std::size_t kAllocTuningFirstByte = 1542;
inline constexpr std::size_t kAllocSpareFirstByte = 1842;  // 1000 further free slots
inline constexpr std::size_t kAllocSpareBytes = 250;
inline constexpr std::uint8_t kAllocCodeFree = 1;
inline constexpr std::uint8_t kAllocCodeUsed = 2;

// Service tables.
inline constexpr std::size_t kTvTableOffset = 0x4084E;
inline constexpr std::size_t kRadioTableOffset = 0x44852;
inline constexpr std::size_t kServiceTableSize = 0x4004;
inline constexpr std::size_t kServiceTableHeaderSize = 4;  // the 32-bit count before the addresses
inline constexpr std::size_t kServiceTableEntrySize = 4;

inline constexpr std::size_t kZeroGapOffset = 0x48856;
inline constexpr std::size_t kZeroGapSize = 2004;

// Tuning-record table: 16-bit count, two zero bytes, then one address per record.
inline constexpr std::size_t kServiceTpTableOffset = 0x4902A;
inline constexpr std::size_t kServiceTpTableAddrOffset = 0x4902E;
inline constexpr std::size_t kServiceTpTableHeaderSize = kServiceTpTableAddrOffset - kServiceTpTableOffset;
inline constexpr std::size_t kServiceTpTableEntrySize = 4;

// Favourites: seven 32-bit counts, then seven lists of 150 16-bit entries.
inline constexpr std::size_t kFavListCount = 7;
inline constexpr std::size_t kFavListEntries = 150;
inline constexpr std::size_t kFavCountOffset = 0x4A2EE;
inline constexpr std::size_t kFavEntryOffset = 0x4A30A;
inline constexpr std::size_t kFavListStride = 300;
inline constexpr std::size_t kFavBlockSize = kFavEntryOffset - kFavCountOffset + kFavListCount * kFavListStride;
static_assert(kFavEntryOffset - kFavCountOffset == 4 * kFavListCount && kFavListStride == 2 * kFavListEntries);
static_assert(kFavBlockSize == 0x850);

// Satellite and transponder blocks, each behind a header A5 A5 crc-hi crc-lo.
inline constexpr std::size_t kSatHeaderOffset = 0x60000;
inline constexpr std::size_t kSatOffset = 0x60004;
inline constexpr std::size_t kSatRecordSize = 426;
inline constexpr std::size_t kSatBlockSize = 0xD500;
namespace sat {  // fields of one satellite record
inline constexpr std::size_t kId = 0;
inline constexpr std::size_t kName = 1;  // 15 bytes, then two 0xFF
inline constexpr std::size_t kOpaque1 = 18;
inline constexpr std::size_t kOpaque2 = 20;  // then one 0xFF
inline constexpr std::size_t kOpaque3 = 22;
inline constexpr std::size_t kTpCount = 24;
inline constexpr std::size_t kTpIndex = 26;  // 200 16-bit transponder indexes
}  // namespace sat
inline constexpr std::size_t kTpHeaderOffset = 0x6D504;
inline constexpr std::size_t kTpOffset = 0x6D508;
inline constexpr std::size_t kTpRecordSize = 8;
inline constexpr std::size_t kTpBlockSize = 0x6000;
namespace tp {  // fields of one transponder record
inline constexpr std::size_t kSatId = 0;  // then one 0xFF
inline constexpr std::size_t kFreq = 2;
inline constexpr std::size_t kSymbolRate = 4;
inline constexpr std::size_t kFlags = 6;  // 8 bits, MSB first: polarH 1, fec 4, one bit never set, aux 2; then one 0xFF
}  // namespace tp
inline constexpr std::uint8_t kBlockMagic = 0xA5;

// Antenna records.
inline constexpr std::size_t kAntennaOffset = 0xA0000;
inline constexpr std::size_t kAntennaRecordSize = 12;
namespace antenna {  // fields of one antenna record
inline constexpr std::size_t kLnbFreqLow = 0;
inline constexpr std::size_t kLnbFreqHigh = 2;
inline constexpr std::size_t kSatId = 4;
inline constexpr std::size_t kBits = 5;  // 32 bits, MSB first (see AntennaRecord); then three 0x00
}  // namespace antenna

// The .qnd file: a four-byte tag and the image.
inline constexpr char kQndTag[4] = {'V', '0', '0', '1'};
inline constexpr std::size_t kQndTagSize = 4;
inline constexpr std::size_t kQndFileSize = kQndTagSize + kImageSize;

}  // namespace korvel::image
