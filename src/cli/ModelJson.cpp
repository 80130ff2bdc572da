// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ModelJson.h"

#include <set>
#include <stdexcept>
#include <vector>

#include "core/DemoModel.h"
#include "core/Invariants.h"

namespace korvel::cli {

namespace {

// Turns the database into a JSON tree and back, and parses JSON text into a tree of bounded size.
// On the way in, ParseModelJson builds the tree, then ModelFromJson clears the database and fills
// it section by section, with one ObjectReader per object. All readers share one error string by
// reference: the first problem fills it and the reads after that do nothing. ModelToJson writes
// the same keys that the readers demand, and a missing or unknown key is refused, so a field has
// to be added or removed on both sides together.
std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }


// Reads the fields of one JSON object in their declared order. The first problem
// is kept in `error`; every later call then does nothing and returns 0.
class ObjectReader {
public:
    // Keeps references to json and error, so both must outlive the reader. A value that is not an
    // object leaves an error set, which stops Member before it searches it.
    ObjectReader(const JsonIn& json, std::string path, std::string& error)
        : m_json(json), m_path(std::move(path)), m_error(error) {
        if (m_error.empty() && !m_json.is_object()) fail(m_path, "must be an object");
    }

    // Looks at the shared string, so an error from a nested reader or from ArrayMember stops this
    // reader too.
    bool Ok() const { return m_error.empty(); }

    const JsonIn* Member(const char* key) {
        if (!Ok()) return nullptr;
        // Noted before the look-up, because Finish treats every key not in this set as unknown.
        m_seen.insert(key);
        const auto it = m_json.find(key);
        if (it == m_json.end()) {
            fail(PathOf(key), "missing");
            return nullptr;
        }
        return &*it;
    }

    // Returns the member if it lies in lo..hi, else records an error and returns 0. The text in
    // what follows the value in the message, as in "4 does not fit in 2 bits". hi must not be
    // negative, since it is cast to unsigned below.
    std::int64_t Integer(const char* key, std::int64_t lo, std::int64_t hi, const char* what) {
        const JsonIn* v = Member(key);
        if (!v) return 0;
        std::int64_t value = 0;
        // Tested first because is_number_integer is also true for unsigned numbers. A value above
        // the signed 64-bit maximum would turn negative if it were read as signed, so it is
        // compared with hi while still unsigned.
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(hi)) return FailRange(key, std::to_string(u), what);
            value = static_cast<std::int64_t>(u);
        } else if (v->is_number_integer()) {
            value = v->get<std::int64_t>();
        } else {
            // A number written with a fraction or exponent ends here too: 1.0 is refused where 1
            // is accepted.
            fail(PathOf(key), "must be an integer");
            return 0;
        }
        if (value < lo || value > hi) return FailRange(key, std::to_string(value), what);
        return value;
    }

    // The largest value is 2^width - 1: width 2 allows 0..3, so 4 fails.
    unsigned Bits(const char* key, int width) {
        const std::string what = "does not fit in " + std::to_string(width) + (width == 1 ? " bit" : " bits");
        return static_cast<unsigned>(Integer(key, 0, (std::int64_t{1} << width) - 1, what.c_str()));
    }
    // The narrowing casts here and below lose nothing, because the range was checked first and a
    // failed read gives 0.
    std::uint8_t U8(const char* key) { return static_cast<std::uint8_t>(Bits(key, 8)); }
    std::uint16_t U16(const char* key) { return static_cast<std::uint16_t>(Bits(key, 16)); }
    std::int16_t S16(const char* key) {
        return static_cast<std::int16_t>(Integer(key, INT16_MIN, INT16_MAX, "is not a 16-bit signed integer"));
    }
    std::int32_t S32(const char* key) {
        return static_cast<std::int32_t>(Integer(key, INT32_MIN, INT32_MAX, "is not a 32-bit signed integer"));
    }
    // Uses one number as both bounds; reading 2 where 1 is wanted gives "2 must be 1".
    void Exactly(const char* key, std::int64_t wanted) {
        const std::string what = "must be " + std::to_string(wanted);
        Integer(key, wanted, wanted, what.c_str());
    }

    // Up to maxBytes characters other than U+0000 that the set stores (one byte
    // each), stored with zeros behind them.
    void NameField(const char* key, Name& name, std::size_t maxBytes, const Charset& set) {
        const JsonIn* v = Member(key);
        if (!v) return;
        if (!v->is_string()) return fail(PathOf(key), "must be a string");
        const EncodedText encoded = EncodeText(set, v->get_ref<const std::string&>());
        // No bytes means that some character has no place in the set. The default set is
        // recognised by its address, not by its content.
        if (!encoded.bytes)
            return fail(PathOf(key), &set == &ByteForByteCharset() ? "holds a character above U+00FF"
                                                                   : UnstorableText(set, encoded.unstorable));
        const std::string& bytes = *encoded.bytes;
        // Zeros pad a stored name, so one inside the text could not be told from the padding.
        if (bytes.find('\0') != std::string::npos) return fail(PathOf(key), "holds the character U+0000");
        // Counts encoded bytes, not the UTF-8 bytes of the JSON: "ä" takes two there but one in
        // the default set. This is the only length check before the copy, so maxBytes must not
        // exceed the size of Name.
        if (bytes.size() > maxBytes)
            return fail(PathOf(key), "longer than " + std::to_string(maxBytes) + " characters");
        // Cleared first, so that a shorter name leaves nothing of an older one behind it.
        name.fill(0);
        std::copy(bytes.begin(), bytes.end(), name.begin());
    }

    // Fails on any key the caller did not ask for.
    void Finish() {
        // Call it after the last Member: a key that has not been asked for by then counts as
        // unknown. After an earlier error it does nothing, as the remaining keys were never asked
        // for.
        if (!Ok()) return;
        for (auto it = m_json.begin(); it != m_json.end(); ++it)
            if (!m_seen.count(it.key())) return fail(PathOf(it.key().c_str()), "unknown key");
    }

    // The root has an empty path, so its keys stand alone ("satellites"), while nested ones are
    // joined with a dot ("satellites[2].antenna").
    std::string PathOf(const char* key) const { return m_path.empty() ? key : m_path + "." + key; }

