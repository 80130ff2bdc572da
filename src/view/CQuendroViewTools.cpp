// The channel list tools: sort, tidy and order like another file, each one command
// on the shown list (TV or radio) through execute().
#include <algorithm>
#include <iterator>

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "core/QndFile.h"
#include "core/tools/ChannelSort.h"
#include "core/tools/ChannelTidy.h"
#include "core/tools/ReferenceOrder.h"
#include "dialogs/UserPrompt.h"
#include "view/CQuendroView.h"
#include "view/CommandActions.h"
#include "core/AppInfo.h"
#include "core/CommandIds.h"

namespace {

using korvel::ChannelSortKey;
using korvel::TidyKind;

// Builds the sort and tidy menus from two constant tables and runs their commands. Each table row
// ties command ids and menu texts to a sort key or tidy kind; setupTools turns the rows into
// actions, and a triggered action passes its key or kind to a handler, which may look the row up
// again for its command label. The handlers work through execute() on the list m_nCurList.
// setupTools needs m_pCommands and m_ChannelMenu to exist already.
struct SortCommand {
    int id;
    const char* text;
    const char* label;
    ChannelSortKey key;
};

// Each sort key needs a row here, because OnChannelSort uses the row it finds without a fallback.
// The order of the rows is the order in the menu.
constexpr SortCommand kSortCommands[] = {
    {cmd::kChannelSortByName, "By Name", "Sort channels by name", ChannelSortKey::Name},
    {cmd::kChannelSortBySatellite, "By Satellite and Frequency", "Sort channels by satellite and frequency",
     ChannelSortKey::SatelliteFrequency},
    {cmd::kChannelSortByServiceId, "By Service ID", "Sort channels by service id", ChannelSortKey::ServiceId},
    {cmd::kChannelSortFreeFirst, "Free-to-Air First", "Sort channels free-to-air first",
     ChannelSortKey::FreeToAirFirst},
};

// One row yields two actions that share a kind. Only selecting has a fixed command label; the
// label for deleting is built when the command runs, as it contains the count.
struct TidyCommand {
    int selectId;
    const char* selectText;
    int deleteId;
    const char* deleteText;
    const char* selectLabel;
    TidyKind kind;
};

// OnChannelSelectTidy relies on finding a row for its kind, so a new kind needs an entry here
// before it can be selected.
constexpr TidyCommand kTidyCommands[] = {
    {cmd::kChannelSelectDuplicates, "Select Duplicates", cmd::kChannelDeleteDuplicates, "Delete Duplicates",
     "Select duplicate channels", TidyKind::Duplicates},
    {cmd::kChannelSelectUnnamed, "Select Unnamed", cmd::kChannelDeleteUnnamed, "Delete Unnamed",
     "Select unnamed channels", TidyKind::Unnamed},
    {cmd::kChannelSelectScrambled, "Select Scrambled", cmd::kChannelDeleteScrambled, "Delete Scrambled",
     "Select scrambled channels", TidyKind::Scrambled},
};

const QString kQndFilter = QString::fromLatin1(korvel::kQndFileFilter);

}  // namespace

void CQuendroView::setupTools() {
    m_SortMenu = new QMenu(QStringLiteral("Sort"), this);
    m_SortMenu->setObjectName(QStringLiteral("sortMenu"));
    for (const SortCommand& c : kSortCommands) {
        QAction* a = m_pCommands->add(c.id, QString::fromLatin1(c.text));
        // The key is copied into the lambda, which outlives this pass of the loop.
        connect(a, &QAction::triggered, this, [this, key = c.key] { OnChannelSort(key); });
        m_SortMenu->addAction(a);
    }

    m_TidyMenu = new QMenu(QStringLiteral("Tidy"), this);
    m_TidyMenu->setObjectName(QStringLiteral("tidyMenu"));
    for (const TidyCommand& c : kTidyCommands) {
        QAction* select = m_pCommands->add(c.selectId, QString::fromLatin1(c.selectText));
        connect(select, &QAction::triggered, this, [this, kind = c.kind] { OnChannelSelectTidy(kind); });
        QAction* remove = m_pCommands->add(c.deleteId, QString::fromLatin1(c.deleteText));
        connect(remove, &QAction::triggered, this, [this, kind = c.kind] { OnChannelDeleteTidy(kind); });
        m_TidyMenu->addAction(select);
        m_TidyMenu->addAction(remove);
    }

    connect(m_pCommands->add(cmd::kChannelOrderLike, QStringLiteral("Order Like...")), &QAction::triggered, this,
            &CQuendroView::OnChannelOrderLike);

    // After every item the channel list's menu already has, so none moves.
    m_ChannelMenu->addSeparator();
    m_ChannelMenu->addMenu(m_SortMenu);
}

