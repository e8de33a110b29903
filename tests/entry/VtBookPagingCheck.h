// The check both book pages share: a list read in pages of a few rows is the
// list read whole.
#pragma once

#include "VtGridPager.h"

#include "InexBookPage.h"
#include "VtBookRead.h"
#include "VtEntryTestKit.h"
#include "VtGlobal.h"
#include "VtGridTotals.h"
#include "VtQueryPlan.h"
#include "VtSettings.h"
#include "VtGrid.h"
#include "VtGridRows.h"
#include "VtSummary.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <memory>

namespace entrytest {

// Until the result is dropped, the book's payees are blank in every way a
// cell can be (none, empty, white space) and its comments hold equal texts
// and numbered ones ("第2期" before "第10期"), none of it stored: what a
// sort must order as the grid does.
inline auto BlanksAndTies(TGlobalObject &AGlobal)
{
    int ticket = 0;
    AGlobal.BeginTrans(ticket);
    for (const char *sql : {"UPDATE TranDetail SET Payee=NULL WHERE DetailID%7=1",
                            "UPDATE TranDetail SET Payee='' WHERE DetailID%7=2",
                            "UPDATE TranDetail SET Payee=' ' WHERE DetailID%7=3",
                            // The ideographic space an input method types:
                            // blank to the grid and to the statement alike.
                            "UPDATE TranDetail SET Payee=char(12288) WHERE DetailID%14=8",
                            "UPDATE TranDetail SET Comment=char(12288) WHERE DetailID%10=6",
                            "UPDATE TranDetail SET Comment='第'||(DetailID%12)||'期' WHERE DetailID%5=0",
                            "UPDATE TranDetail SET Comment='同' WHERE DetailID%5=1"})
        AGlobal.ExecSql(QString::fromUtf8(sql));
    return qScopeGuard([&AGlobal, ticket] { AGlobal.RollBackTrans(ticket); });
}

// Every row of the page's grid, its cells joined.
inline QStringList GridRowTexts(const TInexBookPage &APage)
{
    return vttest::GridRowTexts(APage.GridMaster);
}

// Of the statements that read a page of a list (its keys "VtPageKey.." and a
// LIMIT), those whose plan does not reach the ledger lines (TranBill A)
// through the date index, reads a ledger table whole, builds a set of
// records before its first row or sorts every row for its ORDER BY: each
// with its plan. The count checked into AChecked.
inline QStringList PagesNotByTheDateIndex(const QStringList &AStatements, int &AChecked)
{
    static const QRegularExpression byDate(QStringLiteral("TranBill AS A USING (COVERING )?INDEX TranBill_Date\\b"));
    static const QRegularExpression whole(
        QStringLiteral("^(SCAN (TABLE )?(TranBill|TranRecord|TranDetail)\\b|LIST SUBQUERY|USE TEMP B-TREE FOR ORDER "
                       "BY|MATERIALIZE)"));
    QStringList bad;
    AChecked = 0;
    for (const QString &sql : AStatements) {
        if (!sql.contains(QLatin1String("VtPageKey")) || !sql.contains(QLatin1String(" LIMIT "))
            || sql.startsWith(QLatin1String("EXPLAIN")))
            continue;
        ++AChecked;
        const QStringList plan = VtPlanLines(VtRequireGlobal(), sql);
        if (plan.filter(byDate).size() != 1 || !plan.filter(whole).isEmpty())
            bad << sql + QLatin1Char('\n') + plan.join(QLatin1Char('\n'));
    }
    return bad;
}

// AOpen shows a fresh page on its list (shown, so its grid scrolls). Read in
// pages of APageRows the page first holds the rows at the end of the whole
// list with the whole list's footer (ASum, its summary label); each scroll
// to the grid's top puts the page before above them, the selected record
// staying selected, until the grid holds the whole list in its order. A
// find reads the rest first; a sort reads the list in the column's order.
// ADateCol is the page's date column.
template <class TPage>
void CheckReadInPages(const std::function<void(TPage &)> &AOpen, QLabel *TPage::*ASum, int APageRows, int ADateCol)
{
    const int pageSize = TInexBookPage::LedgerPageRows();
    const auto restore = qScopeGuard([pageSize] { TInexBookPage::SetLedgerPageRows(pageSize); });
    // The whole list is held as it is scrolled through (the window's bound
    // has its own test).
    const int heldPages = TVtGridPager::HeldPages();
    const auto restoreHeld = qScopeGuard([heldPages] { TVtGridPager::SetHeldPages(heldPages); });
    TVtGridPager::SetHeldPages(100000);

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

    // A find of the list's first date on a page just opened finds it on
    // the list's first row by the list's statement: the rows held are the
    // list's first ones, not the whole list.
    {
        TPage page;
        AOpen(page);
        QVERIFY(page.HasEarlierRows());
        const QString first = wholeRows.first().section(QLatin1Char('|'), ADateCol, ADateCol);
        QCOMPARE(page.GridMaster->FindFirst(first, ADateCol, false).y(), 1);
        const QStringList held = GridRowTexts(page);
        QCOMPARE(held, wholeRows.mid(0, held.size()));
        QVERIFY(!page.HasEarlierRows());
        QVERIFY(page.HasLaterRows());
        QVERIFY(held.size() < wholeRows.size());
    }

    // A header sort of a page just opened reads the list again in the
    // column's order, from its first row, the rest as the grid is scrolled
    // to its bottom: the rows of the whole list sorted by the grid, blanks
    // last and equal cells in the list's order, whichever the direction.
    // The selected line stays selected when it is among the rows read, and
    // no row is when it is not.
    for (const int col : {TPage::colCredit, TPage::colDebit, TPage::colDate, TPage::colCaption, TPage::colCurr,
                          TPage::colAcct, TPage::colPayee, TPage::colComment, TPage::colTag}) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            const QString label = QStringLiteral("column %1, %2").arg(col).arg(order == Qt::AscendingOrder ? "up" : "down");
            TInexBookPage::SetLedgerPageRows(100000);
            TPage sortedWhole;
            AOpen(sortedWhole);
            sortedWhole.GridMaster->SortByColumn(col, order);
            const QStringList sortedRows = GridRowTexts(sortedWhole);
            QCOMPARE(sortedRows.size(), wholeRows.size());

            TInexBookPage::SetLedgerPageRows(APageRows);
            TPage page;
            QStringList opening;
            {
                VtStatementRecorder recorder(VtRequireGlobal());
                AOpen(page);
                opening = recorder.Statements();
            }
            QVERIFY2(page.HasEarlierRows(), qPrintable(label));
            const int pick = page.GridMaster->RowCount() - 1;
            page.GridMaster->SelectRow(pick);
            const QStringList picked = GridRowTexts(page).mid(pick - 1, 1);
            QStringList statements;
            {
                VtStatementRecorder recorder(VtRequireGlobal());
                page.GridMaster->SortByColumn(col, order);
                statements = recorder.Statements();
            }
            QCOMPARE(page.GridMaster->SortColumn(), col);
            int opened = 0;
            if (col == TPage::colDate && order == Qt::AscendingOrder
                && PagesNotByTheDateIndex(opening, opened).isEmpty()) {
                // The list's own order is the column's: where the date index
                // gave the list's pages, it gives the sorted first rows too,
                // and no statement sorts every row.
                int checked = 0;
                const QStringList losses = PagesNotByTheDateIndex(statements, checked);
                QVERIFY2(losses.isEmpty(), qPrintable(losses.join(QStringLiteral("\n\n"))));
                QVERIFY2(checked >= 1, qPrintable(statements.join(QLatin1Char('\n'))));
            }
            QVERIFY2(!page.HasEarlierRows(), qPrintable(label));
            const QStringList firstRows = GridRowTexts(page);
            QVERIFY2(firstRows == sortedRows.mid(0, firstRows.size()), qPrintable(label));
            if (page.SelectedRow() > 0) {
                QCOMPARE(GridRowTexts(page).mid(page.SelectedRow() - 1, 1), picked);
                QCOMPARE(page.GridMaster->Row(), page.SelectedRow());
            } else {
                QVERIFY2(!firstRows.contains(picked.value(0)) || picked.value(0).isEmpty(), qPrintable(label));
                QCOMPARE(page.GridMaster->Row(), 0);
            }
            if (col == TPage::colCredit && order == Qt::DescendingOrder) {
                // What reads every row (a find, print, export) reads the
                // rest in the order shown.
                page.GridMaster->ReadAllRows();
            } else {
                QScrollBar *bar = page.GridMaster->verticalScrollBar();
                for (int turn = 0; page.HasLaterRows(); ++turn) {
                    QVERIFY(turn < wholeRows.size());
                    const int held = page.GridMaster->RowCount();
                    QVERIFY(bar->value() < bar->maximum());
                    bar->setValue(bar->maximum());
                    QVERIFY(page.GridMaster->RowCount() > held);
                }
            }
            QVERIFY2(GridRowTexts(page) == sortedRows, qPrintable(label));
            QVERIFY(!page.HasEarlierRows() && !page.HasLaterRows());
            QCOMPARE(VtSummaryText(page.*ASum), VtSummaryText(whole.*ASum));
        }
    }
}

