// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Field-by-field comparison of the parts of two models that are in use.

#include <string>

#include "core/Database.h"

namespace korvel::test {

// The first field in which the two models differ, named as the JSON form names
// it, or an empty string when they agree.
std::string ModelDifference(const Database& a, const Database& b);

}  // namespace korvel::test
