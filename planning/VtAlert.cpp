// The alert settings: switches, thresholds and the pool rows, and the
// operations that change them.
#include "VtAlert.h"

#include "VtGlobal.h"
#include "VtTranObjectCurrency.h"

#include <algorithm>

namespace {

const QString kUnit = QStringLiteral("VtAlert");

// Runs one row write, wrapping its error with the unit and the procedure.
template <class Work>
void RowWrite(const char *proc, Work &&work)
{
    // Catches what derives from std::exception; anything else thrown passes through without the
    // unit and procedure names.
    try {
        work();
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QLatin1String(proc));
    }
}

} // namespace

QString AlertDateText(const TDateTime &value)
{
    if (!value.HasTime())
        return value.ToDateText();
    // Relies on the SQL text having the form yyyy-mm-dd hh:mm:ss: the date takes positions 0 to 9
    // and the separator position 10, so eight characters from 11 are the time.
    return value.ToDateText() + QLatin1Char(' ') + value.ToSqlText().mid(11, 8);
}

QString AlertNumberText(Money value)
{
    return value.ToString();
}

TGlobalObject &TAlertRowItem::Global() const
{
    // The item's own link comes first, then that of the list holding it. An item outside a list,
    // such as the copies made by the update methods of TAlertMaster, has no list to ask, which is
    // why those methods set the link themselves.
    if (FGlobal)
        return *FGlobal;
    auto *list = dynamic_cast<TAlertRowList *>(VtCollection());
    return VtRequireGlobal(list ? list->GlobalObject() : nullptr);
}

TGlobalObject &TAlertRowList::Global() const
{
    return VtRequireGlobal(FGlobal);
}

// --- switches ----------------------------------------------------------------------

void TAlertMasterItem::Assign(const TPersistent &source)
{
    // A source of another class copies no fields here and goes straight to the base. FGlobal
    // travels with the settings, so assigning a copy back also brings the link the copy was given.
    if (const auto *s = dynamic_cast<const TAlertMasterItem *>(&source)) {
        FAlertType = s->FAlertType;
        FNeedAlert = s->FNeedAlert;
        FAlertWay = s->FAlertWay;
        FKeepList = s->FKeepList;
        FAlertSetup = s->FAlertSetup;
        FGlobal = s->FGlobal;
    }
    TVtCollectionItem::Assign(source);
}

int TAlertMasterItem::NextID()
{
    return Global().Code().AlertMasterNextId();
}

void TAlertMasterItem::Add()
{
    RowWrite("TAlertMasterItem.Add", [&] {
        // The id is drawn inside the wrapper, so a failure to get one is reported in the same way
        // as a failed insert.
        FID = NextID();
        Global().ExecSql(QStringLiteral("insert into AlertSet (ID,AlertType,NeedAlert,AlertWay,KeepList) values "
                                        "(:ID,:AlertType,:NeedAlert,:AlertWay,:KeepList)"),
                         QVariantList{FID, int(FAlertType), FNeedAlert, int(FAlertWay), FKeepList});
    });
}

void TAlertMasterItem::Update()
{
    RowWrite("TAlertMasterItem.Update", [&] {
        // The values carry no names and must follow the order of the placeholders. ID therefore
        // comes first in the insert but last here, where it belongs to the WHERE clause.
        Global().ExecSql(QStringLiteral("UPDATE AlertSet SET AlertType=:AlertType,NeedAlert=:NeedAlert,"
                                        "AlertWay=:AlertWay,KeepList=:KeepList WHERE ID=:ID"),
                         QVariantList{int(FAlertType), FNeedAlert, int(FAlertWay), FKeepList, FID});
    });
}

void TAlertMasterItem::Delete()
{
    // Removes the database row alone; the item stays in its list until the caller takes it out.
    RowWrite("TAlertMasterItem.Delete",
             [&] { Global().ExecSql(QStringLiteral("DELETE FROM AlertSet WHERE ID=:ID"), QVariantList{FID}); });
}

// --- thresholds --------------------------------------------------------------------

TAlertItem::TAlertItem() : FBeginDate(EmptyDate())
{
    // A new threshold starts in the book's base currency. Without a global object FCurrID keeps
    // its declared default.
    if (TGlobalObject *global = VtGlobalObject())
        FCurrID = global->Code().SC_BASECURR();
}

