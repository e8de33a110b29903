// The formula editor through its own controls: the lists, the palette, the
// check and the three ways of closing it.
#include "FormulaFrm.h"
#include "ModalFrm.h"
#include "VtTest.h"
#include "VtTestKit.h"
#include "VtTypeKeys.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Collects what the user sees in the list. InsertedWithHints below reads the item data instead,
// where blanks around an operator can be checked.
QStringList Texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Matches the whole visible text, so a partial name finds nothing. The result is nullptr when no
// item matches and the first match when several do.
QListWidgetItem *Item(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// A missing item is reported with the text that was looked for. QVERIFY2 returns from this helper
// only, so the calling test goes on to its own comparisons.
void Click(QListWidget *list, const QString &text)
{
    QListWidgetItem *item = Item(list, text);
    QVERIFY2(item, qPrintable(text));
    // visualItemRect answers in viewport coordinates, which is why the click goes to the viewport
    // and not to the list widget. The form must already be laid out for the rectangle to be real.
    const QRect r = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

void DoubleClick(QListWidget *list, const QString &text)
{
    QListWidgetItem *item = Item(list, text);
    QVERIFY2(item, qPrintable(text));
    const QRect r = list->visualItemRect(item);
    // The plain click comes first, as in a real double click, so the row is selected before the
    // double click arrives.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// The item texts exactly as inserted (blanks included) and their hints.
QStringList InsertedWithHints(QListWidget *list)
{
    // Qt::UserRole holds the text an item puts into the formula and the role after it holds the
    // hint. They are joined with "=", so an item inserting "+" with the hint 加 reads "+=加".
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->data(Qt::UserRole).toString() + QLatin1Char('=')
                   + list->item(i)->data(Qt::UserRole + 1).toString();
    return out;
}

} // namespace

// A test works on a fresh form from Open, except closing, which goes through ShowFormulaDlg
// because the returned text is what it checks.
class TestFormulaForm : public QObject
{
    Q_OBJECT

private:
    // The column count goes in before the form is shown, since the source column list depends on
    // it. The caller owns the form, which is destroyed when the test ends.
    std::unique_ptr<TFormulaForm> Open(int columns)
    {
        auto form = std::make_unique<TFormulaForm>();
        form->InitForm(columns);
        form->show();
        // Lets the show and layout events run, so that the item rectangles used by Click are
        // valid.
        QCoreApplication::processEvents();
        return form;
    }

private slots:
    void opensOnTheSourceColumns()
    {
        auto form = Open(5);
        QCOMPARE(form->windowTitle(), QStringLiteral("规则定义"));
        QCOMPARE(form->Formula(), QString());
        QCOMPARE(form->lblhint->text(), QStringLiteral("源表就是您要导入的表"));
        QCOMPARE(Texts(form->lbltype), QStringList({"数据", "操作符", "函数"}));
        QCOMPARE(Texts(form->lblsubtype), QStringList({"源表"}));
        // paletteAppendsListInserts picks buttons by index up to 13, so a change in the number or
        // order of buttons must be carried over there.
        QCOMPARE(form->Palette.size(), 14);
        // Choosing the sub type is what fills the value list, here with one entry for each of the
        // five columns given to Open.
        Click(form->lblsubtype, QStringLiteral("源表"));
        QCOMPARE(Texts(form->lblvalue), QStringList({"[列1]", "[列2]", "[列3]", "[列4]", "[列5]"}));
        Click(form->lblvalue, QStringLiteral("[列4]"));
        QCOMPARE(form->lblhint->text(), QStringLiteral("源表第4列"));
    }

    void lists_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("subType");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("arithmetic") << "操作符" << "算术操作" << QStringList{"+=加", "-=减", "*=乘", "/=除"};
        // Only the first "=" after the inserted text is the joint: ">==大于等于" is the operator ">=",
        // the joint, and its hint. Comparing the joined text whole avoids having to split it.
        QTest::newRow("comparison") << "操作符" << "比较操作"
                                    << QStringList{"==等于", ">=大于", "<=小于", "<>=不等于", ">==大于等于", "<==小于等于"};
        QTest::newRow("logic operators") << "操作符" << "逻辑操作" << QStringList{" and =且", " or =或", " not =非"};
        QTest::newRow("maths") << "函数" << "数学" << QStringList{"int()=取整", "frac()=取小数部分", "abs()=绝对值"};
        QTest::newRow("statistics") << "函数" << "统计"
                                    << QStringList{"max()=取最大值", "min()=取最小值", "avg()=取平均值", "sum()=取合计值"};
        QTest::newRow("logic functions") << "函数" << "逻辑"
                                         << QStringList{"iff(e,x,y)=如果e为真，返回x，否则返回y", "isnumber(x) =x是否为数字"};
        QTest::newRow("text") << "函数" << "字符"
                              << QStringList{"length(s)=length(s)，字符串长度",
                                             "trim(s)=trim(s)去字符串空格",
                                             "uppercase(s)=uppercase(s)转成大小",
                                             "lowercase(s)=lowercase(s)转成小写",
                                             "midstr(s,fron,len)=midstr(s,fron,len)，从s位置fron处取长度为len的字符串",
                                             "pos(t, s)=pos(t, s)查找t在s中的位置",
                                             "concat()=concat(s1,s2,...)，将s1,2连接"};
        QTest::newRow("dates") << "函数" << "日期"
                               << QStringList{"date(s) =date(s)将字符串s转成日期 ",
                                              "now =now 现在时间",
                                              "dayofweek(d)=dayofweek(d)星期几",
                                              "year(d)=year(d)取日期的年",
                                              "month(d)=month(d)取日期的月份",
                                              "day(d)=day(d)取日期的天",
                                              "encodedate(year, month, day) =encodedate(year, month, day)将整数转换成日期",
                                              "formatdate(s,d)=formatdate(s,d)格式化日期"};
    }
    void lists()
    {
        QFETCH(QString, type);
        QFETCH(QString, subType);
        QFETCH(QStringList, items);
        auto form = Open(2);
        // The type must be clicked before the sub type, because a new form lists only 源表 there and
        // the other sub types appear once their type is chosen.
        Click(form->lbltype, type);
        Click(form->lblsubtype, subType);
        QCOMPARE(InsertedWithHints(form->lblvalue), items);
    }

    // The palette appends at the end wherever the caret stands; a list item
    // goes in at the caret.
    void paletteAppendsListInserts()
    {
        auto form = Open(5);
        form->memoformula->setFocus();
        vttest::TypeKeys(form->memoformula, QStringLiteral("abc"));
        // textCursor returns a copy, so moving it has no effect until setTextCursor hands it back.
        // Position 1 lies between "a" and "b", which tells an append ("abc+") from an insertion
        // ("a+bc").
        QTextCursor cursor = form->memoformula->textCursor();
        cursor.setPosition(1);
        form->memoformula->setTextCursor(cursor);
        QTest::mouseClick(form->Palette.at(12), Qt::LeftButton); // "+"
        QCOMPARE(form->Formula(), QStringLiteral("abc+"));
        QTest::mouseClick(form->Palette.at(2), Qt::LeftButton); // " not "
        QTest::mouseClick(form->Palette.at(13), Qt::LeftButton);
        QCOMPARE(form->Formula(), QStringLiteral("abc+ not iff(,,)"));

        // Puts the caret back behind the "a", so the column from the list must land there and not
        // behind the palette's text.
        cursor.setPosition(1);
        form->memoformula->setTextCursor(cursor);
        Click(form->lblsubtype, QStringLiteral("源表"));
        DoubleClick(form->lblvalue, QStringLiteral("[列2]"));
        QCOMPARE(form->Formula(), QStringLiteral("a[列2]bc+ not iff(,,)"));
        // Enter inserts too, and leaves the dialog open.
        form->lblvalue->setFocus();
        // Rows count from 0, so row 4 is [列5]. It lands right behind [列2] because the caret stays
        // after the text inserted last.
        form->lblvalue->setCurrentRow(4);
        QTest::keyClick(form->lblvalue, Qt::Key_Return);
        QCOMPARE(form->Formula(), QStringLiteral("a[列2][列5]bc+ not iff(,,)"));
        QVERIFY(form->isVisible());
    }

    void check_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("收入 in column 1 gives column 3")
            << "iff(pos(\"收入\",[列1])>0,[列3],\"\")" << "公式正确";
        QTest::newRow("trailing multiplication") << "[列1]*" << "公式错误，请检查！";
        QTest::newRow("unquoted word") << "iff([列1]=收入,1,0)" << "公式错误，请检查！";
        // The form is opened with five columns, so a sixth is refused although the expression is
        // otherwise well formed.
        QTest::newRow("column beyond the source") << "[列6]+1" << "公式错误，请检查！";
        QTest::newRow("across lines") << "[列1]\n*2" << "公式正确";
    }
    void check()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // The recorder has to exist before the button is clicked, since the verdict is read from
        // the messages it collected.
        vttest::TRecordingMessages messages;
        auto form = Open(5);
        form->memoformula->setFocus();
        vttest::TypeKeys(form->memoformula, typed);
        // Makes sure the quotes, brackets and line break arrived as typed, so the verdict below is
        // about the intended formula.
        QCOMPARE(form->Formula(), typed);
        QTest::mouseClick(form->btnvalidate, Qt::LeftButton);
        QCOMPARE(messages.messages, QStringList{message});
        QVERIFY(form->isVisible());
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("result");
        QTest::newRow("确定") << "ok" << "[列1]*2";
        QTest::newRow("取消") << "cancel" << "";
        QTest::newRow("Escape") << "escape" << "";
        // Closing by the title bar keeps the formula just as 确定 does; only 取消 and Escape give an
        // empty text.
        QTest::newRow("title bar") << "close" << "[列1]*2";
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(QString, result);
        int runs = 0;
        // Takes the place of the usual way of running a dialog, so the test can type and close
        // inside ShowFormulaDlg. The cast below holds only while the formula editor is the dialog
        // being run.
        const TVtDialogRunner previous = SetVtDialogRunner([&](QDialog &dialog) {
            ++runs;
            auto &form = static_cast<TFormulaForm &>(dialog);
            // The editor opens empty every time.
            if (!form.Formula().isEmpty())
                return int(mrNone);
            form.show();
            form.memoformula->setFocus();
            vttest::TypeKeys(form.memoformula, QStringLiteral("[列1]*2"));
            if (how == u"ok")
                QTest::mouseClick(form.btnok, Qt::LeftButton);
            else if (how == u"cancel")
                QTest::mouseClick(form.btncancel, Qt::LeftButton);
            else if (how == u"escape")
                QTest::keyClick(form.memoformula, Qt::Key_Escape);
            else
                form.close();
            // Hands back the result set by the way the form was closed, from which ShowFormulaDlg
            // decides whether to return the formula.
            return form.result();
        });
        QCOMPARE(ShowFormulaDlg(3), result);
        // The second call shows that nothing typed in the first one is carried over, and the run
        // count confirms that both calls reached the runner.
        QCOMPARE(ShowFormulaDlg(3), result);
        SetVtDialogRunner(previous);
        QCOMPARE(runs, 2);
    }
};

VT_TEST_CLASS(TestFormulaForm)
#include "tst_formulaform.moc"
