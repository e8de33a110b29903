// The income and expense category dialogs on the fixture book: adding and
// changing through the real controls, deleting with and without a
// replacement, merging, and the category picker's "新建".
#include "InexCategoryDelDlgFrm.h"
#include "ContactDlgFrm.h"
#include "InexCategoryDlgFrm.h"
#include "InexCategoryPageFrm.h"
#include "VtBookInvariants.h"
#include "VtBusinessDlg.h"
#include "VtFixtureBook.h"
#include "VtGrid.h"
#include "VtManageTestKit.h"
#include "VtOjectCombo.h"
#include "VtTBXControls.h"
#include "VtTest.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace vtmanagetest;

namespace {

// Gives the caller a plain string whether or not the form has raised a balloon: with none, the
// result is a null QString. Qt treats null and empty strings as equal, so the tests can compare
// this against an empty expected error to prove that a dialog raised no complaint.
QString BalloonText(TModalForm &dialog)
{
    return dialog.ErrorBalloon() ? dialog.ErrorBalloon()->Settings().value(QStringLiteral("Text")) : QString();
}

// Opens the parent list and picks the row shown as the name, as a click does.
bool PickParent(TInexCategoryDlgForm &dialog, const QString &AName)
{
    // The search text carries one leading blank because that is how the list shows a category; the
    // header rows "收入" and "支出" have no blank, so a name can't match a header by accident. An
    // unknown name gives row -1 and returns false with nothing picked, which callers turn into a
    // test failure.
    dialog.ocbfirst->DropDown();
    const int row = int(dialog.ocbfirst->ListBox()->Items().indexOf(QStringLiteral(" ") + AName));
    if (row < 0)
        return false;
    dialog.ocbfirst->ListBox()->setCurrentRow(row);
    dialog.ocbfirst->PickCurrentRow();
    return true;
}

// Chooses the entry of a target list whose text, without its indent, is the name.
void ChooseTarget(QComboBox *ACombo, const QString &AName)
{
    // Trimming makes "  药品费" and "药品费" the same name, so callers needn't know how deep an entry
    // sits. The loop has no early exit: with duplicate texts the last one wins. With no match the
    // combo keeps its current index, so a caller that depends on the choice must check it
    // afterwards.
    for (int i = 0; i < ACombo->count(); ++i)
        if (ACombo->itemText(i).trimmed() == AName)
            ACombo->setCurrentIndex(i);
}

} // namespace

