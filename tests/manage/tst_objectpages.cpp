// The investment-object list pages on the fixture book, created by class
// name as the page host does: their columns, the security type menu, finding
// by code, the price chart of the selected object (one point per history row
// of its own kind), the add, edit and delete round trips through the real
// dialogs, the second click, and the keys.
#include "SecuObjectFrm.h"
#include "SecurityDlgFrm.h"
#include "VtBusinessDlg.h"
#include "VtChart.h"
#include "VtClassRegistry.h"
#include "VtFixtureBook.h"
#include "VtGrid.h"
#include "VtManageTestKit.h"
#include "VtPlanning.h"
#include "VtTBXControls.h"
#include "VtTest.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"

#include <QChartView>
#include <QMenu>
#include <QTemporaryDir>

using namespace vtmanagetest;

namespace {

// Returns nullptr when the class name yields no TSecuObjectPage, so a test has to check the
// pointer or rely on a registered name. The page is shown before it is activated, because the
// visibility checks below read isVisible(), which is true for a child only while its window is
// shown.
std::unique_ptr<TSecuObjectPage> OpenPage(const QString &AClass, TPageTag ATag)
{
    // Created without a parent, so the unique_ptr returned at the end is the one that deletes the
    // page.
    auto *page = qobject_cast<TSecuObjectPage *>(VtFormClasses().CreateForm(AClass, nullptr));
    if (!page)
        return nullptr;
    page->SetPageTag(ATag);
    page->resize(1000, 700);
    page->show();
    page->ActivatePage();
    return std::unique_ptr<TSecuObjectPage>(page);
}

// The key column (column 1) of every data row.
QStringList Keys(TSecuObjectPage &page)
{
    QStringList keys;
    // Row 0 is the header, so the entry at index i belongs to grid row i + 1. Cells takes the
    // column first, then the row.
    for (int r = 1; r < page.GridMaster->RowCount(); ++r)
        keys << page.GridMaster->Cells(1, r);
    return keys;
}

// Grid row of the key, or 0 when no row has it: indexOf gives -1 for a missing key and the + 1
// turns that into the header row's number. A key in the second data row has index 1 and gives 2.
// Tests therefore read 0 as "not in the list".
int RowOf(TSecuObjectPage &page, const QString &AKey)
{
    return int(Keys(page).indexOf(AKey)) + 1;
}

// Values of the first series, or an empty list when the chart has no series. A chart without a
// series and a series without points look the same to the caller.
QList<double> ChartValues(TSecuObjectPage &page)
{
    const QList<TVtChartSeriesData> series = TVtChart::SeriesOf(page.chartacct->chart());
    return series.isEmpty() ? QList<double>() : series.first().Values;
}

// Emits the grid's signal directly instead of sending a mouse event, so the page's reaction runs
// but the grid does no mouse handling of its own. A test that needs the row selected beforehand
// must call SelectRow itself.
void Click(TSecuObjectPage &page, int ARow)
{
    emit page.GridMaster->ClickCell(ARow, 1);
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so each run
// gets a newly built fixture book and may add, rename or delete objects without disturbing the
// next one. Pages are locals of the test functions and are therefore destroyed before cleanup()
// drops the book.
class TestInvestObjectPages : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, ahead of the first init(), so that the registrations are in place before OpenPage
    // asks the class registry for a page by name.
    void initTestCase()
    {
        RegisterAll();
        VtRegisterPlanning();
    }
    void init()
    {
        // The counter gives every run its own file, p1.vtb, p2.vtb and so on, in the shared
        // temporary directory. Reusing one name would let a test meet the data left by the one
        // before it.
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/p%1.vtb").arg(++m_n));
        g = m_book->Global();
    }
    // After this g must not be used until the next init() has set it again.
    void cleanup() { m_book.reset(); }

    // Each page of the page table opens by its class name with its head,
    // its columns and the cells of a fixture object; only the kinds with a
    // price history show the chart and "联网更新".
    void pagesShowTheirCatalogue_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("key");
        // A flat list of pairs, a column caption followed by the text expected in that column, so
        // its length must be even.
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("chart");
        // The key is looked up in column 1, which holds a code here and for funds, but a name such
        // as 黄金9999 for the metals.
        QTest::newRow("securities") << "TSecurityObjectPage" << int(ptSecurityObjectPage) << "按类型查看 "
                                    << "600001"
                                    << QStringList{"证券代码", "600001", "名称", "华夏股份", "证券类型", "沪A股",
                                                   "价格", "28.0000", "价格日期", "2014-12-31"}
                                    << true;
        QTest::newRow("funds") << "TOpenFundObjectPage" << int(ptOpenFundObjectPage) << "开放式基金" << "000011"
                               << QStringList{"基金代码", "000011", "名称", "成长优选", "币种", "人民币", "净值",
                                              "1.2500", "净值日期", "2014-10-10", "类型", "股票型"}
                               << true;
        QTest::newRow("bonds") << "TBondObjectPage" << int(ptBondObjectPage) << "债券" << "国债1401"
                               << QStringList{"币种", "人民币", "类型", "国债", "期限", "3年", "到期日期",
                                              "2017-03-01", "面值", "100.00", "年利率%", "3.50"}
                               << false;
        QTest::newRow("bank products") << "TBankFinanceObjectPage" << int(ptFinanceObjectPage) << "银行理财产品"
                                       << "稳健美元"
                                       << QStringList{"名称", "稳健美元", "币种", "美元", "发行机构", "中国银行"}
                                       << false;
        QTest::newRow("metals") << "TGoldObjectPage" << int(ptGoldObjectPage) << "贵金属" << "黄金9999"
                                << QStringList{"名称", "黄金9999", "币种", "人民币"} << true;
        QTest::newRow("other investments") << "TOtherInveObjectPage" << int(ptOtherInveObjectPage) << "其它投资"
                                           << "朋友餐馆" << QStringList{"名称", "朋友餐馆"} << false;
    }
    void pagesShowTheirCatalogue()
    {
        QFETCH(QString, className);
        QFETCH(int, tag);
        QFETCH(QString, head);
        QFETCH(QString, key);
        QFETCH(QStringList, cells);
        QFETCH(bool, chart);
        auto page = OpenPage(className, TPageTag(tag));
        QVERIFY(page);
        QCOMPARE(page->lblcommhead->text(), head);
        // RowOf gives 0 for a missing key, so the check below fails with the list of keys that are
        // present instead of comparing header cells.
        const int row = RowOf(*page, key);
        QVERIFY2(row > 0, qPrintable(Keys(*page).join(QLatin1Char(','))));
        // Column 0 carries the object's ID, which must be a positive number. Text that isn't a
        // number would convert to 0 and fail as well.
        QVERIFY(page->GridMaster->Cells(0, row).toInt() > 0);
        // Takes one pair per step: with i = 6 in the securities row, cells[6] is the caption 价格
        // and cells[7] the expected 28.0000.
        for (int i = 0; i < cells.size(); i += 2) {
            // The column is found by its caption, so the test doesn't depend on the column order.
            // If no caption matches, col ends at ColCount() and the check after the loop names the
            // missing caption.
            int col = 0;
            while (col < page->GridMaster->ColCount() && page->GridMaster->ColumnName(col) != cells[i])
                ++col;
            QVERIFY2(col < page->GridMaster->ColCount(), qPrintable(cells[i]));
            QCOMPARE(page->GridMaster->Cells(col, row), cells[i + 1]);
        }
        // The chart panel and the update label share one flag: both are visible for securities,
        // funds and metals, and both hidden for bonds, bank products and other investments.
        QCOMPARE(page->pnlcommbottom->isVisible(), chart);
        QCOMPARE(page->lblnetupdate->isVisible(), chart);
        // The first object is selected after a load.
        QCOMPARE(page->SelectedRow(), 1);
        // With a row selected, edit and delete have an object to work on, so both actions must be
        // enabled.
        QVERIFY(page->atmod->isEnabled());
        QVERIFY(page->atdel->isEnabled());
    }

