// The register page base on the two-year fixture book, through a small page
// that lists the account item's register rows as they come.
#include "VtRegisterTestKit.h"

#include "BaseEnterUnit.h"
#include "VtDateEdit.h"
#include "VtBook.h"
#include "VtOjectCombo.h"
#include "VtTBXControls.h"
#include "VtLedgerDigest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

using namespace regtest;

namespace {

// The plainest register: the rows of LoadFromDB, no balance column.
class TProbeRegisterPage : public TBaseEnterPage
{
    Q_OBJECT

public:
    // The order is the column order of the grid, and the headers and names in the constructor must
    // follow it. colCount stays last because it sizes both the grid and the name array. Some cases
    // read the transaction number as plain column 0, so colTranID has to stay first.
    enum Col { colTranID, colTranType, colFlag, colDate, colDebit, colCredit, colAcct, colCount };

    explicit TProbeRegisterPage(int acctId)
    {
        GridMaster->SetColCount(colCount);
        GridMaster->SetHeaders({QStringLiteral("交易流水号"), QStringLiteral("交易类型"), QString(),
                                QStringLiteral("日期"), QStringLiteral("收入"), QStringLiteral("支出"),
                                QStringLiteral("账户")});
        const char *names[colCount] = {"tranid", "trantype", "flag", "trandate", "debita", "credita", "acctname"};
        for (int c = 0; c < colCount; ++c)
            GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
        SetAllowSaveGridState(false);
        // InitializeVar looks the account up by this tag, so it is set here, before Open activates
        // the page.
        SetBusinessTag(acctId);
    }
    void Open() { ActivatePage(); }

    // Loads counts full reloads, BalanceRuns the calls of UpdateBalance and PushedRuns those of
    // AfterRowPushed. Together they show whether the page patched a row or loaded everything
    // again.
    int Loads = 0;
    int BalanceRuns = 0;
    int PushedRuns = 0;

    // Skips the header, so list index i belongs to grid row i + 1. Callers add 1 to indexOf; a
    // date that is not found gives -1 + 1 = 0, the header row.
    QStringList Dates() const
    {
        QStringList out;
        for (int r = 1; r < GridMaster->RowCount(); ++r)
            out << GridMaster->Cells(colDate, r);
        return out;
    }
    // Compares the number as text, the way LoadToGrid stores it. Returns -1 when no row has it,
    // and the first match otherwise.
    int RowOf(int tranId) const
    {
        for (int r = 1; r < GridMaster->RowCount(); ++r)
            if (GridMaster->Cells(colTranID, r) == QString::number(tranId))
                return r;
        return -1;
    }

protected:
    void InitializeVar() override
    {
        TBaseEnterPage::InitializeVar();
        // The base runs first, then the account is looked up; LoadToGrid uses the pointer without
        // testing it.
        FAcctObject = AcctList(VtRequireGlobal())->FindItemID(BusinessTag());
    }
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override
    {
        ++Loads;
        GridMaster->ClearRows();
        TVtQueryPtr q = FAcctObject->LoadFromDB(AFromDate, AToDate);
        int row = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            // Grows the grid by one row per record before writing to it. Row 0 is the header, so
            // record 1 needs a count of 2.
            GridMaster->SetRowCount(++row + 1);
            GridMaster->SetCells(colTranID, row, NullToStr(q->Value(QStringLiteral("TranID"))));
            GridMaster->SetCells(colTranType, row, NullToStr(q->Value(QStringLiteral("TranType"))));
            GridMaster->SetCells(colDate, row, NullToDate(q->Value(QStringLiteral("TranDate"))).ToDateText());
            GridMaster->SetCells(colDebit, row, NullToCurr(q->Value(QStringLiteral("DebitA"))).ToString());
            GridMaster->SetCells(colCredit, row, NullToCurr(q->Value(QStringLiteral("CreditA"))).ToString());
            GridMaster->SetCells(colAcct, row, NullToStr(q->Value(QStringLiteral("AcctName"))));
        }
        // For an empty result this sets the count to 1, the header alone, which habitsPerPageClass
        // and others take as "no rows".
        GridMaster->SetRowCount(row + 1);
    }
    // There is no balance column to fill, so both overrides only count.
    void UpdateBalance(VtGrid *, TAcctBasicItem *, int) override { ++BalanceRuns; }
    void AfterRowPushed() override { ++PushedRuns; }
};

const TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

} // namespace

