/*
 * Keeps income and expense categories both as InexCategory rows and as loaded objects: an item
 * writes its own row, while the list loads, finds, reorders, flags, merges and replaces
 * categories. A parent ID at or above SC_InExLow marks a sub-category, a lower one a top-level
 * category. ListOrder ties the levels together: children take values after their parent and before
 * the next category, so the sorted list shows each block in one piece, which MoveItem relies on.
 * MoveItem and FlipFlag restore loaded values through hooks when the surrounding transaction rolls
 * back. Transactions, plans and budgets are reached through functions registered process-wide, so
 * registration must come before the operations that need them.
 */
#include "VtTranObjectCategory.h"

#include "VtDateUtils.h"
#include "VtGlobal.h"

#include <algorithm>

namespace {

const QString kUnit = QStringLiteral("VtTranObject");

// A money value of a placement query; a failed query counts as 0.
Money OrderValue(TGlobalObject &global, const QString &sql, const QVariant &params)
{
    // Because a failure gives zero, SubListOrder reads zero as "no such row". A failed search for
    // the next category is therefore handled as if nothing followed.
    try {
        return NullToCurr(global.SqlOneValue(sql, params));
    } catch (const std::exception &) {
        return Money();
    }
}

// The ListOrder of a new top-level category: after every category of the
// table (an empty table gives 0).
Money TopListOrder(TGlobalObject &global)
{
    // With a highest value of 6000000 the new category gets 8000000. The gap of two million is
    // what SubListOrder later divides among the children of the category before it.
    try {
        return NullToCurr(global.SqlOneValue(QStringLiteral("Select Max(ListOrder)+2000000  from InexCateGory")));
    } catch (const std::exception &) {
        return Money(2000000);
    }
}

// The ListOrder of a new sub-category of the parent: halfway between the
// parent's last child (or the parent itself) and the next category, or one
// million after it when nothing follows. Measuring from the last child, not
// from the parent, keeps every new child after its elder siblings instead of
// on the same value as the first of them.
Money SubListOrder(TGlobalObject &global, int parentId)
{
    const Money h = OrderValue(global, QStringLiteral("Select Max(ListOrder)  from InexCateGory WHERE CategoryID=:ParentID"),
                               QVariantList{parentId});
    const Money l = OrderValue(global, QStringLiteral("Select Max(ListOrder)  from InexCateGory WHERE ParentID=:ParentID"),
                               QVariantList{parentId});
    // A parent without children has no maximum, so its own value is the base. A highest child
    // value of exactly zero would be taken for the same case.
    const Money base = l.IsZero() ? h : l;
    const Money m = OrderValue(global, QStringLiteral("Select Min(ListOrder)  from InexCateGory WHERE ListOrder>:ListOrder"),
                               QVariantList{ToVariant(base)});
    // With the parent at 2000000 and the next category at 4000000, the first child gets 3000000,
    // the second 3500000 and the third 3750000: the room left halves with each child. If nothing
    // follows a parent at 4000000, its first child gets 5000000.
    if (!m.IsZero())
        return (base + m).DivInt(2);
    return base + Money(1000000);
}

// The registered function lives in a function-local static, built on first use. Code that
// registers during static initialisation of another unit therefore finds it ready, whatever the
// order in which units are initialised.
TInexTranDeleter &TranDeleter()
{
    static TInexTranDeleter deleter;
    return deleter;
}

// Held like the transaction deleter; while it is empty, DeleteCategory skips the planning step and
// relies on its own statements alone.
TInexPlanCleaner &PlanCleaner()
{
    static TInexPlanCleaner cleaner;
    return cleaner;
}

// Holds two separate functions, Merged and Moved. Either may be empty, so each is tested before it
// is called.
TInexBudgetFollower &BudgetFollower()
{
    static TInexBudgetFollower follower;
    return follower;
}

// The budgets take the source's amounts over where a follower is registered;
// else its rows go with it.
void FollowMerge(TGlobalObject &global, int sourceId, int targetId)
{
    if (BudgetFollower().Merged)
        BudgetFollower().Merged(global, sourceId, targetId);
    else
        global.ExecSql(QStringLiteral("DELETE FROM BudgetItem WHERE CategoryID=:AID"), QVariantList{sourceId});
}

// Stamps UpdateTime along with the order, so every row that MoveItem renumbers, children included,
// counts as changed.
void WriteListOrder(TGlobalObject &global, int categoryId, Money listOrder)
{
    global.ExecSql(QStringLiteral("Update InexCategory set ListOrder=:ListOrder,UpdateTime=:UpdateTime where CateGoryID=:CateGoryID"),
                  QVariantList{ToVariant(listOrder), ToVariant(TDateTime::Now()), categoryId});
}

// The category row and the rows that hang on it.
void DeleteCategoryRows(TGlobalObject &global, int id)
{
    // These rows go even when DeleteCategory was given a replacement. Whatever should pass to the
    // replacement must be pointed at it before this runs.
    global.ExecSql(QStringLiteral("delete from  InexCategory where  CategoryID=:id"), QVariantList{id});
    // A planned monthly amount of the category goes with it; the family
    // plan's living expense then needs rebuilding.
    if (NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM CFPLiveExpense WHERE CategoryID=:cid"),
                                     QVariantList{id}))
        > 0) {
        // The rebuild mark is set only when a planned amount really existed, so deleting any other
        // category leaves the family plan as it is.
        global.ExecSql(QStringLiteral("delete from  CFPLiveExpense where CategoryID=:cid"), QVariantList{id});
        global.ExecSql(QStringLiteral("Update CFPParam SET ParamValue=1 WHERE ParamName=:ParamName"),
                       QVariantList{QStringLiteral("LIVEEXPENSE")});
    }
    global.ExecSql(QStringLiteral("delete from  InexFixFastItem where FastCategoryID=:cid"), QVariantList{id});
    global.ExecSql(QStringLiteral("delete from  SyncNetRule where RuleType=1 AND RuleDest=:id"), QVariantList{id});
}

} // namespace