private:
    // Keeps the first reason, which is the one nearest to the cause.
    void fail(const std::string& where, const std::string& why) {
        if (m_error.empty()) m_error = where + ": " + why;
    }
    // Returns 0 so that Integer can report and leave in one statement.
    std::int64_t FailRange(const char* key, const std::string& value, const char* what) {
        fail(PathOf(key), value + " " + what);
        return 0;
    }

    const JsonIn& m_json;
    std::string m_path;
    // Owned by ModelFromJson and shared by all readers of one run.
    std::string& m_error;
    std::set<std::string> m_seen;
};

// An array member of at most `capacity` elements, or nullptr (error set) when it is not one.
const JsonIn* ArrayMember(ObjectReader& r, const char* key, std::size_t capacity, std::string& error) {
    const JsonIn* v = r.Member(key);
    if (!v) return nullptr;
    // Assigning error directly cannot overwrite an earlier reason, because Member returns a value
    // only while error is empty.
    if (!v->is_array()) {
        error = r.PathOf(key) + ": must be an array";
        return nullptr;
    }
    // Callers use the element number as an index into fixed arrays, so this check is what keeps
    // their loops in bounds.
    if (v->size() > capacity) {
        error = r.PathOf(key) + ": more than " + std::to_string(capacity) + " entries";
        return nullptr;
    }
    return v;
}

// The counterpart of ObjectReader::Integer for array elements, which have an index but no key.
// Returns 0 once an error is set.
std::int64_t ArrayInteger(const JsonIn& v, const std::string& path, std::int64_t lo, std::int64_t hi, std::string& error) {
    if (!error.empty()) return 0;
    // Only hi is compared, so lo must not be above 0; callers pass 0 or INT32_MIN.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)) return v.get<std::int64_t>();
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi)
        return v.get<std::int64_t>();
    // Reached when both range tests failed, so an integer here is out of range. dump prints it as
    // it stands, even when it is too large for a signed 64-bit number.
    if (!v.is_number_integer())
        error = path + ": must be an integer";
    else
        error = path + ": " + v.dump() + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi);
    return 0;
}

