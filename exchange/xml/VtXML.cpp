/*
 * Moves book data to and from an XML document through a list of kind items, one per sort of
 * object, driven by TObjectXML. On export the driver calls the selected kinds in order; references
 * they write register the object in FInner, and InnerExport then writes those objects into their
 * own sections. On import each selected kind runs inside one TExchangeRun, and a reference first
 * brings its inner object into the book, then looks up the id. FRun and the index built beside it
 * exist for the length of that run. Free functions fix how attribute values are encoded as text.
 */
#include "VtXML.h"

#include "DmUnit.h"
#include "VtAccount.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtOutsideText.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString kUnit = QStringLiteral("VtXML");

// The array is a function-local static, so it is built on first use and registrations made during
// static initialisation of other units find it ready.
std::array<TObjectXMLItemFactory, VtXMLKindCount> &KindFactories()
{
    static std::array<TObjectXMLItemFactory, VtXMLKindCount> factories;
    return factories;
}

// The inner sections in the order they are written, with their object
// element; InnerCurrency last, so it also holds the currencies that the
// other sections register while they are written.
struct TInnerSection
{
    TInnerType Type;
    const char *Section;
    // Needed for writing only: ImportInnerObject finds a child by its attributes and does not look
    // at the element name.
    const char *Element;
};
constexpr TInnerSection kInnerSections[] = {
    {itAccount, "InnerAccount", "Account"},       {itSecurity, "InnerSecurity", "Security"},
    {itOpenFund, "InnerOpenFund", "OpenFund"},    {itBankFinance, "InnerBankFinance", "BankFinance"},
    {itBond, "InnerBond", "Bond"},                {itOtherInve, "InnerAsset", "OtherInve"},
    {itGold, "InnerGold", "Gold"},                {itInexCategory, "InnerInexCategory", "InexCategory"},
    {itCurrency, "InnerCurrency", "Currency"},
};

// Gives a null string for a type without a section, such as itNone; ImportInnerObject then returns
// without doing anything.
QString SectionOf(TInnerType type)
{
    for (const TInnerSection &s : kInnerSections)
        if (s.Type == type)
            return QString::fromLatin1(s.Section);
    return QString();
}

} // namespace

// Accounts and categories have no case here, so this function never yields itAccount or
// itInexCategory. Anything unmapped becomes itNone, which AddInnerObject ignores and ReadObjectRef
// treats as unresolvable.
TInnerType ObjeTypeToInnerType(TObjeType value)
{
    switch (value) {
    case otCurrency: return itCurrency;
    case otSecurity: return itSecurity;
    case otOpenFund: return itOpenFund;
    case otBond: return itBond;
    case otOtherInve: return itOtherInve;
    case otBankFinance: return itBankFinance;
    case otGold: return itGold;
    default: return itNone;
    }
}

// ---------------------------------------------------------------------------
// Attribute encodings

void SetAttrStr(TVtXmlNode *node, const QString &name, const QString &value)
{
    node->SetAttr(name, value);
}

// A null node or a missing attribute reads as empty text, so the typed readers below handle
// missing and empty alike and need no null check of their own.
QString GetAttrStr(const TVtXmlNode *node, const QString &name)
{
    const QString value = node ? node->Attr(name) : QString();
    return value.isNull() ? QString(QLatin1String("")) : value;
}

void SetAttrInt(TVtXmlNode *node, const QString &name, int value)
{
    node->SetAttr(name, QString::number(value));
}

// Lenient: text that is not a whole int, such as "12.5" or a number too large, gives 0, the same
// as a stored 0. Where that difference matters, KindAttr reports -1 instead.
int GetAttrInt(const TVtXmlNode *node, const QString &name)
{
    bool ok = false;
    const int value = GetAttrStr(node, name).trimmed().toInt(&ok);
    return ok ? value : 0;
}

void SetAttrCurr(TVtXmlNode *node, const QString &name, Money value)
{
    node->SetAttr(name, value.ToString());
}

// Empty means zero, but text that does not parse, or an amount beyond the entry limit, throws.
// Inside a run the exception passes through RunImport and ends the import, so a damaged amount is
// never taken as 0.
Money GetAttrCurr(const TVtXmlNode *node, const QString &name)
{
    const QString text = GetAttrStr(node, name).trimmed();
    if (text.isEmpty())
        return Money();
    const std::optional<Money> value = Money::Parse(text);
    if (!value || !Money::WithinEntryLimit(*value))
        throw EVtError(QStringLiteral("元素“%1”的金额属性“%2”不是有效的金额：%3")
                           .arg(node ? node->Name() : QString(), name, text));
    return *value;
}

