// The same records give the same book whatever order they were entered in.
// Each case builds one book with its records entered in date order and one
// with a record entered late or edited afterwards, then compares every
// figure the two books store: the records and their detail rows, the ledger
// lines, the kept holdings and balances, the closed marks and the lots taken.
// Records are named by labels, accounts by their names, so the IDs a book
// happened to draw do not count.
#include "VtTransactInvest.h"
#include "VtTransactRightDebt.h"
#include "VtTransactTestKit.h"
#include "VtTest.h"

#include <functional>
#include <utility>
#include <map>

using namespace trantest;

namespace {

constexpr int kFund = 70000031;

// A book whose records carry labels: a case adds, edits and deletes records
// by label, and the figures read back name records by label.
class TOrderBook : public TranBook
{
public:
    TOrderBook()
    {
        fund = Account(21, QStringLiteral("基金账户"));
        AddObject(book, kFund, QStringLiteral("成长基金"), "1.5");
    }

    // Adds the record under the label; a refusal fails the case. With
    // refuseNext set, the record must be refused as money into an ended
    // account instead, and nothing is labelled.
    void Add(const QString &label, TTransact &t)
    {
        if (std::exchange(refuseNext, false)) {
            if (t.Add())
                Fail(label, QStringLiteral("taken by an ended account"));
            if (!t.RulesErrorMsg().contains(QStringLiteral("已注销")))
                Fail(label, t.RulesErrorMsg());
            return;
        }
        if (!t.Add())
            Fail(label, t.RulesErrorMsg());
        FLabels.insert_or_assign(t.TranID(), label);
        // The money rows of a multi-account record, by their place.
        for (int i = 0; i < t.TranList().size(); ++i)
            FLabels.insert_or_assign(t.TranList().at(i).toInt(), label + QStringLiteral("/%1").arg(i + 1));
    }
    // The stored record of the label, to edit or delete.
    std::unique_ptr<TTransact> Load(const QString &label) const
    {
        const int tranId = TranID(label);
        std::unique_ptr<TTransact> t = CreateTransact(TTransact::GetTranType(tranId, G()), G());
        t->LoadByID(tranId);
        return t;
    }
    void Modify(const QString &label, const std::function<void(TTransact &)> &edit)
    {
        std::unique_ptr<TTransact> t = Load(label);
        edit(*t);
        if (!t->Modify())
            Fail(label, t->RulesErrorMsg());
    }
    void Delete(const QString &label)
    {
        std::unique_ptr<TTransact> t = Load(label);
        if (!t->Delete())
            Fail(label, t->RulesErrorMsg());
        FLabels.erase(t->TranID());
    }
    int TranID(const QString &label) const
    {
        for (const auto &[id, l] : FLabels)
            if (l == label)
                return id;
        qFatal("no record labelled %s", qPrintable(label));
    }

    // --- records of the fund account, paid from and into cash ---
    void FundBuy(const QString &label, const TDateTime &date, const char *units, const char *cost)
    {
        TFundBuyTransact t(G());
        t.SetTranDate(date);
        t.SetAcctIDA(fund->ID());
        t.SetObjeIDA(kFund);
        t.SetAcctIDB(cash->ID());
        t.SetQuantity(Amount(units));
        t.SetDebitA(Amount(cost));
        t.SetCreditB(t.DebitA());
        t.SetPrice(vtinve::MulDiv(t.DebitA(), Money(1), t.Quantity()));
        Add(label, t);
    }
    // A redemption at a price, without fee, costed by the ledger (FIFO).
    void FundSell(const QString &label, const TDateTime &date, const char *units, const char *price)
    {
        TFundSellTransact t(G());
        t.SetTranDate(date);
        t.SetAcctIDA(fund->ID());
        t.SetObjeIDA(kFund);
        t.SetAcctIDB(cash->ID());
        t.SetQuantity(Amount(units));
        t.SetPrice(Amount(price));
        t.SetCreditA(Amount(units) * Amount(price));
        t.SetDebitB(t.CreditA());
        Add(label, t);
    }

