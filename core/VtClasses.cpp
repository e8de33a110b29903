/*
 * Implements the lists of the data model and the items they own. A list holds its items through
 * unique_ptr and sets each item's back pointer when it is added, and that pointer is what lets an
 * item work out its own position or move itself. Lookups by ID or name walk the list in order and
 * stop at the first match, so duplicates are allowed but only the earliest is found. Changes here
 * touch memory only; the database methods of the base classes are empty and left to subclasses.
 * Copying goes through Assign, which hands an unknown source to that source's AssignTo and ends in
 * an exception when neither side can copy.
 */
#include "VtClasses.h"

#include <algorithm>
#include <cxxabi.h>
#include <typeinfo>

namespace {
QString ClassNameOf(const TPersistent &object)
{
    const char *mangled = typeid(object).name();
    // Demangling turns the runtime type into a readable class name for the error text; on failure
    // the mangled name is used instead, so the message always names something.
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // The demangler allocates its result with malloc, so it is released with free; a null pointer
    // is accepted.
    std::free(demangled);
    return name;
}
} // namespace

QString VtTrim(const QString &text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    // Both loops stop at begin == end, so a text of blanks only gives an empty string. For "  a b
    // " begin becomes 2 and end 5, and mid(2, 3) is "a b".
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

// --- TPersistent -----------------------------------------------------------------

TPersistent::~TPersistent() = default;

void TPersistent::Assign(const TPersistent &source)
{
    source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent &dest) const
{
    throw EVtError(QStringLiteral("不能将%1赋值给%2").arg(ClassNameOf(*this), ClassNameOf(dest)));
}

// --- TVtCollectionItem ----------------------------------------------------------------

TVtCollectionItem::TVtCollectionItem() = default;
TVtCollectionItem::~TVtCollectionItem() = default;

void TVtCollectionItem::Assign(const TPersistent &source)
{
    if (const auto *item = dynamic_cast<const TVtCollectionItem *>(&source)) {
        if (item->FVtCollection)
            FVtCollection = item->FVtCollection;
        FUniID = item->FUniID;
        FUserID = item->FUserID;
        FID = item->FID;
        FName = item->FName;
        return;
    }
    // Not a collection item: the base asks the source to copy itself, which raises unless its
    // class overrides AssignTo.
    TPersistent::Assign(source);
}

void TVtCollectionItem::Add() {}
void TVtCollectionItem::Delete() {}
void TVtCollectionItem::Update() {}

int TVtCollectionItem::Index() const
{
    if (!FVtCollection)
        return -1;
    for (int i = 0; i < FVtCollection->Count(); ++i)
        if (FVtCollection->Items(i) == this)
            return i;
    return -1;
}

void TVtCollectionItem::SetIndex(int value)
{
    const int current = Index();
    // Equal positions are filtered out here because Move raises for them.
    if (current < 0 || current == value)
        return;
    FVtCollection->Move(current, value);
}

// --- TVtCollection --------------------------------------------------------------------

TVtCollection::TVtCollection() = default;

TVtCollection::~TVtCollection()
{
    Clear();
}

void TVtCollection::LoadFromDB() {}

TVtCollectionItem *TVtCollection::FindItemID(int id) const
{
    for (const auto &item : FItems)
        if (item->ID() == id)
            return item.get();
    return nullptr;
}

TVtCollectionItem *TVtCollection::FindItemName(const QString &name) const
{
    const QString wanted = VtTrim(name);
    for (const auto &item : FItems)
        if (item->Name() == wanted)
            return item.get();
    return nullptr;
}

bool TVtCollection::HasItemID(int id) const
{
    return FindItemID(id) != nullptr;
}

bool TVtCollection::HasItemByName(const QString &name) const
{
    return FindItemName(name) != nullptr;
}

int TVtCollection::GetIDByName(const QString &name) const
{
    const TVtCollectionItem *item = FindItemName(name);
    // 0 stands for "no such name", so an item whose ID is 0 cannot be told from a missing one.
    return item ? item->ID() : 0;
}

TVtCollectionItem *TVtCollection::Add(TVtCollectionItemClass itemClass)
{
    // Held by unique_ptr before the list grows, so the item is freed if push_back throws.
    std::unique_ptr<TVtCollectionItem> item(itemClass());
    item->FVtCollection = this;
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

bool TVtCollection::Add(TVtCollectionItem *item)
{
    item->FVtCollection = this;
    FItems.emplace_back(item);
    return true;
}

void TVtCollection::Clear()
{
    while (!FItems.empty())
        FItems.pop_back(); // last to first
}

void TVtCollection::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EVtError(QStringLiteral("列表索引越界（%1）").arg(index));
    FItems.erase(FItems.begin() + index);
}

void TVtCollection::DeleteByID(int id)
{
    // An unknown ID is silently ignored, unlike an index out of range in Delete.
    const int index = FindIndex(id);
    if (index >= 0)
        Delete(index);
}

int TVtCollection::FindIndex(int id) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)]->ID() == id)
            return i;
    return -1;
}

QString TVtCollection::GetNameByID(int id) const
{
    const TVtCollectionItem *item = FindItemID(id);
    return item ? item->Name() : QString();
}

TVtCollectionItem *TVtCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EVtError(QStringLiteral("列表索引越界（%1）").arg(index));
    return FItems[size_t(index)].get();
}

void TVtCollection::SetItems(int index, const TVtCollectionItem &value)
{
    Items(index)->Assign(value);
}

void TVtCollection::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        throw EVtError(QStringLiteral("列表索引越界（%1）").arg(to));
    auto item = std::move(FItems[size_t(from)]);
    FItems.erase(FItems.begin() + from);
    // The target counts positions after the removal. Moving 0 to 2 in A B C D first leaves B C D,
    // then gives B C A D, so the item ends exactly at index 2; the last index becomes an insert at
    // the end.
    FItems.insert(FItems.begin() + to, std::move(item));
}

// --- TIntegerList ------------------------------------------------------------------------

int TIntegerList::Add(int value)
{
    m_values.append(value);
    // The index of the new value, good only until Sort reorders the list.
    return int(m_values.size()) - 1;
}

void TIntegerList::Sort()
{
    std::sort(m_values.begin(), m_values.end());
}
