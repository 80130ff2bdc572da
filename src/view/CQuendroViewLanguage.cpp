// Language > Open File: the view asks for the file; the main frame loads and applies it.
#include "dialogs/UserPrompt.h"
#include "view/CQuendroView.h"

void CQuendroView::onLanguageOpen() {
    const QString path = m_prompt.openFileName(this, QStringLiteral("Open"), QStringLiteral("LNG File (*.LNG *.lng)"));
    if (!path.isEmpty()) emit languageFileChosen(path);
}