// Fills two records from one JSON object: the antenna is nested in its satellite, but the database
// keeps it in a separate array at the same index.
void ReadSatellite(const JsonIn& json, const std::string& path, SatRecord& s, AntennaRecord& a, const Charset& set,
                   std::string& error) {
    ObjectReader r(json, path, error);
    s.id = r.U8("id");
    r.NameField("name", s.name, kNameMaxChars, set);
    s.opaque1 = r.S16("opaque1");
    s.opaque2 = r.U8("opaque2");
    s.opaque3 = r.S16("opaque3");
    s.tpCount = static_cast<std::uint16_t>(r.Integer("tpCount", 0, kMaxTpPerSat, "is above 200"));
    // The list may be shorter than the array; the slots behind it stay 0.
    s.tpIndex.fill(0);
    if (const JsonIn* list = ArrayMember(r, "tpIndex", kMaxTpPerSat, error)) {
        // The count is stored twice, as tpCount and as the length of the list, and both must
        // agree: tpCount 3 with two entries is refused. The error also keeps the loop below from
        // running.
        if (list->size() != s.tpCount) {
            error = r.PathOf("tpIndex") + ": holds " + std::to_string(list->size()) + " entries but tpCount is " +
                    std::to_string(s.tpCount);
        }
        for (std::size_t j = 0; j < list->size() && error.empty(); ++j)
            s.tpIndex[j] = static_cast<std::uint16_t>(ArrayInteger((*list)[j], Index(r.PathOf("tpIndex"), j), 0, 0xFFFF, error));
    }
    if (const JsonIn* antenna = r.Member("antenna")) {
        // A second reader with its own set of seen keys, hence its own Finish. Since it shares
        // error, a failure in the antenna also ends the satellite.
        ObjectReader ar(*antenna, r.PathOf("antenna"), error);
        a.lnbFreqLow = ar.U16("lnbFreqLow");
        a.lnbFreqHigh = ar.U16("lnbFreqHigh");
        a.satId = ar.Bits("satId", 8);
        a.antAux1 = ar.Bits("antAux1", 2);
        a.lnbPower = ar.Bits("lnbPower", 2);
        a.tone22k = ar.Bits("tone22k", 1);
        a.antAux2 = ar.Bits("antAux2", 1);
        a.switch012 = ar.Bits("switch012", 1);
        a.diseqcMini = ar.Bits("diseqcMini", 2);
        a.diseqcMode = ar.Bits("diseqcMode", 3);
        a.diseqcPort = ar.Bits("diseqcPort", 3);
        a.searchMode = ar.Bits("searchMode", 2);
        a.antAux3 = ar.Bits("antAux3", 1);
        a.antAux4 = ar.Bits("antAux4", 2);
        a.inUse = ar.Bits("inUse", 1);
        a.antAux5 = ar.Bits("antAux5", 2);
        a.antAux6 = ar.Bits("antAux6", 2);
        ar.Finish();
    }
    r.Finish();
}

void ReadTransponder(const JsonIn& json, const std::string& path, TpRecord& t, std::string& error) {
    ObjectReader r(json, path, error);
    t.satId = r.U8("satId");
    t.freq = r.U16("freq");
    t.symbolRate = r.U16("symbolRate");
    // The masks repeat the limit that Bits has already enforced and do not change the value.
    t.polarH = r.Bits("polarH", 1) & 1u;
    t.fec = r.Bits("fec", 4) & 0xFu;
    t.localFlag = r.Bits("localFlag", 1) & 1u;
    t.tpAux = r.Bits("tpAux", 2) & 3u;
    r.Finish();
}

void ReadTuningRecord(const JsonIn& json, const std::string& path, ServiceTpRecord& t, std::string& error) {
    ObjectReader r(json, path, error);
    // Exactly gives no value back, so kind, and zero further down, are set to the one number that
    // is accepted.
    r.Exactly("kind", 1);
    t.kind = 1;
    t.opaqueId = r.U16("opaqueId");
    t.satIndex = r.U16("satIndex");
    r.Exactly("zero", 0);
    t.zero = 0;
    t.linkIndex = r.S32("linkIndex");
    t.freq = r.U16("freq");
    t.symbolRate = r.U16("symbolRate");
    t.stpAux0 = r.Bits("stpAux0", 1);
    t.polarH = r.Bits("polarH", 1);
    t.stpAux1 = r.Bits("stpAux1", 2);
    t.fec = r.Bits("fec", 4);
    t.stpAux2 = r.Bits("stpAux2", 8);
    t.stpAux3 = r.Bits("stpAux3", 8);
    t.satId = r.Bits("satId", 8);
    r.Finish();
}

