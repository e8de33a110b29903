// The credit-card and fixed-deposit wizards through their real pages on a
// fresh template book with planning registered: the card's fields, the
// amount owed and its two thresholds; the deposit's live figures by kind,
// its first deposit and its monthly plan.
#include "AcctWizCardFrm.h"
#include "AcctWizFixFrm.h"
#include "VtAccount.h"
#include "VtAlert.h"
#include "VtBusinessDlg.h"
#include "VtCalc.h"
#include "VtDateEdit.h"
#include "VtError.h"
#include "VtManageTestKit.h"
#include "VtOjectCombo.h"
#include "VtPlan.h"
#include "VtPlanning.h"
#include "VtTest.h"
#include "VtTestBook.h"
#include "VtTranObjectCurrency.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

using namespace vtmanagetest;

namespace {

// The cast gives null when the alert list is of another class, and both helpers and tests use the
// result unchecked, so the book's global object must hold a TAlertMaster. Each suite calls
// VtRegisterPlanning in initTestCase before a book is made.
TAlertMaster *Alerts(TGlobalObject *g)
{
    return dynamic_cast<TAlertMaster *>(g->AlertList());
}

// The thresholds of an object in memory, as "type:min/max".
QStringList LoadedThresholds(TGlobalObject *g, int objectId)
{
    // Walks the whole alert set and keeps the items of this object. An object without thresholds
    // gives an empty list, which is what the rows without reminders expect.
    QStringList rows;
    TAlert *set = Alerts(g)->AlertSet();
    for (int i = 0; i < set->Count(); ++i) {
        TAlertItem *item = set->GetItem(i);
        if (item->ObjectID() == objectId)
            rows << QStringLiteral("%1:%2/%3").arg(int(item->AlertType())).arg(item->MinValue().ToString(),
                                                                              item->MaxValue().ToString());
    }
    // The sort makes the text independent of the order in which the thresholds were added, so an
    // expected list must be written in sorted text order too, as in "2:-1000/0" before "3:0/3".
    rows.sort();
    return rows;
}

// The same from the table.
QStringList StoredThresholds(TGlobalObject *g, int objectId)
{
    QStringList rows;
    TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT AlertType,MinValue,MaxValue,CurrID FROM AlertSetItem WHERE ObjectID=:O"),
                               QVariantList{objectId});
    // The values pass through Money before they become text, as the loaded ones do, so both
    // helpers spell the same amount alike and can be compared with one expected list.
    for (q->First(); !q->Eof(); q->Next())
        rows << QStringLiteral("%1:%2/%3").arg(NullToInt(q->Value(QStringLiteral("AlertType"))))
                    .arg(NullToCurr(q->Value(QStringLiteral("MinValue"))).ToString(),
                         NullToCurr(q->Value(QStringLiteral("MaxValue"))).ToString());
    g->CloseSql(q);
    rows.sort();
    return rows;
}

// A card wizard whose finish fails after both thresholds were written.
class TFailingCardForm : public TAcctWizCardForm
{
public:
    using TAcctWizCardForm::TAcctWizCardForm;

protected:
    // The real work runs first and its result is dropped; the throw then ends the finish at a
    // point where there is already something to undo. Throwing before the call to the base would
    // leave the rollback of the thresholds untested.
    bool WriteCardExtras(TAcctCardItem *ACard, QString &refusal) override
    {
        TAcctWizCardForm::WriteCardExtras(ACard, refusal);
        throw EVtError(QStringLiteral("the disk is full"));
    }
};

} // namespace

