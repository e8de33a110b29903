// The book-exchange XML: the attribute encodings every kind shares, the kind
// base TObjectXMLItem and the driver TObjectXML, which owns one document and
// one item per data kind (24 of them, in the fixed kind order that is also
// the order of the list elements in a file, of export and of import).
//
// A file: <?xml version="1.0" encoding="GB2312"?> and one root "ROOT" with
// the attributes "DataVesion", "SoftVesion", "SoftPlatform" ("PC") and
// "ExportTime"; one list element per exported kind, one child element per
// object, every field an attribute; then, when inner export is on, the nine
// inner sections with the full definitions of the objects the records refer
// to. References are names (securities and funds in transactions: codes),
// never book IDs, and are resolved by name in the receiving book.
//
// Runs. An import and the net update of one stream run in one database
// transaction: any error, or a stop through CanContinueImport, rolls the
// whole run back, together with what the run appended to or changed in the
// book's in-memory lists, and the book is as it was. Only one run at a time.
#pragma once

#include "VtClasses.h"
#include "VtUtils.h"
#include "VtExchange.h"
#include "VtXMLDoc.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

class TAcctBasicItem;
class TObjectXML;
class TObjectXMLItem;

// The kinds that other kinds refer to by name.
#define VT_ENUM_TInnerType(X)                                                                           \
    X(itNone) X(itCurrency) X(itSecurity) X(itOpenFund) X(itInexCategory) X(itAccount) X(itBankFinance) \
        X(itGold) X(itBond) X(itOtherInve)
VT_DECLARE_ENUM(TInnerType, VT_ENUM_TInnerType)

TInnerType ObjeTypeToInnerType(TObjeType value);

// --- the attribute encodings ------------------------------------------------
// Text as it is; a missing attribute reads ''.
void SetAttrStr(TVtXmlNode *node, const QString &name, const QString &value);
QString GetAttrStr(const TVtXmlNode *node, const QString &name);
// Decimal digits; missing, empty or malformed reads 0.
void SetAttrInt(TVtXmlNode *node, const QString &name, int value);
int GetAttrInt(const TVtXmlNode *node, const QString &name);
// A plain decimal, "." as separator, no trailing zeros ("12.5", "-3");
// missing or empty reads 0; malformed text or an amount at or beyond the
// entry limit raises: it would book a wrong amount.
void SetAttrCurr(TVtXmlNode *node, const QString &name, Money value);
Money GetAttrCurr(const TVtXmlNode *node, const QString &name);
// "yyyy-MM-dd", with " HH:mm:ss" when the time is not midnight. Read year
// first with "-", "/" or "." (also "2014/7/9 10:05:00") or as eight digits;
// a missing, empty or unreadable date raises: dates have no default.
void SetAttrDate(TVtXmlNode *node, const QString &name, const TDateTime &value);
TDateTime GetAttrDate(const TVtXmlNode *node, const QString &name);
// "-1" and "0"; read "0" false, other integers true, True/False in any case;
// anything else false.
void SetAttrBool(TVtXmlNode *node, const QString &name, bool value);
bool GetAttrBool(const TVtXmlNode *node, const QString &name);
// The text form of a date attribute.
QString XmlDateText(const TDateTime &value);

// --- events -------------------------------------------------------------------
using TOnNetUpdateItem = std::function<void(TObjectXMLItem *sender, const QString &type, const QString &hint)>;
using TIEProgressChange = std::function<void(TObjectXML *sender, int total, int done)>;
using TOnTransactProgress = std::function<void(TObjectXMLItem *sender, int tranId, int syncWay)>;

// --- one data kind ---------------------------------------------------------------
class TObjectXMLItem : public TVtCollectionItem
{
public:
    TObjectXMLItem();

    // The kind's names: its list element ("CurrencyList"), its object
    // element ("Currency") and its Chinese name for messages ("货币").
    virtual QString ListName() const { return QString(); }
    virtual QString ObjectName() const { return QString(); }
    virtual QString KindCaption() const { return QString(); }
    // Whether the kind reads and writes anything yet; selecting a kind that
    // does not raises "暂不支持导入导出：" and its name.
    virtual bool IsBuilt() const { return false; }

