// SPDX-License-Identifier: GPL-3.0-or-later
// The lists' cell painter draws exactly what Qt's own item delegate draws.
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "GuiFixtures.h"
#include "QtTestRegistry.h"
#include "core/DemoModel.h"
#include "view/ListCellDelegate.h"
#include "view/ListModels.h"

namespace {

// Renders the same channel table through QStyledItemDelegate and then through ListCellDelegate,
// and requires the grabbed images to match pixel for pixel. Each data row fixes the selection,
// column width, enabled state and focus. All of that is applied before the first grab, so only the
// delegate differs between the images.
class ListCellDelegateTest : public QObject {
    Q_OBJECT

private slots:
    void paintsAsTheStyledDelegate_data() {
        QTest::addColumn<QList<int>>("selectedRows");
        QTest::addColumn<int>("columnWidth");  // 0: the list's own widths
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("focused");

        QTest::newRow("plain") << QList<int>{} << 0 << true << false;
        // The first listed row also becomes the current one, so here the focus lands on row 1,
        // column 1, inside the selection.
        QTest::newRow("selected rows, focus on the current cell") << QList<int>{1, 2, 3, 7} << 0 << true << true;
        QTest::newRow("narrow columns elide their text") << QList<int>{2} << 14 << true << false;
        QTest::newRow("disabled list with a selection") << QList<int>{0, 5} << 0 << false << false;
    }

    void paintsAsTheStyledDelegate() {
        QFETCH(QList<int>, selectedRows);
        QFETCH(int, columnWidth);
        QFETCH(bool, enabled);
        QFETCH(bool, focused);

        auto db = std::make_unique<korvel::Database>();
        korvel::MakeMaxModel(*db);
        ChannelListModel model(*db, nullptr);
        QTableView list;
        list.setModel(&model);
        list.setSelectionBehavior(QAbstractItemView::SelectRows);
        list.setWordWrap(false);
        list.verticalHeader()->hide();
        QPalette palette = list.palette();
        palette.setColor(QPalette::Base, model.style().background);
        list.setPalette(palette);
        for (int c = 0; c < model.columnCount(); ++c)
            list.setColumnWidth(c, columnWidth > 0 ? columnWidth : model.style().initialWidths[c]);
        list.resize(640, 300);
        list.setEnabled(enabled);
        list.show();
        // The Rows flag widens the column 0 index to the whole row, and Select without Clear adds
        // each row to those already selected.
        for (int row : selectedRows) list.selectionModel()->select(model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (!selectedRows.isEmpty())
            list.selectionModel()->setCurrentIndex(model.index(selectedRows.front(), 1), QItemSelectionModel::NoUpdate);
        if (focused) {
            list.activateWindow();
            list.setFocus();
            // Focus changes how cells are painted, so the window must be active before the
            // reference image is taken.
            QVERIFY(QTest::qWaitForWindowActive(&list));
        }

        QStyledItemDelegate styled;
        list.setItemDelegate(&styled);
        const QImage expected = list.grab().toImage();
        ListCellDelegate light;
        list.setItemDelegate(&light);
        const QImage actual = list.grab().toImage();
        // The second paint draws from the layouts the first one kept.
        const QImage again = list.grab().toImage();
        // The view does not own its delegates, and both locals are destroyed before the list, so
        // they are detached first.
        list.setItemDelegate(nullptr);
        QCOMPARE(actual.size(), expected.size());
        QVERIFY(actual == expected);
        QVERIFY(again == expected);
    }
};

// The unnamed namespace gives this object internal linkage, so ReviewDefectsTest.cpp can define
// its own g_Register without a clash.
RegisterQtTest<ListCellDelegateTest> g_Register;

}  // namespace

#include "ListCellDelegateTest.moc"