// The add and edit functions run a dialog and return its result, so each test sets up a
// TDialogScript first, then makes the call. The script works the controls while the dialog exists
// and copies what it sees into local variables; most checks follow after the call returns. A
// QVERIFY inside the lambda leaves the lambda alone, not the test function.
class TestInexCategoryDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void init()
    {
        // Qt Test calls init before each test function and before each data row, so the raised
        // counter gives every run its own file: c1.vtb, c2.vtb and so on. Names added by one row
        // therefore can't collide with the next row's duplicate check.
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/c%1.vtb").arg(++m_n));
        // Borrowed from the book, not owned: it is good until cleanup resets m_book, and each init
        // has to fetch it again.
        g = m_book->Global();
    }
    void cleanup() { m_book.reset(); }

    // The add dialog: each check stops at the first failure; a passing one
    // writes the row with the chosen type and parent.
    void add_data()
    {
        QTest::addColumn<int>("level");    // 0 income, 1 expense, 2 sub-category
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        // A value of -1 means the dialog must refuse and return no item; the test derives the
        // expected outcome from type >= 0, so each row with an error text needs -1 here.
        QTest::addColumn<int>("type");     // the stored type when added
        // The typed name belongs to an income category while the dialog is adding an expense, so
        // this row shows that names are unique across both types and not just within one.
        QTest::newRow("like an income category") << 1 << QString() << QStringLiteral("工资收入")
                                                 << QStringLiteral("已存在相同名称的项目了！") << -1;
        QTest::newRow("like a sub-category") << 1 << QString() << QStringLiteral("早午晚餐")
                                             << QStringLiteral("已存在相同名称的项目了！") << -1;
        QTest::newRow("blanks around") << 0 << QString() << QStringLiteral("  食品酒水 ")
                                       << QStringLiteral("已存在相同名称的项目了！") << -1;
        QTest::newRow("no name") << 1 << QString() << QString() << QStringLiteral("名称必须填写！") << -1;
        QTest::newRow("only blanks") << 1 << QString() << QStringLiteral("   ") << QStringLiteral("名称必须填写！") << -1;
        QTest::newRow("sub-category without a parent") << 2 << QString() << QStringLiteral("宠物医疗")
                                                       << QStringLiteral("一级分类必须选择！") << -1;
        QTest::newRow("new expense") << 1 << QString() << QStringLiteral("宠物医疗") << QString() << 1;
        QTest::newRow("new income, stored trimmed") << 0 << QString() << QStringLiteral(" 稿费 ") << QString() << 0;
        QTest::newRow("sub-category of an expense") << 2 << QStringLiteral("居家物业") << QStringLiteral("物业杂费")
                                                    << QString() << 1;
        QTest::newRow("sub-category of an income") << 2 << QStringLiteral("其它收入") << QStringLiteral("红包")
                                                   << QString() << 0;
    }
    void add()
    {
        QFETCH(int, level);
        QFETCH(QString, parent);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(int, type);
        const int before = Count(g, QStringLiteral("SELECT COUNT(*) FROM InexCategory"));
        QString balloon, title;
        // The lambda captures the locals by reference, so it must run before this function ends.
        // The cast is unchecked and relies on the add dialog being the one that opens while this
        // script is active.
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
            title = dialog.windowTitle();
            Type(dialog.edtname, typed);
            // Level 1 clicks nothing: the "new expense" row still expects type 1, so the test also
            // relies on the dialog starting as an expense.
            if (level == 0)
                dialog.rbnincome->click();
            else if (level == 2)
                dialog.rbnchild->click();
            if (!parent.isEmpty())
                QVERIFY(PickParent(dialog, parent));
            dialog.OkButton()->click();
            // Read inside the script, while the dialog is still there to be asked; after the call
            // below returns there is no dialog reference left to use.
            balloon = BalloonText(dialog);
        }, true);
        TInexCategoryItem *added = AddInexCategoryDlg();
        QCOMPARE(title, QStringLiteral("增加收支分类"));
        QCOMPARE(balloon, error);
        QCOMPARE(added != nullptr, type >= 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM InexCategory")), before + (added ? 1 : 0));
        if (!added)
            return;
        // First-level categories are stored with ParentID 0, so an empty parent maps to 0 and not
        // to a failed name lookup.
        const int parentId = parent.isEmpty() ? 0 : g->InexCategoryList()->GetIDByName(parent);
        // Matching all the columns in one WHERE makes a single count of 1 prove the whole row:
        // trimmed name, type, parent and InexAttr=1. That last value is what the page tests treat
        // as a user category, since they take anything above 1 as built-in.
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM InexCategory WHERE CategoryID=:a AND CategoryName=:n"
                                         " AND CategoryType=:t AND ParentID=:p AND InexAttr=1"),
                       {added->ID(), typed.trimmed(), type, parentId}),
                 1);
        // The table alone isn't enough: the loaded list must also know the new ID, as the pickers
        // and lookups work from it without a reload.
        QVERIFY(g->InexCategoryList()->HasItemID(added->ID()));
    }

    // What cannot be seen or drawn stays out of a name, typed or pasted:
    // format characters (a zero-width space, a byte-order mark, direction
    // marks), control characters and NUL, non-characters. The check for a
    // name held already compares what is left; case and full-width letters
    // make another name. A note keeps its format characters.
    void invisibleAndControlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a zero-width space after a held name, typed")
            << QStringLiteral("工资收入\u200B") << false << QStringLiteral("已存在相同名称的项目了！") << QString();
        QTest::newRow("a byte-order mark before a held name, pasted")
            << QStringLiteral("\uFEFF工资收入") << true << QStringLiteral("已存在相同名称的项目了！") << QString();
        QTest::newRow("direction marks around a held name, pasted")
            << QStringLiteral("\u200E工资\u200F收入") << true << QStringLiteral("已存在相同名称的项目了！") << QString();
        QTest::newRow("only invisible characters, pasted")
            << QStringLiteral("\u200B\u2060") << true << QStringLiteral("名称必须填写！") << QString();
        // Five control characters sit between and after the four visible ones, including U+007F
        // and U+0085, which lie above the usual range below a space. Removing them leaves "控制费用",
        // which is accepted, so this row checks stripping and not refusal.
        QTest::newRow("control characters, pasted")
            << QStringLiteral("控\u0001制\u0008费\u001F用\u007F\u0085") << true << QString() << QStringLiteral("控制费用");
        QTest::newRow("non-characters, pasted")
            << QStringLiteral("零\uFFFE食\uFFFF杂\uFDD0项") << true << QString() << QStringLiteral("零食杂项");
        QTest::newRow("a case twin is another name") << QStringLiteral("稿费A") << false << QString()
                                                     << QStringLiteral("稿费A");
        QTest::newRow("a full-width twin is another name") << QStringLiteral("稿费ａ") << false << QString()
                                                           << QStringLiteral("稿费ａ");
    }
    void invisibleAndControlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(bool, paste);
        QFETCH(QString, error);
        QFETCH(QString, stored);
        // The twin rows prove something only when the near-identical name is already in the book,
        // so "稿费a" is added first through the same dialog. The other rows skip this, as their
        // names are either held by the fixture already or meant to be new.
        if (stored.startsWith(QStringLiteral("稿费"))) {
            // The twins of a name held: "稿费a".
            TDialogScript first([&](QDialog &d) {
                auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
                Type(dialog.edtname, QStringLiteral("稿费a"));
                dialog.OkButton()->click();
            }, true);
            QVERIFY(AddInexCategoryDlg());
        }
        // Counted after the twin was added, so the expected growth below is one row for the name
        // under test and doesn't include the setup.
        const int before = Count(g, QStringLiteral("SELECT COUNT(*) FROM InexCategory"));
        QString balloon, shown;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
            if (paste) {
                // A real Ctrl+V goes through the edit's own paste handling; setting the text from
                // code could bypass the filter being tested. Focus comes first so that the field
                // is in the state a user would have it in.
                QApplication::clipboard()->setText(text);
                dialog.edtname->setFocus();
                QTest::keyClick(dialog.edtname, Qt::Key_V, Qt::ControlModifier);
            } else {
                Type(dialog.edtname, text);
            }
            // Taken before OK is pressed, so a match with the stored name shows that the
            // characters were dropped on entry and not just at saving. The clipboard is
            // overwritten for the note only after this point, when the name has already been
            // pasted.
            shown = dialog.edtname->text();
            // A note keeps what is drawn; only its control characters go.
            QApplication::clipboard()->setText(QStringLiteral("备\u0001注\u200D"));
            dialog.edtcomment->setFocus();
            QTest::keyClick(dialog.edtcomment, Qt::Key_V, Qt::ControlModifier);
            dialog.OkButton()->click();
            balloon = BalloonText(dialog);
        }, true);
        TInexCategoryItem *added = AddInexCategoryDlg();
        QCOMPARE(balloon, error);
        QCOMPARE(added != nullptr, error.isEmpty());
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM InexCategory")), before + (added ? 1 : 0));
        if (!added)
            return;
        // Reached for accepted names only. Both the field's text and the table's value must equal
        // the cleaned name: a filter working only at saving would pass the second check and fail
        // this one.
        QCOMPARE(shown, stored);
        QCOMPARE(NullToStr(g->SqlOneValue(QStringLiteral("SELECT CategoryName FROM InexCategory WHERE CategoryID=:a"),
                                          QVariantList{added->ID()})),
                 stored);
        QCOMPARE(NullToStr(g->SqlOneValue(QStringLiteral("SELECT Comment FROM InexCategory WHERE CategoryID=:a"),
                                          QVariantList{added->ID()})),
                 QStringLiteral("备注\u200D"));
    }

    // A new sub-category lands after its parent's last child, in the list and
    // in the stored order.
    void newSubCategoryFollowsTheLastChild()
    {
        TInexCategoryItem *added = nullptr;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
            Type(dialog.edtname, QStringLiteral("物业杂费"));
            // No click on the sub-category radio comes before this: picking a parent has to switch
            // the dialog to sub-category by itself, which the next check confirms.
            QVERIFY(PickParent(dialog, QStringLiteral("居家物业")));
            QVERIFY(dialog.rbnchild->isChecked());
            dialog.OkButton()->click();
        }, true);
        added = AddInexCategoryDlg();
        QVERIFY(added);
        TInexCategory *list = g->InexCategoryList();
        // "维修保养" serves as the parent's last child before the addition. Its index is looked up
        // after the dialog, and the new category must sit exactly one place behind it.
        const int last = list->FindIndex(list->GetIDByName(QStringLiteral("维修保养")));
        // The reload below frees the list's items: keep the ID, not the item.
        const int addedId = added->ID();
        QCOMPARE(list->FindIndex(addedId), last + 1);
        // Reloading replaces the in-memory order with the stored one. Both indexes are looked up
        // again afterwards, so the check is about neighbours and doesn't depend on absolute
        // positions staying the same.
        list->LoadFromDB();
        QCOMPARE(list->FindIndex(addedId), list->FindIndex(list->GetIDByName(QStringLiteral("维修保养"))) + 1);
    }

    // The parent list: the two header rows cannot be picked, by click or by
    // arrow keys; only first-level user categories are offered.
    void parentList()
    {
        QStringList rows, seconds;
        QString afterHeader, afterArrows;
        // Starts at a value that fails the later check for zero or less, so a script that never
        // ran can't pass as a header that was refused.
        int headerValue = 1;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
            TVtLcListBox *list = dialog.ocbfirst->ListBox();
            rows = list->Items();
            seconds = list->SecondItems();
            dialog.ocbfirst->DropDown();
            // Row 0 is the income header. The row is made current from code and then picked, so
            // the refusal has to come from the pick itself; the text and value read next must
            // still be those of an empty choice.
            list->setCurrentRow(0);
            dialog.ocbfirst->PickCurrentRow();
            afterHeader = dialog.ocbfirst->text();
            headerValue = dialog.ocbfirst->IntValue();
            // Down from the income header's place lands on the first category.
            dialog.ocbfirst->setFocus();
            QTest::keyClick(dialog.ocbfirst, Qt::Key_Down);
            QTest::keyClick(dialog.ocbfirst, Qt::Key_Return);
            afterArrows = dialog.ocbfirst->text();
            dialog.reject();
        });
        AddInexCategoryDlg();
        QCOMPARE(rows.value(0), QStringLiteral("收入"));
        const int expenseHeader = int(rows.indexOf(QStringLiteral("支出")));
        // Income: 职业收入, 投资收益, 利息收入, 其它收入.
        QCOMPARE(expenseHeader, 5);
        QVERIFY(rows.contains(QStringLiteral(" 食品酒水")));
        QVERIFY(!rows.contains(QStringLiteral(" 早午晚餐")));
        QVERIFY(!rows.contains(QStringLiteral(" 余额调增")));
        // The second column runs parallel to the rows and carries the type: row 1 is the first
        // income category, and the row after the expense header is the first expense category.
        QCOMPARE(seconds.value(1), QStringLiteral("收入"));
        QCOMPARE(seconds.value(expenseHeader + 1), QStringLiteral("支出"));
        QCOMPARE(afterHeader, QString());
        QVERIFY(headerValue <= 0);
        // The list row reads " 职业收入" with a blank in front, but the text left in the combo after
        // the pick has none.
        QCOMPARE(afterArrows, QStringLiteral("职业收入"));
    }

    // The edit dialog: the name check lets the category keep its own name;
    // the type never changes; a category with sub-categories stays first-level.
    void edit_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("parent");   // picked in the list, empty for none
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("storedParent");
        // Saving under an unchanged name must not count the category as its own duplicate; the
        // next row uses a sibling's name to show that the check is still active in the edit
        // dialog.
        QTest::newRow("keeps its name") << QStringLiteral("早午晚餐") << QStringLiteral("早午晚餐") << QString()
                                        << QString() << QStringLiteral("食品酒水");
        QTest::newRow("renamed to another's name") << QStringLiteral("早午晚餐") << QStringLiteral("水果零食")
                                                   << QString() << QStringLiteral("已存在相同名称的项目了！")
                                                   << QStringLiteral("食品酒水");
        QTest::newRow("renamed") << QStringLiteral("早午晚餐") << QStringLiteral("三餐") << QString() << QString()
                                 << QStringLiteral("食品酒水");
        QTest::newRow("moved to another parent") << QStringLiteral("早午晚餐") << QStringLiteral("早午晚餐")
                                                 << QStringLiteral("居家物业") << QString()
                                                 << QStringLiteral("居家物业");
        // The error is expected after OK, not while picking: the category is offered in its own
        // parent list and can be chosen. The empty stored parent means that it has to remain
        // first-level with ParentID 0.
        QTest::newRow("itself as parent") << QStringLiteral("利息收入") << QStringLiteral("利息收入")
                                          << QStringLiteral("利息收入") << QStringLiteral("不能选择自己作为上级分类！")
                                          << QString();
    }
    void edit()
    {
        QFETCH(QString, category);
        QFETCH(QString, typed);
        QFETCH(QString, parent);
        QFETCH(QString, error);
        QFETCH(QString, storedParent);
        TInexCategory *list = g->InexCategoryList();
        // The ID is fetched before the dialog opens, because a successful rename makes the old
        // name useless for a lookup. All later checks go by this ID.
        const int id = list->GetIDByName(category);
        const int type = list->GetCategoryType(id);
        QString balloon, title;
        // Both flags start as true, the failing value, so the test can pass only if the script ran
        // and found the other type neither listed nor clickable.
        bool otherTypeOffered = true;
        bool otherRadioEnabled = true;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
            title = dialog.windowTitle();
            // The radio looked at is the one for the type the category does not have: for an
            // income category (type 0) it is the expense button, otherwise the income button.
            otherRadioEnabled = type == 0 ? dialog.rbnexpense->isEnabled() : dialog.rbnincome->isEnabled();
            const QStringList seconds = dialog.ocbfirst->ListBox()->SecondItems();
            otherTypeOffered = seconds.contains(type == 0 ? QStringLiteral("支出") : QStringLiteral("收入"));
            Type(dialog.edtname, typed);
            Type(dialog.edtcomment, QStringLiteral("改过"));
            if (!parent.isEmpty())
                QVERIFY(PickParent(dialog, parent));
            dialog.OkButton()->click();
            balloon = BalloonText(dialog);
        }, true);
        TInexCategoryItem *changed = EditInexCategoryDlg(id);
        QCOMPARE(title, QStringLiteral("修改收支分类"));
        QVERIFY(!otherTypeOffered);
        QVERIFY(!otherRadioEnabled);
        QCOMPARE(balloon, error);
        QCOMPARE(changed != nullptr, error.isEmpty());
        // Name, note and type are joined into one string so that one comparison covers them. The
        // "renamed" row gives "三餐|改过|1"; the refused one gives "早午晚餐||1", which proves that the
        // typed note wasn't saved either. In SQL a NULL operand makes the whole joined value NULL,
        // so the note must be stored as an empty string.
        const QString stored = NullToStr(g->SqlOneValue(
            QStringLiteral("SELECT CategoryName||'|'||Comment||'|'||CategoryType FROM InexCategory WHERE CategoryID=:a"), QVariantList{id}));
        const QString expected = error.isEmpty() ? typed + QStringLiteral("|改过|") : category + QStringLiteral("||");
        QCOMPARE(stored, expected + QString::number(type));
        const int parentId = Count(g, QStringLiteral("SELECT ParentID FROM InexCategory WHERE CategoryID=:a"), {id});
        QCOMPARE(parentId, storedParent.isEmpty() ? 0 : list->GetIDByName(storedParent));
        // The returned item must already carry the new name and parent, since callers use it
        // without reloading the list.
        if (changed) {
            QCOMPARE(changed->Name(), typed);
            QCOMPARE(changed->ParentID(), parentId);
        }
    }

    // A first-level category with sub-categories cannot become one itself.
    void parentWithChildrenStaysFirstLevel()
    {
        // Both start as true so that a dialog that never opened would fail the checks below. The
        // script leaves through reject, and the edit function then has to return no item.
        bool childEnabled = true, pickerEnabled = true;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
            childEnabled = dialog.rbnchild->isEnabled();
            pickerEnabled = dialog.ocbfirst->isEnabled();
            dialog.reject();
        });
        QVERIFY(!EditInexCategoryDlg(g->InexCategoryList()->GetIDByName(QStringLiteral("食品酒水"))));
        QVERIFY(!childEnabled);
        QVERIFY(!pickerEnabled);
    }

    // The options: hidden at first, shown by the expand button; what they
    // hold is written; the group list offers the type's groups.
    void options()
    {
        QStringList groups;
        bool hiddenAtFirst = false;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
            hiddenAtFirst = !dialog.gbxoption->isVisible();
            Type(dialog.edtname, QStringLiteral("宠物医疗"));
            dialog.vclexpand->click();
            QVERIFY(dialog.gbxoption->isVisible());
            // This option is on by default, so the click two lines below switches it off while the
            // other three clicks switch theirs on. That mix shows that each box is written to its
            // own column.
            QVERIFY(dialog.cbxordinary->isChecked());
            dialog.cbxperiod->click();
            dialog.cbxordinary->click();
            dialog.cbxhide->click();
            dialog.cbxUserdecide->click();
            dialog.vclCashType->setCurrentIndex(1);
            dialog.ocbusergroup->Fill();
            for (int i = 0; i < dialog.ocbusergroup->count(); ++i)
                groups << dialog.ocbusergroup->itemText(i);
            // "宠物" is typed, not chosen, so the combo has to accept a group name that isn't among
            // the offered ones and save it as it stands.
            Type(dialog.ocbusergroup->lineEdit(), QStringLiteral("宠物"));
            Type(dialog.edtcomment, QStringLiteral("猫狗"));
            // Return in the note field must confirm the dialog; the script has no OK click to fall
            // back on.
            QTest::keyClick(dialog.edtcomment, Qt::Key_Return);
        }, true);
        TInexCategoryItem *added = AddInexCategoryDlg();
        QVERIFY(hiddenAtFirst);
        QVERIFY(added);
        // The dialog adds an expense by default, so the list has to offer an expense group and
        // leave out an income one.
        QVERIFY(groups.contains(QStringLiteral("食品酒水")));
        QVERIFY(!groups.contains(QStringLiteral("职业收入")));
        // The digits follow the column order: Period 1, Ordinary 0, Hide 1, Userdecide 1 gives
        // "1011". After them come the cash type at index 1, the typed group and the note.
        QCOMPARE(NullToStr(g->SqlOneValue(
                     QStringLiteral("SELECT Period||Ordinary||Hide||Userdecide||'|'||CashType||'|'||GroupName||'|'||Comment"
                                    " FROM InexCategory WHERE CategoryID=:a"),
                     QVariantList{added->ID()})),
                 QStringLiteral("1011|投资活动|宠物|猫狗"));
    }

    void cancelWritesNothing()
    {
        // Joining the names into one string catches a changed name as well as an extra row, where
        // a count would notice only the latter.
        const QString before = NullToStr(g->SqlOneValue(QStringLiteral("SELECT group_concat(CategoryName) FROM InexCategory")));
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
            Type(dialog.edtname, QStringLiteral("宠物医疗"));
            QTest::keyClick(dialog.edtname, Qt::Key_Escape);
        }, true);
        QVERIFY(!AddInexCategoryDlg());
        QCOMPARE(NullToStr(g->SqlOneValue(QStringLiteral("SELECT group_concat(CategoryName) FROM InexCategory"))), before);
    }

    // The category picker's "新建" opens the add dialog and selects the new one.
    void pickerNew()
    {
        // The script has to be in place before the button is clicked, because the click opens the
        // dialog and the checks after it expect the new category to exist already.
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
            Type(dialog.edtname, QStringLiteral("宠物医疗"));
            dialog.OkButton()->click();
        }, true);
        TModalForm host;
        auto *combo = new TVtInexCategoryCombo(host.TitleBar);
        combo->DropDown();
        QVERIFY(combo->NewButton()->isEnabled());
        combo->NewButton()->click();
        QCOMPARE(combo->text(), QStringLiteral("宠物医疗"));
        // The combo keeps its value as text, so the numeric ID from the list is turned into a
        // string for the comparison.
        QCOMPARE(combo->Value(), QString::number(g->InexCategoryList()->GetIDByName(QStringLiteral("宠物医疗"))));
    }

    // A name typed into the picker's find box that matches nothing: Enter
    // opens the add dialog with the name filled in; confirmed as it is, the
    // new category is the pick.
    void pickerNewFillsTheTypedName()
    {
        QString shown;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
            shown = dialog.edtname->text();
            dialog.OkButton()->click();
        }, true);
        TModalForm host;
        auto *combo = new TVtInexCategoryCombo(host.TitleBar);
        combo->DropDown();
        QTest::keyClicks(combo->FindEdit(), QStringLiteral("ktv"));
        // The empty drop list is the condition under test: Enter with no match has to lead to the
        // add dialog. If the fixture ever gained a category matching "ktv", this check would stop
        // the test before Enter could pick that category.
        QCOMPARE(combo->DropList()->count(), 0);
        QTest::keyClick(combo->FindEdit(), Qt::Key_Return);
        QCOMPARE(shown, QStringLiteral("ktv"));
        QCOMPARE(combo->text(), QStringLiteral("ktv"));
        QCOMPARE(combo->Value(), QString::number(g->InexCategoryList()->GetIDByName(QStringLiteral("ktv"))));
    }