    // The seven steps, in this order; nothing in the base.
    // One in-memory object as the attributes of ANode.
    virtual void ObjectToNode(TVtXmlNode *node, const TVtCollectionItem *value);
    // One object element into the book (added or updated by the kind's rules).
    virtual void NodeToObject(const TVtXmlNode *node);
    // The list element RootName under ROOT with one child per object.
    virtual void ObjectToXML(TVtXmlDocument &doc, const QString &rootName);
    // The children of the list element RootName under ROOT, in order.
    virtual void XMLToObject(TVtXmlDocument &doc, const QString &rootName);
    virtual void NetUpdate(TVtXmlDocument &doc);
    // XMLToObject / ObjectToXML with the kind's list element.
    virtual void XMLImport(TVtXmlDocument &doc);
    virtual void XMLExport(TVtXmlDocument &doc);
    // The rows an export of the kind walks, as a share of the whole run's
    // progress (0: a small kind, counted as a few hundred rows).
    virtual qint64 ExportRows() { return 0; }

    TObjectXML *ObjectXML() const { return FObjectXML; }
    void SetObjectXML(TObjectXML *value) { FObjectXML = value; }
    bool NeedToXML() const { return FNeedToXML; }
    void SetNeedToXML(bool value) { FNeedToXML = value; }
    bool NeedFromXML() const { return FNeedFromXML; }
    void SetNeedFromXML(bool value) { FNeedFromXML = value; }
    bool OnlyExportSys() const { return FOnlyExportSys; }
    void SetOnlyExportSys(bool value) { FOnlyExportSys = value; }
    bool OnlyImportHoldSecu() const { return FOnlyImportHoldSecu; }
    void SetOnlyImportHoldSecu(bool value) { FOnlyImportHoldSecu = value; }
    bool OnlyImportHoldFund() const { return FOnlyImportHoldFund; }
    void SetOnlyImportHoldFund(bool value) { FOnlyImportHoldFund = value; }
    const TOnNetUpdateItem &OnNetUpdateItem() const { return FOnNetUpdateItem; }
    void SetOnNetUpdateItem(TOnNetUpdateItem value) { FOnNetUpdateItem = std::move(value); }
    const TOnNetUpdateItem &OnNetUpdateNote() const { return FOnNetUpdateNote; }
    void SetOnNetUpdateNote(TOnNetUpdateItem value) { FOnNetUpdateNote = std::move(value); }
    bool CanContinueImport() const { return FCanContinueImport; }
    void SetCanContinueImport(bool value) { FCanContinueImport = value; }

protected:
    // The list element of that name under ROOT, or none (a file that lacks
    // it holds nothing of the kind).
    static const TVtXmlNode *FindList(const TVtXmlDocument &doc, const QString &rootName);
    // The list element, added under ROOT.
    static TVtXmlNode *AddList(TVtXmlDocument &doc, const QString &rootName);
    // The book of the driver.
    TGlobalObject &Global() const;
    // Raises OnNetUpdateItem when one is set.
    void NetUpdateHint(const QString &type, const QString &hint);
    // Raises OnNetUpdateNote when one is set: a record not taken, and why.
    void NetUpdateNote(const QString &type, const QString &note);
    // A quote or rate dated after today is not taken (today has one value,
    // the current price): true, with a note naming the record, for such a
    // date.
    bool RefuseAhead(const QString &type, const QString &hint, const TDateTime &priceDate);
    // Lets the caller's message loop run (the driver's OnPumpEvents).
    void PumpEvents() const;
    // Raises the driver's OnKindProgress when one is set.
    void KindProgress(qint64 total, qint64 done) const;
    // A list item the kind is about to change gets its present state back
    // when the run rolls back (nothing outside a run).
    template <class TItem>
    void GuardItem(TItem *item) const
    {
        if (!item || !FObjectXML || !RunOf(FObjectXML))
            return;
        auto saved = std::make_unique<TItem>();
        saved->Assign(*item);
        RunOf(FObjectXML)->GuardItem(item, std::move(saved));
    }
    // An object reference of a record (a transaction or a plan's template):
    // the object's kind as the attribute "<attr>Type", its name (a
    // security's or fund's code) as "<attr>"; registered for the inner
    // sections (inventory items are not).
    void WriteObjectRef(TVtXmlNode *node, const QString &attr, int objeId) const;
    // The book's ID of the object such a reference names, brought in from
    // the inner sections first (0 when the book has none of that name);
    // nothing when the element names no object of a kind that travels.
    std::optional<int> ReadObjectRef(const TVtXmlNode *node, const QString &attr) const;
    // A price in a hint: the shortest general form, up to 15 significant
    // digits, "." as separator ("6.5", "12").
    static QString HintNumber(Money value);
    // An integer attribute that says a referenced object's kind (an
    // account's "AcctType", a category's "CategoryType"); -1 when the
    // element does not carry it (files of older writers).
    static int KindAttr(const TVtXmlNode *node, const QString &name);
    // The book's account of that name and kind; with no kind (-1) the only
    // account of that name. 0 when the book has none, nothing when the name
    // alone does not tell two accounts apart.
    std::optional<int> AccountOf(const QString &name, int acctType) const;
    // The same for an income or expense category and its CategoryType.
    std::optional<int> CategoryOf(const QString &name, int categoryType) const;
    // The reason a record naming such an account or category is left out.
    static QString AmbiguousName(const QString &name);

private:
    static TExchangeRun *RunOf(const TObjectXML *driver);

private:
    bool FNeedToXML = false;
    bool FNeedFromXML = false;
    bool FOnlyExportSys = false;
    bool FOnlyImportHoldSecu = false;
    bool FOnlyImportHoldFund = false;
    TObjectXML *FObjectXML = nullptr;
    TOnNetUpdateItem FOnNetUpdateItem;
    TOnNetUpdateItem FOnNetUpdateNote;
    bool FCanContinueImport = true;
};