class TestBaseEnterPage : public QObject
{
    Q_OBJECT

private slots:
    // Most cases share this book. A case that changes it puts the old values back or hides what it
    // added; cases that add or delete transactions build a book of their own.
    void initTestCase() { m_book = std::make_unique<TRegisterBook>(); }
    void cleanupTestCase() { m_book.reset(); }

    // A transfer shows on both sides' registers, each seeing its own money
    // and the other account's name; the first day of a range is inside it.
    void rowsOfBothSides_data()
    {
        // The same transfer of 1000 seen from both accounts: 现金 received it, so it stands in the
        // debit column there, and 工资卡 paid it, so it stands in the credit column. Each row names
        // the other account.
        QTest::addColumn<QString>("acct");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("other");
        QTest::newRow("side B, swapped") << "现金" << "1000" << "0" << "工资卡";
        QTest::newRow("side A") << "工资卡" << "0" << "1000" << "现金";
    }
    void rowsOfBothSides()
    {
        QFETCH(QString, acct);
        TTempProgram program;
        TProbeRegisterPage page(m_book->Acct(acct.toUtf8().constData()));
        page.Open();
        // Opening loads exactly once; a second load on activation would show here.
        QCOMPARE(page.Loads, 1);
        QCOMPARE(page.GridMaster->Cells(TProbeRegisterPage::colDate, 1), QStringLiteral("2013-01-01"));
        // QTEST compares with the data column of that name, so these columns need no QFETCH.
        QTEST(page.GridMaster->Cells(TProbeRegisterPage::colDebit, 1), "debit");
        QTEST(page.GridMaster->Cells(TProbeRegisterPage::colCredit, 1), "credit");
        QTEST(page.GridMaster->Cells(TProbeRegisterPage::colAcct, 1), "other");
        QCOMPARE(page.lblcommhead->text(), acct);
        QCOMPARE(page.lblcommhead->property("tag").toInt(), page.BusinessTag());
        QVERIFY(page.chxanalysepanel->isChecked());
        QCOMPARE(page.TabControlMain->currentWidget(), page.TabSheetDetail);
        // Opened with all records: the entry ahead of its date is there too.
        QCOMPARE(page.CheckedDateItem()->data().toInt(), int(dfwAll));
    }

    void dateMenuOrderAndTags()
    {
        TProbeRegisterPage page(m_book->Acct("现金"));
        QStringList items;
        // Turns each entry into "text=tag" and each separator into "|", so one list comparison
        // covers texts, tags, order and grouping.
        for (QAction *a : page.ppmndate->actions())
            items << (a->isSeparator() ? QStringLiteral("|") : a->text() + QLatin1Char('=') + a->data().toString());
        // The order is that of the menu, not of the tags: the three-year entry with tag 13 stands
        // before the two-year entry with tag 12.
        QCOMPARE(items, QStringList({"显示所有记录=0", "|", "显示当天记录=1", "显示当星期记录=2", "显示当月记录=3",
                                     "显示当季度记录=4", "显示本半年记录=5", "显示本年记录=6", "|",
                                     "显示最近一星期以来的记录=7", "显示最近一个月以来的记录=8",
                                     "显示最近一季度以来的记录=9", "显示最近半年以来的记录=10",
                                     "显示最近一年以来的记录=11", "显示最近三年以来的记录=13",
                                     "显示最近二年以来的记录=12", "|", "自定义开始日期=14"}));
    }

