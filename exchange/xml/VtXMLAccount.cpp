// Accounts and the household inventory in the book-exchange XML.
//
// Accounts are referable: transactions, plans and accounts name them, and the
// driver brings a named account in from "InnerAccount" through NodeToObject.
// An account is found by name and kind, else by GUID; the book's account wins
// when it is newer. Account IDs never travel, nor does the account's password
// note: an exchange file is not a place for it (a file that carries one is
// still read). A related account is resolved by name once the accounts it may
// name are in, so that two new accounts naming each other end related both
// ways.
//
// Inventory items are matched by name, make and serial number; a new one
// arrives without a class (the file carries none), an updated one keeps its
// class and the transaction that bought it.
#include "VtXMLKinds.h"

#include "VtAccount.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtRelation.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInventory.h"
#include "VtXML.h"

#include <QSet>

namespace {

// Names this unit in the VtInTrans calls of both importers, beside the method that opened the
// transaction.
const QString kUnit = QStringLiteral("VtXML");

// Turns a literal attribute, element or column name into the QString the XML and query helpers
// take. The bytes are read as Latin-1 up to the terminating zero, so the names have to stay plain
// ASCII literals to match on both sides.
QString A(const char *name)
{
    return QString::fromLatin1(name);
}

// Reads an attribute as an ordinal and turns it into E. A number that maps to no value of E yields
// the fallback, so Import passes the account's present value and a number it does not know leaves
// that value alone.
template <class E>
E EnumAttr(const TVtXmlNode *node, const char *name, E fallback)
{
    return VtEnumFromOrdinal<E>(GetAttrInt(node, A(name))).value_or(fallback);
}

// --- the kind blocks ------------------------------------------------------------

void WriteDetails(TVtXmlNode *n, const TAcctBasicItem *a)
{
    // The static_casts hold only while the class of the object agrees with its AcctType, which is
    // what GetAcctItemClass is relied on for when accounts are created. A kind without a branch
    // adds no attributes beyond the common ones. A new branch here needs its twin in ReadDetails,
    // with the same attribute names.
    switch (a->AcctType()) {
    case 12: {
        const auto *f = static_cast<const TAcctFixItem *>(a);
        SetAttrInt(n, A("FixType"), f->FixType());
        SetAttrInt(n, A("FixMonth"), f->FixMonth());
        SetAttrCurr(n, A("FixAmount"), f->FixAmount());
        SetAttrCurr(n, A("FixEndAmount"), f->FixEndAmount());
        SetAttrDate(n, A("FixOpenDate"), f->FixOpenDate());
        SetAttrDate(n, A("FixEndDate"), f->FixEndDate());
        SetAttrBool(n, A("FixContinue"), f->FixContinue());
        break;
    }
    case 20: {
        const auto *s = static_cast<const TAcctSecurityItem *>(a);
        SetAttrStr(n, A("HolderCode1"), s->HolderCode1());
        SetAttrStr(n, A("HolderCode2"), s->HolderCode2());
        SetAttrStr(n, A("SecuType"), s->SecuType());
        break;
    }
    case 24: {
        const auto *i = static_cast<const TAcctInsureItem *>(a);
        SetAttrStr(n, A("InsureClass"), i->InsureClass());
        SetAttrStr(n, A("InsureType"), i->InsureType());
        SetAttrStr(n, A("InsureInstitution"), i->InsureInstitution());
        SetAttrStr(n, A("InsureOwner"), i->InsureOwner());
        SetAttrStr(n, A("Beneficiary"), i->Beneficiary());
        SetAttrStr(n, A("Insurer"), i->Insurer());
        SetAttrCurr(n, A("InsureAmount"), i->InsureAmount());
        SetAttrDate(n, A("InsureOpenDate"), i->InsureOpenDate());
        SetAttrDate(n, A("InsureEndDate"), i->InsureEndDate());
        SetAttrInt(n, A("FeeYear"), i->FeeYear());
        SetAttrBool(n, A("LifeTime"), i->LifeTime());
        SetAttrStr(n, A("InsurePaper"), i->InsurePaper());
        SetAttrStr(n, A("InsureCity"), i->InsureCity());
        SetAttrBool(n, A("CashValue"), i->CashValue());
        break;
    }
    case 43:
    case 52:
    case 80: {
        // Three kinds share this class and so one set of attributes. IsLoanKind lists the same
        // three for the rate history, and the two lists have to be changed together.
        const auto *r = static_cast<const TAcctRightDebtItem *>(a);
        SetAttrInt(n, A("RightDebtAttr"), r->RightDebtAttr());
        SetAttrDate(n, A("LoanOpenDate"), r->LoanOpenDate());
        SetAttrInt(n, A("LoanMonths"), r->LoanMonths());
        SetAttrDate(n, A("LoanEndDate"), r->LoanEndDate());
        SetAttrStr(n, A("Party"), r->Party());
        SetAttrStr(n, A("Warrantor"), r->Warrantor());
        SetAttrCurr(n, A("LoanAmount"), r->LoanAmount());
        SetAttrCurr(n, A("LoanAnnualRate"), r->LoanAnnualRate());
        SetAttrInt(n, A("PayMode"), r->PayMode());
        SetAttrInt(n, A("TotalTimes"), r->TotalTimes());
        SetAttrInt(n, A("PayPeriod"), r->PayPeriod());
        SetAttrCurr(n, A("EveryAmount"), r->EveryAmount());
        SetAttrInt(n, A("LoanAssetID"), r->LoanAssetID());
        SetAttrInt(n, A("LeftTimes"), r->LeftTimes());
        SetAttrCurr(n, A("LeftAmount"), r->LeftAmount());
        // Beyond the attributes older readers know: the date the next
        // instalment is worked out from.
        SetAttrDate(n, A("FirstPayDate"), r->FirstPayDate());
        break;
    }
    case 50: {
        const auto *c = static_cast<const TAcctCardItem *>(a);
        SetAttrStr(n, A("CardType"), c->CardType());
        SetAttrCurr(n, A("OverLimit"), c->OverLimit());
        SetAttrBool(n, A("PayIsDefer"), c->PayIsDefer());
        SetAttrInt(n, A("PayLoanDay"), c->PayLoanDay());
        SetAttrInt(n, A("BillDay"), c->BillDay());
        SetAttrBool(n, A("MonthEndBillDay"), c->MonthEndBillDay());
        SetAttrBool(n, A("LastInBill"), c->LastInBill());
        break;
    }
    default: break;
    }
}

// The kind's detail row is loaded before: what the file does not carry stays
// as the book holds it.
void ReadDetails(const TVtXmlNode *n, TAcctBasicItem *a)
{
    // Runs on Import's working copy, not on the listed account, so a failure halfway leaves the
    // book's object as it was. The cast goes by the type the copy already has; nothing here takes
    // the type from the file.
    switch (a->AcctType()) {
    case 12: {
        auto *f = static_cast<TAcctFixItem *>(a);
        f->SetFixType(GetAttrInt(n, A("FixType")));
        f->SetFixMonthField(GetAttrInt(n, A("FixMonth")));
        f->SetFixAmountField(GetAttrCurr(n, A("FixAmount")));
        f->SetFixEndAmountField(GetAttrCurr(n, A("FixEndAmount")));
        f->SetFixOpenDateField(GetAttrDate(n, A("FixOpenDate")));
        f->SetFixEndDateField(GetAttrDate(n, A("FixEndDate")));
        f->SetFixContinueField(GetAttrBool(n, A("FixContinue")));
        break;
    }
    case 20: {
        auto *s = static_cast<TAcctSecurityItem *>(a);
        s->SetHolderCode1Field(GetAttrStr(n, A("HolderCode1")));
        s->SetHolderCode2Field(GetAttrStr(n, A("HolderCode2")));
        s->SetSecuType(GetAttrStr(n, A("SecuType")));
        break;
    }
    case 24: {
        auto *i = static_cast<TAcctInsureItem *>(a);
        i->SetInsureClassField(GetAttrStr(n, A("InsureClass")));
        i->SetInsureTypeField(GetAttrStr(n, A("InsureType")));
        i->SetInsureInstitutionField(GetAttrStr(n, A("InsureInstitution")));
        i->SetInsureOwnerField(GetAttrStr(n, A("InsureOwner")));
        i->SetBeneficiaryField(GetAttrStr(n, A("Beneficiary")));
        i->SetInsurerField(GetAttrStr(n, A("Insurer")));
        i->SetInsureAmountField(GetAttrCurr(n, A("InsureAmount")));
        i->SetInsureOpenDateField(GetAttrDate(n, A("InsureOpenDate")));
        i->SetInsureEndDateField(GetAttrDate(n, A("InsureEndDate")));
        i->SetFeeYearField(GetAttrInt(n, A("FeeYear")));
        i->SetLifeTimeField(GetAttrBool(n, A("LifeTime")));
        i->SetInsurePaperField(GetAttrStr(n, A("InsurePaper")));
        i->SetInsureCityField(GetAttrStr(n, A("InsureCity")));
        i->SetCashValueField(GetAttrBool(n, A("CashValue")));
        break;
    }
    case 43:
    case 52:
    case 80: {
        // LoanOpenDate and PayPeriod must be set before the first pay date is settled at the end
        // of this branch, because the fallback reads them back from the object. With no
        // FirstPayDate in the file or the book, a loan opened on 15 March with a PayPeriod of 3
        // gets 15 June; a PayPeriod of 0 is raised to 1 and gives 15 April. Without an opening
        // date the first pay date stays empty.
        auto *r = static_cast<TAcctRightDebtItem *>(a);
        r->SetRightDebtAttrField(GetAttrInt(n, A("RightDebtAttr")));
        r->SetLoanOpenDateField(GetAttrDate(n, A("LoanOpenDate")));
        r->SetLoanMonthsField(GetAttrInt(n, A("LoanMonths")));
        r->SetLoanEndDateField(GetAttrDate(n, A("LoanEndDate")));
        r->SetPartyField(GetAttrStr(n, A("Party")));
        r->SetWarrantorField(GetAttrStr(n, A("Warrantor")));
        r->SetLoanAmountField(GetAttrCurr(n, A("LoanAmount")));
        r->SetLoanAnnualRate(GetAttrCurr(n, A("LoanAnnualRate")));
        r->SetPayModeField(GetAttrInt(n, A("PayMode")));
        r->SetTotalTimes(GetAttrInt(n, A("TotalTimes")));
        r->SetPayPeriodField(GetAttrInt(n, A("PayPeriod")));
        r->SetEveryAmount(GetAttrCurr(n, A("EveryAmount")));
        r->SetLeftTimes(GetAttrInt(n, A("LeftTimes")));
        r->SetLeftAmount(GetAttrCurr(n, A("LeftAmount")));
        // A file of an older writer lacks the first pay date: a loan that has
        // none takes its first instalment one period after it was opened, as
        // the account wizard proposes, never the empty date.
        if (!GetAttrStr(n, A("FirstPayDate")).trimmed().isEmpty())
            r->SetFirstPayDateField(GetAttrDate(n, A("FirstPayDate")));
        else if (r->FirstPayDate().DayNumber() == EmptyDate().DayNumber()
                 && r->LoanOpenDate().DayNumber() != EmptyDate().DayNumber())
            r->SetFirstPayDateField(TVtDateTime::IncMonth(r->LoanOpenDate().DateOnly(), std::max(r->PayPeriod(), 1)));
        break;
    }
    case 50: {
        auto *c = static_cast<TAcctCardItem *>(a);
        c->SetCardTypeField(GetAttrStr(n, A("CardType")));
        c->SetOverLimitField(GetAttrCurr(n, A("OverLimit")));
        c->SetPayIsDeferField(GetAttrBool(n, A("PayIsDefer")));
        c->SetPayLoanDayField(GetAttrInt(n, A("PayLoanDay")));
        c->SetBillDayField(GetAttrInt(n, A("BillDay")));
        c->SetMonthEndBillDayField(GetAttrBool(n, A("MonthEndBillDay")));
        c->SetLastInBillField(GetAttrBool(n, A("LastInBill")));
        break;
    }
    default: break;
    }
}

// --- a loan's rate history ----------------------------------------------------------
//
// A receivable, a payable or a loan keeps its rate with the day each rate
// took effect. The account element carries them as the child "RateList",
// one "Rate" element per change ("ChangeDate", "AnnualRate"); a reader that
// knows only the attributes passes over it. A file without the list (from an
// older writer) leaves the book's history as it is, and a new account starts
// with its current rate from its opening day, all such a file tells.

bool IsLoanKind(int acctType)
{
    // Decides both whether a rate list is written and whether one is read, so the two directions
    // cannot disagree about which kinds have a history.
    return acctType == 43 || acctType == 52 || acctType == 80;
}

// Adds the account's rate history as child elements. The list element is added even when the
// account has no rows, and that differs from having no list: WriteRates takes an empty list as an
// empty history and a missing one as nothing said.
void WriteRateList(TGlobalObject &global, TVtXmlNode *n, const TAcctBasicItem *a)
{
    if (!IsLoanKind(a->AcctType()))
        return;
    TVtXmlNode *list = n->AddChild(A("RateList"));
    // Ordered by day and then by ID, so that two changes on one day keep a fixed order. WriteRates
    // reads the book with the same ordering and compares position by position, so the two
    // statements have to stay alike.
    auto q = global.OpenSql(
        QStringLiteral("SELECT ChangeDate,AnnualRate FROM AcctRightDebtRate WHERE AcctID=:A ORDER BY ChangeDate,ID"),
        QVariantList{a->ID()});
    for (q->First(); !q->Eof(); q->Next()) {
        TVtXmlNode *r = list->AddChild(A("Rate"));
        SetAttrDate(r, A("ChangeDate"), NullToDateTime(q->Value(A("ChangeDate"))));
        SetAttrCurr(r, A("AnnualRate"), NullToCurr(q->Value(A("AnnualRate"))));
    }
    global.CloseSql(q);
}

// The file's history replaces the account's, read whole before anything is
// written; inside the account's write, so both stay or go together.
void WriteRates(TGlobalObject &global, const TVtXmlNode *n, const TAcctBasicItem &a)
{
    // Other kinds and files without the list both end up as a null pointer and leave before any
    // query is run.
    const TVtXmlNode *list = IsLoanKind(a.AcctType()) ? n->FindChild(A("RateList")) : nullptr;
    if (!list)
        return;
    // Kept in the file's order, which is also the order in which the rows are inserted below.
    QList<QPair<TDateTime, Money>> rates;
    for (int i = 0; i < list->ChildCount(); ++i)
        rates << qMakePair(GetAttrDate(list->Child(i), A("ChangeDate")),
                           GetAttrCurr(list->Child(i), A("AnnualRate")));
    // The same history again (a second import of one file) is left as it is.
    QList<QPair<TDateTime, Money>> held;
    // The held rows are collected and the query closed before the table is changed, so no open
    // cursor stands on rows about to be deleted.
    auto q = global.OpenSql(
        QStringLiteral("SELECT ChangeDate,AnnualRate FROM AcctRightDebtRate WHERE AcctID=:A ORDER BY ChangeDate,ID"),
        QVariantList{a.ID()});
    for (q->First(); !q->Eof(); q->Next())
        held << qMakePair(NullToDateTime(q->Value(A("ChangeDate"))), NullToCurr(q->Value(A("AnnualRate"))));
    global.CloseSql(q);
    // The comparison is by position, day and rate. A book holding one change and a file holding
    // that change plus a later one differ, so the one row is deleted and two are inserted. The
    // same changes listed in another order count as different too.
    if (held == rates)
        return;
    // The whole history goes before the new rows come in; merging instead would keep changes the
    // file no longer has. Import calls this inside its transaction, so a failing insert brings the
    // deleted rows back.
    global.ExecSql(QStringLiteral("DELETE FROM AcctRightDebtRate WHERE AcctID=:A"), QVariantList{a.ID()});
    for (const auto &r : std::as_const(rates))
        global.ExecSql(QStringLiteral("INSERT INTO AcctRightDebtRate (AcctID,ChangeDate,AnnualRate)"
                                      " VALUES (:AcctID,:ChangeDate,:AnnualRate)"),
                       QVariantList{a.ID(), ToVariant(r.first), ToVariant(r.second)});
}

// --- accounts ---------------------------------------------------------------------

class TAccountXMLKind : public TAccountXML
{
public:
    bool IsBuilt() const override { return true; }

