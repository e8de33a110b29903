// Plans, budgets, goals and alert settings in the book-exchange XML.
//
// Each is matched by a fixed key (plan name, budget year, goal name, alert
// type and object) and updated, or added when the book has none. References
// are names: a plan's template brings its accounts, currencies, objects and
// category in from the inner sections; budgets and goals resolve theirs in
// the book alone. A plan keeps the file's dates and is written without
// entering anything: the source book entered its past occurrences already,
// and their transactions arrive on their own without the plan's ID, so
// recomputing from BeginDate would book them twice. Due occurrences come at
// the next opening, as for any plan.
#include "VtXMLKinds.h"

#include "VtAccount.h"
#include "VtAlert.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtPlan.h"
#include "VtPlanBudget.h"
#include "VtPlanGoal.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtXML.h"

namespace {

// Passed with a procedure name to the VtInTrans calls below, so one spelling labels the
// transactions of all four kinds.
const QString kUnit = QStringLiteral("VtXML");

// Turns a plain literal into the QString that the attribute, element and column lookups take. It
// serves XML attribute names and query column names alike, which lets one array of names drive
// both the reading of a row and the writing of its attributes.
QString A(const char *name)
{
    return QString::fromLatin1(name);
}

// The side-specific attribute names of a template ("AcctIDAName").
QString S(const char *head, QChar side, const char *tail = "")
{
    // Joins head, side letter and tail: S("AcctID", 'A', "Name") gives "AcctIDAName", and
    // S("Debit", 'B') with the empty default tail gives "DebitB". Export and import build their
    // names here, so both sides of a template are spelled alike in the two directions.
    return QString::fromLatin1(head) + side + QString::fromLatin1(tail);
}

// The base of the three kinds whose elements match a list item by a key:
// the run guards the list, so an item appended before a failed write leaves
// it again, and an item changed gets its old state back.
template <class TBase, class TList>
class TKeyedPlanKind : public TBase
{
public:
    bool IsBuilt() const override { return true; }

protected:
    // Picks the book's list at compile time from TList, so a derived kind names its list class
    // once, in its base. A new kind with another list class needs its own branch, since whatever
    // is neither TSchedule nor TBudget is taken for the goal list.
    TList *List() const
    {
        TPersistent *list = nullptr;
        TGlobalObject &g = this->Global();
        if constexpr (std::is_same_v<TList, TSchedule>)
            list = g.PlanList();
        else if constexpr (std::is_same_v<TList, TBudget>)
            list = g.List(TGlobalList::BudgetList);
        else
            list = g.List(TGlobalList::GoalList);
        // dynamic_cast gives null for a null list as well as for one of another class, so both
        // cases end in the same "module not loaded" error and callers may use the result without a
        // check.
        auto *typed = dynamic_cast<TList *>(list);
        if (!typed)
            throw EVtError(QStringLiteral("计划模块未加载：") + this->KindCaption());
        return typed;
    }

    // Writes one element: the found item or a new one appended to the list,
    // in one database transaction; an appended item leaves the list again
    // when the write fails.
    template <class TItem, class Write>
    void WriteItem(TItem *found, const QString &proc, Write &&write)
    {
        // The list is guarded before Add touches it and a found item before write changes it,
        // because a guard taken later would record the changed state. Without a run there is no
        // list to guard, and the catch below is then what removes an appended item.
        TList *list = List();
        if (TExchangeRun *run = this->ObjectXML()->Run())
            run->GuardList(list);
        TItem *item = found;
        if (item)
            this->GuardItem(item);
        else
            item = list->template Add<TItem>();
        try {
            // write receives the item and whether it is new. SQL that it executes for dependent
            // rows, such as budget details or goal accounts, runs within this same transaction, so
            // the item and its rows are stored together or not at all.
            VtInTrans(this->Global(), kUnit, proc, [&] { write(*item, found == nullptr); });
        } catch (...) {
            // A found item was in the list before and must stay there. A new one is deleted by its
            // current index, and the test for a negative index covers an item that the failed
            // write has already taken out of the list.
            if (!found && item->Index() >= 0)
                list->Delete(item->Index());
            // Passed on unchanged after the clean-up, so the import does not go on as if the
            // element had been stored.
            throw;
        }
    }

    // The account an element names by "<name>" and "<kind>"; 0 when the
    // book has none, and 0 with the reason listed when the name alone does
    // not tell two accounts apart (what: the record, for the list).
    int AccountNamed(const TVtXmlNode *n, const QString &nameAttr, const QString &kindAttr, const QString &what) const
    {
        const QString name = GetAttrStr(n, nameAttr);
        // An empty optional and 0 mean different things here: empty is an ambiguous name, which is
        // listed for the user, while 0 is a name the book does not have, which passes without an
        // entry. Both reach the caller as 0.
        const std::optional<int> id = this->AccountOf(name, this->KindAttr(n, kindAttr));
        if (!id)
            this->ObjectXML()->AddRefusal(what + QStringLiteral("：") + this->AmbiguousName(name));
        return id.value_or(0);
    }

    // Each element of the kind's list, in document order.
    template <class Element>
    void ForEachElement(TVtXmlDocument &doc, const QString &rootName, Element &&element)
    {
        // A document without this list gives null, and the loop then does nothing, so the book's
        // items of the kind stay untouched. Items missing from a list that is present are not
        // removed either, as nothing here walks the book's own items.
        const TVtXmlNode *list = this->FindList(doc, rootName);
        for (int i = 0; list && i < list->ChildCount(); ++i) {
            element(list->Child(i));
            // Events are handled between elements, after the callback has returned, and so outside
            // the transaction that WriteItem opened for the element.
            this->PumpEvents();
        }
    }

    // One child element per row of the query, bound to the item's ID.
    template <class Fill>
    void AddRows(TVtXmlNode *parent, const QString &sql, int id, Fill &&fill)
    {
        // The statement must take exactly one parameter, the item's ID. fill gets a fresh
        // "Account" element and the query standing on the current row; it should read values and
        // leave moving and closing the query to this loop.
        TGlobalObject &g = this->Global();
        auto q = g.OpenSql(sql, QVariantList{id});
        for (q->First(); !q->Eof(); q->Next())
            fill(parent->AddChild(A("Account")), *q);
        g.CloseSql(q);
    }

