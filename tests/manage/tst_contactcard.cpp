// The contact card: adding, editing and renaming contacts through its
// controls, and the address lookups.
#include "ContactDlgFrm.h"
#include "TypeTreeDlgFrm.h"
#include "VtDateEdit.h"
#include "VtFixtureBook.h"
#include "VtManageTestKit.h"
#include "VtPlanning.h"
#include "VtPlanningBase.h"
#include "VtRxUtil.h"
#include "VtTest.h"
#include "VtTestBook.h"
#include "VtTranObjectContact.h"
#include "VtTreeCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace vtmanagetest;

namespace {

// Reads one column of a contact's row as text. The id is bound, while table and column are pasted
// into the SQL, so column may also be an expression: BirthDay||AlertBirthDay checks two columns in
// one comparison. In SQLite a NULL operand makes the whole || chain NULL, which is why callers
// wrap columns that may be NULL in IFNULL.
QString Column(TGlobalObject &global, const QString &table, const QString &column, int id)
{
    // The column names come from the test's own table.
    return NullToStr(global.SqlOneValue(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                                            QStringLiteral(" WHERE ContactID=:a"),
                                        QVariantList{id}));
}

// Handles the two kinds of text control on the card. A combo box is typed into through its line
// edit, so it has to be editable: lineEdit() is null otherwise. A control of another kind, or the
// null that findChild gives for an unknown name, is passed over here and shows up later as a
// column without its value.
void TypeInto(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        Type(edit, text);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        Type(combo->lineEdit(), text);
}

// Counterpart of TypeInto for reading back. A null or unsupported control gives a null string,
// which can't equal the "v-" texts, so a misnamed control fails the comparison instead of slipping
// through.
QString TextOf(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    return QString();
}


// Every text control with the ContactDetail column it edits.
const QList<QPair<QString, QString>> &Bindings()
{
    // The first of each pair is the Qt object name, which findChild matches exactly, case
    // included: vclSpecialty and Vclimnumber must stay spelt as they are. A new text control on
    // the card needs a pair here to be covered by everyFieldRoundTrips.
    static const QList<QPair<QString, QString>> bindings{
        {"vclphone1", "Phone1"},         {"vclphone2", "Phone2"},           {"vclphone3", "Phone3"},
        {"vclphone4", "Phone4"},         {"vclorganization", "Organization"}, {"vclcontactunit", "ContactUnit"},
        {"vcltitle", "Title"},           {"vclextended", "Extended"},       {"vclrole", "Role"},
        {"vclnickname", "NickName"},     {"vclspouse", "Spouse"},           {"vclprefix", "Prefix"},
        {"vclsuffix", "Suffix"},         {"vclhobby", "Hobby"},             {"vclSpecialty", "Specialty"},
        {"vclFamilyMembers", "FamilyMembers"}, {"vclgender", "Gender"},
        {"vclpostalcode1", "PostalCode1"}, {"vclpostalcode2", "PostalCode2"}, {"vclpostalcode3", "PostalCode3"},
        {"vclregion1", "Region1"},       {"vclregion2", "Region2"},         {"vclregion3", "Region3"},
        {"vcllocality1", "Locality1"},   {"vcllocality2", "Locality2"},     {"vcllocality3", "Locality3"},
        {"vclcountry1", "Country1"},     {"vclcountry2", "Country2"},       {"vclcountry3", "Country3"},
        {"vclstreet1", "Street1"},       {"vclstreet2", "Street2"},         {"vclstreet3", "Street3"},
        {"vclemail1", "Email1"},         {"vclemail2", "Email2"},           {"vclemail3", "Email3"},
        {"vclURL", "Url"},               {"Vclimnumber", "ImNumber"},
    };
    return bindings;
}

} // namespace