    // Ranges pick whole days; a custom start runs to today.
    void rangesPickTheirRows_data()
    {
        // The custom date counts only for dfw0custom; the other rows pass a null QDate that is
        // never read. The current day in these cases is 2015-01-15, so "this month" still finds
        // the entry of 2015-01-01 while "today" finds none.
        QTest::addColumn<int>("tag");
        QTest::addColumn<QDate>("custom");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("this month") << int(dfwThisMonth) << QDate() << QStringList{"2015-01-01"};
        QTest::newRow("today") << int(dfwToDay) << QDate() << QStringList{};
        QTest::newRow("custom on the day") << int(dfw0custom) << QDate(2015, 1, 1) << QStringList{"2015-01-01"};
        // The start day is inside the range: from 2015-01-01 the entry of that day is listed, from
        // 2015-01-02 it is gone.
        QTest::newRow("custom the day after") << int(dfw0custom) << QDate(2015, 1, 2) << QStringList{};
        QTest::newRow("custom from December")
            << int(dfw0custom) << QDate(2014, 12, 10) << QStringList{"2014-12-10", "2015-01-01"};
    }
    void rangesPickTheirRows()
    {
        QFETCH(int, tag);
        QFETCH(QDate, custom);
        TTempProgram program;
        TProbeRegisterPage page(m_book->Acct("现金"));
        page.Open();
        if (tag == dfw0custom) {
            // From the user the menu item only opens the calendar.
            const int loads = page.Loads;
            page.ApplyDateRange(page.DateMenuItem(tag), true, TDateTime::Now());
            // Nothing may load yet, because the start date is still open until AcceptCustomDate
            // gets one.
            QCOMPARE(page.Loads, loads);
            QVERIFY(page.vclselfdate->isVisibleTo(&page));
            QCOMPARE(page.lblrange->text(), QStringLiteral("日期："));
            QVERIFY(page.AcceptCustomDate(Day(custom.year(), custom.month(), custom.day())));
            // The end of a custom range is set by the page and not asked for: it is the current
            // day.
            QCOMPARE(page.TranEndDate().ToDateText(), QStringLiteral("2015-01-15"));
        } else {
            page.ApplyDateRange(page.DateMenuItem(tag), true, TDateTime::Now());
            QCOMPARE(page.lblrange->text(), page.DateMenuItem(tag)->text());
            // A fixed range needs no date from the user, so the date field stays hidden and the
            // label takes the text of the menu item.
            QVERIFY(!page.vclselfdate->isVisibleTo(&page));
        }
        QTEST(page.Dates(), "dates");
    }

    void futureCustomDateIsRefused()
    {
        TTempProgram program;
        TProbeRegisterPage page(m_book->Acct("现金"));
        page.Open();
        const int loads = page.Loads;
        const TDateTime from = page.TranFromDate();
        // One day after the current day, 2015-01-15, so this is the nearest date that must be
        // refused. The refusal returns false before anything changes: no load, and the old start
        // date stays.
        QVERIFY(!page.AcceptCustomDate(Day(2015, 1, 16)));
        QCOMPARE(page.Loads, loads);
        QCOMPARE(page.TranFromDate(), from);
    }

    // The range the user picked is the next page's range; a saved range that
    // matches no item loads nothing.
    void habitsPerPageClass()
    {
        TTempProgram program;
        {
            // The inner block destroys this page before the habits are read and the next page is
            // built, so the choice can only travel through the habits.
            TProbeRegisterPage page(m_book->Acct("现金"));
            page.Open();
            page.DateMenuItem(dfwThisYear)->trigger();
            QCOMPARE(page.Dates(), QStringList({"2015-01-01"}));
        }
        const QString section = QStringLiteral("TProbeRegisterPage");
        // The default of -1 is no menu tag, so a missing entry cannot pass for a saved range.
        QCOMPARE(program.Habits()->ReadInteger(section, QStringLiteral("DateRange"), -1), int(dfwThisYear));
        QVERIFY(program.Habits()->ValueExists(section, QStringLiteral("HabitDate")));
        {
            // Another account on purpose: the section is the name of the page class, so the range
            // is shared by all accounts shown on that class.
            TProbeRegisterPage page(m_book->Acct("工资卡"));
            page.Open();
            QCOMPARE(page.CheckedDateItem()->data().toInt(), int(dfwThisYear));
            QCOMPARE(page.TranFromDate().ToDateText(), QStringLiteral("2015-01-01"));
            QCOMPARE(page.lblrange->text(), QStringLiteral("显示本年记录"));
        }
        // The menu tags run from 0 to 14, so 99 matches no item. The page then opens without
        // calling LoadToGrid, and the grid holds its header only.
        program.Habits()->WriteInteger(section, QStringLiteral("DateRange"), 99);
        TProbeRegisterPage page(m_book->Acct("现金"));
        page.Open();
        QCOMPARE(page.Loads, 0);
        QCOMPARE(page.GridMaster->RowCount(), 1);
    }