// The 24 kinds in kind order: class, list element, object element, Chinese
// name. Each is its own class (the driver selects a kind by its exact
// class); a kind that reads and writes nothing yet says so through IsBuilt.
// The alert kind writes two lists, "AlertMaster" and "AlertItem".
#define VT_XML_KINDS(X)                                                          \
    X(TCurrencyXML, "CurrencyList", "Currency", "货币")                          \
    X(TSecurityXML, "SecurityList", "Security", "股票")                          \
    X(TOpenFundXML, "OpenFundList", "OpenFund", "开放式基金")                    \
    X(TInexCategoryXML, "InexCategoryList", "InexCategory", "收支分类")          \
    X(TAccountXML, "AccountList", "Account", "账户")                             \
    X(TBankFinanceXML, "BankFinanceList", "BankFinance", "银行理财产品")         \
    X(TGoldXML, "GoldList", "Gold", "黄金")                                      \
    X(TBondXML, "BondList", "Bond", "债券")                                      \
    X(TOtherInveXML, "OtherInveList", "OtherInve", "其它投资")                   \
    X(TSecuFeeXML, "SecuFeeList", "SecuFee", "证券交易费率")                     \
    X(TBankCardXML, "BankCardList", "BankCard", "银行卡")                        \
    X(TCompanyXML, "CompanyList", "Company", "公司机构")                         \
    X(TTaxXML, "TaxList", "Tax", "税种及税率")                                   \
    X(TSecuRightXML, "SecuRightList", "SecuRight", "权证资料")                   \
    X(TBankRateXML, "BankRateList", "BankRate", "存贷款利率")                    \
    X(TInsureXML, "InsureList", "Insure", "保险产品")                            \
    X(TIntrustXML, "IntrustList", "Intrust", "信托产品")                         \
    X(TContactXML, "ContactList", "Contact", "联系人")                           \
    X(TScheduleXML, "ScheduleList", "Schedule", "计划")                          \
    X(TBudgetXML, "BudgetList", "Budget", "预算")                                \
    X(TGoalXML, "GoalList", "Goal", "目标")                                      \
    X(TAlertXML, "AlertMaster", "", "提醒设置")                                 \
    X(TInventoryXML, "InventoryList", "Inventory", "家庭物品")                   \
    X(TTransactXML, "TransactList", "Transact", "收支流水")

#define VT_XML_KIND_CLASS(cls, list, object, caption)                              \
    class cls : public TObjectXMLItem                                              \
    {                                                                              \
    public:                                                                        \
        QString ListName() const override { return QStringLiteral(list); }         \
        QString ObjectName() const override { return QStringLiteral(object); }     \
        QString KindCaption() const override { return QStringLiteral(caption); }   \
    };
VT_XML_KINDS(VT_XML_KIND_CLASS)
#undef VT_XML_KIND_CLASS

// The number of kinds, and a kind's position (0-based) in kind order.
constexpr int VtXMLKindCount = 24;
// Builds the item of one kind position. A kind's implementation, and a test
// standing in for one, registers its factory here; the driver built after it
// uses it in place of the kind's class above.
using TObjectXMLItemFactory = std::function<TObjectXMLItem *()>;
void VtRegisterXMLKind(int position, TObjectXMLItemFactory factory);

// --- the driver ---------------------------------------------------------------------
class TObjectXML : public TVtCollection
{
public:
    // A driver of the given book; with none, of the open book.
    explicit TObjectXML(TGlobalObject *global = nullptr);
    ~TObjectXML() override;

