/*
 * Exercises TVtCollection, its items and TIntegerList: lookup, reordering, ownership, copying and
 * freeing. Local item classes act as probes, one with an extra field to show that copying reaches
 * derived classes, one counting destructor calls in a shared global. Items live on the heap and
 * belong to their list, so pointers kept by a test are valid only while the list holds them.
 */
#include "VtClasses.h"
#include "VtTest.h"

namespace {
class TProbeItem : public TVtCollectionItem
{
public:
    QString Extra;
    // The pointer form of dynamic_cast gives null for another class, so Extra is skipped and the
    // base Assign decides: it copies the common fields or raises for an unrelated source.
    void Assign(const TPersistent &source) override
    {
        if (const auto *p = dynamic_cast<const TProbeItem *>(&source))
            Extra = p->Extra;
        TVtCollectionItem::Assign(source);
    }
};

class TOther : public TPersistent
{
};

// The returned pointer stays owned by the list; callers must not delete it.
TProbeItem *AddItem(TVtCollection &list, int id, const QString &name)
{
    auto *item = list.Add<TProbeItem>();
    item->SetID(id);
    item->SetName(name);
    return item;
}

// Shared by all TCounted objects, so a test has to reset it before counting.
int g_freed = 0;
class TCounted : public TVtCollectionItem
{
public:
    ~TCounted() override { ++g_freed; }
};
} // namespace

class TestCollection : public QObject
{
    Q_OBJECT
private slots:
    void finders()
    {
        TVtCollection list;
        AddItem(list, 7, QStringLiteral("现金"));
        // Duplicate IDs are accepted, and lookups return the first match in list order.
        AddItem(list, 7, QStringLiteral("第二个七"));
        AddItem(list, 9, QStringLiteral("尾随 "));
        QCOMPARE(list.FindItemID(7)->Name(), QStringLiteral("现金"));
        QCOMPARE(list.GetNameByID(7), QStringLiteral("现金"));
        QCOMPARE(list.FindIndex(9), 2);
        QCOMPARE(list.FindIndex(8), -1);
        QCOMPARE(list.GetNameByID(8), QString());
        // the argument is trimmed, the stored names are not
        QVERIFY(list.FindItemName(QStringLiteral("  现金 \t")));
        // The argument is cut to the bare word while the stored name keeps its trailing space, so
        // neither spelling finds this item.
        QVERIFY(!list.FindItemName(QStringLiteral("尾随 ")));
        QVERIFY(!list.HasItemByName(QStringLiteral("尾随")));
        QCOMPARE(list.GetIDByName(QStringLiteral(" 现金")), 7);
        QCOMPARE(list.GetIDByName(QStringLiteral("无")), 0);
        QVERIFY(!list.FindItemName(QStringLiteral("现")));
        // DeleteByID frees only the first of two
        list.DeleteByID(7);
        QCOMPARE(list.Count(), 2);
        QCOMPARE(list.GetNameByID(7), QStringLiteral("第二个七"));
        list.DeleteByID(12345);
        QCOMPARE(list.Count(), 2);
    }

    void ownershipAndIndex()
    {
        TVtCollection list;
        auto *a = AddItem(list, 1, QStringLiteral("a"));
        auto *b = AddItem(list, 2, QStringLiteral("b"));
        auto *c = AddItem(list, 3, QStringLiteral("c"));
        QCOMPARE(a->VtCollection(), &list);
        QCOMPARE(c->Index(), 2);
        // Moving c to the front turns a, b, c into c, a, b, which shifts a from 0 to 1.
        c->SetIndex(0);
        QCOMPARE(list.Items(0), c);
        QCOMPARE(a->Index(), 1);
        c->SetIndex(0); // same place: nothing
        QCOMPARE(list.Items(0), c);
        TProbeItem free;
        QCOMPARE(free.Index(), -1);
        free.SetIndex(2); // no owner: nothing
        QCOMPARE(free.Index(), -1);
        // Must be a heap object, as the list takes it over; it is appended after the three others
        // at index 3.
        auto *d = new TProbeItem;
        QVERIFY(list.Add(d));
        QCOMPARE(d->VtCollection(), &list);
        QCOMPARE(d->Index(), 3);
        QVERIFY_THROWS_EXCEPTION(EVtError, list.Items(4));
        QVERIFY_THROWS_EXCEPTION(EVtError, list.Items(-1));
        Q_UNUSED(b);
    }

    void itemsWriteCopiesIntoTheListItem()
    {
        TVtCollection list;
        auto *kept = AddItem(list, 1, QStringLiteral("old"));
        TProbeItem given;
        given.SetID(5);
        given.SetName(QStringLiteral("new"));
        given.Extra = QStringLiteral("x");
        // Copies through Assign into the item already stored, so the pointer in the list stays the
        // same and the stack object never enters it.
        list.SetItems(0, given);
        QCOMPARE(list.Items(0), kept);
        QCOMPARE(kept->ID(), 5);
        QCOMPARE(kept->Name(), QStringLiteral("new"));
        QCOMPARE(kept->Extra, QStringLiteral("x"));
        // a free source leaves the target's owner in place
        QCOMPARE(kept->VtCollection(), &list);
        // a copy of an owned item knows the owner
        TProbeItem copy;
        copy.Assign(*kept);
        QCOMPARE(copy.VtCollection(), &list);
        // The copy took over the owner pointer but was never inserted, so a set VtCollection()
        // does not prove membership.
        QCOMPARE(copy.Index(), -1);
        // copying from an unrelated class raises
        QVERIFY_THROWS_EXCEPTION(EVtError, copy.Assign(TOther()));
    }

    void clearFreesItems()
    {
        g_freed = 0;
        {
            TVtCollection list;
            list.Clear();
            QCOMPARE(list.Count(), 0);
            list.Add<TCounted>();
            list.Add<TCounted>();
            list.Add<TCounted>();
            list.Delete(1);
            QCOMPARE(g_freed, 1);
            list.Clear();
            QCOMPARE(g_freed, 3);
            QCOMPARE(list.Count(), 0);
            // Left in the list on purpose: leaving the scope destroys the list, which frees this
            // item and brings the count from 3 to 4.
            list.Add<TCounted>();
        }
        QCOMPARE(g_freed, 4);
    }

    void integerList()
    {
        TIntegerList list;
        list.Add(5);
        list.Add(-2);
        list.Add(5);
        // Duplicates are kept and the first position is reported.
        QCOMPARE(list.IndexOf(5), 0);
        QCOMPARE(list.IndexOf(7), -1);
        list.Sort();
        QCOMPARE(list.Integers(0), -2);
        // Overwrites the slot instead of inserting: -2, 5, 5 becomes 1, 5, 5 and the count stays
        // 3.
        list.SetIntegers(0, 1);
        QCOMPARE(list.Integers(0), 1);
        QCOMPARE(list.Count(), 3);
    }
};

VT_TEST_CLASS(TestCollection)
#include "tst_collection.moc"
