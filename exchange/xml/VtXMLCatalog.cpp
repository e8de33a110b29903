// The seven catalogues of traded objects in the book-exchange XML:
// currencies, securities, open-end funds, gold, bonds, bank products and
// other investments. All seven are referable: other kinds name their objects,
// register them for the inner sections and bring them in through
// ImportInnerObject before resolving the name.
//
// Currencies, securities, funds and gold also carry the online quotes: their
// net update is their import (currencies have a loop of their own that never
// creates a currency). A quote with a price not above 0 is no quote and is
// skipped; in the net update a quote or rate dated after today is not taken
// and the update's log is told why.
#include "VtXMLKinds.h"

#include "VtGlobal.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtXML.h"

#include <QHash>
#include <QScopedValueRollback>

namespace {

const QString kUnit = QStringLiteral("VtXML");

QString Attr(const char *name)
{
    return QString::fromLatin1(name);
}

// Walks the list element's children in order; with a stop test, stops before
// the next one once the run was told to stop.
template <class Each>
void ForEachElement(const TVtXmlNode *list, const TObjectXMLItem &kind, bool stopTest, Each &&each)
{
    for (int i = 0; list && i < list->ChildCount(); ++i) {
        if (stopTest && !kind.CanContinueImport())
            return;
        each(list->Child(i));
    }
}

// The IDs the statement selects: every row, or for a system export of a
// split kind the rows below SC_FIUserLow. A book export of securities, funds
// and gold takes every row: the book numbers every one of them below
// SC_FIUserLow (from SC_SecurityLow and the like), those the user added
// included, so a user part split off by ID would always be empty.
QList<int> SelectIds(TGlobalObject &global, const QString &select, bool split, bool onlySys)
{
    QString sql = select;
    QVariant params;
    if (split && onlySys) {
        sql += QStringLiteral(" WHERE ObjeID<:ObjeID");
        params = QVariantList{global.Code().SC_FIUserLow()};
    }
    QList<int> ids;
    auto q = global.OpenSql(sql, params);
    for (q->First(); !q->Eof(); q->Next())
        ids << NullToInt(q->Value(QStringLiteral("ObjeID")));
    global.CloseSql(q);
    return ids;
}

// What the seven kinds share: the list written by ObjectToNode of every
// object the kind exports.
class TCatalogXML
{
public:
    // The objects of the rows the statement selects, from the book's list.
    static void RowsToXML(TObjectXMLItem &kind, TVtXmlDocument &doc, const QString &rootName,
                          const TVtCollection *list, const QString &select, bool split)
    {
        TVtXmlNode *listNode = AddListOf(doc, rootName);
        TGlobalObject &global = kind.ObjectXML()->Global();
        for (int id : SelectIds(global, select, split, kind.OnlyExportSys()))
            if (const TVtCollectionItem *item = list->FindItemID(id))
                kind.ObjectToNode(listNode->AddChild(kind.ObjectName()), item);
    }
    // Every object of the book's list, in list order.
    static void ListToXML(TObjectXMLItem &kind, TVtXmlDocument &doc, const QString &rootName, const TVtCollection *list)
    {
        TVtXmlNode *listNode = AddListOf(doc, rootName);
        for (int i = 0; i < list->Count(); ++i)
            kind.ObjectToNode(listNode->AddChild(kind.ObjectName()), list->Items(i));
    }
    static TVtXmlNode *AddListOf(TVtXmlDocument &doc, const QString &rootName)
    {
        TVtXmlNode *root = doc.Root() ? doc.Root() : doc.NewRoot(QStringLiteral("ROOT"));
        return root->AddChild(rootName);
    }

    // The currency named in "CurrName": brought in from the inner section
    // first, as accounts do, so that an object arrives in its own currency.
    static int CurrencyOf(TObjectXMLItem &kind, const TVtXmlNode *node)
    {
        const QString name = GetAttrStr(node, QStringLiteral("CurrName"));
        if (!name.isEmpty())
            kind.ObjectXML()->ImportInnerObject(name, itCurrency);
        return kind.ObjectXML()->Global().CurrencyList()->GetIDByName(name);
    }

};

// --- currencies -------------------------------------------------------------------

class TCurrencyXMLKind : public TCurrencyXML
{
public:
    bool IsBuilt() const override { return true; }

