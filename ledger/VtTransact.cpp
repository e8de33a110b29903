// The transaction base: the ledger line, the record and its loading, the
// add, modify and delete protocol, and the base posting (the system-category
// line and the lines of the extra accounts of a multi-account transaction).
// The income, expense, instalment and split classes are in
// VtTransactInex.cpp, the type table and the factory in VtTransactFactory.cpp.
#include "VtTransactInternal.h"
#include "VtHeldCounts.h"
#include "VtTranProtect.h"
#include "VtTransactImport.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

using namespace vttran;

namespace {

// Casts the stored number without a range check, so a code outside the enumeration keeps its
// number. AttrFrom below differs: it falls back to a known value.
TTranType TypeFrom(const QVariant &stored)
{
    return TTranType(NullToInt(stored));
}

// A number that is no TRecordAttr reads as raSingle, so such a record is handled as an ordinary
// one with a single row and no extra accounts.
TRecordAttr AttrFrom(const QVariant &stored)
{
    return VtEnumFromOrdinal<TRecordAttr>(NullToInt(stored)).value_or(raSingle);
}

// Zero becomes empty text, the form an amount entry left blank has. TextToMoney reads empty text
// as zero, so a loaded list can be posted again unchanged.
QString AmountText(Money value)
{
    return value.IsZero() ? QString() : value.ToString();
}

// Fills a record from the current row of the record query (the record row
// joined with its main detail row).
void ReadRow(const TVtQuery &q, TTransactRec &r)
{
    // Columns are read by name, so their order in the query does not matter. Fields that are no
    // columns, such as CashAcctName and the three lists, are not touched here; LoadStored fills
    // the lists.
    r.ID = NullToInt(q.Value(QStringLiteral("ID")));
    r.TranID = NullToInt(q.Value(QStringLiteral("TranID")));
    r.TranDate = NullToDate(q.Value(QStringLiteral("TranDate")));
    r.TranType = TypeFrom(q.Value(QStringLiteral("TranType")));
    r.AcctIDA = NullToInt(q.Value(QStringLiteral("AcctIDA")));
    r.CurrIDA = NullToInt(q.Value(QStringLiteral("CurrIDA")));
    r.DebitA = NullToCurr(q.Value(QStringLiteral("DebitA")));
    r.CreditA = NullToCurr(q.Value(QStringLiteral("CreditA")));
    r.ObjeIDA = NullToInt(q.Value(QStringLiteral("ObjeIDA")));
    r.AcctIDB = NullToInt(q.Value(QStringLiteral("AcctIDB")));
    r.CurrIDB = NullToInt(q.Value(QStringLiteral("CurrIDB")));
    r.DebitB = NullToCurr(q.Value(QStringLiteral("DebitB")));
    r.CreditB = NullToCurr(q.Value(QStringLiteral("CreditB")));
    r.ObjeIDB = NullToInt(q.Value(QStringLiteral("ObjeIDB")));
    r.Quantity = NullToCurr(q.Value(QStringLiteral("Quantity")));
    r.Price = NullToCurr(q.Value(QStringLiteral("Price")));
    r.IParam = NullToCurr(q.Value(QStringLiteral("IParam")));
    r.CParam = NullToInt(q.Value(QStringLiteral("CParam")));
    r.Fee = NullToCurr(q.Value(QStringLiteral("Fee")));
    r.Amount = NullToCurr(q.Value(QStringLiteral("Amount")));
    r.WParam = NullToStr(q.Value(QStringLiteral("WParam")));
    r.LParam = NullToStr(q.Value(QStringLiteral("LParam")));
    r.ValidFlag = NullToBool(q.Value(QStringLiteral("ValidFlag")));
    r.CheckFlag = NullToStr(q.Value(QStringLiteral("CheckFlag")));
    r.InputWay = NullToInt(q.Value(QStringLiteral("InputWay")));
    r.BookID = NullToInt(q.Value(QStringLiteral("BookID")));
    r.PlanID = NullToInt(q.Value(QStringLiteral("PlanID")));
    r.TranIcon = NullToStr(q.Value(QStringLiteral("TranIcon")));
    r.FollowUp = NullToBool(q.Value(QStringLiteral("FollowUp")));
    r.Attached = NullToBool(q.Value(QStringLiteral("Attached")));
    r.InBudget = NullToBool(q.Value(QStringLiteral("InBudget")));
    r.DetailID = NullToInt(q.Value(QStringLiteral("DetailID")));
    r.BillID = NullToInt(q.Value(QStringLiteral("BillID")));
    r.TranNum = NullToStr(q.Value(QStringLiteral("TranNum")));
    r.TranPlace = NullToStr(q.Value(QStringLiteral("TranPlace")));
    r.TranTag = NullToStr(q.Value(QStringLiteral("TranTag")));
    r.TranBalance = NullToCurr(q.Value(QStringLiteral("TranBalance")));
    r.CategoryID = NullToInt(q.Value(QStringLiteral("CategoryID")));
    r.Payee = NullToStr(q.Value(QStringLiteral("Payee")));
    r.Comment = NullToStr(q.Value(QStringLiteral("Comment")));
    r.GuidID = NullToStr(q.Value(QStringLiteral("GuidID")));
    r.RecordAttr = AttrFrom(q.Value(QStringLiteral("RecordAttr")));
    r.FITID = NullToStr(q.Value(QStringLiteral("FITID")));
    r.CreateTime = NullToDateTime(q.Value(QStringLiteral("CreateTime")));
    r.UpdateTime = NullToDateTime(q.Value(QStringLiteral("UpdateTime")));
}

// The record row joined with its main detail row (a split has further detail
// rows under the same TranID; the record's DetailID names the main one).
TVtQueryPtr OpenRecord(TGlobalObject &global, int tranId)
{
    // Both TranID and DetailID must match, which picks the main detail row of a split. A record
    // whose detail row is missing gives an empty result, and LoadStored then reports it as not
    // stored.
    return global.OpenSql(
        QStringLiteral("SELECT a.*,b.trannum,b.TranPlace,b.TranTag,b.TranBalance,b.categoryid,b.Payee,b.comment"
                       " FROM TranRecord a,TranDetail b WHERE a.TranID=b.TranID AND a.DetailID=b.DetailID"
                       " AND a.TranID=:TranID"),
        QVariantList{tranId});
}

// Loads a stored record (the master for an extra row of a multi-account
// transaction) with the lists of its extra accounts; false when the ID is not
// stored.
bool LoadStored(TGlobalObject &global, int tranId, TTransactRec &r)
{
    auto q = OpenRecord(global, tranId);
    if (q->IsEmpty()) {
        global.CloseSql(q);
        return false;
    }
    // An extra row is no transaction by itself: its BillID leads to the master, whose row is read
    // instead. The TranID in r may therefore differ from the one asked for. If no master is found,
    // the extra row itself is read.
    if (AttrFrom(q->Value(QStringLiteral("RecordAttr"))) == raMultiSlave) {
        const QVariant master = global.SqlOneValue(
            QStringLiteral("SELECT TranID FROM TranRecord WHERE BillID=:BillID AND RecordAttr=:Attr"),
            QVariantList{NullToInt(q->Value(QStringLiteral("BillID"))), int(raMultiMaster)});
        if (!master.isNull()) {
            auto m = OpenRecord(global, NullToInt(master));
            if (!m->IsEmpty())
                q = std::move(m);
        }
    }
    // The lists are emptied only after the record was found, so a TranID that is not stored leaves
    // r as the caller passed it.
    r.AcctList.clear();
    r.CurrList.clear();
    r.AmountList.clear();
    if (AttrFrom(q->Value(QStringLiteral("RecordAttr"))) == raMultiMaster) {
        auto extra = global.OpenSql(QStringLiteral("SELECT * FROM TranRecord WHERE BillID=:BillID AND RecordAttr=:Attr"),
                                    QVariantList{NullToInt(q->Value(QStringLiteral("BillID"))), int(raMultiSlave)});
        for (extra->First(); !extra->Eof(); extra->Next()) {
            r.AcctList << QString::number(NullToInt(extra->Value(QStringLiteral("AcctIDA"))));
            // The three lists run in parallel: index i is the account, currency and amount of one
            // extra row. Only one of DebitA and CreditA is filled on such a row, so their sum is
            // the amount whichever side it is on: 0 + 50 gives "50".
            r.CurrList << QString::number(NullToInt(extra->Value(QStringLiteral("CurrIDA"))));
            r.AmountList << AmountText(NullToCurr(extra->Value(QStringLiteral("DebitA")))
                                       + NullToCurr(extra->Value(QStringLiteral("CreditA"))));
        }
        global.CloseSql(extra);
    }
    ReadRow(*q, r);
    global.CloseSql(q);
    return true;
}

// The tables that hang on a record by its TranID, deleted with it.
const char *const kRecordTables[] = {"TranRecord", "TranDetail", "TranFollowUp", "TranAttach", "TranCost", "SyncDetail"};

// Clears the rows named by the TranID, but not the ledger lines: TranBill is not in the list, as
// DeleteBill takes those out and must also send the balance messages for them.
void DeleteRecordRows(TGlobalObject &global, int tranId)
{
    // A table name cannot be a bound parameter, so it is put into the text; it comes from the
    // fixed array above and never from input.
    for (const char *table : kRecordTables)
        global.ExecSql(QStringLiteral("DELETE FROM %1  WHERE TranID=:TranID").arg(QLatin1String(table)),
                       QVariantList{tranId});
}

// A household item bought by a deleted record reads "not booked" again.
void FreeInventoryItem(TGlobalObject &global, int tranId)
{
    global.ExecSql(QStringLiteral("Update ObjeInventory Set TranRecordID=0 WHERE TranRecordID=:ID"), QVariantList{tranId});
}

// A ledger line an edit is writing again: found by what makes it the same
// line (its transaction, account or category, object, detail row, and
// whether it is a lot), it keeps its ID and the units taken from it.
struct TKeptLine
{
    int ID = 0;
    int TranID = 0;
    int AcctID = 0;
    int AcctType = 0;
    int ObjeID = 0;
    int DetailID = 0;
    // True for a line with a quantity above zero, a buy that later sells can draw on. A sell and a
    // buy of the same object in one transaction are thus told apart.
    bool Lot = false;
    // Units already taken from the lot. TTranBill::Add writes them back, because the object that
    // posts the line again does not know them.
    Money Sold;
};

// The lines on offer are kept per book outside the transaction objects, so that TTranBill::Add
// finds them whichever AddBill posts the line. A book with no entry has no edit running, and its
// lines get new IDs.
std::map<const TGlobalObject *, QList<TKeptLine>> &KeptLines()
{
    static std::map<const TGlobalObject *, QList<TKeptLine>> lines;
    return lines;
}

std::optional<TKeptLine> TakeKeptLine(const TGlobalObject &global, const TTranBill &bill)
{
    auto it = KeptLines().find(&global);
    if (it == KeptLines().end())
        return std::nullopt;
    QList<TKeptLine> &lines = it->second;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TKeptLine &l = lines.at(i);
        // Amount, date and currency are not compared, because those are what an edit may change on
        // a line that stays the same. A change of account, category or object makes it another
        // line.
        if (l.TranID == bill.TranID() && l.AcctID == bill.AcctID() && l.AcctType == bill.AcctType()
            && l.ObjeID == bill.ObjeID() && l.DetailID == bill.DetailID() && l.Lot == (bill.Quantity() > Money()))
            return lines.takeAt(i);
    }
    return std::nullopt;
}

