// The view's command dispatch and its handlers. A handler reads the selections,
// calls the editing operation and passes its outcome to applyOutcome().
#include "CQuendroView.h"
#include "CommandIds.h"

bool CQuendroView::onCommand(int id) {
    if (id >= cmd::kCtxAddToFav1 && id < cmd::kCtxAddToFav1 + korvel::kFavLists) {
        OnAddSelectionToFav(id - cmd::kCtxAddToFav1);
        return true;
    }
    if (id >= cmd::kCtxShowFav1 && id < cmd::kCtxShowFav1 + korvel::kFavLists) {
        OnShowFav(id - cmd::kCtxShowFav1);
        return true;
    }
    switch (id) {
    case cmd::kSatAdd: case cmd::kCtxSatAdd: OnSatAdd(); return true;
    case cmd::kSatEdit: case cmd::kCtxSatEdit: OnSatEdit(); return true;
    case cmd::kSatDelete: case cmd::kCtxSatDelete: OnSatDelete(); return true;
    case cmd::kTpAdd: case cmd::kCtxTpAdd: OnTpAdd(); return true;
    case cmd::kTpEdit: case cmd::kCtxTpEdit: OnTpEdit(); return true;
    case cmd::kTpDelete: case cmd::kCtxTpDelete: OnTpDelete(); return true;
    case cmd::kChannelAdd: case cmd::kCtxChannelAdd: OnChannelAdd(); return true;
    case cmd::kChannelEdit: case cmd::kCtxChannelEdit: OnChannelEdit(); return true;
    case cmd::kChannelDelete: case cmd::kCtxChannelDelete: OnChannelDelete(); return true;
    case cmd::kChannelMoveTo: case cmd::kCtxChannelMoveTo: OnChannelMoveTo(); return true;
    case cmd::kChannelGoTo: case cmd::kCtxChannelGoTo: OnChannelGoTo(); return true;
    case cmd::kChannelFind: case cmd::kCtxChannelFind: OnChannelFind(); return true;
    case cmd::kCtxChannelCut: case cmd::kCtxFavCut: OnClipboardCut(); return true;
    case cmd::kCtxChannelCopy: case cmd::kCtxFavCopy: OnClipboardCopy(); return true;
    case cmd::kCtxChannelPaste: case cmd::kCtxFavPaste: OnClipboardPaste(); return true;
    case cmd::kCtxFavDelete: OnFavDelete(); return true;
    case cmd::kSerialConnection: OnSerialConnection(); return true;
    case cmd::kInternetConnection: OnInternetConnection(); return true;
    case cmd::kLanguageOpen: OnLanguageOpen(); return true;
    default: return false;
    }
}

void CQuendroView::OnShowFav(int table) { ShowFav(table); }
void CQuendroView::OnInternetConnection() {}
void CQuendroView::OnLanguageOpen() {}
