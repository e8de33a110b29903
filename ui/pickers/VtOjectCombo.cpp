/*
 * Turns the records of a collection into rows of a drop list and finds one from typed text.
 * FillData takes the collection, by default the one DefaultCollection names, and each picker's
 * LoadItems adds its rows with key, second text and initials. FilterItems narrows the open list
 * from the cached rows, while MatchTypedText picks from a freshly filled one once the list is
 * closed. New records come from dialogs registered for the whole program, and a picker takes the
 * returned ID only after finding it in the global object's list. Without a global object the list
 * stays empty and nothing can be added.
 */
#include "VtOjectCombo.h"

#include "VtClassRegistry.h"

#include "VtAccount.h"
#include "VtClasses.h"
#include "VtGlobal.h"
#include "VtIMCode.h"
#include "ModalFrm.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectContact.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"

#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QSet>
#include <map>

namespace {

// Built on first use, so a dialog can be registered even from other static initialisation. The
// pickers of a kind share one entry.
std::map<TVtAddKind, TVtAddRecordDialog> &AddDialogs()
{
    static std::map<TVtAddKind, TVtAddRecordDialog> dialogs;
    return dialogs;
}

TVtAddAccountWizard &AccountWizard()
{
    static TVtAddAccountWizard wizard;
    return wizard;
}

bool HasDialog(TVtAddKind kind)
{
    // find() rather than [] keeps a mere question from adding an entry. An entry can hold an empty
    // function, since SetVtAddRecordDialog creates one when it reads the previous dialog, so that
    // is tested too.
    auto it = AddDialogs().find(kind);
    return it != AddDialogs().end() && it->second;
}

// The new record's ID from the dialog of a kind, its name filled with
// AName; 0 when none or cancelled.
int RunDialog(TVtAddKind kind, QWidget *parent, const QString &AName)
{
    // Returning 0 without a global object is what lets callers dereference VtGlobalObject() once
    // they hold a positive ID.
    if (!HasDialog(kind) || !VtGlobalObject())
        return 0;
    return AddDialogs()[kind](parent, AName);
}

const char *const kPinyinHint = "输入拼音首字母";
const char *const kCodeHint = "拼音/代码";

// Digits (also on the number pad) and letters: the keys that narrow.
bool IsNarrowingKey(int key)
{
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
}

QString Initials(const QString &name)
{
    return TVtSpell::PyHeadOfHz(name).toUpper();
}

// Has to agree with TVtInvestCombo::DefaultCollection: AddObject runs the dialog chosen here and
// looks the new ID up in the collection chosen there.
TVtAddKind AddKindOf(TObjeType type)
{
    switch (type) {
    case otOpenFund: return TVtAddKind::OpenFund;
    case otBond: return TVtAddKind::Bond;
    case otOtherInve: return TVtAddKind::OtherInve;
    case otBankFinance: return TVtAddKind::BankFinance;
    case otGold: return TVtAddKind::Gold;
    default: return TVtAddKind::Security;
    }
}

} // namespace

// Hands back the dialog it replaces, so a caller can put it back later. An empty function takes
// the kind out of use, as HasDialog then says no.
TVtAddRecordDialog SetVtAddRecordDialog(TVtAddKind kind, TVtAddRecordDialog dialog)
{
    TVtAddRecordDialog previous = AddDialogs()[kind];
    AddDialogs()[kind] = std::move(dialog);
    return previous;
}

TVtAddAccountWizard SetVtAddAccountWizard(TVtAddAccountWizard wizard)
{
    TVtAddAccountWizard previous = AccountWizard();
    AccountWizard() = std::move(wizard);
    return previous;
}

TVtAddAccountWizard VtAddAccountWizard()
{
    return AccountWizard();
}