// Offers the stored lines of an edited transaction for the rewrite while it
// lives; what is left unclaimed at the end are the lines the edit removed.
class TKeptLinesScope
{
public:
    // Replaces the offer for this book and remembers the one it found, so that an edit started
    // inside another edit does not use up or lose the outer one's lines.
    TKeptLinesScope(TGlobalObject &global, QList<TKeptLine> lines) : FGlobal(global)
    {
        auto it = KeptLines().find(&global);
        if (it != KeptLines().end()) {
            FOuter = it->second;
            FHadOuter = true;
        }
        KeptLines()[&global] = std::move(lines);
    }
    // Puts the outer offer back, or removes the entry when there was none. Without the erase,
    // lines added after the edit could still claim an ID from it.
    ~TKeptLinesScope()
    {
        if (FHadOuter)
            KeptLines()[&FGlobal] = FOuter;
        else
            KeptLines().erase(&FGlobal);
    }
    // To be asked after the lines were written and before the scope ends, since the destructor
    // takes the list away.
    QList<TKeptLine> Unclaimed() const { return KeptLines()[&FGlobal]; }

private:
    TGlobalObject &FGlobal;
    QList<TKeptLine> FOuter;
    // Tells an outer edit whose lines are all claimed (an empty list) from no outer edit at all;
    // FOuter is empty in both cases.
    bool FHadOuter = false;
};

} // namespace

// --- TTranBill ---------------------------------------------------------------------------

TTranBill::TTranBill(TGlobalObject *global) : FGlobal(global)
{
    InitField();
}

// Sets the neutral state every posting starts from. The same Bill object is used for one line
// after another, so a field left out here would carry a value from one line into the next.
void TTranBill::InitField()
{
    // An object made without a book uses the open one. With no book at all the currency stays 0,
    // so an object can be built before a book is open.
    TGlobalObject *global = FGlobal ? FGlobal : VtGlobalObject();
    FTranID = 0;
    FTranDate = TDateTime::Today();
    FTranType = ttAdjust;
    FAcctID = 0;
    FRelateAcct = 0;
    FCurrID = global ? global->Code().SC_BASECURR() : 0;
    FDebit = Money();
    FCredit = Money();
    FObjeID = 0;
    FQuantity = Money();
    FSoldQuantity = Money();
    FAmount = Money();
    // Both flags start as true; a posting that wants otherwise says so, as AddSysCategoryBill and
    // AddBill do with GainLoss.
    FCashFlow = true;
    FGainLoss = true;
    FDetailID = 0;
    FBillID = 0;
    FAcctType = 0;
}

void TTranBill::Add()
{
    try {
        TGlobalObject &global = VtRequireGlobal(FGlobal);
        // A line that an edit writes again takes back the ID it had, with the
        // units later sells took from it; any other line gets an ID above
        // every line ever stored (the book keeps the highest deleted one in
        // ProgCode 'TTRANBILL'), so what names a deleted line never finds
        // another one.
        QVariant id;
        // For a new lot this is what the caller set. For a kept line it is replaced by the stored
        // count below; writing zero instead would offer units for sale that are already sold.
        Money sold = FSoldQuantity;
        if (const std::optional<TKeptLine> kept = TakeKeptLine(global, *this)) {
            id = kept->ID;
            sold = kept->Sold;
        }
        global.ExecSql(QStringLiteral("INSERT INTO TranBill (ID,TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,Credit,"
                                      "ObjeID,Quantity,SoldQuantity,Amount,CashFlow,GainLoss,DetailID,BillID,AcctType)"
                                      " VALUES (IFNULL(:ID,IFNULL((SELECT MAX(N) FROM (SELECT MAX(ID) AS N FROM TranBill"
                                      " UNION ALL SELECT CurrentID FROM ProgCode WHERE ObjeName='TTRANBILL')),0)+1),"
                                      ":TranID,:TranDate,:TranType,:AcctID,:RelateAcct,:CurrID,:Debit,:Credit,"
                                      ":ObjeID,:Quantity,:SoldQuantity,:Amount,:CashFlow,:GainLoss,:DetailID,:BillID,:AcctType)"),
                       QVariantList{id, FTranID, ToVariant(FTranDate), int(FTranType), FAcctID, FRelateAcct, FCurrID, ToVariant(FDebit),
                                    ToVariant(FCredit), FObjeID, ToVariant(FQuantity), ToVariant(sold), ToVariant(FAmount), FCashFlow,
                                    FGainLoss, FDetailID, FBillID, FAcctType});
        const TVtCode &code = global.Code();
        // AcctID holds an account or an income or expense category, told apart by the number
        // range. Only lines on a category are passed to VtHoldCategoryUse.
        if (FAcctID >= code.SC_InExLow() && FAcctID <= code.SC_InExTop())
            VtHoldCategoryUse(global, FAcctID);
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TTranBill.Add"));
    }
}

// Deletes by TranID, so all lines of the transaction go and not only the one this object
// describes. FTranID must be set first, which InitBill does.
void TTranBill::Delete()
{
    try {
        VtRequireGlobal(FGlobal).ExecSql(QStringLiteral("DELETE FROM TranBill WHERE TranID=:TranID"), QVariantList{FTranID});
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TTranBill.Delete"));
    }
}

// --- TTransact: construction, copies -------------------------------------------------------

TTransact::TTransact(TGlobalObject *global) : Bill(global), FGlobal(global)
{
    // Action state and enter way are set here because InitField does not touch them: resetting a
    // transaction keeps the side on which its extra accounts are posted.
    FActionState = asAdd;
    FCashEnterWay = ewDebit;
    InitField();
}

TTransact::~TTransact() = default;

TGlobalObject &TTransact::Global() const
{
    return VtRequireGlobal(FGlobal);
}

// Returns the object to a new, unsaved record: IDs 0, base currency on both sides, and the lists
// of extra accounts empty. The date is the empty date and not today, unlike a ledger line's.
void TTransact::InitField()
{
    TGlobalObject *global = FGlobal ? FGlobal : VtGlobalObject();
    const int base = global ? global->Code().SC_BASECURR() : 0;
    FDetailID = 0;
    FBillID = 0;
    FID = 0;
    FTranID = 0;
    FTranDate = EmptyDate();
    FAcctIDA = 0;
    FCurrIDA = base;
    FDebitA = Money();
    FCreditA = Money();
    FObjeIDA = 0;
    FAcctIDB = 0;
    FCurrIDB = base;
    FDebitB = Money();
    FCreditB = Money();
    FObjeIDB = 0;
    FQuantity = Money();
    FPrice = Money();
    FIParam = Money();
    FCParam = 0;
    FFee = Money();
    FAmount = Money();
    // The default is the text "0" while LParam starts empty; ClearData sets the same pair, and the
    // two methods have to agree.
    FWParam = QStringLiteral("0");
    FLParam.clear();
    FValidFlag = true;
    FCheckFlag = QStringLiteral("U");
    FInputWay = 0;
    FBookID = 0;
    FPlanID = 0;
    FTranIcon.clear();
    FFollowUp = false;
    FAttached = false;
    FInBudget = true;
    FTranNum.clear();
    FTranPlace.clear();
    FTranTag.clear();
    FTranBalance = Money();
    FCategoryID = 0;
    FPayee.clear();
    FComment.clear();
    FGuidID.clear();
    FRecordAttr = raSingle;
    FFITID.clear();
    FCashAcctName.clear();
    FIDList.clear();
    FTranList.clear();
    FDetailList.clear();
    FCreateTime = TDateTime::Now();
    FUpdateTime = FCreateTime;
    FRulesErrorMsg.clear();
    AcctList.clear();
    CurrList.clear();
    AmountList.clear();
}

// Empties what was entered but keeps what the record is: its IDs, GUID, date, type, flags, record
// attribute and extra account lists stay. A Modify after it still addresses the same stored
// record, which would not hold after InitField.
void TTransact::ClearData()
{
    TGlobalObject *global = FGlobal ? FGlobal : VtGlobalObject();
    const int base = global ? global->Code().SC_BASECURR() : 0;
    FAcctIDA = 0;
    FCurrIDA = base;
    FCurrIDB = base;
    FDebitA = Money();
    FCreditA = Money();
    FObjeIDA = 0;
    FAcctIDB = 0;
    FDebitB = Money();
    FCreditB = Money();
    FObjeIDB = 0;
    FQuantity = Money();
    FPrice = Money();
    FIParam = Money();
    FCParam = 0;
    FFee = Money();
    FAmount = Money();
    FWParam = QStringLiteral("0");
    FLParam.clear();
    FTranNum.clear();
    FTranPlace.clear();
    FTranTag.clear();
    FTranBalance = Money();
    FCategoryID = 0;
    FPayee.clear();
    FComment.clear();
    FCashAcctName.clear();
}

void TTransact::Assign(const TPersistent &source)
{
    // A source that is no transaction goes to the base class. Between transactions the concrete
    // types need not match, since the copy travels through a TTransactRec.
    const auto *s = dynamic_cast<const TTransact *>(&source);
    if (!s) {
        TPersistent::Assign(source);
        return;
    }
    // The IDs travel along too, so the copy stands for the same stored record: Modify on it
    // rewrites that record, while Add draws new IDs.
    TTransactRec rec;
    s->AssignToTransactRec(rec);
    AssignFromTransactRec(rec);
    // TTransactRec has no place for the enter way, so it is copied separately; without it the copy
    // could post the extra accounts on the other side.
    FCashEnterWay = s->FCashEnterWay;
}

void TTransact::AssignToTransactRec(TTransactRec &v) const
{
    v.ID = FID;
    v.TranID = FTranID;
    v.BillID = FBillID;
    v.TranDate = FTranDate;
    v.TranType = FTranType;
    v.AcctIDA = FAcctIDA;
    // The currency written is the resolved one, not the raw field: for an account with one
    // currency it is the account's own, even if the field still holds that of an account chosen
    // earlier. The same holds for side B.
    v.CurrIDA = GetCurrIDA();
    v.DebitA = FDebitA;
    v.CreditA = FCreditA;
    v.ObjeIDA = FObjeIDA;
    v.AcctIDB = FAcctIDB;
    v.CurrIDB = GetCurrIDB();
    v.DebitB = FDebitB;
    v.CreditB = FCreditB;
    v.ObjeIDB = FObjeIDB;
    v.Quantity = FQuantity;
    v.Price = FPrice;
    v.IParam = FIParam;
    v.CParam = FCParam;
    v.Fee = FFee;
    v.Amount = FAmount;
    v.WParam = FWParam;
    v.LParam = FLParam;
    v.ValidFlag = FValidFlag;
    v.CheckFlag = FCheckFlag;
    v.InputWay = FInputWay;
    v.BookID = FBookID;
    v.PlanID = FPlanID;
    v.TranIcon = FTranIcon;
    v.FollowUp = FFollowUp;
    v.Attached = FAttached;
    v.InBudget = FInBudget;
    v.DetailID = FDetailID;
    v.TranNum = FTranNum;
    v.TranPlace = FTranPlace;
    v.TranTag = FTranTag;
    v.TranBalance = FTranBalance;
    v.CategoryID = FCategoryID;
    v.Payee = FPayee;
    v.Comment = FComment;
    v.GuidID = FGuidID;
    v.CreateTime = FCreateTime;
    v.UpdateTime = FUpdateTime;
    v.RecordAttr = FRecordAttr;
    v.FITID = FFITID;
    v.CashAcctName = FCashAcctName;
    v.AcctList = AcctList;
    v.CurrList = CurrList;
    v.AmountList = AmountList;
}

