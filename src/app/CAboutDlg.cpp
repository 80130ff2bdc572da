// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/AppInfo.h"
#include "dialogs/TitleFit.h"

// Builds the whole dialog in its constructor: icon and version text in a row, the licence below,
// then OK, which closes it through accept. The size is fixed at the end, so whatever affects it
// has to come before.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About %1").arg(QString::fromLatin1(korvel::kProductName)));
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/korvel/icons/korvel-app.svg")).pixmap(32, 32));
    auto* text = new QLabel(QString::fromLatin1(korvel::kVersionText), this);
    text->setObjectName("versionText");
    auto* licence = new QLabel(QStringLiteral("Licensed under the GNU General Public License,\n"
                                              "version 3 or later (GPL-3.0-or-later).\n"
                                              "This program comes with ABSOLUTELY NO WARRANTY."),
                               this);
    licence->setObjectName("licenceText");
    // Lets the user mark the licence text with the mouse and copy it.
    licence->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(licence);
    layout->addWidget(buttons);
    const QSize hint = sizeHint();
    // The size hint covers the contents but not the title, so the width is the larger of the two:
    // a hint of 260 with a title needing 300 gives 300.
    setFixedSize(std::max(hint.width(), TitleBarWidth(windowTitle())), hint.height());
}