// Says whether the wizard can make an account of this type: the type's CreateClass in the
// connected database must name a registered form class. Only the low seven bits of the type count,
// so 138 is looked up as 10.
bool VtAddAccountWizardFor(int acctType)
{
    TGlobalObject *global = VtGlobalObject();
    if (!AccountWizard() || !global || !global->UniDB() || !global->UniDB()->Connected())
        return false;
    const QString className = NullToStr(global->SqlOneValue(
        QStringLiteral("SELECT CreateClass FROM TypeAcct WHERE TypeID=:ID"), QVariantList{acctType & 0x7F}));
    return VtFormClasses().IsRegistered(className);
}

// ---------------------------------------------------------------- TVtOjectCombo

TVtOjectCombo::TVtOjectCombo(QWidget *parent) : TVtOjectCombo(parent, QString::fromUtf8(kPinyinHint)) {}

TVtOjectCombo::TVtOjectCombo(QWidget *parent, const QString &AFindTextHint) : TVtListCombo(parent, AFindTextHint)
{
    Init();
}

void TVtOjectCombo::Init()
{
    setText(QString());
    SetVerifyText(QString());
    FindEdit()->installEventFilter(this);
    // Key_A passes IsNarrowingKey, so the length of the text alone decides. setText emits no
    // textEdited, so texts set by code do not come through here.
    connect(FindEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        // Text committed by an input method comes without key events.
        FilterItems(Qt::Key_A, text.trimmed().toUpper());
    });
    connect(this, &TVtListCombo::BeforeDropDown, this, [this] { NewButton()->setEnabled(CanAddObject()); });
}

bool TVtOjectCombo::CanAddObject() const
{
    if (!VtGlobalObject())
        return false;
    return OnAddObject ? true : HasAddDialog();
}

void TVtOjectCombo::FillData()
{
    TVtListBox *list = DropList();
    if (!VtGlobalObject()) {
        // No book: nothing to list, and a collection taken earlier belongs
        // to a closed book.
        list->ClearAll();
        FComboObject = nullptr;
        return;
    }
    // A collection once taken, or set from outside, is kept for later fills.
    if (!FComboObject)
        FComboObject = DefaultCollection();
    // A handler replaces both LoadItems and DisableAll, so it has to fill the list by itself.
    if (OnGetObjectList) {
        OnGetObjectList();
    } else if (FComboObject) {
        LoadItems();
        list->DisableAll();
    }
}

void TVtOjectCombo::DropDown()
{
    // Text typed over the pick moves to the find box as a search. Text that still equals the pick
    // is left out, as it would narrow the list to that record.
    const QString typed = text() != VerifyText() ? text().trimmed() : QString();
    TVtListCombo::DropDown();
    if (!Dropped() || typed.isEmpty() || !ShowFindEdit())
        return;
    FindEdit()->setText(typed);
    // FilterItems opens a closed list through DropDown, and this call is reached only with the
    // list open, so the two do not call each other endlessly.
    FilterItems(Qt::Key_A, typed.toUpper());
}

void TVtOjectCombo::AddRecordRow(const QString &AText, int AID, const QString &ASecond)
{
    DropList()->AddItemsAndCache(AText, QString::number(AID), ASecond, Initials(AText.trimmed()));
}

// AText must come trimmed and in upper case. Two characters are the least that narrow; releasing
// an arrow key with a longer text does nothing, so the rows and the current row stay.
void TVtOjectCombo::FilterItems(int AKey, const QString &AText)
{
    if (AText.size() < 2 || !IsNarrowingKey(AKey)) {
        if (AText.size() < 2) {
            OfferNewRecord(QString());
            // A find text cut below two characters (or emptied) narrows no
            // more: every row is listed again.
            TVtListBox *list = DropList();
            if (!list->ItemsCache().isEmpty() && list->Items() != list->ItemsCache())
                list->ShowAllCached();
        }
        return;
    }
    if (!Dropped())
        DropDown();
    TVtListBox *list = DropList();
    // Rows are disabled by row number, and those numbers no longer fit once rows drop out.
    list->EnableAll();
    list->ClearItems();
    const QStringList &texts = list->ItemsCache();
    for (int i = 0; i < texts.size(); ++i) {
        bool ok = false;
        const int key = list->ValueCache().value(i).toInt(&ok);
        // Headings carry a negative key, so a narrowed list shows records alone.
        if (!ok || key < 0)
            continue;
        if (texts.at(i).toUpper().contains(AText) || list->ShortCache().value(i).toUpper().contains(AText)
            || list->SecondCache().value(i).toUpper().contains(AText))
            list->AddItems(texts.at(i), list->ValueCache().value(i), list->SecondCache().value(i),
                           list->ShortCache().value(i));
    }
    // One row: selected, so Enter or a click picks it; none: an empty list
    // that offers "新建" for the typed text, the find box keeps the focus.
    // Neither makes nor clears a pick.
    if (list->count() == 1)
        list->setCurrentRow(0);
    OfferNewRecord(list->count() == 0 ? FindEdit()->text() : QString());
}

