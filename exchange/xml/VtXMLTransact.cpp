// Transactions in the book-exchange XML.
//
// Export: every record dated from FromDate through EndDate (both whole days)
// whose first account is listed (all of them when no account is), in date
// order, since lots, loan instalment numbers and card periods of the
// receiving book depend on the order the records arrive in. The extra rows of
// a multi-account transaction are children of their master, never elements
// of their own. Accounts, currencies, categories and objects travel by name
// (securities and funds by code) and are registered for the inner sections.
//
// Import: each record goes through its class's Add or Modify, so the ledger
// lines are posted by the same rules as when typed in. A record whose GUID
// the book holds follows the driver's DuplicateWay (0 left, 1 replaced when
// the file's is not older, 2 added again under a new GUID); an added record
// keeps the file's GUID when the book has none with it, so a second import of
// the same file meets the duplicate rule instead of doubling every balance.
// A record the rules refuse is left out and listed with its reason in the
// driver's Refusals; any other error ends the run, which then keeps nothing.
//
// Lots picked by hand. A sell costed by hand-picked lots (CParam 5) carries
// them as "SoldLot" children, each naming the lot's record by GUID and the
// quantity taken; readers that do not know them pass over them, since a
// sell has no other children. On import the lots are taken as the sell
// dialog takes them; a sell whose file names no lots (files of older
// writers) or lots this book does not hold is costed by FIFO instead, keeps
// cost + gain as the file has them, and the run's notes say so. The sell
// never arrives costed by picks it does not have.
//
// What hangs on a record outside its row (note, attachments, sync links,
// the household item it bought, its plan) does not travel: a record added
// here has no note or attachment mark and is no plan's occurrence; one
// replaced keeps the book's.
#include "VtXMLKinds.h"

#include "VtAccount.h"
#include "VtBookRead.h"
#include "VtGlobal.h"
#include "VtSettings.h"
#include "VtTranObject.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"
#include "VtTranProtect.h"
#include "VtTransactImport.h"
#include "VtTransactInvest.h"
#include "VtXML.h"

#include <QHash>
#include <QSet>
#include <chrono>
#include <optional>
#include <thread>

namespace {

const QString kUnit = QStringLiteral("VtXML");
// The cost method of a sell whose lots were picked by hand.
constexpr int kHandPicked = 5;
// The element of one lot a sell picked.
const char *const kSoldLot = "SoldLot";
// The element of a warrant exercise's exercise leg, under its warrant leg.
const char *const kExercise = "Exercise";

QString A(const char *name)
{
    return QString::fromLatin1(name);
}

// The side-specific attribute names ("AcctIDA", "AcctIDB").
QString S(const char *name, QChar side)
{
    return QString::fromLatin1(name) + side;
}

class TTransactXMLKind : public TTransactXML
{
public:
    bool IsBuilt() const override { return true; }

    // The records of the export's date window.
    QVariantList Window() const
    {
        const TObjectXML &driver = *ObjectXML();
        return {int(raMultiSlave), ToVariant(driver.FromDate().DateOnly().AddDays(-1)),
                ToVariant(driver.EndDate().DateOnly().AddDays(1))};
    }
    static QString Where()
    {
        return QStringLiteral(" WHERE a.RecordAttr<>:RAttr AND a.TranDate>:FromDate AND a.TranDate<:EndDate");
    }

    // The records are most of a book: the progress follows them. Counting a
    // million takes seconds, so the count is read beside the window while
    // the bar stands busy and 取消 answers; the window's own connection
    // counts only where no read beside it could (a book without a file, a
    // read that let go of the file for a writer).
    qint64 ExportRows() override
    {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM TranRecord a") + Where();
        FRows = CountBeside(sql);
        if (FRows < 0)
            FRows = Global().SqlOneValue(sql, Window()).toLongLong();
        return FRows;
    }

    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TGlobalObject &global = Global();
        TObjectXML &driver = *ObjectXML();
        TVtXmlNode *list = AddList(doc, rootName);
        const int acctLow = global.Code().SC_AccountLow();
        const int currLow = global.Code().SC_CurrencyLow();
        const int inexLow = global.Code().SC_InExLow();
        const TIntegerList &accounts = driver.AcctList();
        const QVariantList window = Window();
        const QString where = Where();
        // The count first, so the progress moves while the records are read.
        const qint64 total = FRows >= 0 ? FRows : ExportRows();
        FRows = -1;
        qint64 read = 0;
        // A warrant exercise travels as one record: its warrant leg with the
        // exercise leg as a child, never the exercise leg alone.
        QHash<int, int> exerciseOf;
        QSet<int> exerciseLegs;
        auto links = global.OpenSql(QStringLiteral("SELECT RightID,RightObjeID FROM TranRight"));
        for (links->First(); !links->Eof(); links->Next()) {
            exerciseOf.insert(NullToInt(links->Fields(0).Value()), NullToInt(links->Fields(1).Value()));
            exerciseLegs.insert(NullToInt(links->Fields(1).Value()));
        }
        global.CloseSql(links);
        // Read row by row as the file is written: a book of any size takes
        // the room of one record.
        global.UniDB()->ForEachRow(
            QStringLiteral("SELECT a.*,b.trannum,b.tranplace,b.TranTag,b.TranBalance,b.categoryid,b.Payee,b.comment"
                           " FROM TranRecord a LEFT JOIN TranDetail b ON a.DetailID=b.DetailID")
                + where + QStringLiteral(" ORDER BY a.TranDate,a.TranID"),
            window, [&](TVtQuery &q) {
                if (++read % 1000 == 0)
                    KindProgress(total, read);
                const int acctIdA = NullToInt(q.Value(A("AcctIDA")));
                if (accounts.Count() > 0 && accounts.IndexOf(acctIdA) < 0)
                    return;
                const int tranId = NullToInt(q.Value(A("TranID")));
                if (exerciseLegs.contains(tranId))
                    return;
                TVtXmlNode *n = list->AddChild(ObjectName());
                WriteRecord(q, n, acctLow, inexLow);
                WriteChildren(q, n, inexLow);
                if (exerciseOf.contains(tranId))
                    WriteExercise(n->AddChild(A(kExercise)), exerciseOf.value(tranId), acctLow, inexLow);
                for (const char *side : {"A", "B"}) {
                    const int curr = NullToInt(q.Value(S("CurrID", QLatin1Char(*side))));
                    const int acct = NullToInt(q.Value(S("AcctID", QLatin1Char(*side))));
                    if (curr >= currLow)
                        driver.AddInnerObject(curr, itCurrency);
                    if (acct >= acctLow)
                        driver.AddInnerObject(acct, itAccount);
                }
                PumpEvents();
            });
    }

    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        const TVtXmlNode *list = FindList(doc, rootName);
        FAddedByFileID.clear();
        FRepaidAdvances.clear();
        FWrittenByGuid.clear();
        FPicked.clear();
        FComputed.clear();
        // Accounts the file itself holds closed come with the history they
        // held; an account closed in this book takes no new record.
        FClosedInFile.clear();
        for (const QString &section : {QStringLiteral("AccountList"), QStringLiteral("InnerAccount")})
            if (const TVtXmlNode *accounts = FindList(doc, section))
                for (int i = 0; i < accounts->ChildCount(); ++i)
                    if (const TVtXmlNode *a = accounts->Child(i); GetAttrBool(a, A("WriteOff")))
                        FClosedInFile.insert({GetAttrStr(a, A("Name")), GetAttrInt(a, A("AcctType"))});
        if (list)
            ReadBookPicks();
        for (int i = 0; list && i < list->ChildCount(); ++i) {
            if (!CanContinueImport() || !ObjectXML()->CanContinueImport())
                return;
            NodeToRecord(list->Child(i));
            PumpEvents();
        }
        MapSettledAdvances();
        KeepPickedLots();
        NoteComputedSells();
        FBookPicks.clear();
    }

