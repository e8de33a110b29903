// The alert setup: typed into its real grids on the fixture book, and the
// switch and threshold rows it writes.
#include "VtPlanScreenKit.h"

#include "AlertSetupFrm.h"
#include "VtCommands.h"
#include "VtFixtureBook.h"
#include "VtGrid.h"
#include "VtPlanGoal.h"
#include "VtRegisterServices.h"
#include "VtTBXControls.h"

#include <QDialogButtonBox>
#include <QPushButton>

using namespace planscreen;

namespace {

// Finds the first row, from `from` downwards, whose trimmed cell equals the text exactly, or -1.
// The search starts at row 1 because row 0 holds the headings, so callers test the result with
// `row > 0`. Passing `first + 1` looks for a second occurrence, as fundRows does.
int RowOf(VtGrid *grid, int col, const QString &text, int from = 1)
{
    for (int r = from; r < grid->RowCount(); ++r)
        if (grid->Cells(col, r).trimmed() == text)
            return r;
    return -1;
}

// Leaves the row with the arrow key, as a user moves on.
void LeaveRow(VtGrid *grid, int row)
{
    grid->setFocus();
    // The grid's own row numbers include the heading row, while setCurrentCell counts data rows
    // from 0, hence `row - 1`: row 3 for Cells is row 2 here.
    grid->setCurrentCell(row - 1, TAlertSetupForm::tcName);
    // The last row has nothing below it, so it is left upwards. With a RowCount of 4, row 2 goes
    // down (3 < 4) and row 3 goes up.
    QTest::keyClick(grid, row + 1 < grid->RowCount() ? Qt::Key_Down : Qt::Key_Up);
}

// A failed QCOMPARE in here returns from this helper only; the calling script carries on with its
// next statement.
void ClickLabel(TAlertSetupForm &f, int tab)
{
    QTest::mouseClick(f.OptionLabels[tab], Qt::LeftButton);
    QCOMPARE(f.CurrentTab(), tab);
}

void Close(TAlertSetupForm &f)
{
    QTest::mouseClick(f.OkButton(), Qt::LeftButton);
}

// Gives one string per stored limit, its columns joined by "|". An unset limit reads 0 and an
// empty Flag leaves a closing bar, as in "id|currency|500|0|". Ordering by ID keeps the comparison
// stable when a type has several rows.
QStringList Items(TGlobalObject *g, int type)
{
    return Rows(*g,
                QStringLiteral("SELECT ObjectID,CurrID,MinValue,MaxValue,Flag FROM AlertSetItem WHERE AlertType=:T "
                               "ORDER BY ID"),
                QVariantList{type});
}

// The switch row of one alert type as "NeedAlert|AlertWay|KeepList". `value(0)` yields an empty
// string when the type has no row, so a missing row fails the comparison instead of reading past
// the list.
QString Switch(TGlobalObject *g, int type)
{
    return Rows(*g, QStringLiteral("SELECT NeedAlert,AlertWay,KeepList FROM AlertSet WHERE AlertType=:T"),
                QVariantList{type})
        .value(0);
}

} // namespace

// The tests share one book and run in the order they are declared, so what one stores is still
// there for the next. They can compare complete lists because the limits of each alert type are
// written by a single test. A new test that types into an already used type has to allow for the
// rows left behind.
class TestAlertSetup : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir so that it is destroyed first: the book's file lies in that directory
    // and must be let go before the directory is removed.
    std::unique_ptr<vttest::TFixtureBook> m_book;
    // Dereferences m_book, so it and Base() work only between initTestCase and cleanupTestCase.
    TGlobalObject *G() const { return m_book->Global(); }
    int Base() const { return G()->Code().SC_BASECURR(); }

    // Opens the form with the script attached and returns once the form is done, so callers can
    // check the database or captured variables straight afterwards. A failed check inside a script
    // leaves the lambda only, and the statements after Run still execute.
    void Run(const std::function<void(TAlertSetupForm &)> &script)
    {
        // The script has to be registered before the form is shown. The shown list must then hold
        // exactly one name, so a form that never opened fails here even though its script's checks
        // never ran.
        Scripts scripts;
        scripts.On<TAlertSetupForm>(script);
        ShowAlertSetupForm();
        QCOMPARE(scripts.shown, QStringList{QStringLiteral("TAlertSetupForm")});
    }