// Each test makes its own VtTestBook, so no account, threshold or transaction passes from one data
// row to the next. A TDialogScript set up before ShowAddAccountWizard drives the dialog, and the
// checks on the book follow once that call returns.
class TestCardWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterAll();
        VtRegisterPlanning();
    }
    // Qt Test calls this after every data row. A refused page leaves hint balloons, and closing
    // them keeps one row's messages out of the next.
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    // amount owed, reminder ticked and its amount, reminder days, month-end
    // bill day -> what the finish writes
    void finish_data()
    {
        // The column names and types must match the QFETCH lines of finish(). The amounts are text
        // because they are typed into the fields and parsed to Money for the checks.
        QTest::addColumn<QString>("owed");
        QTest::addColumn<bool>("remind");
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("monthEnd"); // 0 untouched, 1 ticked, 2 ticked then unticked
        QTest::addColumn<QStringList>("thresholds");
        QTest::addColumn<int>("billDay");
        // Three days become a threshold of type 3 with the range 0 to 3. The script never types a
        // bill day, so the 5 is what the form itself starts with.
        QTest::newRow("nothing owed, days 3") << "0" << false << "1000" << 3 << 0
                                              << QStringList{QStringLiteral("3:0/3")} << 5;
        // A debt is a negative balance, so a reminder at 1000 is stored as a minimum of -1000 with
        // a maximum of 0. The days threshold stands beside it, unchanged by the amount.
        QTest::newRow("2000 owed, reminder 1000") << "2000" << true << "1000" << 3 << 0
                                                  << QStringList{QStringLiteral("2:-1000/0"), QStringLiteral("3:0/3")} << 5;
        QTest::newRow("reminder ticked at 0 makes none, days 0 none")
            << "0" << true << "0" << 0 << 0 << QStringList{} << 5;
        // Ticking month end stores bill day 1 in place of the 5 and, as the billEnabled check
        // shows, locks the bill day field.
        QTest::newRow("month end is bill day 1") << "0" << false << "1000" << 0 << 1 << QStringList{} << 1;
        // Unticking does not bring back the earlier 5: the field is open again but now holds 10,
        // and that is what gets stored.
        QTest::newRow("month end unticked again gives 10") << "0" << false << "1000" << 0 << 2 << QStringList{} << 10;
    }
    void finish()
    {
        QFETCH(QString, owed);
        QFETCH(bool, remind);
        QFETCH(QString, reminder);
        QFETCH(int, days);
        QFETCH(int, monthEnd);
        QFETCH(QStringList, thresholds);
        QFETCH(int, billDay);
        VtTestBook book;
        TGlobalObject *g = book.Global();
        // The card type has to be in the table before the wizard opens, because the drop-down is
        // expected to offer exactly this one entry.
        g->ExecSql(QStringLiteral("INSERT INTO InfoBankCard (ItemName) VALUES ('白金卡')"));
        QStringList offered;
        QString summary;
        bool billEnabled = true;
        // The lambda runs on the open dialog and hands its findings to the locals captured by
        // reference, so they must outlive the ShowAddAccountWizard call. A failed QCOMPARE in here
        // returns from the lambda only; the test body still goes on to its own checks.
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizCardForm *>(Wizard(dialog));
            QVERIFY(w);
            QCOMPARE(Page(w), QStringLiteral("tstaccttype"));
            Next(w);
            Type(w->edtname, QStringLiteral("招行信用卡"));
            Type(w->edtdetail, QStringLiteral("日常消费"));
            Next(w);
            Type(w->bbcopenbank, QStringLiteral("招商银行"));
            Type(w->edtacctno, QStringLiteral("6225"));
            Type(w->edtcardno, QStringLiteral("6225880012345678"));
            Type(w->edtcontactphone, QStringLiteral("95555"));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstcard"));
            // The entries are read while the list is open, as a user sees them, and the list is
            // closed again before the type goes into the line edit.
            w->vclcardtype->showPopup();
            for (int i = 0; i < w->vclcardtype->count(); ++i)
                offered << w->vclcardtype->itemText(i);
            w->vclcardtype->hidePopup();
            Type(w->vclcardtype->lineEdit(), QStringLiteral("白金卡"));
            Type(w->vcloverlimit, QStringLiteral("30000"));
            if (remind)
                w->vclalertoverlimit->click();
            // The amount is typed whether or not the reminder is ticked. The rows with 1000 and no
            // tick therefore prove that an amount alone makes neither a threshold nor a summary
            // line.
            Type(w->vclminvalue, reminder);
            TypeSpin(w->vclflag, days);
            TypeSpin(w->vclpayloanDay, 20);
            w->vcllastinbill->click();
            // The two conditions add up: 1 clicks the box once and leaves it ticked, 2 clicks it
            // twice and leaves it unticked, 0 does not touch it.
            if (monthEnd >= 1)
                w->vclmonthendbillday->click();
            if (monthEnd == 2)
                w->vclmonthendbillday->click();
            // This must be read after the clicks and before the page is left, since it records the
            // effect of the month-end box on the field.
            billEnabled = w->vclbillday->isEnabled();
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstopenbalance"));
            w->detopen->SetDate(TDateTime::Encode(2024, 3, 5));
            Type(w->cetopenbalance, owed);
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            summary = w->memofinish->toPlainText();
            Next(w); // 完成
        });
        QStringList added;
        ShowAddAccountWizard(added, 50);
        QCOMPARE(offered, QStringList{QStringLiteral("白金卡")});
        // Of the three month-end states only the ticked one locks the field; ticking and unticking
        // must open it again.
        QCOMPARE(billEnabled, monthEnd != 1);
        QCOMPARE(added.size(), 1);
        const int id = added.first().toInt();
        auto *card = dynamic_cast<TAcctCardItem *>(AcctList(*g)->FindItemID(id));
        QVERIFY(card);
        QCOMPARE(card->AcctType(), 50);
        // One "标签：值" a line, amounts as money, the reminder only when ticked.
        const QStringList lines = summary.split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("透支额度：30,000.00")), qPrintable(summary));
        // A tick is not enough for the line: with an amount of 0 it is left out as well. Of the
        // five rows only the one with 2000 owed and a reminder at 1000 expects it.
        QCOMPARE(lines.filter(QStringLiteral("透支提醒点：")).size(), remind && reminder != QLatin1String("0") ? 1 : 0);
        // U+FF1A is the full-width colon between label and value. Every line must have one and
        // none may end with it, so a field left empty has to drop its whole line instead of
        // showing a bare label.
        for (const QString &line : lines)
            QVERIFY2(line.contains(QChar(0xFF1A)) && !line.endsWith(QChar(0xFF1A)), qPrintable(line));
        QVERIFY(summary.contains(QStringLiteral("信用卡种类：白金卡")));
        QVERIFY(summary.contains(QStringLiteral("初始日期：2024-03-05")));
        // The summary shows the amount as it was typed, without a minus sign, although the
        // account's balance is its negative. For 2000 the line carries the positive money text
        // while Balance() is -2000.
        QVERIFY2(lines.contains(QStringLiteral("初始余额：") + VtFormatMoney(*Money::Parse(owed))), qPrintable(summary));
        QVERIFY2(lines.contains(QStringLiteral("联系电话：95555")), qPrintable(summary));

        // The stored rows, read back.
        TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT B.AcctName,B.AcctNo,B.CardNo,B.Institution,B.ContactPhone,"
                                                  "C.CardType,C.OverLimit,C.PayLoanDay,C.PayIsDefer,C.BillDay,"
                                                  "C.LastInBill,C.MonthEndBillDay FROM AcctBasic B,AcctCard C "
                                                  "WHERE B.AcctID=C.AcctID AND B.AcctID=:A"),
                                   QVariantList{id});
        // The join yields a row only when the finish wrote both the AcctBasic and the AcctCard
        // record under the same id, so an empty result means that one of the two is absent.
        QVERIFY(!q->IsEmpty());
        // Both helpers read the current row of q by column name, so they may be used only until
        // CloseSql below.
        auto text = [&](const char *c) { return NullToStr(q->Value(QString::fromLatin1(c))); };
        auto num = [&](const char *c) { return NullToInt(q->Value(QString::fromLatin1(c))); };
        QCOMPARE(text("AcctName"), QStringLiteral("招行信用卡"));
        QCOMPARE(text("Institution"), QStringLiteral("招商银行"));
        QCOMPARE(text("CardNo"), QStringLiteral("6225880012345678"));
        QCOMPARE(text("ContactPhone"), QStringLiteral("95555"));
        QCOMPARE(text("CardType"), QStringLiteral("白金卡"));
        QCOMPARE(NullToCurr(q->Value(QStringLiteral("OverLimit"))), Money(30000));
        QCOMPARE(num("PayLoanDay"), 20);
        QCOMPARE(num("PayIsDefer"), 0);
        QCOMPARE(num("BillDay"), billDay);
        QCOMPARE(num("LastInBill"), 1);
        // Only the state left ticked is stored as 1. The row that unticks again must store 0 here
        // together with the bill day 10.
        QCOMPARE(num("MonthEndBillDay"), monthEnd == 1 ? 1 : 0);
        g->CloseSql(q);

        // The amount owed: one credit adjustment, CParam 1.
        const Money owedMoney = *Money::Parse(owed);
        QCOMPARE(card->Balance(), -owedMoney);
        TVtQueryPtr t = g->OpenSql(QStringLiteral("SELECT TranType,CreditA,DebitA,CParam,TranDate FROM TranRecord WHERE AcctIDA=:A"),
                                   QVariantList{id});
        // The checks inside the loop pass without running when there are no rows, so the counter
        // is what proves that a record exists for 2000 owed and that none was made for 0.
        int records = 0;
        for (t->First(); !t->Eof(); t->Next()) {
            ++records;
            QCOMPARE(NullToInt(t->Value(QStringLiteral("TranType"))), int(ttAdjust));
            QCOMPARE(NullToCurr(t->Value(QStringLiteral("CreditA"))), owedMoney);
            QCOMPARE(NullToInt(t->Value(QStringLiteral("CParam"))), 1);
        }
        g->CloseSql(t);
        QCOMPARE(records, owedMoney.IsZero() ? 0 : 1);

        // The table and the set in memory are checked against the same list: a finish that wrote
        // the rows without updating the loaded set, or the other way round, fails one of the two
        // lines.
        QCOMPARE(StoredThresholds(g, id), thresholds);
        QCOMPARE(LoadedThresholds(g, id), thresholds);
        // Thresholds in the card's currency.
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM AlertSetItem WHERE ObjectID=:O AND CurrID<>:C"),
                       {id, card->CurrID()}),
                 0);
    }

    void namesAndCurrencyRequired()
    {
        VtTestBook book;
        QStringList shown;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            // Both fields are emptied before a single Next, and both messages are expected in one
            // list, name first. The page check must therefore gather its errors and not stop at
            // the first one.
            Type(w->edtname, QString());
            w->bcbcurrency->ClearValue();
            Next(w);
            shown = w->ShownErrors();
        });
        QStringList added;
        ShowAddAccountWizard(added, 50);
        QCOMPARE(shown, (QStringList{QStringLiteral("请输入账户名称："), QStringLiteral("请选择账户币种：")}));
    }

    // The card sheet refuses what a card cannot have, with the reason, and
    // keeps its page: a negative limit or reminder amount, a payment day
    // outside the month; days after the bill day may pass 31.
    void cardSheetRefusals_data()
    {
        // Each refused row breaks one rule only, because the test compares the whole error list
        // with that single message.
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("reminder"); // empty: no reminder ticked
        QTest::addColumn<int>("payDay");
        QTest::addColumn<bool>("defer");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::newRow("a negative limit") << "-50000" << "" << 25 << false << "透支额度不能为负数！";
        QTest::newRow("a negative reminder") << "50000" << "-300" << 25 << false << "透支提醒金额不能为负数！";
        QTest::newRow("payment day 0") << "50000" << "" << 0 << false << "还款日应在每月1日到31日之间！";
        QTest::newRow("payment day 45") << "50000" << "" << 45 << false << "还款日应在每月1日到31日之间！";
        // With the deferral ticked the number counts days from the bill day, so 0 gets a message
        // of its own instead of the one about days 1 to 31.
        QTest::newRow("0 days after the bill day") << "50000" << "" << 0 << true << "还款日至少在账单日后1天！";
        // The same 45 is refused two rows above. Only the deferral differs: 45 is no day of a
        // month, but it is a possible number of days after the bill.
        QTest::newRow("45 days after the bill day") << "50000" << "" << 45 << true << "";
        // 31 is the upper end of the range and must still pass, here together with a valid
        // reminder amount.
        QTest::newRow("payment day 31") << "50000" << "1000" << 31 << false << "";
    }
    void cardSheetRefusals()
    {
        QFETCH(QString, limit);
        QFETCH(QString, reminder);
        QFETCH(int, payDay);
        QFETCH(bool, defer);
        QFETCH(QString, error);
        VtTestBook book;
        QStringList shown;
        QString stayed;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizCardForm *>(Wizard(dialog));
            QVERIFY(w);
            Next(w);
            Type(w->edtname, QStringLiteral("白金卡"));
            Next(w);
            Next(w); // bank
            QCOMPARE(Page(w), QStringLiteral("tstcard"));
            Type(w->vcloverlimit, limit);
            if (defer)
                w->vclpayisdefer->click();
            TypeSpin(w->vclpayloanDay, payDay);
            if (!reminder.isEmpty()) {
                w->vclalertoverlimit->click();
                Type(w->vclminvalue, reminder);
            }
            Next(w);
            // The errors and the page are taken before the cancel click, while the wizard still
            // stands where Next left it. Accepted rows are cancelled too, so no row of this test
            // finishes an account.
            shown = w->ShownErrors();
            stayed = Page(w);
            w->btncancel->click();
        });
        QStringList added;
        ShowAddAccountWizard(added, 50);
        QCOMPARE(shown, error.isEmpty() ? QStringList{} : QStringList{error});
        // An accepted sheet must really move on to the opening balance. An empty error list alone
        // would not tell that from a Next that did nothing.
        QCOMPARE(stayed, error.isEmpty() ? QStringLiteral("tstopenbalance") : QStringLiteral("tstcard"));
    }

    // The form is built directly, without the dialog script, since only its own labels matter
    // here. The book is declared first, so it is there when the form is made and is destroyed
    // after it.
    void payDayLabelFollowsDeferral()
    {
        VtTestBook book;
        TAcctWizCardForm w;
        w.show();
        w.vclpayisdefer->click();
        QCOMPARE(w.lblpayloanday->text(), QStringLiteral("还款日为账单日后："));
        w.vclpayisdefer->click();
        QCOMPARE(w.lblpayloanday->text(), QStringLiteral("还款日为每月："));
    }

    // A failure after both thresholds: no card, no threshold in the book or
    // in memory.
    void failureLeavesNoThreshold()
    {
        VtTestBook book;
        TGlobalObject *g = book.Global();
        // The failing class takes the place of the real one under the name the wizard is looked up
        // by, so ShowAddAccountWizard opens it and the qobject_cast to the base still succeeds.
        VtFormClasses().RegisterClass<TFailingCardForm>(QStringLiteral("TAcctWizCardForm"));
        // Both counts are taken before the wizard opens, as the book and the alert set may already
        // hold entries of their own.
        const int before = AcctList(*g)->Count();
        const int loaded = Alerts(g)->AlertSet()->Count();
        QString error;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizCardForm *>(Wizard(dialog));
            Next(w);
            Type(w->edtname, QStringLiteral("坏卡"));
            Next(w);
            Next(w);
            // The reminder is switched on and 100 is entered as owed on the next sheet, so that
            // the failed finish has a threshold and an opening transaction to take back besides
            // the account.
            w->vclalertoverlimit->click();
            Next(w);
            Type(w->cetopenbalance, QStringLiteral("100"));
            Next(w);
            // GoNext is called directly here so that the exception from the finish reaches this
            // catch inside the script. Its text is kept and checked after the dialog has closed.
            try {
                w->VtWizard->GoNext();
            } catch (const EVtError &e) {
                error = e.Message();
            }
        });
        QStringList added;
        ShowAddAccountWizard(added, 50);
        // The usual classes go back before the first check: a failing QVERIFY returns from the
        // test, and with the line any later the following tests would open the failing form.
        RegisterManageClasses();
        QVERIFY(error.contains(QStringLiteral("the disk is full")));
        QVERIFY(added.isEmpty());
        QCOMPARE(AcctList(*g)->Count(), before);
        // The table is compared with 0 and the set in memory with its earlier count, because
        // undoing the database alone would leave the thresholds in the loaded set.
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM AlertSetItem")), 0);
        QCOMPARE(Alerts(g)->AlertSet()->Count(), loaded);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), 0);
    }
};
VT_TEST_CLASS(TestCardWizard)