private:
    qint64 FRows = -1; // counted for the progress, not yet written

    // -1 when the count could not be read beside the window. The events are
    // let through at least once before the count is taken, so a cancel
    // pressed at once ends the export here (the read stops with it).
    qint64 CountBeside(const QString &sql)
    {
        const QString file = Global().UniDB()->FileName();
        if (file.isEmpty())
            return -1;
        KindProgress(0, 0); // not counted yet: the bar stands busy
        TVtBookRead read(file, VtBookKey(), sql, Window(), {});
        do {
            PumpEvents();
            if (read.End() == TVtBookRead::TEnd::Running)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (read.End() == TVtBookRead::TEnd::Running);
        read.Wait();
        if (read.End() != TVtBookRead::TEnd::Read)
            return -1;
        const TVtQueryPtr rows = read.TakeRows();
        rows->First();
        return rows->Eof() ? -1 : rows->Fields(0).Value().toLongLong();
    }

    void WriteRecord(TVtQuery &q, TVtXmlNode *n, int acctLow, int inexLow)
    {
        TGlobalObject &g = Global();
        TAccount *accounts = ::AcctList(g);
        auto str = [&](const char *c) { return NullToStr(q.Value(A(c))); };
        auto cur = [&](const char *c) { return NullToCurr(q.Value(A(c))); };
        auto num = [&](const char *c) { return NullToInt(q.Value(A(c))); };
        SetAttrInt(n, A("TranID"), num("TranID"));
        SetAttrStr(n, A("GuidID"), str("GuidID"));
        SetAttrDate(n, A("TranDate"), NullToDateTime(q.Value(A("TranDate"))));
        SetAttrInt(n, A("TranType"), num("TranType"));
        for (const QChar side : {QLatin1Char('A'), QLatin1Char('B')}) {
            const int acct = NullToInt(q.Value(S("AcctID", side)));
            // An object stands on a side of its own account or of none: a
            // warrant's target, a fund conversion's target fund.
            const int obje = NullToInt(q.Value(S("ObjeID", side)));
            if (acct < acctLow) {
                if (obje > 0)
                    WriteObjectRef(n, S("ObjeID", side), obje);
                continue;
            }
            SetAttrStr(n, S("AcctID", side), accounts->GetNameByID(acct));
            // The kind beside the name (older readers pass over it): one
            // name may be two accounts of different kinds.
            SetAttrInt(n, S("AcctID", side) + QStringLiteral("Type"), accounts->GetAcctType(acct));
            SetAttrStr(n, S("CurrID", side), g.CurrencyList()->GetNameByID(NullToInt(q.Value(S("CurrID", side)))));
            SetAttrCurr(n, S("Debit", side), NullToCurr(q.Value(S("Debit", side))));
            SetAttrCurr(n, S("Credit", side), NullToCurr(q.Value(S("Credit", side))));
            if (obje > 0)
                WriteObjectRef(n, S("ObjeID", side), obje);
        }
        SetAttrCurr(n, A("Quantity"), cur("Quantity"));
        SetAttrCurr(n, A("Price"), cur("Price"));
        SetAttrCurr(n, A("IParam"), cur("IParam"));
        SetAttrInt(n, A("CParam"), num("CParam"));
        SetAttrCurr(n, A("Fee"), cur("Fee"));
        SetAttrCurr(n, A("Amount"), cur("Amount"));
        SetAttrStr(n, A("WParam"), str("WParam"));
        SetAttrStr(n, A("LParam"), str("LParam"));
        SetAttrBool(n, A("ValidFlag"), NullToBool(q.Value(A("ValidFlag"))));
        SetAttrStr(n, A("CheckFlag"), str("CheckFlag"));
        SetAttrInt(n, A("InputWay"), num("InputWay"));
        SetAttrInt(n, A("BookID"), num("BookID"));
        SetAttrInt(n, A("PlanID"), num("PlanID"));
        SetAttrStr(n, A("TranIcon"), str("TranIcon"));
        SetAttrBool(n, A("FollowUp"), NullToBool(q.Value(A("FollowUp"))));
        SetAttrBool(n, A("Attached"), NullToBool(q.Value(A("Attached"))));
        SetAttrBool(n, A("InBudget"), NullToBool(q.Value(A("InBudget"))));
        SetAttrDate(n, A("CreateTime"), NullToDateTime(q.Value(A("CreateTime"))));
        SetAttrDate(n, A("UpdateTime"), NullToDateTime(q.Value(A("UpdateTime"))));
        SetAttrInt(n, A("DetailID"), num("DetailID"));
        SetAttrStr(n, A("BillID"), QString::number(num("BillID")));
        SetAttrInt(n, A("RecordAttr"), num("RecordAttr"));
        SetAttrStr(n, A("FITID"), str("FITID"));
        SetAttrStr(n, A("TranNum"), str("trannum"));
        SetAttrStr(n, A("TranPlace"), str("tranplace"));
        SetAttrStr(n, A("TranTag"), str("TranTag"));
        SetAttrCurr(n, A("TranBalance"), cur("TranBalance"));
        const int categoryId = num("categoryid");
        const TInexCategoryItem *category =
            categoryId >= inexLow
                ? static_cast<const TInexCategoryItem *>(g.InexCategoryList()->FindItemID(categoryId))
                : nullptr;
        if (category) {
            SetAttrStr(n, A("CategoryName"), category->Name());
            SetAttrInt(n, A("CategoryType"), category->CateGoryType());
            ObjectXML()->AddInnerObject(categoryId, itInexCategory);
        }
        SetAttrStr(n, A("Payee"), str("Payee"));
        SetAttrStr(n, A("Comment"), str("comment"));
        // A foreign-exchange trade keeps the currency bought on side B,
        // whether or not that side is an account.
        const int objeB = num("ObjeIDB");
        if (num("TranType") == ttForeign && objeB > 0) {
            SetAttrStr(n, A("ObjeIDB"), g.CurrencyList()->GetNameByID(objeB));
            SetAttrInt(n, A("ObjeIDBType"), 0);
            SetAttrStr(n, A("CurrIDB"), g.CurrencyList()->GetNameByID(num("CurrIDB")));
            SetAttrCurr(n, A("DebitB"), cur("DebitB"));
            SetAttrCurr(n, A("CreditB"), cur("CreditB"));
            ObjectXML()->AddInnerObject(objeB, itCurrency);
        }
    }

    void WriteChildren(TVtQuery &q, TVtXmlNode *n, int inexLow)
    {
        TGlobalObject &g = Global();
        const int tranId = NullToInt(q.Value(A("TranID")));
        const int tranType = NullToInt(q.Value(A("TranType")));
        if (tranType == ttSplit) {
            auto c = g.OpenSql(QStringLiteral("SELECT b.CategoryName,b.CategoryType,(a.Debit+a.Credit) as Amount,c.Payee,c.Comment"
                                              " FROM TranBill a,InexCategory b,TranDetail c"
                                              " WHERE a.DetailID=c.DetailID AND a.AcctID=b.CategoryID"
                                              " AND a.TranID=:TranID AND a.AcctID>=:IDLow ORDER BY a.ID"),
                               QVariantList{tranId, inexLow});
            for (c->First(); !c->Eof(); c->Next()) {
                TVtXmlNode *child = n->AddChild(A("SplitNode"));
                SetAttrStr(child, A("CategoryName"), NullToStr(c->Value(A("CategoryName"))));
                SetAttrInt(child, A("CategoryType"), NullToInt(c->Value(A("CategoryType"))));
                SetAttrCurr(child, A("Amount"), NullToCurr(c->Value(A("Amount"))));
                SetAttrStr(child, A("Payee"), NullToStr(c->Value(A("Payee"))));
                // The part's own note, beyond what older readers know.
                SetAttrStr(child, A("Comment"), NullToStr(c->Value(A("Comment"))));
            }
            g.CloseSql(c);
        } else if (tranType == ttCardPeriod) {
            auto c = g.OpenSql(QStringLiteral("SELECT * FROM TranCardPeriod WHERE TranID=:ID"), QVariantList{tranId});
            for (c->First(); !c->Eof(); c->Next()) {
                TVtXmlNode *child = n->AddChild(A("CardPeriodNode"));
                SetAttrDate(child, A("FirstDate"), NullToDateTime(c->Value(A("FirstDate"))));
                for (const char *col : {"TotalPeriods", "PayedPeriods", "FeeWay"})
                    SetAttrInt(child, A(col), NullToInt(c->Value(A(col))));
                for (const char *col : {"FeeRate", "FeeAmount"})
                    SetAttrCurr(child, A(col), NullToCurr(c->Value(A(col))));
                for (const char *col : {"FreeFeePeriods", "InterestWay"})
                    SetAttrInt(child, A(col), NullToInt(c->Value(A(col))));
                for (const char *col : {"InterestRate", "InterestAmount"})
                    SetAttrCurr(child, A(col), NullToCurr(c->Value(A(col))));
                SetAttrInt(child, A("FreeInterestPeriods"), NullToInt(c->Value(A("FreeInterestPeriods"))));
            }
            g.CloseSql(c);
        }
        if (vtinve::IsLotSell(TTranType(tranType)) && NullToInt(q.Value(A("CParam"))) == kHandPicked) {
            auto c = g.OpenSql(QStringLiteral("SELECT R.GuidID,C.SoldQuantity FROM ObjeCost C JOIN TranBill B ON B.ID=C.SoldRowID"
                                              " JOIN TranRecord R ON R.TranID=B.TranID WHERE C.TranID=:TranID ORDER BY C.ID"),
                               QVariantList{tranId});
            for (c->First(); !c->Eof(); c->Next()) {
                TVtXmlNode *child = n->AddChild(A(kSoldLot));
                SetAttrStr(child, A("GuidID"), NullToStr(c->Value(A("GuidID"))));
                SetAttrCurr(child, A("Quantity"), NullToCurr(c->Value(A("SoldQuantity"))));
            }
            g.CloseSql(c);
        }
        if (NullToInt(q.Value(A("RecordAttr"))) == raMultiMaster) {
            auto c = g.OpenSql(QStringLiteral("SELECT * FROM TranRecord WHERE BillID=:BillID AND RecordAttr=:Attr ORDER BY ID"),
                               QVariantList{NullToInt(q.Value(A("BillID"))), int(raMultiSlave)});
            for (c->First(); !c->Eof(); c->Next()) {
                TVtXmlNode *child = n->AddChild(A("MultiSlave"));
                SetAttrStr(child, A("GuidID"), NullToStr(c->Value(A("GuidID"))));
                const int slaveAcct = NullToInt(c->Value(A("AcctIDA")));
                SetAttrStr(child, A("AcctName"), ::AcctList(g)->GetNameByID(slaveAcct));
                SetAttrInt(child, A("AcctType"), ::AcctList(g)->GetAcctType(slaveAcct));
                SetAttrStr(child, A("CurrName"), g.CurrencyList()->GetNameByID(NullToInt(c->Value(A("CurrIDA")))));
                SetAttrCurr(child, A("Amount"),
                            NullToCurr(c->Value(A("DebitA"))) + NullToCurr(c->Value(A("CreditA"))));
            }
            g.CloseSql(c);
        }
    }

    // The exercise leg of a warrant exercise: what the whole takes from it
    // (the target's account on side B, price, fee, a selling one's category
    // and gain) and its own GUID and times.
    void WriteExercise(TVtXmlNode *child, int exerciseTranId, int acctLow, int inexLow)
    {
        TGlobalObject &g = Global();
        auto c = g.OpenSql(QStringLiteral("SELECT a.*,b.categoryid FROM TranRecord a LEFT JOIN TranDetail b"
                                          " ON a.DetailID=b.DetailID WHERE a.TranID=:T"),
                           QVariantList{exerciseTranId});
        if (!c->IsEmpty()) {
            SetAttrStr(child, A("GuidID"), NullToStr(c->Value(A("GuidID"))));
            SetAttrInt(child, A("TranType"), NullToInt(c->Value(A("TranType"))));
            const int acct = NullToInt(c->Value(A("AcctIDB")));
            if (acct >= acctLow) {
                SetAttrStr(child, A("AcctIDB"), ::AcctList(g)->GetNameByID(acct));
                SetAttrInt(child, A("AcctIDBType"), ::AcctList(g)->GetAcctType(acct));
                SetAttrStr(child, A("CurrIDB"), g.CurrencyList()->GetNameByID(NullToInt(c->Value(A("CurrIDB")))));
                ObjectXML()->AddInnerObject(acct, itAccount);
            }
            SetAttrCurr(child, A("Price"), NullToCurr(c->Value(A("Price"))));
            SetAttrCurr(child, A("Fee"), NullToCurr(c->Value(A("Fee"))));
            SetAttrCurr(child, A("IParam"), NullToCurr(c->Value(A("IParam"))));
            const int categoryId = NullToInt(c->Value(A("categoryid")));
            const auto *category = categoryId >= inexLow ? static_cast<const TInexCategoryItem *>(
                                                               g.InexCategoryList()->FindItemID(categoryId))
                                                         : nullptr;
            if (category) {
                SetAttrStr(child, A("CategoryName"), category->Name());
                SetAttrInt(child, A("CategoryType"), category->CateGoryType());
                ObjectXML()->AddInnerObject(categoryId, itInexCategory);
            }
            SetAttrDate(child, A("CreateTime"), NullToDateTime(c->Value(A("CreateTime"))));
            SetAttrDate(child, A("UpdateTime"), NullToDateTime(c->Value(A("UpdateTime"))));
        }
        g.CloseSql(c);
    }

    // --- import ---------------------------------------------------------------------

    // Raised for a reference the book cannot resolve to one account or
    // category: the record is left out with the reason.
    struct TAmbiguous
    {
        QString Reason;
    };

    int Account(const TVtXmlNode *n, const QString &nameAttr, const QString &typeAttr) const
    {
        const QString name = GetAttrStr(n, nameAttr);
        const std::optional<int> id = AccountOf(name, KindAttr(n, typeAttr));
        if (!id)
            throw TAmbiguous{AmbiguousName(name)};
        return *id;
    }

    int Category(const TVtXmlNode *n) const
    {
        const QString name = GetAttrStr(n, A("CategoryName"));
        const std::optional<int> id = CategoryOf(name, KindAttr(n, A("CategoryType")));
        if (!id)
            throw TAmbiguous{AmbiguousName(name)};
        return *id;
    }

    void ReadObject(const TVtXmlNode *n, QChar side, TTransact &t)
    {
        const std::optional<int> id = ReadObjectRef(n, S("ObjeID", side));
        if (!id)
            return;
        if (side == QLatin1Char('A'))
            t.SetObjeIDA(*id);
        else
            t.SetObjeIDB(*id);
    }

    void NodeToRecord(const TVtXmlNode *n)
    {
        TGlobalObject &g = Global();
        TObjectXML &driver = *ObjectXML();
        const int typeOrdinal = GetAttrInt(n, A("TranType"));
        const QString guid = GetAttrStr(n, A("GuidID"));
        const TDateTime updateTime = GetAttrDate(n, A("UpdateTime"));
        const TDateTime tranDate = GetAttrDate(n, A("TranDate"));
        const std::optional<TTranType> tranType = VtEnumFromOrdinal<TTranType>(typeOrdinal);
        if (!tranType || !HasTransactClass(*tranType)) {
            driver.AddRefusal(Describe(n, tranDate) + QStringLiteral("：交易类型%1无法识别").arg(typeOrdinal));
            return;
        }
        std::unique_ptr<TTransact> t = CreateTransact(*tranType, &g);
        const bool found = !VtTrim(guid).isEmpty() && t->LoadByGuid(guid);
        bool isUpdate = false;
        if (found) {
            switch (driver.DuplicateWay()) {
            case 0: return;
            case 1:
                if (updateTime < t->UpdateTime())
                    return;
                isUpdate = true;
                break;
            default: break;
            }
        }
        // A sell's cost is what its matching gives in this book: a record
        // replaced keeps the book's until the matching runs again.
        const bool lotSell = vtinve::IsLotSell(*tranType);
        const Money storedCost = t->Amount();
        const bool storedPicked = isUpdate && t->CParam() == kHandPicked;
        // An update writes the book's record under its own TranID and
        // DetailID, whatever TranID the file gives.
        try {
            ReadRecord(n, t.get(), *tranType, tranDate, updateTime, isUpdate);
            if (auto *right = dynamic_cast<TSecuRightTransact *>(t.get()))
                ReadExercise(n, *right);
        } catch (const TAmbiguous &a) {
            driver.AddRefusal(Describe(n, tranDate) + QStringLiteral("：") + a.Reason);
            return;
        }
        if (lotSell && isUpdate)
            t->SetAmount(storedCost);

        auto *trade = dynamic_cast<TInveSellBuyTransact *>(t.get());
        const bool handPicked = trade && lotSell && t->CParam() == kHandPicked;
        std::optional<QList<TSoldLot>> picks;
        if (handPicked) {
            picks = Picks(n, *t, isUpdate, storedPicked);
            if (!picks)
                t->SetCParam(0);
        }

        bool written = false;
        VtInTrans(g, kUnit, QStringLiteral("TTransactXML.XMLToObject"), [&] {
            if (isUpdate) {
                t->SetUpdateTime(TDateTime::Now());
                // As the sell dialog does: the lots are written for a record
                // the rules take (checking the file's choice), so a refused
                // one leaves them as they were.
                if (picks)
                    trade->SoldLots() = *picks;
                // The record posted again is no new use of its accounts
                // and categories.
                const TKeepUseCounts keepCounts;
                if (picks && VtFitTranProtect(*t, asUpdate) && t->FitRules()) {
                    trade->RollBackSold(t->TranID());
                    TInveSellBuyTransact::WriteSoldLots(g, t->TranID(), t->ObjeIDA(), *picks);
                }
                written = t->Modify();
            } else {
                if (picks)
                    trade->SoldLots() = *picks;
                const TKeepImportGuid keepGuid(ClosedWithHistory(*t));
                written = t->Add();
            }
            if (written && handPicked) {
                const std::optional<TKeepUseCounts> keepCounts = isUpdate ? std::make_optional<TKeepUseCounts>() : std::nullopt;
                KeepProceeds(*t, GetAttrCurr(n, A("Amount")).Abs(), GetAttrCurr(n, A("IParam")));
            }
            if (written && driver.OnTransactProgress)
                driver.OnTransactProgress(this, t->TranID(), isUpdate ? 1 : 0);
        });
        if (!written) {
            driver.AddRefusal(Describe(n, tranDate) + QStringLiteral("：") + t->RulesErrorMsg());
            return;
        }
        const int fileTranId = GetAttrInt(n, A("TranID"));
        if (fileTranId > 0)
            FAddedByFileID.insert(fileTranId, t->TranID());
        if (!VtTrim(guid).isEmpty())
            FWrittenByGuid.insert(guid, t->TranID());
        if (*tranType == ttPayForRepaid && t->CParam() != 0)
            FRepaidAdvances << t->TranID();
        if (picks)
            FPicked.append({t->TranID(), *picks, t->Amount().Abs(), t->IParam(), t->CategoryID()});
        else if (handPicked)
            FComputed << Describe(n, tranDate);
    }

    // --- lots picked by hand ------------------------------------------------------------

    // The lots the file picks for a sell, as lot lines of this book; nothing
    // when it names none or they do not hold. A hand-picked sell of the book
    // replaced without picks in the file keeps its own when they still hold.
    std::optional<QList<TSoldLot>> Picks(const TVtXmlNode *n, TTransact &t, bool isUpdate, bool storedPicked)
    {
        QList<TSoldLot> picks;
        bool named = false;
        for (int i = 0; i < n->ChildCount(); ++i) {
            const TVtXmlNode *c = n->Child(i);
            if (c->Name() != QLatin1String(kSoldLot))
                continue;
            named = true;
            picks << TSoldLot{LotLine(GetAttrStr(c, A("GuidID")), t), GetAttrCurr(c, A("Quantity"))};
        }
        if (!named && storedPicked)
            picks = FBookPicks.value(t.TranID());
        if (!PicksHold(picks, t, isUpdate ? t.TranID() : 0))
            return std::nullopt;
        return picks;
    }

    // The lot line of the record with that GUID on the sell's account and
    // object: the record this run wrote for it (a copy has a GUID of its
    // own), else the book's; 0 when there is none.
    int LotLine(const QString &guid, const TTransact &t) const
    {
        TGlobalObject &g = Global();
        if (VtTrim(guid).isEmpty())
            return 0;
        const int written = FWrittenByGuid.value(guid, 0);
        const QVariant line =
            written > 0
                ? g.SqlOneValue(QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND AcctID=:A AND ObjeID=:O"
                                               " AND Quantity>0 ORDER BY ID LIMIT 1"),
                                QVariantList{written, t.AcctIDA(), t.ObjeIDA()})
                : g.SqlOneValue(QStringLiteral("SELECT B.ID FROM TranBill B JOIN TranRecord R ON R.TranID=B.TranID"
                                               " WHERE R.GuidID=:G AND B.AcctID=:A AND B.ObjeID=:O AND B.Quantity>0"
                                               " ORDER BY B.ID LIMIT 1"),
                                QVariantList{guid, t.AcctIDA(), t.ObjeIDA()});
        return NullToInt(line);
    }

    // The lots the book's sells picked by hand before the run: a later
    // record of the run that matches a sell again takes them back.
    void ReadBookPicks()
    {
        FBookPicks.clear();
        auto q = Global().OpenSql(QStringLiteral("SELECT C.TranID,C.SoldRowID,C.SoldQuantity FROM ObjeCost C JOIN TranRecord R"
                                                 " ON R.TranID=C.TranID WHERE R.CParam=:Picked AND C.CostType=:Picked"
                                                 " ORDER BY C.ID"),
                                  QVariantList{kHandPicked, kHandPicked});
        for (q->First(); !q->Eof(); q->Next())
            FBookPicks[NullToInt(q->Fields(0).Value())]
                << TSoldLot{NullToInt(q->Fields(1).Value()), NullToCurr(q->Fields(2).Value())};
        Global().CloseSql(q);
    }

    // Whether the sell can take these lots as the lot dialog lets it: each
    // a lot of its account and object dated no later than it, taking more
    // than 0 and no more than is open at the sell's turn, together the
    // quantity sold (the ledger's own check, which its save runs again).
    bool PicksHold(const QList<TSoldLot> &picks, TTransact &t, int self) const
    {
        auto *trade = dynamic_cast<TInveSellBuyTransact *>(&t);
        if (!trade || picks.isEmpty())
            return false;
        for (const TSoldLot &p : picks)
            if (p.RowID <= 0 || p.Quantity <= Money())
                return false;
        const QList<TSoldLot> had = std::exchange(trade->SoldLots(), picks);
        const bool hold = trade->SoldLotsFault(self).isEmpty();
        trade->SoldLots() = had;
        return hold;
    }

    // A sell costed by another method than the file's keeps cost + gain as
    // the file has them: the gain moves by what the cost moved, and a
    // category of the other sign gives way to the system's gain or loss
    // category, as when the sell is matched again.
    void KeepProceeds(TTransact &t, Money fileCost, Money fileGain)
    {
        TGlobalObject &g = Global();
        if (!vtinve::IsGainSell(t.TranType()))
            return;
        const Money gain = fileGain + fileCost - t.Amount().Abs();
        if (gain == t.IParam())
            return;
        t.SetIParam(gain);
        TInexCategory *categories = g.InexCategoryList();
        const int category = t.CategoryID();
        if (category >= g.Code().SC_InExLow() && categories && !gain.IsZero()) {
            const bool income = categories->GetCategoryType(category) == 0;
            if (income != (gain > Money())) {
                int categoryType = 0;
                t.SetCategoryID(g.Code().InexSysID(gain > Money() ? 110 : 142, categoryType));
            }
        }
        if (!t.Modify())
            throw EVtError(t.RulesErrorMsg());
    }

    // A later record of the run on the same holding and day matches the
    // sells of that day again: a sell that lost its picks that way takes
    // them back, in file order, as a save in the sell dialog would.
    void KeepPickedLots()
    {
        TGlobalObject &g = Global();
        for (const TPickedSell &sell : std::as_const(FPicked)) {
            const int tranId = sell.TranID;
            const QList<TSoldLot> &picks = sell.Picks;
            if (TInveSellBuyTransact::SameSoldLots(TInveSellBuyTransact::StoredSoldLots(g, tranId), picks))
                continue;
            const TTranType type = TTranType(NullToInt(
                g.SqlOneValue(QStringLiteral("SELECT TranType FROM TranRecord WHERE TranID=:T"), QVariantList{tranId})));
            if (!HasTransactClass(type))
                continue;
            std::unique_ptr<TTransact> t = CreateTransact(type, &g);
            t->LoadByID(tranId);
            auto *trade = dynamic_cast<TInveSellBuyTransact *>(t.get());
            // Matched again, it had the gain of the other lots.
            t->SetIParam(sell.Gain);
            t->SetCategoryID(sell.Category);
            if (trade)
                trade->SoldLots() = picks;
            if (!trade || t->CParam() != kHandPicked || !PicksHold(picks, *t, tranId) || !VtFitTranProtect(*t, asUpdate)
                || !t->FitRules()) {
                // It stays as the matching left it: by FIFO.
                FComputed << QStringLiteral("%1 %2 %3").arg(XmlDateText(t->TranDate()).left(10), GetTranTypeName(type),
                                                            ::AcctList(g)->GetNameByID(t->AcctIDA()));
                continue;
            }
            VtInTrans(g, kUnit, QStringLiteral("TTransactXML.KeepPickedLots"), [&] {
                trade->RollBackSold(tranId);
                TInveSellBuyTransact::WriteSoldLots(g, tranId, t->ObjeIDA(), picks);
                if (!t->Modify())
                    throw EVtError(t->RulesErrorMsg());
                KeepProceeds(*t, sell.Cost, sell.Gain);
            });
        }
        FPicked.clear();
    }

    void NoteComputedSells()
    {
        if (FComputed.isEmpty())
            return;
        constexpr int kNamed = 3;
        QString named = FComputed.mid(0, kNamed).join(QStringLiteral("；"));
        if (FComputed.size() > kNamed)
            named += QStringLiteral("等");
        ObjectXML()->AddNote(QStringLiteral("有%1笔手选批次的卖出没有按所选批次导入（文件未带批次，或批次不在文件和本账簿中），"
                                            "已按先进先出计算成本：%2。")
                                 .arg(FComputed.size())
                                 .arg(named));
        FComputed.clear();
    }

    // The file's values into the record; raises TAmbiguous for a name that
    // names no one account or category.
    void ReadRecord(const TVtXmlNode *n, TTransact *t, TTranType tranType, const TDateTime &tranDate,
                    const TDateTime &updateTime, bool isUpdate)
    {
        TGlobalObject &g = Global();
        TObjectXML &driver = *ObjectXML();
        t->SetTranType(tranType);
        t->SetGuidID(GetAttrStr(n, A("GuidID")));
        t->SetTranDate(tranDate);
        for (const QChar side : {QLatin1Char('A'), QLatin1Char('B')}) {
            const QString acct = GetAttrStr(n, S("AcctID", side));
            if (!acct.isEmpty()) {
                const QString typeAttr = S("AcctID", side) + QStringLiteral("Type");
                driver.ImportInnerObject(acct, itAccount, KindAttr(n, typeAttr));
                const int id = Account(n, S("AcctID", side), typeAttr);
                side == QLatin1Char('A') ? t->SetAcctIDA(id) : t->SetAcctIDB(id);
            }
            const QString curr = GetAttrStr(n, S("CurrID", side));
            if (!curr.isEmpty()) {
                driver.ImportInnerObject(curr, itCurrency);
                const int id = g.CurrencyList()->GetIDByName(curr);
                side == QLatin1Char('A') ? t->SetCurrIDA(id) : t->SetCurrIDB(id);
            }
        }
        ReadObject(n, QLatin1Char('A'), *t);
        ReadObject(n, QLatin1Char('B'), *t);
        t->SetDebitA(GetAttrCurr(n, A("DebitA")));
        t->SetCreditA(GetAttrCurr(n, A("CreditA")));
        t->SetDebitB(GetAttrCurr(n, A("DebitB")));
        t->SetCreditB(GetAttrCurr(n, A("CreditB")));
        t->SetQuantity(GetAttrCurr(n, A("Quantity")));
        t->SetPrice(GetAttrCurr(n, A("Price")));
        t->SetIParam(GetAttrCurr(n, A("IParam")));
        t->SetCParam(GetAttrInt(n, A("CParam")));
        t->SetFee(GetAttrCurr(n, A("Fee")));
        t->SetAmount(GetAttrCurr(n, A("Amount")));
        t->SetWParam(GetAttrStr(n, A("WParam")));
        // A fund split's units before it, a closing adjustment's mark.
        t->SetLParam(GetAttrStr(n, A("LParam")));
        t->SetValidFlag(GetAttrBool(n, A("ValidFlag")));
        t->SetCheckFlag(GetAttrStr(n, A("CheckFlag")));
        t->SetInputWay(GetAttrInt(n, A("InputWay")));
        t->SetTranIcon(GetAttrStr(n, A("TranIcon")));
        // The note, the files and the plan stay behind: the marks follow the
        // rows this book holds, and a copy is no plan's occurrence.
        if (!isUpdate) {
            t->SetFollowUp(false);
            t->SetAttached(false);
            t->SetPlanID(0);
        }
        t->SetInBudget(GetAttrBool(n, A("InBudget")));
        t->SetTranNum(GetAttrStr(n, A("TranNum")));
        t->SetTranPlace(GetAttrStr(n, A("TranPlace")));
        t->SetTranTag(GetAttrStr(n, A("TranTag")));
        t->SetTranBalance(GetAttrCurr(n, A("TranBalance")));
        t->SetPayee(GetAttrStr(n, A("Payee")));
        t->SetComment(GetAttrStr(n, A("Comment")));
        t->SetCreateTime(GetAttrDate(n, A("CreateTime")));
        t->SetUpdateTime(updateTime);
        t->SetRecordAttr(VtEnumFromOrdinal<TRecordAttr>(GetAttrInt(n, A("RecordAttr"))).value_or(raSingle));
        t->SetFITID(GetAttrStr(n, A("FITID")));
        ReadChildren(n, *t);
        const QString categoryName = GetAttrStr(n, A("CategoryName"));
        if (!categoryName.isEmpty()) {
            // Income and expense may share a name: the type decides.
            driver.ImportInnerObject(categoryName, itInexCategory, KindAttr(n, A("CategoryType")));
            t->SetCategoryID(Category(n));
        }
    }

    // A warrant exercise is read from its warrant leg and the exercise leg
    // under it, as loading either leg gives it: without that child (files of
    // older writers carry the legs apart) it cannot come whole and is left
    // out.
    void ReadExercise(const TVtXmlNode *n, TSecuRightTransact &t)
    {
        TGlobalObject &g = Global();
        const TVtXmlNode *leg = nullptr;
        for (int i = 0; i < n->ChildCount() && !leg; ++i)
            if (n->Child(i)->Name() == QLatin1String(kExercise))
                leg = n->Child(i);
        if (!leg)
            throw TAmbiguous{QStringLiteral("权证行权的两笔记录没有一起导出，无法导入")};
        t.SetQuantity(t.Quantity().Abs());
        t.SetIParam(Money::Parse(GetAttrStr(n, A("WParam")).trimmed()).value_or(Money()));
        t.SetCParam(GetAttrStr(n, A("LParam")).trimmed().toInt());
        t.SetDebitA(Money());
        t.SetCreditA(Money());
        t.SetExerciseGuidID(GetAttrStr(leg, A("GuidID")));
        t.SetAcctIDB(0);
        t.SetCurrIDB(0);
        const QString acct = GetAttrStr(leg, A("AcctIDB"));
        if (!acct.isEmpty()) {
            ObjectXML()->ImportInnerObject(acct, itAccount, KindAttr(leg, A("AcctIDBType")));
            t.SetAcctIDB(Account(leg, A("AcctIDB"), A("AcctIDBType")));
            const QString curr = GetAttrStr(leg, A("CurrIDB"));
            ObjectXML()->ImportInnerObject(curr, itCurrency);
            t.SetCurrIDB(g.CurrencyList()->GetIDByName(curr));
        }
        t.SetPrice(GetAttrCurr(leg, A("Price")));
        t.SetFee(GetAttrCurr(leg, A("Fee")));
        const Money gain = GetAttrCurr(leg, A("IParam"));
        t.SetWParam(gain.IsZero() ? QString() : gain.ToString());
        t.SetCategoryID(0);
        if (!GetAttrStr(leg, A("CategoryName")).isEmpty()) {
            ObjectXML()->ImportInnerObject(GetAttrStr(leg, A("CategoryName")), itInexCategory,
                                           KindAttr(leg, A("CategoryType")));
            t.SetCategoryID(Category(leg));
        }
    }

    void ReadChildren(const TVtXmlNode *n, TTransact &t)
    {
        TGlobalObject &g = Global();
        const bool multi = t.RecordAttr() == raMultiMaster;
        auto *split = t.TranType() == ttSplit ? dynamic_cast<TSplitTransact *>(&t) : nullptr;
        auto *card = t.TranType() == ttCardPeriod ? dynamic_cast<TCardPeriodTransact *>(&t) : nullptr;
        if (multi) {
            t.AcctList.clear();
            t.CurrList.clear();
            t.AmountList.clear();
        }
        // A record loaded for an update brings its own lines: the file's
        // replace them.
        if (split) {
            split->CategoryList().clear();
            split->ValueList().clear();
            split->ContactList().clear();
            split->CommentList().clear();
        }
        for (int i = 0; i < n->ChildCount(); ++i) {
            const TVtXmlNode *c = n->Child(i);
            if (c->Name() == QLatin1String(kSoldLot) || c->Name() == QLatin1String(kExercise))
                continue;
            if (multi) {
                t.AcctList << QString::number(Account(c, A("AcctName"), A("AcctType")));
                t.CurrList << QString::number(g.CurrencyList()->GetIDByName(GetAttrStr(c, A("CurrName"))));
                t.AmountList << GetAttrStr(c, A("Amount"));
            }
            if (split) {
                split->CategoryList() << QString::number(Category(c));
                split->ValueList() << GetAttrStr(c, A("Amount"));
                split->ContactList() << GetAttrStr(c, A("Payee"));
                split->CommentList() << GetAttrStr(c, A("Comment"));
            }
            if (card) {
                TTranCardPeriod &cp = card->TranCP;
                cp.FirstDate = GetAttrDate(c, A("FirstDate"));
                cp.TotalPeriods = GetAttrInt(c, A("TotalPeriods"));
                cp.PayedPeriods = GetAttrInt(c, A("PayedPeriods"));
                cp.FeeRate = GetAttrCurr(c, A("FeeRate"));
                cp.FeeWay = GetAttrInt(c, A("FeeWay"));
                cp.FeeAmount = GetAttrCurr(c, A("FeeAmount"));
                cp.FreeFeePeriods = GetAttrInt(c, A("FreeFeePeriods"));
                cp.InterestWay = GetAttrInt(c, A("InterestWay"));
                cp.InterestRate = GetAttrCurr(c, A("InterestRate"));
                cp.InterestAmount = GetAttrCurr(c, A("InterestAmount"));
                cp.FreeInterestPeriods = GetAttrInt(c, A("FreeInterestPeriods"));
            }
        }
    }

    // A settled advance names the TranID of the reimbursement that settled
    // it: the file's ID becomes that record's ID in this book, or nothing
    // when the reimbursement did not come with this run.
    void MapSettledAdvances()
    {
        TGlobalObject &g = Global();
        for (const int tranId : std::as_const(FRepaidAdvances)) {
            const int fileId = NullToInt(
                g.SqlOneValue(QStringLiteral("SELECT CParam FROM TranRecord WHERE TranID=:T"), QVariantList{tranId}));
            const int mapped = FAddedByFileID.value(fileId, 0);
            if (mapped != fileId)
                g.ExecSql(QStringLiteral("UPDATE TranRecord SET CParam=:C WHERE TranID=:T"), QVariantList{mapped, tranId});
        }
        FRepaidAdvances.clear();
        FAddedByFileID.clear();
    }

    static QString Describe(const TVtXmlNode *n, const TDateTime &date)
    {
        return QStringLiteral("%1 %2 %3").arg(XmlDateText(date).left(10), GetTranTypeName(TTranType(GetAttrInt(n, A("TranType")))),
                                               GetAttrStr(n, A("AcctIDA")));
    }

    // The closed accounts the record names that the file holds closed too.
    QSet<int> ClosedWithHistory(const TTransact &t) const
    {
        QSet<int> admitted;
        const TAccount *accounts = ::AcctList(Global());
        QList<int> named{t.AcctIDA(), t.AcctIDB()};
        for (const QString &id : std::as_const(t.AcctList))
            named << id.toInt();
        for (const int id : std::as_const(named))
            if (const TAcctBasicItem *a = accounts && id > 0 ? accounts->FindItemID(id) : nullptr;
                a && a->WriteOff() && FClosedInFile.contains({a->Name(), a->AcctType()}))
                admitted << id;
        return admitted;
    }

    QSet<QPair<QString, int>> FClosedInFile;
    QHash<int, int> FAddedByFileID;
    QList<int> FRepaidAdvances;
    // The records this run wrote, by the file's GUID (a picked lot names
    // its record so); the sells it wrote with picked lots; the sells it
    // costed by FIFO, described for the run's note.
    QHash<QString, int> FWrittenByGuid;
    struct TPickedSell
    {
        int TranID = 0;
        QList<TSoldLot> Picks;
        Money Cost;
        Money Gain;
        int Category = 0;
    };
    QList<TPickedSell> FPicked;
    QStringList FComputed;
    QHash<int, QList<TSoldLot>> FBookPicks;
};

} // namespace

void VtRegisterTransactXML()
{
    VtRegisterXMLKind(23, [] { return new TTransactXMLKind(); });
}