// --- TInexCategoryItem ---------------------------------------------------------------

TInexCategoryItem::TInexCategoryItem()
    : FCashType(QStringLiteral("日常活动")),
      FGuidID(TVtCode::NewGUID()),
      FCreateTime(TDateTime::Now()),
      FUpdateTime(FCreateTime)
{
}

// Copies the GUID and both timestamps too, replacing those the constructor generated, so the copy
// carries the source's identity. The ID and the name are not among the fields copied here. A
// source of another type skips the block and goes to the base class alone.
void TInexCategoryItem::Assign(const TPersistent &source)
{
    if (const auto *c = dynamic_cast<const TInexCategoryItem *>(&source)) {
        FParentID = c->FParentID;
        FInexUsage = c->FInexUsage;
        FCateGoryType = c->FCateGoryType;
        FGroupName = c->FGroupName;
        FOrdinary = c->FOrdinary;
        FLevy = c->FLevy;
        FHintLevy = c->FHintLevy;
        FTaxItem = c->FTaxItem;
        FPeriod = c->FPeriod;
        FHintPeriod = c->FHintPeriod;
        FNecessary = c->FNecessary;
        FHide = c->FHide;
        FListOrder = c->FListOrder;
        FUseCount = c->FUseCount;
        FInexAttr = c->FInexAttr;
        FUserdecide = c->FUserdecide;
        FCashType = c->FCashType;
        FComment = c->FComment;
        FFastCode = c->FFastCode;
        FGuidID = c->FGuidID;
        FCreateTime = c->FCreateTime;
        FUpdateTime = c->FUpdateTime;
    }
    TVtCollectionItem::Assign(source);
}

// An item in a category list works on that list's book. One without a list, for which the cast
// yields null, falls back to the process-wide global object.
TGlobalObject &TInexCategoryItem::Global() const
{
    if (const auto *list = dynamic_cast<const TInexCategory *>(FVtCollection))
        return list->Global();
    return VtRequireGlobal(VtGlobalObject());
}

// Type 0 draws its number from the TINCOME sequence and any other type from TEXPENSE.
// FCateGoryType must therefore be set before Add is called.
int TInexCategoryItem::NextID()
{
    return Global().Code().GetNextID(FCateGoryType == 0 ? QStringLiteral("TINCOME") : QStringLiteral("TEXPENSE"));
}

// Inserts the row, then places the loaded item to match. The new ID and order are gathered in
// locals and copied into the item only after the transaction step returns, so an insert that
// throws leaves the item with its former values.
void TInexCategoryItem::Add()
{
    TGlobalObject &global = Global();
    const int low = global.Code().SC_InExLow();
    const bool sub = FParentID >= low;
    int newId = 0;
    Money listOrder;
    VtInTrans(global, kUnit, QStringLiteral("TInexCategoryItem.Add"), [&] {
        listOrder = sub ? SubListOrder(global, FParentID) : TopListOrder(global);
        newId = NextID();
        // The values come as a plain list without names, so they must stand in exactly the order
        // of the placeholders. A new column has to be added at the same position in the column
        // list, the placeholders and the values.
        global.ExecSql(
            QStringLiteral("insert into InexCateGory (CateGoryID,ParentID,CategoryName,InexUsage,CateGoryType,Necessary"
                           ",GroupName,Ordinary,Levy,HintLevy,TaxItem,Period,HintPeriod,Hide,ListOrder,UseCount,InexAttr,Userdecide,CashType,Comment,FastCode,GuidID,CreateTime,UpdateTime)"
                           " values (:CateGoryID,:ParentID,:CategoryName,:InexUsage,:CateGoryType,:Necessary"
                           ",:GroupName,:Ordinary,:Levy,:HintLevy,:TaxItem,:Period,:HintPeriod,:Hide,:ListOrder,:UseCount,:InexAttr,:Userdecide,:CashType,:Comment,:FastCode,:GuidID,:CreateTime,:UpdateTime)"),
            QVariantList{newId,       FParentID,  FName,      FInexUsage,  FCateGoryType, FNecessary,
                         FGroupName,  FOrdinary,  FLevy,      FHintLevy,   FTaxItem,      FPeriod,
                         FHintPeriod, FHide,      ToVariant(listOrder), FUseCount, FInexAttr,   FUserdecide,
                         FCashType,   FComment,   FFastCode,  FGuidID,     ToVariant(FCreateTime), ToVariant(FUpdateTime)});
    });
    FID = newId;
    FListOrder = listOrder;

    // A new sub-category joins the end of its parent's block: before the
    // first top-level category after the parent, or at the end of the list.
    if (sub && FVtCollection) {
        // Take A, a1, B and a new child of A at index 3. The scan starts after A and stops at B,
        // index 2, so the item moves from 3 to 2 and the list reads A, a1, new, B.
        const int parent = FVtCollection->FindIndex(FParentID);
        const int self = Index();
        if (parent >= 0 && self >= 0) {
            int target = -1;
            for (int i = parent + 1; i < FVtCollection->Count() && target < 0; ++i)
                if (i != self && static_cast<TInexCategoryItem *>(FVtCollection->Items(i))->ParentID() < low)
                    target = i;
            // With no later top-level category the block is the last one and the item goes to the
            // end. If the target lies behind the item, taking the item out shifts the target down
            // by one: from index 1, a target of 3 becomes 2.
            if (target < 0)
                target = FVtCollection->Count() - 1;
            else if (target > self)
                --target;
            if (target != self)
                FVtCollection->Move(self, target);
        }
    }
    TVtCollectionItem::Add();
}