// Each test opens its own book, drives a card through its controls and then compares the stored
// rows by SQL. Cards are used in two ways: for adding, InitForm, show, input and AddItem; for
// editing, FActionState and the id in TempObject are set first, then InitForm, show, input and
// UpdateItem. Only newCardThroughThePickersDialog goes through the modal dialog, with a script
// acting inside it.
class TestContactCard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }

    // Follows the whole path of a contact added from a picker: defaults shown on opening, a name
    // typed, Return, then the item handed back to the caller. The script is set up before
    // AddContactDlg is called, because it has to act while that call is still running.
    void newCardThroughThePickersDialog()
    {
        VtTestBook book;
        bool payee = false;
        QString type;
        // The card's state is copied into locals, since the dialog is no longer there to ask once
        // AddContactDlg has returned.
        TDialogScript script([&](QDialog &d) {
            auto &card = static_cast<TContactDlgForm &>(d);
            QCOMPARE(card.windowTitle(), QStringLiteral("机构人员"));
            type = card.vclcontacttype->currentText();
            payee = card.vclispayee->isChecked();
            Keys(card.vclname, QStringLiteral("张三"));
            // No button is pressed: Return in the name field alone has to save and close the card.
            QTest::keyClick(card.vclname, Qt::Key_Return);
        });
        TContactItem *added = AddContactDlg();
        QCOMPARE(type, QStringLiteral("机构人员"));
        QVERIFY(payee);
        QVERIFY(added);
        QCOMPARE(added->Name(), QStringLiteral("张三"));
        TGlobalObject &global = *book.Global();
        // Three columns in one string: Z is the first letter of 张三 in pinyin, then the type, then
        // 1 for IsPayee. The test enters only the name, so the letter must come from the name and
        // the other two from the card's defaults.
        QCOMPARE(NullToStr(global.SqlOneValue(QStringLiteral("SELECT FirstPY||ContactType||IsPayee FROM Contact WHERE ContactID=:a"),
                                              QVariantList{added->ID()})),
                 QStringLiteral("Z机构人员1"));
        // The address controls were not touched, so this is the default kind of the second
        // address; addressLookups sees the same set shown as 住宅.
        QCOMPARE(Column(global, QStringLiteral("ContactDetail"), QStringLiteral("AddressType2"), added->ID()),
                 QStringLiteral("HOME"));
        QVERIFY(global.ContactList()->HasItemID(added->ID()));
    }

    // Each row breaks one rule only. The "no name" row keeps the type a new card starts with, so
    // its error can't come from the type check.
    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("noType");
        QTest::addColumn<QString>("error");
        QTest::newRow("no name") << QString() << false << QStringLiteral("名称必须填写！");
        QTest::newRow("no type") << QStringLiteral("李四") << true << QStringLiteral("类型必须选择！");
    }
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(bool, noType);
        QFETCH(QString, error);
        VtTestBook book;
        TContactDlgForm card;
        card.InitForm();
        card.show();
        Type(card.vclname, name);
        // A new card opens with a type already chosen, so the selection has to be removed by hand;
        // index -1 is Qt's "nothing selected".
        if (noType)
            card.vclcontacttype->setCurrentIndex(-1);
        // A refused card returns a null item and puts its reason in the error balloon, without an
        // exception.
        QVERIFY(!card.AddItem());
        QCOMPARE(card.ErrorBalloon()->Settings().value(QStringLiteral("Text")), error);
        // The book has no contacts of its own, so a count of 0 shows that the refusal came before
        // anything was written.
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM Contact"))), 0);
    }

    // Every control's text reaches its column and comes back on loading;
    // the fields the card does not show keep their values on update.
    void everyFieldRoundTrips()
    {
        VtTestBook book;
        TGlobalObject &global = *book.Global();
        int id = 0;
        {
            // The adding card lives only in this block. Everything checked afterwards is read from
            // the book or shown by a second card, not by the controls that were typed into.
            TContactDlgForm card;
            card.InitForm();
            card.show();
            Type(card.vclname, QStringLiteral("王五"));
            // The typed text carries the column's name, such as "v-Phone2", so each control has a
            // different value and two swapped bindings can't pass.
            for (const auto &b : Bindings())
                TypeInto(card.findChild<QWidget *>(b.first), QStringLiteral("v-") + b.second);
            card.vclcomment->setPlainText(QStringLiteral("备注"));
            card.vclbirthday->SetDate(TDateTime::Encode(1980, 5, 6));
            card.vclalertbirthday->setChecked(true);
            card.vclanniversary->SetDate(TDateTime::Encode(1940, 1, 1));
            card.vclalertanniversary->setChecked(true);
            TContactItem *item = card.AddItem();
            QVERIFY(item);
            id = item->ID();
        }
        for (const auto &b : Bindings())
            QCOMPARE(Column(global, QStringLiteral("ContactDetail"), b.second, id), QStringLiteral("v-") + b.second);
        QCOMPARE(Column(global, QStringLiteral("ContactDetail"), QStringLiteral("Comment"), id), QStringLiteral("备注"));
        // The date and the flag run together: "1980-05-06" followed by "1" gives "1980-05-061".
        QCOMPARE(Column(global, QStringLiteral("ContactDetail"), QStringLiteral("BirthDay||AlertBirthDay"), id),
                 QStringLiteral("1980-05-061"));
        // A date before 1949-10-01 is not taken.
        QCOMPARE(Column(global, QStringLiteral("ContactDetail"), QStringLiteral("IFNULL(Anniversary,'')||AlertAnniversary"), id),
                 QStringLiteral("0"));

        // These columns are in neither Bindings nor the steps above, so SQL fills them. An update
        // that wrote the row from the card's controls alone would blank them, and the check after
        // UpdateItem would fail.
        global.ExecSql(QStringLiteral("UPDATE ContactDetail SET OpenBank='工行',Misc1='m1',Attachment='a' WHERE ContactID=:a"),
                       QVariantList{id});
        TContactDlgForm card;
        // The state and the id come before InitForm, which then has to bring up the stored
        // contact. Only the id is given, so the texts compared below must have been loaded.
        card.FActionState = asUpdate;
        card.TempObject()->SetID(id);
        card.InitForm();
        card.show();
        for (const auto &b : Bindings())
            QCOMPARE(TextOf(card.findChild<QWidget *>(b.first)), QStringLiteral("v-") + b.second);
        QCOMPARE(card.vclbirthday->Date(), TDateTime::Encode(1980, 5, 6));
        QVERIFY(card.vclalertbirthday->isChecked());
        Type(card.vclphone1, QStringLiteral("123"));
        QVERIFY(card.UpdateItem());
        // Phone1 is the one edited column; the other three must be as planted: "123", "工行", "m1"
        // and "a" joined.
        QCOMPARE(Column(global, QStringLiteral("ContactDetail"), QStringLiteral("Phone1||OpenBank||Misc1||Attachment"), id),
                 QStringLiteral("123工行m1a"));
        // Clearing the birthday clears its reminder.
        card.vclbirthday->SetDate(BlankDate());
        // The same card saves a second time. Its reminder box was ticked on loading, so the 0
        // below results from the blank date.
        QVERIFY(card.UpdateItem());
        QCOMPARE(Column(global, QStringLiteral("ContactDetail"), QStringLiteral("IFNULL(BirthDay,'')||AlertBirthDay"), id),
                 QStringLiteral("0"));
    }

    // A contact stores its group as TypeID plus the path from the top group down in TypeID0 to
    // TypeID3, with 0 in unused levels. The test picks, keeps, changes and clears the group and
    // compares all five columns each time.
    void groupPath()
    {
        VtTestBook book;
        TGlobalObject &global = *book.Global();
        // One chain three levels deep: 朋友 (1) holds 同学 (2), which holds 大学 (3).
        global.ExecSql(QStringLiteral("INSERT INTO TypeContact (TypeID,ParentID,TypeName) VALUES (1,0,'朋友'),(2,1,'同学'),(3,2,'大学')"));
        TContactDlgForm card;
        card.InitForm();
        card.show();
        Type(card.vclname, QStringLiteral("赵六"));
        PickNode(card.vcltypeid, 3);
        const int id = card.AddItem()->ID();
        const QString path = QStringLiteral("TypeID||','||TypeID0||','||TypeID1||','||TypeID2||','||TypeID3");
        // Group 3 is chosen and its ancestors are 1 and 2, so the columns are TypeID 3, then 1, 2,
        // 3, and 0 for the unused fourth level.
        QCOMPARE(Column(global, QStringLiteral("ContactDetail"), path, id), QStringLiteral("3,1,2,3,0"));
        // An untouched group keeps the stored path, even one the tree no
        // longer agrees with.
        global.ExecSql(QStringLiteral("UPDATE ContactDetail SET TypeID3=9 WHERE ContactID=:a"), QVariantList{id});
        TContactDlgForm edit;
        edit.FActionState = asUpdate;
        edit.TempObject()->SetID(id);
        edit.InitForm();
        edit.show();
        // The control shows the group's own name, not the path leading to it.
        QCOMPARE(edit.vcltypeid->text(), QStringLiteral("大学"));
        QVERIFY(edit.UpdateItem());
        QCOMPARE(Column(global, QStringLiteral("ContactDetail"), path, id), QStringLiteral("3,1,2,3,9"));
        // Picking a group rebuilds the whole path. Group 2 lies under 1, giving 2,1,2,0,0; the old
        // third level and the planted 9 must both be gone.
        PickNode(edit.vcltypeid, 2);
        QVERIFY(edit.UpdateItem());
        QCOMPARE(Column(global, QStringLiteral("ContactDetail"), path, id), QStringLiteral("2,1,2,0,0"));
        // Node 0 stands for no group, and choosing it has to clear all five columns.
        PickNode(edit.vcltypeid, 0);
        QVERIFY(edit.UpdateItem());
        QCOMPARE(Column(global, QStringLiteral("ContactDetail"), path, id), QStringLiteral("0,0,0,0,0"));
    }

    // A group made while the card is open (in the group dialog) is offered
    // at the next drop-down.
    void groupsAreReadAtEveryDropDown()
    {
        VtTestBook book;
        TGlobalObject &global = *book.Global();
        TContactDlgForm card;
        card.InitForm();
        card.show();
        // The group is inserted after InitForm and show, so a card that read the tree only while
        // opening could not offer it.
        global.ExecSql(QStringLiteral("INSERT INTO TypeContact (TypeID,ParentID,TypeName) VALUES (7,0,'邻居')"));
        Type(card.vclname, QStringLiteral("钱七"));
        PickNode(card.vcltypeid, 7);
        QCOMPARE(card.vcltypeid->text(), QStringLiteral("邻居"));
        const int id = card.AddItem()->ID();
        // TypeID and TypeID0 joined: group 7 is a top group, so both are 7.
        QCOMPARE(Column(global, QStringLiteral("ContactDetail"), QStringLiteral("TypeID||TypeID0"), id),
                 QStringLiteral("77"));
    }

    // A birthday with its reminder saved through the card is what the alert
    // scan at book opening finds.
    void aBirthdaySavedIsFoundByTheScan_data()
    {
        QTest::addColumn<bool>("remind");
        QTest::newRow("with reminder") << true;
        QTest::newRow("without reminder") << false;
    }
    void aBirthdaySavedIsFoundByTheScan()
    {
        QFETCH(bool, remind);
        VtRegisterPlanning();
        // The clock is pinned two days before the birthday, so the result doesn't depend on the
        // day the test runs. The scan has to match month and day, as the birth year is 1990.
        TDateTime::PinNow(TDateTime::Encode(2024, 3, 15, 9, 30, 0, 0));
        {
            VtTestBook book;
            TGlobalObject &global = *book.Global();
            TContactDlgForm card;
            card.InitForm();
            card.show();
            Type(card.vclname, QStringLiteral("张三"));
            // The birthday controls get real key and mouse events, so their tab is brought to the
            // front first.
            card.pgcontact->setCurrentIndex(1);
            Type(card.vclbirthday, QStringLiteral("19900317"));
            if (remind)
                QTest::mouseClick(card.vclalertbirthday, Qt::LeftButton);
            QVERIFY(card.AddItem());
            auto *alerts = dynamic_cast<TAlertMasterBase *>(global.AlertList());
            QVERIFY(alerts);
            alerts->AlertBirthDay();
            // The pool is joined into one string. An empty pool gives NULL, compared as the empty
            // text; a second alert would add a comma and its own text and fail the exact
            // comparison.
            const QString found = NullToStr(global.SqlOneValue(QStringLiteral("SELECT group_concat(Detail) FROM AlertPool")));
            QCOMPARE(found, remind ? QStringLiteral("张三的1990-03-17生日快到了！") : QString());
        }
        // The pinned time is static and would carry over into later tests. It is released after
        // the block, when the card and the book are gone.
        TDateTime::PinNow(std::nullopt);
    }

    // 张三 is the payee of lines in the fixture book.
    void renameFollowsInThePayees_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("renamed") << false;
        QTest::newRow("a failure changes neither") << true;
    }
    // Transaction lines hold the payee as a name, so renaming a contact must rewrite them too. The
    // two rows check that the contact and its lines change together or not at all.
    void renameFollowsInThePayees()
    {
        QFETCH(bool, fail);
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.path() + QStringLiteral("/r.vtb"));
        TGlobalObject &global = *fixture.Global();
        const int id = global.ContactList()->GetIDByName(QStringLiteral("张三"));
        const QString count = QStringLiteral("SELECT COUNT(*) FROM TranDetail WHERE Payee=:a");
        const int lines = NullToInt(global.SqlOneValue(count, QVariantList{QStringLiteral("张三")}));
        // With no lines the counts below would be 0 on both sides and prove nothing.
        QVERIFY(lines > 0);
        // The trigger makes SQLite abort an update of TranDetail, which breaks the rename at the
        // payee lines. The contact's own new name must then not remain in the book.
        if (fail)
            global.ExecSql(QStringLiteral("CREATE TRIGGER t_fail BEFORE UPDATE ON TranDetail BEGIN SELECT RAISE(ABORT,'no'); END"));
        TContactDlgForm card;
        card.FActionState = asUpdate;
        card.TempObject()->SetID(id);
        card.InitForm();
        card.show();
        Type(card.vclname, QStringLiteral("张三丰"));
        bool raised = false;
        // A database failure leaves UpdateItem as an exception, unlike a refused entry, which is
        // reported by the return value.
        try {
            card.UpdateItem();
        } catch (const std::exception &) {
            raised = true;
        }
        QCOMPARE(raised, fail);
        const QString stored = NullToStr(
            global.SqlOneValue(QStringLiteral("SELECT ContactName FROM Contact WHERE ContactID=:a"), QVariantList{id}));
        QCOMPARE(stored, fail ? QStringLiteral("张三") : QStringLiteral("张三丰"));
        // All lines stay under one name: with N lines, 张三 keeps N and 张三丰 has 0 after a failure,
        // and the other way round after a rename.
        QCOMPARE(NullToInt(global.SqlOneValue(count, QVariantList{QStringLiteral("张三")})), fail ? lines : 0);
        QCOMPARE(NullToInt(global.SqlOneValue(count, QVariantList{QStringLiteral("张三丰")})), fail ? 0 : lines);
        // The loaded list must agree with the table, also after the failure, when it has to hold
        // the old name.
        QCOMPARE(global.ContactList()->GetNameByID(id), stored);
    }

    // Checks the region and country lists first, then the chain on the card: the region decides
    // the cities offered, and choosing a city fills in the postal code of the same address set.
    void addressLookups()
    {
        VtTestBook book;
        QCOMPARE(VtAddressRegions().value(0), QStringLiteral("北京市"));
        // Checks the order of the regions as well. indexOf gives -1 for a missing entry, so a list
        // without 广东省 fails too.
        QVERIFY(VtAddressRegions().indexOf(QStringLiteral("广东省")) > VtAddressRegions().indexOf(QStringLiteral("上海市")));
        QVERIFY(VtAddressCountries().contains(QStringLiteral("中国")));
        TContactDlgForm card;
        card.InitForm();
        card.show();
        card.pgcontact->setCurrentIndex(2);
        // No region: no cities.
        card.vcllocality[1]->Fill();
        QCOMPARE(card.vcllocality[1]->count(), 0);
        // ShowAddressSet counts from 1 while the control arrays count from 0, so set 2 is index 1
        // in the lines below.
        card.ShowAddressSet(2);
        QCOMPARE(card.vcladdressType->text(), QStringLiteral("住宅"));
        // Fill loads the choices without opening the drop-down. The region must be filled and
        // selected before the cities are filled, or they stay empty as shown above.
        card.vclregion[1]->Fill();
        card.vclregion[1]->setCurrentIndex(card.vclregion[1]->findText(QStringLiteral("广东省")));
        card.vcllocality[1]->Fill();
        QCOMPARE(card.vcllocality[1]->itemText(0), QStringLiteral("广州市"));
        const int shenzhen = card.vcllocality[1]->findText(QStringLiteral("深圳市"));
        // Not found would be -1, and 0 is already taken by 广州市.
        QVERIFY(shenzhen > 0);
        card.vcllocality[1]->setCurrentIndex(shenzhen);
        // setCurrentIndex doesn't emit activated, which Qt keeps for a choice made by the user, so
        // the signal is sent by hand to set off the postal code lookup.
        emit card.vcllocality[1]->activated(shenzhen);
        QCOMPARE(card.vclpostalcode[1]->text(), QStringLiteral("518000"));
        // The lookup must fill only its own address set; the first one stays blank.
        QVERIFY(card.vclpostalcode[0]->text().isEmpty());
    }
};
VT_TEST_CLASS(TestContactCard)

#include "tst_contactcard.moc"
