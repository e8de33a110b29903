// The credit-card register on the fixture book, and through it the
// holdings base: the statements in the main area, the register in the info
// panel's tab, the running balance in the card's currency, the patch after a
// single expense, the card's field edits and the second grid's widths.
#include "VtRegisterTestKit.h"

#include "AcctCardPageUnit.h"
#include "VtFormDisplay.h"
#include "VtIniFile.h"
#include "VtRegisters.h"
#include "VtRelation.h"
#include "VtShownWhole.h"
#include "VtTheme.h"
#include "VtUiServices.h"

#include "VtInstitutionCombo.h"
#include "VtSummary.h"

#include <QScopeGuard>
#include <QTest>
#include <QFormLayout>
#include <QLabel>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>

using namespace regtest;

namespace {

// The card page, counting its full loads.
class TCountingCardPage : public TAcctCardPage
{
public:
    explicit TCountingCardPage(int acctId)
    {
        SetPageTag(ptAcctCardPage);
        SetBusinessTag(acctId);
    }
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override
    {
        ++Loads;
        TAcctCardPage::LoadToGrid(AFromDate, AToDate);
    }
    int RowOfDate(const QString &date, int from = 1) const
    {
        for (int r = from; r < GridMaster->RowCount(); ++r)
            if (GridMaster->Cells(colDate, r) == date)
                return r;
        return -1;
    }
    int Loads = 0;
};

TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

} // namespace

class TestCardPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_book = std::make_unique<TRegisterBook>(); }
    void cleanupTestCase() { m_book.reset(); }
    void cleanup() { TBaseGridPage::PinGridScreenSize(std::nullopt); }

    void panelsSwappedOnce()
    {
        TTempProgram program;
        TCountingCardPage page(m_book->Acct("信用卡"));
        page.ActivatePage();
        // The statements fill the main area, the register the first info tab.
        QCOMPARE(page.pctdetail->widget(0), page.tsthold);
        QCOMPARE(page.pctdetail->tabText(0), QStringLiteral("账户明细"));
        QCOMPARE(page.pctdetail->tabText(page.pctdetail->indexOf(page.tstacctdetail)), QStringLiteral("账户概况"));
        QCOMPARE(page.pctdetail->currentWidget(), page.tsthold);
        QVERIFY(page.tsthold->isAncestorOf(page.GridMaster));
        QCOMPARE(page.SplitterHor->widget(0), page.pnlholdlist);
        QVERIFY(!page.AlwaysRefreshData());
        page.show();
        QVERIFY(page.GridHoldList->isVisible());
        QVERIFY(page.GridMaster->isVisible());
        // Hiding the info panel hides the register with it.
        page.ShowInfoPanel(false, false);
        QVERIFY(!page.GridMaster->isVisible());
        QVERIFY(page.GridHoldList->isVisible());
        page.ShowInfoPanel(true, false);
        QVERIFY(page.GridMaster->isVisible());
        // Activating again does not move the panels.
        page.ActivatePage();
        QCOMPARE(page.SplitterHor->widget(0), page.pnlholdlist);
    }

    void statements()
    {
        TTempProgram program;
        TCountingCardPage page(m_book->Acct("信用卡"));
        page.ActivatePage();
        QCOMPARE(page.vclshowmonths->value(), 3);
        QCOMPARE(page.vclshowmonths->minimum(), 1);
        QCOMPARE(page.vclshowmonths->maximum(), 120);
        QVERIFY(page.rbtallbill->isChecked());
        VtGrid *bills = page.GridHoldList;
        QCOMPARE(bills->Cells(TAcctCardPage::billPeriod, 1), QStringLiteral("2015年01月05日~2015年02月04日"));
        QCOMPARE(bills->Cells(TAcctCardPage::billDue, 1), QStringLiteral("2015年02月25日"));
        QCOMPARE(bills->Cells(TAcctCardPage::billSpent, 1), QStringLiteral("88.00"));
        QCOMPARE(bills->Cells(TAcctCardPage::billAmount, 1), QStringLiteral("88.00"));
        QCOMPARE(bills->Cells(TAcctCardPage::billRepaid, 1), QString()); // 0.00 shows blank
        QCOMPARE(bills->Cells(TAcctCardPage::billPeriod, 2), QStringLiteral("2014年12月05日~2015年01月04日"));

        // One month: only the current cycle.
        page.vclshowmonths->setValue(1);
        QCOMPARE(bills->RowCount(), 2);
        QCOMPARE(bills->Cells(TAcctCardPage::billStart, 1), QStringLiteral("2015-01-05"));

        // The register of a chosen statement only.
        page.vclshowmonths->setValue(12);
        int april = -1;
        for (int r = 1; r < bills->RowCount(); ++r)
            if (bills->Cells(TAcctCardPage::billStart, r) == QStringLiteral("2014-04-05") &&
                bills->Cells(TAcctCardPage::billCurr, r) == QStringLiteral("美元"))
                april = r;
        QVERIFY(april > 0);
        QCOMPARE(bills->Cells(TAcctCardPage::billAmount, april), QStringLiteral("100.00"));
        bills->SelectRow(april);
        page.rbtselectbill->click();
        QStringList dates;
        for (int r = 1; r < page.GridMaster->RowCount(); ++r)
            dates << page.GridMaster->Cells(TAcctCardPage::colDate, r);
        // Instalments are no register lines: the cycle's lines are the dollar
        // purchase, the groceries and the repayment.
        QCOMPARE(dates, (QStringList{"2014-04-12", "2014-04-15", "2014-04-24"}));
        page.rbtallbill->click();
        QCOMPARE(page.GridMaster->Cells(TAcctCardPage::colDate, 1), QStringLiteral("2013-01-20"));
    }

    // A dollar line enters the running balance at the dollar's rate (7).
    void foreignRowConverted()
    {
        TTempProgram program;
        TCountingCardPage page(m_book->Acct("信用卡"));
        page.ActivatePage();
        const int r = page.RowOfDate(QStringLiteral("2014-04-12"));
        QVERIFY(r > 1);
        QCOMPARE(page.GridMaster->Cells(TAcctCardPage::colCurr, r), QStringLiteral("美元"));
        QCOMPARE(page.GridMaster->Cells(TAcctCardPage::colOut, r), QStringLiteral("100.00"));
        const Money after = *VtAmountFromText(page.GridMaster->Cells(TAcctCardPage::colBalance, r));
        const Money before = *VtAmountFromText(page.GridMaster->Cells(TAcctCardPage::colBalance, r - 1));
        QCOMPARE((before - after).ToString(), QStringLiteral("700"));
        // The bottom row is the card's balance.
        const int last = page.GridMaster->RowCount() - 1;
        QCOMPARE(page.GridMaster->Cells(TAcctCardPage::colBalance, last), QStringLiteral("-88.00"));
        // No credit limit: neither it nor the credit left is shown.
        QCOMPARE(VtSummaryText(page.lblbalance),
                 QStringList({"收入：7,150.00", "支出：7,238.00", "余额：-88.00"}).join(VtSummaryGap()));
    }

    // A single expense is patched into the register without a reload; the
    // statements are refilled.
    void singleExpensePatched()
    {
        TTempProgram program;
        auto book = std::make_unique<TRegisterBook>();
        TGlobalObject &g = book->G();
        TCountingCardPage page(book->Acct("信用卡"));
        page.ActivatePage();
        const int loads = page.Loads;
        const int rows = page.GridMaster->RowCount();
        TRecordingLauncher launcher(&page);
        launcher.Save = [&](TTransact &t) {
            t.SetTranDate(Day(2015, 1, 10));
            t.SetCreditA(M("12"));
            t.SetCategoryID(g.InexCategoryList()->GetIDByName(QStringLiteral("水果零食"), 1));
        };
        page.atexpense->trigger();
        QCOMPARE(launcher.Calls.size(), 1);
        QCOMPARE(launcher.Calls[0].Type, ttExpense);
        QCOMPARE(page.Loads, loads);
        // The dialog writes the row and leaves an empty one after it.
        QCOMPARE(page.GridMaster->RowCount(), rows + 2);
        // Sorted in by date: before the purchase entered ahead of its date.
        const int r = page.RowOfDate(QStringLiteral("2015-01-10"));
        QVERIFY(r > 0);
        QCOMPARE(page.SelectedRow(), r);
        QCOMPARE(page.GridMaster->Cells(TAcctCardPage::colDate, r + 1), QStringLiteral("2015-02-01"));
        QCOMPARE(page.GridMaster->Cells(TAcctCardPage::colBalance, r + 1), QStringLiteral("-100.00"));
        QCOMPARE(page.GridMaster->Cells(TAcctCardPage::colBalance, r), QStringLiteral("-12.00"));
        QCOMPARE(page.GridHoldList->Cells(TAcctCardPage::billSpent, 1), QStringLiteral("100.00"));
    }

    void creditLimitEdit_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("left");
        QTest::newRow("yes") << int(mrYes) << "10000" << "9,912.00";
        QTest::newRow("no") << int(mrNo) << "0" << "0.00";
    }
    void creditLimitEdit()
    {
        QFETCH(int, answer);
        TTempProgram program;
        auto book = std::make_unique<TRegisterBook>();
        TCountingCardPage page(book->Acct("信用卡"));
        page.ActivatePage();
        TAnswering answers(answer);
        page.vclacctoverlimit->setText(QStringLiteral("10000"));
        page.CheckPropertyEdit(page.vclacctoverlimit);
        QCOMPARE(answers.Messages, QStringList{QStringLiteral("确实要修改透支限额吗？")});
        auto *card = dynamic_cast<TAcctCardItem *>(book->Item("信用卡"));
        QTEST(card->OverLimit().ToString(), "stored");
        QTEST(page.vclacctleftlimit->text(), "left");
        if (answer == mrNo)
            QCOMPARE(page.vclacctoverlimit->text(), QStringLiteral("0.00"));
    }

    // Space on a check box asks; No puts the state back, Yes writes it and
    // its extra follows.
    void checkBoxEdits()
    {
        TTempProgram program;
        auto book = std::make_unique<TRegisterBook>();
        TCountingCardPage page(book->Acct("信用卡"));
        page.ActivatePage();
        auto *card = dynamic_cast<TAcctCardItem *>(book->Item("信用卡"));
        {
            TAnswering answers(mrNo);
            QTest::keyClick(page.vclmonthendbillday, Qt::Key_Space);
            QCOMPARE(answers.Messages, QStringList{QStringLiteral("确实要修改此选项吗？")});
            QVERIFY(!page.vclmonthendbillday->isChecked());
            QVERIFY(!card->MonthEndBillDay());
        }
        {
            TAnswering answers(mrYes);
            QTest::keyClick(page.vclmonthendbillday, Qt::Key_Space);
            QVERIFY(card->MonthEndBillDay());
            QVERIFY(!page.vclacctbillday->isEnabled());
            QTest::keyClick(page.vclacctpayisdefer, Qt::Key_Space);
            QVERIFY(card->PayIsDefer());
            auto *form = qobject_cast<QFormLayout *>(page.vclacctpayloanday->parentWidget()->layout());
            QCOMPARE(qobject_cast<QLabel *>(form->labelForField(page.vclacctpayloanday))->text(),
                     QStringLiteral("还款日为账单日后："));
        }
    }

    // The card's bank is picked from the book's banks; nothing can be typed.
    void bankIsPickedNotTyped()
    {
        TTempProgram program;
        auto book = std::make_unique<TRegisterBook>();
        auto *card = dynamic_cast<TAcctCardItem *>(book->Item("信用卡"));
        card->SetInstitution(QStringLiteral("老银行"));
        for (const char *name : {"招商银行", "工商银行"})
            VtRequireGlobal().ExecSql(
                QStringLiteral("INSERT INTO InfoCompany (ItemName, Flag) VALUES (:Name, :Flag)"),
                QVariantList{QString::fromUtf8(name), QStringLiteral("银行机构")});
        TCountingCardPage page(book->Acct("信用卡"));
        page.ActivatePage();
        auto *bank = page.findChild<TVtInstitutionCombo *>(QStringLiteral("vclacctinstitution"));
        QVERIFY(bank);
        // Typing does nothing; the button still opens the book's banks.
        bank->setFocus();
        QTest::keyClicks(bank, QStringLiteral("xyz"));
        QCOMPARE(bank->text(), QStringLiteral("老银行"));
        bank->DropDown();
        QCOMPARE(bank->ListBox()->count(), 2);
        bank->CloseUp();
        QCOMPARE(bank->text(), QStringLiteral("老银行"));
        const QString picked = QStringLiteral("工商银行");
        const auto pick = [&] {
            bank->DropDown();
            bank->ListBox()->setCurrentRow(bank->ListBox()->Items().indexOf(picked));
            bank->PickCurrentRow();
            page.CheckPropertyEdit(bank);
        };
        {
            TAnswering answers(mrNo);
            pick();
            QCOMPARE(answers.Messages, QStringList{QStringLiteral("确实要修改金融机构吗？")});
            QCOMPARE(bank->text(), QStringLiteral("老银行"));
        }
        TAnswering answers(mrYes);
        pick();
        QCOMPARE(card->Institution(), picked);
    }

    // The statements' column widths live in their own section and survive
    // a new page.
    void secondGridWidthsKept()
    {
        TTempProgram program;
        TBaseGridPage::PinGridScreenSize(QSize(1280, 800));
        {
            TCountingCardPage page(m_book->Acct("信用卡"));
            page.ActivatePage();
            page.GridHoldList->SetColWidths(TAcctCardPage::billDue, 211);
            page.SetNeedSaveCol(true);
            page.show();
            page.hide();
        }
        TVtIniFile ini(TBaseGridPage::GridColWidthFileName());
        QCOMPARE(ini.ReadInteger(QStringLiteral("PTACCTCARDPAGEGRIDHOLDLIST"), QStringLiteral("Col3"), -1), 211);
        QCOMPARE(ini.ReadInteger(QStringLiteral("PTACCTCARDPAGEGRIDMASTER"), QStringLiteral("Col3"), -1) == 211, false);
        TCountingCardPage again(m_book->Acct("信用卡"));
        again.ActivatePage();
        again.show();
        QCOMPARE(again.GridHoldList->ColWidths(TAcctCardPage::billDue), 211);
    }

