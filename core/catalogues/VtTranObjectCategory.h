// The income and expense categories of a book: a two-level tree (top-level
// categories and their sub-categories) in table InexCategory, loaded into the
// category list of the global object.
//
// Order: ListOrder is a money value. Top-level categories are spaced by
// 2,000,000 when created; a sub-category's ListOrder lies between its parent's
// and the next category's, so sorting by (InexAttr, CateGoryType, ListOrder)
// keeps every parent followed by its children.
//
// System categories: a posting that needs a fixed category names it by a code
// that TVtCode::InexSysID maps to a category through InexSystemCategory.
#pragma once

#include "VtClasses.h"

#include <array>
#include <functional>

class TGlobalObject;

class TInexCategoryItem : public TVtCollectionItem
{
public:
    TInexCategoryItem();

    // Copies every own field, then the identity of the item base.
    void Assign(const TPersistent &source) override;
    // Places the category (ListOrder), draws its ID from the counter of its
    // type and writes its row; a sub-category moves to the end of its
    // parent's block in the owning list.
    void Add() override;
    // Removes the row and the rows that hang on it (living-expense and
    // quick-entry rows, sync rules that name it).
    void Delete() override;
    // Re-places the category when its parent or type changed, then rewrites
    // its row; a new parent takes the category's budget rows over (the
    // registered budget follower).
    void Update() override;

    // The next ID of the counter of the category's type.
    int NextID();
    bool HasChild();
    // The month's total of the category and its sub-categories in the base
    // currency, as an absolute value.
    Money MonthSum(const TDateTime &month);

    int ParentID() const { return FParentID; }
    void SetParentID(int value) { FParentID = value; }
    int InexUsage() const { return FInexUsage; }
    void SetInexUsage(int value) { FInexUsage = value; }
    // 0 income, 1 expense.
    int CateGoryType() const { return FCateGoryType; }
    void SetCateGoryType(int value) { FCateGoryType = value; }
    const QString &GroupName() const { return FGroupName; }
    void SetGroupName(const QString &value) { FGroupName = value; }
    bool Ordinary() const { return FOrdinary; }
    void SetOrdinary(bool value) { FOrdinary = value; }
    bool Levy() const { return FLevy; }
    void SetLevy(bool value) { FLevy = value; }
    bool HintLevy() const { return FHintLevy; }
    void SetHintLevy(bool value) { FHintLevy = value; }
    const QString &TaxItem() const { return FTaxItem; }
    void SetTaxItem(const QString &value) { FTaxItem = value; }
    bool Period() const { return FPeriod; }
    void SetPeriod(bool value) { FPeriod = value; }
    bool HintPeriod() const { return FHintPeriod; }
    void SetHintPeriod(bool value) { FHintPeriod = value; }
    bool Necessary() const { return FNecessary; }
    void SetNecessary(bool value) { FNecessary = value; }
    bool Hide() const { return FHide; }
    void SetHide(bool value) { FHide = value; }
    Money ListOrder() const { return FListOrder; }
    void SetListOrder(Money value) { FListOrder = value; }
    int UseCount() const { return FUseCount; }
    void SetUseCount(int value) { FUseCount = value; }
    // 1 for the ordinary categories; built-in classes are 2 and above.
    int InexAttr() const { return FInexAttr; }
    void SetInexAttr(int value) { FInexAttr = value; }
    bool UserDecide() const { return FUserdecide; }
    void SetUserDecide(bool value) { FUserdecide = value; }
    const QString &CashType() const { return FCashType; }
    void SetCashType(const QString &value) { FCashType = value; }
    const QString &Comment() const { return FComment; }
    void SetComment(const QString &value) { FComment = value; }
    const QString &FastCode() const { return FFastCode; }
    void SetFastCode(const QString &value) { FFastCode = value; }
    const QString &GuidID() const { return FGuidID; }
    void SetGuidID(const QString &value) { FGuidID = value; }
    const TDateTime &CreateTime() const { return FCreateTime; }
    void SetCreateTime(const TDateTime &value) { FCreateTime = value; }
    const TDateTime &UpdateTime() const { return FUpdateTime; }
    void SetUpdateTime(const TDateTime &value) { FUpdateTime = value; }

    // The global object of the owning list, else that of the open book;
    // raises when there is none.
    TGlobalObject &Global() const;

private:
    int FParentID = 0;
    int FInexUsage = 0;
    int FCateGoryType = 0;
    QString FGroupName;
    bool FOrdinary = true;
    bool FLevy = false;
    bool FHintLevy = false;
    QString FTaxItem;
    bool FPeriod = false;
    bool FHintPeriod = false;
    bool FNecessary = false;
    bool FHide = false;
    Money FListOrder;
    int FUseCount = 0;
    int FInexAttr = 1;
    bool FUserdecide = false;
    QString FCashType;
    QString FComment;
    QString FFastCode;
    QString FGuidID;
    TDateTime FCreateTime;
    TDateTime FUpdateTime;
};

