// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ChannelToolCommands.h"

#include <algorithm>
#include <iterator>

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "core/QndFile.h"
#include "core/lang/LanguageSlots.h"
#include "core/tools/ChannelSort.h"
#include "core/tools/ChannelTidy.h"
#include "core/tools/ReferenceOrder.h"
#include "dialogs/UserPrompt.h"
#include "document/CQuendroDoc.h"
#include "document/FileNames.h"
#include "view/CQuendroView.h"
#include "view/CommandActions.h"
#include "core/AppInfo.h"
#include "core/CommandIds.h"

namespace {

using korvel::ChannelSortKey;
using korvel::TidyKind;

using korvel::StepText;

// Runs the sort, tidy and order-by-reference commands of the channel list. Two constant tables
// drive the constructor, which makes one action for a sort row and a select and delete pair for a
// tidy row; the action carries its key or kind into a shared handler. The handler finds the table
// row again for its labels, then gives the view's execute() a lambda that calls the core function
// on the shown list and returns its Outcome. Selection, character set and language are asked of
// the view when a command runs.
struct SortCommand {
    int id;
    const char* text;
    StepText step;
    ChannelSortKey key;
};

// The constructor makes actions only from these rows, so a key that arrives from the menu has its
// row here. onChannelSort() relies on that and uses the row it finds without testing for the end.
// The order here is also the order in the menu.
constexpr SortCommand kSortCommands[] = {
    {cmd::kChannelSortByName, "By Name", StepText::SortByName, ChannelSortKey::Name},
    {cmd::kChannelSortBySatellite, "By Satellite and Frequency", StepText::SortBySatellite,
     ChannelSortKey::SatelliteFrequency},
    {cmd::kChannelSortByServiceId, "By Service ID", StepText::SortByServiceId, ChannelSortKey::ServiceId},
    {cmd::kChannelSortFreeFirst, "Free-to-Air First", StepText::SortFreeFirst, ChannelSortKey::FreeToAirFirst},
};

namespace lang = korvel::lang;

// One row feeds both commands of a kind. The select step takes its label from selectLabel as it
// stands, while the delete step's label is made from stepOne or stepMany with the language table.
struct TidyCommand {
    int selectId;
    const char* selectText;
    int deleteId;
    const char* deleteText;
    const char* selectLabel;
    TidyKind kind;
    // The question for one channel and for more, and the note that there is none.
    lang::MessageId askOne, askMany, none;
    // The delete's undo step for one channel and for more.
    StepText stepOne, stepMany;
};

// Keep one row for each kind: both tidy handlers look the row up by kind alone and take the first
// that fits.
constexpr TidyCommand kTidyCommands[] = {
    {cmd::kChannelSelectDuplicates, "Select Duplicates", cmd::kChannelDeleteDuplicates, "Delete Duplicates",
     "Select duplicate channels", TidyKind::Duplicates, lang::kMsgDeleteDuplicateOne, lang::kMsgDeleteDuplicateMany,
     lang::kMsgNoDuplicate, StepText::DeleteDuplicate, StepText::DeleteDuplicates},
    {cmd::kChannelSelectUnnamed, "Select Unnamed", cmd::kChannelDeleteUnnamed, "Delete Unnamed",
     "Select unnamed channels", TidyKind::Unnamed, lang::kMsgDeleteUnnamedOne, lang::kMsgDeleteUnnamedMany,
     lang::kMsgNoUnnamed, StepText::DeleteUnnamed, StepText::DeleteUnnamedMany},
    {cmd::kChannelSelectScrambled, "Select Scrambled", cmd::kChannelDeleteScrambled, "Delete Scrambled",
     "Select scrambled channels", TidyKind::Scrambled, lang::kMsgDeleteScrambledOne, lang::kMsgDeleteScrambledMany,
     lang::kMsgNoScrambled, StepText::DeleteScrambled, StepText::DeleteScrambledMany},
};

const QString kQndFilter = QString::fromLatin1(korvel::kQndFileFilter);

}  // namespace

