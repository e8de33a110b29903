// Money moved by an account wizard stays in one currency: a pay, settlement
// or plan account picked before the new account's currency changed is let
// go, the pickers offer accounts of that currency only, and a finish that
// still finds one of another currency is refused with nothing stored.
#include "AcctWizFixFrm.h"
#include "AcctWizInsureFrm.h"
#include "AcctWizInvestBaseFrm.h"
#include "AcctWizRightDebtFrm.h"
#include "VtAccount.h"
#include "VtBusinessDlg.h"
#include "VtManageTestKit.h"
#include "VtOjectCombo.h"
#include "VtPlanning.h"
#include "VtTest.h"
#include "VtTestBook.h"
#include "VtTranObjectCurrency.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

using namespace vtmanagetest;

namespace {

constexpr int kUSD = 50000002;

void AddDollar(TGlobalObject *g)
{
    auto *usd = g->CurrencyList()->Add<TCurrencyItem>();
    usd->SetID(kUSD);
    usd->SetName(QStringLiteral("美元"));
    usd->SetStandardCode(QStringLiteral("USD"));
    usd->SetCurrName(QStringLiteral("美元"));
    usd->SetPrice(Money::Parse(QStringLiteral("7")).value());
    usd->SetPriceDate(TDateTime::Today());
    VtInTrans(*g, QStringLiteral("test"), QStringLiteral("USD"), [&] { usd->Add(); });
}

// The picker a row of the table works on.
QWidget *PayPicker(TAcctWizBaseForm *w, const QString &name)
{
    return w->findChild<QWidget *>(name);
}

bool PickPay(QWidget *picker, int acctId)
{
    if (auto *list = qobject_cast<TVtListComboBox *>(picker))
        return PickAccount(list, acctId);
    if (auto *record = qobject_cast<TVtListCombo *>(picker))
        return PickRecord(record, acctId);
    return false;
}

int PayValue(QWidget *picker)
{
    if (auto *list = qobject_cast<TVtListComboBox *>(picker))
        return list->IntValue();
    if (auto *record = qobject_cast<TVtListCombo *>(picker))
        return record->IntValue();
    return -1;
}

// What a step needs typed before Next takes it, the same on every pass.
void FillStep(TAcctWizBaseForm *w, const QString &page)
{
    if (page == QLatin1String("tstbaseinfo")) {
        Type(w->edtname, QStringLiteral("新账户"));
    } else if (page == QLatin1String("tstopenbalance")) {
        Type(w->cetopenbalance, QStringLiteral("100"));
    } else if (page == QLatin1String("tstfixinfo")) {
        Type(static_cast<TAcctWizFixForm *>(w)->vclfixamount, QStringLiteral("1000"));
    } else if (page == QLatin1String("tstrightdebt")) {
        Type(static_cast<TAcctWizRightDebtForm *>(w)->vclloanamount, QStringLiteral("1000"));
    } else if (page == QLatin1String("tstplan")) {
        auto *insure = qobject_cast<TAcctWizInsureForm *>(w);
        if (insure && !w->vclsetupplan->isChecked()) {
            w->vclsetupplan->click();
            w->vclautoenter->click();
            Type(insure->vclplanamount, QStringLiteral("100"));
        }
    }
}

// Readies the step where the account is picked: an investment wizard is
// told to use an account of the book.
void ReadyPick(TAcctWizBaseForm *w, const QString &page)
{
    FillStep(w, page);
    if (auto *invest = qobject_cast<TAcctWizInvestBaseForm *>(w))
        invest->vclouter->click();
}

// Presses Next, filling each step, until the wizard shows APage.
bool NextTo(TAcctWizBaseForm *w, const QString &APage)
{
    for (int i = 0; i < 12 && Page(w) != APage; ++i) {
        FillStep(w, Page(w));
        const QString before = Page(w);
        Next(w);
        if (Page(w) == before)
            return false;
    }
    return Page(w) == APage;
}

bool BackTo(TAcctWizBaseForm *w, const QString &APage)
{
    for (int i = 0; i < 12 && Page(w) != APage; ++i)
        Back(w);
    return Page(w) == APage;
}

} // namespace