// Pads every part with zeros: 5 March 2024 gives "2024-03-05", and with a time of 9:07 "2024-03-05
// 09:07:00". The time is left out when the value has none, so a plain date stays a plain date on
// reading.
QString XmlDateText(const TDateTime &value)
{
    const QDate date = value.Date();
    QString text = QStringLiteral("%1-%2-%3")
                       .arg(date.year(), 4, 10, QLatin1Char('0'))
                       .arg(date.month(), 2, 10, QLatin1Char('0'))
                       .arg(date.day(), 2, 10, QLatin1Char('0'));
    if (value.HasTime())
        text += QLatin1Char(' ') + value.Time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

void SetAttrDate(TVtXmlNode *node, const QString &name, const TDateTime &value)
{
    node->SetAttr(name, XmlDateText(value));
}

// Unlike an amount, a date has no default: an empty attribute throws just as an unreadable one
// does. Besides the form XmlDateText writes, the flags also admit compact dates.
TDateTime GetAttrDate(const TVtXmlNode *node, const QString &name)
{
    const QString text = GetAttrStr(node, name).trimmed();
    if (text.isEmpty())
        throw EVtError(QStringLiteral("元素“%1”缺少日期属性“%2”").arg(node ? node->Name() : QString(), name));
    if (const std::optional<TDateTime> date = VtReadOutsideDate(text, vdfSeparated | vdfCompact | vdfTime))
        return *date;
    throw EVtError(QStringLiteral("元素“%1”的日期属性“%2”不是有效的日期：%3")
                       .arg(node ? node->Name() : QString(), name, text));
}

void SetAttrBool(TVtXmlNode *node, const QString &name, bool value)
{
    node->SetAttr(name, value ? QStringLiteral("-1") : QStringLiteral("0"));
}

// Any non-zero integer is true, so both the "-1" written by SetAttrBool and a "1" are accepted.
// Text that is no number counts as true only when it spells "true" in any letter case; everything
// else, empty included, is false.
bool GetAttrBool(const TVtXmlNode *node, const QString &name)
{
    const QString text = GetAttrStr(node, name).trimmed();
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (ok)
        return n != 0;
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------------------
// The kind base

TObjectXMLItem::TObjectXMLItem() = default;

// The base conversions do nothing, so a kind overrides just what it supports. The driver relies on
// IsBuilt, not on these bodies, to tell a working kind from an empty one, and raises before it
// would reach an unbuilt one.
void TObjectXMLItem::ObjectToNode(TVtXmlNode *, const TVtCollectionItem *) {}
void TObjectXMLItem::NodeToObject(const TVtXmlNode *) {}
void TObjectXMLItem::ObjectToXML(TVtXmlDocument &, const QString &) {}
void TObjectXMLItem::XMLToObject(TVtXmlDocument &, const QString &) {}
void TObjectXMLItem::NetUpdate(TVtXmlDocument &) {}

void TObjectXMLItem::XMLImport(TVtXmlDocument &doc)
{
    XMLToObject(doc, ListName());
}

void TObjectXMLItem::XMLExport(TVtXmlDocument &doc)
{
    ObjectToXML(doc, ListName());
}

// Null when the document has no root or no such section; callers must treat that as nothing to
// read.
const TVtXmlNode *TObjectXMLItem::FindList(const TVtXmlDocument &doc, const QString &rootName)
{
    return doc.Root() ? doc.Root()->FindChild(rootName) : nullptr;
}

// During a streamed export the root already exists, so the list is added to it; a root is created
// only for a document that has none yet.
TVtXmlNode *TObjectXMLItem::AddList(TVtXmlDocument &doc, const QString &rootName)
{
    TVtXmlNode *root = doc.Root() ? doc.Root() : doc.NewRoot(QStringLiteral("ROOT"));
    return root->AddChild(rootName);
}

TGlobalObject &TObjectXMLItem::Global() const
{
    return FObjectXML ? FObjectXML->Global() : VtRequireGlobal(nullptr);
}

void TObjectXMLItem::NetUpdateNote(const QString &type, const QString &note)
{
    if (FOnNetUpdateNote)
        FOnNetUpdateNote(this, type, note);
}

// True tells the caller to leave this price out, because its date counts as ahead. The refusal is
// passed on as a note and not thrown, so one such price does not end the run.
bool TObjectXMLItem::RefuseAhead(const QString &type, const QString &hint, const TDateTime &priceDate)
{
    if (!TPriceHistory::IsAhead(priceDate))
        return false;
    NetUpdateNote(type, hint + QStringLiteral("：") + TPriceHistory::AheadNote(priceDate));
    return true;
}

void TObjectXMLItem::NetUpdateHint(const QString &type, const QString &hint)
{
    if (FOnNetUpdateItem)
        FOnNetUpdateItem(this, type, hint);
}

// The share is stored before the handler is called, so a handler that asks ExportPermille already
// sees the new position.
void TObjectXMLItem::KindProgress(qint64 total, qint64 done) const
{
    if (FObjectXML)
        FObjectXML->NoteKindRows(total, done);
    if (FObjectXML && FObjectXML->OnKindProgress)
        FObjectXML->OnKindProgress(FObjectXML, total, done);
}

void TObjectXMLItem::PumpEvents() const
{
    if (FObjectXML)
        FObjectXML->PumpEvents();
}

// Fifteen significant digits are what a double holds for any decimal number, so no binary noise
// shows; the 'g' format also drops trailing zeros, giving "12.5" rather than "12.5000".
QString TObjectXMLItem::HintNumber(Money value)
{
    return QString::number(value.ToDouble(), 'g', 15);
}

// -1 stands for "kind not stated" and covers a missing, unreadable or negative attribute. 0 is a
// real kind, which is why GetAttrInt cannot be used here. The result fits the type argument of
// AccountOf and CategoryOf, where a negative value means any kind.
int TObjectXMLItem::KindAttr(const TVtXmlNode *node, const QString &name)
{
    if (!node || !node->HasAttr(name))
        return -1;
    bool ok = false;
    const int value = node->Attr(name).trimmed().toInt(&ok);
    return ok && value >= 0 ? value : -1;
}

// Three outcomes: an id, 0 when the name is empty or no account matches, and no value when the
// name is ambiguous. If "Cash" exists with kinds 1 and 3, asking without a kind gives no value,
// while asking for kind 3 gives the second account's id. Two accounts of the same name and kind
// are not ambiguous: the first in list order is taken. The item must be attached to a driver.
std::optional<int> TObjectXMLItem::AccountOf(const QString &name, int acctType) const
{
    if (name.isEmpty())
        return 0;
    const QList<TAcctBasicItem *> named = FObjectXML->AccountsNamed(name);
    for (const TAcctBasicItem *a : named) {
        if (acctType >= 0 && a->AcctType() != acctType)
            continue;
        // Without a kind, one name in two kinds cannot be told apart.
        if (acctType < 0)
            for (const TAcctBasicItem *b : named)
                if (b->AcctType() != a->AcctType())
                    return std::nullopt;
        return a->ID();
    }
    return 0;
}

// Has the same three outcomes as AccountOf. Type 0 is income and 1 is expense; with no type given,
// the name is looked up under both, and only a hit in both counts as ambiguous.
std::optional<int> TObjectXMLItem::CategoryOf(const QString &name, int categoryType) const
{
    const TInexCategory *categories = Global().InexCategoryList();
    if (VtTrim(name).isEmpty() || !categories)
        return 0;
    if (categoryType >= 0)
        return categories->GetIDByName(name, categoryType);
    // Without a type, an income and an expense category of one name cannot
    // be told apart.
    const int income = categories->GetIDByName(name, 0);
    const int expense = categories->GetIDByName(name, 1);
    if (income != 0 && expense != 0)
        return std::nullopt;
    return categories->GetIDByName(name);
}

QString TObjectXMLItem::AmbiguousName(const QString &name)
{
    return QStringLiteral("账簿中有多个名为“%1”的项目，文件未注明类型，无法确定是哪一个").arg(name);
}

namespace {

// Neither caller reaches the null default: WriteObjectRef asks for securities and funds only, and
// ReadObjectRef has ruled out itNone before asking. A new inner type therefore needs a case here
// as well as in ObjeTypeToInnerType.
TTranObject *ObjectListOf(TGlobalObject &g, TInnerType type)
{
    switch (type) {
    case itSecurity: return g.SecurityList();
    case itOpenFund: return g.OpenFundList();
    case itBond: return g.BondList();
    case itOtherInve: return g.OtherInveList();
    case itBankFinance: return g.BankFinanceList();
    case itGold: return g.GoldList();
    case itCurrency: return g.CurrencyList();
    default: return nullptr;
    }
}

} // namespace

// Stores the text that ReadObjectRef looks up again: the standard code for securities and open
// funds, the name for everything else. The type's ordinal goes into a second attribute,
// "<attr>Type", so changing the order of TObjeType would change the meaning of existing files.
// Registering the object makes InnerExport write its details, which only works if this runs before
// that object's section is written.
void TObjectXMLItem::WriteObjectRef(TVtXmlNode *node, const QString &attr, int objeId) const
{
    TGlobalObject &g = Global();
    const TObjeType type = g.ObjeList()->GetObjectType(objeId);
    const TInnerType inner = ObjeTypeToInnerType(type);
    QString value;
    if (type == otCurrency)
        value = g.CurrencyList()->GetNameByID(objeId);
    else if (type == otSecurity || type == otOpenFund)
        value = ObjectListOf(g, inner)->GetStandardCodeByID(objeId);
    else
        value = g.ObjeList()->GetObjectName(objeId);
    SetAttrStr(node, attr, value);
    SetAttrInt(node, attr + QStringLiteral("Type"), int(type));
    FObjectXML->AddInnerObject(objeId, inner);
}

// No value means the reference itself is unusable: an unknown type ordinal, a type without an
// inner kind, or empty text. Otherwise the result is whatever the list lookup returns.
std::optional<int> TObjectXMLItem::ReadObjectRef(const TVtXmlNode *node, const QString &attr) const
{
    const QString value = GetAttrStr(node, attr);
    const std::optional<TObjeType> type = VtEnumFromOrdinal<TObjeType>(GetAttrInt(node, attr + QStringLiteral("Type")));
    const TInnerType inner = type ? ObjeTypeToInnerType(*type) : itNone;
    if (inner == itNone || value.isEmpty())
        return std::nullopt;
    // Must come before the lookup: an object the book lacks is created from the file's inner
    // section here, and only then can its id be found.
    FObjectXML->ImportInnerObject(value, inner);
    const TTranObject *list = ObjectListOf(Global(), inner);
    return inner == itSecurity || inner == itOpenFund ? list->GetIDByStandardCode(value) : list->GetIDByName(value);
}

TExchangeRun *TObjectXMLItem::RunOf(const TObjectXML *driver)
{
    return driver->Run();
}

// A position outside the kind order is ignored, and a second registration for a position replaces
// the first. The factories are read in the TObjectXML constructor, so drivers that already exist
// keep the items they have.
void VtRegisterXMLKind(int position, TObjectXMLItemFactory factory)
{
    if (position >= 0 && position < VtXMLKindCount)
        KindFactories()[size_t(position)] = std::move(factory);
}

// ---------------------------------------------------------------------------
// The driver

// What a run looks up again and again, built once per run: the inner
// sections by name (securities and funds also by code), the inner elements
// already brought in, and the account list by name and GUID, each name's
// accounts in list order.
struct TObjectXML::TRunIndex
{
    struct TSection
    {
        bool Built = false;
        QHash<QString, QList<const TVtXmlNode *>> ByName;
        QHash<QString, const TVtXmlNode *> ByCode;
    };
    // Indexed by the TInnerType value and filled one section at a time, when the first reference
    // to that type comes up.
    TSection Sections[10];
    QSet<const TVtXmlNode *> Imported;

    const TAccount *Accounts = nullptr;
    // -1 means the accounts are not indexed, or no longer reliably so; as no list has that length,
    // AccountIndex then rebuilds.
    int AccountCount = -1;
    QHash<QString, QList<TAcctBasicItem *>> AccountsByName;
    QHash<QString, QList<TAcctBasicItem *>> AccountsByGuid;
    // Each account's name and GUID as indexed, and its place in the list.
    struct TKeys
    {
        QString Name;
        QString Guid;
        int Order;
    };
    QHash<TAcctBasicItem *, TKeys> Keys;

    // Keeps a list in account order, so that the first match is the same one a walk through the
    // account list would find: with orders 2 and 7 present, 5 goes between them. The account must
    // already be in keys, since its order is read from there.
    static void Insert(QList<TAcctBasicItem *> &list, TAcctBasicItem *a, const QHash<TAcctBasicItem *, TKeys> &keys)
    {
        const int order = keys.value(a).Order;
        auto it = std::upper_bound(list.begin(), list.end(), order,
                                   [&](int o, TAcctBasicItem *b) { return o < keys.value(b).Order; });
        list.insert(it, a);
    }

    void IndexAccount(TAcctBasicItem *a, int order)
    {
        Keys.insert(a, {a->Name(), a->GuidID(), order});
        Insert(AccountsByName[a->Name()], a, Keys);
        if (!a->GuidID().isEmpty())
            Insert(AccountsByGuid[a->GuidID()], a, Keys);
    }

    // Walks the accounts in list order, so plain appending leaves every name's list sorted as
    // Insert requires.
    void BuildAccounts(const TAccount *accounts)
    {
        Accounts = accounts;
        AccountCount = accounts->Count();
        AccountsByName.clear();
        AccountsByGuid.clear();
        Keys.clear();
        for (int i = 0; i < accounts->Count(); ++i) {
            TAcctBasicItem *a = accounts->Items(i);
            Keys.insert(a, {a->Name(), a->GuidID(), i});
            AccountsByName[a->Name()].append(a);
            if (!a->GuidID().isEmpty())
                AccountsByGuid[a->GuidID()].append(a);
        }
    }
};

// Builds one item per entry of VT_XML_KINDS. The position counts along with that list, so
// VtRegisterXMLKind positions follow its order; where a factory is registered its item is used and
// the built-in one is deleted by its unique_ptr. The items are attached to the driver last, and
// most of their helpers depend on that link.
TObjectXML::TObjectXML(TGlobalObject *global)
    : FGlobal(global), FFromDate(EmptyDate()), FEndDate(MaxDate())
{
    int position = 0;
    auto make = [&](auto *builtIn) {
        std::unique_ptr<TObjectXMLItem> own(builtIn);
        const TObjectXMLItemFactory &factory = KindFactories()[size_t(position++)];
        TObjectXMLItem *item = factory ? factory() : own.release();
        TVtCollection::Add(item);
        return item;
    };
    // The nine referable kinds come first in the kind order: their items
    // are also kept by inner type.
    TObjectXMLItem *first[9];
    int n = 0;
    auto keep = [&](TObjectXMLItem *item) {
        if (n < 9)
            first[n] = item;
        ++n;
    };
#define VT_XML_MAKE_KIND(cls, list, object, caption) keep(make(new cls()));
    // The first nine entries of VT_XML_KINDS must stand in the same order as the referable array
    // below; reordering one without the other would make FKinds hand out the wrong item for an
    // inner type.
    VT_XML_KINDS(VT_XML_MAKE_KIND)
#undef VT_XML_MAKE_KIND
    const TInnerType referable[9] = {itCurrency, itSecurity, itOpenFund, itInexCategory, itAccount,
                                     itBankFinance, itGold, itBond, itOtherInve};
    for (int i = 0; i < 9; ++i)
        FKinds[referable[i]] = first[i];
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetObjectXML(this);
}

TObjectXML::~TObjectXML() = default;

TObjectXML::TRunIndex &TObjectXML::Index()
{
    if (!FIndex)
        FIndex = std::make_unique<TRunIndex>();
    return *FIndex;
}

// Null outside a run, where callers walk the list directly. The check sees a different list or a
// different length only; a rename leaves both as they were and must be reported through
// AccountChanged, or lookups keep using the old name.
TObjectXML::TRunIndex *TObjectXML::AccountIndex()
{
    if (!FRun)
        return nullptr;
    TRunIndex &index = Index();
    const TAccount *accounts = ::AcctList(Global());
    // The kinds report what they add or rename; anything else that changed
    // the list's length has the index built again.
    if (index.Accounts != accounts || index.AccountCount != accounts->Count())
        index.BuildAccounts(accounts);
    return &index;
}

// Both paths compare names exactly and return the accounts in list order; AccountOf relies on that
// order when it takes the first match.
QList<TAcctBasicItem *> TObjectXML::AccountsNamed(const QString &name)
{
    if (const TRunIndex *index = AccountIndex())
        return index->AccountsByName.value(name);
    const TAccount *accounts = ::AcctList(Global());
    QList<TAcctBasicItem *> found;
    for (int i = 0; i < accounts->Count(); ++i)
        if (accounts->Items(i)->Name() == name)
            found << accounts->Items(i);
    return found;
}

TAcctBasicItem *TObjectXML::AccountByGuid(const QString &guid)
{
    if (guid.isEmpty())
        return nullptr;
    if (const TRunIndex *index = AccountIndex()) {
        const QList<TAcctBasicItem *> found = index->AccountsByGuid.value(guid);
        return found.isEmpty() ? nullptr : found.first();
    }
    return ::AcctList(Global())->FindItemByGuid(guid);
}

// Keeps the index in step with one added or renamed account, sparing a full rebuild for each
// account imported. Nothing is needed while the accounts are not indexed yet, as the later build
// reads the current names anyway.
void TObjectXML::AccountChanged(TAcctBasicItem *account)
{
    if (!FRun || !FIndex || FIndex->AccountCount < 0)
        return;
    TRunIndex &index = *FIndex;
    const TAccount *accounts = ::AcctList(Global());
    auto old = index.Keys.constFind(account);
    if (old == index.Keys.constEnd()) {
        // Appended by the run: the last of the list.
        if (index.Accounts != accounts || index.AccountCount + 1 != accounts->Count()
            || accounts->Items(accounts->Count() - 1) != account) {
            // The new account is not simply the next one in the list, so its place is unknown; -1
            // makes the next lookup rebuild. In the expected case, with 12 accounts indexed and 13
            // in the list, Items(12) is this account and it is indexed with order 12.
            index.AccountCount = -1;
            return;
        }
        index.AccountCount = accounts->Count();
        index.IndexAccount(account, index.AccountCount - 1);
        return;
    }
    if (old->Name == account->Name() && old->Guid == account->GuidID())
        return;
    const int order = old->Order;
    // The old keys are needed to find the lists the account sits in, so it is removed before
    // IndexAccount overwrites them. It keeps its order, because a rename does not move it in the
    // account list.
    index.AccountsByName[old->Name].removeOne(account);
    if (!old->Guid.isEmpty())
        index.AccountsByGuid[old->Guid].removeOne(account);
    index.IndexAccount(account, order);
}

TGlobalObject &TObjectXML::Global() const
{
    return VtRequireGlobal(FGlobal);
}

// Compares the exact dynamic class: an item of a derived class supplied by a factory is found
// under its own type, not under its base. The two setters below do nothing when no item matches.
TObjectXMLItem *TObjectXML::FindKind(const std::type_info &itemClass) const
{
    for (int i = 0; i < Count(); ++i)
        if (typeid(*Items(i)) == itemClass)
            return Items(i);
    return nullptr;
}

void TObjectXML::SetNeedToXML(const std::type_info &itemClass, bool value)
{
    if (TObjectXMLItem *item = FindKind(itemClass))
        item->SetNeedToXML(value);
}

void TObjectXML::SetNeedFromXML(const std::type_info &itemClass, bool value)
{
    if (TObjectXMLItem *item = FindKind(itemClass))
        item->SetNeedFromXML(value);
}

// Passes the flag to the kinds too, so that one in the middle of its work can see it; the driver
// looks at its own copy between kinds. None of the run methods here sets it back to true, so after
// a stop the caller has to do so before the next run.
void TObjectXML::SetCanContinueImport(bool value)
{
    FCanContinueImport = value;
    for (int i = 0; i < Count(); ++i) {
        Items(i)->SetCanContinueImport(value);
        PumpEvents();
    }
}

namespace {

// Ends an export its user cancelled; never leaves ExportToFile.
struct TExportCancelled : std::exception
{
    const char *what() const noexcept override { return "export cancelled"; }
};

// A kind without a row count weighs as this many rows.
constexpr qint64 kSmallKindRows = 200;

} // namespace

// Doubles as the point where an export is cancelled: the handler may set the cancel flag, and the
// exception then unwinds from however deep the writing is. It is thrown only while FExporting is
// set, so imports and BuildExport never meet it.
void TObjectXML::PumpEvents()
{
    if (OnPumpEvents)
        OnPumpEvents();
    if (FExporting && FExportCancelled)
        throw TExportCancelled();
}

void TObjectXML::NoteKindRows(qint64 total, qint64 done)
{
    FKindShare = total > 0 ? double(std::clamp<qint64>(done, 0, total)) / double(total) : 0.0;
}

// Progress in thousandths, weighted by rows. With kinds of 50 and 800 rows the weights are 200 and
// 800, the first being raised to the minimum; once the first is written and the second is half
// done, (200 + 400) * 1000 / 1000 gives 600. It is 0 when nothing is selected.
int TObjectXML::ExportPermille() const
{
    qint64 all = 0;
    for (const qint64 weight : FKindWeights)
        all += weight;
    if (all <= 0)
        return 0;
    double done = 0;
    for (int i = 0; i < FKindsWritten && i < FKindWeights.size(); ++i)
        done += double(FKindWeights[i]);
    if (FKindsWritten < FKindWeights.size())
        done += FKindShare * double(FKindWeights[FKindsWritten]);
    return int(std::clamp(done * 1000.0 / double(all), 0.0, 1000.0));
}

// Raises if any selected kind is not built, so callers run it before a file is read or written.
// Kinds used only for inner objects need not be selected and are checked where they are used.
void TObjectXML::CheckSelected(bool toXml) const
{
    for (int i = 0; i < Count(); ++i) {
        const TObjectXMLItem *item = Items(i);
        if ((toXml ? item->NeedToXML() : item->NeedFromXML()) && !item->IsBuilt())
            throw EVtError(QStringLiteral("暂不支持导入导出：") + item->KindCaption());
    }
}

void TObjectXML::BuildExport()
{
    CheckSelected(true);
    WriteExport(FXMLDoc.NewRoot(QStringLiteral("ROOT")));
}

// Shared by BuildExport, which keeps the whole tree in memory, and ExportToFile, which passes a
// streaming root. Weights are collected for all selected kinds before the first is written, since
// ExportPermille needs the full sum from the start.
void TObjectXML::WriteExport(TVtXmlNode *root)
{
    TGlobalObject &global = Global();
    SetAttrStr(root, QStringLiteral("DataVesion"), global.GetDataVersion());
    SetAttrStr(root, QStringLiteral("SoftVesion"), GetFileVersionText(QCoreApplication::applicationFilePath()));
    SetAttrStr(root, QStringLiteral("SoftPlatform"), QStringLiteral("PC"));
    SetAttrDate(root, QStringLiteral("ExportTime"), TDateTime::Now());

    int total = 0;
    FKindWeights.clear();
    FKindsWritten = 0;
    FKindShare = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->NeedToXML()) {
            ++total;
            FKindWeights << std::max(Items(i)->ExportRows(), kSmallKindRows);
        }
    int done = 0;
    for (int i = 0; i < Count(); ++i) {
        TObjectXMLItem *item = Items(i);
        // Set on unselected kinds as well, because InnerExport may still call them to write
        // referenced objects.
        item->SetOnlyExportSys(FOnlyExportSys);
        if (!item->NeedToXML())
            continue;
        FKindShare = 0;
        item->XMLExport(FXMLDoc);
        ++done;
        FKindsWritten = done;
        // Once FKindsWritten has moved on, the share applies to the next kind; left at its last
        // value it would credit that kind with rows not yet written.
        FKindShare = 0;
        if (OnProgressChange)
            OnProgressChange(this, total, done);
        PumpEvents();
    }
    // Has to follow the kinds, since it is they that register the referenced objects while
    // writing.
    if (FExportInner)
        InnerExport();
}

// False means the user cancelled; any other failure goes to RaiseError with the file name. The
// guard clears FExporting on every way out, so a later PumpEvents cannot throw the cancel
// exception outside an export.
bool TObjectXML::ExportToFile()
{
    FExportCancelled = false;
    FExporting = true;
    const auto ended = qScopeGuard([this] { FExporting = false; });
    // The cancel type derives from std::exception, so its handler must stay ahead of the general
    // one, or a cancel would be reported as an error.
    try {
        CheckSelected(true);
        // Written as the book is read: the document never holds more than
        // one object of a list, whatever the book's size. The file appears
        // only when it is whole; until then an older one stays.
        VtWritePrivateFileBy(FFileName, [&](const TVtPieceWriter &write) {
            WriteExport(FXMLDoc.NewStreamRoot(QStringLiteral("ROOT"), write));
            FXMLDoc.EndStream();
        });
    } catch (const TExportCancelled &) {
        // The temporary file went with the stop: nothing was written.
        FXMLDoc.Clear();
        return false;
    } catch (const std::exception &e) {
        FXMLDoc.Clear();
        RaiseError(e, kUnit, QStringLiteral("TObjectXML.ExportToFile"), FFileName);
    }
    return true;
}

// Executes work as one exchange run; work returns false to ask for a stop. FRun points at a local
// object, so it is cleared on both the normal and the exception path. The index is dropped before
// and after because it holds raw pointers to XML nodes and accounts that may not outlive the run.
// FStopped stays false after an exception, which keeps a failure apart from a stop.
bool TObjectXML::RunImport(const QString &procName, const std::function<bool()> &work)
{
    TExchangeRun run(Global());
    FRun = &run;
    FIndex.reset();
    FStopped = false;
    try {
        const bool kept = run.Execute(kUnit, procName, work);
        FRun = nullptr;
        FIndex.reset();
        FStopped = !kept;
        return kept;
    } catch (...) {
        FRun = nullptr;
        FIndex.reset();
        throw;
    }
}

// Returns the number of selected kinds, not of those completed, and gives the same number after a
// stop; FStopped tells the two apart. OnRunStart and OnRunFinish are called inside the run, so an
// exception from either ends it like one from a kind.
int TObjectXML::ImportDocument(bool withProgress)
{
    CheckSelected(false);
    int total = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->NeedFromXML())
            ++total;
    FRefusals.clear();
    FNotes.clear();
    RunImport(QStringLiteral("TObjectXML.ImporFromFile"), [&] {
        if (OnRunStart)
            OnRunStart();
        int done = 0;
        for (int i = 0; i < Count(); ++i) {
            TObjectXMLItem *item = Items(i);
            if (!item->NeedFromXML())
                continue;
            if (!FCanContinueImport)
                return false;
            item->XMLImport(FXMLDoc);
            ++done;
            if (withProgress && OnProgressChange)
                OnProgressChange(this, total, done);
            PumpEvents();
        }
        // Catches a stop made during the last kind or its pump, which the check inside the loop no
        // longer sees.
        if (!FCanContinueImport)
            return false;
        if (OnRunFinish)
            OnRunFinish();
        return true;
    });
    return total;
}