    void ObjectToNode(TVtXmlNode *node, const TVtCollectionItem *value) override
    {
        const auto *c = static_cast<const TCurrencyItem *>(value);
        SetAttrStr(node, Attr("StandardCode"), c->StandardCode());
        SetAttrStr(node, Attr("Name"), c->Name());
        SetAttrCurr(node, Attr("Price"), c->Price());
        SetAttrDate(node, Attr("PriceDate"), c->PriceDate());
    }
    void NodeToObject(const TVtXmlNode *node) override
    {
        TCurrency *list = Global().CurrencyList();
        const QString code = GetAttrStr(node, Attr("StandardCode"));
        const QString name = GetAttrStr(node, Attr("Name"));
        const Money price = GetAttrCurr(node, Attr("Price"));
        const TDateTime date = GetAttrDate(node, Attr("PriceDate"));
        const int index = list->ItemIndexByStandardCode(code);
        // A rate not above 0 would zero every conversion: a known currency
        // keeps its rate.
        if (index >= 0 && price <= Money())
            return;
        if (index >= 0)
            GuardItem(list->Items(index));
        list->Import(code, name, price, date);
    }
    // Every currency of the book, system and user rows alike.
    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TCatalogXML::RowsToXML(*this, doc, rootName, Global().CurrencyList(),
                               QStringLiteral("SELECT * FROM ObjeCurrency"), false);
    }
    // The whole list in one transaction.
    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        const TVtXmlNode *list = FindList(doc, rootName);
        VtInTrans(Global(), kUnit, QStringLiteral("TCurrencyXML.XMLToObject"),
                  [&] { ForEachElement(list, *this, true, [&](const TVtXmlNode *node) { NodeToObject(node); }); });
    }
    // Rates of the currencies the book holds; never a new currency.
    void NetUpdate(TVtXmlDocument &doc) override
    {
        const TVtXmlNode *list = FindList(doc, ListName());
        TCurrency *currencies = Global().CurrencyList();
        const QString type = QStringLiteral("汇率牌价");
        // The rates of this document by currency and day: a second, different
        // rate of the same day is said (the later one is taken, as the book
        // keeps one rate a day).
        QHash<QString, Money> seen;
        VtInTrans(Global(), kUnit, QStringLiteral("TCurrencyXML.NetUpdate"), [&] {
            ForEachElement(list, *this, true, [&](const TVtXmlNode *node) {
                const QString code = GetAttrStr(node, Attr("StandardCode"));
                const Money price = GetAttrCurr(node, Attr("Price"));
                const TDateTime date = GetAttrDate(node, Attr("PriceDate"));
                const QString hint = code + QStringLiteral("汇率") + HintNumber(price);
                if (price <= Money()) {
                    NetUpdateNote(type, hint + QStringLiteral("：汇率不是正数，未采用"));
                    return;
                }
                if (RefuseAhead(type, hint, date))
                    return;
                const int index = currencies->ItemIndexByStandardCode(code);
                if (index < 0) {
                    NetUpdateNote(type, hint + QStringLiteral("：本账簿没有这个币种，未采用"));
                    return;
                }
                const QString day = code + QLatin1Char('|') + date.Date().toString(Qt::ISODate);
                if (const auto it = seen.constFind(day); it != seen.constEnd() && *it != price)
                    NetUpdateNote(type, hint + QStringLiteral("：同一天（%1）有两个不同的汇率%2和%3，采用了后一个")
                                                   .arg(date.Date().toString(Qt::ISODate), HintNumber(*it),
                                                        HintNumber(price)));
                seen.insert(day, price);
                GuardItem(currencies->Items(index));
                currencies->NetUpdate(code, price, date);
                NetUpdateHint(type, hint);
            });
        });
    }
};

// --- securities, funds and gold: quotes, one transaction each ----------------------

// One quote element as read: the fields the three kinds use.
struct TQuote
{
    QString Code;
    QString Name;
    QString SecuType;
    QString CurrName;
    Money Price;
    TDateTime Date;
    Money SgRate;
    Money ShRate;
    QString ObjectClass;
    QString Conductor;
    // The price follows the object's trades rather than quotes.
    bool FollowTrades = false;
};

