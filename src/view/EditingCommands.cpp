#include "view/EditingCommands.h"

#include <QAction>

#include "core/editing/Channels.h"
#include "core/editing/Favourites.h"
#include "core/editing/Satellites.h"
#include "core/editing/Transponders.h"
#include "dialogs/ChEditDlg.h"
#include "dialogs/SatEditDlg.h"
#include "dialogs/TpEditDlg.h"
#include "dialogs/UserPrompt.h"
#include "view/CQuendroView.h"
#include "view/CommandActions.h"
#include "core/CommandIds.h"
#include "view/Latin1Text.h"

namespace {

// The transponder and channel-add commands act on the satellite whose transponders
// the list shows, which is not the first selected one while several are selected.
std::vector<int> ShownSatRows(const TpListModel& tpModel) {
    const int row = tpModel.satellite();
    return row < 0 ? std::vector<int>{} : std::vector<int>{row};
}

korvel::TellMessage Teller(UserPrompt& prompt, QWidget* parent) {
    return [&prompt, parent](const korvel::Message& m) {
        prompt.showMessage(parent, Latin1QString(m.text), Latin1QString(m.caption));
    };
}

}  // namespace

EditingCommands::EditingCommands(CQuendroView& view) : QObject(&view), m_View(view) {
    using E = EditingCommands;
    view.commands().add<E>(this, {
        {cmd::kSatAdd, "Add", &E::OnSatAdd},
        {cmd::kSatEdit, "Edit", &E::OnSatEdit},
        {cmd::kSatDelete, "Delete", &E::OnSatDelete},
        {cmd::kTpAdd, "Add", &E::OnTpAdd},
        {cmd::kTpEdit, "Edit", &E::OnTpEdit},
        {cmd::kTpDelete, "Delete", &E::OnTpDelete},
        {cmd::kChannelAdd, "Add", &E::OnChannelAdd},
        {cmd::kChannelEdit, "Edit", &E::OnChannelEdit},
        {cmd::kChannelDelete, "Delete", &E::OnChannelDelete},
        {cmd::kCtxSatAdd, "Add", &E::OnSatAdd},
        {cmd::kCtxSatEdit, "Edit", &E::OnSatEdit},
        {cmd::kCtxSatDelete, "Delete", &E::OnSatDelete},
        {cmd::kCtxTpAdd, "Add", &E::OnTpAdd},
        {cmd::kCtxTpEdit, "Edit", &E::OnTpEdit},
        {cmd::kCtxTpDelete, "Delete", &E::OnTpDelete},
        {cmd::kCtxChannelAdd, "Add", &E::OnChannelAdd},
        {cmd::kCtxChannelEdit, "Edit", &E::OnChannelEdit},
        {cmd::kCtxChannelDelete, "Delete", &E::OnChannelDelete},
        {cmd::kCtxFavDelete, "Delete", &E::OnFavDelete},
    });
    for (int n = 0; n < korvel::kFavLists; ++n) {
        connect(view.commands().add(cmd::kCtxAddToFav1 + n, QStringLiteral("FAV %1").arg(n + 1)), &QAction::triggered,
                this, [this, n] { OnAddSelectionToFav(n); });
    }
}

void EditingCommands::OnSatAdd() {
    m_View.execute(QStringLiteral("Add satellite"), [this](korvel::Database& db) {
        CSatEditDlg dialog(m_View.prompt(), &m_View);
        dialog.setLanguage(m_View.languageTable());
        return korvel::AddSatellite(
            db, SelectedRows(*m_View.satList()), [&](korvel::SatEditValues& v) { return dialog.run(v); },
            Teller(m_View.prompt(), &m_View));
    });
}