int TObjectXML::ImporFromFile()
{
    // Nothing is read when a selected kind cannot be imported.
    CheckSelected(false);
    FXMLDoc.LoadFromFile(FFileName);
    return ImportDocument(true);
}

int TObjectXML::ImportFromStream(const QByteArray &stream, const QString &sourceName)
{
    CheckSelected(false);
    FXMLDoc.LoadFromBytes(stream, sourceName.isEmpty() ? QStringLiteral("数据流") : sourceName);
    return ImportDocument(false);
}

// Like ImportDocument, but calls NetUpdate on each selected kind. With relay, the items' hints and
// notes are forwarded to the driver's handlers, which are looked up at the time of each call and
// may be unset. A stop returns false from the run in the same way.
void TObjectXML::NetUpdateDocument(bool relay, bool onlyHoldSecu, bool onlyHoldFund)
{
    CheckSelected(false);
    RunImport(QStringLiteral("TObjectXML.NetUpdateFromStream"), [&] {
        for (int i = 0; i < Count(); ++i) {
            TObjectXMLItem *item = Items(i);
            item->SetOnlyImportHoldSecu(onlyHoldSecu);
            item->SetOnlyImportHoldFund(onlyHoldFund);
            if (relay) {
                item->SetOnNetUpdateItem([this](TObjectXMLItem *sender, const QString &type, const QString &hint) {
                    if (OnNetUpdateItem)
                        OnNetUpdateItem(sender, type, hint);
                });
                item->SetOnNetUpdateNote([this](TObjectXMLItem *sender, const QString &type, const QString &note) {
                    if (OnNetUpdateNote)
                        OnNetUpdateNote(sender, type, note);
                });
            }
            if (!item->NeedFromXML())
                continue;
            if (!FCanContinueImport)
                return false;
            item->NetUpdate(FXMLDoc);
            PumpEvents();
        }
        if (!FCanContinueImport)
            return false;
        if (OnRunFinish)
            OnRunFinish();
        return true;
    });
}

