// The family-plan pages: the link codes and the list rows of their base,
// then each page through its real controls, checked against the rows it
// stores.
#include "VtBudgetScreenKit.h"

#include "CFPPages.h"
#include "VtCFP.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtNavPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QChart>
#include <QLegend>
#include <QScrollBar>
#include <QCategoryAxis>
#include <QXYSeries>
#include <QGraphicsLayout>
#include <cmath>
#include <memory>
#include <QRadioButton>
#include "VtCalcEdit.h"
#include <QSpinBox>
#include <QToolButton>

using namespace budgetscreen;

namespace {

// Turns an ISO text such as 2015-01-01 into the date type the pages use. The text must be a valid
// date: QDate gives 0 for year, month and day otherwise, and those zeros would go on to Encode.
TDateTime IsoDay(const QString &AText)
{
    const QDate d = QDate::fromString(AText, Qt::ISODate);
    return TDateTime::Encode(d.year(), d.month(), d.day());
}

// Adds the item in a transaction of its own, so a test can set up rows without opening one. The
// item comes by reference because its key is read back after Add has run; tests keep that key to
// compare with stored rows.
template <class Item>
int Store(TGlobalObject *global, Item &AItem)
{
    VtInTrans(*global, QStringLiteral("test"), QStringLiteral("Store"), [&] { AItem.Add(); });
    return AItem.UniID();
}

// Stores a member directly, without the page, so that a test can start from a family that already
// exists. The birthday must be an ISO date, as it goes through IsoDay.
int StoreMember(TGlobalObject *global, const QString &name, const QString &relation, const char *birthday = "1980-01-01")
{
    TFamilyItem member;
    member.SetMemberName(name);
    member.SetFamilyRelation(relation);
    member.SetBirthday(IsoDay(QString::fromLatin1(birthday)));
    return Store(global, member);
}

// Each returned string is one row with its columns joined by '|', so an empty column shows as two
// bars in a row, as the city does in the first save's expected row.
QStringList Rows(TGlobalObject *global, const QString &sql, const QVariantList &params = {})
{
    return ledgertest::Rows(*global, sql, params);
}

// The texts of a grid's data rows, columns joined by '|'.
QStringList GridRows(VtGrid *grid, int fromCol = 1)
{
    QStringList rows;
    // Row 0 is the heading and is skipped. With the default fromCol, column 0 is left out too: it
    // holds the row's key, which tests read separately through Cells(0, row). An empty last column
    // leaves a '|' at the end of the text, which the expected rows must carry.
    for (int r = 1; r < grid->RowCount(); ++r) {
        QStringList cells;
        for (int c = fromCol; c < grid->ColCount(); ++c)
            cells << grid->Cells(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Gives the text of the page's latest hint, or an empty string when there was none, so a
// comparison fails with a readable difference instead of a null access.
QString PageBalloon(TCommPage &page)
{
    TVtHintBalloon *balloon = page.HintBalloon->LastBalloon();
    return balloon ? balloon->Settings().value(QStringLiteral("Text")) : QString();
}

// Clicks a radio button or check box, or sets a list's text.
void Set(QWidget &form, const char *name, const QString &text = QString())
{
    // A combo box is looked for first, as it is filled by text and not by a click. The text
    // argument has no effect on a button.
    if (auto *combo = form.findChild<QComboBox *>(QString::fromLatin1(name))) {
        combo->setFocus();
        combo->setCurrentText(text);
        return;
    }
    auto *button = Find<QAbstractButton>(form, name);
    // A failed check here leaves just this helper: the test is marked as failed, but the calling
    // function still runs on.
    QVERIFY2(button, name);
    // The click lands near the left edge at half height. Radio buttons and check boxes react on
    // their mark and label only, so a click in the middle of a wide one could miss.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Clicks any kind of button by its object name, at the same spot near the left edge as Set does,
// so it serves check boxes and radio buttons as well as push buttons.
void Click(QWidget &page, const char *name)
{
    auto *button = Find<QAbstractButton>(page, name);
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

} // namespace

// Checks what the pages share: the static helpers for link codes and list rows, the navigation
// links and the spacing of the contents. The helpers are called without a page; the other tests
// build real ones.
class TestCFPBasePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterScreens(); }

    // A page of -1 marks a code that must be refused. The last three rows show that the match is
    // exact: an unlisted word, a known code in lower case and an empty text all fail.
    void linkCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("page");
        QTest::newRow("FAMILY") << "FAMILY" << int(ptCFPFamilyPage);
        QTest::newRow("SALARY") << "SALARY" << int(ptCFPSalaryPage);
        QTest::newRow("OTHERINCOME") << "OTHERINCOME" << int(ptCFPOtherIncomePage);
        QTest::newRow("LIVEEXPENSE") << "LIVEEXPENSE" << int(ptCFPLiveExpensePage);
        QTest::newRow("OTHEREXPENSE") << "OTHEREXPENSE" << int(ptCFPOtherExpensePage);
        QTest::newRow("EDUCATIONEXPENSE") << "EDUCATIONEXPENSE" << int(ptCFPEducationExpensePage);
        QTest::newRow("ASSETFORECAST") << "ASSETFORECAST" << int(ptCFPAssetForecastPage);
        QTest::newRow("CASHFORECAST") << "CASHFORECAST" << int(ptCFPCashForecastPage);
        QTest::newRow("BASEPARAM") << "BASEPARAM" << int(ptCFPBaseParamPage);
        QTest::newRow("GOALLIST") << "GOALLIST" << int(ptGoalListPage);
        QTest::newRow("REPORTBALANCE") << "REPORTBALANCE" << int(ptReportBalancePage);
        QTest::newRow("FINANCEINDEX") << "FINANCEINDEX" << int(ptReportFinanceIndexPage);
        QTest::newRow("unknown") << "BUDGET" << -1;
        QTest::newRow("lower case") << "family" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void linkCodes()
    {
        QFETCH(QString, code);
        QFETCH(int, page);
        // The tag starts at a page that no listed code leads to, so the last comparison can tell
        // that a refused code leaves the caller's value as it was.
        TPageTag tag = ptHomePage;
        QCOMPARE(TCFPBasePage::LinkPage(code, tag), page >= 0);
        if (page >= 0)
            QCOMPARE(int(tag), page);
        else
            QCOMPARE(tag, ptHomePage);
    }

    // The links of the base on every page; a link whose page class is not
    // registered (the reports here) is held down.
    void navigation()
    {
        // The book is declared before the page and so destroyed after it. The pages read from the
        // open book, so keep this order in new tests.
        EntryBook b;
        TCFPFamilyPage page;
        QStringList codes;
        for (TVtNavLabel *link : page.NavPanel->Links())
            codes << link->property("LinkText").toString();
        // The order of the links is compared too, not just which ones are there.
        QCOMPARE(codes, QStringList({"FAMILY", "SALARY", "BASEPARAM", "ASSETFORECAST", "CASHFORECAST"}));
        QVERIFY(page.findChild<QAction *>(QStringLiteral("atNavfamily"))->isEnabled());
    }

    // The pages' guidance lines, buttons, boxes and grids stand in from
    // the edges of their panel and apart from each other: no button row
    // touches its neighbour or the line above it.
    void contentStandsApart_data()
    {
        // The numbers are the cases of the switch in contentStandsApart. Keep both in step: a
        // number without a case of its own builds the parameter page through the default branch.
        QTest::addColumn<int>("page");
        QTest::newRow("family") << 0;
        QTest::newRow("salaries") << 1;
        QTest::newRow("education") << 2;
        QTest::newRow("living expense") << 3;
        QTest::newRow("basic parameter") << 4;
    }
    void contentStandsApart()
    {
        QFETCH(int, page);
        EntryBook b;
        std::unique_ptr<TCFPBasePage> shown;
        switch (page) {
        case 0: shown = std::make_unique<TCFPFamilyPage>(); break;
        case 1: shown = std::make_unique<TCFPSalaryPage>(); break;
        case 2: shown = std::make_unique<TCFPEducationExpensePage>(); break;
        case 3: shown = std::make_unique<TCFPLiveExpensePage>(); break;
        default: shown = std::make_unique<TCFPBaseParamPage>(); break;
        }
        // A fixed size gives the layouts the same room on each run, so the distances measured
        // below do not depend on the platform's default window size.
        shown->resize(1100, 700);
        shown->show();
        shown->ActivatePage();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        // Geometry is read only after the window is exposed and the waiting events are handled;
        // before that, layouts may not have placed their widgets and the rectangles would be out
        // of date.
        QCoreApplication::processEvents();
        QWidget *sheet = shown->TabSheetDetail;
        QList<QWidget *> pieces;
        for (QWidget *w : sheet->findChildren<QWidget *>()) {
            const auto *label = qobject_cast<QLabel *>(w);
            // A label counts only if it has text, since an empty one shows nothing that could
            // touch a neighbour. isVisibleTo leaves out parts hidden on purpose, such as the
            // spouse's box of an unmarried user.
            const bool piece = qobject_cast<QAbstractButton *>(w) || (label && !label->text().isEmpty())
                               || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QGroupBox *>(w);
            if (piece && w->isVisibleTo(sheet))
                pieces << w;
        }
        // Only the outermost: the labels of a box, a grid's own buttons go with it.
        const auto inside = [&](QWidget *w) {
            for (QWidget *p = w->parentWidget(); p && p != sheet; p = p->parentWidget())
                if (pieces.contains(p))
                    return true;
            return false;
        };
        pieces.erase(std::remove_if(pieces.begin(), pieces.end(), inside), pieces.end());
        // With fewer than two pieces the loop below would compare nothing and pass without having
        // checked any distance.
        QVERIFY(pieces.size() >= 2);
        // The pieces may sit in different parents, so each position is mapped into the sheet's
        // coordinates before rectangles are compared.
        const auto place = [&](QWidget *w) { return QRect(w->mapTo(sheet, QPoint(0, 0)), w->size()); };
        for (QWidget *a : pieces) {
            const QRect ra = place(a);
            // QRect::right() is left plus width minus one. In a sheet 1000 wide the last column is
            // 999, so a piece must end at 998 or before. The bottom edge is not checked.
            QVERIFY2(ra.left() > 0 && ra.top() > 0 && ra.right() < sheet->width() - 1,
                     qPrintable(a->objectName() + QStringLiteral(" on the panel's edge")));
            // The rectangle is grown by one pixel on each side, so touching counts as overlapping.
            // A piece whose right is 99 grows to 100 and meets a neighbour starting at 100; one
            // starting at 101 is far enough away.
            for (QWidget *other : pieces)
                if (other != a)
                    QVERIFY2(!ra.adjusted(-1, -1, 1, 1).intersects(place(other)),
                             qPrintable(a->objectName() + QStringLiteral(" touches ") + other->objectName()));
        }
    }

    void firstEmptyRow()
    {
        VtGrid grid;
        grid.SetColCount(2);
        // A row counts as empty when its column 0 is. The search starts below the heading, so a
        // fresh grid answers 1.
        QCOMPARE(TCFPBasePage::GetFirstEmptyRow(&grid), 1);
        grid.SetCells(0, 1, QStringLiteral("7"));
        // Row 1 is now taken, so row 2 is the answer, and the grid has it ready to be written:
        // heading plus two rows makes 3.
        QCOMPARE(TCFPBasePage::GetFirstEmptyRow(&grid), 2);
        QCOMPARE(grid.RowCount(), 3);
        grid.SetRowCount(5);
        grid.SetCells(0, 2, QStringLiteral("8"));
        grid.SetCells(0, 4, QStringLiteral("9"));
        // Rows 1, 2 and 4 are filled, so the gap at row 3 is found before the end of the grid and
        // no row is added.
        QCOMPARE(TCFPBasePage::GetFirstEmptyRow(&grid), 3);
        QCOMPARE(grid.RowCount(), 5);
        grid.SetCells(0, 3, QStringLiteral("10"));
        // With the gap closed, rows 1 to 4 are all taken. The call appends row 5 and returns it,
        // which changes the grid: the count goes from 5 to 6.
        QCOMPARE(TCFPBasePage::GetFirstEmptyRow(&grid), 5);
        QCOMPARE(grid.RowCount(), 6);
        // A key that is not a number reads as 0, which callers can take as no stored row selected.
        // Row 4, holding 9, gives its number back.
        grid.SetCells(0, 5, QStringLiteral("x"));
        grid.SelectRow(5);
        QCOMPARE(TCFPBasePage::SelectedKey(&grid), 0);
        grid.SelectRow(4);
        QCOMPARE(TCFPBasePage::SelectedKey(&grid), 9);
    }
};

// Follows the family page from an empty book through saving, reloading and the dialog for further
// members. The user and the spouse are edited on the page itself, the others through the list.
class TestCFPFamilyPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterScreens(); }
    // Runs after each test function and each data row. It also covers tests that a failed check
    // ended early, so a pinned clock or an open hint cannot reach the next one.
    void cleanup()
    {
        TVtHintBalloonControl::CloseHintBalloons();
        TDateTime::PinNow(std::nullopt);
    }

    void firstSaveAddsTheUserWithDefaults()
    {
        EntryBook b;
        Answers answers;
        TCFPFamilyPage page;
        page.ActivatePage();
        QVERIFY(!page.chkmarried->isChecked());
        // This page is not shown, so isVisible would be false for any part of it. isVisibleTo asks
        // whether the box would appear if the page did, which is what matters here.
        QVERIFY(!page.Spouse.Box->isVisibleTo(&page));
        QCOMPARE(page.Me.detbirthday->Date(), IsoDay(QStringLiteral("1970-01-01")));
        TypeInto(page, "edtmename", QStringLiteral("王大明"));
        SetSpin(page, "spemeretire", 55);
        Click(page, "btnsave");
        QCOMPARE(answers.messages, QStringList{QStringLiteral("已保存！")});
        // Only the name and the retirement age were entered. The other values are what the page
        // saves untouched: male, a life span of 90, no city, alimony 0 from age 0 to 22, and
        // included in the plan.
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT MemberName,FamilyRelation,Gender,RetireAge,LifeTime,City,Alimony,"
                                            "AlimonyFromAge,AlimonyEndAge,InPlanner FROM CFPFamily")),
                 QStringList{QStringLiteral("王大明|自己|男|55|90||0|0|22|1")});
        QVERIFY(page.MeUniID > 0);
        // A second save updates the same row.
        Click(page, "btnsave");
        // A list of exactly one key, equal to the one the page kept from the first save, shows
        // that the second save wrote to that row and did not insert another.
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT UniID FROM CFPFamily")), QStringList{QString::number(page.MeUniID)});
    }

    void emptyNamesStopTheSave_data()
    {
        QTest::addColumn<bool>("married");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("user") << false << QStringLiteral("请输入您的姓名！");
        QTest::newRow("spouse") << true << QStringLiteral("请输入您配偶的姓名！");
    }
    void emptyNamesStopTheSave()
    {
        QFETCH(bool, married);
        QFETCH(QString, balloon);
        EntryBook b;
        Answers answers;
        TCFPFamilyPage page;
        page.show();
        page.ActivatePage();
        // The user's name is filled in for the spouse case, so that the missing spouse's name is
        // the only thing left to stop the save.
        if (married) {
            TypeInto(page, "edtmename", QStringLiteral("王大明"));
            Click(page, "chkmarried");
        }
        Click(page, "btnsave");
        QCOMPARE(PageBalloon(page), balloon);
        QVERIFY(answers.messages.isEmpty());
        // No row may remain, not even the user's, whose name is valid in the spouse case: a
        // refused save stores nothing at all.
        QVERIFY(Rows(b.G(), QStringLiteral("SELECT UniID FROM CFPFamily")).isEmpty());
    }

    // "我已婚" cleared deletes the spouse on save; ticked again later, a new
    // spouse row is added.
    void spouseFollowsMarried()
    {
        EntryBook b;
        Answers answers;
        StoreMember(b.G(), QStringLiteral("王大明"), QStringLiteral("自己"));
        const int spouse = StoreMember(b.G(), QStringLiteral("李晓丽"), QStringLiteral("配偶"), "1984-05-12");
        // Keys come from MAX(UniID)+1: a later row keeps the old key from
        // coming back.
        StoreMember(b.G(), QStringLiteral("王小宝"), QStringLiteral("子女"), "2012-06-01");
        TCFPFamilyPage page;
        page.show();
        page.ActivatePage();
        QVERIFY(page.chkmarried->isChecked());
        QVERIFY(page.Spouse.Box->isVisible());
        QCOMPARE(page.Spouse.edtname->text(), QStringLiteral("李晓丽"));
        // The page keeps the keys of the user and the spouse it loaded. The save relies on them to
        // tell an update from an insert or a delete.
        QCOMPARE(page.SpouseUniID, spouse);
        Click(page, "chkmarried");
        QVERIFY(!page.Spouse.Box->isVisible());
        // Nothing changes before the save.
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT COUNT(*) FROM CFPFamily WHERE FamilyRelation='配偶'")),
                 QStringList{QStringLiteral("1")});
        Click(page, "btnsave");
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT COUNT(*) FROM CFPFamily WHERE FamilyRelation='配偶'")),
                 QStringList{QStringLiteral("0")});
        // After the delete the page must forget the key. A stale one would make the next save
        // address a row that no longer exists instead of adding one.
        QCOMPARE(page.SpouseUniID, -1);
        Click(page, "chkmarried");
        TypeInto(page, "edtspousename", QStringLiteral("赵敏"));
        Click(page, "btnsave");
        const QStringList rows = Rows(b.G(), QStringLiteral("SELECT UniID,MemberName FROM CFPFamily WHERE "
                                                            "FamilyRelation='配偶'"));
        QCOMPARE(rows.size(), 1);
        // A different key shows that the new spouse is a new row and not the old one written over.
        QVERIFY(rows.first().section(QLatin1Char('|'), 0, 0).toInt() != spouse);
        QCOMPARE(rows.first().section(QLatin1Char('|'), 1), QStringLiteral("赵敏"));
        // "放弃保存" reloads what is stored.
        TypeInto(page, "edtspousename", QStringLiteral("改了"));
        // The name typed just before was not saved, so the reload must bring back the last one
        // stored.
        Click(page, "btncancel");
        QCOMPARE(page.Spouse.edtname->text(), QStringLiteral("赵敏"));
    }

    void agesFollowTheBirthday()
    {
        EntryBook b;
        TCFPFamilyPage page;
        page.ActivatePage();
        // The birthday is taken relative to today, so the expected age stays 40 on whatever day
        // the test runs.
        const TDateTime birthday = TVtDateTime::IncYear(TDateTime::Today(), -40);
        page.Me.detbirthday->SetDate(birthday);
        QCOMPARE(page.Me.lblage->text(), QStringLiteral("40岁"));
        SetSpin(page, "spemeretire", 65);
        // The years left are the retirement age minus the age: 65 - 40 = 25. The label must follow
        // the spin box at once, without a save.
        QCOMPARE(page.Me.lblretire->text(), QStringLiteral("距退休25年"));
    }

    // An age counts whole calendar years: it goes up at the start of the
    // birthday, not some hours into it.
    void agesChangeAtTheBirthday_data()
    {
        QTest::addColumn<TDateTime>("now");
        QTest::addColumn<TDateTime>("birthday");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("retire");
        // Born on 15 January 1985, the user is 30 at six in the morning of 15 January 2015, which
        // leaves 60 - 30 = 30 years. An hour before midnight on the 14th it is still 29, leaving
        // 31. Counting elapsed hours or average years could get either wrong.
        const TDateTime born = TDateTime::Encode(1985, 1, 15);
        QTest::newRow("the birthday's morning") << TDateTime::Encode(2015, 1, 15, 6, 0) << born << "30岁" << "距退休30年";
        QTest::newRow("the evening before") << TDateTime::Encode(2015, 1, 14, 23, 0) << born << "29岁" << "距退休31年";
        // For 29 February 1996 the leap year 2016 has the day itself: 20 on the 29th, leaving 40
        // years, and still 19 on the evening of the 28th, leaving 41.
        const TDateTime leap = TDateTime::Encode(1996, 2, 29);
        QTest::newRow("29 February, in a leap year")
            << TDateTime::Encode(2016, 2, 29, 6, 0) << leap << "20岁" << "距退休40年";
        QTest::newRow("the day before it, in a leap year")
            << TDateTime::Encode(2016, 2, 28, 22, 0) << leap << "19岁" << "距退休41年";
        // past retirement, and past the life span (90) there is nothing to count down
        QTest::newRow("retiring today") << TDateTime::Encode(2045, 1, 15, 6, 0) << born << "60岁" << "已退休";
        QTest::newRow("retired") << TDateTime::Encode(2070, 3, 1, 6, 0) << born << "85岁" << "已退休";
        // At 96 the user is past the life span of 90, so the label is empty rather than saying
        // retired; at 85 it still says so.
        QTest::newRow("past the life span") << TDateTime::Encode(2081, 3, 1, 6, 0) << born << "96岁" << "";
    }
    void agesChangeAtTheBirthday()
    {
        QFETCH(TDateTime, now);
        QFETCH(TDateTime, birthday);
        EntryBook b;
        // The clock is pinned before the page is built, so that whatever the page works out from
        // now uses the pinned time.
        TDateTime::PinNow(now);
        TCFPFamilyPage page;
        page.ActivatePage();
        // The values are entered after ActivatePage, since activating loads the page's fields from
        // the book and would replace them.
        SetSpin(page, "spemeretire", 60);
        page.Me.detbirthday->SetDate(birthday);
        // The labels are copied and the clock is released before the checks, because a failing
        // QTEST returns from the function at once.
        const QString age = page.Me.lblage->text();
        const QString retire = page.Me.lblretire->text();
        TDateTime::PinNow(std::nullopt);
        QTEST(age, "age");
        QTEST(retire, "retire");
    }

    // Children and elders: added, changed and deleted through the dialog,
    // each in its own transaction; the user and spouse are not listed.
    void childrenAndElders()
    {
        EntryBook b;
        Answers answers;
        StoreMember(b.G(), QStringLiteral("王大明"), QStringLiteral("自己"));
        StoreMember(b.G(), QStringLiteral("王建国"), QStringLiteral("父母"), "1955-03-04");
        TCFPFamilyPage page;
        page.show();
        page.ActivatePage();
        // The user was stored as well but is missing here: the list holds only the other
        // relations. The bar at the end stands for an empty last column.
        QCOMPARE(GridRows(page.GridMaster, 1), QStringList{QStringLiteral("王建国|父母|1955-03-04|")});
        {
            // The runner has to exist before the click, as it drives the dialog that the click
            // opens. Its block ends with the dialog done, so the next one gets a runner of its
            // own.
            FormRunner<TCFPItemForm> runner([](TCFPItemForm &f) {
                TypeInto(f, "edtname", QStringLiteral("王小宝"));
                // The date field belongs to the derived form, and static_cast does not check the
                // type. It holds only while this button opens a TAddChildForm.
                static_cast<TAddChildForm &>(f).detbirthday->SetDate(IsoDay(QStringLiteral("2012-06-01")));
                Press(f, "btnOK");
            });
            Click(page, "btnadd");
        }
        QCOMPARE(GridRows(page.GridMaster, 1).last(), QStringLiteral("王小宝|子女|2012-06-01|"));
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT MemberName FROM CFPFamily WHERE FamilyRelation='子女'")),
                 QStringList{QStringLiteral("王小宝")});
        page.GridMaster->SelectRow(2);
        {
            // Only the name is changed in the dialog. The birthday and relation must come through
            // from the selected row, which the last grid check confirms.
            FormRunner<TCFPItemForm> runner([](TCFPItemForm &f) {
                TypeInto(f, "edtname", QStringLiteral("王小贝"));
                Press(f, "btnOK");
            });
            Click(page, "btnupdate");
        }
        QCOMPARE(page.GridMaster->Cells(TCFPFamilyPage::colName, 2), QStringLiteral("王小贝"));
        page.GridMaster->SelectRow(1);
        // The queued answer is used up by the first question, so that delete is refused and the
        // grid keeps its heading and two rows. The second click finds no queued answer and the
        // deletion goes through.
        answers.answers << mrNo;
        Click(page, "btndelete");
        QCOMPARE(page.GridMaster->RowCount(), 3);
        Click(page, "btndelete");
        QCOMPARE(answers.messages.last(), QStringLiteral("确实要删除吗？"));
        QCOMPARE(GridRows(page.GridMaster, 1), QStringList{QStringLiteral("王小贝|子女|2012-06-01|")});
        // The stored rows still include the user, so the delete took only the selected elder.
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT MemberName FROM CFPFamily ORDER BY UniID")),
                 QStringList({QStringLiteral("王大明"), QStringLiteral("王小贝")}));
    }
};