    // A split 1 : ratio of the fund, as its dialog stores it: the shares
    // held through its day times the ratio are the shares after it; the
    // increase in Quantity, the ratio in WParam, the shares before in LParam.
    void FundSplit(const QString &label, const TDateTime &date, const char *ratio)
    {
        const Money before = NullToCurr(book->SqlOneValue(
            QStringLiteral("SELECT SUM(Quantity) FROM TranBill WHERE AcctID=:A AND ObjeID=:O AND TranDate<:Next"),
            QVariantList{fund->ID(), kFund, Dt(date.DateOnly().AddDays(1))}));
        TFundSplitTransact t(G());
        t.SetTranDate(date);
        t.SetAcctIDA(fund->ID());
        t.SetObjeIDA(kFund);
        t.SetQuantity(before * Amount(ratio) - before);
        t.SetWParam(Amount(ratio).ToString());
        t.SetLParam(before.ToString());
        Add(label, t);
    }

    // --- a policy with a cash value and a fixed deposit, paid from and into
    // the bank ---
    // The policy "保单"; made the same way in both books of a case.
    void AddPolicy()
    {
        auto *item = static_cast<TAcctInsureItem *>(GetAcctItemClass(24)());
        AcctList(*G())->TVtCollection::Add(item);
        item->SetNameField(QStringLiteral("保单"));
        item->SetCurrID(kCNY);
        item->SetCashValueField(true);
        item->Add();
        policy = item;
    }
    void AddDeposit() { deposit = Account(12, QStringLiteral("定期")); }
    // Money into the account (a premium, a placing) from the bank.
    void MoneyIn(const QString &label, TTranType type, TAcctBasicItem *account, const TDateTime &date, const char *amount)
    {
        std::unique_ptr<TTransact> t = CreateTransact(type, G());
        t->SetTranDate(date);
        t->SetAcctIDA(account->ID());
        t->SetAcctIDB(bank->ID());
        t->SetDebitA(Amount(amount));
        t->SetCreditB(Amount(amount));
        Add(label, *t);
    }
    // Money out of the account into the bank, with its interest (a
    // surrender, an early withdrawal, a maturity, or with CParam 1 a
    // roll-over).
    void MoneyOut(const QString &label, TTranType type, TAcctBasicItem *account, const TDateTime &date,
                  const char *amount, const char *interest = "0", int cparam = 0)
    {
        std::unique_ptr<TTransact> t = CreateTransact(type, G());
        t->SetTranDate(date);
        t->SetAcctIDA(account->ID());
        t->SetAcctIDB(bank->ID());
        t->SetCreditA(Amount(amount));
        t->SetFee(Amount(interest));
        t->SetDebitB(Amount(amount) + Amount(interest));
        t->SetCParam(cparam);
        Add(label, *t);
    }
    // A premium paid into the policy, 1000 unless given; the surrender on
    // 03-10.
    void Premium(const QString &label, const TDateTime &date, const char *amount = "1000")
    {
        MoneyIn(label, ttInsurePay, policy, date, amount);
    }
    void Surrender(const char *amount)
    {
        MoneyOut(QStringLiteral("surrender"), ttInsureCancel, policy, Day(2024, 3, 10), amount);
    }
    // 10000 placed on 01-05, 2000 taken early on 03-01, the maturity on
    // 07-05 with 100 of interest.
    void Placing() { MoneyIn(QStringLiteral("placing"), ttFixDeposit, deposit, Day(2024, 1, 5), "10000"); }
    void Early() { MoneyOut(QStringLiteral("early"), ttFixWithDraw, deposit, Day(2024, 3, 1), "2000"); }
    void Maturity(const char *amount, int cparam = 0)
    {
        MoneyOut(QStringLiteral("maturity"), ttFixExtend, deposit, Day(2024, 7, 5), amount, "100", cparam);
    }

