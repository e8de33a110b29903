// The household item dialog on the fixture book: items and their purchase
// expenses written through the dialog's controls and buttons, the checks,
// duplicates, deletion, and the items page's commands using it.
#include "InventoryDlgFrm.h"
#include "InventoryFrm.h"
#include "TypeTreeDlgFrm.h"
#include "VtAccount.h"
#include "VtDateEdit.h"
#include "VtEntryServices.h"
#include "VtFixtureBook.h"
#include "VtManageTestKit.h"
#include "VtOjectCombo.h"
#include "VtTest.h"
#include "VtTestKit.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectInventory.h"
#include "VtTransact.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vtmanagetest;

namespace {

// One field of an item as the dialog shows it and the column it is stored in.
struct TItemField
{
    const char *Control;
    // An SQL expression rather than a plain name: ColumnOf pastes it into a SELECT, so printf and
    // substr can bring numbers and dates to a fixed text, such as 1800.5 to 1800.50.
    const char *Column;
    // The keys as a user enters them; dates are eight digits without separators, so 20140808 is
    // stored as 2014-08-08.
    const char *Typed;
    const char *Stored;
};

// One table drives the typing, the column checks and the second showing in everyFieldRoundTrips.
// That test also reads the shown texts by position, expecting 台 at 0 and LX-55 at 1, so the first
// two rows must keep their places.
const QList<TItemField> &ItemFields()
{
    static const QList<TItemField> fields{
        {"vclquantityunit", "QuantityUnit", "台", "台"},
        {"vclmakemodel", "MakeModel", "LX-55", "LX-55"},
        {"vclpurchaseat", "PurchaseAt", "国美", "国美"},
        {"vclserialnumber", "SerialNumber", "SN001", "SN001"},
        {"vclinsure", "Insure", "平安", "平安"},
        {"vclWarrantyAt", "WarrantyAt", "维修站", "维修站"},
        {"vcllocation", "Location", "客厅", "客厅"},
        {"vclservicephone", "ServicePhone", "400800", "400800"},
        {"vclServiceWebsite", "ServiceWebsite", "www.example.com", "www.example.com"},
        {"vclquantity", "printf('%.2f',Quantity)", "2", "2.00"},
        {"vclpurchasecost", "printf('%.2f',PurchaseCost)", "2500", "2500.00"},
        {"vclcurrentvalue", "printf('%.2f',CurrentValue)", "1800.5", "1800.50"},
        {"vclreplacevalue", "printf('%.2f',ReplaceValue)", "3000", "3000.00"},
        {"vclpurchasedate", "substr(PurchaseDate,1,10)", "20140808", "2014-08-08"},
        {"vclwarrantyexpire", "substr(WarrantyExpire,1,10)", "20160808", "2016-08-08"},
    };
    return fields;
}

// Gives the line edit inside a combo box, or the control itself when it is one. A missing control,
// another kind of widget or a combo that is not editable gives null, which TypeField reports.
QLineEdit *LineOf(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(control);
}

// Finds the control by its object name. A failed QVERIFY2 leaves only this helper, not the script
// that called it, so the later steps still run although the test is already marked as failed.
void TypeField(TInventoryDlgForm &form, const char *name, const QString &text)
{
    QLineEdit *edit = LineOf(form.findChild<QWidget *>(QString::fromLatin1(name)));
    QVERIFY2(edit, name);
    Type(edit, text);
}

// Clears a record picker as the user does: deletes its text.
void ClearPicker(QLineEdit *picker)
{
    Type(picker, QString());
}

// A real click rather than accept(), so the dialog's own checks run and can keep it open with a
// balloon.
void PressOk(TInventoryDlgForm &form)
{
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
}

// Empty when there is no balloon, which lets a test compare an accepted entry with QString(). It
// has to be called inside the script, while the form still exists.
QString BalloonText(TInventoryDlgForm &form)
{
    return form.ErrorBalloon() ? form.ErrorBalloon()->Settings().value(QStringLiteral("Text")) : QString();
}

} // namespace

