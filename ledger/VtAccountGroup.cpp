// Account groups: the accounts that belong together (the sub-accounts of one
// card or passbook) and the data they share. A group knows its accounts only
// through AcctBasic.GroupID.
#include "VtAccountInternal.h"

using namespace vtacct;

namespace {

// The columns of the AcctGroup row after GroupName, in the order Add writes
// them; Update leaves UseCount out.
QVariantList GroupValues(const TAcctGroupItem &g, bool withUseCount)
{
    // The values meet the SQL placeholders by position, so this order, the column list in Add and
    // the SET list in Update have to change together. With UseCount there are 22 values here; Add
    // puts the ID and the name in front, which makes the 24 of its INSERT.
    QVariantList values{int(g.GroupType()), g.Comment()};
    // Without UseCount every later value moves up one place, which is what the SET list of Update
    // expects, as it has Institution right after Comment.
    if (withUseCount)
        values << g.UseCount();
    values << g.Institution() << g.AcctNo() << g.CardNo() << g.ClientNo() << ToVariant(g.AnnualRate()) << g.LevyInterest()
           << ToVariant(g.LevyRate()) << g.ContactWay() << g.ContactPhone() << g.PassWord() << g.IsSyncora() << g.NetPlugIn()
           << ToVariant(g.NetBalanceDate()) << ToVariant(g.NetBalance()) << g.FinanceComment() << g.ListOrder() << g.GuidID()
           << ToVariant(g.CreateTime()) << ToVariant(g.UpdateTime());
    return values;
}

} // namespace

// --- TAcctGroupItem -------------------------------------------------------------------

TAcctGroupItem::TAcctGroupItem()
    : FNetBalanceDate(EmptyDate()), FGuidID(TVtCode::NewGUID()), FCreateTime(TDateTime::Now()), FUpdateTime(FCreateTime)
{
}

// An item held by a TAcctGroup works on the book of that list. A free-standing item, or one in
// another kind of collection, fails the cast and uses the application-wide object instead.
TGlobalObject &TAcctGroupItem::Global() const
{
    if (const auto *list = dynamic_cast<const TAcctGroup *>(FVtCollection))
        return list->Global();
    return VtRequireGlobal(VtGlobalObject());
}

// Copies in memory only; no row is written. The ID and the name are not copied here, and the base
// class gets the source in either case, so a source of another type passes through without
// touching the group fields.
void TAcctGroupItem::Assign(const TPersistent &source)
{
    if (const auto *g = dynamic_cast<const TAcctGroupItem *>(&source)) {
        FGroupType = g->FGroupType;
        FComment = g->FComment;
        FUseCount = g->FUseCount;
        FInstitution = g->FInstitution;
        FAcctNo = g->FAcctNo;
        FCardNo = g->FCardNo;
        FClientNo = g->FClientNo;
        FAnnualRate = g->FAnnualRate;
        FLevyInterest = g->FLevyInterest;
        FLevyRate = g->FLevyRate;
        FContactWay = g->FContactWay;
        FContactPhone = g->FContactPhone;
        FPassWord = g->FPassWord;
        FIsSyncora = g->FIsSyncora;
        FNetPlugIn = g->FNetPlugIn;
        FNetBalanceDate = g->FNetBalanceDate;
        FNetBalance = g->FNetBalance;
        FFinanceComment = g->FFinanceComment;
        FListOrder = g->FListOrder;
        // The GUID and both times come from the source and replace the ones the constructor made,
        // so a copy that is then added stores the source's GUID and times.
        FGuidID = g->FGuidID;
        FCreateTime = g->FCreateTime;
        FUpdateTime = g->FUpdateTime;
    }
    TVtCollectionItem::Assign(source);
}

// Group IDs come from the book's own counter for TACCTGROUP. Add calls this inside its
// transaction, together with the INSERT that uses the number.
int TAcctGroupItem::NextID()
{
    return Global().Code().GetNextID(QStringLiteral("TACCTGROUP"));
}