    // Writes one account as attributes of n, followed by its kind's details and rate history. What
    // the account refers to is written by name, since IDs mean nothing in another book, and is
    // also handed to the driver as an inner object so that the reader can bring it in.
    void ObjectToNode(TVtXmlNode *n, const TVtCollectionItem *value) override
    {
        const auto *a = static_cast<const TAcctBasicItem *>(value);
        TGlobalObject &global = Global();
        TAccount *accounts = ::AcctList(global);
        SetAttrStr(n, A("Name"), a->Name());
        SetAttrStr(n, A("CurrName"), global.CurrencyList()->GetNameByID(a->CurrID()));
        // Import asks for this currency by name before it looks up the ID; registering it here is
        // what gives the file a currency to answer with.
        ObjectXML()->AddInnerObject(a->CurrID(), itCurrency);
        SetAttrInt(n, A("AcctUsage"), a->AcctUsage());
        SetAttrInt(n, A("AcctCategory"), a->AcctCategory());
        SetAttrInt(n, A("AcctClass1"), a->AcctClass1());
        SetAttrInt(n, A("AcctClass2"), a->AcctClass2());
        SetAttrInt(n, A("AcctType"), a->AcctType());
        SetAttrBool(n, A("MultiCurr"), a->MultiCurr());
        SetAttrStr(n, A("AcctOwner"), a->AcctOwner());
        // An ID below SC_AccountLow is taken as no related account, and so is one the account list
        // does not find. Both cases write an empty RelateName and a RelateType of -1, so name and
        // kind always tell the same story.
        const TAcctBasicItem *related =
            a->RelateAcct() >= global.Code().SC_AccountLow() ? accounts->FindItemID(a->RelateAcct()) : nullptr;
        SetAttrStr(n, A("RelateName"), related ? related->Name() : QString());
        if (related)
            ObjectXML()->AddInnerObject(related->ID(), itAccount);
        // The kind goes with the name because a name alone may fit several accounts; Import looks
        // the account up by the pair.
        SetAttrInt(n, A("RelateType"), related ? related->AcctType() : -1);
        SetAttrBool(n, A("WriteOff"), a->WriteOff());
        SetAttrBool(n, A("Hide"), a->Hide());
        SetAttrBool(n, A("AsAssetDebt"), a->AsAssetDebt());
        SetAttrStr(n, A("Flag"), a->Flag());
        SetAttrStr(n, A("Comment"), a->Comment());
        SetAttrInt(n, A("UseCount"), a->UseCount());
        SetAttrStr(n, A("Institution"), a->Institution());
        SetAttrStr(n, A("AcctNo"), a->AcctNo());
        SetAttrStr(n, A("CardNo"), a->CardNo());
        SetAttrStr(n, A("ClientNo"), a->ClientNo());
        SetAttrCurr(n, A("AnnualRate"), a->AnnualRate());
        SetAttrBool(n, A("LevyInterest"), a->LevyInterest());
        SetAttrCurr(n, A("LevyRate"), a->LevyRate());
        SetAttrStr(n, A("ContactWay"), a->ContactWay());
        SetAttrStr(n, A("ContactPhone"), a->ContactPhone());
        // "PassWord" is not written: the note stays in the book.
        SetAttrBool(n, A("IsSyncora"), a->IsSyncora());
        SetAttrStr(n, A("NetPlugIn"), a->NetPlugIn());
        SetAttrDate(n, A("NetBalanceDate"), a->NetBalanceDate());
        SetAttrCurr(n, A("NetBalance"), a->NetBalance());
        SetAttrStr(n, A("FinanceComment"), a->FinanceComment());
        // Written for whoever reads the file. Import does not take it over: an imported account's
        // balance is not set from this attribute.
        SetAttrCurr(n, A("Balance"), a->GetBalance());
        SetAttrStr(n, A("GuidID"), a->GuidID());
        SetAttrDate(n, A("CreateTime"), a->CreateTime());
        // Decides on import which side wins: Import compares it with the book's own time for the
        // same account.
        SetAttrDate(n, A("UpdateTime"), a->UpdateTime());
        WriteDetails(n, a);
        WriteRateList(global, n, a);
    }