void TAlertItem::Assign(const TPersistent &source)
{
    if (const auto *s = dynamic_cast<const TAlertItem *>(&source)) {
        FObjectID = s->FObjectID;
        FAlertType = s->FAlertType;
        FCurrID = s->FCurrID;
        FMinValue = s->FMinValue;
        FMaxValue = s->FMaxValue;
        FFlag = s->FFlag;
        FValueType = s->FValueType;
        FComment = s->FComment;
        FBeginDate = s->FBeginDate;
        FGlobal = s->FGlobal;
    }
    TVtCollectionItem::Assign(source);
}

int TAlertItem::NextID()
{
    return Global().Code().AlertItemNextId();
}

void TAlertItem::Add()
{
    RowWrite("TAlertItem.Add", [&] {
        FID = NextID();
        Global().ExecSql(QStringLiteral("INSERT INTO AlertSetItem (ID,AlertType,ObjectID,CurrID,"
                                        "MinValue,MaxValue,Flag,ValueType,Comment,BeginDate) VALUES "
                                        "(:ID,:AlertType,:ObjectID,:CurrID,:MinValue,:MaxValue,:Flag,:ValueType,"
                                        ":Comment,:BeginDate)"),
                         QVariantList{FID, int(FAlertType), FObjectID, FCurrID, ToVariant(FMinValue), ToVariant(FMaxValue), FFlag,
                                      FValueType, FComment, ToVariant(FBeginDate)});
    });
}

void TAlertItem::Update()
{
    RowWrite("TAlertItem.Update", [&] {
        Global().ExecSql(QStringLiteral("UPDATE AlertSetItem SET AlertType=:AlertType,ObjectID=:ObjectID,CurrID=:CurrID,"
                                        "MinValue=:MinValue,MaxValue=:MaxValue,Flag=:Flag,ValueType=:ValueType,"
                                        "Comment=:Comment,BeginDate=:BeginDate WHERE ID=:ID"),
                         QVariantList{int(FAlertType), FObjectID, FCurrID, ToVariant(FMinValue), ToVariant(FMaxValue), FFlag,
                                      FValueType, FComment, ToVariant(FBeginDate), FID});
    });
}

void TAlertItem::Delete()
{
    RowWrite("TAlertItem.Delete",
             [&] { Global().ExecSql(QStringLiteral("DELETE FROM AlertSetItem WHERE ID=:ID"), QVariantList{FID}); });
}

// Hands ownership to the caller and closes the gap, so the items behind move down by one index. An
// index out of range makes at() throw before the list has changed.
std::unique_ptr<TVtCollectionItem> TAlert::Take(int index)
{
    auto item = std::move(FItems.at(size_t(index)));
    FItems.erase(FItems.begin() + index);
    return item;
}

void TAlert::PutBack(std::unique_ptr<TVtCollectionItem> item)
{
    // Looks for the first item with a larger id and inserts before it: with 2, 5 and 9 in the
    // list, 7 goes between 5 and 9, and 12 goes to the end. In a list ordered by id this gives a
    // taken item its old place back.
    auto at = std::find_if(FItems.begin(), FItems.end(),
                           [id = item->ID()](const std::unique_ptr<TVtCollectionItem> &each) { return each->ID() > id; });
    FItems.insert(at, std::move(item));
}

void TAlert::LoadFromDB()
{
    Clear();
    TGlobalObject &global = Global();
    // The fields below are read by position, so the column order here and the indexes must change
    // together.
    TVtQueryPtr q = global.OpenSql(QStringLiteral(
        "Select ID,AlertType,ObjectID,CurrID,MinValue,MaxValue,Flag,ValueType,Comment,BeginDate From AlertSetItem"));
    for (q->First(); !q->Eof(); q->Next()) {
        TAlertItem *item = NewItem();
        item->SetID(NullToInt(q->Fields(0).Value()));
        // A number outside the enumeration does not reject the row: it is loaded as a balance
        // alert.
        item->SetAlertType(VtEnumFromOrdinal<TAlertType>(NullToInt(q->Fields(1).Value())).value_or(alBalance));
        item->SetObjectID(NullToInt(q->Fields(2).Value()));
        item->SetCurrID(NullToInt(q->Fields(3).Value()));
        item->SetMinValue(NullToCurr(q->Fields(4).Value()));
        item->SetMaxValue(NullToCurr(q->Fields(5).Value()));
        item->SetFlag(NullToStr(q->Fields(6).Value()));
        item->SetValueType(NullToInt(q->Fields(7).Value()));
        item->SetComment(NullToStr(q->Fields(8).Value()));
        item->SetBeginDate(NullToDate(q->Fields(9).Value()));
    }
    global.CloseSql(q);
}

