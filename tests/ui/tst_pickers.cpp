/*
 * Drives the drop-down pickers with key, mouse and input-method events and checks the shown text,
 * the key behind it and the state of the list. Most data-driven tests pair a _data slot, whose
 * rows give input and expected result, with a slot that fetches them. The object pickers read
 * their rows from a PickerBook, while the list, tree and memo combos are filled by the tests
 * themselves. Add dialogs and hint balloons are state shared by the whole program, so tests put
 * hooks back and close balloons before the next row runs.
 */
#include "VtTest.h"

#include "VtHintballoon.h"
#include "VtListBox.h"
#include "VtListComboBox.h"
#include "VtPaintRecorder.h"
#include "VtMemoCombo.h"
#include "VtOjectCombo.h"
#include "VtPickerBook.h"
#include "VtTranObjectCategory.h"
#include "VtTreeCombo.h"

#include <QDialog>
#include <QPicture>
#include <QStyleOptionViewItem>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace vtpicker;

namespace {

// The main texts as listed now, indents and heading dashes included, so expected values must carry
// the leading spaces. After narrowing it gives just the rows that are left.
QStringList Rows(TVtListCombo &combo)
{
    return combo.DropList()->Items();
}

// A dialog holding a picker and a second edit to tab to.
template <class Picker>
struct PickerDialog
{
    // Held by value and parent of the picker and the edit, so both are deleted with the struct and
    // need no delete of their own.
    QDialog dialog;
    Picker *combo;
    QLineEdit *next;
    // A failed QVERIFY marks the test failed and returns from this constructor alone; both child
    // pointers are already set by then.
    PickerDialog()
    {
        auto *layout = new QVBoxLayout(&dialog);
        combo = new Picker(&dialog);
        next = new QLineEdit(&dialog);
        layout->addWidget(combo);
        layout->addWidget(next);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Tests that leave by Tab or send keys to QApplication::focusWidget() need the picker
        // focused in an active window, so both are set here and not left to the window system.
        combo->setFocus();
        QApplication::setActiveWindow(&dialog);
    }
};

// Restores a "新建" hook when a test ends.
struct HookGuard
{
    // Declared before previous, so it is initialised first; the destructor needs it to put the old
    // hook back under the same kind.
    TVtAddKind kind;
    TVtAddRecordDialog previous;
    // Setting a hook returns the one it replaces, which is kept for the destructor. Hooks here
    // capture test locals by reference, so declare the guard after those locals: it is then
    // destroyed first and the hook is gone before they are.
    HookGuard(TVtAddKind k, TVtAddRecordDialog d) : kind(k), previous(SetVtAddRecordDialog(k, std::move(d))) {}
    ~HookGuard() { SetVtAddRecordDialog(kind, previous); }
};

// Delivers text as an input method does, as one commit with no key events. A find box that
// narrowed on key presses alone would miss it.
void CommitText(QWidget *target, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    // sendEvent returns once the event is handled, so the event can live on the stack.
    QApplication::sendEvent(target, &commit);
}

// Types a find text that matches nothing into the picker's find box, then
// erases it key by key; ANarrow then narrows to one row.
template <class Picker>
void EmptiedFindBox(const QString &ANarrow)
{
    // The caller must keep a PickerBook alive around this call, as the check below needs a list
    // with rows.
    PickerDialog<Picker> d;
    QTest::keyClick(d.combo, Qt::Key_Down);
    QVERIFY(d.combo->Dropped());
    TVtListBox *list = d.combo->DropList();
    // Copies of texts and keys from before any narrowing, to compare with once the find box has
    // been emptied.
    const QStringList all = list->Items();
    const QStringList keys = list->ValueItems();
    QVERIFY(!all.isEmpty());
    // The first "v" alone is below the two characters that narrow; "vv" and "vvv" match no row.
    // The first Backspace therefore leaves an empty list, and the second, down to "v", brings
    // every row back.
    QTest::keyClicks(d.combo->FindEdit(), QStringLiteral("vvv"));
    QCOMPARE(list->count(), 0);
    QTest::keyClick(d.combo->FindEdit(), Qt::Key_Backspace);
    QCOMPARE(list->count(), 0); // "vv" still matches nothing
    QTest::keyClick(d.combo->FindEdit(), Qt::Key_Backspace);
    QCOMPARE(list->Items(), all);
    // Takes the last "v" away: the step from one character to none must neither close the list nor
    // change its rows.
    QTest::keyClick(d.combo->FindEdit(), Qt::Key_Backspace);
    QCOMPARE(d.combo->FindEdit()->text(), QString());
    QVERIFY(d.combo->Dropped());
    QCOMPARE(list->Items(), all);
    QCOMPARE(list->ValueItems(), keys);
    // Heading rows carry the key -999 and must be disabled again after the list is rebuilt, and no
    // other row may be. In a list without headings the loop checks that no row is disabled.
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(list->IsDisable(i), keys.at(i) == QLatin1String("-999"));
    // Narrowing works again from the whole list.
    QTest::keyClicks(d.combo->FindEdit(), ANarrow);
    // ANarrow must fit exactly one row of the picker's list, as "gzsr" and "rmb" do for the two
    // callers.
    QCOMPARE(list->count(), 1);
    d.combo->CloseUp();
}

} // namespace

// Pickers whose rows come from the records of a book. Each test that needs a book builds it before
// the picker, so the picker is destroyed first. No book may outlive its test, because
// NoBookListsNothing requires VtGlobalObject() to be null.
class TestObjectPickers : public QObject
{
    Q_OBJECT

private slots:
    void CurrencyRowsCarryTheIsoCode()
    {
        PickerBook f;
        TVtCurrencyCombo combo;
        combo.FillData();
        // The lists of keys, names and second texts run in parallel: the index found by key also
        // finds the name and the code.
        const int cny = combo.DropList()->ValueItems().indexOf(QString::number(kCNY));
        QVERIFY(cny >= 0);
        QCOMPARE(Rows(combo).at(cny), QStringLiteral("人民币"));
        QCOMPARE(combo.DropList()->SecondItems().at(cny), QStringLiteral("CNY"));
        QVERIFY(combo.DropList()->DrawSecond());
        QCOMPARE(combo.FindEdit()->placeholderText(), QStringLiteral("输入拼音首字母"));
        QCOMPARE(TVtSecurityCombo().FindEdit()->placeholderText(), QStringLiteral("拼音/代码"));
    }

    void ContactsArePayeesOfTheFilterKind()
    {
        PickerBook f;
        TVtContactCombo combo;
        combo.FillData();
        QVERIFY(Rows(combo).contains(QStringLiteral("张三")));
        QVERIFY(Rows(combo).contains(QStringLiteral("iPhone专卖店")));
        QVERIFY(!Rows(combo).contains(QStringLiteral("李四")));
        // The filter is followed by a new FillData, so the check does not depend on the setter
        // refilling the list by itself.
        combo.SetFilter(true);
        combo.FillData();
        QCOMPARE(Rows(combo), QStringList{QStringLiteral("张三")});
    }