// Checks each field by itself only; serviceTp may be any 32-bit signed number here, whether or not
// a record has that index.
void ReadService(const JsonIn& json, const std::string& path, ServiceRecord& s, const Charset& set,
                 std::string& error) {
    ObjectReader r(json, path, error);
    s.serviceId = r.U16("serviceId");
    s.videoPid = r.U16("videoPid");
    s.audioPid = r.U16("audioPid");
    s.auxPid = r.U16("auxPid");
    s.pcrPid = r.U16("pcrPid");
    s.isRadio = r.Bits("isRadio", 1) & 1u;
    s.svcAux1 = r.Bits("svcAux1", 2) & 3u;
    s.svcAux2 = r.Bits("svcAux2", 1) & 1u;
    s.svcAux3 = r.Bits("svcAux3", 1) & 1u;
    s.favMask = r.Bits("favMask", 7) & 0x7Fu;
    s.parentalLock = r.Bits("parentalLock", 1) & 1u;
    s.svcAux4 = r.Bits("svcAux4", 1) & 1u;
    s.svcAux5 = r.Bits("svcAux5", 1) & 1u;
    s.scrambled = r.Bits("scrambled", 1) & 1u;
    s.serviceTp = r.S32("serviceTp");
    // The limit here is kNameSize, whereas a satellite name stops at kNameMaxChars.
    r.NameField("name", s.name, kNameSize, set);
    r.Finish();
}

}  // namespace