// The currency is not compared. If an object has thresholds of one kind in two currencies, the one
// earlier in the list is returned, whereas AddAlertItem keeps them apart.
TAlertItem *TAlert::AlertObject(int objeId, TAlertType alertType) const
{
    for (int i = 0; i < Count(); ++i) {
        TAlertItem *item = GetItem(i);
        if (item->ObjectID() == objeId && item->AlertType() == alertType)
            return item;
    }
    return nullptr;
}

bool TAlertMaster::InexLimit(int objeId, Money &ALimit) const
{
    // Only the upper value serves as the limit. When no threshold is found ALimit stays untouched,
    // so the caller has to look at the result first.
    const TAlertItem *item = FAlert->AlertObject(objeId, alInex);
    if (!item)
        return false;
    ALimit = item->MaxValue();
    return true;
}

// --- pool ----------------------------------------------------------------------------

TAlertPoolItem::TAlertPoolItem() : FAlertDate(TDateTime::Today()), FKeepToDate(TDateTime::Today())
{
    // Both dates start at today, so a row saved without a later keep date drops out of
    // UserUnkownCount tomorrow. The currency starts as the base currency if there is a global
    // object.
    if (TGlobalObject *global = VtGlobalObject())
        FCurrID = global->Code().SC_BASECURR();
}

void TAlertPoolItem::Assign(const TPersistent &source)
{
    if (const auto *s = dynamic_cast<const TAlertPoolItem *>(&source)) {
        FAlertType = s->FAlertType;
        FAlertDate = s->FAlertDate;
        FCurrID = s->FCurrID;
        FActualValue = s->FActualValue;
        FDetail = s->FDetail;
        FUserKnown = s->FUserKnown;
        FObjectID = s->FObjectID;
        FMinValue = s->FMinValue;
        FMaxValue = s->FMaxValue;
        FFlag = s->FFlag;
        FValueType = s->FValueType;
        FComment = s->FComment;
        FKeepToDate = s->FKeepToDate;
        FGlobal = s->FGlobal;
    }
    TVtCollectionItem::Assign(source);
}

int TAlertPoolItem::NextID()
{
    return Global().Code().AlertPoolNextId();
}

void TAlertPoolItem::Add()
{
    // Drawing the id and inserting the row run together inside VtInTrans, unlike the other Add
    // methods here, which use the plain RowWrite.
    VtInTrans(Global(), kUnit, QStringLiteral("TAlertPoolItem.Add"), [&] {
        FID = NextID();
        Global().ExecSql(QStringLiteral("insert into AlertPool (ID,AlertType,AlertDate,CurrID,ActualValue,"
                                        "Detail,UserKnown,ObjectID,MinValue,MaxValue,Flag,ValueType,Comment,KeepToDate)"
                                        " values (:ID,:AlertType,:AlertDate,:CurrID,:ActualValue,:Detail,:UserKnown,"
                                        ":ObjectID,:MinValue,:MaxValue,:Flag,:ValueType,:Comment,:KeepToDate)"),
                         QVariantList{FID, int(FAlertType), ToVariant(FAlertDate), FCurrID, ToVariant(FActualValue), FDetail,
                                      FUserKnown, FObjectID, ToVariant(FMinValue), ToVariant(FMaxValue), FFlag, FValueType,
                                      FComment, ToVariant(FKeepToDate)});
    });
}

void TAlertPoolItem::Update()
{
    RowWrite("TAlertPoolItem.Update", [&] {
        Global().ExecSql(QStringLiteral("UPDATE AlertPool SET AlertType=:AlertType,AlertDate=:AlertDate,"
                                        "CurrID=:CurrID,ActualValue=:ActualValue,Detail=:Detail,"
                                        "UserKnown=:UserKnown,ObjectID=:ObjectID,MinValue=:MinValue,"
                                        "MaxValue=:MaxValue,Flag=:Flag,ValueType=:ValueType,Comment=:Comment,"
                                        "KeepToDate=:KeepToDate WHERE ID=:ID"),
                         QVariantList{int(FAlertType), ToVariant(FAlertDate), FCurrID, ToVariant(FActualValue), FDetail,
                                      FUserKnown, FObjectID, ToVariant(FMinValue), ToVariant(FMaxValue), FFlag, FValueType,
                                      FComment, ToVariant(FKeepToDate), FID});
    });
}

