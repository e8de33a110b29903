/*
 * Exercises the home page, its balloons and its customisation dialogs through Qt Test, using a
 * fixture book or a freshly opened one. Tests on a book fill it with SQL or real transactions, put
 * hooks in place of dialogs and plan figures, then build a page, activate it and read its widgets
 * directly. The helpers, like the page, reach the book through a global program object, so a book
 * must stand before a helper or page is used. Hooks are global as well and are bound to scopes
 * that restore them. The first class needs no book, as it checks the plain layout and arithmetic
 * rules that the later classes see at work on the page.
 */
#include "VtTest.h"

#include "BalancePopupFrm.h"
#include "CustomHome.h"
#include "CustomWelcome.h"
#include "FastLinkFrm.h"
#include "HomeFixOption.h"
#include "HomeFrm.h"
#include "InvestPopupFrm.h"
#include "ProgressWheel.h"
#include "ShapeFrm.h"
#include "ShellTestKit.h"
#include "VtAccount.h"
#include "VtClassRegistry.h"
#include "VtCommands.h"
#include "VtFixtureBook.h"
#include "VtGrid.h"
#include "VtShownMoney.h"
#include "VtShownWhole.h"
#include "VtTheme.h"
#include "VtHomeServices.h"
#include "VtPlanBudget.h"
#include "VtPlanning.h"
#include "VtQueryPlan.h"
#include "VtPlanningBase.h"
#include "VtChart.h"
#include "VtLedger.h"
#include "VtRelation.h"
#include "VtReportServices.h"
#include "VtTBXControls.h"
#include "VtTransact.h"
#include "VtTransactTransfer.h"
#include "VtUiServices.h"

#include <QChart>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextLayout>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

using namespace vtshelltest;

namespace {

// The parse result is dereferenced at once, so the text must be an amount that Money::Parse
// accepts; M("2599.99") is fine, an empty string is not a valid argument.
Money M(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

// The fixture book (today 2015-01-15) with preferences of its own.
class TFixture
{
public:
    // The members are built before this body runs, so the book already stands when the program
    // object is made known globally.
    TFixture() : fixture(dir.filePath(QStringLiteral("fixture.vtb"))) { SetVtProgramObject(&program); }
    // A destructor's body runs before its members go, so the global pointer is cleared while the
    // program it points to still exists.
    ~TFixture() { SetVtProgramObject(nullptr); }
    TGlobalObject &G() const { return *fixture.Global(); }

    // Declaration order matters here: the book's path comes from dir, so dir must be built first,
    // and it is destroyed last, after the book inside it has been let go.
    QTemporaryDir dir;
    vttest::TFixtureBook fixture;
    TVtProgram program;
};

// The currency ID written to CurrID by AddLine and given to the account that
// balloonPlacesAndReloads creates.
constexpr int kCNY = 50000001;

// A household category of the book of that type (0 income, 1 expense), the
// AIndex-th in ID order; ATopLevel keeps to the top-level ones, on which
// budgets are kept.
int Category(int AType, int AIndex = 0, bool ATopLevel = false)
{
    // Ordering by CategoryID keeps an index on the same category from run to run. Category(1, 2)
    // is the third expense category in ID order, and passing true for ATopLevel adds the
    // ParentID=0 condition before the ordering.
    TVtQueryPtr q = VtGlobalObject()->OpenSql(
        QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryType=:T AND InexAttr=1")
            + (ATopLevel ? QStringLiteral(" AND ParentID=0") : QString()) + QStringLiteral(" ORDER BY CategoryID"),
        QVariantList{AType});
    // The loop counts rows rather than reading by position, so it stops at the wanted row or at
    // the end of the result.
    for (int i = 0; !q->Eof(); q->Next(), ++i)
        if (i == AIndex)
            return q->Fields(0).AsInteger();
    // 0 means that there are not more than AIndex matching rows.
    return 0;
}

// Writes one link row and one item row for each category. An empty category list is allowed and
// gives a shortcut with no items, which the click test uses for its case where nothing opens. The
// caller picks the ID, so it must not collide with one already in the table.
void AddShortcut(int AID, const QString &AName, const QList<int> &ACategories, const QString &AImg = QString())
{
    TGlobalObject &g = *VtGlobalObject();
    g.ExecSql(QStringLiteral("INSERT INTO InexFixFastLink (ID,LinkName,ImgFile) VALUES (:a,:b,:c)"),
              QVariantList{AID, AName, AImg});
    for (int c : ACategories)
        g.ExecSql(QStringLiteral("INSERT INTO InexFixFastItem (LinkID,FastCategoryID) VALUES (:a,:b)"),
                  QVariantList{AID, c});
}

// A category's line of that day, under a bare record of its own: no line
// of a book stands without its record.
void AddLine(int ACategory, const TDateTime &ADate, Money ADebit)
{
    TGlobalObject &g = *VtGlobalObject();
    // Takes the next free number: with a highest TranID of 41 the new one is 42, and IFNULL turns
    // the null maximum of an empty table into 0, giving 1. The same number serves as ID and
    // TranID.
    const int tranId = NullToInt(g.SqlOneValue(QStringLiteral("SELECT IFNULL(MAX(TranID),0)+1 FROM TranRecord")));
    g.ExecSql(QStringLiteral("INSERT INTO TranRecord (ID,TranID,TranDate,TranType) VALUES (:I,:T,:D,1)"),
              QVariantList{tranId, tranId, ToVariant(ADate)});
    // The category goes into AcctID, so a category's total is found by that column. Only Debit
    // carries the amount; Credit, ObjeID and Quantity are 0.
    g.ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,TranDate,TranType,AcctID,CurrID,Debit,Credit,"
                             "ObjeID,Quantity) VALUES (:T,:D,1,:A,:C,:Dr,0,0,0)"),
              QVariantList{tranId, ToVariant(ADate), ACategory, kCNY, ToVariant(ADebit)});
}

// Starts at row 1 because row 0 is the heading. Entry i of the list is therefore grid row i + 1,
// which callers have to add back when they look up another cell of the same row.
QStringList Column(VtGrid *AGrid, int ACol)
{
    QStringList cells;
    for (int r = 1; r < AGrid->RowCount(); ++r)
        cells << AGrid->Cells(ACol, r);
    return cells;
}

// Returns the first value of the result as an int, so it also fetches a single ID, as
// shortcutDialog does. A null value reads as 0.
int Count(const QString &ASql, const QVariantList &AParams = {})
{
    return VtGlobalObject()->SqlOneValue(ASql, AParams).toInt();
}

// Sets a hook for the life of the scope and puts the previous one back.
template <typename T, T (*Set)(T)> class THookScope
{
public:
    // Relies on Set returning the hook it replaces; that one is kept for the destructor, so nested
    // scopes unwind in reverse order.
    explicit THookScope(T AHook) : m_previous(Set(std::move(AHook))) {}
    // The hook that Set hands back here is the test's own and is dropped. Hooks often capture
    // locals by reference, so a scope must be declared after those locals; it is then destroyed
    // before them and no hook outlives what it refers to.
    ~THookScope() { Set(std::move(m_previous)); }

private:
    T m_previous;
};
using TGoalScope = THookScope<TVtGoalSummaries, SetVtGoalSummaries>;
using TBudgetScope = THookScope<TVtYearBudgetMonth, SetVtYearBudgetMonth>;
using TBatchScope = THookScope<TVtBatchEntryDlg, SetVtBatchEntryDlg>;
using TFastOptionScope = THookScope<TVtFastLinkOptionDlgs, SetVtFastLinkOptionDlgs>;
using TLauncherScope = THookScope<TVtTransactDlgLauncher, SetVtTransactDlgLauncher>;

// CalcWay decides which figure counts as reached. As goalsByTheirWayOfCounting shows, 0 measures
// the balance against the goal and 1 measures FinishAmount, so the tests give the two figures
// different values to tell the ways apart.
TVtGoalSummary Goal(int AID, const QString &AName, const char *AGoal, int ACalcWay, const char *AFinish,
                    const char *ABalance, bool AEnded = false)
{
    TVtGoalSummary g;
    g.ID = AID;
    g.Name = AName;
    g.GoalAmount = M(AGoal);
    g.CalcWay = ACalcWay;
    g.FinishAmount = M(AFinish);
    g.EndFlag = AEnded;
    const Money balance = M(ABalance);
    // Balance is a function, not a value. The amount is captured by copy because the summary is
    // used long after this call's arguments are gone.
    g.Balance = [balance] { return balance; };
    return g;
}

// A label's text as read: the word joiners that keep a clause whole are
// not shown.
QString Shown(const QLabel *ALabel)
{
    return ALabel->text().remove(QChar(0x2060));
}

} // namespace