    // The item's account rows become the accounts of the list that the book
    // knows by name; Values gives a row's columns after the two IDs.
    template <class Values>
    void ReplaceAccountRows(const TVtXmlNode *accounts, const QString &deleteSql, const QString &insertSql, int id,
                            const QString &what, Values &&values)
    {
        TGlobalObject &g = this->Global();
        // The old rows go first, so the list in the file replaces the book's list instead of
        // adding to it. This happens even when accounts is null: an element without an account
        // list leaves its item with no account rows. It must run inside WriteItem's transaction,
        // so that a failed insert also brings back the deleted rows.
        g.ExecSql(deleteSql, QVariantList{id});
        for (int i = 0; accounts && i < accounts->ChildCount(); ++i) {
            const TVtXmlNode *a = accounts->Child(i);
            const int acctId = AccountNamed(a, A("AcctName"), A("AcctType"), what);
            // AccountNamed answers 0 for an unknown or ambiguous name. Such an entry is passed
            // over and the remaining accounts are still inserted, so one unresolved name does not
            // cost the item its whole list.
            if (acctId < g.Code().SC_AccountLow())
                continue;
            // Parameters are bound in order: the item's ID, the account's ID, then whatever
            // values(a) returns. A goal adds two values for its four placeholders, a budget adds
            // an empty list for its two. The length of that list has to match the insert
            // statement.
            g.ExecSql(insertSql, QVariantList{id, acctId} + values(a));
        }
    }
};

// --- plans ------------------------------------------------------------------------

class TScheduleXMLKind : public TKeyedPlanKind<TScheduleXML, TSchedule>
{
public:
    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        // Exports the plans in list order. IDs are not written, since they mean nothing in another
        // book; the account goes out as name and type, and the transaction template as a child
        // element of its own.
        TVtXmlNode *list = AddList(doc, rootName);
        TSchedule *plans = List();
        TAccount *accounts = ::AcctList(Global());
        for (int i = 0; i < plans->Count(); ++i) {
            const TScheduleItem *p = plans->GetItem(i);
            TVtXmlNode *n = list->AddChild(ObjectName());
            SetAttrStr(n, A("Name"), p->Name());
            SetAttrInt(n, A("FreqUnit"), int(p->FreqUnit()));
            SetAttrInt(n, A("Frequency"), p->Frequency());
            SetAttrInt(n, A("FreqOption"), p->FreqOption());
            SetAttrStr(n, A("FreqParam1"), p->FreqParam1());
            SetAttrStr(n, A("FreqParam2"), p->FreqParam2());
            SetAttrStr(n, A("FreqParam3"), p->FreqParam3());
            SetAttrStr(n, A("FreqParam4"), p->FreqParam4());
            SetAttrDate(n, A("BeginDate"), p->BeginDate());
            SetAttrDate(n, A("FirstDate"), p->FirstDate());
            SetAttrInt(n, A("EndWay"), p->EndWay());
            SetAttrInt(n, A("RepeatTime"), p->RepeatTime());
            SetAttrDate(n, A("EndDate"), p->EndDate());
            SetAttrInt(n, A("ExecWay"), p->ExecWay());
            SetAttrInt(n, A("RemindDay"), p->RemindDay());
            SetAttrInt(n, A("IgnoreTime"), p->IgnoreTime());
            SetAttrDate(n, A("LastDate"), p->LastDate());
            SetAttrDate(n, A("NextDate"), p->NextDate());
            SetAttrBool(n, A("EndFlag"), p->EndFlag());
            SetAttrStr(n, A("Sender"), p->Sender());
            // A plan without an account gets an empty AcctName and no AcctType. On import, Read
            // takes the empty name as "nothing given" and skips the account lookup.
            SetAttrStr(n, A("AcctName"), p->AcctID() > 0 ? accounts->GetNameByID(p->AcctID()) : QString());
            if (p->AcctID() > 0)
                SetAttrInt(n, A("AcctType"), accounts->GetAcctType(p->AcctID()));
            SetAttrStr(n, A("Comment"), p->Comment());
            // The template has to be the first child of the plan element, because Read fetches it
            // by position with Child(0) and not by its name. An element added before it would be
            // read as the template.
            WriteTemplate(n->AddChild(A("PlanRecord")), *p->PlanRecord());
            PumpEvents();
        }
    }

    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        ForEachElement(doc, rootName, [&](const TVtXmlNode *n) {
            TSchedule *plans = List();
            const QString name = GetAttrStr(n, A("Name"));
            auto *found = static_cast<TScheduleItem *>(plans->FindItemName(name));
            // Names, dates and references are read before anything is
            // written: an unreadable date ends the run with nothing of this
            // element touched.
            TScheduleItem read;
            // Starting from the held plan keeps what Read does not set: with no account name in
            // the file, or no template child, the plan keeps the account or template it has. A new
            // plan starts from the defaults of TScheduleItem instead.
            if (found)
                read.Assign(*found);
            // Read may import accounts, currencies and categories from the inner sections and list
            // refusals. Doing this before WriteItem keeps those imports out of the plan's own
            // transaction.
            Read(n, read);
            WriteItem(found, QStringLiteral("TScheduleXML.XMLToObject"), [&](TScheduleItem &item, bool) {
                // The ID belongs to the item in this book and not to the working copy, so it is
                // put aside and set again after Assign, whatever Assign copies. StoreAsHeld must
                // come last, when both the values and the ID are in place. It serves new and found
                // plans alike, which is why the second argument goes unused.
                const int id = item.ID();
                item.Assign(read);
                item.SetID(id);
                item.StoreAsHeld();
            });
        });
    }