private slots:
    void initTestCase()
    {
        RegisterScreens();
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/fixture.vtb"));
    }
    void cleanupTestCase() { m_book.reset(); }

    // The hooks: the registers' "提醒设置" and the main window's command.
    void opensFromItsHooks()
    {
        QVERIFY(VtHasRegisterService(TVtRegisterService::AlertSetup));
        // Checked before the command is fetched and called below, since a failed QVERIFY ends the
        // test here.
        QVERIFY(VtCommandRegistered(QStringLiteral("actalertsetup")));
        // No script is attached this time; the recorded names alone prove that each of the two
        // routes opened the form once.
        Scripts scripts;
        ShowAlertSetupDlg();
        VtCommand(QStringLiteral("actalertsetup"))();
        QCOMPARE(scripts.shown, (QStringList{QStringLiteral("TAlertSetupForm"), QStringLiteral("TAlertSetupForm")}));
    }

    // By keyboard: Ctrl+PgDn and Ctrl+PgUp walk the tabs from inside a grid
    // (filling each grid the first time), Escape closes.
    void keyboard()
    {
        bool closed = false;
        Run([&](TAlertSetupForm &f) {
            f.GridClass->setFocus();
            QTest::keyClick(f.GridClass, Qt::Key_PageDown, Qt::ControlModifier);
            QCOMPARE(f.CurrentTab(), int(TAlertSetupForm::tbAcct));
            QVERIFY(f.Loaded(TAlertSetupForm::tbAcct));
            QVERIFY(f.OptionLabels[TAlertSetupForm::tbAcct]->Checked());
            QVERIFY(!f.OptionLabels[TAlertSetupForm::tbClass]->Checked());
            f.GridAcct->setFocus();
            QTest::keyClick(f.GridAcct, Qt::Key_PageUp, Qt::ControlModifier);
            // One step back returns from the accounts to the class tab, and the second, sent to
            // that tab's grid, arrives at the securities.
            QTest::keyClick(f.GridClass, Qt::Key_PageUp, Qt::ControlModifier);
            QCOMPARE(f.CurrentTab(), int(TAlertSetupForm::tbSecurity));
            QVERIFY(f.Loaded(TAlertSetupForm::tbSecurity));
            // Sent to whichever widget has the focus after the tab change, not to a chosen grid,
            // so the key must work from where the user really ends up.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // A rejected dialog has the result 0, so this expects Escape to close the form as
            // accepted, in line with closingSavesTheShownRow.
            closed = f.result() != 0;
        });
        QVERIFY(closed);
    }

    // The switches: unticking writes NeedAlert 0 at once; a way and a keep
    // period picked by their texts store their codes.
    void switchRows()
    {
        Run([](TAlertSetupForm &f) {
            QCOMPARE(f.CurrentTab(), int(TAlertSetupForm::tbClass));
            const int row = RowOf(f.GridClass, TAlertSetupForm::ccName, QStringLiteral("外币汇率"));
            QVERIFY(row > 0);
            QCOMPARE(f.GridClass->Cells(TAlertSetupForm::ccWay, row), QStringLiteral("列表"));
            QCOMPARE(f.GridClass->Cells(TAlertSetupForm::ccKeep, row), QStringLiteral("一星期"));
            f.GridClass->SetCheckBoxState(TAlertSetupForm::ccNeed, row, false);
            EditGridCell(f.GridClass, TAlertSetupForm::ccWay, row, QStringLiteral("气泡"));
            EditGridCell(f.GridClass, TAlertSetupForm::ccKeep, row, QStringLiteral("一年"));
            Close(f);
        });
        // Unticked gives 0, the way "气泡" is stored as 2 and the period "一年" as 360.
        QCOMPARE(Switch(G(), alCurrency), QStringLiteral("0|2|360"));
        Run([](TAlertSetupForm &f) {
            const int row = RowOf(f.GridClass, TAlertSetupForm::ccName, QStringLiteral("外币汇率"));
            // Starts as true so that a call which never sets it fails the check as well as a box
            // that is still ticked.
            bool need = true;
            QVERIFY(f.GridClass->GetCheckBoxState(TAlertSetupForm::ccNeed, row, need) && !need);
            EditGridCell(f.GridClass, TAlertSetupForm::ccKeep, row, QStringLiteral("不保存"));
            EditGridCell(f.GridClass, TAlertSetupForm::ccWay, row, QStringLiteral("提示框"));
            Close(f);
        });
        // Both codes were nonzero before (2 and 360), so the zeros show that "提示框" and "不保存" were
        // really written. The leading 0 is the switch left from the first round.
        QCOMPARE(Switch(G(), alCurrency), QStringLiteral("0|0|0"));
    }

    // A balance limit is written when the row is left and switches its kind
    // on; "1,000" stores 1000; clearing both limits removes it again.
    void accountLimits()
    {
        // Starts with the switch at 0, so the "1" found later can only come from saving a limit.
        VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("off"), [&] {
            G()->ExecSql(QStringLiteral("UPDATE AlertSet SET NeedAlert=0 WHERE AlertType=2"));
        });
        // The update above went straight to the database; reloading brings the list in memory into
        // line before the form opens.
        G()->AlertList()->LoadFromDB();
        const int cash = m_book->AcctID(QStringLiteral("现金"));
        Run([&](TAlertSetupForm &f) {
            ClickLabel(f, TAlertSetupForm::tbAcct);
            QVERIFY(f.Loaded(TAlertSetupForm::tbAcct));
            // Tabs are filled when first visited, so one not yet opened must still be unloaded.
            QVERIFY(!f.Loaded(TAlertSetupForm::tbGold));
            const int row = RowOf(f.GridAcct, TAlertSetupForm::tcName, QStringLiteral("现金"));
            QVERIFY(row > 0);
            QVERIFY(RowOf(f.GridAcct, TAlertSetupForm::tcName, QStringLiteral("定期存单3")) < 0); // written off
            EditGridCell(f.GridAcct, TAlertSetupForm::tcValue1, row, QStringLiteral("500"));
            // Typing alone stores nothing; the write waits until the row is left.
            QCOMPARE(Items(G(), alBalance), QStringList());
            LeaveRow(f.GridAcct, row);
            QCOMPARE(Items(G(), alBalance), QStringList{QStringLiteral("%1|%2|500|0|").arg(cash).arg(Base())});
            QCOMPARE(Switch(G(), alBalance).left(1), QStringLiteral("1"));
            QCOMPARE(f.GridAcct->Cells(TAlertSetupForm::tcValue1, row), QStringLiteral("500"));
            EditGridCell(f.GridAcct, TAlertSetupForm::tcValue2, row, QStringLiteral("1,000"));
            LeaveRow(f.GridAcct, row);
            // The upper limit joins the same row: 500 stays, and the 0 becomes 1000 without its
            // comma.
            QCOMPARE(Items(G(), alBalance), QStringList{QStringLiteral("%1|%2|500|1000|").arg(cash).arg(Base())});
            EditGridCell(f.GridAcct, TAlertSetupForm::tcValue1, row, QString());
            EditGridCell(f.GridAcct, TAlertSetupForm::tcValue2, row, QString());
            LeaveRow(f.GridAcct, row);
            QCOMPARE(Items(G(), alBalance), QStringList());
            // Clearing a row that had none writes nothing either.
            const int other = RowOf(f.GridAcct, TAlertSetupForm::tcName, QStringLiteral("工资卡"));
            EditGridCell(f.GridAcct, TAlertSetupForm::tcValue1, other, QString());
            LeaveRow(f.GridAcct, other);
            QCOMPARE(Items(G(), alBalance), QStringList());
            Close(f);
        });
    }

    // One row of each simple grid, typed and left: what it stores.
    void gridRows_data()
    {
        // Column names and types must match the QFETCH calls in gridRows. `object` is a kind and a
        // key, "kind:key", turned into an ID there; `stored` is the tail of the expected row after
        // object and currency.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("stored");
        // The card's second limit is a count of days, shown as typed.
        QTest::newRow("card") << int(TAlertSetupForm::tbCard) << "信用卡" << "100" << "5" << int(alOverDraft) << "acct:信用卡"
                              << "100|5|";
        QTest::newRow("category") << int(TAlertSetupForm::tbCategory) << "早午晚餐" << "" << "800" << int(alInex)
                                  << "category:早午晚餐" << "0|800|";
        // The grid is searched by the security's name, but its ID is looked up by its code.
        QTest::newRow("security") << int(TAlertSetupForm::tbSecurity) << "华夏股份" << "20" << "30" << int(alSecurity)
                                  << "obje:600001" << "20|30|";
    }
    void gridRows()
    {
        QFETCH(int, tab);
        QFETCH(QString, name);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(int, type);
        QFETCH(QString, object);
        QFETCH(QString, stored);
        Run([&](TAlertSetupForm &f) {
            ClickLabel(f, tab);
            VtGrid *grid = f.ThresholdGrid(tab);
            const int row = RowOf(grid, TAlertSetupForm::tcName, name);
            QVERIFY(row > 0);
            // A grid that hides the lower limit is typed into only in the upper column, and the
            // limit left alone is stored as 0.
            if (!grid->isColumnHidden(TAlertSetupForm::tcValue1))
                EditGridCell(grid, TAlertSetupForm::tcValue1, row, low);
            EditGridCell(grid, TAlertSetupForm::tcValue2, row, high);
            if (tab == TAlertSetupForm::tbCard)
                QCOMPARE(grid->Cells(TAlertSetupForm::tcValue2, row), high);
            // The row is not left first, so closing the form has to save it.
            Close(f);
        });
        const QString kind = object.section(QLatin1Char(':'), 0, 0);
        // Takes everything after the first colon, so a key may contain colons itself: "acct:信用卡"
        // gives "acct" and "信用卡".
        const QString key = object.section(QLatin1Char(':'), 1);
        // Any kind other than "acct" and "obje" is looked up as a category name.
        const int id = kind == QLatin1String("acct") ? m_book->AcctID(key)
                       : kind == QLatin1String("obje")
                           ? m_book->ObjeID(key)
                           : NullToInt(G()->SqlOneValue(
                                 QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryName=:N"),
                                 QVariantList{key}));
        QCOMPARE(Items(G(), type), QStringList{QStringLiteral("%1|%2|").arg(id).arg(Base()) + stored});
    }

    // The same text typed again writes nothing: the stored row keeps what a
    // write behind the dialog's back gave it.
    void sameTextWritesNothing()
    {
        Run([&](TAlertSetupForm &f) {
            ClickLabel(f, TAlertSetupForm::tbCurrency);
            const int row = RowOf(f.GridCurrency, TAlertSetupForm::tcName, QStringLiteral("美元"));
            QVERIFY(row > 0);
            EditGridCell(f.GridCurrency, TAlertSetupForm::tcValue2, row, QStringLiteral("7.5"));
            LeaveRow(f.GridCurrency, row);
            QCOMPARE(Items(G(), alCurrency).size(), 1);
            // Marks the stored row directly in the database, unknown to the open form, so that a
            // later write by the form can be told from no write.
            VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("mark"), [&] {
                G()->ExecSql(QStringLiteral("UPDATE AlertSetItem SET Comment='x' WHERE AlertType=4"));
            });
            EditGridCell(f.GridCurrency, TAlertSetupForm::tcValue2, row, QStringLiteral("7.5"));
            LeaveRow(f.GridCurrency, row);
            // The mark and the limit are both intact, and there is still just one row.
            QCOMPARE(Rows(*G(), QStringLiteral("SELECT Comment,MaxValue FROM AlertSetItem WHERE AlertType=4")),
                     QStringList{QStringLiteral("x|7.5")});
            Close(f);
        });
    }

    // Closing right after typing, with the grid still focused, saves the row.
    void closingSavesTheShownRow()
    {
        const int gold = m_book->ObjeID(QStringLiteral("黄金9999"));
        Run([&](TAlertSetupForm &f) {
            ClickLabel(f, TAlertSetupForm::tbGold);
            const int row = RowOf(f.GridGold, TAlertSetupForm::tcName, QStringLiteral("黄金9999"));
            QVERIFY(row > 0);
            EditGridCell(f.GridGold, TAlertSetupForm::tcValue1, row, QStringLiteral("240"));
            // Escape goes to the grid itself, with no row change and no click on the button, so
            // only the closing can save the 240.
            QTest::keyClick(f.GridGold, Qt::Key_Escape);
        });
        QCOMPARE(Items(G(), alGold), QStringList{QStringLiteral("%1|%2|240|0|").arg(gold).arg(Base())});
    }

    // Funds: a fund held and also watched is listed once per occurrence,
    // its net value as the fund lists show it ("1.0000"); naming another
    // fund in a row adds that fund's threshold and keeps the first one.
    void fundRows()
    {
        const int money = m_book->ObjeID(QStringLiteral("000009"));
        const int growth = m_book->ObjeID(QStringLiteral("000011"));
        Run([&](TAlertSetupForm &f) {
            ClickLabel(f, TAlertSetupForm::tbOpenFund);
            VtGrid *grid = f.GridOpenFund;
            const int row = RowOf(grid, TAlertSetupForm::tcName, QStringLiteral("现金宝货币"));
            QVERIFY(row > 0);
            QCOMPARE(grid->Cells(TAlertSetupForm::tcPrice, row), QStringLiteral("1.0000"));
            EditGridCell(grid, TAlertSetupForm::tcValue1, row, QStringLiteral("0.9"));
            LeaveRow(grid, row);
            QCOMPARE(Items(G(), alOpenFund), QStringList{QStringLiteral("%1|%2|0.9|0|").arg(money).arg(Base())});
            // Changes which fund the row stands for. The price follows at once, before the row is
            // left, and the limit typed next belongs to the new fund.
            EditGridCell(grid, TAlertSetupForm::tcName, row, QStringLiteral("成长优选"));
            QCOMPARE(grid->Cells(TAlertSetupForm::tcPrice, row), QStringLiteral("1.2500"));
            EditGridCell(grid, TAlertSetupForm::tcValue1, row, QStringLiteral("1.1"));
            LeaveRow(grid, row);
            Close(f);
        });
        // The 0.9 of the first fund survives the renaming. Items sorts by ID, so the row stored
        // first comes first.
        QCOMPARE(Items(G(), alOpenFund),
                 (QStringList{QStringLiteral("%1|%2|0.9|0|").arg(money).arg(Base()), QStringLiteral("%1|%2|1.1|0|").arg(growth).arg(Base())}));
        Run([&](TAlertSetupForm &f) {
            ClickLabel(f, TAlertSetupForm::tbOpenFund);
            const int first = RowOf(f.GridOpenFund, TAlertSetupForm::tcName, QStringLiteral("成长优选"));
            QVERIFY(first > 0);
            // Searching on from the row after the first hit proves the fund has at least two rows.
            QVERIFY(RowOf(f.GridOpenFund, TAlertSetupForm::tcName, QStringLiteral("成长优选"), first + 1) > 0);
            Close(f);
        });
    }

    // A goal saves its date and amount; an amount of 0 is not saved.
    void goalRows()
    {
        // The goal is created and stored before the form opens, so that its grid can list it.
        auto *goals = static_cast<TGoal *>(G()->List(TGlobalList::GoalList));
        TGoalItem *goal = goals->Add<TGoalItem>();
        goal->SetName(QStringLiteral("买车"));
        goal->SetGoalAmount(Money::FromDouble(100000));
        goal->SetBeginDate(TDateTime::Encode(2015, 1, 1));
        goal->SetEndDate(TDateTime::Encode(2016, 1, 1));
        goal->SetCurrID(G()->Code().SC_BASECURR());
        VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("goal"), [&] { goal->Add(); });
        Run([&](TAlertSetupForm &f) {
            ClickLabel(f, TAlertSetupForm::tbGoal);
            const int row = RowOf(f.GridGoal, TAlertSetupForm::tcName, QStringLiteral("买车"));
            QVERIFY(row > 0);
            // In this grid the first limit column takes a date, which ends up in Flag while
            // MinValue stays 0.
            EditGridCell(f.GridGoal, TAlertSetupForm::tcValue1, row, QStringLiteral("2015-06-30"));
            LeaveRow(f.GridGoal, row);
            // A date without an amount is not enough for a stored row.
            QCOMPARE(Items(G(), alGoal), QStringList());
            EditGridCell(f.GridGoal, TAlertSetupForm::tcValue2, row, QStringLiteral("50000"));
            LeaveRow(f.GridGoal, row);
            Close(f);
        });
        // The date typed before the first leaving was kept in the grid and is stored together with
        // the amount entered afterwards.
        QCOMPARE(Items(G(), alGoal), QStringList{QStringLiteral("%1|%2|0|50000|2015-06-30").arg(goal->ID()).arg(Base())});
    }
};

VT_TEST_CLASS(TestAlertSetup)
#include "tst_alertsetup.moc"