class TestFixWizard : public QObject
{
    Q_OBJECT
private slots:
    // The same registrations as in the card suite are repeated, so this class does not depend on
    // the other having run first.
    void initTestCase()
    {
        RegisterAll();
        VtRegisterPlanning();
    }
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    // kind, amount, term and unit, notice period, levy, plan -> the live
    // figures, the first deposit and the plan
    void kinds_data()
    {
        // The kind is the button id in FixRadios, the TDepoType given to the interest calculation
        // and the FixType stored with the account. The three numberings must stay the same.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("term");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("levy");
        QTest::addColumn<int>("plan"); // 0 none, 1 auto-post, 2 remind
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<int>("endMonths"); // -1: no end-date row
        QTest::addColumn<QString>("rateShown"); // as the rate lists read: two places
        // kinds() never types a rate: 1.5 is what the sheet finds by itself for this kind and
        // term. The last column is the painted text of that same rate with two places.
        QTest::newRow("lump sum 1 year") << 0 << "10000" << 1 << "年" << "" << false << 0 << "1.5" << "0" << "10000" << 12 << "1.50";
        QTest::newRow("lump sum with 5% levy") << 0 << "10000" << 1 << "年" << "" << true << 0 << "1.5" << "0" << "10000" << 12 << "1.50";
        QTest::newRow("lump sum 6 months") << 0 << "10000" << 6 << "月" << "" << false << 0 << "1.3" << "0" << "10000" << 6 << "1.30";
        // For a term without a rate the value is 0 but the field paints nothing, not "0.00", and
        // the end amount is the 10000 put in.
        QTest::newRow("no rate for the term: the amount at the end") << 0 << "10000" << 4 << "月" << "" << false << 0 << "0" << "0" << "10000" << 4 << "";
        QTest::newRow("monthly 500 with a plan") << 1 << "500" << 1 << "年" << "" << false << 1 << "1.1" << "500" << "500" << 12 << "1.10";
        // The amount is the monthly withdrawal, so the deposit has to cover them all: 1000 x 12
        // months = 12000, which is both the current balance shown and the first deposit.
        QTest::newRow("monthly withdrawals 1000") << 4 << "1000" << 1 << "年" << "" << false << 0 << "1.1" << "12000" << "12000" << 12 << "1.10";
        QTest::newRow("either way: no term rows") << 2 << "3000" << 1 << "年" << "" << false << 0 << "0.9" << "0" << "3000" << -1 << "0.90";
        QTest::newRow("notice seven days") << 7 << "50000" << 1 << "年" << "七天" << false << 0 << "1.35" << "0" << "50000" << -1 << "1.35";
        QTest::newRow("notice one day") << 7 << "50000" << 1 << "年" << "一天" << false << 0 << "0.8" << "0" << "50000" << -1 << "0.80";
        // The plan is asked for with the value 1, but this kind has no fixed amount to post, so
        // kinds() expects a plan that only reminds.
        QTest::newRow("interest kind posts nothing by itself") << 3 << "20000" << 1 << "年" << "" << false << 1 << "1.1" << "0" << "20000" << 12 << "1.10";
    }
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, amount);
        QFETCH(int, term);
        QFETCH(QString, unit);
        QFETCH(QString, notice);
        QFETCH(bool, levy);
        QFETCH(int, plan);
        QFETCH(QString, rate);
        QFETCH(QString, current);
        QFETCH(QString, deposit);
        QFETCH(int, endMonths);
        QFETCH(QString, rateShown);
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TAcctBasicItem *pay = AddCash(g, QStringLiteral("工资卡"));
        // The script leaves the opening date alone, so the expected dates all start from today:
        // the end date, the plan's start and first run, and its day of the month.
        const TDateTime open = TDateTime::Today();
        Money shownRate, shownEnd, shownCurrent;
        QString rateText;
        TDateTime shownEndDate;
        QStringList visible;
        QStringList steps;
        QString summary;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizFixForm *>(Wizard(dialog));
            QVERIFY(w);
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstfixtype"));
            w->FixRadios->button(kind)->click();
            Next(w);
            // The steps depend on the chosen kind, so they are read only after the kind page has
            // been left.
            steps = w->VtWizard->PageSteps();
            Type(w->edtname, QStringLiteral("存单"));
            Next(w);
            Next(w); // bank
            QCOMPARE(Page(w), QStringLiteral("tstfixinfo"));
            Type(w->vclfixamount, amount);
            // Kinds without a term hide this field, and the term in their data row is then
            // ignored. The unit is set in any case.
            if (w->vclfixtime->isVisibleTo(w))
                TypeSpin(w->vclfixtime, term);
            w->vclfixtimeunit->setCurrentText(unit);
            if (!notice.isEmpty())
                w->vclfixflag->setCurrentText(notice);
            if (levy)
                w->vcllevyinterest->click();
            // The figures are read while the sheet is still shown and before any Next. This checks
            // that they follow the input live, and Money makes the later comparisons exact.
            shownRate = Money::FromDouble(w->vclannualrate->Value());
            rateText = w->vclannualrate->PaintedText();
            shownEnd = Money::FromDouble(w->vclendamount->Value());
            shownCurrent = Money::FromDouble(w->vclcurrentbalance->Value());
            shownEndDate = w->vclfixenddate->Date();
            // isHidden tells what the form has hidden itself. The names of the remaining labels
            // are kept so that the checks can run after the dialog is gone.
            for (QLabel *l : {w->lblfixmonth, w->lblfixenddate, w->lblcurrentbalance, w->lblendamount, w->lblannualrate})
                if (!l->isHidden())
                    visible << l->objectName();
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstpayacct"));
            QVERIFY(PickAccount(w->vclcashacct, pay->ID()));
            Next(w);
            // The text is used only for the kinds without an end date. These have no plan step, so
            // the wizard already stands on its finish page here.
            summary = w->memofinish->toPlainText();
            if (Page(w) == QLatin1String("tstplan")) {
                // The plan page comes for some kinds even when the row wants no plan; it is then
                // passed without a tick and must leave no plan behind.
                if (plan) {
                    w->vclsetupplan->click();
                    QVERIFY(PickAccount(w->vclautoacct, pay->ID()));
                    if (plan == 2)
                        w->vclalertme->click();
                }
                Next(w);
            }
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 12);
        QCOMPARE(added.size(), 1);
        const bool withPlanStep = kind == 1 || kind == 3 || kind == 4;
        QCOMPARE(steps.contains(QStringLiteral("tstplan")), withPlanStep);

        QCOMPARE(shownRate, *Money::Parse(rate));
        QCOMPARE(rateText, rateShown);
        QCOMPARE(shownCurrent, *Money::Parse(current));
        if (endMonths > 0) {
            QCOMPARE(shownEndDate, open.AddMonths(endMonths));
            QVERIFY(visible.contains(QStringLiteral("lblendamount")));
            const int months = endMonths;
            const Money amt = *Money::Parse(amount);
            // For withdrawals the interest runs on the whole sum paid in, 1000 x 12 = 12000. For
            // the other kinds the amount goes in as typed, which for monthly savings is a single
            // instalment.
            const Money capital = kind == 4 ? amt * int64_t(months) : amt;
            Money interest = TCalcInterest::CalcDepoInterest(TDepoType(kind), capital, months,
                                                             float(shownRate.ToDouble()), open, shownEndDate, 0);
            // The levy takes 5% of the interest and leaves the capital alone: an interest of 150
            // would become 142.50.
            if (levy)
                interest = Money::FromDouble(0.95 * interest.ToDouble());
            // Monthly savings end with all instalments plus interest, 500 x 12 = 6000 and the
            // interest on it. Withdrawals end with the interest alone, as the capital has been
            // paid out month by month. The other kinds return the amount plus interest.
            const Money expected = kind == 1 ? interest + capital * int64_t(months) : kind == 4 ? interest : interest + capital;
            QCOMPARE(shownEnd, expected);
            // The expected figure comes from TCalcInterest itself, so an interest wrongly given as
            // zero could go unnoticed. This line ties it to the rate: zero interest exactly when
            // the rate is zero.
            if (kind == 0 && !levy)
                QCOMPARE(interest.IsZero(), shownRate.IsZero());
            if (shownRate.IsZero())
                QCOMPARE(shownEnd, amt);
        } else {
            QVERIFY(!visible.contains(QStringLiteral("lblfixmonth")));
            QVERIFY(!visible.contains(QStringLiteral("lblfixenddate")));
            QVERIFY(!visible.contains(QStringLiteral("lblendamount")));
            // Only the notice deposit shows its rate label. Kind 2 hides it, yet its rate of 0.9
            // is still set in the field and was compared above.
            QCOMPARE(visible.contains(QStringLiteral("lblannualrate")), kind == 7);
            QVERIFY(!summary.contains(QStringLiteral("到期日期")));
        }

        const int id = added.first().toInt();
        auto *acct = dynamic_cast<TAcctFixItem *>(AcctList(*g)->FindItemID(id));
        QVERIFY(acct);
        QCOMPARE(acct->FixType(), kind);
        QCOMPARE(acct->Balance(), *Money::Parse(deposit));
        // The first deposit comes out of the chosen account, which started at zero: for the
        // withdrawals row the deposit stands at 12000 and the cash account at -12000.
        QCOMPARE(pay->Balance(), -*Money::Parse(deposit));
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE AcctIDA=:A AND TranType=:T AND AcctIDB=:B"),
                       {id, int(ttFixDeposit), pay->ID()}),
                 1);
        // A kind without a term stores none.
        QCOMPARE(Count(g, QStringLiteral("SELECT FixMonth FROM AcctFix WHERE AcctID=:A"), {id}),
                 endMonths < 0 ? 0 : unit == QStringLiteral("年") ? term * 12 : term);

        TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT P.FreqUnit,P.FreqParam1,P.BeginDate,P.FirstDate,P.EndDate,"
                                                  "P.ExecWay,R.TranType,R.AcctIDA,R.AcctIDB,R.DebitA,R.CreditB "
                                                  "FROM PlanList P,PlanRecord R WHERE R.PlanID=P.PlanID AND P.AcctID=:A"),
                                   QVariantList{id});
        // As with the card's records, the loop may run zero times. The counter proves that exactly
        // one plan exists when one was asked for and none otherwise.
        int plans = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            ++plans;
            QCOMPARE(NullToInt(q->Value(QStringLiteral("FreqUnit"))), int(pruMonth));
            QCOMPARE(NullToStr(q->Value(QStringLiteral("FreqParam1"))), QString::number(open.Day()));
            QCOMPARE(NullToDate(q->Value(QStringLiteral("BeginDate"))), open);
            // The first instalment was already paid with the opening, so the plan starts its work
            // a month later.
            QCOMPARE(NullToDate(q->Value(QStringLiteral("FirstDate"))), open.AddMonths(1));
            // The 12 months are fixed here because each data row with a plan has a term of one
            // year; a row with another term needs this line changed.
            QCOMPARE(NullToDate(q->Value(QStringLiteral("EndDate"))), open.AddMonths(12));
            QCOMPARE(NullToInt(q->Value(QStringLiteral("AcctIDB"))), pay->ID());
            if (kind == 1) {
                // Monthly savings post by themselves: the instalment is debited to the deposit and
                // credited to the paying account. The 500 belongs to the single data row of this
                // kind.
                QCOMPARE(NullToInt(q->Value(QStringLiteral("ExecWay"))), 1);
                QCOMPARE(NullToInt(q->Value(QStringLiteral("TranType"))), int(ttFixDeposit));
                QCOMPARE(NullToCurr(q->Value(QStringLiteral("DebitA"))), Money(500));
                QCOMPARE(NullToCurr(q->Value(QStringLiteral("CreditB"))), Money(500));
            } else {
                // No amount to post: the plan only reminds.
                QCOMPARE(NullToInt(q->Value(QStringLiteral("ExecWay"))), 0);
                QCOMPARE(NullToInt(q->Value(QStringLiteral("TranType"))), int(ttFixWithDraw));
            }
        }
        g->CloseSql(q);
        QCOMPARE(plans, plan ? 1 : 0);
    }

    // A lump sum of 1000 for a year, then one change: the end amount shown
    // and stored always follows the figures shown with it.
    void endAmountFollowsEveryChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("fixedEnd"); // a figure known by heart, or empty
        // Twelve instalments of 1000 make 12000, and 97.5 is the interest. That matches 1.5% a
        // year on instalments held 12, 11 and so on down to 1 month: 1000 x 78 / 12 x 0.015.
        QTest::newRow("kind: education savings") << "kind" << "12097.5";
        QTest::newRow("term: two years") << "term" << "";
        QTest::newRow("term unit: months") << "unit" << "";
        QTest::newRow("amount: 2000") << "amount" << "";
        QTest::newRow("rate typed: 3%") << "rate" << "";
        QTest::newRow("currency: dollars") << "currency" << "";
    }
    void endAmountFollowsEveryChange()
    {
        QFETCH(QString, change);
        QFETCH(QString, fixedEnd);
        VtTestBook book;
        TGlobalObject *g = book.Global();
        // A second currency must exist before the wizard opens, so that the currency row has
        // something to change to. Its id is set by hand because the script picks the record by
        // that number.
        auto *usd = g->CurrencyList()->Add<TCurrencyItem>();
        usd->SetID(50000002);
        usd->SetName(QStringLiteral("美元"));
        usd->SetStandardCode(QStringLiteral("USD"));
        usd->SetCurrName(QStringLiteral("美元"));
        usd->SetPrice(Money::Parse(QStringLiteral("7")).value());
        usd->SetPriceDate(TDateTime::Today());
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("USD"), [&] { usd->Add(); });
        const TDateTime open = TDateTime::Today();
        Money before, shownEnd, expected;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizFixForm *>(Wizard(dialog));
            QVERIFY(w);
            Next(w);
            Next(w); // kind 0
            Type(w->edtname, QStringLiteral("存单"));
            Next(w);
            Next(w); // bank
            QCOMPARE(Page(w), QStringLiteral("tstfixinfo"));
            Type(w->vclfixamount, QStringLiteral("1000"));
            before = Money::FromDouble(w->vclendamount->Value());
            // Kind and currency sit on earlier pages, so the script goes back to them and forward
            // again, which also checks that the sheet refreshes when it is entered anew. The other
            // changes are made on the sheet itself.
            if (change == QLatin1String("kind") || change == QLatin1String("currency")) {
                const QString to = change == QLatin1String("kind") ? QStringLiteral("tstfixtype") : QStringLiteral("tstbaseinfo");
                while (Page(w) != to)
                    Back(w);
                if (change == QLatin1String("kind"))
                    w->FixRadios->button(5)->click();
                else
                    QVERIFY(PickRecord(w->bcbcurrency, 50000002));
                while (Page(w) != QLatin1String("tstfixinfo"))
                    Next(w);
            } else if (change == QLatin1String("term")) {
                TypeSpin(w->vclfixtime, 2);
            } else if (change == QLatin1String("unit")) {
                // Index 0 is months, so the term of 1 stays as it is and the deposit shrinks from
                // one year to one month.
                w->vclfixtimeunit->setCurrentIndex(0);
            } else if (change == QLatin1String("amount")) {
                Type(w->vclfixamount, QStringLiteral("2000"));
            } else {
                Type(w->vclannualrate, QStringLiteral("3"));
            }
            shownEnd = Money::FromDouble(w->vclendamount->Value());
            // What the shown kind, amount, term, rate and dates give.
            const int kind = w->FixRadios->checkedId();
            // The inputs are read back from the form and not from the data row, so the expected
            // figure belongs to whatever the sheet shows at that moment.
            const int months = w->vclfixtime->value() * (w->vclfixtimeunit->currentIndex() == 0 ? 1 : 12);
            const Money amount = Money::FromDouble(w->vclfixamount->Value());
            const Money interest = TCalcInterest::CalcDepoInterest(
                TDepoType(kind), amount, months, float(Money::FromDouble(w->vclannualrate->Value()).ToDouble()), open,
                w->vclfixenddate->Date().DateOnly(), 0);
            // Kind 5 pays in every month, so the amount counts once per month of the term; the
            // other changes leave the lump sum, where it counts once.
            expected = kind == 5 ? interest + amount * int64_t(months) : interest + amount;
            while (Page(w) != QLatin1String("tstfinish"))
                Next(w);
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 12);
        QCOMPARE(added.size(), 1);
        QCOMPARE(shownEnd, expected);
        if (!fixedEnd.isEmpty())
            QCOMPARE(shownEnd, *Money::Parse(fixedEnd));
        // If a change never reached the form, the expected figure would be worked out from the old
        // inputs and still match. Demanding a different end amount rules that out. The currency
        // row is exempt, as its figure need not move.
        if (change != QLatin1String("currency"))
            QVERIFY(shownEnd != before);
        auto *acct = dynamic_cast<TAcctFixItem *>(AcctList(*g)->FindItemID(added.first().toInt()));
        QVERIFY(acct);
        // The account must store the figure the user last saw, not one worked out before the
        // change.
        QCOMPARE(acct->FixEndAmount(), shownEnd);
    }

    // Each refusal keeps its page and names its field.
    void refusals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("planWithoutAccount");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("error");
        QTest::newRow("no amount") << "0" << false << "tstfixinfo" << "请填写金额！";
        QTest::newRow("a plan without its account") << "500" << true << "tstplan" << "请选择账户！";
        QTest::newRow("a negative amount") << "-5000" << false << "tstfixinfo" << "月存金额不能为负数！";
    }
    void refusals()
    {
        QFETCH(QString, amount);
        QFETCH(bool, planWithoutAccount);
        QFETCH(QString, page);
        QFETCH(QString, error);
        VtTestBook book;
        QStringList shown;
        QString stayed;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizFixForm *>(Wizard(dialog));
            Next(w);
            // Kind 1 is chosen because its wizard has the plan page and because the
            // negative-amount message names the monthly amount.
            w->FixRadios->button(1)->click();
            Next(w);
            Type(w->edtname, QStringLiteral("零存"));
            Next(w);
            Next(w);
            Type(w->vclfixamount, amount);
            Next(w);
            // With a valid amount the first Next has already reached the pay account page. One
            // more leads to the plan, and the last one is refused because the plan is ticked
            // without an account.
            if (planWithoutAccount) {
                Next(w); // pay account
                w->vclsetupplan->click();
                Next(w);
            }
            shown = w->ShownErrors();
            stayed = Page(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 12);
        QCOMPARE(shown, QStringList{error});
        QCOMPARE(stayed, page);
        QVERIFY(added.isEmpty());
    }

    // A lump sum for five years with renewal, then 上一步 back to the kinds
    // and 定活两便 chosen: the deposit stores only what that kind has (no
    // term, no end date or end amount, no renewal), as its summary shows.
    void kindChangedAfterBackStoresOnlyItsOwn()
    {
        VtTestBook book;
        TGlobalObject *g = book.Global();
        QString summary;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizFixForm *>(Wizard(dialog));
            Next(w);
            w->FixRadios->button(0)->click();
            Next(w);
            Type(w->edtname, QStringLiteral("存单"));
            Next(w);
            Next(w); // bank
            QCOMPARE(Page(w), QStringLiteral("tstfixinfo"));
            Type(w->vclfixamount, QStringLiteral("5000"));
            TypeSpin(w->vclfixtime, 5);
            w->vclfixcontinue->click();
            // Makes sure the renewal really was on before the kind changes; otherwise its absence
            // at the end would prove nothing.
            QVERIFY(w->vclfixcontinue->isChecked());
            while (Page(w) != QLatin1String("tstfixtype"))
                Back(w);
            w->FixRadios->button(2)->click();
            Next(w);
            Next(w); // base
            Next(w); // bank
            QCOMPARE(Page(w), QStringLiteral("tstfixinfo"));
            // The amount is not typed again: the 5000 from the first visit must survive the change
            // of kind, while the term and the renewal must not be stored.
            Next(w);
            Next(w); // no pay account
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            summary = w->memofinish->toPlainText();
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 12);
        QCOMPARE(added.size(), 1);
        const int id = added.first().toInt();
        // The summary must drop the renewal and term lines just as the stored record does,
        // although both were filled in for the first kind.
        QVERIFY(!summary.contains(QStringLiteral("自动续存")));
        QVERIFY(!summary.contains(QStringLiteral("存期")));
        TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT FixType,FixMonth,FixContinue,FixEndDate,FixEndAmount,FixAmount "
                                                  "FROM AcctFix WHERE AcctID=:A"),
                                   QVariantList{id});
        QVERIFY(!q->IsEmpty());
        QCOMPARE(NullToInt(q->Value(QStringLiteral("FixType"))), 2);
        QCOMPARE(NullToInt(q->Value(QStringLiteral("FixMonth"))), 0);
        QCOMPARE(NullToBool(q->Value(QStringLiteral("FixContinue"))), false);
        QCOMPARE(NullToDate(q->Value(QStringLiteral("FixEndDate"))), EmptyDate());
        QCOMPARE(NullToCurr(q->Value(QStringLiteral("FixEndAmount"))), Money());
        QCOMPARE(NullToCurr(q->Value(QStringLiteral("FixAmount"))), Money(5000));
        g->CloseSql(q);
    }

    // By keyboard alone on the deposit sheet: the figures follow the typed
    // amount and term as the user tabs on, before any button is pressed.
    void liveFiguresFollowTheKeyboard()
    {
        VtTestBook book;
        Money endBefore, endAfter;
        TDateTime endDate;
        QString focusAfterAmount;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizFixForm *>(Wizard(dialog));
            Next(w);
            w->FixRadios->button(0)->click();
            Next(w);
            Type(w->edtname, QStringLiteral("整存"));
            Next(w);
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstfixinfo"));
            // The keys go to whichever widget has the focus, not to named fields, so the tab order
            // is under test too: after one Tab the focus must be on the term.
            w->vclfixamount->setFocus();
            Keys(QApplication::focusWidget(), QStringLiteral("10000"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focusAfterAmount = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // Leaving the amount with Tab must be enough to refresh the end amount; it is read
            // before the term is touched.
            endBefore = Money::FromDouble(w->vclendamount->Value());
            // Tab selected the term's text, so typing replaces it.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            endAfter = Money::FromDouble(w->vclendamount->Value());
            endDate = w->vclfixenddate->Date();
            // Escape closes the wizard without finishing it, which is why no account may be
            // reported as added.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QStringList added;
        ShowAddAccountWizard(added, 12);
        QVERIFY(added.isEmpty());
        // One year at the template's 1.5 %, then two years at its two-year rate.
        QVERIFY2(endBefore > Money(10000), qPrintable(endBefore.ToString()));
        QVERIFY2(endAfter > endBefore, qPrintable(endAfter.ToString()));
        // 24 months prove that the typed 2 replaced the 1 in the term field. Had it been added to
        // it, the term would read 12 or 21 years.
        QCOMPARE(endDate, TDateTime::Today().AddMonths(24));
        QCOMPARE(focusAfterAmount, QStringLiteral("vclfixtime"));
    }
};
VT_TEST_CLASS(TestFixWizard)

#include "tst_acctwizcard.moc"
