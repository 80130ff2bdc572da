// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ConnectionCommands.h"

#include <optional>
#include <vector>

#include "core/ImageCodec.h"
#include "core/Outcome.h"
#include "core/protocol/BlockTable.h"
#include "core/protocol/ReceiverType.h"
#include "dialogs/CommDlg.h"
#include "dialogs/UrlDown.h"
#include "dialogs/UserPrompt.h"
#include "document/CQuendroDoc.h"
#include "net/DownloadedList.h"
#include "view/CQuendroView.h"
#include "view/CommandActions.h"
#include "core/CommandIds.h"

// Runs the serial and internet dialogs and takes over the list they bring in. Each handler lets
// its dialog close first, then passes the image through receiveList() or loadListFromUrl() to
// replaceList(), which loads it into the document within one execute() step. The two ways differ
// there only in the step's label.
ConnectionCommands::ConnectionCommands(CQuendroView& view) : QObject(&view), m_view(view) {
    using C = ConnectionCommands;
    view.commands().add<C>(this, {
        {cmd::kSerialConnection, "&Serial Connection", &C::onSerialConnection},
        {cmd::kInternetConnection, "Internet Connection", &C::onInternetConnection},
    });
}

void ConnectionCommands::onSerialConnection() {
    // Stays empty when the dialog delivers no image, and then the model is left alone. If several
    // arrive, the last one replaces those before it.
    std::optional<std::vector<std::uint8_t>> received;
    // The first lambda encodes the database when the dialog calls it, so the image and its counts
    // come from the same state of the model.
    CCommDlg dlg(
        m_view.prompt(),
        [this] {
            return CCommDlg::EncodedList{korvel::EncodeImage(m_view.database()),
                                         korvel::protocol::CountsOf(m_view.database())};
        },
        korvel::protocol::IsTerrestrialList(m_view.database()),
        [&received](const std::vector<std::uint8_t>& image) { received = image; }, &m_view);
    dlg.setLanguage(m_view.languageTable());
    m_view.prompt().execDialog(dlg);
    if (received) receiveList(*received);
}

void ConnectionCommands::onInternetConnection() {
    CUrlDown dlg(m_view.prompt(), &m_view);
    dlg.setLanguage(m_view.languageTable());
    m_view.prompt().execDialog(dlg);
    // Without a finished download the file is not read at all.
    if (!dlg.downloaded()) return;
    korvel::net::DownloadedList list =
        korvel::net::ReadDownloadedList(QString::fromLatin1(korvel::net::kDownloadFileName), m_view.languageTable());
    if (list.status != korvel::net::DownloadedList::Status::Loaded) {
        // Unlike the old loader, the lists are not redrawn from the image here: that
        // would throw away every edit made since the image was loaded.
        m_view.prompt().showMessage(&m_view, list.message, QString::fromLatin1(korvel::kAppTitle));
        return;
    }
    // The list is taken over before the notes are shown, so a deleteFailure message does not stop
    // the loading.
    loadListFromUrl(list.image);
    if (!list.shortNote.isEmpty()) emit m_view.statusNote(list.shortNote);
    if (!list.deleteFailure.isEmpty())
        m_view.prompt().showMessage(&m_view, list.deleteFailure, QString::fromLatin1(korvel::kAppTitle));
}

void ConnectionCommands::receiveList(const std::vector<std::uint8_t>& image) {
    replaceList(StepLabel(m_view.languageTable(), korvel::StepText::ReceiveList), image);
}

void ConnectionCommands::loadListFromUrl(const std::vector<std::uint8_t>& image) {
    replaceList(StepLabel(m_view.languageTable(), korvel::StepText::LoadFromUrl), image);
}

// A list from outside replaces the model: a change like any other, one undo step.
void ConnectionCommands::replaceList(const QString& label, const std::vector<std::uint8_t>& image) {
    // The database argument goes unused because loadImage() works through the document. Its result
    // decides whether the step counts as a change.
    m_view.execute(label, [this, &image](korvel::Database&) {
        korvel::Outcome outcome;
        outcome.changed = m_view.document().loadImage(image);
        return outcome;
    });
}
