// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/lang/LanguageFile.h"
#include "core/lang/LanguageSlots.h"
#include "core/lang/TextDecoding.h"

using namespace korvel;

namespace {

const char* const kBundled[] = {"Deutsch", "English", "Espanol", "Francais"};

class BundledLanguageTest : public testing::TestWithParam<const char*> {};

// A translation fills every slot the interface shows, ours after the original's
// included, and nothing is cut.
TEST_P(BundledLanguageTest, FillsEveryUsedSlotWithinThirtyCharacters) {
    const std::string path = std::string(KORVEL_LANG_SOURCE_DIR) + "/" + GetParam() + ".lng";
    const LanguageReadResult r = ReadLanguageFile(path);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.table.filledCount(), kLanguageUsedSlots);
    for (int slot = 0; slot < kLanguageUsedSlots; ++slot) {
        const std::string* text = r.table.text(slot);
        ASSERT_NE(text, nullptr) << "slot " << slot;
        const std::u32string chars = DecodeUserText(*text);
        EXPECT_LE(chars.size(), static_cast<std::size_t>(LanguageTextLimit(slot)) + 1) << "slot " << slot;
        EXPECT_GE(chars.size(), 2u) << "slot " << slot;
        EXPECT_EQ(r.table.number(slot), slot) << "slot " << slot;
    }
    // No line's text reaches past the cut.
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(korvel::ReadRegularFile(path, kLanguageFileMaxBytes, bytes), "");
    const std::u32string all = DecodeUserText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::size_t start = 0;
    int slot = 0;
    while (start < all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        const std::u32string_view line(all.data() + start, end - start);
        if (line.starts_with(U"STRING ")) {
            EXPECT_LE(line.size(), static_cast<std::size_t>(kLanguageTextColumn + LanguageTextLimit(slot++)))
                << EncodeUtf8(line);
        }
        start = end + 1;
    }
}

// A translation keeps the fields of every English text that has some (%1, %2 or %d,
// %s), so the editor shows it and never falls back to the English.
TEST_P(BundledLanguageTest, KeepsTheFieldsOfEveryText) {
    const LanguageReadResult r = ReadLanguageFile(std::string(KORVEL_LANG_SOURCE_DIR) + "/" + GetParam() + ".lng");
    ASSERT_TRUE(r.ok) << r.error;
    for (const LangSlotEntry& e : LanguageSlotEntries()) {
        const std::string* filled = r.table.text(e.slot);
        ASSERT_NE(filled, nullptr) << "slot " << e.slot;
        const std::string text = filled->substr(0, filled->size() - 1);  // without the blank loading appends
        if (e.kind == LangTarget::ImportText) {
            EXPECT_TRUE(PrintfFieldsMatch(text, e.english)) << "slot " << e.slot << ": " << text;
        } else {
            EXPECT_TRUE(NumberedFieldsMatch(text, e.english)) << "slot " << e.slot << ": " << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BundledLanguageTest, testing::ValuesIn(kBundled));

TEST(BundledLanguages, EnglishReproducesTheBuiltInTexts) {
    const LanguageReadResult r = ReadLanguageFile(std::string(KORVEL_LANG_SOURCE_DIR) + "/English.lng");
    ASSERT_TRUE(r.ok) << r.error;
    for (int slot = 0; slot < kLanguageUsedSlots; ++slot) {
        ASSERT_NE(r.table.text(slot), nullptr);
        EXPECT_EQ(*r.table.text(slot), EnglishTemplateText(slot) + " ") << "slot " << slot;
    }
}

// The folder lists every bundled language by name, in order (the installed tree is
// checked by the package tests).
TEST(BundledLanguages, ListedByName) {
    const auto files = ListLanguageFiles(KORVEL_LANG_SOURCE_DIR);
    ASSERT_EQ(files.size(), std::size(kBundled));
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(files[i].name, kBundled[i]);
}

}  // namespace