private:
    std::unique_ptr<TRegisterBook> m_book;
};

// Two registers opened as the main window opens them, at the size of the
// register gallery and in the program's look (the theme): every text of
// their grids whole, the column that needs it taking the width an empty one
// spares ("信用还款：工资卡" beside the empty 备注, "现金宝货币（000009）"
// and the fund's last column beside empty gain columns).
class TestRegisterTextsWhole : public QObject
{
    Q_OBJECT

private slots:
    void everyGridTextWhole_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("credit card, its register") << QStringLiteral("信用卡");
        QTest::newRow("funds") << QStringLiteral("基金");
    }
    void everyGridTextWhole()
    {
        QFETCH(QString, account);
        VtApplyTheme();
        RegisterRegistersClasses();
        TTempProgram program;
        TRegisterBook book;
        TVtPageDisplay host;
        VtFillPageTable(host.ALLFormList());
        // The main window's host: its pages are activated as they show.
        SetVtMainPageDisplay(&host);
        const auto unset = qScopeGuard([] { SetVtMainPageDisplay(nullptr); });
        host.resize(1180, 760);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const int acctId = book.book->AcctID(account);
        host.AddFormEx(GetAcctPageTag(acctId), acctId, QString(), QString());
        auto *page = qobject_cast<TAcctEnterHoldPage *>(host.ActiveForm());
        QVERIFY(page);
        page->pctdetail->setCurrentWidget(page->tsthold);
        page->SetInfoPanelHeight(300);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QStringList cut;
        for (VtGrid *grid : page->findChildren<VtGrid *>())
            if (grid->isVisibleTo(&host))
                cut << vttest::CutCells(grid);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

VT_TEST_CLASS(TestCardPage)
VT_TEST_CLASS(TestRegisterTextsWhole)
#include "tst_cardpage.moc"