    // Writes the accounts from the list in memory, in list order. The accounts and currencies they
    // name are gathered by ObjectToNode on the way.
    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TVtXmlNode *list = AddList(doc, rootName);
        const TAccount *accounts = ::AcctList(Global());
        for (int i = 0; i < accounts->Count(); ++i)
            ObjectToNode(list->AddChild(ObjectName()), accounts->Items(i));
    }

    // Imports a whole list and settles the related accounts once at the end. If the first account
    // names the second and the second the first, the first may be saved without its relation, the
    // second finds the first already there, and the final pass fills the gap.
    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        const TVtXmlNode *list = FindList(doc, rootName);
        // While the depth is above zero, NodeToObject leaves FPending alone; otherwise it would
        // try to resolve names of accounts further down the list that are not in yet.
        ++FListDepth;
        try {
            // A document without the list gives a null pointer and the loop is passed over.
            for (int i = 0; list && i < list->ChildCount(); ++i)
                NodeToObject(list->Child(i));
        } catch (...) {
            // The depth must come down on this path too, or later single imports would never
            // resolve their related accounts. The pending entries are dropped because they point
            // at accounts whose import may be undone.
            --FListDepth;
            FPending.clear();
            throw;
        }
        --FListDepth;
        ResolvePending();
    }

    // An account met while another is being imported (the related account
    // it names, from the inner section) is imported after it, never inside
    // it: a chain of related accounts of any length takes no stack and each
    // account once, and a chain that comes back to an account already taken
    // in this call stops there.
    void NodeToObject(const TVtXmlNode *node) override
    {
        // Import reaches this point again through ImportInnerObject. The node is only noted here,
        // so on return the related account is still not in the book and the caller has to cope
        // with that.
        if (FImporting) {
            if (!FQueued.contains(node)) {
                FQueued.insert(node);
                FQueue.push_back(node);
            }
            return;
        }
        FImporting = true;
        // The starting node counts as taken as well. Without this, a chain A to B to A would queue
        // A again and import it a second time.
        FQueued.insert(node);
        try {
            Import(node);
            // Import may append to FQueue while this loop runs. The index and the size read afresh
            // on each round allow for that; iterators or a range loop would be invalid once the
            // vector grows.
            for (size_t i = 0; i < FQueue.size(); ++i)
                Import(FQueue[i]);
        } catch (...) {
            // Without this reset FImporting would stay true after a failure, and later calls would
            // queue their nodes and import nothing.
            EndCall();
            // Inside a list the entries are cleared by XMLToObject, which catches the same
            // exception further out.
            if (FListDepth == 0)
                FPending.clear();
            throw;
        }
        EndCall();
        // A call on its own, outside a list, has no later point at which to resolve, so it does so
        // as soon as its queue is empty.
        if (FListDepth == 0)
            ResolvePending();
    }

