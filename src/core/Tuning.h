// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When two tunings are the same. Callers ask one of two questions:
// - the same carrier: frequency, polarisation and symbol rate agree (satellite ids
//   are numbered per file, and a transponder's satellite is the one it belongs to);
// - the same carrier on the same satellite: the satellite id agrees as well.
// The predicates take tuning records of either kind (TpRecord, ServiceTpRecord);
// the keys order the same fields of a channel's tuning, for sets and maps.

#include "core/Database.h"

namespace korvel {

template <class A, class B>
bool SameFreqPolarSymbolRate(const A& a, const B& b) {
    return a.freq == b.freq && a.polarH == b.polarH && a.symbolRate == b.symbolRate;
}

template <class A, class B>
bool SameSatFreqPolarSymbolRate(const A& a, const B& b) {
    return a.satId == b.satId && SameFreqPolarSymbolRate(a, b);
}

// The same carrier as public tuning data names it: the same polarisation and a
// frequency at most toleranceMhz away (lists round and drift by a MHz or two).
template <class A, class B>
bool SamePolarNearFreq(const A& a, const B& b, int toleranceMhz) {
    const int d = static_cast<int>(a.freq) - static_cast<int>(b.freq);
    return a.polarH == b.polarH && d <= toleranceMhz && -d <= toleranceMhz;
}

// Frequency, polarisation and symbol rate of a channel's tuning record; a channel
// without a tuning record has none.
struct CarrierKey {
    bool present = false;
    int freq = 0;
    int polarH = 0;
    int symbolRate = 0;
    auto operator<=>(const CarrierKey&) const = default;
};

// The satellite id and the carrier of a channel's tuning record.
struct TuningKey {
    bool present = false;
    int satId = 0;
    int freq = 0;
    int polarH = 0;
    int symbolRate = 0;
    auto operator<=>(const TuningKey&) const = default;
};

inline TuningKey TuningKeyOf(const Database& db, const ServiceRecord& s) {
    const ServiceTpRecord* t = db.TuningOf(s);
    if (!t) return {};
    return {true, static_cast<int>(t->satId), t->freq, static_cast<int>(t->polarH), t->symbolRate};
}

inline CarrierKey CarrierKeyOf(const Database& db, const ServiceRecord& s) {
    const TuningKey k = TuningKeyOf(db, s);
    return {k.present, k.freq, k.polarH, k.symbolRate};
}

}  // namespace korvel
