// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changing a document's model in the tests and benchmarks the way the program
// does: through the view's command path. A whole model comes in through the
// document's loadModel(), as a clean New document.

#include <QString>
#include <functional>

#include "core/Database.h"
#include "core/Outcome.h"
#include "view/CQuendroView.h"

// One command named label that applies edit to the model: one undo step, lists
// left as they are (refresh them when the test looks at them).
inline void EditModel(CQuendroView& view, const QString& label, const std::function<void(korvel::Database&)>& edit) {
    view.execute(label, [&edit](korvel::Database& db) {
        edit(db);
        korvel::Outcome outcome;
        outcome.changed = true;
        return outcome;
    });
}
