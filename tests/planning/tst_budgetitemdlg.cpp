// The category amount dialog and the add-category dialog of a budget, driven
// through their real controls: the tab a row opens on, what each tab
// stores, the monthly limit of an expense category, and the rows the
// add-category dialog appends.
#include "VtBudgetScreenKit.h"

#include "AddBudgetCategoryFrm.h"
#include "BudgetItemDlgFrm.h"
#include "VtCalcEdit.h"
#include "VtCheckList.h"
#include "VtPlanBudget.h"
#include "VtTBXTabs.h"

#include <QCheckBox>
#include <QComboBox>

using namespace budgetscreen;

namespace {

// "Amount|Period|Month1|Month3|Month4|Quarter1|HalfYear1|YearSum" of a row.
QString Row(TGlobalObject *global, int budgetId, int categoryId)
{
    // A category without a row gives an empty string, since value(0) on an empty list returns a
    // default QString; theMonthlyLimit relies on this to show that nothing was stored.
    return Rows(*global,
                QStringLiteral("SELECT Amount,Period,Month1,Month3,Month4,Quarter1,HalfYear1,YearSum FROM BudgetItem "
                               "WHERE BudgetID=:B AND CategoryID=:C"),
                QVariantList{budgetId, categoryId})
        .value(0);
}

// The found flag of InexLimit is dropped, so a category without a threshold is expected to read as
// zero money, the same as a threshold of zero.
Money Limit(TGlobalObject *global, int categoryId)
{
    Money limit;
    global->AlertList()->InexLimit(categoryId, limit);
    return limit;
}

// Sets the threshold through the alert list and not through the dialog, so a test can open the
// dialog on a limit that already exists.
void SetLimit(TGlobalObject *global, int categoryId, const char *amount)
{
    global->AlertList()->AddAlertItem(categoryId, alInex, kCNY, Money(), Amount(amount), QString(), 0, QString());
}

// Ticks the list's row of that text by keyboard.
void Tick(TVtCheckListBox *list, const QString &text)
{
    list->setFocus();
    for (int i = 0; i < list->count(); ++i)
        if (list->Items(i) == text) {
            // The key press carries no row of its own, so the wanted row has to be current before
            // the space bar is sent.
            list->setCurrentRow(i);
            QTest::keyClick(list, Qt::Key_Space);
            return;
        }
    // QFAIL records the failure and returns from this helper only; the calling script carries on
    // with its next step. The text must match the whole entry, leading spaces included.
    QFAIL(qPrintable(QStringLiteral("no row ") + text));
}

} // namespace