// Draws the new ID and inserts the row in one transaction. The item takes the ID only after that,
// so it never carries the ID of a row that was not written.
void TAcctGroupItem::Add()
{
    TGlobalObject &global = Global();
    int newId = 0;
    VtInTrans(global, Unit(), QStringLiteral("TAcctGroupItem.Add"), [&] {
        newId = NextID();
        // ID and name lead the list because GroupValues starts with the column after GroupName.
        QVariantList values{newId, FName};
        values << GroupValues(*this, true);
        global.ExecSql(QStringLiteral("INSERT INTO AcctGroup (GroupID,GroupName,GroupType,Comment,UseCount,Institution,"
                                      "AcctNo,CardNo,ClientNo,AnnualRate,LevyInterest,LevyRate,ContactWay,ContactPhone,"
                                      "AcctPassWord,IsSyncora,NetPlugIn,NetBalanceDate,NetBalance,FinanceComment,"
                                      "ListOrder,GuidID,CreateTime,UpdateTime)"
                                      " VALUES (:GroupID,:GroupName,:GroupType,:Comment,:UseCount,:Institution,"
                                      ":AcctNo,:CardNo,:ClientNo,:AnnualRate,:LevyInterest,:LevyRate,:ContactWay,"
                                      ":ContactPhone,:AcctPassWord,:IsSyncora,:NetPlugIn,:NetBalanceDate,:NetBalance,"
                                      ":FinanceComment,:ListOrder,:GuidID,:CreateTime,:UpdateTime)"),
                       values);
    });
    // Reached only when VtInTrans has returned normally; an exception from it leaves the item with
    // its old ID.
    FID = newId;
}

// Writes the whole row except UseCount in a single statement, so it opens no transaction of its
// own. The name comes first and the ID last, since the ID belongs to the WHERE clause at the end
// of the statement.
void TAcctGroupItem::Update()
{
    try {
        QVariantList values{FName};
        values << GroupValues(*this, false) << FID;
        Global().ExecSql(QStringLiteral("UPDATE AcctGroup SET GroupName=:GroupName,GroupType=:GroupType,Comment=:Comment,"
                                        "Institution=:Institution,AcctNo=:AcctNo,CardNo=:CardNo,ClientNo=:ClientNo,"
                                        "AnnualRate=:AnnualRate,LevyInterest=:LevyInterest,LevyRate=:LevyRate,"
                                        "ContactWay=:ContactWay,ContactPhone=:ContactPhone,AcctPassWord=:AcctPassWord,"
                                        "IsSyncora=:IsSyncora,NetPlugIn=:NetPlugIn,NetBalanceDate=:NetBalanceDate,"
                                        "NetBalance=:NetBalance,FinanceComment=:FinanceComment,ListOrder=:ListOrder,"
                                        "GuidID=:GuidID,CreateTime=:CreateTime,UpdateTime=:UpdateTime"
                                        " WHERE GroupID=:GroupID"),
                         values);
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TAcctGroupItem.Update"));
    }
}