    TObjectXMLItem *Items(int index) const { return static_cast<TObjectXMLItem *>(TVtCollection::Items(index)); }
    TObjectXMLItem *GetItem(int index) const { return Items(index); }
    void SetItem(int index, const TObjectXMLItem &value) { Items(index)->Assign(value); }

    // NeedToXML / NeedFromXML of the first item of exactly that class.
    void SetNeedToXML(const std::type_info &itemClass, bool value);
    void SetNeedFromXML(const std::type_info &itemClass, bool value);
    // A kind's class also selects the built kind registered for it (a
    // subclass of it).
    template <class T>
    void SetNeedToXML(bool value)
    {
        if (T *item = FindKind<T>())
            item->SetNeedToXML(value);
    }
    template <class T>
    void SetNeedFromXML(bool value)
    {
        if (T *item = FindKind<T>())
            item->SetNeedFromXML(value);
    }
    template <class T>
    T *FindKind() const
    {
        for (int i = 0; i < Count(); ++i)
            if (T *item = dynamic_cast<T *>(Items(i)))
                return item;
        return nullptr;
    }
    // The first item of exactly that class, or none.
    TObjectXMLItem *FindKind(const std::type_info &itemClass) const;

    // Written through to every item; the event pump runs after each.
    bool CanContinueImport() const { return FCanContinueImport; }
    void SetCanContinueImport(bool value);

    // Writes the selected kinds (and the inner sections) to FileName as
    // they are read, through a temporary file renamed over it once whole.
    // False when CancelExport stopped it: then no file was written (an
    // older one stays).
    bool ExportToFile();
    // Asks the export under way to stop at its next row (from the event
    // pump: a "取消" button).
    void CancelExport() { FExportCancelled = true; }
    // How far the export is, 0..1000: each kind its share by its rows, the
    // records as they are written.
    int ExportPermille() const;
    // Told by a kind: Done of its Total rows are written.
    void NoteKindRows(qint64 total, qint64 done);
    // Lets the caller's message loop run (OnPumpEvents); an export cancelled
    // meanwhile stops here.
    void PumpEvents();
    // The document as ExportToFile writes it, built whole in memory.
    void BuildExport();
    // Imports the selected kinds from FileName; the number of kinds selected.
    // A stop through CanContinueImport rolls the run back; Stopped() tells.
    int ImporFromFile();
    // The same from a stream's bytes, without progress events.
    int ImportFromStream(const QByteArray &stream, const QString &sourceName = QString());
    void NetUpdateFromFile(bool onlyHoldSecu, bool onlyHoldFund);
    void NetUpdateFromStream(const QByteArray &stream, bool onlyHoldSecu, bool onlyHoldFund,
                             const QString &sourceName = QString());
    // Whether the last run was ended by a stop (nothing of it was kept).
    bool Stopped() const { return FStopped; }
    // The records the last import left out, each with its reason; the run
    // goes on past them.
    const QStringList &Refusals() const { return FRefusals; }
    void AddRefusal(const QString &text) { FRefusals << text; }
    // What the last import brought in otherwise than the file has it (a
    // sell costed by a computed method in place of lots the file does not
    // carry), one sentence each, for its closing message.
    const QStringList &Notes() const { return FNotes; }
    void AddNote(const QString &text) { FNotes << text; }

    // Registers an object of an inner kind for the inner sections.
    void AddInnerObject(int id, TInnerType type);
    // Writes the nine inner sections under ROOT, InnerCurrency last.
    void InnerExport();
    // Brings the object of that name from its inner section into the book
    // when the file has it there (securities and funds also by code). An
    // account or category is taken of the given kind (its element's
    // "AcctType", "CateGoryType") when the reference says it (kind >= 0). Within a run
    // an inner element is brought in once: later references to it find the
    // object in the book.
    void ImportInnerObject(const QString &name, TInnerType type, int kind = -1);
    // The registered IDs of a kind, in the order they are written.
    const QStringList &InnerList(TInnerType type) const;

    // The run of the import in progress: kinds guard the lists they change
    // through it. None outside a run.
    TExchangeRun *Run() const { return FRun; }
    // The book's accounts of that name, in list order, and the first one
    // with that GUID. Within a run they are read from an index of the
    // account list (the account kind reports what it adds or changes
    // through AccountChanged), so a file of many accounts is read in time
    // linear in its size.
    QList<TAcctBasicItem *> AccountsNamed(const QString &name);
    TAcctBasicItem *AccountByGuid(const QString &guid);
    void AccountChanged(TAcctBasicItem *account);
    TGlobalObject &Global() const;

