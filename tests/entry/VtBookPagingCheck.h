// The check both book pages share: a list read in pages of a few rows is the
// list read whole.
#pragma once

#include "InexBookPage.h"
#include "VtGrid.h"
#include "VtSummary.h"

#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <functional>

namespace entrytest {

// Every row of the page's grid, its cells joined.
inline QStringList GridRowTexts(const TInexBookPage &APage)
{
    QStringList texts;
    for (int row = 1; row < APage.GridMaster->RowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < APage.GridMaster->ColCount(); ++col)
            cells << APage.GridMaster->Cells(col, row);
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

// AOpen shows a fresh page on its list (shown, so its grid scrolls). Read in
// pages of APageRows the page first holds the rows at the end of the whole
// list with the whole list's footer (ASum, its summary label); each scroll
// to the grid's top puts the page before above them, the selected record
// staying selected, until the grid holds the whole list in its order. A
// sort and a find on a page just opened read the rest first and work over
// every row. ADateCol and ACreditCol are the page's date and 支出 columns.
template <class TPage>
void CheckReadInPages(const std::function<void(TPage &)> &AOpen, QLabel *TPage::*ASum, int APageRows,
                      int ADateCol, int ACreditCol)
{
    const int pageSize = TInexBookPage::LedgerPageRows();
    const auto restore = qScopeGuard([pageSize] { TInexBookPage::SetLedgerPageRows(pageSize); });

    TInexBookPage::SetLedgerPageRows(100000);
    TPage whole;
    AOpen(whole);
    const QStringList wholeRows = GridRowTexts(whole);
    QVERIFY(!whole.HasEarlierRows());
    QCOMPARE(whole.TranCount, int(wholeRows.size()));

    TInexBookPage::SetLedgerPageRows(APageRows);
    TPage paged;
    AOpen(paged);
    QVERIFY(paged.HasEarlierRows());
    const QStringList firstRows = GridRowTexts(paged);
    QVERIFY(firstRows.size() < wholeRows.size());
    QCOMPARE(firstRows, wholeRows.mid(wholeRows.size() - firstRows.size()));
    QCOMPARE(VtSummaryText(paged.*ASum), VtSummaryText(whole.*ASum));
    QCOMPARE(paged.TranCount, whole.TranCount);
    // The last row selected, then the grid scrolled to its top until
    // nothing is left above.
    const int last = paged.GridMaster->RowCount() - 1;
    paged.SetSelectedRow(last);
    paged.GridMaster->SelectRow(last);
    const int selected = paged.SelectedTranID();
    QScrollBar *bar = paged.GridMaster->verticalScrollBar();
    for (int turn = 0; paged.HasEarlierRows(); ++turn) {
        QVERIFY(turn < wholeRows.size());
        const int held = paged.GridMaster->RowCount();
        QVERIFY(bar->value() > bar->minimum());
        bar->setValue(bar->minimum());
        QVERIFY(paged.GridMaster->RowCount() > held);
    }
    QCOMPARE(GridRowTexts(paged), wholeRows);
    QCOMPARE(paged.SelectedTranID(), selected);
    QCOMPARE(paged.GridMaster->Row(), paged.SelectedRow());

    // A sort by 支出 and a find of the list's first date, each on a page
    // just opened.
    whole.GridMaster->SortByColumn(ACreditCol, Qt::DescendingOrder);
    const QStringList sortedRows = GridRowTexts(whole);
    for (const bool sort : {true, false}) {
        TPage page;
        AOpen(page);
        QVERIFY(page.HasEarlierRows());
        if (sort) {
            page.GridMaster->SortByColumn(ACreditCol, Qt::DescendingOrder);
            QCOMPARE(GridRowTexts(page), sortedRows);
        } else {
            const QString first = wholeRows.first().section(QLatin1Char('|'), ADateCol, ADateCol);
            QCOMPARE(page.GridMaster->FindFirst(first, ADateCol, false).y(), 1);
            QCOMPARE(GridRowTexts(page), wholeRows);
        }
        QVERIFY(!page.HasEarlierRows());
    }
}

} // namespace entrytest