// Covers the pages that keep a list with a dialog behind it. Salaries and education have a second
// grid whose rows belong to the row selected in the first, so selection and cascading deletes get
// the most attention.
class TestCFPListPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterScreens(); }

    // For these events, type 0 is an amount and type 1 a percentage. The sign of the number picks
    // the word for up or down and is then dropped, so -2.5 reads as down by 2.5; zero counts as
    // up.
    void eventText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("amount") << 0 << "20000" << QStringLiteral("增加20,000.00");
        QTest::newRow("amount decimals") << 0 << "1234.5" << QStringLiteral("增加1,234.50");
        QTest::newRow("percent up") << 1 << "5" << QStringLiteral("增加百分之5");
        QTest::newRow("percent zero") << 1 << "0" << QStringLiteral("增加百分之0");
        QTest::newRow("percent down") << 1 << "-2.5" << QStringLiteral("减少百分之2.5");
    }
    void eventText()
    {
        QFETCH(int, type);
        QFETCH(QString, amount);
        QFETCH(QString, text);
        TCFPIncomeEventItem event;
        event.SetAmountType(type);
        event.SetAmount(Amount(qPrintable(amount)));
        QCOMPARE(TCFPSalaryPage::EventText(event), text);
    }

    // The types are the other way round from the income events: here 1 is a yearly amount and 0 a
    // percentage. The direction is a field of its own, so the amount stays positive even for a
    // decrease. Mixing up the two conventions turns money into percent.
    void contentText_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("yearly up") << 1 << 1 << "1000" << QStringLiteral("每年增加1,000.00");
        QTest::newRow("yearly down") << -1 << 1 << "6000" << QStringLiteral("每年减少6,000.00");
        QTest::newRow("percent down") << -1 << 0 << "5" << QStringLiteral("减少百分之5");
        QTest::newRow("percent up") << 1 << 0 << "7.5" << QStringLiteral("增加百分之7.5");
    }
    void contentText()
    {
        QFETCH(int, direction);
        QFETCH(int, type);
        QFETCH(QString, amount);
        QFETCH(QString, text);
        TCFPAdjustExpenseItem item;
        item.SetIncDecType(direction);
        item.SetAmountType(type);
        item.SetAmount(Amount(qPrintable(amount)));
        QCOMPARE(TCFPOtherExpensePage::ContentText(item), text);
    }

    // Salaries and their changes: a change goes to the salary selected;
    // deleting a salary deletes its changes.
    void salariesAndEvents()
    {
        EntryBook b;
        Answers answers;
        TCFPSalaryPage page;
        page.show();
        page.ActivatePage();
        {
            // Without a salary the change's "增加" opens nothing.
            FormRunner<TCFPItemForm> runner([](TCFPItemForm &) { QFAIL("no dialog expected"); });
            Click(page, "btneventadd");
            Click(page, "btnupdate");
            Click(page, "btndelete");
            QCOMPARE(runner.runs, 0);
        }
        for (const QString &name : {QStringLiteral("公司月薪"), QStringLiteral("兼职讲课")}) {
            // Capturing the loop's name by reference holds because the dialog runs within the
            // click below, while the name still exists.
            FormRunner<TCFPItemForm> runner([&](TCFPItemForm &f) {
                TypeInto(f, "edtname", name);
                TypeInto(f, "vclamount", QStringLiteral("96000"));
                static_cast<TAddSalaryForm &>(f).detbegin->SetDate(IsoDay(QStringLiteral("2015-01-01")));
                static_cast<TAddSalaryForm &>(f).detend->SetDate(IsoDay(QStringLiteral("2025-01-01")));
                Press(f, "btnOK");
            });
            Click(page, "btnadd");
        }
        QCOMPARE(GridRows(page.GridMaster, 1),
                 QStringList({QStringLiteral("公司月薪|2015-01-01|2025-01-01|96,000.00|"),
                              QStringLiteral("兼职讲课|2015-01-01|2025-01-01|96,000.00|")}));
        // A salary is stored with income class 0, which is what sets it apart from the other
        // incomes in the same table. The amount is kept as a plain number; the separators exist
        // only in the grid.
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT IncomeName,IncomeClass,AnnualAmount FROM CFPIncome ORDER BY UniID")),
                 QStringList({QStringLiteral("公司月薪|0|96000"), QStringLiteral("兼职讲课|0|96000")}));
        // The key is read now, while the row is at hand, because the stored change is later
        // compared by the salary it names.
        const int first = page.GridMaster->Cells(0, 1).toInt();
        // After two additions the selection is set by hand, so that the change demonstrably goes
        // to the first salary and not to the one added last.
        page.GridMaster->SelectRow(1);
        {
            FormRunner<TCFPItemForm> runner([](TCFPItemForm &f) {
                TypeInto(f, "edtname", QStringLiteral("升职"));
                Set(f, "rbpercent");
                TypeInto(f, "vclpercent", QStringLiteral("10"));
                Press(f, "btnOK");
            });
            Click(page, "btneventadd");
        }
        // The first two columns are cut off and not compared here. value(0) gives an empty text
        // for an empty grid, so a missing row shows up as a failed comparison.
        QCOMPARE(GridRows(page.GridEvent, 1).value(0).section(QLatin1Char('|'), 2), QStringLiteral("增加百分之10"));
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT IncomeID,EventName,AmountType,Amount FROM CFPIncomeEvent")),
                 QStringList{QStringLiteral("%1|升职|1|10").arg(first)});
        // The other salary has no changes; back on the first they show again.
        page.GridMaster->SelectRow(2);
        // A count of 1 is the heading alone.
        QCOMPARE(page.GridEvent->RowCount(), 1);
        page.GridMaster->SelectRow(1);
        QCOMPARE(page.GridEvent->RowCount(), 2);
        Click(page, "btndelete");
        QCOMPARE(GridRows(page.GridMaster, 1).size(), 1);
        // The change must go together with its salary. Left behind, it would name an income that
        // no longer exists.
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT COUNT(*) FROM CFPIncomeEvent")), QStringList{QStringLiteral("0")});
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT IncomeName FROM CFPIncome")), QStringList{QStringLiteral("兼职讲课")});

        // The newest salary deleted with its change: the salary added next
        // takes a UniID never given out and lists no change.
        const int newest = page.GridMaster->Cells(0, 1).toInt();
        page.GridMaster->SelectRow(1);
        {
            FormRunner<TCFPItemForm> runner([](TCFPItemForm &f) {
                TypeInto(f, "edtname", QStringLiteral("离职"));
                Set(f, "rbpercent");
                TypeInto(f, "vclpercent", QStringLiteral("50"));
                Press(f, "btnOK");
            });
            Click(page, "btneventadd");
        }
        Click(page, "btndelete");
        {
            FormRunner<TCFPItemForm> runner([](TCFPItemForm &f) {
                TypeInto(f, "edtname", QStringLiteral("配偶工资"));
                TypeInto(f, "vclamount", QStringLiteral("90000"));
                Press(f, "btnOK");
            });
            Click(page, "btnadd");
        }
        // The income table was empty when this row was added, yet the key is one past the deleted
        // salary's. If keys were given out again, a leftover change could attach itself to the new
        // salary.
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT UniID,IncomeName FROM CFPIncome")),
                 QStringList{QStringLiteral("%1|配偶工资").arg(newest + 1)});
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT COUNT(*) FROM CFPIncomeEvent")), QStringList{QStringLiteral("0")});
        // The page is loaded afresh, so the empty change list comes from the stored rows and not
        // from what the grid happened to show.
        page.ActivatePage();
        QCOMPARE(page.GridEvent->RowCount(), 1);
    }

    void otherIncomes()
    {
        EntryBook b;
        TCFPOtherIncomePage page;
        page.show();
        page.ActivatePage();
        {
            FormRunner<TCFPItemForm> runner([](TCFPItemForm &f) {
                TypeInto(f, "edtname", QStringLiteral("稿费"));
                Set(f, "rbyears");
                SetSpin(f, "speyears", 3);
                TypeInto(f, "vclamount", QStringLiteral("10000"));
                Press(f, "btnOK");
            });
            Click(page, "btnadd");
        }
        {
            // The choice of years is left alone in this dialog, which makes the income a single
            // payment with a period of 0.
            FormRunner<TCFPItemForm> runner([](TCFPItemForm &f) {
                TypeInto(f, "edtname", QStringLiteral("遗产"));
                TypeInto(f, "vclamount", QStringLiteral("50000"));
                Press(f, "btnOK");
            });
            Click(page, "btnadd");
        }
        // Class 1 marks an income that is not a salary. The period is the number of years, 3 for
        // the first row.
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT IncomeName,IncomeClass,Period FROM CFPIncome ORDER BY UniID")),
                 QStringList({QStringLiteral("稿费|1|3"), QStringLiteral("遗产|1|0")}));
        page.ActivatePage();
        QStringList periods;
        // Counting from grid column 1, section 2 is the third text of the row. After the reload a
        // period of 3 reads as three years and 0 as one-off.
        for (const QString &row : GridRows(page.GridMaster, 1))
            periods << row.section(QLatin1Char('|'), 2, 2);
        QCOMPARE(periods, QStringList({QStringLiteral("3年"), QStringLiteral("一次性")}));
    }

    // A member chosen from the menu stays only once a stage is stored for
    // them; deleting a member deletes all their stages.
    void education()
    {
        EntryBook b;
        Answers answers;
        const int child = StoreMember(b.G(), QStringLiteral("王小宝"), QStringLiteral("子女"), "2012-06-01");
        const int other = StoreMember(b.G(), QStringLiteral("王小贝"), QStringLiteral("子女"), "2014-06-01");
        TCFPEducationExpensePage page;
        page.show();
        page.ActivatePage();
        // Both children are stored but neither has a stage, so the list has only its heading.
        QCOMPARE(page.GridMaster->RowCount(), 1);
        page.FillStudentMenu();
        QCOMPARE(page.pmustudent->actions().size(), 2);
        page.pmustudent->actions().at(1)->trigger();
        QCOMPARE(page.GridMaster->Cells(TCFPEducationExpensePage::colName, 1), QStringLiteral("王小贝"));
        // The reload builds the list from the stored stages. The member just picked has none, so
        // the row goes away again.
        page.ActivatePage();
        QCOMPARE(page.GridMaster->RowCount(), 1);

        page.FillStudentMenu();
        page.pmustudent->actions().at(0)->trigger();
        // Offered once: the member listed is not in the menu again.
        page.FillStudentMenu();
        QCOMPARE(page.pmustudent->actions().size(), 1);
        // Two stages with a whole and a fractional rate, so that the formatting of both can be
        // checked below.
        for (const auto &[stage, growth] : {std::pair{QStringLiteral("小学"), "3"}, std::pair{QStringLiteral("初中"), "2.5"}}) {
            FormRunner<TCFPItemForm> runner([&](TCFPItemForm &f) {
                Set(f, "cbxname", stage);
                auto *rate = f.findChild<QLineEdit *>(QStringLiteral("vclinflation"));
                QVERIFY(rate);
                rate->setFocus();
                QTest::keyClicks(rate, QString::fromLatin1(growth));
                Press(f, "btnOK");
            });
            Click(page, "btnstageadd");
        }
        // Both stages carry the member's key from the selected row. The length of 4 is the
        // dialog's own default and does not follow from the stage chosen.
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT MemberID,EducationName,SchoolLength FROM CFPEducationExpense")),
                 QStringList({QStringLiteral("%1|小学|4").arg(child), QStringLiteral("%1|初中|4").arg(child)}));
        page.ActivatePage();
        // The age depends on the day the test runs, so it is computed here with the same function
        // instead of being written out.
        QCOMPARE(GridRows(page.GridMaster, 1), QStringList{QStringLiteral("王小宝|男|2012-06-01|%1")
                                                               .arg(CFPAgeOf(IsoDay(QStringLiteral("2012-06-01"))))});
        QCOMPARE(page.GridSchool->RowCount(), 3);
        // The growth rates read as every rate list writes a percentage.
        QCOMPARE(page.GridSchool->Cells(TCFPEducationExpensePage::stRate, 1), QStringLiteral("3.00"));
        QCOMPARE(page.GridSchool->Cells(TCFPEducationExpensePage::stRate, 2), QStringLiteral("2.50"));
        Click(page, "btndelete");
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT COUNT(*) FROM CFPEducationExpense")), QStringList{QStringLiteral("0")});
        // With the stages gone the member has nothing to be listed by, so both grids fall back to
        // their headings.
        QCOMPARE(page.GridMaster->RowCount(), 1);
        QCOMPARE(page.GridSchool->RowCount(), 1);
        Q_UNUSED(other);
    }
};

