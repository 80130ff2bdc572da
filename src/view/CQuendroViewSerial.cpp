// Connection > Serial Connection: the list goes to the receiver as the model
// stands; a completed receive replaces the image and the lists, and keeps the
// document's name and modified flag.
#include <optional>
#include <vector>

#include "CQuendroDoc.h"
#include "CQuendroView.h"
#include "CommDlg.h"
#include "ReceiverType.h"
#include "UserPrompt.h"

void CQuendroView::OnSerialConnection() {
    std::optional<std::vector<std::uint8_t>> received;
    CCommDlg dlg(
        m_Prompt, [this] { return CCommDlg::EncodeModel(database()); },
        korvel::protocol::IsTerrestrialList(database()),
        [&received](const std::vector<std::uint8_t>& image) { received = image; }, this);
    dlg.setLanguage(m_LangTable);
    m_Prompt.execDialog(dlg);
    if (!received) return;
    // A received list replaces the model: a change like any other.
    execute(QStringLiteral("Receive"), [this, &received](korvel::Database&) {
        korvel::Outcome outcome;
        outcome.changed = m_Doc.loadImage(*received);
        return outcome;
    });
}