    // --- a loan of 12 000 over 12 months at 6 %, monthly, first instalment
    // due 2024-04-01, opened on 2024-03-01 (a debt, or a receivable); its
    // money moves through the bank account ---
    TAcctRightDebtItem *Loan(int payMode, bool receivable)
    {
        const QString name = receivable ? QStringLiteral("借给小李") : QStringLiteral("房贷");
        if (const int id = AcctList(*G())->GetIDByName(name); id > 0)
            return static_cast<TAcctRightDebtItem *>(AcctList(*G())->FindItemID(id));
        auto *loan = static_cast<TAcctRightDebtItem *>(GetAcctItemClass(receivable ? 43 : 52)());
        AcctList(*G())->TVtCollection::Add(loan);
        loan->SetNameField(name);
        loan->SetCurrID(kCNY);
        loan->SetLoanOpenDateField(Day(2024, 3, 1));
        loan->SetLoanMonthsField(12);
        loan->SetPayPeriodField(1);
        loan->SetLoanAnnualRate(Amount("6"));
        loan->SetPayModeField(payMode);
        loan->SetFirstPayDateField(Day(2024, 4, 1));
        loan->Add();
        return loan;
    }
    // A loan record of the type moving principal (and no interest); an
    // instalment with principal 0 is left for the loan's schedule to fill.
    void LoanEntry(const QString &label, TAcctRightDebtItem *loan, TTranType type, const TDateTime &date,
                   const char *principal)
    {
        std::unique_ptr<TTransact> t = CreateTransact(type, G());
        t->SetTranDate(date);
        t->SetAcctIDA(loan->ID());
        if (type == ttLend || type == ttPay || type == ttPeriodPay)
            t->SetDebitA(Amount(principal));
        else
            t->SetCreditA(Amount(principal));
        t->AcctList = QStringList{QString::number(bank->ID())};
        t->AmountList = QStringList{QString::fromLatin1(principal)};
        Add(label, *t);
    }
    // The loan's rate from a date on, as the rate-change table writes it;
    // the loan then shows its newest rate.
    void ChangeRate(TAcctRightDebtItem *loan, const TDateTime &date, const char *rate)
    {
        book->ExecSql(QStringLiteral("INSERT INTO AcctRightDebtRate (AcctID,ChangeDate,AnnualRate) VALUES (:A,:D,:R)"),
                      QVariantList{loan->ID(), ToVariant(date), ToVariant(Amount(rate))});
        loan->SetLoanAnnualRate(Amount(rate));
        loan->Update();
    }
    // Each instalment of the type as "principal+interest" in date order,
    // then what is still owed.
    QString Instalments(TAcctRightDebtItem *loan, TTranType type) const
    {
        QStringList shown;
        auto q = book->OpenSql(QStringLiteral("SELECT DebitA+CreditA,Fee FROM TranRecord WHERE TranType=:T"
                                              " AND RecordAttr<>2 ORDER BY TranDate"),
                               QVariantList{int(type)});
        for (q->First(); !q->Eof(); q->Next())
            shown << NullToCurr(q->Fields(0).Value()).ToString() + QLatin1Char('+')
                         + NullToCurr(q->Fields(1).Value()).ToString();
        book->CloseSql(q);
        const Money balance = loan->Balance();
        shown << QStringLiteral("owed") << (balance < Money() ? -balance : balance).ToString();
        return shown.join(QLatin1Char(' '));
    }

    // Every stored figure, one text per row, table by table, sorted.
    QStringList Figures() const
    {
        QStringList out;
        const auto rows = [&](const QString &table, const QString &sql) {
            QStringList rows;
            auto q = book->OpenSql(sql);
            for (q->First(); !q->Eof(); q->Next()) {
                QStringList fields;
                for (int i = 0; i < q->FieldCount(); ++i)
                    fields << Field(q->FieldNames().at(i), q->Fields(i).Value());
                rows << table + QLatin1Char(' ') + fields.join(QLatin1Char('|'));
            }
            book->CloseSql(q);
            rows.sort();
            out << rows;
        };
        rows(QStringLiteral("TranRecord"),
             QStringLiteral("SELECT TranID,TranDate,TranType,AcctIDA,CurrIDA,DebitA,CreditA,ObjeIDA,AcctIDB,CurrIDB,DebitB,"
                            "CreditB,ObjeIDB,Quantity,Price,IParam,CParam,Fee,Amount,WParam,LParam,RecordAttr FROM TranRecord"));
        rows(QStringLiteral("TranDetail"), QStringLiteral("SELECT TranID,TranBalance,CategoryID FROM TranDetail"));
        rows(QStringLiteral("TranBill"),
             QStringLiteral("SELECT TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,Credit,ObjeID,Quantity,"
                            "SoldQuantity,Amount,CashFlow,GainLoss,AcctType FROM TranBill"));
        rows(QStringLiteral("AcctBalance"), QStringLiteral("SELECT AcctID,CurrID,ObjeID,Quantity FROM AcctBalance"));
        rows(QStringLiteral("AcctBasic"), QStringLiteral("SELECT AcctID,WriteOff FROM AcctBasic"));
        rows(QStringLiteral("ObjeCost"),
             QStringLiteral("SELECT TranID,ObjeID,(SELECT TranID FROM TranBill WHERE ID=SoldRowID) AS SoldLine,SoldTranID,"
                            "SoldQuantity,CostType FROM ObjeCost"));
        return out;
    }