// ReadRecord takes the stored fields, and the rest is what no column of the record row holds. Code
// that calls ReadRecord alone must look after the lists itself, as LoadByID does.
void TTransact::AssignFromTransactRec(const TTransactRec &v)
{
    ReadRecord(v);
    FCashAcctName = v.CashAcctName;
    AcctList = v.AcctList;
    CurrList = v.CurrList;
    AmountList = v.AmountList;
}

// Every stored field of the record (what the loaders read).
void TTransact::ReadRecord(const TTransactRec &v)
{
    // Fields are copied as they are, without rules or currency resolution, so a loaded record
    // shows what is stored. The getters and FitRules apply the currency rules later.
    FID = v.ID;
    FTranID = v.TranID;
    FBillID = v.BillID;
    FTranDate = v.TranDate;
    FTranType = v.TranType;
    FAcctIDA = v.AcctIDA;
    FCurrIDA = v.CurrIDA;
    FDebitA = v.DebitA;
    FCreditA = v.CreditA;
    FObjeIDA = v.ObjeIDA;
    FAcctIDB = v.AcctIDB;
    FCurrIDB = v.CurrIDB;
    FDebitB = v.DebitB;
    FCreditB = v.CreditB;
    FObjeIDB = v.ObjeIDB;
    FQuantity = v.Quantity;
    FPrice = v.Price;
    FIParam = v.IParam;
    FCParam = v.CParam;
    FFee = v.Fee;
    FAmount = v.Amount;
    FWParam = v.WParam;
    FLParam = v.LParam;
    FValidFlag = v.ValidFlag;
    FCheckFlag = v.CheckFlag;
    FInputWay = v.InputWay;
    FBookID = v.BookID;
    FPlanID = v.PlanID;
    FTranIcon = v.TranIcon;
    FFollowUp = v.FollowUp;
    FAttached = v.Attached;
    FInBudget = v.InBudget;
    FDetailID = v.DetailID;
    FTranNum = v.TranNum;
    FTranPlace = v.TranPlace;
    FTranTag = v.TranTag;
    FTranBalance = v.TranBalance;
    FCategoryID = v.CategoryID;
    FPayee = v.Payee;
    FComment = v.Comment;
    FGuidID = v.GuidID;
    FCreateTime = v.CreateTime;
    FUpdateTime = v.UpdateTime;
    FRecordAttr = v.RecordAttr;
    FFITID = v.FITID;
}

// --- loading and lookups ----------------------------------------------------------------

void TTransact::LoadByID(int tranId)
{
    TTransactRec rec;
    // An unknown TranID leaves the object as it was and gives no signal, so a caller who needs to
    // know has to check. For an extra row the master is loaded, and TranID afterwards is the
    // master's.
    if (!LoadStored(Global(), tranId, rec))
        return;
    ReadRecord(rec);
    // The lists always describe the record just loaded, so that a reused
    // object never carries extra accounts of an earlier one into a modify.
    AcctList = rec.AcctList;
    CurrList = rec.CurrList;
    AmountList = rec.AmountList;
}

// The extra rows of a multi-account transaction carry the same GUID as their master, so the query
// may hit any of them; LoadByID then leads from an extra row to the master.
bool TTransact::LoadByGuid(const QString &guid)
{
    const QVariant tranId =
        Global().SqlOneValue(QStringLiteral("SELECT TranID FROM TranRecord WHERE GuidID=:AID"), QVariantList{guid});
    if (tranId.isNull())
        return false;
    LoadByID(NullToInt(tranId));
    return true;
}

// Keeps the stored state for the length of a Modify. It must run before the first write:
// FoldOneMoneyAccount and the two follow-up steps at the end of Modify compare with it.
void TTransact::LoadOldTranRecord()
{
    LoadToRecord(FTranID, OldTranRecord, &Global());
}

bool TTransact::LoadToRecord(int tranId, TTransactRec &value, TGlobalObject *global)
{
    // A record that is not stored reads as the readers' defaults.
    TTransactRec rec;
    rec.TranDate = EmptyDate();
    rec.CreateTime = EmptyDateTime();
    rec.UpdateTime = EmptyDateTime();
    // The result is not looked at: an unknown TranID leaves the empty dates set above and still
    // counts as read, so the method returns true either way.
    LoadStored(VtRequireGlobal(global), tranId, rec);
    // The fields the loading does not read keep their values.
    rec.CashAcctName = value.CashAcctName;
    rec.SystemCategory = value.SystemCategory;
    rec.ProLost = value.ProLost;
    rec.ProLostCateGory = value.ProLostCateGory;
    value = rec;
    return true;
}

TTranType TTransact::GetTranType(int tranId, TGlobalObject *global)
{
    return TypeFrom(VtRequireGlobal(global).SqlOneValue(QStringLiteral("SELECT TranType FROM TranRecord WHERE TranID=:AID"),
                                                QVariantList{tranId}));
}

TDateTime TTransact::GetTranDate(int tranId, TGlobalObject *global)
{
    return NullToDateTime(VtRequireGlobal(global).SqlOneValue(QStringLiteral("SELECT TranDate FROM TranRecord WHERE TranID=:AID"),
                                                      QVariantList{tranId}));
}

// Swaps the ID of the two rows and nothing else. Each keeps its TranID, so details, ledger lines
// and attachments, which name the TranID, stay with their record.
bool TTransact::ExchangeID(int aTranId, int bTranId, TGlobalObject *globalObject)
{
    TGlobalObject &global = VtRequireGlobal(globalObject);
    const QString read = QStringLiteral("SELECT ID FROM TranRecord WHERE TranID=:TranID");
    const QVariant a = global.SqlOneValue(read, QVariantList{aTranId});
    const QVariant b = global.SqlOneValue(read, QVariantList{bTranId});
    // A record that is not stored has no place to swap; reading its ID as 0
    // would move the rows that happen to carry ID 0. A protected record
    // keeps its place.
    if (a.isNull() || b.isNull() || VtTranProtected(aTranId, &global) || VtTranProtected(bTranId, &global))
        return false;
    // Three steps through a free ID: all of them or none.
    VtInTrans(global, Unit(), QStringLiteral("TTransact.ExchangeID"), [&] {
        // Example with IDs 7 and 9: 7 becomes -1, 9 becomes 7, -1 becomes 9. Without the step
        // through -1 both rows would carry the same ID after the first update, and the second
        // could no longer tell them apart.
        const QString update = QStringLiteral("Update TranRecord Set ID=:NewID WHERE ID=:OldID");
        global.ExecSql(update, QVariantList{-1, NullToInt(a)});
        global.ExecSql(update, QVariantList{NullToInt(a), NullToInt(b)});
        global.ExecSql(update, QVariantList{NullToInt(b), -1});
    });
    return true;
}

// An empty FITID means that the record has none, which is how InitField leaves it. Searching for
// it would match ordinary records, so it is answered without a query.
bool TTransact::ExistFITTD(const QString &fitId)
{
    if (fitId.isEmpty())
        return false;
    return NullToInt(Global().SqlOneValue(QStringLiteral("SELECT Count(TranID) FROM TranRecord WHERE FITID=:ID"),
                                          QVariantList{fitId}))
           > 0;
}

// --- currencies and accounts --------------------------------------------------------------

TAcctBasicItem *TTransact::FindAccount(int acctId) const
{
    TGlobalObject *global = FGlobal ? FGlobal : VtGlobalObject();
    if (!global)
        return nullptr;
    // The leading colons are needed: inside the class, AcctList names the list of extra accounts
    // and hides the function that returns the book's accounts.
    TAccount *accounts = ::AcctList(*global);
    // Null stands for no open book, no account list or an unknown ID alike. Side B may hold
    // something other than an account, so callers test the result before using it.
    if (!accounts || !accounts->ExistAcct(acctId))
        return nullptr;
    return accounts->FindItemID(acctId);
}

bool TTransact::IsCapitalAccount(int acctId) const
{
    const TAcctBasicItem *account = FindAccount(acctId);
    return account && account->IsCapitalAccount();
}

namespace {
// Decides the currency of one side. An account with a single currency imposes it, a multi-currency
// account keeps the stored code, and a code below the currency range becomes the base currency. A
// stored code left from another account is thus corrected without being reported.
int SideCurrency(int acctId, int stored, TGlobalObject *global)
{
    if (!global)
        return stored;
    int result = stored;
    const TVtCode &code = global->Code();
    // IDs below this bound are no accounts, a category for example; they keep the stored currency
    // and need no search in the account list.
    if (acctId >= code.SC_AccountLow()) {
        TAccount *accounts = ::AcctList(*global);
        if (const TAcctBasicItem *account = accounts ? accounts->FindItemID(acctId) : nullptr) {
            if (!account->MultiCurr())
                result = account->CurrID();
        }
    }
    if (result < code.SC_CurrencyLow())
        result = code.SC_BASECURR();
    return result;
}
} // namespace

int TTransact::GetCurrIDA() const
{
    return SideCurrency(FAcctIDA, FCurrIDA, FGlobal ? FGlobal : VtGlobalObject());
}

int TTransact::GetCurrIDB() const
{
    return SideCurrency(FAcctIDB, FCurrIDB, FGlobal ? FGlobal : VtGlobalObject());
}

// --- rules ----------------------------------------------------------------------------------

bool TTransact::FitRules()
{
    // Every list, register and report reads dates within these bounds: a
    // record outside them could be saved but never be seen or deleted.
    if (FTranDate.DateOnly() < EmptyDate() || FTranDate.DateOnly() > MaxDate()) {
        FRulesErrorMsg = QStringLiteral("记账日期必须在1949-10-01至2999-12-31之间");
        return false;
    }
    const TVtCode &code = Global().Code();
    // Looked up before the other account rules because they read the account's currencies and the
    // types it allows.
    const TAcctBasicItem *a = FindAccount(FAcctIDA);
    if (!a) {
        FRulesErrorMsg = QStringLiteral("主账户必须存在");
        return false;
    }
    const int currA = GetCurrIDA();
    // GetCurrIDA has already replaced a code below the range by the base currency, so this refuses
    // only when the base currency itself lies below the range.
    if (currA < code.SC_CurrencyLow()) {
        FRulesErrorMsg = QStringLiteral("主账户币种必须设置");
        return false;
    }
    // For an account with one currency GetCurrIDA returns that currency, unless it lies below the
    // currency range and gave way to the base currency; that is the case refused here.
    if (!a->MultiCurr() && currA != a->CurrID()) {
        FRulesErrorMsg = QStringLiteral("币种与账户币种不匹配");
        return false;
    }
    if (!a->AllowTranType(FTranType)) {
        FRulesErrorMsg = QStringLiteral("主账户不支持此类交易");
        return false;
    }
    if (!FitOpenAccounts())
        return false;
    // The order matters: FitMoneyListTotal adds the texts with TextToMoney, which throws on one
    // that is no amount. Checked first, such a text becomes a rules message instead of an
    // exception.
    if (!FitAmountTexts(AmountList, true) || !FitMoneyListTotal())
        return false;
    const TAcctBasicItem *b = FindAccount(FAcctIDB);
    // Side B is optional. With no account there the remaining rules have nothing to check, and the
    // transaction passes.
    if (!b)
        return true;
    const int currB = GetCurrIDB();
    if (currB < code.SC_CurrencyLow()) {
        FRulesErrorMsg = QStringLiteral("对方账户币种必须设置");
        return false;
    }
    if (!b->MultiCurr() && currB != b->CurrID()) {
        FRulesErrorMsg = QStringLiteral("币种与对方账户币种不匹配");
        return false;
    }
    return true;
}

