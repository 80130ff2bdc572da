// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary text as a scan table or satellites.xml (the first byte picks the file
// name, which names a scan table's satellite): a refusal is one line naming the
// file and line; accepted data holds only values the record can store, and
// importing each satellite, new or merged, keeps the model within its rules.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "RandomModel.h"
#include "core/Invariants.h"
#include "core/editing/EditValues.h"
#include "core/import/TransponderImport.h"
#include "core/import/TuningData.h"

namespace {

using korvel::fuzz::Check;
using namespace korvel;

const Database& BaseModel() {
    static const Database* db = [] {
        auto* model = new Database;
        ModelSizes sizes;
        sizes.satellites = 4;
        sizes.transponders = 30;
        sizes.tuningRecords = 20;
        sizes.tv = 20;
        sizes.radio = 5;
        MakeRandomModel(*model, 5, sizes);
        return model;
    }();
    return *db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kNames[] = {"Hotbird-13.0E", "satellites.xml", "Astra-19.2E", "x", ""};
    const std::string fileName = kNames[data[0] % std::size(kNames)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const TuningDataResult result = ParseTuningData(text, fileName);
    if (!result.ok) {
        Check(!result.error.empty() && result.error.find('\n') == std::string::npos, "refusal is not one line",
              result.error);
        Check(result.error.rfind(fileName + ":", 0) == 0, "refusal does not name the file", result.error);
        return 0;
    }
    static auto* db = new Database;
    for (const ImportedSatellite& sat : result.satellites) {
        for (const ImportedTransponder& tp : sat.transponders) {
            Check(tp.freq >= 1 && tp.freq <= kTpFreqMax, "frequency out of range", std::to_string(tp.freq));
            Check(tp.symbolRate >= 1 && tp.symbolRate <= kTpSymbolRateMax, "symbol rate out of range",
                  std::to_string(tp.symbolRate));
            Check(tp.fec >= 0 && tp.fec <= kFecAuto, "FEC out of range", std::to_string(tp.fec));
            Check(tp.polarH == 0 || tp.polarH == 1, "polarisation out of range");
        }
        for (const bool merge : {false, true}) {
            *db = BaseModel();
            const std::vector<int> selected{merge ? 1 : 0};
            ImportRequest request;
            request.merge = merge;
            request.includeDvbS2 = (data[0] & 0x80) != 0;
            const ImportPreview preview = PreviewImport(*db, selected, sat, request);
            const ImportResult r = ImportTransponders(*db, selected, sat, request);
            const std::string broken = FindInvariantViolation(*db);
            Check(broken.empty(), "import breaks a rule", broken);
            Check(preview.refusal || preview.counts == r.counts, "preview and import count differently");
        }
    }
    return 0;
}