void TVtOjectCombo::LocateItem()
{
    // Enter asks for a match: also a picker that adds records from typed
    // text takes a part of a name here.
    const QString error = ResolveTypedText(false);
    if (!error.isEmpty())
        VtRefuseTypedText(this, error);
}

QString TVtOjectCombo::CommitTypedText()
{
    return ResolveTypedText(bool(OnNewText));
}

// More than a question: a single exact match is picked on the way. Several exact matches also give
// true, and so does a text that is empty or unchanged, because MatchTypedText reports that as
// Taken.
bool TVtOjectCombo::TypedTextNamesRecord()
{
    return MatchTypedText(true) != TTypedMatch::None;
}

// Returns the refusal to show, or an empty string when there is nothing to refuse. Several matches
// are refused even in a picker with OnNewText; only a text that matches nothing is left to that
// handler.
QString TVtOjectCombo::ResolveTypedText(bool AExactOnly)
{
    switch (MatchTypedText(AExactOnly)) {
    case TTypedMatch::Taken:
        return QString();
    case TTypedMatch::Several:
        return VtPickerRefusal(text().trimmed(), true);
    case TTypedMatch::None:
        break;
    }
    // A picker that adds records from typed text keeps its own way.
    if (OnNewText)
        return QString();
    return VtPickerRefusal(text().trimmed(), false);
}

// Finds the one record a text means and picks it. The first level with a match decides: with
// records named Gold and Gold Bar, typing gold picks Gold, since the whole name comes before a
// part. If that level holds more than one key the answer is Several, and the weaker levels are not
// asked.
TVtOjectCombo::TTypedMatch TVtOjectCombo::MatchTypedText(bool AExactOnly)
{
    const QString typed = text().trimmed().toUpper();
    if (typed.isEmpty() || text() == VerifyText() || Dropped())
        return TTypedMatch::Taken;
    // Filled anew, as the rows may still be narrowed by an earlier search or show an older state
    // of the collection.
    FillData();
    const TVtListBox *list = DropList();
    // The keys of the rows matched at each level: whole name, then initials,
    // second text or key, then any part of the name, initials or second text.
    QList<QSet<QString>> levels(3);
    QHash<QString, QString> names;
    for (int i = 0; i < list->Items().size(); ++i) {
        bool ok = false;
        const QString key = list->ValueItems().value(i);
        if (key.toInt(&ok) < 1 || !ok)
            continue;
        const QString name = list->Items().at(i).trimmed();
        const QString initials = list->ShortItems().value(i).toUpper();
        const QString second = list->SecondItems().value(i).trimmed().toUpper();
        names.insert(key, name);
        if (name.toUpper() == typed)
            levels[0].insert(key);
        else if (initials == typed || second == typed || key == typed)
            levels[1].insert(key);
        else if (name.toUpper().contains(typed) || initials.contains(typed) || second.contains(typed))
            levels[2].insert(key);
    }
    // A picker that adds records from typed text takes no part of a name:
    // its typed text is a new record, not a part of another's name.
    if (AExactOnly)
        levels.resize(2);
    for (const QSet<QString> &keys : std::as_const(levels)) {
        if (keys.size() == 1) {
            const QString key = *keys.begin();
            // A pick that PickValue turns down counts as no match.
            return PickValue(key, names.value(key)) ? TTypedMatch::Taken : TTypedMatch::None;
        }
        if (keys.size() > 1)
            return TTypedMatch::Several;
    }
    return TTypedMatch::None;
}

