/*
 * Tests the income and expense category tree: loading, numbering, ordering, hiding, lookups,
 * merging, deleting and month sums, each test on its own test book. Rows are mostly set up with
 * bare SQL, the call under test goes through TInexCategory or TInexCategoryItem, and the outcome
 * is read back with SQL or from the loaded list, so memory and table are checked against each
 * other. Tests share two pieces of global state, the pinned clock and the static transaction
 * deleter; cleanup resets both. Type 0 is income and type 1 expense throughout, and a ParentID of
 * 0 marks a top-level category.
 */
#include "VtTest.h"
#include "VtTestBook.h"
#include "VtTranObjectCategory.h"

namespace {

// The template's categories the tests use.
constexpr int kFood = 240001001;      // 食品酒水
constexpr int kMeals = 240001002;     // 早午晚餐, child of 食品酒水
constexpr int kDrinks = 240001003;    // 烟酒茶, child of 食品酒水
constexpr int kFruit = 240001004;     // 水果零食, child of 食品酒水
// 其它收入, an income category; the month sum test also uses its child 200001008.
constexpr int kOtherIncome = 200000102;

// Runs a statement that yields one integer. Besides row counts, the tests use it to read a single
// ID or counter value. Without parameters a null QVariant is passed instead of an empty list.
int Count(VtTestBook &book, const QString &sql, const QVariantList &params = QVariantList())
{
    return NullToInt(book->SqlOneValue(sql, params.isEmpty() ? QVariant() : QVariant(params)));
}

// Writes the row with bare SQL, past the category classes. No number is drawn from the ID counters
// and no ListOrder is computed, which is why the first category added through the classes still
// gets 200010001 in a table that already has rows.
void InsertCategory(VtTestBook &book, int id, int parent, const QString &name, int type, const Money &listOrder,
                    int inexAttr = 1)
{
    // The values are bound by position in the order of the column list, so the two must be changed
    // together. Money is not a built-in QVariant type and has to be wrapped with fromValue.
    book->ExecSql(QStringLiteral("INSERT INTO InexCategory (CategoryID,ParentID,CategoryName,CategoryType,ListOrder,InexAttr,GuidID)"
                                 " VALUES (:a,:b,:c,:d,:e,:f,:g)"),
                  QVariantList{id, parent, name, type, QVariant::fromValue(listOrder), inexAttr, TVtCode::NewGUID()});
}

// Flattens the loaded list to its names in list order, so that a whole tree can be compared as one
// string. Names are joined with a blank, so the trees compared this way use names without blanks.
QString Order(const TInexCategory &list)
{
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Items(i)->Name();
    return names.join(QLatin1Char(' '));
}

// Reads the order from the table rather than from a loaded item, so that a ListOrder changed only
// in memory shows up as a difference.
Money StoredOrder(VtTestBook &book, int id)
{
    return NullToCurr(book->SqlOneValue(QStringLiteral("SELECT ListOrder FROM InexCategory WHERE CategoryID=:ID"),
                                        QVariantList{id}));
}

// A small tree in an otherwise empty table:
//   income  A (a1 a2), B (b1 b2 b3), C;  expense  X (x1), Y
void InsertMoveTree(VtTestBook &book)
{
    // The book's own categories must go first, because the tests compare the names of the whole
    // list. Top-level orders lie 2,000,000 apart and children follow their parent in steps of
    // 100,000, so each child sorts before the next top-level category: a2 at 2,200,000 comes
    // before B at 4,000,000. The expenses continue above the incomes.
    book->ExecSql(QStringLiteral("DELETE FROM InexCategory"));
    InsertCategory(book, 200000001, 0, QStringLiteral("A"), 0, Money(2000000));
    InsertCategory(book, 200000002, 200000001, QStringLiteral("a1"), 0, Money(2100000));
    InsertCategory(book, 200000003, 200000001, QStringLiteral("a2"), 0, Money(2200000));
    InsertCategory(book, 200000004, 0, QStringLiteral("B"), 0, Money(4000000));
    InsertCategory(book, 200000005, 200000004, QStringLiteral("b1"), 0, Money(4100000));
    InsertCategory(book, 200000006, 200000004, QStringLiteral("b2"), 0, Money(4200000));
    InsertCategory(book, 200000007, 200000004, QStringLiteral("b3"), 0, Money(4300000));
    InsertCategory(book, 200000008, 0, QStringLiteral("C"), 0, Money(6000000));
    InsertCategory(book, 240000001, 0, QStringLiteral("X"), 1, Money(8000000));
    InsertCategory(book, 240000002, 240000001, QStringLiteral("x1"), 1, Money(8100000));
    InsertCategory(book, 240000003, 0, QStringLiteral("Y"), 1, Money(10000000));
}

// The transactions of a test ledger: detail 10 of transaction 100 names the
// category, with a line on it and a line on an account; transaction 101
// belongs to another category.
void InsertTransactions(VtTestBook &book, int category, int other)
{
    // The IDs are fixed, so a second call on the same book needs the three transaction tables
    // emptied first, as deleteThroughTheLedger does.
    book->ExecSql(QStringLiteral("INSERT INTO TranRecord (ID,TranID,DetailID) VALUES (1,100,10),(2,101,11)"));
    book->ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,CategoryID,Payee) VALUES (10,100,:a,'张三'),(11,101,:b,'')"),
                  QVariantList{category, other});
    book->ExecSql(QStringLiteral("INSERT INTO TranBill (ID,TranID,DetailID,AcctID,CurrID,Debit,Credit,TranDate) VALUES"
                                 " (1,100,10,:a,50000001,25,0,'2024-03-01 00:00:00'),"
                                 " (2,100,10,110000001,50000001,0,25,'2024-03-01 00:00:00'),"
                                 " (3,101,11,:b,50000001,8,0,'2024-03-02 00:00:00')"),
                  QVariantList{category, other});
}

// Gives the category a row in each table that refers to categories outside the transactions. The
// second category gets rows beside it in all but InexSystemCategory, so a statement that forgets
// to filter by category is caught.
void InsertUses(VtTestBook &book, int category, int other)
{
    book->ExecSql(QStringLiteral("INSERT INTO BudgetItem (BudgetID,CategoryID) VALUES (1,:a),(1,:b)"), QVariantList{category, other});
    book->ExecSql(QStringLiteral("INSERT INTO PlanRecord (PlanID,CategoryID) VALUES (1,:a),(2,:b)"), QVariantList{category, other});
    // r1 and r2 point at the same number but differ in RuleType. Only type 1 rules refer to
    // categories, so r2 must survive both a delete and a repoint.
    book->ExecSql(QStringLiteral("INSERT INTO SyncNetRule (RuleSource,RuleType,RuleDest) VALUES ('r1',1,:a),('r2',2,:b),('r3',1,:c)"),
                  QVariantList{category, category, other});
    book->ExecSql(QStringLiteral("INSERT INTO CFPLiveExpense (ID,CategoryID) VALUES (1,:a),(2,:b)"), QVariantList{category, other});
    book->ExecSql(QStringLiteral("INSERT INTO InexFixFastItem (LinkID,FastCategoryID) VALUES (1,:a),(1,:b)"),
                  QVariantList{category, other});
    // Code 999 does not occur among the codes of systemCodesResolve_data, so the row makes the
    // category a system category without touching those.
    book->ExecSql(QStringLiteral("INSERT INTO InexSystemCategory (StandardCode,CategoryID,Comment) VALUES (999,:a,'测试')"),
                  QVariantList{category});
}

