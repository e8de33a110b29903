// The deposit-slip, insurance and foreign-exchange registers on the fixture
// book: their lists, running balances, labels and field visibility.
#include "VtRegisterTestKit.h"

#include "AcctCardPageUnit.h"
#include "AcctFixPageUnit.h"
#include "AcctForeignPageUnit.h"
#include "AcctInsurePageUnit.h"
#include "VtRegisterSchedule.h"
#include "VtSummary.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>

using namespace regtest;

namespace {

template <class Page>
std::unique_ptr<Page> OpenPage(TRegisterBook &book, const char *acct, TPageTag tag)
{
    auto page = std::make_unique<Page>();
    page->SetPageTag(tag);
    page->SetBusinessTag(book.Acct(acct));
    page->ActivatePage();
    return page;
}

QStringList Column(const VtGrid *grid, int col)
{
    QStringList cells;
    for (int r = 1; r < grid->RowCount(); ++r)
        cells << grid->Cells(col, r);
    return cells;
}

bool RowShown(QWidget *field)
{
    return qobject_cast<QFormLayout *>(field->parentWidget()->layout())->isRowVisible(field);
}

} // namespace

class TestKindPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_book = std::make_unique<TRegisterBook>(); }

    // An amount field left with text that is no amount ("2万") is refused
    // with the amount message, asks nothing, writes nothing and shows the
    // stored value again; a real amount still asks and writes.
    void amountFieldsRefuseText_data()
    {
        QTest::addColumn<QString>("acct");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("credit limit") << "信用卡" << "vclacctoverlimit" << "2万" << "0.00";
        QTest::newRow("deposit") << "定期存单1" << "vclacctfixamount" << "5千" << "5,000.00";
        QTest::newRow("maturity amount") << "定期存单1" << "vclacctfixendamount" << "12,5" << "";
        // A rate reads as the rate lists do: "0.00", never "0".
        QTest::newRow("rate") << "定期存单1" << "vclacctannualrate" << "3%" << "0.00";
        QTest::newRow("sum insured") << "寿险保单" << "vclacctinsureamount" << "十万" << "100,000.00";
        QTest::newRow("a cleared credit limit is 0") << "信用卡" << "vclacctoverlimit" << "" << "";
    }
    void amountFieldsRefuseText()
    {
        QFETCH(QString, acct);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TTempProgram program;
        TRegisterBook book;
        std::unique_ptr<TBaseEnterPage> page;
        QLineEdit *edit = nullptr;
        if (acct == QStringLiteral("信用卡")) {
            auto card = OpenPage<TAcctCardPage>(book, "信用卡", ptAcctCardPage);
            edit = card->vclacctoverlimit;
            page = std::move(card);
        } else if (acct == QStringLiteral("寿险保单")) {
            auto policy = OpenPage<TAcctInsurePage>(book, "寿险保单", ptAcctInsurePage);
            edit = policy->vclacctinsureamount;
            page = std::move(policy);
        } else {
            auto slip = OpenPage<TAcctFixPage>(book, "定期存单1", ptAcctFixPage);
            edit = slip->findChild<QLineEdit *>(field);
            page = std::move(slip);
        }
        QVERIFY(edit);
        const QString shown = edit->text();
        if (!stored.isEmpty())
            QCOMPARE(shown, stored);
        // Typed key by key, as a user (or an input method) enters it.
        const auto type = [edit](const QString &text) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            for (const QChar ch : text) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(edit, &press);
            }
        };
        type(typed);
        TAnswering answers(mrYes);
        page->CheckPropertyEdit(edit);
        if (typed.isEmpty()) {
            // Blank reads as 0 and asks as any other change.
            QCOMPARE(answers.Messages.size(), 1);
            QCOMPARE(answers.Types, QList<TMsgDlgType>{mtConfirmation});
            return;
        }
        QCOMPARE(answers.Messages, QStringList{VtAmountTextError()});
        QCOMPARE(edit->text(), shown);
        // Nothing was written: a fresh read of the account shows the same.
        TAcctBasicItem *item = book.Item(acct.toUtf8().constData());
        item->LoadExtend();
        page->ActivatePage();
        QCOMPARE(edit->text(), shown);
        // A real amount is asked about and written.
        type(QStringLiteral("1234.5"));
        page->CheckPropertyEdit(edit);
        QCOMPARE(answers.Messages.size(), 2);
        QCOMPARE(answers.Types.last(), mtConfirmation);
        item->LoadExtend();
        page->ActivatePage();
        QCOMPARE(edit->text(), QStringLiteral("1,234.50"));
    }
    void cleanupTestCase() { m_book.reset(); }

    void slipList()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctFixPage>(*m_book, "定期存单1", ptAcctFixPage);
        VtGrid *slips = page->GridAcctList;
        QCOMPARE(Column(slips, TAcctFixPage::slipName), (QStringList{"定期存单1", "定期存单2"}));
        QCOMPARE(Column(slips, TAcctFixPage::slipTerm), (QStringList{"1年", ""}));
        QCOMPARE(Column(slips, TAcctFixPage::slipEnd), (QStringList{"2015-03-01", ""}));
        QCOMPARE(slips->Row(), 1);
        QCOMPARE(VtSummaryText(page->lbllistbalance), QStringList({"总计：2张", "金额（人民币）：8,000.00"}).join(VtSummaryGap()));
        QCOMPARE(page->vclaccttype->text(), QStringLiteral("整存整取"));
        QCOMPARE(page->lblfixamount->text(), QStringLiteral("存款金额："));
        // A slip has no chart: its panel says so and where its figures
        // are, without chart commands.
        QVERIFY(!page->lblacctchartempty->isHidden());
        QCOMPARE(page->lblacctchartempty->text(), QStringLiteral("这类账户没有分析图表，它的记录在“账户明细”里"));
        QVERIFY(page->btnacctchartoption->isHidden());

        // The written-off slip is listed while it is the page's own.
        auto closed = OpenPage<TAcctFixPage>(*m_book, "定期存单3", ptAcctFixPage);
        QCOMPARE(closed->GridAcctList->RowCount(), 4);
        QCOMPARE(closed->GridAcctList->Row(), 3);
    }

    // Interest (column 7) stays out of the running balance.
    void slipRegister()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctFixPage>(*m_book, "定期存单3", ptAcctFixPage);
        VtGrid *grid = page->GridMaster;
        QCOMPARE(Column(grid, TAcctFixPage::colDate), (QStringList{"2014-02-01", "2014-05-01"}));
        QCOMPARE(grid->Cells(TAcctFixPage::colIn, 1), QStringLiteral("2,000.00"));
        QCOMPARE(grid->Cells(TAcctFixPage::colOut, 2), QStringLiteral("2,000.00"));
        QCOMPARE(grid->Cells(TAcctFixPage::colInterest, 2), QStringLiteral("15.00"));
        QCOMPARE(grid->Cells(TAcctFixPage::colBalance, 2), QStringLiteral("0.00"));
        QCOMPARE(grid->Cells(TAcctFixPage::colBalance, 1), QStringLiteral("2,000.00"));
        QCOMPARE(VtSummaryText(page->lblbalance), QStringLiteral("余额：0.00"));
    }

    void flexibleSlipTexts()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctFixPage>(*m_book, "定期存单2", ptAcctFixPage);
        QCOMPARE(page->vclaccttype->text(), QStringLiteral("定活两便"));
        QCOMPARE(TAcctFixPage::FormatFixTerm(36), QStringLiteral("3年"));
        // Without a plan list the schedule stays empty: no blank row, so
        // the grid shows its note of where plans are made.
        QCOMPARE(page->Schedule->GridPlan->RowCount(), 1);
        QCOMPARE(page->Schedule->GridPlan->EmptyText(),
                 QStringLiteral("这个账户还没有定期计划，可在“计划”菜单的“固定收支”里新建"));
    }

    void policyListAndFields()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctInsurePage>(*m_book, "寿险保单", ptAcctInsurePage);
        QCOMPARE(Column(page->GridAcctList, TAcctInsurePage::polName).size(), 2);
        QCOMPARE(page->GridAcctList->Cells(TAcctInsurePage::polName, page->GridAcctList->Row()),
                 QStringLiteral("寿险保单"));
        QCOMPARE(VtSummaryText(page->lbllistbalance), QStringLiteral("现金价值合计：4,400.00（人民币）"));
        // A commercial policy: amount, dates and years; no number or region.
        QVERIFY(RowShown(page->vclacctinsureamount));
        QVERIFY(RowShown(page->vclacctfeeyear));
        QVERIFY(!RowShown(page->vclacctinsurepaper));
        QVERIFY(page->atincome->isEnabled());

        auto social = OpenPage<TAcctInsurePage>(*m_book, "养老保险", ptAcctInsurePage);
        QVERIFY(RowShown(social->vclacctinsurepaper));
        QVERIFY(RowShown(social->vclacctinsurecity));
        for (QLineEdit *hidden : {social->vclacctinsureamount, social->vclacctinsureopendate,
                                  social->vclacctinsureenddate, social->vclacctfeeyear})
            QVERIFY(!RowShown(hidden));
    }

    // The value is summed from 0 at the top: a range that leaves out early
    // rows gives less than the policy's value.
    void forwardValue()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctInsurePage>(*m_book, "养老保险", ptAcctInsurePage);
        const int rows = page->GridMaster->RowCount() - 1;
        QCOMPARE(page->GridMaster->Cells(TAcctInsurePage::colBalance, rows), QStringLiteral("2,400.00"));
        page->LoadToGrid(TDateTime::Encode(2014, 7, 1), MaxDate());
        QCOMPARE(page->GridMaster->Cells(TAcctInsurePage::colBalance, 1), QStringLiteral("200.00"));
        QCOMPARE(page->GridMaster->Cells(TAcctInsurePage::colBalance, page->GridMaster->RowCount() - 1),
                 QStringLiteral("1,200.00"));
        QCOMPARE(VtSummaryText(page->lblbalance), QStringLiteral("现金价值：2,400.00"));
    }

    // "收支" follows the cash-value flag, also right after its edit.
    void incomeFollowsCashValue()
    {
        TTempProgram program;
        auto book = std::make_unique<TRegisterBook>();
        auto page = OpenPage<TAcctInsurePage>(*book, "寿险保单", ptAcctInsurePage);
        QVERIFY(page->atincome->isEnabled());
        TAnswering answers(mrYes);
        QTest::keyClick(page->vclacctcashvalue, Qt::Key_Space);
        QCOMPARE(answers.Messages, QStringList{QStringLiteral("确实要修改现金价值吗？")});
        QTRY_VERIFY(!page->atincome->isEnabled());
        QVERIFY(!dynamic_cast<TAcctInsureItem *>(book->Item("寿险保单"))->CashValue());
    }

    void foreignRegisterAndHoldings()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctForeignPage>(*m_book, "外汇", ptAcctForeignPage);
        VtGrid *grid = page->GridMaster;
        // The dollars bought from 工资卡 are a deposit: no mode and no rate.
        QCOMPARE(grid->Cells(TAcctForeignPage::colDate, 1), QStringLiteral("2013-01-02"));
        QCOMPARE(grid->Cells(TAcctForeignPage::colBuy, 1), QStringLiteral("1,000.00"));
        QVERIFY(grid->Cells(TAcctForeignPage::colMode, 1).isEmpty());
        QVERIFY(grid->Cells(TAcctForeignPage::colRate, 1).isEmpty());
        QCOMPARE(VtSummaryText(page->lblbalance), QStringLiteral("余额（人民币）：2,450.00"));
        VtGrid *hold = page->GridHoldList;
        const int usd = Column(hold, 2).indexOf(QStringLiteral("美元")) + 1;
        QVERIFY(usd > 0);
        QCOMPARE(hold->Cells(3, usd), QStringLiteral("350.00"));
        QVERIFY(hold->Cells(4, usd).isEmpty());
        QVERIFY(hold->Cells(5, usd).isEmpty());
        QCOMPARE(hold->Cells(8, usd), QStringLiteral("7.0000"));
        QCOMPARE(hold->Cells(10, usd), QStringLiteral("2,450.00"));
        QCOMPARE(hold->Cells(12, usd), QStringLiteral("100.00"));
        QCOMPARE(VtSummaryText(page->lblholdsum), QStringList({"折人民币", "总投入：2,450.00", "总余额：2,450.00"}).join(VtSummaryGap()));
    }

private:
    std::unique_ptr<TRegisterBook> m_book;
};

VT_TEST_CLASS(TestKindPages)
#include "tst_kindpages.moc"
