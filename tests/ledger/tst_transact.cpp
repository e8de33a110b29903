/*
 * Checks how transactions are stored, loaded, copied and looked up, with a fresh book per test so
 * that no record of one test reaches another. Most tests fill a transaction, call Add to have it
 * written and given its IDs, then read it back by another route and compare. StoredText makes such
 * comparisons cover the whole record, and FillEveryField supplies values that differ from the
 * defaults. The remaining tests cover the defaults of new objects, the rule that picks a side's
 * currency, and what the lookups answer when there is no match.
 */
#include "VtTransactTestKit.h"
#include "VtTest.h"
#include "VtTransactImport.h"

#include <optional>

using namespace trantest;

namespace {

// Every stored field of a transaction as one text, to compare a loaded copy
// with what was written.
QString StoredText(const TTransact &t)
{
    // The text is built from the record AssignToTransactRec fills, so IDs, GUID and times are
    // compared along with the amounts. A field added to the record has to be added to the list
    // below as well, or its loss on loading goes unnoticed.
    TTransactRec r;
    t.AssignToTransactRec(r);
    return QStringList{QString::number(r.ID), QString::number(r.TranID), QString::number(r.BillID),
                       r.TranDate.ToSqlText(), QString::number(int(r.TranType)), QString::number(r.AcctIDA),
                       QString::number(r.CurrIDA), r.DebitA.ToString(), r.CreditA.ToString(),
                       QString::number(r.ObjeIDA), QString::number(r.AcctIDB), QString::number(r.CurrIDB),
                       r.DebitB.ToString(), r.CreditB.ToString(), QString::number(r.ObjeIDB), r.Quantity.ToString(),
                       r.Price.ToString(), r.IParam.ToString(), QString::number(r.CParam), r.Fee.ToString(),
                       r.Amount.ToString(), r.WParam, r.LParam, QString::number(r.ValidFlag), r.CheckFlag,
                       QString::number(r.InputWay), QString::number(r.BookID), QString::number(r.PlanID), r.TranIcon,
                       QString::number(r.FollowUp), QString::number(r.Attached), QString::number(r.InBudget),
                       QString::number(r.DetailID), r.TranNum, r.TranPlace, r.TranTag, r.TranBalance.ToString(),
                       QString::number(r.CategoryID), r.Payee, r.Comment, r.GuidID, r.CreateTime.ToSqlText(),
                       r.UpdateTime.ToSqlText(), QString::number(int(r.RecordAttr)), r.FITID,
                       r.AcctList.join(QLatin1Char(',')), r.CurrList.join(QLatin1Char(',')),
                       r.AmountList.join(QLatin1Char(','))}
        .join(QLatin1Char('|'));
}

// An expense with every stored field set to a value of its own.
void FillEveryField(TTransact &t, int acctId)
{
    // Sets account, category, credit and date in one call; the setters below fill the rest. The
    // credit has four decimals so that a load rounding to cents would show: 12.3456 must come back
    // as 12.3456.
    SetInex(t, acctId, kMeals, "0", "12.3456", Day(2024, 3, 5));
    t.SetObjeIDA(7);
    t.SetObjeIDB(8);
    t.SetQuantity(Amount("1.5"));
    t.SetPrice(Amount("2.25"));
    t.SetIParam(Amount("0.0001"));
    t.SetCParam(3);
    t.SetFee(Amount("0.5"));
    t.SetAmount(Amount("99.99"));
    t.SetWParam(QStringLiteral("w"));
    t.SetLParam(QStringLiteral("l"));
    // The flags and codes are chosen against the defaults checked in newObjectDefaults: valid and
    // in budget start true, the check flag starts as "U" and WParam as "0". A load that skipped
    // one of them would leave the default and fail the comparison.
    t.SetValidFlag(false);
    t.SetCheckFlag(QStringLiteral("R"));
    t.SetInputWay(int(iwBank));
    t.SetBookID(4);
    t.SetPlanID(5);
    t.SetTranIcon(QStringLiteral("3"));
    t.SetFollowUp(true);
    t.SetAttached(true);
    t.SetInBudget(false);
    t.SetTranNum(QStringLiteral("No.1"));
    t.SetTranPlace(QStringLiteral("超市"));
    t.SetTranTag(QStringLiteral("家用"));
    t.SetTranBalance(Amount("500"));
    t.SetPayee(QStringLiteral("张三"));
    t.SetComment(QStringLiteral("备注"));
    t.SetFITID(QStringLiteral("BANK-1"));
    // The two times differ from each other, so that exchanging them in a load or a copy is
    // noticed.
    t.SetCreateTime(Day(2024, 3, 1, 8, 0));
    t.SetUpdateTime(Day(2024, 3, 2, 9, 0));
}

} // namespace