// Compares the item with its stored row to see whether it changes parent, level or type, and gives
// it a new ListOrder only then or when it has none. The loaded order is set after the transaction
// step, so a failure leaves it unchanged.
void TInexCategoryItem::Update()
{
    TGlobalObject &global = Global();
    const int low = global.Code().SC_InExLow();
    Money listOrder = FListOrder;
    VtInTrans(global, kUnit, QStringLiteral("TInexCategory.Update"), [&] {
        // The old parent and type must be read before the row is overwritten below, as they are
        // the only record of where the category stood.
        auto q = global.OpenSql(QStringLiteral("SELECT ParentID,CategoryType FROM InexCategory WHERE CategoryID=:CategoryID"),
                                QVariantList{FID});
        q->First();
        const int storedParent = NullToInt(q->Value(QStringLiteral("ParentID")));
        const int storedType = NullToInt(q->Value(QStringLiteral("CategoryType")));
        global.CloseSql(q);

        // A sub-category arriving under a new parent goes behind that parent's last child. One
        // that becomes top-level goes behind the whole table, since its old value lies inside the
        // former parent's block. An edit that touches neither parent nor type keeps a positive
        // order.
        const bool wasSub = storedParent >= low;
        const bool isSub = FParentID >= low;
        if (isSub && (!wasSub || storedParent != FParentID))
            listOrder = SubListOrder(global, FParentID);
        else if (storedType != FCateGoryType || (wasSub && !isSub) || listOrder <= Money())
            listOrder = TopListOrder(global);
        WriteListOrder(global, FID, listOrder);

        global.ExecSql(
            QStringLiteral("Update InexCategory set ParentID=:ParentID,CateGoryName=:CateGoryName,InexUsage=:InexUsage,CateGoryType=:CateGoryType,Necessary=:Necessary"
                           ",GroupName=:GroupName,Ordinary=:Ordinary,Levy=:Levy,HintLevy=:HintLevy,TaxItem=:TaxItem,Period=:Period,HintPeriod=:HintPeriod"
                           ",Hide=:Hide,ListOrder=:ListOrder,UseCount=:UseCount,InexAttr=:InexAttr,Userdecide=:Userdecide,CashType=:CashType,Comment=:Comment,FastCode=:FastCode"
                           ",GuidID=:GuidID,CreateTime=:CreateTime,UpdateTime=:UpdateTime"
                           " WHERE CategoryID=:CategoryID"),
            QVariantList{FParentID,  FName,     FInexUsage,  FCateGoryType, FNecessary,     FGroupName,
                         FOrdinary,  FLevy,     FHintLevy,   FTaxItem,      FPeriod,        FHintPeriod,
                         FHide,      ToVariant(listOrder), FUseCount, FInexAttr,  FUserdecide,    FCashType,
                         FComment,   FFastCode, FGuidID,     ToVariant(FCreateTime), ToVariant(FUpdateTime), FID});
        // A parent carries its children's budget: the rows follow the move.
        const int oldParent = wasSub ? storedParent : 0;
        // Top-level is reported as 0 on both sides, so a change between two parent values below
        // SC_InExLow is no move. The follower runs inside the transaction and after the row is
        // written, so it already finds the new parent in the table.
        const int newParent = isSub ? FParentID : 0;
        if (oldParent != newParent && BudgetFollower().Moved)
            BudgetFollower().Moved(global, FID, oldParent, newParent);
    });
    FListOrder = listOrder;
    TVtCollectionItem::Update();
}

// Removes the rows without asking about children or transactions; those checks are made in
// DeleteCategory. The base step follows only if the rows could be deleted.
void TInexCategoryItem::Delete()
{
    TGlobalObject &global = Global();
    VtInTrans(global, kUnit, QStringLiteral("TInexCategoryItem.Delete"), [&] {
        DeleteCategoryRows(global, FID);
    });
    TVtCollectionItem::Delete();
}

// Asks the table and not the loaded list, so children that were not loaded count as well.
bool TInexCategoryItem::HasChild()
{
    return NullToInt(Global().SqlOneValue(QStringLiteral("SELECT Count(CategoryID) FROM InexCategory WHERE ParentID=:AID"),
                                       QVariantList{FID}))
           > 0;
}

// Adds up the month's lines of the category and its direct children, each multiplied by its
// currency's price.
Money TInexCategoryItem::MonthSum(const TDateTime &month)
{
    const TDateTime from = TVtDateTime::StartOfTheMonth(month);
    // The whole last day: lines dated on it at any time of day count.
    const TDateTime to = TVtDateTime::EndOfTheMonth(month);
    // The ID is passed twice because AID and BID are separate placeholders, each filled by its own
    // entry of the list.
    const Money sum = NullToCurr(Global().SqlOneValue(
        QStringLiteral("SELECT SUM((a.Credit-a.Debit)*b.price) FROM Tranbill a,ObjeCurrency b,InexCategory c"
                       " WHERE a.Currid=b.ObjeID AND a.AcctID=c.CategoryID "
                       " AND (c.CategoryID=:AID  OR  c.ParentID=:BID)"
                       " AND a.TranDate>=:FromDate AND a.TranDate<=:ToDate"),
        QVariantList{FID, FID, ToVariant(from), ToVariant(to)}));
    // Only the size of the sum is returned. Debits of 300 and a refund credited with 50 give -250,
    // reported as 250, so the result does not show on which side the balance lies.
    return sum < Money() ? -sum : sum;
}

