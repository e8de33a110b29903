/*
 * Checks contacts and their detail cards by writing through TContact and TContactItem, then
 * reading the result back with a fresh item or plain SQL. Nearly every test that reaches the
 * database starts its own VtTestBook, which has to exist before contacts are loaded or saved. A
 * contact is one row in Contact and one in ContactDetail under the same ContactID, and the tests
 * follow that pair through adding, updating, deleting and a failed write. The last tests need no
 * book and cover default values and the label and code tables for addresses and phones.
 */
#include "VtTest.h"
#include "VtTestBook.h"
#include "VtTranObjectContact.h"

namespace {

// Runs a query that yields one number. With no parameters a null QVariant is passed instead of an
// empty list; otherwise the list is wrapped in a single QVariant, so {id} fills :a. A NULL result
// goes through NullToInt.
int Count(VtTestBook &book, const QString &sql, const QVariantList &params = QVariantList())
{
    return NullToInt(book->SqlOneValue(sql, params.isEmpty() ? QVariant() : QVariant(params)));
}

// Gives the card values that differ from the ones InitValue leaves, so a field that is not saved
// or loaded shows up in CompareCards. ContactID is left alone, because it belongs to the contact
// that owns the card.
void FillCard(TContactDetail &card)
{
    card.TypeID = 3;
    card.TypeID0 = 1;
    card.TypeID1 = 3;
    card.Gender = QStringLiteral("男");
    card.Organization = QStringLiteral("某某公司");
    card.Phone4 = QStringLiteral("010-12345678");
    card.AddressType3 = QStringLiteral("住宅");
    card.Country3 = QStringLiteral("中国");
    card.Email3 = QStringLiteral("zhang@example.com");
    // A leap day: 29 February exists in 1980, so the text is a real date and has to come back
    // unchanged.
    card.BirthDay = QStringLiteral("1980-02-29");
    card.AlertBirthDay = true;
    card.AlertAnniversary = true;
    card.FamilyMembers = QStringLiteral("三人");
    card.Misc10 = QStringLiteral("其十");
    card.LogoFlag = 2;
    card.Attachment = QStringLiteral("附件");
    card.Comment = QStringLiteral("备注");
}

// Compares the fields that FillCard sets, so a field added to one should be added to the other.
// ContactID is left out, which lets cards of different contacts be compared. A failed QCOMPARE
// normally returns from this helper alone: the test is marked as failed, but its caller runs on.
void CompareCards(const TContactDetail &a, const TContactDetail &b)
{
    QCOMPARE(a.TypeID, b.TypeID);
    QCOMPARE(a.TypeID0, b.TypeID0);
    QCOMPARE(a.TypeID1, b.TypeID1);
    QCOMPARE(a.Gender, b.Gender);
    QCOMPARE(a.Organization, b.Organization);
    QCOMPARE(a.Phone4, b.Phone4);
    QCOMPARE(a.AddressType3, b.AddressType3);
    QCOMPARE(a.Country3, b.Country3);
    QCOMPARE(a.Email3, b.Email3);
    QCOMPARE(a.BirthDay, b.BirthDay);
    QCOMPARE(a.AlertBirthDay, b.AlertBirthDay);
    QCOMPARE(a.AlertAnniversary, b.AlertAnniversary);
    QCOMPARE(a.FamilyMembers, b.FamilyMembers);
    QCOMPARE(a.Misc10, b.Misc10);
    QCOMPARE(a.LogoFlag, b.LogoFlag);
    QCOMPARE(a.Attachment, b.Attachment);
    QCOMPARE(a.Comment, b.Comment);
}

} // namespace

// Qt Test runs each private slot as a test and takes the rows for a slot X from X_data. Because
// the class with Q_OBJECT is declared in a .cpp file, the generated .moc file has to be included
// after it.
class TestContact : public QObject
{
    Q_OBJECT
private slots:
    void quickAdd_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored"); // "" when nothing is added
        QTest::addColumn<QString>("firstPY");