void TVtOjectCombo::focusOutEvent(QFocusEvent *event)
{
    TVtListCombo::focusOutEvent(event);
    if (Dropped() || event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (!CommitTypedText().isEmpty())
        RefuseTypedTextLater();
}

void TVtOjectCombo::TakeNewRecord(int AID, const QString &AName)
{
    AssignValue(AID, AName);
}

void TVtOjectCombo::NewButtonClick()
{
    if (!CanAddObject())
        return;
    // Closed before the dialog opens; AddObject still reads OfferedName() after this.
    CloseList(true);
    if (OnAddObject)
        OnAddObject();
    else
        AddObject();
}

// With OnNewText, Enter is kept for locating only when several records match exactly. The check
// itself picks a single exact match and then answers false, because nothing is left to locate.
bool TVtOjectCombo::EnterLocates()
{
    if (Dropped() || text().trimmed().isEmpty() || text() == VerifyText())
        return false;
    if (OnNewText)
        return MatchTypedText(true) == TTypedMatch::Several;
    return true;
}

void TVtOjectCombo::keyReleaseEvent(QKeyEvent *event)
{
    TVtListCombo::keyReleaseEvent(event);
    // An unchanged text comes back from MatchTypedText as Taken, so nothing is refused then.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !Dropped())
        LocateItem();
}

bool TVtOjectCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FindEdit() && event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        FilterItems(key->key(), FindEdit()->text().trimmed().toUpper());
    }
    return TVtListCombo::eventFilter(watched, event);
}

// ---------------------------------------------------------------- currency

TVtCurrencyCombo::TVtCurrencyCombo(QWidget *parent) : TVtOjectCombo(parent)
{
    DropList()->SetDrawSecond(true);
}

TVtCollection *TVtCurrencyCombo::DefaultCollection() const
{
    return VtGlobalObject() ? VtGlobalObject()->CurrencyList() : nullptr;
}

bool TVtCurrencyCombo::HasAddDialog() const
{
    return HasDialog(TVtAddKind::Currency);
}

// FillData calls LoadItems only with a collection set, so ComboObject() is not tested; the cast
// needs that collection to be a TTranObject.
void TVtCurrencyCombo::LoadItems()
{
    DropList()->ClearAll();
    auto *list = static_cast<TTranObject *>(ComboObject());
    for (int i = 0; i < list->Count(); ++i) {
        auto *item = static_cast<TTranObjectItem *>(list->Items(i));
        AddRecordRow(item->Name(), item->ID(), item->StandardCode());
    }
}

void TVtCurrencyCombo::AddObject()
{
    const int id = RunDialog(TVtAddKind::Currency, this, OfferedName());
    // The name comes from the stored record, not from OfferedName(), since the dialog may have
    // changed it. A cancelled dialog or an ID the list lacks leaves the pick alone.
    TVtCollectionItem *item = id > 0 ? VtGlobalObject()->CurrencyList()->FindItemID(id) : nullptr;
    if (item)
        TakeNewRecord(id, item->Name());
}

// ---------------------------------------------------------------- contact

TVtContactCombo::TVtContactCombo(QWidget *parent) : TVtOjectCombo(parent)
{
    SetDirectInput(true);
    // With this handler set, CommitTypedText matches whole names, initials, contact types and keys
    // but no parts of them. A text that matches none is left to the handler, which opens the
    // dialog with the name filled in; cancelling empties the picker and sets the value to -1.
    OnNewText = [this](const QString &typed, QString &verifyText, QString &value) {
        const int id = RunDialog(TVtAddKind::Contact, this, typed.trimmed());
        TVtCollectionItem *item = id > 0 ? VtGlobalObject()->ContactList()->FindItemID(id) : nullptr;
        if (item) {
            setText(item->Name());
            verifyText = item->Name();
            value = QString::number(id);
        } else {
            setText(QString());
            verifyText.clear();
            value = QStringLiteral("-1");
        }
    };
}