ChannelToolCommands::ChannelToolCommands(CQuendroView& view) : QObject(&view), m_view(view) {
    CommandActions& commands = view.commands();
    m_sortMenu = new QMenu(QStringLiteral("Sort"), &view);
    m_sortMenu->setObjectName(QStringLiteral("sortMenu"));
    for (const SortCommand& c : kSortCommands) {
        QAction* a = commands.add(c.id, QString::fromLatin1(c.text));
        // The key is copied into the lambda, since the loop's c no longer exists when the action
        // fires.
        connect(a, &QAction::triggered, this, [this, key = c.key] { onChannelSort(key); });
        m_sortMenu->addAction(a);
    }

    m_tidyMenu = new QMenu(QStringLiteral("Tidy"), &view);
    m_tidyMenu->setObjectName(QStringLiteral("tidyMenu"));
    // Select and Delete of one kind stay next to each other, so the three rows give six entries in
    // table order.
    for (const TidyCommand& c : kTidyCommands) {
        QAction* select = commands.add(c.selectId, QString::fromLatin1(c.selectText));
        connect(select, &QAction::triggered, this, [this, kind = c.kind] { onChannelSelectTidy(kind); });
        QAction* remove = commands.add(c.deleteId, QString::fromLatin1(c.deleteText));
        connect(remove, &QAction::triggered, this, [this, kind = c.kind] { onChannelDeleteTidy(kind); });
        m_tidyMenu->addAction(select);
        m_tidyMenu->addAction(remove);
    }

    // This action goes into the view's table only; neither of the two menus built above gets it.
    connect(commands.add(cmd::kChannelOrderLike, QStringLiteral("Order Like...")), &QAction::triggered, this,
            &ChannelToolCommands::onChannelOrderLike);
}

void ChannelToolCommands::onChannelSort(ChannelSortKey key) {
    const auto* c = std::find_if(std::begin(kSortCommands), std::end(kSortCommands),
                                 [key](const SortCommand& s) { return s.key == key; });
    // The selection is read inside the lambda, when the step runs. The character set goes along
    // because it decides how the names read.
    m_view.execute(StepLabel(m_view.languageTable(), c->step), [this, key](korvel::Database& db) {
        return korvel::SortChannels(db, m_view.curList(), SelectedRows(*m_view.channelList()), key,
                                    m_view.document().charset());
    });
}

void ChannelToolCommands::onChannelSelectTidy(TidyKind kind) {
    const auto* c = std::find_if(std::begin(kTidyCommands), std::end(kTidyCommands),
                                 [kind](const TidyCommand& t) { return t.kind == kind; });
    // The lambda captures locals by reference, which holds only as long as execute() runs it
    // before returning.
    m_view.execute(QString::fromLatin1(c->selectLabel), [&](korvel::Database& db) {
        // A message is swapped only when both its text and its title equal the core's note for
        // this kind; other messages pass through unchanged.
        korvel::Outcome outcome = korvel::SelectTidyRows(db, m_view.curList(), kind);
        // The note that there is none, in the language, in place of the core's English one.
        for (korvel::Message& m : outcome.messages)
            if (m == korvel::Message{korvel::TidyNothingText(kind), korvel::kAppTitle})
                m.text = korvel::MessageText(m_view.languageTable(), c->none);
        return outcome;
    });
}

