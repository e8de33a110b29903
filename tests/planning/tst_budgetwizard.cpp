// The budget wizard driven through its real controls: the automatic budget
// from the book's history with each rounding, the parent row of a
// sub-category, the refusals of the first and the automatic page, the copy
// of a budget, the account selection and its edit.
#include "VtBudgetScreenKit.h"

#include "BudgetListDlgFrm.h"
#include "VtCheckList.h"
#include "VtFixtureBook.h"
#include "VtPlanBudget.h"

#include "VtTBXTabs.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace budgetscreen;

namespace {

// "Amount|Period|Month1|Month12|Quarter1|HalfYear2|YearSum|MonthAvg" of a row.
QString BudgetRow(EntryBook &b, int budgetId, int categoryId)
{
    // The selected columns come back joined by "|" as one string. value(0) turns a missing row
    // into an empty string, so the comparison fails with a readable message and nothing is indexed
    // out of range.
    return Rows(b.book,
                QStringLiteral("SELECT Amount,Period,Month1,Month12,Quarter1,HalfYear2,YearSum,MonthAvg FROM BudgetItem "
                               "WHERE BudgetID=:B AND CategoryID=:C"),
                QVariantList{budgetId, categoryId})
        .value(0);
}

// Presses the one button that both moves on and finishes. A page that refuses its input stays
// current, so callers that expect a refusal read Sheet() after this.
void Next(TBudgetListDlgForm &f)
{
    Press(f, "btnOK");
}

QString Sheet(TBudgetListDlgForm &f)
{
    return f.pclwizard->currentWidget()->objectName();
}

// The first page filled and left.
void NamePage(TBudgetListDlgForm &f, const QString &name, int year = 0)
{
    TypeInto(f, "edtname", name);
    // Year 0 leaves the year field as the dialog filled it, so a test can check the proposed year
    // or keep the year of an edited budget.
    if (year)
        SetSpin(f, "speyear", year);
    Next(f);
}

// A budget of that year stored as the wizard stores a manual one.
TBudgetItem *StoredBudget(EntryBook &b, const QString &name, int year)
{
    // The handler has to be set before VtCreateNewBudget() below, because the dialog opens and
    // closes inside that call. The presses leave the name page, the account page and the page with
    // the choice of way, then finish; a manual budget has no automatic page in between.
    Scripts scripts;
    scripts.On<TBudgetListDlgForm>([&](TBudgetListDlgForm &f) {
        NamePage(f, name, year);
        Next(f);
        Press(f, "rbmanual");
        Next(f);
        Next(f);
    });
    const int id = VtCreateNewBudget();
    return static_cast<TBudgetItem *>(Budgets(b.G())->FindItemID(id));
}

} // namespace

