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
#include "VtTransactInvest.h"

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
    // once, by its first row), named "date type TranID".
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

// The step for a stored record: one paid from several money accounts shows
// them in the grid, whose total the amount follows, so its first money cell
// changes.
QString AmountStepOf(TGlobalObject &g, int tranId)
{
    const int moneyRows = NullToInt(g.SqlOneValue(
        QStringLiteral("SELECT COUNT(*) FROM TranRecord S, TranRecord M WHERE M.TranID=:T AND M.RecordAttr=:Master"
                       " AND S.BillID=M.BillID AND S.RecordAttr=:Slave"),
        QVariantList{tranId, int(raMultiMaster), int(raMultiSlave)}));
    return moneyRows > 1 ? QStringLiteral("gridmain[2,1]+=10") : AmountStep(TTransact::GetTranType(tranId));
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

// The later records of the record's holding (same account and object, not
// before it): a change of its amount costs their sells again.
QList<int> LaterOfHolding(TGlobalObject &g, int tranId)
{
    QList<int> ids;
    TVtQueryPtr q = g.OpenSql(QStringLiteral("SELECT L.TranID FROM TranRecord R, TranRecord L WHERE R.TranID=:T"
                                             " AND R.ObjeIDA>0 AND L.AcctIDA=R.AcctIDA AND L.ObjeIDA=R.ObjeIDA"
                                             " AND (L.TranDate>R.TranDate OR (L.TranDate=R.TranDate AND L.ID>R.ID))"),
                              QVariantList{tranId});
    for (q->First(); !q->Eof(); q->Next())
        ids << NullToInt(q->Fields(0).Value());
    g.CloseSql(q);
    return ids;
}

// The accounts a record moves (its own and its money accounts).
QList<int> AccountsOf(TGlobalObject &g, const QList<int> &tranIds)
{
    QList<int> accounts;
    for (int id : tranIds) {
        TVtQueryPtr q = g.OpenSql(QStringLiteral("SELECT AcctIDA,AcctIDB FROM TranRecord WHERE TranID=:T"), QVariantList{id});
        for (q->First(); !q->Eof(); q->Next())
            accounts << NullToInt(q->Fields(0).Value()) << NullToInt(q->Fields(1).Value());
        g.CloseSql(q);
    }
    return accounts;
}

// The record's own rows: any row naming one of its TranIDs, the kept
// balances and nets every posting moves, and the rows of its accounts (a
// deposit slip is written off when its balance reaches nothing).
bool OwnRow(const QList<int> &ids, const QList<int> &accounts, const QString &table, const QString &row)
{
    static const QStringList kept = {QStringLiteral("AcctBalance"), QStringLiteral("TranBillNet")};
    if (kept.contains(table))
        return true;
    if (table == QLatin1String("AcctBasic"))
        return accounts.contains(RowCell(row, QStringLiteral("AcctID")).toInt());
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

// The balances a change of the amount by 10 moves: every money balance and
// holding cost by exactly 10 either way; the units only where the amount is
// a number of units (no money moves), each by 10 too. Where later sells of
// the holding are costed again, their costs and gains move by their share:
// then only the money accounts are held to 10. Empty when it holds.
QString AmountMovesFault(TGlobalObject &g, const QMap<QString, Money> &moves, bool laterSells)
{
    QMap<QString, Money> money, units;
    for (auto it = moves.cbegin(); it != moves.cend(); ++it) {
        const QString acct = it.key().section(QLatin1Char(' '), 0, 0);
        TAcctBasicItem *item = AcctList(g)->FindItemName(acct);
        if (laterSells && !(item && item->IsCashAccount()))
            continue;
        (it.key().contains(QStringLiteral(" units of ")) ? units : money)[it.key()] = it.value();
    }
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
void RecordCycle(TGlobalObject &g, int tranId, const QStringList &amountSteps)
{
    const TTranType type = TTransact::GetTranType(tranId);
    const QString guid = GuidOf(g, tranId);
    auto faults = [&g] { return Faults(g); };
    QVERIFY2(faults().isEmpty(), qPrintable(faults()));

    const QList<QPair<int, int>> registers = RegistersListing(g, RecordTranIDs(g, tranId));
    QVERIFY2(!registers.isEmpty(), "no register lists the record");
    const int own =
        NullToInt(g.SqlOneValue(QStringLiteral("SELECT AcctIDA FROM TranRecord WHERE TranID=:T"), QVariantList{tranId}));
    auto name = [&g](int acct) { return AcctList(g)->FindItemID(acct)->Name(); };
    for (const auto &[acct, rowId] : registers) {
        const QString where = name(acct);
        const TBookRows before = BookRows(g);
        QString refusal;
        TOpenRegister page(acct);
        QVERIFY2(page.Edit(rowId, {}, &refusal), qPrintable(where + QStringLiteral(": no dialog")));
        QVERIFY2(refusal.isEmpty(), qPrintable(where + QStringLiteral(" refuses: ") + refusal));
        const QStringList changes = RowChanges(before, BookRows(g));
        QVERIFY2(changes.isEmpty(), qPrintable(where + QStringLiteral(" changes:\n") + changes.join(QLatin1Char('\n'))));
        QVERIFY2(faults().isEmpty(), qPrintable(faults()));
    }

    // The register of the record's own account, and the row it shows.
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
        QVERIFY2(refusal.isEmpty(), qPrintable(QStringLiteral("the amount refused: ") + refusal));
        const int now = TranIDOf(g, guid, type);
        const QList<int> later = LaterOfHolding(g, now);
        const QList<int> all = ids + RecordTranIDs(g, now) + later;
        const QList<int> accounts = AccountsOf(g, all);
        const QStringList others = RowChanges(before, BookRows(g), [&](const QString &table, const QString &row) {
            return OwnRow(all, accounts, table, row);
        });
        QVERIFY2(others.isEmpty(),
                 qPrintable(QStringLiteral("the amount changes other rows:\n") + others.join(QLatin1Char('\n'))));
        // A record that posts no line (a stored fund conversion) moves nothing.
        const bool posts = NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranBill WHERE TranID=:T"),
                                                   QVariantList{now})) > 0;
        const QString moved = posts ? AmountMovesFault(g, NetMoves(nets, Nets(g)), !later.isEmpty()) : QString();
        QVERIFY2(moved.isEmpty(), qPrintable(moved));
        QVERIFY2(faults().isEmpty(), qPrintable(faults()));
        tranId = now;
    }

    {
        const TNets nets = Nets(g);
        QString refusal;
        TOpenRegister page(acct);
        QVERIFY(page.Edit(rowIn(tranId), {QStringLiteral("vcltrandate+=1")}, &refusal));
        QVERIFY2(refusal.isEmpty(), qPrintable(QStringLiteral("the date refused: ") + refusal));
        const QMap<QString, Money> moves = NetMoves(nets, Nets(g));
        QVERIFY2(moves.isEmpty(), qPrintable(QStringLiteral("the date moves ") + MovesText(moves)));
        QVERIFY2(faults().isEmpty(), qPrintable(faults()));
        tranId = TranIDOf(g, guid, type);
    }

    {
        const QList<int> ids = RecordTranIDs(g, tranId);
        TOpenRegister(acct).Delete(rowIn(tranId));
        const QStringList naming = NamingRows(g, ids);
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
    // A type no dialog writes: the record as the program stores it.
    int (*Written)(TGlobalObject &g) = nullptr;
};

// A fund conversion as an exchange file or an earlier version brings it in
// (the conversion dialog of the fund register books a redemption and a
// purchase instead): both funds, the units and the price on one record.
int StoredFundConversion(TGlobalObject &g)
{
    auto objeId = [&g](const char *code) {
        return NullToInt(g.SqlOneValue(QStringLiteral("SELECT ObjeID FROM ObjeList WHERE StandardCode=:C"),
                                       QVariantList{QString::fromLatin1(code)}));
    };
    TFundTransferTransact conversion(&g);
    conversion.SetTranDate(TDateTime::Encode(2014, 12, 20));
    conversion.SetAcctIDA(vttest::FixtureAcctID(QStringLiteral("基金")));
    conversion.SetObjeIDA(objeId("000009"));
    conversion.SetAcctIDB(vttest::FixtureAcctID(QStringLiteral("工资卡")));
    conversion.SetObjeIDB(objeId("000011"));
    conversion.SetQuantity(M("500"));
    conversion.SetPrice(M("1.02"));
    conversion.SetFee(M("2"));
    conversion.SetDebitA(M("510"));
    conversion.SetCreditB(M("510"));
    VtInTrans(g, QStringLiteral("test"), QStringLiteral("conversion"), [&] { conversion.Add(); });
    return conversion.TranID();
}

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
        {"fixed withdrawal", ttFixWithDraw, {"vclacctida=定期存单2", "vclamounta=100", "vclacctidb=工资卡", "vclfee=1"}},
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
         {"vclacctida=股票", "vclobjeida=580001", "vclprice=1", "vclquantity=100", "vclfee=1"},
         {"vclprice+=0.1"}},
        {"warrant waived", ttRightNoUse,
         {"vclacctida=股票", "vclobjeida=580001", "vclquantity=100"},
         ttSecuBuy,
         {"vclacctida=股票", "vclobjeida=580001", "vclprice=1", "vclquantity=100", "vclfee=0"},
         {"vclquantity+=10"}},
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
        {"fund conversion", ttFundTransfer, {}, ttNone, {}, {}, StoredFundConversion},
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
         {"vclacctida=债券", "vclobjeida=国债1401", "vclprice=110", "vclquantity=5", "vclacctidb=工资卡"},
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