// The three quote kinds: an element with a price not above 0 is skipped;
// each other element is one transaction (the book's matching item guarded
// first), then its hint, then the message loop.
template <class TBase, class TItem>
class TQuoteXMLKind : public TBase
{
public:
    bool IsBuilt() const override { return true; }
    // The reference-data update; an exchange file's objects come through
    // XMLToObject alone, whatever their price dates (its records may name them).
    void NetUpdate(TVtXmlDocument &doc) override
    {
        const QScopedValueRollback<bool> updating(FNetUpdating, true);
        XMLToObject(doc, TBase::ListName());
    }
    // Within the loop the book's items are found through an index kept in
    // step with what the loop appends (only the loop changes the list then),
    // so finding the item to guard costs no scan of the catalogue per element.
    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        FIndexed = 0;
        FIndex.clear();
        FIndexing = true;
        try {
            ForEachElement(TBase::FindList(doc, rootName), *this, StopTest(),
                           [&](const TVtXmlNode *node) { this->NodeToObject(node); });
        } catch (...) {
            FIndexing = false;
            throw;
        }
        FIndexing = false;
    }
    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TCatalogXML::RowsToXML(*this, doc, rootName, List(), Select(), true);
    }
    void NodeToObject(const TVtXmlNode *node) override
    {
        TQuote q;
        q.Price = GetAttrCurr(node, Attr("Price"));
        q.Code = GetAttrStr(node, Attr("StandardCode"));
        q.Name = GetAttrStr(node, Attr("Name"));
        if (q.Price <= Money()) {
            // An update says each quote it leaves; an exchange file's
            // objects without a price are simply not priced.
            if (FNetUpdating)
                TBase::NetUpdateNote(HintType(), HintText(q) + HintNumber(q.Price) + QStringLiteral("：价格不是正数，未采用"));
            return;
        }
        q.SecuType = GetAttrStr(node, Attr("SecuType"));
        q.CurrName = GetAttrStr(node, Attr("CurrName"));
        q.Date = GetAttrDate(node, Attr("PriceDate"));
        ReadMore(node, q);
        q.FollowTrades = !FNetUpdating && GetAttrBool(node, Attr("FollowTrades"));
        if (FNetUpdating && TBase::RefuseAhead(HintType(), HintText(q) + HintNumber(q.Price), q.Date))
            return;
        const TVtCollection *list = List();
        VtInTrans(TBase::Global(), kUnit, QLatin1Char('T') + TBase::ObjectName() + QStringLiteral("XML.NodeToObject"), [&] {
            TItem *item = Find(list, q);
            if (item)
                TBase::GuardItem(item);
            // A price that followed the other book's trades is no quote: an
            // object this book has keeps its own price (its quotes, or its
            // trades'), a new one starts at it and follows the trades that
            // come with it, as it did there.
            const bool quoted = item && !TTranObject::FollowsTrades(&TBase::Global(), item->ID());
            TQuote stored = q;
            if (q.FollowTrades && item)
                stored.Price = Money();
            Store(stored);
            if (q.FollowTrades && !quoted)
                if (TItem *now = Find(list, q))
                    TBase::Global().ExecSql(QStringLiteral("INSERT OR REPLACE INTO ObjeTradePrice (ObjeID) VALUES (:ObjeID)"),
                                            QVariantList{now->ID()});
        });
        TBase::NetUpdateHint(HintType(), HintText(q) + HintNumber(q.Price));
        TBase::PumpEvents();
    }

protected:
    // Said only of an object whose price follows its trades: readers that
    // do not know the attribute take the price as a quote, as before.
    void WriteFollowTrades(TVtXmlNode *node, int objeId)
    {
        if (TTranObject::FollowsTrades(&TBase::Global(), objeId))
            SetAttrBool(node, Attr("FollowTrades"), true);
    }
    virtual const TVtCollection *List() const = 0;
    virtual QString Select() const = 0;
    virtual bool StopTest() const { return true; }
    virtual void ReadMore(const TVtXmlNode *, TQuote &) const {}
    // The key by which the import finds the book's item: the first item of
    // a key is the one it changes.
    virtual QString Key(const TItem &item) const = 0;
    virtual QString Key(const TQuote &q) const = 0;
    virtual void Store(const TQuote &q) = 0;
    virtual QString HintType() const = 0;
    // The hint before the price.
    virtual QString HintText(const TQuote &q) const = 0;
    using TBase::HintNumber;

