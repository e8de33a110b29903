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
#include "VtXMLKinds.h"

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtTranObject.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"
#include "VtTransactImport.h"
#include "VtXML.h"

#include <QHash>

namespace {

const QString kUnit = QStringLiteral("VtXML");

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

    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TGlobalObject &global = Global();
        TObjectXML &driver = *ObjectXML();
        TVtXmlNode *list = AddList(doc, rootName);
        const int acctLow = global.Code().SC_AccountLow();
        const int currLow = global.Code().SC_CurrencyLow();
        const int inexLow = global.Code().SC_InExLow();
        auto q = global.OpenSql(
            QStringLiteral("SELECT a.*,b.trannum,b.tranplace,b.TranTag,b.TranBalance,b.categoryid,b.Payee,b.comment"
                           " FROM TranRecord a LEFT JOIN TranDetail b ON a.DetailID=b.DetailID"
                           " WHERE a.RecordAttr<>:RAttr AND a.TranDate>:FromDate AND a.TranDate<:EndDate"
                           " ORDER BY a.TranDate,a.TranID"),
            QVariantList{int(raMultiSlave), ToVariant(driver.FromDate().DateOnly().AddDays(-1)),
                         ToVariant(driver.EndDate().DateOnly().AddDays(1))});
        const TIntegerList &accounts = driver.AcctList();
        for (q->First(); !q->Eof(); q->Next()) {
            const int acctIdA = NullToInt(q->Value(A("AcctIDA")));
            if (accounts.Count() > 0 && accounts.IndexOf(acctIdA) < 0)
                continue;
            TVtXmlNode *n = list->AddChild(ObjectName());
            WriteRecord(*q, n, acctLow, inexLow);
            WriteChildren(*q, n, inexLow);
            for (const char *side : {"A", "B"}) {
                const int curr = NullToInt(q->Value(S("CurrID", QLatin1Char(*side))));
                const int acct = NullToInt(q->Value(S("AcctID", QLatin1Char(*side))));
                if (curr >= currLow)
                    driver.AddInnerObject(curr, itCurrency);
                if (acct >= acctLow)
                    driver.AddInnerObject(acct, itAccount);
            }
            PumpEvents();
        }
        global.CloseSql(q);
    }

    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        const TVtXmlNode *list = FindList(doc, rootName);
        FAddedByFileID.clear();
        FRepaidAdvances.clear();
        for (int i = 0; list && i < list->ChildCount(); ++i) {
            if (!CanContinueImport() || !ObjectXML()->CanContinueImport())
                return;
            NodeToRecord(list->Child(i));
            PumpEvents();
        }
        MapSettledAdvances();
    }

private:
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
            if (acct < acctLow)
                continue;
            SetAttrStr(n, S("AcctID", side), accounts->GetNameByID(acct));
            // The kind beside the name (older readers pass over it): one
            // name may be two accounts of different kinds.
            SetAttrInt(n, S("AcctID", side) + QStringLiteral("Type"), accounts->GetAcctType(acct));
            SetAttrStr(n, S("CurrID", side), g.CurrencyList()->GetNameByID(NullToInt(q.Value(S("CurrID", side)))));
            SetAttrCurr(n, S("Debit", side), NullToCurr(q.Value(S("Debit", side))));
            SetAttrCurr(n, S("Credit", side), NullToCurr(q.Value(S("Credit", side))));
            const int obje = NullToInt(q.Value(S("ObjeID", side)));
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
        // An update writes the book's record under its own TranID and
        // DetailID, whatever TranID the file gives.
        try {
            ReadRecord(n, t.get(), *tranType, tranDate, updateTime);
        } catch (const TAmbiguous &a) {
            driver.AddRefusal(Describe(n, tranDate) + QStringLiteral("：") + a.Reason);
            return;
        }

        bool written = false;
        VtInTrans(g, kUnit, QStringLiteral("TTransactXML.XMLToObject"), [&] {
            if (isUpdate) {
                t->SetUpdateTime(TDateTime::Now());
                written = t->Modify();
            } else {
                const TKeepImportGuid keepGuid;
                written = t->Add();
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
        if (*tranType == ttPayForRepaid && t->CParam() != 0)
            FRepaidAdvances << t->TranID();
    }

    // The file's values into the record; raises TAmbiguous for a name that
    // names no one account or category.
    void ReadRecord(const TVtXmlNode *n, TTransact *t, TTranType tranType, const TDateTime &tranDate,
                    const TDateTime &updateTime)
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
        t->SetValidFlag(GetAttrBool(n, A("ValidFlag")));
        t->SetCheckFlag(GetAttrStr(n, A("CheckFlag")));
        t->SetInputWay(GetAttrInt(n, A("InputWay")));
        t->SetTranIcon(GetAttrStr(n, A("TranIcon")));
        t->SetFollowUp(GetAttrBool(n, A("FollowUp")));
        t->SetAttached(GetAttrBool(n, A("Attached")));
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
            if (multi) {
                t.AcctList << QString::number(Account(c, A("AcctName"), A("AcctType")));
                t.CurrList << QString::number(g.CurrencyList()->GetIDByName(GetAttrStr(c, A("CurrName"))));
                t.AmountList << GetAttrStr(c, A("Amount"));
            }
            if (split) {
                split->CategoryList() << QString::number(Category(c));
                split->ValueList() << GetAttrStr(c, A("Amount"));
                split->ContactList() << GetAttrStr(c, A("Payee"));
                split->CommentList() << QString();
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

    QHash<int, int> FAddedByFileID;
    QList<int> FRepaidAdvances;
};

} // namespace

void VtRegisterTransactXML()
{
    VtRegisterXMLKind(23, [] { return new TTransactXMLKind(); });
}