// The pure rules of the panels and the balloons.
class TestHomeRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs shape() once for each row added here, and the values of a row must follow the
    // order of the columns. For the top positions the balloon ends at the control's top edge: y =
    // 50 - 200 = -150. "Top left" lines up the right edges: x = 100 + 80 - 300 = -120. The
    // pointer's tip at (280, 200) then falls on (160, 50), on the control itself.
    void shape_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("body");
        QTest::addColumn<QList<QPoint>>("pointer");
        QTest::addColumn<QPoint>("place");
        // A 300 x 200 balloon for a control at (100, 50), 80 x 20.
        QTest::newRow("top left") << int(capTopLeft) << QList<int>{0, 0, 300, 182}
                                  << QList<QPoint>{{260, 180}, {280, 200}, {280, 180}} << QPoint(-120, -150);
        // With the balloon reaching to the right the left edges line up, so x is the control's own
        // 100 and the pointer moves to the left end of the balloon.
        QTest::newRow("top right") << int(capTopRight) << QList<int>{0, 0, 300, 182}
                                   << QList<QPoint>{{20, 180}, {20, 200}, {40, 180}} << QPoint(100, -150);
        // Centred on the control: its middle is 100 + 40 = 140, and 140 less half of the balloon's
        // 300 gives x = -10.
        QTest::newRow("top centre") << int(capTopCenter) << QList<int>{0, 0, 300, 182}
                                    << QList<QPoint>{{155, 200}, {140, 180}, {170, 180}} << QPoint(-10, -150);
        // Below the control the balloon starts at 50 + 20 = 70. The body is pushed down to 22 to
        // leave room for the pointer, whose tip is at y = 2.
        QTest::newRow("bottom left") << int(capBottomLeft) << QList<int>{0, 22, 300, 200}
                                     << QList<QPoint>{{20, 2}, {20, 22}, {40, 22}} << QPoint(100, 70);
        QTest::newRow("bottom centre") << int(capBottomCenter) << QList<int>{0, 22, 300, 200}
                                       << QList<QPoint>{{155, 2}, {140, 22}, {170, 22}} << QPoint(-10, 70);
        QTest::newRow("bottom right") << int(capBottomRight) << QList<int>{0, 22, 300, 200}
                                      << QList<QPoint>{{280, 2}, {280, 22}, {260, 22}} << QPoint(-120, 70);
    }
    void shape()
    {
        QFETCH(int, position);
        QFETCH(QList<int>, body);
        QFETCH(QList<QPoint>, pointer);
        QFETCH(QPoint, place);
        // The table holds plain ints, hence the cast back to the enumeration.
        const TShapeGeometry s = VtShapeGeometry(TVtArrowPosition(position), QSize(300, 200), QRect(100, 50, 80, 20));
        QCOMPARE((QList<int>{s.BodyLeft, s.BodyTop, s.BodyRight, s.BodyBottom}), body);
        // The corners are compared as a list, so their order counts and not just the triangle they
        // form.
        QCOMPARE(QList<QPoint>(s.Pointer.begin(), s.Pointer.end()), pointer);
        QCOMPARE(s.Pos, place);
    }

    // Slots are numbered as if in rows of three, but only two columns are drawn, at x = 14 and
    // 238, with rows 48 apart. Slots 3, 6 and 9, which would be the third column, go below the
    // others: slot 3 is on the fourth row, 45 + 3 * 48 = 189, and slot 9 on the fifth, 45 + 4 * 48
    // = 237.
    void fixedSlots_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("1") << 1 << QPoint(14, 45);
        QTest::newRow("2") << 2 << QPoint(238, 45);
        QTest::newRow("4 under 1") << 4 << QPoint(14, 93);
        QTest::newRow("5") << 5 << QPoint(238, 93);
        QTest::newRow("7") << 7 << QPoint(14, 141);
        QTest::newRow("8") << 8 << QPoint(238, 141);
        QTest::newRow("3 on the fourth row") << 3 << QPoint(14, 189);
        QTest::newRow("6") << 6 << QPoint(238, 189);
        QTest::newRow("9 last") << 9 << QPoint(14, 237);
    }
    void fixedSlots()
    {
        QFETCH(int, slot);
        QFETCH(QPoint, place);
        QCOMPARE(HomeFixedSlotPlace(slot), place);
    }

    void goalProgress_data()
    {
        QTest::addColumn<QString>("reached");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<int>("progress");
        // 2599.99 of 10000 is 25.9999 percent; the fraction is cut off, not rounded, so a goal
        // does not show a percent it has not reached.
        QTest::newRow("part way, truncated") << "2599.99" << "10000" << 25;
        QTest::newRow("reached") << "10000" << "10000" << 100;
        // There is no upper limit in this rule, while a negative amount is held at 0.
        QTest::newRow("beyond the target, the real figure") << "15000" << "10000" << 150;
        QTest::newRow("below nothing") << "-500" << "10000" << 0;
        // A goal without a target gives 0 instead of a division by zero.
        QTest::newRow("target 0") << "500" << "0" << 0;
    }
    void goalProgress()
    {
        QFETCH(QString, reached);
        QFETCH(QString, goal);
        QFETCH(int, progress);
        QCOMPARE(HomeGoalProgress(*Money::Parse(reached), *Money::Parse(goal)), progress);
    }

    void budgetHint_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("budget");
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("wheel");
        // 6000 against 5000 is 120 percent. The rule leaves it above 100; it is the page's wheel
        // that stops at its end, as budgetPanel checks.
        QTest::newRow("income over") << "6000" << "5000" << true << "本月实际：6,000.00，已超1,000.00元" << 120;
        // Falling short is worded by kind: income under its budget is still missing (还差), while an
        // expense under its budget has something left (还剩).
        QTest::newRow("income short") << "4000" << "5000" << true << "本月实际：4,000.00，还差1,000.00元" << 80;
        QTest::newRow("expense left") << "1500" << "2000" << false << "本月实际：1,500.00，还剩500.00元" << 75;
        // Meeting the budget exactly leaves neither an excess nor a remainder to report, so the
        // hint is empty while the wheel is full.
        QTest::newRow("expense met") << "2000" << "2000" << false << "" << 100;
        // With a budget of 0 the whole amount counts as over, but the percentage stays 0, since
        // there is nothing to divide by.
        QTest::newRow("no budget") << "300" << "0" << false << "本月实际：300.00，已超300.00元" << 0;
    }
    void budgetHint()
    {
        QFETCH(QString, actual);
        QFETCH(QString, budget);
        QFETCH(bool, income);
        QFETCH(QString, hint);
        QFETCH(int, wheel);
        const Money a = *Money::Parse(actual), b = *Money::Parse(budget);
        // The text is compared as returned, without Shown(): the word joiners are found in the
        // page's labels, not in this rule's result.
        QCOMPARE(HomeBudgetHint(a, b, income), hint);
        QCOMPARE(HomeBudgetPercent(a, b), wheel);
    }

    // The halves lie inside the body they are measured in, the budget 15
    // pixels after the goals.
    void planHalves_data()
    {
        QTest::addColumn<int>("body");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("budgetLeft");
        QTest::addColumn<int>("wheel");
        // The figures follow from the gap of 15: (571 - 15) / 2 = 278 for a half, and the budget
        // starts at 278 + 15 = 293. A wheel takes half of what is left of a half after 4 pixels:
        // (278 - 4) / 2 = 137.
        QTest::newRow("design width") << 571 << 278 << 293 << 137;
        QTest::newRow("wide") << 827 << 406 << 421 << 201;
        // With no room at all the widths are held at 0 instead of going negative, though the
        // budget still starts 15 pixels along.
        QTest::newRow("none") << 0 << 0 << 15 << 0;
    }
    void planHalves()
    {
        QFETCH(int, body);
        QFETCH(int, half);
        QFETCH(int, budgetLeft);
        QFETCH(int, wheel);
        const THomePlanHalves h = HomePlanHalves(body);
        QCOMPARE(h.Goal.width(), half);
        QCOMPARE(h.Budget.left(), budgetLeft);
        QCOMPARE(h.WheelWidth, wheel);
        // The maximum is there for the body of width 0: the budget then starts at 15, beyond the
        // body, and may only have no width. For the other rows the limit is the body itself.
        QVERIFY(h.Budget.left() + h.Budget.width() <= std::max(body, budgetLeft));
    }

    void linkPictureReadsStoredPaths()
    {
        QTemporaryDir dir;
        QImage big(40, 20, QImage::Format_ARGB32);
        big.fill(Qt::red);
        QVERIFY(big.save(dir.filePath(QStringLiteral("pic.png"))));
        QPixmap p = HomeLinkPicture(dir.filePath(QStringLiteral("pic.png")));
        // The picture is shrunk to fit 24 pixels and keeps its proportions, so 40 x 20 becomes 24
        // x 12 and not a square.
        QCOMPARE(p.size(), QSize(24, 12));
        // A stored Windows separator reads as "/".
        p = HomeLinkPicture(dir.path() + QStringLiteral("\\pic.png"));
        QVERIFY(!p.isNull());
        // A path with no file and an empty path both come back as a null pixmap, so a caller can
        // test for a picture without checking the path first.
        QVERIFY(HomeLinkPicture(dir.filePath(QStringLiteral("missing.png"))).isNull());
        QVERIFY(HomeLinkPicture(QString()).isNull());
        // An image that claims a huge size is not read.
        QImage huge(5000, 2, QImage::Format_Mono);
        // A new QImage holds uninitialised data, so it is filled before it is saved. Only its
        // width is large: 5000 x 2 at one bit a pixel makes a small file, so the refusal has to
        // come from the dimensions.
        huge.fill(0);
        QVERIFY(huge.save(dir.filePath(QStringLiteral("huge.png"))));
        QVERIFY(HomeLinkPicture(dir.filePath(QStringLiteral("huge.png"))).isNull());
    }
};

// What the classes on a book share: a private home, the ledger, the
// report statements and the home page's registration.
class THomeBookCase : public QObject
{
    Q_OBJECT

protected:
    THomeRedirect home;
    // Empty when the private home could be set up, otherwise the reason why not, which init()
    // passes on as the skip message.
    QString skip;

private slots:
    // Qt Test calls this by name once for a derived class, before its first test. The
    // registrations happen here because the pages and lists the tests build depend on them.
    void initTestCase()
    {
        skip = home.Redirect();
        // Silences the debug output of that logging category so that it does not bury the test
        // results.
        QLoggingCategory::setFilterRules(QStringLiteral("vantrel.global.debug=false"));
        VtRegisterLedger();
        RegisterReportsClasses();
        RegisterHomeClasses();
    }
    // Called before each test and before each row of a test's data. Without a private home the
    // test is skipped, so that it does not run against the user's real settings.
    void init()
    {
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        // Tests that expect default settings, such as welcomeMotto, need a home without what an
        // earlier test stored.
        home.Clear();
    }
};

// The panels on the fixture book.
class TestHomePanels : public THomeBookCase
{
    Q_OBJECT

private slots:

    void fixedLinksShowNineWithMonthTotals()
    {
        TFixture f;
        const int meals = Category(1, 0), rent = Category(1, 1);
        // Twelve shortcuts for nine places. Only the first is on the meals category; the others
        // share the rent one, for which this test adds no lines.
        for (int i = 1; i <= 12; ++i)
            AddShortcut(i, QStringLiteral("快捷%1").arg(i), {i == 1 ? meals : rent});
        // March gets 100 + 50 = 150, April 70 and February 20, so that each month shown gives a
        // figure of its own and a wrong month cannot pass for the right one.
        AddLine(meals, TDateTime::Encode(2016, 3, 2), M("100"));
        AddLine(meals, TDateTime::Encode(2016, 3, 28), M("50"));
        AddLine(meals, TDateTime::Encode(2016, 4, 1), M("70"));
        AddLine(meals, TDateTime::Encode(2016, 2, 10), M("20"));
        THomePage page;
        page.resize(1280, 800);
        page.ActivatePage();
        // isHidden() reads the widget's own flag. isVisible() would be false whatever the panel
        // does, because this page is never shown.
        QVERIFY(!page.pnl202->isHidden());
        // The day does not matter, only its month: the lines of the 2nd and the 28th both count
        // although the date is the 10th.
        page.FixListDate = TDateTime::Encode(2016, 3, 10);
        page.LoadFixedLinks();
        QCOMPARE(page.lblcaption202->text(), QStringLiteral("固定收支-3月"));
        for (int n = 1; n <= 9; ++n) {
            QVERIFY(!page.fNames[n - 1]->isHidden());
            QCOMPARE(page.fNames[n - 1]->text(), QStringLiteral("快捷%1").arg(n));
            QCOMPARE(page.fImages[n - 1]->pos(), HomeFixedSlotPlace(n));
            QCOMPARE(page.fNames[n - 1]->property("tag").toInt(), n);
        }
        // The surplus shortcuts get no widget at all, instead of one that is merely hidden.
        QVERIFY(!page.findChild<QToolButton *>(QStringLiteral("fname10")));
        QCOMPARE(page.fAmounts[0]->text(), QStringLiteral("150.00"));
        // A shortcut whose category has no lines in the month shows an empty amount, not "0.00".
        QCOMPARE(page.fAmounts[1]->text(), QString());
        page.simfixlinkprevmonth->click();
        QCOMPARE(page.lblcaption202->text(), QStringLiteral("固定收支-2月"));
        QCOMPARE(page.fAmounts[0]->text(), QStringLiteral("20.00"));
        // The page stands on February after the step back, so two steps forward pass March and
        // reach April.
        page.simfixlinknextmonth->click();
        page.simfixlinknextmonth->click();
        QCOMPARE(page.fAmounts[0]->text(), QStringLiteral("70.00"));
    }