// Covers the living expense page in its two modes, one row for each category or a single total,
// and the estimate it draws from posted entries.
class TestCFPLiveExpensePage : public QObject
{
    Q_OBJECT

    static int RowOf(VtGrid *grid, int category)
    {
        // Column 0 holds the category's key. Finding nothing gives 0, the heading's row, so
        // callers check for a result above 0 before they edit a cell.
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->Cells(0, r).toInt() == category)
                return r;
        return 0;
    }

private slots:
    void initTestCase() { RegisterScreens(); }

    // Only ticked rows above 0 are stored; the total mode replaces them all
    // by its one row; the page opens in the mode stored.
    void save()
    {
        EntryBook b;
        Answers answers;
        TCFPLiveExpensePage page;
        page.show();
        page.activateWindow();
        // Keyboard focus goes only to an active window, so the test waits for that before it edits
        // cells.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.ActivatePage();
        QVERIFY(page.rbdetail->isChecked());
        const int food = RowOf(page.GridMaster, kFood);
        const int home = RowOf(page.GridMaster, kHome);
        const int property = RowOf(page.GridMaster, kProperty);
        QVERIFY(food > 0 && home > 0 && property > 0);
        // The name is indented by four spaces in the grid, so compare such names with that in mind
        // or look rows up by key, as RowOf does.
        QVERIFY(page.GridMaster->Cells(TCFPLiveExpensePage::colName, property).startsWith(QStringLiteral("    ")));
        // The three rows cover the three outcomes: 1500 with its tick is stored, 800 with the tick
        // taken away is not, and 0 is not either.
        EditGridCell(page.GridMaster, TCFPLiveExpensePage::colMonth, food, QStringLiteral("1500"));
        EditGridCell(page.GridMaster, TCFPLiveExpensePage::colMonth, home, QStringLiteral("800"));
        EditGridCell(page.GridMaster, TCFPLiveExpensePage::colMonth, property, QStringLiteral("0"));
        page.GridMaster->SetCheckBoxState(TCFPLiveExpensePage::colChecked, home, false);
        Click(page, "btnsave");
        QCOMPARE(answers.messages, QStringList{QStringLiteral("已保存！")});
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT CategoryID,MonthAmount FROM CFPLiveExpense")),
                 QStringList{QStringLiteral("%1|1500").arg(kFood)});
        page.ActivatePage();
        QCOMPARE(page.GridMaster->Cells(TCFPLiveExpensePage::colMonth, food), QStringLiteral("1,500.00"));

        Click(page, "rbtotal");
        TypeInto(page, "vcltotal", QStringLiteral("36000"));
        Click(page, "btnsave");
        // The total goes into one row with category 0, and the amount is stored just as typed,
        // although the column is named for a month. The detailed row for food is gone.
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT CategoryID,MonthAmount FROM CFPLiveExpense")),
                 QStringList{QStringLiteral("0|36000")});
        // A second page has no controls set by this test, so its mode and amount can come only
        // from the stored row.
        TCFPLiveExpensePage again;
        again.ActivatePage();
        QVERIFY(again.rbtotal->isChecked());
        QCOMPARE(again.vcltotal->Value(), 36000.0);
    }

    // The estimate counts the expense lines between the two days: a month's
    // figure per row, twelve of them for the yearly total; equal days
    // change nothing.
    void estimate()
    {
        EntryBook b;
        // January's 31 days: 3100 and 465 are 100 and 15 a day, 3000 and 450
        // in 30 days
        Post(b, kFood, "3100", Day(2024, 1, 10));
        // This entry lies outside the period chosen below, so it must not enter the estimate. It
        // does fix the latest date, which the page offers as its end.
        Post(b, kFood, "999", Day(2024, 3, 10));
        Post(b, kProperty, "465", Day(2024, 1, 31));
        TCFPLiveExpensePage page;
        page.show();
        page.ActivatePage();
        // On opening, the period runs from the first expense to the last, here 10 January to 10
        // March.
        QCOMPARE(page.detbegin->Date().DateOnly(), Day(2024, 1, 10));
        QCOMPARE(page.detend->Date().DateOnly(), Day(2024, 3, 10));
        page.detbegin->SetDate(Day(2024, 1, 1));
        page.detend->SetDate(Day(2024, 1, 31));
        Click(page, "btnestimate");
        const int food = RowOf(page.GridMaster, kFood);
        // 3100 over the 31 days of January is 100 a day, and a month counts as 30 days, hence
        // 3000. Likewise 465 gives 15 a day and 450.
        QCOMPARE(page.GridMaster->Cells(TCFPLiveExpensePage::colEstimate, food), QStringLiteral("3,000.00"));
        QCOMPARE(page.GridMaster->Cells(TCFPLiveExpensePage::colEstimate, RowOf(page.GridMaster, kProperty)),
                 QStringLiteral("450.00"));
        // A category without entries in the period shows a zero, not an empty cell.
        QCOMPARE(page.GridMaster->Cells(TCFPLiveExpensePage::colEstimate, RowOf(page.GridMaster, kHome)),
                 QStringLiteral("0.00"));
        Click(page, "rbtotal");
        Click(page, "btnestimate");
        // The rows add up to 3000 + 450 = 3450 a month, so the year's total is 41400.
        QCOMPARE(page.vcltotal->Value(), 12 * 3450.0);

        // Both dates are now 1 January, a span of no days to divide by. The 5 typed in must
        // survive the click.
        page.detend->SetDate(Day(2024, 1, 1));
        TypeInto(page, "vcltotal", QStringLiteral("5"));
        Click(page, "btnestimate");
        QCOMPARE(page.vcltotal->Value(), 5.0);
    }
};