private:
    // The book's item the import will change, to be guarded first.
    TItem *Find(const TVtCollection *list, const TQuote &q)
    {
        const QString key = Key(q);
        if (!FIndexing) {
            for (int i = 0; i < list->Count(); ++i)
                if (auto *item = static_cast<TItem *>(list->Items(i)); Key(*item) == key)
                    return item;
            return nullptr;
        }
        // Items appended since the last element; every item is in the index,
        // so a key it lacks is new. An entry whose item no longer has its
        // key is looked up again.
        for (; FIndexed < list->Count(); ++FIndexed) {
            auto *item = static_cast<TItem *>(list->Items(FIndexed));
            if (!FIndex.contains(Key(*item)))
                FIndex.insert(Key(*item), item);
        }
        TItem *item = FIndex.value(key);
        if (!item || Key(*item) == key)
            return item;
        for (int i = 0; i < list->Count(); ++i)
            if (auto *other = static_cast<TItem *>(list->Items(i)); Key(*other) == key)
                return FIndex[key] = other;
        return nullptr;
    }

    QHash<QString, TItem *> FIndex;
    bool FNetUpdating = false;
    int FIndexed = 0;
    bool FIndexing = false;
};

class TSecurityXMLKind : public TQuoteXMLKind<TSecurityXML, TSecurityItem>
{
public:
    void ObjectToNode(TVtXmlNode *node, const TVtCollectionItem *value) override
    {
        const auto *s = static_cast<const TSecurityItem *>(value);
        SetAttrStr(node, Attr("StandardCode"), s->StandardCode());
        SetAttrStr(node, Attr("Name"), s->Name());
        SetAttrStr(node, Attr("SecuType"), s->SecuType());
        SetAttrStr(node, Attr("CurrName"), s->CurrName());
        SetAttrCurr(node, Attr("Price"), s->Price());
        SetAttrDate(node, Attr("PriceDate"), s->PriceDate());
        WriteFollowTrades(node, s->ID());
    }

protected:
    const TVtCollection *List() const override { return Global().SecurityList(); }
    QString Select() const override { return QStringLiteral("SELECT *  FROM ObjeSecurity"); }
    // Type and code together: one code may be two securities.
    QString Key(const TSecurityItem &item) const override { return item.SecuType() + QChar(0x1f) + item.StandardCode(); }
    QString Key(const TQuote &q) const override { return q.SecuType + QChar(0x1f) + q.Code; }
    void Store(const TQuote &q) override
    {
        Global().SecurityList()->Import(q.Code, q.Name, q.CurrName, q.SecuType, q.Price, q.Date, OnlyImportHoldSecu());
    }
    QString HintType() const override { return QStringLiteral("股票收盘价"); }
    QString HintText(const TQuote &q) const override { return q.Name + q.Code + QStringLiteral("收盘价"); }
};

class TOpenFundXMLKind : public TQuoteXMLKind<TOpenFundXML, TOpenFundItem>
{
public:
    void ObjectToNode(TVtXmlNode *node, const TVtCollectionItem *value) override
    {
        const auto *f = static_cast<const TOpenFundItem *>(value);
        SetAttrStr(node, Attr("StandardCode"), f->StandardCode());
        SetAttrStr(node, Attr("Name"), f->Name());
        SetAttrStr(node, Attr("CurrName"), f->CurrName());
        SetAttrCurr(node, Attr("Price"), f->Price());
        SetAttrDate(node, Attr("PriceDate"), f->PriceDate());
        SetAttrCurr(node, Attr("SgRate"), f->SgRate());
        SetAttrCurr(node, Attr("ShRate"), f->ShRate());
        SetAttrStr(node, Attr("ObjectClass"), f->ObjectClass());
        SetAttrStr(node, Attr("Conductor"), f->Conductor());
        WriteFollowTrades(node, f->ID());
    }

protected:
    const TVtCollection *List() const override { return Global().OpenFundList(); }
    QString Select() const override { return QStringLiteral("SELECT * FROM ObjeOpenFund"); }
    void ReadMore(const TVtXmlNode *node, TQuote &q) const override
    {
        q.SgRate = GetAttrCurr(node, Attr("SgRate"));
        q.ShRate = GetAttrCurr(node, Attr("ShRate"));
        q.ObjectClass = GetAttrStr(node, Attr("ObjectClass"));
        q.Conductor = GetAttrStr(node, Attr("Conductor"));
    }
    QString Key(const TOpenFundItem &item) const override { return item.StandardCode(); }
    QString Key(const TQuote &q) const override { return q.Code; }
    void Store(const TQuote &q) override
    {
        Global().OpenFundList()->Import(q.Code, q.Name, q.CurrName, q.Price, q.Date, q.SgRate, q.ShRate, q.ObjectClass,
                                        q.Conductor, OnlyImportHoldFund());
    }
    QString HintType() const override { return QStringLiteral("开放式基金净值"); }
    QString HintText(const TQuote &q) const override { return q.Name + q.Code + QStringLiteral("净值"); }
};