private:
    void WriteTemplate(TVtXmlNode *n, const TTransact &t)
    {
        // Writes the template as attributes of a single element. References go out as names, with
        // a type beside those of accounts and categories, because a name alone may fit two of
        // them.
        TGlobalObject &g = Global();
        TAccount *accounts = ::AcctList(g);
        SetAttrStr(n, A("TranNum"), t.TranNum());
        SetAttrStr(n, A("TranTag"), t.TranTag());
        SetAttrDate(n, A("TranDate"), t.TranDate());
        SetAttrInt(n, A("TranType"), int(t.TranType()));
        // One pass per side keeps the two halves of the transaction in step. For side A it writes
        // AcctIDAName, AcctIDAType, CurrIDAName, the object reference under ObjeIDA, DebitA and
        // CreditA; the pass for B writes the same names with B.
        for (const QChar side : {QLatin1Char('A'), QLatin1Char('B')}) {
            const bool a = side == QLatin1Char('A');
            const int acct = a ? t.AcctIDA() : t.AcctIDB();
            SetAttrStr(n, S("AcctID", side, "Name"), acct > 0 ? accounts->GetNameByID(acct) : QString());
            if (acct > 0)
                SetAttrInt(n, S("AcctID", side, "Type"), accounts->GetAcctType(acct));
            SetAttrStr(n, S("CurrID", side, "Name"), g.CurrencyList()->GetNameByID(a ? t.GetCurrIDA() : t.GetCurrIDB()));
            const int obje = a ? t.ObjeIDA() : t.ObjeIDB();
            // A side without an object writes no reference at all, and on import an absent
            // reference leaves that side's object as it was.
            if (obje > 0)
                WriteObjectRef(n, S("ObjeID", side), obje);
            SetAttrCurr(n, S("Debit", side), a ? t.DebitA() : t.DebitB());
            SetAttrCurr(n, S("Credit", side), a ? t.CreditA() : t.CreditB());
        }
        SetAttrCurr(n, A("Quantity"), t.Quantity());
        SetAttrCurr(n, A("Price"), t.Price());
        SetAttrCurr(n, A("IParam"), t.IParam());
        SetAttrInt(n, A("CParam"), t.CParam());
        SetAttrCurr(n, A("Fee"), t.Fee());
        SetAttrCurr(n, A("Amount"), t.Amount());
        const int categoryId = t.CategoryID();
        // IDs below the first income/expense code are not looked up, and an ID that is no longer
        // in the list gives null. In both cases the two category attributes are left out, and the
        // import then skips the category because its name is empty.
        const auto *category = categoryId >= g.Code().SC_InExLow()
                                   ? static_cast<const TInexCategoryItem *>(g.InexCategoryList()->FindItemID(categoryId))
                                   : nullptr;
        if (category) {
            SetAttrStr(n, A("CategoryName"), category->Name());
            SetAttrInt(n, A("CategoryType"), category->CateGoryType());
            // Asks for the category itself to travel in the file's inner section, where
            // ImportInnerObject can pick it up for a book that does not have it yet.
            ObjectXML()->AddInnerObject(categoryId, itInexCategory);
        }
        SetAttrStr(n, A("Payee"), t.Payee());
        SetAttrBool(n, A("ValidFlag"), t.ValidFlag());
        SetAttrStr(n, A("CheckFlag"), t.CheckFlag());
        SetAttrInt(n, A("InputWay"), t.InputWay());
        SetAttrInt(n, A("BookID"), t.BookID());
        SetAttrStr(n, A("WParam"), t.WParam());
        SetAttrStr(n, A("LParam"), t.LParam());
        SetAttrStr(n, A("Comment"), t.Comment());
    }

    // Fills p from the element without writing the plan to the database; storing is the caller's
    // step. It does act on the driver, though, by importing the objects that the plan names and by
    // listing names it cannot resolve.
    void Read(const TVtXmlNode *n, TScheduleItem &p)
    {
        TObjectXML &driver = *ObjectXML();
        TGlobalObject &g = Global();
        // Stored trimmed: the plan is found by its trimmed name, so a name
        // kept with blanks would never be found again and every later
        // import would add it once more.
        p.SetName(VtTrim(GetAttrStr(n, A("Name"))));
        // A number that is no member of the enum falls back to monthly, so no invalid unit reaches
        // the plan. The template's transaction type is handled the same way further down, with
        // ttNone as the fallback.
        p.SetFreqUnit(VtEnumFromOrdinal<TPlanFreqUnit>(GetAttrInt(n, A("FreqUnit"))).value_or(pruMonth));
        p.SetFrequency(GetAttrInt(n, A("Frequency")));
        p.SetFreqOption(GetAttrInt(n, A("FreqOption")));
        p.SetFreqParam1(GetAttrStr(n, A("FreqParam1")));
        p.SetFreqParam2(GetAttrStr(n, A("FreqParam2")));
        p.SetFreqParam3(GetAttrStr(n, A("FreqParam3")));
        p.SetFreqParam4(GetAttrStr(n, A("FreqParam4")));
        p.SetBeginDate(GetAttrDate(n, A("BeginDate")));
        p.SetFirstDate(GetAttrDate(n, A("FirstDate")));
        p.SetEndWay(GetAttrInt(n, A("EndWay")));
        p.SetRepeatTime(GetAttrInt(n, A("RepeatTime")));
        p.SetEndDate(GetAttrDate(n, A("EndDate")));
        p.SetExecWay(GetAttrInt(n, A("ExecWay")));
        p.SetRemindDay(GetAttrInt(n, A("RemindDay")));
        p.SetIgnoreTime(GetAttrInt(n, A("IgnoreTime")));
        // The last and next dates are taken over as written and not worked out from BeginDate and
        // the frequency. Calculating them here would make occurrences that the source book has
        // already entered fall due again.
        p.SetLastDate(GetAttrDate(n, A("LastDate")));
        p.SetNextDate(GetAttrDate(n, A("NextDate")));
        p.SetEndFlag(GetAttrBool(n, A("EndFlag")));
        p.SetSender(GetAttrStr(n, A("Sender")));
        // Opens every refusal line for this plan, including those about its template, so the user
        // can tell which plan an ambiguous name belongs to.
        const QString what = QStringLiteral("计划“%1”").arg(p.Name());
        const QString acctName = GetAttrStr(n, A("AcctName"));
        if (!acctName.isEmpty()) {
            // The import from the inner section must come before the lookup: AccountNamed searches
            // the book, so an account that exists only in the file would otherwise resolve to 0.
            // The same order holds for the currencies and the category below.
            driver.ImportInnerObject(acctName, itAccount, KindAttr(n, A("AcctType")));
            p.SetAcctID(AccountNamed(n, A("AcctName"), A("AcctType"), what));
        }
        p.SetComment(GetAttrStr(n, A("Comment")));

        // An element without a child carries no template. p then keeps the one it came with, and
        // the plan's own fields set above still count.
        const TVtXmlNode *r = n->ChildCount() > 0 ? n->Child(0) : nullptr;
        if (!r)
            return;
        TTransact &t = *p.PlanRecord();
        t.SetTranNum(GetAttrStr(r, A("TranNum")));
        t.SetTranTag(GetAttrStr(r, A("TranTag")));
        t.SetTranDate(GetAttrDate(r, A("TranDate")));
        t.SetTranType(VtEnumFromOrdinal<TTranType>(GetAttrInt(r, A("TranType"))).value_or(ttNone));
        t.SetDebitA(GetAttrCurr(r, A("DebitA")));
        t.SetCreditA(GetAttrCurr(r, A("CreditA")));
        t.SetDebitB(GetAttrCurr(r, A("DebitB")));
        t.SetCreditB(GetAttrCurr(r, A("CreditB")));
        // Mirrors the loop in WriteTemplate and builds the same names through S. An empty account
        // or currency name leaves that side's value as it was, while a name that was given but not
        // resolved to an account sets the account to 0.
        for (const QChar side : {QLatin1Char('A'), QLatin1Char('B')}) {
            const bool a = side == QLatin1Char('A');
            const QString acct = GetAttrStr(r, S("AcctID", side, "Name"));
            if (!acct.isEmpty()) {
                driver.ImportInnerObject(acct, itAccount, KindAttr(r, S("AcctID", side, "Type")));
                const int id = AccountNamed(r, S("AcctID", side, "Name"), S("AcctID", side, "Type"), what);
                a ? t.SetAcctIDA(id) : t.SetAcctIDB(id);
            }
            const QString curr = GetAttrStr(r, S("CurrID", side, "Name"));
            if (!curr.isEmpty()) {
                driver.ImportInnerObject(curr, itCurrency);
                const int id = g.CurrencyList()->GetIDByName(curr);
                a ? t.SetCurrIDA(id) : t.SetCurrIDB(id);
            }
            // An empty optional means there is nothing to set, so the side keeps its object. This
            // differs from a returned 0, which is stored and clears it.
            if (const std::optional<int> obje = ReadObjectRef(r, S("ObjeID", side)))
                a ? t.SetObjeIDA(*obje) : t.SetObjeIDB(*obje);
        }
        const QString categoryName = GetAttrStr(r, A("CategoryName"));
        if (!categoryName.isEmpty()) {
            // Income and expense may share a name: the type decides, as for
            // transactions.
            const int type = KindAttr(r, A("CategoryType"));
            driver.ImportInnerObject(categoryName, itInexCategory, type);
            // As with accounts, an empty result stands for an ambiguous name. It is reported under
            // the plan's name and stored as 0, so the plan is still imported, without a category,
            // instead of with one picked by chance.
            const std::optional<int> id = CategoryOf(categoryName, type);
            if (!id)
                driver.AddRefusal(what + QStringLiteral("：") + AmbiguousName(categoryName));
            t.SetCategoryID(id.value_or(0));
        }
        t.SetQuantity(GetAttrCurr(r, A("Quantity")));
        t.SetPrice(GetAttrCurr(r, A("Price")));
        t.SetIParam(GetAttrCurr(r, A("IParam")));
        t.SetCParam(GetAttrInt(r, A("CParam")));
        t.SetFee(GetAttrCurr(r, A("Fee")));
        t.SetAmount(GetAttrCurr(r, A("Amount")));
        t.SetPayee(GetAttrStr(r, A("Payee")));
        t.SetValidFlag(GetAttrBool(r, A("ValidFlag")));
        t.SetCheckFlag(GetAttrStr(r, A("CheckFlag")));
        t.SetInputWay(GetAttrInt(r, A("InputWay")));
        t.SetBookID(GetAttrInt(r, A("BookID")));
        t.SetWParam(GetAttrStr(r, A("WParam")));
        t.SetLParam(GetAttrStr(r, A("LParam")));
        t.SetComment(GetAttrStr(r, A("Comment")));
    }
};