// Covers the inflation rate and the two forecast charts that depend on it. The charts are compared
// through the data behind their lines, and the clock is pinned wherever the first year matters.
class TestCFPParamAndForecastPages : public QObject
{
    Q_OBJECT

    static QStringList Points(const TVtChartSeriesData &s)
    {
        // Turns a line into texts such as 2030:5000. The cast drops any fraction, so the expected
        // texts are whole numbers. A point without a label would show nothing before the colon.
        QStringList points;
        for (int i = 0; i < s.Values.size(); ++i)
            points << s.Labels.value(i) + QLatin1Char(':') + QString::number(qint64(s.Values[i]));
        return points;
    }

    static QStringList Titles(QChart *chart)
    {
        // The titles come in the order of the series, which the callers compare as well and then
        // use as indexes.
        QStringList titles;
        for (const TVtChartSeriesData &s : TVtChart::SeriesOf(chart))
            titles << s.Title;
        return titles;
    }

    // An other income of one year: the amount less half of it in tax.
    static void HalfTaxedIncome(TGlobalObject *global, const char *amount, int year)
    {
        // With a tax rate of 50 an amount of 10001 leaves 5000.5. Odd amounts therefore give
        // halves, which the curve tests use to check rounding. No period or end date is set, so
        // the income falls in one year.
        TCFPIncomeItem income;
        income.SetIncomeClass(1);
        income.SetIncomeName(QStringLiteral("奖金"));
        income.SetAnnualAmount(Amount(amount));
        income.SetTaxRate(Money(50));
        income.SetBeginDate(TDateTime::Encode(year, 3, 1));
        Store(global, income);
    }

private slots:
    void initTestCase() { RegisterScreens(); }