// Most tests follow one pattern: a TDialogScript is set up first, a launcher such as
// ShowAddInventoryDlg then opens the dialog, and the script fills it in and presses OK. What the
// script learns goes into captured locals, and after the launcher returns the test compares the
// launcher's answer, the tables and the book's in-memory list.
class TestInventoryDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void init()
    {
        // The counter gives every test and data row its own file in the shared folder, i1.vtb,
        // then i2.vtb and so on, so no row sees items saved by an earlier one.
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/i%1.vtb").arg(++m_n));
        TGlobalObject &g = *m_book->Global();
        // These IDs are the node numbers passed to PickNode: 2 is 大家电 beneath 家电, and 3 is the
        // top-level 家具.
        g.ExecSql(QStringLiteral("INSERT INTO TypeInventory (TypeID,ParentID,TypeName) VALUES "
                                 "(1,0,'家电'),(2,1,'大家电'),(3,0,'家具')"));
        m_cash = m_book->AcctID(QStringLiteral("现金"));
        m_salary = m_book->AcctID(QStringLiteral("工资卡"));
        m_digital = g.InexCategoryList()->GetIDByName(QStringLiteral("数码装备"), 1);
        m_daily = g.InexCategoryList()->GetIDByName(QStringLiteral("日常用品"), 1);
        // AddItem takes 0 to mean "no category", so a failed lookup would quietly turn tests with
        // an expense into tests without one.
        QVERIFY(m_digital > 0 && m_daily > 0);
    }
    void cleanup() { m_book.reset(); }

    // An add with an account and a category records the purchase as an
    // expense; the for-account launcher answers its account. Without both,
    // nothing is recorded and the launcher answers 0.
    void addRecordsTheExpense_data()
    {
        QTest::addColumn<bool>("account");
        QTest::addColumn<bool>("category");
        QTest::newRow("account and category") << true << true;
        QTest::newRow("account only") << true << false;
        QTest::newRow("category only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void addRecordsTheExpense()
    {
        QFETCH(bool, account);
        QFETCH(bool, category);
        TGlobalObject &g = *m_book->Global();
        // Taken before the dialog opens, so the check does not depend on how many records the
        // fixture book starts with.
        const int recordsBefore = NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
        QString title;
        // Starts as true so that the check for false below fails if the script never ran.
        bool asAsset = true;
        TDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TInventoryDlgForm &>(d);
            title = f.windowTitle();
            asAsset = f.vclAsAsset->isChecked();
            Type(f.vclname, QStringLiteral("电视机"));
            PickNode(f.vcltypeid, 2);
            TypeField(f, "vclpurchasedate", QStringLiteral("20140808"));
            TypeField(f, "vclpurchasecost", QStringLiteral("2500"));
            f.pgcinventory->setCurrentIndex(3);
            if (account)
                QVERIFY(PickRecord(f.vclaccount, m_cash));
            if (category)
                QVERIFY(PickRecord(f.vclcategory, m_digital));
            PressOk(f);
        });
        const int acct = ShowAddInventoryForAccountDlg();
        QCOMPARE(title, QStringLiteral("物品管理"));
        // The item's own default is to count, the dialog's is not.
        QVERIFY(!asAsset);
        // One of the two is not enough: the rows with only an account or only a category expect
        // the same as the row with neither, a saved item without an expense.
        const bool posted = account && category;
        QCOMPARE(acct, posted ? m_cash : 0);
        // 21200 is five columns run together: TypeID 2, then the path 1, 2, 0, 0 from 家电 down to
        // 大家电, with 0 for unused levels. The quantity of 1.0 was not typed; it is what the dialog
        // supplies by itself.
        QCOMPARE(NullToStr(g.SqlOneValue(QStringLiteral(
                     "SELECT InventoryName||'|'||TypeID||TypeID0||TypeID1||TypeID2||TypeID3||'|'||PurchaseCost||'|'||"
                     "substr(PurchaseDate,1,10)||'|'||Quantity||'|'||AsAssetDebt FROM ObjeInventory"))),
                 QStringLiteral("电视机|21200|2500.0|2014-08-08|1.0|0"));
        // The link from the item to its expense; 0 means that none was recorded.
        const int tranId = NullToInt(g.SqlOneValue(QStringLiteral("SELECT TranRecordID FROM ObjeInventory")));
        if (!posted) {
            QCOMPARE(tranId, 0);
            QCOMPARE(NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))), recordsBefore);
            return;
        }
        TTransact expense(&g);
        expense.LoadByID(tranId);
        QCOMPARE(expense.TranType(), ttExpense);
        QCOMPARE(expense.TranDate().DateOnly(), TDateTime::Encode(2014, 8, 8));
        QCOMPARE(expense.AcctIDA(), m_cash);
        QCOMPARE(expense.CategoryID(), m_digital);
        QCOMPARE(expense.CreditA(), Money(2500));
        // The comment is built from 购买 and the item's name.
        QCOMPARE(expense.Comment(), QStringLiteral("购买电视机"));
        // The list item is the saved one.
        TInventory *list = g.InventoryList();
        // The in-memory list is checked besides the table, because a save has to update both,
        // including the link to the expense.
        QCOMPARE(list->Count(), 1);
        QCOMPARE(list->Items(0)->TranRecordID(), tranId);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("typeNode");
        QTest::addColumn<bool>("clearCurrency");
        QTest::addColumn<QString>("error");
        // Each row breaks a single rule and keeps the other entries valid, so the balloon can only
        // name that one. A typeNode of -1 leaves the class untouched, while 0 picks the default
        // node, which must be refused just the same.
        QTest::newRow("no name") << QString() << 2 << false << QStringLiteral("名称必须填写！");
        QTest::newRow("no class") << QStringLiteral("沙发") << -1 << false << QStringLiteral("分类必须选择！");
        QTest::newRow("the default class") << QStringLiteral("沙发") << 0 << false << QStringLiteral("分类必须选择！");
        QTest::newRow("no currency") << QStringLiteral("沙发") << 3 << true << QStringLiteral("币种必须选择！");
    }
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(int, typeNode);
        QFETCH(bool, clearCurrency);
        QFETCH(QString, error);
        TGlobalObject &g = *m_book->Global();
        QString shown;
        bool open = false;
        TDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TInventoryDlgForm &>(d);
            Type(f.vclname, name);
            if (typeNode >= 0)
                PickNode(f.vcltypeid, typeNode);
            if (clearCurrency)
                ClearPicker(f.vclcurrid);
            PressOk(f);
            shown = BalloonText(f);
            // Read within the script, right after the click: a refused OK must leave the dialog on
            // screen, and by the time the launcher returns it is gone.
            open = f.isVisible();
        });
        // Nothing was saved, so the launcher answers null, and neither the table nor the list may
        // hold an item.
        QVERIFY(!ShowAddInventoryDlg(QString()));
        QCOMPARE(shown, error);
        QVERIFY(open);
        QCOMPARE(NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM ObjeInventory"))), 0);
        QCOMPARE(g.InventoryList()->Count(), 0);
    }

    // Only money accounts can pay for an item.
    void onlyMoneyAccountsAreOffered()
    {
        // The form is shown directly, without a launcher or script, because the test only reads
        // what the pickers offer and saves nothing.
        TInventoryDlgForm f;
        f.show();
        const QStringList offered = Offered(f.vclaccount);
        for (const char *name : {"现金", "工资卡", "信用卡", "购物卡"})
            QVERIFY2(offered.contains(QString::fromUtf8(name)), name);
        for (const char *name : {"股票", "房贷", "基金", "钢琴"})
            QVERIFY2(!offered.contains(QString::fromUtf8(name)), name);
        // and only the ordinary expense categories.
        QStringList categories;
        // Trimmed so that blanks around a row's name do not defeat the exact comparison in
        // contains.
        for (const QString &row : Offered(f.vclcategory))
            categories << row.trimmed();
        QVERIFY(categories.contains(QStringLiteral("数码装备")));
        QVERIFY(!categories.contains(QStringLiteral("月薪")));
        QVERIFY(!categories.contains(QStringLiteral("买入证券")));
    }

    // Name, model and serial number together make an item unique; an edit
    // is not compared with itself.
    void duplicates_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("refused");
        // The book already holds two items equal in name and model, with serials A1 and B1, and
        // the edit rows open the second. Adding A1 meets the first item and A2 meets none; editing
        // B1 into A1 meets the first, while B1 left as it is meets only the item being edited.
        QTest::newRow("add, all three equal") << false << QStringLiteral("A1") << true;
        QTest::newRow("add, another serial") << false << QStringLiteral("A2") << false;
        QTest::newRow("edit into the other") << true << QStringLiteral("A1") << true;
        QTest::newRow("edit, itself unchanged") << true << QStringLiteral("B1") << false;
    }
    void duplicates()
    {
        QFETCH(bool, edit);
        QFETCH(QString, serial);
        QFETCH(bool, refused);
        TGlobalObject &g = *m_book->Global();
        const int first = AddItem(QStringLiteral("冰箱"), QStringLiteral("BCD-1"), QStringLiteral("A1"));
        const int second = AddItem(QStringLiteral("冰箱"), QStringLiteral("BCD-1"), QStringLiteral("B1"));
        QVERIFY(first > 0 && second > 0);
        QString shown;
        TDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TInventoryDlgForm &>(d);
            // An edit opens with the name, class and model already filled in from the second item,
            // so only the serial number is typed.
            if (!edit) {
                Type(f.vclname, QStringLiteral("冰箱"));
                PickNode(f.vcltypeid, 2);
                Type(f.vclmakemodel, QStringLiteral("BCD-1"));
            }
            Type(f.vclserialnumber, serial);
            PressOk(f);
            shown = BalloonText(f);
        });
        // Both launchers answer the saved item, or null when nothing was saved.
        const bool saved = edit ? ShowEditInventoryDlg(second) != nullptr : ShowAddInventoryDlg(QString()) != nullptr;
        QCOMPARE(saved, !refused);
        QCOMPARE(shown, refused ? QStringLiteral("已存在名称、产品型号、产品编号相同的物品了！") : QString());
        // Only an accepted add brings a third item; an edit changes a row in place and a refusal
        // writes nothing.
        QCOMPARE(NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM ObjeInventory"))), edit || refused ? 2 : 3);
        // The second item ends with B1 in all four rows. The telling case is the refused edit,
        // where the A1 typed into the form must not reach the table.
        QCOMPARE(NullToStr(g.SqlOneValue(QStringLiteral("SELECT SerialNumber FROM ObjeInventory WHERE InventoryID=:a"),
                                         QVariantList{second})),
                 edit && !refused ? serial : QStringLiteral("B1"));
    }

    // What an edit does to the expense the item recorded.
    void editFollowsTheExpense_data()
    {
        QTest::addColumn<int>("account");   // 0 cleared, 1 现金 as before, 2 工资卡
        QTest::addColumn<int>("category");  // 0 cleared, 1 数码装备 as before, 2 日常用品
        QTest::addColumn<QString>("expense"); // date|account|category|amount|comment, empty when gone
        QTest::addColumn<bool>("sameRecord");
        // The expense exactly as AddItem recorded it, with the old date, amount and name. It is
        // expected whenever the edit must leave the record alone.
        const QString unchanged = QStringLiteral("2014-08-08|现金|数码装备|2500|购买电视机");
        // A new cost, date and name by themselves do not touch the expense; it is rewritten only
        // when another account or category is chosen, and then takes over the new date, cost and
        // name as well.
        QTest::newRow("only cost, date and name changed") << 1 << 1 << unchanged << true;
        QTest::newRow("another category") << 1 << 2 << QStringLiteral("2014-09-01|现金|日常用品|3000|购买彩电") << true;
        QTest::newRow("another account") << 2 << 1 << QStringLiteral("2014-09-01|工资卡|数码装备|3000|购买彩电") << true;
        // Clearing both removes the expense and the item's link to it. Clearing just one, as in
        // the next two rows, keeps the old record and the link.
        QTest::newRow("both cleared") << 0 << 0 << QString() << false;
        QTest::newRow("only the account cleared") << 0 << 1 << unchanged << true;
        QTest::newRow("only the category cleared") << 1 << 0 << unchanged << true;
    }
    void editFollowsTheExpense()
    {
        QFETCH(int, account);
        QFETCH(int, category);
        QFETCH(QString, expense);
        QFETCH(bool, sameRecord);
        TGlobalObject &g = *m_book->Global();
        const int id = AddItem(QStringLiteral("电视机"), QString(), QString(), m_cash, m_digital);
        const int recorded = TranRecordOf(id);
        QVERIFY(recorded > 0);
        QString note;
        TDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TInventoryDlgForm &>(d);
            note = f.lbltransact->text();
            // The dialog has to open with the expense's own account and category; otherwise the
            // rows that leave a picker alone would not mean "as before".
            QCOMPARE(f.vclaccount->IntValue(), m_cash);
            QCOMPARE(f.vclcategory->IntValue(), m_digital);
            // These three change in every row, so the differences between the expected expenses
            // come from the account and category alone.
            Type(f.vclname, QStringLiteral("彩电"));
            TypeField(f, "vclpurchasedate", QStringLiteral("20140901"));
            TypeField(f, "vclpurchasecost", QStringLiteral("3000"));
            f.pgcinventory->setCurrentIndex(3);
            if (account == 0)
                ClearPicker(f.vclaccount);
            else if (account == 2)
                QVERIFY(PickRecord(f.vclaccount, m_salary));
            if (category == 0)
                ClearPicker(f.vclcategory);
            else if (category == 2)
                QVERIFY(PickRecord(f.vclcategory, m_daily));
            PressOk(f);
        });
        TInventoryItem *item = ShowEditInventoryDlg(id);
        QVERIFY(item);
        QVERIFY(note.startsWith(QStringLiteral("该物品已进行了收支记账")));
        QCOMPARE(item->Name(), QStringLiteral("彩电"));
        // The expected text is the cost 3000.0 followed directly by the date 2014-09-01. The item
        // takes its new values in every row, whatever becomes of the expense.
        QCOMPARE(NullToStr(g.SqlOneValue(QStringLiteral("SELECT PurchaseCost||substr(PurchaseDate,1,10) FROM ObjeInventory "
                                                        "WHERE InventoryID=:a"),
                                         QVariantList{id})),
                 QStringLiteral("3000.02014-09-01"));
        QCOMPARE(TranRecordOf(id), sameRecord ? recorded : 0);
        QCOMPARE(item->TranRecordID(), sameRecord ? recorded : 0);
        // Looks up the ID from before the edit, so a changed expense must be the same record
        // rewritten, and a removed one gives an empty text.
        QCOMPARE(ExpenseText(recorded), expense);
    }

    // An item without an expense records one when both are chosen on edit;
    // one whose expense was deleted in a register records a new one instead
    // of rewriting a record that is gone.
    void editRecordsAMissingExpense_data()
    {
        QTest::addColumn<bool>("deletedElsewhere");
        QTest::newRow("never recorded") << false;
        QTest::newRow("deleted in a register") << true;
    }
    void editRecordsAMissingExpense()
    {
        QFETCH(bool, deletedElsewhere);
        TGlobalObject &g = *m_book->Global();
        // Both cases lead to an item without a live expense: one never had any, the other gets one
        // here and loses it below.
        const int id = deletedElsewhere ? AddItem(QStringLiteral("沙发"), QString(), QString(), m_cash, m_digital)
                                        : AddItem(QStringLiteral("沙发"), QString(), QString());
        const int old = TranRecordOf(id);
        if (deletedElsewhere) {
            // Deleted through the transaction itself and not through the item dialog, as a
            // register would do it.
            auto t = CreateTransact(ttExpense, &g);
            t->LoadByID(old);
            QVERIFY(t->Delete());
        }
        // Counted after the deletion, so that both rows expect exactly one more record.
        const int records = NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
        TDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TInventoryDlgForm &>(d);
            // The note about a recorded expense must not appear, even for the item that once had
            // one.
            QVERIFY(!f.lbltransact->text().startsWith(QStringLiteral("该物品")));
            QVERIFY(PickRecord(f.vclaccount, m_salary));
            QVERIFY(PickRecord(f.vclcategory, m_daily));
            PressOk(f);
        });
        QVERIFY(ShowEditInventoryDlg(id));
        const int now = TranRecordOf(id);
        QVERIFY(now > 0);
        Q_UNUSED(old);
        // The script types neither date nor cost, so 2014-08-08 and 2500 come from the item as
        // AddItem saved it.
        QCOMPARE(ExpenseText(now), QStringLiteral("2014-08-08|工资卡|日常用品|2500|购买沙发"));
        QCOMPARE(NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))), records + 1);
    }

    // An expense the ledger refuses writes neither the expense nor the item,
    // and says why under the account.
    void aRefusedExpenseWritesNothing()
    {
        TGlobalObject &g = *m_book->Global();
        const int records = NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
        QString shown;
        QWidget *field = nullptr;
        TDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TInventoryDlgForm &>(d);
            Type(f.vclname, QStringLiteral("古董"));
            PickNode(f.vcltypeid, 3);
            // This date is what the ledger turns down; the account and category are ones that
            // other tests post with successfully. It is set on the control directly instead of
            // being typed.
            f.vclpurchasedate->SetDate(TDateTime::Encode(1940, 1, 1));
            TypeField(f, "vclpurchasecost", QStringLiteral("100"));
            QVERIFY(PickRecord(f.vclaccount, m_cash));
            QVERIFY(PickRecord(f.vclcategory, m_digital));
            PressOk(f);
            shown = BalloonText(f);
            field = f.ErrorField();
            // Compared inside the script, because both widgets belong to the dialog and are only
            // valid while it exists.
            QCOMPARE(field, static_cast<QWidget *>(f.vclaccount));
        });
        // The launcher answers 0 as no account was charged. The counts below show that item and
        // expense are saved together or not at all.
        QCOMPARE(ShowAddInventoryForAccountDlg(), 0);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM ObjeInventory"))), 0);
        QCOMPARE(NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))), records);
        QCOMPARE(g.InventoryList()->Count(), 0);
    }

    // Every field typed into its control reaches its column and is shown
    // again when the item is edited.
    void everyFieldRoundTrips()
    {
        TGlobalObject &g = *m_book->Global();
        TDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TInventoryDlgForm &>(d);
            Type(f.vclname, QStringLiteral("空调"));
            PickNode(f.vcltypeid, 2);
            for (const TItemField &field : ItemFields())
                TypeField(f, field.Control, QString::fromUtf8(field.Typed));
            // The two multi-line boxes are not line edits, so LineOf cannot serve them; they are
            // given the focus and sent the keys directly.
            f.vclcomment->setFocus();
            Keys(f.vclcomment, QStringLiteral("客厅用"));
            f.vclWarrantyDetails->setFocus();
            Keys(f.vclWarrantyDetails, QStringLiteral("换过滤网"));
            // The box starts unchecked for a new item, so one click sets it and AsAssetDebt is
            // stored as 1 instead of 0.
            f.vclAsAsset->click();
            Type(f.vclphotolocation, QStringLiteral("C:\\照片\\空调.jpg"));
            PressOk(f);
        });
        TInventoryItem *added = ShowAddInventoryDlg(QString());
        QVERIFY(added);
        const int id = added->ID();
        for (const TItemField &field : ItemFields())
            QCOMPARE(ColumnOf(id, QString::fromLatin1(field.Column)), QString::fromUtf8(field.Stored));
        QCOMPARE(ColumnOf(id, QStringLiteral("Comment||'|'||WarrantyDetails||'|'||AsAssetDebt||'|'||PhotoLocation")),
                 QStringLiteral("客厅用|换过滤网|1|C:\\照片\\空调.jpg"));

        QStringList shown;
        QString photo;
        TDialogScript again([&](QDialog &d) {
            auto &f = static_cast<TInventoryDlgForm &>(d);
            // The texts are gathered in the table's order and the five other controls are appended
            // after them, so the later comparison can skip the first ItemFields().size() entries.
            for (const TItemField &field : ItemFields())
                shown << LineOf(f.findChild<QWidget *>(QString::fromLatin1(field.Control)))->text();
            shown << f.vclname->text() << f.vcltypeid->text() << f.vclcomment->toPlainText()
                  << f.vclWarrantyDetails->toPlainText() << QString::number(f.vclAsAsset->isChecked());
            // A path naming no file here keeps its text and shows no picture.
            photo = f.vclphotolocation->text();
            QVERIFY(f.Imagephoto->pixmap().isNull());
            // Saving without a change lets the last check show that the stored class path and
            // quantity survive a second pass through the dialog.
            PressOk(f);
        });
        QVERIFY(ShowEditInventoryDlg(id));
        QCOMPARE(shown.mid(ItemFields().size()),
                 QStringList({"空调", "大家电", "客厅用", "换过滤网", "1"}));
        QCOMPARE(shown.at(0), QStringLiteral("台"));
        QCOMPARE(shown.at(1), QStringLiteral("LX-55"));
        QCOMPARE(photo, QStringLiteral("C:\\照片\\空调.jpg"));
        // Saved again unchanged, the class path is the stored one.
        QCOMPARE(ColumnOf(id, QStringLiteral("TypeID||TypeID0||TypeID1||TypeID2||TypeID3||Quantity")),
                 QStringLiteral("212002.0"));
        Q_UNUSED(g);
    }

    // The "..." button opens the picture dialog; the chosen file's path and
    // picture are taken.
    void aPictureIsChosenThroughItsDialog()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/tv.png");
        // A real image file is needed, since the test ends by expecting a picture that is not
        // null; save takes the format from the .png ending.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QVERIFY(image.save(file));
        TInventoryDlgForm f;
        f.show();
        QString title;
        {
            // The runner stands in for showing the file dialog: it selects the file and answers
            // Accepted, so no window waits for a user.
            const TVtDialogRunner previous = SetVtDialogRunner([&](QDialog &d) {
                auto &files = static_cast<QFileDialog &>(d);
                title = files.windowTitle();
                files.selectFile(file);
                return int(QDialog::Accepted);
            });
            QTest::mouseClick(f.btnphotolocation, Qt::LeftButton);
            // The runner refers to locals of this test, so the earlier one is put back as soon as
            // the click has been handled.
            SetVtDialogRunner(previous);
        }
        QCOMPARE(title, QStringLiteral("请选择图片："));
        QCOMPARE(f.vclphotolocation->text(), file);
        QVERIFY(!f.Imagephoto->pixmap().isNull());
    }

    // Deleting asks with the item's name; its expense stays in the book.
    void deleteKeepsTheExpense_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(mrYes);
        QTest::newRow("no") << int(mrNo);
    }
    void deleteKeepsTheExpense()
    {
        QFETCH(int, answer);
        TGlobalObject &g = *m_book->Global();
        const int id = AddItem(QStringLiteral("电视机"), QString(), QString(), m_cash, m_digital);
        const int recorded = TranRecordOf(id);
        TAnswering messages(answer);
        // The answer tells whether the item was deleted: true for mrYes, false for mrNo.
        QCOMPARE(AskDeleteInventory(id), answer == mrYes);
        QCOMPARE(messages.messages, QStringList{QStringLiteral("确实要删除电视机吗？")});
        QCOMPARE(NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM ObjeInventory"))), answer == mrYes ? 0 : 1);
        QCOMPARE(g.InventoryList()->HasItemID(id), answer != mrYes);
        // Expected in both rows: deleting the item removes only its own row, and the purchase
        // remains in the account.
        QCOMPARE(ExpenseText(recorded), QStringLiteral("2014-08-08|现金|数码装备|2500|购买电视机"));
    }

    // With the management layer registered the items page's commands open
    // the dialog: an item added there appears in the page's grid.
    void theItemsPageUsesTheDialog()
    {
        TInventoryPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QVERIFY(page.ataddinventory->isEnabled());
        // The book starts without items, so the edit command may be disabled as long as the first
        // grid row is empty.
        QVERIFY(page.atmodinventory->isEnabled() || page.GridMaster->Cells(1, 1).isEmpty());
        TDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TInventoryDlgForm &>(d);
            Type(f.vclname, QStringLiteral("书柜"));
            PickNode(f.vcltypeid, 3);
            PressOk(f);
        });
        // The dialog opens and is finished within trigger(), so the grid can be read on the next
        // line without another ActivatePage.
        page.ataddinventory->trigger();
        QCOMPARE(page.GridMaster->Cells(TInventoryPage::colName, 1), QStringLiteral("书柜"));
        QCOMPARE(page.GridMaster->Cells(TInventoryPage::colType, 1), QStringLiteral("家具"));
    }