    void infoPanelHabit()
    {
        TTempProgram program;
        {
            TProbeRegisterPage page(m_book->Acct("现金"));
            // isVisible is true only for a widget whose parents are shown too, so the page needs
            // show() for the checks below to mean anything.
            page.resize(900, 700);
            page.show();
            page.Open();
            page.chxanalysepanel->click();
            QVERIFY(!page.pnlcommbottom->isVisible());
        }
        // Read with a default of true, so false proves that the click was really stored.
        QVERIFY(!program.Habits()->ReadBool(QStringLiteral("TProbeRegisterPage"), QStringLiteral("AnalysePanel"), true));
        TProbeRegisterPage page(m_book->Acct("现金"));
        page.resize(900, 700);
        page.show();
        page.Open();
        // The new page has to open with the panel closed, which also sets up the next step:
        // showing it from a hidden state.
        QVERIFY(!page.chxanalysepanel->isChecked());
        QVERIFY(!page.pnlcommbottom->isVisible());
        // From the detail tab link the panel comes back at a usable height.
        page.ShowDetailTab(page.tstschedule, true);
        // Showing a detail tab ticks the box as well, so the check mark and the panel stay in
        // step.
        QVERIFY(page.chxanalysepanel->isChecked());
        QCOMPARE(page.pctdetail->currentWidget(), page.tstschedule);
        QVERIFY(page.InfoPanelHeight() >= 50);
    }

    void overviewParameterAndTabs()
    {
        TTempProgram program;
        TProbeRegisterPage page(m_book->Acct("现金"));
        // Has to be set before Open, because the parameter decides which tab the page starts on.
        page.SetParamTag(QStringLiteral("ACCTMASTER"));
        page.Open();
        QCOMPARE(page.TabControlMain->currentWidget(), page.TabSheetMaster);
        QVERIFY(page.btntabmaster->isChecked());
        // Tabs are chosen by the name of their button, and the button's check state has to follow.
        page.SwitchMasterTab(QStringLiteral("btntabdetail"));
        QCOMPARE(page.TabControlMain->currentWidget(), page.TabSheetDetail);
        QVERIFY(page.btntabdetail->isChecked());
        // A name that belongs to no tab button is ignored, and the current tab stays.
        page.SwitchMasterTab(QStringLiteral("other"));
        QCOMPARE(page.TabControlMain->currentWidget(), page.TabSheetDetail);
    }

    // Filled once; hidden and written-off accounts left out; loans together;
    // the page's own kind hidden; accounts of the page's type on top in
    // reverse list order with its own checked.
    void accountMenu()
    {
        TTempProgram program;
        TGlobalObject &g = m_book->G();
        // A second visible cash account, after 现金 in the list.
        auto *spare = new TAcctCashItem();
        // It borrows the currency of 现金 and gets a name no other case looks for. The list is given
        // the pointer and the case does not delete it.
        spare->SetNameField(QStringLiteral("备用金"));
        spare->SetCurrID(m_book->Item("现金")->CurrID());
        AcctList(g)->Add(spare);
        // Joining the list above and being written to the book are separate steps; the write runs
        // inside a transaction.
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("spare"), [&] { spare->Add(); });

        TProbeRegisterPage page(m_book->Acct("现金"));
        page.Open();
        // The menu is filled when it is about to open, so sending the signal does the work without
        // popping up a menu that would block the test.
        emit page.pmnselectacct->aboutToShow();
        QStringList top;
        // The accounts of the page's own type come before the first separator or submenu, so the
        // loop stops there. A star marks the checked one.
        for (QAction *a : page.pmnselectacct->actions()) {
            if (a->isSeparator() || a->menu())
                break;
            top << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
        }
        // 备用金 was added after 现金 and yet comes first, because this part runs backwards through the
        // list. Only the page's own account is checked.
        QCOMPARE(top, QStringList({"备用金", "现金*"}));
        QStringList kinds;
        QMenu *loans = nullptr;
        QMenu *current = nullptr;
        QMenu *fixed = nullptr;
        for (QMenu *kind : page.AcctKindMenus) {
            if (kind->title() == QStringLiteral("借款和贷款"))
                loans = kind;
            if (kind->title() == QStringLiteral("活期"))
                current = kind;
            if (kind->title() == QStringLiteral("定期"))
                fixed = kind;
            // Collects the kinds that are hidden. For a cash page this must be exactly 现金, since
            // those accounts are already at the top of the menu.
            if (!kind->menuAction()->isVisible())
                kinds << kind->title();
        }
        QCOMPARE(kinds, QStringList({"现金"}));
        QStringList names;
        for (QAction *a : loans->actions())
            names << a->text();
        QVERIFY(names.contains(QStringLiteral("房贷")));
        QCOMPARE(current->actions().value(0)->text(), QStringLiteral("工资卡"));
        // The action carries the account ID as its data, so a choice does not depend on the name,
        // which the user can change.
        QCOMPARE(current->actions().value(0)->data().toInt(), m_book->Acct("工资卡"));
        QStringList fixedNames;
        for (QAction *a : fixed->actions())
            fixedNames << a->text();
        QVERIFY(!fixedNames.contains(QStringLiteral("定期存单3"))); // written off
        QVERIFY(fixedNames.contains(QStringLiteral("定期存单1")));
        // Looks through every kind, hidden ones too, so a hidden account cannot slip in under some
        // other heading.
        for (QMenu *kind : page.AcctKindMenus)
            for (QAction *a : kind->actions())
                QVERIFY(a->text() != QStringLiteral("零钱罐")); // hidden
        // A second drop-down adds nothing.
        const int before = current->actions().size();
        // The same signal again: filling on every opening would list each account twice.
        emit page.pmnselectacct->aboutToShow();
        QCOMPARE(current->actions().size(), before);