// --- the protocol -----------------------------------------------------------------------

bool TTransact::Add()
{
    // Protection and rules are tested before anything is written or drawn, so false means an
    // unchanged book, with the reason in the rules message.
    if (!VtFitTranProtect(*this, asAdd) || !FitRules())
        return false;
    FActionState = asAdd;
    // Starts a new collection of the accounts that SendBalance informs during this action;
    // accounts of an earlier action on the same object must not count.
    FNoticed.clear();
    try {
        // The types' last chance to complete their fields: the record row is written from them
        // directly afterwards.
        DoBeforeAdd();
        // The record comes before the lines because AddRecord draws the TranID, DetailID and
        // BillID that InitBill puts on each line, and fills the list of TranIDs AddBill needs for
        // the extra accounts.
        AddRecord();
        AddBill();
        // An add has no earlier state, so an empty record stands for it; Modify passes the stored
        // record here, and Delete the one it read before deleting.
        FollowClosedMarks(TTransactRec());
        FollowTradePrices(TTransactRec());
    } catch (const std::exception &e) {
        // Numbers drawn for rows that were never written are not handed out
        // again by a counter; the next draw reads what is stored.
        Global().Code().ForgetTranSerials();
        RaiseError(e, Unit(), QStringLiteral("TTransact.Add"));
    }
    return true;
}

bool TTransact::Modify()
{
    FActionState = asUpdate;
    // A record deleted since it was loaded has nothing left to rewrite:
    // writing its lines again would post money under no record, which no
    // register lists and no delete can take out.
    if (!VtTranStored(FTranID, FGlobal)) {
        FRulesErrorMsg = QStringLiteral("交易记录不存在");
        return false;
    }
    // The protection check looks at both dates, the new one in this object and the stored one, so
    // it has to run while the stored record is still unchanged.
    if (!VtFitTranProtect(*this, asUpdate) || !FitRules())
        return false;
    // What the rewrite of a multi-account transaction changes in the object.
    // A failed modify gives it back, so that saving again rewrites the stored
    // transaction instead of adding a second copy of it.
    const int oldId = FID;
    const int oldTranId = FTranID;
    const int oldDetailId = FDetailID;
    const int oldBillId = FBillID;
    const QString oldGuid = FGuidID;
    const TRecordAttr oldAttr = FRecordAttr;
    const QStringList oldIds = FIDList;
    const QStringList oldTrans = FTranList;
    const QStringList oldDetails = FDetailList;
    const QStringList oldCurrs = CurrList;
    const QStringList oldAccts = AcctList;
    const QStringList oldAmounts = AmountList;
    const int oldAcctB = FAcctIDB;
    const int oldCurrB = FCurrIDB;
    const Money oldDebitB = FDebitB;
    const Money oldCreditB = FCreditB;
    FNoticed.clear();
    try {
        LoadOldTranRecord();
        // Folding is tried first because it empties AcctList. Only if it does not apply does a
        // single record with a list become a master, which sends it into the full rewrite below.
        if (!FoldOneMoneyAccount() && FRecordAttr == raSingle && !AcctList.isEmpty())
            FRecordAttr = raMultiMaster;
        // These two kinds have no extra rows: record and detail row are updated in place and the
        // TranID stays. The other kinds go through RewriteMultiRecord, which may draw new TranIDs.
        if (FRecordAttr == raSingle || FRecordAttr == raMultiRecord) {
            UpdateRecord();
            UpdateBill();
        } else {
            RewriteMultiRecord();
        }
        FollowClosedMarks(OldTranRecord);
        FollowTradePrices(OldTranRecord);
    } catch (const std::exception &e) {
        // The fields go back before RaiseError, so whoever handles the error already sees the
        // object as it was before the rewrite.
        FID = oldId;
        FTranID = oldTranId;
        FDetailID = oldDetailId;
        FBillID = oldBillId;
        FGuidID = oldGuid;
        FRecordAttr = oldAttr;
        FIDList = oldIds;
        FTranList = oldTrans;
        FDetailList = oldDetails;
        CurrList = oldCurrs;
        AcctList = oldAccts;
        AmountList = oldAmounts;
        FAcctIDB = oldAcctB;
        FCurrIDB = oldCurrB;
        FDebitB = oldDebitB;
        FCreditB = oldCreditB;
        RaiseError(e, Unit(), QStringLiteral("TTransact.Update"));
    }
    return true;
}

namespace {
// What names a record by its TranID besides its own rows: its note,
// attachments and sync links, the household item it bought, and the advances
// a reimbursement settled. Kept when the record is rewritten or moved.
const char *const kHangingTables[] = {"TranFollowUp", "TranAttach", "SyncDetail"};

// Also used with a negative TranID on either side, to park the rows during a rewrite and to fetch
// them back. The spread rows in TranCost are not moved here: they follow their ledger line, which
// CarrySpreads sees to.
void MoveHangingRows(TGlobalObject &global, int fromTranId, int toTranId)
{
    for (const char *table : kHangingTables)
        global.ExecSql(QStringLiteral("UPDATE %1 SET TranID=:ToID WHERE TranID=:FromID").arg(QLatin1String(table)),
                       QVariantList{toTranId, fromTranId});
    global.ExecSql(QStringLiteral("UPDATE ObjeInventory SET TranRecordID=:ToID WHERE TranRecordID=:FromID"),
                   QVariantList{toTranId, fromTranId});
    // An advance keeps the TranID of the record that settled it in CParam. The test of the type is
    // needed because CParam of another type may hold the same number with another meaning.
    global.ExecSql(QStringLiteral("UPDATE TranRecord SET CParam=:ToID WHERE TranType=:Advance AND CParam=:FromID"),
                   QVariantList{toTranId, int(ttPayForRepaid), fromTranId});
}

// A record's note and attachment marks say whether it has a note or a file.
void MarkHangingRows(TGlobalObject &global, int tranId)
{
    // The marks are worked out from the rows that are there, not carried over from the old record,
    // so they are right even when rows of several old records were moved to one. The TranID is
    // passed once for each of the three placeholders.
    global.ExecSql(QStringLiteral("UPDATE TranRecord SET"
                                  " FollowUp=EXISTS(SELECT 1 FROM TranFollowUp F WHERE F.TranID=:A),"
                                  " Attached=EXISTS(SELECT 1 FROM TranAttach T WHERE T.TranID=:B) WHERE TranID=:C"),
                   QVariantList{tranId, tranId, tranId});
}

// A category line that holds a spread (an instalment purchase's schedule is
// rebuilt by the purchase itself and is not one).
struct TSpreadLine
{
    // The ID of the ledger line in TranBill, which the spread rows name in their BillID. That
    // column is not the BillID of the transaction.
    int ID = 0;
    int Category = 0;
};

// Gives the text for an IN clause: 4 and 7 become "4,7". An empty list would give an empty clause,
// so the callers test for that first.
QString TranIdList(const QList<int> &tranIds)
{
    QStringList ids;
    for (int id : tranIds)
        ids << QString::number(id);
    return ids.join(QLatin1Char(','));
}

QList<TSpreadLine> SpreadLines(TGlobalObject &global, const QList<int> &tranIds)
{
    QList<TSpreadLine> lines;
    if (tranIds.isEmpty())
        return lines;
    // AcctType 1 marks a line on a category, whose ID is then in AcctID. The order by line ID
    // makes the pairing in CarrySpreads follow the order in which the lines were written.
    auto q = global.OpenSql(QStringLiteral("SELECT B.ID,B.AcctID FROM TranBill B WHERE B.TranID IN (%1) AND B.AcctType=1"
                                           " AND EXISTS (SELECT 1 FROM TranCost C WHERE C.BillID=B.ID AND C.TranType<>:Card)"
                                           " ORDER BY B.ID")
                                .arg(TranIdList(tranIds)),
                            QVariantList{int(ttCardPeriod)});
    for (q->First(); !q->Eof(); q->Next())
        lines << TSpreadLine{NullToInt(q->Fields(0).Value()), NullToInt(q->Fields(1).Value())};
    global.CloseSql(q);
    return lines;
}

} // namespace

// Brings the spread rows of one ledger line back in step with it: they take its transaction, type,
// category, currency and detail row, and their parts are scaled until they add up to its amount. A
// line that is gone or has no spread is left alone.
void vttran::FitSpreadToLine(TGlobalObject &global, int lineId)
{
    auto line = global.OpenSql(QStringLiteral("SELECT TranID,TranType,AcctID,RelateAcct,CurrID,Debit,Credit,DetailID"
                                              " FROM TranBill WHERE ID=:ID"),
                               QVariantList{lineId});
    if (line->IsEmpty()) {
        global.CloseSql(line);
        return;
    }
    // Fields 0 to 4 and 7 of the query, in the order the update below names them. Debit and Credit
    // are left out because each spread row gets its own part.
    const QVariantList same{line->Fields(0).Value(), line->Fields(1).Value(), line->Fields(2).Value(),
                            line->Fields(3).Value(), line->Fields(4).Value(), line->Fields(7).Value()};
    const Money debit = NullToCurr(line->Fields(5).Value());
    const Money credit = NullToCurr(line->Fields(6).Value());
    global.CloseSql(line);
    // The parts go on the side the line uses, so a spread changes sides with its line. Only one
    // side of the line is filled, and the sum below is its amount.
    const bool onDebit = !debit.IsZero();
    const Money amount = debit + credit;

    QList<QPair<int, Money>> rows;
    Money sum;
    // Sorted by date, so that the part of the latest period takes up the cents left over from
    // rounding.
    auto q = global.OpenSql(QStringLiteral("SELECT ID,Debit,Credit FROM TranCost WHERE BillID=:ID AND TranType<>:Card"
                                           " ORDER BY TranDate,ID"),
                            QVariantList{lineId, int(ttCardPeriod)});
    for (q->First(); !q->Eof(); q->Next()) {
        const Money part = NullToCurr(q->Fields(1).Value()) + NullToCurr(q->Fields(2).Value());
        rows << qMakePair(NullToInt(q->Fields(0).Value()), part);
        sum += part;
    }
    global.CloseSql(q);
    if (rows.isEmpty())
        return;
    Money given;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Money part = rows.at(i).second;
        // Parts that already add up stay as they are. Otherwise each is scaled by amount / sum:
        // 30, 30 and 40 for a line changed from 100 to 50 become 15, 15 and 20. With a sum of zero
        // there is no proportion, so the amount is shared evenly. The product is formed in 128
        // bits, since two raw amounts multiplied may not fit in 64.
        if (sum != amount) {
            // The last row gets the rest instead of a rounded part. For 100 over three equal rows
            // that is 33.33, 33.33 and 33.34, so the spread adds up to the line exactly.
            if (i + 1 == rows.size())
                part = amount - given;
            else if (sum.IsZero())
                part = RoundToCents(Money::FromRaw(amount.Raw() / rows.size()));
            else
                part = RoundToCents(Money::FromRaw(VtDivRoundHalfEven(__int128(part.Raw()) * amount.Raw(), sum.Raw())));
        }
        given += part;
        QVariantList values = same;
        values << ToVariant(onDebit ? part : Money()) << ToVariant(onDebit ? Money() : part) << rows.at(i).first;
        global.ExecSql(QStringLiteral("UPDATE TranCost SET TranID=:TranID,TranType=:TranType,AcctID=:AcctID,"
                                      "RelateAcct=:RelateAcct,CurrID=:CurrID,DetailID=:DetailID,Debit=:Debit,Credit=:Credit"
                                      " WHERE ID=:ID"),
                       values);
    }
}

