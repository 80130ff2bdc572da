// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ListExchangeTexts.h"

#include <algorithm>
#include <iterator>

namespace {

struct Entry {
    ExchangeText id;
    const char* text;
};

constexpr Entry kTexts[] = {
    {ExchangeText::ImportMenu, "&Import CSV..."},
    {ExchangeText::ExportMenu, "&Export CSV..."},
    {ExchangeText::PrintMenu, "&Print...\tCtrl+P"},
    {ExchangeText::PreviewMenu, "Print Pre&view..."},
    {ExchangeText::ImportCaption, "Import CSV"},
    {ExchangeText::ExportCaption, "Export CSV"},
    {ExchangeText::CsvFilter, "CSV Files (*.csv *.txt);;All Files (*)"},
    {ExchangeText::ImportStep, "Import channel list"},
    {ExchangeText::MissingTitle, "Import CSV"},
    {ExchangeText::MissingText,
     "The file does not list %1 TV and %2 radio channels. They stay after the listed ones unless they are deleted."},
    {ExchangeText::DeleteMissing, "&Delete the channels the file does not list"},
    {ExchangeText::ExportFailed, "The list could not be exported: %1"},
    {ExchangeText::PrintFailed, "The list could not be printed."},
    {ExchangeText::PrintTv, "TV Channel List"},
    {ExchangeText::PrintRadio, "Radio Channel List"},
    {ExchangeText::PrintFav, "FAV %1 Channel List"},
    {ExchangeText::PrintNumber, "No."},
    {ExchangeText::PrintName, "Name"},
    {ExchangeText::PrintSatellite, "Satellite"},
    {ExchangeText::PrintTransponder, "Transponder"},
    {ExchangeText::PrintScrambled, "Scrambled"},
    {ExchangeText::PrintYes, "yes"},
    {ExchangeText::PrintPage, "Page %1 of %2"},
};

}  // namespace

QString ExchangeString(ExchangeText id) {
    const auto* e = std::find_if(std::begin(kTexts), std::end(kTexts), [id](const Entry& t) { return t.id == id; });
    return e == std::end(kTexts) ? QString() : QString::fromUtf8(e->text);
}