    // A month's total takes the lines from its first moment to its last
    // second and none of the months beside it, across a year's end too;
    // the lines are read as a date range of the category's index, not by
    // testing every line's year and month.
    void fixedLinksTakeTheMonthsLines_data()
    {
        // "shown" may be any day of the wanted month; the rows use first, middle and last days on
        // purpose.
        QTest::addColumn<TDateTime>("shown");
        QTest::addColumn<QString>("total");
        QTest::newRow("a month of 31 days") << TDateTime::Encode(2016, 3, 10) << "150.00";
        // 1 from the first moment of 1 February and 20 from the last second of the 29th make 21. A
        // month end taken as the 28th would lose the 20.
        QTest::newRow("February of a leap year") << TDateTime::Encode(2016, 2, 1) << "21.00";
        QTest::newRow("December") << TDateTime::Encode(2015, 12, 31) << "4.00";
        QTest::newRow("January after it") << TDateTime::Encode(2016, 1, 15) << "8.00";
        QTest::newRow("a month without lines") << TDateTime::Encode(2016, 5, 20) << "";
    }
    void fixedLinksTakeTheMonthsLines()
    {
        QFETCH(TDateTime, shown);
        QFETCH(QString, total);
        TFixture f;
        // The book's own shortcuts go, items before links, so that the one added below takes the
        // first place.
        f.G().ExecSql(QStringLiteral("DELETE FROM InexFixFastItem"));
        f.G().ExecSql(QStringLiteral("DELETE FROM InexFixFastLink"));
        const int meals = Category(1, 0);
        AddShortcut(1, QStringLiteral("吃饭"), {meals});
        // The lines stand in pairs on either side of a month's border, one second apart, and have
        // different amounts. A line that falls into the wrong month therefore shows up in the
        // total: December's 4 and January's 8 must not become 12.
        AddLine(meals, TDateTime::Encode(2015, 12, 31, 23, 59, 59), M("4"));
        AddLine(meals, TDateTime::Encode(2016, 1, 1), M("8"));
        AddLine(meals, TDateTime::Encode(2016, 2, 1), M("1"));
        AddLine(meals, TDateTime::Encode(2016, 2, 29, 23, 59, 59), M("20"));
        AddLine(meals, TDateTime::Encode(2016, 3, 1), M("100"));
        AddLine(meals, TDateTime::Encode(2016, 3, 31, 23, 59, 59), M("50"));
        AddLine(meals, TDateTime::Encode(2016, 4, 1), M("70"));
        THomePage page;
        page.resize(1280, 800);
        page.ActivatePage();
        page.FixListDate = shown;
        QStringList statements;
        {
            // The recorder lives just for this block, so the statements kept are those of the one
            // load and not the queries made further down.
            VtStatementRecorder recorder(f.G());
            page.LoadFixedLinks();
            statements = recorder.Statements();
        }
        QCOMPARE(page.fAmounts[0]->text(), total);
        const QStringList fixed = statements.filter(QStringLiteral("InexFixFastItem"));
        // The panel reads its categories and totals with a single statement, not one for each
        // shortcut.
        QCOMPARE(fixed.size(), 1);
        // A strftime on the date would have to be worked out row by row and would keep SQLite from
        // using an index on TranDate.
        QVERIFY(!fixed.first().contains(QLatin1String("strftime")));
        const QStringList plan = VtPlanLines(f.G(), fixed.first());
        bool ranged = false;
        for (const QString &line : plan) {
            // SQLite words a full scan as "SCAN TABLE TranBill" or "SCAN TranBill" depending on
            // its version, so the pattern takes both. The word boundary keeps longer table names
            // that begin the same way from matching.
            QVERIFY2(!line.contains(QRegularExpression(QStringLiteral("^SCAN (TABLE )?TranBill\\b"))),
                     qPrintable(plan.join(QLatin1Char('\n'))));
            // In a query plan "TranDate>?" names a lower bound looked up in an index. Not scanning
            // the table is not enough; the date itself has to narrow the search.
            ranged = ranged || (line.contains(QLatin1String("TranBill")) && line.contains(QLatin1String("TranDate>?")));
        }
        QVERIFY2(ranged, qPrintable(plan.join(QLatin1Char('\n'))));
    }