    bool refuseNext = false;
    TAcctBasicItem *fund = nullptr;
    TAcctBasicItem *policy = nullptr;
    TAcctBasicItem *deposit = nullptr;

private:
    [[noreturn]] static void Fail(const QString &label, const QString &why)
    {
        qFatal("%s was refused: %s", qPrintable(label), qPrintable(why));
    }

    // A field as both books can agree on it: a record by its label, an
    // account by its name, a figure as money.
    QString Field(const QString &name, const QVariant &value) const
    {
        if (name == QLatin1String("TranID") || name == QLatin1String("SoldTranID") || name == QLatin1String("SoldLine")) {
            const auto it = FLabels.find(NullToInt(value));
            return it == FLabels.end() ? QStringLiteral("?") + NullToStr(value) : it->second;
        }
        if (name.startsWith(QLatin1String("AcctID")) || name == QLatin1String("RelateAcct")) {
            const QString acct = NullToStr(
                book->SqlOneValue(QStringLiteral("SELECT AcctName FROM AcctBasic WHERE AcctID=:A"), QVariantList{value}));
            return acct.isEmpty() ? NullToStr(value) : acct;
        }
        if (value.typeId() == QMetaType::Double)
            return Money::FromDouble(value.toDouble()).ToString();
        return NullToStr(value);
    }

    std::map<int, QString> FLabels;
};

// One case: the records entered in date order, and the same records entered
// in another order or edited afterwards. Where Shown is set, both books show
// Expected through it.
struct TOrderCase
{
    std::function<void(TOrderBook &)> DateOrder;
    std::function<void(TOrderBook &)> OtherOrder;
    std::function<QString(TOrderBook &)> Shown = {};
    QString Expected = {};
};

// A loan case from two orders of steps: "borrow" 12 000 on 03-01, "inst" the
// next instalment left empty for the loan's schedule to fill (labelled by
// its place among the instalments entered), "prepay" 3 000 repaid early on
// 04-15, "prepay615" the same on 06-15, "rate12" the rate raised to 12 % from
// 06-01. A receivable lends and collects instead. Shown: the instalments and
// what is owed.
TOrderCase LoanCase(int payMode, bool receivable, const QString &dateOrder, const QString &otherOrder,
                    const QString &expected)
{
    const TTranType instalment = receivable ? ttPeriodGather : ttPeriodPay;
    auto run = [=](const QString &steps) {
        return [=](TOrderBook &b) {
            TAcctRightDebtItem *loan = b.Loan(payMode, receivable);
            int entered = 0;
            for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (step == QLatin1String("borrow"))
                    b.LoanEntry(step, loan, receivable ? ttLend : ttBorrow, Day(2024, 3, 1), "12000");
                else if (step == QLatin1String("inst"))
                    b.LoanEntry(QStringLiteral("inst%1").arg(++entered), loan, instalment, Day(2024, 12, 31), "0");
                else if (step == QLatin1String("prepay"))
                    b.LoanEntry(step, loan, receivable ? ttGather : ttPay, Day(2024, 4, 15), "3000");
                else if (step == QLatin1String("prepay615"))
                    b.LoanEntry(step, loan, receivable ? ttGather : ttPay, Day(2024, 6, 15), "3000");
                else if (step == QLatin1String("rate12"))
                    b.ChangeRate(loan, Day(2024, 6, 1), "12");
                else
                    qFatal("no loan step %s", qPrintable(step));
            }
        };
    };
    return TOrderCase{run(dateOrder), run(otherOrder),
                      [=](TOrderBook &b) { return b.Instalments(b.Loan(payMode, receivable), instalment); },
                      expected};
}

} // namespace

Q_DECLARE_METATYPE(TOrderCase)

