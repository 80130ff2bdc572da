// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/EditingCommands.h"

#include <QAction>

#include "core/CommandIds.h"
#include "core/editing/Channels.h"
#include "core/editing/Favourites.h"
#include "core/editing/Satellites.h"
#include "core/editing/Transponders.h"
#include "core/import/TransponderImport.h"
#include "core/lang/LanguageSlots.h"
#include "dialogs/ChEditDlg.h"
#include "dialogs/SatEditDlg.h"
#include "dialogs/TpEditDlg.h"
#include "dialogs/TpImportDlg.h"
#include "dialogs/UserPrompt.h"
#include "view/CQuendroView.h"
#include "view/CommandActions.h"
#include "document/CQuendroDoc.h"

namespace {

// The transponder and channel-add commands act on the satellite whose transponders
// the list shows, which is not the first selected one while several are selected.
std::vector<int> ShownSatRows(const TpListModel& tpModel) {
    // The model gives a negative number when no satellite is shown; that becomes an empty list, so
    // the core is handed no satellite at all rather than row -1. Satellite 3 becomes {3}, and -1
    // becomes {}.
    const int row = tpModel.satellite();
    return row < 0 ? std::vector<int>{} : std::vector<int>{row};
}

// The returned function holds a reference to the prompt and the bare parent pointer, so it may be
// called only while both exist. The handlers below pass it straight into a core call and keep no
// copy.
korvel::TellMessage Teller(UserPrompt& prompt, QWidget* parent) {
    return [&prompt, parent](const korvel::Message& m) {
        prompt.showMessage(parent, QString::fromStdString(m.text), QString::fromStdString(m.caption));
    };
}

}  // namespace

// The view is the QObject parent and so deletes this object; m_view is a plain reference and
// relies on that.
EditingCommands::EditingCommands(CQuendroView& view) : QObject(&view), m_view(view) {
    using E = EditingCommands;
    // A menu command and its context-menu twin have separate ids but name the same handler, so a
    // change to a handler reaches both. The import has only a menu id here, and deleting a
    // favourite only a context-menu id.
    view.commands().add<E>(this, {
        {cmd::kSatAdd, "Add", &E::onSatAdd},
        {cmd::kSatEdit, "Edit", &E::onSatEdit},
        {cmd::kSatDelete, "Delete", &E::onSatDelete},
        {cmd::kSatImportTransponders, "Import Transponders...", &E::onSatImportTransponders},
        {cmd::kTpAdd, "Add", &E::onTpAdd},
        {cmd::kTpEdit, "Edit", &E::onTpEdit},
        {cmd::kTpDelete, "Delete", &E::onTpDelete},
        {cmd::kChannelAdd, "Add", &E::onChannelAdd},
        {cmd::kChannelEdit, "Edit", &E::onChannelEdit},
        {cmd::kChannelDelete, "Delete", &E::onChannelDelete},
        {cmd::kCtxSatAdd, "Add", &E::onSatAdd},
        {cmd::kCtxSatEdit, "Edit", &E::onSatEdit},
        {cmd::kCtxSatDelete, "Delete", &E::onSatDelete},
        {cmd::kCtxTpAdd, "Add", &E::onTpAdd},
        {cmd::kCtxTpEdit, "Edit", &E::onTpEdit},
        {cmd::kCtxTpDelete, "Delete", &E::onTpDelete},
        {cmd::kCtxChannelAdd, "Add", &E::onChannelAdd},
        {cmd::kCtxChannelEdit, "Edit", &E::onChannelEdit},
        {cmd::kCtxChannelDelete, "Delete", &E::onChannelDelete},
        {cmd::kCtxFavDelete, "Delete", &E::onFavDelete},
    });
    // The ids for the favourite lists must follow one another without a gap from kCtxAddToFav1, as
    // each is found by adding n. The label counts from one and the handler from zero: n = 0 shows
    // "FAV 1" and calls onAddSelectionToFav(0). These actions need a lambda because their handler
    // takes an argument; n is captured by value, so each keeps its own number.
    for (int n = 0; n < korvel::kFavLists; ++n) {
        connect(view.commands().add(cmd::kCtxAddToFav1 + n, QStringLiteral("FAV %1").arg(n + 1)), &QAction::triggered,
                this, [this, n] { onAddSelectionToFav(n); });
    }
}

