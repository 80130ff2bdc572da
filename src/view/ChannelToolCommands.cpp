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

struct SortCommand {
    int id;
    const char* text;
    const char* label;
    ChannelSortKey key;
};

constexpr SortCommand kSortCommands[] = {
    {cmd::kChannelSortByName, "By Name", "Sort channels by name", ChannelSortKey::Name},
    {cmd::kChannelSortBySatellite, "By Satellite and Frequency", "Sort channels by satellite and frequency",
     ChannelSortKey::SatelliteFrequency},
    {cmd::kChannelSortByServiceId, "By Service ID", "Sort channels by service id", ChannelSortKey::ServiceId},
    {cmd::kChannelSortFreeFirst, "Free-to-Air First", "Sort channels free-to-air first",
     ChannelSortKey::FreeToAirFirst},
};

namespace lang = korvel::lang;

struct TidyCommand {
    int selectId;
    const char* selectText;
    int deleteId;
    const char* deleteText;
    const char* selectLabel;
    TidyKind kind;
    // The question for one channel and for more, and the note that there is none.
    lang::MessageId askOne, askMany, none;
};

constexpr TidyCommand kTidyCommands[] = {
    {cmd::kChannelSelectDuplicates, "Select Duplicates", cmd::kChannelDeleteDuplicates, "Delete Duplicates",
     "Select duplicate channels", TidyKind::Duplicates, lang::kMsgDeleteDuplicateOne, lang::kMsgDeleteDuplicateMany,
     lang::kMsgNoDuplicate},
    {cmd::kChannelSelectUnnamed, "Select Unnamed", cmd::kChannelDeleteUnnamed, "Delete Unnamed",
     "Select unnamed channels", TidyKind::Unnamed, lang::kMsgDeleteUnnamedOne, lang::kMsgDeleteUnnamedMany,
     lang::kMsgNoUnnamed},
    {cmd::kChannelSelectScrambled, "Select Scrambled", cmd::kChannelDeleteScrambled, "Delete Scrambled",
     "Select scrambled channels", TidyKind::Scrambled, lang::kMsgDeleteScrambledOne, lang::kMsgDeleteScrambledMany,
     lang::kMsgNoScrambled},
};

const QString kQndFilter = QString::fromLatin1(korvel::kQndFileFilter);

}  // namespace

ChannelToolCommands::ChannelToolCommands(CQuendroView& view) : QObject(&view), m_view(view) {
    CommandActions& commands = view.commands();
    m_sortMenu = new QMenu(QStringLiteral("Sort"), &view);
    m_sortMenu->setObjectName(QStringLiteral("sortMenu"));
    for (const SortCommand& c : kSortCommands) {
        QAction* a = commands.add(c.id, QString::fromLatin1(c.text));
        connect(a, &QAction::triggered, this, [this, key = c.key] { onChannelSort(key); });
        m_sortMenu->addAction(a);
    }

    m_tidyMenu = new QMenu(QStringLiteral("Tidy"), &view);
    m_tidyMenu->setObjectName(QStringLiteral("tidyMenu"));
    for (const TidyCommand& c : kTidyCommands) {
        QAction* select = commands.add(c.selectId, QString::fromLatin1(c.selectText));
        connect(select, &QAction::triggered, this, [this, kind = c.kind] { onChannelSelectTidy(kind); });
        QAction* remove = commands.add(c.deleteId, QString::fromLatin1(c.deleteText));
        connect(remove, &QAction::triggered, this, [this, kind = c.kind] { onChannelDeleteTidy(kind); });
        m_tidyMenu->addAction(select);
        m_tidyMenu->addAction(remove);
    }

    connect(commands.add(cmd::kChannelOrderLike, QStringLiteral("Order Like...")), &QAction::triggered, this,
            &ChannelToolCommands::onChannelOrderLike);
}

void ChannelToolCommands::onChannelSort(ChannelSortKey key) {
    const auto* c = std::find_if(std::begin(kSortCommands), std::end(kSortCommands),
                                 [key](const SortCommand& s) { return s.key == key; });
    m_view.execute(QString::fromLatin1(c->label), [this, key](korvel::Database& db) {
        return korvel::SortChannels(db, m_view.curList(), SelectedRows(*m_view.channelList()), key,
                                    m_view.document().charset());
    });
}

void ChannelToolCommands::onChannelSelectTidy(TidyKind kind) {
    const auto* c = std::find_if(std::begin(kTidyCommands), std::end(kTidyCommands),
                                 [kind](const TidyCommand& t) { return t.kind == kind; });
    m_view.execute(QString::fromLatin1(c->selectLabel),
                   [this, kind](korvel::Database& db) { return korvel::SelectTidyRows(db, m_view.curList(), kind); });
}

void ChannelToolCommands::onChannelDeleteTidy(TidyKind kind) {
    const auto* c = std::find_if(std::begin(kTidyCommands), std::end(kTidyCommands),
                                 [kind](const TidyCommand& t) { return t.kind == kind; });
    const int count = static_cast<int>(korvel::FindTidyRows(m_view.database(), m_view.curList(), kind).size());
    // The question without its mark: "Delete 12 duplicate channels".
    const QString question = QString::fromStdString(korvel::TidyQuestionText(kind, count));
    const korvel::LanguageTable& table = m_view.languageTable();
    const auto text = [&table](lang::MessageId id, int n) {
        return QString::fromStdString(korvel::MessageText(table, id, {std::to_string(n)}));
    };
    const QString caption = QString::fromLatin1(korvel::kAppTitle);
    m_view.execute(question.chopped(1), [&](korvel::Database& db) {
        if (count == 0) {
            m_view.prompt().showMessage(&m_view, text(c->none, 0), caption);
            return korvel::Outcome{};
        }
        QString ask = text(count == 1 ? c->askOne : c->askMany, count);
        if (const int moves = korvel::TidyFavMoves(db, m_view.curList(), kind); moves > 0)
            ask += QLatin1Char('\n') + text(moves == 1 ? lang::kMsgFavMoveOne : lang::kMsgFavMoveMany, moves);
        if (m_view.prompt().askYesNo(&m_view, ask, caption) != UserPrompt::Answer::Yes) return korvel::Outcome{};
        return korvel::DeleteTidyRows(db, m_view.curList(), kind);
    });
}

void ChannelToolCommands::onChannelOrderLike() {
    const QString path = m_view.prompt().openFileName(&m_view, QStringLiteral("Order Like"), kQndFilter);
    if (path.isEmpty()) return;
    const QString label = QStringLiteral("Order channels like %1").arg(QFileInfo(path).fileName());
    m_view.execute(label, [this, path](korvel::Database& db) {
        const korvel::QndLoadResult reference = korvel::LoadQndFile(FileNameBytes(path));
        if (!reference.ok) {
            korvel::Outcome failed;
            failed.messages.push_back({reference.error, korvel::kAppTitle});
            return failed;
        }
        return korvel::ApplyReferenceOrder(db, m_view.curList(), SelectedRows(*m_view.channelList()),
                                           *reference.database, m_view.document().charset())
            .outcome;
    });
}
