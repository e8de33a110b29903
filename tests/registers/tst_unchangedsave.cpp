// A record survives its registers: every transaction type made through its
// own dialog on a copy of the fixture book, and every record of the fixture
// itself, opened as each register that lists it opens it and saved
// unchanged (no row of any table moves), its amount changed (only its own
// rows change and every balance moves by exactly the change), its date
// changed (no total moves) and deleted (nothing names it any more), the
// book's invariants holding after every step.
#include "VtRecordKit.h"

#include "VtRelation.h"
#include "VtTranObjectSecurity.h"

using namespace regtest;

namespace {

// The fixture book, written once; each row works on a copy of it.
class TFixtureFile
{
public:
    TFixtureFile()
    {
        VtRegisterLedger();
        RegisterEntryClasses();
        RegisterRegistersClasses();
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/fixture.vtb"));
        Records = RecordsOf(*m_book->Global());
        // The book stays on disk; today stays pinned while m_book lives.
        m_book->Close();
    }
    QString File() const { return m_book->FileName(); }

    // The fixture's records: one row per record (a multi-account record
    // once, by its first row), "TranID date type".
    QList<QPair<int, QString>> Records;

private:
    static QList<QPair<int, QString>> RecordsOf(TGlobalObject &g)
    {
        QList<QPair<int, QString>> records;
        TVtQueryPtr q = g.OpenSql(QStringLiteral(
            "SELECT R.TranID,R.TranDate,R.TranType FROM TranRecord R WHERE R.RecordAttr<>2 ORDER BY R.TranDate,R.ID"));
        for (q->First(); !q->Eof(); q->Next()) {
            const int id = NullToInt(q->Value(QStringLiteral("TranID")));
            const TTranType type = TTranType(NullToInt(q->Value(QStringLiteral("TranType"))));
            records << qMakePair(id, QStringLiteral("%1 %2 %3")
                                         .arg(NullToDate(q->Value(QStringLiteral("TranDate"))).ToDateText(),
                                              VtEnumName(type))
                                         .arg(id));
        }
        g.CloseSql(q);
        return records;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};


// The step that changes a record's amount by 10, by type: its amount, or
// where the dialog derives the amount from the fields above it, the field a
// user changes (a sell's fee, an adjustment's cost).
QString AmountStep(TTranType type)
{
    switch (type) {
    case ttValuableInex:
        return QStringLiteral("vclamountb+=10");
    case ttSplit:
        return QStringLiteral("gridmain[2,1]+=10");
    case ttSecuSell:
    case ttSecuMature:
    case ttFundSell:
    case ttBondSell:
    case ttOtherInveSell:
    case ttGoldSell:
        return QStringLiteral("vclfee+=10");
    case ttSecuAdjust:
    case ttFundAdjust:
    case ttBondAdjust:
    case ttOtherInveAdjust:
    case ttGoldAdjust:
    case ttBankAdjust:
    case ttFundReInvest:
    case ttOtherInveReInvest:
        return QStringLiteral("vclcost+=10");
    default:
        return QStringLiteral("vclamounta+=10");
    }
}

// The GUID of a record, which follows it through every save.
QString GuidOf(TGlobalObject &g, int tranId)
{
    return NullToStr(g.SqlOneValue(QStringLiteral("SELECT GuidID FROM TranRecord WHERE TranID=:T"), QVariantList{tranId}));
}

int TranIDOf(TGlobalObject &g, const QString &guid, TTranType type)
{
    return NullToInt(g.SqlOneValue(
        QStringLiteral("SELECT MIN(TranID) FROM TranRecord WHERE GuidID=:G AND TranType=:Type AND RecordAttr<>2"),
        QVariantList{guid, int(type)}));
}

// The record's own rows: any row naming one of its TranIDs, and the kept
// balances and nets every posting moves.
bool OwnRow(const QList<int> &ids, const QString &table, const QString &row)
{
    static const QStringList kept = {QStringLiteral("AcctBalance"), QStringLiteral("TranBillNet")};
    if (kept.contains(table))
        return true;
    for (const char *column : {"TranID", "SoldTranID"})
        if (ids.contains(RowCell(row, QString::fromLatin1(column)).toInt()))
            return true;
    return false;
}

QString Faults(TGlobalObject &g)
{
    int ticket = 0;
    g.BeginTrans(ticket);
    const QStringList faults = vttest::BookInvariantFaults(g);
    g.RollBackTrans(ticket);
    return faults.join(QStringLiteral("; "));
}

// Faults mended elsewhere that a check of a row still meets: the check
// ("unchanged refused", "unchanged changes", "amount refused", "amount
// changes others", "amount moves", "date refused", "date moves", "delete
// leaves") and the register's account ("" for any), with the fault in plain
// words.
struct TKnownFault
{
    const char *Step;
    const char *Register;
    const char *Fault;
};

// Marks the next check of this step from that register as failing for a
// known reason.
void ExpectKnown(const QList<TKnownFault> &known, const char *step, const QString &where)
{
    for (const TKnownFault &k : known)
        if (qstrcmp(k.Step, step) == 0 && (!*k.Register || where == QString::fromUtf8(k.Register)))
            QEXPECT_FAIL("", k.Fault, Continue);
}

// The balances a change of the amount by 10 moves: every money balance and
// holding cost by exactly 10 either way; the units only where the amount is
// a number of units (no money moves), each by 10 too. Empty when it holds.
QString AmountMovesFault(const QMap<QString, Money> &moves)
{
    QMap<QString, Money> money, units;
    for (auto it = moves.cbegin(); it != moves.cend(); ++it)
        (it.key().contains(QStringLiteral(" units of ")) ? units : money)[it.key()] = it.value();
    const QMap<QString, Money> &checked = money.isEmpty() ? units : money;
    if (checked.isEmpty())
        return QStringLiteral("the amount moves no balance");
    for (const Money &by : checked)
        if (by != Money(10) && by != Money(-10))
            return QStringLiteral("the amount moves ") + MovesText(moves);
    return QString();
}

// The whole cycle on the record of that TranID in the open book: saved
// unchanged from each register that lists it, then from the register of its
// own account its amount changed by 10 (AmountSteps), its date moved a day
// later, and deleted.
void RecordCycle(TGlobalObject &g, int tranId, const QStringList &amountSteps, const QList<TKnownFault> &known = {})
{
    const TTranType type = TTransact::GetTranType(tranId);
    const QString guid = GuidOf(g, tranId);
    auto faults = [&g] { return Faults(g); };
    QVERIFY2(faults().isEmpty(), qPrintable(faults()));

    const QList<QPair<int, int>> registers = RegistersListing(g, RecordTranIDs(g, tranId));
    QVERIFY2(!registers.isEmpty(), "no register lists the record");
    auto name = [&g](int acct) { return AcctList(g)->FindItemID(acct)->Name(); };
    for (const auto &[acct, rowId] : registers) {
        const QString where = name(acct);
        const TBookRows before = BookRows(g);
        QString refusal;
        TOpenRegister page(acct);
        QVERIFY2(page.Edit(rowId, {}, &refusal), qPrintable(where + QStringLiteral(": no dialog")));
        ExpectKnown(known, "unchanged refused", where);
        QVERIFY2(refusal.isEmpty(), qPrintable(where + QStringLiteral(" refuses: ") + refusal));
        const QStringList changes = RowChanges(before, BookRows(g));
        ExpectKnown(known, "unchanged changes", where);
        QVERIFY2(changes.isEmpty(), qPrintable(where + QStringLiteral(" changes:\n") + changes.join(QLatin1Char('\n'))));
        QVERIFY2(faults().isEmpty(), qPrintable(faults()));
    }

    // The register of the record's own account, and the row it shows.
    const int own =
        NullToInt(g.SqlOneValue(QStringLiteral("SELECT AcctIDA FROM TranRecord WHERE TranID=:T"), QVariantList{tranId}));
    int acct = registers.first().first;
    for (const auto &listed : registers)
        if (listed.first == own)
            acct = own;
    const QString where = name(acct);
    auto rowIn = [&](int id) {
        for (const auto &[a, row] : RegistersListing(g, RecordTranIDs(g, id)))
            if (a == acct)
                return row;
        return 0;
    };

    {
        const QList<int> ids = RecordTranIDs(g, tranId);
        const TBookRows before = BookRows(g);
        const TNets nets = Nets(g);
        QString refusal;
        TOpenRegister page(acct);
        QVERIFY(page.Edit(rowIn(tranId), amountSteps, &refusal));
        ExpectKnown(known, "amount refused", where);
        QVERIFY2(refusal.isEmpty(), qPrintable(QStringLiteral("the amount refused: ") + refusal));
        const int now = TranIDOf(g, guid, type);
        const QList<int> all = ids + RecordTranIDs(g, now);
        const QStringList others = RowChanges(before, BookRows(g), [&](const QString &table, const QString &row) {
            return OwnRow(all, table, row);
        });
        ExpectKnown(known, "amount changes others", where);
        QVERIFY2(others.isEmpty(),
                 qPrintable(QStringLiteral("the amount changes other rows:\n") + others.join(QLatin1Char('\n'))));
        const QString moved = AmountMovesFault(NetMoves(nets, Nets(g)));
        ExpectKnown(known, "amount moves", where);
        QVERIFY2(moved.isEmpty(), qPrintable(moved));
        QVERIFY2(faults().isEmpty(), qPrintable(faults()));
        tranId = now;
    }

    {
        const TNets nets = Nets(g);
        QString refusal;
        TOpenRegister page(acct);
        QVERIFY(page.Edit(rowIn(tranId), {QStringLiteral("vcltrandate+=1")}, &refusal));
        ExpectKnown(known, "date refused", where);
        QVERIFY2(refusal.isEmpty(), qPrintable(QStringLiteral("the date refused: ") + refusal));
        const QMap<QString, Money> moves = NetMoves(nets, Nets(g));
        ExpectKnown(known, "date moves", where);
        QVERIFY2(moves.isEmpty(), qPrintable(QStringLiteral("the date moves ") + MovesText(moves)));
        QVERIFY2(faults().isEmpty(), qPrintable(faults()));
        tranId = TranIDOf(g, guid, type);
    }

    {
        const QList<int> ids = RecordTranIDs(g, tranId);
        TOpenRegister(acct).Delete(rowIn(tranId));
        const QStringList naming = NamingRows(g, ids);
        ExpectKnown(known, "delete leaves", where);
        QVERIFY2(naming.isEmpty(), qPrintable(QStringLiteral("still named: ") + naming.join(QLatin1Char(' '))));
        QVERIFY2(faults().isEmpty(), qPrintable(faults()));
    }
}

// What the type rows stand on besides the fixture: a warrant on 600001 in
// the catalogue (for the exercise and the waiver) and a current account in
// dollars (for the exchange, which moves money between currencies).
void AddWarrantAndDollarAccount(TGlobalObject &g)
{
    TAcctBasicItem *dollars = GetAcctItemClass(11)();
    AcctList(g)->TVtCollection::Add(dollars);
    dollars->SetNameField(QStringLiteral("美元活期"));
    dollars->SetCurrID(NullToInt(g.SqlOneValue(QStringLiteral("SELECT ObjeID FROM ObjeList WHERE StandardCode='USD'"))));
    dollars->Add();

    auto *item = g.SecurityList()->Add<TSecurityItem>();
    item->SetName(QStringLiteral("华夏权证"));
    item->SetStandardCode(QStringLiteral("580001"));
    item->SetCurrName(QStringLiteral("人民币"));
    item->SetSecuType(QStringLiteral("沪权证"));
    item->Add();
}

// A type made through its own dialog: the steps played on it (accounts,
// objects, amounts, in the order a user fills them; the date is typed
// first), after a record the type stands on where it needs one (a warrant
// bought before it is exercised, an advance before it is reimbursed).
struct TTypeCase
{
    const char *Name;
    TTranType Type;
    QStringList Steps;
    TTranType PriorType = ttNone;
    QStringList PriorSteps = {};
    // Where the amount is not what AmountStep changes.
    QStringList AmountSteps = {};
    QList<TKnownFault> Known = {};
};

const QList<TTypeCase> &TypeCases()
{
    static const QList<TTypeCase> cases = {
        // Money.
        {"adjust", ttAdjust, {"vclacctida=现金", "rbtincrease", "vclamounta=100"}},
        {"income", ttIncome, {"vclacctida=工资卡", "vclcategoryid=工资收入", "vclamounta=100"}},
        {"expense", ttExpense, {"vclacctida=现金", "vclcategoryid=早午晚餐", "vclamounta=100"}},
        {"split", ttSplit,
         {"vclacctida=现金", "gridmain[1,1]=日常用品", "gridmain[2,1]=60", "gridmain[1,2]=水果零食",
          "gridmain[2,2]=40"}},
        {"transfer", ttTransfer, {"vclacctida=现金", "vclacctidb=工资卡", "vclamounta=100"}},
        {"transfer between currencies", ttTransfer,
         {"vclacctida=外汇", "vclacctidb=工资卡", "vclcurrida=美元", "vclamounta=100", "vclamountb=700"}},
        {"exchange", ttExchange, {"vclacctida=美元活期", "vclacctidb=工资卡", "vclamounta=100", "vclamountb=700"}},
        {"reconciliation", ttBalance, {"vclacctida=现金", "vclamounta=3000"}},
        {"deposit", ttDeposit, {"vclacctida=工资卡", "vclacctidb=现金", "vclamounta=100"}},
        {"withdrawal", ttWithDraw, {"vclacctida=现金", "vclacctidb=工资卡", "vclamounta=100"}},
        {"foreign trade", ttForeign,
         {"vclacctida=外汇", "vclcurrida=美元", "vclamounta=100", "vclcurridb=人民币", "vclamountb=700"}},
        // Deposit slips and the card.
        {"fixed deposit", ttFixDeposit, {"vclacctida=定期存单2", "vclacctidb=工资卡", "vclamounta=100"}},
        {"fixed withdrawal", ttFixWithDraw,
         {"vclacctida=定期存单2", "vclamounta=100", "vclacctidb=工资卡", "vclfee=1"}},
        {"fixed maturity", ttFixExtend, {"vclacctida=定期存单1", "vclamounta=5000", "vclacctidb=工资卡", "vclfee=150"}},
        {"card instalments", ttCardPeriod,
         {"vclacctida=信用卡", "vclcategoryid=数码装备", "vclamounta=600", "vcltotalperiods=3",
          "vclfirstdate=2015-01-05"}},
        {"card repayment", ttCardPay, {"vclacctida=信用卡", "vclacctidb=工资卡", "vclamounta=100"}},
        {"cash advance", ttCardCash, {"vclacctida=信用卡", "vclacctidb=现金", "vclamounta=300", "vclfee=3"}},
        // Securities.
        {"securities adjust", ttSecuAdjust,
         {"vclacctida=股票", "vclobjeida=600001", "rbtincrease", "vclamounta=100", "vclcost=2000"}},
        {"securities buy", ttSecuBuy,
         {"vclacctida=股票", "vclobjeida=600001", "vclprice=20", "vclquantity=100", "vclfee=5"}},
        {"securities sell", ttSecuSell,
         {"vclacctida=股票", "vclobjeida=600001", "vclprice=30", "vclquantity=20", "vclfee=3"}},
        {"bonus shares", ttSecuDonate, {"vclacctida=股票", "vclobjeida=600001", "vclamounta=10"}},
        {"rights issue", ttSecuMatch,
         {"vclacctida=股票", "vclobjeida=600001", "vclprice=10", "vclquantity=10", "vclfee=1"}},
        {"new issue", ttSecuNew, {"vclacctida=股票", "vclobjeida=600002", "vclprice=8", "vclquantity=100", "vclfee=1"}},
        {"dividend", ttSecuBonus, {"vclacctida=股票", "vclobjeida=600001", "vclamounta=25"}},
        {"securities maturity", ttSecuMature,
         {"vclacctida=股票", "vclobjeida=600001", "vclprice=0", "vclquantity=10"}},
        {"warrant exercise", ttSecuRight,
         {"vclacctida=股票", "rbnbuy", "vclRightID=580001", "vclquantity=100", "vclrightObjeID=600001",
          "vclprice=5", "vclfee=1"},
         ttSecuBuy,
         {"vclacctida=股票", "vclobjeida=580001", "vclprice=1", "vclquantity=100", "vclfee=1"}},
        {"warrant waived", ttRightNoUse,
         {"vclacctida=股票", "vclobjeida=580001", "vclquantity=100"},
         ttSecuBuy,
         {"vclacctida=股票", "vclobjeida=580001", "vclprice=1", "vclquantity=100", "vclfee=1"}},
        // Funds.
        {"fund adjust", ttFundAdjust,
         {"vclacctida=基金", "vclobjeida=000011", "rbtincrease", "vclamounta=100", "vclcost=120"}},
        {"fund subscription", ttFundNew, {"vclacctida=基金", "vclobjeida=000011", "vclamounta=1000", "vclprice=1"}},
        {"fund buy", ttFundBuy, {"vclacctida=基金", "vclobjeida=000011", "vclamounta=1000", "vclprice=1.25"}},
        {"fund sell", ttFundSell,
         {"vclacctida=基金", "vclobjeida=000011", "vclprice=1.5", "vclquantity=100", "vclacctidb=工资卡"}},
        {"fund dividend", ttFundBonus, {"vclacctida=基金", "vclobjeida=000011", "vclamounta=20", "vclacctidb=工资卡"}},
        {"fund reinvested", ttFundReInvest,
         {"vclacctida=基金", "vclobjeida=000011", "vclcost=20", "vclprice=1.25"}},
        {"fund split", ttFundSplit, {"vclacctida=基金", "vclobjeida=000011", "vclamounta=1600"}},
        // Bonds.
        {"bond adjust", ttBondAdjust,
         {"vclacctida=债券", "vclobjeida=国债1401", "rbtincrease", "vclamounta=5", "vclcost=500"}},
        {"bond buy", ttBondBuy,
         {"vclacctida=债券", "vclobjeida=国债1401", "vclprice=99.5", "vclquantity=5", "vclinterest=2",
          "vclacctidb=工资卡"}},
        {"bond sell", ttBondSell,
         {"vclacctida=债券", "vclobjeida=国债1401", "vclprice=110", "vclquantity=5", "vclinterest=2",
          "vclacctidb=工资卡"}},
        {"bond maturity", ttBondMature,
         {"vclacctida=债券", "vclobjeida=国债1401", "vclprice=100", "vclquantity=10", "vclacctidb=工资卡"},
         ttNone,
         {},
         {"vclprice+=1"}},
        {"bond withdrawal", ttBondWithDraw,
         {"vclacctida=债券", "vclobjeida=国债1401", "vclprice=101", "vclquantity=5", "vclacctidb=工资卡"},
         ttNone,
         {},
         {"vclprice+=2"}},
        {"bond interest", ttBondBonus,
         {"vclacctida=债券", "vclobjeida=国债1401", "vclamounta=35", "vclacctidb=工资卡"}},
        // Other investments.
        {"other buy", ttOtherInveBuy,
         {"vclacctida=其它投资", "vclobjeida=朋友餐馆", "vclprice=1", "vclquantity=1000", "vclacctidb=工资卡"}},
        {"other sell", ttOtherInveSell,
         {"vclacctida=其它投资", "vclobjeida=朋友餐馆", "vclprice=1.2", "vclquantity=1000", "vclacctidb=工资卡"}},
        {"other adjust", ttOtherInveAdjust,
         {"vclacctida=其它投资", "vclobjeida=朋友餐馆", "rbtincrease", "vclamounta=100", "vclcost=100"}},
        {"other income", ttOtherInveInex,
         {"vclacctida=其它投资", "vclobjeida=朋友餐馆", "vclamounta=300", "vclacctidb=工资卡"}},
        {"other reinvested", ttOtherInveReInvest,
         {"vclacctida=其它投资", "vclobjeida=朋友餐馆", "vclamounta=100", "vclcost=100"}},
        // Insurance.
        {"premium", ttInsurePay, {"vclacctida=寿险保单", "vclacctidb=工资卡", "vclamounta=2000", "vclcashvalue=1500"}},
        {"insurance refund", ttInsureGather,
         {"vclacctida=寿险保单", "vclacctidb=工资卡", "vclamounta=300", "vclcashvalue=300"}},
        {"surrender", ttInsureCancel,
         {"vclacctida=寿险保单", "vclacctidb=工资卡", "vclamounta=1800", "vclcashvalue=2000"}},
        {"insurance adjust", ttInsureAdjust, {"vclacctida=寿险保单", "rbtincrease", "vclamounta=100"}},
        {"insurance yield", ttInsureBonus, {"vclacctida=寿险保单", "vclacctidb=工资卡", "vclamounta=120"}},
        // Receivables and debts.
        {"lend", ttLend, {"vclacctida=应收公司A", "vcltraninfo=借款", "vclamounta=800", "vclacctidb=工资卡"}},
        {"borrow", ttBorrow, {"vclacctida=房贷", "vcltraninfo=借款", "vclamounta=800", "vclacctidb=工资卡"}},
        {"gather", ttGather, {"vclacctida=应收公司A", "vclamounta=100", "vclfee=5", "vclacctidb=工资卡"}},
        {"pay", ttPay, {"vclacctida=房贷", "vclamounta=100", "vclfee=5", "vclacctidb=工资卡"}},
        {"instalment gathered", ttPeriodGather,
         {"vclacctida=应收公司A", "vclamounta=100", "vclfee=5", "vclacctidb=工资卡"}},
        {"instalment paid", ttPeriodPay, {"vclacctida=房贷", "vclamounta=500", "vclfee=50", "vclacctidb=工资卡"}},
        {"bad debt", ttBadDebt, {"vclacctida=应收公司A", "rbtdecrease", "vclamounta=100"}},
        {"debt against expense", ttRightDebtInex,
         {"vclacctida=房贷", "vclcategoryid=早午晚餐", "vclamounta=88"}},
        {"advance", ttPayForRepaid,
         {"vclacctida=应收公司A", "vcltraninfo=垫付", "vclamounta=300", "vclacctidb=工资卡"}},
        {"reimbursement", ttReimburse,
         {"vclacctida=应收公司A", "vcltraninfo=垫付", "vclacctidb=工资卡", "vclamounta=300"},
         ttPayForRepaid,
         {"vclacctida=应收公司A", "vcltraninfo=垫付", "vclamounta=300", "vclacctidb=工资卡"}},
        // Bank products.
        {"bank product buy", ttBankBuy,
         {"vclacctida=美元理财", "vclobjeid=稳健美元", "vclamounta=100", "vclacctidb=外汇", "vclcapitalcurrid=美元",
          "vclamountb=100"},
         ttNone,
         {},
         {"vclamounta+=10", "vclamountb+=10"}},
        {"bank product withdrawal", ttBankWithDraw,
         {"vclacctida=美元理财", "vclobjeida=稳健美元", "vclquantity=100", "vclamounta=104", "vclacctidb=外汇"}},
        {"bank product yield", ttBankBonus,
         {"vclacctida=美元理财", "vclobjeida=稳健美元", "vclamounta=10", "vclacctidb=外汇", "vclcapitalcurrid=美元",
          "vclamountb=10"},
         ttNone,
         {},
         {"vclamounta+=10", "vclamountb+=10"}},
        {"bank product adjust", ttBankAdjust,
         {"vclacctida=美元理财", "vclobjeida=稳健美元", "rbtincrease", "vclamounta=100", "vclcost=100"},
         ttNone,
         {},
         {"vclamounta+=10"}},
        // Gold.
        {"gold adjust", ttGoldAdjust,
         {"vclacctida=黄金", "vclobjeida=黄金9999", "rbtincrease", "vclamounta=1", "vclcost=250"}},
        {"gold buy", ttGoldBuy,
         {"vclacctida=黄金", "vclobjeida=黄金9999", "vclprice=260", "vclquantity=2", "vclacctidb=工资卡"}},
        {"gold sell", ttGoldSell,
         {"vclacctida=黄金", "vclobjeida=黄金9999", "vclprice=270", "vclquantity=2", "vclacctidb=工资卡"}},
        {"gold income", ttGoldBonus,
         {"vclacctida=黄金", "vclobjeida=黄金9999", "vclamounta=30", "vclacctidb=工资卡"}},
        // Valuables.
        {"valuable buy", ttValuableBuy, {"vclacctida=钢琴", "vclamounta=1000", "vclacctidb=工资卡"}},
        {"valuable sell", ttValuableSell, {"vclacctida=钢琴", "vclamounta=1000", "vclacctidb=工资卡"}},
        {"valuable income or expense", ttValuableInex,
         {"vclacctida=钢琴", "vclacctidb=现金", "vclcategoryid=早午晚餐", "vclamountb=80"}},
        {"valuable adjust", ttValuableAdjust,
         {"vclacctida=钢琴", "rbtdecrease", "vclamounta=1000", "vclcost=1000"}},
        {"valuable added", ttValuableAdd, {"vclacctida=钢琴", "vclamounta=500", "vclacctidb=工资卡"}},
    };
    return cases;
}

} // namespace

class TestUnchangedSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_fixture = std::make_unique<TFixtureFile>(); }
    void cleanupTestCase() { m_fixture.reset(); }
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    void everyType_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < TypeCases().size(); ++i)
            QTest::newRow(TypeCases()[i].Name) << i;
    }
    void everyType()
    {
        QFETCH(int, index);
        const TTypeCase &c = TypeCases()[index];
        TTempProgram program;
        TBookCopy book(m_fixture->File());
        TAnswering answers(mrYes);
        AddWarrantAndDollarAccount(book.G());
        const QStringList date{QStringLiteral("vcltrandate=2014-12-20")};
        QString refusal;
        if (c.PriorType != ttNone)
            QVERIFY2(EnterThroughDialog(c.PriorType, date + c.PriorSteps, &refusal) > 0,
                     qPrintable(QStringLiteral("the record before refused: ") + refusal));
        const int tranId = EnterThroughDialog(c.Type, date + c.Steps, &refusal);
        QVERIFY2(tranId > 0, qPrintable(QStringLiteral("the dialog refuses: ") + refusal));
        if (qEnvironmentVariableIsSet("VT_DUMP"))
            qDebug() << BookRows(book.G()).value("TranRecord").filter(QStringLiteral("TranID=%1|").arg(tranId));
        RecordCycle(book.G(), tranId, c.AmountSteps.isEmpty() ? QStringList{AmountStep(c.Type)} : c.AmountSteps, c.Known);
    }

    void everyFixtureRecord_data()
    {
        QTest::addColumn<int>("tranId");
        for (const auto &[id, name] : m_fixture->Records)
            QTest::newRow(qPrintable(name)) << id;
    }
    void everyFixtureRecord()
    {
        QFETCH(int, tranId);
        TTempProgram program;
        TBookCopy book(m_fixture->File());
        TAnswering answers(mrYes);
        RecordCycle(book.G(), tranId, {AmountStep(TTransact::GetTranType(tranId))});
    }

private:
    std::unique_ptr<TFixtureFile> m_fixture;
};

VT_TEST_CLASS(TestUnchangedSave)
#include "tst_unchangedsave.moc"