private:
    // A relation that could not be set during Import, kept by name and kind until ResolvePending
    // looks it up again.
    struct TPending
    {
        // Points at the item in the account list and does not own it. The entry must not outlive
        // that item, which is why failed imports clear the pending list.
        TAcctBasicItem *Account;
        QString RelateName;
        int RelateType;
    };

    // Ends one outermost NodeToObject call. FPending is left out on purpose: within a list it has
    // to last beyond the single call.
    void EndCall()
    {
        FImporting = false;
        FQueue.clear();
        FQueued.clear();
    }

    // Imports one account. It finds the book's counterpart, gives up if the file's is older, fills
    // a working copy from the book and then from the file, and saves that copy in a transaction.
    // The listed object follows only after its database write, and a relation that cannot be set
    // yet is put on FPending.
    void Import(const TVtXmlNode *node)
    {
        TGlobalObject &global = Global();
        TAccount *accounts = ::AcctList(global);
        TObjectXML &driver = *ObjectXML();
        const QString name = GetAttrStr(node, A("Name"));
        const int acctType = GetAttrInt(node, A("AcctType"));
        const QString guid = GetAttrStr(node, A("GuidID"));
        const TDateTime updateTime = GetAttrDate(node, A("UpdateTime"));
        // The class lookup doubles as the check of the type code. An unknown code is recorded as a
        // refusal and not thrown, so the other accounts of the file still come in.
        const TAcctItemClass itemClass = GetAcctItemClass(acctType);
        if (!itemClass) {
            ObjectXML()->AddRefusal(QStringLiteral("账户“%1”的类型代码%2无法识别，未导入。").arg(name).arg(acctType));
            return;
        }
        // All changes are made on this copy. The object in the account list, which other code may
        // be using, is not touched until the row has been written.
        std::unique_ptr<TAcctBasicItem> work(itemClass());
        TAcctBasicItem *found = nullptr;
        // Accounts of different kinds may share a name, so the kind decides, and the first that
        // fits is taken. The GUID is tried only when this finds nothing, which covers an account
        // renamed in one of the books.
        for (TAcctBasicItem *a : driver.AccountsNamed(name))
            if (a->AcctType() == acctType) {
                found = a;
                break;
            }
        // An empty GUID is no identity.
        if (!found && !VtTrim(guid).isEmpty())
            found = driver.AccountByGuid(guid);
        if (found) {
            // Only a strictly newer book account wins. With equal times the file goes through, so
            // importing the same file twice reaches the update again; the rate history and the use
            // count are handled so that this changes nothing in them.
            if (found->UpdateTime() > updateTime)
                return;
            // A found account of another kind (by GUID) keeps its own class.
            if (found->AcctType() != acctType) {
                ObjectXML()->AddRefusal(
                    QStringLiteral("账户“%1”与账簿中同一标识的账户“%2”类型不同，未导入。").arg(name, found->Name()));
                return;
            }
            // Starting from the book's account keeps the fields for which the file has no say,
            // among them its ID, which the update needs.
            work->Assign(*found);
        }
        // Comes after Assign and before the setters: loading the detail row later could put the
        // book's values over those just read from the file.
        work->LoadExtend();

        work->SetNameField(name);
        const QString currName = GetAttrStr(node, A("CurrName"));
        // Has to come before the lookup in the next step, since a currency new to this book has no
        // ID until it has been imported.
        ObjectXML()->ImportInnerObject(currName, itCurrency);
        work->SetCurrID(global.CurrencyList()->GetIDByName(currName));
        work->SetAcctUsage(GetAttrInt(node, A("AcctUsage")));
        work->SetAcctCategory(EnumAttr(node, "AcctCategory", work->AcctCategory()));
        work->SetAcctClass1(EnumAttr(node, "AcctClass1", work->AcctClass1()));
        work->SetAcctClass2(EnumAttr(node, "AcctClass2", work->AcctClass2()));
        work->SetMultiCurr(GetAttrBool(node, A("MultiCurr")));
        work->SetAcctOwnerField(GetAttrStr(node, A("AcctOwner")));
        // The related account by name and kind ("RelateType", -1 for none,
        // is written with the name); when the book does not hold it yet it
        // is brought in after this one and resolved then.
        const QString relateName = GetAttrStr(node, A("RelateName"));
        const int relateType = KindAttr(node, A("RelateType"));
        if (!relateName.isEmpty())
            driver.ImportInnerObject(relateName, itAccount, relateType);
        // The result has three cases. An ID is the account found; 0 means no name was given or the
        // account is not in yet; an empty optional means the name cannot be settled. An empty
        // optional does not compare equal to 0, so the check after saving sends only the second
        // case to FPending and reports the third as a refusal.
        const std::optional<int> related = AccountOf(relateName, relateType);
        // Both unsettled cases store 0 for now; ResolvePending writes the real ID later if the
        // account turns up.
        work->SetRelateAcctField(related.value_or(0));
        work->SetWriteOffField(GetAttrBool(node, A("WriteOff")));
        work->SetHideField(GetAttrBool(node, A("Hide")));
        work->SetAsAssetDebtField(GetAttrBool(node, A("AsAssetDebt")));
        work->SetFlagField(GetAttrStr(node, A("Flag")));
        work->SetCommentField(GetAttrStr(node, A("Comment")));
        // This book's postings count uses as they are made: an update never
        // lowers the book's count, so a second import of one file changes
        // nothing.
        int useCount = GetAttrInt(node, A("UseCount"));
        if (found)
            useCount = std::max(useCount, NullToInt(global.SqlOneValue(
                                              QStringLiteral("SELECT UseCount FROM AcctBasic WHERE AcctID=:A"),
                                              QVariantList{found->ID()})));
        // For an update the book's count is read from the table, not from the listed object. A
        // book count of 12 and a file count of 5 give 12; a file count of 20 gives 20. A new
        // account takes the file's count as it stands.
        work->SetUseCount(useCount);
        work->SetInstitutionField(GetAttrStr(node, A("Institution")));
        work->SetAcctNoField(GetAttrStr(node, A("AcctNo")));
        work->SetCardNoField(GetAttrStr(node, A("CardNo")));
        work->SetClientNoField(GetAttrStr(node, A("ClientNo")));
        work->SetAnnualRateField(GetAttrCurr(node, A("AnnualRate")));
        work->SetLevyInterestField(GetAttrBool(node, A("LevyInterest")));
        work->SetLevyRateField(GetAttrCurr(node, A("LevyRate")));
        work->SetContactWayField(GetAttrStr(node, A("ContactWay")));
        work->SetContactPhoneField(GetAttrStr(node, A("ContactPhone")));
        // A file written elsewhere may carry the note; an absent one leaves
        // the book's (a new account's is empty).
        if (node->HasAttr(A("PassWord")))
            work->SetPassWordField(GetAttrStr(node, A("PassWord")));
        work->SetIsSyncoraField(GetAttrBool(node, A("IsSyncora")));
        work->SetNetPlugInField(GetAttrStr(node, A("NetPlugIn")));
        work->SetNetBalanceDateField(GetAttrDate(node, A("NetBalanceDate")));
        work->SetNetBalanceField(GetAttrCurr(node, A("NetBalance")));
        work->SetFinanceCommentField(GetAttrStr(node, A("FinanceComment")));
        work->SetGuidID(guid);
        work->SetCreateTime(GetAttrDate(node, A("CreateTime")));
        // The file's own time is kept, not the time of the import, so a later comparison still
        // tells which side was really changed last.
        work->SetUpdateTime(updateTime);
        ReadDetails(node, work.get());

        // Declared outside the transaction so that the handler can see how far a new account got:
        // it stays null until the list item has been created.
        TAcctBasicItem *target = found;
        try {
            VtInTrans(global, kUnit, QStringLiteral("TAccountXML.NodeToObject"), [&] {
                if (found) {
                    // The guard copies the account's present state, so it must run before the
                    // update and before Assign changes the object.
                    GuardAccount(found);
                    // The database goes first. If the update throws, the listed object has not
                    // been changed yet.
                    work->Update();
                    found->Assign(*work);
                } else {
                    // Adding through the copy comes first, so a failure here leaves no half-made
                    // account in the list. The list item then takes over the saved values,
                    // including the ID.
                    work->Add();
                    target = itemClass();
                    // The qualified call picks the collection's plain Add, which only puts the
                    // item in the list; the row has already been written through the copy.
                    accounts->TVtCollection::Add(target);
                    target->Assign(*work);
                }
                // Runs last because the rate rows need the ID a new account has only after it was
                // added. It also replaces whatever history the add or update itself may have
                // written.
                WriteRates(global, node, *target);
            });
        } catch (...) {
            // The rollback removes the row of a new account but not the list item, so that is
            // taken out here. An index below zero means it never joined the list. A found account
            // is brought back by the run's guard instead.
            if (!found && target && target->Index() >= 0)
                accounts->Delete(target->Index());
            throw;
        }
        // Reached only once the transaction has succeeded, so the driver hears of no account that
        // was rolled back.
        driver.AccountChanged(target);
        // Named but not in yet: resolved once the accounts it may name are in.
        if (!relateName.isEmpty() && related == 0)
            FPending.push_back({target, relateName, relateType});
        else if (!related)
            driver.AddRefusal(QStringLiteral("账户“%1”的关联账户未设置：").arg(name) + AmbiguousName(relateName));
    }

    // The account's state comes back when the run rolls back.
    void GuardAccount(TAcctBasicItem *account) const
    {
        // Outside a run nobody would put the state back, so no copy is made.
        TExchangeRun *run = ObjectXML() ? ObjectXML()->Run() : nullptr;
        if (!run)
            return;
        // The copy has to be of the account's own class, or Assign would lose the fields of its
        // kind. Ownership passes to the run with the move.
        std::unique_ptr<TVtCollectionItem> saved(GetAcctItemClass(account->AcctType())());
        saved->Assign(*account);
        run->GuardItem(account, std::move(saved));
    }

    // Second attempt at the relations Import had to leave open, made when the accounts of the call
    // or list are in. Each entry is tried once and not put back.
    void ResolvePending()
    {
        // The entries are taken out of the member before the work starts, so an exception in the
        // loop leaves none behind for a later import to stumble over.
        const std::vector<TPending> pending = std::move(FPending);
        FPending.clear();
        TGlobalObject &global = Global();
        for (const TPending &p : pending) {
            TAcctBasicItem *account = p.Account;
            // Looked up afresh, as the account may have been imported since. The outcomes are the
            // same three as in Import: an ID, 0 for not found, or empty for a name that cannot be
            // settled.
            const std::optional<int> related = AccountOf(p.RelateName, p.RelateType);
            if (!related) {
                ObjectXML()->AddRefusal(QStringLiteral("账户“%1”的关联账户未设置：").arg(account->Name())
                                        + AmbiguousName(p.RelateName));
                continue;
            }
            // Nothing is written when the account is still not found or the relation already
            // stands, which spares the guard copy and the statement.
            if (*related == 0 || account->RelateAcct() == *related)
                continue;
            // This changes the account a second time after its import, possibly one whose state
            // was not guarded before because it was new.
            GuardAccount(account);
            // The column alone: the account keeps the file's update time.
            global.ExecSql(QStringLiteral("UPDATE AcctBasic SET RelateAcct=:R WHERE AcctID=:A"),
                           QVariantList{*related, account->ID()});
            // The object follows the row, so a failing statement leaves both with the old
            // relation.
            account->SetRelateAcctField(*related);
        }
    }

    // True from the start of the outermost NodeToObject call until EndCall; it tells a call made
    // from within Import from one made by the driver.
    bool FImporting = false;
    // Nodes waiting for their import, in the order they were met. They belong to the XML document,
    // which must stay alive for the whole call.
    std::vector<const TVtXmlNode *> FQueue;
    // Nodes taken in this call, the starting one included. A node stays here after its import,
    // which is what stops circles.
    QSet<const TVtXmlNode *> FQueued;
    std::vector<TPending> FPending;
    // Above zero while XMLToObject is going through a list; the resolving of relations then waits
    // for the end of that list.
    int FListDepth = 0;
};