// --- budgets ----------------------------------------------------------------------

const char *const kBudgetAmountAttrs[] = {"Month1",   "Month2",   "Month3",    "Month4",    "Month5",
                                          "Month6",   "Month7",   "Month8",    "Month9",    "Month10",
                                          "Month11",  "Month12",  "Quarter1",  "Quarter2",  "Quarter3",
                                          "Quarter4", "HalfYear1", "HalfYear2", "YearSum",   "MonthAvg"};

// A budget is stored in three parts: its own row, one row per category and its account list.
// Import treats them differently: fields of the budget are overwritten, category rows are merged
// one by one, and the account list is replaced as a whole.
class TBudgetXMLKind : public TKeyedPlanKind<TBudgetXML, TBudget>
{
public:
    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TGlobalObject &g = Global();
        TVtXmlNode *list = AddList(doc, rootName);
        TBudget *budgets = List();
        for (int i = 0; i < budgets->Count(); ++i) {
            const TBudgetItem *b = budgets->GetItem(i);
            TVtXmlNode *n = list->AddChild(ObjectName());
            SetAttrStr(n, A("Name"), b->Name());
            SetAttrStr(n, A("CurrName"), g.CurrencyList()->GetNameByID(b->CurrID()));
            // The inner section carries the currency for the export's sake, but the import of a
            // budget does not fetch it from there. CurrName is looked up among the currencies that
            // the book holds at that moment.
            ObjectXML()->AddInnerObject(b->CurrID(), itCurrency);
            SetAttrInt(n, A("BudgetYear"), b->BudgetYear());
            SetAttrDate(n, A("FromDate"), b->FromDate());
            SetAttrDate(n, A("EndDate"), b->EndDate());
            SetAttrInt(n, A("BudgetWay"), b->BudgetWay());
            SetAttrInt(n, A("AcctWay"), b->AcctWay());
            SetAttrBool(n, A("ShowGroup"), b->ShowGroup());
            SetAttrStr(n, A("Comment"), b->Comment());

            TVtXmlNode *details = n->AddChild(A("DetailList"));
            // The join yields category names in place of IDs and drops rows whose category no
            // longer exists. The category's type gets the alias InexType to keep it apart from the
            // columns that A.* brings in.
            auto q = g.OpenSql(QStringLiteral("SELECT B.CategoryName,B.CategoryType AS InexType,A.* FROM BudgetItem A,InexCategory B"
                                              " WHERE A.CategoryID=B.CategoryID  AND A.BudgetID=:ID"),
                               QVariantList{b->ID()});
            for (q->First(); !q->Eof(); q->Next()) {
                TVtXmlNode *d = details->AddChild(A("Detail"));
                SetAttrStr(d, A("CategoryName"), NullToStr(q->Value(A("CategoryName"))));
                // The type beside the name (older readers pass over it):
                // an income and an expense category may share a name.
                SetAttrInt(d, A("CategoryType"), NullToInt(q->Value(A("InexType"))));
                SetAttrStr(d, A("BudgetGroup"), NullToStr(q->Value(A("BudgetGroup"))));
                SetAttrCurr(d, A("Amount"), NullToCurr(q->Value(A("Amount"))));
                SetAttrStr(d, A("Period"), NullToStr(q->Value(A("Period"))));
                // The names in kBudgetAmountAttrs are column names of BudgetItem and attribute
                // names at once: column Month1 becomes attribute Month1. Renaming an entry
                // therefore changes both the query access and the file format.
                for (const char *c : kBudgetAmountAttrs)
                    SetAttrCurr(d, A(c), NullToCurr(q->Value(A(c))));
                SetAttrInt(d, A("ColorFlag"), NullToInt(q->Value(A("ColorFlag"))));
            }
            g.CloseSql(q);

            AddRows(n->AddChild(A("AcctList")),
                    QStringLiteral("SELECT A.AcctName,A.AcctType,B.AcctID FROM AcctBasic A,BudgetAcct B WHERE "
                                   " A.AcctID=B.AcctID AND B.BudgetID=:ID"),
                    b->ID(), [](TVtXmlNode *a, TVtQuery &r) {
                        // The query also returns AcctID, which is left out on purpose of the
                        // element: the reading book finds the account by name and type and uses
                        // its own ID.
                        SetAttrStr(a, A("AcctName"), NullToStr(r.Value(A("AcctName"))));
                        SetAttrInt(a, A("AcctType"), NullToInt(r.Value(A("AcctType"))));
                    });
            PumpEvents();
        }
    }

    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        TGlobalObject &g = Global();
        ForEachElement(doc, rootName, [&](const TVtXmlNode *n) {
            // The year and both dates are read before WriteItem, so a date that cannot be read
            // stops the import before this budget is appended, guarded or changed.
            const int year = GetAttrInt(n, A("BudgetYear"));
            const TDateTime fromDate = GetAttrDate(n, A("FromDate"));
            const TDateTime endDate = GetAttrDate(n, A("EndDate"));
            // The year alone decides between update and add. A budget of the same year under
            // another name is updated and takes the name from the file, so a book does not end up
            // with two budgets for one year through this import.
            WriteItem(List()->GetYearBudget(year), QStringLiteral("TBudgetXML.XMLToObject"),
                      [&](TBudgetItem &b, bool isNew) {
                          b.SetName(GetAttrStr(n, A("Name")));
                          b.SetCurrID(g.CurrencyList()->GetIDByName(GetAttrStr(n, A("CurrName"))));
                          b.SetBudgetYear(year);
                          b.SetFromDate(fromDate);
                          b.SetEndDate(endDate);
                          // Writes the way to the budget's row (none yet
                          // for a new one); Update and Add write it again.
                          b.SetBudgetWay(GetAttrInt(n, A("BudgetWay")));
                          b.SetAcctWay(GetAttrInt(n, A("AcctWay")));
                          b.SetShowGroup(GetAttrBool(n, A("ShowGroup")));
                          b.SetComment(GetAttrStr(n, A("Comment")));
                          // The budget's own row is written before its details and accounts,
                          // because those refer to it through b.ID(). Moving the two calls below
                          // ahead of it would leave a new budget's rows without a parent.
                          isNew ? b.Add() : b.Update();
                          WriteDetails(n->FindChild(A("DetailList")), b);
                          WriteAccounts(n->FindChild(A("AcctList")), b);
                      });
        });
    }

