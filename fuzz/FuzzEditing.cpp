// SPDX-License-Identifier: GPL-3.0-or-later
// A foreign image followed by editing and reordering commands decoded from the
// input. Every command keeps the model within its bounds; on a model that kept
// the rules when it was opened, every command keeps the rules too, and a save and
// reopen gives back the same channel and favourite lists.
//
// Input: two bytes (big-endian) give the length of the patch section, applied to
// the image of a small valid database as in FuzzQnd (three bytes of offset, one
// of length, the bytes); the rest is commands of four bytes: operation, then
// three bytes it reads as rows, lists and positions. Rows run one past each end
// of their list, so that selections naming nothing are tried too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "RandomModel.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"
#include "core/editing/Channels.h"
#include "core/editing/Favourites.h"
#include "core/editing/Satellites.h"
#include "core/editing/Transponders.h"
#include "core/reorder/ChannelMove.h"
#include "core/reorder/Clipboard.h"
#include "core/reorder/ListDrop.h"

namespace {

using korvel::fuzz::ApplyPatches;
using korvel::fuzz::Check;

using namespace korvel;

const std::vector<std::uint8_t>& BaseImage() {
    static const std::vector<std::uint8_t> image = [] {
        auto db = std::make_unique<Database>();
        ModelSizes sizes;
        sizes.satellites = 6;
        sizes.transponders = 40;
        sizes.tuningRecords = 25;
        sizes.tv = 30;
        sizes.radio = 12;
        sizes.favourites = {8, 3, 0, 12, 1, 0, 5};
        MakeRandomModel(*db, 3, sizes);
        std::vector<std::uint8_t> bytes(image::kImageSize);
        Encode(*db, ImageBytes(bytes.data(), bytes.size()));
        return bytes;
    }();
    return image;
}

// -1 .. count: one before and one past the list.
int Row(std::uint8_t b, int count) { return b % (count + 2) - 1; }

std::vector<std::string> Lists(const Database& db) {
    std::vector<std::string> lists;
    for (int list : {kListTv, kListRadio}) {
        std::string names;
        const ServiceTable& t = db.m_ServiceTable[list];
        for (int j = 0; j < t.count; ++j) names += NameText(db.m_Service[t.entry[j]].name) + "|";
        lists.push_back(names);
    }
    for (int n = 0; n < kFavLists; ++n) {
        std::string names;
        for (int j = 0; j < db.m_nFavCount[n]; ++j)
            names += NameText(db.m_Service[db.ResolveFavEntry(db.m_FavEntry[n][j])].name) + "|";
        lists.push_back(names);
    }
    return lists;
}

void RunCommand(Database& db, Clipboard& clip, const std::uint8_t* c) {
    const int list = c[1] & 1;
    const int channels = db.m_ServiceTable[list].count;
    const int sats = db.m_nSatCount;
    const int satRow = Row(c[2], sats);
    const int tps = satRow >= 0 && satRow < sats ? db.m_Sat[satRow].tpCount : 0;
    const int fav = c[1] % kFavLists;
    const std::vector<int> channelRows = {Row(c[2], channels), Row(c[3], channels)};
    const std::vector<int> oneChannel = {Row(c[3], channels)};
    const std::vector<int> favRows = {Row(c[2], db.m_nFavCount[fav]), Row(c[3], db.m_nFavCount[fav])};
    const std::vector<int> sat = {satRow};
    const std::vector<int> tpRows = {Row(c[3], tps)};

    // The outcome (messages, refresh) matters to the shell, not here: only the model is checked.
    switch (c[0] % 16) {
        case 0: {
            ChEditValues v;
            v.name = "Fuzz " + std::to_string(c[3]);
            v.videoPid = v.audioPid = v.pcrPid = 100u + c[3];
            v.kind = list;
            (void)ApplyAddChannel(db, sat, tpRows, list, oneChannel, v);
            break;
        }
        case 1: (void)DeleteChannels(db, list, channelRows); break;
        case 2: (void)AddSelectionToFav(db, fav, list, channelRows); break;
        case 3: (void)DeleteSelectedFavEntries(db, fav, favRows); break;
        case 4: {
            TpEditValues v;
            v.freq = 10700 + c[3] * 7;
            v.symbolRate = 22000 + c[2];
            v.polar = c[1] & 1;
            (void)ApplyAddTransponder(db, sat, tpRows, v);
            break;
        }
        case 5: (void)DeleteTransponders(db, sat, tpRows); break;
        case 6: {
            SatEditValues v;
            v.name = "Sat " + std::to_string(c[3]);
            (void)ApplyAddSatellite(db, sat, v);
            break;
        }
        case 7: (void)DeleteSatellite(db, sat, DefaultCharset()); break;
        case 8: (void)MoveChannels(db, list, channelRows, c[3] * 3); break;
        case 9: (void)DropChannelsInList(db, list, channelRows, Row(c[3], channels)); break;
        case 10: (void)DropChannelsOnFav(db, list, oneChannel, fav, Row(c[2], db.m_nFavCount[fav])); break;
        case 11: (void)DropFavEntriesInList(db, fav, favRows, Row(c[3], db.m_nFavCount[fav])); break;
        case 12: (void)DropSatellitesInList(db, sat, Row(c[3], sats)); break;
        case 13: (void)CutChannels(clip, db, list, channelRows); break;
        case 14: (void)PasteChannels(clip, db, list, oneChannel); break;
        default:
            if (c[1] & 2) (void)CutFavEntries(clip, db, fav, favRows);
            else (void)PasteFavEntries(clip, db, fav, favRows);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t patchBytes = std::min<std::size_t>(((std::size_t{data[0]} << 8) | data[1]) % 2048, size - 2);
    std::vector<std::uint8_t> image = BaseImage();
    ApplyPatches(image, data + 2, patchBytes);

    static auto* db = new Database;
    Decode(ConstImageBytes(image.data(), image.size()), *db);
    Check(FindBoundsViolation(*db).empty(), "bounds after opening", FindBoundsViolation(*db));
    const bool keptRules = FindInvariantViolation(*db).empty();
    // A leading 0x05 of a service name is dropped by every decoding (a format rule),
    // so keep it out of the comparison of the lists after reopening.
    for (int v = 0; v < db->m_nServiceCount; ++v)
        if (db->m_Service[v].name[0] == 0x05) db->m_Service[v].name[0] = 0x06;

    Clipboard clip;
    const std::uint8_t* commands = data + 2 + patchBytes;
    const std::size_t count = (size - 2 - patchBytes) / 4;
    for (std::size_t i = 0; i < count; ++i) {
        RunCommand(*db, clip, commands + 4 * i);
        Check(FindBoundsViolation(*db).empty(), "bounds after a command", FindBoundsViolation(*db));
        if (keptRules)
            Check(FindInvariantViolation(*db).empty(), "rules after a command",
                  "op " + std::to_string(commands[4 * i] % 16) + ": " + FindInvariantViolation(*db));
    }
    if (!keptRules) return 0;

    std::vector<std::uint8_t> saved(image::kImageSize);
    Encode(*db, ImageBytes(saved.data(), saved.size()));
    static auto* reopened = new Database;
    Decode(ConstImageBytes(saved.data(), saved.size()), *reopened);
    Check(FindInvariantViolation(*reopened).empty(), "rules after reopening", FindInvariantViolation(*reopened));
    Check(Lists(*reopened) == Lists(*db), "save and reopen give other lists");
    return 0;
}