// The number of items moved in each of the two blocks of a move; (0, 0) when
// nothing moved.
using TMovedCount = std::array<int, 2>;

// Deletes, through each transaction's own class, every transaction whose
// detail names the category or that has a ledger line on it. The ledger layer
// registers it at start-up; until then a category whose transactions would
// have to go is not deleted.
using TInexTranDeleter = std::function<void(TGlobalObject &global, int categoryId)>;

// What the planning layer holds of a category being deleted: its plans and
// thresholds, in the book and in the loaded lists, inside the deletion's
// transaction (a rollback gives the loaded ones back). replaceId is the
// replacement, which the plans and thresholds move to; 0 when they are
// deleted.
using TInexPlanCleaner = std::function<void(TGlobalObject &global, int categoryId, int replaceId)>;

// What the budgets keep of a category whose place in the tree changes, inside
// the change's transaction. Moved: the category went from one parent to
// another (0 for the first level), its budget rows with it. Merged: the
// source's records went to the target (a replaced category's too, before it
// is deleted), its budget with them. The budget model registers both; with
// none registered a merged category's budget rows are dropped.
struct TInexBudgetFollower
{
    std::function<void(TGlobalObject &global, int categoryId, int oldParentId, int newParentId)> Moved;
    std::function<void(TGlobalObject &global, int sourceId, int targetId)> Merged;
};

class TInexCategory : public TVtCollection
{
public:
    // A list of the given book; with none, the list works on the open book.
    explicit TInexCategory(TGlobalObject *global = nullptr);

    using TVtCollection::GetIDByName;
    using TVtCollection::HasItemByName;

    void LoadFromDB() override;
    TInexCategoryItem *Items(int index) const { return static_cast<TInexCategoryItem *>(TVtCollection::Items(index)); }
    // Orders the list by InexAttr, CateGoryType, ListOrder.
    void Sort();

    bool ExistCate(int categoryId) const;
    // Exact name (not trimmed) and type.
    TInexCategoryItem *FindItemByNameType(const QString &name, int type) const;
    // The category of that name and type, else a new top-level one written
    // to the book.
    TInexCategoryItem *FastNewItem(const QString &name, int type);
    bool HasItemByName(const QString &name, int type) const;
    bool HasItemByGuid(const QString &guidId) const;
    // The argument is trimmed (VtTrim) first; 0 when none.
    int GetIDByName(const QString &name, int type) const;
    int GetIDByGuid(const QString &guidId) const;
    int GetItemCount(int type) const;
    int GetCategoryType(int categoryId) const;

    // Swaps the category with its neighbour of the same level and type; a
    // top-level category moves with its sub-categories.
    TMovedCount MoveItem(int objectId, bool upOrient);
    // Flips Hide (Ordinary) of the category and sets its sub-categories to
    // the same, in the book and in the loaded items (put back when the
    // transaction rolls back); the number of rows concerned.
    int HideCategory(int objeId);
    int OrdinaryCategory(int objeId);
    bool IsSystemCategory(int objectId, QString &comment);
    bool HasBeenUsed(int objectId);
    // With a replacement inside the category range everything that uses the
    // category moves to it (a threshold only where the replacement has none
    // of its kind); without one its budget items, plans (whole), thresholds,
    // sync rules and finance-index rows go, template rows lose it, and its
    // transactions are deleted through the registered deleter (refused while
    // none is registered). The registered plan cleaner runs first. The row
    // goes last. A category with sub-categories is refused: they go (or
    // move) first.
    bool DeleteCategory(int objectId, int replaceId);
    // Moves everything that uses the category to the target, its budget too
    // (the registered budget follower); the source row stays.
    bool MergeCategory(int objectId, int replaceId);

    static void RegisterTranDeleter(TInexTranDeleter deleter);
    static void RegisterPlanCleaner(TInexPlanCleaner cleaner);
    static void RegisterBudgetFollower(TInexBudgetFollower follower);
    static bool HasTranDeleter();

    // The global object the list works on; raises when there is none.
    TGlobalObject &Global() const;

private:
    // The items' orders and places come back when the open transaction
    // rolls back.
    void RestoreOrderOnRollback();

    TGlobalObject *FGlobal;
    int FlipFlag(int objeId, const QString &column, bool hide);
};
