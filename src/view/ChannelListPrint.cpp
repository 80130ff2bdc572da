// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ChannelListPrint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

#include "core/ChannelText.h"
#include "document/NameText.h"
#include "view/ListExchangeTexts.h"

namespace {

using korvel::Database;

// Lays out the channel lists as text lines and paints them page by page. Sections turns the
// database into titled tables, Paginate distributes their lines over pages, and PrintChannelLists
// measures the device and draws the result. All pages are laid out before the first is painted,
// because each footer states the total. The column count is shared by the cell arrays, the width
// shares and the painted column edges, so they have to change together.
constexpr int kColumns = 5;
// Share of the line each column takes: number, name, satellite, transponder, scrambled.
constexpr std::array<double, kColumns> kColumnShare = {0.09, 0.31, 0.27, 0.20, 0.13};

// A title uses only the first cell. A Row with all cells empty serves as the blank line between
// sections.
struct Line {
    enum Kind { Title, Header, Row } kind = Row;
    std::array<QString, kColumns> cells;
};

// The order has to match kColumnShare and the cells set in ChannelLine.
std::array<QString, kColumns> HeaderCells(const korvel::LanguageTable& language) {
    return {ExchangeString(language, ExchangeText::PrintNumber), ExchangeString(language, ExchangeText::PrintName),
            ExchangeString(language, ExchangeText::PrintSatellite),
            ExchangeString(language, ExchangeText::PrintTransponder),
            ExchangeString(language, ExchangeText::PrintScrambled)};
}

// A row for channel `row` of `list`, numbered `number`; nothing when the row names no service.
bool ChannelLine(const Database& db, const NameDecoder& names, const korvel::LanguageTable& language, int list, int row,
                 int number, Line& line) {
    const korvel::ChannelRow r = korvel::ChannelRowOf(db, list, row);
    // The range is checked before the service array is indexed. A skipped row leaves a gap in the
    // printed numbers, since the caller derives the number from the position and not from the
    // lines printed.
    if (r.service < 0 || r.service >= db.m_nServiceCount) return false;
    const korvel::ServiceRecord& s = db.m_Service[r.service];
    line.cells[0] = QString::number(number);
    line.cells[1] = names(s.name);
    // Without tuning data both the satellite and the transponder cell stay empty; a negative
    // satellite index empties only the satellite cell.
    if (r.tuning) {
        if (r.satellite >= 0) line.cells[2] = names(db.m_Sat[r.satellite].name);
        line.cells[3] = QString::fromStdString(korvel::TuningText(*r.tuning));
    }
    line.cells[4] = s.scrambled ? ExchangeString(language, ExchangeText::PrintYes) : QString();
    return true;
}

// The sections in order, each a title, the column header and its rows.
std::vector<std::vector<Line>> Sections(const Database& db, const NameDecoder& names,
                                        const korvel::LanguageTable& language) {
    std::vector<std::vector<Line>> sections;
    // Every section gets a title and a header here, even when no row follows. Paginate depends on
    // it when it reads section[0] and section[1].
    const auto begin = [&sections, &language](const QString& title) {
        sections.emplace_back();
        Line t{Line::Title, {}};
        t.cells[0] = title;
        sections.back().push_back(t);
        sections.back().push_back(Line{Line::Header, HeaderCells(language)});
    };
    const QString listTitles[] = {ExchangeString(language, ExchangeText::PrintTv),
                                  ExchangeString(language, ExchangeText::PrintRadio)};
    // The TV and radio sections appear even when their list is empty, whereas empty favourite
    // lists are left out below.
    for (int list = 0; list < 2; ++list) {
        begin(listTitles[list]);
        for (int j = 0; j < db.m_ServiceTable[list].count; ++j) {
            Line line;
            if (ChannelLine(db, names, language, list, j, j + 1, line)) sections.back().push_back(line);
        }
    }
    for (int n = 0; n < korvel::kFavLists; ++n) {
        if (db.m_nFavCount[n] <= 0) continue;
        begin(ExchangeString(language, ExchangeText::PrintFav).arg(n + 1));
        // The stored count is capped at the capacity, so a larger value cannot lead past the end
        // of the entry array.
        for (int j = 0; j < std::min(db.m_nFavCount[n], korvel::kFavCapacity); ++j) {
            const korvel::FavEntry e = db.m_FavEntry[n][j];
            Line line;
            // A favourite entry refers to a channel by list and position. The printed number is
            // its place in the favourite list, not its number in the TV or radio list.
            if (ChannelLine(db, names, language, korvel::FavEntryList(e), korvel::FavEntryPosition(e), j + 1, line))
                sections.back().push_back(line);
        }
    }
    return sections;
}

// Pages of lines: a section begins on a page with room for its title, header and a
// first row; a page that continues a section repeats its title and column header.
std::vector<std::vector<Line>> Paginate(const std::vector<std::vector<Line>>& sections, int linesPerPage) {
    // Starting with one empty page keeps pages.back() valid from the first section on.
    std::vector<std::vector<Line>> pages(1);
    for (const std::vector<Line>& section : sections) {
        // Space for up to three lines, plus the blank line if the page is already in use. With 10
        // lines on the page and a section of 20, that is 3 + 1 = 4: a limit of 14 lets the section
        // start here, a limit of 13 moves it to a new page.
        const int needed = std::min<int>(3, static_cast<int>(section.size())) + (pages.back().empty() ? 0 : 1);
        if (static_cast<int>(pages.back().size()) + needed > linesPerPage) pages.emplace_back();
        if (!pages.back().empty()) pages.back().push_back(Line{Line::Row, {}});  // a blank line between sections
        for (const Line& line : section) {
            // With 50 lines per page, a 60-line section starting on an empty page puts 50 lines
            // there; the next page gets the repeated title and header and the remaining 10, so 12.
            // The limit must be above 2, or the repeated lines alone would fill a page.
            if (static_cast<int>(pages.back().size()) >= linesPerPage) {
                pages.emplace_back();
                pages.back().push_back(section[0]);
                pages.back().push_back(section[1]);
            }
            pages.back().push_back(line);
        }
    }
    return pages;
}

}  // namespace

