// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every editing command shares: the selections as the shell hands them over
// (RowSelection.h), and the dialog retry loop.
//
// A command with a dialog runs as: Check (a refusal ends the command with its
// Outcome, no dialog) -> show the dialog -> Validate (a failure is told and the
// dialog shown again with the values as entered) -> Apply. Cancel changes nothing.
// The shell may run these steps itself, or hand its dialog and message box to the
// driver functions (AddSatellite, EditChannel, ...), which run the loop for it.

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/Outcome.h"
#include "core/RowSelection.h"

namespace korvel {

// Shows the dialog with v; returns false on Cancel, else v holds what was entered.
template <class Values>
using ShowDialog = std::function<bool(Values& v)>;
// Shows one message box and returns when the user closed it.
using TellMessage = std::function<void(const Message&)>;

// Shows the dialog until its values pass `validate` or the user cancels; returns
// whether they passed. A failure's message goes through `tell` before the dialog
// is shown again. `validate` may adjust the values (a reset field).
template <class Values, class Validate>
bool RunDialogLoop(Values& v, const ShowDialog<Values>& show, const TellMessage& tell, Validate&& validate) {
    for (;;) {
        if (!show(v)) return false;
        std::optional<Message> failure = validate(v);
        if (!failure) return true;
        tell(*failure);
    }
}

inline Outcome Refusal(const char* text, const char* caption) {
    Outcome out;
    out.messages.push_back({text, caption});
    return out;
}

}  // namespace korvel
