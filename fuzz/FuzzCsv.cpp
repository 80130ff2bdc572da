// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a channel list from a spreadsheet, imported into a small
// list (in the first byte, bit 0 asks for the channels the file leaves out to be
// deleted and bit 1 reads names as Windows-1251 instead of byte for byte):
// the reader gives well-formed UTF-8 records in line order; a refusal leaves
// every byte of the model as it was; an import keeps the model within its rules
// and holds what the plan said it would.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "RandomModel.h"
#include "core/Invariants.h"
#include "core/charset/Charset.h"
#include "core/csv/CsvImport.h"
#include "core/csv/CsvReader.h"
#include "core/lang/TextDecoding.h"

namespace {

using korvel::fuzz::Check;
using namespace korvel;

const Database& BaseModel() {
    static const Database* db = [] {
        auto* model = new Database;
        ModelSizes sizes;
        sizes.satellites = 3;
        sizes.transponders = 12;
        sizes.tuningRecords = 10;
        sizes.tv = 12;
        sizes.radio = 4;
        sizes.favourites = {3, 0, 1, 0, 0, 0, 2};
        MakeRandomModel(*model, 7, sizes);
        return model;
    }();
    return *db;
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const CsvText csv = ReadCsv(bytes);
    int lastLine = 0;
    for (const CsvRecord& record : csv.records) {
        Check(record.line > lastLine, "records out of line order");
        lastLine = record.line;
        for (const std::string& field : record.fields) Check(IsValidUtf8(field), "field is not UTF-8");
    }

    // Byte copies, so that comparing every byte of the model (padding included) is sound.
    static auto* db = new Database;
    std::memcpy(static_cast<void*>(db), &BaseModel(), sizeof(Database));
    CsvImportOptions options;
    options.deleteMissing = (data[0] & 1) != 0;
    const Charset& set = (data[0] & 2) != 0 ? *FindCharset("windows-1251") : ByteForByteCharset();
    const CsvImportPlan plan = PlanCsvImport(*db, bytes, options, set);
    const CsvImportResult result = ImportChannelsCsv(*db, bytes, options, set);
    Check(plan.error.empty() == result.error.empty(), "plan and import disagree", plan.error + " / " + result.error);
    if (!result.error.empty()) {
        Check(std::memcmp(db, &BaseModel(), sizeof(Database)) == 0, "a refused import changed the model");
        return 0;
    }
    const std::string broken = FindInvariantViolation(*db);
    Check(broken.empty(), "import breaks a rule", broken);
    for (int list = 0; list < 2; ++list) {
        const int rows = static_cast<int>(plan.rows[list].size());
        const int expected = rows + (options.deleteMissing ? 0 : plan.missing[list]);
        Check(db->m_ServiceTable[list].count == expected, "list holds another count than planned");
    }
    return 0;
}