void EditingCommands::onSatAdd() {
    m_view.execute(StepLabel(m_view.languageTable(), korvel::StepText::AddSatellite), [this](korvel::Database& db) {
        // The dialog lives on the stack of the step itself. The core opens it through the
        // callback, which refers to it and so must not outlast the core call.
        CSatEditDlg dialog(m_view.prompt(), &m_view);
        dialog.setLanguage(m_view.languageTable());
        dialog.setCharset(m_view.document().charset());
        return korvel::AddSatellite(
            db, SelectedRows(*m_view.satList()), [&](korvel::SatEditValues& v) { return dialog.run(v); },
            Teller(m_view.prompt(), &m_view));
    });
}

void EditingCommands::onSatEdit() {
    m_view.execute(StepLabel(m_view.languageTable(), korvel::StepText::EditSatellite), [this](korvel::Database& db) {
        CSatEditDlg dialog(m_view.prompt(), &m_view);
        dialog.setLanguage(m_view.languageTable());
        dialog.setCharset(m_view.document().charset());
        // Taken before the edit, so that these are the rows selected when the step began, whatever
        // the edit does to the lists.
        const std::vector<int> tpRows = SelectedRows(*m_view.tpList());
        korvel::Outcome outcome = korvel::EditSatellite(
            db, SelectedRows(*m_view.satList()), [&](korvel::SatEditValues& v) { return dialog.run(v); },
            Teller(m_view.prompt(), &m_view));
        // Only the satellite's row is rewritten: the transponder list keeps its selection.
        if (outcome.satListChanged && !outcome.tpSelection) outcome.tpSelection = tpRows;
        // A selection the core has chosen itself is left alone; the saved rows fill in only when
        // the satellite list changed and no transponder selection was set.
        return outcome;
    });
}

void EditingCommands::onSatDelete() {
    // The label is the same however many satellites are selected, unlike the transponder and
    // channel deletes, which supply a singular and a plural wording.
    m_view.execute(StepLabel(m_view.languageTable(), korvel::StepText::DeleteSatellite), [this](korvel::Database& db) {
        return korvel::DeleteSatellite(db, SelectedRows(*m_view.satList()), m_view.document().charset());
    });
}

void EditingCommands::onSatImportTransponders() {
    // Read once and used for both the dialog and the import, so the satellites offered in the
    // dialog are the ones that receive the transponders.
    const std::vector<int> satRows = SelectedRows(*m_view.satList());
    TpImportDlg dialog(m_view.prompt(), m_view.database(), m_view.document().charset(), satRows, &m_view,
                       korvel::kScanTableDir, korvel::ImportTextsIn(m_view.languageTable()));
    const std::optional<TpImportChoice> choice = dialog.run();
    // The dialog runs before execute() is called, unlike in the add and edit commands, so a
    // cancelled import never starts a step.
    if (!choice) return;
    // This captures satRows and choice by reference, so the step has to run before this method
    // returns.
    m_view.execute(StepLabel(m_view.languageTable(), korvel::StepText::ImportTransponders), [&](korvel::Database& db) {
        return korvel::ImportTransponders(db, satRows, choice->source, choice->request).outcome;
    });
}

void EditingCommands::onTpAdd() {
    m_view.execute(StepLabel(m_view.languageTable(), korvel::StepText::AddTransponder), [this](korvel::Database& db) {
        CTpEditDlg dialog(m_view.prompt(), &m_view);
        dialog.setLanguage(m_view.languageTable());
        dialog.setCharset(m_view.document().charset());
        // Two different selections go in: the satellite is the one the transponder list shows,
        // while the rows are those selected inside that list. Taking the satellite from the
        // satellite list's selection could pair the rows with another satellite's transponders.
        return korvel::AddTransponder(
            db, ShownSatRows(m_view.tpModel()), SelectedRows(*m_view.tpList()),
            [&](korvel::TpEditValues& v) { return dialog.run(v); }, Teller(m_view.prompt(), &m_view));
    });
}