// A ledger stand-in: deletes the transactions of a category with their
// lines, as the transaction classes would.
struct TFakeLedger
{
    // The categories the deleter was called for, in call order; the tests check that there was
    // exactly one call.
    QList<int> calls;
    // When set, the call is recorded but no row is deleted, which plays a ledger that leaves the
    // transactions behind.
    bool leaveRows = false;
    void operator()(TGlobalObject &global, int categoryId)
    {
        calls << categoryId;
        if (leaveRows)
            return;
        // Finds a transaction by its detail or by one of its lines. The text is placed in each of
        // the three deletes and evaluated anew there, so the order matters: record first, then
        // lines while the details still name the category, and the details last.
        const QString tranIds = QStringLiteral("(SELECT TranID FROM TranDetail WHERE CategoryID=%1 "
                                               "UNION SELECT TranID FROM TranBill WHERE AcctID=%1)")
                                    .arg(categoryId);
        global.ExecSql(QStringLiteral("DELETE FROM TranRecord WHERE TranID IN ") + tranIds);
        global.ExecSql(QStringLiteral("DELETE FROM TranBill WHERE TranID IN ") + tranIds);
        global.ExecSql(QStringLiteral("DELETE FROM TranDetail WHERE TranID IN ") + tranIds);
    }
};

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it. A slot ending
// in _data only fills the table for the slot of the same name, which then runs once per row, each
// time with a new book.
class TestCategory : public QObject
{
    Q_OBJECT
private slots:
    // A fixed clock lets the tests compare creation and update times with TDateTime::Now() for
    // equality.
    void init() { TDateTime::PinNow(TDateTime::Encode(2024, 3, 15, 9, 30)); }
    void cleanup()
    {
        // cleanup also runs after a failed test, so neither the pinned time nor a registered
        // deleter reaches the next one. deleteRefusedWhileTransactionsUseIt depends on this, as it
        // requires that no deleter is registered.
        TDateTime::PinNow(std::nullopt);
        TInexCategory::RegisterTranDeleter(nullptr);
    }