    void inflation()
    {
        EntryBook b;
        Answers answers;
        // All parameters are set to zero first, so any value found later can only have come from
        // the page's save.
        b.G()->ExecSql(QStringLiteral("UPDATE CFPParam SET ParamValue=0"));
        TCFPBaseParamPage page;
        page.show();
        page.ActivatePage();
        QCOMPARE(page.vclinflation->Value(), 0.0);
        TypeInto(page, "vclinflation", QStringLiteral("4.5"));
        Click(page, "btnsave");
        QCOMPARE(answers.messages, QStringList{QStringLiteral("已保存！")});
        // a new rate makes the living expense stale; the same rate again
        // marks nothing
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT ParamName,ParamValue FROM CFPParam WHERE ParamValue<>0 ORDER BY ID")),
                 (QStringList{QStringLiteral("LIVEEXPENSE|1"), QStringLiteral("INFLATION|4.5")}));
        // Only the mark is cleared and the rate stays at 4.5, so the second save stores a rate
        // equal to the one already there and must leave the mark at zero.
        b.G()->ExecSql(QStringLiteral("UPDATE CFPParam SET ParamValue=0 WHERE ParamName='LIVEEXPENSE'"));
        Click(page, "btnsave");
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT ParamName,ParamValue FROM CFPParam WHERE ParamValue<>0 ORDER BY ID")),
                 QStringList{QStringLiteral("INFLATION|4.5")});
        QVERIFY(page.NavPanel->Link(QStringLiteral("Navgoal")));
        QVERIFY(page.NavPanel->Link(QStringLiteral("Navbalance")));
    }

    // A rate saved on the parameter page reaches the living expense at the
    // forecast page's next load, as a full rebuild would have it.
    void newRateReachesTheForecast()
    {
        EntryBook b;
        Answers answers;
        HalfTaxedIncome(b.G(), "10000", 2030);
        HalfTaxedIncome(b.G(), "10000", 2031);
        TCFPLiveExpenseItem living;
        living.SetCategoryID(kFood);
        living.SetMonthAmount(Amount("1000"));
        Store(b.G(), living);
        {
            // This page lives only in this block. Its load builds the forecast with the old rate,
            // so the test starts from a finished forecast that the new rate must then update.
            TCFPCashForecastPage forecast;
            forecast.ActivatePage();
        }
        // 1000 a month is 12000 a year, and 12360 is that grown once by 3 percent, the rate in
        // force before the change.
        QCOMPARE(CFPLiveExpenseByYear().value(1).Value.ToString(), QStringLiteral("12360"));
        TCFPBaseParamPage param;
        param.show();
        param.ActivatePage();
        TypeInto(param, "vclinflation", QStringLiteral("2.5"));
        Click(param, "btnsave");
        QCOMPARE(answers.messages, QStringList{QStringLiteral("已保存！")});
        TCFPCashForecastPage forecast;
        forecast.ActivatePage();
        // The same 12000 grown once by 2.5 percent is 12300, so the second page's load has picked
        // up the saved rate.
        QCOMPARE(CFPLiveExpenseByYear().value(1).Value.ToString(), QStringLiteral("12300"));
        // The rows after the partial update are kept, then the forecast is marked from the family
        // down and rebuilt. Equal rows mean the shorter way leaves no outdated value in any
        // module.
        const QStringList once = Rows(b.G(), QStringLiteral("SELECT CFPModule,CFPYear,CFPValue FROM CFPForecast ORDER BY 1,2"));
        TCFPParamItem::SetNeedReFore(QStringLiteral("FAMILY"));
        TCFP().ReForecast();
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT CFPModule,CFPYear,CFPValue FROM CFPForecast ORDER BY 1,2")), once);
    }

    // Each load brings the forecast up to date; the points are the yearly
    // sums in whole units, ties to even; the detail view has four lines.
    void cashCurves()
    {
        EntryBook b;
        // This year is 2030: the forecast starts with the first income.
        TDateTime::PinNow(TDateTime::Encode(2030, 1, 15, 9, 0));
        // The guard releases the clock on every way out, including a failed check that returns
        // early. This class has no cleanup slot that would do it.
        const auto unpin = qScopeGuard([] { TDateTime::PinNow(std::nullopt); });
        HalfTaxedIncome(b.G(), "10001", 2030); // 5000.5 -> 5000
        HalfTaxedIncome(b.G(), "10003", 2031); // 5001.5 -> 5002
        TCFPEducationExpenseItem stage;
        // The stage runs from September 2031 to September 2032, yet the curve below has a cost in
        // 2031 only: one year's amount of 1000.5, rounded to 1000.
        stage.SetMemberID(1);
        stage.SetBeginDate(TDateTime::Encode(2031, 9, 1));
        stage.SetEndDate(TDateTime::Encode(2032, 9, 1));
        stage.SetAnnualAmount(Amount("1000.5"));
        Store(b.G(), stage);
        TCFPCashForecastPage page;
        page.show();
        page.ActivatePage();
        // After the load none of the marks for outdated parts may be left. INFLATION is excluded
        // because its value is a rate and not a mark.
        QCOMPARE(Rows(b.G(), QStringLiteral("SELECT COUNT(*) FROM CFPParam WHERE ParamValue<>0 AND "
                                            "ParamName<>'INFLATION'")),
                 QStringList{QStringLiteral("0")});
        QVERIFY(page.rbtotal->isChecked());
        QCOMPARE(Titles(page.Chart), QStringList({"收入", "支出", "节余"}));
        const QList<TVtChartSeriesData> total = TVtChart::SeriesOf(page.Chart);
        // 5001.5 becoming 5002 shows that the value was rounded before it reached the chart, since
        // the cast in Points would have cut it to 5001.
        QCOMPARE(Points(total[0]), QStringList({"2030:5000", "2031:5002"}));
        QCOMPARE(Points(total[1]), QStringList{"2031:1000"});
        // The surplus is worked out from the exact sums and rounded last: 5001.5 - 1000.5 = 4001.
        // Subtracting the rounded points, 5002 - 1000, would give 4002.
        QCOMPARE(Points(total[2]), QStringList({"2030:5000", "2031:4001"}));
        QVERIFY(!page.lblempty->isVisible());

        Click(page, "rbdetail");
        // Switching the view must replace the old axes. If they were added to, the chart would
        // hold more than one pair.
        QCOMPARE(page.Chart->axes().size(), 2);
        QCOMPARE(Titles(page.Chart), QStringList({"工资收入", "其它收入", "日常及其它支出", "教育支出"}));
        const QList<TVtChartSeriesData> detail = TVtChart::SeriesOf(page.Chart);
        QCOMPARE(Points(detail[1]), QStringList({"2030:5000", "2031:5002"}));
        QCOMPARE(Points(detail[3]), QStringList{"2031:1000"});
        // There is no salary in the book, but its line still keeps its place in the list, so the
        // indexes of the other lines do not shift.
        QVERIFY(detail[0].Values.isEmpty());
    }

    // Twenty years at a time, the bar pans; each window stands whole in the
    // plot, its first and last points (marks and all) inside its edges, the
    // years labelled as the width holds them. An empty plan says what to do.
    void panningWindowsInThePlot()
    {
        EntryBook b;
        // The first page is loaded before any income is stored, so the chart has nothing to draw
        // and the hint takes the place of the year bar.
        TCFPCashForecastPage empty;
        empty.show();
        empty.ActivatePage();
        QVERIFY(empty.lblempty->isVisible());
        QVERIFY(!empty.sbyears->isVisible());
        // The empty chart names nothing: no legend of lines not drawn.
        QVERIFY(!empty.Chart->legend()->isVisible());

        // This year is 2020, the salary's first: thirty years to pan over,
        // the window opening at this year.
        TDateTime::PinNow(TDateTime::Encode(2020, 1, 15, 9, 0));
        const auto unpin = qScopeGuard([] { TDateTime::PinNow(std::nullopt); });
        TCFPIncomeItem salary;
        salary.SetAnnualAmount(Money(1000));
        salary.SetBeginDate(TDateTime::Encode(2020, 1, 1));
        salary.SetEndDate(TDateTime::Encode(2050, 1, 1));
        Store(b.G(), salary);
        TCFPCashForecastPage page;
        page.resize(1180, 760);
        page.show();
        page.ActivatePage();
        QVERIFY(page.Chart->legend()->isVisible());
        QVERIFY(page.sbyears->isVisible());
        QCOMPARE(page.sbyears->minimum(), 2020);
        // The salary covers 2020 to 2049. The bar's value is the first year of the window, and a
        // window of twenty years ending in 2049 starts at 2030.
        QCOMPARE(page.sbyears->maximum(), 2030);
        QCOMPARE(page.sbyears->value(), 2020);
        // Checks one window at a given width, where first is its opening year. A failed check
        // inside returns from the lambda alone, so the calls after it still run.
        const auto window = [&page](int width, int first) {
            page.resize(width, 760);
            QCoreApplication::processEvents();
            // The chart's own layout is brought up to date by hand, because the plot area and the
            // mapped positions read below depend on it.
            page.Chart->layout()->activate();
            auto *axis = qobject_cast<QCategoryAxis *>(page.Chart->axes(Qt::Horizontal).value(0));
            QVERIFY(axis);
            // Half a year of margin on both sides keeps the outer points off the edges: the window
            // from 2020 runs from 2019.5 to 2039.5.
            QCOMPARE(axis->min(), first - 0.5);
            QCOMPARE(axis->max(), first + 19.5);
            auto *line = qobject_cast<QXYSeries *>(page.Chart->series().value(0));
            const QRectF plot = page.Chart->plotArea();
            for (int year : {first, first + 19}) {
                const QPointF at = page.Chart->mapToPosition(QPointF(year, 1000), line);
                // The salary is 1000 in each year, so both points lie at that height. They must
                // stand a full mark size from the edges, more than the half a mark reaches from
                // its centre.
                QVERIFY2(at.x() - line->markerSize() > plot.left() && at.x() + line->markerSize() < plot.right(),
                         qPrintable(QString::number(year)));
            }
            // The year labels, evenly stepped, each with room for its four digits.
            const QStringList labels = axis->categoriesLabels();
            // Two labels are needed to work out the step that the loop then expects between all
            // neighbours.
            QVERIFY(labels.size() >= 2);
            const int step = labels[1].toInt() - labels[0].toInt();
            for (int i = 1; i < labels.size(); ++i)
                QCOMPARE(labels[i].toInt() - labels[i - 1].toInt(), step);
            // The space for a label is the width of one year times the step. A plot 1000 px wide
            // gives 50 px a year, so labels two years apart have 100 px each.
            const qreal room = plot.width() / 20 * step;
            QVERIFY2(room >= QFontMetricsF(axis->labelsFont()).horizontalAdvance(QStringLiteral("2049")),
                     qPrintable(QStringLiteral("%1 px a label at width %2").arg(room).arg(width)));
        };
        for (int width : {1180, 640})
            window(width, 2020);
        page.sbyears->setFocus();
        // From 2020 a page down ends at the bar's maximum of 2030, showing the last full window.
        QTest::keyClick(page.sbyears, Qt::Key_PageDown);
        window(1180, 2030);
        // One step back moves the window by a single year, to 2029. The narrow width is used
        // again, so the labels are checked after a pan as well as after a resize.
        page.sbyears->triggerAction(QAbstractSlider::SliderSingleStepSub);
        window(640, 2029);
    }

    // Today's net assets, then each year the last year's assets plus that
    // year's surplus, truncated: from this year (2026, no surplus yet) on,
    // 300000 until 2030 adds 5000.50 and 2031 another 5001.50.
    void assetCurve()
    {
        EntryBook b;
        TDateTime::PinNow(TDateTime::Encode(2026, 12, 18, 9, 0));
        const auto unpin = qScopeGuard([] { TDateTime::PinNow(std::nullopt); });
        // Posts a balance adjustment to one account, on the debit or the credit side, with the
        // other side passed as 0. CParam is set to 1 for a credit and 0 for a debit.
        const auto adjust = [&](TAcctBasicItem *account, const char *debit, const char *credit) {
            auto t = CreateTransact(ttAdjust, b.G());
            t->SetTranDate(Day(2024, 1, 5));
            t->SetAcctIDA(account->ID());
            t->SetDebitA(Amount(debit));
            t->SetCreditA(Amount(credit));
            t->SetCParam(Amount(credit) > Money() ? 1 : 0);
            VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Adjust"), [&] { QVERIFY(t->Add()); });
        };
        adjust(b.cash, "500000", "0");
        adjust(b.debt, "0", "200000");
        // 500000 in cash less 200000 of debt. The figure is checked by itself first, so a wrong
        // start is not mistaken for a wrong curve.
        QCOMPARE(TCFPAssetForecastPage::NetAssets(), Money(300000));
        HalfTaxedIncome(b.G(), "10001", 2030);
        HalfTaxedIncome(b.G(), "10003", 2031);
        TCFPAssetForecastPage page;
        page.show();
        page.ActivatePage();
        const QList<TVtChartSeriesData> lines = TVtChart::SeriesOf(page.Chart);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].Title, QStringLiteral("节余"));
        // The fraction is carried on from year to year: 300000 + 5000.5 is 305000.5, shown as
        // 305000, and adding 5001.5 gives exactly 310002. Adding to the shown value would lose the
        // half.
        QCOMPARE(Points(lines[0]), QStringList({"2026:300000", "2027:300000", "2028:300000", "2029:300000",
                                                "2030:305000", "2031:310002"}));
        // The chart has a single line, so it needs no legend to tell lines apart.
        QVERIFY(!page.Chart->legend()->isVisible());
    }
};

// The classes above carry Q_OBJECT inside a .cpp file, so the file that moc generates is included
// at the very end, after their definitions. Without it their meta-object code would be missing at
// link time.
VT_TEST_CLASS(TestCFPBasePage)
VT_TEST_CLASS(TestCFPFamilyPage)
VT_TEST_CLASS(TestCFPListPages)
VT_TEST_CLASS(TestCFPLiveExpensePage)
VT_TEST_CLASS(TestCFPParamAndForecastPages)
#include "tst_cfppages.moc"