    // The base page alone loads nothing and keeps its design columns.
    void basePageLoadsNothing()
    {
        auto page = OpenPage(QStringLiteral("TSecuObjectPage"), ptSecuObjectPage);
        QVERIFY(page);
        QCOMPARE(page->lblcommhead->text(), QStringLiteral("证券代码及行情况"));
        QCOMPARE(page->GridMaster->ColCount(), 2);
        // One row means just the header. With no object to select, edit and delete are disabled,
        // while adding stays possible.
        QCOMPARE(page->GridMaster->RowCount(), 1);
        QVERIFY(!page->atmod->isEnabled());
        QVERIFY(!page->atdel->isEnabled());
        QVERIFY(page->atnew->isEnabled());
    }

    // The head's menu lists all, then the 17 types; a type shows only its
    // securities and names itself in the head; a type without any leaves
    // "修改" and "删除" disabled.
    void typeMenuFilters()
    {
        // Stored before the page is opened, so that the page's first load already contains it. The
        // fixture has no other 深A股 security, which is why the filtered list below can be compared
        // with this one code.
        AddSecurity(QStringLiteral("000651"), QStringLiteral("格力电器"), QStringLiteral("深A股"));
        auto page = OpenPage(QStringLiteral("TSecurityObjectPage"), ptSecurityObjectPage);
        // The menu belongs to the derived page, while OpenPage returns the base type. The cast is
        // valid because the class name asked for is that of the derived page.
        auto *securities = static_cast<TSecurityObjectPage *>(page.get());
        const QList<QAction *> items = securities->pmusecutype->actions();
        QCOMPARE(items.size(), 18);
        QCOMPARE(items[0]->text(), QStringLiteral("证券及行情"));
        // The entry for the whole list has the bare name ITEM, and the type entries carry a number
        // counted from 0. A type at menu position i is therefore ITEM(i - 1): position 8 is ITEM7.
        QCOMPARE(items[0]->objectName(), QStringLiteral("ITEM"));
        QCOMPARE(items[8]->text(), QStringLiteral("深A股"));
        QCOMPARE(items[8]->objectName(), QStringLiteral("ITEM7"));
        QCOMPARE(page->lblcommhead->DropDownMenu(), securities->pmusecutype);
        // Kept to compare with the list after the filter is taken off again, including the order
        // of the rows.
        const QStringList all = Keys(*page);
        QVERIFY(all.contains(QStringLiteral("600001")) && all.contains(QStringLiteral("000651")));

        items[8]->trigger();
        QCOMPARE(Keys(*page), QStringList{QStringLiteral("000651")});
        QCOMPARE(page->lblcommhead->text(), QStringLiteral("深A股"));
        QVERIFY(page->atmod->isEnabled());

        items[16]->trigger(); // NASDAQ股: none
        QCOMPARE(page->GridMaster->RowCount(), 1);
        QCOMPARE(page->lblcommhead->text(), QStringLiteral("NASDAQ股"));
        QVERIFY(!page->atmod->isEnabled());
        QVERIFY(!page->atdel->isEnabled());
        // The list is empty and no dialog script is active here, so both triggers must end without
        // opening a dialog and without touching the grid.
        page->atmod->trigger();
        page->atdel->trigger();
        QCOMPARE(page->GridMaster->RowCount(), 1);

        items[0]->trigger();
        QCOMPARE(Keys(*page), all);
        QCOMPARE(page->lblcommhead->text(), QStringLiteral("证券及行情"));
    }

