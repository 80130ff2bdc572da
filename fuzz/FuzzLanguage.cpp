// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a language file: every slot the parser fills holds well-formed
// UTF-8 within its slot's limit, and every text the interface builds from the
// table (messages with their fields, the import summary through printf, the CSV
// and print texts, captions, file and port errors) comes out whole, whatever fields
// the file wrote.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/FileAccess.h"
#include "core/TextTable.h"
#include "core/import/TransponderImport.h"
#include "core/lang/LanguageFile.h"
#include "core/lang/LanguageSlots.h"
#include "core/lang/TextDecoding.h"
#include "core/protocol/PortErrorTexts.h"

namespace {

using korvel::fuzz::Check;

std::size_t Utf8Chars(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const LanguageTable table = ParseLanguageFile(bytes);

    int filled = 0;
    for (int slot = 0; slot < kLanguageSlotCount; ++slot) {
        const std::string* text = table.text(slot);
        if (!text) continue;
        ++filled;
        Check(IsValidUtf8(*text), "slot text is not UTF-8", std::to_string(slot));
        Check(Utf8Chars(*text) <= static_cast<std::size_t>(LanguageTextLimit(slot)) + 1, "slot text too long",
              std::to_string(slot));
    }
    Check(filled == table.filledCount(), "filled count differs from the slots filled");

    // Every message with more arguments than any has fields, long ones among them.
    const std::string longArg(300, 'x');
    for (int id = 0; id <= lang::kMsgFavMoveMany; ++id) {
        const std::string text =
            MessageText(table, static_cast<lang::MessageId>(id), {"%1", longArg, "%s%n", "4", "5", "6", "7", "8", "9"});
        Check(IsValidUtf8(text), "message is not UTF-8", std::to_string(id));
    }
    for (int id = 0; id <= static_cast<int>(ExchangeText::PrintPage); ++id)
        Check(IsValidUtf8(ExchangeTextIn(table, static_cast<ExchangeText>(id))), "exchange text is not UTF-8");

    // The import summary goes through printf with the file's formats: only formats
    // whose fields are the English's may reach it.
    ImportCounts counts;
    counts.added = 2147483647;
    counts.updated = -2147483647 - 1;
    counts.unchanged = 3;
    counts.skippedDvbS2 = 4;
    counts.duplicates = 5;
    counts.notAdded = 6;
    const ImportTextFormats texts = ImportTextsIn(table);
    for (const ImportLimit limit :
         {ImportLimit::None, ImportLimit::PerSatellite, ImportLimit::AllTransponders, ImportLimit::Satellites}) {
        counts.limit = limit;
        Check(IsValidUtf8(ImportSummaryText(counts, texts)), "import summary is not UTF-8");
    }

    // Errors in the language keep the device or file they name.
    const protocol::PortErrorFormats ports = PortErrorTextsIn(table);
    for (const char* form : protocol::kPortErrorTexts) {
        const std::string shown = protocol::PortErrorIn(FillFields(form, {"/dev/ttyQ"}), ports);
        Check(IsValidUtf8(shown), "port error is not UTF-8");
        Check(std::string_view(form).find("%1") == std::string_view::npos || shown.find("/dev/ttyQ") != std::string::npos,
              "port error lost its device", shown);
    }
    const FileErrorFormats files = FileErrorTextsIn(table);
    for (const char* form : kFileErrorTexts) {
        const std::string shown = FileErrorIn(FillFields(form, {"/tmp/q: r.qnd", "permission denied"}), files);
        Check(IsValidUtf8(shown), "file error is not UTF-8");
        Check(std::string_view(form).find("%1") == std::string_view::npos || shown.find("/tmp/q: r.qnd") != std::string::npos,
              "file error lost its file", shown);
    }

    Check(IsValidUtf8(LanguageOwnName(table)), "language name is not UTF-8");
    Check(IsValidUtf8(TransponderCaption(table, true, longArg)), "caption is not UTF-8");
    return 0;
}