// --- TInexCategory -------------------------------------------------------------------

TInexCategory::TInexCategory(TGlobalObject *global) : FGlobal(global) {}

TGlobalObject &TInexCategory::Global() const
{
    return VtRequireGlobal(FGlobal ? FGlobal : VtGlobalObject());
}

// Rebuilds the list from the table, so item pointers taken before the call must not be used after
// it.
void TInexCategory::LoadFromDB()
{
    Clear();
    TGlobalObject &global = Global();
    // The order by InexAttr, type and ListOrder is the one Sort uses; both must change together.
    // It also puts children right behind their parent, as MoveItem expects.
    auto q = global.OpenSql(
        QStringLiteral("Select CateGoryID,ParentID,CateGoryName,InexUsage,CateGoryType,GroupName"
                       ",Ordinary,Levy,HintLevy,TaxItem,Period,HintPeriod,Necessary,Hide,ListOrder,UseCount,InexAttr,CashType,Comment,FastCode,GuidID,CreateTime,UpdateTime"
                       " from InexCategory where CategoryID>1 ORDER BY InexAttr,CateGoryType,ListOrder"));
    for (q->First(); !q->Eof(); q->Next()) {
        // This only creates the object in the list. The item's own Add, which inserts a row, must
        // not be called here, since the row already exists.
        auto *item = TVtCollection::Add<TInexCategoryItem>();
        item->SetID(NullToInt(q->Value(QStringLiteral("CateGoryID"))));
        item->SetName(NullToStr(q->Value(QStringLiteral("CateGoryName"))));
        item->SetParentID(NullToInt(q->Value(QStringLiteral("ParentID"))));
        item->SetInexUsage(NullToInt(q->Value(QStringLiteral("InexUsage"))));
        item->SetCateGoryType(NullToInt(q->Value(QStringLiteral("CateGoryType"))));
        item->SetGroupName(NullToStr(q->Value(QStringLiteral("GroupName"))));
        item->SetOrdinary(NullToBool(q->Value(QStringLiteral("Ordinary"))));
        item->SetLevy(NullToBool(q->Value(QStringLiteral("Levy"))));
        item->SetHintLevy(NullToBool(q->Value(QStringLiteral("HintLevy"))));
        item->SetTaxItem(NullToStr(q->Value(QStringLiteral("TaxItem"))));
        item->SetPeriod(NullToBool(q->Value(QStringLiteral("Period"))));
        item->SetHintPeriod(NullToBool(q->Value(QStringLiteral("HintPeriod"))));
        item->SetNecessary(NullToBool(q->Value(QStringLiteral("Necessary"))));
        item->SetHide(NullToBool(q->Value(QStringLiteral("Hide"))));
        item->SetListOrder(NullToCurr(q->Value(QStringLiteral("ListOrder"))));
        item->SetUseCount(NullToInt(q->Value(QStringLiteral("UseCount"))));
        item->SetInexAttr(NullToInt(q->Value(QStringLiteral("InexAttr"))));
        item->SetCashType(NullToStr(q->Value(QStringLiteral("CashType"))));
        item->SetComment(NullToStr(q->Value(QStringLiteral("Comment"))));
        item->SetFastCode(NullToStr(q->Value(QStringLiteral("FastCode"))));
        item->SetGuidID(NullToStr(q->Value(QStringLiteral("GuidID"))));
        item->SetCreateTime(NullToDateTime(q->Value(QStringLiteral("CreateTime"))));
        item->SetUpdateTime(NullToDateTime(q->Value(QStringLiteral("UpdateTime"))));
    }
    global.CloseSql(q);
}

// Repeats the order of the load query on the loaded values, so ListOrder in the items must be up
// to date. The sort is stable: items equal in all three keys keep their relative places.
void TInexCategory::Sort()
{
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto &a, const auto &b) {
        const auto *x = static_cast<const TInexCategoryItem *>(a.get());
        const auto *y = static_cast<const TInexCategoryItem *>(b.get());
        if (x->InexAttr() != y->InexAttr())
            return x->InexAttr() < y->InexAttr();
        if (x->CateGoryType() != y->CateGoryType())
            return x->CateGoryType() < y->CateGoryType();
        return x->ListOrder() < y->ListOrder();
    });
}

// IDs below SC_InExLow are refused even if the list holds an item with that ID.
bool TInexCategory::ExistCate(int categoryId) const
{
    return categoryId >= Global().Code().SC_InExLow() && FindItemID(categoryId) != nullptr;
}

// Returns the first match in list order or null. The name must match exactly, spaces and case
// included; GetIDByName trims its argument first, while FastNewItem and HasItemByName pass it on
// unchanged.
TInexCategoryItem *TInexCategory::FindItemByNameType(const QString &name, int type) const
{
    for (int i = 0; i < Count(); ++i) {
        TInexCategoryItem *item = Items(i);
        if (item->Name() == name && item->CateGoryType() == type)
            return item;
    }
    return nullptr;
}

// Returns the existing category if name and type are already in the list, so repeated calls make
// no duplicates. Otherwise it creates one and stores it at once.
TInexCategoryItem *TInexCategory::FastNewItem(const QString &name, int type)
{
    if (TInexCategoryItem *found = FindItemByNameType(name, type))
        return found;
    auto *item = TVtCollection::Add<TInexCategoryItem>();
    item->SetName(name);
    item->SetCateGoryType(type);
    try {
        item->Add();
    } catch (...) {
        // The item was put in the list before its row was written, so a failed Add must take it
        // out again, or the list would show a category the table lacks. The index is looked up now
        // because Add can move the item.
        const int index = item->Index();
        if (index >= 0)
            Delete(index);
        throw;
    }
    return item;
}