    // Enter in the code box, or 查找, selects the first row of that code;
    // securities take the text as typed, funds trim it; a text no row has,
    // or none, leaves the selection.
    void findByCode_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<QString>("selected");
        QTest::newRow("security") << "TSecurityObjectPage" << "600002" << false << "600002";
        QTest::newRow("security button") << "TSecurityObjectPage" << "600002" << true << "600002";
        // The blanks are part of the text searched for, so nothing matches and the first row,
        // 600001, stays selected.
        QTest::newRow("security with blanks") << "TSecurityObjectPage" << " 600002 " << false << "600001";
        QTest::newRow("security unknown") << "TSecurityObjectPage" << "999999" << false << "600001";
        QTest::newRow("security empty") << "TSecurityObjectPage" << "" << false << "600001";
        QTest::newRow("fund with blanks") << "TOpenFundObjectPage" << " 000011 " << false << "000011";
        // 00001 is the beginning of 000011, but a code must match as a whole. The selection stays
        // on the first fund, 000009.
        QTest::newRow("fund part") << "TOpenFundObjectPage" << "00001" << false << "000009";
    }
    void findByCode()
    {
        QFETCH(QString, className);
        QFETCH(QString, text);
        QFETCH(bool, byButton);
        QFETCH(QString, selected);
        auto page = OpenPage(className, className == QLatin1String("TSecurityObjectPage") ? ptSecurityObjectPage
                                                                                         : ptOpenFundObjectPage);
        // The page starts on its first row, so a search that finds nothing can be recognised by
        // that row still being selected.
        QCOMPARE(page->GridMaster->Cells(1, page->SelectedRow()), Keys(*page).value(0));
        // Pins the first key of each page, since the data rows for failed searches name these two
        // codes as their expected result.
        QVERIFY(page->GridMaster->Cells(1, 1) == QLatin1String("600001")
                || page->GridMaster->Cells(1, 1) == QLatin1String("000009"));
        Type(page->edtstandardcode, text);
        if (byButton)
            page->btnfind->click();
        else
            QTest::keyClick(page->edtstandardcode, Qt::Key_Return);
        QCOMPARE(page->GridMaster->Cells(1, page->SelectedRow()), selected);
        // The grid's own current row must move together with the page's selection. Otherwise the
        // highlighted row and the object being edited could differ.
        QCOMPARE(page->GridMaster->Row(), page->SelectedRow());
    }

    // The chart holds one point per history row of the selected object's
    // code and kind, in date order; a fund sharing the stock's code keeps
    // its own history; an object without history shows an empty chart.
    void chartShowsTheObjectsHistory()
    {
        // The expected number of points is read from the table, limited to the stock's kind, so
        // the test doesn't repeat a figure from the fixture. The minimum of 4 keeps the later
        // comparison from passing on an empty history.
        const int stockRows = Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice "
                                                      "WHERE StandardCode='600001' AND ObjeType=1"));
        QVERIFY(stockRows >= 4);
        // This fund gets the code of an existing stock, so a history lookup by code alone would
        // mix the two. Its single price, 1.5, serves as the marker that tells the histories apart.
        auto *fund = g->OpenFundList()->Add<TOpenFundItem>();
        fund->SetName(QStringLiteral("同号基金"));
        fund->SetStandardCode(QStringLiteral("600001"));
        fund->SetCurrName(QStringLiteral("人民币"));
        fund->SetPrice(*Money::Parse(QStringLiteral("1.5")));
        fund->SetPriceDate(TDateTime::Encode(2014, 5, 5));
        // The fund is filled completely before Add() stores it in a transaction. The one point
        // expected at the end of the test comes from this price.
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("fund"), [&] { fund->Add(); });
        // Leaves the security 600002 in the list but takes away its history, which gives the case
        // of an object with nothing to draw.
        g->ExecSql(QStringLiteral("DELETE FROM HistSecuPrice WHERE StandardCode='600002' AND ObjeType=1"));

        auto stocks = OpenPage(QStringLiteral("TSecurityObjectPage"), ptSecurityObjectPage);
        stocks->FindCode(QStringLiteral("600001"));
        const QList<TVtChartSeriesData> series = TVtChart::SeriesOf(stocks->chartacct->chart());
        QCOMPARE(series.size(), 1);
        QCOMPARE(series[0].Values.size(), stockRows);
        QCOMPARE(series[0].Marks, QStringLiteral("value"));
        // The earliest date comes first, which shows that the points run in date order.
        QCOMPARE(series[0].Labels.first(), QStringLiteral("2013-03-31"));
        // A value of 1.5 here would be the fund's price drawn into the stock's chart.
        QVERIFY(!series[0].Values.contains(1.5));
        stocks->FindCode(QStringLiteral("600002"));
        // The chart was filled for 600001 just before, so this also shows that the old points are
        // cleared when the new object has none.
        QVERIFY(ChartValues(*stocks).isEmpty());

        auto funds = OpenPage(QStringLiteral("TOpenFundObjectPage"), ptOpenFundObjectPage);
        funds->FindCode(QStringLiteral("600001"));
        QCOMPARE(ChartValues(*funds), QList<double>{1.5});
    }

    // A renamed metal keeps its history, so its chart keeps its points.
    void metalChartFollowsRename()
    {
        auto page = OpenPage(QStringLiteral("TGoldObjectPage"), ptGoldObjectPage);
        const int before = int(ChartValues(*page).size());
        // Without at least one point before the rename, the final comparison could hold with 0 on
        // both sides and prove nothing.
        QVERIFY(before >= 1);
        // The script has to exist before the action is triggered, because it drives the dialog
        // while trigger() is still running. The checks after trigger() see the result of the
        // closed dialog.
        TDialogScript script(
            [](QDialog &d) {
                auto &dialog = static_cast<TInvestObjectDlgForm &>(d);
                Type(dialog.edtname, QStringLiteral("AU9999"));
                dialog.OkButton()->click();
            },
            true);
        page->atmod->trigger();
        // For a metal the new name must appear in column 1, the key, and in column 2 of the same
        // row.
        QCOMPARE(page->GridMaster->Cells(1, 1), QStringLiteral("AU9999"));
        QCOMPARE(page->GridMaster->Cells(2, 1), QStringLiteral("AU9999"));
        QCOMPARE(ChartValues(*page).size(), before);
    }

    // A new object lands in the first empty row without a reload; an edit
    // rewrites its row in place; a refused delete keeps the row, an
    // accepted one removes it.
    void addEditDelete()
    {
        auto page = OpenPage(QStringLiteral("TSecurityObjectPage"), ptSecurityObjectPage);
        // Counts the header too, so it is also the index of the row appended next. With three
        // securities RowCount() is 4, and the extra row gets index 4.
        const int rows = page->GridMaster->RowCount();
        page->GridMaster->SetRowCount(rows + 1); // an empty row at the end
        // Overwrites the first security's name in the grid alone. A reload would bring the real
        // name back, so finding this text later proves that the add didn't reload the list.
        page->GridMaster->SetCells(2, 1, QStringLiteral("未重载"));
        {
            TDialogScript script(
                [](QDialog &d) {
                    auto &dialog = static_cast<TSecurityDlgForm &>(d);
                    // This Keys takes an edit box and a text. It isn't the helper above that lists
                    // the keys of a page.
                    Keys(dialog.edtname, QStringLiteral("新股票"));
                    Keys(dialog.edtstandardcode, QStringLiteral("601888"));
                    dialog.OkButton()->click();
                },
                true);
            page->atnew->trigger();
        }
        // The count is unchanged by the add: the new object filled the empty row at index rows
        // instead of getting another row after it.
        QCOMPARE(page->GridMaster->RowCount(), rows + 1);
        QCOMPARE(page->GridMaster->Cells(1, rows), QStringLiteral("601888"));
        QCOMPARE(page->GridMaster->Cells(2, rows), QStringLiteral("新股票"));
        // The ID in the row must be the one the security list gives for the new code, since it
        // links the grid row to the stored object.
        QCOMPARE(page->GridMaster->Cells(0, rows).toInt(), g->SecurityList()->GetIDByStandardCode(QStringLiteral("601888")));
        QCOMPARE(page->GridMaster->Cells(2, 1), QStringLiteral("未重载"));
        // The new row becomes the selected one. The edit that follows depends on this, as it
        // doesn't select a row first.
        QCOMPARE(page->SelectedRow(), rows);

        {
            TDialogScript script(
                [](QDialog &d) {
                    auto &dialog = static_cast<TSecurityDlgForm &>(d);
                    Type(dialog.edtname, QStringLiteral("改名股票"));
                    dialog.OkButton()->click();
                },
                true);
            page->atmod->trigger();
        }
        QCOMPARE(page->GridMaster->Cells(2, rows), QStringLiteral("改名股票"));
        QCOMPARE(page->GridMaster->RowCount(), rows + 1);

        page->FindCode(QStringLiteral("600001"));
        {
            // The answer is set to Yes and still the row stays, so it is the program that refuses
            // this delete and not the answer. Exactly one message is expected.
            TAnswering answers(mrYes);
            page->atdel->trigger();
            QCOMPARE(answers.messages.size(), 1);
        }
        QCOMPARE(RowOf(*page, QStringLiteral("600001")), 1);
        page->FindCode(QStringLiteral("601888"));
        // setFocus() gives the grid the keyboard focus at once only if its window is active, so
        // the test waits for that before it sends the Delete key.
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->GridMaster->setFocus();
        {
            TAnswering answers(mrYes);
            QTest::keyClick(page->GridMaster, Qt::Key_Delete);
        }
        QCOMPARE(RowOf(*page, QStringLiteral("601888")), 0);
        // Back to the count from before the empty row was added: a delete takes the row out of the
        // grid and doesn't just blank it.
        QCOMPARE(page->GridMaster->RowCount(), rows);
        // The object must be gone from the security list as well, not merely from the display.
        QVERIFY(!g->SecurityList()->FindItemID(g->SecurityList()->GetIDByStandardCode(QStringLiteral("601888"))));
    }

    // A second click on a filled row opens the edit dialog, on an empty row
    // the add dialog.
    void secondClick()
    {
        auto page = OpenPage(QStringLiteral("TBondObjectPage"), ptBondObjectPage);
        QStringList titles;
        // Only collects window titles. The number of entries tells how often a dialog opened, and
        // the text tells which one.
        TDialogScript script([&titles](QDialog &d) { titles << d.windowTitle(); });
        // The click model tells clicks apart by the grid's tick count.
        QTest::qWait(20);
        // Row 1 is already selected after the load, so this click may itself count as the second
        // one. The check below therefore accepts one title or more, provided that each is the edit
        // dialog's.
        Click(*page, 1);
        QTest::qWait(20);
        Click(*page, 1);
        QVERIFY(!titles.isEmpty());
        for (const QString &title : titles)
            QVERIFY2(title.contains(QStringLiteral("修改")), qPrintable(title));
        titles.clear();
        // The old row count is the index of the row appended by the next line.
        const int empty = page->GridMaster->RowCount();
        page->GridMaster->SetRowCount(empty + 1);
        QTest::qWait(20);
        page->GridMaster->SelectRow(empty);
        QTest::qWait(20);
        Click(*page, empty);
        // Here the count is exact: selecting the empty row and clicking it once opens nothing, and
        // the click after that opens one dialog.
        QVERIFY(titles.isEmpty());
        QTest::qWait(20);
        Click(*page, empty);
        QCOMPARE(titles.size(), 1);
        QVERIFY2(titles[0].contains(QStringLiteral("增加")), qPrintable(titles[0]));
    }

    // Arrows move the selection and redraw the chart, Enter edits, Tab
    // walks the buttons.
    void keyboard()
    {
        auto page = OpenPage(QStringLiteral("TSecurityObjectPage"), ptSecurityObjectPage);
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->GridMaster->setFocus();
        const QList<double> first = ChartValues(*page);
        QTest::keyClick(page->GridMaster, Qt::Key_Down);
        QCOMPARE(page->SelectedRow(), 2);
        // Relies on the first two securities of the fixture having different price histories.
        QVERIFY(ChartValues(*page) != first);
        QVERIFY(page->atmod->isEnabled());

        // Tab from "新增" walks the buttons and the code box.
        page->btnnew->setFocus(Qt::TabFocusReason);
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            // The key goes to whichever widget has the focus at that moment, so each Tab continues
            // from where the previous one ended.
            QTest::keyClick(page->focusWidget(), Qt::Key_Tab);
            order << page->focusWidget()->objectName();
        }
        // btnnew is missing from the list because the walk starts there and a name is noted only
        // after each Tab.
        QCOMPARE(order, QStringList({"btnupdate", "btndelete", "edtstandardcode", "btnfind"}));

        QStringList titles;
        // The last Tab left the focus on btnfind, so the grid has to get it back before Enter can
        // mean "edit".
        page->GridMaster->setFocus();
        {
            TDialogScript script([&titles](QDialog &d) { titles << d.windowTitle(); });
            QTest::keyClick(page->GridMaster, Qt::Key_Return);
        }
        QCOMPARE(titles.size(), 1);
        QVERIFY(titles[0].contains(QStringLiteral("修改")));

    }

private:
    // Stores a security with a fixed currency, a price of 10 and a price date, leaving code, name
    // and type to the caller. The fields are set first, then Add() writes the item inside a
    // transaction. Call it before opening a page that should list the security.
    void AddSecurity(const QString &ACode, const QString &AName, const QString &AType)
    {
        auto *item = g->SecurityList()->Add<TSecurityItem>();
        item->SetName(AName);
        item->SetStandardCode(ACode);
        item->SetSecuType(AType);
        item->SetCurrName(QStringLiteral("人民币"));
        item->SetPrice(*Money::Parse(QStringLiteral("10")));
        item->SetPriceDate(TDateTime::Encode(2014, 1, 2));
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("AddSecurity"), [&] { item->Add(); });
    }

    // Declared before m_book and so destroyed after it, which means the directory is removed only
    // once the book in it is closed.
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
    // Not owned: it is obtained from m_book and changes with every init().
    TGlobalObject *g = nullptr;
};

VT_TEST_CLASS(TestInvestObjectPages)
#include "tst_objectpages.moc"