class TGoldXMLKind : public TQuoteXMLKind<TGoldXML, TGoldItem>
{
public:
    void ObjectToNode(TVtXmlNode *node, const TVtCollectionItem *value) override
    {
        const auto *g = static_cast<const TGoldItem *>(value);
        SetAttrStr(node, Attr("Name"), g->Name());
        SetAttrCurr(node, Attr("Price"), g->Price());
        SetAttrDate(node, Attr("PriceDate"), g->PriceDate());
        SetAttrStr(node, Attr("CurrName"), g->CurrName());
    }

protected:
    const TVtCollection *List() const override { return Global().GoldList(); }
    QString Select() const override { return QStringLiteral("SELECT * FROM ObjeGold"); }
    bool StopTest() const override { return false; }
    QString Key(const TGoldItem &item) const override { return item.Name(); }
    QString Key(const TQuote &q) const override { return q.Name; }
    void Store(const TQuote &q) override { Global().GoldList()->Import(q.Name, q.CurrName, q.Price, q.Date); }
    QString HintType() const override { return QStringLiteral("黄金价格"); }
    QString HintText(const TQuote &q) const override { return q.Name + QStringLiteral("价格"); }
};

// --- bonds, bank products, other investments: from the in-memory lists --------------

// The three object kinds: exported from the book's list in list order, each
// with its currency registered for InnerCurrency; read back by name (bank
// products by name and issuer) with no stop test.
template <class TBase, class TItem>
class TObjectXMLKind : public TBase
{
public:
    bool IsBuilt() const override { return true; }
    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TCatalogXML::ListToXML(*this, doc, rootName, List());
    }
    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        ForEachElement(TBase::FindList(doc, rootName), *this, false,
                       [&](const TVtXmlNode *node) { this->NodeToObject(node); });
    }
    void ObjectToNode(TVtXmlNode *node, const TVtCollectionItem *value) override
    {
        const auto *item = static_cast<const TItem *>(value);
        WriteFields(node, *item, TBase::Global().CurrencyList()->GetNameByID(item->CurrID()));
        TBase::ObjectXML()->AddInnerObject(item->CurrID(), itCurrency);
    }
    void NodeToObject(const TVtXmlNode *node) override
    {
        TItem *found = Find(node);
        TItem work;
        if (found)
            work.Assign(*found);
        ReadFields(node, work);
        work.SetCurrID(TCatalogXML::CurrencyOf(*this, node));
        WriteObject(List(), found, work, QLatin1Char('T') + TBase::ObjectName() + QStringLiteral("XML.NodeToObject"));
    }

protected:
    // A bond, bank product or other investment read from a file: the found
    // object is rewritten under its ID, a new one added and appended to the
    // list; either way the list item takes the working object's values. On
    // an error a list item appended for it leaves the list again.
    void WriteObject(TVtCollection *list, TItem *found, TItem &work, const QString &proc)
    {
        TGlobalObject &global = TBase::Global();
        TItem *appended = nullptr;
        try {
            VtInTrans(global, kUnit, proc, [&] {
                if (found) {
                    TBase::GuardItem(found);
                    work.SetID(found->ID());
                    work.Update();
                    found->Assign(work);
                } else {
                    appended = static_cast<TItem *>(list->Add(VtItemClass<TItem>()));
                    work.Add();
                    work.SetStandardCode(QString::number(work.ID()));
                    appended->Assign(work);
                }
            });
        } catch (...) {
            if (appended && appended->Index() >= 0)
                list->Delete(appended->Index());
            throw;
        }
    }
    virtual TVtCollection *List() const = 0;
    virtual TItem *Find(const TVtXmlNode *node) const
    {
        return dynamic_cast<TItem *>(List()->FindItemName(GetAttrStr(node, Attr("Name"))));
    }
    virtual void WriteFields(TVtXmlNode *node, const TItem &item, const QString &currName) const = 0;
    virtual void ReadFields(const TVtXmlNode *node, TItem &item) const = 0;
};

