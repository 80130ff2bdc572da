#pragma once
// Small hand-built models for the reordering tests.

#include <memory>
#include <string>
#include <vector>

#include "Database.h"

namespace korvel::test {

struct ModelBuilder {
    std::unique_ptr<Database> db = std::make_unique<Database>();

    // A satellite with one transponder per frequency; returns its index.
    int AddSat(int id, const std::string& name, std::vector<int> tpFreqs = {}, int lnbLow = 9750);
    // A tuning record; returns its index.
    int AddTuning(int freq, int symbolRate, bool polarH, int satId = 0, int fec = 2);
    // A channel appended to `list`; returns its service index.
    int AddChannel(int list, const std::string& name, int tuning);
    // Channels named by the letters of `names`, all on one tuning record.
    void AddChannels(int list, const std::string& names, int tuning);
    // An entry of `favTable` naming position `position` of `list`.
    void AddFav(int favTable, int list, int position);
};

// Channel names of a table in channel-number order, one letter each when the names are letters.
std::string Order(const Database& db, int list);
// Names of the services a favourite table names, "tv:" or "radio:" in front of each.
std::vector<std::string> FavNames(const Database& db, int favTable);
// Every favourite table resolved to names, for before/after comparisons.
std::vector<std::vector<std::string>> AllFavNames(const Database& db);
// The image a model encodes to: equal images mean nothing visible changed.
std::vector<std::uint8_t> EncodedImage(const Database& db);

// TV A B C D E, radio R S T; FAV 1: TV C, TV A, radio T; FAV 2: TV E, TV B; one satellite.
ModelBuilder AbcdeModel();

}  // namespace korvel::test