        // Out of the way of the other tests.
        spare->SetHide(true);
    }

    // Leaving an edit of "基本情况" writes its property only after a Yes.
    void propertyEdits_data()
    {
        // control is the object name of the edit, column the field in AcctBasic that it writes.
        // question is not fetched in the test, because QTEST reads it by name.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("value");
        QTest::newRow("name") << "vclacctname" << "AcctName" << "确实要修改账户名称吗？" << "零用现金";
        QTest::newRow("owner") << "vclAcctcontact" << "AcctOwner" << "确实要修改所有人吗？" << "李四";
        QTest::newRow("comment") << "vclAcctcomment" << "Comment" << "确实要修改备注吗？" << "家里的零钱";
    }
    void propertyEdits()
    {
        QFETCH(QString, control);
        QFETCH(QString, column);
        QFETCH(QString, value);
        TTempProgram program;
        TGlobalObject &g = m_book->G();
        const int acctId = m_book->Acct("现金");
        TAcctBasicItem *acct = AcctList(g)->FindItemID(acctId);
        // Kept because the book is shared and other cases look this account up as 现金. The item
        // pointer is fetched before the rename, so putting the name back needs no lookup by name.
        const QString oldName = acct->Name();
        // A column name cannot be bound as a parameter, so it is joined into the text from the
        // fixed data rows; the account ID is bound.
        const QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM AcctBasic WHERE AcctID=:A");
        const QString stored = NullToStr(g.SqlOneValue(sql, QVariantList{acctId}));
        // Sets the time far back, so that a later value can only come from the write under test.
        g.ExecSql(QStringLiteral("UPDATE AcctBasic SET UpdateTime='2000-01-01 00:00:00' WHERE AcctID=:A"), QVariantList{acctId});
        TProbeRegisterPage page(acctId);
        page.Open();
        auto *edit = page.findChild<QLineEdit *>(control);
        QVERIFY(edit);

        TAnswering answers(mrNo);
        // Leaving an edit without a change must neither ask nor write.
        page.CheckPropertyEdit(edit); // unchanged: no question
        QVERIFY(answers.Messages.isEmpty());

        edit->setText(value);
        page.CheckPropertyEdit(edit);
        QTEST(answers.Messages.value(0), "question");
        QCOMPARE(answers.Types.value(0), mtConfirmation);
        // After a No the edit falls back to the stored text and the database keeps its value, so
        // screen and book agree again.
        QCOMPARE(edit->text(), stored);
        QCOMPARE(NullToStr(g.SqlOneValue(sql, QVariantList{acctId})), stored);

        // The same helper now answers Yes. It still holds the first question, which is why the
        // question was checked before this point.
        answers.Answer = mrYes;
        edit->setText(value);
        page.CheckPropertyEdit(edit);
        QCOMPARE(NullToStr(g.SqlOneValue(sql, QVariantList{acctId})), value);
        // Compared as text, which works because the year comes first: "2000-01-01 ..." sorts below
        // "2015", while a time written during the test sorts above it.
        QVERIFY(NullToStr(g.SqlOneValue(QStringLiteral("SELECT UpdateTime FROM AcctBasic WHERE AcctID=:A"), QVariantList{acctId}))
                > QStringLiteral("2015"));
        // Only the name appears in the page heading, so only that edit has to change it.
        if (control == QStringLiteral("vclacctname"))
            QCOMPARE(page.lblcommhead->text(), value);

        // Put the fixture back.
        if (column == QStringLiteral("AcctName"))
            acct->SetName(oldName);
        else if (column == QStringLiteral("AcctOwner"))
            acct->SetAcctOwner(stored);
        else
            acct->SetComment(stored);
    }

    // The question box takes the focus away again: that second focus-out
    // must not ask a second time.
    void focusOutAsksOnce()
    {
        TTempProgram program;
        TProbeRegisterPage page(m_book->Acct("现金"));
        page.show();
        page.Open();
        TAnswering answers(mrNo);
        // Calls the check again while the first question is still open, just as a focus-out caused
        // by the box would. The nested call has to return without asking; otherwise each question
        // would bring up another one.
        answers.OnAsk = [&] { page.CheckPropertyEdit(page.vclAcctcomment); };
        page.vclAcctcomment->setText(QStringLiteral("别的"));
        page.CheckPropertyEdit(page.vclAcctcomment);
        // One message in all: the nested call has added none.
        QCOMPARE(answers.Messages.size(), 1);
    }

    // After a dialog saved: a single record of an account register is
    // patched in place, anything else reloads; a refusal touches nothing.
    void patchOrReload_data()
    {
        // loads, pushed and rowDelta together tell the two ways apart: a patch leaves loads at 0,
        // and an added row also runs AfterRowPushed once. A reload raises loads to 1 and pushes
        // nothing.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("loads");
        QTest::addColumn<int>("pushed");
        QTest::addColumn<int>("rowDelta");
        // The dialog writes the new row into the first empty row and leaves
        // an empty row after it.
        QTest::newRow("single expense added") << "add" << 0 << 1 << 2;
        QTest::newRow("dialog refused") << "refuse" << 0 << 0 << 0;
        QTest::newRow("single deleted") << "delete" << 0 << 0 << -1;
        // The row count falls by one just as for the single record, so only loads shows that the
        // page took the other way.
        QTest::newRow("multi-account deleted") << "deletemulti" << 1 << 0 << -1;
        QTest::newRow("delete answered No") << "deleteno" << 0 << 0 << 0;
    }
    void patchOrReload()
    {
        QFETCH(QString, action);
        TTempProgram program;
        // Its own book, because the add and the deletes change transactions that other cases count
        // on.
        auto book = std::make_unique<TRegisterBook>();
        TGlobalObject &g = book->G();
        TProbeRegisterPage page(book->Acct("现金"));
        page.Open();
        const int rows = page.GridMaster->RowCount();
        const int loads = page.Loads;
        TRecordingLauncher launcher(&page);
        // Only "deleteno" answers No; in the add cases nothing in the test depends on the answer.
        TAnswering answers(action == QStringLiteral("deleteno") ? mrNo : mrYes);
        int changed = -1;
        if (action == QStringLiteral("add") || action == QStringLiteral("refuse")) {
            // For "refuse" no Save is set: the dialog call is still recorded, but nothing is
            // stored and the grid must stay as it was.
            if (action == QStringLiteral("add"))
                launcher.Save = [&](TTransact &t) {
                    t.SetTranDate(Day(2014, 7, 7));
                    t.SetCreditA(M("12"));
                    t.SetCategoryID(g.InexCategoryList()->GetIDByName(QStringLiteral("水果零食"), 1));
                };
            page.AddTranDlg(ttExpense);
            // Checked for both actions: the dialog is asked for once, with the page's account on
            // side A and as the sender, and with row 0 because it is a new record.
            QCOMPARE(launcher.Calls.size(), 1);
            QCOMPARE(launcher.Calls[0].AcctIDA, page.BusinessTag());
            QCOMPARE(launcher.Calls[0].Row, 0);
            QCOMPARE(launcher.Calls[0].SenderID, page.BusinessTag());
            if (action == QStringLiteral("add")) {
                changed = page.LastChangedTranID();
                QVERIFY(changed > 0);
                // The patched row is found by its number and must be the selected one, so the user
                // sees what was just added.
                QCOMPARE(page.RowOf(changed), page.SelectedRow());
            }
        } else {
            // The meals of 2013-01-10 (single) or the piano of 2014-08-08,
            // paid from two cash accounts (several records).
            const bool multi = action == QStringLiteral("deletemulti");
            const QString day = multi ? QStringLiteral("2014-08-08") : QStringLiteral("2013-01-10");
            // indexOf gives -1 for a missing date, which becomes row 0. The check below stops the
            // case there instead of deleting from the header.
            const int row = page.Dates().indexOf(day) + 1;
            QVERIFY(row > 0);
            const int tranId = page.GridMaster->Cells(0, row).toInt();
            page.GridMaster->SelectRow(row);
            // The page keeps a selected row of its own beside that of the grid, and the delete
            // goes by this one: raisingDeleteRollsBack sets nothing else.
            page.SetSelectedRow(row);
            page.atdeleterecord->trigger();
            // The question names the record: its date among its lines.
            const QStringList question = answers.Messages.value(0).split(QLatin1Char('\n'));
            // The first line of the message is the question and the second the date, so the user
            // can tell which record is meant.
            QCOMPARE(question.value(0), QStringLiteral("确实要删除这笔记录吗？"));
            QCOMPARE(question.value(1), QStringLiteral("日期：") + day);
            // The row has to be gone from the book and not merely from the grid.
            if (action != QStringLiteral("deleteno"))
                QCOMPARE(book->Count(QStringLiteral("SELECT count(*) FROM TranRecord WHERE TranID=:T"), QVariantList{tranId}), 0);
        }
        // Measured against the count taken after Open, so the first load is left out.
        QTEST(page.Loads - loads, "loads");
        QTEST(page.PushedRuns, "pushed");
        QFETCH(int, rowDelta);
        QCOMPARE(page.GridMaster->RowCount() - rows, rowDelta);
        // The new row was written by the page and not by LoadToGrid, which did not run again. So
        // the amount reads 12.00, with two decimals, where loaded amounts show as plain "1000".
        if (action == QStringLiteral("add"))
            QCOMPARE(page.GridMaster->Cells(TProbeRegisterPage::colCredit, page.RowOf(changed)), QStringLiteral("12.00"));
    }

    // A delete that fails rolls everything back and leaves the grid.
    void raisingDeleteRollsBack()
    {
        TTempProgram program;
        auto book = std::make_unique<TRegisterBook>();
        TGlobalObject &g = book->G();
        TProbeRegisterPage page(book->Acct("现金"));
        page.Open();
        const int row = page.Dates().indexOf(QStringLiteral("2013-01-10")) + 1;
        const int tranId = page.GridMaster->Cells(0, row).toInt();
        // Both counts are taken before the attempt and compared after it, one for the stored lines
        // and one for the grid.
        const int lines = book->Count(QStringLiteral("SELECT count(*) FROM TranBill"));
        const int rows = page.GridMaster->RowCount();
        // The trigger makes SQLite abort any delete from TranDetail, so the page's delete fails
        // inside the database, after the user has said Yes.
        g.ExecSql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON TranDetail BEGIN SELECT RAISE(ABORT,'refused'); END"));
        page.SetSelectedRow(row);
        TAnswering answers(mrYes);
        // The error must reach the caller as EVtError; swallowed inside the page, it would look
        // like a delete that worked.
        QVERIFY_THROWS_EXCEPTION(EVtError, page.atdeleterecord->trigger());
        g.ExecSql(QStringLiteral("DROP TRIGGER refuse"));
        // Lines and record are both still there: no part of the delete may stay behind when
        // another part fails.
        QCOMPARE(book->Count(QStringLiteral("SELECT count(*) FROM TranBill")), lines);
        QCOMPARE(book->Count(QStringLiteral("SELECT count(*) FROM TranRecord WHERE TranID=:T"), QVariantList{tranId}), 1);
        QCOMPARE(page.GridMaster->RowCount(), rows);
        // The balance update belongs to a delete that succeeded, so it must not have run.
        QCOMPARE(page.BalanceRuns, 0);
    }

    // A record before the book's protection date is not deleted from the
    // register: the page says why and keeps the row.
    void protectedRecordStays()
    {
        TTempProgram program;
        auto book = std::make_unique<TRegisterBook>();
        TProbeRegisterPage page(book->Acct("现金"));
        page.Open();
        const int row = page.Dates().indexOf(QStringLiteral("2013-01-10")) + 1;
        const int tranId = page.GridMaster->Cells(0, row).toInt();
        // A digest of the ledger taken beforehand shows a change that a count of records would
        // miss.
        const QString before = vttest::LedgerDigest(book->G());
        const int rows = page.GridMaster->RowCount();
        // Protects everything before 2014-01-01, and the record of 2013-01-10 lies before that
        // date. The object lives on the stack while the program holds a pointer to it, so the
        // pointer has to be cleared before this function ends.
        TVtBook protection;
        protection.SetTranProtected(true);
        protection.SetTranProtectDate(Day(2014, 1, 1));
        SetVtBookObject(&protection);
        page.SetSelectedRow(row);
        TAnswering answers(mrYes);
        page.atdeleterecord->trigger();
        // Cleared before the comparisons, because a failing QCOMPARE returns at once and would
        // leave a pointer to a dead object for the cases that follow.
        SetVtBookObject(nullptr);
        // The question comes first and the refusal only after the Yes, so there are two messages
        // in this order.
        QCOMPARE(answers.Messages.size(), 2);
        QVERIFY(answers.Messages.value(0).startsWith(QStringLiteral("确实要删除这笔记录吗？\n日期：2013-01-10\n")));
        QCOMPARE(answers.Messages.value(1), QStringLiteral("数据受日期保护不能修改"));
        QCOMPARE(vttest::LedgerDigest(book->G()), before);
        QCOMPARE(book->Count(QStringLiteral("SELECT count(*) FROM TranRecord WHERE TranID=:T"), QVariantList{tranId}), 1);
        QCOMPARE(page.GridMaster->RowCount(), rows);
    }

    // Told of a new transaction inside the dialog's open transaction, the
    // page only selects its row.
    void recordAddedOnlySelects()
    {
        TTempProgram program;
        TGlobalObject &g = m_book->G();
        TProbeRegisterPage page(m_book->Acct("现金"));
        page.Open();
        const int row = page.Dates().indexOf(QStringLiteral("2013-02-03")) + 1;
        const int tranId = page.GridMaster->Cells(0, row).toInt();
        const int loads = page.Loads;
        int ticket = 0;
        // Stands for the transaction the dialog holds open when it tells the page. The ticket
        // filled in here is needed again for the commit.
        g.BeginTrans(ticket);
        // The total of rows changed so far on this connection. If it is the same after the call,
        // RecordAdded wrote nothing into the transaction of the dialog.
        const int changes = g.UniDB()->TotalChanges();
        page.RecordAdded(tranId);
        QCOMPARE(g.UniDB()->TotalChanges(), changes);
        g.CommitTrans(ticket);
        // The row is found by its number and selected, and the number is remembered as the last
        // change, all without a reload.
        QCOMPARE(page.SelectedRow(), row);
        QCOMPARE(page.LastChangedTranID(), tranId);
        QCOMPARE(page.Loads, loads);
    }

    // Clicks and arrows enable 修改 and 删除 only on a transaction row; the
    // grid menu follows; Ctrl+Up on the first row does nothing.
    void rowClicksAndMenu()
    {
        TTempProgram program;
        TProbeRegisterPage page(m_book->Acct("现金"));
        page.show();
        page.Open();
        // Key presses act on the focused grid. Its own row and the page's selected row are both
        // put on 1, so that Down has a known start and must carry the page along to row 2.
        page.GridMaster->setFocus();
        page.GridMaster->SelectRow(1);
        page.SetSelectedRow(1);
        QTest::keyClick(page.GridMaster, Qt::Key_Down);
        QCOMPARE(page.SelectedRow(), 2);
        QVERIFY(page.btnupdate->isEnabled());
        QVERIFY(page.btndelete->isEnabled());
        // The menu actions are brought up to date when the menu is about to open, so the signal
        // has to be sent before their state is read.
        emit page.pmugridmaster->aboutToShow();
        QVERIFY(page.atcopy->isEnabled());
        // Row 2 has a record above it, so moving up is possible.
        QVERIFY(page.atmoveup->isEnabled());

        page.GridMaster->SelectRow(1);
        page.SetSelectedRow(1);
        const QString first = page.GridMaster->Cells(0, 1);
        // Only the header lies above row 1, so there is nothing to swap with: the cell keeps its
        // number and no balance is worked out again.
        QTest::keyClick(page.GridMaster, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(page.GridMaster->Cells(0, 1), first);
        QCOMPARE(page.BalanceRuns, 0);

        // Row 0 is the header and holds no transaction, so copying and turning into a plan must
        // both be off once the menu opens again.
        page.SetSelectedRow(0);
        emit page.pmugridmaster->aboutToShow();
        QVERIFY(!page.atcopy->isEnabled());
        QVERIFY(!page.acttoplan->isEnabled());
    }

private:
    // Created before the first case and released after the last, so changes made by one case are
    // seen by the next unless it undoes them.
    std::unique_ptr<TRegisterBook> m_book;
};

VT_TEST_CLASS(TestBaseEnterPage)
#include "tst_baseenter.moc"