// Chooses the item of the combo with that text, as the user's choice does.
inline void ChooseItem(QComboBox *ACombo, const QString &AText)
{
    const int index = ACombo->findText(AText);
    QVERIFY2(index >= 0, qPrintable(AText));
    ACombo->setCurrentIndex(index);
    emit ACombo->activated(index);
}

// The page shown as the host shows it, on 所有.
template <class TPage>
void ShowAll(TPage &APage)
{
    APage.SetAllowSaveGridState(false);
    APage.resize(900, 420);
    APage.show();
    APage.ActivatePage();
    ChooseItem(APage.cbxdate, QStringLiteral("所有"));
}

// The footer of a list longer than the rows held is worked out beside the
// window. Read in pages of APageRows: "合计：正在计算…" at once, then the
// figures of the list read whole (AOpen with every row held); a newer list
// (AReload, while the footer is worked out) shows only its own figures,
// never the older ones; a record deleted through the page while a read
// beside the window holds the book file is deleted at once (the read lets
// go) and the footer then shows the figures without it; a page closed
// while its footer is worked out leaves no thread reading. Deletes the
// last record of the list.
template <class TPage>
void CheckSumsBeside(const std::function<void(TPage &)> &AOpen, const std::function<void(TPage &)> &AReload,
                     QLabel *TPage::*ASum, int APageRows)
{
    const int pageSize = TInexBookPage::LedgerPageRows();
    const auto restore = qScopeGuard([pageSize] { TInexBookPage::SetLedgerPageRows(pageSize); });
    // The whole list is held as it is scrolled through (the window's bound
    // has its own test).
    const int heldPages = TVtGridPager::HeldPages();
    const auto restoreHeld = qScopeGuard([heldPages] { TVtGridPager::SetHeldPages(heldPages); });
    TVtGridPager::SetHeldPages(100000);
    const auto wholeFooter = [&](const std::function<void(TPage &)> &AShow) {
        TInexBookPage::SetLedgerPageRows(100000);
        TPage page;
        AShow(page);
        TInexBookPage::SetLedgerPageRows(APageRows);
        return std::make_pair(VtSummaryText(page.*ASum), page.TranCount);
    };
    const auto whole = wholeFooter(AOpen);
    const auto reloaded = wholeFooter([&](TPage &APage) {
        AOpen(APage);
        AReload(APage);
    });
    QVERIFY(whole.first != reloaded.first);
    const QString waiting = QStringLiteral("合计：") + TVtGridTotals::WaitingText();

    {
        TPage page;
        AOpen(page);
        QVERIFY(page.HasEarlierRows());
        QVERIFY(page.SumsWaiting());
        QCOMPARE(VtSummaryText(page.*ASum), waiting);
        QTRY_COMPARE(VtSummaryText(page.*ASum), whole.first);
        QCOMPARE(page.TranCount, whole.second);
    }
    {
        TPage page;
        AOpen(page);
        QVERIFY(page.SumsWaiting());
        AReload(page);
        QTRY_VERIFY(!page.SumsWaiting());
        QTRY_COMPARE(VtBookReadsRunning(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(VtSummaryText(page.*ASum), reloaded.first);
        QCOMPARE(page.TranCount, reloaded.second);
    }
    {
        auto page = std::make_unique<TPage>();
        AOpen(*page);
        QVERIFY(page->SumsWaiting());
        page.reset();
        QCOMPARE(VtBookReadsRunning(), 0);
    }
    {
        TPage page;
        AOpen(page);
        QTRY_VERIFY(!page.SumsWaiting());
        TGlobalObject &global = VtRequireGlobal();
        // A read of the whole ledger over and over: it holds the file until
        // it is let go.
        TVtBookRead holder(global.UniDB()->FileName(), VtBookKey(),
                           QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
                                          "SELECT count(*) FROM c,TranBill"),
                           {}, {});
        QTRY_COMPARE(VtBookReadsHolding(), 1);
        const int last = page.GridMaster->RowCount() - 1;
        page.SetSelectedRow(last);
        page.GridMaster->SelectRow(last);
        const int tranId = page.SelectedTranID();
        QVERIFY(tranId > 0);
        AnsweringMessages messages;
        messages.answers << mrYes;
        page.atdelrecord->trigger();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(NullToInt(global.SqlOneValue(QStringLiteral("SELECT count(*) FROM TranRecord WHERE TranID=:T"),
                                              QVariantList{tranId})),
                 0);
        holder.Wait();
        QCOMPARE(holder.End(), TVtBookRead::TEnd::Yielded);
        const auto after = wholeFooter(AOpen);
        QVERIFY(after.first != whole.first);
        QTRY_COMPARE(VtSummaryText(page.*ASum), after.first);
        QCOMPARE(page.TranCount, after.second);
    }
}

} // namespace entrytest