void CQuendroView::OnChannelSort(ChannelSortKey key) {
    // The key leads back to its table row: ServiceId, for example, gives the label "Sort channels
    // by service id".
    const auto* c = std::find_if(std::begin(kSortCommands), std::end(kSortCommands),
                                 [key](const SortCommand& s) { return s.key == key; });
    execute(QString::fromLatin1(c->label), [this, key](korvel::Database& db) {
        return korvel::SortChannels(db, m_nCurList, selectedChannelRows(), key);
    });
}

void CQuendroView::OnChannelSelectTidy(TidyKind kind) {
    const auto* c = std::find_if(std::begin(kTidyCommands), std::end(kTidyCommands),
                                 [kind](const TidyCommand& t) { return t.kind == kind; });
    execute(QString::fromLatin1(c->selectLabel),
            [this, kind](korvel::Database& db) { return korvel::SelectTidyRows(db, m_nCurList, kind); });
}

void CQuendroView::OnChannelDeleteTidy(TidyKind kind) {
    // Counted ahead of the command because both its label and the question need the number. The
    // deletion itself receives the kind, not these rows.
    const int count = static_cast<int>(korvel::FindTidyRows(database(), m_nCurList, kind).size());
    // The question without its mark: "Delete 12 duplicate channels".
    const QString question = QString::fromStdString(korvel::TidyQuestionText(kind, count));
    // chopped(1) removes exactly one character, so the question text has to end in a
    // single-character mark.
    execute(question.chopped(1), [this, kind, count, question](korvel::Database& db) {
        korvel::Outcome nothing;
        // Tested before the question is asked, so that the user is told there is nothing to delete
        // and never has to confirm a deletion of 0 channels.
        if (count == 0) {
            nothing.messages.push_back({korvel::TidyNothingText(kind), korvel::kAppTitle});
            return nothing;
        }
        // Any answer other than Yes returns the still empty Outcome, and DeleteTidyRows is not
        // reached.
        if (m_Prompt.askYesNo(this, question, QString::fromLatin1(korvel::kAppTitle)) != UserPrompt::Answer::Yes)
            return nothing;
        return korvel::DeleteTidyRows(db, m_nCurList, kind);
    });
}

void CQuendroView::OnChannelOrderLike() {
    // The file is chosen before execute(), since its name is part of the label: "/lists/home.qnd"
    // gives "Order channels like home.qnd". Cancelling therefore starts no command at all.
    const QString path = m_Prompt.openFileName(this, QStringLiteral("Order Like"), kQndFilter);
    if (path.isEmpty()) return;
    execute(QStringLiteral("Order channels like %1").arg(QFileInfo(path).fileName()), [this, path](korvel::Database& db) {
        const korvel::QndLoadResult reference = korvel::LoadQndFile(path.toStdString());
        // A file that fails to load ends here with its error as the message. The database of the
        // result is dereferenced only after this test.
        if (!reference.ok) {
            korvel::Outcome failed;
            failed.messages.push_back({reference.error, korvel::kAppTitle});
            return failed;
        }
        return korvel::ApplyReferenceOrder(db, m_nCurList, selectedChannelRows(), *reference.database).outcome;
    });
}