namespace {

// The spreads of lines an edit or a move wrote again under new IDs go to the
// lines that replace them: a line of the same category first; else, where
// exactly one spread line gave way to exactly one new category line, that
// line (a corrected category). A spread nothing replaces goes with its line.
// Then every spread of the transactions follows its line.
void CarrySpreads(TGlobalObject &global, const QList<TSpreadLine> &gone, const QList<int> &toTranIds,
                  const QList<int> &keptLines = {})
{
    // The new category lines (a line the edit kept is not one).
    QList<TSpreadLine> free;
    if (!toTranIds.isEmpty()) {
        // A line that already has rows in TranCost, an instalment schedule included, is not free:
        // moving another spread to it would mix the two.
        auto q = global.OpenSql(QStringLiteral("SELECT B.ID,B.AcctID FROM TranBill B WHERE B.TranID IN (%1) AND B.AcctType=1"
                                               " AND NOT EXISTS (SELECT 1 FROM TranCost C WHERE C.BillID=B.ID)"
                                               " ORDER BY B.ID")
                                    .arg(TranIdList(toTranIds)));
        for (q->First(); !q->Eof(); q->Next())
            if (!keptLines.contains(NullToInt(q->Fields(0).Value())))
                free << TSpreadLine{NullToInt(q->Fields(0).Value()), NullToInt(q->Fields(1).Value())};
        global.CloseSql(q);
    }
    const auto move = [&](int fromLine, int toLine) {
        global.ExecSql(QStringLiteral("UPDATE TranCost SET BillID=:ToLine WHERE BillID=:FromLine AND TranType<>:Card"),
                       QVariantList{toLine, fromLine, int(ttCardPeriod)});
    };
    QList<TSpreadLine> left;
    for (const TSpreadLine &g : gone) {
        const auto it = std::find_if(free.begin(), free.end(), [&](const TSpreadLine &l) { return l.Category == g.Category; });
        if (it == free.end()) {
            left << g;
            continue;
        }
        move(g.ID, it->ID);
        // A line that received a spread leaves the list, so two old lines of the same category go
        // to two different new ones.
        free.erase(it);
    }
    // A corrected category is one ordinary category for another; a system
    // posting taking the place of a line (a change to another type) is not.
    if (left.size() == 1 && free.size() == 1
        && NullToInt(global.SqlOneValue(QStringLiteral("SELECT InexAttr FROM InexCategory WHERE CategoryID=:C"),
                                        QVariantList{free.first().Category}))
               == 1) {
        move(left.first().ID, free.first().ID);
        left.clear();
    }
    for (const TSpreadLine &g : std::as_const(left))
        global.ExecSql(QStringLiteral("DELETE FROM TranCost WHERE BillID=:BillID AND TranType<>:Card"),
                       QVariantList{g.ID, int(ttCardPeriod)});
    // Runs after the moves and deletes and covers all lines of the transactions, since a kept line
    // may have a new amount as well.
    for (const TSpreadLine &l : SpreadLines(global, toTranIds))
        FitSpreadToLine(global, l.ID);
}
} // namespace

void TakeOverTransactRows(TGlobalObject &global, int fromTranId, int toTranId)
{
    // Parked rows use negative TranIDs and an unsaved record has 0, so only positive numbers name
    // a transaction here. Equal IDs leave nothing to take over.
    if (fromTranId == toTranId || fromTranId <= 0 || toTranId <= 0)
        return;
    MoveHangingRows(global, fromTranId, toTranId);
    MarkHangingRows(global, toTranId);
    // Both transactions must still have their ledger lines: the spreads are found through the old
    // lines and matched by category with the new ones.
    CarrySpreads(global, SpreadLines(global, {fromTranId}), {toTranId});
    // The same transaction for sync and links: every row of the new one
    // takes the old GUID.
    const QVariant guid = global.SqlOneValue(QStringLiteral("SELECT GuidID FROM TranRecord WHERE TranID=:From"),
                                             QVariantList{fromTranId});
    // An old record without a GUID leaves the new one its own. Otherwise the rows are found by the
    // new GUID, which reaches the extra rows of a multi-account transaction as well.
    if (!NullToStr(guid).isEmpty())
        global.ExecSql(QStringLiteral("UPDATE TranRecord SET GuidID=:Guid WHERE GuidID=(SELECT GuidID FROM TranRecord"
                                      " WHERE TranID=:To)"),
                       QVariantList{guid, toTranId});
}

// Two ways lead through here. If the extra accounts are the stored ones in the same order, the
// rows are updated in place. If not, the transaction is deleted and added again under new TranIDs,
// and what named the old ones is parked first and moved over afterwards.
void TTransact::RewriteMultiRecord()
{
    TGlobalObject &global = Global();
    // Kept apart because AddRecord overwrites FTranID and FGuidID, while the old values are still
    // needed to fetch the parked rows and to restore the GUID.
    const int oldTranId = FTranID;
    const QString guid = FGuidID;
    // The stored extra rows, by account, in the order they were written.
    QList<QPair<int, int>> oldSlaves; // (account, TranID)
    if (FBillID > 0) {
        auto q = global.OpenSql(QStringLiteral("SELECT TranID,AcctIDA FROM TranRecord WHERE BillID=:BillID AND RecordAttr=:Attr"
                                               " ORDER BY ID"),
                                QVariantList{FBillID, int(raMultiSlave)});
        for (q->First(); !q->Eof(); q->Next())
            oldSlaves << qMakePair(NullToInt(q->Value(QStringLiteral("AcctIDA"))), NullToInt(q->Value(QStringLiteral("TranID"))));
        global.CloseSql(q);
    }
    // The same money accounts in the same order: the rows are written again
    // where they are, so the record keeps its TranIDs and lines, and all
    // that names them.
    bool same = !oldSlaves.isEmpty() && oldSlaves.size() == AcctList.size();
    // Position counts, so stored accounts 5, 8 against 8, 5 are not the same. The account must
    // also still be found, because UpdateSlaveRows uses it without another test.
    for (qsizetype i = 0; same && i < AcctList.size(); ++i)
        same = TextToInt(AcctList.at(i)) == oldSlaves.at(i).first && FindAccount(oldSlaves.at(i).first);
    if (same) {
        // The lines first: taking them back reads the stored rows' amounts.
        UpdateSlaveRows(false);
        // Needs the currencies and TranIDs of the extra rows, which the call above has put into
        // CurrList and FTranList.
        UpdateBill();
        UpdateRecord();
        UpdateSlaveRows(true);
        return;
    }
    // What hangs on the rows steps aside (under the negative TranID no
    // record has) while the rows are deleted and written again; the spread
    // rows keep naming their old lines, whose IDs are never given again.
    QList<int> oldTranIds{oldTranId};
    for (const auto &slave : std::as_const(oldSlaves))
        if (slave.second != oldTranId)
            oldTranIds << slave.second;
    // Must be read before DeleteBill: the spreads are found through the old lines, and afterwards
    // only this list knows their categories.
    const QList<TSpreadLine> spreads = SpreadLines(global, oldTranIds);
    for (int tranId : std::as_const(oldTranIds)) {
        // A transaction with TranID 12 parks its rows under -12. DeleteRecord clears the tables by
        // TranID and would otherwise delete the follow-ups and attachments too.
        MoveHangingRows(global, tranId, -tranId);
        // TranCost is cleared by TranID as well. The rows get a valid TranID again when
        // CarrySpreads fits them to their new line, and those nothing replaces are deleted there.
        global.ExecSql(QStringLiteral("UPDATE TranCost SET TranID=:Parked WHERE TranID=:TranID AND TranType<>:Card"),
                       QVariantList{-tranId, tranId, int(ttCardPeriod)});
    }

    // The lines go before the record, since DeleteBill reads the amounts for its balance messages
    // from the record rows.
    DeleteBill();
    DeleteRecord();
    AddRecord();
    AddBill();

    // The transaction stays the same one for sync and links: its GUID.
    if (!guid.isEmpty()) {
        FGuidID = guid;
        global.ExecSql(QStringLiteral("UPDATE TranRecord SET GuidID=:GuidID WHERE TranID=:TranID"),
                       QVariantList{guid, FTranID});
        // An empty entry stands for a list entry whose account was not found; no row was written
        // for it.
        for (const QString &tranId : std::as_const(FTranList))
            if (!tranId.isEmpty())
                global.ExecSql(QStringLiteral("UPDATE TranRecord SET GuidID=:GuidID WHERE TranID=:TranID"),
                               QVariantList{guid, tranId.toInt()});
    }
    // The master's own rows come back first, as its new TranID is certain; the extra rows have to
    // be matched one by one.
    MoveHangingRows(global, -oldTranId, FTranID);
    // An extra row's links go to the new row of the same account, or to the
    // transaction itself when that account left it.
    QList<int> taken;
    for (const auto &slave : std::as_const(oldSlaves)) {
        if (slave.second == oldTranId)
            continue;
        // The transaction itself is the target unless a new row of the same account is found, so
        // nothing stays under a negative TranID.
        int target = FTranID;
        for (int i = 0; i < AcctList.size() && i < FTranList.size(); ++i) {
            const int newTranId = FTranList.at(i).toInt();
            // With the same account listed twice, the list of taken rows sends the first old row
            // to the first new one and the second to the second, and not both to the first.
            if (newTranId > 0 && TextToInt(AcctList.at(i)) == slave.first && !taken.contains(newTranId)) {
                target = newTranId;
                taken << newTranId;
                break;
            }
        }
        MoveHangingRows(global, -slave.second, target);
    }
    QList<int> newTranIds{FTranID};
    for (const QString &tranId : std::as_const(FTranList))
        if (tranId.toInt() > 0)
            newTranIds << tranId.toInt();
    // The new rows were written with the marks the object held or with none, so the marks are set
    // once all links have arrived.
    for (int tranId : std::as_const(newTranIds))
        MarkHangingRows(global, tranId);
    CarrySpreads(global, spreads, newTranIds);
}