bool TInexCategory::HasItemByName(const QString &name, int type) const
{
    return FindItemByNameType(name, type) != nullptr;
}

bool TInexCategory::HasItemByGuid(const QString &guidId) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->GuidID() == guidId)
            return true;
    return false;
}

// Returns 0 when nothing matches, so callers must test for 0 before using the ID.
int TInexCategory::GetIDByName(const QString &name, int type) const
{
    const TInexCategoryItem *item = FindItemByNameType(VtTrim(name), type);
    return item ? item->ID() : 0;
}

// Trims the wanted GUID, which HasItemByGuid does not, so the two can differ for text with spaces
// around it.
int TInexCategory::GetIDByGuid(const QString &guidId) const
{
    const QString wanted = VtTrim(guidId);
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->GuidID() == wanted)
            return Items(i)->ID();
    return 0;
}

int TInexCategory::GetItemCount(int type) const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->CateGoryType() == type)
            ++count;
    return count;
}

// An unknown ID also yields 0, which is a valid type as well. Callers that need to tell them apart
// should ask ExistCate first.
int TInexCategory::GetCategoryType(int categoryId) const
{
    const auto *item = static_cast<const TInexCategoryItem *>(FindItemID(categoryId));
    return item ? item->CateGoryType() : 0;
}

// Swaps a category with its neighbour, a top-level one together with its children. Returns the
// sizes of the moved block and of its partner's block, or 0 and 0 when there is no partner.
// Example: A, a1, a2, B, b1 with B moved up becomes B, b1, A, a1, a2 and returns 2 and 3.
TMovedCount TInexCategory::MoveItem(int objectId, bool upOrient)
{
    TMovedCount result{0, 0};
    const int self = FindIndex(objectId);
    if (self < 0)
        return result;
    TGlobalObject &global = Global();
    const int low = global.Code().SC_InExLow();
    TInexCategoryItem *e = Items(self);
    const bool top = e->ParentID() < low;
    auto isTop = [&](int i) { return Items(i)->ParentID() < low; };

    int partner = -1;
    if (upOrient && self > 0) {
        // A top-level category skips over the children in between to the nearest category of its
        // own level.
        if (top) {
            for (int i = self - 1; i >= 0 && partner < 0; --i)
                if (isTop(i))
                    partner = i;
        } else if (!isTop(self - 1) && Items(self - 1)->ID() != e->ParentID()) {
            // A sub-category only trades places with the item directly before it. If that is its
            // parent or another top-level category, it is already the first of its block and
            // stays.
            partner = self - 1;
        }
    } else if (!upOrient && self < Count() - 1) {
        if (top) {
            for (int i = self + 1; i < Count() && partner < 0; ++i)
                if (isTop(i))
                    partner = i;
        } else if (!isTop(self + 1)) {
            // Here a top-level item right behind means the end of the block, so the last child
            // cannot slip into the next parent's block.
            partner = self + 1;
        }
    }
    if (partner < 0)
        return result;
    TInexCategoryItem *p = Items(partner);
    // Type ranks above ListOrder in the sort, so exchanging orders across types would not make the
    // two change places on the next load.
    if (p->CateGoryType() != e->CateGoryType())
        return result;

    // The children of a top-level category are the items right after it.
    auto childCount = [&](int index) {
        // Counting stops at the first item with another parent, so a child standing elsewhere in
        // the list would not travel with its block.
        int n = 0;
        const int id = Items(index)->ID();
        while (index + 1 + n < Count() && Items(index + 1 + n)->ParentID() == id)
            ++n;
        return n;
    };
    const int c = top ? childCount(self) : 0;
    const int d = top ? childCount(partner) : 0;

    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        // Must stand after BeginTrans, because it does nothing outside a transaction, and before
        // the first SetListOrder, because it records the orders as they are now.
        RestoreOrderOnRollback();
        const Money eOrder = e->ListOrder();
        const Money pOrder = p->ListOrder();
        WriteListOrder(global, e->ID(), pOrder);
        WriteListOrder(global, p->ID(), eOrder);
        e->SetListOrder(pOrder);
        p->SetListOrder(eOrder);
        auto renumber = [&](int index, int count) {
            // The children are numbered directly behind their parent's new value. If B takes
            // 2000000 from A, b1 gets 2000001, while A at 4000000 gives a1 4000001 and a2 4000002.
            // With their old values they would sort under the wrong parent. The indexes still
            // refer to the old layout, so this has to finish before the items are rearranged.
            const Money base = Items(index)->ListOrder();
            for (int k = 0; k < count; ++k) {
                TInexCategoryItem *child = Items(index + 1 + k);
                const Money order = base + Money(1 + k);
                WriteListOrder(global, child->ID(), order);
                child->SetListOrder(order);
            }
        };
        renumber(self, c);
        renumber(partner, d);
        global.CommitTrans(ticket);
    } catch (const std::exception &ex) {
        global.RollBackTrans(ticket, ex, kUnit, QStringLiteral("TInexCategory.MoveItem"));
    }

    // Move the two blocks: the earlier block and the later one change places;
    // whatever lies between them stays between them.
    const int first = std::min(self, partner);
    const int second = std::max(self, partner);
    const int firstLen = 1 + (first == self ? c : d);
    const int secondLen = 1 + (second == self ? c : d);
    // The items are owned by unique pointers, so they are moved and not copied. Each index must be
    // taken exactly once: one left out would be destroyed when the new vector replaces FItems.
    std::vector<std::unique_ptr<TVtCollectionItem>> reordered;
    reordered.reserve(FItems.size());
    auto take = [&](int from, int len) {
        for (int i = from; i < from + len; ++i)
            reordered.push_back(std::move(FItems[size_t(i)]));
    };
    // The five runs are the head, the later block, what lies between, the earlier block and the
    // tail. For B moved up in A, a1, a2, B, b1 they have the lengths 0, 2, 0, 3 and 0, together
    // all five items.
    take(0, first);
    take(second, secondLen);
    take(first + firstLen, second - (first + firstLen));
    take(first, firstLen);
    take(second + secondLen, Count() - (second + secondLen));
    FItems = std::move(reordered);

    result = {c + 1, d + 1};
    return result;
}

