/*
 * Tests account groups against a test ledger book, checking each operation twice: on the item in
 * memory and in the AcctGroup row read back through SQL. A group first becomes an item in the
 * book's group list and gets its row and ID when its own Add runs, so the tests follow that order.
 * The helpers create named groups, fill an item with recognisable values and flatten it to one
 * line of text, which lets a reload or a copy be compared in one step. Failure cases rename or
 * drop the table and then check that the item kept its earlier state. The clock is pinned around
 * each test, because creation and update times are compared exactly.
 */
#include "VtLedgerTestKit.h"
#include "VtTest.h"

using namespace ledgertest;

namespace {

// Returns a group that is both in the book's list and stored as a row. The pointer belongs to a
// list item, so callers do not delete it.
TAcctGroupItem *NewGroup(VtTestBook &book, const QString &name)
{
    TAcctGroup *groups = AcctGroupList(*book.Global());
    // The collection's Add only creates the list item, whose ID is still 0. The item's own Add
    // below writes the row and assigns the ID, so the name has to be set between the two.
    auto *group = groups->TVtCollection::Add<TAcctGroupItem>();
    group->SetName(name);
    group->Add();
    return group;
}

// Flattens the group to one line joined by '|', so a mismatch in any listed field shows up in a
// single comparison. AcctCategory is not part of the text; a test that cares about it must check
// it separately. A new persistent field should be added here, or the reload and copy tests will
// not notice its loss.
QString GroupText(const TAcctGroupItem *g)
{
    QStringList t;
    t << QString::number(g->ID()) << g->Name() << VtEnumName(g->GroupType()) << g->Comment()
      << QString::number(g->UseCount()) << g->Institution() << g->AcctNo() << g->CardNo() << g->ClientNo()
      << g->AnnualRate().ToString() << QString::number(g->LevyInterest()) << g->LevyRate().ToString() << g->ContactWay()
      << g->ContactPhone() << g->PassWord() << QString::number(g->IsSyncora()) << g->NetPlugIn()
      << g->NetBalanceDate().ToSqlText() << g->NetBalance().ToString() << g->FinanceComment()
      << QString::number(g->ListOrder()) << g->GuidID() << g->CreateTime().ToSqlText() << g->UpdateTime().ToSqlText();
    return t.join(QLatin1Char('|'));
}

// Gives the item values that differ from a new item's, changing memory only: it also runs on an
// item without a row, and stored rows change when Add or Update follows. The suffix tells two
// fillings apart, for example pw1 and pw2. Name, ID and GuidID are left to the caller.
void Fill(TAcctGroupItem *g, const QString &suffix)
{
    g->SetGroupTypeField(agtDualCard);
    g->SetCommentField(QStringLiteral("一卡通") + suffix);
    g->SetUseCount(4);
    g->SetInstitutionField(QStringLiteral("招商银行") + suffix);
    g->SetAcctNoField(QStringLiteral("6225") + suffix);
    g->SetCardNoField(QStringLiteral("6226") + suffix);
    g->SetClientNoField(QStringLiteral("K") + suffix);
    g->SetAnnualRateField(Amount("3.25"));
    g->SetLevyInterestField(true);
    g->SetLevyRateField(Amount("5"));
    g->SetContactWayField(QStringLiteral("网点") + suffix);
    g->SetContactPhoneField(QStringLiteral("95555") + suffix);
    g->SetPassWordField(QStringLiteral("pw") + suffix);
    g->SetIsSyncoraField(true);
    g->SetNetPlugInField(QStringLiteral("Quilmor") + suffix);
    g->SetNetBalanceDateField(Day(2024, 3, 2));
    g->SetNetBalanceField(Amount("1234.5"));
    g->SetFinanceCommentField(QStringLiteral("附注") + suffix);
    g->SetListOrder(12);
    g->SetCreateTime(Day(2024, 1, 1, 8, 0));
    g->SetUpdateTime(Day(2024, 1, 2, 9, 0));
}

} // namespace

