// Connection > Serial Connection: the list goes to the receiver as the model
// stands; a completed receive replaces the image and the lists, keeps the
// document's name and is one undo step.
#include <optional>
#include <vector>

#include "core/ImageCodec.h"
#include "core/protocol/BlockTable.h"
#include "core/protocol/ReceiverType.h"
#include "dialogs/CommDlg.h"
#include "dialogs/UserPrompt.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"

void CQuendroView::OnSerialConnection() {
    std::optional<std::vector<std::uint8_t>> received;
    CCommDlg dlg(
        m_Prompt,
        [this] {
            return CCommDlg::EncodedList{korvel::EncodeImage(database()), korvel::protocol::CountsOf(database())};
        },
        korvel::protocol::IsTerrestrialList(database()),
        [&received](const std::vector<std::uint8_t>& image) { received = image; }, this);
    dlg.setLanguage(m_LangTable);
    m_Prompt.execDialog(dlg);
    if (received) receiveList(*received);
}

void CQuendroView::receiveList(const std::vector<std::uint8_t>& image) {
    replaceList(QStringLiteral("Receive list from Tarvio"), image);
}

void CQuendroView::loadListFromUrl(const std::vector<std::uint8_t>& image) {
    replaceList(QStringLiteral("Load list from URL"), image);
}

// A list from outside replaces the model: a change like any other, one undo step.
void CQuendroView::replaceList(const QString& label, const std::vector<std::uint8_t>& image) {
    execute(label, [this, &image](korvel::Database&) {
        korvel::Outcome outcome;
        outcome.changed = m_Doc.loadImage(image);
        return outcome;
    });
}