// Records each item's order and place and registers a hook that puts them back if the transaction
// fails. The hook is also needed after MoveItem has returned, because an outer transaction can
// still roll back.
void TInexCategory::RestoreOrderOnRollback()
{
    TGlobalObject &global = Global();
    if (!global.InTrans())
        return;
    struct TPlace
    {
        TInexCategoryItem *Item;
        std::weak_ptr<const void> Life;
        Money Order;
    };
    // The raw pointer alone could outlive its item. The weak token beside it lets the hook find
    // out whether the item still exists before touching it.
    std::vector<TPlace> places;
    places.reserve(FItems.size());
    for (int i = 0; i < Count(); ++i)
        places.push_back({Items(i), Items(i)->LifeToken(), Items(i)->ListOrder()});
    global.OnTransEnd([this, places = std::move(places)](bool committed) {
        if (committed)
            return;
        // All tokens are tested before anything is changed, so the restore is not left half done
        // when one item has gone.
        for (const TPlace &p : places)
            if (p.Life.expired())
                return; // the list changed under the transaction; it reloads
        for (const TPlace &p : places)
            p.Item->SetListOrder(p.Order);
        // Items added since then make the sizes differ. The old orders are back by now, but the
        // places are left alone, as the record has none for the newcomers.
        if (places.size() != FItems.size())
            return;
        // The items back in the places they had, when the list still holds
        // exactly them.
        QHash<const TVtCollectionItem *, size_t> now;
        // Equal sizes and every recorded item found mean the list holds the same set. Only then
        // can the pointers be moved out of FItems without losing one.
        for (size_t i = 0; i < FItems.size(); ++i)
            now.insert(FItems[i].get(), i);
        for (const TPlace &p : places)
            if (!now.contains(p.Item))
                return;
        std::vector<std::unique_ptr<TVtCollectionItem>> reordered;
        reordered.reserve(FItems.size());
        for (const TPlace &p : places)
            reordered.push_back(std::move(FItems[now.value(p.Item)]));
        FItems = std::move(reordered);
    });
}

// Reverses one flag of a category and gives its sub-categories the same value. Returns the number
// of rows concerned, or 0 if the category is not loaded. The column name is joined into the
// statement text, so it must be a fixed name, and it must be the flag that hide selects: Hide for
// true, Ordinary for false.
int TInexCategory::FlipFlag(int objeId, const QString &column, bool hide)
{
    auto *item = static_cast<TInexCategoryItem *>(FindItemID(objeId));
    if (!item)
        return 0;
    TGlobalObject &global = Global();
    // The new value comes from the category alone, and children are set to it, not reversed one by
    // one. A visible parent with one hidden child becomes hidden together with all its children,
    // and the next call shows them all.
    const bool value = hide ? !item->Hide() : !item->Ordinary();
    global.ExecSql(QStringLiteral("UPDATE InexCategory SET ") + column + QStringLiteral("=:") + column
                       + QStringLiteral(",UpdateTime=:UpdateTime WHERE CategoryID=:CategoryID or ParentID=:ParentID"),
                   QVariantList{value, ToVariant(TDateTime::Now()), objeId, objeId});
    // The loaded category and its loaded sub-categories follow the table,
    // so pickers drop them at once and a later edit of one never writes the
    // old flag back; a rollback gives them their flags again.
    for (int i = 0; i < Count(); ++i) {
        auto *each = static_cast<TInexCategoryItem *>(Items(i));
        if (each != item && each->ParentID() != objeId)
            continue;
        const bool old = hide ? each->Hide() : each->Ordinary();
        if (global.InTrans()) {
            // Each item gets its own hook with its own former value, since the children may have
            // differed from the parent. The life token guards against an item that was removed
            // before the transaction ended.
            global.OnTransEnd([each, old, hide, life = each->LifeToken()](bool committed) {
                if (committed || life.expired())
                    return;
                if (hide)
                    each->SetHide(old);
                else
                    each->SetOrdinary(old);
            });
        }
        if (hide)
            each->SetHide(value);
        else
            each->SetOrdinary(value);
    }
    // Counted in the table, so sub-categories that are not loaded are included.
    return NullToInt(global.SqlOneValue(
        QStringLiteral("SELECT count(CategoryID) FROM InexCategory WHERE CategoryID=:CategoryID or ParentID=:ParentID"),
        QVariantList{objeId, objeId}));
}

int TInexCategory::HideCategory(int objeId)
{
    return FlipFlag(objeId, QStringLiteral("Hide"), true);
}

int TInexCategory::OrdinaryCategory(int objeId)
{
    return FlipFlag(objeId, QStringLiteral("Ordinary"), false);
}