void TAlertPoolItem::Delete()
{
    RowWrite("TAlertPoolItem.Delete",
             [&] { Global().ExecSql(QStringLiteral("DELETE FROM AlertPool WHERE ID=:ID"), QVariantList{FID}); });
}

void TAlertPool::LoadFromDB()
{
    Clear();
    TGlobalObject &global = Global();
    // As with the thresholds, positions 0 to 13 below follow this column list.
    TVtQueryPtr q = global.OpenSql(QStringLiteral("Select ID,AlertType,AlertDate,CurrID,ActualValue,Detail,"
                                                  "UserKnown,ObjectID,MinValue,MaxValue,Flag,ValueType,Comment,"
                                                  "KeepToDate From AlertPool"));
    for (q->First(); !q->Eof(); q->Next()) {
        TAlertPoolItem *item = NewItem();
        item->SetID(NullToInt(q->Fields(0).Value()));
        item->SetAlertType(VtEnumFromOrdinal<TAlertType>(NullToInt(q->Fields(1).Value())).value_or(alBalance));
        item->SetAlertDate(NullToDate(q->Fields(2).Value()));
        item->SetCurrID(NullToInt(q->Fields(3).Value()));
        item->SetActualValue(NullToCurr(q->Fields(4).Value()));
        item->SetDetail(NullToStr(q->Fields(5).Value()));
        item->SetUserKnown(NullToBool(q->Fields(6).Value()));
        item->SetObjectID(NullToInt(q->Fields(7).Value()));
        item->SetMinValue(NullToCurr(q->Fields(8).Value()));
        item->SetMaxValue(NullToCurr(q->Fields(9).Value()));
        item->SetFlag(NullToStr(q->Fields(10).Value()));
        item->SetValueType(NullToInt(q->Fields(11).Value()));
        item->SetComment(NullToStr(q->Fields(12).Value()));
        item->SetKeepToDate(NullToDate(q->Fields(13).Value()));
    }
    global.CloseSql(q);
}

// Asks the database and not the loaded rows, so rows that DeleteObjectPoolItems has deleted in a
// transaction still open are left out, although they are still in memory. A row whose keep date is
// today still counts.
int TAlertPool::UserUnkownCount()
{
    // A row past its keep date is purged as soon as the list opens: it is
    // not counted as one to see.
    return NullToInt(Global().SqlOneValue(QStringLiteral("SELECT count(ID) FROM AlertPool WHERE UserKnown=0 AND "
                                                         "KeepToDate>=:ADate"),
                                          QVariantList{ToVariant(TDateTime::Today())}));
}

// --- the master ----------------------------------------------------------------------

TAlertMaster::TAlertMaster(TGlobalObject *global)
    : FGlobal(global), FAlert(std::make_unique<TAlert>(global)), FAlertPool(std::make_unique<TAlertPool>(global)),
      FPauseDay(EmptyDate())
{
    // The constructor fills the thresholds and the pool. The switches and the pause day need a
    // separate call of this class's own LoadFromDB.
    FAlert->LoadFromDB();
    FAlertPool->LoadFromDB();
}

// Callbacks waiting for the end of a transaction hold plain pointers to the lists of this object,
// together with the shared FAlive flag. Clearing the flag tells a callback that runs later to
// leave those lists alone.
TAlertMaster::~TAlertMaster()
{
    *FAlive = false;
}

TGlobalObject &TAlertMaster::Global() const
{
    return VtRequireGlobal(FGlobal);
}

