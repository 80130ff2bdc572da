// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel lists on paper: the TV list, the radio list and each favourite list
// that holds channels, as tables (number, name, satellite, transponder, scrambled),
// with the file name, the date and "Page n of N" on every page, in the language given.

#include <QDate>
#include <QString>

#include "core/Database.h"
#include "core/charset/Charset.h"
#include "core/lang/LanguageFile.h"

class QPagedPaintDevice;

// Paints every page onto device (a QPrinter: paper, a PDF file or a preview), the
// names read in `names`. Returns the number of pages, 0 when the device cannot be painted on.
int PrintChannelLists(QPagedPaintDevice& device, const korvel::Database& db, const korvel::Charset& names,
                      const QString& fileName, const QDate& date,
                      const korvel::LanguageTable& language = korvel::LanguageTable());