private:
    // Members are destroyed in reverse order of declaration, so the book goes before the directory
    // that holds its file. Keep m_dir above m_book.
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
    TGlobalObject *g = nullptr;
};
VT_TEST_CLASS(TestInexCategoryDlg)

class TestInexCategoryDelete : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void init()
    {
        // Deleting and merging change the book for good, so each function and each data row works
        // on a new file. The usage counts checked below hold for an untouched fixture only.
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/d%1.vtb").arg(++m_n));
        g = m_book->Global();
    }
    void cleanup() { m_book.reset(); }

    // A category with a built-in posting role needs a replacement, which
    // takes the role over.
    void systemCategoryNeedsReplacement()
    {
        TInexCategory *list = g->InexCategoryList();
        // Both IDs are taken while the names still resolve; after the deletion "保险费" can't be
        // looked up any more.
        const int id = list->GetIDByName(QStringLiteral("保险费"));
        const int drug = list->GetIDByName(QStringLiteral("药品费"));
        QString balloon, message;
        QStringList offered;
        int delType = -1;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDelDlgForm &>(d);
            delType = dialog.DelType;
            message = dialog.lblcomment->text();
            for (int i = 0; i < dialog.ocbfirst->count(); ++i)
                offered << dialog.ocbfirst->itemText(i);
            // The first OK is pressed with nothing chosen and must leave the dialog open with a
            // balloon. Its text is saved before the second OK, which follows the choice and closes
            // the dialog.
            dialog.OkButton()->click();
            balloon = BalloonText(dialog);
            ChooseTarget(dialog.ocbfirst, QStringLiteral("药品费"));
            dialog.OkButton()->click();
        }, true);
        QVERIFY(DeleteInexCategoryDlg(id));
        QCOMPARE(delType, 0);
        QVERIFY(message.startsWith(QStringLiteral("保险费是系统收支，它的作用：无现金价值保险的保费支出")));
        QCOMPARE(balloon, QStringLiteral("您必须选择要替换的收支分类！"));
        // Sub-categories are offered with two leading blanks and first-level ones with none, so
        // the exact text matters here. The refusals below cover three separate rules: not the
        // category itself, not the other type, not a built-in one.
        QVERIFY(offered.contains(QStringLiteral("  药品费")));
        QVERIFY(offered.contains(QStringLiteral("医疗保健")));
        QVERIFY(!offered.contains(QStringLiteral("  保险费")));
        QVERIFY(!offered.contains(QStringLiteral("职业收入")));
        QVERIFY(!offered.contains(QStringLiteral("余额调减")));
        // Count serves here to read a single number: the role's row must now hold the ID of "药品费"
        // and not that of the deleted category.
        QCOMPARE(Count(g, QStringLiteral("SELECT CategoryID FROM InexSystemCategory WHERE StandardCode=144")), drug);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM InexCategory WHERE CategoryID=:a"), {id}), 0);
        QVERIFY(!list->HasItemID(id));
    }

    // A used category: No to the question changes nothing; Yes deletes its
    // transactions with their spread shares; a replacement takes everything,
    // the shares included.
    void usedCategory_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("replacement");
        QTest::newRow("no to the question") << int(mrNo) << QString();
        QTest::newRow("yes: its transactions go") << int(mrYes) << QString();
        // The replacement rows answer No on purpose: if the dialog still asked its question, the
        // deletion would be turned down and the test would fail.
        QTest::newRow("replaced by 房租") << int(mrNo) << QStringLiteral("房租");
        // Guards the boundary of the choice check: a combo with nothing chosen has index -1, so
        // index 0 has to be accepted as a real choice.
        QTest::newRow("replaced by the first entry") << int(mrNo) << QStringLiteral("食品酒水");
    }
    void usedCategory()
    {
        QFETCH(int, answer);
        QFETCH(QString, replacement);
        TInexCategory *list = g->InexCategoryList();
        const int id = list->GetIDByName(QStringLiteral("物业管理"));
        const int target = replacement.isEmpty() ? 0 : list->GetIDByName(replacement);
        // A category is referred to as CategoryID in the details but as AcctID in the lines and
        // the spread shares, so each count needs its own column. The three placeholders have
        // different names and all receive the same ID; the result reads like "1|1|12".
        const QString uses = QStringLiteral("SELECT (SELECT COUNT(*) FROM TranDetail WHERE CategoryID=:a)||'|'||"
                                            "(SELECT COUNT(*) FROM TranBill WHERE AcctID=:b)||'|'||"
                                            "(SELECT COUNT(*) FROM TranCost WHERE AcctID=:c)");
        const QString before = NullToStr(g->SqlOneValue(uses, QVariantList{id, id, id}));
        // Checks the fixture before anything is changed: the third field, the spread shares, must
        // be 12. Without it, the later check for 12 shares on the target would rest on an
        // assumption.
        QCOMPARE(before.section(QLatin1Char('|'), 2), QStringLiteral("12"));
        const int transactions = Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
        TAnswering answers(answer);
        int delType = -1;
        QString message;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDelDlgForm &>(d);
            delType = dialog.DelType;
            message = dialog.lblcomment->text();
            if (!replacement.isEmpty()) {
                ChooseTarget(dialog.ocbfirst, replacement);
                QVERIFY(dialog.ocbfirst->currentIndex() >= 0);
            }
            dialog.OkButton()->click();
        }, true);
        const bool deleted = DeleteInexCategoryDlg(id);
        QCOMPARE(delType, 1);
        QVERIFY(message.startsWith(QStringLiteral("物业管理已经有账务了。")));
        // With a replacement nothing is lost, so no question may be asked. Without one there is
        // exactly one question, and it names the number of records that would go.
        QCOMPARE(answers.messages, replacement.isEmpty()
                                       ? QStringList{QStringLiteral("确认要删除该项目的所有账务吗？\n将删除1笔记录。")}
                                       : QStringList());
        QCOMPARE(deleted, answer == mrYes || !replacement.isEmpty());
        QCOMPARE(list->HasItemID(id), !deleted);
        if (!deleted) {
            // The three counts together must be unchanged after No, which rules out a deletion
            // that started before the question was answered.
            QCOMPARE(NullToStr(g->SqlOneValue(uses, QVariantList{id, id, id})), before);
            return;
        }
        QCOMPARE(NullToStr(g->SqlOneValue(uses, QVariantList{id, id, id})), QStringLiteral("0|0|0"));
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM InexCategory WHERE CategoryID=:a"), {id}), 0);
        // Deleting must lower the number of transactions by one, matching the "1笔" in the
        // question. Replacing must keep that number and put the 12 shares on the target, which
        // holds only while the target has no shares of its own beforehand.
        if (replacement.isEmpty()) {
            QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), transactions - 1);
        } else {
            QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranCost WHERE AcctID=:a"), {target}), 12);
            QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), transactions);
        }
        // Compares with an empty list and not just a flag, so that a failure shows the faults
        // found. It runs after both deleting and replacing, since either could leave the book
        // inconsistent.
        QCOMPARE(vttest::BookInvariantFaults(*g), QStringList());
    }

    // A category on a split beside another category: the question counts
    // the records that go and the splits that only lose its lines; the split
    // keeps its 水果零食 line and 现金 pays only that.
    void categoryInMixedSplit()
    {
        TInexCategory *list = g->InexCategoryList();
        const int id = list->GetIDByName(QStringLiteral("日常用品"));
        const int fruit = list->GetIDByName(QStringLiteral("水果零食"));
        const int cash = NullToInt(g->SqlOneValue(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName='现金'")));
        // Count is used to read the transaction's ID, not a number of rows. It has to be fetched
        // before the deletion so that the same split can be examined afterwards.
        const int split = Count(g, QStringLiteral("SELECT TranID FROM TranRecord WHERE TranType=:T"), {int(ttSplit)});
        TAnswering answers(mrYes);
        TDialogScript script([&](QDialog &d) { static_cast<TInexCategoryDelDlgForm &>(d).OkButton()->click(); }, true);
        QVERIFY(DeleteInexCategoryDlg(id));
        QCOMPARE(answers.messages, QStringList{QStringLiteral("确认要删除该项目的所有账务吗？\n将删除6笔记录；"
                                                              "1笔拆分记录只去掉该项目的明细，其余明细保留。")});
        const QString lines = QStringLiteral("SELECT group_concat(AcctID||':'||Debit||':'||Credit) FROM"
                                             " (SELECT AcctID,Debit,Credit FROM TranBill WHERE TranID=:T ORDER BY AcctID)");
        // Each line reads account:debit:credit. "现金" is left with a credit of 80 and "水果零食" with a
        // debit of 80, so the split balances again. The query sorts by AcctID, so this expected
        // text also relies on the cash account having the lower ID.
        QCOMPARE(NullToStr(g->SqlOneValue(lines, QVariantList{split})),
                 QStringLiteral("%1:0.0:80.0,%2:80.0:0.0").arg(cash).arg(fruit));
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranDetail WHERE CategoryID=:a"), {id}), 0);
        QCOMPARE(vttest::BookInvariantFaults(*g), QStringList());
    }

    // The plain case, with neither a posting role nor any use: the dialog asks a simple question,
    // keeps the replacement list hidden and accepts Return on the form itself as OK. listShown
    // starts as true so that the check fails if the script never ran.
    void unusedCategory()
    {
        TInexCategory *list = g->InexCategoryList();
        const int id = list->GetIDByName(QStringLiteral("邮寄费"));
        QString message;
        bool listShown = true;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryDelDlgForm &>(d);
            message = dialog.lblcomment->text();
            listShown = dialog.ocbfirst->isVisible();
            QTest::keyClick(&dialog, Qt::Key_Return);
        }, true);
        QVERIFY(DeleteInexCategoryDlg(id));
        QCOMPARE(message, QStringLiteral("确实要删除邮寄费吗？"));
        QVERIFY(!listShown);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM InexCategory WHERE CategoryID=:a"), {id}), 0);
        QVERIFY(!list->HasItemID(id));
    }

    // Merging moves the lines, details and spread shares; the source stays.
    void merge()
    {
        TInexCategory *list = g->InexCategoryList();
        const int id = list->GetIDByName(QStringLiteral("物业管理"));
        const int target = list->GetIDByName(QStringLiteral("房租"));
        const int details = Count(g, QStringLiteral("SELECT COUNT(*) FROM TranDetail WHERE CategoryID=:a"), {id});
        const int lines = Count(g, QStringLiteral("SELECT COUNT(*) FROM TranBill WHERE AcctID=:a"), {id});
        // With both counts at zero the comparisons after the merge would hold without anything
        // having moved, so the source must really be in use.
        QVERIFY(details > 0 && lines > 0);
        QString balloon, message;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryMergeDlgForm &>(d);
            message = dialog.lblcomment->text();
            // OK without a target must be refused and leave the dialog open; the balloon is read
            // before the second, valid attempt.
            dialog.OkButton()->click();
            balloon = BalloonText(dialog);
            ChooseTarget(dialog.ocbfirst, QStringLiteral("房租"));
            dialog.OkButton()->click();
        }, true);
        QVERIFY(MergeInexCategoryDlg(id));
        QCOMPARE(message, QStringLiteral("需要合并到哪一个收支分类？（注意：合并后不删除物业管理，仅将相应的收支记录合并）"));
        QCOMPARE(balloon, QStringLiteral("您必须选择要合并到的收支分类！"));
        // The target must end with exactly the number the source had, so this also relies on "房租"
        // having no details or lines of its own in the fixture.
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranDetail WHERE CategoryID=:a"), {target}), details);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranBill WHERE AcctID=:a"), {target}), lines);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranCost WHERE AcctID=:a"), {target}), 12);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranCost WHERE AcctID=:a"), {id}), 0);
        QVERIFY(list->HasItemID(id));
        // The category remains in the list, but nothing counts as using it any more. That is the
        // state in which the plain deletion question would apply.
        QVERIFY(!list->HasBeenUsed(id));
    }

    // Nothing to merge: the message says so, the list is hidden, OK closes.
    void mergeUnused()
    {
        const int id = g->InexCategoryList()->GetIDByName(QStringLiteral("邮寄费"));
        QString message;
        bool listShown = true;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInexCategoryMergeDlgForm &>(d);
            message = dialog.lblcomment->text();
            listShown = dialog.ocbfirst->isVisible();
            dialog.OkButton()->click();
        }, true);
        // The call returns true although nothing was moved: in this case the result reflects OK
        // being pressed, so it can't be read as proof that a merge took place.
        QVERIFY(MergeInexCategoryDlg(id));
        QCOMPARE(message, QStringLiteral("邮寄费还没有相应收支，不能进行合并！"));
        QVERIFY(!listShown);
    }