    TVtXmlDocument &XMLDoc() { return FXMLDoc; }
    void SetXMLDoc(const TVtXmlDocument &value) { FXMLDoc.Assign(value); }
    const TDateTime &FromDate() const { return FFromDate; }
    void SetFromDate(const TDateTime &value) { FFromDate = value; }
    const TDateTime &EndDate() const { return FEndDate; }
    void SetEndDate(const TDateTime &value) { FEndDate = value; }
    const QString &FileName() const { return FFileName; }
    void SetFileName(const QString &value) { FFileName = value; }
    bool OnlyExportSys() const { return FOnlyExportSys; }
    void SetOnlyExportSys(bool value) { FOnlyExportSys = value; }
    bool ExportInner() const { return FExportInner; }
    void SetExportInner(bool value) { FExportInner = value; }
    TIntegerList &AcctList() { return FAcctList; }
    int DuplicateWay() const { return FDuplicateWay; }
    void SetDuplicateWay(int value) { FDuplicateWay = value; }

    TObjectXMLItem *CurrencyXML() const { return FKinds[itCurrency]; }
    TObjectXMLItem *SecurityXML() const { return FKinds[itSecurity]; }
    TObjectXMLItem *OpenFundXML() const { return FKinds[itOpenFund]; }
    TObjectXMLItem *InexCategoryXML() const { return FKinds[itInexCategory]; }
    TObjectXMLItem *AccountXML() const { return FKinds[itAccount]; }
    TObjectXMLItem *BankFinanceXML() const { return FKinds[itBankFinance]; }
    TObjectXMLItem *GoldXML() const { return FKinds[itGold]; }
    TObjectXMLItem *BondXML() const { return FKinds[itBond]; }
    TObjectXMLItem *OtherInveXML() const { return FKinds[itOtherInve]; }

    TIEProgressChange OnProgressChange;
    // How far the kind being exported has come, for a kind that takes long
    // (the transactions): done of total records.
    std::function<void(TObjectXML *sender, qint64 total, qint64 done)> OnKindProgress;
    TOnTransactProgress OnTransactProgress;
    TOnNetUpdateItem OnNetUpdateItem;
    TOnNetUpdateItem OnNetUpdateNote;
    // Lets the caller's message loop run (progress bars, a stop button);
    // called after each kind and whenever CanContinueImport is set.
    std::function<void()> OnPumpEvents;
    // Called inside an import's run, before the first kind and after the
    // last: what they write (an import log) is kept or rolled back with the
    // import itself.
    std::function<void()> OnRunStart;
    std::function<void()> OnRunFinish;

private:
    // Raises for a selected kind that is not built yet.
    void CheckSelected(bool toXml) const;
    // The root's attributes, the selected kinds and the inner sections.
    void WriteExport(TVtXmlNode *root);
    int ImportDocument(bool withProgress);
    void NetUpdateDocument(bool relay, bool onlyHoldSecu, bool onlyHoldFund);
    // Runs the work as one import run; false when it was stopped.
    bool RunImport(const QString &procName, const std::function<bool()> &work);
    // The in-memory object of an inner kind, or none.
    const TVtCollectionItem *InnerObject(TInnerType type, int id) const;

    TGlobalObject *FGlobal;
    TVtXmlDocument FXMLDoc;
    TDateTime FFromDate;
    TDateTime FEndDate;
    QString FFileName;
    bool FOnlyExportSys = false;
    bool FExportInner = true;
    TIntegerList FAcctList;
    int FDuplicateWay = 0;
    QStringList FInner[10];
    TObjectXMLItem *FKinds[10] = {};
    bool FCanContinueImport = true;
    bool FStopped = false;
    // The export's progress: each selected kind's weight, the kinds done,
    // the share of the current one.
    QList<qint64> FKindWeights;
    int FKindsWritten = 0;
    double FKindShare = 0;
    bool FExporting = false;
    bool FExportCancelled = false;
    QStringList FRefusals;
    QStringList FNotes;
    TExchangeRun *FRun = nullptr;
    // Within a run: the inner elements already brought in, the inner
    // sections by name (and code) and the account index.
    struct TRunIndex;
    std::unique_ptr<TRunIndex> FIndex;
    TRunIndex &Index();
    // The index with the account list in it, kept current; none outside a
    // run.
    TRunIndex *AccountIndex();
};