void TAlertMaster::LoadFromDB()
{
    Clear();
    TGlobalObject &global = Global();
    TVtQueryPtr q = global.OpenSql(
        QStringLiteral("Select ID,AlertType,NeedAlert,AlertWay,KeepList,AlertName,AlertSetup From AlertSet"));
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = Add<TAlertMasterItem>();
        item->SetGlobal(FGlobal);
        item->SetID(NullToInt(q->Fields(0).Value()));
        item->SetAlertType(VtEnumFromOrdinal<TAlertType>(NullToInt(q->Fields(1).Value())).value_or(alBalance));
        item->SetNeedAlert(NullToBool(q->Fields(2).Value()));
        // An unknown way of alerting falls back to the top hint, as an unknown kind falls back to
        // the balance alert.
        item->SetAlertWay(VtEnumFromOrdinal<TAlertWay>(NullToInt(q->Fields(3).Value())).value_or(awTopHint));
        item->SetKeepList(NullToInt(q->Fields(4).Value()));
        // The name and the setup flag are read here but are not part of the insert and update
        // statements of TAlertMasterItem, so changing them in memory does not reach the table.
        item->SetName(NullToStr(q->Fields(5).Value()));
        item->SetAlertSetup(NullToBool(q->Fields(6).Value()));
    }
    global.CloseSql(q);
    // Cleared before the lookup, so that a reload which finds no text does not keep the day of an
    // earlier load.
    FPauseDay = EmptyDate();
    const QString text = NullToStr(global.SqlOneValue(QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName=:PName"),
                                                      QVariantList{QStringLiteral("PauseAlertDay")}));
    if (!text.trimmed().isEmpty()) {
        try {
            // A stored time of day is dropped. Text that cannot be read as a date means no pause,
            // and does not make the whole load fail.
            FPauseDay = TextToDateTime(text).DateOnly();
        } catch (const std::exception &) {
            FPauseDay = EmptyDate();
        }
    }
}

void TAlertMaster::SetPauseDay(const TDateTime &value)
{
    // The row is written first: if that throws, FPauseDay still holds the old day. The text has no
    // time part, in line with the DateOnly kept in memory.
    Global().ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=:PValue WHERE ParamName=:PName"),
                     QVariantList{value.ToDateText(), QStringLiteral("PauseAlertDay")});
    FPauseDay = value.DateOnly();
}

// With onOnly set, switches that are turned off are passed over; without it they are found too,
// which the callers that turn a switch on need. The first match wins.
TAlertMasterItem *TAlertMaster::FindSwitch(TAlertType type, bool onOnly) const
{
    for (int i = 0; i < Count(); ++i) {
        TAlertMasterItem *item = GetItem(i);
        if (item->AlertType() == type && (!onOnly || item->NeedAlert()))
            return item;
    }
    return nullptr;
}

// Has to be called before the fields change, because the values held at that moment are the ones
// given back. It covers the three settings that UpdateAlertMasterItem can alter.
void TAlertMasterItem::RestoreOnRollback(TGlobalObject &global)
{
    global.RestoreOnRollback(FNeedAlert, this);
    global.RestoreOnRollback(FAlertWay, this);
    global.RestoreOnRollback(FKeepList, this);
}

// Covers the fields that AddAlertItem and UpdateAlertItem set; neither gives FBeginDate a new
// value. A further editable field would have to be registered here as well.
void TAlertItem::RestoreOnRollback(TGlobalObject &global)
{
    global.RestoreOnRollback(FObjectID, this);
    global.RestoreOnRollback(FAlertType, this);
    global.RestoreOnRollback(FCurrID, this);
    global.RestoreOnRollback(FMinValue, this);
    global.RestoreOnRollback(FMaxValue, this);
    global.RestoreOnRollback(FFlag, this);
    global.RestoreOnRollback(FValueType, this);
    global.RestoreOnRollback(FComment, this);
}

void TAlertMaster::ThresholdsToNewBase(int newBase, double oldBaseRate)
{
    // Opens no transaction and writes row by row, so taking back the rows already converted when a
    // later one fails depends on the caller's transaction. Kinds other than the two tested below
    // keep their amounts and currency.
    TGlobalObject &global = Global();
    for (int i = 0; i < FAlert->Count(); ++i) {
        TAlertItem *item = FAlert->GetItem(i);
        if (item->AlertType() != alInex && item->AlertType() != alCurrency)
            continue;
        // Comes before the setters, so that a rollback returns the amounts and the currency of the
        // old base.
        item->RestoreOnRollback(global);
        item->SetMinValue(TCurrency::ConvertAtRate(item->MinValue(), oldBaseRate));
        item->SetMaxValue(TCurrency::ConvertAtRate(item->MaxValue(), oldBaseRate));
        // A rate threshold keeps the currency its requests carry.
        if (item->AlertType() == alInex)
            item->SetCurrID(newBase);
        item->Update();
    }
}