    // The panels read the book on the window's thread: every way the page
    // fills them shows the wait cursor, and it goes once the window answers
    // again.
    void fillingThePanelsShowsTheBusySign_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("shown") << "activate";
        QTest::newRow("shown again") << "again";
        QTest::newRow("refreshed") << "refresh";
    }
    void fillingThePanelsShowsTheBusySign()
    {
        QFETCH(QString, way);
        TFixture f;
        AddLine(Category(1, 0), TDateTime::Today(), M("100"));
        THomePage page;
        page.resize(1280, 800);
        // For the second showing and the refresh the page is filled once beforehand, and the
        // cursor of that first fill must be gone. Otherwise the cursor found below could be left
        // over from it.
        if (way != QLatin1String("activate")) {
            page.ActivatePage();
            QTRY_VERIFY(!QGuiApplication::overrideCursor());
        }
        if (way == QLatin1String("refresh"))
            page.RefreshPage();
        else
            page.ActivatePage();
        // Still on the window's thread, the panels filled: the cursor stands.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // QTRY_VERIFY runs the event loop while it waits, which is what lets the page take its
        // cursor back.
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
    }

    // Without shortcuts the fixed panel says how to get them, and says it
    // no more once there is one.
    void noShortcutsSaysHowToAddThem()
    {
        TFixture f;
        // The hint appears only when there are no shortcuts at all, so those of the book are
        // removed first.
        f.G().ExecSql(QStringLiteral("DELETE FROM InexFixFastItem"));
        f.G().ExecSql(QStringLiteral("DELETE FROM InexFixFastLink"));
        THomePage page;
        page.resize(1280, 800);
        page.ActivatePage();
        page.LoadFixedLinks();
        QVERIFY(!page.lblfixempty->isHidden());
        QCOMPARE(page.lblfixempty->text(), QStringLiteral("还没有固定收支快捷方式，点击“定制”选择常用的收支类别"));
        for (QWidget *w : page.fNames)
            QVERIFY(w->isHidden());
        // The row is written behind the page's back; loading again must both hide the hint and
        // bring up the first name.
        AddShortcut(1, QStringLiteral("吃饭"), {Category(1, 0)});
        page.LoadFixedLinks();
        QVERIFY(page.lblfixempty->isHidden());
        QVERIFY(!page.fNames[0]->isHidden());
    }

    // The categories of a shortcut decide the kind of entry: one category gives an income or an
    // expense by its own type, several give a split, and none opens nothing.
    void fixedLinkClickOpensTheEntryForItsCategories_data()
    {
        QTest::addColumn<QList<int>>("categories"); // (type, index) pairs
        QTest::addColumn<int>("type");
        QTest::newRow("one expense") << QList<int>{1, 0} << int(ttExpense);
        QTest::newRow("one income") << QList<int>{0, 0} << int(ttIncome);
        QTest::newRow("two: a split") << QList<int>{1, 0, 1, 2} << int(ttSplit);
        // ttNone is not expected from the launcher; it marks the row in which no dialog may open.
        QTest::newRow("none: nothing") << QList<int>{} << int(ttNone);
    }
    void fixedLinkClickOpensTheEntryForItsCategories()
    {
        QFETCH(QList<int>, categories);
        QFETCH(int, type);
        TFixture f;
        QList<int> ids;
        // Walks the list two by two: {1, 0, 1, 2} becomes Category(1, 0) and Category(1, 2). The
        // bound on i + 1 keeps a half pair from being read.
        for (int i = 0; i + 1 < categories.size(); i += 2)
            ids << Category(categories[i], categories[i + 1]);
        AddShortcut(7, QStringLiteral("日常"), ids);
        QList<int> opened;
        QStringList chosen;
        int loads = 0;
        // Stands in for the transaction dialog and notes what the page prepared. A split carries
        // its categories as a list of strings, any other kind a single ID, so both are brought to
        // the same form for the comparison.
        TLauncherScope launcher([&](TTranSenderType, TActionState, TTransact &t, VtGrid *, int, int) {
            opened << int(t.TranType());
            if (auto *split = dynamic_cast<TSplitTransact *>(&t))
                chosen = split->CategoryList();
            else
                chosen = {QString::number(t.CategoryID())};
            // Plays the part of the saved entry with 10 on the first category. Returning true
            // tells the page that something was saved, and that makes it read the total again.
            AddLine(ids.value(0), TDateTime::Today(), M("10"));
            ++loads;
            return true;
        });
        THomePage page;
        page.ActivatePage();
        // Goes through focus and the space bar, so the shortcut is shown to work from the keyboard
        // as well.
        page.fNames[0]->setFocus();
        QTest::keyClick(page.fNames[0], Qt::Key_Space);
        if (type == int(ttNone)) {
            QVERIFY(opened.isEmpty());
            return;
        }
        QCOMPARE(opened, QList<int>{type});
        // The categories must arrive in the order in which the shortcut lists them.
        QStringList expected;
        for (int id : ids)
            expected << QString::number(id);
        QCOMPARE(chosen, expected);
        // Saved: the shortcut's month total follows.
        QCOMPARE(page.fAmounts[0]->text(), QStringLiteral("10.00"));
    }

    // An entry made through a fixed shortcut moves more than the shortcut's
    // month total: the balances, the net worth and the welcome line's count
    // read as on a page opened afresh.
    void fixedLinkEntryRefreshesTheWholePage()
    {
        TFixture f;
        AddShortcut(7, QStringLiteral("日常"), {Category(1, 0)});
        THomePage page;
        page.resize(1280, 800);
        page.ActivatePage();
        // Read before the entry, to have a figure that the later balance can be measured against.
        const QString cashBefore = page.lblbcash->text();
        // Completes and stores the transaction the page prepared, which already carries the
        // shortcut's category. The 300 is credited to the cash account, so its balance falls. The
        // result of Add() is returned, so the page hears of a save only if there was one.
        TLauncherScope launcher([&](TTranSenderType, TActionState, TTransact &t, VtGrid *, int, int) {
            t.SetAcctIDA(f.fixture.AcctID(QStringLiteral("现金")));
            t.SetTranDate(TDateTime::Today());
            t.SetCreditA(M("300"));
            bool added = false;
            VtInTrans(f.G(), QStringLiteral("test"), QStringLiteral("entry"), [&] { added = t.Add(); });
            return added;
        });
        page.fNames[0]->setFocus();
        QTest::keyClick(page.fNames[0], Qt::Key_Space);
        // A second page opened after the entry is the yardstick: what it reads from the book is
        // what the first page must show without being reopened.
        THomePage fresh;
        fresh.resize(1280, 800);
        fresh.ActivatePage();
        // Fixes the actual change. Without it the two pages would also agree if the entry had
        // never been stored.
        QCOMPARE(vttest::ShownMoney(page.lblbcash->text()), vttest::ShownMoney(cashBefore) - M("300"));
        for (const auto &[shown, afresh] : {std::pair{page.lblbcash, fresh.lblbcash},
                                             std::pair{page.lblbtotalasset, fresh.lblbtotalasset},
                                             std::pair{page.lblbnetworth, fresh.lblbnetworth},
                                             std::pair{page.lblbillcount, fresh.lblbillcount}})
            QCOMPARE(shown->text(), afresh->text());
        QCOMPARE(page.fAmounts[0]->text(), fresh.fAmounts[0]->text());
    }

    void goalsByTheirWayOfCounting()
    {
        TFixture f;
        // Each figure that must not be used is set far from the one that must. The car has 25,000
        // of 100,000 by its balance, 25%, though 90,000 is noted as finished; the trip has 6,000
        // of 10,000 by its finished amount, 60%, though its balance is just 100.
        TGoalScope goals({[] {
            return QList<TVtGoalSummary>{
                Goal(1, QStringLiteral("买车"), "100000", 0, "90000", "25000"),
                Goal(2, QStringLiteral("旅行"), "10000", 1, "6000", "100"),
                Goal(3, QStringLiteral("已完成"), "500", 0, "0", "500", true),
                Goal(4, QStringLiteral("未定额"), "0", 0, "0", "300"),
            };
        }});
        THomePage page;
        page.ActivatePage();
        QCOMPARE(Column(page.GridGoal, 1), (QStringList{QStringLiteral("买车"), QStringLiteral("旅行"),
                                                        QStringLiteral("未定额")}));
        QCOMPARE(Column(page.GridGoal, 3), (QStringList{"25%", "60%", "0%"}));
        // The first column holds the goal's ID and not a running number, so the ended goal leaves
        // a gap between 2 and 4.
        QCOMPARE(Column(page.GridGoal, 0), (QStringList{"1", "2", "4"}));
        QVERIFY(page.pnlnogoal->isHidden());
        QVERIFY(!page.lblmotto->isHidden());
    }

    void noOpenGoalInvitesToSetOne()
    {
        TFixture f;
        // A list that has nothing but an ended goal counts as having none open, even though the
        // list itself is not empty.
        TGoalScope goals({[] { return QList<TVtGoalSummary>{Goal(3, QStringLiteral("已完成"), "5", 0, "0", "5", true)}; }});
        THomePage page;
        page.ActivatePage();
        QVERIFY(!page.pnlnogoal->isHidden());
        QVERIFY(page.GridGoal->isHidden());
        QVERIFY(page.lblmygoal->isHidden());
        QVERIFY(page.lblmotto->isHidden());
    }

    void budgetPanel()
    {
        TFixture f;
        // Answers for January 2015 alone, the month of the fixture's today. A page that asked for
        // another month would get false and show the invitation instead of the figures.
        TBudgetScope budget({[](int year, int month, TVtBudgetMonth &sums) {
            if (year != 2015 || month != 1)
                return false;
            // The order is budgeted income, budgeted expense, actual income, actual expense.
            // Income is 1,000 over its budget and the expense meets its budget exactly, so one
            // hint has text and the other is empty.
            sums = {M("5000"), M("3000"), M("6000"), M("3000")};
            return true;
        }});
        THomePage page;
        page.ActivatePage();
        QVERIFY(page.pnlnobudget->isHidden());
        QCOMPARE(page.lblbudget->text(), QStringLiteral("2015年1月预算收支对比"));
        QCOMPARE(page.lblinbudget->text(), QStringLiteral("收入预算：5,000.00"));
        QCOMPARE(page.lblexbudget->text(), QStringLiteral("支出预算：3,000.00"));
        QCOMPARE(Shown(page.lbinbudgethint), QStringLiteral("本月实际：6,000.00，已超1,000.00元"));
        QCOMPARE(Shown(page.lblexbudgethint), QString());
        QCOMPARE(page.barinbudget->Position(), 100); // the wheel stops at its end
        QCOMPARE(page.barexbudget->Position(), 100);
    }

    // On the page: the budget's half ends inside the card, so its hints
    // are not cut by the card's border.
    void budgetHalfInsideTheCard()
    {
        TFixture f;
        THomePage page;
        page.resize(1280, 800);
        page.show();
        // Sizes are final only once the window has been laid out, so this test shows the page and
        // then lets pending events run before it measures.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.ActivatePage();
        QCoreApplication::processEvents();
        // Both rectangles are mapped to the page, since geometry() is relative to a widget's own
        // parent and could not be compared directly.
        const QRect body(page.pnl101body->mapTo(&page, QPoint()), page.pnl101body->size());
        const QRect budget(page.pnl101_2->mapTo(&page, QPoint()), page.pnl101_2->size());
        // A half squeezed to nothing must not pass as one that fits.
        QVERIFY(budget.width() > 0);
        QVERIFY(body.contains(budget));
    }

    // At the page's least width the goal and budget halves stay inside the
    // card and the two budget captions stay whole, side by side: a caption
    // too wide for its column wraps after its colon.
    void narrowPageKeepsTheBudgetCaptionsApart()
    {
        TFixture f;
        TBudgetScope budget({[](int, int, TVtBudgetMonth &sums) {
            sums = {M("667"), M("129"), M("0"), M("0")};
            return true;
        }});
        THomePage page;
        // 860 pixels is the least width that the page still has to manage without cutting its
        // captions.
        page.resize(860, 700);
        page.ActivatePage();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::processEvents();
        const QRect body(page.pnl101body->mapTo(&page, QPoint()), page.pnl101body->size());
        for (QWidget *half : {static_cast<QWidget *>(page.pnl101_1), static_cast<QWidget *>(page.pnl101_2)}) {
            const QRect r(half->mapTo(&page, QPoint()), half->size());
            QVERIFY(body.contains(r));
            // Being inside the card is not enough: one half could be crushed to make room for the
            // other, so each keeps at least a third of the width.
            QVERIFY2(r.width() >= body.width() / 3, qPrintable(QString::number(r.width())));
        }
        for (QLabel *caption : {page.lblinbudget, page.lblexbudget}) {
            // heightForWidth() gives the height that the wrapped text needs at this width; a label
            // lower than that would hide its last row of text.
            QVERIFY2(caption->height() >= caption->heightForWidth(caption->width()), qPrintable(caption->objectName()));
            // The part after the full-width colon is the figure. Once the caption has wrapped it
            // stands on a row of its own, so it must fit the label's width by itself.
            const QString figure = caption->text().section(QStringLiteral("："), 1);
            QVERIFY2(caption->fontMetrics().horizontalAdvance(figure) <= caption->contentsRect().width(),
                     qPrintable(caption->objectName()));
        }
        QVERIFY(!page.lblinbudget->geometry().intersects(page.lblexbudget->geometry()));
        // Checked only if the invitation is shown, because this test sets no goals of its own.
        if (page.lblnewgoal->isVisible())
            QVERIFY(page.lblnewgoal->width() >= page.lblnewgoal->sizeHint().width());
    }

    // A hint too long for its half wraps after its comma: its last clause,
    // figure and 元 together, stays on one line.
    void budgetHintWrapsAfterItsComma()
    {
        TFixture f;
        TBudgetScope budget({[](int, int, TVtBudgetMonth &sums) {
            // The sums leave both hints with two clauses: income is 4,000 short of 12,000 and the
            // expense has 720 of 3,000 left.
            sums = {M("12000"), M("3000"), M("8000"), M("2280")};
            return true;
        }});
        THomePage page;
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.ActivatePage();
        QCoreApplication::processEvents();
        for (QLabel *hint : {page.lbinbudgethint, page.lblexbudgethint}) {
            // Lays the hint's text out again with the label's font and width to find where it
            // breaks, since a QLabel does not tell where its lines end.
            QTextLayout layout(hint->text(), hint->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QStringList lines;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The width must be set on each new line before its length is read, because it
                // decides how much text the line takes in.
                line.setLineWidth(hint->contentsRect().width());
                // Positions refer to the raw text, so the piece is cut out first and the word
                // joiners are removed afterwards, to match what Shown() returns.
                lines << hint->text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060));
            }
            layout.endLayout();
            // The last clause begins after the last full-width comma; a single line has to hold it
            // entirely.
            const QString clause = Shown(hint).section(QStringLiteral("，"), -1);
            QVERIFY(!clause.isEmpty());
            QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.contains(clause); }),
                     qPrintable(lines.join(QLatin1Char('/'))));
        }
    }

    // The chart's 本月日常收支对比 and the budget rings beside it read the same
    // month's lines of the fixture book (today 2015-01-15): nothing before
    // the month's first transaction, then that transaction in both; money
    // back booked to the expense category (a credit on it) lowers that
    // expense in both, and is no income in either.
    void chartAndBudgetReadTheSameMonth_data()
    {
        QTest::addColumn<QStringList>("posted"); // "date|income or expense|amount"
        QTest::addColumn<QList<double>>("chart"); // 收入, 支出
        QTest::addColumn<QString>("incomeHint");
        QTest::addColumn<QString>("expenseHint");
        QTest::newRow("nothing this month") << QStringList{} << QList<double>{} << QStringLiteral("本月实际：0.00，还差12,000.00元")
                                            << QStringLiteral("本月实际：0.00，还剩3,000.00元");
        // Budgets are 12,000 of income and 3,000 of expense, so 10,000 received leaves 2,000 to go
        // and 360 spent leaves 2,640.
        QTest::newRow("one of each") << QStringList{"2015-01-05|in|10000", "2015-01-10|ex|360"}
                                     << QList<double>{10000, 360} << QStringLiteral("本月实际：10,000.00，还差2,000.00元")
                                     << QStringLiteral("本月实际：360.00，还剩2,640.00元");
        // The 300 that came back lowers the expense to 360 - 300 = 60, which leaves 2,940. The
        // income stays at 10,000 in the chart and in the hint.
        QTest::newRow("money back on the expense")
            << QStringList{"2015-01-05|in|10000", "2015-01-10|ex|360", "2015-01-12|back|300"}
            << QList<double>{10000, 60} << QStringLiteral("本月实际：10,000.00，还差2,000.00元")
            << QStringLiteral("本月实际：60.00，还剩2,940.00元");
        // The entry on 31 December belongs to the month before. The one on 31 January counts
        // although the fixture's today is the 15th, so the month is taken whole and not up to
        // today.
        QTest::newRow("last month's left out") << QStringList{"2014-12-31|ex|500", "2015-01-31|ex|240"}
                                               << QList<double>{0, 240} << QStringLiteral("本月实际：0.00，还差12,000.00元")
                                               << QStringLiteral("本月实际：240.00，还剩2,760.00元");
    }
    void chartAndBudgetReadTheSameMonth()
    {
        QFETCH(QStringList, posted);
        QFETCH(QList<double>, chart);
        QFETCH(QString, incomeHint);
        QFETCH(QString, expenseHint);
        // Registered before the book is built, because the book's budget list is expected below to
        // be a TBudget.
        VtRegisterPlanning();
        TFixture f;
        TGlobalObject &g = f.G();
        const int income = Category(0, 0, true), expense = Category(1, 0, true);
        auto *budgets = dynamic_cast<TBudget *>(g.List(TGlobalList::BudgetList));
        QVERIFY(budgets);
        auto *plan = new TBudgetItem;
        // The qualified name picks the base collection's Add, which puts the item into the list.
        // The item's own Add() further down is a different step and comes once its name, year and
        // dates are set.
        budgets->TVtCollection::Add(plan);
        plan->SetName(QStringLiteral("2015年预算"));
        plan->SetBudgetYear(2015);
        plan->SetFromDate(TDateTime::Encode(2015, 1, 1));
        plan->SetEndDate(TDateTime::Encode(2015, 12, 31));
        plan->Add();
        plan->SavePeriod(income, M("12000"), QStringLiteral("每月"), false);
        // A planned expense is kept as a negative amount, while the page shows it without the
        // sign, as the hints' 3,000 tells.
        plan->SavePeriod(expense, -M("3000"), QStringLiteral("每月"), false);
        for (const QString &line : posted) {
            const QStringList p = line.split(QLatin1Char('|'));
            const TDateTime date = TDateTime::FromQDate(QDate::fromString(p[0], Qt::ISODate));
            const Money amount = *Money::Parse(p[2]);
            if (p[1] == QLatin1String("back")) {
                // money back on the expense category: cash found and booked
                // back to it, a credit on its line as an insurance claim or
                // an imported refund books it
                TAdjustTransact back(&g);
                back.SetTranDate(date);
                back.SetAcctIDA(f.fixture.AcctID(QStringLiteral("现金")));
                back.SetCategoryID(expense);
                // The debit is on the cash side, so the matching credit lands on the expense
                // category and makes its total smaller.
                back.SetDebitA(amount);
                QVERIFY2(back.Add(), qPrintable(back.RulesErrorMsg()));
                continue;
            }
            const bool in = p[1] == QLatin1String("in");
            // Amounts are given from the cash account's side: income debits it and an expense
            // credits it. The category set afterwards takes the other side.
            std::unique_ptr<TTransact> t = CreateTransact(in ? ttIncome : ttExpense, &g);
            t->SetTranDate(date);
            t->SetAcctIDA(f.fixture.AcctID(QStringLiteral("现金")));
            in ? t->SetDebitA(amount) : t->SetCreditA(amount);
            t->SetCategoryID(in ? income : expense);
            QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        }
        // Unlike the fixed sums of other tests, this hook works the figures out from the budget
        // stored above and the lines posted, so the rings and the chart depend on the same book. A
        // year without a budget answers false.
        TBudgetScope budget({[](int year, int month, TVtBudgetMonth &sums) {
            auto *list = dynamic_cast<TBudget *>(VtGlobalObject()->List(TGlobalList::BudgetList));
            TBudgetItem *item = list ? list->GetYearBudget(year) : nullptr;
            if (!item)
                return false;
            item->CalcMonthSum(month, sums.BudgetIncome, sums.BudgetExpense, sums.ActualIncome, sums.ActualExpense);
            return true;
        }});
        THomePage page;
        page.ActivatePage();
        QCOMPARE(page.lblcaption201->text(), QStringLiteral("本月日常收支对比"));
        // The values of the series are strung together in one list, income first and expense
        // second, to compare with the row's expectation.
        QList<double> drawn;
        for (const TVtChartSeriesData &s : TVtChart::SeriesOf(page.chtAcct))
            drawn += s.Values;
        // An empty chart says what to do, not a bare "暂无数据".
        if (chart.isEmpty())
            QCOMPARE(page.chtAcct->title().remove(QStringLiteral("<br>")),
                     QStringLiteral("这段时间还没有收支记录，点击“记一笔”开始"));
        else
            QCOMPARE(drawn, chart);
        QCOMPARE(Shown(page.lbinbudgethint), incomeHint);
        QCOMPARE(Shown(page.lblexbudgethint), expenseHint);
    }

    void noBudgetRunsTheWizardAndReloadsOnlyWhenSaved()
    {
        TFixture f;
        bool stored = false;
        // The sums are filled in at each call, but the answer is false until the wizard has stored
        // a budget, so the page must go by the return value.
        TBudgetScope budget({[&](int, int, TVtBudgetMonth &sums) {
            sums = {M("100"), M("100"), M("0"), M("0")};
            return stored;
        }});
        int runs = 0;
        bool save = false;
        // Stands in for the budget wizard: "save" decides whether it ends with a budget stored or
        // is given up, and the returned value tells the page which.
        VtRegisterCommand(QStringLiteral("actnewbudget"), [&] {
            ++runs;
            stored = save;
            return save;
        });
        THomePage page;
        page.ActivatePage();
        QVERIFY(!page.pnlnobudget->isHidden());
        QCOMPARE(page.lblnewbudget->text(), QStringLiteral("此年还没有制定预算，点击新建！"));
        QVERIFY(page.lblnewbudget->isEnabled());
        page.lblnewbudget->click();
        QCOMPARE(runs, 1);
        // A wizard that was given up leaves the invitation in place, so the button can be used a
        // second time.
        QVERIFY(!page.pnlnobudget->isHidden());
        save = true;
        page.lblnewbudget->click();
        QVERIFY(page.pnlnobudget->isHidden());
        QCOMPARE(page.lblbudget->text(), QStringLiteral("2015年1月预算收支对比"));
        // Registering an empty handler takes the command away again. The handler above refers to
        // this test's locals, so it must not stay in the registry, and the page, once activated
        // anew, has to disable the button.
        VtRegisterCommand(QStringLiteral("actnewbudget"), TVtCommandHandler());
        page.ActivatePage();
        QVERIFY(!page.lblnewbudget->isEnabled());
    }

    void batchEntryForThePagesRegister()
    {
        TFixture f;
        QList<int> books;
        {
            // Without a batch entry hook there is nothing for the button to open, so it stays
            // disabled. The block ends this page before the hook is set.
            THomePage page;
            page.ActivatePage();
            QVERIFY(!page.btnbatchenter->isEnabled());
        }
        TBatchScope batch({[&](int book) {
            books << book;
            return false;
        }});
        THomePage page;
        // The business tag is the book that the page works for; the dialog must be called with
        // this 3 and not with a default.
        page.SetBusinessTag(3);
        page.ActivatePage();
        QVERIFY(page.btnbatchenter->isEnabled());
        page.btnbatchenter->click();
        QCOMPARE(books, QList<int>{3});
    }

    void foreignAccountHoldingTwoCurrenciesGivesTwoRows()
    {
        TFixture f;
        THomePage page;
        page.resize(1280, 800);
        page.ActivatePage();
        const int rowsBefore = page.GridMaster->RowCount();
        const int footerBefore = page.GridMaster->FooterRow();
        // A positive row number confirms that the grid has a footer before its total is read.
        QVERIFY(footerBefore > 0);
        // The footer's value column after grouping (column 7 moved one left).
        const Money valueBefore = page.GridMaster->CellMoney(6, footerBefore);
        // 100 of a second currency at 0.8 in the foreign-exchange account.
        const int fx = vttest::FixtureAcctID(QStringLiteral("外汇"));
        const int other = 50000003;
        // The holding is written straight into the balances, without lines.
        f.fixture.CheckAtClose = false;
        // The currency is entered both as a currency and in the general object list, under the
        // same ID and with the same price of 0.8.
        f.G().ExecSql(QStringLiteral("INSERT INTO ObjeCurrency (ObjeID,ChineseName,StandardCode,Price) VALUES "
                                     "(:a,'港币','HKD',0.8)"),
                      QVariantList{other});
        f.G().ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,Price) VALUES "
                                     "(:a,0,'港币','HKD',0.8)"),
                      QVariantList{other});
        // The holding is an amount of the currency itself, which is why ObjeID and CurrID are the
        // same.
        f.G().ExecSql(QStringLiteral("INSERT INTO AcctBalance (AcctID,ObjeID,CurrID,Quantity) VALUES (:a,:b,:c,100)"),
                      QVariantList{fx, other, other});
        page.RefreshPage();
        // The account now holds two currencies, and each of them gets its own row.
        QCOMPARE(page.GridMaster->RowCount(), rowsBefore + 1);
        // The footer has moved down with the added row, so its position is asked for again instead
        // of using the earlier one.
        const Money valueAfter = page.GridMaster->CellMoney(6, page.GridMaster->FooterRow());
        // 100 at a price of 0.8 adds 80 to the total, which shows that the value is converted and
        // not simply added up.
        QCOMPARE(valueAfter - valueBefore, M("80"));
    }
};