// Trusts the counts in db as loop bounds, so they must not exceed their arrays.
Json ModelToJson(const Database& db, const Charset& set) {
    const auto NameJson = [&set](const Name& name) { return DecodeName(set, name); };
    Json root = Json::object();
    // ordered_json keeps its members in a vector, so adding a key to root can move the earlier
    // arrays. Each such reference is therefore used only until the next key is added.
    Json& sats = root["satellites"] = Json::array();
    for (int i = 0; i < db.m_nSatCount; ++i) {
        const SatRecord& s = db.m_Sat[i];
        const AntennaRecord& a = db.m_Antenna[i];
        Json indexes = Json::array();
        for (int j = 0; j < s.tpCount; ++j) indexes.push_back(s.tpIndex[j]);
        // The unsigned{...} copies are needed for bit-fields, which cannot bind to the references
        // that the JSON constructor takes.
        sats.push_back({{"id", s.id},
                        {"name", NameJson(s.name)},
                        {"opaque1", s.opaque1},
                        {"opaque2", s.opaque2},
                        {"opaque3", s.opaque3},
                        {"tpCount", s.tpCount},
                        {"tpIndex", std::move(indexes)},
                        {"antenna",
                         {{"lnbFreqLow", a.lnbFreqLow},
                          {"lnbFreqHigh", a.lnbFreqHigh},
                          {"satId", unsigned{a.satId}},
                          {"antAux1", unsigned{a.antAux1}},
                          {"lnbPower", unsigned{a.lnbPower}},
                          {"tone22k", unsigned{a.tone22k}},
                          {"antAux2", unsigned{a.antAux2}},
                          {"switch012", unsigned{a.switch012}},
                          {"diseqcMini", unsigned{a.diseqcMini}},
                          {"diseqcMode", unsigned{a.diseqcMode}},
                          {"diseqcPort", unsigned{a.diseqcPort}},
                          {"searchMode", unsigned{a.searchMode}},
                          {"antAux3", unsigned{a.antAux3}},
                          {"antAux4", unsigned{a.antAux4}},
                          {"inUse", unsigned{a.inUse}},
                          {"antAux5", unsigned{a.antAux5}},
                          {"antAux6", unsigned{a.antAux6}}}}});
    }
    Json& tps = root["transponders"] = Json::array();
    for (int k = 0; k < db.m_nTpCount; ++k) {
        const TpRecord& t = db.m_Tp[k];
        tps.push_back({{"satId", t.satId},
                       {"freq", t.freq},
                       {"symbolRate", t.symbolRate},
                       {"polarH", unsigned{t.polarH}},
                       {"fec", unsigned{t.fec}},
                       {"localFlag", unsigned{t.localFlag}},
                       {"tpAux", unsigned{t.tpAux}}});
    }
    Json& tuning = root["tuningRecords"] = Json::array();
    for (int k = 0; k < db.m_nServiceTpCount; ++k) {
        const ServiceTpRecord& t = db.m_ServiceTp[k];
        tuning.push_back({{"kind", t.kind},
                          {"opaqueId", t.opaqueId},
                          {"satIndex", t.satIndex},
                          {"zero", t.zero},
                          {"linkIndex", t.linkIndex},
                          {"freq", t.freq},
                          {"symbolRate", t.symbolRate},
                          {"stpAux0", unsigned{t.stpAux0}},
                          {"polarH", unsigned{t.polarH}},
                          {"stpAux1", unsigned{t.stpAux1}},
                          {"fec", unsigned{t.fec}},
                          {"stpAux2", unsigned{t.stpAux2}},
                          {"stpAux3", unsigned{t.stpAux3}},
                          {"satId", unsigned{t.satId}}});
    }
    Json& services = root["services"] = Json::array();
    for (int v = 0; v < db.m_nServiceCount; ++v) {
        const ServiceRecord& s = db.m_Service[v];
        services.push_back({{"serviceId", s.serviceId},
                            {"videoPid", s.videoPid},
                            {"audioPid", s.audioPid},
                            {"auxPid", s.auxPid},
                            {"pcrPid", s.pcrPid},
                            {"isRadio", unsigned{s.isRadio}},
                            {"svcAux1", unsigned{s.svcAux1}},
                            {"svcAux2", unsigned{s.svcAux2}},
                            {"svcAux3", unsigned{s.svcAux3}},
                            {"favMask", unsigned{s.favMask}},
                            {"parentalLock", unsigned{s.parentalLock}},
                            {"svcAux4", unsigned{s.svcAux4}},
                            {"svcAux5", unsigned{s.svcAux5}},
                            {"scrambled", unsigned{s.scrambled}},
                            {"serviceTp", s.serviceTp},
                            {"name", NameJson(s.name)}});
    }
    for (int list = 0; list < 2; ++list) {
        const ServiceTable& t = db.m_ServiceTable[list];
        Json entries = Json::array();
        for (int j = 0; j < t.count; ++j) entries.push_back(t.entry[j]);
        root[list == kListTv ? "tv" : "radio"] = std::move(entries);
    }
    // Writes an inner array for every list, empty ones as [], because ModelFromJson insists on
    // exactly kFavLists of them.
    Json& favs = root["favourites"] = Json::array();
    for (int f = 0; f < kFavLists; ++f) {
        Json entries = Json::array();
        for (int j = 0; j < db.m_nFavCount[f]; ++j) entries.push_back(db.m_FavEntry[f][j]);
        favs.push_back(std::move(entries));
    }
    return root;
}