// The comment is written only when a row is found; otherwise the caller's string keeps its
// content.
bool TInexCategory::IsSystemCategory(int objectId, QString &comment)
{
    TGlobalObject &global = Global();
    auto q = global.OpenSql(QStringLiteral("SELECT * FROM InexSystemCategory WHERE CategoryID=:AID"), QVariantList{objectId});
    const bool found = !q->IsEmpty();
    if (found) {
        q->First();
        comment = NullToStr(q->Value(QStringLiteral("Comment")));
    }
    global.CloseSql(q);
    return found;
}

// Stops at the first table with a reference. TranBill names the category in AcctID, not in
// CategoryID as the others do.
bool TInexCategory::HasBeenUsed(int objectId)
{
    static const char *const statements[] = {
        "SELECT Count(*) FROM BudgetItem WHERE CategoryID=:AID",
        "SELECT Count(*) FROM InexSystemCategory WHERE CategoryID=:AID",
        "SELECT Count(*) FROM PlanRecord WHERE CategoryID=:AID",
        "SELECT Count(*) FROM TranDetail WHERE CategoryID=:AID",
        "SELECT Count(*) FROM TranBill WHERE AcctID=:AID",
    };
    TGlobalObject &global = Global();
    for (const char *sql : statements)
        if (NullToInt(global.SqlOneValue(QString::fromLatin1(sql), QVariantList{objectId})) > 0)
            return true;
    return false;
}

namespace {
// Adds the rows of two tables, so one transaction may count more than once. The callers only test
// whether the sum is above zero.
int TransactionRows(TGlobalObject &global, int categoryId)
{
    return NullToInt(global.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranDetail WHERE CategoryID=:AID"),
                                        QVariantList{categoryId}))
           + NullToInt(global.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranBill WHERE AcctID=:AID"),
                                          QVariantList{categoryId}));
}

const QString kHasChildren = QStringLiteral("该收支分类下还有子分类，请先删除或移走它的子分类");
const QString kHasTransactions =
    QStringLiteral("该收支分类已有交易记录，不能直接删除。请选择一个收支分类来替换它。");
} // namespace

// Removes a category, either handing its references to a replacement or dropping them. The
// refusals that need no change come before the transaction is opened; all later steps share one
// transaction, so a failure undoes them in the book together.
bool TInexCategory::DeleteCategory(int objectId, int replaceId)
{
    TGlobalObject &global = Global();
    const TVtCode &code = global.Code();
    if (replaceId == objectId)
        throw EVtError(QStringLiteral("不能用收支分类自身替换它"));
    // Sub-categories would be left under a parent that no longer exists,
    // their transactions with them.
    if (NullToInt(global.SqlOneValue(QStringLiteral("SELECT count(*) FROM InexCategory WHERE ParentID=:AID"),
                                     QVariantList{objectId}))
        > 0)
        throw EVtError(kHasChildren);
    // Both limits are included. A replaceId outside the range, such as 0, means deletion without a
    // replacement, not an error.
    const bool replace = replaceId >= code.SC_InExLow() && replaceId <= code.SC_InExTop();
    // Transactions are never cut out by bare statements: account balances
    // and split transactions would be left inconsistent. They go through
    // their own classes, which the ledger provides.
    if (!replace && !TranDeleter() && TransactionRows(global, objectId) > 0)
        throw EVtError(kHasTransactions);

    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        // The plans and thresholds first, in the book and in the loaded
        // lists: no posting below may check a threshold of a category that
        // is going, and no loaded plan may keep naming it.
        if (PlanCleaner())
            PlanCleaner()(global, objectId, replace ? replaceId : 0);
        // With a replacement, references are redirected. For thresholds one per kind survives: if
        // the old category has AlertType 1 and 2 and the replacement has 1, type 2 moves over and
        // the old type 1 is deleted further down.
        if (replace) {
            FollowMerge(global, objectId, replaceId);
            global.ExecSql(QStringLiteral("UPDATE PlanRecord SET CategoryID=:AID WHERE CategoryID=:BID"),
                           QVariantList{replaceId, objectId});
            global.ExecSql(QStringLiteral("UPDATE TranDetail SET CategoryID=:AID WHERE CategoryID=:BID"),
                           QVariantList{replaceId, objectId});
            global.ExecSql(QStringLiteral("UPDATE InexSystemCategory SET CategoryID=:AID WHERE CategoryID=:BID"),
                           QVariantList{replaceId, objectId});
            global.ExecSql(QStringLiteral("UPDATE TranBill SET AcctID=:AID WHERE AcctID=:BID"),
                           QVariantList{replaceId, objectId});
            // The apportioned shares and card instalments name the category
            // too; left behind they would name a deleted one.
            global.ExecSql(QStringLiteral("UPDATE TranCost SET AcctID=:AID WHERE AcctID=:BID"),
                           QVariantList{replaceId, objectId});
            // Must come before the category's own rows are removed, as DeleteCategoryRows deletes
            // every rule of this type that still points to the old ID.
            global.ExecSql(QStringLiteral("UPDATE SyncNetRule SET RuleDest=:RID where RuleType=1 AND RuleDest=:id"),
                           QVariantList{replaceId, objectId});
            // Template rows and the finance index follow the replacement (an
            // index that has it already keeps one row).
            global.ExecSql(QStringLiteral("UPDATE TemplateDetail SET CategoryID=:AID WHERE CategoryID=:BID"),
                           QVariantList{replaceId, objectId});
            global.ExecSql(QStringLiteral("UPDATE RptFinanceIndex SET ObjeID=:AID WHERE ObjeID=:BID AND IndexID NOT IN"
                                          " (SELECT IndexID FROM RptFinanceIndex WHERE ObjeID=:CID)"),
                           QVariantList{replaceId, objectId, replaceId});
            // Thresholds the planning layer does not hold (none registered):
            // moved where the replacement has none of the kind, else deleted.
            global.ExecSql(QStringLiteral("UPDATE AlertSetItem SET ObjectID=:AID WHERE ObjectID=:BID AND AlertType NOT IN"
                                          " (SELECT AlertType FROM AlertSetItem WHERE ObjectID=:CID)"),
                           QVariantList{replaceId, objectId, replaceId});
        } else {
            if (TransactionRows(global, objectId) > 0) {
                // Rows can only be present here if a deleter is registered, since the check before
                // the transaction refuses the other case. They are counted again afterwards, and
                // any that remain raise an error, so the category is not removed from under them.
                TranDeleter()(global, objectId);
                if (TransactionRows(global, objectId) > 0)
                    throw EVtError(kHasTransactions);
            }
            global.ExecSql(QStringLiteral("DELETE FROM BudgetItem WHERE CategoryID=:AID"), QVariantList{objectId});
            // A plan whose template names the category goes whole: its list
            // row, its accounts, and the link of what it entered.
            const QString plans = QStringLiteral(" WHERE PlanID IN (SELECT PlanID FROM PlanRecord WHERE CategoryID=:AID)");
            global.ExecSql(QStringLiteral("DELETE FROM PlanList") + plans, QVariantList{objectId});
            global.ExecSql(QStringLiteral("DELETE FROM PlanRecordCash") + plans, QVariantList{objectId});
            global.ExecSql(QStringLiteral("UPDATE TranRecord SET PlanID=0") + plans, QVariantList{objectId});
            // PlanRecord must be emptied last: the three statements above find their plans through
            // its rows and would match nothing once these are gone.
            global.ExecSql(QStringLiteral("DELETE FROM PlanRecord WHERE CategoryID=:AID"), QVariantList{objectId});
            global.ExecSql(QStringLiteral("delete from  SyncNetRule where RuleType=1 AND RuleDest=:id"),
                           QVariantList{objectId});
            global.ExecSql(QStringLiteral("UPDATE TemplateDetail SET CategoryID=0 WHERE CategoryID=:AID"),
                           QVariantList{objectId});
            global.ExecSql(QStringLiteral("DELETE FROM RptFinanceIndex WHERE ObjeID=:AID"), QVariantList{objectId});
        }
        // Whatever threshold is left names the category alone.
        global.ExecSql(QStringLiteral("DELETE FROM AlertSetItem WHERE ObjectID=:AID"), QVariantList{objectId});
        // A loaded category is deleted through its item, so the base class step runs too; one that
        // is not loaded has only its rows removed. The item is not used after this call.
        if (auto *item = static_cast<TInexCategoryItem *>(FindItemID(objectId)))
            item->Delete();
        else
            DeleteCategoryRows(global, objectId);
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, kUnit, QStringLiteral("TInexCategory.DeleteCategory"));
    }
    return true;
}