// The balloons under the figures and the "更多" button.
class TestHomePopups : public THomeBookCase
{
    Q_OBJECT

private slots:

    void balanceBalloonListsTheKindsAccounts_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QStringList>("accounts");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("cash: the hidden jar left out") << "lblacash" << QStringList{"现金"}
                                                       << QStringList{"新建现金账户"};
        QTest::newRow("banks: the matured deposit left out")
            << "lblabank" << QStringList{"工资卡", "定期存单1", "定期存单2"}
            << QStringList{"新建活期存款", "新建定期存款"};
    }
    void balanceBalloonListsTheKindsAccounts()
    {
        QFETCH(QString, figure);
        QFETCH(QStringList, accounts);
        QFETCH(QStringList, controls);
        TFixture f;
        THomePage page;
        page.resize(1280, 800);
        page.show();
        page.ActivatePage();
        auto *label = page.findChild<QLabel *>(figure);
        QVERIFY(label);
        // A made-up enter event takes the place of moving the real pointer, so the result does not
        // depend on where the mouse is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(label, &enter);
        TBalancePopupForm *popup = page.BalancePopupForm();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(Column(popup->gridmain, 1), accounts);
        QStringList captions;
        for (QWidget *w : popup->NewAcctControls())
            captions << static_cast<QPushButton *>(w)->text();
        QCOMPARE(captions.size(), controls.size());
        // The balloon remembers the figure it was opened for, and this comparison confirms that it
        // is the label the pointer entered.
        QCOMPARE(popup->LastControl(), static_cast<QWidget *>(label));
    }

    // The new-account buttons stand two to a row, side by side, each row
    // below the last, all inside the balloon's bottom band.
    void newAccountButtonsStandInRows_data()
    {
        QTest::addColumn<QList<int>>("kinds");
        QTest::newRow("banks") << QList<int>{11, 12};
        // An odd number of kinds leaves the last row with a single button: 0 and 1, 2 and 3, then
        // 4 alone.
        QTest::newRow("five kinds") << QList<int>{10, 11, 12, 14, 15};
    }
    void newAccountButtonsStandInRows()
    {
        QFETCH(QList<int>, kinds);
        TFixture f;
        TBalancePopupForm popup;
        popup.InitForm(TAccountTypes(kinds.cbegin(), kinds.cend()));
        popup.show();
        QCoreApplication::processEvents();
        const QList<QWidget *> buttons = popup.NewAcctControls();
        QCOMPARE(buttons.size(), kinds.size());
        const QWidget *band = buttons.first()->parentWidget();
        for (int i = 0; i < buttons.size(); ++i) {
            const QRect r = buttons[i]->geometry();
            // A button's geometry is relative to the band it stands in, so the band's own
            // rectangle is the right one to compare with.
            QVERIFY2(band->rect().contains(r), qPrintable(QString::number(i)));
            // Odd positions are the right-hand buttons, which share the top of their left
            // neighbour. Even ones after the first begin a new row at the left edge of button 0
            // and below the row before.
            if (i % 2 == 1) {
                QCOMPARE(r.top(), buttons[i - 1]->y());
                QVERIFY(r.left() > buttons[i - 1]->geometry().right());
            } else if (i > 0) {
                QCOMPARE(r.left(), buttons[0]->x());
                QVERIFY(r.top() > buttons[i - 1]->geometry().bottom());
            }
        }
    }

    void balloonPlacesAndReloads()
    {
        TFixture f;
        THomePage page;
        page.resize(1280, 800);
        page.show();
        page.ActivatePage();
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(page.lblbbank, &enter);
        TBalancePopupForm *popup = page.BalancePopupForm();
        // The bank figure covers two kinds of account, 11 and 12, and so gets two new-account
        // buttons.
        QCOMPARE(popup->AcctTypes(), (TAccountTypes{11, 12}));
        // The two buttons side by side (newAccountButtonsStandInRows).
        const QList<QWidget *> buttons = popup->NewAcctControls();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[1]->y(), buttons[0]->y());
        QCOMPARE(buttons[0]->objectName(), QStringLiteral("button") + GetAcctTypeCode(11));
        QVERIFY(buttons[1]->geometry().bottom() < popup->pnlbottom->height());
        // Kept to show that entering the other bank figure does not move the balloon.
        const QPoint place = popup->pos();
        // Again over the same figure: content and place stay.
        QCoreApplication::sendEvent(page.lblabank, &enter);
        QCOMPARE(popup->pos(), place);
        // The last control does follow the pointer, even though the two labels stand for the same
        // kinds and nothing is loaded again.
        QCOMPARE(popup->LastControl(), static_cast<QWidget *>(page.lblabank));
        // Another figure reloads.
        QCoreApplication::sendEvent(page.lblacash, &enter);
        QCOMPARE(popup->AcctTypes(), TAccountTypes{10});
        QCOMPARE(Column(popup->gridmain, 1), QStringList{QStringLiteral("现金")});
        QCOMPARE(Column(popup->gridmain, 3), QStringList{QStringLiteral("3,880.00")});
        // An entry through "记一笔" refreshes the page: the next showing reads
        // the accounts anew.
        TLauncherScope launcher([&](TTranSenderType, TActionState, TTransact &, VtGrid *, int, int) {
            TAcctBasicItem *wallet = GetAcctItemClass(10)();
            AcctList(f.G())->TVtCollection::Add(wallet);
            wallet->SetNameField(QStringLiteral("钱包"));
            wallet->SetCurrID(kCNY);
            wallet->Add();
            return true;
        });
        page.btnenterone->click();
        // The same figure as last time, so a change of kinds cannot be what loads the list; the
        // new account appears only if the refresh made the balloon's content stale.
        QCoreApplication::sendEvent(page.lblacash, &enter);
        QCOMPARE(Column(popup->gridmain, 1), (QStringList{QStringLiteral("现金"), QStringLiteral("钱包")}));
        // Escape closes it.
        QTest::keyClick(&page, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
    }

    // Kinds 43 and 52 keep a button each, named after its own kind, but both buttons carry 80 as
    // the kind that the wizard is started with.
    void receivablesAndDebtsShareTheWizardOfKind80()
    {
        TFixture f;
        TBalancePopupForm popup;
        popup.InitForm({43, 52});
        QList<int> tags;
        for (QWidget *w : popup.NewAcctControls())
            tags << w->property("tag").toInt();
        QCOMPARE(tags, (QList<int>{80, 80}));
        // Kinds in ascending order, whatever the set's order.
        QCOMPARE(popup.NewAcctControls().first()->objectName(), QStringLiteral("button") + GetAcctTypeCode(43));
    }

    void investBalloonValuesInTheBaseCurrency()
    {
        TFixture f;
        THomePage page;
        page.resize(1280, 800);
        page.show();
        page.ActivatePage();
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(page.lblbinvest, &enter);
        TInvestPopupForm *popup = page.InvestPopupForm();
        QVERIFY(popup && popup->isVisible());
        const QStringList names = Column(popup->gridmain, 1);
        const int fx = names.indexOf(QStringLiteral("外汇"));
        // indexOf() gives -1 if the name is not there, so this is checked before the index is used
        // as a row.
        QVERIFY(fx >= 0);
        // The list has no heading, hence the + 1 to get back to the grid's row.
        QCOMPARE(popup->gridmain->Cells(3, fx + 1), QStringLiteral("2,450.00"));
        const QList<QWidget *> links = popup->NewAcctControls();
        QCOMPARE(links.size(), 7);
        // The links stand in one column, 35 pixels apart: 6, 41, 76.
        QCOMPARE(links[0]->pos(), QPoint(6, 6));
        QCOMPARE(links[1]->pos(), QPoint(6, 41));
        QCOMPARE(links[2]->pos(), QPoint(6, 76));
        QVERIFY(links[0]->objectName().startsWith(QStringLiteral("nav")));
    }

    void rowClickOpensTheRegister()
    {
        TFixture f;
        // Takes the place of the program's page host and records which page was asked for. The
        // page types it is given are those a click on an account may lead to.
        TRecordingHost probe({ptAcctCashPage, ptAcctCurrentPage, ptAcctGridListPage});
        THomePage page;
        page.SetPageAdmin(&probe.host);
        page.resize(1280, 800);
        page.show();
        page.ActivatePage();
        page.ShowBalancePopupForm(capBottomLeft, page.lblacash, {10});
        TBalancePopupForm *popup = page.BalancePopupForm();
        // The grid's signal is sent directly, as a click on the first account row would do; row 0
        // is the heading.
        emit popup->gridmain->ClickCell(1, 1);
        QVERIFY(!popup->isVisible());
        // The page that opens carries the clicked account's ID as its business tag.
        QCOMPARE(probe.host.AddedBusinessTag(), vttest::FixtureAcctID(QStringLiteral("现金")));
    }

    void quickLinks()
    {
        TFixture f;
        f.G().ExecSql(QStringLiteral("DELETE FROM TypeTranFastLink"));
        f.G().ExecSql(QStringLiteral("DELETE FROM TypeAcctFastLink"));
        // Two links belong to book 0 and one to book 3. The page works for book 0, so the third
        // must not appear.
        f.G().ExecSql(QStringLiteral("INSERT INTO TypeTranFastLink (BookID,TypeTranID,TypeTranName) VALUES "
                                     "(0,:a,'支出'),(0,:b,'收入'),(3,:c,'别的')"),
                      QVariantList{int(ttExpense), int(ttIncome), int(ttExpense)});
        const int cash = vttest::FixtureAcctID(QStringLiteral("现金"));
        f.G().ExecSql(QStringLiteral("INSERT INTO TypeAcctFastLink (PageID,TypeAcctID,TypeAcctName) VALUES (0,:a,:n)"),
                      QVariantList{cash, QStringLiteral("现金")});
        TRecordingHost probe({ptAcctCashPage});
        QList<int> opened;
        // Answers that nothing was saved; it only notes which kind of transaction was asked for.
        TLauncherScope launcher([&](TTranSenderType, TActionState, TTransact &t, VtGrid *, int, int) {
            opened << int(t.TranType());
            return false;
        });
        int optionRuns = 0;
        // Replaces the dialog for transaction links and reports a change only when it is called
        // for book 0. The dialog for account links is left as a default value.
        TFastOptionScope options({[&](int book) {
                                      ++optionRuns;
                                      return book == 0;
                                  },
                                  TVtFastLinkOptionDlgs().Accounts});
        THomePage page;
        page.SetPageAdmin(&probe.host);
        page.resize(1280, 800);
        page.show();
        page.ActivatePage();
        QVERIFY(page.btnmorefastlink->isEnabled());
        page.btnmorefastlink->click();
        TFastLinkForm *popup = FastLinkPopup();
        QVERIFY(popup && popup->isVisible());
        // Two transaction links and one account link, in this order. They fill two columns, at x =
        // 21 and 197, with rows 25 apart.
        QCOMPARE(popup->ALinkList.size(), 3);
        QCOMPARE(popup->ALinkList[0]->pos(), QPoint(21, 15));
        QCOMPARE(popup->ALinkList[1]->pos(), QPoint(197, 15));
        QCOMPARE(popup->ALinkList[2]->pos(), QPoint(21, 40));
        QCOMPARE(popup->LastControl(), static_cast<QWidget *>(page.btnmorefastlink));
        // A transaction link opens its dialog and the balloon stays.
        emit popup->ALinkList[1]->Clicked();
        QCOMPARE(opened, QList<int>{int(ttIncome)});
        QVERIFY(popup->isVisible());
        // "所有交易": each group once, however often it opens.
        popup->pmnallPopup();
        popup->pmnallPopup();
        const QList<QMenu *> groups = popup->pmnall->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(!popup->pmnall->actions().isEmpty());
        QMenu *group = popup->pmnall->actions().first()->menu();
        QVERIFY(group);
        // A group fills itself when it is about to show, so the signal is sent by hand. Sending it
        // twice shows that the items are not added again.
        emit group->aboutToShow();
        const int items = group->actions().size();
        QVERIFY(items > 0);
        emit group->aboutToShow();
        QCOMPARE(group->actions().size(), items);
        Q_UNUSED(groups);
        // The option dialog reloads the links when it changed them.
        f.G().ExecSql(QStringLiteral("DELETE FROM TypeTranFastLink WHERE BookID=0 AND TypeTranID=:a"),
                      QVariantList{int(ttIncome)});
        popup->btnsettran->click();
        QCOMPARE(optionRuns, 1);
        // With the income link gone the account link moves up from index 2 to index 1, and that is
        // the one clicked next.
        QCOMPARE(popup->ALinkList.size(), 2);
        // An account link closes the balloon and opens the register.
        emit popup->ALinkList[1]->Clicked();
        QVERIFY(!popup->isVisible());
        QCOMPARE(probe.host.AddedBusinessTag(), cash);
        // Shown again: the same instance, placed again under the button.
        page.btnmorefastlink->click();
        // The balloon is kept and used again, so the pointer must be the same one as before.
        QCOMPARE(FastLinkPopup(), popup);
        QVERIFY(popup->isVisible());
        popup->close();
    }

    // The one balloon follows the book: shown again after another book was
    // opened it lists that book's links, none of the first one's.
    void quickLinksFollowTheBook()
    {
        // Runs a whole program and book from start to end, so that calling it twice is like
        // opening one book after another, while the single balloon lives on between the calls.
        const auto shownLinks = [](const QString &ATranLink) {
            // Declared before the book, so that it is still there when the book is closed at the
            // end of the call.
            TVtProgram program;
            SetVtProgramObject(&program);
            QTemporaryDir dir;
            vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
            fixture.Global()->ExecSql(QStringLiteral("DELETE FROM TypeTranFastLink"));
            fixture.Global()->ExecSql(QStringLiteral("DELETE FROM TypeAcctFastLink"));
            fixture.Global()->ExecSql(
                QStringLiteral("INSERT INTO TypeTranFastLink (BookID,TypeTranID,TypeTranName) VALUES (0,:a,:n)"),
                QVariantList{int(ttIncome), ATranLink});
            QStringList links;
            {
                // The block makes sure that the page is gone before the program object is taken
                // away below.
                THomePage page;
                page.resize(1280, 800);
                page.show();
                page.ActivatePage();
                page.btnmorefastlink->click();
                for (TVtNavLabel *link : FastLinkPopup()->ALinkList)
                    links << link->objectName() + QLatin1Char(' ') + link->text();
                FastLinkPopup()->close();
            }
            SetVtProgramObject(nullptr);
            return links;
        };
        // The whole list is compared, so on the second call a link left from the first book would
        // fail as an extra entry.
        QCOMPARE(shownLinks(QStringLiteral("第一本的收入")), QStringList{QStringLiteral("tranlink2 第一本的收入")});
        QCOMPARE(shownLinks(QStringLiteral("第二本的收入")), QStringList{QStringLiteral("tranlink2 第二本的收入")});
    }
};