bool TTransact::Delete()
{
    FActionState = asDelete;
    if (!VtTranStored(FTranID, FGlobal)) {
        // Nothing was deleted: a caller counting deletions must not count it.
        FRulesErrorMsg = QStringLiteral("交易记录不存在");
        return false;
    }
    if (!VtFitTranProtect(*this, asDelete))
        return false;
    FNoticed.clear();
    try {
        // Read before the deletes: the two follow-up steps at the end need the accounts and values
        // of a record that is no longer stored by then.
        TTransactRec before;
        LoadToRecord(FTranID, before, &Global());
        // DeleteBill reads the amounts of a multi-account transaction from its record rows, so it
        // has to run before DeleteRecord removes them.
        DeleteBill();
        DeleteRecord();
        FollowClosedMarks(before);
        FollowTradePrices(before);
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TTransact.Delete"));
    }
    return true;
}

// Empty here; a type overrides it to complete its fields. Add calls it after the rules have
// passed, so what it sets is not checked by them again.
void TTransact::DoBeforeAdd() {}

// The total the extra accounts must add up to. No value means that the type makes no such demand,
// and FitMoneyListTotal then accepts any list; a value of zero would be compared like any other.
std::optional<Money> TTransact::MoneyListAmount() const
{
    if (!FMoneyListType)
        return std::nullopt;
    return FDebitA + FCreditA;
}

// --- record rows ---------------------------------------------------------------------------

void TTransact::InsertRecordRow()
{
    // Writes the record from the fields as they stand, so AddRecord must have drawn the IDs and
    // settled the record attribute before. The value list follows the column list position by
    // position.
    Global().ExecSql(
        QStringLiteral("INSERT INTO TranRecord (ID,TranID,TranDate,TranType,AcctIDA,CurrIDA,DebitA,CreditA,ObjeIDA,"
                       "AcctIDB,CurrIDB,DebitB,CreditB,ObjeIDB,Quantity,Price,IParam,CParam,Fee,Amount,ValidFlag,"
                       "CheckFlag,InputWay,BookID,PlanID,WParam,LParam,DetailID,GuidID,TranIcon,FollowUp,Attached,"
                       "InBudget,BillID,RecordAttr,FITID,CreateTime,UpdateTime)"
                       " VALUES (:ID,:TranID,:TranDate,:TranType,:AcctIDA,:CurrIDA,:DebitA,:CreditA,:ObjeIDA,"
                       ":AcctIDB,:CurrIDB,:DebitB,:CreditB,:ObjeIDB,:Quantity,:Price,:IParam,:CParam,:Fee,:Amount,"
                       ":ValidFlag,:CheckFlag,:InputWay,:BookID,:PlanID,:WParam,:LParam,:DetailID,:GuidID,:TranIcon,"
                       ":FollowUp,:Attached,:InBudget,:BillID,:RecordAttr,:FITID,:CreateTime,:UpdateTime)"),
        QVariantList{FID,          FTranID,       ToVariant(FTranDate), int(FTranType), FAcctIDA,       GetCurrIDA(),
                     ToVariant(FDebitA), ToVariant(FCreditA), FObjeIDA,      FAcctIDB,       GetCurrIDB(),   ToVariant(FDebitB),
                     ToVariant(FCreditB), FObjeIDB,     ToVariant(FQuantity), ToVariant(FPrice),   ToVariant(FIParam),   FCParam,
                     ToVariant(FFee),    ToVariant(FAmount),  FValidFlag,    FCheckFlag,     FInputWay,      FBookID,
                     FPlanID,      FWParam,       FLParam,       FDetailID,      FGuidID,        FTranIcon,
                     FFollowUp,    FAttached,     FInBudget,     FBillID,        int(FRecordAttr), FFITID,
                     ToVariant(FCreateTime), ToVariant(FUpdateTime)});
    // The detail row carries both DetailID and TranID, and OpenRecord joins on both; a record
    // without this row could not be loaded again.
    Global().ExecSql(QStringLiteral("Insert into TranDetail (DetailID,TranID,TranNum,TranPlace,TranTag,TranBalance,"
                                    "CategoryID,Payee,Comment)"
                                    " Values (:DetailID,:TranID,:TranNum,:TranPlace,:TranTag,:TranBalance,:CategoryID,"
                                    ":Payee,:Comment)"),
                     QVariantList{FDetailID, FTranID, FTranNum, FTranPlace, FTranTag, ToVariant(FTranBalance), FCategoryID,
                                  FPayee, FComment});
}

namespace {
// A money account's row of a multi-account record: its currency, and the
// amount on the side the record's enter way puts it.
int SlaveCurrency(const TVtCode &code, const TAcctBasicItem &account)
{
    return account.CurrID() < code.SC_CurrencyLow() ? code.SC_BASECURR() : account.CurrID();
}

// An amount of 50 gives debit 50 and credit 0 for ewDebit, and debit 0 and credit 50 otherwise.
// The other side is always zero, which lets readers add the two.
QPair<Money, Money> SlaveSides(TEnterWay way, Money amount)
{
    return way == ewDebit ? qMakePair(amount, Money()) : qMakePair(Money(), amount);
}
} // namespace

// Writes one record row and one detail row for each extra account, each with its own ID, TranID
// and DetailID. BillID and GUID are the master's and hold the rows together; side B names the
// master's account.
void TTransact::InsertSlaveRows()
{
    TGlobalObject &global = Global();
    TVtCode &code = global.Code();
    FIDList.clear();
    FTranList.clear();
    FDetailList.clear();
    // The currencies are rebuilt with the rows, index by index with AcctList,
    // so that a changed list never posts a line in an earlier account's
    // currency; an entry that names no account keeps its place empty.
    CurrList.clear();
    const int currA = GetCurrIDA();
    for (int i = 0; i < AcctList.size(); ++i) {
        const int acctId = TextToInt(AcctList.at(i));
        const TAcctBasicItem *account = FindAccount(acctId);
        if (!account) {
            // The empty entries keep the lists aligned with AcctList, so that index i still means
            // the same account when AddBill and RewriteMultiRecord read them.
            FIDList << QString();
            FTranList << QString();
            FDetailList << QString();
            CurrList << QString();
            continue;
        }
        // Past the end of AmountList, value(i) gives empty text, which TextToMoney reads as zero,
        // so a list that is too short does not fail here.
        const auto [debit, credit] = SlaveSides(FCashEnterWay, TextToMoney(AmountList.value(i)));
        const int id = code.TranRecordNextID();
        const int tranId = code.NextTranID();
        const int detailId = code.NextDetailID();
        FIDList << QString::number(id);
        FTranList << QString::number(tranId);
        FDetailList << QString::number(detailId);
        const int currId = SlaveCurrency(code, *account);
        CurrList << QString::number(currId);
        const Money zero;
        // An extra row has a note or a file only when one is moved to it.
        global.ExecSql(
            QStringLiteral("INSERT INTO TranRecord (ID,TranID,TranDate,TranType,AcctIDA,CurrIDA,DebitA,CreditA,ObjeIDA,"
                           "AcctIDB,CurrIDB,DebitB,CreditB,ObjeIDB,Quantity,Price,IParam,CParam,Fee,Amount,ValidFlag,"
                           "CheckFlag,InputWay,BookID,PlanID,WParam,LParam,DetailID,GuidID,TranIcon,FollowUp,Attached,"
                           "InBudget,BillID,RecordAttr,FITID,CreateTime,UpdateTime)"
                           " VALUES (:ID,:TranID,:TranDate,:TranType,:AcctIDA,:CurrIDA,:DebitA,:CreditA,:ObjeIDA,"
                           ":AcctIDB,:CurrIDB,:DebitB,:CreditB,:ObjeIDB,:Quantity,:Price,:IParam,:CParam,:Fee,:Amount,"
                           ":ValidFlag,:CheckFlag,:InputWay,:BookID,:PlanID,:WParam,:LParam,:DetailID,:GuidID,:TranIcon,"
                           ":FollowUp,:Attached,:InBudget,:BillID,:RecordAttr,:FITID,:CreateTime,:UpdateTime)"),
            QVariantList{id,        tranId,     ToVariant(FTranDate), int(FTranType), acctId,    currId,     ToVariant(debit),
                         ToVariant(credit), 0,        FAcctIDA,      currA,          ToVariant(zero), ToVariant(zero),  0,
                         ToVariant(zero), ToVariant(zero),  ToVariant(zero),     0,              ToVariant(zero), ToVariant(zero),  FValidFlag,
                         FCheckFlag, FInputWay, FBookID,       FPlanID,        FWParam,   FLParam,    detailId,
                         FGuidID,   FTranIcon,  false,         false,          FInBudget, FBillID,    int(raMultiSlave),
                         FFITID,    ToVariant(FCreateTime), ToVariant(FUpdateTime)});
        // The detail row repeats number, place, tag, payee and comment but has category 0: the
        // category is stored with the master alone.
        global.ExecSql(QStringLiteral("Insert into TranDetail (DetailID,TranID,TranNum,TranPlace,TranTag,TranBalance,"
                                      "CategoryID,Payee,Comment)"
                                      " Values (:DetailID,:TranID,:TranNum,:TranPlace,:TranTag,:TranBalance,:CategoryID,"
                                      ":Payee,:Comment)"),
                       QVariantList{detailId, tranId, FTranNum, FTranPlace, FTranTag, ToVariant(FTranBalance), 0, FPayee,
                                    FComment});
    }
}

void TTransact::UpdateSlaveRows(bool write)
{
    // The extra rows in the order they were written, one per money account
    // (the caller checked that the accounts are those stored): their IDs and
    // currencies for the lines, then, with write, the rows themselves.
    TGlobalObject &global = Global();
    TVtCode &code = global.Code();
    FIDList.clear();
    FTranList.clear();
    FDetailList.clear();
    CurrList.clear();
    // The same query order by which RewriteMultiRecord compared the accounts, so row i belongs to
    // AcctList entry i.
    auto q = global.OpenSql(QStringLiteral("SELECT ID,TranID,DetailID FROM TranRecord WHERE BillID=:BillID AND RecordAttr=:Attr"
                                           " ORDER BY ID"),
                            QVariantList{FBillID, int(raMultiSlave)});
    for (q->First(); !q->Eof(); q->Next()) {
        FIDList << QString::number(NullToInt(q->Fields(0).Value()));
        FTranList << QString::number(NullToInt(q->Fields(1).Value()));
        FDetailList << QString::number(NullToInt(q->Fields(2).Value()));
    }
    global.CloseSql(q);
    const int currA = GetCurrIDA();
    for (int i = 0; i < AcctList.size() && i < FTranList.size(); ++i) {
        const TAcctBasicItem *account = FindAccount(TextToInt(AcctList.at(i)));
        const auto [debit, credit] = SlaveSides(FCashEnterWay, TextToMoney(AmountList.value(i)));
        const int currId = SlaveCurrency(code, *account);
        CurrList << QString::number(currId);
        // The first pass stops here: it fills the lists AddBill works from and leaves the stored
        // amounts alone, as DeleteBill still reads them.
        if (!write)
            continue;
        const int tranId = FTranList.at(i).toInt();
        // The account, IDs, GUID and creation time are not in the statement, because the row stays
        // the row of the same account.
        global.ExecSql(QStringLiteral("UPDATE TranRecord SET TranDate=:TranDate,TranType=:TranType,CurrIDA=:CurrIDA,"
                                      "DebitA=:DebitA,CreditA=:CreditA,AcctIDB=:AcctIDB,CurrIDB=:CurrIDB,ValidFlag=:ValidFlag,"
                                      "CheckFlag=:CheckFlag,InputWay=:InputWay,BookID=:BookID,PlanID=:PlanID,WParam=:WParam,"
                                      "LParam=:LParam,InBudget=:InBudget,UpdateTime=:UpdateTime WHERE TranID=:TranID"),
                       QVariantList{ToVariant(FTranDate), int(FTranType), currId, ToVariant(debit), ToVariant(credit), FAcctIDA,
                                    currA, FValidFlag, FCheckFlag, FInputWay, FBookID, FPlanID, FWParam, FLParam, FInBudget,
                                    ToVariant(FUpdateTime), tranId});
        global.ExecSql(QStringLiteral("UPDATE TranDetail SET TranNum=:TranNum,TranPlace=:TranPlace,TranTag=:TranTag,"
                                      "TranBalance=:TranBalance,Payee=:Payee,Comment=:Comment WHERE DetailID=:DetailID"),
                       QVariantList{FTranNum, FTranPlace, FTranTag, ToVariant(FTranBalance), FPayee, FComment,
                                    FDetailList.at(i).toInt()});
    }
}