// Redirects the references but leaves the source category's own row in place, so removing it is a
// separate step. Unlike DeleteCategory, it does not read an ID outside the range as "none":
// replaceId is written as given and must name an existing category.
bool TInexCategory::MergeCategory(int objectId, int replaceId)
{
    if (replaceId == objectId)
        throw EVtError(QStringLiteral("不能将收支分类合并到它自身"));
    TGlobalObject &global = Global();
    VtInTrans(global, kUnit, QStringLiteral("TInexCategory.MergeCategory"), [&] {
        FollowMerge(global, objectId, replaceId);
        global.ExecSql(QStringLiteral("UPDATE PlanRecord SET CategoryID=:AID WHERE CategoryID=:BID"),
                       QVariantList{replaceId, objectId});
        global.ExecSql(QStringLiteral("UPDATE TranDetail SET CategoryID=:AID WHERE CategoryID=:BID"),
                       QVariantList{replaceId, objectId});
        global.ExecSql(QStringLiteral("UPDATE TranBill SET AcctID=:AID WHERE AcctID=:BID"),
                       QVariantList{replaceId, objectId});
        global.ExecSql(QStringLiteral("UPDATE TranCost SET AcctID=:AID WHERE AcctID=:BID"),
                       QVariantList{replaceId, objectId});
        global.ExecSql(QStringLiteral("UPDATE InexSystemCategory SET CategoryID=:AID WHERE CategoryID=:BID"),
                       QVariantList{replaceId, objectId});
    });
    return true;
}

// Replaces any function registered before; an empty one switches the feature off again. It serves
// all category lists of the process, not just one book.
void TInexCategory::RegisterTranDeleter(TInexTranDeleter deleter)
{
    TranDeleter() = std::move(deleter);
}

// The cleaner is called inside DeleteCategory's transaction with the category and its replacement,
// or 0 when there is none.
void TInexCategory::RegisterPlanCleaner(TInexPlanCleaner cleaner)
{
    PlanCleaner() = std::move(cleaner);
}

// Without Merged, merging deletes the source's budget rows; without Moved, a change of parent
// leaves the budgets untouched.
void TInexCategory::RegisterBudgetFollower(TInexBudgetFollower follower)
{
    BudgetFollower() = std::move(follower);
}

// Tells callers whether a category with transactions can be deleted without naming a replacement.
bool TInexCategory::HasTranDeleter()
{
    return bool(TranDeleter());
}

// --- the global object's accessor ----------------------------------------------------

TInexCategory *TGlobalObject::InexCategoryList()
{
    // The cast yields null if the stored list is missing or of another type, so callers must allow
    // for null.
    return dynamic_cast<TInexCategory *>(List(TGlobalList::InexCategoryList));
}
