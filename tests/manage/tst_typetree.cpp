// The trees of contact groups and item classes: loading a type table into a
// tree, and the group and class dialogs driven through their controls.
#include "InventoryFrm.h"
#include "TypeTreeDlgFrm.h"
#include "VtEntryServices.h"
#include "VtManageTestKit.h"
#include "VtTest.h"
#include "VtTestBook.h"
#include "VtTreeCombo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <stdexcept>

using namespace vtmanagetest;

namespace {

// "id:parent:name" rows, inserted in the order given.
void InsertTypes(TGlobalObject &global, const QString &table, const QString &rows)
{
    // Empty parts are skipped, so an empty string or a trailing semicolon adds no row.
    for (const QString &row : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // "2:1:A1" becomes TypeID 2, ParentID 1 and TypeName A1. A name can't contain a colon or a
        // semicolon, as both are separators here.
        const QStringList f = row.split(QLatin1Char(':'));
        // A table name can't be a bound parameter, so it is joined into the statement. The callers
        // pass fixed names, and the three values are bound.
        global.ExecSql(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (TypeID,ParentID,TypeName) VALUES (:a,:b,:c)"),
                       QVariantList{f[0].toInt(), f[1].toInt(), f[2]});
    }
}

// The tree in pre-order: one "-" per level before each caption.
QString Dump(QTreeWidget *tree, bool withIds = false)
{
    QStringList out;
    // The iterator visits a parent before its children and includes collapsed nodes, so the text
    // shows the whole tree and not just what is expanded.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // A root has level 0 and gets no dash. A root A with a child A1 is written as A|-A1, and
        // withIds adds the ID, as in 未分类#0.
        QString line = QString(VtTypeNodeLevel(*it), QLatin1Char('-')) + (*it)->text(0);
        if (withIds)
            line += QLatin1Char('#') + QString::number((*it)->data(0, Qt::UserRole).toInt());
        out << line;
    }
    return out.join(QLatin1Char('|'));
}


// Text of the form's error balloon, or an empty string when there is none, so the tests treat an
// empty text as "no error". It must be called from within the dialog script, while the form still
// exists.
QString Balloon(TModalForm &form)
{
    return form.ErrorBalloon() ? form.ErrorBalloon()->Settings().value(QStringLiteral("Text")) : QString();
}

// A contact card in the group path given (TypeID, TypeID0..3).
void InsertContact(TGlobalObject &global, int id, const QList<int> &path)
{
    // The path needs exactly five numbers: the contact's own group first, then its ancestors from
    // the root down to that group, with 0 for unused levels. A contact in A1 is {2, 1, 2, 0, 0}.
    global.ExecSql(QStringLiteral("INSERT INTO ContactDetail (ContactID,TypeID,TypeID0,TypeID1,TypeID2,TypeID3)"
                                  " VALUES (:a,:b,:c,:d,:e,:f)"),
                   QVariantList{id, path[0], path[1], path[2], path[3], path[4]});
}

// Reads the columns back in the order InsertContact takes them, so the contact above gives
// "2,1,2,0,0".
QString Path(TGlobalObject &global, int id)
{
    TVtQueryPtr q = global.OpenSql(
        QStringLiteral("SELECT TypeID,TypeID0,TypeID1,TypeID2,TypeID3 FROM ContactDetail WHERE ContactID=:a"), QVariantList{id});
    QStringList parts;
    for (int i = 0; i < 5; ++i)
        parts << q->Value(QStringList{"TypeID", "TypeID0", "TypeID1", "TypeID2", "TypeID3"}[i]).toString();
    return parts.join(QLatin1Char(','));
}

// Groups 1 A (level 0), 2 A1 (1), 3 A1a (2), 4 A1a-x (3), 5 B (0).
const QString FourLevels = QStringLiteral("1:0:A;2:1:A1;3:2:A1a;4:3:A1ax;5:0:B");

} // namespace