bool TTransact::FoldOneMoneyAccount()
{
    // A record stored with its money account on side B (one account, no
    // extra rows) stays so when a dialog hands that account over as a list
    // of one: its TranID and lines are kept.
    // Only the entries made to carry a money list (their type is a
    // multi-account one) keep their money on side B.
    if (OldTranRecord.RecordAttr != raSingle || !IsAccount(OldTranRecord.AcctIDB) || AcctList.size() != 1)
        return false;
    // A new transaction of the same type is built only to ask whether that type starts as a
    // multi-account one; it is never saved.
    const std::unique_ptr<TTransact> fresh = CreateTransact(FTranType, &Global());
    if (!fresh || fresh->RecordAttr() != raMultiMaster)
        return false;
    const TAcctBasicItem *account = FindAccount(TextToInt(AcctList.first()));
    if (!account || !account->IsCapitalAccount())
        return false;
    FAcctIDB = account->ID();
    // A currency handed over with the list wins; without one the account's own is used, or the
    // base currency if that is not set.
    FCurrIDB = TextToInt(CurrList.value(0)) > 0 ? TextToInt(CurrList.value(0)) : SlaveCurrency(Global().Code(), *account);
    std::tie(FDebitB, FCreditB) = SlaveSides(FCashEnterWay, TextToMoney(AmountList.value(0)));
    // The lists must be empty afterwards: the amount now stands on side B, and a list left behind
    // would be taken for extra accounts.
    AcctList.clear();
    AmountList.clear();
    CurrList.clear();
    FRecordAttr = raSingle;
    return true;
}

namespace {
// A counter and not a flag, so that the end of an inner scope does not switch off the outer one.
int gKeepImportGuid = 0;
QSet<int> gAdmittedClosed;
}

// The argument is first parked in the member and then swapped with the global set: afterwards the
// global set holds the new accounts and the member those of the outer scope. An inner scope
// replaces the outer set and does not add to it.
TKeepImportGuid::TKeepImportGuid(QSet<int> closedWithHistory) : FPreviousAdmitted(std::move(closedWithHistory))
{
    ++gKeepImportGuid;
    std::swap(FPreviousAdmitted, gAdmittedClosed);
}
// Gives the outer scope its set back. Scopes must therefore end in the reverse order of their
// start, as local objects do.
TKeepImportGuid::~TKeepImportGuid()
{
    --gKeepImportGuid;
    gAdmittedClosed = std::move(FPreviousAdmitted);
}
bool TKeepImportGuid::Active() { return gKeepImportGuid > 0; }
bool TKeepImportGuid::AdmitsClosed(int acctId) { return Active() && gAdmittedClosed.contains(acctId); }

void TTransact::AddRecord()
{
    try {
        TVtCode &code = Global().Code();
        FID = code.TranRecordNextID();
        FTranID = code.NextTranID();
        FDetailID = code.NextDetailID();
        // A GUID already in the object is kept only during an import, when it is not blank and no
        // stored record has it. Otherwise a copy of a stored record, which carries its GUID along,
        // would be saved under the same one.
        if (!TKeepImportGuid::Active() || VtTrim(FGuidID).isEmpty()
            || NullToInt(Global().SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE GuidID=:G"),
                                              QVariantList{FGuidID})) > 0)
            FGuidID = TVtCode::NewGUID();
        FBillID = code.NextBillID();
        // Settled before the insert, because the row stores the attribute: a master without extra
        // accounts would otherwise be read as one and searched for extra rows.
        if (FRecordAttr == raMultiMaster && AcctList.isEmpty())
            FRecordAttr = raSingle;
        InsertRecordRow();
        if (IsMultiAccount())
            InsertSlaveRows();
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TTransact.AddRecord"));
    }
}

// Updates the record row by TranID and the main detail row by DetailID. The FollowUp and Attached
// marks, the GUID, the BillID and the record attribute are not written, so a mark set since the
// object was loaded is not undone.
void TTransact::UpdateRecord()
{
    try {
        TGlobalObject &global = Global();
        global.ExecSql(
            QStringLiteral("UPDATE TranRecord SET TranDate=:TranDate,TranType=:TranType,AcctIDA=:AcctIDA,CurrIDA=:CurrIDA,"
                           "DebitA=:DebitA,CreditA=:CreditA,ObjeIDA=:ObjeIDA,AcctIDB=:AcctIDB,CurrIDB=:CurrIDB,"
                           "DebitB=:DebitB,CreditB=:CreditB,ObjeIDB=:ObjeIDB,Quantity=:Quantity,Price=:Price,"
                           "IParam=:IParam,CParam=:CParam,Fee=:Fee,Amount=:Amount,ValidFlag=:ValidFlag,"
                           "CheckFlag=:CheckFlag,InputWay=:InputWay,BookID=:BookID,PlanID=:PlanID,WParam=:WParam,"
                           "LParam=:LParam,CreateTime=:CreateTime,UpdateTime=:UpdateTime WHERE TranID=:TranID"),
            QVariantList{ToVariant(FTranDate), int(FTranType), FAcctIDA,     GetCurrIDA(),   ToVariant(FDebitA), ToVariant(FCreditA),
                         FObjeIDA,      FAcctIDB,       GetCurrIDB(), ToVariant(FDebitB),   ToVariant(FCreditB), FObjeIDB,
                         ToVariant(FQuantity), ToVariant(FPrice),   ToVariant(FIParam), FCParam,        ToVariant(FFee),    ToVariant(FAmount),
                         FValidFlag,    FCheckFlag,     FInputWay,    FBookID,        FPlanID,      FWParam,
                         FLParam,       ToVariant(FCreateTime), ToVariant(FUpdateTime), FTranID});
        global.ExecSql(QStringLiteral("UPDATE TranDetail SET TranNum=:TranNum,TranPlace=:TranPlace,TranTag=:TranTag,"
                                      "TranBalance=:TranBalance,CategoryID=:CategoryID,"
                                      "Payee=:Payee,Comment=:Comment WHERE DetailID=:DetailID"),
                       QVariantList{FTranNum, FTranPlace, FTranTag, ToVariant(FTranBalance), FCategoryID, FPayee, FComment,
                                    FDetailID});
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TTransact.UpdateRecord"));
    }
}

void TTransact::DeleteRecord()
{
    TGlobalObject &global = Global();
    // A multi-account transaction goes by its BillID; a record without one
    // (BillID 0) is only ever its own row, never every row that lacks one.
    if (IsMultiAccount() && FBillID > 0) {
        try {
            // The TranIDs are collected and the query closed before the first delete, so the rows
            // are not removed from under the query that lists them.
            QList<int> tranIds;
            auto q = global.OpenSql(QStringLiteral("SELECT * FROM TranRecord WHERE BillID=:BillID"), QVariantList{FBillID});
            for (q->First(); !q->Eof(); q->Next())
                tranIds << NullToInt(q->Value(QStringLiteral("TranID")));
            global.CloseSql(q);
            for (int tranId : tranIds) {
                DeleteRecordRows(global, tranId);
                FreeInventoryItem(global, tranId);
            }
        } catch (const std::exception &e) {
            RaiseError(e, Unit(), QStringLiteral("TMultiCashTransact.DeleteRecord"));
        }
        return;
    }
    try {
        DeleteRecordRows(global, FTranID);
        FreeInventoryItem(global, FTranID);
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TTransact.DeleteRecord"));
    }
}

// --- ledger lines ----------------------------------------------------------------------------

void TTransact::InitBill()
{
    // The book is set before InitField, which takes the base currency from it. Account, currency,
    // sides and flags are left to the caller.
    Bill.SetGlobal(&Global());
    Bill.InitField();
    Bill.SetTranID(FTranID);
    Bill.SetTranDate(FTranDate);
    Bill.SetTranType(FTranType);
    Bill.SetDetailID(FDetailID);
    Bill.SetBillID(FBillID);
}

Money TTransact::TextToMoney(const QString &text)
{
    // An empty entry is no amount; any other text must read as one exactly:
    // the rules refuse the rest before anything is posted.
    if (text.trimmed().isEmpty())
        return Money();
    QString error;
    if (const auto amount = VtAmountFromText(text, &error))
        return *amount;
    throw EVtError(error);
}

bool TTransact::FitAmountTexts(const QStringList &texts, bool allowEmpty)
{
    // Stops at the first text that cannot be read, so the message speaks of that one. Empty
    // entries pass only where the caller allows them.
    for (const QString &text : texts) {
        if (allowEmpty && text.trimmed().isEmpty())
            continue;
        QString error;
        if (!VtAmountFromText(text, &error)) {
            FRulesErrorMsg = error;
            return false;
        }
    }
    return true;
}

bool TTransact::FitMoneyListTotal()
{
    // A list stands for money lines only on a master, or on a single record
    // that Modify turns into one.
    if (FRecordAttr != raMultiMaster && FRecordAttr != raSingle)
        return true;
    Money lines;
    // Set when an entry names an account. Entries that name none are skipped here as in AddBill,
    // so the total covers the lines that will be posted; a list without accounts posts nothing and
    // is not compared.
    bool posted = false;
    for (int i = 0; i < AcctList.size(); ++i) {
        if (!IsAccount(TextToInt(AcctList.at(i))))
            continue;
        posted = true;
        lines += TextToMoney(AmountList.value(i));
    }
    const std::optional<Money> amount = posted ? MoneyListAmount() : std::nullopt;
    // For an amount of 50, entries of 30 and 20 pass. 30 and 15 are refused, and the message shows
    // both figures, 45 and 50.
    if (!amount || lines == *amount)
        return true;
    FRulesErrorMsg = QStringLiteral("资金账户金额合计（%1）与交易金额（%2）不符")
                         .arg(VtFormatMoney(lines), VtFormatMoney(*amount));
    return false;
}

// Blank entries count as zero. A text that is no amount throws in TextToMoney, so FitRules has to
// have passed before this is called.
Money TTransact::GetMultiAmount() const
{
    Money total;
    for (const QString &text : AmountList)
        total += TextToMoney(text);
    return total;
}

