// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The undo history of one document: a bounded list of steps, each the difference
// between the model before and after one change, with a short label and the
// selections to show when the step is undone or redone. No inverse operations are
// needed: a step is the XOR of the two states over the bytes that differ, so the
// same delta applied to one state gives the other.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Database.h"

namespace korvel {

// What the four lists showed selected, and which tables they showed.
struct Selections {
    std::vector<int> satRows;
    std::vector<int> tpRows;
    std::vector<int> channelRows;
    std::vector<int> favRows;
    int curList = kListTv;  // the table the channel list shows
    int shownFav = 0;       // the favourite table the favourite list shows
    bool operator==(const Selections&) const = default;
};

// Handed back by undo and redo: the step's label and the selections to restore
// (those before the change after an undo, those after it after a redo).
struct HistoryMove {
    std::string label;
    Selections selections;
};

class UndoHistory {
public:
    static constexpr std::size_t kDefaultMaxSteps = 1000;
    static constexpr std::size_t kDefaultMaxBytes = 40'000'000;
    // Guaranteed room: this many steps of any size on the largest model fit in kDefaultMaxBytes.
    static constexpr std::size_t kMinSteps = 100;

    explicit UndoHistory(std::size_t maxSteps = kDefaultMaxSteps, std::size_t maxBytes = kDefaultMaxBytes);
    ~UndoHistory();
    UndoHistory(UndoHistory&&) noexcept;
    UndoHistory& operator=(UndoHistory&&) noexcept;

    // New or Open: no steps, and `current` is the clean state.
    void clear(const Database& current);

    // One change through the command path. Returns false and records nothing when
    // the two states are equal. Discards every step that could have been redone and,
    // beyond either limit, the oldest steps.
    bool record(std::string label, const Database& before, const Database& after, Selections selectionsBefore = {},
                Selections selectionsAfter = {});

    bool canUndo() const { return m_current > 0; }
    bool canRedo() const { return m_current < m_steps.size(); }
    // Label of the step undo or redo would apply; empty when there is none.
    std::string undoLabel() const;
    std::string redoLabel() const;

    // `db` must be the state this history last recorded, undid or redid to.
    // Nothing happens (nullopt) when there is no step to apply.
    std::optional<HistoryMove> undo(Database& db);
    std::optional<HistoryMove> redo(Database& db);

    // Save: `current` becomes the clean state.
    void markClean(const Database& current);
    // Whether the state last recorded, undone or redone to equals the clean state,
    // wherever that state came from (the document is modified exactly when not).
    bool isClean() const { return m_clean; }

    std::size_t stepCount() const { return m_steps.size(); }
    std::size_t undoCount() const { return m_current; }
    // Bytes held by the steps and the clean state.
    std::size_t memoryBytes() const;

private:
    struct Range {
        std::uint32_t offset;
        std::uint32_t length;
    };
    struct Step {
        std::string label;
        Selections before;
        Selections after;
        std::vector<Range> ranges;
        std::vector<std::uint8_t> delta;  // before XOR after over the ranges, back to back
        std::size_t bytes() const;
    };

    static void apply(const Step& step, Database& db);
    void dropOldest();
    bool equalsClean(const Database& db) const;

    std::size_t m_maxSteps;
    std::size_t m_maxBytes;
    std::deque<Step> m_steps;
    std::size_t m_current = 0;  // steps applied: m_steps[m_current - 1] is the one to undo
    std::size_t m_stepBytes = 0;
    std::unique_ptr<Database> m_cleanState;  // null: the empty model of a new history
    bool m_clean = true;
};

}  // namespace korvel