class TestEntryOrder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    void sameRecordsTwoOrders_data()
    {
        QTest::addColumn<TOrderCase>("orders");
        // Buys of 100 (01-05) and 50 (02-01), a redemption of 120 (03-01):
        // FIFO takes the first lot whole and 20 of the second.
        QTest::newRow("fund: a buy entered after the redemption it comes before")
            << TOrderCase{[](TOrderBook &b) {
                              b.FundBuy(QStringLiteral("buy1"), Day(2024, 1, 5), "100", "100");
                              b.FundBuy(QStringLiteral("buy2"), Day(2024, 2, 1), "50", "60");
                              b.FundSell(QStringLiteral("sell"), Day(2024, 3, 1), "120", "1.5");
                          },
                          [](TOrderBook &b) {
                              b.FundBuy(QStringLiteral("buy1"), Day(2024, 1, 5), "100", "100");
                              b.FundSell(QStringLiteral("sell"), Day(2024, 3, 1), "120", "1.5");
                              b.FundBuy(QStringLiteral("buy2"), Day(2024, 2, 1), "50", "60");
                          }};

        // A fund split applies to every unit held on its day: its units are
        // worked out again from its ratio when a record on or before it
        // changes what is held then. Buys of 100 (01-05) and 50 (02-01), a
        // 1 : 2 split on 03-01 (150 added, 300 held).
        const auto splitInOrder = [](TOrderBook &b) {
            b.FundBuy(QStringLiteral("buy1"), Day(2024, 1, 5), "100", "100");
            b.FundBuy(QStringLiteral("buy2"), Day(2024, 2, 1), "50", "60");
            b.FundSplit(QStringLiteral("split"), Day(2024, 3, 1), "2");
        };
        QTest::newRow("fund split: a buy before it entered after it")
            << TOrderCase{splitInOrder, [](TOrderBook &b) {
                              b.FundBuy(QStringLiteral("buy1"), Day(2024, 1, 5), "100", "100");
                              b.FundSplit(QStringLiteral("split"), Day(2024, 3, 1), "2");
                              b.FundBuy(QStringLiteral("buy2"), Day(2024, 2, 1), "50", "60");
                          }};
        QTest::newRow("fund split: a buy before it deleted after it")
            << TOrderCase{splitInOrder, [](TOrderBook &b) {
                              b.FundBuy(QStringLiteral("buy1"), Day(2024, 1, 5), "100", "100");
                              b.FundBuy(QStringLiteral("buy2"), Day(2024, 2, 1), "50", "60");
                              b.FundBuy(QStringLiteral("extra"), Day(2024, 2, 10), "30", "45");
                              b.FundSplit(QStringLiteral("split"), Day(2024, 3, 1), "2");
                              b.Delete(QStringLiteral("extra"));
                          }};
        QTest::newRow("fund split: a buy moved from after it to before it")
            << TOrderCase{splitInOrder, [](TOrderBook &b) {
                              b.FundBuy(QStringLiteral("buy1"), Day(2024, 1, 5), "100", "100");
                              b.FundBuy(QStringLiteral("buy2"), Day(2024, 4, 1), "50", "60");
                              b.FundSplit(QStringLiteral("split"), Day(2024, 3, 1), "2");
                              b.Modify(QStringLiteral("buy2"), [](TTransact &t) { t.SetTranDate(Day(2024, 2, 1)); });
                          }};
        QTest::newRow("fund split: a redemption before it entered after it")
            << TOrderCase{[](TOrderBook &b) {
                              b.FundBuy(QStringLiteral("buy1"), Day(2024, 1, 5), "100", "100");
                              b.FundSell(QStringLiteral("sell"), Day(2024, 2, 1), "40", "1.5");
                              b.FundSplit(QStringLiteral("split"), Day(2024, 3, 1), "2");
                          },
                          [](TOrderBook &b) {
                              b.FundBuy(QStringLiteral("buy1"), Day(2024, 1, 5), "100", "100");
                              b.FundSplit(QStringLiteral("split"), Day(2024, 3, 1), "2");
                              b.FundSell(QStringLiteral("sell"), Day(2024, 2, 1), "40", "1.5");
                          }};
        // A redemption after the split takes from its lot: it follows.
        QTest::newRow("fund split: a buy before it entered after a redemption that takes the split's units")
            << TOrderCase{[splitInOrder](TOrderBook &b) {
                              splitInOrder(b);
                              b.FundSell(QStringLiteral("sell"), Day(2024, 4, 1), "200", "1.5");
                          },
                          [](TOrderBook &b) {
                              b.FundBuy(QStringLiteral("buy1"), Day(2024, 1, 5), "100", "100");
                              b.FundSplit(QStringLiteral("split"), Day(2024, 3, 1), "2");
                              b.FundSell(QStringLiteral("sell"), Day(2024, 4, 1), "200", "1.5");
                              b.FundBuy(QStringLiteral("buy2"), Day(2024, 2, 1), "50", "60");
                          }};

        // A surrender or a maturity closes its account while the balance
        // after the account's last record is 0, whichever record came last.
        using B = TOrderBook;
        const auto premiums = [](B &b) {
            b.AddPolicy();
            b.Premium(QStringLiteral("premium1"), Day(2024, 1, 10));
            b.Premium(QStringLiteral("premium2"), Day(2024, 2, 10));
        };
        const auto emptied = [premiums](B &b) {
            premiums(b);
            b.Surrender("2000");
        };
        QTest::newRow("policy emptied by its surrender, a premium entered late")
            << TOrderCase{emptied, [](B &b) {
                              b.AddPolicy();
                              b.Premium(QStringLiteral("premium1"), Day(2024, 1, 10));
                              b.Surrender("2000");
                              b.Premium(QStringLiteral("premium2"), Day(2024, 2, 10));
                          }};
        // (A premium entered after a surrender that emptied the policy is
        // refused: the policy has ended.)
        QTest::newRow("policy left holding money by its surrender, a premium dated after it moved before it")
            << TOrderCase{[premiums](B &b) {
                              premiums(b);
                              b.Surrender("1000");
                          },
                          [](B &b) {
                              b.AddPolicy();
                              b.Premium(QStringLiteral("premium1"), Day(2024, 1, 10));
                              b.Premium(QStringLiteral("premium2"), Day(2024, 4, 10));
                              b.Surrender("1000");
                              b.Modify(QStringLiteral("premium2"), [](TTransact &t) { t.SetTranDate(Day(2024, 2, 10)); });
                          }};
        QTest::newRow("policy: the surrender entered before every premium")
            << TOrderCase{emptied, [](B &b) {
                              b.AddPolicy();
                              b.Surrender("2000");
                              b.Premium(QStringLiteral("premium2"), Day(2024, 2, 10));
                              b.Premium(QStringLiteral("premium1"), Day(2024, 1, 10));
                          }};
        QTest::newRow("policy: a premium dated after the surrender, moved before it")
            << TOrderCase{emptied, [](B &b) {
                              b.AddPolicy();
                              b.Premium(QStringLiteral("premium1"), Day(2024, 1, 10));
                              b.Premium(QStringLiteral("premium2"), Day(2024, 4, 10));
                              b.Surrender("2000");
                              b.Modify(QStringLiteral("premium2"), [](TTransact &t) { t.SetTranDate(Day(2024, 2, 10)); });
                          }};
        QTest::newRow("policy: the surrender entered short, then corrected")
            << TOrderCase{emptied, [premiums](B &b) {
                              premiums(b);
                              b.Surrender("1500");
                              b.Modify(QStringLiteral("surrender"), [](TTransact &t) {
                                  t.SetCreditA(Amount("2000"));
                                  t.SetDebitB(Amount("2000"));
                              });
                          }};
        QTest::newRow("policy: a premium entered after the surrender by mistake is refused")
            << TOrderCase{emptied, [emptied](B &b) {
                              emptied(b);
                              b.refuseNext = true;
                              b.Premium(QStringLiteral("mistake"), Day(2024, 4, 10), "500");
                          }};

        const auto matured = [](B &b) {
            b.AddDeposit();
            b.Placing();
            b.Early();
            b.Maturity("8000");
        };
        QTest::newRow("deposit emptied by its maturity, the early withdrawal entered late")
            << TOrderCase{matured, [](B &b) {
                              b.AddDeposit();
                              b.Placing();
                              b.Maturity("8000");
                              b.Early();
                          }};
        QTest::newRow("deposit left holding money by its maturity, the withdrawal entered late")
            << TOrderCase{[](B &b) {
                              b.AddDeposit();
                              b.Placing();
                              b.Early();
                              b.Maturity("7000");
                          },
                          [](B &b) {
                              b.AddDeposit();
                              b.Placing();
                              b.Maturity("7000");
                              b.Early();
                          }};
        QTest::newRow("deposit: the maturity entered before the placing")
            << TOrderCase{matured, [](B &b) {
                              b.AddDeposit();
                              b.Maturity("8000");
                              b.Early();
                              b.Placing();
                          }};
        QTest::newRow("deposit: the maturity entered as a roll-over, then corrected")
            << TOrderCase{matured, [](B &b) {
                              b.AddDeposit();
                              b.Placing();
                              b.Early();
                              b.Maturity("8000", 1);
                              b.Modify(QStringLiteral("maturity"), [](TTransact &t) { t.SetCParam(0); });
                          }};
        QTest::newRow("deposit: a withdrawal entered after the maturity by mistake is refused")
            << TOrderCase{matured, [matured](B &b) {
                              matured(b);
                              b.refuseNext = true;
                              b.MoneyOut(QStringLiteral("mistake"), ttFixWithDraw, b.deposit, Day(2024, 8, 1), "500");
                          }};

        // A loan's next instalment is worked out from its own date: what was
        // owed and the instalments paid before it, the rate in force on it.
        // An instalment forgotten and entered after a later prepayment:
        QTest::newRow("loan, equal principal: an instalment entered after a later prepayment")
            << LoanCase(2, false, "borrow inst prepay inst", "borrow prepay inst inst",
                        "1000+60 727.27+40 owed 7272.73");
        QTest::newRow("loan, equal instalments: an instalment entered after a later prepayment")
            << LoanCase(1, false, "borrow inst prepay inst", "borrow prepay inst inst",
                        "972.8+60 711.68+40.14 owed 7315.52");
        QTest::newRow("receivable, equal principal: a collection entered after a later one")
            << LoanCase(2, true, "borrow inst prepay inst", "borrow prepay inst inst",
                        "1000+60 727.27+40 owed 7272.73");
        // A rate change entered in the rate list before the instalments it
        // follows:
        QTest::newRow("loan, equal principal: a rate change entered early")
            << LoanCase(2, false, "borrow inst inst rate12 inst", "borrow rate12 inst inst inst",
                        "1000+60 1000+55 1000+100 owed 9000");
        QTest::newRow("loan, equal instalments: a rate change entered early")
            << LoanCase(1, false, "borrow inst inst rate12 inst", "borrow rate12 inst inst inst",
                        "972.8+60 977.66+55.14 960.55+100.5 owed 9088.99");
        // A prepayment entered before the instalments dated before it:
        QTest::newRow("loan, equal principal: a later prepayment entered first")
            << LoanCase(2, false, "borrow inst inst prepay615", "borrow prepay615 inst inst",
                        "1000+60 1000+55 owed 7000");
        QTest::newRow("loan, equal instalments: a later prepayment entered first")
            << LoanCase(1, false, "borrow inst inst prepay615", "borrow prepay615 inst inst",
                        "972.8+60 977.66+55.14 owed 7049.54");
    }

    void sameRecordsTwoOrders()
    {
        QFETCH(TOrderCase, orders);
        // One book at a time: each pins the clock and owns its global object.
        QStringList inDateOrder;
        QString shownInDateOrder;
        {
            TOrderBook b;
            orders.DateOrder(b);
            inDateOrder = b.Figures();
            if (orders.Shown)
                shownInDateOrder = orders.Shown(b);
        }
        QStringList otherOrder;
        QString shownInOtherOrder;
        {
            TOrderBook b;
            orders.OtherOrder(b);
            otherOrder = b.Figures();
            if (orders.Shown)
                shownInOtherOrder = orders.Shown(b);
        }
        QCOMPARE(shownInDateOrder, orders.Expected);
        QCOMPARE(shownInOtherOrder, orders.Expected);
        QStringList onlyDateOrder;
        for (const QString &row : std::as_const(inDateOrder))
            if (!otherOrder.contains(row))
                onlyDateOrder << row;
        QStringList onlyOtherOrder;
        for (const QString &row : std::as_const(otherOrder))
            if (!inDateOrder.contains(row))
                onlyOtherOrder << row;
        QVERIFY2(onlyDateOrder.isEmpty() && onlyOtherOrder.isEmpty(),
                 qPrintable(QStringLiteral("in date order only:\n  %1\nin the other order only:\n  %2")
                                .arg(onlyDateOrder.join(QStringLiteral("\n  ")), onlyOtherOrder.join(QStringLiteral("\n  ")))));
        QCOMPARE(otherOrder, inDateOrder);
    }
};

VT_TEST_CLASS(TestEntryOrder)
#include "tst_entryorder.moc"