// Removes the group but keeps its accounts: their rows get GroupID 0, the value for "no group".
// Deleting group 7 with accounts 3 and 5 sets both rows to 0, and then both loaded accounts, if
// the account list is there.
void TAcctGroupItem::Delete()
{
    TGlobalObject &global = Global();
    // Both statements share one transaction, so no account row is left pointing at a group whose
    // row is gone.
    VtInTrans(global, Unit(), QStringLiteral("TAcctGroupItem.Delete"), [&] {
        global.ExecSql(QStringLiteral("delete from  AcctGroup where GroupID=:id"), QVariantList{FID});
        global.ExecSql(QStringLiteral("Update AcctBasic Set GroupID=0 where GroupID=:id"), QVariantList{FID});
    });
    // The loaded accounts of the group follow the book, so that a later
    // Update of one of them does not point it at the deleted group again.
    if (global.HasList(TGlobalList::AcctList)) {
        if (TAccount *accounts = AcctList(global)) {
            for (int i = 0; i < accounts->Count(); ++i) {
                TAcctBasicItem *account = accounts->Items(i);
                if (account->GroupID() != FID)
                    continue;
                // Within a caller's transaction the account is in the group
                // again when that transaction rolls back.
                if (global.InTrans())
                    global.OnTransEnd([account, group = FID, life = account->LifeToken()](bool committed) {
                        // This runs when the transaction ends, perhaps long after Delete returned.
                        // The group's ID is therefore captured by value, as this item may no
                        // longer exist, and the life token is tested before the account pointer is
                        // used.
                        if (!committed && !life.expired())
                            account->SetGroupIDField(group);
                    });
                // Only the loaded object is changed here; the second statement above has already
                // cleared the stored rows.
                account->SetGroupIDField(0);
            }
        }
    }
}

// Adds up the base balances of the group's accounts. Membership is read from the AcctBasic table,
// the balances from the loaded account list. If the rows are 3, 5 and 9 and the list holds 3 with
// 100 and 5 with 50, the result is 150. A group without accounts, or a book without an account
// list, gives zero.
Money TAcctGroupItem::GetBaseBalance() const
{
    TGlobalObject &global = Global();
    TAccount *accounts = AcctList(global);
    Money sum;
    auto q = global.OpenSql(QStringLiteral("Select AcctID FROM AcctBasic WHERE GroupID=:GroupID"), QVariantList{FID});
    for (q->First(); !q->Eof(); q->Next()) {
        // An account row the list does not hold has no balance to add.
        if (const TAcctBasicItem *account = accounts ? accounts->FindItemID(NullToInt(q->Fields(0).Value())) : nullptr)
            sum += account->BaseBalance();
    }
    global.CloseSql(q);
    return sum;
}

// Writes one column of the group's row and stamps UpdateTime with the current time. The name
// serves as column and as placeholder: "Comment" gives "UPDATE AcctGroup SET
// Comment=:Comment,UpdateTime=:UpdateTime WHERE GroupID=:GroupID". The value itself is bound, not
// pasted into the text.
bool TAcctGroupItem::WriteColumn(const QString &column, const QVariant &value, const QString &procName)
{
    try {
        // The column is one of this class's own names, never user input.
        Global().ExecSql(QStringLiteral("UPDATE AcctGroup SET ") + column + QStringLiteral("=:") + column
                             + QStringLiteral(",UpdateTime=:UpdateTime WHERE GroupID=:GroupID"),
                         QVariantList{value, ToVariant(TDateTime::Now()), FID});
    } catch (const std::exception &e) {
        // The error is raised under the name of the calling setter, not of this helper, which is
        // why each setter passes its own.
        RaiseError(e, Unit(), procName);
    }
    return true;
}

// The row is written first and the field second, so an exception from the write leaves the object
// as it was. The setters below keep the same order.
bool TAcctGroupItem::SetComment(const QString &value)
{
    WriteColumn(QStringLiteral("Comment"), value, QStringLiteral("TAcctGroupItem.SetComment"));
    FComment = value;
    return true;
}

// The type is stored as its ordinal, so the numbers of the enumeration are part of the stored data
// and must not be renumbered.
bool TAcctGroupItem::SetGroupType(TAcctGroupType value)
{
    WriteColumn(QStringLiteral("GroupType"), int(value), QStringLiteral("TAcctGroupItem.SetGroupType"));
    FGroupType = value;
    return true;
}

bool TAcctGroupItem::SetInstitution(const QString &value)
{
    WriteColumn(QStringLiteral("Institution"), value, QStringLiteral("TAcctGroupItem.SetInstitution"));
    FInstitution = value;
    return true;
}

