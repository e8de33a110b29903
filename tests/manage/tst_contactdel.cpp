// Deleting a contact through its dialog on the fixture book, where 张三 is
// the payee of one transaction line.
#include "ContactDelDlgFrm.h"
#include "VtFixtureBook.h"
#include "VtManageTestKit.h"
#include "VtTest.h"
#include "VtTranObjectContact.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace vtmanagetest;

// Each test gets a fresh fixture book, runs DeleteContactDlg with a script that works the open
// dialog, and then compares the return value, the loaded contact list and the tables.
// deleteAndReplace covers the three choices with accepted and refused names;
// aContactNoLongerListed covers a contact that vanishes from the list before OK.
class TestContactDelete : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    // Qt Test runs this before every data row, so a row never sees what an earlier one deleted.
    // The counter is raised first and gives each book its own file: c1.vtb, c2.vtb and so on.
    void init()
    {
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/c%1.vtb").arg(++m_n));
    }
    // Closes the book after each row, also when a check failed, before init opens the next.
    void cleanup() { m_book.reset(); }

    void deleteAndReplace_data()
    {
        QTest::addColumn<int>("choice");   // 0 delete, 1 delete and replace, 2 replace
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("payee");  // the payee of 张三's line afterwards
        // Deleting alone leaves the transaction lines as they are: they hold the payee as text, so
        // 张三 remains there after the contact is gone.
        QTest::newRow("delete only") << 0 << QString() << QString() << true << QStringLiteral("张三");
        QTest::newRow("delete and replace with a typed name")
            << 1 << QStringLiteral("李四") << QString() << true << QStringLiteral("李四");
        QTest::newRow("replace only with a contact's name")
            << 2 << QStringLiteral("超市") << QString() << false << QStringLiteral("超市");
        QTest::newRow("delete and replace, no name")
            << 1 << QString() << QStringLiteral("请选择要替换成的人员！") << false << QStringLiteral("张三");
        // Choosing the contact itself is refused under both replacing choices, but with different
        // messages; compare the last row.
        QTest::newRow("delete and replace with itself")
            << 1 << QStringLiteral("张三") << QStringLiteral("不能选择将要被删除的人员！") << false << QStringLiteral("张三");
        QTest::newRow("replace, no name")
            << 2 << QString() << QStringLiteral("请选择要替换成的人员！") << false << QStringLiteral("张三");
        QTest::newRow("replace with itself")
            << 2 << QStringLiteral("张三") << QStringLiteral("请正确选择要替换成的人员！") << false << QStringLiteral("张三");
    }
    void deleteAndReplace()
    {
        QFETCH(int, choice);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(bool, deleted);
        QFETCH(QString, payee);
        TGlobalObject &global = *m_book->Global();
        TContact *contacts = global.ContactList();
        const int id = contacts->GetIDByName(QStringLiteral("张三"));
        QVERIFY(id > 0);
        // The line ids are noted while the payee is still 张三. After a replacement the lines can't
        // be found by that name any more.
        const QString ids = NullToStr(
            global.SqlOneValue(QStringLiteral("SELECT group_concat(DetailID) FROM TranDetail WHERE Payee='张三'")));
        QVERIFY(!ids.isEmpty());
        // DISTINCT folds equal payees, so one bare name comes back only when all the noted lines
        // agree; a partly done replacement would give two names with a comma.
        const QString line = QStringLiteral("SELECT group_concat(DISTINCT Payee) FROM TranDetail WHERE DetailID IN (") + ids +
                             QStringLiteral(")");

        QString balloon;
        QString title;
        QStringList offered;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TContactDelDlgForm &>(d);
            title = dialog.windowTitle();
            // The list is read before anything is typed, and checked after the dialog has closed.
            for (int i = 0; i < dialog.ccbcontact1->count(); ++i)
                offered << dialog.ccbcontact1->itemText(i);
            QRadioButton *radio = choice == 0 ? dialog.rbtdel : choice == 1 ? dialog.rbtdelandreplace : dialog.rbtreplace;
            radio->click();
            // Each replacing choice has its own combo box. Choice 0 ends up with ccbcontact2,
            // which does no harm because its typed text is empty.
            QComboBox *combo = choice == 1 ? dialog.ccbcontact1 : dialog.ccbcontact2;
            combo->setFocus();
            Keys(combo->lineEdit(), typed);
            dialog.OkButton()->click();
            // The balloon may be null, as no error need have been raised; an empty text then
            // matches the rows that expect success.
            balloon = dialog.ErrorBalloon() ? dialog.ErrorBalloon()->Settings().value(QStringLiteral("Text")) : QString();
        }, true);
        const bool answer = DeleteContactDlg(id);
        QCOMPARE(title, QStringLiteral("张三"));
        QVERIFY(offered.contains(QStringLiteral("公司A")) && offered.contains(QStringLiteral("超市")));
        QCOMPARE(balloon, error);
        // True means the contact was deleted. Replacing alone succeeds without an error and still
        // returns false.
        QCOMPARE(answer, deleted);
        QCOMPARE(NullToStr(global.SqlOneValue(line)), payee);
        // The loaded list and the Contact table must tell the same story, so both are checked.
        QCOMPARE(contacts->HasItemID(id), !deleted);
        QCOMPARE(NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM Contact WHERE ContactID=:a"),
                                              QVariantList{id})),
                 deleted ? 0 : 1);
    }

    // A contact gone from the loaded list (deleted elsewhere while the
    // dialog stood open) deletes nothing, says so and is no success; its
    // empty name renames no payee.
    void aContactNoLongerListed_data()
    {
        QTest::addColumn<int>("choice"); // 0 delete, 1 delete and replace
        QTest::newRow("delete only") << 0;
        QTest::newRow("delete and replace") << 1;
    }
    // Lets the contact disappear between the opening of the dialog and the click on OK, then
    // checks that neither the table nor any payee was touched.
    void aContactNoLongerListed()
    {
        QFETCH(int, choice);
        TGlobalObject &global = *m_book->Global();
        TContact *contacts = global.ContactList();
        const int id = contacts->GetIDByName(QStringLiteral("张三"));
        QVERIFY(id > 0);
        // Prepares lines with an empty payee. If the vanished contact's name were read as empty
        // and used for the replacement, exactly these lines would become 李四.
        global.ExecSql(QStringLiteral("UPDATE TranDetail SET Payee='' WHERE Payee='超市'"));
        const int unnamed = NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranDetail WHERE Payee=''")));
        // Collects the messages shown, and has to exist before the dialog runs.
        vttest::TRecordingMessages messages;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TContactDelDlgForm &>(d);
            // This removes the contact from the loaded list only; its row stays in the Contact
            // table, as the count of 1 below confirms.
            contacts->DeleteByID(id); // gone from the list meanwhile
            (choice == 0 ? dialog.rbtdel : dialog.rbtdelandreplace)->click();
            // A name is typed for both choices, so in the replacing row a missing name can't be
            // the reason for stopping.
            dialog.ccbcontact1->setFocus();
            Keys(dialog.ccbcontact1->lineEdit(), QStringLiteral("李四"));
            dialog.OkButton()->click();
        }, true);
        // A dialog opened on an ID that the list no longer holds.
        QVERIFY(!DeleteContactDlg(id));
        // Comparing the whole list also rules out a second message.
        QCOMPARE(messages.messages, QStringList{QStringLiteral("该人员已不在列表中，没有删除或修改任何内容。")});
        QCOMPARE(NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM Contact WHERE ContactID=:a"),
                                              QVariantList{id})),
                 1);
        QCOMPARE(NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranDetail WHERE Payee=''"))), unnamed);
        QCOMPARE(NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranDetail WHERE Payee='李四'"))), 0);
    }

private:
    // Declared before m_book, so it is destroyed after it: the directory is removed only when the
    // book in it is closed.
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};
VT_TEST_CLASS(TestContactDelete)

#include "tst_contactdel.moc"