// Each test registers a script for the form class first and then calls ShowBudgetItemDlg, which
// returns only once the script has closed the form with OK or Cancel. The scripts capture locals
// by reference, so those locals must be alive during the call, and what a script reads from the
// form is compared after it returns.
class TestBudgetItemDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterScreens(); }

    // Each tab stores its own split, with the expense sign; a sub-category
    // moves its parent's row too and answers 2, a top-level one answers 1.
    void eachTabStoresItsSplit_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("inputs"); // field=value
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("row");
        // 300 for the first quarter is spread as 100 over its three months and turns negative for
        // an expense; month 4 lies in the second quarter and stays 0, so quarter, half-year and
        // year are all -300.
        QTest::newRow("quarter, sub-category") << kMeals << "tstquarter" << QStringList{"cetquarter1=300"} << 2
                                               << "0|分季度|-100|-100|0|-300|-300|-300";
        // The quarter adds up months already rounded to four decimals: 3 x -83.3333 = -249.9999,
        // and the half-year is -499.9998. The year comes from the amount itself, 4 x -250 = -1000,
        // so it is not the sum of the stored months.
        QTest::newRow("period, top level") << kFood << "tstperiod" << QStringList{"cetamount=250", "cbxperiod=每季度"} << 1
                                           << "-250|每季度|-83.3333|-83.3333|-83.3333|-249.9999|-499.9998|-1000";
        // Only months 1 and 4 are filled: the first quarter holds just the 10, while the half-year
        // and the year hold 10 + 40 = 50.
        QTest::newRow("months") << kFood << "tstmonth" << QStringList{"cetmonth1=10", "cetmonth4=40"} << 1
                                << "0|分月|-10|0|-40|-10|-50|-50";
        // 600 over six months is 100 each, hence 300 for the quarter; the second half-year is left
        // empty, so the year is 600 as well.
        QTest::newRow("half-years") << kFood << "tsthalfyear" << QStringList{"cethalfyear1=600"} << 1
                                    << "0|分半年|-100|-100|-100|-300|-600|-600";
        // Income keeps its positive sign: 12000 over twelve months is 1000 each. The answer is 2
        // because this category has a parent whose row moves too.
        QTest::newRow("year, income") << kSalary << "tstyear" << QStringList{"cetyearsum=12000"} << 2
                                      << "0|分年|1000|1000|1000|3000|6000|12000";
    }
    void eachTabStoresItsSplit()
    {
        QFETCH(int, category);
        QFETCH(QString, tab);
        QFETCH(QStringList, inputs);
        QFETCH(int, result);
        QFETCH(QString, row);
        EntryBook b;
        Answers answers;
        TBudgetItem *budget = NewBudget(b.G());
        Scripts scripts;
        scripts.On<TBudgetItemDlgForm>([&](TBudgetItemDlgForm &f) {
            // The tab has to be current before OK is pressed: no input names a split period, yet
            // the expected rows carry the one belonging to the tab, such as 分季度 for tstquarter.
            f.pclitem->setCurrentWidget(f.findChild<QWidget *>(tab));
            for (const QString &input : inputs) {
                const QString name = input.section(QLatin1Char('='), 0, 0);
                const QString value = input.section(QLatin1Char('='), 1);
                // The period is a combo box and is set by its text; the other inputs are typed
                // into the edit of that name.
                if (name == QStringLiteral("cbxperiod"))
                    f.cbxperiod->setCurrentText(value);
                else
                    TypeInto(f, name.toLatin1().constData(), value);
            }
            Press(f, "btnOK");
        });
        QCOMPARE(ShowBudgetItemDlg(0, budget->ID(), category), result);
        QCOMPARE(Row(b.G(), budget->ID(), category), row);
    }

    // The dialog opens with the focus on the first field of its tab, not
    // on the tab strip: digits typed at once are the amount.
    void theFirstKeysAreTheAmount_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("row");
        // The digits land in the amount with the period left at 每月, so -250 a month gives -750,
        // -1500 and -3000.
        QTest::newRow("period") << 0 << "-250|每月|-250|-250|-250|-750|-1500|-3000";
        // The digits land in month 1 alone, so every total that includes January is -250 and
        // months 3 and 4 stay 0.
        QTest::newRow("months") << 1 << "0|分月|-250|0|0|-250|-250|-250";
    }
    void theFirstKeysAreTheAmount()
    {
        QFETCH(int, view);
        QFETCH(QString, row);
        EntryBook b;
        Answers answers;
        TBudgetItem *budget = NewBudget(b.G());
        QString focused;
        Scripts scripts;
        scripts.On<TBudgetItemDlgForm>([&](TBudgetItemDlgForm &f) {
            // With no focused widget the name stays empty and the comparison after the dialog
            // fails, instead of the script using a null pointer.
            QWidget *first = QApplication::focusWidget();
            focused = first ? first->objectName() : QString();
            if (first)
                TypeText(first, QStringLiteral("250"));
            Press(f, "btnOK");
        });
        ShowBudgetItemDlg(view, budget->ID(), kFood);
        QCOMPARE(focused, view == 0 ? QStringLiteral("cetamount") : QStringLiteral("cetmonth1"));
        QCOMPARE(Row(b.G(), budget->ID(), kFood), row);
    }

    // The tab follows the row's period before the page's view; amounts show
    // as absolute values; the title is the category.
    void theRowChoosesTheTab_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("stored"); // '' for no row
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("shown");  // the amount field and its text
        // View 1 would open the month tab, as theFirstKeysAreTheAmount shows, but the stored 分季度
        // wins.
        QTest::newRow("quarters over the month view") << 1 << "分季度" << "tstquarter" << "cetquarter1=300";
        QTest::newRow("a periodic name") << 12 << "每周" << "tstperiod" << "cetamount=20";
        QTest::newRow("no row, half-year view") << 6 << "" << "tsthalfyear" << "cethalfyear1=0";
        // A view with no tab of its own falls back to the period tab.
        QTest::newRow("no row, unknown view") << 5 << "" << "tstperiod" << "cetamount=0";
    }
    void theRowChoosesTheTab()
    {
        QFETCH(int, view);
        QFETCH(QString, stored);
        QFETCH(QString, tab);
        QFETCH(QString, shown);
        EntryBook b;
        Answers answers;
        TBudgetItem *budget = NewBudget(b.G());
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("row"), [&] {
            // A split name needs its own figures and goes through SaveCustom; a periodic name
            // needs only an amount. An empty name saves nothing, which leaves the view to decide
            // the tab.
            if (stored == QStringLiteral("分季度")) {
                TBudgetAmounts a;
                a.Quarters = {Amount("-300"), Money(), Money(), Money()};
                budget->SaveCustom(kFood, Money(), stored, a, false);
            } else if (!stored.isEmpty()) {
                budget->SavePeriod(kFood, Amount("-20"), stored, false);
            }
        });
        Scripts scripts;
        QString openTab, period, title, value;
        scripts.On<TBudgetItemDlgForm>([&](TBudgetItemDlgForm &f) {
            openTab = f.pclitem->currentWidget()->objectName();
            period = f.cbxperiod->currentText();
            title = f.windowTitle();
            // The part before the equals sign names the edit to read. Its numeric value is
            // compared, not its text, so the display format of the field does not matter: a stored
            // -300 must read as 300.
            value = QString::number(Find<TVtCalcEdit>(f, shown.section(QLatin1Char('='), 0, 0).toLatin1().constData())->Value());
            Press(f, "btnCancel");
        });
        QCOMPARE(ShowBudgetItemDlg(view, budget->ID(), kFood), 0);
        QCOMPARE(openTab, tab);
        // Only a periodic name, one beginning with 每, can show in the period box; with a split
        // name or no row the box stands at 每月.
        QCOMPARE(period, stored.startsWith(QStringLiteral("每")) ? stored : QStringLiteral("每月"));
        QCOMPARE(title, QStringLiteral("食品酒水"));
        QCOMPARE(value, shown.section(QLatin1Char('='), 1));
    }

    // An income category has no limit line; an expense category with a
    // threshold opens ticked with it. Ticked with no amount, nothing is
    // saved; with an amount the threshold is set.
    void theMonthlyLimit()
    {
        // The alert model itself (the entry book records alert requests only).
        VtRegisterPlanning();
        VtTestBook book;
        TGlobalObject *g = book.Global();
        Answers answers;
        TBudgetItem *budget = NewBudget(g);
        SetLimit(g, kMeals, "800");
        // Checks the setup first, so that a failure further down points to the dialog and not to a
        // threshold that was never stored.
        QCOMPARE(Limit(g, kMeals), Amount("800"));
        Scripts scripts;
        // Starts at the value that fails the test, so a script that never ran cannot pass; ticked
        // and shown below work the same way.
        bool incomeLine = true;
        scripts.On<TBudgetItemDlgForm>([&](TBudgetItemDlgForm &f) {
            incomeLine = f.pnllimit->isVisible();
            Press(f, "btnCancel");
        });
        ShowBudgetItemDlg(0, budget->ID(), kSalary);
        QVERIFY(!incomeLine);

        Scripts opened;
        bool ticked = false;
        double shown = 0;
        opened.On<TBudgetItemDlgForm>([&](TBudgetItemDlgForm &f) {
            ticked = f.chklimit->isChecked();
            shown = f.cetlimit->Value();
            Press(f, "btnCancel");
        });
        ShowBudgetItemDlg(0, budget->ID(), kMeals);
        QVERIFY(ticked);
        QCOMPARE(shown, 800.0);

        Scripts zero;
        QString balloon, marked;
        // The first OK is refused and leaves the form open, so the balloon and the marked field
        // can be read before Cancel closes it. Without that Cancel the call would not return.
        zero.On<TBudgetItemDlgForm>([&](TBudgetItemDlgForm &f) {
            TypeInto(f, "cetamount", QStringLiteral("500"));
            f.chklimit->setFocus();
            QTest::keyClick(f.chklimit, Qt::Key_Space);
            Press(f, "btnOK");
            balloon = LastBalloonText(f);
            marked = f.ErrorField() ? f.ErrorField()->objectName() : QString();
            Press(f, "btnCancel");
        });
        // The refusal covers the whole dialog: the typed 500 is valid, yet neither the row nor the
        // threshold may be stored.
        QCOMPARE(ShowBudgetItemDlg(0, budget->ID(), kRent), 0);
        QCOMPARE(balloon, QStringLiteral("请设置提醒限额！"));
        QCOMPARE(marked, QStringLiteral("cetlimit"));
        QCOMPARE(Row(g, budget->ID(), kRent), QString());
        QCOMPARE(Limit(g, kRent), Money());

        Scripts set;
        set.On<TBudgetItemDlgForm>([&](TBudgetItemDlgForm &f) {
            TypeInto(f, "cetamount", QStringLiteral("500"));
            f.chklimit->setFocus();
            QTest::keyClick(f.chklimit, Qt::Key_Space);
            TypeInto(f, "cetlimit", QStringLiteral("600"));
            Press(f, "btnOK");
        });
        // The same entry with a limit goes through. The budget takes the expense sign, -500, while
        // the threshold stays positive, 600; 2 counts the row and its parent's.
        QCOMPARE(ShowBudgetItemDlg(0, budget->ID(), kRent), 2);
        QCOMPARE(Row(g, budget->ID(), kRent), QStringLiteral("-500|每月|-500|-500|-500|-1500|-3000|-6000"));
        QCOMPARE(Limit(g, kRent), Amount("600"));
        // The refusal above was told by the balloon alone and left no entry among the recorded
        // messages.
        QCOMPARE(answers.messages, QStringList());
    }
};