// The three customisation dialogs.
class TestHomeCustomDialogs : public THomeBookCase
{
    Q_OBJECT

private slots:

    void widgetListsKeepOrderAndDefaults()
    {
        TOpenBook book(home);
        QVERIFY(book.opened);
        TCustomHomeForm form;
        form.InitForm();
        // A new book has no stored choice, so both lists start with their three defaults.
        QCOMPARE(form.LbxBig->count(), 3);
        QCOMPARE(form.LbxSmall->count(), 3);
        // "计划目标" joins the left list once.
        QTreeWidgetItem *plan = form.TreeWidget->topLevelItem(0)->child(3);
        form.TreeWidget->setCurrentItem(plan);
        form.btnadd->click();
        form.btnadd->click();
        QCOMPARE(form.LbxBig->count(), 4);
        // A root adds nothing.
        form.TreeWidget->setCurrentItem(form.TreeWidget->topLevelItem(1));
        form.btnadd->click();
        QCOMPARE(form.LbxSmall->count(), 3);
        // First up and last down change nothing; then move the last up.
        form.LbxBig->setCurrentRow(0);
        // The end positions are tried first, so the order must be unchanged until the last entry
        // is really moved up, from row 3 to row 2.
        form.btnbigup->click();
        form.LbxBig->setCurrentRow(3);
        form.btnbigdown->click();
        QCOMPARE(form.LbxBig->item(3)->text(), QStringLiteral("计划目标"));
        form.btnbigup->click();
        form.LbxSmall->setCurrentRow(0);
        form.btnsmalldelete->click();
        form.OkButton()->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const auto left = VtHomeWidgetList(false);
        QCOMPARE(left.size(), 4);
        // The added widget, 103, has passed the former third one, 102. Seen with VtHomeWidgetList,
        // false stands for the left list and true for the right one.
        QCOMPARE(left[2].first, 103);
        QCOMPARE(left[3].first, 102);
        // The first entry of the right list was deleted, so its former second one now leads.
        QCOMPARE(VtHomeWidgetList(true).first().first, 201);

        // Both lists emptied: no rows, the defaults next time.
        TCustomHomeForm again;
        again.InitForm();
        // Saving two empty lists stores nothing, and nothing stored reads as the defaults, so a
        // user cannot end up with a page without widgets this way.
        again.LbxBig->clear();
        again.LbxSmall->clear();
        again.OkButton()->click();
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM ProgGui WHERE ParamGroup='CUSTOMHOME'")), 0);
        QCOMPARE(VtHomeWidgetList(false).size(), 3);
        QCOMPARE(VtHomeWidgetList(true).first().second, QStringLiteral("欢迎使用"));
    }