private:
    // Rows of categories the file does not list stay as they are.
    void WriteDetails(const TVtXmlNode *details, TBudgetItem &b)
    {
        // A missing DetailList skips the loop, so the budget's category rows stay as they are. For
        // a missing AcctList, in contrast, the old account rows are deleted.
        for (int i = 0; details && i < details->ChildCount(); ++i) {
            const TVtXmlNode *d = details->Child(i);
            const QString name = GetAttrStr(d, A("CategoryName"));
            // There are three outcomes: an empty optional is an ambiguous name, which is reported
            // and skipped; 0 is a category the book lacks, skipped without a report; a positive ID
            // is saved.
            const std::optional<int> found = CategoryOf(name, KindAttr(d, A("CategoryType")));
            if (!found) {
                ObjectXML()->AddRefusal(QStringLiteral("预算“%1”：").arg(b.Name()) + AmbiguousName(name));
                continue;
            }
            const int categoryId = *found;
            // A row of a category this book lacks would belong to nothing.
            if (categoryId <= 0)
                continue;
            // The values stand in the order of kBudgetAmountAttrs, and the copies below rely on
            // it: 0 to 11 are months, 12 to 15 quarters, 16 and 17 half-years, 18 the year's sum
            // and 19 the monthly average. Quarter3, for example, sits at index 14 and lands in
            // Quarters[2]. Changing the order or length of the array means changing these bounds
            // too.
            Money values[20];
            for (int c = 0; c < 20; ++c)
                values[c] = GetAttrCurr(d, A(kBudgetAmountAttrs[c]));
            TBudgetAmounts amounts;
            std::copy(values, values + 12, amounts.Months.begin());
            std::copy(values + 12, values + 16, amounts.Quarters.begin());
            std::copy(values + 16, values + 18, amounts.HalfYears.begin());
            amounts.YearSum = values[18];
            amounts.MonthAvg = values[19];
            // Quarter, half-year and year figures are passed on as the file gives them. They are
            // not added up from the months here, so figures that disagree in the file also
            // disagree after the import.
            b.SaveCustom(categoryId, GetAttrCurr(d, A("Amount")), GetAttrStr(d, A("Period")), amounts, false);
        }
    }

    void WriteAccounts(const TVtXmlNode *accounts, TBudgetItem &b)
    {
        // BudgetAcct holds nothing but the two IDs, so the callback returns an empty list and the
        // insert gets exactly its two parameters.
        ReplaceAccountRows(accounts, QStringLiteral("DELETE FROM BudgetAcct WHERE BudgetID=:BudgetID"),
                           QStringLiteral("INSERT INTO BudgetAcct (BudgetID,AcctID) values (:BudgetID,:AcctID)"), b.ID(),
                           QStringLiteral("预算“%1”").arg(b.Name()), [](const TVtXmlNode *) { return QVariantList(); });
    }
};