    // Checks the tree a new book comes with: its IDs, its sort order and its shape, which is two
    // levels deep with each parent directly followed by its children.
    void freshBookLoadsItsTree()
    {
        VtTestBook book;
        TInexCategory *list = book->InexCategoryList();
        QVERIFY(list);
        // A second call must hand out the same list object; later tests call InexCategoryList()
        // repeatedly and count on seeing the same items.
        QCOMPARE(book->InexCategoryList(), list);
        // The list leaves out rows with a CategoryID of 1 or less, so the count has to leave them
        // out too.
        QCOMPARE(list->Count(), Count(book, QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID>1")));
        // Guards the loop below, which would pass without checking anything on an empty list.
        QVERIFY(list->Count() > 50);
        // Names must be unique over both types here, although fastNewItem shows that an income and
        // an expense may share a name.
        QSet<QString> names;
        QSet<int> seen;
        const TVtCode &code = book->Code();
        for (int i = 0; i < list->Count(); ++i) {
            TInexCategoryItem *item = list->Items(i);
            const QString what = item->Name();
            QVERIFY2(!names.contains(item->Name()), qPrintable(what));
            names << item->Name();
            // seed IDs stay below the counters' first numbers
            if (item->CateGoryType() == 0)
                QVERIFY2(item->ID() > code.SC_IncomeLow() && item->ID() < code.SC_IncomeLow() + 10000, qPrintable(what));
            else
                QVERIFY2(item->ID() > code.SC_ExpenseLow() && item->ID() < code.SC_ExpenseLow() + 10000, qPrintable(what));
            QVERIFY2(TVtCode::EqualGUID(item->GuidID(), item->GuidID()), qPrintable(what));
            // sorted, and every sub-category right after its parent's block
            if (i > 0) {
                // The comparison is strict, so two categories with the same attribute, type and
                // ListOrder fail as well: their order would be undefined.
                const TInexCategoryItem *prev = list->Items(i - 1);
                QVERIFY2(std::tuple(prev->InexAttr(), prev->CateGoryType(), prev->ListOrder())
                             < std::tuple(item->InexAttr(), item->CateGoryType(), item->ListOrder()),
                         qPrintable(what));
            }
            // A ParentID from the category range marks a sub-category; top-level ones have 0 and
            // skip this block.
            if (item->ParentID() >= code.SC_InExLow()) {
                // The parent must have come earlier in the list. This also ensures that i is at
                // least 1, so Items(i - 1) below is valid.
                QVERIFY2(seen.contains(item->ParentID()), qPrintable(what));
                const auto *parent = static_cast<TInexCategoryItem *>(list->FindItemID(item->ParentID()));
                QCOMPARE(parent->ParentID(), 0);
                QCOMPARE(parent->CateGoryType(), item->CateGoryType());
                const TInexCategoryItem *prev = list->Items(i - 1);
                // The item before a child is either the parent itself or another child of that
                // parent. With the check above, this means no foreign category can stand inside a
                // block.
                QVERIFY2(prev == parent || prev->ParentID() == parent->ID(), qPrintable(what));
            }
            seen << item->ID();
        }
        // every system category is in the tree
        auto q = book->OpenSql(QStringLiteral("SELECT StandardCode,CategoryID FROM InexSystemCategory"));
        // An empty result would let the loop below pass without a single check.
        QVERIFY(q->RecordCount() > 40);
        for (q->First(); !q->Eof(); q->Next())
            QVERIFY2(list->ExistCate(NullToInt(q->Value(QStringLiteral("CategoryID")))),
                     qPrintable(NullToStr(q->Value(QStringLiteral("StandardCode")))));
    }

    // Every code a posting names resolves to a category of the type the
    // posting needs; the categories the dialogs preset are ordinary ones (the
    // pickers list only those), the pure cash-flow ones are built in.
    void systemCodesResolve_data()
    {
        QTest::addColumn<int>("code");
        // The type the posting needs: 0 for money coming in, 1 for money going out. Opposite
        // operations therefore come in pairs, such as 914 bought with 1 and 915 sold with 0.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("ordinary");

        QTest::newRow("102 other income") << 102 << 0 << true;
        QTest::newRow("103 other expense") << 103 << 1 << true;
        QTest::newRow("104 fees") << 104 << 1 << true;
        QTest::newRow("107 interest income") << 107 << 0 << true;
        QTest::newRow("108 interest paid") << 108 << 1 << true;
        QTest::newRow("109 dividends") << 109 << 0 << true;
        QTest::newRow("110 investment gains") << 110 << 0 << true;
        QTest::newRow("142 investment losses") << 142 << 1 << true;
        QTest::newRow("143 insurance refunds") << 143 << 0 << true;
        QTest::newRow("144 insurance premiums") << 144 << 1 << true;
        QTest::newRow("900 adjustment up") << 900 << 0 << false;
        QTest::newRow("901 adjustment down") << 901 << 1 << false;
        QTest::newRow("911 fixed deposit placed") << 911 << 1 << false;
        QTest::newRow("912 fixed deposit withdrawn") << 912 << 0 << false;
        QTest::newRow("913 fixed deposit matured") << 913 << 0 << false;
        QTest::newRow("914 securities bought") << 914 << 1 << false;
        QTest::newRow("915 securities sold") << 915 << 0 << false;
        QTest::newRow("916 rights issue") << 916 << 1 << false;
        QTest::newRow("917 new shares") << 917 << 1 << false;
        QTest::newRow("918 securities matured") << 918 << 0 << false;
        QTest::newRow("919 warrant exercise") << 919 << 1 << false;
        QTest::newRow("920 warrant lapsed") << 920 << 0 << false;
        QTest::newRow("921 fund bought") << 921 << 1 << false;
        QTest::newRow("922 fund redeemed") << 922 << 0 << false;
        QTest::newRow("923 bond bought") << 923 << 1 << false;
        QTest::newRow("924 bond sold") << 924 << 0 << false;
        QTest::newRow("925 bond matured") << 925 << 0 << false;
        QTest::newRow("926 bond cashed") << 926 << 0 << false;
        QTest::newRow("927 other investment bought") << 927 << 1 << false;
        QTest::newRow("928 other investment sold") << 928 << 0 << false;
        QTest::newRow("929 premium with cash value") << 929 << 1 << false;
        QTest::newRow("930 policy pays back") << 930 << 0 << false;
        QTest::newRow("931 policy surrendered") << 931 << 0 << false;
        QTest::newRow("932 money lent") << 932 << 1 << false;
        QTest::newRow("933 money borrowed") << 933 << 0 << false;
        QTest::newRow("934 loan collected") << 934 << 0 << false;
        QTest::newRow("935 loan repaid") << 935 << 1 << false;
        QTest::newRow("936 instalment collected") << 936 << 0 << false;
        QTest::newRow("937 instalment repaid") << 937 << 1 << false;
        QTest::newRow("938 bank product bought") << 938 << 1 << false;
        QTest::newRow("939 bank product redeemed") << 939 << 0 << false;
        QTest::newRow("940 gold bought") << 940 << 1 << false;
        QTest::newRow("941 gold sold") << 941 << 0 << false;
        QTest::newRow("942 valuables bought") << 942 << 1 << false;
        QTest::newRow("943 valuables sold") << 943 << 0 << false;
        QTest::newRow("944 debt forgiven") << 944 << 0 << true;
        QTest::newRow("945 bad debt") << 945 << 1 << true;
    }
    // Resolves one code with both forms of InexSysID and then looks the category up in the loaded
    // list, so that the code table, the category row and the list have to agree.
    void systemCodesResolve()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(bool, ordinary);
        VtTestBook book;
        // Neither 0 nor 1, so a call that fails to set the type cannot pass as income.
        int resolvedType = -1;
        const int id = book->Code().InexSysID(code, resolvedType);
        QVERIFY(id >= book->Code().SC_InExLow() && id <= book->Code().SC_InExTop());
        QCOMPARE(book->Code().InexSysID(code), id);
        QCOMPARE(resolvedType, type);
        TInexCategory *list = book->InexCategoryList();
        QVERIFY(list->ExistCate(id));
        QCOMPARE(list->GetCategoryType(id), type);
        auto *item = static_cast<TInexCategoryItem *>(list->FindItemID(id));
        // InexAttr 1 is what makes a category ordinary. The comparison works in both directions: a
        // built-in category with attribute 1 fails just like an ordinary one without it.
        QCOMPARE(item->InexAttr() == 1, ordinary);
        QString comment;
        QVERIFY(list->IsSystemCategory(id, comment));
        QVERIFY(!comment.isEmpty());
    }

    // The expected orders follow two rules. A top-level category goes 2,000,000 after the largest
    // order in the table. A child goes halfway between the last item of its parent's block and the
    // next category, or 1,000,000 after that last item when nothing follows.
    void listOrderOfANewCategory_data()
    {
        QTest::addColumn<QString>("rows"); // id/parent/ListOrder separated by blanks
        QTest::addColumn<int>("parent");
        QTest::addColumn<QString>("expected");

        QTest::newRow("first top-level of an empty table") << "" << 0 << "0";
        QTest::newRow("the next top-level") << "200000001/0/0" << 0 << "2000000";
        // The largest order belongs to the income although an expense is present: 6,000,000 +
        // 2,000,000 = 8,000,000. The type plays no part in the search.
        QTest::newRow("top-level after the largest of any type")
            << "200000001/0/6000000 240000001/0/2000000" << 0 << "8000000";
        // Halfway between the parent and the next top-level category: (2,000,000 + 4,000,000) / 2
        // = 3,000,000.
        QTest::newRow("first child before the next category")
            << "200000001/0/2000000 200000002/0/4000000" << 200000001 << "3000000";
        QTest::newRow("first child under the last parent") << "200000001/0/2000000" << 200000001 << "3000000";
        // The elder sibling is now the lower end: (3,000,000 + 4,000,000) / 2 = 3,500,000. The
        // rows are listed by order here, not by ID.
        QTest::newRow("second child after its elder sibling")
            << "200000001/0/2000000 200000003/200000001/3000000 200000002/0/4000000" << 200000001 << "3500000";
        QTest::newRow("second child under the last parent")
            << "200000001/0/2000000 200000002/200000001/3000000" << 200000001 << "4000000";
        // Orders may have decimals: between 1 and 2 there is still room at 1.5, which an integer
        // order would not have.
        QTest::newRow("midpoint is a money value") << "200000001/0/1 200000002/0/2" << 200000001 << "1.5";
    }
    void listOrderOfANewCategory()
    {
        QFETCH(QString, rows);
        QFETCH(int, parent);
        QFETCH(QString, expected);
        VtTestBook book;
        book->ExecSql(QStringLiteral("DELETE FROM InexCategory"));
        // Skipping empty parts makes the blank text of the first case produce no row at all.
        for (const QString &row : rows.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList p = row.split(QLatin1Char('/'));
            // The ID text also serves as the name, and the type follows from the ID range: from
            // 240000000 on it is an expense.
            InsertCategory(book, p[0].toInt(), p[1].toInt(), p[0], p[0].toInt() >= 240000000 ? 1 : 0, *Money::Parse(p[2]));
        }
        TInexCategory list(book.Global());
        list.LoadFromDB();
        // Add on the list creates the item and Add on the item writes it. The parent has to be set
        // in between, because the item's Add derives the ListOrder from it.
        auto *item = list.Add<TInexCategoryItem>();
        item->SetName(QStringLiteral("新分类"));
        item->SetParentID(parent);
        item->Add();
        QCOMPARE(item->ListOrder(), *Money::Parse(expected));
        // The order must reach the table as well as the item, including the decimal one.
        QCOMPARE(StoredOrder(book, item->ID()), item->ListOrder());
        QCOMPARE(item->ID(), 200010001); // the first number of the income counter
    }

    // Adds one child in the middle of the list and one at its end, then compares memory with a
    // second list loaded from the table. The last part makes a write fail and checks what is
    // undone.
    void addPlacesTheItemAndDrawsItsID()
    {
        VtTestBook book;
        InsertMoveTree(book);
        TInexCategory list(book.Global());
        list.LoadFromDB();
        auto *child = list.Add<TInexCategoryItem>();
        child->SetName(QStringLiteral("a3"));
        child->SetParentID(200000001);
        child->Add();
        QCOMPARE(Order(list), QStringLiteral("A a1 a2 a3 B b1 b2 b3 C X x1 Y"));
        auto *last = list.Add<TInexCategoryItem>();
        last->SetName(QStringLiteral("y1"));
        // The type decides which counter the ID comes from: with 1 it is the expense one, giving
        // 240010001 instead of an income number.
        last->SetCateGoryType(1);
        last->SetParentID(240000003);
        last->Add();
        QCOMPARE(Order(list), QStringLiteral("A a1 a2 a3 B b1 b2 b3 C X x1 Y y1"));
        QCOMPARE(child->ID(), 200010001);
        QCOMPARE(last->ID(), 240010001);
        // the book agrees with the list
        TInexCategory reloaded(book.Global());
        reloaded.LoadFromDB();
        QCOMPARE(Order(reloaded), Order(list));
        // The counter stores the number without its range: 240000000 + 10001 is the ID drawn
        // above.
        QCOMPARE(Count(book, QStringLiteral("SELECT CurrentID FROM ProgCode WHERE ObjeName='TEXPENSE'")), 10001);

        // a failed write takes the number back and leaves the item's ID
        book->ExecSql(QStringLiteral("CREATE UNIQUE INDEX probe_name ON InexCategory (CategoryName)"));
        // The index makes a second category named A fail in the database, that is, only when the
        // row is written.
        auto *dup = list.Add<TInexCategoryItem>();
        dup->SetName(QStringLiteral("A"));
        QVERIFY_THROWS_EXCEPTION(EVtError, dup->Add());
        QCOMPARE(dup->ID(), 0);
        // The income counter stands at 10001 again, the number a3 used. Had the failed Add kept
        // its number, it would be 10002.
        QCOMPARE(Count(book, QStringLiteral("SELECT CurrentID FROM ProgCode WHERE ObjeName='TINCOME'")), 10001);
    }

    // Update computes a new ListOrder only when the parent or the type changes or when the order
    // is 0. Otherwise the category keeps its place.
    void updateReplacesTheCategory_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("newParent");
        QTest::addColumn<int>("newType");
        QTest::addColumn<QString>("listOrder"); // the item's ListOrder before the update, "" to keep
        QTest::addColumn<QString>("expected");

        // P1 2,000,000 (c1 3,000,000), P2 4,000,000, T 6,000,000, expense E 8,000,000
        QTest::newRow("top-level becomes a sub-category") << 200000004 << 200000003 << 0 << "" << "5000000";
        // Both moves under P2 end halfway between P2 and T: (4,000,000 + 6,000,000) / 2 =
        // 5,000,000. In the case before this one T is the moved category itself, so its own stored
        // row still counts as the next one.
        QTest::newRow("sub-category moves to another parent") << 200000002 << 200000003 << 0 << "" << "5000000";
        // From here on three different causes give the same result: the category goes behind the
        // largest order in the table, 8,000,000 + 2,000,000.
        QTest::newRow("sub-category becomes top-level") << 200000002 << 0 << 0 << "" << "10000000";
        QTest::newRow("type changes") << 200000004 << 0 << 1 << "" << "10000000";
        QTest::newRow("no order yet") << 200000004 << 0 << 0 << "0" << "10000000";
        QTest::newRow("nothing that moves it") << 200000004 << 0 << 0 << "" << "6000000";
        // A recomputed order would differ: as a new child after c1 it would be (3,000,000 +
        // 4,000,000) / 2 = 3,500,000. Keeping 3,000,000 shows that no new place was looked for.
        QTest::newRow("sub-category stays with its parent") << 200000002 << 200000001 << 0 << "" << "3000000";
    }
    void updateReplacesTheCategory()
    {
        QFETCH(int, id);
        QFETCH(int, newParent);
        QFETCH(int, newType);
        QFETCH(QString, listOrder);
        QFETCH(QString, expected);
        VtTestBook book;
        book->ExecSql(QStringLiteral("DELETE FROM InexCategory"));
        InsertCategory(book, 200000001, 0, QStringLiteral("P1"), 0, Money(2000000));
        InsertCategory(book, 200000002, 200000001, QStringLiteral("c1"), 0, Money(3000000));
        InsertCategory(book, 200000003, 0, QStringLiteral("P2"), 0, Money(4000000));
        InsertCategory(book, 200000004, 0, QStringLiteral("T"), 0, Money(6000000));
        InsertCategory(book, 240000001, 0, QStringLiteral("E"), 1, Money(8000000));
        TInexCategory list(book.Global());
        list.LoadFromDB();
        // The edit is done on a free-standing copy and not on the item in the list; Update has to
        // find the row by the ID that Assign copied.
        TInexCategoryItem work;
        work.Assign(*list.FindItemID(id));
        work.SetParentID(newParent);
        work.SetCateGoryType(newType);
        work.SetName(QStringLiteral("改名"));
        if (!listOrder.isEmpty())
            work.SetListOrder(*Money::Parse(listOrder));
        work.SetUpdateTime(TDateTime::Now());
        work.Update();
        // Update also writes the new order back into the item it is called on, so the copy and the
        // table must agree.
        QCOMPARE(work.ListOrder(), *Money::Parse(expected));
        QCOMPARE(StoredOrder(book, id), work.ListOrder());
        auto q = book->OpenSql(QStringLiteral("SELECT * FROM InexCategory WHERE CategoryID=:ID"), QVariantList{id});
        QCOMPARE(NullToStr(q->Value(QStringLiteral("CategoryName"))), QStringLiteral("改名"));
        QCOMPARE(NullToInt(q->Value(QStringLiteral("ParentID"))), newParent);
        QCOMPARE(NullToInt(q->Value(QStringLiteral("CategoryType"))), newType);
        QCOMPARE(NullToDateTime(q->Value(QStringLiteral("UpdateTime"))), TDateTime::Now());
    }