    void CategoryListHasTwoDisabledBoldHeadings()
    {
        PickerBook f;
        TVtInexCategoryCombo combo;
        combo.FillData();
        const QStringList rows = Rows(combo);
        const QString expense = QStringLiteral("支出") + QString(36, QLatin1Char('-'));
        const QString income = QStringLiteral("收入") + QString(36, QLatin1Char('-'));
        QCOMPARE(rows.first(), expense);
        const int second = rows.indexOf(income);
        // Row 0 is the expense heading, so an index above 1 proves that at least one category
        // stands between the two headings.
        QVERIFY(second > 1);
        // Disabled rows are kept as row numbers in text form, not as keys. They hold for the
        // present order of rows and have to be set anew when the rows change.
        QCOMPARE(combo.DropList()->DisableItems, (QStringList{QStringLiteral("0"), QString::number(second)}));
        QCOMPARE(combo.DropList()->ValueItems().at(0), QStringLiteral("-999"));
        QCOMPARE(combo.DropList()->ValueItems().at(second), QStringLiteral("-999"));
        QVERIFY(combo.DropList()->IsDisable(0));
        // Indents and fonts: sub-categories five spaces, regular; the rest bold.
        const int salary = rows.indexOf(QStringLiteral("     工资收入"));
        QVERIFY(salary > second);
        // Looks for the first row with exactly one leading space, a top-level category. Headings
        // start with no space and sub-categories with five, so both are passed over; the loop ends
        // as soon as top is set.
        int top = -1;
        for (int i = 1; i < rows.size() && top < 0; ++i)
            if (rows.at(i).startsWith(QLatin1Char(' ')) && !rows.at(i).startsWith(QStringLiteral("  ")))
                top = i;
        QVERIFY(top > 0);
        // One font goes through all three calls. The sub-category leaves it regular, so the bold
        // seen for the top-level row must have been set by the handler in that call.
        QFont font;
        combo.DropList()->OnSetFontStyle(salary, font);
        QVERIFY(!font.bold());
        combo.DropList()->OnSetFontStyle(top, font);
        QVERIFY(font.bold());
        combo.DropList()->OnSetFontStyle(0, font);
        QVERIFY(font.bold());
        // A heading is never picked, even by its text.
        combo.setText(expense);
        // The heading's text equals a row in full, but that row is disabled. Neither its key -999
        // nor -1 may come back as the value.
        combo.LocateItem();
        QVERIFY(combo.Value() != QStringLiteral("-999"));
        QVERIFY(combo.Value() != QStringLiteral("-1"));
    }

    void CategorySections_data()
    {
        QTest::addColumn<bool>("income");
        QTest::addColumn<bool>("expense");
        QTest::addColumn<bool>("incomeFirst");
        QTest::addColumn<QString>("firstRow");
        // An empty firstRow tells the test to expect no heading at all. With one section shown
        // there is nothing to separate, so no row is disabled either.
        QTest::newRow("expenses only: no heading") << false << true << false << QString();
        QTest::newRow("income first") << true << true << true << QStringLiteral("收入") + QString(36, QLatin1Char('-'));
    }
    void CategorySections()
    {
        QFETCH(bool, income);
        QFETCH(bool, expense);
        QFETCH(bool, incomeFirst);
        QFETCH(QString, firstRow);
        PickerBook f;
        TVtInexCategoryCombo combo;
        combo.SetShowIncome(income);
        combo.SetShowExpense(expense);
        combo.SetIncomeFirst(incomeFirst);
        combo.FillData();
        if (firstRow.isEmpty()) {
            // Four dashes are enough to spot a heading, which has 36, without tying the check to
            // either label.
            for (const QString &row : Rows(combo))
                QVERIFY2(!row.contains(QStringLiteral("----")), qPrintable(row));
            QVERIFY(combo.DropList()->DisableItems.isEmpty());
            // This category stands under the income heading, so it must go when income is switched
            // off.
            QVERIFY(!Rows(combo).contains(QStringLiteral("     工资收入")));
        } else {
            QCOMPARE(Rows(combo).first(), firstRow);
        }
    }

    void HiddenAndWrittenOffAccountsNeedTheirSwitches()
    {
        PickerBook f;
        TVtAcctCombo combo;
        // Allows every account, so that what is still left out is left out by the two switches and
        // not by the filter.
        combo.OnFilterAccount = [](TAcctBasicItem *, bool &allow) { allow = true; };
        combo.FillData();
        QVERIFY(Rows(combo).contains(QStringLiteral("现金钱包")));
        QVERIFY(!Rows(combo).contains(QStringLiteral("旧存折")));
        QVERIFY(!Rows(combo).contains(QStringLiteral("注销卡")));
        combo.SetShowHideAcct(true);
        combo.FillData();
        QVERIFY(Rows(combo).contains(QStringLiteral("旧存折")));
        // The switches work one by one: showing hidden accounts does not bring in the written-off
        // one.
        QVERIFY(!Rows(combo).contains(QStringLiteral("注销卡")));
        combo.SetShowWriteOff(true);
        combo.FillData();
        QVERIFY(Rows(combo).contains(QStringLiteral("注销卡")));
        // The filter has the last word the other way round as well: with both switches on, an
        // account it turns down is not listed.
        combo.OnFilterAccount = [](TAcctBasicItem *item, bool &allow) { allow = item->Name() != QStringLiteral("现金钱包"); };
        combo.FillData();
        QVERIFY(!Rows(combo).contains(QStringLiteral("现金钱包")));
    }

    void BalancesInTheSecondColumn()
    {
        PickerBook f;
        TVtAcctCombo combo;
        combo.SetShowSecondBalance(true);
        QVERIFY(combo.DropList()->DrawSecond());
        combo.FillData();
        const QStringList rows = Rows(combo);
        // The row number in the main texts is used for the second texts too. The wallet shows an
        // empty text here, not a zero amount.
        QCOMPARE(combo.DropList()->SecondItems().at(rows.indexOf(QStringLiteral("现金钱包"))), QString());
        const QString salary = combo.DropList()->SecondItems().at(rows.indexOf(QStringLiteral("工资卡")));
        // Only the end is compared, so a currency sign may stand before the amount; the thousands
        // separator and two decimals are required.
        QVERIFY2(salary.endsWith(QStringLiteral("1,234.50")), qPrintable(salary));
    }

    void RowsFollowTheLiveCollection()
    {
        PickerBook f;
        TVtContactCombo combo;
        combo.FillData();
        f.NewContact(QStringLiteral("王五"), QStringLiteral("朋友"), true);
        // The contact was added after FillData, and no second FillData is called: opening the list
        // must read the book's records again.
        combo.DropDown();
        QVERIFY(Rows(combo).contains(QStringLiteral("王五")));
        combo.CloseUp();
    }