// Drives ShowAddBudgetCategoryDlg with the same kind of script and checks its return value against
// the rows it really wrote, which can be more than it reports.
class TestAddBudgetCategory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterScreens(); }

    // Two sub-categories of a parent missing from the budget: both are
    // added and counted, the parent joins once, uncounted. Categories with a
    // row are not offered; sub-categories are indented.
    void subCategoriesBringTheirParentOnce()
    {
        EntryBook b;
        Answers answers;
        TBudgetItem *budget = NewBudget(b.G());
        // Gives one top-level category a row beforehand, so there is something the dialog must
        // leave out of its list.
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("row"),
                  [&] { budget->SavePeriod(kFood, Amount("-100"), QStringLiteral("每月"), false); });
        Scripts scripts;
        QStringList listed;
        QString emptyBalloon;
        scripts.On<TAddBudgetCategoryForm>([&](TAddBudgetCategoryForm &f) {
            for (int i = 0; i < f.lstcategory->count(); ++i)
                listed << f.lstcategory->Items(i);
            // OK with nothing ticked only raises the balloon; the form stays open, so the same
            // script can go on to tick rows and press OK again.
            Press(f, "btnOK");
            emptyBalloon = LastBalloonText(f);
            // The four leading spaces are the indentation of a sub-category and belong to the
            // entry's text.
            Tick(f.lstcategory, QStringLiteral("    房租"));
            Tick(f.lstcategory, QStringLiteral("    物业管理"));
            Press(f, "btnOK");
        });
        // Three rows are written but the answer is 2, because the parent that joins by itself is
        // not counted.
        QCOMPARE(ShowAddBudgetCategoryDlg(budget->ID()), 2);
        QCOMPARE(emptyBalloon, QStringLiteral("请选择要增加的项目"));
        QVERIFY(!listed.contains(QStringLiteral("食品酒水")));
        QVERIFY(listed.contains(QStringLiteral("居家物业")));
        QVERIFY(listed.indexOf(QStringLiteral("工资收入")) < listed.indexOf(QStringLiteral("居家物业")));
        // Ordered by ID, the two ticked categories come first and their parent last. OrderNo is
        // what places the parent ahead of them: 14000000 against 14300000 and 14400000. All three
        // share the parent's name as their group.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT CategoryID,Period,BudgetGroup,OrderNo,substr(AlertBeginDate,1,10) "
                                             "FROM BudgetItem WHERE BudgetID=:B AND CategoryID<>:F ORDER BY ID"),
                      QVariantList{budget->ID(), kFood}),
                 QStringList({QStringLiteral("%1|每月|居家物业|14300000|1949-10-01").arg(kRent),
                              QStringLiteral("%1|每月|居家物业|14400000|1949-10-01").arg(kProperty),
                              QStringLiteral("%1|每月|居家物业|14000000|1949-10-01").arg(kHome)}));

        // Cancelled, nothing is added.
        Scripts cancel;
        cancel.On<TAddBudgetCategoryForm>([&](TAddBudgetCategoryForm &f) {
            Tick(f.lstcategory, QStringLiteral("    早午晚餐"));
            Press(f, "btnCancel");
        });
        QCOMPARE(ShowAddBudgetCategoryDlg(budget->ID()), 0);
        // Four rows are the one saved at the start, the two ticked categories and their parent; a
        // fifth would mean the cancelled tick was stored.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM BudgetItem WHERE BudgetID=:B"),
                       QVariantList{budget->ID()}),
                 4);
    }
};

VT_TEST_CLASS(TestBudgetItemDialog)
VT_TEST_CLASS(TestAddBudgetCategory)
#include "tst_budgetitemdlg.moc"
