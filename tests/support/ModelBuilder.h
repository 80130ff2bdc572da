// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small hand-built models for the tests, and ways to read them back as text.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Database.h"

namespace korvel::test {

// Appends a satellite with the given id and its antenna; returns its row.
int AddSat(Database& db, int id, const std::string& name);
// Appends a transponder to satellite row satRow's list; returns its m_Tp index.
int AddTp(Database& db, int satRow, int freq, int symbolRate, int polarH = 0, int fec = 6);
// Appends a tuning record copied from transponder k; returns its index.
int AddTuning(Database& db, int k);
// Appends a service at the end of `list`; returns its slot. The serviceId tags the
// slot it was created in, so tests can follow a service through renumbering.
int AddService(Database& db, int list, const std::string& name, int tuning);
// Appends an entry of favourite table n naming position `position` of `list`, and
// sets the membership bit.
void AddFav(Database& db, int n, int list, int position);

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
    void AddFav(int favTable, int list, int position) { test::AddFav(*db, favTable, list, position); }
};

// Channel names of a table in channel-number order, one letter each when the names are letters.
std::string Order(const Database& db, int list);
// Names of the services a favourite table names, "tv:" or "radio:" in front of each.
std::vector<std::string> FavNames(const Database& db, int favTable);
// The same without the list in front, "?" for an entry that names no channel.
std::vector<std::string> FavServiceNames(const Database& db, int favTable);
// Every favourite table resolved to names, for before/after comparisons.
std::vector<std::vector<std::string>> AllFavNames(const Database& db);
// The image a model encodes to: equal images mean nothing visible changed.
std::vector<std::uint8_t> EncodedImage(const Database& db);

// TV A B C D E, radio R S T; FAV 1: TV C, TV A, radio T; FAV 2: TV E, TV B; one satellite.
ModelBuilder AbcdeModel();

}  // namespace korvel::test