class TBondXMLKind : public TObjectXMLKind<TBondXML, TBondItem>
{
protected:
    TVtCollection *List() const override { return Global().BondList(); }
    void WriteFields(TVtXmlNode *node, const TBondItem &b, const QString &currName) const override
    {
        SetAttrStr(node, Attr("Name"), b.Name());
        SetAttrStr(node, Attr("BondType"), b.BondType());
        SetAttrStr(node, Attr("CurrName"), currName);
        SetAttrStr(node, Attr("Pubber"), b.Pubber());
        SetAttrDate(node, Attr("PubDate"), b.PubDate());
        SetAttrInt(node, Attr("BondTerm"), b.BondTerm());
        SetAttrStr(node, Attr("TermUnit"), b.TermUnit());
        SetAttrDate(node, Attr("EndDate"), b.EndDate());
        SetAttrCurr(node, Attr("AnnualRate"), b.AnnualRate());
        SetAttrStr(node, Attr("PayWay"), b.PayWay());
        SetAttrStr(node, Attr("PayType"), b.PayType());
        SetAttrStr(node, Attr("PayMonth1"), b.PayMonth1());
        SetAttrStr(node, Attr("PayMonth2"), b.PayMonth2());
        SetAttrStr(node, Attr("PayDay1"), b.PayDay1());
        SetAttrStr(node, Attr("PayDay2"), b.PayDay2());
        SetAttrCurr(node, Attr("ParValue"), b.ParValue());
        SetAttrBool(node, Attr("TaxFree"), b.TaxFree());
        SetAttrStr(node, Attr("Comment"), b.Comment());
    }
    void ReadFields(const TVtXmlNode *node, TBondItem &b) const override
    {
        b.SetName(GetAttrStr(node, Attr("Name")));
        b.SetBondType(GetAttrStr(node, Attr("BondType")));
        b.SetPubber(GetAttrStr(node, Attr("Pubber")));
        b.SetPubDate(GetAttrDate(node, Attr("PubDate")));
        b.SetBondTerm(GetAttrInt(node, Attr("BondTerm")));
        b.SetTermUnit(GetAttrStr(node, Attr("TermUnit")));
        b.SetEndDate(GetAttrDate(node, Attr("EndDate")));
        b.SetAnnualRate(GetAttrCurr(node, Attr("AnnualRate")));
        b.SetPayWay(GetAttrStr(node, Attr("PayWay")));
        b.SetPayType(GetAttrStr(node, Attr("PayType")));
        b.SetPayMonth1(GetAttrStr(node, Attr("PayMonth1")));
        b.SetPayMonth2(GetAttrStr(node, Attr("PayMonth2")));
        b.SetPayDay1(GetAttrStr(node, Attr("PayDay1")));
        b.SetPayDay2(GetAttrStr(node, Attr("PayDay2")));
        b.SetParValue(GetAttrCurr(node, Attr("ParValue")));
        b.SetTaxFree(GetAttrBool(node, Attr("TaxFree")));
        b.SetComment(GetAttrStr(node, Attr("Comment")));
    }
};

