// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/UndoHistory.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace korvel {

// Keeps a bounded undo history in which a step is the XOR of the model's bytes before and after a
// change. record finds the changed blocks, cuts off the steps that could be redone, appends the
// new one and drops old ones beyond the limits; undo and redo move m_current along the deque and
// apply the same delta. All three then compare the model with the clean copy and cache the answer
// in m_clean. Working on raw bytes is what requires a trivially copyable Database.
static_assert(std::is_trivially_copyable_v<Database>, "steps are byte differences of the model");

namespace {

// Differences are searched block by block; a block is small enough that a one-field
// edit costs little and large enough that comparing the whole model stays fast.
constexpr std::size_t kBlock = 64;

const std::uint8_t* BytesOf(const Database& db) { return reinterpret_cast<const std::uint8_t*>(&db); }
std::uint8_t* BytesOf(Database& db) { return reinterpret_cast<std::uint8_t*>(&db); }

// Capacity and not size, because the limit is on memory held.
std::size_t VectorBytes(const std::vector<int>& v) { return v.capacity() * sizeof(int); }

std::size_t SelectionBytes(const Selections& s) {
    return VectorBytes(s.satRows) + VectorBytes(s.tpRows) + VectorBytes(s.channelRows) + VectorBytes(s.favRows);
}

// out[i] = a[i] ^ b[i], eight bytes at a time where it can.
void XorBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::uint64_t y;
        // memcpy lets the words lie at any address. Both are read before out is written, so apply
        // can pass the same buffer as out and a.
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        x ^= y;
        std::memcpy(out + i, &x, 8);
    }
    for (; i < n; ++i) out[i] = a[i] ^ b[i];
}

}  // namespace

std::size_t UndoHistory::Step::bytes() const {
    return sizeof(Step) + label.capacity() + SelectionBytes(before) + SelectionBytes(after) +
           ranges.capacity() * sizeof(Range) + delta.capacity();
}

// A limit of 0 is raised to 1, so the latest change can be undone.
UndoHistory::UndoHistory(std::size_t maxSteps, std::size_t maxBytes)
    : m_maxSteps(std::max<std::size_t>(maxSteps, 1)), m_maxBytes(maxBytes) {}

UndoHistory::~UndoHistory() = default;
UndoHistory::UndoHistory(UndoHistory&&) noexcept = default;
UndoHistory& UndoHistory::operator=(UndoHistory&&) noexcept = default;

void UndoHistory::clear(const Database& current) {
    m_steps.clear();
    m_current = 0;
    m_stepBytes = 0;
    if (!m_cleanState) m_cleanState = std::make_unique<Database>();
    // A byte copy, padding included, because equalsClean compares with memcmp.
    std::memcpy(static_cast<void*>(m_cleanState.get()), &current, sizeof(Database));
    m_clean = true;
}

bool UndoHistory::record(std::string label, const Database& before, const Database& after,
                         Selections selectionsBefore, Selections selectionsAfter) {
    const std::uint8_t* a = BytesOf(before);
    const std::uint8_t* b = BytesOf(after);
    Step step;
    std::size_t changed = 0;
    for (std::size_t at = 0; at < sizeof(Database); at += kBlock) {
        const std::size_t n = std::min(kBlock, sizeof(Database) - at);
        if (std::memcmp(a + at, b + at, n) == 0) continue;
        // Neighbouring changed blocks grow into one range: blocks at 128 and 192 give offset 128,
        // length 128.
        if (!step.ranges.empty() && step.ranges.back().offset + step.ranges.back().length == at)
            step.ranges.back().length += static_cast<std::uint32_t>(n);
        else
            step.ranges.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(n)});
        changed += n;
    }
    // Leaving here, before the redo branch is cut, keeps the steps that could be redone.
    if (step.ranges.empty()) return false;

    step.ranges.shrink_to_fit();
    step.delta.resize(changed);
    std::uint8_t* out = step.delta.data();
    for (const Range& r : step.ranges) {
        XorBytes(out, a + r.offset, b + r.offset, r.length);
        out += r.length;
    }
    step.label = std::move(label);
    step.before = std::move(selectionsBefore);
    step.after = std::move(selectionsAfter);

    // A new change ends the branch that could have been redone.
    while (m_steps.size() > m_current) {
        m_stepBytes -= m_steps.back().bytes();
        m_steps.pop_back();
    }
    // Counted before the move empties the step; dropping the step later subtracts the same sum.
    m_stepBytes += step.bytes();
    m_steps.push_back(std::move(step));
    ++m_current;
    while (m_steps.size() > 1 && (m_steps.size() > m_maxSteps || memoryBytes() > m_maxBytes)) dropOldest();
    m_clean = equalsClean(after);
    return true;
}

// Lowering m_current along with the deque keeps it on the same step. record stops calling this at
// one step, so the newest survives even when it alone exceeds m_maxBytes.
void UndoHistory::dropOldest() {
    m_stepBytes -= m_steps.front().bytes();
    m_steps.pop_front();
    if (m_current > 0) --m_current;
}

std::string UndoHistory::undoLabel() const { return canUndo() ? m_steps[m_current - 1].label : std::string(); }

std::string UndoHistory::redoLabel() const { return canRedo() ? m_steps[m_current].label : std::string(); }

// XOR works both ways: a byte 5 before and 3 after gives the delta 6, and 5 ^ 6 = 3 while 3 ^ 6 =
// 5.
void UndoHistory::apply(const Step& step, Database& db) {
    std::uint8_t* bytes = BytesOf(db);
    const std::uint8_t* in = step.delta.data();
    for (const Range& r : step.ranges) {
        XorBytes(bytes + r.offset, bytes + r.offset, in, r.length);
        in += r.length;
    }
}

std::optional<HistoryMove> UndoHistory::undo(Database& db) {
    if (!canUndo()) return std::nullopt;
    const Step& step = m_steps[--m_current];
    apply(step, db);
    m_clean = equalsClean(db);
    // Label and selections are copied, since the step stays in the deque for redo.
    return HistoryMove{step.label, step.before};
}

std::optional<HistoryMove> UndoHistory::redo(Database& db) {
    if (!canRedo()) return std::nullopt;
    // With two of three steps applied, m_steps[2] is redone and m_current becomes 3.
    const Step& step = m_steps[m_current++];
    apply(step, db);
    m_clean = equalsClean(db);
    return HistoryMove{step.label, step.after};
}

void UndoHistory::markClean(const Database& current) {
    if (!m_cleanState) m_cleanState = std::make_unique<Database>();
    std::memcpy(static_cast<void*>(m_cleanState.get()), &current, sizeof(Database));
    m_clean = true;
}

bool UndoHistory::equalsClean(const Database& db) const {
    return m_cleanState && std::memcmp(m_cleanState.get(), &db, sizeof(Database)) == 0;
}

std::size_t UndoHistory::memoryBytes() const {
    // The clean copy counts too, so it takes its size from the room m_maxBytes leaves for steps.
    return sizeof(*this) + m_stepBytes + (m_cleanState ? sizeof(Database) : 0);
}

}  // namespace korvel
