// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working model as JSON: one object whose keys are the model's field names,
// every number a JSON integer, names as the text of a character set; by default
// each byte b is the character U+00bb.

#include <nlohmann/json.hpp>

#include <string>

#include "core/Database.h"
#include "core/charset/Charset.h"

namespace korvel::cli {

// dump writes the keys in the model's order; build looks keys up in a sorted map,
// so that an object of many keys costs log n per look-up, not n.
using Json = nlohmann::ordered_json;
using JsonIn = nlohmann::json;

// Bounds that no model reaches, checked while parsing so that no input can make
// the parser build a large tree: the model nests four levels deep, its largest
// array is the service list and its largest object has 17 keys.
inline constexpr std::size_t kMaxModelDepth = 4;
inline constexpr std::size_t kMaxModelArray = kMaxService;
inline constexpr std::size_t kMaxModelKeys = 32;
inline constexpr std::size_t kMaxModelValues = 500000;  // the largest model holds about 180,000

// Parses JSON text into out, refusing a duplicate key and any tree beyond the
// bounds above as soon as it shows. Returns "" on success, else the reason.
std::string ParseModelJson(const std::string& text, JsonIn& out);

Json ModelToJson(const Database& db, const Charset& set = ByteForByteCharset());

// Replaces db with the model the JSON describes. Checks every key and value
// range, then the model's rules; returns the first offending field with the
// reason ("satellites[2].antenna.lnbPower: 4 does not fit in 2 bits"), or an
// empty string when db now holds the model. Names are stored zero-padded, in the
// bytes of `set` ("services[3].name: "ä" (U+00E4) cannot be stored in Windows-1251").
std::string ModelFromJson(const JsonIn& json, Database& db, const Charset& set = ByteForByteCharset());

}  // namespace korvel::cli