class TBankFinanceXMLKind : public TObjectXMLKind<TBankFinanceXML, TBankFinanceItem>
{
protected:
    TVtCollection *List() const override { return Global().BankFinanceList(); }
    // A product is the same only by name and issuer together.
    TBankFinanceItem *Find(const TVtXmlNode *node) const override
    {
        return Global().BankFinanceList()->FindItem(GetAttrStr(node, Attr("Name")), GetAttrStr(node, Attr("Company")));
    }
    void WriteFields(TVtXmlNode *node, const TBankFinanceItem &b, const QString &currName) const override
    {
        SetAttrStr(node, Attr("Name"), b.Name());
        SetAttrStr(node, Attr("Company"), b.Company());
        SetAttrDate(node, Attr("BeginDate"), b.BeginDate());
        SetAttrDate(node, Attr("EndDate"), b.EndDate());
        SetAttrStr(node, Attr("CurrName"), currName);
        SetAttrInt(node, Attr("AdminTerm"), b.AdminTerm());
        SetAttrInt(node, Attr("AdminTermUnit"), b.AdminTermUnit());
        SetAttrCurr(node, Attr("MarginRate"), b.MarginRate());
        SetAttrStr(node, Attr("MarginType"), b.MarginType());
        SetAttrStr(node, Attr("ContractNo"), b.ContractNo());
        SetAttrStr(node, Attr("ProductNo"), b.ProductNo());
        SetAttrStr(node, Attr("Comment"), b.Comment());
    }
    void ReadFields(const TVtXmlNode *node, TBankFinanceItem &b) const override
    {
        b.SetName(GetAttrStr(node, Attr("Name")));
        b.SetCompany(GetAttrStr(node, Attr("Company")));
        b.SetBeginDate(GetAttrDate(node, Attr("BeginDate")));
        b.SetEndDate(GetAttrDate(node, Attr("EndDate")));
        b.SetAdminTerm(GetAttrInt(node, Attr("AdminTerm")));
        b.SetAdminTermUnit(GetAttrInt(node, Attr("AdminTermUnit")));
        b.SetMarginRate(GetAttrCurr(node, Attr("MarginRate")));
        b.SetMarginType(GetAttrStr(node, Attr("MarginType")));
        b.SetContractNo(GetAttrStr(node, Attr("ContractNo")));
        b.SetProductNo(GetAttrStr(node, Attr("ProductNo")));
        b.SetComment(GetAttrStr(node, Attr("Comment")));
    }
};

class TOtherInveXMLKind : public TObjectXMLKind<TOtherInveXML, TOtherInveItem>
{
protected:
    TVtCollection *List() const override { return Global().OtherInveList(); }
    void WriteFields(TVtXmlNode *node, const TOtherInveItem &o, const QString &currName) const override
    {
        SetAttrStr(node, Attr("Name"), o.Name());
        SetAttrStr(node, Attr("QuantityUnit"), o.QuantityUnit());
        SetAttrStr(node, Attr("ObjeClass"), o.ObjeClass());
        SetAttrStr(node, Attr("CurrName"), currName);
        SetAttrCurr(node, Attr("Price"), o.Price());
        SetAttrDate(node, Attr("PriceDate"), o.PriceDate());
        SetAttrStr(node, Attr("OtherInveDest"), o.OtherInveDest());
        SetAttrStr(node, Attr("OtherInveDetail"), o.OtherInveDetail());
        SetAttrDate(node, Attr("OtherInveMature"), o.OtherInveMature());
    }
    void ReadFields(const TVtXmlNode *node, TOtherInveItem &o) const override
    {
        o.SetName(GetAttrStr(node, Attr("Name")));
        o.SetQuantityUnit(GetAttrStr(node, Attr("QuantityUnit")));
        o.SetObjeClass(GetAttrStr(node, Attr("ObjeClass")));
        o.SetPrice(GetAttrCurr(node, Attr("Price")));
        o.SetPriceDate(GetAttrDate(node, Attr("PriceDate")));
        o.SetOtherInveDest(GetAttrStr(node, Attr("OtherInveDest")));
        o.SetOtherInveDetail(GetAttrStr(node, Attr("OtherInveDetail")));
        o.SetOtherInveMature(GetAttrDate(node, Attr("OtherInveMature")));
    }
};

} // namespace

void VtRegisterCatalogXML()
{
    VtRegisterXMLKind(0, [] { return new TCurrencyXMLKind(); });
    VtRegisterXMLKind(1, [] { return new TSecurityXMLKind(); });
    VtRegisterXMLKind(2, [] { return new TOpenFundXMLKind(); });
    VtRegisterXMLKind(5, [] { return new TBankFinanceXMLKind(); });
    VtRegisterXMLKind(6, [] { return new TGoldXMLKind(); });
    VtRegisterXMLKind(7, [] { return new TBondXMLKind(); });
    VtRegisterXMLKind(8, [] { return new TOtherInveXMLKind(); });
}