private:
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
    TGlobalObject *g = nullptr;
};
VT_TEST_CLASS(TestInexCategoryDelete)


// --- the category page ------------------------------------------------------

namespace {

// Gives the tests access by category name instead of by row number, so that they survive changes
// in the fixture's order. The using line makes DoAfterFirstClick callable from outside, which lets
// Select go through the page's own handling of a click without mouse coordinates.
class TProbeCategoryPage : public TInexCategoryPage
{
public:
    using TInexCategoryPage::DoAfterFirstClick;
    // Row 0 holds the headings, so the search starts at 1. Sub-categories are indented in the
    // grid, hence the trim. An absent name gives -1, which tests also use to prove that a category
    // is gone.
    int RowOf(const QString &AName) const
    {
        for (int r = 1; r < GridMaster->RowCount(); ++r)
            if (GridMaster->Cells(colName, r).trimmed() == AName)
                return r;
        return -1;
    }
    // Selects the category's row as a click does.
    int Select(const QString &AName)
    {
        const int row = RowOf(AName);
        GridMaster->SelectRow(row);
        GridMaster->setFocus();
        DoAfterFirstClick(colName);
        return row;
    }
    // Keeps the indent, so comparing two results notices a change of level as well as of order.
    // Index 0 of the list is grid row 1.
    QStringList Names() const
    {
        QStringList names;
        for (int r = 1; r < GridMaster->RowCount(); ++r)
            names << GridMaster->Cells(colName, r);
        return names;
    }
};

} // namespace

class TestInexCategoryPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void init()
    {
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/p%1.vtb").arg(++m_n));
        g = m_book->Global();
        m_page = std::make_unique<TProbeCategoryPage>();
        // The page tag and the business tag are set before ActivatePage, which fills the grid for
        // the chosen type. Tag 1 means expenses, so a test that needs an income category has to
        // set tag 0 and activate again.
        m_page->SetPageTag(ptInexCategoryPage);
        m_page->SetBusinessTag(1);
        m_page->show();
        m_page->ActivatePage();
    }
    void cleanup()
    {
        // The page works on the open book, so it is taken down first and the book after it.
        m_page.reset();
        m_book.reset();
    }

    // Each page lists one type, sub-categories indented after their parent,
    // the built-in categories last.
    void listsOneType_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("income") << 0;
        QTest::newRow("expense") << 1;
    }
    void listsOneType()
    {
        QFETCH(int, type);
        m_page->SetBusinessTag(type);
        m_page->ActivatePage();
        VtGrid *grid = m_page->GridMaster;
        // One grid row is the heading, so the rest must match the number of categories of this
        // type in the table, hidden or built-in ones included.
        QCOMPARE(grid->RowCount() - 1,
                 Count(g, QStringLiteral("SELECT COUNT(*) FROM InexCategory WHERE CategoryType=:t"), {type}));
        const QString typeText = type == 0 ? QStringLiteral("收入") : QStringLiteral("支出");
        bool builtIn = false;
        for (int r = 1; r < grid->RowCount(); ++r) {
            QCOMPARE(grid->Cells(TInexCategoryPage::colType, r), typeText);
            const int attr = Count(g, QStringLiteral("SELECT InexAttr FROM InexCategory WHERE CategoryID=:a"),
                                   {grid->Cells(TInexCategoryPage::colID, r).toInt()});
            // builtIn still holds the previous row's state here. Once a built-in category has been
            // met, a later row with InexAttr 1 fails, which enforces the order in a single pass.
            // The check after the loop makes sure that at least one built-in row was seen, as
            // otherwise the order was never tested.
            QVERIFY2(!builtIn || attr > 1, "a user category after a built-in one");
            builtIn = attr > 1;
            QCOMPARE(grid->HasCellIcon(TInexCategoryPage::colFlag, r), attr > 1);
        }
        QVERIFY(builtIn);
        const QString parent = type == 0 ? QStringLiteral("职业收入") : QStringLiteral("食品酒水");
        const QString child = type == 0 ? QStringLiteral("工资收入") : QStringLiteral("早午晚餐");
        const int row = m_page->RowOf(parent);
        QCOMPARE(grid->Cells(TInexCategoryPage::colName, row), parent);
        // The child is expected directly below its parent, with eight blanks in front of its name;
        // the parent's own cell has no indent.
        QCOMPARE(grid->Cells(TInexCategoryPage::colName, row + 1), QStringLiteral("        ") + child);
        QCOMPARE(grid->Cells(TInexCategoryPage::colOrdinary, row), QStringLiteral("√"));
    }

    // The row commands follow the selection.
    void actionStates_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<bool>("ordinary");
        QTest::newRow("nothing selected") << QString() << false << false;
        QTest::newRow("a user category") << QStringLiteral("房租") << true << true;
        QTest::newRow("a built-in category") << QStringLiteral("余额调减") << false << true;
    }
    void actionStates()
    {
        QFETCH(QString, category);
        QFETCH(bool, moves);
        QFETCH(bool, ordinary);
        if (category.isEmpty()) {
            // Row 0 is the heading and stands for no selection. Setting it from code skips the
            // click handler, so the commands have to be refreshed by hand here, whereas Select
            // does this by itself.
            m_page->SetSelectedRow(0);
            m_page->UpdateActionStates();
        } else {
            QVERIFY(m_page->Select(category) > 0);
        }
        QCOMPARE(m_page->atUp->isEnabled(), moves);
        QCOMPARE(m_page->atDown->isEnabled(), moves);
        QCOMPARE(m_page->atHide->isEnabled(), moves);
        QCOMPARE(m_page->btnhide->isEnabled(), moves);
        QCOMPARE(m_page->atOrdinary->isEnabled(), ordinary);
        // Changing stays enabled for a built-in category as well: that command answers with a
        // message instead of being greyed out, as the refusals test checks.
        QCOMPARE(m_page->atupdate->isEnabled(), !category.isEmpty());
    }

    // Refusals come before any dialog, in their order.
    void refusals_data()
    {
        QTest::addColumn<QString>("category");
        // Holds the object name of the page's action, which the test uses to find it; renaming an
        // action on the page breaks these rows.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("change a built-in one") << QStringLiteral("余额调减") << QStringLiteral("atupdate")
                                               << QStringLiteral("系统性收支，不能修改！");
        QTest::newRow("delete a built-in one") << QStringLiteral("余额调减") << QStringLiteral("atdelete")
                                               << QStringLiteral("系统性收支，不能删除！");
        QTest::newRow("delete 其它支出") << QStringLiteral("其它支出") << QStringLiteral("atdelete")
                                         << QStringLiteral("其它收入、其它支出项目是系统内建项目，不能删除！");
        // This category is refused for its sub-categories although it is also one of the two fixed
        // ones, whereas "其它支出" gets the message about fixed items. The pair pins down which check
        // comes first.
        QTest::newRow("delete 其它收入: sub-categories first")
            << QStringLiteral("其它收入") << QStringLiteral("atdelete")
            << QStringLiteral("该项目有二级分类，请删除二级分类后再删除本项目！");
        QTest::newRow("delete a parent") << QStringLiteral("居家物业") << QStringLiteral("atdelete")
                                         << QStringLiteral("该项目有二级分类，请删除二级分类后再删除本项目！");
        QTest::newRow("merge a built-in one") << QStringLiteral("余额调减") << QStringLiteral("atMerge")
                                              << QStringLiteral("系统性收支，不能合并！");
        QTest::newRow("merge an unused one") << QStringLiteral("邮寄费") << QStringLiteral("atMerge")
                                             << QStringLiteral("该项目尚未使用，无需合并！");
    }
    void refusals()
    {
        QFETCH(QString, category);
        QFETCH(QString, command);
        QFETCH(QString, message);
        // init opens the expense page, and this is the one income category among the rows, so the
        // page has to switch type before the row can be found.
        if (category == QStringLiteral("其它收入")) {
            m_page->SetBusinessTag(0);
            m_page->ActivatePage();
        }
        const int row = m_page->Select(category);
        QVERIFY(row > 0);
        const QStringList before = m_page->Names();
        int dialogs = 0;
        // Counts any dialog that opens instead of working one; the expected number is zero, since
        // the refusal must come as a message before the dialog is created.
        TDialogScript script([&](QDialog &) { ++dialogs; });
        TAnswering answers(mrOk);
        auto *action = m_page->findChild<QAction *>(command);
        QVERIFY(action);
        action->trigger();
        // Exactly one message is expected. A second one would mean that the command went on to
        // further checks after the first refusal.
        QCOMPARE(answers.messages, QStringList{message});
        QCOMPARE(dialogs, 0);
        QCOMPARE(m_page->Names(), before);
        QCOMPARE(m_page->SelectedRow(), row);
    }

    // Hiding marks the category and its sub-categories; hiding again clears
    // them; a sub-category marks its own row only.
    void hide()
    {
        const int row = m_page->Select(QStringLiteral("居家物业"));
        const int id = g->InexCategoryList()->GetIDByName(QStringLiteral("居家物业"));
        // Reads eight cells: the row above the parent, the parent, its five sub-categories and the
        // row below. The outer two show that the marking doesn't spill over to neighbours. Hiding
        // leaves the rows where they are, so the row number found once stays usable.
        const auto marks = [&] {
            QStringList m;
            for (int r = row - 1; r <= row + 6; ++r)
                m << m_page->GridMaster->Cells(TInexCategoryPage::colHide, r).trimmed();
            return m.join(QLatin1Char(','));
        };
        QCOMPARE(m_page->atHide->text(), QStringLiteral("隐藏类目"));
        m_page->btnhide->click();
        QCOMPARE(marks(), QStringLiteral(",√,√,√,√,√,√,"));
        QCOMPARE(m_page->atHide->text(), QStringLiteral("取消隐藏"));
        // Six is the parent plus its five sub-categories, the same six marks that the grid shows.
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM InexCategory WHERE Hide=1 AND (CategoryID=:a OR ParentID=:b)"),
                       {id, id}),
                 6);
        m_page->btnhide->click();
        QCOMPARE(marks(), QStringLiteral(",,,,,,,"));
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM InexCategory WHERE Hide=1")), 0);
        m_page->Select(QStringLiteral("房租"));
        m_page->atHide->trigger();
        // The mark is the fifth of the eight cells. The first cell is the row above the parent, so
        // "房租" is the parent's third sub-category, and neither its parent nor its siblings are
        // touched.
        QCOMPARE(marks(), QStringLiteral(",,,,√,,,"));
    }

    // The command's caption names what the next click will do, not the present state: "房租" starts
    // as an everyday category, so it first offers to take it out. After the click, the grid mark,
    // the caption and the stored flag must all have changed together.
    void everydayToggle()
    {
        const int row = m_page->Select(QStringLiteral("房租"));
        QCOMPARE(m_page->atOrdinary->text(), QStringLiteral("不设为日常收支"));
        m_page->atOrdinary->trigger();
        QCOMPARE(m_page->GridMaster->Cells(TInexCategoryPage::colOrdinary, row), QString());
        QCOMPARE(m_page->atOrdinary->text(), QStringLiteral("设为日常收支"));
        QCOMPARE(Count(g, QStringLiteral("SELECT Ordinary FROM InexCategory WHERE CategoryName='房租'")), 0);
    }

    // Hiding a category (or taking it from the everyday figures) changes its
    // loaded sub-categories with the table: the pickers drop them at once,
    // and editing one afterwards never writes the old flag back.
    void togglesReachTheLoadedChildren_data()
    {
        // Each row pairs an action's object name with the column it changes. The column name is
        // put into the SQL text directly, since a placeholder can stand for a value but not for a
        // column.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("column");
        QTest::newRow("hide") << "atHide" << "Hide";
        QTest::newRow("everyday") << "atOrdinary" << "Ordinary";
    }
    void togglesReachTheLoadedChildren()
    {
        QFETCH(QString, command);
        QFETCH(QString, column);
        TInexCategory *list = g->InexCategoryList();
        const int parent = list->GetIDByName(QStringLiteral("居家物业"));
        const int child = list->GetIDByName(QStringLiteral("房租"));
        // Checks the fixture first: if "房租" were not a sub-category of "居家物业", the later checks on
        // the child would say nothing about passing the flag down.
        QCOMPARE(static_cast<TInexCategoryItem *>(list->FindItemID(child))->ParentID(), parent);
        const auto loaded = [&](int id) {
            auto *item = static_cast<TInexCategoryItem *>(list->FindItemID(id));
            return column == QLatin1String("Hide") ? item->Hide() : item->Ordinary();
        };
        const auto stored = [&](int id) {
            return Count(g, QStringLiteral("SELECT %1 FROM InexCategory WHERE CategoryID=:a").arg(column), {id}) != 0;
        };
        m_page->Select(QStringLiteral("居家物业"));
        m_page->findChild<QAction *>(command)->trigger();
        // The parent's new flag is read back from the table instead of being written out here, so
        // the same comparisons serve both commands. Parent and children, loaded and stored, must
        // agree on this one value.
        const bool now = stored(parent);
        QCOMPARE(loaded(parent), now);
        for (int i = 0; i < list->Count(); ++i) {
            const auto *item = static_cast<TInexCategoryItem *>(list->Items(i));
            if (item->ParentID() == parent) {
                QCOMPARE(stored(item->ID()), now);
                QCOMPARE(loaded(item->ID()), now);
            }
        }
        // Applies to hiding only, as being left out of the everyday figures doesn't remove a
        // category from the picker. The picker shows sub-categories with five leading blanks and
        // first-level ones with one, and the second check proves that the list wasn't simply
        // empty.
        if (column == QLatin1String("Hide")) {
            TVtInexCategoryCombo picker;
            const QStringList offered = Offered(&picker);
            QVERIFY(!offered.contains(QStringLiteral("     房租")));
            QVERIFY(offered.contains(QStringLiteral(" 食品酒水")));
        }
        // The child edited and saved as it is keeps the flag.
        TDialogScript script([&](QDialog &d) { static_cast<TInexCategoryDlgForm &>(d).OkButton()->click(); }, true);
        QVERIFY(EditInexCategoryDlg(child));
        QCOMPARE(stored(child), now);
        QCOMPARE(loaded(child), now);
    }

    // The first category moved up changes nothing; moved down it goes with
    // its sub-categories below the next first-level block and stays selected.
    void move()
    {
        m_page->Select(QStringLiteral("食品酒水"));
        const QStringList before = m_page->Names();
        m_page->btnup->click();
        QCOMPARE(m_page->Names(), before);
        m_page->btndown->click();
        const QStringList after = m_page->Names();
        QCOMPARE(after.indexOf(QStringLiteral("衣服饰品")), 0);
        // The next block is "衣服饰品" at index 0 with its three sub-categories at 1 to 3, so the
        // moved category lands at 4 and its own first sub-category follows at 5. A move by a
        // single row would have put it inside the other block.
        QCOMPARE(after.indexOf(QStringLiteral("食品酒水")), 4);
        QCOMPARE(after.value(5), QStringLiteral("        早午晚餐"));
        // Compared by ID, because the row number has changed: the selection must follow the
        // category and not stay on the old row.
        QCOMPARE(m_page->SelectedID(), g->InexCategoryList()->GetIDByName(QStringLiteral("食品酒水")));
    }

    // Only categories nothing refers to are marked.
    void markUnused()
    {
        m_page->atAllNoUse->trigger();
        // Gives 1 when at least one of the five tables refers to the category and 0 when none
        // does; CategoryID picks a single row, so several uses still count once. The page's
        // marking is thus checked against an independent query, with AcctID as the key in
        // TranBill.
        const QString used = QStringLiteral(
            "SELECT COUNT(*) FROM InexCategory c WHERE c.CategoryID=:a AND (EXISTS (SELECT 1 FROM BudgetItem WHERE CategoryID=c.CategoryID)"
            " OR EXISTS (SELECT 1 FROM InexSystemCategory WHERE CategoryID=c.CategoryID)"
            " OR EXISTS (SELECT 1 FROM PlanRecord WHERE CategoryID=c.CategoryID)"
            " OR EXISTS (SELECT 1 FROM TranDetail WHERE CategoryID=c.CategoryID)"
            " OR EXISTS (SELECT 1 FROM TranBill WHERE AcctID=c.CategoryID))");
        VtGrid *grid = m_page->GridMaster;
        int marked = 0;
        for (int r = 1; r < grid->RowCount(); ++r) {
            // muted, never red: red is for values below zero
            const QColor colour = grid->FontColor(TInexCategoryPage::colName, r);
            QVERIFY(colour != QColor::fromRgba(VtThemeColor::Negative));
            const bool muted = colour == QColor::fromRgba(VtThemeColor::Muted);
            QCOMPARE(muted, Count(g, used, {grid->Cells(TInexCategoryPage::colID, r).toInt()}) == 0);
            marked += muted ? 1 : 0;
        }
        // At least one row must be marked and at least one left alone, otherwise a command that
        // marked everything or nothing could slip through on an unsuitable fixture.
        QVERIFY(marked > 0 && marked < grid->RowCount() - 1);
        QVERIFY(grid->FontColor(TInexCategoryPage::colName, m_page->RowOf(QStringLiteral("物业管理")))
                != QColor::fromRgba(VtThemeColor::Muted));
    }

    // The records: Enter on a row edits it, the Delete key deletes it and the
    // row below takes the selection, "新增" adds and selects.
    void recordsByKeyboard()
    {
        // Key presses need the page to be the active window, and a dialog takes that state away
        // while it is open. So this runs once at the start and again after the edit dialog has
        // closed, before the Delete key is sent.
        const auto activate = [this] {
            QApplication::setActiveWindow(m_page.get());
            return QTest::qWaitForWindowActive(m_page.get());
        };
        QVERIFY(activate());
        m_page->Select(QStringLiteral("早午晚餐"));
        {
            // Each script lives in its own block and is gone before the next one is created, so
            // every dialog is handled by the script written for it.
            TDialogScript script([&](QDialog &d) {
                auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
                Type(dialog.edtname, QStringLiteral("一日三餐"));
                QTest::keyClick(dialog.edtname, Qt::Key_Return);
            }, true);
            QTest::keyClick(m_page->GridMaster, Qt::Key_Return);
        }
        QCOMPARE(m_page->GridMaster->Cells(TInexCategoryPage::colName, m_page->SelectedRow()),
                 QStringLiteral("        一日三餐"));
        QVERIFY(activate());
        const int row = m_page->Select(QStringLiteral("邮寄费"));
        // The neighbour's ID is noted before the deletion, since the rows below move up afterwards
        // and the row number alone would no longer tell which category is meant.
        const QString below = m_page->GridMaster->Cells(TInexCategoryPage::colID, row + 1);
        {
            TDialogScript script([&](QDialog &d) { QTest::keyClick(&d, Qt::Key_Return); }, true);
            QTest::keyClick(m_page->GridMaster, Qt::Key_Delete);
        }
        QCOMPARE(m_page->RowOf(QStringLiteral("邮寄费")), -1);
        QCOMPARE(QString::number(m_page->SelectedID()), below);
        {
            TDialogScript script([&](QDialog &d) {
                auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
                Type(dialog.edtname, QStringLiteral("宠物医疗"));
                dialog.OkButton()->click();
            }, true);
            m_page->btnnew->click();
        }
        QCOMPARE(m_page->SelectedID(), g->InexCategoryList()->GetIDByName(QStringLiteral("宠物医疗")));
        // The new name has no indent, which shows that it was added at first level; the page must
        // also have moved its selection to the new row.
        QCOMPARE(m_page->GridMaster->Cells(TInexCategoryPage::colName, m_page->SelectedRow()), QStringLiteral("宠物医疗"));
    }

private:
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
    // Declared after m_book and therefore destroyed before it, which matches the order that
    // cleanup uses.
    std::unique_ptr<TProbeCategoryPage> m_page;
    TGlobalObject *g = nullptr;
};
VT_TEST_CLASS(TestInexCategoryPage)

#include "tst_inexcategory.moc"