void EditingCommands::OnSatEdit() {
    m_View.execute(QStringLiteral("Edit satellite"), [this](korvel::Database& db) {
        CSatEditDlg dialog(m_View.prompt(), &m_View);
        dialog.setLanguage(m_View.languageTable());
        const std::vector<int> tpRows = SelectedRows(*m_View.tpList());
        korvel::Outcome outcome = korvel::EditSatellite(
            db, SelectedRows(*m_View.satList()), [&](korvel::SatEditValues& v) { return dialog.run(v); },
            Teller(m_View.prompt(), &m_View));
        // Only the satellite's row is rewritten: the transponder list keeps its selection.
        if (outcome.satListChanged && !outcome.tpSelection) outcome.tpSelection = tpRows;
        return outcome;
    });
}

void EditingCommands::OnSatDelete() {
    m_View.execute(QStringLiteral("Delete satellite"), [this](korvel::Database& db) {
        return korvel::DeleteSatellite(db, SelectedRows(*m_View.satList()));
    });
}

void EditingCommands::OnTpAdd() {
    m_View.execute(QStringLiteral("Add transponder"), [this](korvel::Database& db) {
        CTpEditDlg dialog(m_View.prompt(), &m_View);
        dialog.setLanguage(m_View.languageTable());
        return korvel::AddTransponder(
            db, ShownSatRows(m_View.tpModel()), SelectedRows(*m_View.tpList()),
            [&](korvel::TpEditValues& v) { return dialog.run(v); }, Teller(m_View.prompt(), &m_View));
    });
}

void EditingCommands::OnTpEdit() {
    m_View.execute(QStringLiteral("Edit transponder"), [this](korvel::Database& db) {
        CTpEditDlg dialog(m_View.prompt(), &m_View);
        dialog.setLanguage(m_View.languageTable());
        return korvel::EditTransponder(
            db, ShownSatRows(m_View.tpModel()), SelectedRows(*m_View.tpList()),
            [&](korvel::TpEditValues& v) { return dialog.run(v); }, Teller(m_View.prompt(), &m_View));
    });
}

void EditingCommands::OnTpDelete() {
    const std::vector<int> rows = SelectedRows(*m_View.tpList());
    m_View.execute(StepLabel("Delete", rows.size(), "transponder", "transponders"), [this, &rows](korvel::Database& db) {
        return korvel::DeleteTransponders(db, ShownSatRows(m_View.tpModel()), rows);
    });
}

void EditingCommands::OnChannelAdd() {
    m_View.execute(QStringLiteral("Add channel"), [this](korvel::Database& db) {
        return korvel::AddChannel(
            db, ShownSatRows(m_View.tpModel()), SelectedRows(*m_View.tpList()), m_View.curList(),
            SelectedRows(*m_View.channelList()), m_ChEditValues,
            [this](korvel::ChEditValues& v) { return m_View.chEditDlg().run(v); }, Teller(m_View.prompt(), &m_View));
    });
}

// The dialog edits the first selected channel alone, however many rows are selected.
void EditingCommands::OnChannelEdit() {
    m_View.execute(QStringLiteral("Edit channel"), [this](korvel::Database& db) {
        return korvel::EditChannel(
            db, m_View.curList(), SelectedRows(*m_View.channelList()), m_ChEditValues,
            [this](korvel::ChEditValues& v) { return m_View.chEditDlg().run(v); }, Teller(m_View.prompt(), &m_View));
    });
}

void EditingCommands::OnChannelDelete() {
    const std::vector<int> rows = SelectedRows(*m_View.channelList());
    m_View.execute(StepLabel("Delete", rows.size(), "channel", "channels"), [this, &rows](korvel::Database& db) {
        return korvel::DeleteChannels(db, m_View.curList(), rows);
    });
}

void EditingCommands::OnAddSelectionToFav(int table) {
    m_View.execute(QStringLiteral("Add to favourite list"), [this, table](korvel::Database& db) {
        return korvel::AddSelectionToFav(db, table, m_View.curList(), SelectedRows(*m_View.channelList()));
    });
}

void EditingCommands::OnFavDelete() {
    m_View.execute(QStringLiteral("Delete from favourite list"), [this](korvel::Database& db) {
        return korvel::DeleteSelectedFavEntries(db, m_View.shownFav(), SelectedRows(*m_View.favList()));
    });
}