void TAlertMaster::AddAlertItem(int objectId, TAlertType alertType, int currId, Money minValue, Money maxValue,
                                const QString &flag, int valueType, const QString &comment)
{
    // Object, kind and currency together identify a threshold, so the same object can have one in
    // each currency.
    TAlertItem *item = nullptr;
    for (int i = 0; i < FAlert->Count() && !item; ++i) {
        TAlertItem *c = FAlert->GetItem(i);
        if (c->ObjectID() == objectId && c->AlertType() == alertType && c->CurrID() == currId)
            item = c;
    }
    // Two zero limits are the request to remove: 0 and 500 store a threshold, while 0 and 0 delete
    // the existing one or, if there is none, do nothing.
    const bool remove = minValue.IsZero() && maxValue.IsZero();
    if (remove && !item)
        return;
    // Saving a threshold also turns on the switch of its kind, so one that is off must be found
    // too. Removing a threshold leaves the switch as it is.
    TAlertMasterItem *sw = remove ? nullptr : FindSwitch(alertType, false);
    // Has to be noted before NewItem fills the pointer; later it decides between inserting and
    // updating the row.
    const bool added = !item;
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    // The switch and the threshold in memory follow their rows: a rollback,
    // of this transaction or of the caller's, gives them back as they are
    // now and takes a new threshold out of the list again.
    if (sw)
        sw->RestoreOnRollback(global);
    if (added) {
        item = FAlert->NewItem();
        // A new item has no earlier values to restore, so a rollback deletes it. By then the
        // master or the item itself may be gone, which the two tokens tell, and the item may have
        // moved, so its index is asked for at that time.
        global.OnTransEnd([list = FAlert.get(), alive = Alive(), life = item->LifeToken(), item](bool committed) {
            if (!committed && *alive && !life.expired())
                list->Delete(item->Index());
        });
    } else {
        item->RestoreOnRollback(global);
    }
    try {
        if (sw)
            sw->SetNeedAlert(true);
        if (!remove) {
            item->SetObjectID(objectId);
            item->SetAlertType(alertType);
            item->SetCurrID(currId);
            item->SetMinValue(minValue);
            item->SetMaxValue(maxValue);
            item->SetFlag(flag);
            item->SetValueType(valueType);
            item->SetComment(comment);
        }
        if (remove) {
            item->Delete();
        } else {
            if (added)
                item->Add();
            else
                item->Update();
            if (sw)
                sw->Update();
        }
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, QStringLiteral("VtAlert"), QStringLiteral("TAlertMaster.AddAlertItem"));
    }
    if (remove)
        FAlert->Delete(item->Index());
}

void TAlertMaster::UpdateAlertItem(int id, int currId, Money minValue, Money maxValue, const QString &flag,
                                   int valueType, const QString &comment)
{
    // Unlike DeleteAlertItem, which ignores an unknown id, this method throws. The object and the
    // kind of the threshold cannot be changed here.
    TAlertItem *item = static_cast<TAlertItem *>(FAlert->FindItemID(id));
    if (!item)
        throw EVtError(QStringLiteral("没有编号为") + QString::number(id) + QStringLiteral("的提醒设置。"));
    // The new values go to the database through a copy. If the write throws, the item in the list
    // still has its old values and needs no repair.
    TAlertItem copy;
    copy.Assign(*item);
    copy.SetGlobal(FGlobal);
    copy.SetCurrID(currId);
    copy.SetMinValue(minValue);
    copy.SetMaxValue(maxValue);
    copy.SetFlag(flag);
    copy.SetValueType(valueType);
    copy.SetComment(comment);
    copy.Update();
    // The old values are registered after the row is written but before Assign replaces them, so a
    // later rollback of the transaction brings the item back in line with its row.
    item->RestoreOnRollback(Global());
    item->Assign(copy);
}

void TAlertMaster::UpdateAlertMasterItem(TAlertType alertType, bool needAlert, TAlertWay alertWay, int keepList)
{
    TAlertMasterItem *item = FindSwitch(alertType, false);
    if (!item)
        return; // nothing to write for a kind without a switch row
    // The same order as in UpdateAlertItem: change a copy, write it, register the old values, then
    // take the new ones into the list.
    TAlertMasterItem copy;
    copy.Assign(*item);
    copy.SetGlobal(FGlobal);
    copy.SetNeedAlert(needAlert);
    copy.SetAlertWay(alertWay);
    copy.SetKeepList(keepList);
    copy.Update();
    item->RestoreOnRollback(Global());
    item->Assign(copy);
}