    // A move swaps a category with its neighbour on the same level, each taking its children
    // along. The two numbers are the sizes of the swapped blocks, parent included: B with three
    // children gives 4, A with two gives 3. When there is no partner, both are 0 and nothing
    // changes.
    void moveItem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("partnerMoved");
        QTest::addColumn<QString>("order");

        const QString unchanged = QStringLiteral("A a1 a2 B b1 b2 b3 C X x1 Y");
        QTest::newRow("top-level with three children up") << "B" << true << 4 << 3 << "B b1 b2 b3 A a1 a2 C X x1 Y";
        QTest::newRow("top-level with two children down") << "A" << false << 3 << 4 << "B b1 b2 b3 A a1 a2 C X x1 Y";
        QTest::newRow("childless top-level up") << "C" << true << 1 << 4 << "A a1 a2 C B b1 b2 b3 X x1 Y";
        // Sub-categories swap only within their parent, one row each. b1 has A's block before it
        // and a2 has B behind it, yet neither can leave its own block.
        QTest::newRow("sub-category down") << "a1" << false << 1 << 1 << "A a2 a1 B b1 b2 b3 C X x1 Y";
        QTest::newRow("sub-category up") << "b3" << true << 1 << 1 << "A a1 a2 B b1 b3 b2 C X x1 Y";
        QTest::newRow("first sub-category up") << "b1" << true << 0 << 0 << unchanged;
        QTest::newRow("last sub-category down") << "a2" << false << 0 << 0 << unchanged;
        // C is the last income and X the first expense. They are neighbours in the list, but a
        // swap would mix the types.
        QTest::newRow("past a category of the other type") << "C" << false << 0 << 0 << unchanged;
        QTest::newRow("up past the other type") << "X" << true << 0 << 0 << unchanged;
        QTest::newRow("first item up") << "A" << true << 0 << 0 << unchanged;
        QTest::newRow("last item down") << "Y" << false << 0 << 0 << unchanged;
        QTest::newRow("unknown category") << "nobody" << true << 0 << 0 << unchanged;
    }
    void moveItem()
    {
        QFETCH(QString, name);
        QFETCH(bool, up);
        QFETCH(int, moved);
        QFETCH(int, partnerMoved);
        QFETCH(QString, order);
        VtTestBook book;
        InsertMoveTree(book);
        TInexCategory list(book.Global());
        list.LoadFromDB();
        // The first number is for the category that was asked to move, the second for the one it
        // changed places with.
        const TMovedCount result = list.MoveItem(list.GetIDByName(name), up);
        QCOMPARE(result[0], moved);
        QCOMPARE(result[1], partnerMoved);
        QCOMPARE(Order(list), order);
        // the book holds the same order, and every ListOrder in memory is stored
        TInexCategory reloaded(book.Global());
        reloaded.LoadFromDB();
        QCOMPARE(Order(reloaded), order);
        // Comparing by position is valid because both lists were just shown to have the same
        // order.
        for (int i = 0; i < list.Count(); ++i)
            QCOMPARE(list.Items(i)->ListOrder(), reloaded.Items(i)->ListOrder());
    }

    // The two parents exchange their orders and the children are numbered anew in steps of 1 from
    // the new parent order. B takes 2,000,000 from A, so b1 to b3 get 2,000,001 to 2,000,003; A
    // takes 4,000,000 and a1 and a2 follow. The old steps of 100,000 are not kept.
    void movedChildrenAreRenumbered()
    {
        VtTestBook book;
        InsertMoveTree(book);
        TInexCategory list(book.Global());
        list.LoadFromDB();
        list.MoveItem(200000004, true); // B up past A
        QCOMPARE(StoredOrder(book, 200000004), Money(2000000));
        QCOMPARE(StoredOrder(book, 200000005), Money(2000001));
        QCOMPARE(StoredOrder(book, 200000006), Money(2000002));
        QCOMPARE(StoredOrder(book, 200000007), Money(2000003));
        QCOMPARE(StoredOrder(book, 200000001), Money(4000000));
        QCOMPARE(StoredOrder(book, 200000002), Money(4000001));
        QCOMPARE(StoredOrder(book, 200000003), Money(4000002));
    }

    // HideCategory and OrdinaryCategory are toggles that act on a category with its children and
    // return the number of rows changed. Each step checks the table and the loaded items, which
    // have to change together.
    void hidingTakesTheChildren()
    {
        VtTestBook book;
        InsertMoveTree(book);
        TInexCategory list(book.Global());
        list.LoadFromDB();
        auto hidden = [&](int id) {
            return NullToBool(book->SqlOneValue(QStringLiteral("SELECT Hide FROM InexCategory WHERE CategoryID=:ID"),
                                                QVariantList{id}));
        };
        auto *b = static_cast<TInexCategoryItem *>(list.FindItemID(200000004));
        // B and its three children make 4. The same call further down shows them again and returns
        // 4 as well, so the number does not tell which way the toggle went.
        QCOMPARE(list.HideCategory(200000004), 4);
        QVERIFY(hidden(200000004) && hidden(200000005) && hidden(200000006) && hidden(200000007));
        QVERIFY(!hidden(200000001) && !hidden(200000008));
        QVERIFY(b->Hide());
        // the loaded sub-categories follow the table, the others stay
        auto loadedHide = [&](int id) { return static_cast<TInexCategoryItem *>(list.FindItemID(id))->Hide(); };
        QVERIFY(loadedHide(200000005) && loadedHide(200000006) && loadedHide(200000007));
        QVERIFY(!loadedHide(200000001) && !loadedHide(200000008));
        QCOMPARE(list.HideCategory(200000004), 4);
        QVERIFY(!hidden(200000004) && !hidden(200000007));
        QVERIFY(!b->Hide() && !loadedHide(200000005) && !loadedHide(200000007));
        // a rolled-back toggle leaves the table and the loaded items as they were
        {
            // At this point the block is visible. The toggle hides it in the table and in memory,
            // and the rollback must undo both, though the database by itself only restores the
            // table.
            int ticket = 0;
            book->BeginTrans(ticket);
            QCOMPARE(list.HideCategory(200000004), 4);
            QVERIFY(loadedHide(200000005));
            book->RollBackTrans(ticket);
        }
        QVERIFY(!hidden(200000005) && !loadedHide(200000004) && !loadedHide(200000005));
        // a sub-category alone
        QCOMPARE(list.HideCategory(200000006), 1);
        QVERIFY(hidden(200000006) && !hidden(200000004));
        QCOMPARE(list.HideCategory(123), 0);

        auto ordinary = [&](int id) {
            return NullToBool(book->SqlOneValue(QStringLiteral("SELECT Ordinary FROM InexCategory WHERE CategoryID=:ID"),
                                                QVariantList{id}));
        };
        // Gives the flag a known start in the table. The statement goes past the loaded items, so
        // the list has to be loaded again before the toggle.
        book->ExecSql(QStringLiteral("UPDATE InexCategory SET Ordinary=1"));
        list.LoadFromDB();
        // A with a1 and a2 makes 3. The flag was on, so the toggle clears it, while B keeps it.
        QCOMPARE(list.OrdinaryCategory(200000001), 3);
        QVERIFY(!ordinary(200000001) && !ordinary(200000002) && !ordinary(200000003) && ordinary(200000004));
        QVERIFY(!static_cast<TInexCategoryItem *>(list.FindItemID(200000001))->Ordinary());
        QVERIFY(!static_cast<TInexCategoryItem *>(list.FindItemID(200000002))->Ordinary());
        QVERIFY(static_cast<TInexCategoryItem *>(list.FindItemID(200000004))->Ordinary());
    }

    // Two kinds of lookup are held apart: GetIDByName trims its argument and returns 0 when
    // nothing fits, while FindItemByNameType and HasItemByName compare the text as given. All of
    // them need the type to match.
    void nameLookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");          // GetIDByName (trims the argument)
        QTest::addColumn<bool>("exactMatch"); // FindItemByNameType (does not)

        QTest::newRow("exact") << "早午晚餐" << 1 << kMeals << true;
        QTest::newRow("blanks around") << " 早午晚餐  " << 1 << kMeals << false;
        QTest::newRow("tab and newline") << "\t早午晚餐\n" << 1 << kMeals << false;
        // U+3000 counts as a space for QString::trimmed(), so trimming with that function would
        // find the category and break this case.
        QTest::newRow("ideographic space is part of a name") << QStringLiteral("\u3000早午晚餐") << 1 << 0 << false;
        QTest::newRow("other type") << "早午晚餐" << 0 << 0 << false;
        QTest::newRow("part of a name") << "早午" << 1 << 0 << false;
        QTest::newRow("income") << " 其它收入" << 0 << kOtherIncome << false;
    }
    void nameLookups()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(bool, exactMatch);
        VtTestBook book;
        TInexCategory *list = book->InexCategoryList();
        QCOMPARE(list->GetIDByName(name, type), id);
        QCOMPARE(list->FindItemByNameType(name, type) != nullptr, exactMatch);
        QCOMPARE(list->HasItemByName(name, type), exactMatch);
    }

    // Covers the lookups by GUID and the answers for IDs that are not categories.
    void guidLookupsAndCounts()
    {
        VtTestBook book;
        TInexCategory *list = book->InexCategoryList();
        auto *meals = static_cast<TInexCategoryItem *>(list->FindItemID(kMeals));
        // As with names, the lookup for an ID trims its argument and the plain existence check
        // does not, so the same padded GUID is found by one and refused by the other.
        QCOMPARE(list->GetIDByGuid(QLatin1Char(' ') + meals->GuidID() + QLatin1Char(' ')), kMeals);
        QVERIFY(list->HasItemByGuid(meals->GuidID()));
        QVERIFY(!list->HasItemByGuid(QLatin1Char(' ') + meals->GuidID()));
        QCOMPARE(list->GetIDByGuid(TVtCode::NewGUID()), 0);
        QCOMPARE(list->GetItemCount(0) + list->GetItemCount(1), list->Count());
        QCOMPARE(list->GetItemCount(1), Count(book, QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryType=1")));
        QCOMPARE(list->GetCategoryType(kMeals), 1);
        QCOMPARE(list->GetCategoryType(kOtherIncome), 0);
        // An unknown ID gives 0, the same as an income. A caller that needs to tell them apart has
        // to ask ExistCate first.
        QCOMPARE(list->GetCategoryType(42), 0);
        QVERIFY(list->ExistCate(kMeals));
        // An account number as used in ledger lines; it lies outside the categories and must not
        // be taken for one.
        QVERIFY(!list->ExistCate(110000001));
        QString comment = QStringLiteral("unchanged");
        // When the answer is no, the caller's comment text must be left as it was.
        QVERIFY(!list->IsSystemCategory(kMeals, comment));
        QCOMPARE(comment, QStringLiteral("unchanged"));
        QVERIFY(meals->HasChild() == false);
        QVERIFY(static_cast<TInexCategoryItem *>(list->FindItemID(kFood))->HasChild());
    }

    // FastNewItem returns the category with this name and type if there is one, and otherwise
    // creates and saves a top-level one.
    void fastNewItem()
    {
        VtTestBook book;
        TInexCategory *list = book->InexCategoryList();
        const int before = list->Count();
        TInexCategoryItem *meals = list->FastNewItem(QStringLiteral("早午晚餐"), 1);
        QCOMPARE(meals->ID(), kMeals);
        QCOMPARE(list->Count(), before);
        // the same name as an income is another category
        TInexCategoryItem *item = list->FastNewItem(QStringLiteral("早午晚餐"), 0);
        QCOMPARE(item->ID(), 200010001);
        QCOMPARE(item->ParentID(), 0);
        QCOMPARE(item->CateGoryType(), 0);
        QCOMPARE(list->Count(), before + 1);
        // The new income stands at the very end, behind the expenses too. A freshly loaded list
        // sorts by type before ListOrder and would put it among the incomes.
        QCOMPARE(list->Items(list->Count() - 1), item);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID=200010001")), 1);
        // a failed write leaves no item behind
        book->ExecSql(QStringLiteral("DROP TABLE InexCategory"));
        QVERIFY_THROWS_EXCEPTION(EVtError, list->FastNewItem(QStringLiteral("新支出"), 1));
        QCOMPARE(list->Count(), before + 1);
    }

    // A field added to the item must be copied by Assign and should be set and compared here too,
    // since a forgotten copy is otherwise not noticed.
    void assignCopiesEveryField()
    {
        VtTestBook book;
        TInexCategoryItem source;
        // The values are chosen to differ from the defaults checked at the end, for example
        // Ordinary false, InexAttr 3 and times other than the pinned one. A field that Assign
        // skips would then keep its default and fail.
        source.SetID(240000999);
        source.SetName(QStringLiteral("源"));
        source.SetParentID(kFood);
        source.SetInexUsage(3);
        source.SetCateGoryType(1);
        source.SetGroupName(QStringLiteral("组"));
        source.SetOrdinary(false);
        source.SetLevy(true);
        source.SetHintLevy(true);
        source.SetTaxItem(QStringLiteral("税目"));
        source.SetPeriod(true);
        source.SetHintPeriod(true);
        source.SetNecessary(true);
        source.SetHide(true);
        source.SetListOrder(Money(7));
        source.SetUseCount(9);
        source.SetInexAttr(3);
        source.SetUserDecide(true);
        source.SetCashType(QStringLiteral("投资活动"));
        source.SetComment(QStringLiteral("备注"));
        source.SetFastCode(QStringLiteral("Y"));
        source.SetCreateTime(TDateTime::Encode(2020, 1, 2));
        source.SetUpdateTime(TDateTime::Encode(2021, 3, 4));
        TInexCategoryItem copy;
        copy.Assign(source);
        QCOMPARE(copy.ID(), source.ID());
        QCOMPARE(copy.Name(), source.Name());
        QCOMPARE(copy.ParentID(), source.ParentID());
        QCOMPARE(copy.InexUsage(), 3);
        QCOMPARE(copy.CateGoryType(), 1);
        QCOMPARE(copy.GroupName(), source.GroupName());
        QVERIFY(!copy.Ordinary() && copy.Levy() && copy.HintLevy() && copy.Period() && copy.HintPeriod());
        QVERIFY(copy.Necessary() && copy.Hide() && copy.UserDecide());
        QCOMPARE(copy.TaxItem(), source.TaxItem());
        QCOMPARE(copy.ListOrder(), Money(7));
        QCOMPARE(copy.UseCount(), 9);
        QCOMPARE(copy.InexAttr(), 3);
        QCOMPARE(copy.CashType(), source.CashType());
        QCOMPARE(copy.Comment(), source.Comment());
        QCOMPARE(copy.FastCode(), source.FastCode());
        // Each new item gets a GUID of its own, so equality shows that Assign replaced the one the
        // copy started with.
        QCOMPARE(copy.GuidID(), source.GuidID());
        QCOMPARE(copy.CreateTime(), source.CreateTime());
        QCOMPARE(copy.UpdateTime(), source.UpdateTime());

        // a new category's defaults
        TInexCategoryItem fresh;
        QCOMPARE(fresh.ParentID(), 0);
        QCOMPARE(fresh.CateGoryType(), 0);
        QVERIFY(fresh.Ordinary());
        QCOMPARE(fresh.InexAttr(), 1);
        QCOMPARE(fresh.CashType(), QStringLiteral("日常活动"));
        // Equal only because init pinned the clock; with a running clock the two readings could
        // differ.
        QCOMPARE(fresh.CreateTime(), TDateTime::Now());
        QCOMPARE(fresh.UpdateTime(), TDateTime::Now());
        QVERIFY(TVtCode::EqualGUID(fresh.GuidID(), fresh.GuidID()));
        QVERIFY(fresh.GuidID() != TInexCategoryItem().GuidID());
    }

    // Each case creates a single use in one table, so a table that HasBeenUsed leaves out makes
    // exactly its own case fail.
    void hasBeenUsed_data()
    {
        QTest::addColumn<QString>("use"); // statement that makes a use of :a, "" for none
        QTest::addColumn<bool>("used");
        QTest::newRow("unused") << "" << false;
        QTest::newRow("budget item only") << "INSERT INTO BudgetItem (BudgetID,CategoryID) VALUES (1,:a)" << true;
        QTest::newRow("system category") << "INSERT INTO InexSystemCategory (StandardCode,CategoryID) VALUES (998,:a)" << true;
        QTest::newRow("scheduled transaction") << "INSERT INTO PlanRecord (PlanID,CategoryID) VALUES (1,:a)" << true;
        QTest::newRow("transaction detail") << "INSERT INTO TranDetail (DetailID,TranID,CategoryID) VALUES (1,1,:a)" << true;
        QTest::newRow("ledger line") << "INSERT INTO TranBill (ID,TranID,AcctID) VALUES (1,1,:a)" << true;
    }
    void hasBeenUsed()
    {
        QFETCH(QString, use);
        QFETCH(bool, used);
        VtTestBook book;
        if (!use.isEmpty())
            book->ExecSql(use, QVariantList{kMeals});
        QCOMPARE(book->InexCategoryList()->HasBeenUsed(kMeals), used);
        // The use belongs to another category, so this fails if a check only asks whether the
        // table has rows.
        QVERIFY(!book->InexCategoryList()->HasBeenUsed(kDrinks));
    }

    // With a replacement, the rows that refer to the category are moved to it, apart from budget
    // items and the rows that only describe the deleted category. No transaction is lost, so no
    // ledger deleter is needed here.
    void deleteWithReplacementRepointsEverything()
    {
        VtTestBook book;
        InsertUses(book, kMeals, kFruit);
        InsertTransactions(book, kMeals, kFruit);
        TInexCategory *list = book->InexCategoryList();
        QVERIFY(list->DeleteCategory(kMeals, kDrinks));

        // The helper binds one value. Statements without a placeholder are given 0, which plays no
        // part in their result.
        auto count = [&](const QString &sql, int id) { return Count(book, sql, QVariantList{id}); };
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID=:a"), kMeals), 0);
        // budget items of the deleted category go, the others stay
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM BudgetItem WHERE CategoryID=:a"), kMeals), 0);
        // Budget items are not moved: the replacement had none before and must have none now.
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM BudgetItem WHERE CategoryID=:a"), kDrinks), 0);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM BudgetItem WHERE CategoryID=:a"), kFruit), 1);
        // everything else moves to the replacement
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM PlanRecord WHERE CategoryID=:a"), kDrinks), 1);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM PlanRecord WHERE CategoryID=:a"), kFruit), 1);
        QCOMPARE(count(QStringLiteral("SELECT CategoryID FROM TranDetail WHERE DetailID=10"), 0), kDrinks);
        QCOMPARE(count(QStringLiteral("SELECT CategoryID FROM TranDetail WHERE DetailID=11"), 0), kFruit);
        QCOMPARE(count(QStringLiteral("SELECT AcctID FROM TranBill WHERE ID=1"), 0), kDrinks);
        // The account side of the same transaction keeps its account; only the line on the
        // category is repointed.
        QCOMPARE(count(QStringLiteral("SELECT AcctID FROM TranBill WHERE ID=2"), 0), 110000001);
        QCOMPARE(count(QStringLiteral("SELECT AcctID FROM TranBill WHERE ID=3"), 0), kFruit);
        QCOMPARE(count(QStringLiteral("SELECT CategoryID FROM InexSystemCategory WHERE StandardCode=999"), 0), kDrinks);
        QCOMPARE(count(QStringLiteral("SELECT RuleDest FROM SyncNetRule WHERE RuleSource='r1'"), 0), kDrinks);
        QCOMPARE(count(QStringLiteral("SELECT RuleDest FROM SyncNetRule WHERE RuleSource='r2'"), 0), kMeals); // not a category rule
        QCOMPARE(count(QStringLiteral("SELECT RuleDest FROM SyncNetRule WHERE RuleSource='r3'"), 0), kFruit);
        // the rows that hang on the category go with it
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM CFPLiveExpense WHERE CategoryID=:a"), kMeals), 0);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM InexFixFastItem WHERE FastCategoryID=:a"), kMeals), 0);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM CFPLiveExpense WHERE CategoryID=:a"), kFruit), 1);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM TranRecord"), 0), 2);
    }

    // A replacement of -1 means there is none. Without transactions that is allowed, and scheduled
    // entries are then deleted with the category instead of being moved.
    void deleteWithoutTransactions()
    {
        VtTestBook book;
        InsertUses(book, kMeals, kFruit);
        QVERIFY(book->InexCategoryList()->DeleteCategory(kMeals, -1));
        auto count = [&](const QString &sql, int id) { return Count(book, sql, QVariantList{id}); };
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID=:a"), kMeals), 0);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM BudgetItem WHERE CategoryID=:a"), kMeals), 0);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM PlanRecord WHERE CategoryID=:a"), kMeals), 0);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM SyncNetRule WHERE RuleDest=:a"), kMeals), 1); // RuleType 2
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM CFPLiveExpense WHERE CategoryID=:a"), kMeals), 0);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM BudgetItem WHERE CategoryID=:a"), kFruit), 1);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM PlanRecord WHERE CategoryID=:a"), kFruit), 1);
    }

    // Transactions are never cut out by bare statements: without the ledger's
    // deleter the category is kept and the book is unchanged.
    void deleteRefusedWhileTransactionsUseIt_data()
    {
        QTest::addColumn<bool>("detail"); // the category in a detail, else only in a ledger line
        QTest::newRow("named by a detail") << true;
        QTest::newRow("only a ledger line") << false;
    }
    // Runs the refusal once for each way a transaction can hold on to the category, since a check
    // on the details alone would miss the second.
    void deleteRefusedWhileTransactionsUseIt()
    {
        QFETCH(bool, detail);
        VtTestBook book;
        InsertUses(book, kMeals, kFruit);
        InsertTransactions(book, kMeals, kFruit);
        if (!detail)
            book->ExecSql(QStringLiteral("UPDATE TranDetail SET CategoryID=0 WHERE DetailID=10"));
        QVERIFY(!TInexCategory::HasTranDeleter());
        try {
            // The call has to throw. If it returns, QFAIL ends the test at once; if it throws, the
            // message must say that transactions exist.
            book->InexCategoryList()->DeleteCategory(kMeals, -1);
            QFAIL("deleted");
        } catch (const EVtError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("已有交易记录")));
        }
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID=:a"), {kMeals}), 1);
        // The budget item would go in a successful delete. Its presence shows that the refusal
        // left no partial work behind.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM BudgetItem WHERE CategoryID=:a"), {kMeals}), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM TranBill")), 3);
        // A refused delete must not leave a database transaction open, or later work on the book
        // would run inside it.
        QVERIFY(!book->InTrans());
    }

    // First a deleter that does its work, then one that does not. DeleteCategory has to check
    // after the call whether transactions are still there and must not rely on the deleter having
    // removed them.
    void deleteThroughTheLedger()
    {
        VtTestBook book;
        InsertUses(book, kMeals, kFruit);
        InsertTransactions(book, kMeals, kFruit);
        // Held by a shared pointer because the registered function keeps its own copy of the
        // lambda. This way the test and the deleter work on the same calls and leaveRows.
        auto ledger = std::make_shared<TFakeLedger>();
        TInexCategory::RegisterTranDeleter([ledger](TGlobalObject &g, int id) { (*ledger)(g, id); });
        QVERIFY(book->InexCategoryList()->DeleteCategory(kMeals, -1));
        QCOMPARE(ledger->calls, QList<int>({kMeals}));
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID=:a"), {kMeals}), 0);
        // Transaction 100 is gone with both of its lines, also the one on the account. What
        // remains is transaction 101 with its single line.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM TranRecord")), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM TranBill")), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM TranDetail WHERE CategoryID=:a"), {kFruit}), 1);

        // a deleter that leaves transactions behind: nothing is deleted
        ledger->calls.clear();
        ledger->leaveRows = true;
        // kMeals no longer exists, so the second part uses kDrinks. The tables are emptied first
        // because InsertTransactions uses the same IDs again.
        book->ExecSql(QStringLiteral("DELETE FROM TranRecord; DELETE FROM TranDetail; DELETE FROM TranBill"));
        InsertTransactions(book, kDrinks, kFruit);
        book->ExecSql(QStringLiteral("INSERT INTO BudgetItem (BudgetID,CategoryID) VALUES (5,:a)"), QVariantList{kDrinks});
        QVERIFY_THROWS_EXCEPTION(EVtError, book->InexCategoryList()->DeleteCategory(kDrinks, -1));
        QCOMPARE(ledger->calls, QList<int>({kDrinks}));
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID=:a"), {kDrinks}), 1);
        // The budget item of the category is still there, so whatever was deleted before the check
        // has been rolled back.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM BudgetItem WHERE CategoryID=:a"), {kDrinks}), 1);
        QVERIFY(!book->InTrans());
    }

    // Replacing a category by itself would repoint its rows to the very category that is then
    // deleted, so both calls must throw before they change anything.
    void deleteOrMergeIntoItselfIsRefused()
    {
        VtTestBook book;
        InsertUses(book, kMeals, kFruit);
        QVERIFY_THROWS_EXCEPTION(EVtError, book->InexCategoryList()->DeleteCategory(kMeals, kMeals));
        QVERIFY_THROWS_EXCEPTION(EVtError, book->InexCategoryList()->MergeCategory(kMeals, kMeals));
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID=:a"), {kMeals}), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM BudgetItem WHERE CategoryID=:a"), {kMeals}), 1);
    }

    // Merging moves the same references as a delete with replacement, and the budget items are
    // deleted here too, but the source category stays.
    void mergeRepointsAndKeepsTheSource()
    {
        VtTestBook book;
        InsertUses(book, kMeals, kFruit);
        InsertTransactions(book, kMeals, kFruit);
        QVERIFY(book->InexCategoryList()->MergeCategory(kMeals, kDrinks));
        auto count = [&](const QString &sql, int id) { return Count(book, sql, QVariantList{id}); };
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID=:a"), kMeals), 1);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM BudgetItem WHERE CategoryID=:a"), kMeals), 0);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM PlanRecord WHERE CategoryID=:a"), kDrinks), 1);
        QCOMPARE(count(QStringLiteral("SELECT CategoryID FROM TranDetail WHERE DetailID=10"), 0), kDrinks);
        QCOMPARE(count(QStringLiteral("SELECT AcctID FROM TranBill WHERE ID=1"), 0), kDrinks);
        QCOMPARE(count(QStringLiteral("SELECT CategoryID FROM InexSystemCategory WHERE StandardCode=999"), 0), kDrinks);
        // Unlike in a delete, this row stays with the source, because the category it belongs to
        // still exists.
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM CFPLiveExpense WHERE CategoryID=:a"), kMeals), 1);
        QCOMPARE(count(QStringLiteral("SELECT AcctID FROM TranBill WHERE ID=3"), 0), kFruit);
    }

    // The sum covers the whole calendar month of the given date, takes in the children and
    // converts foreign amounts at the currency's price. For March: 100 + 10 × 7.1 - 20 = 151.
    void monthSumOverTwoCurrencies()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("INSERT INTO ObjeCurrency (ObjeID,ChineseName,StandardCode,Price,PriceDate)"
                                     " VALUES (50000002,'美元','USD',7.1,'2024-03-01 00:00:00')"));
        const int income = kOtherIncome;
        const int child = 200001008; // 礼金收入, child of 其它收入
        book->ExecSql(QStringLiteral(
                          "INSERT INTO TranBill (ID,AcctID,CurrID,Debit,Credit,TranDate) VALUES"
                          " (1,:a,50000001,0,100,'2024-03-01 00:00:00'),"  // first day
                          " (2,:b,50000002,0,10,'2024-03-31 18:30:00'),"   // the child, in dollars, late on the last day
                          " (3,:c,50000001,20,0,'2024-03-10 00:00:00'),"   // a refund
                          " (4,:d,50000001,0,500,'2024-04-01 00:00:00'),"  // next month
                          " (5,:e,50000001,0,300,'2024-02-29 00:00:00'),"  // last month
                          " (6,:f,50000001,0,40,'2024-03-05 00:00:00')"),  // another category
                      QVariantList{income, child, income, income, income, 200000107});
        TInexCategory *list = book->InexCategoryList();
        auto *item = static_cast<TInexCategoryItem *>(list->FindItemID(income));
        // Any day and time within the month will do. The first line is dated before the 17th and
        // the second after it, at 18:30 on the 31st, so the range must run through the end of the
        // last day.
        QCOMPARE(item->MonthSum(TDateTime::Encode(2024, 3, 17, 22, 0)), *Money::Parse(QStringLiteral("151")));
        auto *sub = static_cast<TInexCategoryItem *>(list->FindItemID(child));
        // The child alone: 10 dollars at 7.1 make 71, without the parent's own lines.
        QCOMPARE(sub->MonthSum(TDateTime::Encode(2024, 3, 1)), Money(71));
        // A month without lines gives zero.
        QCOMPARE(item->MonthSum(TDateTime::Encode(2024, 1, 1)), Money());
        // an expense is debited: the sum is its absolute value
        book->ExecSql(QStringLiteral("INSERT INTO TranBill (ID,AcctID,CurrID,Debit,Credit,TranDate) VALUES"
                                     " (7,:a,50000002,2,0,'2024-03-03 00:00:00')"),
                      QVariantList{kMeals});
        // The line is on the child kMeals and the sum is asked of its parent: 2 × 7.1 = 14.2.
        QCOMPARE(static_cast<TInexCategoryItem *>(list->FindItemID(kFood))->MonthSum(TDateTime::Encode(2024, 3, 3)),
                 *Money::Parse(QStringLiteral("14.2")));
    }

    // Delete on the item removes the category with its fast items and its category rules. It does
    // less than DeleteCategory, which also clears the budget.
    void deleteItemRemovesItsRows()
    {
        VtTestBook book;
        InsertUses(book, kMeals, kFruit);
        auto *item = static_cast<TInexCategoryItem *>(book->InexCategoryList()->FindItemID(kMeals));
        item->Delete();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID=:a"), {kMeals}), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM InexFixFastItem WHERE FastCategoryID=:a"), {kMeals}), 0);
        // Limited to type 1, because InsertUses also adds a type 2 rule with the same number.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM SyncNetRule WHERE RuleType=1 AND RuleDest=:a"), {kMeals}), 0);
        // the budget item is left to DeleteCategory
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM BudgetItem WHERE CategoryID=:a"), {kMeals}), 1);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included here, after the
// class definition; without it the meta-object code would be missing when linking.
VT_TEST_CLASS(TestCategory)
#include "tst_category.moc"
