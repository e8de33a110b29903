// The register of receivables and loans on the fixture book: the entry
// buttons and the "其它" menu by kind and repayment mode, the register with
// its instalment numbers, struck-out settled advance and running principal,
// the list of accounts with both totals, the pies, the repayment progress
// and new and delete through the hooks.
#include "VtOjectCombo.h"
#include "VtRegisterTestKit.h"

#include "AcctRightDebtPageUnit.h"
#include "AcctRightDebtRateUnit.h"
#include "ModalFrm.h"
#include "VtEntryServices.h"
#include "VtFormDisplay.h"
#include "VtRegisterServices.h"
#include "VtRelation.h"
#include "VtSummary.h"
#include "VtTBXControls.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QMenu>
#include <QPieSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace regtest;

namespace {

using Page = TAcctRightDebtPage;

std::unique_ptr<Page> OpenPage(int acctId)
{
    auto page = std::make_unique<Page>();
    page->SetPageTag(ptAcctRightDebtPage);
    page->SetBusinessTag(acctId);
    page->ActivatePage();
    return page;
}

// A receivable (attr 0) or debt (attr 1) of the base currency; more sets
// further terms before it is stored.
int NewLoan(TRegisterBook &book, int type, const QString &name, int attr, int mode,
            const std::function<void(TAcctRightDebtItem &)> &more = {})
{
    TAccount *list = AcctList(book.G());
    auto *item = dynamic_cast<TAcctRightDebtItem *>(GetAcctItemClass(type)());
    list->TVtCollection::Add(item);
    item->SetNameField(name);
    item->SetCurrID(book.G().Code().SC_BASECURR());
    item->SetRightDebtAttrField(attr);
    item->SetPayModeField(mode);
    item->SetPayPeriodField(mode > 0 ? 1 : 0);
    if (more)
        more(*item);
    item->Add();
    return item->ID();
}

// Money from side A to 工资卡 (a borrowing) or, intoA, the other way round.
void Post(TRegisterBook &book, TTranType type, const TDateTime &date, int acctA, Money amount, bool intoA)
{
    std::unique_ptr<TTransact> t = CreateTransact(type, &book.G());
    t->SetTranDate(date);
    t->SetAcctIDA(acctA);
    t->SetAcctIDB(book.Acct("工资卡"));
    if (intoA) {
        t->SetDebitA(amount);
        t->SetCreditB(amount);
    } else {
        t->SetCreditA(amount);
        t->SetDebitB(amount);
    }
    if (!t->Add())
        throw EVtError(t->RulesErrorMsg());
}

void SetBalance(TRegisterBook &book, int acctId, const char *quantity)
{
    book.G().ExecSql(QStringLiteral("UPDATE AcctBalance SET Quantity=:Q WHERE AcctID=:A"),
                     QVariantList{QString::fromLatin1(quantity).toDouble(), acctId});
}

QStringList Column(const VtGrid *grid, int col)
{
    QStringList cells;
    for (int r = 1; r < grid->RowCount(); ++r)
        cells << grid->Cells(col, r);
    return cells;
}

QStringList Row(const VtGrid *grid, int row, int from, int to)
{
    QStringList cells;
    for (int c = from; c <= to; ++c)
        cells << grid->Cells(c, row);
    return cells;
}

// The captions of the shown items of "其它", in menu order.
QString ShownMenu(const Page &page)
{
    QStringList shown;
    for (QAction *a : page.pmnother->actions())
        if (a->isVisible())
            shown << a->text();
    return shown.join(QLatin1Char('|'));
}

} // namespace

class TestRightDebtPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_book = std::make_unique<TRegisterBook>();
        m_plainDebt = NewLoan(*m_book, 52, QStringLiteral("借朋友"), 1, 0);
        m_instalmentRight = NewLoan(*m_book, 43, QStringLiteral("分期借出"), 0, 1);
    }
    void cleanupTestCase() { m_book.reset(); }

    // Captions, the shown items of "其它" and the types the commands enter,
    // on one page shown first on the loan that hides the most, so nothing
    // of an earlier account is left over.
    void buttonsAndMenuByKindAndMode_data()
    {
        QTest::addColumn<QString>("acct");
        QTest::addColumn<QString>("borrowLend");
        QTest::addColumn<QString>("gatherPay");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("addType");
        QTest::addColumn<int>("borrowLendType");
        QTest::addColumn<int>("menuLendBorrowType");
        QTest::newRow("debt, no schedule") << "借朋友" << "借入" << "还款" << "调整|借出|收款|以债抵支|垫付|报销|坏账"
                                           << int(ttPay) << int(ttBorrow) << int(ttLend);
        QTest::newRow("debt in instalments") << "房贷" << "借入" << "分期还款" << "调整|额外还款|坏账"
                                             << int(ttPeriodPay) << int(ttBorrow) << int(ttLend);
        QTest::newRow("receivable, no schedule") << "应收公司A" << "借出" << "收款"
                                                 << "调整|借入|还款|以债抵支|垫付|报销|坏账" << int(ttGather)
                                                 << int(ttLend) << int(ttBorrow);
        QTest::newRow("receivable in instalments") << "分期借出" << "借出" << "分期收款" << "调整|额外收款|以债抵支|坏账"
                                                   << int(ttPeriodGather) << int(ttLend) << int(ttBorrow);
    }

    void buttonsAndMenuByKindAndMode()
    {
        QFETCH(QString, acct);
        QFETCH(QString, borrowLend);
        QFETCH(QString, gatherPay);
        QFETCH(QString, menu);
        QFETCH(int, addType);
        QFETCH(int, borrowLendType);
        QFETCH(int, menuLendBorrowType);
        TTempProgram program;
        auto page = OpenPage(m_book->Acct("房贷"));
        page->SetBusinessTag(AcctIdOf(acct));
        page->ActivatePage();
        QCOMPARE(page->btnborrowlend->text(), borrowLend);
        QCOMPARE(page->btngatherpay->text(), gatherPay);
        QCOMPARE(page->btnassetadjust->text(), QStringLiteral("其它"));
        QCOMPARE(ShownMenu(*page), menu);

        TRecordingLauncher launcher(page.get());
        page->ataddrecord->trigger();
        page->btngatherpay->click();
        page->btnborrowlend->click();
        page->atlendborrow->trigger();
        QCOMPARE(launcher.Calls.size(), 4);
        QCOMPARE(int(launcher.Calls[0].Type), addType);
        QCOMPARE(int(launcher.Calls[1].Type), addType);
        QCOMPARE(int(launcher.Calls[2].Type), borrowLendType);
        QCOMPARE(int(launcher.Calls[3].Type), menuLendBorrowType);
        QCOMPARE(launcher.Calls[0].AcctIDA, AcctIdOf(acct));
    }

    // The mortgage: every record whatever the saved range, instalments
    // numbered on their own rows, the amount of interest and principal, and
    // the principal owed after each row walked up from the balance.
    void registerOfTheMortgage()
    {
        TTempProgram program;
        program.Habits()->WriteInteger(QStringLiteral("TAcctRightDebtPage"), QStringLiteral("DateRange"),
                                       dfwThisMonth);
        auto page = OpenPage(m_book->Acct("房贷"));
        QCOMPARE(page->lblrange->text(), QStringLiteral("显示当月记录"));
        VtGrid *grid = page->GridMaster;
        QCOMPARE(grid->RowCount(), 15);
        QCOMPARE(grid->ColCount(), int(Page::colCount));
        for (int c : {Page::colTranID, Page::colType, Page::colDebitA, Page::colCreditA})
            QCOMPARE(grid->ColWidths(c), 0);
        QCOMPARE(Row(grid, 1, Page::colTimes, Page::colPayable),
                 (QStringList{"", "2013-05-10", "借入款项", "", "20,000.00", "20,000.00", "", "", "20,000.00"}));
        QCOMPARE(Row(grid, 2, Page::colTimes, Page::colPayable),
                 (QStringList{"1", "2013-06-10", "分期还款", "100.00", "1,000.00", "1,100.00", "", "", "19,000.00"}));
        QCOMPARE(grid->Cells(Page::colTimes, 14), QStringLiteral("13"));
        QCOMPARE(grid->Cells(Page::colPayable, 14), QStringLiteral("13,000.00"));
        QCOMPARE(grid->Cells(Page::colCashAcct, 14), QStringLiteral("工资卡"));
        QCOMPARE(Column(grid, Page::colReceivable), QStringList(14, QString()));
        QCOMPARE(VtSummaryText(page->lblbalance), QStringLiteral("债务：13,000.00"));
    }

    // The settled advance: struck out in its type and principal only; after
    // its reimbursement nothing is owed, so neither running column shows.
    void settledAdvanceAndZeroPrincipal()
    {
        TTempProgram program;
        auto page = OpenPage(m_book->Acct("应收公司A"));
        VtGrid *grid = page->GridMaster;
        QCOMPARE(Column(grid, Page::colKind), (QStringList{"垫付", "报销"}));
        QVERIFY(grid->CellStrikeOut(Page::colKind, 1));
        QVERIFY(grid->CellStrikeOut(Page::colPrincipal, 1));
        for (int c : {Page::colDate, Page::colInterest, Page::colAmount, Page::colReceivable, Page::colPayee})
            QVERIFY2(!grid->CellStrikeOut(c, 1), qPrintable(QString::number(c)));
        QVERIFY(!grid->CellStrikeOut(Page::colKind, 2));
        QVERIFY(!grid->CellStrikeOut(Page::colPrincipal, 2));
        QCOMPARE(grid->Cells(Page::colReceivable, 1), QStringLiteral("520.00"));
        QCOMPARE(Row(grid, 2, Page::colReceivable, Page::colPayable), (QStringList{"", ""}));
        QCOMPARE(VtSummaryText(page->lblbalance), QStringLiteral("债权：0.00"));
    }

    // Receivables of 300 and of USD 100 (700 at 7.0) and a debt of 500:
    // both totals in the base currency; a written-off loan is left out.
    void listOfAccountsWithTotals()
    {
        TTempProgram program;
        TRegisterBook book;
        const int right1 = NewLoan(book, 43, QStringLiteral("借给小王"), 0, 0);
        const int right2 = NewLoan(book, 43, QStringLiteral("借给老李"), 0, 0);
        book.G().ExecSql(QStringLiteral("UPDATE AcctBasic SET CurrID=:C WHERE AcctID=:A"),
                         QVariantList{book.book->ObjeID(QStringLiteral("USD")), right2});
        const int debt = NewLoan(book, 52, QStringLiteral("借老张"), 1, 0);
        book.book->CheckAtClose = false; // the balances are written raw
        SetBalance(book, right1, "300");
        SetBalance(book, right2, "100");
        SetBalance(book, debt, "-500");
        book.G().ExecSql(QStringLiteral("UPDATE AcctBasic SET WriteOff=1 WHERE AcctID=:A"),
                         QVariantList{book.Acct("房贷")});
        auto page = OpenPage(right1);
        VtGrid *list = page->GridAcctList;
        QCOMPARE(Column(list, Page::lstName), (QStringList{"应收公司A", "借给小王", "借给老李", "借老张"}));
        QCOMPARE(Row(list, 4, Page::lstKind, Page::lstBalance), (QStringList{"借入", "人民币", "", "500.00"}));
        QCOMPARE(Row(list, 3, Page::lstKind, Page::lstCurr), (QStringList{"借出", "美元"}));
        QCOMPARE(list->Cells(Page::lstAcctID, 2), QString::number(right1));
        QCOMPARE(list->Row(), 2);
        QCOMPARE(VtSummaryText(page->lbllistbalance), QStringList({"债权：1,000.00", "债务：500.00"}).join(VtSummaryGap()));
    }

    void pies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("debts by name") << "债务分布图（按名称）" << QStringList{"房贷 13,000.00 (100.0%)"};
        QTest::newRow("debts by creditor") << "债务分布图（按债权人）" << QStringList{"建设银行 13,000.00 (100.0%)"};
        QTest::newRow("receivables by debtor") << "债权分布图（按债务人）" << QStringList{};
        QTest::newRow("receivables by name") << "债权分布图（按名称）" << QStringList{};
        QTest::newRow("unknown") << "资产分布图" << QStringList{};
    }

    // One slice per account with a balance, sized by the amount owed.
    void pies()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, labels);
        TTempProgram program;
        auto page = OpenPage(m_book->Acct("房贷"));
        page->ShowRightDebtChart(name);
        QCOMPARE(page->btnacctchartoption->text(), name);
        const QList<QAbstractSeries *> series = page->chtacct->chart()->series();
        QCOMPARE(series.size(), 1);
        QStringList shown;
        for (QPieSlice *slice : qobject_cast<QPieSeries *>(series.first())->slices()) {
            shown << slice->label();
            QCOMPARE(slice->value(), 13000.0);
        }
        QCOMPARE(shown, labels);
    }

    // No schedule without instalments: a notice, and the page stays where
    // it was.
    void progressRefusedWithoutSchedule()
    {
        TTempProgram program;
        auto page = OpenPage(m_book->Acct("应收公司A"));
        TAnswering messages(mrOk);
        page->atShowListDetail->trigger();
        QCOMPARE(messages.Messages, QStringList{QStringLiteral("此账户不支持查看还款进度表！")});
        QCOMPARE(page->TabControlMain->currentWidget(), page->TabSheetDetail);
        QVERIFY(page->btntabdetail->isChecked());
    }

    // 12000 borrowed for 12 months at 6 % in equal instalments, nothing
    // repaid yet: the borrowing, then 12 instalments from the open date on.
    void progressProjectsTheInstalments()
    {
        TTempProgram program;
        TRegisterBook book;
        const TDateTime open = TDateTime::Encode(2014, 3, 1);
        const int loan = NewLoan(book, 52, QStringLiteral("装修贷款"), 1, 1, [&](TAcctRightDebtItem &a) {
            a.SetLoanAmountField(M("12000"));
            a.SetLoanAnnualRate(M("6"));
            a.SetLoanMonthsField(12);
            a.SetTotalTimes(12);
            a.SetLoanOpenDateField(open);
        });
        Post(book, ttBorrow, open, loan, M("12000"), false);
        auto page = OpenPage(loan);
        TAnswering messages(mrOk);
        page->atShowListDetail->trigger();
        QVERIFY(messages.Messages.isEmpty());
        QCOMPARE(page->TabControlMain->currentWidget(), page->tstprogress);
        QVERIFY(!page->btntabdetail->isChecked() && !page->btntabmaster->isChecked());
        VtGrid *grid = page->GridProgress;
        QCOMPARE(grid->RowCount(), 14);
        QCOMPARE(grid->Cells(Page::prgPaid, 1), QStringLiteral("√"));
        QCOMPARE(grid->Cells(Page::prgLeftPrincipal, 1), QStringLiteral("12,000.00"));
        QCOMPARE(Row(grid, 2, Page::prgTimes, Page::prgTotal),
                 (QStringList{"1", "2014-03-01", "待还款", "60.00", "972.80", "1,032.80"}));
        QCOMPARE(grid->Cells(Page::prgRate, 2), QStringLiteral("6.00"));
        QCOMPARE(grid->Cells(Page::prgDate, 3), QStringLiteral("2014-04-01"));
        QCOMPARE(grid->Cells(Page::prgTimes, 13), QStringLiteral("12"));
        QCOMPARE(grid->Cells(Page::prgDate, 13), QStringLiteral("2015-02-01"));
        QCOMPARE(grid->Cells(Page::prgLeftTotal, 13), QStringLiteral("0.00"));
        QCOMPARE(grid->Cells(Page::prgLeftInterest, 13), QStringLiteral("0.00"));
        QCOMPARE(grid->Cells(Page::prgPaid, 13), QString());
        // The header buttons lead back to the register.
        page->btntabdetail->click();
        QCOMPARE(page->TabControlMain->currentWidget(), page->TabSheetDetail);
    }

    // A rate entered in "利率调整表" reaches the progress shown: the
    // instalments from its date on are worked out at the new rate.
    void rateTableRefreshesTheProgress()
    {
        TTempProgram program;
        TRegisterBook book;
        auto page = OpenPage(book.Acct("房贷"));
        TAnswering messages(mrOk);
        page->atShowListDetail->trigger();
        int opened = 0;
        int shownAcct = 0;
        SetVtDialogRunner([&](QDialog &dialog) {
            auto *form = qobject_cast<TAcctRightDebtForm *>(&dialog);
            if (!form)
                return int(mrCancel);
            ++opened;
            shownAcct = form->FAcctID;
            const int row = form->GridRate->RowCount() - 1;
            form->GridRate->SetCells(TAcctRightDebtForm::ColDate, row, QStringLiteral("2015-03-01"));
            form->GridRate->SetCells(TAcctRightDebtForm::ColRate, row, QStringLiteral("4.9"));
            form->AddRightDebtRate(row);
            return int(mrCancel);
        });
        page->atShowRateTable->trigger();
        SetVtDialogRunner(nullptr);
        QCOMPARE(opened, 1);
        QCOMPARE(shownAcct, book.Acct("房贷"));
        VtGrid *grid = page->GridProgress;
        QStringList projected;
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->Cells(Page::prgKind, r) == QStringLiteral("待还款") && projected.size() < 5)
                projected << grid->Cells(Page::prgDate, r) + QLatin1Char('=') + grid->Cells(Page::prgRate, r);
        // The projection goes on after the last instalment booked (2014-12-10).
        QCOMPARE(projected, (QStringList{"2015-01-10=5.40", "2015-02-10=5.40", "2015-03-10=4.90", "2015-04-10=4.90",
                                         "2015-05-10=4.90"}));
    }

    // Deleting a loan moves to the last one left, deleting the last opens
    // the home page.
    void deleteLoan()
    {
        TTempProgram program;
        TRegisterBook book;
        TVtPageDisplay host;
        SetVtShowAcctDeleteDlg([&](int id) {
            book.G().ExecSql(QStringLiteral("UPDATE AcctBasic SET WriteOff=1 WHERE AcctID=:A"), QVariantList{id});
            AcctList(book.G())->FindItemID(id)->SetWriteOffField(true);
            return true;
        });
        auto page = OpenPage(book.Acct("房贷"));
        page->SetPageAdmin(&host);
        page->atDelDebtRight->trigger();
        QCOMPARE(page->BusinessTag(), book.Acct("应收公司A"));
        QCOMPARE(host.AddedPageTag(), 0);
        page->btnDelFromList->click();
        QCOMPARE(host.AddedPageTag(), int(ptHomePage));
        SetVtShowAcctDeleteDlg(nullptr);
    }

    // The wizard of receivables and debts; then the first of them.
    void newLoanThroughTheWizard()
    {
        TTempProgram program;
        TRegisterBook book;
        TVtPageDisplay host;
        int asked = 0;
        const auto previous = SetVtAddAccountWizard([&](QWidget *, int kind) {
            asked = kind;
            return QList<int>{NewLoan(book, 43, QStringLiteral("借给小王"), 0, 0)};
        });
        StandInAccountWizardClass(book.G(), 80);
        auto page = OpenPage(book.Acct("应收公司A"));
        page->SetPageAdmin(&host);
        page->btnAddToList->click();
        SetVtAddAccountWizard(previous);
        QCOMPARE(asked, 80);
        QCOMPARE(host.AddedPageTag(), int(ptAcctRightDebtPage));
        QCOMPARE(host.AddedBusinessTag(), book.Acct("房贷"));
    }

private:
    int AcctIdOf(const QString &name) const
    {
        if (name == QStringLiteral("借朋友"))
            return m_plainDebt;
        if (name == QStringLiteral("分期借出"))
            return m_instalmentRight;
        return m_book->book->AcctID(name);
    }

    std::unique_ptr<TRegisterBook> m_book;
    int m_plainDebt = 0;
    int m_instalmentRight = 0;
};

VT_TEST_CLASS(TestRightDebtPage)
#include "tst_rightdebtpage.moc"