// --- inventory --------------------------------------------------------------------------

class TInventoryXMLKind : public TInventoryXML
{
public:
    bool IsBuilt() const override { return true; }

    // Writes the inventory straight from the tables. The join with ObjeCurrency supplies the
    // standard code, which stands for the currency in the file because CurrID is valid in this
    // book alone.
    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TGlobalObject &global = Global();
        TVtXmlNode *list = AddList(doc, rootName);
        auto q = global.OpenSql(QStringLiteral("SELECT B.TypeName,C.StandardCode,A.* FROM ObjeInventory A,TypeInventory B,"
                                               "ObjeCurrency C WHERE A.TypeID=B.TypeID AND A.CurrID=C.ObjeID"));
        // Reads a date column of the current row; q is captured by reference, so the result moves
        // along with the loop. A NULL is turned into the empty date.
        auto date = [&](const char *column) {
            const QVariant v = q->Value(A(column));
            return v.isNull() ? EmptyDate() : NullToDate(v);
        };
        for (q->First(); !q->Eof(); q->Next()) {
            TVtXmlNode *n = list->AddChild(ObjectName());
            SetAttrStr(n, A("InventoryName"), NullToStr(q->Value(A("InventoryName"))));
            // Inventory names its currency by standard code where accounts use the currency's
            // name, so the importer has to look it up by code as well.
            SetAttrStr(n, A("CurrCode"), NullToStr(q->Value(A("StandardCode"))));
            SetAttrCurr(n, A("Quantity"), NullToCurr(q->Value(A("Quantity"))));
            SetAttrStr(n, A("QuantityUnit"), NullToStr(q->Value(A("QuantityUnit"))));
            SetAttrCurr(n, A("PurchaseCost"), NullToCurr(q->Value(A("PurchaseCost"))));
            SetAttrCurr(n, A("CurrentValue"), NullToCurr(q->Value(A("CurrentValue"))));
            SetAttrCurr(n, A("ReplaceValue"), NullToCurr(q->Value(A("ReplaceValue"))));
            SetAttrStr(n, A("PurchaseAt"), NullToStr(q->Value(A("PurchaseAt"))));
            SetAttrDate(n, A("PurchaseDate"), date("PurchaseDate"));
            SetAttrStr(n, A("MakeModel"), NullToStr(q->Value(A("MakeModel"))));
            SetAttrStr(n, A("SerialNumber"), NullToStr(q->Value(A("SerialNumber"))));
            SetAttrDate(n, A("WarrantyExpire"), date("WarrantyExpire"));
            SetAttrStr(n, A("WarrantyAt"), NullToStr(q->Value(A("WarrantyAt"))));
            SetAttrStr(n, A("ServicePhone"), NullToStr(q->Value(A("ServicePhone"))));
            SetAttrStr(n, A("ServiceWebsite"), NullToStr(q->Value(A("ServiceWebsite"))));
            SetAttrStr(n, A("Insure"), NullToStr(q->Value(A("Insure"))));
            SetAttrStr(n, A("Location"), NullToStr(q->Value(A("Location"))));
            SetAttrStr(n, A("PhotoLocation"), NullToStr(q->Value(A("PhotoLocation"))));
            SetAttrBool(n, A("AsAssetDebt"), NullToBool(q->Value(A("AsAssetDebt"))));
            SetAttrStr(n, A("WarrantyDetails"), NullToStr(q->Value(A("WarrantyDetails"))));
            SetAttrStr(n, A("Comment"), NullToStr(q->Value(A("Comment"))));
        }
        global.CloseSql(q);
    }

    // Imports the items one by one, each matched against the table and then updated or added.
    // Unlike accounts, items carry no update time here, so the file's values replace those of a
    // matching item whatever its age.
    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        const TVtXmlNode *list = FindList(doc, rootName);
        TGlobalObject &global = Global();
        // One object serves all items of the list. A field that is not set on each round would
        // still hold the value of the item before.
        TInventoryItem work;
        for (int i = 0; list && i < list->ChildCount(); ++i) {
            const TVtXmlNode *n = list->Child(i);
            work.SetName(GetAttrStr(n, A("InventoryName")));
            // The file says nothing about the class or the buying transaction, so these are reset
            // for each item; otherwise a new one would inherit them from a matched item before it.
            // A match fills them again below.
            work.SetTypeID(0);
            work.SetTypeID0(0);
            work.SetTypeID1(0);
            work.SetTypeID2(0);
            work.SetTypeID3(0);
            work.SetTranRecordID(0);
            // No inner import is requested here, so the code is looked up among the currencies the
            // book holds at this moment.
            work.SetCurrID(global.CurrencyList()->GetIDByStandardCode(GetAttrStr(n, A("CurrCode"))));
            work.SetQuantity(GetAttrCurr(n, A("Quantity")));
            work.SetQuantityUnit(GetAttrStr(n, A("QuantityUnit")));
            work.SetPurchaseCost(GetAttrCurr(n, A("PurchaseCost")));
            work.SetCurrentValue(GetAttrCurr(n, A("CurrentValue")));
            work.SetReplaceValue(GetAttrCurr(n, A("ReplaceValue")));
            work.SetPurchaseAt(GetAttrStr(n, A("PurchaseAt")));
            work.SetPurchaseDate(GetAttrDate(n, A("PurchaseDate")));
            work.SetMakeModel(GetAttrStr(n, A("MakeModel")));
            work.SetSerialNumber(GetAttrStr(n, A("SerialNumber")));
            work.SetWarrantyExpire(GetAttrDate(n, A("WarrantyExpire")));
            work.SetWarrantyAt(GetAttrStr(n, A("WarrantyAt")));
            work.SetServicePhone(GetAttrStr(n, A("ServicePhone")));
            work.SetServiceWebsite(GetAttrStr(n, A("ServiceWebsite")));
            work.SetInsure(GetAttrStr(n, A("Insure")));
            work.SetLocation(GetAttrStr(n, A("Location")));
            work.SetPhotoLocation(GetAttrStr(n, A("PhotoLocation")));
            work.SetAsAssetDebt(GetAttrBool(n, A("AsAssetDebt")));
            work.SetWarrantyDetails(GetAttrStr(n, A("WarrantyDetails")));
            work.SetComment(GetAttrStr(n, A("Comment")));

            // All three values must agree. Two items of the same name and make with serial numbers
            // 100 and 101 stay two items, while a corrected serial number makes a new one.
            auto q = global.OpenSql(QStringLiteral("SELECT * FROM ObjeInventory WHERE InventoryName=:Name AND "
                                                   "MakeModel=:Model AND SerialNumber=:Serial"),
                                    QVariantList{work.Name(), work.MakeModel(), work.SerialNumber()});
            // Noted before the query is closed, because the choice between update and add comes
            // after that.
            const bool isUpdate = !q->IsEmpty();
            // The ID directs the update to the matched row; the other fields are carried over
            // because the update would otherwise write the zeros set above. If several rows match,
            // the first one is used.
            if (isUpdate) {
                work.SetID(NullToInt(q->Value(A("InventoryID"))));
                work.SetTypeID(NullToInt(q->Value(A("TypeID"))));
                work.SetTypeID0(NullToInt(q->Value(A("TypeID0"))));
                work.SetTypeID1(NullToInt(q->Value(A("TypeID1"))));
                work.SetTypeID2(NullToInt(q->Value(A("TypeID2"))));
                work.SetTypeID3(NullToInt(q->Value(A("TypeID3"))));
                work.SetTranRecordID(NullToInt(q->Value(A("TranRecordID"))));
            }
            // Closed before the write, so the result set is not left open on the table being
            // changed.
            global.CloseSql(q);
            // Each item gets its own VtInTrans call, unlike a single one around the whole list.
            VtInTrans(global, kUnit, QStringLiteral("TInventoryXML.XMLToObject"), [&] {
                if (isUpdate)
                    work.Update();
                else
                    work.Add();
            });
        }
    }
};

} // namespace

// Makes both kinds available to the exchange. The classes are local to this unit, so this function
// is the only way to reach them from outside, and it must have run before accounts or inventory
// can be exchanged.
void VtRegisterAccountXML()
{
    // The factory creates the object only when it is called, and whoever calls it receives the
    // plain pointer and with it the ownership.
    VtRegisterXMLKind(4, [] { return new TAccountXMLKind(); });
    VtRegisterXMLKind(22, [] { return new TInventoryXMLKind(); });
}
