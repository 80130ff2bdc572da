#include "core/ChannelText.h"

#include <algorithm>

namespace korvel {

std::string FecText(unsigned fec) {
    static const char* const kRates[] = {"1/2", "2/3", "3/4", "5/6", "6/7", "7/8", "AUTO"};
    return fec <= static_cast<unsigned>(kFecAuto) ? kRates[fec] : std::to_string(fec);
}

ChannelRow ChannelRowOf(const Database& db, int list, int row) {
    ChannelRow out;
    if (list != kListTv && list != kListRadio) return out;
    const ServiceTable& table = db.m_ServiceTable[list];
    if (row < 0 || row >= std::clamp(table.count, 0, kServiceTableCapacity)) return out;
    const int service = table.entry[row];
    if (service < 0 || service >= kMaxService) return out;
    out.service = service;
    out.tuning = db.TuningOf(db.m_Service[service]);
    if (!out.tuning) return out;
    const int sat = db.FindSatById(out.tuning->satId);
    if (sat >= 0 && sat < db.m_nSatCount && sat < kMaxSat && db.m_Antenna[sat].inUse) out.satellite = sat;
    return out;
}

std::string TuningText(const ServiceTpRecord& tuning) {
    return std::to_string(tuning.freq) + (tuning.polarH ? "/H/" : "/V/") + std::to_string(tuning.symbolRate);
}

}  // namespace korvel