TVtCollection *TVtContactCombo::DefaultCollection() const
{
    return VtGlobalObject() ? VtGlobalObject()->ContactList() : nullptr;
}

bool TVtContactCombo::HasAddDialog() const
{
    return HasDialog(TVtAddKind::Contact);
}

void TVtContactCombo::LoadItems()
{
    DropList()->ClearAll();
    TVtCollection *list = ComboObject();
    for (int i = 0; i < list->Count(); ++i) {
        auto *item = static_cast<TContactItem *>(list->Items(i));
        // FFilterKind counts only with FFilter set. The contact type goes in as the second text,
        // so typing it finds contacts of that type.
        if (!item->IsPayee() || (FFilter && item->ContactType() != FFilterKind))
            continue;
        AddRecordRow(item->Name(), item->ID(), item->ContactType());
    }
}

void TVtContactCombo::AddObject()
{
    const int id = RunDialog(TVtAddKind::Contact, this, OfferedName());
    TVtCollectionItem *item = id > 0 ? VtGlobalObject()->ContactList()->FindItemID(id) : nullptr;
    if (item)
        TakeNewRecord(id, item->Name());
}

// ---------------------------------------------------------------- category

TVtInexCategoryCombo::TVtInexCategoryCombo(QWidget *parent) : TVtOjectCombo(parent)
{
    DropList()->SetDrawSecond(true);
}

TVtCollection *TVtInexCategoryCombo::DefaultCollection() const
{
    return VtGlobalObject() ? VtGlobalObject()->InexCategoryList() : nullptr;
}

bool TVtInexCategoryCombo::HasAddDialog() const
{
    return HasDialog(TVtAddKind::InexCategory);
}

bool TVtInexCategoryCombo::Allowed(TInexCategoryItem *AItem)
{
    bool allow = true;
    if (OnFilterCategory)
        OnFilterCategory(AItem, allow);
    return allow;
}

// Adds one kind of category, in collection order, and returns the row where the next section's
// heading falls: one for the heading plus the rows added. That number holds only for a first
// section with a heading, the one case in which LoadItems uses it.
int TVtInexCategoryCombo::LoadSection(int ACategoryType, bool AShown, bool AHeading)
{
    if (!AShown)
        return 0;
    if (AHeading) {
        const QString word = ACategoryType == 1 ? QStringLiteral("支出") : QStringLiteral("收入");
        // The key -1 keeps the heading out of FilterItems and MatchTypedText.
        DropList()->AddItemsAndCache(word + QString(36, QLatin1Char('-')), QStringLiteral("-1"), QString(),
                                     QStringLiteral("-1"));
    }
    int rows = 0;
    TVtCollection *list = ComboObject();
    for (int i = 0; i < list->Count(); ++i) {
        auto *item = static_cast<TInexCategoryItem *>(list->Items(i));
        if (item->CateGoryType() != ACategoryType || item->Hide() || !Allowed(item))
            continue;
        // ListItemFont tells subcategories by these five spaces, so the two have to change
        // together. MatchTypedText trims them off.
        const QString indent = item->ParentID() > 0 ? QStringLiteral("     ") : QStringLiteral(" ");
        DropList()->AddItemsAndCache(indent + item->Name(), QString::number(item->ID()), QString(),
                                     Initials(item->Name()));
        ++rows;
    }
    return 1 + rows;
}

void TVtInexCategoryCombo::LoadItems()
{
    TVtListBox *list = DropList();
    list->ClearAll();
    const bool both = FShowIncome && FShowExpense;
    const int firstType = FIncomeFirst ? 0 : 1;
    const int first = LoadSection(firstType, firstType == 1 ? FShowExpense : FShowIncome, both);
    LoadSection(1 - firstType, firstType == 1 ? FShowIncome : FShowExpense, both);
    // Both headings are disabled by row number: with three categories in the first section they
    // stand in rows 0 and 4.
    if (both)
        list->DisableItems = {QStringLiteral("0"), QString::number(first)};
}

