// The register of valuables on the fixture book: the register with its cash
// and running value, the list of valuables, the loan link and the way out
// when the last valuable is deleted.
#include "VtRegisterTestKit.h"

#include "AcctValuablePageUnit.h"
#include "VtEntryServices.h"
#include "VtFormDisplay.h"
#include "VtListBox.h"
#include "VtOjectCombo.h"
#include "VtRegisterServices.h"
#include "VtRelation.h"
#include "VtSummary.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QToolButton>

using namespace regtest;

namespace {

std::unique_ptr<TAcctValuablePage> OpenValuable(TRegisterBook &book, const char *acct)
{
    auto page = std::make_unique<TAcctValuablePage>();
    page->SetPageTag(ptAcctValuablePage);
    page->SetBusinessTag(book.Acct(acct));
    // Activated last: callers read the account's rows straight after this, with no load of their
    // own.
    page->ActivatePage();
    return page;
}

// A valuable without records, closed (written off) when asked.
int NewValuable(TRegisterBook &book, const QString &name, bool writtenOff)
{
    TAccount *list = AcctList(book.G());
    TAcctBasicItem *item = GetAcctItemClass(44)();
    list->TVtCollection::Add(item);
    item->SetNameField(name);
    item->SetCurrID(book.G().Code().SC_BASECURR());
    // The row has to be stored before the UPDATE below can find it by ID.
    item->Add();
    if (writtenOff) {
        // The statement changes only the table, so the item already in memory is marked as well;
        // the two would disagree otherwise.
        book.G().ExecSql(QStringLiteral("UPDATE AcctBasic SET WriteOff=1 WHERE AcctID=:A"), QVariantList{item->ID()});
        item->SetWriteOffField(true);
    }
    return item->ID();
}

// Both ends are included, so the column constants passed must ascend without gaps for the expected
// list to line up. A range with from above to gives an empty list.
QStringList Row(const VtGrid *grid, int row, int from, int to)
{
    QStringList cells;
    for (int c = from; c <= to; ++c)
        cells << grid->Cells(c, row);
    return cells;
}

// Picks the named row of the loan picker as a mouse pick does.
QStringList PickLoan(TAcctValuablePage &page, const QString &name)
{
    TVtAcctCombo *combo = page.vclassetdebtid;
    combo->DropDown();
    QStringList offered;
    for (const QString &row : combo->DropList()->Items())
        offered << row.trimmed();
    // One entry was appended per list row, blank ones too, so this index is also the row number in
    // the drop list.
    const int at = offered.indexOf(name);
    // A name not on offer closes the list without a pick; the returned rows still tell the caller
    // what was there.
    if (at < 0) {
        combo->CloseUp();
        return offered;
    }
    combo->DropList()->setCurrentRow(at);
    combo->CloseList(false);
    return offered;
}

} // namespace

class TestValuablePage : public QObject
{
    Q_OBJECT

private slots:
    // Built once for the whole class. Slots using it must leave the piano at 20,000.00, since
    // others expect that figure.
    void initTestCase() { m_book = std::make_unique<TRegisterBook>(); }
    void cleanupTestCase() { m_book.reset(); }

    // The buy paid from two money accounts: one row with the whole cash and
    // "等账户"; every record whatever the page's range.
    void registerRow()
    {
        TTempProgram program;
        auto page = OpenValuable(*m_book, "钢琴");
        VtGrid *grid = page->GridMaster;
        // The header counts as a row: 2 means one record.
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(Row(grid, 1, TAcctValuablePage::colDate, TAcctValuablePage::colBalance),
                 (QStringList{"2014-08-08", "资产买入", "20,000.00", "", "20,000.00", "现金等账户", "", "", "20,000.00"}));
        QCOMPARE(VtSummaryText(page->lblbalance), QStringLiteral("资产价值：20,000.00"));
        // December 2014 excludes the only record, dated 2014-08-08, yet the row must remain.
        page->LoadToGrid(TDateTime::Encode(2014, 12, 1), TDateTime::Encode(2014, 12, 31));
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(grid->Cells(TAcctValuablePage::colDate, 1), QStringLiteral("2014-08-08"));
    }

