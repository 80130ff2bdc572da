/*
 * Turns both channel lists of a database into one CSV text. ChannelsCsv walks the lists in turn,
 * resolves an entry through ChannelRowOf to its service and tuning, and hands the columns to
 * AppendRow, which quotes them with CsvField and ends the row with CRLF. No state is kept between
 * calls.
 */
#include "cli/ChannelCsv.h"

#include "cli/ModelJson.h"
#include "core/ChannelText.h"

namespace korvel::cli {

namespace {

// Bit f stands for list f + 1: mask 3 gives "1 2", mask 0 an empty field.
std::string FavouriteLists(unsigned favMask) {
    std::string text;
    for (int f = 0; f < kFavLists; ++f)
        if ((favMask >> f) & 1u) text += (text.empty() ? "" : " ") + std::to_string(f + 1);
    return text;
}

void AppendRow(std::string& out, std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& f : fields) {
        if (!first) out += ',';
        out += CsvField(f);
        first = false;
    }
    out += "\r\n";
}

}  // namespace

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // The added quote goes before the original one, so a"b comes out as "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string ChannelsCsv(const Database& db) {
    std::string out;
    AppendRow(out, {"list", "number", "name", "satellite", "frequency", "polarisation", "symbol rate", "FEC",
                    "video PID", "audio PID", "PCR PID", "scrambled", "locked", "favourite lists"});
    for (int list = 0; list < 2; ++list) {
        const ServiceTable& table = db.m_ServiceTable[list];
        for (int j = 0; j < table.count; ++j) {
            const ChannelRow row = ChannelRowOf(db, list, j);
            // An entry without a valid service gives no row, but j still counts it, so later
            // channels keep their own numbers.
            if (row.service < 0 || row.service >= db.m_nServiceCount) continue;
            const ServiceRecord& s = db.m_Service[row.service];
            const ServiceTpRecord* tp = row.tuning;
            // These stay empty for a channel without tuning, so its row still has the header's
            // fourteen columns.
            std::string satellite, freq, polar, rate, fec;
            if (tp) {
                if (row.satellite >= 0) satellite = NameToUtf8(db.m_Sat[row.satellite].name);
                freq = std::to_string(tp->freq);
                polar = tp->polarH ? "H" : "V";
                rate = std::to_string(tp->symbolRate);
                fec = FecText(tp->fec);
            }
            AppendRow(out, {list == kListTv ? "TV" : "Radio", std::to_string(j + 1), NameToUtf8(s.name), satellite, freq,
                            polar, rate, fec, std::to_string(s.videoPid & kPidMask), std::to_string(s.audioPid & kPidMask),
                            std::to_string(s.pcrPid & kPidMask), s.scrambled ? "yes" : "no",
                            s.parentalLock ? "yes" : "no", FavouriteLists(s.favMask)});
        }
    }
    return out;
}

}  // namespace korvel::cli