// The database is cleared before anything is checked. After a non-empty return it may hold part of
// a model, so the caller must not go on using it.
std::string ModelFromJson(const JsonIn& json, Database& db, const Charset& set) {
    ClearModel(db);
    std::string error;
    ObjectReader root(json, "", error);

    if (const JsonIn* sats = ArrayMember(root, "satellites", kMaxSat, error)) {
        // Set after ArrayMember has checked the size against kMaxSat, so the count fits the
        // arrays; the other sections follow the same order.
        db.m_nSatCount = static_cast<std::int32_t>(sats->size());
        for (std::size_t i = 0; i < sats->size() && error.empty(); ++i)
            ReadSatellite((*sats)[i], Index("satellites", i), db.m_Sat[i], db.m_Antenna[i], set, error);
    }
    if (const JsonIn* tps = ArrayMember(root, "transponders", kMaxTp, error)) {
        db.m_nTpCount = static_cast<std::int32_t>(tps->size());
        for (std::size_t k = 0; k < tps->size() && error.empty(); ++k)
            ReadTransponder((*tps)[k], Index("transponders", k), db.m_Tp[k], error);
    }
    if (const JsonIn* tuning = ArrayMember(root, "tuningRecords", kMaxServiceTp, error)) {
        db.m_nServiceTpCount = static_cast<std::uint16_t>(tuning->size());
        for (std::size_t k = 0; k < tuning->size() && error.empty(); ++k) {
            ReadTuningRecord((*tuning)[k], Index("tuningRecords", k), db.m_ServiceTp[k], error);
            // The JSON has no key for this address, so each record gets its own position: 0, 1, 2
            // and so on. Addresses from a loaded file are not carried through JSON.
            db.m_ServiceTpAddr[k] = static_cast<std::uint32_t>(k);
        }
    }
    if (const JsonIn* services = ArrayMember(root, "services", kMaxService, error)) {
        db.m_nServiceCount = static_cast<std::int32_t>(services->size());
        for (std::size_t v = 0; v < services->size() && error.empty(); ++v)
            ReadService((*services)[v], Index("services", v), db.m_Service[v], set, error);
    }
    for (int list = 0; list < 2 && error.empty(); ++list) {
        const char* key = list == kListTv ? "tv" : "radio";
        ServiceTable& t = db.m_ServiceTable[list];
        if (const JsonIn* entries = ArrayMember(root, key, list == kListTv ? kMaxTv : kMaxRadio, error)) {
            t.count = static_cast<std::int32_t>(entries->size());
            // Entries may be any 32-bit number at this point, so -1 passes; only the check at the
            // end sees the model as a whole.
            for (std::size_t j = 0; j < entries->size() && error.empty(); ++j)
                t.entry[j] = static_cast<std::int32_t>(ArrayInteger((*entries)[j], Index(key, j), INT32_MIN, INT32_MAX, error));
        }
    }
    if (const JsonIn* favs = root.Ok() ? root.Member("favourites") : nullptr) {
        // The loop below indexes every list without a further check, so a wrong number of lists
        // has to set error here.
        if (!favs->is_array() || favs->size() != kFavLists) {
            error = "favourites: must be an array of 7 lists";
        }
        for (int f = 0; f < kFavLists && error.empty(); ++f) {
            const JsonIn& entries = (*favs)[static_cast<std::size_t>(f)];
            const std::string path = Index("favourites", static_cast<std::size_t>(f));
            if (!entries.is_array()) {
                error = path + ": must be an array";
            } else if (entries.size() > static_cast<std::size_t>(kFavCapacity)) {
                error = path + ": more than 150 entries";
            } else {
                // Set only for a list that fits, as ModelToJson later uses this count as its loop
                // bound.
                db.m_nFavCount[f] = static_cast<std::int32_t>(entries.size());
                for (std::size_t j = 0; j < entries.size() && error.empty(); ++j)
                    db.m_FavEntry[f][j] = static_cast<FavEntry>(ArrayInteger(entries[j], Index(path, j), 0, 0xFFFF, error));
            }
        }
    }
    // Has to follow the last section, otherwise the keys not yet read would be reported as
    // unknown.
    root.Finish();
    if (!error.empty()) return error;

    // Derived data that the JSON does not contain. It is rebuilt after all records are in and
    // before the rules are checked, and skipped if reading failed.
    db.RebuildSatIdUsed();
    return FindInvariantViolation(db);
}

namespace {

// Builds the tree from parser events and stops the parser (by returning false)
// on the first event that breaks a bound; the reason is kept in m_error.
class BoundedBuilder : public nlohmann::json_sax<JsonIn> {
public:
    // Writes straight into the caller's tree, which must outlive the builder.
    explicit BoundedBuilder(JsonIn& root) : m_root(root) {}

