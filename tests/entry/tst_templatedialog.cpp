// Batch entry with templates through the real dialog: templates kept on the
// managing tab (the default rule, replacing rows, deleting), and the ticked
// rows of a template entered as incomes and expenses.
#include "VtEntryTestKit.h"

#include "EnterTemplateFrm.h"
#include "VtListBox.h"
#include "VtSummary.h"
#include "VtTabWalk.h"
#include "VtTheme.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

using namespace entrytest;

namespace {

using TemplateRunner = FormRunner<TEnterTemplateForm>;

struct TemplateRow
{
    int AcctID;
    int CategoryID;
    const char *Amount;
    QString Payee;
};

// A template written straight into the book.
void AddTemplate(EntryBook &b, int id, const QString &name, bool isDefault, const QList<TemplateRow> &rows)
{
    b.book->ExecSql(QStringLiteral("INSERT INTO TemplateMaster (TemplateID,TemplateName,IsDefault,Comment)"
                                   " VALUES (:I,:N,:D,'')"),
                    QVariantList{id, name, isDefault});
    for (const TemplateRow &r : rows)
        b.book->ExecSql(QStringLiteral("INSERT INTO TemplateDetail (TemplateID,AcctID,CategoryID,Amount,Payee,Comment)"
                                       " VALUES (:T,:A,:C,:M,:P,'')"),
                        QVariantList{id, r.AcctID, r.CategoryID, Cur(Amount(r.Amount)), r.Payee});
}

// "name|default" of every template, by ID.
QStringList Masters(EntryBook &b)
{
    return ledgertest::Rows(b.book, QStringLiteral("SELECT TemplateID,TemplateName,IsDefault FROM TemplateMaster"
                                                   " ORDER BY TemplateID"));
}

// "account|category|amount|payee" of a template's rows, in stored order.
QStringList Details(EntryBook &b, int templateId)
{
    QStringList rows = ledgertest::Rows(
        b.book,
        QStringLiteral("SELECT AcctID,CategoryID,Amount,Payee FROM TemplateDetail WHERE TemplateID=:T ORDER BY rowid"),
        QVariantList{templateId});
    for (QString &row : rows) {
        QStringList f = row.split(QLatin1Char('|'));
        f[0] = b.Name(f[0].toInt());
        f[1] = b.Name(f[1].toInt());
        f[2] = NullToCurr(f[2]).ToString();
        row = f.join(QLatin1Char('|'));
    }
    return rows;
}

// The shown data rows of a grid: "tick|date|account|category|amount|payee".
QStringList GridRows(VtGrid *grid, bool entering)
{
    QStringList rows;
    for (int row = 1; row < grid->RowCount(); ++row) {
        if (grid->Cells(2, row).isEmpty() && grid->Cells(3, row).isEmpty())
            continue;
        QStringList f;
        if (entering) {
            bool ticked = false;
            grid->GetCheckBoxState(0, row, ticked);
            f << (ticked ? QStringLiteral("x") : QStringLiteral("-")) << grid->Cells(1, row);
        }
        for (int col = 2; col <= 5; ++col)
            f << grid->Cells(col, row);
        rows << f.join(QLatin1Char('|'));
    }
    return rows;
}

// Picks a template name from the combo's list with the keyboard.
void PickName(TEnterTemplateForm &f, TVtListComboBox *combo, const QString &name)
{
    combo->setFocus();
    combo->DropDown();
    const int row = combo->ListBox()->Items().indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    combo->ListBox()->setCurrentRow(row);
    QTest::keyClick(combo, Qt::Key_Return);
    Q_UNUSED(f);
}

// Types one row into a grid: account, category, amount, payee.
void TypeRow(VtGrid *grid, int row, const QStringList &cells)
{
    for (int i = 0; i < cells.size(); ++i)
        if (!cells.at(i).isNull())
            EditGridCell(grid, 2 + i, row, cells.at(i));
}

// Ticks or unticks a row of the entering grid with Space.
void Toggle(VtGrid *grid, int row)
{
    grid->setFocus();
    grid->setCurrentCell(row - 1, 0);
    QTest::keyClick(grid, Qt::Key_Space);
}

int RecordCount(EntryBook &b)
{
    return NullToInt(b.G()->SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord")));
}

} // namespace

class TestTemplateDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }

    // The first template saved becomes the default and opens on the
    // entering tab next time; a second does not take the default.
    void theFirstTemplateBecomesTheDefault()
    {
        EntryBook b;
        QString adminSum;
        TemplateRunner first([&](TEnterTemplateForm &f) {
            f.pgcmain->setCurrentIndex(1);
            Press(f, "ataddtemp");
            QVERIFY(f.Editing());
            TypeInto(f, "vcladmintempname", QStringLiteral("每月固定"));
            TypeRow(f.GridAdmin, 1, {QStringLiteral("工资卡"), QStringLiteral("工资收入"), QStringLiteral("8000"),
                                     QStringLiteral("单位")});
            TypeRow(f.GridAdmin, 2, {QStringLiteral("现金"), QStringLiteral("房租"), QStringLiteral("2500"),
                                     QStringLiteral("房东")});
            TypeRow(f.GridAdmin, 3, {QStringLiteral("现金"), QStringLiteral("早午晚餐"), QStringLiteral("600")});
            adminSum = VtSummaryText(f.lbladminsum);
            Press(f, "atsavetemp");
            QVERIFY(!f.Editing());
            Press(f, "ataddtemp");
            TypeInto(f, "vcladmintempname", QStringLiteral("备用"));
            TypeRow(f.GridAdmin, 1, {QStringLiteral("现金"), QStringLiteral("早午晚餐"), QStringLiteral("100")});
            Press(f, "atsavetemp");
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(adminSum, QStringLiteral("合计：4,900.00"));
        QCOMPARE(Masters(b), (QStringList{"1|每月固定|1", "2|备用|0"}));
        QCOMPARE(Details(b, 1), (QStringList{"bank|salary|8000|单位", "cash|rent|2500|房东", "cash|meals|600|"}));

        int tab = -1;
        QString name, sum;
        QStringList shown;
        TemplateRunner second([&](TEnterTemplateForm &f) {
            tab = f.pgcmain->currentIndex();
            name = f.vclentertempname->text();
            shown = GridRows(f.GridEnter, true);
            sum = VtSummaryText(f.lblentersum);
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(tab, 0);
        QCOMPARE(name, QStringLiteral("每月固定"));
        QCOMPARE(shown, (QStringList{"x|2024-03-15|工资卡|工资收入|8,000.00|单位", "x|2024-03-15|现金|房租|2,500.00|房东",
                                     "x|2024-03-15|现金|早午晚餐|600.00|"}));
        QCOMPARE(sum, QStringLiteral("合计：4,900.00"));
    }

    // The entering tab's 合计 counts the rows that would be entered: the
    // ticked ones, following every tick and untick.
    void theEnteringTotalCountsTickedRows_data()
    {
        QTest::addColumn<QList<int>>("untick");
        QTest::addColumn<QString>("sum");
        QTest::newRow("all ticked") << QList<int>{} << QStringLiteral("合计：4,900.00");
        QTest::newRow("expense unticked") << QList<int>{3} << QStringLiteral("合计：5,500.00");
        QTest::newRow("income unticked") << QList<int>{1} << QStringLiteral("合计：-3,100.00");
        QTest::newRow("unticked and ticked again") << QList<int>{2, 2} << QStringLiteral("合计：4,900.00");
        QTest::newRow("none ticked") << QList<int>{1, 2, 3} << QString();
    }
    void theEnteringTotalCountsTickedRows()
    {
        QFETCH(QList<int>, untick);
        QFETCH(QString, sum);
        EntryBook b;
        AddTemplate(b, 1, QStringLiteral("每月固定"), true,
                    {{b.bank->ID(), kSalary, "8000", QStringLiteral("单位")},
                     {b.cash->ID(), kRent, "2500", QStringLiteral("房东")},
                     {b.cash->ID(), kMeals, "600", QString()}});
        QString shown;
        TemplateRunner runner([&](TEnterTemplateForm &f) {
            for (int row : untick)
                Toggle(f.GridEnter, row);
            shown = VtSummaryText(f.lblentersum);
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(shown, sum);
    }

    // Saving under a known name keeps its ID and replaces its rows; a row
    // removed with "删除此行" is gone; a row whose account matches nothing
    // is stored with account 0 and not shown again.
    void savingAgainReplacesTheRows()
    {
        EntryBook b;
        AddTemplate(b, 1, QStringLiteral("每月固定"), true,
                    {{b.bank->ID(), kSalary, "8000", QStringLiteral("单位")}, {b.cash->ID(), kRent, "2500", QString()},
                     {b.cash->ID(), kMeals, "600", QString()}});
        QStringList loaded;
        bool isDefault = false;
        QString sumAfterDelete;
        TemplateRunner runner([&](TEnterTemplateForm &f) {
            f.pgcmain->setCurrentIndex(1);
            PickName(f, f.vcladmintempname, QStringLiteral("每月固定"));
            loaded = GridRows(f.GridAdmin, false);
            isDefault = f.cbxdefaulttemp->isChecked();
            Press(f, "atmodtemp");
            EditGridCell(f.GridAdmin, 4, 1, QStringLiteral("8200"));
            f.GridAdmin->setCurrentCell(1, 2);
            f.GridAdmin->PopupMenu()->findChild<QAction *>(QStringLiteral("atdelrow"))->trigger();
            sumAfterDelete = VtSummaryText(f.lbladminsum);
            TypeRow(f.GridAdmin, 3, {QStringLiteral("旧账户"), QStringLiteral("早午晚餐"), QStringLiteral("5")});
            Press(f, "atsavetemp");
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(loaded, (QStringList{"工资卡|工资收入|8,000.00|单位", "现金|房租|2,500.00|", "现金|早午晚餐|600.00|"}));
        QVERIFY(isDefault);
        QCOMPARE(sumAfterDelete, QStringLiteral("合计：7,600.00"));
        QCOMPARE(Masters(b), (QStringList{"1|每月固定|1"}));
        QCOMPARE(Details(b, 1), (QStringList{"bank|salary|8200|单位", "cash|meals|600|", "0|meals|5|"}));

        QStringList shown;
        TemplateRunner reopen([&](TEnterTemplateForm &f) { shown = GridRows(f.GridEnter, true); });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(shown, (QStringList{"x|2024-03-15|工资卡|工资收入|8,200.00|单位", "x|2024-03-15|现金|早午晚餐|600.00|"}));
    }

    // An amount whose text reads as no amount ("12,5") stops the batch and
    // the template's save at its row: nothing is entered or saved.
    void anAmountThatDoesNotReadIsRefused()
    {
        EntryBook b;
        AddTemplate(b, 1, QStringLiteral("每月固定"), true,
                    {{b.bank->ID(), kSalary, "8000", QString()}, {b.cash->ID(), kRent, "2500", QString()}});
        AnsweringMessages messages;
        QString entering;
        QString saving;
        TemplateRunner runner([&](TEnterTemplateForm &f) {
            EditGridCell(f.GridEnter, 4, 2, QStringLiteral("12,5"));
            Press(f, "atsaveenter");
            entering = LastBalloonText(f);
            f.pgcmain->setCurrentIndex(1);
            PickName(f, f.vcladmintempname, QStringLiteral("每月固定"));
            Press(f, "atmodtemp");
            EditGridCell(f.GridAdmin, 4, 1, QStringLiteral("8,2"));
            Press(f, "atsavetemp");
            saving = LastBalloonText(f);
        });
        ShowEnterTemplateDlg(0);
        QCOMPARE(entering, QStringLiteral("第2行：金额必须是有效的数字"));
        QCOMPARE(saving, QStringLiteral("第1行：金额必须是有效的数字"));
        QCOMPARE(messages.messages, QStringList());
        QCOMPARE(RecordCount(b), 0);
        QCOMPARE(Details(b, 1), (QStringList{"bank|salary|8000|", "cash|rent|2500|"}));
    }

    // A ticked row typed in part (a name that is no account or category)
    // stops the batch at its row instead of being left out without a word.
    void aTickedRowTypedInPartIsRefused_data()
    {
        QTest::addColumn<QStringList>("typed"); // account, category, amount
        QTest::addColumn<QString>("balloon");
        QTest::newRow("no such account") << QStringList{"不存在的账户", "早午晚餐", "50"}
                                         << QStringLiteral("第3行请选择账户！");
        QTest::newRow("no category") << QStringList{"现金", "", "50"} << QStringLiteral("第3行请选择收支分类！");
    }
    void aTickedRowTypedInPartIsRefused()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, balloon);
        EntryBook b;
        AddTemplate(b, 1, QStringLiteral("每月固定"), true,
                    {{b.bank->ID(), kSalary, "8000", QString()}, {b.cash->ID(), kRent, "2500", QString()}});
        AnsweringMessages messages;
        QString entering;
        TemplateRunner runner([&](TEnterTemplateForm &f) {
            TypeRow(f.GridEnter, 3, typed);
            Toggle(f.GridEnter, 3);
            Press(f, "atsaveenter");
            entering = LastBalloonText(f);
        });
        ShowEnterTemplateDlg(0);
        QCOMPARE(entering, balloon);
        QCOMPARE(messages.messages, QStringList());
        QCOMPARE(RecordCount(b), 0);
    }

    // "设为默认模板" moves the default; ticked with no name it leaves none.
    void settingTheDefault()
    {
        EntryBook b;
        AddTemplate(b, 1, QStringLiteral("甲"), true, {});
        AddTemplate(b, 2, QStringLiteral("乙"), false, {});
        TemplateRunner moveIt([&](TEnterTemplateForm &f) {
            f.pgcmain->setCurrentIndex(1);
            PickName(f, f.vcladmintempname, QStringLiteral("乙"));
            QVERIFY(!f.cbxdefaulttemp->isChecked());
            QTest::mouseClick(f.cbxdefaulttemp, Qt::LeftButton);
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(Masters(b), (QStringList{"1|甲|0", "2|乙|1"}));

        TemplateRunner noName([&](TEnterTemplateForm &f) {
            f.pgcmain->setCurrentIndex(1);
            QTest::mouseClick(f.cbxdefaulttemp, Qt::LeftButton);
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(Masters(b), (QStringList{"1|甲|0", "2|乙|0"}));
    }

    // "删除模板" asks first; No keeps it, Yes removes it with its rows.
    void deletingATemplate()
    {
        EntryBook b;
        AddTemplate(b, 1, QStringLiteral("每月固定"), true, {{b.cash->ID(), kMeals, "600", QString()}});
        AnsweringMessages messages;
        messages.answers = {mrNo, mrYes};
        QStringList afterNo, afterYes;
        TemplateRunner runner([&](TEnterTemplateForm &f) {
            f.pgcmain->setCurrentIndex(1);
            PickName(f, f.vcladmintempname, QStringLiteral("每月固定"));
            Press(f, "atdeltemp");
            afterNo = GridRows(f.GridAdmin, false);
            Press(f, "atdeltemp");
            afterYes = GridRows(f.GridAdmin, false);
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(messages.messages,
                 (QStringList{"确实要删除每月固定吗？", "确实要删除每月固定吗？"}));
        QCOMPARE(messages.types.first(), mtWarning);
        QCOMPARE(afterNo.size(), 1);
        QVERIFY(afterYes.isEmpty());
        QVERIFY(Masters(b).isEmpty());
        QVERIFY(Details(b, 1).isEmpty());
    }

    // A book without templates says on the entering tab where to make one;
    // the note goes once one is saved and comes back when the last is
    // deleted.
    void aBookWithoutTemplatesSaysWhereToMakeOne()
    {
        EntryBook b;
        AnsweringMessages messages;
        messages.answers = {mrYes};
        QList<bool> shown;
        QString note;
        TemplateRunner runner([&](TEnterTemplateForm &f) {
            note = f.lblnotemplate->text();
            shown << f.lblnotemplate->isVisibleTo(&f);
            f.pgcmain->setCurrentIndex(1);
            Press(f, "ataddtemp");
            TypeInto(f, "vcladmintempname", QStringLiteral("每月固定"));
            TypeRow(f.GridAdmin, 1, {QStringLiteral("现金"), QStringLiteral("早午晚餐"), QStringLiteral("600")});
            Press(f, "atsavetemp");
            f.pgcmain->setCurrentIndex(0);
            shown << f.lblnotemplate->isVisibleTo(&f);
            f.pgcmain->setCurrentIndex(1);
            Press(f, "atdeltemp");
            f.pgcmain->setCurrentIndex(0);
            shown << f.lblnotemplate->isVisibleTo(&f);
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(shown, (QList<bool>{true, false, true}));
        QVERIFY(note.contains(QStringLiteral("模板管理")) && note.contains(QStringLiteral("新增模板")));
        QVERIFY(Masters(b).isEmpty());
    }

    // The balloons of the two name checks.
    void namesAreRequired()
    {
        EntryBook b;
        QString enterBalloon, saveBalloon;
        TemplateRunner runner([&](TEnterTemplateForm &f) {
            Press(f, "atsaveenter");
            enterBalloon = LastBalloonText(f);
            f.pgcmain->setCurrentIndex(1);
            Press(f, "ataddtemp");
            TypeRow(f.GridAdmin, 1, {QStringLiteral("现金"), QStringLiteral("早午晚餐"), QStringLiteral("1")});
            Press(f, "atsavetemp");
            saveBalloon = LastBalloonText(f);
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(enterBalloon, QStringLiteral("请选择模板！"));
        QCOMPARE(saveBalloon, QStringLiteral("请输入模板名称！"));
        QVERIFY(Masters(b).isEmpty());
        QCOMPARE(RecordCount(b), 0);
    }

    // The ticked rows are entered, each
    // in the book and currency of its account; a refused row is named and
    // not counted, and the others are kept.
    void enteringTheTickedRows_data()
    {
        QTest::addColumn<bool>("withRefused");
        QTest::newRow("all accepted") << false;
        QTest::newRow("one refused") << true;
    }
    void enteringTheTickedRows()
    {
        QFETCH(bool, withRefused);
        EntryBook b;
        TAcctBasicItem *dollars = b.Account(11, QStringLiteral("美元户"), kUSD);
        TAcctBasicItem *securities = b.Account(20, QStringLiteral("证券户"));
        QList<TemplateRow> rows{{dollars->ID(), kSalary, "1000", QStringLiteral("单位")},
                                {b.cash->ID(), kRent, "2500", QStringLiteral("房东")},
                                {b.cash->ID(), kMeals, "600", QString()}};
        if (withRefused)
            rows.append({securities->ID(), kMeals, "88", QString()});
        AddTemplate(b, 1, QStringLiteral("每月固定"), true, rows);
        AnsweringMessages messages;
        TemplateRunner runner([&](TEnterTemplateForm &f) {
            Toggle(f.GridEnter, 3); // untick 早午晚餐
            // typed, left unticked: not entered (a ticked one naming no
            // account stops the batch, aTickedRowTypedInPartIsRefused)
            TypeRow(f.GridEnter, withRefused ? 5 : 4,
                    {QStringLiteral("不存在的账户"), QStringLiteral("早午晚餐"), QStringLiteral("50")});
            EditGridCell(f.GridEnter, 1, 1, QStringLiteral("20240301"));
            Press(f, "atsaveenter");
        });
        QVERIFY(ShowEnterTemplateDlg(7));
        QVERIFY(!messages.messages.isEmpty());
        if (withRefused) {
            const QStringList lines = messages.messages.first().split(QLatin1Char('\r'));
            QCOMPARE(lines.first(), QStringLiteral("已成功录入2笔！"));
            QCOMPARE(lines.size(), 3);
            QVERIFY2(lines.last().startsWith(QStringLiteral("第4行：")), qPrintable(lines.last()));
        } else {
            QCOMPARE(messages.messages.first(), QStringLiteral("已成功录入2笔！"));
            QCOMPARE(messages.types.first(), mtInformation);
        }
        QStringList stored;
        auto q = b.book->OpenSql(QStringLiteral("SELECT TranType,AcctIDA,CurrIDA,DebitA,CreditA,BookID,TranDate"
                                                " FROM TranRecord ORDER BY TranID"));
        for (q->First(); !q->Eof(); q->Next())
            stored << QStringList{VtEnumName(TTranType(NullToInt(q->Fields(0).Value()))),
                                  b.Name(NullToInt(q->Fields(1).Value())), b.Name(NullToInt(q->Fields(2).Value())),
                                  NullToCurr(q->Fields(3).Value()).ToString(), NullToCurr(q->Fields(4).Value()).ToString(),
                                  NullToStr(q->Fields(5).Value()), NullToDateTime(q->Fields(6).Value()).ToDateText()}
                          .join(QLatin1Char('|'));
        b.book->CloseSql(q);
        QCOMPARE(stored, (QStringList{"ttIncome|美元户|USD|1000|0|7|2024-03-01", "ttExpense|cash|CNY|0|2500|7|2024-03-15"}));
    }

    // From the keyboard: Tab walks the entering tab's name, "确认记账" and
    // the grid; Enter in a grid cell commits the cell, not the batch;
    // Escape closes without entering.
    void keyboard()
    {
        EntryBook b;
        AddTemplate(b, 1, QStringLiteral("每月固定"), true, {{b.cash->ID(), kMeals, "600", QString()}});
        AnsweringMessages messages;
        QStringList walk;
        QString amount;
        bool closed = false;
        TemplateRunner runner([&](TEnterTemplateForm &f) {
            f.vclentertempname->setFocus();
            walk << f.focusWidget()->objectName();
            for (int i = 0; i < 2; ++i) {
                QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
                walk << f.focusWidget()->objectName();
            }
            EditGridCell(f.GridEnter, 4, 1, QStringLiteral("650"));
            amount = f.GridEnter->Cells(4, 1);
            QTest::keyClick(f.GridEnter, Qt::Key_Escape);
            closed = !f.isVisible() || f.result() != 0;
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(walk, (QStringList{"vclentertempname", "atsaveenter", "GridEnter"}));
        // Shown as money; what is typed is the figure.
        QCOMPARE(amount, QStringLiteral("650.00"));
        QVERIFY(closed);
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(RecordCount(b), 0);
    }

    // Each tab walked by Tab reads as laid out (the tab bar, the name row
    // left to right, the managing tab's buttons, the grid) and shows where
    // the focus is at every stop; the managing tab is walked while a
    // template is being edited.
    void tabWalksEachTabAsLaidOut_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("模板记账") << 0 << QStringList{"vclentertempname", "atsaveenter", "GridEnter", "qt_tabwidget_tabbar"};
        QTest::newRow("模板管理") << 1
                              << QStringList{"vcladmintempname", "cbxdefaulttemp", "atsavetemp", "atcanceltemp",
                                             "GridAdmin",        "qt_tabwidget_tabbar"};
    }
    void tabWalksEachTabAsLaidOut()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, stops);
        VtApplyTheme();
        EntryBook b;
        AddTemplate(b, 1, QStringLiteral("每月固定"), true, {{b.cash->ID(), kMeals, "600", QString()}});
        QStringList reached;
        QString misstep, blind;
        TemplateRunner runner([&](TEnterTemplateForm &f) {
            f.pgcmain->setCurrentIndex(tab);
            QWidget *first = tab == 0 ? static_cast<QWidget *>(f.vclentertempname) : f.vcladmintempname;
            if (tab == 1) {
                f.vcladmintempname->AssignValue(0, QStringLiteral("每月固定"));
                f.LoadTemplate(f.GridAdmin, QStringLiteral("每月固定"));
                Press(f, "atmodtemp");
            }
            const QList<QWidget *> round = vttest::TabRound(first);
            for (QWidget *w : round)
                reached << vttest::StopName(w);
            misstep = vttest::OutOfReadingOrder(&f, round, {f.pgcmain->tabBar(), f.pgcmain->currentWidget()});
            blind = vttest::StopsShowingNothing(&f, round).join(QLatin1Char(' '));
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(reached, stops);
        QVERIFY2(misstep.isEmpty(), qPrintable(misstep));
        QVERIFY2(blind.isEmpty(), qPrintable(blind));
    }

    // Only a row holding an entry has a tick box on the entering tab: a
    // template's rows come ticked, the empty rows have none, and a row
    // typed into gets one, unticked until the user ticks it.
    void onlyRowsWithAnEntryHaveATickBox()
    {
        EntryBook b;
        AddTemplate(b, 1, QStringLiteral("每月固定"), true,
                    {{b.bank->ID(), kSalary, "8000", QStringLiteral("单位")}, {b.cash->ID(), kMeals, "600", QString()}});
        QList<int> boxes;
        bool typedTicked = true;
        QString sum;
        TemplateRunner runner([&](TEnterTemplateForm &f) {
            for (int row = 1; row < f.GridEnter->RowCount(); ++row)
                if (f.GridEnter->HasCheckBox(0, row))
                    boxes << row;
            EditGridCell(f.GridEnter, 4, 3, QStringLiteral("50"));
            if (f.GridEnter->HasCheckBox(0, 3))
                f.GridEnter->GetCheckBoxState(0, 3, typedTicked);
            else
                boxes << -3;
            sum = VtSummaryText(f.lblentersum);
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(boxes, (QList<int>{1, 2}));
        QVERIFY(!typedTicked);
        QCOMPARE(sum, QStringLiteral("合计：7,400.00"));
    }

    // A template longer than the grid makes the grid grow.
    void longTemplatesGrowTheGrid()
    {
        EntryBook b;
        QList<TemplateRow> rows;
        for (int i = 0; i < 35; ++i)
            rows.append({b.cash->ID(), kMeals, "1", QString::number(i)});
        AddTemplate(b, 1, QStringLiteral("长"), true, rows);
        int shown = 0;
        QString sum;
        TemplateRunner runner([&](TEnterTemplateForm &f) {
            shown = GridRows(f.GridEnter, true).size();
            sum = VtSummaryText(f.lblentersum);
        });
        QVERIFY(ShowEnterTemplateDlg(0));
        QCOMPARE(shown, 35);
        QCOMPARE(sum, QStringLiteral("合计：-35.00"));
    }
};

VT_TEST_CLASS(TestTemplateDialog)
#include "tst_templatedialog.moc"