void ChannelToolCommands::onChannelDeleteTidy(TidyKind kind) {
    const auto* c = std::find_if(std::begin(kTidyCommands), std::end(kTidyCommands),
                                 [kind](const TidyCommand& t) { return t.kind == kind; });
    // Counted ahead of execute(), because the step's label is an argument and its wording depends
    // on the number: 1 leads to stepOne, 3 to stepMany.
    const int count = static_cast<int>(korvel::FindTidyRows(m_view.database(), m_view.curList(), kind).size());
    const korvel::LanguageTable& table = m_view.languageTable();
    // Puts n into the message as its one argument, so the same helper serves the questions, the
    // empty note and the favourites line.
    const auto text = [&table](lang::MessageId id, int n) {
        return QString::fromStdString(korvel::MessageText(table, id, {std::to_string(n)}));
    };
    const QString caption = QString::fromLatin1(korvel::kAppTitle);
    m_view.execute(StepLabel(table, static_cast<std::size_t>(count), c->stepOne, c->stepMany), [&](korvel::Database& db) {
        // With nothing to delete the user gets the note and no question, and the empty Outcome
        // leaves the list as it was.
        if (count == 0) {
            m_view.prompt().showMessage(&m_view, text(c->none, 0), caption);
            return korvel::Outcome{};
        }
        QString ask = text(count == 1 ? c->askOne : c->askMany, count);
        // A second line is added only when favourites would move. With 3 channels to delete and 1
        // favourite move, the question is askMany with 3, then a line break and kMsgFavMoveOne
        // with 1.
        if (const int moves = korvel::TidyFavMoves(db, m_view.curList(), kind); moves > 0)
            ask += QLatin1Char('\n') + text(moves == 1 ? lang::kMsgFavMoveOne : lang::kMsgFavMoveMany, moves);
        if (m_view.prompt().askYesNo(&m_view, ask, caption) != UserPrompt::Answer::Yes) return korvel::Outcome{};
        // The core is given the kind, not the rows counted above, and finds them itself. The
        // number in the question is therefore right only while the list stays unchanged between
        // the count and this call.
        return korvel::DeleteTidyRows(db, m_view.curList(), kind);
    });
}

void ChannelToolCommands::onChannelOrderLike() {
    // The menu item's text in the language, without its mnemonic and ellipsis.
    const QString caption = m_view.action(cmd::kChannelOrderLike)->iconText();
    // An empty path means that no file was chosen; returning before execute() means no step is
    // started.
    const QString path = m_view.prompt().openFileName(&m_view, caption, kQndFilter);
    if (path.isEmpty()) return;
    // Only the file name enters the label: a path ending in "lists/home.qnd" gives "home.qnd".
    const QString label =
        StepLabel(m_view.languageTable(), StepText::OrderLike, {QFileInfo(path).fileName().toStdString()});
    m_view.execute(label, [&](korvel::Database& db) {
        const korvel::QndLoadResult reference = korvel::LoadQndFile(FileNameBytes(path));
        if (!reference.ok) {
            // A file that cannot be loaded ends the step here with its error as the only message,
            // before reference.database is touched.
            korvel::Outcome failed;
            failed.messages.push_back(
                {FileErrorMessage(reference.error, m_view.languageTable()).toStdString(), korvel::kAppTitle});
            return failed;
        }
        korvel::ReferenceOrderResult result = korvel::ApplyReferenceOrder(
            db, m_view.curList(), SelectedRows(*m_view.channelList()), *reference.database, m_view.document().charset());
        // The summary in the language, in place of the core's English one.
        const int rest = result.count - result.matched;
        // The English summary is rebuilt from the same two counts so that it can be recognised
        // among the messages. With 12 of 15 matched, rest is 3 and OrderMatchedRest gets 12, 15
        // and 3; with 15 of 15, rest is 0 and OrderMatched is used.
        const korvel::Message english{korvel::ReferenceSummaryText(result.matched, result.count), korvel::kAppTitle};
        for (korvel::Message& m : result.outcome.messages)
            if (m == english)
                m.text = korvel::NoticeTextIn(
                    m_view.languageTable(),
                    rest > 0 ? korvel::NoticeText::OrderMatchedRest : korvel::NoticeText::OrderMatched,
                    {std::to_string(result.matched), std::to_string(result.count), std::to_string(rest)});
        return result.outcome;
    });
}