void TVtInexCategoryCombo::ListItemFont(int AIndex, QFont &AFont)
{
    AFont.setBold(!DropList()->Items().value(AIndex).startsWith(QStringLiteral("     ")));
    TVtOjectCombo::ListItemFont(AIndex, AFont);
}

void TVtInexCategoryCombo::AddObject()
{
    const int id = RunDialog(TVtAddKind::InexCategory, this, OfferedName());
    if (id <= 0)
        return;
    auto *item = static_cast<TInexCategoryItem *>(VtGlobalObject()->InexCategoryList()->FindItemID(id));
    if (!item || !Allowed(item))
        return;
    // The record exists by now, but it is picked only if this picker lists its kind: a new income
    // category is not taken where only expense is shown.
    if ((item->CateGoryType() == 0 && !FShowIncome) || (item->CateGoryType() == 1 && !FShowExpense))
        return;
    TakeNewRecord(id, item->Name());
}

// ---------------------------------------------------------------- account group

TVtAcctGroupCombo::TVtAcctGroupCombo(QWidget *parent) : TVtOjectCombo(parent) {}

TVtCollection *TVtAcctGroupCombo::DefaultCollection() const
{
    return VtGlobalObject() ? AcctGroupList(*VtGlobalObject()) : nullptr;
}

bool TVtAcctGroupCombo::HasAddDialog() const
{
    return HasDialog(TVtAddKind::AcctGroup);
}

void TVtAcctGroupCombo::LoadItems()
{
    DropList()->ClearAll();
    TVtCollection *list = ComboObject();
    for (int i = 0; i < list->Count(); ++i)
        AddRecordRow(list->Items(i)->Name(), list->Items(i)->ID(), QString());
}

void TVtAcctGroupCombo::AddObject()
{
    const int id = RunDialog(TVtAddKind::AcctGroup, this, OfferedName());
    TVtCollectionItem *item = id > 0 ? AcctGroupList(*VtGlobalObject())->FindItemID(id) : nullptr;
    if (item)
        TakeNewRecord(id, item->Name());
}

// ---------------------------------------------------------------- account

TVtAcctCombo::TVtAcctCombo(QWidget *parent) : TVtOjectCombo(parent) {}

// Drawing changes at once; the balances themselves come with the next LoadItems.
void TVtAcctCombo::SetShowSecondBalance(bool AValue)
{
    FShowSecondBalance = AValue;
    DropList()->SetDrawSecond(AValue);
}

TVtCollection *TVtAcctCombo::DefaultCollection() const
{
    return VtGlobalObject() ? AcctList(*VtGlobalObject()) : nullptr;
}

bool TVtAcctCombo::HasAddDialog() const
{
    return bool(AccountWizard());
}

bool TVtAcctCombo::Allowed(TAcctBasicItem *AItem)
{
    bool allow = true;
    if (OnFilterAccount)
        OnFilterAccount(AItem, allow);
    return allow;
}

void TVtAcctCombo::LoadItems()
{
    DropList()->ClearAll();
    auto *list = static_cast<TAccount *>(ComboObject());
    for (int i = 0; i < list->Count(); ++i) {
        TAcctBasicItem *item = list->Items(i);
        // The switches win over the handler.
        if (!Allowed(item) || (item->Hide() && !FShowHideAcct) || (item->WriteOff() && !FShowWriteOff))
            continue;
        QString second;
        if (FShowSecondBalance) {
            const Money balance = item->Balance();
            // A zero balance leaves the second text empty. A shown balance is searched like other
            // second texts, so typing 500 also finds accounts whose balance text contains it.
            if (!balance.IsZero())
                second = VtFormatMoney(balance);
        }
        AddRecordRow(item->Name(), item->ID(), second);
    }
}