// --- goals ------------------------------------------------------------------------

// The account-kind flags of a goal as the file names them, by flag index;
// the valuables flag does not travel.
const char *GoalFlagAttr(int index)
{
    // The position in the array is the flag's index in TGoalItem, so entries must not be
    // reordered. Index 11 is null and stands for the flag that is left out; callers have to test
    // for null before using the name. The index itself is not checked and must lie between 0 and
    // KindFlagCount - 1.
    static const char *const attrs[TGoalItem::KindFlagCount] = {
        "Cash",      "Current",   "Fix",       "Foreign",  "SecuCash",    "Security",  "OpenFund",
        "Bond",      "OtherInve", "Insure",    "Guarantee", nullptr,      "Inventory", "Receivables",
        "RightDebt", "Right",     "Card",      "Loan",     "Debt",        "Payables"};
    return attrs[index];
}

// Goals are matched by name. Apart from its own row, a goal has account rows that carry a value
// and a calculation way each, and these are replaced as a whole on import.
class TGoalXMLKind : public TKeyedPlanKind<TGoalXML, TGoal>
{
public:
    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TGlobalObject &g = Global();
        TVtXmlNode *list = AddList(doc, rootName);
        TGoal *goals = List();
        for (int i = 0; i < goals->Count(); ++i) {
            const TGoalItem *o = goals->GetItem(i);
            TVtXmlNode *n = list->AddChild(ObjectName());
            SetAttrStr(n, A("Name"), o->Name());
            SetAttrInt(n, A("GoalType1"), o->GoalType1());
            SetAttrStr(n, A("GoalType2"), o->GoalType2());
            SetAttrStr(n, A("GoalType3"), o->GoalType3());
            SetAttrStr(n, A("CurrName"), g.CurrencyList()->GetNameByID(o->CurrID()));
            ObjectXML()->AddInnerObject(o->CurrID(), itCurrency);
            SetAttrCurr(n, A("GoalAmount"), o->GoalAmount());
            SetAttrInt(n, A("AmountType"), o->AmountType());
            SetAttrInt(n, A("CalcWay"), o->CalcWay());
            SetAttrDate(n, A("BeginDate"), o->BeginDate());
            SetAttrDate(n, A("EndDate"), o->EndDate());
            SetAttrStr(n, A("Motto"), o->Motto());
            SetAttrStr(n, A("GoalRank"), o->GoalRank());
            SetAttrBool(n, A("EndFlag"), o->EndFlag());
            SetAttrCurr(n, A("FinishAmount"), o->FinishAmount());
            SetAttrStr(n, A("FinishComment"), o->FinishComment());
            SetAttrBool(n, A("AllAcct"), o->AllAcct());
            // Writes one attribute per flag that has a name; for the null entry nothing is
            // written, not even a false, so a reader cannot mistake the missing flag for one that
            // is off.
            for (int f = 0; f < TGoalItem::KindFlagCount; ++f)
                if (const char *attr = GoalFlagAttr(f))
                    SetAttrBool(n, A(attr), o->KindFlag(f));
            SetAttrStr(n, A("Comment"), o->Comment());

            AddRows(n->AddChild(A("AcctList")),
                    QStringLiteral("SELECT B.AcctID,B.AcctName,B.AcctType,A.AcctValue,A.CalcWay FROM GoalItem A,AcctBasic B"
                                   " WHERE  A.AcctID=B.AcctID AND A.GoalID=:ID"),
                    o->ID(), [](TVtXmlNode *a, TVtQuery &r) {
                        SetAttrStr(a, A("AcctName"), NullToStr(r.Value(A("AcctName"))));
                        SetAttrInt(a, A("AcctType"), NullToInt(r.Value(A("AcctType"))));
                        SetAttrCurr(a, A("AcctValue"), NullToCurr(r.Value(A("AcctValue"))));
                        // This is the calculation way of the single account row, taken from
                        // GoalItem. It is separate from the goal's own CalcWay, which stands under
                        // the same attribute name on the parent element.
                        SetAttrInt(a, A("CalcWay"), NullToInt(r.Value(A("CalcWay"))));
                    });
            PumpEvents();
        }
    }

    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        TGlobalObject &g = Global();
        ForEachElement(doc, rootName, [&](const TVtXmlNode *n) {
            const QString name = GetAttrStr(n, A("Name"));
            // Read ahead of WriteItem for the same reason as a budget's dates: a failure here
            // leaves the goal and the list as they were.
            const TDateTime beginDate = GetAttrDate(n, A("BeginDate"));
            const TDateTime endDate = GetAttrDate(n, A("EndDate"));
            // The cast leaves a null result null, and WriteItem takes null as the sign to append a
            // new goal. The cast itself does not check the class; it relies on the goal list
            // holding TGoalItem objects.
            auto *found = static_cast<TGoalItem *>(List()->FindItemName(name));
            WriteItem(found, QStringLiteral("TGoalXML.XMLToObject"), [&](TGoalItem &o, bool isNew) {
                o.SetName(name);
                o.SetGoalType1(GetAttrInt(n, A("GoalType1")));
                o.SetGoalType2(GetAttrStr(n, A("GoalType2")));
                o.SetGoalType3(GetAttrStr(n, A("GoalType3")));
                o.SetCurrID(g.CurrencyList()->GetIDByName(GetAttrStr(n, A("CurrName"))));
                o.SetGoalAmount(GetAttrCurr(n, A("GoalAmount")));
                o.SetAmountType(GetAttrInt(n, A("AmountType")));
                o.SetCalcWay(GetAttrInt(n, A("CalcWay")));
                o.SetBeginDate(beginDate);
                o.SetEndDate(endDate);
                o.SetMotto(GetAttrStr(n, A("Motto")));
                o.SetGoalRank(GetAttrStr(n, A("GoalRank")));
                o.SetEndFlag(GetAttrBool(n, A("EndFlag")));
                o.SetFinishAmount(GetAttrCurr(n, A("FinishAmount")));
                o.SetFinishComment(GetAttrStr(n, A("FinishComment")));
                o.SetAllAcct(GetAttrBool(n, A("AllAcct")));
                // The same loop as on export, so the two agree on which flags travel. A flag
                // without a name is not set here and keeps its value in a goal that already
                // exists.
                for (int f = 0; f < TGoalItem::KindFlagCount; ++f)
                    if (const char *attr = GoalFlagAttr(f))
                        o.SetKindFlag(f, GetAttrBool(n, A(attr)));
                o.SetComment(GetAttrStr(n, A("Comment")));
                // Must come before WriteAccounts, which stores its rows under o.ID().
                isNew ? o.Add() : o.Update();
                WriteAccounts(n->FindChild(A("AcctList")), o);
            });
        });
    }