bool TAcctGroupItem::SetAcctNo(const QString &value)
{
    WriteColumn(QStringLiteral("AcctNo"), value, QStringLiteral("TAcctGroupItem.SetAcctNo"));
    FAcctNo = value;
    return true;
}

bool TAcctGroupItem::SetCardNo(const QString &value)
{
    WriteColumn(QStringLiteral("CardNo"), value, QStringLiteral("TAcctGroupItem.SetCardNo"));
    FCardNo = value;
    return true;
}

bool TAcctGroupItem::SetClientNo(const QString &value)
{
    WriteColumn(QStringLiteral("ClientNo"), value, QStringLiteral("TAcctGroupItem.SetClientNo"));
    FClientNo = value;
    return true;
}

// Money goes through ToVariant before it is bound, as it does in GroupValues, so that both ways of
// writing the column store the same form.
bool TAcctGroupItem::SetAnnualRate(Money value)
{
    WriteColumn(QStringLiteral("AnnualRate"), ToVariant(value), QStringLiteral("TAcctGroupItem.SetAnnualRate"));
    FAnnualRate = value;
    return true;
}

bool TAcctGroupItem::SetLevyInterest(bool value)
{
    WriteColumn(QStringLiteral("LevyInterest"), value, QStringLiteral("TAcctGroupItem.SetLevyInterest"));
    FLevyInterest = value;
    return true;
}

bool TAcctGroupItem::SetLevyRate(Money value)
{
    WriteColumn(QStringLiteral("LevyRate"), ToVariant(value), QStringLiteral("TAcctGroupItem.SetLevyRate"));
    FLevyRate = value;
    return true;
}

bool TAcctGroupItem::SetContactWay(const QString &value)
{
    WriteColumn(QStringLiteral("ContactWay"), value, QStringLiteral("TAcctGroupItem.SetContactWay"));
    FContactWay = value;
    return true;
}

bool TAcctGroupItem::SetContactPhone(const QString &value)
{
    WriteColumn(QStringLiteral("ContactPhone"), value, QStringLiteral("TAcctGroupItem.SetContactPhone"));
    FContactPhone = value;
    return true;
}

// The column is AcctPassWord, not PassWord like the property. Add, Update and LoadFromDB use that
// column name as well.
bool TAcctGroupItem::SetPassWord(const QString &value)
{
    WriteColumn(QStringLiteral("AcctPassWord"), value, QStringLiteral("TAcctGroupItem.SetPassWord"));
    FPassWord = value;
    return true;
}

bool TAcctGroupItem::SetIsSyncora(bool value)
{
    WriteColumn(QStringLiteral("IsSyncora"), value, QStringLiteral("TAcctGroupItem.SetIsSyncora"));
    FIsSyncora = value;
    return true;
}

bool TAcctGroupItem::SetNetPlugIn(const QString &value)
{
    WriteColumn(QStringLiteral("NetPlugIn"), value, QStringLiteral("TAcctGroupItem.SetNetPlugIn"));
    FNetPlugIn = value;
    return true;
}

// The date and the balance are written by separate statements. A caller that needs both or neither
// has to put the two setters in one transaction, and a rollback of it does not reset the fields of
// the object.
bool TAcctGroupItem::SetNetBalanceDate(const TDateTime &value)
{
    WriteColumn(QStringLiteral("NetBalanceDate"), ToVariant(value), QStringLiteral("TAcctGroupItem.SetNetBalanceDate"));
    FNetBalanceDate = value;
    return true;
}

bool TAcctGroupItem::SetNetBalance(Money value)
{
    WriteColumn(QStringLiteral("NetBalance"), ToVariant(value), QStringLiteral("TAcctGroupItem.SetNetBalance"));
    FNetBalance = value;
    return true;
}

bool TAcctGroupItem::SetFinanceComment(const QString &value)
{
    WriteColumn(QStringLiteral("FinanceComment"), value, QStringLiteral("TAcctGroupItem.SetFinanceComment"));
    FFinanceComment = value;
    return true;
}