void TVtAcctCombo::AddObject()
{
    if (!AccountWizard() || !VtGlobalObject())
        return;
    const QList<int> ids = AccountWizard()(this, 10);
    if (ids.isEmpty())
        return;
    // Of several new accounts the first is picked, provided the filter lets it through.
    TAcctBasicItem *item = AcctList(*VtGlobalObject())->FindItemID(ids.first());
    if (item && Allowed(item))
        TakeNewRecord(item->ID(), item->Name());
}

// ---------------------------------------------------------------- investment objects

TVtInvestCombo::TVtInvestCombo(QWidget *parent) : TVtInvestCombo(parent, otSecurity) {}

TVtInvestCombo::TVtInvestCombo(QWidget *parent, TObjeType AType)
    : TVtOjectCombo(parent, QString::fromUtf8(AType == otSecurity || AType == otOpenFund ? kCodeHint : kPinyinHint)),
      FObjeType(AType)
{
    DropList()->SetDrawSecond(true);
}

void TVtInvestCombo::SetObjeType(TObjeType AValue)
{
    if (FObjeType == AValue)
        return;
    FObjeType = AValue;
    // Drops the old type's collection, so the next FillData takes the new one. LoadItems casts
    // items by FObjeType and would read them as the wrong class from a collection left behind.
    SetComboObject(nullptr);
    const QString hint = QString::fromUtf8(AValue == otSecurity || AValue == otOpenFund ? kCodeHint : kPinyinHint);
    FindEdit()->setToolTip(hint);
    FindEdit()->setPlaceholderText(hint);
}

TVtCollection *TVtInvestCombo::DefaultCollection() const
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return nullptr;
    switch (FObjeType) {
    case otOpenFund: return global->OpenFundList();
    case otBond: return global->BondList();
    case otOtherInve: return global->OtherInveList();
    case otBankFinance: return global->BankFinanceList();
    case otGold: return global->GoldList();
    default: return global->SecurityList();
    }
}

bool TVtInvestCombo::HasAddDialog() const
{
    return HasDialog(AddKindOf(FObjeType));
}

void TVtInvestCombo::LoadItems()
{
    DropList()->ClearAll();
    TVtCollection *list = ComboObject();
    for (int i = 0; i < list->Count(); ++i) {
        auto *item = static_cast<TTranObjectItem *>(list->Items(i));
        bool allow = true;
        if (OnFilterObject)
            OnFilterObject(item, allow);
        if (!allow)
            continue;
        QString second;
        switch (FObjeType) {
        case otBond: second = static_cast<TBondItem *>(item)->Pubber(); break;
        case otOtherInve: second = static_cast<TOtherInveItem *>(item)->ObjeClass(); break;
        case otBankFinance: second = static_cast<TBankFinanceItem *>(item)->Company(); break;
        case otGold: second = item->CurrName(); break;
        // Securities and open funds carry their code here, so a whole code typed in finds its
        // record at MatchTypedText's second level.
        default: second = item->StandardCode(); break;
        }
        AddRecordRow(item->Name(), item->ID(), second);
    }
}

void TVtInvestCombo::AddObject()
{
    const int id = RunDialog(AddKindOf(FObjeType), this, OfferedName());
    TVtCollection *list = id > 0 ? DefaultCollection() : nullptr;
    auto *item = list ? static_cast<TTranObjectItem *>(list->FindItemID(id)) : nullptr;
    if (!item)
        return;
    bool allow = true;
    // The same filter as in LoadItems, so no record is picked that the list would leave out.
    if (OnFilterObject)
        OnFilterObject(item, allow);
    if (allow)
        TakeNewRecord(id, item->Name());
}

// The type passed on is all that differs in these three; it selects the collection, the add
// dialog, the hint and the second text.
TVtSecurityCombo::TVtSecurityCombo(QWidget *parent) : TVtInvestCombo(parent, otSecurity) {}
TVtOpenFundCombo::TVtOpenFundCombo(QWidget *parent) : TVtInvestCombo(parent, otOpenFund) {}
TVtBankFinanceCombo::TVtBankFinanceCombo(QWidget *parent) : TVtInvestCombo(parent, otBankFinance) {}