private:
    // Adds an item through the dialog's controls; its ID.
    int AddItem(const QString &name, const QString &model, const QString &serial, int acct = 0, int category = 0)
    {
        // Class 2, the date 2014-08-08 and the cost 2500 are fixed here, and the expense texts
        // expected by several tests rely on them. An account or category of 0 leaves its picker
        // untouched; with both given, the item also records its expense. The result is 0 if the
        // dialog did not save.
        TDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TInventoryDlgForm &>(d);
            Type(f.vclname, name);
            PickNode(f.vcltypeid, 2);
            Type(f.vclmakemodel, model);
            Type(f.vclserialnumber, serial);
            TypeField(f, "vclpurchasedate", QStringLiteral("20140808"));
            TypeField(f, "vclpurchasecost", QStringLiteral("2500"));
            if (acct)
                PickRecord(f.vclaccount, acct);
            if (category)
                PickRecord(f.vclcategory, category);
            PressOk(f);
        });
        TInventoryItem *item = ShowAddInventoryDlg(QString());
        return item ? item->ID() : 0;
    }

    int TranRecordOf(int id) const
    {
        // 0 means that the item has no expense linked to it.
        return NullToInt(m_book->Global()->SqlOneValue(
            QStringLiteral("SELECT TranRecordID FROM ObjeInventory WHERE InventoryID=:a"), QVariantList{id}));
    }

    // The column is joined into the statement because a bound value cannot stand for an SQL
    // expression; the ID is bound as usual.
    QString ColumnOf(int id, const QString &column) const
    {
        // The column expressions come from the test's own table.
        return NullToStr(m_book->Global()->SqlOneValue(
            QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ObjeInventory WHERE InventoryID=:a"),
            QVariantList{id}));
    }

    // date|account|category|amount|comment of a stored expense; empty when
    // there is none.
    QString ExpenseText(int tranId) const
    {
        TGlobalObject &g = *m_book->Global();
        // The type is asked for first, so a deleted record gives an empty text instead of a load
        // of something that is not there.
        if (TTransact::GetTranType(tranId, &g) != ttExpense)
            return QString();
        TTransact t(&g);
        t.LoadByID(tranId);
        // Names are used instead of IDs to keep the expected texts readable, as in
        // 2014-08-08|现金|数码装备|2500|购买电视机. The date is cut to its first ten characters.
        return QStringList{t.TranDate().ToDateText().left(10), AcctList(g)->GetNameByID(t.AcctIDA()),
                           g.InexCategoryList()->GetNameByID(t.CategoryID()), t.CreditA().ToString(), t.Comment()}
            .join(QLatin1Char('|'));
    }

    // Declared before the book so that it is destroyed after it; the folder and its files are
    // removed with this object.
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
    // The four IDs are looked up again by init for each new book.
    int m_cash = 0;
    int m_salary = 0;
    int m_digital = 0;
    int m_daily = 0;
};
VT_TEST_CLASS(TestInventoryDialog)

#include "tst_inventorydlg.moc"