private:
    void WriteAccounts(const TVtXmlNode *accounts, TGoalItem &o)
    {
        ReplaceAccountRows(accounts, QStringLiteral("DELETE FROM GoalItem WHERE GoalID=:ID"),
                           QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES "
                                          " (:GoalID,:AcctID,:AcctValue,:CalcWay)"),
                           o.ID(), QStringLiteral("目标“%1”").arg(o.Name()), [](const TVtXmlNode *a) {
                               // The order follows the last two columns of the insert statement,
                               // AcctValue and then CalcWay; swapping them would store the amount
                               // as the calculation way without any error from this code.
                               return QVariantList{ToVariant(GetAttrCurr(a, A("AcctValue"))), GetAttrInt(a, A("CalcWay"))};
                           });
    }
};

// --- alert settings -----------------------------------------------------------------

class TAlertXMLKind : public TAlertXML
{
public:
    bool IsBuilt() const override { return true; }

    // Writes two separate lists: one switch entry per alert type under rootName, then the
    // thresholds under "AlertItem". A threshold refers to its object by name, so ObjectName may be
    // empty where the type has no list to name it from.
    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TGlobalObject &g = Global();
        TAlertMaster *alerts = Alerts();
        TVtXmlNode *switches = AddList(doc, rootName);
        for (int i = 0; i < alerts->Count(); ++i) {
            const TAlertMasterItem *s = alerts->GetItem(i);
            TVtXmlNode *n = switches->AddChild(A("AlertType"));
            SetAttrStr(n, A("AlertName"), s->Name());
            SetAttrInt(n, A("AlertType"), int(s->AlertType()));
            SetAttrBool(n, A("NeedAlert"), s->NeedAlert());
            SetAttrInt(n, A("AlertWay"), int(s->AlertWay()));
            SetAttrInt(n, A("KeepList"), s->KeepList());
            SetAttrBool(n, A("AlertSetup"), s->AlertSetup());
        }
        TVtXmlNode *thresholds = AddList(doc, A("AlertItem"));
        const TAlert *set = alerts->AlertSet();
        for (int i = 0; i < set->Count(); ++i) {
            const TAlertItem *t = set->GetItem(i);
            TVtXmlNode *n = thresholds->AddChild(A("Alert"));
            SetAttrStr(n, A("ObjectName"), ObjectNameOf(t->AlertType(), t->ObjectID()));
            // The object's kind beside its name (older readers pass over
            // it): an account's type, a category's income or expense.
            if (const int kind = ObjectKindOf(t->AlertType(), t->ObjectID()); kind >= 0)
                SetAttrInt(n, A("ObjectType"), kind);
            SetAttrInt(n, A("AlertType"), int(t->AlertType()));
            SetAttrStr(n, A("CurrName"), g.CurrencyList()->GetNameByID(t->CurrID()));
            SetAttrCurr(n, A("MinValue"), t->MinValue());
            SetAttrCurr(n, A("MaxValue"), t->MaxValue());
            SetAttrStr(n, A("Flag"), t->Flag());
            SetAttrInt(n, A("ValueType"), t->ValueType());
            SetAttrStr(n, A("Comment"), t->Comment());
        }
    }

    // Works in two passes, switches first and thresholds second, and either list may be missing.
    // Each entry gets its own VtInTrans call, so an entry that is skipped or refused does not hold
    // back the others.
    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        TGlobalObject &g = Global();
        TAlertMaster *alerts = Alerts();
        const TVtXmlNode *switches = FindList(doc, rootName);
        for (int i = 0; switches && i < switches->ChildCount(); ++i) {
            const TVtXmlNode *n = switches->Child(i);
            const std::optional<TAlertType> type = AlertTypeOf(n);
            if (!type)
                continue;
            // An unknown way falls back to awTopHint instead of dropping the entry, whereas an
            // unknown alert type does drop it, since without the type there is no telling which
            // switch is meant.
            const TAlertWay way = VtEnumFromOrdinal<TAlertWay>(GetAttrInt(n, A("AlertWay"))).value_or(awTopHint);
            VtInTrans(g, kUnit, QStringLiteral("TAlertXML.XMLToObject"), [&] {
                alerts->UpdateAlertMasterItem(*type, GetAttrBool(n, A("NeedAlert")), way, GetAttrInt(n, A("KeepList")));
            });
        }
        const TVtXmlNode *thresholds = FindList(doc, A("AlertItem"));
        for (int i = 0; thresholds && i < thresholds->ChildCount(); ++i) {
            const TVtXmlNode *n = thresholds->Child(i);
            const std::optional<TAlertType> type = AlertTypeOf(n);
            if (!type)
                continue;
            // An ambiguous name ends this threshold with a refusal. An ID of 0 is no failure: it
            // is what a type without an object list yields, and the threshold is then kept under
            // its type with object 0.
            const std::optional<int> found = ObjectIdOf(*type, GetAttrStr(n, A("ObjectName")), KindAttr(n, A("ObjectType")));
            if (!found) {
                ObjectXML()->AddRefusal(QStringLiteral("提醒设置：") + AmbiguousName(GetAttrStr(n, A("ObjectName"))));
                continue;
            }
            const int objectId = *found;
            const int currId = g.CurrencyList()->GetIDByName(GetAttrStr(n, A("CurrName")));
            const Money minValue = GetAttrCurr(n, A("MinValue"));
            const Money maxValue = GetAttrCurr(n, A("MaxValue"));
            const QString flag = GetAttrStr(n, A("Flag"));
            const int valueType = GetAttrInt(n, A("ValueType"));
            const QString comment = GetAttrStr(n, A("Comment"));
            VtInTrans(g, kUnit, QStringLiteral("TAlertXML.XMLToObject"), [&] {
                // Object and type together identify a threshold. One that the book holds is
                // updated through its own ID and otherwise a new one is added, so importing the
                // same file again changes the entry instead of doubling it.
                if (const TAlertItem *held = alerts->AlertSet()->AlertObject(objectId, *type))
                    alerts->UpdateAlertItem(held->ID(), currId, minValue, maxValue, flag, valueType, comment);
                else
                    alerts->AddAlertItem(objectId, *type, currId, minValue, maxValue, flag, valueType, comment);
            });
            PumpEvents();
        }
    }