// Each class writes the fixture once; the three run side by side.

// Every transaction type through its own dialog.
class TestUnchangedSaveTypes : public QObject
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
        const int tranId = c.Written ? c.Written(book.G()) : EnterThroughDialog(c.Type, date + c.Steps, &refusal);
        QVERIFY2(tranId > 0, qPrintable(QStringLiteral("the dialog refuses: ") + refusal));
        RecordCycle(book.G(), tranId, c.AmountSteps.isEmpty() ? QStringList{AmountStep(c.Type)} : c.AmountSteps);
    }

private:
    std::unique_ptr<TFixtureFile> m_fixture;
};

// Every record of the fixture book dated in [from, to], as it is stored.
class TFixtureRecordRows
{
protected:
    void Begin() { m_fixture = std::make_unique<TFixtureFile>(); }
    void End() { m_fixture.reset(); }
    void Rows(const TDateTime &from, const TDateTime &to)
    {
        QTest::addColumn<int>("tranId");
        for (const auto &[id, name] : m_fixture->Records) {
            const TDateTime date = TDateTime::Encode(name.left(4).toInt(), name.mid(5, 2).toInt(), name.mid(8, 2).toInt());
            if (date >= from && date <= to)
                QTest::newRow(qPrintable(name)) << id;
        }
    }
    void Run(int tranId)
    {
        TTempProgram program;
        TBookCopy book(m_fixture->File());
        TAnswering answers(mrYes);
        RecordCycle(book.G(), tranId, {AmountStepOf(book.G(), tranId)});
    }

private:
    std::unique_ptr<TFixtureFile> m_fixture;
};

// The fixture's records of 2013 and of the first half of 2014.
class TestUnchangedSaveFixtureFirst : public QObject, TFixtureRecordRows
{
    Q_OBJECT

private slots:
    void initTestCase() { Begin(); }
    void cleanupTestCase() { End(); }
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }
    void everyFixtureRecord_data() { Rows(EmptyDate(), TDateTime::Encode(2014, 6, 30)); }
    void everyFixtureRecord()
    {
        QFETCH(int, tranId);
        Run(tranId);
    }
};

// The fixture's records from July 2014 on.
class TestUnchangedSaveFixtureLast : public QObject, TFixtureRecordRows
{
    Q_OBJECT

private slots:
    void initTestCase() { Begin(); }
    void cleanupTestCase() { End(); }
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }
    void everyFixtureRecord_data() { Rows(TDateTime::Encode(2014, 7, 1), MaxDate()); }
    void everyFixtureRecord()
    {
        QFETCH(int, tranId);
        Run(tranId);
    }
};

VT_TEST_CLASS(TestUnchangedSaveTypes)
VT_TEST_CLASS(TestUnchangedSaveFixtureFirst)
VT_TEST_CLASS(TestUnchangedSaveFixtureLast)
#include "tst_unchangedsave.moc"