    // The running value adds increases and takes decreases from the top; the
    // label keeps the ledger's balance.
    void runningValueAndLabel()
    {
        TTempProgram program;
        auto page = OpenValuable(*m_book, "钢琴");
        VtGrid *grid = page->GridMaster;
        // The second row exists in the grid alone; nothing is posted. The column therefore runs
        // 20,000 - 5,000 = 15,000, while the label stays at 20,000.
        grid->SetRowCount(3);
        grid->SetCells(TAcctValuablePage::colTranID, 2, QStringLiteral("999"));
        grid->SetCells(TAcctValuablePage::colDown, 2, QStringLiteral("5,000.00"));
        page->UpdateBalance(grid, page->AcctObject(), 2);
        QCOMPARE(grid->Cells(TAcctValuablePage::colBalance, 1), QStringLiteral("20,000.00"));
        QCOMPARE(grid->Cells(TAcctValuablePage::colBalance, 2), QStringLiteral("15,000.00"));
        QCOMPARE(VtSummaryText(page->lblbalance), QStringLiteral("资产价值：20,000.00"));
    }

    // Written-off valuables stay out; one without records shows no amounts.
    void listOfValuables()
    {
        TTempProgram program;
        TRegisterBook book;
        NewValuable(book, QStringLiteral("旧车"), true);
        const int empty = NewValuable(book, QStringLiteral("字画"), false);
        auto page = OpenValuable(book, "钢琴");
        VtGrid *list = page->GridAcctList;
        // Header, piano and the empty valuable; the written-off one would make it 4.
        QCOMPARE(list->RowCount(), 3);
        QStringList names;
        for (int r = 1; r < list->RowCount(); ++r)
            names << list->Cells(TAcctValuablePage::valName, r);
        QCOMPARE(names, (QStringList{"钢琴", "字画"}));
        QCOMPARE(Row(list, 1, TAcctValuablePage::valCurr, TAcctValuablePage::valValue),
                 (QStringList{"人民币", "20,000.00", "", "", "", "20,000.00"}));
        QCOMPARE(list->Cells(TAcctValuablePage::valAcctID, 2), QString::number(empty));
        // Starts one column later than the check above, at the cost, because the currency is no
        // amount.
        QCOMPARE(Row(list, 2, TAcctValuablePage::valCost, TAcctValuablePage::valValue),
                 (QStringList{"", "", "", "", ""}));
        QCOMPARE(list->Row(), 1);
        QCOMPARE(VtSummaryText(page->lbllistbalance), QStringLiteral("资产价值合计：20,000.00"));
    }

    // Only loans are offered; No keeps the old link, Yes stores the new one.
    void loanLink()
    {
        TTempProgram program;
        TRegisterBook book;
        auto page = OpenValuable(book, "钢琴");
        const int before = page->AcctObject()->RelateAcct();
        {
            // The block ends the No answer before the Yes answer is set up.
            TAnswering no(mrNo);
            const QStringList offered = PickLoan(*page, QStringLiteral("房贷"));
            QCOMPARE(offered, QStringList{QStringLiteral("房贷")});
            QCOMPARE(no.Messages, QStringList{QStringLiteral("确实要修改为房贷？")});
        }
        QCOMPARE(page->AcctObject()->RelateAcct(), before);
        // The refused loan does not stay in the picker.
        QCOMPARE(page->vclassetdebtid->IntValue(), before);
        // Reads the stored link, since the object in memory could be right while the table had
        // changed.
        QCOMPARE(book.Count(QStringLiteral("SELECT RelateAcct FROM AcctBasic WHERE AcctID=:A"), QVariantList{book.Acct("钢琴")}),
                 before);
        TAnswering yes(mrYes);
        PickLoan(*page, QStringLiteral("房贷"));
        QCOMPARE(book.Count(QStringLiteral("SELECT RelateAcct FROM AcctBasic WHERE AcctID=:A"), QVariantList{book.Acct("钢琴")}),
                 book.Acct("房贷"));
        // Retries while events are processed, so the picker may catch up after the pick has
        // returned.
        QTRY_COMPARE(page->vclassetdebtid->IntValue(), book.Acct("房贷"));
    }

