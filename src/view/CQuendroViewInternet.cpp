// Connection > Internet Connection: a downloaded channel list replaces the image and
// the lists as one step of the command path, marks the document modified and keeps
// its file name. A file that is not a channel list leaves the model and the file alone.
#include "core/Outcome.h"
#include "dialogs/UrlDown.h"
#include "dialogs/UserPrompt.h"
#include "document/CQuendroDoc.h"
#include "net/DownloadedList.h"
#include "view/CQuendroView.h"

void CQuendroView::OnInternetConnection() {
    CUrlDown dlg(m_Prompt, this);
    dlg.setLanguage(m_LangTable);
    m_Prompt.execDialog(dlg);
    if (!dlg.downloaded()) return;
    korvel::net::DownloadedList list =
        korvel::net::ReadDownloadedList(QString::fromLatin1(korvel::net::kDownloadFileName));
    if (list.status != korvel::net::DownloadedList::Status::Loaded) {
        // Unlike the old loader, the lists are not redrawn from the image here: that
        // would throw away every edit made since the image was loaded.
        m_Prompt.showMessage(this, list.message, QString::fromLatin1(korvel::kAppTitle));
        return;
    }
    loadListFromUrl(list.image);
}