// Tells the book that a money movement on an account was added or taken back. Object, quantity and
// amount stay empty because this message concerns money only. The amounts are passed as booked,
// and the action says in which direction they count.
void TTransact::SendBalance(int acctId, const TDateTime &tranDate, TTranType tranType, int currId, Money debit,
                            Money credit, TActionState action) const
{
    TBalanceMsg msg;
    msg.TranDate = tranDate;
    msg.TranType = tranType;
    msg.CurrID = currId;
    msg.Debit = debit;
    msg.Credit = credit;
    msg.ObjeID = 0;
    msg.Quantity = Money();
    msg.Amount = Money();
    msg.Action = action;
    FNoticed.insert(acctId);
    Global().ChangeBalance(acctId, msg);
}

// Takes category, currency and amount from the line in Bill, so it has to follow directly on its
// posting, before InitBill clears it for the next one.
void TTransact::SendInexAlert() const
{
    TAlertMsg msg;
    msg.TranDate = FTranDate;
    msg.AlertType = alInex;
    msg.ObjecID = Bill.AcctID();
    msg.CurrID = Bill.CurrID();
    msg.Amount = Bill.Debit() + Bill.Credit();
    Global().HandleAlert(msg);
}

// Posts the category line of types that have a fixed system category. The amount is that of the
// money account opposite, or the total of the extra accounts on a master; if no side fits, nothing
// is posted.
void TTransact::AddSysCategoryBill()
{
    if (FSystemCategory == 0)
        return; // no type posts to code 0: no lookup needed
    int categoryType = 0;
    // Also fills categoryType, which decides the side of the line further down. An ID below the
    // category range means there is no category to post to.
    const int categoryId = Global().Code().InexSysID(FSystemCategory, categoryType);
    if (categoryId < Global().Code().SC_InExLow())
        return;
    const bool single = FRecordAttr == raSingle || FRecordAttr == raMultiRecord;
    bool found = false;
    int relate = 0;
    int currId = 0;
    Money amount;
    if (IsAccount(FAcctIDA)) {
        // On a single record the money side gives the amount: with an account on side A and a
        // capital account on side B, currency and amount come from B. Example: DebitB 0 and
        // CreditB 80 give 80.
        if (single && IsCapitalAccount(FAcctIDB)) {
            found = true;
            relate = FAcctIDB;
            currId = GetCurrIDB();
            amount = FDebitB + FCreditB;
        } else if (FRecordAttr == raMultiMaster) {
            found = true;
            relate = FAcctIDA;
            currId = GetCurrIDA();
            amount = GetMultiAmount();
        }
    }
    // The mirror case, tried only when side A gave no result, so a record that fits both ways is
    // posted once and by side B's money.
    if (!found && IsAccount(FAcctIDB)) {
        if (single && IsCapitalAccount(FAcctIDA)) {
            found = true;
            relate = FAcctIDA;
            currId = GetCurrIDA();
            amount = FDebitA + FCreditA;
        } else if (FRecordAttr == raMultiMaster) {
            found = true;
            relate = FAcctIDB;
            currId = GetCurrIDB();
            amount = GetMultiAmount();
        }
    }
    if (!found)
        return;
    InitBill();
    Bill.SetAcctID(categoryId);
    Bill.SetRelateAcct(relate);
    Bill.SetCurrID(currId);
    // A category type other than 0 goes on the debit side and type 0 on the credit side; an amount
    // of 80 with type 0 becomes a credit of 80.
    if (categoryType != 0)
        Bill.SetDebit(amount);
    else
        Bill.SetCredit(amount);
    Bill.SetCashFlow(true);
    Bill.SetGainLoss(false);
    Bill.SetAcctType(1);
    Bill.Add();
    SendInexAlert();
}

void TTransact::AddBill()
{
    // The category line belongs to any record of such a type, so it is posted before the test that
    // ends the method for records without extra accounts.
    AddSysCategoryBill();
    if (!IsMultiAccount() || AcctList.isEmpty())
        return;
    for (int i = 0; i < AcctList.size(); ++i) {
        const int acctId = TextToInt(AcctList.at(i));
        if (!IsAccount(acctId))
            continue;
        const Money amount = TextToMoney(AmountList.value(i));
        // Bill is shared by all lines of the transaction and has to be reset for each; otherwise
        // the side filled last would stay filled.
        InitBill();
        // Overwrites the master's TranID set by InitBill: the line belongs to the extra account's
        // own record row. BillID stays common, which is how DeleteBill finds all lines.
        Bill.SetTranID(TextToInt(FTranList.value(i)));
        Bill.SetAcctID(acctId);
        Bill.SetRelateAcct(FAcctIDA);
        Bill.SetCurrID(TextToInt(CurrList.value(i)));
        if (FCashEnterWay == ewDebit)
            Bill.SetDebit(amount);
        else
            Bill.SetCredit(amount);
        Bill.SetCashFlow(true);
        Bill.SetGainLoss(false);
        Bill.SetAcctType(0);
        Bill.Add();
        // Sent after the line is written, with the amounts taken from Bill, so the message matches
        // what was posted.
        SendBalance(acctId, FTranDate, FTranType, Bill.CurrID(), Bill.Debit(), Bill.Credit(), asAdd);
    }
}

// Removes the lines by TranID first and then, for a multi-account transaction, by the BillID
// shared with the extra rows. The amounts to take back are read from the record rows, which must
// therefore still hold their old values.
void TTransact::DeleteBill()
{
    InitBill();
    Bill.Delete();
    if (!IsMultiAccount() || FBillID <= 0)
        return;
    TGlobalObject &global = Global();
    struct Row
    {
        int AcctID;
        int CurrID;
        Money Debit;
        Money Credit;
    };
    // Copied out of the query first, so that the query is closed before the balance messages go
    // out.
    QList<Row> rows;
    auto q = global.OpenSql(QStringLiteral("SELECT * FROM TranRecord WHERE BillID=:BillID"), QVariantList{FBillID});
    for (q->First(); !q->Eof(); q->Next())
        rows.append({NullToInt(q->Value(QStringLiteral("AcctIDA"))), NullToInt(q->Value(QStringLiteral("CurrIDA"))),
                     NullToCurr(q->Value(QStringLiteral("DebitA"))), NullToCurr(q->Value(QStringLiteral("CreditA")))});
    global.CloseSql(q);
    for (const Row &row : rows)
        SendBalance(row.AcctID, FTranDate, FTranType, row.CurrID, row.Debit, row.Credit, asDelete);
    // The test BillID>0 keeps lines without a BillID out of reach; they would otherwise all match
    // one another.
    global.ExecSql(QStringLiteral("DELETE FROM TranBill WHERE BillID>0 AND BillID=:BillID"), QVariantList{FBillID});
}

void TTransact::UpdateBill()
{
    // The lines are written again, but a line that is still there keeps its
    // ID: the lots a sell took (ObjeCost) and the spread of an income or
    // expense (TranCost) name lines by ID.
    TGlobalObject &global = Global();
    // A record without a BillID is treated as its own row alone, as in DeleteRecord.
    const bool multi = IsMultiAccount() && FBillID > 0;
    QList<TKeptLine> stored;
    auto q = global.OpenSql(QStringLiteral("SELECT ID,TranID,AcctID,AcctType,ObjeID,DetailID,Quantity,SoldQuantity FROM TranBill"
                                           " WHERE TranID=:TranID%1 ORDER BY ID")
                                .arg(multi ? QStringLiteral(" OR (BillID>0 AND BillID=:BillID)") : QString()),
                            multi ? QVariantList{FTranID, FBillID} : QVariantList{FTranID});
    for (q->First(); !q->Eof(); q->Next()) {
        TKeptLine l;
        l.ID = NullToInt(q->Fields(0).Value());
        l.TranID = NullToInt(q->Fields(1).Value());
        l.AcctID = NullToInt(q->Fields(2).Value());
        l.AcctType = NullToInt(q->Fields(3).Value());
        l.ObjeID = NullToInt(q->Fields(4).Value());
        l.DetailID = NullToInt(q->Fields(5).Value());
        // The same test TakeKeptLine applies to the new line. The two have to stay alike, or a lot
        // would not find its old ID and the sells that name it would lose it.
        l.Lot = NullToCurr(q->Fields(6).Value()) > Money();
        l.Sold = l.Lot ? NullToCurr(q->Fields(7).Value()) : Money();
        stored.append(l);
    }
    global.CloseSql(q);

    // The transactions whose lines are concerned. The record's own TranID is added even if it had
    // no line so far, because the edit may give it the first one.
    QList<int> tranIds;
    for (const TKeptLine &l : std::as_const(stored))
        if (!tranIds.contains(l.TranID))
            tranIds << l.TranID;
    if (!tranIds.contains(FTranID))
        tranIds << FTranID;
    // Read while the old lines still exist, since the categories of lines that disappear cannot be
    // found later.
    const QList<TSpreadLine> spreads = SpreadLines(global, tranIds);
    // Has to be in place around both calls below: DeleteBill removes the lines, and AddBill claims
    // their IDs from this offer.
    TKeptLinesScope scope(global, stored);
    DeleteBill();
    AddBill();
    // The spread of a line the edit replaced follows the new line; a kept
    // line's spread follows its amount.
    QList<TSpreadLine> gone;
    for (const TKeptLine &l : scope.Unclaimed())
        for (const TSpreadLine &spread : spreads)
            if (spread.ID == l.ID)
                gone << spread;
    // Lines that kept their ID are passed along so that CarrySpreads does not take one without a
    // spread for a new line and hang a foreign spread on it.
    QList<int> storedIds;
    for (const TKeptLine &l : std::as_const(stored))
        storedIds << l.ID;
    CarrySpreads(global, gone, tranIds, storedIds);
}

// --- date protection -------------------------------------------------------------------

bool VtTranStored(int tranId, TGlobalObject *global)
{
    // 0 is an unsaved record and a negative TranID is used for parked rows, so neither is looked
    // up.
    return tranId > 0
           && !VtRequireGlobal(global)
                   .SqlOneValue(QStringLiteral("SELECT TranID FROM TranRecord WHERE TranID=:AID"), QVariantList{tranId})
                   .isNull();
}

bool VtTranProtected(int tranId, TGlobalObject *global)
{
    // With the protection off there is no query at all, which keeps this cheap for callers that
    // ask for each record.
    if (!VtTranProtectOn() || tranId <= 0)
        return false;
    const QVariant stored = VtRequireGlobal(global).SqlOneValue(
        QStringLiteral("SELECT TranDate FROM TranRecord WHERE TranID=:AID"), QVariantList{tranId});
    // A TranID that is not stored counts as not protected; Modify and Delete have refused that
    // case before they get here.
    return !stored.isNull() && VtTranDateProtected(NullToDateTime(stored));
}

bool VtFitTranProtect(TTransact &tran, TActionState action)
{
    // Leaves an earlier rules message in place when it passes; only a refusal writes one.
    if (!VtTranProtectOn())
        return true;
    // What is stored counts too: a protected record may neither be moved
    // out of the protected period nor deleted.
    const bool refused = (action != asDelete && VtTranDateProtected(tran.TranDate()))
                         || (action != asAdd && VtTranProtected(tran.TranID(), &tran.Global()));
    if (refused)
        tran.SetRulesErrorMsg(VtTranProtectMessage());
    return !refused;
}