    // The pie by account name, then by owner; the menu button names the pie.
    void valueChart()
    {
        TTempProgram program;
        auto page = OpenValuable(*m_book, "钢琴");
        page->DrawValueChart(QStringLiteral("资产价值（按所有人）"));
        QCOMPARE(page->btnacctchartoption->text(), QStringLiteral("资产价值（按所有人）"));
        // isHidden reads the widget's own flag; isVisible would also depend on its parents being
        // shown.
        QVERIFY(!page->btnacctchartoption->isHidden());
        QVERIFY(page->lblacctchartempty->isHidden());
        page->DrawValueChart(QStringLiteral("资产价值（按账户名称）"));
        const QList<QAbstractSeries *> series = page->chtacct->chart()->series();
        // Two charts were drawn by now; a single series shows that the second replaced the first.
        QCOMPARE(series.size(), 1);
        auto *pie = qobject_cast<QPieSeries *>(series.first());
        QCOMPARE(pie->count(), 1);
        QVERIFY(pie->slices().first()->label().startsWith(QStringLiteral("钢琴 20,000.00")));
        QCOMPARE(pie->slices().first()->value(), 20000.0);
    }

    // Deleting the only valuable opens the home page; another one left
    // becomes the page's account.
    void deleteValuable()
    {
        TTempProgram program;
        TRegisterBook book;
        const int other = NewValuable(book, QStringLiteral("字画"), false);
        // Declared before the page, so it outlives the page that holds its address.
        TVtPageDisplay host;
        // Stands in for the delete dialog: writes the valuable off in the table and in memory,
        // then reports success.
        SetVtShowAcctDeleteDlg([&](int id) {
            book.G().ExecSql(QStringLiteral("UPDATE AcctBasic SET WriteOff=1 WHERE AcctID=:A"), QVariantList{id});
            AcctList(book.G())->FindItemID(id)->SetWriteOffField(true);
            return true;
        });
        auto page = OpenValuable(book, "钢琴");
        page->SetPageAdmin(&host);
        page->atdeleteVluable->trigger();
        QCOMPARE(page->BusinessTag(), other);
        // 0 means that the host was asked for no page: the switch happened within the same page.
        QCOMPARE(host.AddedPageTag(), 0);
        page->atdeleteVluable->trigger();
        QCOMPARE(host.AddedPageTag(), int(ptHomePage));
        SetVtShowAcctDeleteDlg(nullptr);
    }

    void newValuableOpensItsPage()
    {
        TTempProgram program;
        TRegisterBook book;
        TVtPageDisplay host;
        int asked = 0;
        // Notes the account kind requested and returns the ID of a valuable it really creates.
        const auto previous = SetVtAddAccountWizard([&](QWidget *, int kind) {
            asked = kind;
            return QList<int>{NewValuable(book, QStringLiteral("字画"), false)};
        });
        StandInAccountWizardClass(book.G(), 44);
        auto page = OpenValuable(book, "钢琴");
        page->SetPageAdmin(&host);
        page->atnewvaluable->trigger();
        SetVtAddAccountWizard(previous);
        QCOMPARE(asked, 44);
        QCOMPARE(host.AddedPageTag(), int(ptAcctValuablePage));
        // The tag expected is the piano's, the account the page was opened on, not the ID the
        // wizard returned.
        QCOMPARE(host.AddedBusinessTag(), book.Acct("钢琴"));
    }

private:
    std::unique_ptr<TRegisterBook> m_book;
};

VT_TEST_CLASS(TestValuablePage)
#include "tst_valuablepage.moc"