void TAlertMaster::DeleteAlertItem(int id)
{
    const int index = FAlert->FindIndex(id);
    if (index < 0)
        return;
    // The row goes first, while the item that knows its id is still in the list; ForgetThreshold
    // may destroy that item. If the delete throws, the threshold stays in force in memory.
    FAlert->GetItem(index)->Delete();
    ForgetThreshold(id);
}

// Works on the list in memory alone; removing the row is up to the caller.
void TAlertMaster::ForgetThreshold(int id)
{
    // The threshold stops working at once: the postings that follow in the
    // same transaction (an account's or a category's records being deleted)
    // must not raise alerts about it. A rollback puts it back.
    TGlobalObject &global = Global();
    const int index = FAlert->FindIndex(id);
    if (index < 0)
        return;
    // Outside a transaction no rollback can ask for the item again, so it is destroyed at once.
    if (!global.InTrans()) {
        FAlert->Delete(index);
        return;
    }
    // The item is kept alive until the transaction ends. The shared holder lets the callback be
    // copied, which a lambda owning a unique_ptr directly could not be. After a commit the item is
    // freed with the last copy of the holder.
    auto held = std::make_shared<std::unique_ptr<TVtCollectionItem>>(FAlert->Take(index));
    global.OnTransEnd([alerts = FAlert.get(), held, alive = FAlive](bool committed) {
        if (!committed && *alive && *held)
            alerts->PutBack(std::move(*held));
    });
}

void TAlertMaster::DeleteObjectPoolItems(int objectId, std::initializer_list<TAlertType> alertTypes)
{
    // Pool rows are handled the other way round from thresholds: the database rows go now, while
    // the items in memory stay until the commit, so a rollback has nothing to put back.
    TGlobalObject &global = Global();
    for (const TAlertType type : alertTypes)
        global.ExecSql(QStringLiteral("DELETE FROM AlertPool WHERE ObjectID=:ObjectID AND AlertType=:AlertType"),
                       QVariantList{objectId, int(type)});
    // Ids are collected, not indexes or pointers, because the list may change before the commit.
    QList<int> gone;
    for (int i = 0; i < FAlertPool->Count(); ++i) {
        const TAlertPoolItem *row = FAlertPool->GetItem(i);
        if (row->ObjectID() == objectId && std::find(alertTypes.begin(), alertTypes.end(), row->AlertType()) != alertTypes.end())
            gone << row->ID();
    }
    if (gone.isEmpty())
        return;
    global.OnTransEnd([pool = FAlertPool.get(), gone, alive = FAlive](bool committed) {
        if (committed && *alive)
            for (const int id : gone)
                pool->DeleteByID(id);
    });
}

void TAlertMaster::RemoveThresholds(int objectId, const TAlertType *alertType)
{
    // Goes from the end because ForgetThreshold takes items out of the list: going forward, the
    // item after each removed one would move into its place and be skipped. A null alertType
    // matches any kind.
    for (int i = FAlert->Count() - 1; i >= 0; --i) {
        const TAlertItem *item = FAlert->GetItem(i);
        if (item->ObjectID() == objectId && (!alertType || item->AlertType() == *alertType))
            ForgetThreshold(item->ID());
    }
}

void TAlertMaster::DeleteObjectAlertItem(int objectId)
{
    // The thresholds leave memory first, each with its own way back on a rollback; then one
    // statement deletes the rows by object, whatever the list held.
    RemoveThresholds(objectId, nullptr);
    Global().ExecSql(QStringLiteral("Delete From AlertSetItem WHERE ObjectID=:ObjectID"), QVariantList{objectId});
}

void TAlertMaster::DeleteObjectAlertItem(int objectId, TAlertType alertType)
{
    // Narrows both steps to one kind, so the object's thresholds of other kinds stay in the list
    // and in the table.
    RemoveThresholds(objectId, &alertType);
    Global().ExecSql(QStringLiteral("Delete From AlertSetItem WHERE ObjectID=:ObjectID and AlertType=:AlertType"),
                     QVariantList{objectId, int(alertType)});
}