int PrintChannelLists(QPagedPaintDevice& device, const Database& db, const korvel::Charset& names,
                      const QString& fileName, const QDate& date, const korvel::LanguageTable& language) {
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.5);
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(font);

    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // Keeps the size of the printable area but starts at 0,0, the origin that all the drawing
    // below uses.
    const QRectF page(0, 0, area.width(), area.height());
    // Measured for the device, so that line height and shortened text fit its resolution and not
    // the screen's.
    const QFontMetricsF metrics(font, &device);
    const qreal lineHeight = metrics.lineSpacing() * 1.2;
    const qreal top = lineHeight * 2;       // file name and date, then a rule
    const qreal bottom = lineHeight * 1.5;  // the page number
    // With a page height of 1000 and a line height of 20, top takes 40 and bottom 30, which leaves
    // 930 / 20 = 46 whole lines. The minimum of 4 has room for a blank line, title, header and one
    // row, as Paginate requires.
    const int linesPerPage = std::max(4, static_cast<int>((page.height() - top - bottom) / lineHeight));
    const std::vector<std::vector<Line>> pages = Paginate(Sections(db, NameDecoder(names), language), linesPerPage);

    std::array<qreal, kColumns + 1> x{};
    // Running sums give the column edges: a width of 1000 yields 0, 90, 400, 670, 870 and 1000.
    for (int c = 0; c < kColumns; ++c) x[c + 1] = x[c] + kColumnShare[c] * page.width();
    const qreal pad = metrics.averageCharWidth();
    const QString dateText = date.toString(Qt::ISODate);
    const int pageCount = static_cast<int>(pages.size());

    for (int p = 0; p < pageCount; ++p) {
        // begin() has already opened the first page, so a new one is requested only from the
        // second page on.
        if (p > 0) device.newPage();
        painter.setFont(font);
        // The name is limited to 70 percent of the width to leave the right side to the date.
        // Shortening in the middle keeps the file extension visible.
        painter.drawText(QRectF(0, 0, page.width() * 0.7, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(fileName, Qt::ElideMiddle, page.width() * 0.7));
        painter.drawText(QRectF(0, 0, page.width(), lineHeight), Qt::AlignRight | Qt::AlignVCenter, dateText);
        painter.drawLine(QPointF(0, lineHeight * 1.25), QPointF(page.width(), lineHeight * 1.25));
        qreal y = top;
        for (const Line& line : pages[p]) {
            if (line.kind == Line::Title) {
                painter.setFont(bold);
                painter.drawText(QRectF(0, y, page.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                                 line.cells[0]);
            } else {
                painter.setFont(line.kind == Line::Header ? bold : font);
                for (int c = 0; c < kColumns; ++c) {
                    // The number column ends one pad before its right edge and the others start
                    // one pad after their left edge. With a width of 1000 and a pad of 5, numbers
                    // end at 85 and names run from 95 to 400.
                    const qreal width = x[c + 1] - x[c] - pad;
                    const Qt::Alignment align = (c == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
                    const qreal left = c == 0 ? x[c] : x[c] + pad;
                    // Measured with the painter's current font, because header cells are bold and
                    // can need more width than the regular metrics would give.
                    painter.drawText(
                        QRectF(left, y, width, lineHeight), align,
                        QFontMetricsF(painter.font(), &device).elidedText(line.cells[c], Qt::ElideRight, width));
                }
                if (line.kind == Line::Header)
                    painter.drawLine(QPointF(0, y + lineHeight), QPointF(page.width(), y + lineHeight));
            }
            y += lineHeight;
        }
        painter.setFont(font);
        // The first arg() fills the lowest-numbered placeholder, so the page number goes in before
        // the page count.
        painter.drawText(QRectF(0, page.height() - lineHeight, page.width(), lineHeight), Qt::AlignCenter,
                         ExchangeString(language, ExchangeText::PrintPage).arg(p + 1).arg(pageCount));
    }
    painter.end();
    return pageCount;
}