class TestPayAccountCurrency : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterAll();
        VtRegisterPlanning();
    }
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    // Every wizard that moves money with another account: the account of the
    // first currency is let go once the new account is in dollars, and
    // nothing reaches it.
    void currencyChangedAfterThePick_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("payPage");
        QTest::addColumn<QString>("picker");
        QTest::newRow("cash: opening transfer") << 10 << "tstpayacct" << "vclcashacct";
        QTest::newRow("current account: opening transfer") << 11 << "tstpayacct" << "vclcashacct";
        QTest::newRow("fixed deposit: first deposit") << 12 << "tstpayacct" << "vclcashacct";
        QTest::newRow("bonds: settlement account") << 22 << "tstpayacct" << "vclcashacct";
        QTest::newRow("loan: principal") << 80 << "tstrightdebt" << "vclloancashacct";
        QTest::newRow("insurance: premium plan") << 24 << "tstplan" << "vclautoacct";
    }
    void currencyChangedAfterThePick()
    {
        QFETCH(int, type);
        QFETCH(QString, payPage);
        QFETCH(QString, picker);
        VtTestBook book;
        TGlobalObject *g = book.Global();
        AddDollar(g);
        TAcctBasicItem *wallet = AddCash(g, QStringLiteral("钱包"));
        QStringList offeredAfter;
        int kept = -1;
        QString finishPage;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            QVERIFY(NextTo(w, payPage));
            ReadyPick(w, payPage);
            QVERIFY(PickPay(PayPicker(w, picker), wallet->ID()));
            QVERIFY(BackTo(w, QStringLiteral("tstbaseinfo")));
            QVERIFY(PickRecord(w->bcbcurrency, kUSD));
            QVERIFY(NextTo(w, payPage));
            QWidget *pay = PayPicker(w, picker);
            kept = PayValue(pay);
            // The book has no dollar account to offer.
            if (auto *list = qobject_cast<TVtListComboBox *>(pay))
                offeredAfter = Offered(list);
            else
                offeredAfter = Offered(qobject_cast<TVtListCombo *>(pay));
            // A settlement account is required where it is asked for: the
            // wizard makes its own instead.
            if (auto *invest = qobject_cast<TAcctWizInvestBaseForm *>(w))
                invest->vclinner->click();
            // A premium plan without its account only reminds.
            if (qobject_cast<TAcctWizInsureForm *>(w))
                w->vclalertme->click();
            QVERIFY(NextTo(w, QStringLiteral("tstfinish")));
            Next(w); // 完成
            finishPage = dialog.isVisible() ? Page(w) : QString();
        });
        QStringList added;
        ShowAddAccountWizard(added, type);
        QVERIFY(kept < g->Code().SC_AccountLow());
        QVERIFY2(!offeredAfter.contains(QStringLiteral("钱包")), qPrintable(offeredAfter.join(QLatin1Char(','))));
        QCOMPARE(added.size(), 1);
        TAcctBasicItem *made = AcctList(*g)->FindItemID(added.first().toInt());
        QVERIFY(made);
        QCOMPARE(made->CurrID(), kUSD);
        QVERIFY(made->RelateAcct() != wallet->ID());
        QCOMPARE(wallet->Balance(), Money());
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranBill WHERE AcctID=:A"), {wallet->ID()}), 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM PlanRecord WHERE AcctIDB=:A"), {wallet->ID()}), 0);
    }

    // A pick that no longer matches when the finish comes (the account's
    // currency changed meanwhile) is refused: nothing is stored.
    void finishRefusesAnotherCurrency_data() { currencyChangedAfterThePick_data(); }
    void finishRefusesAnotherCurrency()
    {
        QFETCH(int, type);
        QFETCH(QString, payPage);
        QFETCH(QString, picker);
        VtTestBook book;
        TGlobalObject *g = book.Global();
        AddDollar(g);
        TAcctBasicItem *wallet = AddCash(g, QStringLiteral("钱包"));
        const int before = AcctList(*g)->Count();
        QStringList shown;
        QString page;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            QVERIFY(NextTo(w, payPage));
            ReadyPick(w, payPage);
            QVERIFY(PickPay(PayPicker(w, picker), wallet->ID()));
            QVERIFY(NextTo(w, QStringLiteral("tstfinish")));
            wallet->SetCurrID(kUSD);
            Next(w); // 完成
            shown = w->ShownErrors();
            page = Page(w);
            wallet->SetCurrID(g->Code().SC_BASECURR());
        });
        QStringList added;
        ShowAddAccountWizard(added, type);
        QCOMPARE(shown, QStringList{QStringLiteral("付款账户的币种与新账户不同")});
        QCOMPARE(page, QStringLiteral("tstfinish"));
        QVERIFY(added.isEmpty());
        QCOMPARE(AcctList(*g)->Count(), before);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM AcctBasic WHERE AcctName=:N"), {QStringLiteral("新账户")}), 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranBill")), 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM PlanRecord")), 0);
    }

    // The pay step of a currency the book holds no capital account in says
    // why its picker is empty and what happens without a pick; Down opens
    // the picker, whose empty list says the same. In the base currency the
    // wallet is offered and nothing is said.
    void anEmptyPayStepSaysWhy_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("dollars");
        QTest::addColumn<QString>("note");
        const QString cash = QStringLiteral("没有美元的资金账户，可以不选，期初余额将直接记入新账户。");
        QTest::newRow("cash in dollars") << 10 << true << cash;
        QTest::newRow("current account in dollars") << 11 << true << cash;
        QTest::newRow("bonds in dollars") << 22 << true
                                          << QStringLiteral("没有美元的资金账户，请选择“自动建立一个默认的资金账户”。");
        QTest::newRow("cash in yuan") << 10 << false << QString();
    }
    void anEmptyPayStepSaysWhy()
    {
        QFETCH(int, type);
        QFETCH(bool, dollars);
        QFETCH(QString, note);
        VtTestBook book;
        TGlobalObject *g = book.Global();
        AddDollar(g);
        AddCash(g, QStringLiteral("钱包"));
        QString shown;
        QString listSays;
        bool opened = false;
        QStringList offered;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            if (dollars) {
                QVERIFY(NextTo(w, QStringLiteral("tstbaseinfo")));
                QVERIFY(PickRecord(w->bcbcurrency, kUSD));
            }
            QVERIFY(NextTo(w, QStringLiteral("tstpayacct")));
            shown = w->lblpayempty->isVisible() ? w->lblpayempty->text() : QString();
            if (auto *invest = qobject_cast<TAcctWizInvestBaseForm *>(w))
                invest->vclouter->click();
            w->vclcashacct->setFocus();
            QTest::keyClick(w->vclcashacct, Qt::Key_Down);
            opened = w->vclcashacct->DropDowned();
            offered = w->vclcashacct->ListBox()->Items();
            listSays = offered.isEmpty() ? w->vclcashacct->ListBox()->EmptyText() : QString();
            QTest::keyClick(w->vclcashacct, Qt::Key_Escape);
            w->btncancel->click();
        });
        QStringList added;
        ShowAddAccountWizard(added, type);
        QCOMPARE(shown, note);
        QVERIFY(opened);
        QCOMPARE(offered, dollars ? QStringList() : QStringList{QStringLiteral("钱包")});
        QCOMPARE(listSays, note);
        QVERIFY(added.isEmpty());
    }

    // Social insurance is kept in the base currency: its deduction account
    // is offered from that currency only.
    void socialDeductionOffersTheBaseCurrency()
    {
        VtTestBook book;
        TGlobalObject *g = book.Global();
        AddDollar(g);
        AddCash(g, QStringLiteral("钱包"));
        TAcctBasicItem *dollars = AddCash(g, QStringLiteral("美元现金"));
        dollars->SetCurrID(kUSD);
        g->ExecSql(QStringLiteral("UPDATE AcctBasic SET CurrID=:C WHERE AcctID=:A"), QVariantList{kUSD, dollars->ID()});
        QStringList offered;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizInsureForm *>(Wizard(dialog));
            QVERIFY(w);
            offered = Offered(w->vclskacct);
        });
        QStringList added;
        ShowAddAccountWizard(added, 24);
        QCOMPARE(offered, QStringList{QStringLiteral("钱包")});
    }
};
VT_TEST_CLASS(TestPayAccountCurrency)

#include "tst_acctwizcurrency.moc"