void EditingCommands::onTpEdit() {
    m_view.execute(StepLabel(m_view.languageTable(), korvel::StepText::EditTransponder), [this](korvel::Database& db) {
        CTpEditDlg dialog(m_view.prompt(), &m_view);
        dialog.setLanguage(m_view.languageTable());
        dialog.setCharset(m_view.document().charset());
        return korvel::EditTransponder(
            db, ShownSatRows(m_view.tpModel()), SelectedRows(*m_view.tpList()),
            [&](korvel::TpEditValues& v) { return dialog.run(v); }, Teller(m_view.prompt(), &m_view));
    });
}

// A delete stops at the first transponder that channels use: the step counts what went.
void EditingCommands::onTpDelete() {
    m_view.execute(CountedStepName(m_view, korvel::StepText::DeleteTransponder, korvel::StepText::DeleteTransponders), [this](korvel::Database& db) {
        // The rows only have meaning together with the shown satellite, so both are read inside
        // the step, just before the delete.
        return korvel::DeleteTransponders(db, ShownSatRows(m_view.tpModel()), SelectedRows(*m_view.tpList()));
    });
}

void EditingCommands::onChannelAdd() {
    m_view.execute(StepLabel(m_view.languageTable(), korvel::StepText::AddChannel), [this](korvel::Database& db) {
        // The channel dialog belongs to the view and is reused, so no language or charset is set
        // here as it is for the satellite and transponder dialogs, which are built afresh for each
        // use. m_chEditValues goes to both add and edit, so the two commands share one remembered
        // state.
        return korvel::AddChannel(
            db, ShownSatRows(m_view.tpModel()), SelectedRows(*m_view.tpList()), m_view.curList(),
            SelectedRows(*m_view.channelList()), m_chEditValues,
            [this](korvel::ChEditValues& v) { return m_view.chEditDlg().run(v); }, Teller(m_view.prompt(), &m_view));
    });
}

// The dialog edits the first selected channel alone, however many rows are selected.
void EditingCommands::onChannelEdit() {
    m_view.execute(StepLabel(m_view.languageTable(), korvel::StepText::EditChannel), [this](korvel::Database& db) {
        return korvel::EditChannel(
            db, m_view.curList(), SelectedRows(*m_view.channelList()), m_chEditValues,
            [this](korvel::ChEditValues& v) { return m_view.chEditDlg().run(v); }, Teller(m_view.prompt(), &m_view));
    });
}

void EditingCommands::onChannelDelete() {
    m_view.execute(CountedStepName(m_view, korvel::StepText::DeleteChannel, korvel::StepText::DeleteChannels), [this](korvel::Database& db) {
        // Selected rows are positions in the channel list as it is shown now; curList() tells the
        // core which list they count in, and the two must be read together.
        return korvel::DeleteChannels(db, m_view.curList(), SelectedRows(*m_view.channelList()));
    });
}

void EditingCommands::onAddSelectionToFav(int table) {
    // The target is the table given by the caller, which need not be the favourite list on show;
    // the rows come from the channel list. The table is captured by value.
    m_view.execute(StepLabel(m_view.languageTable(), korvel::StepText::AddToFavourites), [this, table](korvel::Database& db) {
        return korvel::AddSelectionToFav(db, table, m_view.curList(), SelectedRows(*m_view.channelList()));
    });
}

void EditingCommands::onFavDelete() {
    m_view.execute(StepLabel(m_view.languageTable(), korvel::StepText::DeleteFromFavourites), [this](korvel::Database& db) {
        // Here the table is the favourite list on show, since the selected rows are positions in
        // that one.
        return korvel::DeleteSelectedFavEntries(db, m_view.shownFav(), SelectedRows(*m_view.favList()));
    });
}