// Qt Test runs the private slots as tests, apart from the set-up and clean-up slots and the _data
// slot, which feeds the test of the same name. Each test opens its own VtTestBook, which is why
// group IDs can be expected to start at 1.
class TestAcctGroup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }
    // Runs before each test and before each data row, so a test that pins another time does not
    // affect the next one.
    void init() { TDateTime::PinNow(Day(2024, 3, 15, 9, 30)); }
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    void defaults()
    {
        VtTestBook book;
        TAcctGroupItem group;
        QCOMPARE(group.AcctCategory(), acgRegister);
        QCOMPARE(group.AcctClass1(), ac1None);
        QCOMPARE(group.AcctClass2(), ac2None);
        QCOMPARE(group.AcctType(), 1);
        QCOMPARE(group.GroupType(), agtComm);
        QCOMPARE(group.NetBalanceDate(), EmptyDate());
        // An exact match is possible only because init pinned the clock; with a running clock the
        // two readings could differ.
        QCOMPARE(group.CreateTime(), TDateTime::Now());
        QCOMPARE(group.UpdateTime(), group.CreateTime());
        // 38 characters is a GUID in its braced form: 32 hex digits, 4 hyphens and 2 braces.
        QCOMPARE(group.GuidID().size(), 38);
        QCOMPARE(group.ID(), 0);
    }

    void loadsOnlyPositiveIds()
    {
        VtTestBook book;
        // The rows are written by plain SQL before this test first asks for the list. ID 0 is also
        // what an account without a group carries, so a group with that ID must not appear in the
        // list.
        book->ExecSql(QStringLiteral("INSERT INTO AcctGroup (GroupID,GroupName) VALUES (0,'零'),(-1,'负')"));
        TAcctGroup *groups = AcctGroupList(*book.Global());
        QVERIFY(groups);
        QCOMPARE(groups->Count(), 0);
    }

    // Every column comes back on a reload; an Update rewrites the row but its
    // use count; Delete removes the row and ungroups the group's accounts.
    void addReloadUpdateDelete()
    {
        VtTestBook book;
        TAcctGroup *groups = AcctGroupList(*book.Global());
        auto *group = groups->TVtCollection::Add<TAcctGroupItem>();
        group->SetName(QStringLiteral("工资卡"));
        Fill(group, QStringLiteral("1"));
        group->Add();
        QCOMPARE(group->ID(), 1);
        TAcctGroupItem *second = NewGroup(book, QStringLiteral("第二组"));
        QCOMPARE(second->ID(), 2);
        // Taken as text before the book is reopened, so the later comparison does not depend on
        // the old item.
        const QString expected = GroupText(group);

        TAcctBasicItem *member = NewAccount(book, 11, QStringLiteral("活期"));
        TAcctBasicItem *fix = NewAccount(book, 12, QStringLiteral("定期"));
        TAcctBasicItem *outsider = NewAccount(book, 10, QStringLiteral("现金"));
        member->SetGroupID(1);
        fix->SetGroupID(1);
        outsider->SetGroupID(2);

        // Everything read after this comes from the stored rows. The list and the item are looked
        // up again instead of reusing the earlier pointers.
        book.Reopen();
        groups = AcctGroupList(*book.Global());
        QCOMPARE(groups->Count(), 2);
        TAcctGroupItem *loaded = static_cast<TAcctGroupItem *>(groups->FindItemID(1));
        QCOMPARE(GroupText(loaded), expected);

        // Three different use counts are in play: 9 in the row, 4 from the reload and from Fill,
        // and 0 set just before Update. Finding 9 afterwards shows that Update leaves the column
        // alone and that SetUseCount did not write it either.
        book->ExecSql(QStringLiteral("UPDATE AcctGroup SET UseCount=9 WHERE GroupID=1"));
        Fill(loaded, QStringLiteral("2"));
        loaded->SetName(QStringLiteral("新名"));
        loaded->SetUseCount(0);
        loaded->Update();
        QStringList row = Rows(book, QStringLiteral("SELECT GroupName,UseCount,Institution,AcctPassWord,ListOrder,UpdateTime"
                                                    " FROM AcctGroup WHERE GroupID=1"));
        // The update time is the one Fill put in the item, not the pinned 2024-03-15, so Update
        // stores the item's own value.
        QCOMPARE(row, QStringList{QStringLiteral("新名|9|招商银行2|pw2|12|2024-01-02 09:00:00")});

        // The account list is fetched before the Delete so that its items already hold group 1.
        // Loaded afterwards, they would read 0 from the table and the check on later Updates would
        // prove nothing.
        TAccount *accounts = AcctList(*book.Global());
        loaded->Delete();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctGroup WHERE GroupID=1")), 0);
        // Sorting by AcctID puts the cash account first although it was created last. It keeps
        // group 2, while both members of group 1 drop to 0.
        QCOMPARE(Rows(book, QStringLiteral("SELECT AcctName,GroupID FROM AcctBasic ORDER BY AcctID")),
                 (QStringList{QStringLiteral("现金|2"), QStringLiteral("活期|0"), QStringLiteral("定期|0")}));
        // The loaded accounts follow, so a later Update does not regroup them.
        for (int i = 0; i < accounts->Count(); ++i)
            accounts->Items(i)->Update();
        QCOMPARE(Rows(book, QStringLiteral("SELECT GroupID FROM AcctBasic ORDER BY AcctID")),
                 (QStringList{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")}));
        // The caller removes the item.
        QCOMPARE(groups->Count(), 2);
    }

    void existGroup()
    {
        VtTestBook book;
        TAcctGroupItem *group = NewGroup(book, QStringLiteral("组"));
        TAcctGroup *groups = AcctGroupList(*book.Global());
        QVERIFY(groups->ExistGroup(group->ID()));
        QVERIFY(!groups->ExistGroup(group->ID() + 1));
        // FindItemID still finds the item under 0 or -3, but ExistGroup says no: it needs a
        // positive ID as well as a match.
        for (int id : {0, -3}) {
            group->SetID(id);
            QVERIFY(groups->FindItemID(id));
            QVERIFY(!groups->ExistGroup(id));
        }
    }

    // A failed Add leaves no row, the item with ID 0, and the counter as it was.
    void failedAdd()
    {
        VtTestBook book;
        TAcctGroup *groups = AcctGroupList(*book.Global());
        // Renaming makes the insert fail while keeping the table, so the same item can be added
        // again once the name is restored.
        book->ExecSql(QStringLiteral("ALTER TABLE AcctGroup RENAME TO AcctGroupGone"));
        auto *group = groups->TVtCollection::Add<TAcctGroupItem>();
        group->SetName(QStringLiteral("失败"));
        try {
            group->Add();
            QFAIL("no error");
        } catch (const EVtError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TAcctGroupItem.Add")));
        }
        QCOMPARE(group->ID(), 0);
        book->ExecSql(QStringLiteral("ALTER TABLE AcctGroupGone RENAME TO AcctGroup"));
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctGroup")), 0);
        group->Add();
        // ID 1 shows that the failed attempt used up no number; a counter that had moved on would
        // give 2 here.
        QCOMPARE(group->ID(), 1);
    }

    // The stored text serves twice: as the expected in-memory value and as the expected column
    // text. Amounts therefore appear without trailing zeros, and flags as 1.
    void setters_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        auto row = [](const char *setter, const char *column, const char *stored) {
            QTest::newRow(setter) << QString::fromLatin1(setter) << QString::fromLatin1(column)
                                  << QString::fromUtf8(stored);
        };
        row("SetGroupType", "GroupType", "3");
        row("SetComment", "Comment", "说明");
        row("SetInstitution", "Institution", "农业银行");
        row("SetAcctNo", "AcctNo", "6228");
        row("SetCardNo", "CardNo", "6229");
        row("SetClientNo", "ClientNo", "C7");
        row("SetAnnualRate", "AnnualRate", "1.75");
        row("SetLevyInterest", "LevyInterest", "1");
        row("SetLevyRate", "LevyRate", "20");
        row("SetContactWay", "ContactWay", "电话");
        row("SetContactPhone", "ContactPhone", "95599");
        // The one row whose column name is not simply the setter's name without Set.
        row("SetPassWord", "AcctPassWord", "密码");
        row("SetIsSyncora", "IsSyncora", "1");
        row("SetNetPlugIn", "NetPlugIn", "Syncora");
        // A date without a time is stored with midnight written out.
        row("SetNetBalanceDate", "NetBalanceDate", "2024-03-01 00:00:00");
        row("SetNetBalance", "NetBalance", "-8.5");
        row("SetFinanceComment", "FinanceComment", "注");
    }

    void setters()
    {
        QFETCH(QString, setter);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        // Replaces the time pinned by init, so both groups are created at 08:00 and the setter
        // runs later, at 09:30. Without the gap, the old and new update times could not be told
        // apart.
        TDateTime::PinNow(Day(2024, 3, 15, 8, 0));
        VtTestBook book;
        TAcctGroupItem *group = NewGroup(book, QStringLiteral("组"));
        TAcctGroupItem *other = NewGroup(book, QStringLiteral("另一组"));
        // The whole row of a second group is kept as a baseline, to catch a setter whose UPDATE
        // reaches more than its own group.
        const QStringList otherRow = Rows(book, QStringLiteral("SELECT * FROM AcctGroup WHERE GroupID=:G"),
                                          QVariantList{other->ID()});
        TDateTime::PinNow(Day(2024, 3, 15, 9, 30));

        QString inMemory;
        bool result = false;
        // The branch is picked by the setter name from the data table, so a new data row needs a
        // branch here or it ends in the QFAIL. Setters that do not take a string get a typed value
        // that must match the row's stored text, such as agtFixYbt for 3.
        if (setter == QLatin1String("SetGroupType")) { result = group->SetGroupType(agtFixYbt); inMemory = QString::number(int(group->GroupType())); }
        else if (setter == QLatin1String("SetComment")) { result = group->SetComment(stored); inMemory = group->Comment(); }
        else if (setter == QLatin1String("SetInstitution")) { result = group->SetInstitution(stored); inMemory = group->Institution(); }
        else if (setter == QLatin1String("SetAcctNo")) { result = group->SetAcctNo(stored); inMemory = group->AcctNo(); }
        else if (setter == QLatin1String("SetCardNo")) { result = group->SetCardNo(stored); inMemory = group->CardNo(); }
        else if (setter == QLatin1String("SetClientNo")) { result = group->SetClientNo(stored); inMemory = group->ClientNo(); }
        else if (setter == QLatin1String("SetAnnualRate")) { result = group->SetAnnualRate(Amount("1.75")); inMemory = group->AnnualRate().ToString(); }
        else if (setter == QLatin1String("SetLevyInterest")) { result = group->SetLevyInterest(true); inMemory = QString::number(group->LevyInterest()); }
        else if (setter == QLatin1String("SetLevyRate")) { result = group->SetLevyRate(Amount("20")); inMemory = group->LevyRate().ToString(); }
        else if (setter == QLatin1String("SetContactWay")) { result = group->SetContactWay(stored); inMemory = group->ContactWay(); }
        else if (setter == QLatin1String("SetContactPhone")) { result = group->SetContactPhone(stored); inMemory = group->ContactPhone(); }
        else if (setter == QLatin1String("SetPassWord")) { result = group->SetPassWord(stored); inMemory = group->PassWord(); }
        else if (setter == QLatin1String("SetIsSyncora")) { result = group->SetIsSyncora(true); inMemory = QString::number(group->IsSyncora()); }
        else if (setter == QLatin1String("SetNetPlugIn")) { result = group->SetNetPlugIn(stored); inMemory = group->NetPlugIn(); }
        else if (setter == QLatin1String("SetNetBalanceDate")) { result = group->SetNetBalanceDate(Day(2024, 3, 1)); inMemory = group->NetBalanceDate().ToSqlText(); }
        else if (setter == QLatin1String("SetNetBalance")) { result = group->SetNetBalance(Amount("-8.5")); inMemory = group->NetBalance().ToString(); }
        else if (setter == QLatin1String("SetFinanceComment")) { result = group->SetFinanceComment(stored); inMemory = group->FinanceComment(); }
        else QFAIL("unknown setter");

        QVERIFY(result);
        QCOMPARE(inMemory, stored);
        // The column name is joined into the SQL because a bound parameter can stand for a value
        // but not for an identifier; the group ID is bound.
        QCOMPARE(Rows(book, QStringLiteral("SELECT ") + column + QStringLiteral(",UpdateTime FROM AcctGroup WHERE GroupID=:G"),
                      QVariantList{group->ID()}),
                 QStringList{stored + QStringLiteral("|2024-03-15 09:30:00")});
        // The setter stamps the row with 09:30 but leaves the item's own UpdateTime at 08:00. Code
        // that needs the new time has to read it from the row.
        QCOMPARE(group->UpdateTime(), Day(2024, 3, 15, 8, 0));
        QCOMPARE(Rows(book, QStringLiteral("SELECT * FROM AcctGroup WHERE GroupID=:G"), QVariantList{other->ID()}),
                 otherRow);
    }

    void failedSetterLeavesField()
    {
        VtTestBook book;
        TAcctGroupItem *group = NewGroup(book, QStringLiteral("组"));
        book->ExecSql(QStringLiteral("DROP TABLE AcctGroup"));
        try {
            group->SetIsSyncora(true);
            QFAIL("no error");
        } catch (const EVtError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TAcctGroupItem.SetIsSyncora")));
        }
        // When the write fails, the flag must still be false, or memory would hold a value that
        // was never stored.
        QVERIFY(!group->IsSyncora());
    }

    // The group's accounts in the base currency, hidden and written-off ones
    // too; a row the account list does not hold adds nothing.
    void baseBalanceAcrossCurrencies()
    {
        VtTestBook book;
        // One dollar counts as 7 in the base currency, so the 10 dollars below are worth 70.
        AddDollar(book, "7");
        TAcctGroupItem *group = NewGroup(book, QStringLiteral("双币卡"));
        TAcctGroupItem *emptyGroup = NewGroup(book, QStringLiteral("空组"));
        TAcctBasicItem *yuan = NewAccount(book, 11, QStringLiteral("人民币户"));
        TAcctBasicItem *dollars = NewAccount(book, 11, QStringLiteral("美元户"), kUSD);
        TAcctBasicItem *outside = NewAccount(book, 10, QStringLiteral("现金"));
        for (TAcctBasicItem *a : {yuan, dollars})
            a->SetGroupID(group->ID());
        dollars->SetHide(true);
        dollars->SetWriteOffField(true);
        AddLine(book, {yuan->ID(), Day(2024, 3, 1), Amount("100"), Money()});
        AddLine(book, {dollars->ID(), Day(2024, 3, 1), Amount("10"), Money(), kUSD});
        AddLine(book, {outside->ID(), Day(2024, 3, 1), Amount("1000"), Money()});
        // Inserted by SQL after the account list is in use, so the table holds this account under
        // the group but the list does not.
        book->ExecSql(QStringLiteral("INSERT INTO AcctBasic (AcctID,AcctName,AcctType,CurrID,GroupID)"
                                     " VALUES (110009999,'不在列表',10,:C,:G)"),
                      QVariantList{kCNY, group->ID()});
        AddLine(book, {110009999, Day(2024, 3, 1), Amount("5"), Money()});
        // 100 + 10 × 7 = 170. Skipping the hidden, written-off account would give 100, leaving out
        // the conversion 110, and counting the unlisted account 175.
        QCOMPARE(group->GetBaseBalance(), Amount("170"));
        QCOMPARE(emptyGroup->GetBaseBalance(), Money());
    }

    void assignCopiesGroupFields()
    {
        VtTestBook book;
        TAcctGroupItem source;
        source.SetID(7);
        source.SetName(QStringLiteral("源"));
        Fill(&source, QStringLiteral("x"));
        source.SetAcctCategory(acgDebt);
        TAcctGroupItem copy;
        copy.Assign(source);
        // The text includes ID, GuidID and both times, so Assign makes a full duplicate of these,
        // not a new group with its own identity.
        QCOMPARE(GroupText(&copy), GroupText(&source));
        // The category is the exception: the source was set to acgDebt, yet the copy keeps the
        // value a new group starts with.
        QCOMPARE(copy.AcctCategory(), acgRegister);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
VT_TEST_CLASS(TestAcctGroup)
#include "tst_acctgroup.moc"
