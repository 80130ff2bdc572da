// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editing tests' models (built with ModelBuilder.h) and the checks run after
// every operation.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ModelBuilder.h"
#include "core/Database.h"
#include "core/Invariants.h"

namespace korvel::test {

inline std::unique_ptr<Database> EmptyModel() { return std::make_unique<Database>(); }

inline std::string Violation(const Database& db) { return FindInvariantViolation(db); }

#define EXPECT_VALID(db) EXPECT_EQ(::korvel::test::Violation(db), "")

// Byte image of a model, to tell that a refused operation changed nothing.
inline std::vector<unsigned char> Snapshot(const Database& db) {
    std::vector<unsigned char> bytes(sizeof(Database));
    std::memcpy(bytes.data(), static_cast<const void*>(&db), sizeof(Database));
    return bytes;
}

inline std::vector<int> Rows(std::initializer_list<int> rows) { return rows; }

}  // namespace korvel::test
