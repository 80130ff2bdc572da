// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Satellite > Import Transponders as one editing operation: the transponders of
// one satellite of public tuning data go into a new satellite or are merged into
// the selected one. Channels and their tuning records are never touched.

#include <optional>
#include <span>
#include <string>

#include "core/Database.h"
#include "core/Outcome.h"
#include "core/import/ImportTexts.h"
#include "core/import/TuningData.h"

namespace korvel {

// Two transponders of one polarisation this close are the same transponder.
inline constexpr int kImportMatchMhz = 2;

struct ImportRequest {
    bool merge = false;         // into the first selected satellite; else a new satellite
    bool includeDvbS2 = false;  // the receiver may not tune them
    ImportTextFormats texts = EnglishImportTexts();  // the summary's language
};

enum class ImportLimit { None, PerSatellite, AllTransponders, Satellites };

struct ImportCounts {
    int added = 0;
    int updated = 0;    // matched, with another symbol rate or FEC
    int unchanged = 0;  // matched, with the same symbol rate and FEC
    int skippedDvbS2 = 0;
    int duplicates = 0;  // within 2 MHz of an earlier transponder of the same data
    int notAdded = 0;    // refused by `limit`
    ImportLimit limit = ImportLimit::None;
    bool operator==(const ImportCounts&) const = default;
};

struct ImportResult {
    Outcome outcome;
    ImportCounts counts;
};

// The name a new satellite gets: the data's, cut to 15 bytes.
std::string ImportedSatelliteName(const ImportedSatellite& source);

// What the import would do, without doing it (the dialog's preview); a refusal
// (merge without a selected satellite) when it cannot run at all.
struct ImportPreview {
    std::optional<Message> refusal;
    ImportCounts counts;
};
ImportPreview PreviewImport(const Database& db, std::span<const int> satRows, const ImportedSatellite& source,
                            const ImportRequest& request);

// The import. Matched transponders take the data's symbol rate and FEC and keep
// their row; the others are inserted in order of frequency (vertical first), each
// in front of the first row with a higher one, as far as the limits let them. A new
// satellite gets the universal LNB settings of Satellite > Add and stands where Add
// puts one (in front of the first selected satellite); it is made only when at
// least one transponder goes into it. The outcome carries ImportSummaryText under
// the application title and selects the satellite.
ImportResult ImportTransponders(Database& db, std::span<const int> satRows, const ImportedSatellite& source,
                                const ImportRequest& request);

// "Added 42, updated 3, unchanged 50, skipped 12 DVB-S2", and what was ignored or
// did not fit.
std::string ImportSummaryText(const ImportCounts& counts, const ImportTextFormats& texts = EnglishImportTexts());

}  // namespace korvel
