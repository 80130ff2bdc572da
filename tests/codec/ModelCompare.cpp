// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelCompare.h"

namespace korvel::test {

namespace {

// Compares two models and names the first difference as text, such as "satellites[3].name", or
// returns an empty string if it finds none. Counts are compared before the records they govern, so
// a count from the first model also bounds the reads in the second. Slots beyond a count are not
// looked at, so leftovers there do not make two models differ. Comparison goes by position: the
// same services in another order are a difference.
std::string At(const char* list, int i, const char* field) {
    return std::string(list) + "[" + std::to_string(i) + "]." + field;
}

}  // namespace

// Needs a and b in scope and returns from the calling function at the first mismatch. #field turns
// the member name into the reported text, so renaming a member changes the message too.
#define KORVEL_SAME(list, i, field)                                  \
    if (a.field != b.field) return At(list, i, #field)

// The counts must lie within the array capacities, because the loops index by them without a check
// of their own.
std::string ModelDifference(const Database& x, const Database& y) {
    if (x.m_nSatCount != y.m_nSatCount) return "satellites: count";
    if (x.m_nTpCount != y.m_nTpCount) return "transponders: count";
    if (x.m_nServiceTpCount != y.m_nServiceTpCount) return "tuningRecords: count";
    if (x.m_nServiceCount != y.m_nServiceCount) return "services: count";
    for (int i = 0; i < x.m_nSatCount; ++i) {
        {
            // The inner block ends the life of this a and b, so the same names can stand for the
            // antenna records below, as KORVEL_SAME requires.
            const SatRecord& a = x.m_Sat[i];
            const SatRecord& b = y.m_Sat[i];
            KORVEL_SAME("satellites", i, id);
            // Relies on the != of the name's type to compare contents; a plain C array would
            // compare addresses here.
            KORVEL_SAME("satellites", i, name);
            KORVEL_SAME("satellites", i, opaque1);
            KORVEL_SAME("satellites", i, opaque2);
            KORVEL_SAME("satellites", i, opaque3);
            // Must come before the loop, which reads both tpIndex arrays up to a.tpCount.
            KORVEL_SAME("satellites", i, tpCount);
            for (int j = 0; j < a.tpCount; ++j)
                if (a.tpIndex[j] != b.tpIndex[j]) return At("satellites", i, "tpIndex");
        }
        // Antenna i belongs to satellite i and is reported under the same heading:
        // "satellites[2].id" is the satellite's own id, "satellites[2].satId" the one in its
        // antenna.
        const AntennaRecord& a = x.m_Antenna[i];
        const AntennaRecord& b = y.m_Antenna[i];
        KORVEL_SAME("satellites", i, lnbFreqLow);
        KORVEL_SAME("satellites", i, lnbFreqHigh);
        KORVEL_SAME("satellites", i, satId);
        KORVEL_SAME("satellites", i, antAux1);
        KORVEL_SAME("satellites", i, lnbPower);
        KORVEL_SAME("satellites", i, tone22k);
        KORVEL_SAME("satellites", i, antAux2);
        KORVEL_SAME("satellites", i, switch012);
        KORVEL_SAME("satellites", i, diseqcMini);
        KORVEL_SAME("satellites", i, diseqcMode);
        KORVEL_SAME("satellites", i, diseqcPort);
        KORVEL_SAME("satellites", i, searchMode);
        KORVEL_SAME("satellites", i, antAux3);
        KORVEL_SAME("satellites", i, antAux4);
        KORVEL_SAME("satellites", i, inUse);
        KORVEL_SAME("satellites", i, antAux5);
        KORVEL_SAME("satellites", i, antAux6);
    }
    for (int k = 0; k < x.m_nTpCount; ++k) {
        const TpRecord& a = x.m_Tp[k];
        const TpRecord& b = y.m_Tp[k];
        KORVEL_SAME("transponders", k, satId);
        KORVEL_SAME("transponders", k, freq);
        KORVEL_SAME("transponders", k, symbolRate);
        KORVEL_SAME("transponders", k, polarH);
        KORVEL_SAME("transponders", k, fec);
        KORVEL_SAME("transponders", k, localFlag);
        KORVEL_SAME("transponders", k, tpAux);
    }
    for (int k = 0; k < x.m_nServiceTpCount; ++k) {
        const ServiceTpRecord& a = x.m_ServiceTp[k];
        const ServiceTpRecord& b = y.m_ServiceTp[k];
        KORVEL_SAME("tuningRecords", k, kind);
        KORVEL_SAME("tuningRecords", k, opaqueId);
        // Encode recomputes this value, so a model with an outdated satIndex differs from its own
        // decoded image.
        KORVEL_SAME("tuningRecords", k, satIndex);
        KORVEL_SAME("tuningRecords", k, zero);
        KORVEL_SAME("tuningRecords", k, linkIndex);
        KORVEL_SAME("tuningRecords", k, freq);
        KORVEL_SAME("tuningRecords", k, symbolRate);
        KORVEL_SAME("tuningRecords", k, stpAux0);
        KORVEL_SAME("tuningRecords", k, polarH);
        KORVEL_SAME("tuningRecords", k, stpAux1);
        KORVEL_SAME("tuningRecords", k, fec);
        KORVEL_SAME("tuningRecords", k, stpAux2);
        KORVEL_SAME("tuningRecords", k, stpAux3);
        KORVEL_SAME("tuningRecords", k, satId);
        // The addresses are kept in an array beside the records, not as a member, so the macro
        // cannot reach them.
        if (x.m_ServiceTpAddr[k] != y.m_ServiceTpAddr[k]) return At("tuningRecords", k, "address");
    }
    // Encoding renumbers services in list order, so a model whose lists are not already in slot
    // order will differ here after a round trip.
    for (int v = 0; v < x.m_nServiceCount; ++v) {
        const ServiceRecord& a = x.m_Service[v];
        const ServiceRecord& b = y.m_Service[v];
        KORVEL_SAME("services", v, serviceId);
        KORVEL_SAME("services", v, videoPid);
        KORVEL_SAME("services", v, audioPid);
        KORVEL_SAME("services", v, auxPid);
        KORVEL_SAME("services", v, pcrPid);
        KORVEL_SAME("services", v, isRadio);
        KORVEL_SAME("services", v, svcAux1);
        KORVEL_SAME("services", v, svcAux2);
        KORVEL_SAME("services", v, svcAux3);
        KORVEL_SAME("services", v, favMask);
        KORVEL_SAME("services", v, parentalLock);
        KORVEL_SAME("services", v, svcAux4);
        KORVEL_SAME("services", v, svcAux5);
        KORVEL_SAME("services", v, scrambled);
        KORVEL_SAME("services", v, serviceTp);
        KORVEL_SAME("services", v, name);
    }
    // Index 0 is reported as tv and 1 as radio. Order within a list counts, as entries are
    // compared one by one.
    for (int list = 0; list < 2; ++list) {
        const ServiceTable& a = x.m_ServiceTable[list];
        const ServiceTable& b = y.m_ServiceTable[list];
        const char* name = list ? "radio" : "tv";
        if (a.count != b.count) return std::string(name) + ": count";
        for (int j = 0; j < a.count; ++j)
            if (a.entry[j] != b.entry[j]) return std::string(name) + "[" + std::to_string(j) + "]";
    }
    for (int f = 0; f < kFavLists; ++f) {
        const std::string name = "favourites[" + std::to_string(f) + "]";
        if (x.m_nFavCount[f] != y.m_nFavCount[f]) return name + ": count";
        for (int j = 0; j < x.m_nFavCount[f]; ++j)
            if (x.m_FavEntry[f][j] != y.m_FavEntry[f][j]) return name + "[" + std::to_string(j) + "]";
    }
    // Compared last and as a whole, without an index, so a differing record is named before the
    // flags are.
    if (x.m_SatIdUsed != y.m_SatIdUsed) return "satellite id flags";
    return {};
}

#undef KORVEL_SAME

}  // namespace korvel::test