// Each test sets a handler for the dialog first and then makes the call that opens it. The handler
// runs during that call, so what it sees of the form is copied into locals of the test and
// compared after the call has returned, when the form may no longer be used.
class TestBudgetWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterScreens(); }

    // 365 days of history make 11.9918 months: 12,000 of rent is 1,000.68 a
    // month before rounding. The parent 居家物业 holds its own line and its
    // child's; a line before the range does not count, one on its last day
    // does.
    void automaticBudgetFromHistory_data()
    {
        // Only the monthly amount is rounded, to the nearest step; quarter, half-year and year are
        // multiples of the rounded month. Rent in 元: 12,000 / 11.9918 = 1,000.68, rounded to
        // 1,001, then 3,003, 6,006 and 12,012. The parent has 12,600 / 11.9918 = 1,050.72, which
        // becomes 1,051, 1,050 or 1,100 by rounding to 元, 十元 or 百元. Expenses are stored negative.
        QTest::addColumn<QString>("rounding");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("home");
        QTest::newRow("元") << "rbunit" << "-1001|每月|-1001|-1001|-3003|-6006|-12012|-1001"
                           << "-1051|每月|-1051|-1051|-3153|-6306|-12612|-1051";
        QTest::newRow("十元") << "rbten" << "-1000|每月|-1000|-1000|-3000|-6000|-12000|-1000"
                             << "-1050|每月|-1050|-1050|-3150|-6300|-12600|-1050";
        QTest::newRow("百元") << "rbhundred" << "-1000|每月|-1000|-1000|-3000|-6000|-12000|-1000"
                             << "-1100|每月|-1100|-1100|-3300|-6600|-13200|-1100";
        QTest::newRow("分") << "rbcent" << "-1000.68|每月|-1000.68|-1000.68|-3002.04|-6004.08|-12008.16|-1000.68"
                           << "-1050.72|每月|-1050.72|-1050.72|-3152.16|-6304.32|-12608.64|-1050.72";
    }
    void automaticBudgetFromHistory()
    {
        QFETCH(QString, rounding);
        QFETCH(QString, rent);
        QFETCH(QString, home);
        EntryBook b;
        Answers answers;
        for (int m = 1; m <= 12; ++m)
            Post(b, kRent, "1000", Day(2023, m, 15));
        // One day before the range. If it counted, rent would be 17,000 / 11.9918 = 1,417.64 a
        // month, far from every expected row.
        Post(b, kRent, "5000", Day(2022, 12, 31));
        // On the last day of the range. Without it the parent would have the same amounts as its
        // child and the two expected rows could not differ.
        Post(b, kHome, "600", Day(2024, 1, 1));
        // 365 days over this count is 30.4375 days a month, a twelfth of 365.25. The literal is a
        // float, so QCOMPARE allows for rounding in the last digits.
        QCOMPARE(VtBudgetMonthCount(Day(2023, 1, 1), Day(2024, 1, 1)), 11.9917864f);

        Scripts scripts;
        QStringList sheets;
        scripts.On<TBudgetListDlgForm>([&](TBudgetListDlgForm &f) {
            sheets << Sheet(f);
            NamePage(f, QStringLiteral("2024年预算"));
            sheets << Sheet(f);
            Next(f);
            sheets << Sheet(f);
            // Automatic is the choice the page opens with, so nothing is pressed before going on.
            // Inside a handler a failing QVERIFY records the failure but leaves only the handler,
            // not the test.
            QVERIFY(f.rbauto->isChecked());
            Next(f);
            sheets << Sheet(f);
            TypeInto(f, "detfrom", QStringLiteral("2023-01-01"));
            TypeInto(f, "detto", QStringLiteral("2024-01-01"));
            Press(f, rounding.toLatin1().constData());
            Next(f);
            // The button's text is taken along to show that this is the last page: the next press
            // saves.
            sheets << Sheet(f) + QLatin1Char(':') + f.OkButton()->text();
            Next(f);
        });
        const int id = VtCreateNewBudget();
        QVERIFY(id > 0);
        QCOMPARE(sheets, QStringList({"tstname", "tstacct", "tstway", "tstauto", "tstfinish:完成"}));
        QCOMPARE(BudgetRow(b, id, kRent), rent);
        QCOMPARE(BudgetRow(b, id, kHome), home);
        // Only the category with postings and its parent get rows; a manual budget has one for
        // every category instead.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM BudgetItem WHERE BudgetID=:B"), QVariantList{id}), 2);
        // No year was typed, so 2024 is the one the wizard proposed, and the budget runs over that
        // whole calendar year, not over the searched range. AcctWay is 0 as no accounts were
        // singled out; a budget on chosen accounts stores 1.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT BudgetName,BudgetYear,substr(FromDate,1,10),substr(EndDate,1,10),"
                                             "AcctWay FROM BudgetList WHERE BudgetID=:B"),
                      QVariantList{id}),
                 QStringList{QStringLiteral("2024年预算|2024|2024-01-01|2024-12-31|0")});
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT substr(AlertBeginDate,1,10),BudgetGroup,OrderNo FROM BudgetItem "
                                             "WHERE BudgetID=:B AND CategoryID=:C"),
                      QVariantList{id, kRent}),
                 QStringList{QStringLiteral("1949-10-01|居家物业|14300000")});
        // The caller's item took the saved fields.
        QCOMPARE(Budgets(b.G())->Count(), 1);
        QCOMPARE(Budgets(b.G())->GetItem(0)->Name(), QStringLiteral("2024年预算"));
        QCOMPARE(answers.messages, QStringList());
    }

    // From the fixture book's two years: household income and spending
    // only. The opening balances' 余额调增 and the securities trades' cash
    // flows (卖出证券, 买入证券) are no budget; 投资收益 is.
    void aGeneratedBudgetHoldsIncomeAndSpendingOnly()
    {
        // Declared before the fixture, so it is destroyed after it: the book's file must not lose
        // its directory while the book is still open.
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.path() + QStringLiteral("/fixture.vtb"));
        Answers answers;
        Scripts scripts;
        scripts.On<TBudgetListDlgForm>([&](TBudgetListDlgForm &f) {
            NamePage(f, QStringLiteral("自动预算"), 2030);
            Next(f);
            QVERIFY(f.rbauto->isChecked());
            Next(f);
            TypeInto(f, "detfrom", QStringLiteral("2013-01-01"));
            TypeInto(f, "detto", QStringLiteral("2014-12-31"));
            Next(f);
            Next(f);
        });
        const int id = VtCreateNewBudget();
        QVERIFY(id > 0);
        TGlobalObject *g = fixture.Global();
        // The condition is appended after the last AND, so it has to be a single term; an OR
        // without brackets would also count rows of other budgets.
        auto count = [&](const QString &condition) {
            return NullToInt(g->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM BudgetItem B,InexCategory C WHERE "
                                                           "B.BudgetID=:B AND B.CategoryID=C.CategoryID AND ")
                                                + condition,
                                            QVariantList{id}));
        };
        // Keeps the next check from passing on an empty budget, where no row could have a wrong
        // attribute.
        QVERIFY(count(QStringLiteral("C.InexAttr=1")) > 0);
        QCOMPARE(count(QStringLiteral("C.InexAttr<>1")), 0);
        for (const char *name : {"余额调增", "卖出证券", "买入证券"})
            QCOMPARE(count(QStringLiteral("C.CategoryName='%1'").arg(QString::fromUtf8(name))), 0);
        // Exactly one: the category's postings over two years are gathered into a single row.
        QCOMPARE(count(QStringLiteral("C.CategoryName='投资收益'")), 1);
        QCOMPARE(answers.messages, QStringList());
    }

    // A range of no days gives no month count: the automatic page says so and
    // stays; so does a range that ends before it starts.
    void anEmptySearchRangeStaysOnItsPage_data()
    {
        // Counted from 2023-06-01 these are 0 and minus 31 days, neither of which can serve as the
        // divisor of a monthly average.
        QTest::addColumn<QString>("to");
        QTest::newRow("same day") << "2023-06-01";
        QTest::newRow("ends before") << "2023-05-01";
    }
    void anEmptySearchRangeStaysOnItsPage()
    {
        QFETCH(QString, to);
        EntryBook b;
        Answers answers;
        Scripts scripts;
        QString balloon, sheet;
        scripts.On<TBudgetListDlgForm>([&](TBudgetListDlgForm &f) {
            NamePage(f, QStringLiteral("预算"));
            Next(f);
            Next(f);
            TypeInto(f, "detfrom", QStringLiteral("2023-06-01"));
            TypeInto(f, "detto", to);
            Next(f);
            // Balloon and page are read while the form is still open; the cancel after them ends
            // the dialog.
            balloon = LastBalloonText(f);
            sheet = Sheet(f);
            Press(f, "btnCancel");
        });
        // This call runs the handler, so balloon and sheet are filled only from here on. A
        // cancelled wizard returns -1 in place of a budget's ID.
        QCOMPARE(VtCreateNewBudget(), -1);
        QCOMPARE(balloon, QStringLiteral("请正确设置搜索日期！"));
        QCOMPARE(sheet, QStringLiteral("tstauto"));
        // The cancelled budget must be gone from both places, the table and the list in memory.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM BudgetList")), 0);
        QCOMPARE(Budgets(b.G())->Count(), 0);
    }

    // A manual budget has a row for every category, each "每月" without
    // amounts. A second budget for its year is refused on the first page;
    // an edit of the budget's own properties is not.
    void oneBudgetPerYearButEditsPass()
    {
        EntryBook b;
        Answers answers;
        TBudgetItem *first = StoredBudget(b, QStringLiteral("家庭预算"), 2024);
        QVERIFY(first);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM BudgetItem WHERE BudgetID=:B"), QVariantList{first->ID()}),
                 b.G()->InexCategoryList()->Count());
        QCOMPARE(BudgetRow(b, first->ID(), kRent), QStringLiteral("0|每月|0|0|0|0|0|0"));

        Scripts scripts;
        QString balloon, marked, sheet, nameBalloon;
        scripts.On<TBudgetListDlgForm>([&](TBudgetListDlgForm &f) {
            // The name is still empty here, so the page refuses it before the year comes into
            // question. That balloon is read before the second try, which has a name and fails on
            // the year.
            Next(f);
            nameBalloon = LastBalloonText(f);
            NamePage(f, QStringLiteral("又一个"), 2024);
            balloon = LastBalloonText(f);
            // Without a marked field this gives an empty name, so a missing mark shows up as a
            // failed comparison and not as a crash.
            marked = f.ErrorField() ? f.ErrorField()->objectName() : QString();
            sheet = Sheet(f);
            Press(f, "btnCancel");
        });
        QCOMPARE(VtCreateNewBudget(), -1);
        QCOMPARE(nameBalloon, QStringLiteral("请填写名称！"));
        QCOMPARE(balloon, QStringLiteral("该年度已经有预算了！"));
        QCOMPARE(marked, QStringLiteral("speyear"));
        QCOMPARE(sheet, QStringLiteral("tstname"));
        QCOMPARE(Budgets(b.G())->Count(), 1);

        QString title, finishText;
        Scripts edit;
        edit.On<TBudgetListDlgForm>([&](TBudgetListDlgForm &f) {
            title = f.windowTitle();
            QCOMPARE(f.edtname->text(), QStringLiteral("家庭预算"));
            // Typed before NamePage, which already presses on to the next page.
            TypeInto(f, "edtcomment", QStringLiteral("省着花"));
            NamePage(f, QStringLiteral("家庭预算二〇二四"));
            // An edit is shorter than a new budget: after the name page the button already reads
            // 完成, and one more press saves. The year stays 2024, so the search for another budget
            // of that year must leave out the budget being edited.
            finishText = f.OkButton()->text();
            Next(f);
        });
        QCOMPARE(ShowBudgetListDlg(asUpdate, *first), int(mrOk));
        QCOMPARE(title, QStringLiteral("修改预算"));
        QCOMPARE(finishText, QStringLiteral("完成"));
        QCOMPARE(first->Name(), QStringLiteral("家庭预算二〇二四"));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT BudgetName,Comment FROM BudgetList")),
                 QStringList{QStringLiteral("家庭预算二〇二四|省着花")});
    }

    // A copy keeps every row's period, amounts, colour, group and order;
    // without a picked budget the picker opens and the wizard stays.
    void aCopyKeepsTheRows()
    {
        EntryBook b;
        Answers answers;
        TBudgetItem *source = StoredBudget(b, QStringLiteral("家庭预算"), 2024);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("rows"), [&] {
            // Quarters are spread evenly over their months: -300 gives -100 for each of months 1
            // to 3, and -30 gives -10 for months 10 to 12. The two changed rows differ from the
            // untouched ones in period, amounts, colour and group, so a copy that dropped one of
            // these would show.
            TBudgetAmounts q;
            q.Quarters = {Amount("-300"), Amount("-600"), Amount("0"), Amount("-30")};
            source->SaveCustom(kRent, Amount("-5"), QStringLiteral("分季度"), q, true);
            source->SavePeriod(kMeals, Amount("-50"), QStringLiteral("每周"), false);
            source->SetCategoryColor(kRent, 3);
            source->SetCategoryGroup(kMeals, QStringLiteral("吃饭"));
        });
        Scripts scripts;
        QString stayed;
        bool dropped = false;
        scripts.On<TBudgetListDlgForm>([&](TBudgetListDlgForm &f) {
            NamePage(f, QStringLiteral("明年预算"), 2025);
            Next(f);
            Press(f, "rbcopy");
            // No budget is picked yet, so this press is the refused one: the page stays and the
            // list drops down. It is closed again before typing.
            Next(f);
            stayed = Sheet(f);
            dropped = f.vclbudget->DropDowned();
            f.vclbudget->CloseUp();
            // The pinyin initials of 家庭预算 are enough to find the budget in the list; Tab then
            // leaves the field.
            TypeInto(f, "vclbudget", QStringLiteral("JTYS"));
            QTest::keyClick(f.vclbudget, Qt::Key_Tab);
            Next(f);
            Next(f);
        });
        const int id = VtCreateNewBudget();
        QVERIFY(id > 0);
        QCOMPARE(stayed, QStringLiteral("tstway"));
        QVERIFY(dropped);
        const QString columns = QStringLiteral("CategoryID,Amount,Period,Month1,Month2,Month3,Month4,Month5,Month6,Month7,"
                                               "Month8,Month9,Month10,Month11,Month12,Quarter1,Quarter2,Quarter3,Quarter4,"
                                               "HalfYear1,HalfYear2,YearSum,MonthAvg,AlertBeginDate,ColorFlag,BudgetGroup,"
                                               "OrderNo");
        // ID and BudgetID are left out of the columns since they differ between the two budgets.
        // Sorting by ID compares the rows in the order they were written, so the copy must keep
        // that order too.
        const QString sql = QStringLiteral("SELECT ") + columns
                            + QStringLiteral(" FROM BudgetItem WHERE BudgetID=:B ORDER BY ID");
        const QStringList copied = Rows(b.book, sql, QVariantList{id});
        QCOMPARE(copied, Rows(b.book, sql, QVariantList{source->ID()}));
        // Rules out two empty lists being equal, and shows that more than the two edited rows were
        // copied.
        QVERIFY(copied.size() > 2);
        // Month 1 is -300 / 3, month 12 is -30 / 3, the second half-year is 0 - 30, the year -300
        // - 600 - 30 = -930 and the average -930 / 12 = -77.5. The amount of -5 stands on its own
        // and enters none of these sums.
        QCOMPARE(BudgetRow(b, id, kRent), QStringLiteral("-5|分季度|-100|-10|-300|-30|-930|-77.5"));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT BudgetYear,BudgetName FROM BudgetList WHERE BudgetID=:B"),
                      QVariantList{id}),
                 QStringList{QStringLiteral("2025|明年预算")});
    }

    // "部分账户" stores the ticked accounts; the edit opens with them ticked.
    void chosenAccountsAreStoredAndRestored()
    {
        EntryBook b;
        Answers answers;
        Scripts scripts;
        QStringList names;
        // Starts as true, so the check for a hidden list fails if the handler never ran.
        bool listShown = true;
        scripts.On<TBudgetListDlgForm>([&](TBudgetListDlgForm &f) {
            NamePage(f, QStringLiteral("现金预算"));
            listShown = f.lstacct->isVisible();
            f.chkpartacct->setFocus();
            QTest::keyClick(f.chkpartacct, Qt::Key_Space);
            QVERIFY(f.lstacct->isVisible());
            // Notes each account with "+" when ticked and "-" when not, before anything is
            // changed.
            for (int i = 0; i < f.lstacct->count(); ++i)
                names << f.lstacct->Items(i) + (f.lstacct->Checked(i) ? QStringLiteral("+") : QStringLiteral("-"));
            // Untick all but 现金 by keyboard.
            f.lstacct->setFocus();
            for (int i = 0; i < f.lstacct->count(); ++i) {
                if (f.lstacct->Items(i) == QStringLiteral("现金"))
                    continue;
                f.lstacct->setCurrentRow(i);
                // Space flips the current row. It unticks here only because the accounts start
                // ticked; one that started unticked would become ticked and turn up in the stored
                // rows below.
                QTest::keyClick(f.lstacct, Qt::Key_Space);
            }
            Next(f);
            Press(f, "rbmanual");
            Next(f);
            Next(f);
        });
        const int id = VtCreateNewBudget();
        QVERIFY(id > 0);
        QVERIFY(!listShown);
        QVERIFY(names.contains(QStringLiteral("现金+")));
        QVERIFY(names.contains(QStringLiteral("工资卡+")));
        // The only account left ticked is the only one stored.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT AcctID FROM BudgetAcct WHERE BudgetID=:B"), QVariantList{id}),
                 QStringList{QString::number(b.cash->ID())});
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT AcctWay FROM BudgetList WHERE BudgetID=:B"), QVariantList{id}),
                 QStringList{QStringLiteral("1")});

        QStringList ticked;
        bool partial = false;
        Scripts edit;
        edit.On<TBudgetListDlgForm>([&](TBudgetListDlgForm &f) {
            // Read as soon as the form opens, without leaving the name page: the ticks are already
            // restored by then.
            partial = f.chkpartacct->isChecked();
            for (int i = 0; i < f.lstacct->count(); ++i)
                if (f.lstacct->Checked(i))
                    ticked << f.lstacct->Items(i);
            Press(f, "btnCancel");
        });
        auto *budget = static_cast<TBudgetItem *>(Budgets(b.G())->FindItemID(id));
        // Cancelling an edit gives mrNo, where cancelling a new budget gives -1.
        QCOMPARE(ShowBudgetListDlg(asUpdate, *budget), int(mrNo));
        QVERIFY(partial);
        QCOMPARE(ticked, QStringList{QStringLiteral("现金")});
    }
};

VT_TEST_CLASS(TestBudgetWizard)
#include "tst_budgetwizard.moc"