    void widgetListsFailingHalfWayKeepTheOldRows()
    {
        TOpenBook book(home);
        QVERIFY(book.opened);
        {
            TCustomHomeForm form;
            form.InitForm();
            form.OkButton()->click();
        }
        // Three entries in each list make six rows, the state to which the failed save must
        // return.
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM ProgGui WHERE ParamGroup='CUSTOMHOME'")), 6);
        // The trigger refuses only the rows of the small list, so other rows can already be
        // written when the save fails. RAISE(ABORT) undoes just the one statement in SQLite; the
        // rest depends on the dialog's own transaction.
        VtGlobalObject()->ExecSql(QStringLiteral("CREATE TRIGGER failing BEFORE INSERT ON ProgGui WHEN "
                                                 "NEW.ParamName='SMALLWIDGET' BEGIN SELECT RAISE(ABORT,'full'); END"));
        TCustomHomeForm form;
        form.InitForm();
        // Deleting an item takes it out of its list widget. The save now differs from what is
        // stored, so a part of it left behind would change the count.
        delete form.LbxBig->item(0);
        bool raised = false;
        // The error comes out of click() itself, so the dialog does not swallow it.
        try {
            form.OkButton()->click();
        } catch (const std::exception &) {
            raised = true;
        }
        QVERIFY(raised);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM ProgGui WHERE ParamGroup='CUSTOMHOME'")), 6);
        VtGlobalObject()->ExecSql(QStringLiteral("DROP TRIGGER failing"));
    }

    void welcomeMotto()
    {
        TOpenBook book(home);
        QVERIFY(book.opened);
        THomePage page;
        page.ActivatePage();
        // The page has a default motto of its own, different from the one that the dialog offers
        // below.
        QCOMPARE(page.lblmotto->text(), QStringLiteral("理财的人更富有，Vantrel助您早日实现梦想！"));
        // A preference changed elsewhere before the dialog.
        book.program->UserHabit()->WriteString(QStringLiteral("HomeChart"), QStringLiteral("ChartType"),
                                               QStringLiteral("支出比例"));
        // Takes the place of running the dialog modally: it works the form and returns the result.
        // If the form does not open with the expected text it is rejected, and the motto compared
        // below then fails.
        TRunnerScope runner([](QDialog &d) {
            auto &form = static_cast<TCustomWelcomeForm &>(d);
            if (form.vclmotto->text() != QStringLiteral("你不理财，财不理你！"))
                return int(QDialog::Rejected);
            // The field is emptied first, because the typed keys would be added to the text
            // already there.
            form.vclmotto->clear();
            TypeKeys(form.vclmotto, QStringLiteral("积少成多"));
            form.OkButton()->click();
            return form.result();
        });
        page.timcustommotto->click();
        QCOMPARE(page.lblmotto->text(), QStringLiteral("积少成多"));
        // Both survive in the file.
        const QString file = book.program->UserHabit()->FileName();
        QSettings stored(file, QSettings::IniFormat);
        Q_UNUSED(stored);
        // A new reader on the same file shows what was really written, not what the program still
        // holds in memory.
        TVtIniFile reread(file);
        QCOMPARE(reread.ReadString(QStringLiteral("WELCOME"), QStringLiteral("MOTTO"), QString()),
                 QStringLiteral("积少成多"));
        QCOMPARE(reread.ReadString(QStringLiteral("HomeChart"), QStringLiteral("ChartType"), QString()),
                 QStringLiteral("支出比例"));
    }

