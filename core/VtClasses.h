// The base of every data-model list: items that carry identity and write their
// own rows, lists that fill themselves from the book; plus the integer list and
// the price-update holder.
#pragma once

#include "VtUtils.h"

#include <QList>
#include <memory>
#include <vector>

// The root of the model's copyable objects. Assign copies what it knows and
// passes anything else to AssignTo of the source, which raises when no class
// on either side knows how to copy.
class TPersistent
{
public:
    virtual ~TPersistent();
    virtual void Assign(const TPersistent &source);

protected:
    virtual void AssignTo(TPersistent &dest) const;
};

class TVtCollection;
class TVtCollectionItem;

// A class reference: builds a new, free item of a concrete class.
using TVtCollectionItemClass = TVtCollectionItem *(*)();

template <class T>
TVtCollectionItemClass VtItemClass()
{
    return []() -> TVtCollectionItem * { return new T(); };
}

// Lives exactly as long as the object holding it: a copy gets a token of its
// own. Work that runs later (a transaction's undo) keeps a weak reference to
// know whether the object is still there.
class TVtLifeToken
{
public:
    TVtLifeToken() : FToken(std::make_shared<char>()) {}
    TVtLifeToken(const TVtLifeToken &) : TVtLifeToken() {}
    TVtLifeToken &operator=(const TVtLifeToken &) { return *this; }
    std::weak_ptr<const void> Watch() const { return FToken; }

private:
    std::shared_ptr<char> FToken;
};

class TVtCollectionItem : public TPersistent
{
public:
    TVtCollectionItem();
    ~TVtCollectionItem() override;

    // From another item: takes the source's owner when the source has one
    // (an owned target keeps its owner otherwise), then UniID, UserID, ID and
    // Name. Subclasses copy their own fields and then call this.
    void Assign(const TPersistent &source) override;

    // Write, delete or rewrite the item's rows in the book; nothing in the base.
    // The caller runs them inside a database transaction and keeps the list in
    // step itself.
    virtual void Add();
    virtual void Delete();
    virtual void Update();

    TVtCollection *VtCollection() const { return FVtCollection; }
    int UniID() const { return FUniID; }
    void SetUniID(int value) { FUniID = value; }
    int UserID() const { return FUserID; }
    void SetUserID(int value) { FUserID = value; }
    int ID() const { return FID; }
    void SetID(int value) { FID = value; }
    const QString &Name() const { return FName; }
    void SetName(const QString &value) { FName = value; }
    // Position in the owner's list, -1 without an owner.
    int Index() const;
    // Moves the item within its owner's list; nothing without an owner.
    void SetIndex(int value);
    // Expires when the item is freed.
    std::weak_ptr<const void> LifeToken() const { return FLife.Watch(); }

protected:
    friend class TVtCollection;
    TVtCollection *FVtCollection = nullptr;
    int FUniID = 0;
    int FUserID = 0;
    int FID = 0;
    QString FName;

private:
    TVtLifeToken FLife;
};

class TVtCollection : public TPersistent
{
public:
    TVtCollection();
    ~TVtCollection() override;
    TVtCollection(const TVtCollection &) = delete;
    TVtCollection &operator=(const TVtCollection &) = delete;

    // Fills the list from the book; nothing in the base. Concrete lists clear
    // first.
    virtual void LoadFromDB();
    // First item of that ID in list order, or none.
    virtual TVtCollectionItem *FindItemID(int id) const;
    // First item whose name equals the trimmed argument exactly (the stored
    // names are not trimmed), or none.
    virtual TVtCollectionItem *FindItemName(const QString &name) const;
    virtual bool HasItemID(int id) const;
    virtual bool HasItemByName(const QString &name) const;
    virtual int GetIDByName(const QString &name) const;

    // Creates an item through its class, appends it and owns it.
    TVtCollectionItem *Add(TVtCollectionItemClass itemClass);
    template <class T>
    T *Add()
    {
        return static_cast<T *>(Add(VtItemClass<T>()));
    }
    // Appends a free item and takes ownership of it.
    bool Add(TVtCollectionItem *item);
    void Clear();
    // Removes and frees the item at that position; the book is not touched.
    void Delete(int index);
    // Frees and removes the first item of that ID; the book is not touched.
    void DeleteByID(int id);
    int FindIndex(int id) const;
    QString GetNameByID(int id) const;

    int Count() const { return int(FItems.size()); }
    // Raises for a position out of range.
    TVtCollectionItem *Items(int index) const;
    // Copies the given item into the item at that position (its Assign).
    void SetItems(int index, const TVtCollectionItem &value);

    // Moves an owned item to another position (used by TVtCollectionItem::SetIndex).
    void Move(int from, int to);

protected:
    std::vector<std::unique_ptr<TVtCollectionItem>> FItems;
};

// A list of 32-bit integers.
class TIntegerList
{
public:
    int Add(int value);
    int IndexOf(int value) const { return int(m_values.indexOf(value)); }
    int Integers(int index) const { return m_values.at(index); }
    void SetIntegers(int index, int value) { m_values[index] = value; }
    void Sort();
    int Count() const { return int(m_values.size()); }
    void Clear() { m_values.clear(); }

private:
    QList<int> m_values;
};

// A fetched price of one held object, written into the catalogues by
// TGlobalObject::UpdateHolderPrice.
struct THolder
{
    int ObjeID = 0;
    int ObjeType = 0; // a TObjeType ordinal
    QString ObjeName;
    QString StandardCode;
    TDateTime PriceDate;
    Money Price;
    QString Flag;
    bool IsGeted = false;
    bool IsUpdated = false;
};

// Trims blanks and control characters (code 32 and below) from both ends, as
// the name finders compare names. The ideographic space U+3000 is kept: it is
// part of a name.
QString VtTrim(const QString &text);