    void FilterItems_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("narrowed");
        const QStringList salary{QStringLiteral("     工资收入")};
        // One character is below the limit for narrowing. Where narrowed is false the list must
        // keep its full count, and the empty expected list is not compared.
        QTest::newRow("one character") << int(Qt::Key_G) << "G" << QStringList() << false;
        QTest::newRow("initials") << int(Qt::Key_Z) << "GZSR" << salary << true;
        QTest::newRow("name") << int(Qt::Key_A) << "工资收" << salary << true;
        // This text would match a row, as the "initials" case shows, but the key types no
        // character. Such keys must leave the list alone, else moving the caret would rebuild it.
        QTest::newRow("Shift") << int(Qt::Key_Shift) << "GZSR" << QStringList() << false;
        QTest::newRow("arrow") << int(Qt::Key_Left) << "GZSR" << QStringList() << false;
        QTest::newRow("F-key") << int(Qt::Key_F2) << "GZSR" << QStringList() << false;
        // A digit narrows like a letter. No row fits "-1", so the list is narrowed to nothing and
        // yet stays open.
        QTest::newRow("keypad digit") << int(Qt::Key_1) << "-1" << QStringList() << true;
        QTest::newRow("nothing matches") << int(Qt::Key_Q) << "QQQQ" << QStringList() << true;
    }
    void FilterItems()
    {
        QFETCH(int, key);
        QFETCH(QString, find);
        QFETCH(QStringList, expected);
        QFETCH(bool, narrowed);
        PickerBook f;
        PickerDialog<TVtInexCategoryCombo> d;
        d.combo->DropDown();
        const int all = d.combo->DropList()->count();
        // Called directly and not by typing, so that key and text can be combined freely, such as
        // an arrow key with a text that would match.
        d.combo->FilterItems(key, find);
        if (!narrowed) {
            QCOMPARE(d.combo->DropList()->count(), all);
        } else {
            QCOMPARE(Rows(*d.combo), expected);
            QVERIFY(d.combo->Dropped());
        }
        // A single match becomes the current row, so Enter can pick it at once, though Value()
        // stays "0" until then.
        if (expected.size() == 1)
            QCOMPARE(d.combo->DropList()->currentRow(), 0);
        // Narrowing makes no pick.
        QCOMPARE(d.combo->Value(), QStringLiteral("0"));
        d.combo->CloseUp();
    }

    void FindBoxByKeyboardAndInputMethod()
    {
        PickerBook f;
        PickerDialog<TVtAcctCombo> d;
        d.combo->SetShowSecondBalance(true);
        QTest::keyClick(d.combo, Qt::Key_Down);
        QVERIFY(d.combo->Dropped());
        // The initials leave one row and Enter in the find box picks it, with no arrow key needed.
        QTest::keyClicks(d.combo->FindEdit(), QStringLiteral("gzk"));
        QCOMPARE(Rows(*d.combo), QStringList{QStringLiteral("工资卡")});
        QTest::keyClick(d.combo->FindEdit(), Qt::Key_Return);
        QVERIFY(!d.combo->Dropped());
        QCOMPARE(d.combo->text(), QStringLiteral("工资卡"));
        QCOMPARE(d.combo->Value(), QString::number(f.Salary->ID()));

        // Escape restores the text from before the drop-down.
        QTest::keyClick(d.combo, Qt::Key_F4);
        QVERIFY(d.combo->Dropped());
        // Moving through the open list already writes the row's text into the field. That is why
        // Escape has something to undo: both the text and the key must be those of the earlier
        // pick.
        QTest::keyClick(d.combo->FindEdit(), Qt::Key_Up);
        QCOMPARE(d.combo->text(), QStringLiteral("现金钱包"));
        QTest::keyClick(d.combo->DropList(), Qt::Key_Escape);
        QVERIFY(!d.combo->Dropped());
        QCOMPARE(d.combo->text(), QStringLiteral("工资卡"));
        QCOMPARE(d.combo->Value(), QString::number(f.Salary->ID()));

        PickerDialog<TVtInexCategoryCombo> c;
        c.combo->DropDown();
        // The committed text narrows the list although no key was pressed, so narrowing must also
        // follow changes made by an input method.
        CommitText(c.combo->FindEdit(), QStringLiteral("工资"));
        QCOMPARE(Rows(*c.combo), QStringList{QStringLiteral("     工资收入")});
        c.combo->CloseUp();
    }

    // The category list opens at the current pick and Down and Up step one
    // row from there, over the headings; with no pick it opens at its top
    // and Down takes the first category. Initials find a category by key
    // events typed into the find box.
    void CategoryListByKeyboard_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QStringList>("keys"); // "down", "up"
        QTest::addColumn<int>("stepsFromPick"); // -1: the first category
        QTest::newRow("down from the pick") << QStringLiteral("早午晚餐") << QStringList{"down"} << 1;
        // A negative step counts rows upwards from the pick, so the expected row is at - 1.
        QTest::newRow("up from the pick") << QStringLiteral("早午晚餐") << QStringList{"up"} << -1;
        QTest::newRow("down twice") << QStringLiteral("早午晚餐") << QStringList{"down", "down"} << 2;
        // With no pick the step count is not used; the test works out the expected row from the
        // disabled rows.
        QTest::newRow("no pick") << QString() << QStringList{"down"} << 0;
    }
    void CategoryListByKeyboard()
    {
        QFETCH(QString, picked);
        QFETCH(QStringList, keys);
        QFETCH(int, stepsFromPick);
        PickerBook f;
        PickerDialog<TVtInexCategoryCombo> d;
        TVtListBox *list = d.combo->DropList();
        if (!picked.isEmpty()) {
            d.combo->DropDown();
            int row = -1;
            // Rows are indented while the field shows the bare name, so texts are trimmed before
            // they are compared.
            for (int i = 0; i < list->count(); ++i)
                if (list->Items().at(i).trimmed() == picked)
                    row = i;
            // Catches both a name that is not listed (-1) and row 0, which is a heading here.
            QVERIFY(row > 0);
            list->setCurrentRow(row);
            QTest::keyClick(list, Qt::Key_Return);
            QCOMPARE(d.combo->text(), picked);
        }
        QTest::keyClick(d.combo, Qt::Key_Down);
        QVERIFY(d.combo->Dropped());
        // Read before any step key, as the steps are counted from the row at which the list
        // opened.
        const int at = list->currentRow();
        if (picked.isEmpty()) {
            QCOMPARE(at, -1);
        } else {
            QCOMPARE(list->Items().value(at).trimmed(), picked);
            // in sight, not left below the list's end
            QVERIFY(list->visualItemRect(list->item(at)).intersects(list->viewport()->rect()));
        }
        // Sent to whichever widget has the focus at that moment, as a user's keys would be: a step
        // may move it from one part of the drop-down to another, so it is asked for each key.
        for (const QString &key : keys)
            QTest::keyClick(QApplication::focusWidget(), key == QLatin1String("down") ? Qt::Key_Down : Qt::Key_Up);
        const int now = list->currentRow();
        QVERIFY(now >= 0);
        QVERIFY(!list->IsDisable(now));
        if (picked.isEmpty()) {
            // the first category that can be picked, past the headings
            int first = 0;
            // Skips rows marked disabled in either way, starting from the top. With a heading in
            // row 0 and a category in row 1, first ends at 1.
            while (list->IsDisable(first) || list->DisableItems.contains(QString::number(first)))
                ++first;
            QCOMPARE(now, first);
        } else {
            // one pickable row a step: here no heading lies between
            QCOMPARE(now, at + stepsFromPick);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!d.combo->Dropped());

        // Initials typed key by key into the find box.
        QTest::keyClick(d.combo, Qt::Key_Down);
        // The list was opened again after Escape, so the earlier steps must not keep the find box
        // from narrowing to one row.
        QTest::keyClicks(d.combo->FindEdit(), QStringLiteral("zwwc"));
        QCOMPARE(Rows(*d.combo), QStringList{QStringLiteral("     早午晚餐")});
        d.combo->CloseUp();
    }

    // A find text that matched nothing, erased key by key: the list comes
    // back whole (headings disabled again) once fewer than two characters
    // are left, and an empty box lists every row.
    void AnEmptiedFindBoxListsEverything_data()
    {
        QTest::addColumn<bool>("category");
        QTest::newRow("category") << true;
        QTest::newRow("currency") << false;
    }
    void AnEmptiedFindBoxListsEverything()
    {
        QFETCH(bool, category);
        PickerBook f;
        // The picker is a template argument and cannot be a data column, so a flag chooses it. The
        // category list has headings to disable again; the currency list has none.
        if (category)
            EmptiedFindBox<TVtInexCategoryCombo>(QStringLiteral("gzsr"));
        else
            EmptiedFindBox<TVtCurrencyCombo>(QStringLiteral("rmb"));
    }

    void LatinNamesNarrowInAnyCase()
    {
        PickerBook f;
        PickerDialog<TVtContactCombo> d;
        // The find text is all capitals while the name mixes both cases, so the comparison must
        // ignore case.
        d.combo->FilterItems(Qt::Key_E, QStringLiteral("iphone").toUpper());
        QCOMPARE(Rows(*d.combo), QStringList{QStringLiteral("iPhone专卖店")});
        d.combo->CloseUp();
        d.combo->setText(QStringLiteral("iphone"));
        // The typed part is replaced by the record's own full name and spelling.
        d.combo->LocateItem();
        QCOMPARE(d.combo->text(), QStringLiteral("iPhone专卖店"));
    }

    void LocateItemByEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("balloon");
        // The key itself may be typed: "50000001" is found as a record and the field then shows
        // its name, with the same number as value.
        QTest::newRow("by ID") << "50000001" << "人民币" << "50000001" << "";
        QTest::newRow("by code") << "cny" << "人民币" << "50000001" << "";
        // Refused, not emptied: the text stays to be mended.
        QTest::newRow("no match is refused") << "不存在的币种" << "" << "0"
                                             << "列表中没有“不存在的币种”，请从列表中选择";
    }
    void LocateItemByEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, balloon);
        PickerBook f;
        PickerDialog<TVtCurrencyCombo> d;
        d.combo->setText(typed);
        QTest::keyClick(d.combo, Qt::Key_Return);
        // When a balloon is expected the field keeps what was typed, while VerifyText() is empty
        // and Value() is "0". For "cny" no balloon is expected, so the field must show the
        // currency's name.
        QCOMPARE(d.combo->text(), balloon.isEmpty() ? text : typed);
        QCOMPARE(d.combo->VerifyText(), text);
        QCOMPARE(d.combo->Value(), value);
        // The list covers the whole program, not this picker, and the last entry is taken as the
        // newest. No balloon counts as an empty text, so one comparison serves both outcomes.
        const QList<TVtHintBalloon *> shown = TVtHintBalloon::Balloons();
        QCOMPARE(shown.isEmpty() ? QString() : shown.last()->Settings().value(QStringLiteral("Text")), balloon);
        // Closes them before the next data row, which would otherwise find this row's balloon and
        // take it for its own.
        TVtHintBalloonControl::CloseHintBalloons();
    }

    // A name typed and left (Tab) is taken when it names one record, by
    // whole name, initials or a part of it; anything else is refused at the
    // field and keeps no earlier pick.
    void LeavingTakesOrRefusesTheTypedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("whole name, any case") << "iphone专卖店" << "iPhone专卖店" << true << "";
        QTest::newRow("part of one name") << "iphone" << "iPhone专卖店" << true << "";
        QTest::newRow("unknown") << "不存在" << "不存在" << false << "列表中没有“不存在”，请从列表中选择";
    }
    void LeavingTakesOrRefusesTheTypedName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, picked);
        QFETCH(QString, balloon);
        PickerBook f;
        PickerDialog<TVtContactCombo> d;
        // Without a handler for new texts, a name that matches nothing can only be refused.
        d.combo->OnNewText = nullptr;
        // Select must come once for a name taken on leaving, though no list was opened, and not at
        // all for a refused one.
        QSignalSpy selected(d.combo, &TVtListCombo::Select);
        d.combo->setText(typed);
        QTest::keyClick(d.combo, Qt::Key_Tab);
        // Lets events still queued after the move of focus run before text, value and balloon are
        // read.
        QCoreApplication::processEvents();
        QCOMPARE(d.combo->text(), text);
        QCOMPARE(d.combo->Value() != QStringLiteral("0"), picked);
        QCOMPARE(selected.count(), picked ? 1 : 0);
        const QList<TVtHintBalloon *> shown = TVtHintBalloon::Balloons();
        QCOMPARE(shown.isEmpty() ? QString() : shown.last()->Settings().value(QStringLiteral("Text")), balloon);
        TVtHintBalloonControl::CloseHintBalloons();
    }

    // Alt+Down opens the list; Tab walks to "新建" and Enter presses it.
    void TheListAndNewByKeyboard()
    {
        PickerBook f;
        PickerDialog<TVtCurrencyCombo> d;
        int runs = 0;
        // Returning 0 stands for a dialog left without a new record. The hook must exist all the
        // same, since the button is disabled without one.
        HookGuard guard(TVtAddKind::Currency, [&](QWidget *, const QString &) {
            ++runs;
            return 0;
        });
        QTest::keyClick(d.combo, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(d.combo->Dropped());
        QCOMPARE(QApplication::focusWidget(), d.combo->FindEdit());
        // Tab has to go from the find box to the list and on to the button, without leaving the
        // drop-down or closing it.
        QTest::keyClick(d.combo->FindEdit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.combo->DropList());
        QTest::keyClick(d.combo->DropList(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.combo->NewButton());
        QTest::keyClick(d.combo->NewButton(), Qt::Key_Return);
        QCOMPARE(runs, 1);
        QVERIFY(!d.combo->Dropped());
    }

    // A text typed into the find box that matches nothing offers "新建" with
    // it (the empty list says so); Enter, or Down and Enter
    // on "新建", opens the add dialog with the name filled, and the new
    // category becomes the pick. Initials that match keep the plain "新建"
    // and Enter picks the row.
    void TypedTextThatMatchesNothingOffersNew_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byInputMethod");
        QTest::addColumn<bool>("downFirst");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("picked");
        // An empty offered means the text matches a row: the hook must not run and Enter picks
        // that row.
        QTest::newRow("initials that match") << "zwwc" << false << false << "" << "早午晚餐";
        QTest::newRow("a code, Enter") << "ktv" << false << false << "ktv" << "ktv";
        QTest::newRow("a code, Down then Enter") << "ktv" << false << true << "ktv" << "ktv";
        QTest::newRow("a Chinese name") << "宠物用品" << true << false << "宠物用品" << "宠物用品";
    }
    void TypedTextThatMatchesNothingOffersNew()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byInputMethod);
        QFETCH(bool, downFirst);
        QFETCH(QString, offered);
        QFETCH(QString, picked);
        PickerBook f;
        int runs = 0;
        QString asked;
        // Notes the name it was given, so the test can tell that the typed text reached the dialog
        // unchanged.
        HookGuard guard(TVtAddKind::InexCategory, [&](QWidget *, const QString &name) {
            ++runs;
            asked = name;
            // The category is in the book before its ID is returned, so the picker can find the
            // record by that ID and make it the pick.
            return f.book->InexCategoryList()->FastNewItem(name, 1)->ID();
        });
        PickerDialog<TVtInexCategoryCombo> d;
        QTest::keyClick(d.combo, Qt::Key_Down);
        QVERIFY(d.combo->Dropped());
        if (byInputMethod)
            CommitText(d.combo->FindEdit(), typed);
        else
            QTest::keyClicks(d.combo->FindEdit(), typed);
        if (offered.isEmpty()) {
            QCOMPARE(d.combo->OfferedName(), QString());
            QCOMPARE(d.combo->DropList()->EmptyText(), QString());
        } else {
            QCOMPARE(d.combo->DropList()->count(), 0);
            QCOMPARE(d.combo->OfferedName(), offered);
            // Both places of %1 are filled by the single arg call, so the name appears in the
            // statement and in the hint about Enter.
            QCOMPARE(d.combo->DropList()->EmptyText(), QStringLiteral("列表中没有“%1”\n按回车新建“%1”").arg(offered));
        }
        // With an empty list there is no row to step to, so Down goes from the find box straight
        // to the button.
        if (downFirst) {
            QTest::keyClick(d.combo->FindEdit(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), d.combo->NewButton());
            QTest::keyClick(d.combo->NewButton(), Qt::Key_Return);
        } else {
            QTest::keyClick(d.combo->FindEdit(), Qt::Key_Return);
        }
        QVERIFY(!d.combo->Dropped());
        QCOMPARE(runs, offered.isEmpty() ? 0 : 1);
        // For the text that matches, the hook never runs and asked is still a null string; QString
        // compares null and empty as equal.
        QCOMPARE(asked, offered);
        QCOMPARE(d.combo->text(), picked);
        QVERIFY(d.combo->IntValue() > 0);
        // Opened again, nothing is offered.
        d.combo->DropDown();
        // The offer belongs to one opening. Were it kept, the next opening would still offer the
        // earlier name.
        QCOMPARE(d.combo->OfferedName(), QString());
        QCOMPARE(d.combo->DropList()->EmptyText(), QString());
        d.combo->CloseUp();
    }

    // A code typed into the field goes on in the find box when the list
    // opens: matching nothing, it is offered to "新建"; matching, it
    // narrows the list to its row.
    void TheFieldsTypedTextGoesOnInTheFindBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("offered");
        QTest::newRow("matches nothing") << "ktv" << QStringList() << "ktv";
        QTest::newRow("initials") << "zwwc" << QStringList{QStringLiteral("     早午晚餐")} << "";
    }
    void TheFieldsTypedTextGoesOnInTheFindBox()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        QFETCH(QString, offered);
        PickerBook f;
        QString asked;
        HookGuard guard(TVtAddKind::InexCategory, [&](QWidget *, const QString &name) {
            asked = name;
            // No record is made, so the picker must keep the field as it was; this test is only
            // about the name that is asked for.
            return 0;
        });
        PickerDialog<TVtInexCategoryCombo> d;
        QTest::keyClicks(d.combo, typed);
        QTest::keyClick(d.combo, Qt::Key_Down);
        QVERIFY(d.combo->Dropped());
        // The text was typed into the field while the list was closed, so opening must copy it to
        // the find box and narrow by it at once.
        QCOMPARE(d.combo->FindEdit()->text(), typed);
        QCOMPARE(Rows(*d.combo), rows);
        QCOMPARE(d.combo->OfferedName(), offered);
        QTest::keyClick(d.combo->FindEdit(), Qt::Key_Return);
        QVERIFY(!d.combo->Dropped());
        QCOMPARE(asked, offered);
        // For "ktv" the dialog gave no record and the typed text stays; for "zwwc" Enter picked
        // the row, and the field shows its name without the indent.
        QCOMPARE(d.combo->text(), rows.isEmpty() ? typed : rows.first().trimmed());
    }

    // Without a dialog to open, nothing is offered: the empty list only
    // says that nothing matches, and Enter does nothing.
    void NothingOfferedWithoutADialog()
    {
        PickerBook f;
        // An empty hook stands for a program without such a dialog, whatever was set before; the
        // guard puts that back at the end.
        HookGuard guard(TVtAddKind::InexCategory, nullptr);
        PickerDialog<TVtInexCategoryCombo> d;
        QTest::keyClick(d.combo, Qt::Key_Down);
        QTest::keyClicks(d.combo->FindEdit(), QStringLiteral("ktv"));
        QCOMPARE(d.combo->DropList()->count(), 0);
        QCOMPARE(d.combo->OfferedName(), QString());
        QCOMPARE(d.combo->DropList()->EmptyText(), QStringLiteral("列表中没有“ktv”"));
        QTest::keyClick(d.combo->FindEdit(), Qt::Key_Return);
        // Enter with no row and nothing to offer must not close the list, so the user can go on
        // and mend the text.
        QVERIFY(d.combo->Dropped());
        QCOMPARE(d.combo->Value(), QStringLiteral("0"));
        d.combo->CloseUp();
    }

    void NewRecordBecomesThePick()
    {
        PickerBook f;
        PickerDialog<TVtContactCombo> d;
        d.combo->DropDown();
        // With no hook set for contacts the button is shown disabled. The list is closed and
        // opened again after the hook is set, and only then is the button expected to be enabled.
        QVERIFY(!d.combo->NewButton()->isEnabled());
        d.combo->CloseUp();
        int made = 0;
        HookGuard guard(TVtAddKind::Contact, [&](QWidget *, const QString &) {
            // The variable made has two uses: a negative value makes the hook act as a cancelled
            // dialog, otherwise it takes the ID of the contact just created.
            if (made < 0)
                return 0;
            return (made = f.NewContact(QStringLiteral("新邻居"), QStringLiteral("朋友"), true)->ID());
        });
        QSignalSpy selected(d.combo, &TVtListCombo::Select);
        d.combo->DropDown();
        QVERIFY(d.combo->NewButton()->isEnabled());
        d.combo->NewButton()->click();
        QCOMPARE(d.combo->text(), QStringLiteral("新邻居"));
        QCOMPARE(d.combo->VerifyText(), QStringLiteral("新邻居"));
        QCOMPARE(d.combo->Value(), QString::number(made));
        // Picking through the add dialog sets text and value but does not emit Select, unlike a
        // name taken on leaving the field.
        QCOMPARE(selected.count(), 0);
        // Cancelled: nothing changes.
        made = -1;
        d.combo->DropDown();
        d.combo->NewButton()->click();
        QCOMPARE(d.combo->text(), QStringLiteral("新邻居"));
        QVERIFY(d.combo->Value() != QStringLiteral("0"));
    }

    void NewCategoryOutsideTheShownKindIsNotPicked()
    {
        PickerBook f;
        HookGuard guard(TVtAddKind::InexCategory, [&](QWidget *, const QString &) {
            // Creates the category with type 0, a kind this picker does not list once income is
            // switched off.
            return f.book->InexCategoryList()->FastNewItem(QStringLiteral("彩票中奖"), 0)->ID();
        });
        PickerDialog<TVtInexCategoryCombo> d;
        d.combo->SetShowIncome(false);
        d.combo->DropDown();
        d.combo->NewButton()->click();
        QCOMPARE(d.combo->text(), QString());
        QCOMPARE(d.combo->Value(), QStringLiteral("0"));
        // The record stays in the book though the picker refused it: what is not shown is only not
        // picked, never removed again.
        QVERIFY(f.book->InexCategoryList()->FindItemByNameType(QStringLiteral("彩票中奖"), 0));
    }

    void WizardAccountOnlyWhenTheFilterAllows()
    {
        PickerBook f;
        int askedType = 0;
        // The setter returns the wizard it replaces. There is no guard for this hook, so the test
        // puts the old one back itself at its end.
        TVtAddAccountWizard previous = SetVtAddAccountWizard([&](QWidget *, int type) {
            askedType = type;
            // Every run adds another account, named after the type asked for, so type 10 gives the
            // name checked further down. The wizard returns a list of IDs, here with one entry.
            return QList<int>{f.NewAccount(10, QStringLiteral("新钱包%1").arg(askedType))->ID()};
        });
        PickerDialog<TVtAcctCombo> d;
        // Read by the filter through a reference, so changing it later changes the filter's answer
        // without setting a new one.
        bool allow = false;
        d.combo->OnFilterAccount = [&](TAcctBasicItem *, bool &a) { a = allow; };
        d.combo->DropDown();
        d.combo->NewButton()->click();
        QCOMPARE(askedType, 10);
        // The account was created, but the filter turned it down, so the field must stay empty.
        QCOMPARE(d.combo->text(), QString());
        allow = true;
        d.combo->DropDown();
        d.combo->NewButton()->click();
        QCOMPARE(d.combo->text(), QStringLiteral("新钱包10"));
        QVERIFY(d.combo->IntValue() > 0);
        // Has to come before askedType and the book go out of scope, as the wizard holds
        // references to both.
        SetVtAddAccountWizard(previous);
    }

    void NoBookListsNothing()
    {
        // With a hook in place, the button can only be disabled because there is no book.
        HookGuard guard(TVtAddKind::Currency, [](QWidget *, const QString &) { return 1; });
        PickerDialog<TVtCurrencyCombo> d;
        QVERIFY(!VtGlobalObject());
        d.combo->DropDown();
        QCOMPARE(d.combo->DropList()->count(), 0);
        QVERIFY(!d.combo->NewButton()->isEnabled());
        // Two characters are enough to narrow, so this does reach the search, which must cope with
        // having no records.
        d.combo->FilterItems(Qt::Key_R, QStringLiteral("RM"));
        QCOMPARE(d.combo->DropList()->count(), 0);
        d.combo->CloseUp();
        // With a book this name finds a currency. Without one it finds nothing, and the value
        // stays "0".
        d.combo->setText(QStringLiteral("人民币"));
        d.combo->LocateItem();
        QCOMPARE(d.combo->Value(), QStringLiteral("0"));
    }
};
VT_TEST_CLASS(TestObjectPickers)