// Each test makes its own VtTestBook. The dialogs, the page and the tree fill get no book as an
// argument, so the book must exist before they are used and must outlive them. A new book already
// holds a default row with ID 0 in both type tables, which is why 未分组 or 未分类 heads the trees
// without being inserted.
class TestTypeTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }

    void fillTypeTree_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("tree");
        QTest::newRow("first level only: a flat list")
            << QStringLiteral("3:0:C;1:0:A;2:0:B") << QStringLiteral("未分组|A|B|C");
        // Siblings are ordered by ID and not by name: A2 has ID 4 and A1 has ID 6, so A2 comes
        // first. The rows are inserted with children ahead of their parents, so the insertion
        // order can't produce the tree by chance.
        QTest::newRow("three levels out of order: siblings ascending under their parents")
            << QStringLiteral("7:6:A1a;6:1:A1;9:5:B2;8:5:B1;1:0:A;5:0:B;4:1:A2;10:6:A1b")
            << QStringLiteral("未分组|A|-A2|-A1|--A1a|--A1b|B|-B1|-B2");
        // The IDs fall from 5 to 3 to 2 on the way down. Building the tree in one pass by
        // ascending ID would meet each child before its parent existed.
        QTest::newRow("child id below its parent's") << QStringLiteral("5:0:A;3:5:A1;2:3:A1a")
                                                     << QStringLiteral("未分组|A|-A1|--A1a");
        // Parent 99 doesn't exist, so X has no place in the tree, and Xa below it is dropped too
        // instead of moving up to the first level.
        QTest::newRow("an orphan and its child never show")
            << QStringLiteral("1:0:A;2:1:A1;3:99:X;4:3:Xa") << QStringLiteral("未分组|A|-A1");
        QTest::newRow("four levels") << FourLevels << QStringLiteral("未分组|A|-A1|--A1a|---A1ax|B");
    }
    void fillTypeTree()
    {
        QFETCH(QString, rows);
        QFETCH(QString, tree);
        VtTestBook book;
        InsertTypes(*book.Global(), QStringLiteral("TypeContact"), rows);
        QTreeWidget view;
        // Filling must replace what the tree held before. If it only added nodes, the dump would
        // start with "old".
        view.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("old")}));
        FillTypeTree(&view, QStringLiteral("TypeContact"));
        QCOMPARE(Dump(&view), tree);
        // Every node keeps its own ID; the first root is expanded.
        for (QTreeWidgetItemIterator it(&view); *it; ++it) {
            const QString caption = (*it)->text(0);
            const int id = (*it)->data(0, Qt::UserRole).toInt();
            // Looks the name up by the ID stored in the node, which would reveal captions and IDs
            // that got swapped even though the dump looks right.
            QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT TypeName FROM TypeContact WHERE TypeID=:a"),
                                                 QVariantList{id})),
                     caption);
        }
        QVERIFY(view.topLevelItem(0)->isExpanded());
    }

    void fillTypeTreeRefusesOtherTables()
    {
        VtTestBook book;
        QTreeWidget view;
        // The table name is passed as text, so a name other than a type table's must be refused
        // with an exception.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, VtFillTypeTree(&view, QStringLiteral("Contact")));
        // Starts with a valid table name followed by more SQL, which shows that the whole text has
        // to match and not just its beginning.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 VtFillTypeTree(&view, QStringLiteral("TypeContact WHERE 1=1 --")));
        // A permitted table still works after the refusals, and with no rows inserted it shows
        // just the default node with ID 0.
        FillTypeTree(&view, QStringLiteral("TypeInventory"));
        QCOMPARE(Dump(&view, true), QStringLiteral("未分类#0"));
    }

    // Adds through the dialog: pick (-1 none), then the new row's parent or
    // the balloon.
    void groupAdd_data()
    {
        // The TypeID of the node to choose, with 0 for the default group and -1 for leaving the
        // choice empty.
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("name");
        // The ParentID expected in the new row, where -1 means that no row may be added.
        QTest::addColumn<int>("parent");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing chosen: first level") << -1 << QStringLiteral("亲戚") << 0 << QString();
        QTest::newRow("the default group: first level") << 0 << QStringLiteral("亲戚") << 0 << QString();
        // Node 3 is on level 2, so the new group lands on level 3. Levels count from 0, which
        // makes this the fourth and last one allowed.
        QTest::newRow("under a level-2 node") << 3 << QStringLiteral("表亲") << 3 << QString();
        // Node 4 is already on level 3, so a child would need a fifth level.
        QTest::newRow("under a level-3 node")
            << 4 << QStringLiteral("太深") << -1 << QStringLiteral("最大只能支持4级分组！");
        QTest::newRow("no name") << 1 << QString() << -1 << QStringLiteral("请输入名称！");
    }
    void groupAdd()
    {
        QFETCH(int, pick);
        QFETCH(QString, name);
        QFETCH(int, parent);
        QFETCH(QString, error);
        VtTestBook book;
        InsertTypes(*book.Global(), QStringLiteral("TypeContact"), FourLevels);
        QString balloon;
        QString title;
        // The script runs while ShowContactGroupDlg() is still executing. Title and balloon are
        // copied into outer variables because the dialog can't be reached after that call returns.
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TContactGroupDlgForm &>(d);
            title = dialog.windowTitle();
            QCOMPARE(dialog.lblstate->text(), QStringLiteral("增加分组"));
            if (pick >= 0)
                PickNode(dialog.vcltypeid, pick);
            Type(dialog.vclname, name);
            // Enter in the name box submits the dialog just as the OK button does, so this test
            // covers that way in.
            QTest::keyClick(dialog.vclname, Qt::Key_Return);
            balloon = Balloon(dialog);
        });
        ShowContactGroupDlg();
        QCOMPARE(title, QStringLiteral("机构人员分组"));
        QCOMPARE(balloon, error);
        // FourLevels uses the IDs 1 to 5, so an added group gets 6. If the add was refused, the
        // query finds no row and the value is null.
        const QVariant row =
            book->SqlOneValue(QStringLiteral("SELECT ParentID FROM TypeContact WHERE TypeID=6"));
        if (parent < 0) {
            QVERIFY(row.isNull());
        } else {
            QCOMPARE(row.toInt(), parent);
            QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT TypeName FROM TypeContact WHERE TypeID=6"))), name);
        }
    }

    void groupRenameAndDeleteGuards_data()
    {
        // The ID of the button in ActionButtons: 1 chooses renaming and 2 deleting.
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("error");
        QTest::newRow("rename nothing chosen") << 1 << -1 << QStringLiteral("请选择要修改的分组！");
        // Renaming treats the default group like an empty choice and shows the same message.
        // Deleting has a message of its own for it.
        QTest::newRow("rename the default") << 1 << 0 << QStringLiteral("请选择要修改的分组！");
        QTest::newRow("rename A1") << 1 << 2 << QString();
        QTest::newRow("delete nothing chosen") << 2 << -1 << QStringLiteral("请选择要删除的分组！");
        QTest::newRow("delete the default") << 2 << 0 << QStringLiteral("默认的未分组不能删除！");
    }
    void groupRenameAndDeleteGuards()
    {
        QFETCH(int, action);
        QFETCH(int, pick);
        QFETCH(QString, error);
        VtTestBook book;
        InsertTypes(*book.Global(), QStringLiteral("TypeContact"), FourLevels);
        // IDs and names of the whole table in one string, compared again afterwards to show that a
        // refused action changed nothing.
        const QString before = NullToStr(book->SqlOneValue(QStringLiteral("SELECT group_concat(TypeID||TypeName) FROM TypeContact")));
        QString balloon;
        // Starts as true so that the delete rows, which expect false, fail if the script never
        // ran.
        bool nameShown = true;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TContactGroupDlgForm &>(d);
            dialog.ActionButtons->button(action)->click();
            // Read before OK is pressed, while the dialog is certainly still on screen: the name
            // box belongs to renaming and is hidden for deleting.
            nameShown = dialog.vclname->isVisible();
            if (pick >= 0)
                PickNode(dialog.vcltypeid, pick);
            if (action == 1)
                Type(dialog.vclname, QStringLiteral("同学"));
            dialog.OkButton()->click();
            balloon = Balloon(dialog);
        });
        ShowContactGroupDlg();
        QCOMPARE(balloon, error);
        QCOMPARE(nameShown, action == 1);
        const QString after = NullToStr(book->SqlOneValue(QStringLiteral("SELECT group_concat(TypeID||TypeName) FROM TypeContact")));
        // Just one data row expects success, the renaming of A1, so the ID 2 can be fixed in the
        // query.
        if (error.isEmpty())
            QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT TypeName FROM TypeContact WHERE TypeID=2"))),
                     QStringLiteral("同学"));
        else
            QCOMPARE(after, before);
    }

    void groupDelete_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No keeps everything") << int(mrNo);
        QTest::newRow("Yes moves the subtree's contacts") << int(mrYes);
    }
    void groupDelete()
    {
        QFETCH(int, answer);
        VtTestBook book;
        TGlobalObject &global = *book.Global();
        InsertTypes(global, QStringLiteral("TypeContact"), FourLevels);
        InsertContact(global, 101, {2, 1, 2, 0, 0});  // in A1
        InsertContact(global, 102, {4, 1, 2, 3, 4});  // two levels below A1
        InsertContact(global, 103, {5, 5, 0, 0, 0});  // in B
        InsertContact(global, 104, {1, 1, 0, 0, 0});  // in A, above A1
        TAnswering messages(answer);
        int result = -1;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TContactGroupDlgForm &>(d);
            dialog.ActionButtons->button(2)->click();
            PickNode(dialog.vcltypeid, 2);
            dialog.OkButton()->click();
            result = dialog.result();
        });
        ShowContactGroupDlg();
        // The question must appear once for either answer, since it comes before anything is
        // deleted.
        QCOMPARE(messages.messages,
                 QStringList{QStringLiteral("删除后，该分组下属的人员将调整到未分组中。确实要进行删除吗？")});
        // The inner query sorts the IDs first, because group_concat alone promises no order and
        // the result is compared as text.
        const QString types = NullToStr(
            global.SqlOneValue(QStringLiteral("SELECT group_concat(TypeID) FROM (SELECT TypeID FROM TypeContact ORDER BY TypeID)")));
        if (answer == mrNo) {
            QCOMPARE(types, QStringLiteral("0,1,2,3,4,5"));
            QCOMPARE(Path(global, 102), QStringLiteral("4,1,2,3,4"));
            return;
        }
        QCOMPARE(result, int(mrOk));
        // The node and its direct children go; the grandchild row stays unseen.
        QCOMPARE(types, QStringLiteral("0,1,4,5"));
        // The contact moves to the default group and not up to A: its own group and all four path
        // columns become 0.
        QCOMPARE(Path(global, 101), QStringLiteral("0,0,0,0,0"));
        // Contact 102 sits in group 4, but its path contains 2. It has to be moved as well,
        // although row 4 itself stays in the table.
        QCOMPARE(Path(global, 102), QStringLiteral("0,0,0,0,0"));
        QCOMPARE(Path(global, 103), QStringLiteral("5,5,0,0,0"));
        // Group 1 is the parent of the deleted one, so its own contacts must keep their path.
        QCOMPARE(Path(global, 104), QStringLiteral("1,1,0,0,0"));
        QTreeWidget view;
        FillTypeTree(&view, QStringLiteral("TypeContact"));
        // Row 4 still names 3 as its parent. As that row is gone, the tree leaves 4 out, just as
        // it does with the orphan in fillTypeTree.
        QCOMPARE(Dump(&view), QStringLiteral("未分组|A|B"));
    }

    // The household items page's class buttons open the class dialog.
    void classDeleteFromThePage_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(mrNo);
        QTest::newRow("Yes") << int(mrYes);
    }
    void classDeleteFromThePage()
    {
        QFETCH(int, answer);
        VtTestBook book;
        TGlobalObject &global = *book.Global();
        InsertTypes(global, QStringLiteral("TypeInventory"), FourLevels);
        // TypeID0 to TypeID3 come first here and the item's own class last, unlike in
        // InsertContact. Item 1 is in A1, item 2 in A1ax below it, and item 3 in B.
        const QStringList items{QStringLiteral("1,2,0,0,2"), QStringLiteral("1,2,3,4,4"), QStringLiteral("5,0,0,0,5")};
        int id = 1;
        for (const QString &path : items) {
            const QStringList p = path.split(QLatin1Char(','));
            global.ExecSql(QStringLiteral("INSERT INTO ObjeInventory (InventoryID,InventoryName,TypeID0,TypeID1,TypeID2,"
                                          "TypeID3,TypeID) VALUES (:a,:b,:c,:d,:e,:f,:g)"),
                           QVariantList{id, QStringLiteral("物品%1").arg(id), p[0].toInt(), p[1].toInt(), p[2].toInt(),
                                        p[3].toInt(), p[4].toInt()});
            ++id;
        }
        // Created after the classes and items are stored, so that activating the page finds them.
        TInventoryPage page;
        page.resize(900, 600);
        page.show();
        page.ActivatePage();
        QCOMPARE(Dump(page.TreeViewMenu), QStringLiteral("未分类|A|-A1|--A1a|---A1ax|B"));
        TAnswering messages(answer);
        QString state;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInventoryClassDlgForm &>(d);
            state = dialog.lblstate->text();
            QVERIFY(!dialog.vclname->isVisible());
            PickNode(dialog.vcltypeid, 2);
            dialog.OkButton()->click();
        }, true);
        page.vcldeleteclass->click();
        QCOMPARE(state, QStringLiteral("删除分类"));
        // Two items, because the count covers the subtree: item 1 in the class itself and item 2
        // two levels below. Item 3 belongs to B and isn't counted.
        QCOMPARE(messages.messages,
                 QStringList{QStringLiteral("该分类下有2件物品。删除分类将同时删除下属的物品，确实要进行吗？")});
        const QString left = NullToStr(global.SqlOneValue(
            QStringLiteral("SELECT group_concat(InventoryID) FROM (SELECT InventoryID FROM ObjeInventory ORDER BY 1)")));
        const QString types = NullToStr(
            global.SqlOneValue(QStringLiteral("SELECT group_concat(TypeID) FROM (SELECT TypeID FROM TypeInventory ORDER BY 1)")));
        if (answer == mrNo) {
            QCOMPARE(left, QStringLiteral("1,2,3"));
            QCOMPARE(types, QStringLiteral("0,1,2,3,4,5"));
            return;
        }
        // Items of a deleted class are deleted with it, whereas the contacts of a deleted group
        // are kept and moved.
        QCOMPARE(left, QStringLiteral("3"));
        // Row 2 alone is removed from the class table, while deleting a contact group also removes
        // its direct children.
        QCOMPARE(types, QStringLiteral("0,1,3,4,5"));
        // The page must refresh its tree by itself once the dialog is done. Classes 3 and 4 no
        // longer connect to a root and so aren't shown.
        QCOMPARE(Dump(page.TreeViewMenu), QStringLiteral("未分类|A|B"));
    }

    void classAddAndRenameFromThePage()
    {
        VtTestBook book;
        InsertTypes(*book.Global(), QStringLiteral("TypeInventory"), FourLevels);
        TInventoryPage page;
        page.show();
        page.ActivatePage();
        QString balloon;
        TDialogScript add([&](QDialog &d) {
            auto &dialog = static_cast<TInventoryClassDlgForm &>(d);
            QVERIFY(dialog.lblcomment->isVisible());
            // Class 4 is on the deepest level allowed, so the first OK must fail and leave the
            // dialog open for a second try.
            PickNode(dialog.vcltypeid, 4);
            dialog.vclname->setFocus();
            Keys(dialog.vclname, QStringLiteral("灯具"));
            dialog.OkButton()->click();
            balloon = Balloon(dialog);
            // Guards the second attempt: if the first OK had been accepted, there would be nothing
            // left to correct.
            if (!balloon.isEmpty()) {
                // B is a root, so the new class fits below it. The name isn't typed again, which
                // shows that the failed try kept it.
                PickNode(dialog.vcltypeid, 5);
                dialog.OkButton()->click();
            }
        }, true);
        page.vcladdclass->click();
        QCOMPARE(balloon, QStringLiteral("最大只能支持4级分类！"));
        QCOMPARE(Dump(page.TreeViewMenu), QStringLiteral("未分类|A|-A1|--A1a|---A1ax|B|-灯具"));
        TDialogScript rename([&](QDialog &d) {
            auto &dialog = static_cast<TInventoryClassDlgForm &>(d);
            QCOMPARE(dialog.lblname->text(), QStringLiteral("更改分类名称为："));
            dialog.vclname->setFocus();
            // The name is typed before a class is chosen, so the first OK has to complain about
            // the missing choice.
            Keys(dialog.vclname, QStringLiteral("家电"));
            dialog.OkButton()->click();
            balloon = Balloon(dialog);
            // Choosing the class afterwards must not replace the typed name, as the second OK is
            // expected to save 家电.
            PickNode(dialog.vcltypeid, 5);
            dialog.OkButton()->click();
        }, true);
        page.vclupdateclass->click();
        QCOMPARE(balloon, QStringLiteral("请选择要修改的分类！"));
        // The renamed class keeps its place and its child 灯具, since its ID stays the same and only
        // the name changes.
        QCOMPARE(Dump(page.TreeViewMenu), QStringLiteral("未分类|A|-A1|--A1a|---A1ax|家电|-灯具"));
    }
};
VT_TEST_CLASS(TestTypeTree)

#include "tst_typetree.moc"