class TestTransactRecord : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot once, before the first test function, so the registration is done
    // before any book is built.
    void initTestCase() { VtRegisterLedger(); }

    void newObjectDefaults()
    {
        // The book is declared ahead of the objects made on it, so it is destroyed after them.
        TranBook b;
        TExpenseTransact t(b.G());
        QCOMPARE(t.ActionState(), asAdd);
        QCOMPARE(t.TranType(), ttExpense);
        QCOMPARE(t.TranDate(), EmptyDate());
        QCOMPARE(t.CheckFlag(), QStringLiteral("U"));
        QCOMPARE(t.WParam(), QStringLiteral("0"));
        QVERIFY(t.ValidFlag());
        QVERIFY(t.InBudget());
        QCOMPARE(t.CurrIDA(), kCNY);
        QCOMPARE(t.CurrIDB(), kCNY);
        QCOMPARE(t.RecordAttr(), raSingle);
        QCOMPARE(t.CashEnterWay(), ewDebit);
        QCOMPARE(t.CreateTime(), TDateTime::Now());
        QCOMPARE(t.UpdateTime(), TDateTime::Now());
        QCOMPARE(t.SystemCategory(), 0);

        TTranBill line(b.G());
        // A new line starts on today's date, while a new transaction starts with the empty date.
        QCOMPARE(line.TranDate(), TDateTime::Today());
        QCOMPARE(line.TranType(), ttAdjust);
        QVERIFY(line.CashFlow());
        QVERIFY(line.GainLoss());
        QCOMPARE(line.CurrID(), kCNY);
    }

    // The rows state the rule for a side's currency. An account of type 10 or 11 imposes its own
    // currency, whatever the field holds; the type 50 card lets the field decide. Without an
    // account the field counts too, and a field of 0 falls back to the base currency, kCNY.
    void currencyOfSide_data()
    {
        QTest::addColumn<int>("acctType");   // 0: no account on the side; -1: a category
        QTest::addColumn<int>("acctCurr");
        QTest::addColumn<int>("fieldCurr");
        QTest::addColumn<int>("expected");
        QTest::newRow("single-currency account gives its own") << 10 << kCNY << kUSD << kCNY;
        QTest::newRow("dollar account gives dollars") << 11 << kUSD << kCNY << kUSD;
        QTest::newRow("multi-currency card keeps the field") << 50 << kCNY << kUSD << kUSD;
        QTest::newRow("multi-currency card without one: base") << 50 << kCNY << 0 << kCNY;
        QTest::newRow("no account, field 0: base") << 0 << 0 << 0 << kCNY;
        QTest::newRow("no account keeps the field") << 0 << 0 << kUSD << kUSD;
        // Here the account field holds the category kMeals, so there is no account whose currency
        // could be taken.
        QTest::newRow("category side, field 0: base") << -1 << 0 << 0 << kCNY;
    }

    void currencyOfSide()
    {
        QFETCH(int, acctType);
        QFETCH(int, acctCurr);
        QFETCH(int, fieldCurr);
        QFETCH(int, expected);
        TranBook b;
        // The dollar is put into the book before the account is made, since one row opens its
        // account in kUSD.
        AddDollar(b.book, "7.1");
        int acctId = 0;
        if (acctType > 0)
            acctId = b.Account(acctType, QStringLiteral("账户"), acctCurr)->ID();
        else if (acctType < 0)
            acctId = kMeals;
        TExpenseTransact t(b.G());
        // Both sides get the same account and field, so one expected value checks both getters.
        t.SetAcctIDA(acctId);
        t.SetCurrIDA(fieldCurr);
        t.SetAcctIDB(acctId);
        t.SetCurrIDB(fieldCurr);
        QCOMPARE(t.CurrIDA(), expected);
        QCOMPARE(t.CurrIDB(), expected);
    }

    // What is stored is what the getter says, not the field.
    void storedCurrencyGoesThroughTheGetter()
    {
        TranBook b;
        AddDollar(b.book, "7.1");
        TIncomeTransact t(b.G());
        SetInex(t, b.cash->ID(), kSalary, "100", "0");
        // The field now says dollars while cash is a yuan account. The record and both ledger
        // lines below must still say CNY, since writing the raw field would put yuan amounts under
        // the dollar.
        t.SetCurrIDA(kUSD);
        QVERIFY(t.Add());
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT CurrIDA,CurrIDB FROM TranRecord")),
                 QStringList{QStringLiteral("%1|%1").arg(kCNY)});
        QCOMPARE(b.Lines(t.TranID()), (QStringList{QStringLiteral("cash|0|CNY|100|0|1|0|0"),
                                                   QStringLiteral("salary|cash|CNY|0|100|1|1|1")}));
    }

    // An import keeps the GUID it brings only while no record has it; any
    // other Add draws a new one.
    void importKeepsAFreeGuid()
    {
        TranBook b;
        const QString guid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
        // Adds one income that asks for the given GUID and returns the one it ended up with, or an
        // empty string if Add failed. That is why the checks below also demand a non-empty result.
        auto add = [&](bool keep) {
            TIncomeTransact t(b.G());
            SetInex(t, b.cash->ID(), kSalary, "100", "0");
            t.SetGuidID(guid);
            // The optional lives until the lambda returns, so the scope object still exists while
            // Add runs. A plain local inside the if would be destroyed before Add and the GUID
            // would not be kept.
            std::optional<TKeepImportGuid> scope;
            if (keep)
                scope.emplace();
            return t.Add() ? t.GuidID() : QString();
        };
        // The order of the three calls matters. The first draws a new GUID and so leaves the
        // wanted one free, the second takes it, and the third finds it in use and has to draw
        // another although it asks to keep it.
        const QString drawn = add(false);
        QVERIFY(drawn != guid && !drawn.isEmpty());
        QCOMPARE(add(true), guid);
        const QString again = add(true);
        QVERIFY(again != guid && !again.isEmpty());
    }

    void loadByIdReadsEveryField()
    {
        TranBook b;
        TExpenseTransact t(b.G());
        FillEveryField(t, b.cash->ID());
        QVERIFY(t.Add());
        // The copy is loaded into a new object, so nothing can match merely because it was set
        // before. The expected text is taken from t after Add and so includes the IDs and the
        // GUID.
        TExpenseTransact loaded(b.G());
        loaded.LoadByID(t.TranID());
        QCOMPARE(StoredText(loaded), StoredText(t));
        QCOMPARE(loaded.TranNum(), QStringLiteral("No.1"));

        TExpenseTransact byGuid(b.G());
        QVERIFY(byGuid.LoadByGuid(t.GuidID()));
        QCOMPARE(StoredText(byGuid), StoredText(t));
        QVERIFY(!byGuid.LoadByGuid(QStringLiteral("{00000000-0000-0000-0000-000000000000}")));

        // LoadToRecord reaches the same data without a transaction object; a text and a
        // four-decimal amount stand for the rest.
        TTransactRec rec;
        QVERIFY(TTransact::LoadToRecord(t.TranID(), rec, b.G()));
        QCOMPARE(rec.Payee, QStringLiteral("张三"));
        QCOMPARE(rec.CreditA, Amount("12.3456"));
    }

    void missingRecord()
    {
        TranBook b;
        TExpenseTransact t(b.G());
        FillEveryField(t, b.cash->ID());
        const QString before = StoredText(t);
        // No record has this ID, as t is never added. LoadByID then leaves the object as it was
        // instead of emptying it, so a caller can't tell from cleared fields that the load found
        // nothing.
        t.LoadByID(4711);
        QCOMPARE(StoredText(t), before);

        // LoadToRecord behaves differently: it returns true even without a match and resets the
        // record. The old payee and debit are put in first to show that they are wiped. Callers
        // can't use the result to test whether the transaction exists.
        TTransactRec rec;
        rec.Payee = QStringLiteral("旧的");
        rec.DebitA = Amount("5");
        QVERIFY(TTransact::LoadToRecord(4711, rec, b.G()));
        QCOMPARE(rec.Payee, QString());
        QCOMPARE(rec.DebitA, Money());
        QCOMPARE(rec.TranDate, EmptyDate());
        QCOMPARE(rec.CreateTime, EmptyDateTime());
        QVERIFY(!rec.ValidFlag);

        QCOMPARE(TTransact::GetTranType(4711, b.G()), ttNone);
        QCOMPARE(TTransact::GetTranDate(4711, b.G()), EmptyDateTime());
    }

    void typeAndDateLookups()
    {
        TranBook b;
        TIncomeTransact t(b.G());
        SetInex(t, b.cash->ID(), kSalary, "10", "0", Day(2024, 2, 29));
        QVERIFY(t.Add());
        QCOMPARE(TTransact::GetTranType(t.TranID(), b.G()), ttIncome);
        QCOMPARE(TTransact::GetTranDate(t.TranID(), b.G()), Day(2024, 2, 29));
    }

    // A split's line details share its TranID; loading reads the main one.
    void loadReadsTheMainDetailOfASplit()
    {
        TranBook b;
        TSplitTransact s(b.G());
        s.SetTranDate(Day(2024, 3, 3));
        s.SetAcctIDA(b.cash->ID());
        s.SetCreditA(Amount("50"));
        s.SetPayee(QStringLiteral("主行"));
        // The lists run in parallel: entry 0 is meals with 20, entry 1 is rent with 30, together
        // the 50 credited on the main row.
        s.CategoryList() << QString::number(kMeals) << QString::number(kRent);
        s.ValueList() << QStringLiteral("20") << QStringLiteral("30");
        s.ContactList() << QStringLiteral("甲") << QStringLiteral("乙");
        s.CommentList() << QString() << QString();
        QVERIFY(s.Add());
        // A line detail that sorts before the main one.
        b.book->ExecSql(QStringLiteral("UPDATE TranDetail SET DetailID=-DetailID WHERE TranID=:T AND DetailID<>:D"),
                        QVariantList{s.TranID(), s.DetailID()});
        // The line details now have negative IDs and the main one a positive ID, so a load that
        // simply took the lowest DetailID would return the wrong detail.
        TSplitTransact loaded(b.G());
        loaded.LoadByID(s.TranID());
        QCOMPARE(loaded.Payee(), QStringLiteral("主行"));
        QCOMPARE(loaded.DetailID(), s.DetailID());
    }

    // Any row of a multi-account transaction loads its master with the lists
    // of the extra rows; an extra row without an amount gives an empty text.
    void extraRowLoadsItsMaster()
    {
        TranBook b;
        TExpenseTransact t(b.G());
        SetInex(t, b.cash->ID(), kMeals, "0", "30");
        t.SetRecordAttr(raMultiMaster);
        // The lists add rows to the main one, which pays 30 from cash: the bank with 12.5 and the
        // card with 0. Add then reports one ID per extra row in TranList, hence the size of 2.
        t.AcctList << QString::number(b.bank->ID()) << QString::number(b.card->ID());
        t.AmountList << QStringLiteral("12.5") << QStringLiteral("0");
        QVERIFY(t.Add());
        QCOMPARE(t.TranList().size(), 2);
        for (const QString &slave : t.TranList()) {
            TExpenseTransact loaded(b.G());
            loaded.LoadByID(slave.toInt());
            QCOMPARE(loaded.TranID(), t.TranID());
            QCOMPARE(loaded.RecordAttr(), raMultiMaster);
            QCOMPARE(loaded.AcctList, t.AcctList);
            // The test never fills CurrList; the load supplies one currency per extra account,
            // here yuan for both.
            QCOMPARE(loaded.CurrList, (QStringList{QString::number(kCNY), QString::number(kCNY)}));
            QCOMPARE(loaded.AmountList, (QStringList{QStringLiteral("12.5"), QString()}));
        }
        // A single record loaded into an object that held a multi-account one
        // carries none of its lists.
        TIncomeTransact single(b.G());
        SetInex(single, b.cash->ID(), kSalary, "1", "0");
        QVERIFY(single.Add());
        TExpenseTransact reused(b.G());
        // The same object is loaded twice on purpose, first with the lists and then with a record
        // that has none.
        reused.LoadByID(t.TranID());
        reused.LoadByID(single.TranID());
        QVERIFY(reused.AcctList.isEmpty());
        QCOMPARE(reused.RecordAttr(), raSingle);
    }

    void exchangeIdSwapsOnlyThePair()
    {
        TranBook b;
        QList<int> ids;
        for (int i = 0; i < 4; ++i) {
            TIncomeTransact t(b.G());
            SetInex(t, b.cash->ID(), kSalary, "1", "0");
            QVERIFY(t.Add());
            ids << t.TranID();
        }
        const QString order = QStringLiteral("SELECT TranID,ID FROM TranRecord ORDER BY TranID");
        QCOMPARE(Rows(b.book, order), (QStringList{"1|1", "2|2", "3|3", "4|4"}));
        // Only the ID column changes hands: TranID 2 gets ID 4 and TranID 4 gets ID 2. TranID
        // itself stays, so it can serve as the sort key of the check.
        QVERIFY(TTransact::ExchangeID(ids[1], ids[3], b.G()));
        QCOMPARE(Rows(b.book, order), (QStringList{"1|1", "2|4", "3|3", "4|2"}));
        // With one partner missing the call returns false and must not have changed the existing
        // one, so the rows are compared again.
        QVERIFY(!TTransact::ExchangeID(ids[0], 4711, b.G()));
        QCOMPARE(Rows(b.book, order), (QStringList{"1|1", "2|4", "3|3", "4|2"}));
    }

    void existFitId()
    {
        TranBook b;
        TIncomeTransact t(b.G());
        SetInex(t, b.cash->ID(), kSalary, "1", "0");
        t.SetFITID(QStringLiteral("FIT-9"));
        QVERIFY(t.Add());
        // The object asked is the one stored with FIT-9, so the lookup does not leave out its own
        // record.
        QVERIFY(t.ExistFITTD(QStringLiteral("FIT-9")));
        QVERIFY(!t.ExistFITTD(QStringLiteral("FIT-8")));
        // Records without an identifier do not make '' a duplicate.
        b.book->ExecSql(QStringLiteral("UPDATE TranRecord SET FITID=''"));
        QVERIFY(!t.ExistFITTD(QString()));
    }

    void assignAndClearData()
    {
        TranBook b;
        TExpenseTransact source(b.G());
        FillEveryField(source, b.cash->ID());
        source.SetCurrIDA(kUSD); // the getter gives the account's yuan
        source.SetCashAcctName(QStringLiteral("现金"));
        source.SetCashEnterWay(ewCredit);
        source.AcctList << QStringLiteral("1");
        source.SetRulesErrorMsg(QStringLiteral("x"));
        // An income object receives an expense. StoredText contains the type, so equal texts mean
        // that the type is taken over as well. The cash account name and entry way are not part of
        // that text and are checked separately; the rules error message is not copied.
        TIncomeTransact copy(b.G());
        copy.Assign(source);
        QCOMPARE(StoredText(copy), StoredText(source));
        QCOMPARE(copy.CashAcctName(), QStringLiteral("现金"));
        QCOMPARE(copy.CashEnterWay(), ewCredit);
        QCOMPARE(copy.RulesErrorMsg(), QString());
        QCOMPARE(copy.ActionState(), asAdd);

        copy.ClearData();
        QCOMPARE(copy.AcctIDA(), 0);
        QCOMPARE(copy.CreditA(), Money());
        QCOMPARE(copy.Payee(), QString());
        // Clearing brings WParam back to its starting value "0", not to an empty text.
        QCOMPARE(copy.WParam(), QStringLiteral("0"));
        QCOMPARE(copy.CategoryID(), 0);
        QCOMPARE(copy.CashAcctName(), QString());
        // Identity, date, flags and GUID stay.
        QCOMPARE(copy.TranDate(), Day(2024, 3, 5));
        QCOMPARE(copy.CheckFlag(), QStringLiteral("R"));
        QCOMPARE(copy.FITID(), QStringLiteral("BANK-1"));
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output has to be included after it, as
// the last line does.
VT_TEST_CLASS(TestTransactRecord)
#include "tst_transact.moc"
