// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/ByteOrder.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"

using namespace korvel;
using namespace korvel::image;

// Checks the image codec's CRC and the basic contract of encoding and decoding a model. The CRC is
// held against a known check value and a bitwise reference; the two block values found there,
// 0x1B21 and 0x4100, come back as header bytes in the empty image. The encoding tests then go from
// model to image, and for the empty model on into a second, fresh model, so that nothing read back
// can be left over from the one encoded.
TEST(Crc16, CheckValue) {
    const std::uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc16(digits), 0xBB3D);
}

// The bit-by-bit definition, for every length around the eight-byte steps and
// for the two empty blocks whose CRCs the empty image carries.
TEST(Crc16, MatchesTheBitwiseDefinition) {
    auto reference = [](const std::vector<std::uint8_t>& data) {
        std::uint16_t crc = 0;
        for (std::uint8_t b : data) {
            crc ^= b;
            for (int k = 0; k < 8; ++k) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
        }
        return crc;
    };
    std::vector<std::uint8_t> data;
    std::uint32_t x = 12345;
    // One byte is appended after each check, so n is also the length of data: 0 to 40 bytes, which
    // covers every remainder modulo eight several times.
    for (int n = 0; n <= 40; ++n) {
        EXPECT_EQ(Crc16(data), reference(data)) << "length " << n;
        x = x * 1103515245u + 12345u;
        data.push_back(static_cast<std::uint8_t>(x >> 16));
    }
    EXPECT_EQ(Crc16(std::vector<std::uint8_t>(kSatBlockSize, 0xFF)), 0x1B21);
    EXPECT_EQ(Crc16(std::vector<std::uint8_t>(kTpBlockSize, 0xFF)), 0x4100);
}

TEST(Encode, EmptyModelGivesTheDocumentedImage) {
    auto db = std::make_unique<Database>();
    const std::vector<std::uint8_t> img = EncodeImage(*db);
    for (std::size_t i = 0; i < 0x40000; ++i) ASSERT_EQ(img[i], 0xFF) << i;
    EXPECT_EQ(img[kAllocMapOffset], 2);
    EXPECT_EQ(img[kAllocMapOffset + 3], 0x55);
    EXPECT_EQ(img[kAllocMapOffset + 515], 0x00);
    // The CRC is stored high byte first, so 0x1B21 becomes 0x1B, 0x21 after the two 0xA5 bytes.
    const std::uint8_t satHeader[] = {0xA5, 0xA5, 0x1B, 0x21};
    const std::uint8_t tpHeader[] = {0xA5, 0xA5, 0x41, 0x00};
    EXPECT_TRUE(std::equal(satHeader, satHeader + 4, img.begin() + kSatHeaderOffset));
    EXPECT_TRUE(std::equal(tpHeader, tpHeader + 4, img.begin() + kTpHeaderOffset));

    auto back = std::make_unique<Database>();
    Decode(ConstImageBytes(img.data(), kImageSize), *back);
    EXPECT_EQ(back->m_nSatCount, 0);
    EXPECT_EQ(back->m_nServiceCount, 0);
    EXPECT_EQ(FindInvariantViolation(*back), "");
}

// What Encode recomputes (satIndex) or clamps (a count beyond its capacity) goes
// into the image; the model it was given stays byte for byte as it was.
TEST(Encode, RecomputesIntoTheImageOnly) {
    auto db = std::make_unique<Database>();
    MakeDemoModel(*db);
    const std::int32_t k = db->m_Service[db->m_ServiceTable[kListTv].entry[0]].serviceTp;
    // k indexes m_ServiceTp from here on, so a negative value has to stop the test.
    ASSERT_GE(k, 0);
    const std::uint16_t satIndex = db->m_ServiceTp[k].satIndex;
    db->m_ServiceTp[k].satIndex = static_cast<std::uint16_t>(satIndex + 7);
    db->m_ServiceTable[kListRadio].count = kMaxRadio + 1;
    // Copied after both edits: the wrong satIndex and the oversized count are exactly what must
    // survive encoding.
    const auto before = std::make_unique<Database>(*db);

    const std::vector<std::uint8_t> img = EncodeImage(*db);
    EXPECT_EQ(std::memcmp(before.get(), db.get(), sizeof(Database)), 0);
    EXPECT_EQ(GetBE16(img.data() + kServiceTpOffset + kServiceTpRecordSize * k + tuning::kSatIndex), satIndex);
    EXPECT_EQ(GetBE32(img.data() + kRadioTableOffset), 0u);
}