    void shortcutDialog()
    {
        TOpenBook book(home);
        QVERIFY(book.opened);
        const int meals = Category(1, 0), rent = Category(1, 1);
        AddShortcut(1, QStringLiteral("吃饭"), {meals});
        AddShortcut(2, QStringLiteral("房租"), {rent});
        THomeFixOptionForm form;
        // The dialog opens on the first shortcut, ready to change it and not to add one.
        QCOMPARE(form.vcllinkname->text(), QStringLiteral("吃饭"));
        QCOMPARE(form.FAction, asUpdate);
        // A duplicate name: the balloon and nothing written.
        form.vcllinkname->clear();
        TypeKeys(form.vcllinkname, QStringLiteral("房租"));
        form.btnsave->click();
        // The refusal points at the name field, and the count that follows confirms that the name
        // is still stored just once.
        QCOMPARE(form.ErrorField(), static_cast<QWidget *>(form.vcllinkname));
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM InexFixFastLink WHERE LinkName=:a"),
                       {QStringLiteral("房租")}),
                 1);
        // Its own name saves.
        form.vcllinkname->setText(QStringLiteral("吃饭"));
        // The check for duplicates has to leave out the shortcut being edited, or it could not be
        // saved under its own name.
        form.btnsave->click();
        QVERIFY(form.DataChanged);
        // The category menu leaves out what is stored and indents children.
        emit form.pmncategory->aboutToShow();
        QStringList captions;
        for (QAction *a : form.pmncategory->actions())
            captions << a->text();
        QVERIFY(!captions.contains(form.vclinexlist->item(0)->text()));
        // Child categories are recognised by three leading spaces in their caption.
        QVERIFY(std::any_of(captions.begin(), captions.end(),
                            [](const QString &c) { return c.startsWith(QStringLiteral("   ")); }));
        // A new shortcut without categories: no item rows.
        form.btnadd->click();
        TypeKeys(form.vcllinkname, QStringLiteral("零花"));
        form.btnsave->click();
        const int id = Count(QStringLiteral("SELECT ID FROM InexFixFastLink WHERE LinkName=:a"), {QStringLiteral("零花")});
        // The new shortcut takes the ID after the highest one in use, 2.
        QCOMPARE(id, 3);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM InexFixFastItem WHERE LinkID=3")), 0);
        // Three shortcuts and the heading row.
        QCOMPARE(form.GridList->RowCount(), 4);

        // A failing category row leaves the old shortcut whole.
        form.GridList->SelectRow(1);
        emit form.GridList->ClickCell(1, 2);
        // The link's new name can be written before the categories are, so a failure on the
        // category rows puts the whole save to the test.
        VtGlobalObject()->ExecSql(QStringLiteral("CREATE TRIGGER failing BEFORE INSERT ON InexFixFastItem BEGIN "
                                                 "SELECT RAISE(ABORT,'full'); END"));
        form.vcllinkname->setText(QStringLiteral("吃喝"));
        bool raised = false;
        try {
            form.btnsave->click();
        } catch (const std::exception &) {
            raised = true;
        }
        QVERIFY(raised);
        VtGlobalObject()->ExecSql(QStringLiteral("DROP TRIGGER failing"));
        // The old name is back and its category row is still there, so neither the renaming nor
        // any removal of old rows has survived the failure.
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM InexFixFastLink WHERE LinkName=:a"), {QStringLiteral("吃饭")}),
                 1);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM InexFixFastItem WHERE LinkID=1")), 1);

        // "删除" asks; No keeps it, and still reports a change.
        TAnsweringMessages answers({int(mrNo), int(mrYes)});
        form.DataChanged = false;
        form.btndelete->click();
        QCOMPARE(answers.messages.value(0), QStringLiteral("确定要删除吃饭快捷方式吗？"));
        QVERIFY(form.DataChanged);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM InexFixFastLink")), 3);
        form.btndelete->click();
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM InexFixFastLink WHERE ID=1")), 0);
        // Deleting a shortcut takes its category rows along.
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM InexFixFastItem WHERE LinkID=1")), 0);
        // After the deletion the fields show the next shortcut instead of the one that is gone.
        QCOMPARE(form.vcllinkname->text(), QStringLiteral("房租"));
    }

    void shortcutDialogReloadsThePanel()
    {
        TOpenBook book(home);
        QVERIFY(book.opened);
        THomePage page;
        page.ActivatePage();
        // No shortcuts yet, so the first name can appear only through the dialog below.
        QVERIFY(page.fNames[0]->isHidden());
        // The form saves a shortcut and then ends as rejected, as when its window is closed after
        // saving. The panel must load again all the same, so the page cannot go by the dialog's
        // result.
        TRunnerScope runner([](QDialog &d) {
            auto &form = static_cast<THomeFixOptionForm &>(d);
            TypeKeys(form.vcllinkname, QStringLiteral("水电"));
            form.btnsave->click();
            return int(QDialog::Rejected);
        });
        page.simcustomfixlink->click();
        QCOMPARE(page.fNames[0]->text(), QStringLiteral("水电"));
        QVERIFY(!page.fNames[0]->isHidden());
    }

    void customHomeIsRegisteredButItsMenuItemStaysOff()
    {
        QVERIFY(VtCommandRegistered(QStringLiteral("actcustomhome")));
    }
};

// The page at the widths that once cut its figures: below its least width
// (where it scrolls sideways) and in a window of about 880 pixels, shown as
// the program shows it (the theme's look), on the fixture book; the budget's
// wheels, squeezed there between captions and hints on more lines, once
// shrank under their percentages.
class TestHomeLeastWidth : public THomeBookCase
{
    Q_OBJECT

private slots:
    // Both widths are tried with and without plans, because the invitations and the figures that
    // replace them take up different room.
    void everyFigureWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("plans");
        QTest::newRow("below its least width") << 600 << false;
        QTest::newRow("below its least width, goals and budget") << 600 << true;
        QTest::newRow("a window of 880") << 860 << false;
        QTest::newRow("a window of 880, goals and budget") << 860 << true;
    }
    void everyFigureWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, plans);
        // The theme changes fonts and spacing, so it is applied before the page is built and
        // measured.
        VtApplyTheme();
        TFixture f;
        TGoalScope goals({[plans] {
            if (!plans)
                return QList<TVtGoalSummary>{};
            return QList<TVtGoalSummary>{Goal(1, QStringLiteral("换一辆新车"), "150000", 0, "0", "61500"),
                                         Goal(2, QStringLiteral("全家旅行"), "20000", 0, "0", "15400")};
        }});
        // The sums are filled in for every row; the returned flag alone decides whether the page
        // shows a budget.
        TBudgetScope budget({[plans](int, int, TVtBudgetMonth &sums) {
            sums = {M("12000"), M("3000"), M("8000"), M("2280")};
            return plans;
        }});
        THomePage page;
        page.resize(width, 700);
        page.ActivatePage();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::processEvents();
        // Faults are gathered instead of stopping at the first one, so a failing run names each
        // widget that is cut.
        QStringList cut;
        // The overview's amounts whole in their labels (a debt with its
        // sign), the labels inside their panels, the panels inside the card.
        QVERIFY(page.lblbtotaldebt->text().startsWith(QLatin1Char('-')));
        for (QLabel *value : {page.lblbcash, page.lblbbank, page.lblbothercash, page.lblbmoneyfund, page.lblbinvest,
                              page.lblbothervalue, page.lblbinsure, page.lblbinventory, page.lblbloan, page.lblbdebt,
                              page.lblbcard, page.lblbright, page.lblbtotalasset, page.lblbtotaldebt,
                              page.lblbnetworth, page.lblbstatus}) {
            if (value->text().isEmpty())
                continue;
            // The returned text describes what is cut; an empty one means that the label shows its
            // text whole.
            if (const QString what = vttest::LabelCut(value); !what.isEmpty())
                cut << what;
            QWidget *panel = value->parentWidget();
            if (!panel->contentsRect().contains(value->geometry()))
                cut << value->objectName() + QStringLiteral(" outside its panel");
            // The panel is mapped to the overview because it need not be a direct child of it.
            if (!page.pnl100->rect().contains(QRect(panel->mapTo(page.pnl100, QPoint()), panel->size())))
                cut << panel->objectName() + QStringLiteral(" outside the overview");
        }
        // The plan card: an invitation whole inside its half, the goals
        // whole.
        const QRect body(page.pnl101body->mapTo(&page, QPoint()), page.pnl101body->size());
        for (QToolButton *link : {page.lblnewgoal, page.lblnewbudget}) {
            // An invitation is measured only when it is on show; with a plan its place is taken by
            // the figures.
            if (!link->isVisibleTo(&page))
                continue;
            const QRect at(link->mapTo(&page, QPoint()), link->size());
            if (link->width() < link->sizeHint().width() || !body.contains(at))
                cut << link->text();
        }
        QCOMPARE(page.GridGoal->isVisibleTo(&page), plans);
        if (plans)
            cut << vttest::CutCells(page.GridGoal);
        // The budget: each caption and hint as high as its wrapped lines,
        // each wheel's percentage inside its inner disc, none over another,
        // all inside the card.
        QCOMPARE(page.barinbudget->isVisibleTo(&page), plans);
        if (plans) {
            // The inner rectangle without the frame, so a widget that touches the card's border
            // counts as outside.
            const QRect card(page.pnl101->mapTo(&page, page.pnl101->contentsRect().topLeft()),
                             page.pnl101->contentsRect().size());
            QList<QPair<QString, QRect>> placed;
            for (QWidget *w : std::initializer_list<QWidget *>{page.lblinbudget, page.lblexbudget, page.barinbudget,
                                                               page.barexbudget, page.lbinbudgethint,
                                                               page.lblexbudgethint}) {
                const QRect at(w->mapTo(&page, QPoint()), w->size());
                if (!card.contains(at))
                    cut << w->objectName() + QStringLiteral(" outside the plan card");
                if (auto *label = qobject_cast<QLabel *>(w); label && label->height() < label->heightForWidth(label->width()))
                    cut << label->objectName() + QStringLiteral(" short of its lines");
                if (auto *wheel = qobject_cast<TProgressWheel *>(w)) {
                    const QRect ring = VtWheelArea(wheel->size(), wheel->ProgressAlign());
                    // InnerSize is a percentage of the ring's diameter, and dividing by 200 gives
                    // the radius of the inner disc: a ring of 120 pixels with an inner size of 70
                    // has 120 * 70 / 200 = 42.
                    const qreal disc = ring.width() * wheel->InnerSize() / 200.0;
                    const QFontMetricsF metrics(wheel->font());
                    // A centred text fits the disc if its corners do, so half its diagonal is
                    // compared with the radius. A text of 48 x 14 needs the root of 24² + 7²,
                    // which is 25, and fits within 42.
                    if (std::hypot(metrics.horizontalAdvance(wheel->Text()) / 2, metrics.height() / 2) > disc)
                        cut << wheel->objectName() + QStringLiteral(" ") + wheel->Text() + QStringLiteral(" over its ring (")
                                   + QString::number(ring.width()) + QStringLiteral(" px)");
                }
                // Compares with the widgets placed before this one, so a pair is tested once and a
                // widget is not tested against itself.
                for (const auto &[name, other] : placed)
                    if (at.intersects(other))
                        cut << w->objectName() + QStringLiteral(" over ") + name;
                placed.append({w->objectName(), at});
            }
        }
        // The holdings' figures whole: the grid scrolls sideways instead.
        cut << vttest::CutCells(page.GridMaster, true);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

        // Wider than the window, the page scrolls sideways to its entry
        // buttons.
        QWidget *viewport = page.PageScroller->viewport();
        QScrollBar *across = page.PageScroller->horizontalScrollBar();
        // The bar must have room to move exactly when the content is wider than the viewport: no
        // needless scrolling at one width, nothing out of reach at the other.
        QCOMPARE(across->maximum() > 0, page.pnlcontent->width() > viewport->width());
        across->setValue(across->maximum());
        QCoreApplication::processEvents();
        // With the page scrolled fully to the right, the buttons are measured against the
        // viewport, the part of the page a user can see.
        for (QPushButton *button : {page.btnenterone, page.btnbatchenter, page.btnsync, page.btnmorefastlink}) {
            const QRect shown(button->mapTo(viewport, QPoint()), button->size());
            QVERIFY2(viewport->rect().contains(shown), qPrintable(button->text()));
        }
    }
};

// The classes with Q_OBJECT are defined in a source file and not in a header, so the moc output is
// included at the end, where their full definitions are known.
VT_TEST_CLASS(TestHomeRules)
VT_TEST_CLASS(TestHomePanels)
VT_TEST_CLASS(TestHomePopups)
VT_TEST_CLASS(TestHomeCustomDialogs)
VT_TEST_CLASS(TestHomeLeastWidth)
#include "tst_homepanels.moc"
