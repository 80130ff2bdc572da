#pragma once
// The working model as JSON: one object whose keys are the model's field names,
// every number a JSON integer, names as one character U+0000..U+00FF per byte.

#include <nlohmann/json.hpp>

#include <string>

#include "Database.h"

namespace korvel::cli {

using Json = nlohmann::ordered_json;

// The bytes of a name field up to the first NUL (all 16 without one), each
// byte b as the character U+00bb, in UTF-8.
std::string NameToUtf8(const Name& name);

Json ModelToJson(const Database& db);

// Replaces db with the model the JSON describes. Checks every key and value
// range, then the model's rules; returns the first offending field with the
// reason ("satellites[2].antenna.lnbPower: 4 does not fit in 2 bits"), or an
// empty string when db now holds the model. Names are stored zero-padded.
std::string ModelFromJson(const Json& json, Database& db);

}  // namespace korvel::cli