class TestListComboBox : public QObject
{
    Q_OBJECT

    static void Fill(TVtListComboBox *combo)
    {
        // The arguments are shown text, key, second text and short text. Row 0 plays a heading
        // with key -1, which is also what Value() gives for no pick; rows 1 and 2 can be picked.
        TVtLcListBox *list = combo->ListBox();
        // Some tests run this at each opening of the list, so old rows go first; otherwise the
        // rows would double.
        list->ClearAll();
        list->AddItemsAndCache(QStringLiteral("日常开支"), QStringLiteral("-1"), QString(), QStringLiteral("-1"));
        list->AddItemsAndCache(QStringLiteral("餐饮美食"), QStringLiteral("11"), QStringLiteral("Food"), QStringLiteral("CYMS"));
        list->AddItemsAndCache(QStringLiteral("交通出行"), QStringLiteral("12"), QString(), QStringLiteral("JTCX"));
        // Goes by row number, so it has to follow the adding of the rows.
        list->DisableItem(0);
    }

private slots:
    // A typed text is taken when it is a row's whole short, shown or second
    // text; anything else stays shown with the field's refusal and no value.
    void LeavingMatchesWholeTexts_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("balloon");
        // Typed in small letters against a short text stored in capitals: the match ignores case.
        QTest::newRow("initials") << false << "jtcx" << "交通出行" << "12" << "";
        QTest::newRow("second text") << false << "FOOD" << "餐饮美食" << "11" << "";
        QTest::newRow("heading refused") << false << "日常开支" << "日常开支" << "-1"
                                         << "列表中没有“日常开支”，请从列表中选择";
        // This combo wants a whole text, unlike the contact picker above, which takes a part that
        // fits one name.
        QTest::newRow("part of a name refused") << false << "交通" << "交通" << "-1" << "列表中没有“交通”，请从列表中选择";
        // The same text as in the row before, but with direct input on: it stays without a
        // refusal, still with -1 as value, because no row was picked.
        QTest::newRow("direct input keeps") << true << "交通" << "交通" << "-1" << "";
    }
    void LeavingMatchesWholeTexts()
    {
        QFETCH(bool, direct);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, balloon);
        PickerDialog<TVtListComboBox> d;
        d.combo->SetDirectInput(direct);
        Fill(d.combo);
        // Inserts at the cursor and leaves the rest of the field alone, so the text counts as
        // typed and not as assigned together with a key.
        d.combo->insert(typed);
        QTest::keyClick(d.combo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(d.combo->text(), text);
        QCOMPARE(d.combo->Value(), value);
        const QList<TVtHintBalloon *> shown = TVtHintBalloon::Balloons();
        QCOMPARE(shown.isEmpty() ? QString() : shown.last()->Settings().value(QStringLiteral("Text")), balloon);
        TVtHintBalloonControl::CloseHintBalloons();
        // The dialog's own check before saving says the same.
        QCOMPARE(d.combo->CommitTypedText(), balloon);
    }

    // A list the form fills when it opens is filled to match a typed text.
    void LeavingFillsAnEmptyList()
    {
        PickerDialog<TVtListComboBox> d;
        // The list is still empty when the text is committed. CommitTypedText must emit
        // BeforeDropDown to have it filled, though nothing is opened.
        connect(d.combo, &TVtListComboBox::BeforeDropDown, d.combo, [&d] { Fill(d.combo); });
        d.combo->insert(QStringLiteral("CYMS"));
        QCOMPARE(d.combo->CommitTypedText(), QString());
        QCOMPARE(d.combo->text(), QStringLiteral("餐饮美食"));
        QCOMPARE(d.combo->Value(), QStringLiteral("11"));
    }

    void NewTextHandler()
    {
        PickerDialog<TVtListComboBox> d;
        Fill(d.combo);
        // The handler answers through its references: setting verify to the text makes the text
        // count as accepted, and value becomes the key. Without it this text would be refused.
        d.combo->OnNewText = [](QString &t, QString &verify, QString &value) {
            verify = t;
            value = QStringLiteral("99");
        };
        d.combo->insert(QStringLiteral("新的"));
        QTest::keyClick(d.combo, Qt::Key_Tab);
        QCOMPARE(d.combo->text(), QStringLiteral("新的"));
        QCOMPARE(d.combo->Value(), QStringLiteral("99"));
    }

    void ButtonTogglesAndPlacesTheList()
    {
        PickerDialog<TVtListComboBox> d;
        QSignalSpy before(d.combo, &TVtListComboBox::BeforeDropDown);
        d.combo->ComboButton()->click();
        QVERIFY(d.combo->DropDowned());
        QVERIFY(d.combo->ListBox()->isVisible());
        QCOMPARE(before.count(), 1);
        // The list is as wide as the field but never narrower than 216, so a short field still
        // gets a readable list.
        QCOMPARE(d.combo->ListBox()->width(), qMax(d.combo->width(), 216));
        // The height does not depend on the rows: the list is empty here and still opens at 240.
        QCOMPARE(d.combo->ListBox()->height(), 240);
        d.combo->ComboButton()->click();
        QVERIFY(!d.combo->DropDowned());
        QVERIFY(!d.combo->ListBox()->isVisible());
        // A list that does not fit below opens above.
        const QRect screen = d.dialog.screen()->geometry();
        // Leaves 10 pixels between the dialog and the lower edge of the screen; the wait after it
        // lets the move take effect.
        d.dialog.move(d.dialog.x(), screen.bottom() - d.dialog.height() - 10);
        QTest::qWait(20);
        // Half a screen cannot fit into the little room below the field, so the list has to open
        // upwards.
        d.combo->SetListBoxHeight(screen.height() / 2);
        d.combo->DropDown();
        // QRect::bottom() is the last row of pixels inside the rectangle, so one more is the first
        // row below the list. That must be the top of the field, with no gap and no overlap.
        QCOMPARE(d.combo->ListBox()->geometry().bottom() + 1, d.combo->mapToGlobal(QPoint(0, 0)).y());
        d.combo->CloseUp();
    }

    // Down opens the list as on every picker (Alt+Down too), then walks
    // its rows past the headings; F4 opens and closes it; Enter picks.
    void TheKeyboardOpensTheList()
    {
        PickerDialog<TVtListComboBox> d;
        QSignalSpy before(d.combo, &TVtListComboBox::BeforeDropDown);
        connect(d.combo, &TVtListComboBox::BeforeDropDown, d.combo, [&d] { Fill(d.combo); });
        QTest::keyClick(d.combo, Qt::Key_Down);
        QVERIFY(d.combo->DropDowned());
        QCOMPARE(before.count(), 1);
        // The first Down only opened the list. This one moves within it and lands on row 1,
        // because row 0 is a disabled heading.
        QTest::keyClick(d.combo, Qt::Key_Down);
        QCOMPARE(d.combo->ListBox()->currentRow(), 1);
        QTest::keyClick(d.combo, Qt::Key_Return);
        QVERIFY(!d.combo->DropDowned());
        QCOMPARE(d.combo->Value(), QStringLiteral("11"));
        QTest::keyClick(d.combo, Qt::Key_F4);
        QVERIFY(d.combo->DropDowned());
        QTest::keyClick(d.combo, Qt::Key_F4);
        QVERIFY(!d.combo->DropDowned());
        QTest::keyClick(d.combo, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(d.combo->DropDowned());
        // Escape closes without a pick, so the value is still the 11 picked above.
        QTest::keyClick(d.combo, Qt::Key_Escape);
        QVERIFY(!d.combo->DropDowned());
        QCOMPARE(d.combo->Value(), QStringLiteral("11"));
    }

    void MousePickAndVeto()
    {
        PickerDialog<TVtListComboBox> d;
        Fill(d.combo);
        QSignalSpy selected(d.combo, &TVtListComboBox::Select);
        d.combo->DropDown();
        const QRect row = d.combo->ListBox()->visualItemRect(d.combo->ListBox()->item(2));
        // Only a release is sent, with no press before it: the pick is made when the button goes
        // up. Events for rows go to the viewport, whose coordinates visualItemRect uses.
        QTest::mouseRelease(d.combo->ListBox()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(d.combo->text(), QStringLiteral("交通出行"));
        QCOMPARE(d.combo->Value(), QStringLiteral("12"));
        QCOMPARE(selected.count(), 1);
        QVERIFY(!d.combo->DropDowned());
        // Turns down each pick from here on. Row 1 has key 11, but the value must stay 12 and
        // Select must not be emitted a second time.
        d.combo->OnAcceptSelect = [](int, bool &accepted) { accepted = false; };
        d.combo->DropDown();
        d.combo->ListBox()->setCurrentRow(1);
        d.combo->PickCurrentRow();
        QCOMPARE(d.combo->Value(), QStringLiteral("12"));
        QCOMPARE(selected.count(), 1);
    }

    void ValueRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::newRow("picked") << "7" << "" << "7";
        // Keys are non-negative numbers in text form. Anything else, "abc" as well as "-5", is
        // reported as -1, the value for no pick.
        QTest::newRow("not a number") << "abc" << "" << "-1";
        QTest::newRow("negative") << "-5" << "" << "-1";
        // Changing the text cuts it off from its key: 7 was assigned, but the field no longer
        // shows the name that belongs to it.
        QTest::newRow("typed over") << "7" << "x" << "-1";
    }
    void ValueRules()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        TVtListComboBox combo;
        combo.AssignValue(key, QStringLiteral("名称"));
        if (!typed.isEmpty())
            combo.setText(typed);
        QCOMPARE(combo.Value(), value);
        QCOMPARE(combo.IntValue(), value.toInt());
        combo.ClearValue();
        QCOMPARE(combo.Value(), QStringLiteral("-1"));
        QCOMPARE(combo.text(), QString());
    }

    // A drawn row shows each of its texts once, with or without the second
    // text (a balance) at the right.
    void RowTextsDrawnOnce_data()
    {
        QTest::addColumn<bool>("second");
        QTest::newRow("name only") << false;
        QTest::newRow("name and balance") << true;
    }
    void RowTextsDrawnOnce()
    {
        QFETCH(bool, second);
        TVtListBox list;
        list.resize(240, 120);
        // The arguments are name, key, second text and short text. Key and short text must not be
        // drawn, so the expected list has neither.
        list.AddItems(QStringLiteral("工资卡"), QStringLiteral("1"), QStringLiteral("1,200.00"), QString());
        list.SetDrawSecond(second);
        // The list is never shown, so the option a view would build is made by hand: palette and
        // font from the viewport, then the row's rectangle and widget.
        QStyleOptionViewItem option;
        option.initFrom(list.viewport());
        option.rect = QRect(0, 0, 240, 22);
        option.widget = &list;
        QPicture picture;
        QPainter painter(&picture);
        list.itemDelegate()->paint(&painter, option, list.model()->index(0, 0));
        // The picture is complete only once the painter has ended, so this has to come before the
        // replay.
        painter.end();
        QStringList drawn = painttest::Replay(picture).Strings();
        // Both sides are sorted because the order of drawing does not matter. Duplicates are kept,
        // so a name drawn twice gives two entries and fails.
        drawn.sort();
        QStringList expected{QStringLiteral("工资卡")};
        if (second)
            expected << QStringLiteral("1,200.00");
        expected.sort();
        QCOMPARE(drawn, expected);
    }
};
VT_TEST_CLASS(TestListComboBox)