void TObjectXML::NetUpdateFromFile(bool onlyHoldSecu, bool onlyHoldFund)
{
    CheckSelected(false);
    FXMLDoc.LoadFromFile(FFileName);
    NetUpdateDocument(false, onlyHoldSecu, onlyHoldFund);
}

void TObjectXML::NetUpdateFromStream(const QByteArray &stream, bool onlyHoldSecu, bool onlyHoldFund,
                                     const QString &sourceName)
{
    CheckSelected(false);
    FXMLDoc.LoadFromBytes(stream, sourceName.isEmpty() ? QStringLiteral("数据流") : sourceName);
    NetUpdateDocument(true, onlyHoldSecu, onlyHoldFund);
}

// ---------------------------------------------------------------------------
// Inner objects

void TObjectXML::AddInnerObject(int id, TInnerType type)
{
    // Keeps the index into FInner within bounds and drops itNone, which is what an unmapped object
    // type arrives as.
    if (type <= itNone || type > itOtherInve)
        return;
    QStringList &list = FInner[type];
    // Text order is not number order: 9, 10 and 100 are kept as "10", "100", "9". Lookup and
    // insertion must use the same comparison, or duplicates would slip past the search.
    const QString text = QString::number(id);
    // Sorted as text without letter case, no duplicates.
    auto it = std::lower_bound(list.begin(), list.end(), text, [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (it != list.end() && it->compare(text, Qt::CaseInsensitive) == 0)
        return;
    list.insert(it, text);
}

// A type out of range gets the itNone list, which AddInnerObject never fills, so the caller sees
// an empty list.
const QStringList &TObjectXML::InnerList(TInnerType type) const
{
    return FInner[type >= itNone && type <= itOtherInve ? type : itNone];
}

const TVtCollectionItem *TObjectXML::InnerObject(TInnerType type, int id) const
{
    TGlobalObject &global = Global();
    const TVtCollection *list = nullptr;
    switch (type) {
    case itCurrency: list = global.CurrencyList(); break;
    case itSecurity: list = global.SecurityList(); break;
    case itOpenFund: list = global.OpenFundList(); break;
    case itInexCategory: list = global.InexCategoryList(); break;
    case itAccount: list = ::AcctList(global); break;
    case itBankFinance: list = global.BankFinanceList(); break;
    case itGold: list = global.GoldList(); break;
    case itBond: list = global.BondList(); break;
    case itOtherInve: list = global.OtherInveList(); break;
    default: break;
    }
    return list ? list->FindItemID(id) : nullptr;
}

// Each section element is written even when it has no objects. The ids were collected by
// WriteObjectRef and by kinds calling AddInnerObject, so a kind that registers further objects
// while it is written here reaches only sections still to come.
void TObjectXML::InnerExport()
{
    TVtXmlNode *root = FXMLDoc.Root() ? FXMLDoc.Root() : FXMLDoc.NewRoot(QStringLiteral("ROOT"));
    for (const TInnerSection &s : kInnerSections) {
        TVtXmlNode *section = root->AddChild(QString::fromLatin1(s.Section));
        TObjectXMLItem *kind = FKinds[s.Type];
        // The list may grow while its own section is written; walk by index.
        const QStringList ids = FInner[s.Type];
        for (const QString &text : ids) {
            const int id = text.toInt();
            if (id <= 0)
                continue;
            // An object the book no longer holds is left out.
            const TVtCollectionItem *object = InnerObject(s.Type, id);
            if (!object)
                continue;
            if (!kind->IsBuilt())
                throw EVtError(QStringLiteral("暂不支持导入导出：") + kind->KindCaption());
            kind->ObjectToNode(section->AddChild(QString::fromLatin1(s.Element)), object);
        }
    }
}

// Brings the named object from its inner section into the book through the kind's NodeToObject. A
// missing section or object is no error: nothing happens and the caller's own lookup decides. A
// kind of -1 accepts any account or category kind, and for other types the argument has no effect.
void TObjectXML::ImportInnerObject(const QString &name, TInnerType type, int kind)
{
    const QString sectionName = SectionOf(type);
    if (sectionName.isEmpty() || !FXMLDoc.Root())
        return;
    const TVtXmlNode *section = FXMLDoc.Root()->FindChild(sectionName);
    if (!section)
        return;
    const QString kindAttr = type == itAccount        ? QStringLiteral("AcctType")
                             : type == itInexCategory ? QStringLiteral("CateGoryType")
                                                      : QString();
    auto ofKind = [&](const TVtXmlNode *n) {
        return kind < 0 || kindAttr.isEmpty() || n->Attr(kindAttr).trimmed() == QString::number(kind);
    };
    const TVtXmlNode *match = nullptr;
    const bool byCode = type == itSecurity || type == itOpenFund;
    if (FRun) {
        // Sections are looked up by name once per run, not walked per
        // reference: a file of many references stays linear.
        TRunIndex::TSection &index = Index().Sections[type];
        if (!index.Built) {
            index.Built = true;
            for (int i = 0; i < section->ChildCount(); ++i) {
                const TVtXmlNode *n = section->Child(i);
                index.ByName[n->Attr(QStringLiteral("Name"))].append(n);
                // The first element with a code wins, as it does in the unindexed walk below, so
                // both paths pick the same object.
                if (byCode && !index.ByCode.contains(n->Attr(QStringLiteral("StandardCode"))))
                    index.ByCode.insert(n->Attr(QStringLiteral("StandardCode")), n);
            }
        }
        // Names take precedence over codes: the code is tried only when no element of that name
        // fits the wanted kind.
        for (const TVtXmlNode *n : index.ByName.value(name))
            if (ofKind(n)) {
                match = n;
                break;
            }
        // A transaction names its security or fund by code.
        if (!match && byCode)
            match = index.ByCode.value(name);
    } else {
        for (int i = 0; i < section->ChildCount() && !match; ++i)
            if (section->Child(i)->Attr(QStringLiteral("Name")) == name && ofKind(section->Child(i)))
                match = section->Child(i);
        if (!match && byCode)
            for (int i = 0; i < section->ChildCount() && !match; ++i)
                if (section->Child(i)->Attr(QStringLiteral("StandardCode")) == name)
                    match = section->Child(i);
    }
    if (!match)
        return;
    TObjectXMLItem *item = FKinds[type];
    if (!item->IsBuilt())
        throw EVtError(QStringLiteral("暂不支持导入导出：") + item->KindCaption());
    // Brought in once per run: the book holds it from then on, and what the
    // run posted since (a category's use count) is not undone.
    if (FRun) {
        if (Index().Imported.contains(match))
            return;
        // Marked before NodeToObject is called, so an object whose own references lead back to it
        // is not imported again in an endless loop.
        Index().Imported.insert(match);
    }
    item->NodeToObject(match);
}
