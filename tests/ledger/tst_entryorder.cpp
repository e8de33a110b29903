// The same records give the same book whatever order they were entered in.
// Each case builds one book with its records entered in date order and one
// with a record entered late or edited afterwards, then compares every
// figure the two books store: the records and their detail rows, the ledger
// lines, the kept holdings and balances, the closed marks and the lots taken.
// Records are named by labels, accounts by their names, so the IDs a book
// happened to draw do not count.
#include "VtTransactInvest.h"
#include "VtTransactTestKit.h"
#include "VtTest.h"

#include <functional>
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

    // Adds the record under the label; a refusal fails the case.
    void Add(const QString &label, TTransact &t)
    {
        if (!t.Add())
            Fail(label, t.RulesErrorMsg());
        FLabels.insert_or_assign(t.TranID(), label);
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
// in another order or edited afterwards.
struct TOrderCase
{
    std::function<void(TOrderBook &)> DateOrder;
    std::function<void(TOrderBook &)> OtherOrder;
};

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
        QTest::newRow("policy left holding money by its surrender, a premium entered late")
            << TOrderCase{[premiums](B &b) {
                              premiums(b);
                              b.Surrender("1000");
                          },
                          [](B &b) {
                              b.AddPolicy();
                              b.Premium(QStringLiteral("premium1"), Day(2024, 1, 10));
                              b.Surrender("1000");
                              b.Premium(QStringLiteral("premium2"), Day(2024, 2, 10));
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
        QTest::newRow("policy: a premium entered after the surrender by mistake and deleted")
            << TOrderCase{emptied, [emptied](B &b) {
                              emptied(b);
                              b.Premium(QStringLiteral("mistake"), Day(2024, 4, 10), "500");
                              b.Delete(QStringLiteral("mistake"));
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
        QTest::newRow("deposit: a withdrawal entered after the maturity by mistake and deleted")
            << TOrderCase{matured, [matured](B &b) {
                              matured(b);
                              b.MoneyOut(QStringLiteral("mistake"), ttFixWithDraw, b.deposit, Day(2024, 8, 1), "500");
                              b.Delete(QStringLiteral("mistake"));
                          }};
    }

    void sameRecordsTwoOrders()
    {
        QFETCH(TOrderCase, orders);
        // One book at a time: each pins the clock and owns its global object.
        QStringList inDateOrder;
        {
            TOrderBook b;
            orders.DateOrder(b);
            inDateOrder = b.Figures();
        }
        QStringList otherOrder;
        {
            TOrderBook b;
            orders.OtherOrder(b);
            otherOrder = b.Figures();
        }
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