class TestTreeMemo : public QObject
{
    Q_OBJECT

    static QTreeWidgetItem *Node(QTreeWidgetItem *parent, QTreeWidget *tree, const QString &text, int id)
    {
        // The constructor adds the node to its parent, or to the tree as a top-level node when
        // parent is null, and that owner deletes it.
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        node->setText(0, text);
        // The combo takes its value from this role: the node with id 3 gives the value "3" when
        // picked.
        node->setData(0, Qt::UserRole, id);
        return node;
    }
    // 家人 { 张三, 张小明 }, 朋友 { 张伟 }: all collapsed.
    static void Fill(TVtTreeCombo *combo)
    {
        // Counted from the top with each branch followed by its children, the nodes have positions
        // 0 to 4 and ids 1 to 5. The id is thus always the position plus one, which tells the two
        // apart in the checks.
        QTreeWidget *tree = combo->Tree();
        QTreeWidgetItem *family = Node(nullptr, tree, QStringLiteral("家人"), 1);
        Node(family, tree, QStringLiteral("张三"), 2);
        Node(family, tree, QStringLiteral("张小明"), 3);
        QTreeWidgetItem *friends = Node(nullptr, tree, QStringLiteral("朋友"), 4);
        Node(friends, tree, QStringLiteral("朋友张伟"), 5);
        // Comes after the nodes are added, so that the tests start with every branch closed.
        tree->collapseAll();
    }

private slots:
    void Preselection_data()
    {
        QTest::addColumn<bool>("autoOpen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("node");
        // Both children of the first branch begin with this character, so the order decides and
        // the one at position 1 wins.
        QTest::newRow("first in index order") << true << "张" << "张三";
        // No node begins with the two characters. The last is dropped and the search goes on with
        // the first alone, which gives the same node as the row above.
        QTest::newRow("trailing characters dropped") << true << "张大" << "张三";
        QTest::newRow("prefix of the second") << true << "张小" << "张小明";
        // The name is complete, but its node lies in a closed branch, and without AutoOpen only
        // nodes in sight are searched.
        QTest::newRow("collapsed branch without AutoOpen") << false << "张小明" << "";
        QTest::newRow("visible node without AutoOpen") << false << "朋" << "朋友";
    }
    void Preselection()
    {
        QFETCH(bool, autoOpen);
        QFETCH(QString, typed);
        QFETCH(QString, node);
        TVtTreeCombo combo;
        Fill(&combo);
        combo.SetAutoOpen(autoOpen);
        // Returns null when no node fits, which the comparison turns into an empty name.
        QTreeWidgetItem *found = combo.PreselectNode(typed);
        QCOMPARE(found ? found->text(0) : QString(), node);
    }

    void PickTypeOverAndCancel()
    {
        PickerDialog<TVtTreeCombo> d;
        Fill(d.combo);
        // With value mode on, Value() gives the id stored in the picked node.
        d.combo->SetValueMode(true);
        QSignalSpy ups(d.combo, &TVtBaseComboBox::DropUp);
        // Typed before opening, this text decides where the tree opens: it fits only the node at
        // position 2, whose closed branch has to be opened to show it.
        d.combo->insert(QStringLiteral("张小"));
        QTest::keyClick(d.combo, Qt::Key_F4);
        QVERIFY(d.combo->Dropped());
        QCOMPARE(d.combo->Tree()->currentItem()->text(0), QStringLiteral("张小明"));
        QVERIFY(d.combo->Tree()->currentItem()->parent()->isExpanded());
        QTest::keyClick(d.combo->Tree(), Qt::Key_Return);
        QVERIFY(!d.combo->Dropped());
        QCOMPARE(d.combo->text(), QStringLiteral("张小明"));
        QCOMPARE(d.combo->Value(), QStringLiteral("3"));
        // Selection() counts positions from 0 over the whole tree, so the node with id 3 has
        // position 2.
        QCOMPARE(d.combo->Selection(), 2);
        // Cancel restores the text from the opening.
        d.combo->setText(QStringLiteral("朋"));
        d.combo->DropDown();
        QCOMPARE(d.combo->text(), QStringLiteral("朋"));
        // Moves away from the node the tree opened at, so that Escape has a change to take back.
        QTest::keyClick(d.combo->Tree(), Qt::Key_Down);
        QTest::keyClick(d.combo->Tree(), Qt::Key_Escape);
        QCOMPARE(d.combo->text(), QStringLiteral("朋"));
        // The tree was closed twice, by Return and by Escape. The signal's argument is true for
        // the second, which was cancelled.
        QCOMPARE(ups.count(), 2);
        QCOMPARE(ups.last().at(0).toBool(), true);
        // Typed over without a handler: kept and refused on leaving.
        QTest::keyClick(d.combo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(d.combo->text(), QStringLiteral("朋"));
        // The key 3 of the earlier pick must not outlive its text; after typing over, the value is
        // -1 until something is picked again.
        QCOMPARE(d.combo->Value(), QStringLiteral("-1"));
        const QList<TVtHintBalloon *> shown = TVtHintBalloon::Balloons();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last()->Settings().value(QStringLiteral("Text")), QStringLiteral("列表中没有“朋”，请从列表中选择"));
        TVtHintBalloonControl::CloseHintBalloons();
    }

    // A node's whole name, in any case, is picked as the list would pick it.
    void TypedWholeNodeName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("leaf") << "张小明" << "张小明" << "3" << "";
        // A node with children can be picked like any other; it is not a heading.
        QTest::newRow("branch") << "朋友" << "朋友" << "4" << "";
        // The same text finds a node when the tree is opened, but there it only places the current
        // row. Committing needs the whole name, so a part is refused.
        QTest::newRow("part of a name") << "张小" << "张小" << "-1" << "列表中没有“张小”，请从列表中选择";
    }
    void TypedWholeNodeName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, value);
        PickerDialog<TVtTreeCombo> d;
        Fill(d.combo);
        d.combo->SetValueMode(true);
        d.combo->insert(typed);
        // QTEST compares with the data column of that name, which is why this column has no
        // QFETCH.
        QTEST(d.combo->CommitTypedText(), "refusal");
        QCOMPARE(d.combo->text(), text);
        QCOMPARE(d.combo->Value(), value);
    }

    void SelectionProperty()
    {
        TVtTreeCombo combo;
        Fill(&combo);
        // Closed branches count too: position 3 comes after the first branch and its two hidden
        // children.
        combo.SetSelection(3);
        QCOMPARE(combo.text(), QStringLiteral("朋友"));
        QCOMPARE(combo.Selection(), 3);
        // Stands for no selection and clears the text as well.
        combo.SetSelection(-1);
        QCOMPARE(combo.Selection(), -1);
        QCOMPARE(combo.text(), QString());
        combo.SetCollapseOnDrop(true);
        // The two settings exclude each other: switching this one on must switch off the one set
        // just before.
        combo.SetExpandOnDrop(true);
        QVERIFY(!combo.CollapseOnDrop());
    }

    void MemoOpensAtTheWidthWithTheCaret_data()
    {
        QTest::addColumn<bool>("inputMethod");
        QTest::newRow("typed") << false;
        QTest::newRow("input method") << true;
    }
    void MemoOpensAtTheWidthWithTheCaret()
    {
        QFETCH(bool, inputMethod);
        PickerDialog<TVtMemoCombo> d;
        // A narrow field makes the text reach its width after few characters, which is what opens
        // the memo.
        d.combo->setFixedWidth(120);
        QTest::qWait(10);
        const QString word = QStringLiteral("超市购物");
        int guard = 0;
        // Fonts differ, so the number of entries needed is not fixed. The test types until the
        // memo opens by itself, and the counter stops it after 59 entries if it never does.
        while (!d.combo->Dropped() && ++guard < 60) {
            if (inputMethod)
                CommitText(d.combo, word);
            else
                QTest::keyClick(d.combo, 'a');
        }
        QVERIFY(d.combo->Dropped());
        QCOMPARE(d.combo->Memo()->toPlainText(), d.combo->text());
        // The memo opens in the middle of typing, so its caret must stand at the end, or the next
        // characters would land in the wrong place.
        QCOMPARE(d.combo->Memo()->textCursor().position(), d.combo->text().size());
        // Memo changes go to the edit; closing trims.
        d.combo->Memo()->setPlainText(QStringLiteral("  第一行\n第二行 \n"));
        // The space before the line's end must still be there while the memo is open, as the user
        // may be about to type on; it is cut off only on closing.
        QVERIFY(d.combo->text().contains(QStringLiteral("第二行 ")));
        QTest::keyClick(d.combo->Memo(), Qt::Key_Escape);
        QVERIFY(!d.combo->Dropped());
        // A plain edit given the trimmed text shows how a one-line field holds a line break, so
        // the expected text need not assume it.
        QLineEdit plain;
        plain.setText(QStringLiteral("第一行\n第二行"));
        QCOMPARE(d.combo->text(), plain.text());
    }

    void MemoCaretFromTheEdit()
    {
        PickerDialog<TVtMemoCombo> d;
        d.combo->setText(QStringLiteral("一段很长的备注文字"));
        d.combo->setCursorPosition(3);
        // Opened by hand, the memo takes over the caret at 3 instead of going to the end, and the
        // text is not selected, so typing would not replace it.
        QTest::keyClick(d.combo, Qt::Key_Down);
        QVERIFY(d.combo->Dropped());
        QCOMPARE(d.combo->Memo()->textCursor().position(), 3);
        QVERIFY(!d.combo->Memo()->textCursor().hasSelection());
        // Enter closes the memo rather than starting a new line, as the caption of the close
        // button says.
        QTest::keyClick(d.combo->Memo(), Qt::Key_Return);
        QVERIFY(!d.combo->Dropped());
        QCOMPARE(d.combo->CloseButton()->text(), QStringLiteral("关闭（回车或ESC键）"));
    }
};
VT_TEST_CLASS(TestTreeMemo)

#include "tst_pickers.moc"