private:
    TAlertMaster *Alerts() const
    {
        // A null list and a list of another class both give null here and raise the error, so the
        // two methods above can use the result directly.
        auto *alerts = dynamic_cast<TAlertMaster *>(Global().AlertList());
        if (!alerts)
            throw EVtError(QStringLiteral("计划模块未加载：") + KindCaption());
        return alerts;
    }

    // An alert type the book does not know is left out and reported.
    std::optional<TAlertType> AlertTypeOf(const TVtXmlNode *n) const
    {
        // The refusal quotes the number from the file, as there is no name to show for a type the
        // enum does not have. Callers skip the entry when the result is empty and need not report
        // it again.
        const int ordinal = GetAttrInt(n, A("AlertType"));
        const std::optional<TAlertType> type = VtEnumFromOrdinal<TAlertType>(ordinal);
        if (!type)
            ObjectXML()->AddRefusal(QStringLiteral("提醒设置：提醒类型%1无法识别").arg(ordinal));
        return type;
    }

    // The list that names a threshold's object; gold thresholds name their
    // gold item, the other kinds outside the table travel without one.
    const TVtCollection *ObjectList(TAlertType type) const
    {
        // Goal and budget lists are fetched by key and cast, so they may come back null. Callers
        // treat that just like a type without a list: the export writes an empty name and the
        // import uses object 0.
        TGlobalObject &g = Global();
        switch (type) {
        case alBalance:
        case alOverDraft: return ::AcctList(g);
        case alCurrency: return g.CurrencyList();
        case alSecurity: return g.SecurityList();
        case alOpenFund: return g.OpenFundList();
        case alGoal: return dynamic_cast<const TVtCollection *>(g.List(TGlobalList::GoalList));
        case alInex: return g.InexCategoryList();
        case alBudget: return dynamic_cast<const TVtCollection *>(g.List(TGlobalList::BudgetList));
        case alGold: return g.GoldList();
        default: return nullptr;
        }
    }

    QString ObjectNameOf(TAlertType type, int objectId) const
    {
        const TVtCollection *list = ObjectList(type);
        // The condition covers both parts, a list and a positive ID; if either is missing the name
        // is empty, which ObjectIdOf turns back into 0 on import.
        return list && objectId > 0 ? list->GetNameByID(objectId) : QString();
    }

    // The kind the object's name needs beside it, or -1.
    int ObjectKindOf(TAlertType type, int objectId) const
    {
        // Only accounts and categories get a kind, since their names may occur twice. The result
        // is -1 and not 0 when there is none, because the export treats 0 as a real kind and
        // writes it.
        TGlobalObject &g = Global();
        if (objectId <= 0)
            return -1;
        // The account's existence is checked before its type is asked for, so a threshold left
        // over from a deleted account goes out without a kind.
        if (type == alBalance || type == alOverDraft)
            return ::AcctList(g)->ExistAcct(objectId) ? ::AcctList(g)->GetAcctType(objectId) : -1;
        if (type == alInex) {
            const auto *c = static_cast<const TInexCategoryItem *>(g.InexCategoryList()->FindItemID(objectId));
            return c ? c->CateGoryType() : -1;
        }
        return -1;
    }

    // Nothing when the name alone does not tell two objects apart.
    std::optional<int> ObjectIdOf(TAlertType type, const QString &name, int kind) const
    {
        // The reverse of ObjectNameOf. Accounts and categories go through lookups that use the
        // kind and can report an ambiguity; the other lists are searched by name alone and so
        // always give a value.
        const TVtCollection *list = ObjectList(type);
        if (!list || name.isEmpty())
            return 0;
        if (type == alBalance || type == alOverDraft)
            return AccountOf(name, kind);
        if (type == alInex)
            return CategoryOf(name, kind);
        return list->GetIDByName(name);
    }
};

} // namespace

// The numbers are the kinds' positions in the driver, so each has to stay distinct from those the
// other registration functions use. Every factory call makes a new object, which means that two
// drivers do not share a kind's state.
void VtRegisterPlanningXML()
{
    VtRegisterXMLKind(18, [] { return new TScheduleXMLKind(); });
    VtRegisterXMLKind(19, [] { return new TBudgetXMLKind(); });
    VtRegisterXMLKind(20, [] { return new TGoalXMLKind(); });
    VtRegisterXMLKind(21, [] { return new TAlertXMLKind(); });
}