    bool null() override { return Value(nullptr); }
    bool boolean(bool v) override { return Value(v); }
    bool number_integer(number_integer_t v) override { return Value(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value(v); }
    // Accepted here, as it is valid JSON; ObjectReader refuses it later where an integer is
    // wanted, with the path of the field.
    bool number_float(number_float_t v, const string_t&) override { return Value(v); }
    bool string(string_t& v) override { return Value(std::move(v)); }
    bool binary(binary_t&) override { return fail("binary values are not JSON text"); }

    bool start_object(std::size_t) override { return Open(JsonIn::object()); }
    bool key(string_t& k) override {
        JsonIn& object = *m_stack.back();
        // Checked before the insertion, so 32 keys pass and the 33rd is refused.
        if (object.size() >= kMaxModelKeys)
            return fail("an object with more than " + std::to_string(kMaxModelKeys) + " keys");
        // Without this test the next line would return the existing member and the second value
        // would silently replace the first, as in {"a":1,"a":2}.
        if (object.contains(k)) return fail("the key \"" + k + "\" appears twice in one object");
        // Creates the member as null, to be filled by the next value. The object is a std::map, so
        // the pointer stays good when other keys are added.
        m_key = &object[k];
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonIn::array()); }
    bool end_array() override { return Close(); }

    // Called by the parser on a syntax error, so its reason ends up in the same place as a broken
    // bound.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        return fail(std::string("not valid JSON: ") + e.what());
    }

    const std::string& Error() const { return m_error; }

private:
    // Returns false so that an event can pass it on, which is what makes the parser stop.
    bool fail(std::string why) {
        if (m_error.empty()) m_error = std::move(why);
        return false;
    }

    // Places a value where the parser is: the root, the pending key, or the array's end.
    template <typename T>
    JsonIn* Place(T&& v) {
        // Counts containers as well as plain values, but not keys: {"a":[1,2]} counts 4, for the
        // object, the array and the two numbers.
        if (++m_values > kMaxModelValues) {
            fail("more than " + std::to_string(kMaxModelValues) + " values");
            return nullptr;
        }
        // Nothing is open only when the root value itself arrives.
        if (m_stack.empty()) {
            m_root = std::forward<T>(v);
            return &m_root;
        }
        JsonIn& parent = *m_stack.back();
        if (parent.is_object()) {
            *m_key = std::forward<T>(v);
            return m_key;
        }
        if (parent.size() >= kMaxModelArray) {
            fail("an array with more than " + std::to_string(kMaxModelArray) + " entries");
            return nullptr;
        }
        // May move the earlier elements of the array. That is harmless, because those are closed
        // and the stack holds no pointers to them.
        parent.push_back(std::forward<T>(v));
        return &parent.back();
    }
    template <typename T>
    bool Value(T&& v) {
        return Place(std::forward<T>(v)) != nullptr;
    }
    bool Open(JsonIn container) {
        // The stack holds the containers already open, so with four open a fifth is refused.
        // satellites[0].antenna is at the fourth level: root, array, satellite, antenna.
        if (m_stack.size() >= kMaxModelDepth)
            return fail("nested deeper than " + std::to_string(kMaxModelDepth) + " levels");
        JsonIn* placed = Place(std::move(container));
        if (!placed) return false;
        // Pushes the address inside the tree, not that of the parameter, whose content has been
        // moved away; later values must land in the tree.
        m_stack.push_back(placed);
        return true;
    }
    bool Close() {
        // The stack cannot be empty, as the parser reports an end only for a container that it has
        // opened.
        m_stack.pop_back();
        return true;
    }

    JsonIn& m_root;
    std::vector<JsonIn*> m_stack;  // the open containers; pointers stay valid while nothing is added above them
    // Valid from key() to the value that follows. A nested object may change it, but the outer
    // object gets a new key before its next value.
    JsonIn* m_key = nullptr;
    // Runs over the whole document, so many small arrays cannot get round the limit on a single
    // one.
    std::size_t m_values = 0;
    std::string m_error;
};

}  // namespace

std::string ParseModelJson(const std::string& text, JsonIn& out) {
    out = JsonIn();
    BoundedBuilder builder(out);
    bool ok = false;
    try {
        // Returns false both for a syntax error and when the builder stops it; the builder holds
        // the reason in either case.
        ok = JsonIn::sax_parse(text, &builder);
    } catch (const JsonIn::exception& e) {
        return std::string("not valid JSON: ") + e.what();
    }
    if (ok) return {};
    // Drops the part that was built before the parser stopped.
    out = JsonIn();
    return builder.Error().empty() ? "not valid JSON" : builder.Error();
}

}  // namespace korvel::cli