// --- TAcctGroup ---------------------------------------------------------------------------

TAcctGroup::TAcctGroup(TGlobalObject *global) : FGlobal(global) {}

// A list built without a global object looks up the application-wide one on each call and does not
// keep it.
TGlobalObject &TAcctGroup::Global() const
{
    return VtRequireGlobal(FGlobal ? FGlobal : VtGlobalObject());
}

// Replaces the content of the list with the groups of the book. The list is emptied first, as a
// second load would otherwise append each group again.
void TAcctGroup::LoadFromDB()
{
    Clear();
    TGlobalObject &global = Global();
    // ID 0 is left out because in AcctBasic it means that an account has no group.
    auto q = global.OpenSql(QStringLiteral("SELECT * FROM AcctGroup WHERE GroupID>0"));
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = TVtCollection::Add<TAcctGroupItem>();
        item->SetID(NullToInt(q->Value(QStringLiteral("GroupID"))));
        item->SetName(NullToStr(q->Value(QStringLiteral("GroupName"))));
        // The fields are set directly, since the setters would write every value straight back to
        // the row. A type that is NULL or not one of the enumeration's values is read as agtComm.
        item->FGroupType = EnumOr(q->Value(QStringLiteral("GroupType")), agtComm);
        item->FComment = NullToStr(q->Value(QStringLiteral("Comment")));
        item->FUseCount = NullToInt(q->Value(QStringLiteral("UseCount")));
        item->FInstitution = NullToStr(q->Value(QStringLiteral("Institution")));
        item->FAcctNo = NullToStr(q->Value(QStringLiteral("AcctNo")));
        item->FCardNo = NullToStr(q->Value(QStringLiteral("CardNo")));
        item->FClientNo = NullToStr(q->Value(QStringLiteral("ClientNo")));
        item->FAnnualRate = NullToCurr(q->Value(QStringLiteral("AnnualRate")));
        item->FLevyInterest = NullToBool(q->Value(QStringLiteral("LevyInterest")));
        item->FLevyRate = NullToCurr(q->Value(QStringLiteral("LevyRate")));
        item->FContactWay = NullToStr(q->Value(QStringLiteral("ContactWay")));
        item->FContactPhone = NullToStr(q->Value(QStringLiteral("ContactPhone")));
        item->FPassWord = NullToStr(q->Value(QStringLiteral("AcctPassWord")));
        item->FIsSyncora = NullToBool(q->Value(QStringLiteral("IsSyncora")));
        item->FNetPlugIn = NullToStr(q->Value(QStringLiteral("NetPlugIn")));
        item->FNetBalanceDate = NullToDate(q->Value(QStringLiteral("NetBalanceDate")));
        item->FNetBalance = NullToCurr(q->Value(QStringLiteral("NetBalance")));
        item->FFinanceComment = NullToStr(q->Value(QStringLiteral("FinanceComment")));
        // Read back too, so that an Update of a loaded group keeps its order.
        item->FListOrder = NullToInt(q->Value(QStringLiteral("ListOrder")));
        // The GUID and times from the row replace those the constructor has just made up for the
        // new item.
        item->FGuidID = NullToStr(q->Value(QStringLiteral("GuidID")));
        item->FCreateTime = NullToDateTime(q->Value(QStringLiteral("CreateTime")));
        item->FUpdateTime = NullToDateTime(q->Value(QStringLiteral("UpdateTime")));
    }
    global.CloseSql(q);
}

// Answers from the loaded list, not from the table, so a group missing from the list counts as not
// existing. An ID below SC_GroupLow is refused without a search.
bool TAcctGroup::ExistGroup(int groupId) const
{
    if (groupId < Global().Code().SC_GroupLow())
        return false;
    return FindItemID(groupId) != nullptr;
}