        // Plain literals can fill QString columns because QTestData turns a const char * into a
        // QString, reading it as UTF-8.
        QTest::newRow("blanks around") << " 张三 " << "张三" << "Z";
        QTest::newRow("tab and newline") << "\t李四\n" << "李四" << "L";
        // The stored name keeps its lower case, while the index letter is a capital: "tom" gives
        // "T".
        QTest::newRow("latin name") << "tom" << "tom" << "T";
        QTest::newRow("organisation") << "中国银行" << "中国银行" << "Z";
        QTest::newRow("blank") << "   " << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void quickAdd()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, firstPY);
        VtTestBook book;
        TContact *contacts = book->ContactList();
        QVERIFY(contacts);
        QCOMPARE(contacts->Count(), 0);
        contacts->QuickAdd(name, QStringLiteral("未分类"));
        // The blank and empty rows end here: no item may appear in the list and no row in the
        // table, and Items(0) below would have nothing to return.
        if (stored.isEmpty()) {
            QCOMPARE(contacts->Count(), 0);
            QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM Contact")), 0);
            return;
        }
        QCOMPARE(contacts->Count(), 1);
        TContactItem *item = contacts->Items(0);
        QCOMPARE(item->Name(), stored);
        QCOMPARE(item->FirstPY(), firstPY);
        QCOMPARE(item->ContactType(), QStringLiteral("未分类"));
        // QuickAdd is given a name and a type only, so the payee flag has to come from the item's
        // default, which is true.
        QVERIFY(item->IsPayee());
        QCOMPARE(item->ID(), 1); // the first contact of an empty book
        auto q = book->OpenSql(QStringLiteral("SELECT * FROM Contact WHERE ContactID=1"));
        QCOMPARE(NullToStr(q->Value(QStringLiteral("ContactName"))), stored);
        QCOMPARE(NullToStr(q->Value(QStringLiteral("FirstPY"))), firstPY);
        QVERIFY(NullToBool(q->Value(QStringLiteral("IsPayee"))));
        // The card row must be written even though QuickAdd receives no card data.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ContactDetail WHERE ContactID=1")), 1);

        // the same name again, with or without blanks, adds nothing
        contacts->QuickAdd(stored, QStringLiteral("家庭成员"));
        // The type differs from that of the first call, so a match on the name alone must be
        // enough to stop a second contact. For the first row this passes " 张三 ", which has to be
        // trimmed before it is compared with "张三".
        contacts->QuickAdd(name, QStringLiteral("家庭成员"));
        QCOMPARE(contacts->Count(), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM Contact")), 1);
    }

    void quickAddThatFailsLeavesNothing()
    {
        VtTestBook book;
        TContact *contacts = book->ContactList();
        // Without this table the card cannot be stored, so QuickAdd has to fail although the
        // Contact table itself can still be written.
        book->ExecSql(QStringLiteral("DROP TABLE ContactDetail"));
        QVERIFY_THROWS_EXCEPTION(EVtError, contacts->QuickAdd(QStringLiteral("王五"), QStringLiteral("未分类")));
        // The list in memory has to agree with the database after the failure, so the new item may
        // not stay behind in it.
        QCOMPARE(contacts->Count(), 0);
        // the contact row was rolled back with the card
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM Contact")), 0);
    }

    void newIDsFollowTheLargest()
    {
        VtTestBook book;
        // The larger ID is inserted first and there is a gap, so the other ways of counting give
        // different answers: the last row plus one would be 8 and the row count plus one would be
        // 3. The largest plus one is 41.
        book->ExecSql(QStringLiteral("INSERT INTO Contact (ContactID,ContactName) VALUES (40,'甲'),(7,'乙')"));
        TContactItem item;
        item.SetName(QStringLiteral("丙"));
        item.Add();
        QCOMPARE(item.ID(), 41);
        // The card has to take over the new ID as well, since that is what ties its row to the
        // contact.
        QCOMPARE(item.ContactDetail()->ContactID, 41);
    }

    void cardRoundTrip()
    {
        VtTestBook book;
        TContact *contacts = book->ContactList();
        // Two different Adds are at work: the list's Add creates an item in memory, and
        // item->Add() further down writes its rows and gives it an ID.
        auto *item = contacts->Add<TContactItem>();
        item->SetName(QStringLiteral("张三"));
        item->SetStandardCode(QStringLiteral("BOC"));
        item->SetFirstPY(QStringLiteral("Z"));
        // The default is true, so only false can show that the flag is really stored. The contact
        // type is left unset on purpose of the check below, which expects the default to be stored
        // too.
        item->SetIsPayee(false);
        FillCard(*item->ContactDetail());
        item->Add();

        // A fresh item has nothing in memory, so what it shows after loading must come from the
        // two rows.
        TContactItem back;
        back.LoadFromDbByID(item->ID());
        QCOMPARE(back.ID(), item->ID());
        QCOMPARE(back.Name(), QStringLiteral("张三"));
        QCOMPARE(back.ContactType(), QStringLiteral("家庭成员"));
        QCOMPARE(back.StandardCode(), QStringLiteral("BOC"));
        QVERIFY(!back.IsPayee());
        QCOMPARE(back.ContactDetail()->ContactID, item->ID());
        CompareCards(*back.ContactDetail(), *item->ContactDetail());

        // a rewrite of both rows
        back.SetName(QStringLiteral("张三丰"));
        back.ContactDetail()->Misc10 = QStringLiteral("改");
        back.ContactDetail()->AlertBirthDay = false;
        back.Update();
        TContactItem again;
        again.LoadFromDbByID(item->ID());
        QCOMPARE(again.Name(), QStringLiteral("张三丰"));
        QCOMPARE(again.ContactDetail()->Misc10, QStringLiteral("改"));
        QVERIFY(!again.ContactDetail()->AlertBirthDay);
        // Update has to replace the card row. If it inserted a second one for the same contact,
        // the count would be 2.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ContactDetail")), 1);

        // Assign copies the card
        TContactItem copy;
        copy.Assign(again);
        QCOMPARE(copy.Name(), again.Name());
        CompareCards(*copy.ContactDetail(), *again.ContactDetail());
        // Each item must have its own card object; with a shared one, editing the copy would
        // change the source too.
        QVERIFY(copy.ContactDetail() != again.ContactDetail());

        // Delete removes both rows
        again.Delete();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM Contact")), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ContactDetail")), 0);
    }

    // A contact whose card row is missing keeps its name, and saving it
    // writes the card again.
    void missingCardRow()
    {
        VtTestBook book;
        // The row is written by SQL because item.Add() would create the card row along with it.
        book->ExecSql(QStringLiteral("INSERT INTO Contact (ContactID,ContactName,ContactType,IsPayee,StandardCode,FirstPY)"
                                     " VALUES (5,'李四','机构人员',1,'','L')"));
        TContactItem item;
        item.LoadFromDbByID(5);
        QCOMPARE(item.ID(), 5);
        QCOMPARE(item.Name(), QStringLiteral("李四"));
        QCOMPARE(item.ContactType(), QStringLiteral("机构人员"));
        QCOMPARE(item.FirstPY(), QStringLiteral("L"));
        // The card object exists even without a row and reads as empty, so callers can use
        // ContactDetail() without a null check here.
        QVERIFY(item.ContactDetail()->Gender.isEmpty());
        item.ContactDetail()->Gender = QStringLiteral("女");
        // There is no card row to update at this point, so Update has to insert one. A bare UPDATE
        // statement would change no rows and lose the value without an error.
        item.Update();
        QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT Gender FROM ContactDetail WHERE ContactID=5"))),
                 QStringLiteral("女"));
        QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT ContactName FROM Contact WHERE ContactID=5"))),
                 QStringLiteral("李四"));

        // an ID without a contact loads empty and writes nothing
        TContactItem none;
        none.LoadFromDbByID(99);
        QCOMPARE(none.ID(), 0);
        QVERIFY(none.Name().isEmpty());
        // The failed load left the ID at 0, and Update must treat that as no contact. The counts
        // below stay at 1, the rows of contact 5.
        none.Update();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ContactDetail")), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM Contact")), 1);
    }

    void loadSkipsContactZero()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("INSERT INTO Contact (ContactID,ContactName,ContactType,IsPayee,StandardCode,FirstPY) VALUES"
                                     " (0,'无','未分类',1,'',''),(2,'王五','未分类',0,'S1','W'),(3,'赵六','家庭成员',1,'','Z')"));
        // A list of the test's own, separate from book->ContactList(), so it holds nothing until
        // LoadFromDB is called.
        TContact contacts(book.Global());
        contacts.LoadFromDB();
        QCOMPARE(contacts.Count(), 2);
        // The search text has blanks around it and still has to match the stored "王五". The result
        // needs a cast before the contact's own fields can be read.
        TContactItem *wang = static_cast<TContactItem *>(contacts.FindItemName(QStringLiteral(" 王五 ")));
        QVERIFY(wang);
        QCOMPARE(wang->ID(), 2);
        QVERIFY(!wang->IsPayee());
        QCOMPARE(wang->StandardCode(), QStringLiteral("S1"));
        QCOMPARE(wang->FirstPY(), QStringLiteral("W"));
        // The row with ID 0 is in the table but must not become an item, which is why three rows
        // give a count of 2.
        QVERIFY(!contacts.FindItemID(0));
        // loading again does not double the list
        contacts.LoadFromDB();
        QCOMPARE(contacts.Count(), 2);
    }

    void renameTouchesOnlyMatchingPayees()
    {
        VtTestBook book;
        // IF NOT EXISTS lets the test run whether or not a new book already has this table.
        book->ExecSql(QStringLiteral("CREATE TABLE IF NOT EXISTS TranDetail (DetailID INTEGER, TranID INTEGER, CategoryID INTEGER, Payee TEXT)"));
        book->ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,Payee) VALUES"
                                     " (1,1,'张三'),(2,2,'张三丰'),(3,3,' 张三'),(4,4,'李四'),(5,5,'张三'),(6,6,NULL)"));
        // The match is on the whole text: details 1 and 5 change, while the longer "张三丰" and " 张三"
        // with its leading blank stay. No contact of that name is in the list, so the rename works
        // on the rows alone.
        book->ContactList()->RenameTranDetail(QStringLiteral("张三"), QStringLiteral("张老三"));
        QStringList payees;
        auto q = book->OpenSql(QStringLiteral("SELECT Payee FROM TranDetail ORDER BY DetailID"));
        for (q->First(); !q->Eof(); q->Next())
            payees << NullToStr(q->Fields(0).Value());
        // The NULL payee reads as an empty string, and QCOMPARE treats that as equal to a null
        // QString.
        QCOMPARE(payees, QStringList({QStringLiteral("张老三"), QStringLiteral("张三丰"), QStringLiteral(" 张三"),
                                      QStringLiteral("李四"), QStringLiteral("张老三"), QString()}));
    }

    // Hiding writes the Contact row alone: a list item never carries its
    // card, and the card row keeps what it holds.
    void payeeFlagWritesTheContactRowOnly_data()
    {
        QTest::addColumn<bool>("inList");
        QTest::newRow("listed") << true;
        QTest::newRow("not listed") << false;
    }
    // Runs once with the contact in the list and once without, since SetPayeeFlag is given just an
    // ID and has to reach the row in both cases.
    void payeeFlagWritesTheContactRowOnly()
    {
        QFETCH(bool, inList);
        VtTestBook book;
        TContact *contacts = book->ContactList();
        auto *item = contacts->Add<TContactItem>();
        item->SetName(QStringLiteral("张三"));
        FillCard(*item->ContactDetail());
        item->Add();
        // The ID is kept now because Clear or LoadFromDB replaces the contents of the list, after
        // which the item pointer must not be used.
        const int id = item->ID();
        if (!inList)
            contacts->Clear();
        else
            contacts->LoadFromDB();
        auto *listed = static_cast<TContactItem *>(contacts->FindItemID(id));
        QCOMPARE(listed != nullptr, inList);
        contacts->SetPayeeFlag(id, false);
        QCOMPARE(Count(book, QStringLiteral("SELECT IsPayee FROM Contact WHERE ContactID=:a"), {id}), 0);
        // A listed item has to follow the row, or the list would show the old flag until the next
        // load.
        if (listed)
            QVERIFY(!listed->IsPayee());
        TContactItem back;
        back.LoadFromDbByID(id);
        TContactItem expected;
        FillCard(*expected.ContactDetail());
        // If SetPayeeFlag saved the whole listed item, its empty card would overwrite the stored
        // one and this comparison would fail.
        CompareCards(*back.ContactDetail(), *expected.ContactDetail());
        contacts->SetPayeeFlag(id, true);
        QCOMPARE(Count(book, QStringLiteral("SELECT IsPayee FROM Contact WHERE ContactID=:a"), {id}), 1);
    }

    void groupNames()
    {
        VtTestBook book;
        TContact *contacts = book->ContactList();
        // Group 0 has a fixed name although no row was inserted for it, whereas an unknown group
        // such as 7 gives an empty string.
        QCOMPARE(contacts->GetTypeName(0), QStringLiteral("未分组"));
        QCOMPARE(contacts->GetTypeName(7), QString());
        book->ExecSql(QStringLiteral("INSERT INTO TypeContact (TypeID,ParentID,TypeName) VALUES (:a,0,'同事')"),
                      QVariantList{book->Code().TypeContactNextID()});
        // The first ID handed out in a new book is 1. The row was inserted behind the list's back,
        // so the name has to be found without reloading the contacts.
        QCOMPARE(contacts->GetTypeName(1), QStringLiteral("同事"));
    }

    void defaults()
    {
        TContactItem item;
        QCOMPARE(item.ContactType(), QStringLiteral("家庭成员"));
        QVERIFY(item.IsPayee());
        QVERIFY(item.StandardCode().isEmpty());
        QVERIFY(item.FirstPY().isEmpty());
        QCOMPARE(item.ContactDetail()->ContactID, 0);
        QCOMPARE(item.ContactDetail()->LogoFlag, 0);
        QVERIFY(!item.ContactDetail()->AlertBirthDay);
        TContactDetail card;
        // The card is filled first so that InitValue has something to clear; on a new card the
        // checks would pass even if it did nothing.
        FillCard(card);
        card.ContactID = 9;
        card.InitValue();
        QCOMPARE(card.ContactID, 0);
        QCOMPARE(card.TypeID1, 0);
        QVERIFY(card.Misc10.isEmpty());
        QVERIFY(!card.AlertAnniversary);
    }

    void addressTypes_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("back");
        QTest::newRow("work") << "商务" << "WORK" << "商务";
        QTest::newRow("home") << "住宅" << "HOME" << "住宅";
        QTest::newRow("other") << "其他" << "POSTAL" << "其他";
        // An empty label falls back to POSTAL like "其他", so this row does not return to its
        // starting text: "" becomes POSTAL, and POSTAL becomes "其他".
        QTest::newRow("empty") << "" << "POSTAL" << "其他";
    }
    void addressTypes()
    {
        QFETCH(QString, label);
        QFETCH(QString, code);
        QFETCH(QString, back);
        QCOMPARE(TContactDetail::AddressTypeCode(label), code);
        QCOMPARE(TContactDetail::AddressTypeName(code), back);
    }

    // Several labels may share one code: "商务" and "商务2" both give TEL;WORK;VOICE, so a label
    // cannot always be recovered from its code.
    void phoneTypes_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("code");
        QTest::newRow("商务") << "商务" << "TEL;WORK;VOICE";
        QTest::newRow("商务2") << "商务2" << "TEL;WORK;VOICE";
        QTest::newRow("住宅") << "住宅" << "TEL;HOME;VOICE";
        QTest::newRow("移动电话") << "移动电话" << "TEL;CELL;VOICE";
        QTest::newRow("车载电话") << "车载电话" << "TEL;CAR;VOICE";
        QTest::newRow("其他") << "其他" << "TEL;VOICE";
        QTest::newRow("寻呼机") << "寻呼机" << "TEL;PAGER;VOICE";
        QTest::newRow("商务传真") << "商务传真" << "TEL;WORK;FAX";
        QTest::newRow("住宅传真") << "住宅传真" << "TEL;HOME;FAX";
        // Unlike "商务2", the second home number does not repeat the code of the first: it has no
        // VOICE part.
        QTest::newRow("住宅2") << "住宅2" << "TEL;HOME";
        QTest::newRow("ISDN") << "ISDN" << "TEL;ISDN";
        QTest::newRow("主要电话") << "主要电话" << "TEL;PREF";
        // An unknown label gives an empty code. It does not fall back to the code of "其他", as an
        // unmatched address label would.
        QTest::newRow("unknown") << "卫星电话" << "";
    }
    void phoneTypes()
    {
        QFETCH(QString, label);
        QFETCH(QString, code);
        QCOMPARE(TContactDetail::PhoneTypeCode(label), code);
    }

    // The lookup from code to label expects the text without the leading TEL, and either order of
    // the two parts works. It is therefore not the plain reverse of PhoneTypeCode: "WORK;VOICE"
    // gives "商务", but "TEL;WORK;VOICE" gives an empty label.
    void phoneLabels_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("work voice") << "WORK;VOICE" << "商务";
        QTest::newRow("voice work") << "VOICE;WORK" << "商务";
        QTest::newRow("home voice") << "HOME;VOICE" << "住宅";
        QTest::newRow("voice home") << "VOICE;HOME" << "住宅";
        QTest::newRow("cell") << "CELL;VOICE" << "移动电话";
        QTest::newRow("voice cell") << "VOICE;CELL" << "移动电话";
        QTest::newRow("work fax") << "WORK;FAX" << "商务传真";
        QTest::newRow("fax work") << "FAX;WORK" << "商务传真";
        QTest::newRow("home fax has no label") << "HOME;FAX" << "";
        QTest::newRow("with prefix") << "TEL;WORK;VOICE" << "";
    }
    void phoneLabels()
    {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QCOMPARE(TContactDetail::PhoneTypeName(code), label);
    }
};

VT_TEST_CLASS(TestContact)
#include "tst_contact.moc"
