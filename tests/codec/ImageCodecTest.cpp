#include <gtest/gtest.h>

#include <memory>

#include "ImageCodec.h"
#include "Invariants.h"

using namespace korvel;
using namespace korvel::image;

TEST(Crc16, CheckValue) {
    const std::uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc16(digits), 0xBB3D);
}

TEST(Encode, EmptyModelGivesTheDocumentedImage) {
    auto db = std::make_unique<Database>();
    std::vector<std::uint8_t> img(kImageSize);
    Encode(*db, ImageBytes(img.data(), kImageSize));
    for (std::size_t i = 0; i < 0x40000; ++i) ASSERT_EQ(img[i], 0xFF) << i;
    EXPECT_EQ(img[kAllocMapOffset], 2);
    EXPECT_EQ(img[kAllocMapOffset + 3], 0x55);
    EXPECT_EQ(img[kAllocMapOffset + 515], 0x00);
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
