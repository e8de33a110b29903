// The income and expense dialogs through the launcher: typing into the real
// controls, pressing the real buttons, then reading what the book holds.
#include "VtEntryTestKit.h"
#include "VtHintballoon.h"

#include "DualInexTransactFrm.h"
#include "VtBook.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDecimalCommaLocale.h"
#include "VtEntryServices.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectContact.h"
#include "VtTheme.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QWindow>
#include <QRadioButton>
#include <QScrollBar>

using namespace entrytest;

namespace {

// A caller's new expense, as the tray menu or the home page builds it.
std::unique_ptr<TTransact> NewEntry(TTranType type = ttExpense)
{
    // The entry is only built here, not stored: it has no place in the book until ShowTransactDlg
    // saves it and its TranID becomes greater than 0.
    std::unique_ptr<TTransact> t = CreateTransact(type);
    // The date gives the caller's record a fixed value, but a tstNone add does not propose it.
    // aNewRecordProposesTodayUntilADateIsConfirmed builds its entries here and still reads
    // 2015-01-31 from the date field.
    t->SetTranDate(Day(2024, 3, 10));
    return t;
}

// An expense saved straight through the transaction class.
int StoreExpense(EntryBook &b, TAcctBasicItem *account, int category, const char *amount,
                 const TDateTime &date = Day(2024, 3, 5))
{
    // The "0" and the amount are the debit and the credit of the main account, since an expense
    // takes money out of it: StoreExpense with "12.34" reads back as
    // "ttExpense|cash|0|12.34|meals|0". No dialog and no page notice is involved, so a test can
    // use the result as a record that was there before.
    TExpenseTransact t(b.G());
    SetInex(t, account->ID(), category, "0", amount, date);
    // Add runs inside a transaction of its own. QVERIFY expands to a plain return on failure,
    // which a function returning int cannot hold, so the check sits in the lambda.
    VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("StoreExpense"), [&] { QVERIFY(t.Add()); });
    return t.TranID();
}

// Callers dereference the result at once to set the category's period flag, so the id must be one
// the book's category list holds. The cast is unchecked and relies on that list holding
// TInexCategoryItem objects.
TInexCategoryItem *Category(EntryBook &b, int id)
{
    return static_cast<TInexCategoryItem *>(b.G()->InexCategoryList()->FindItemID(id));
}

} // namespace

// Every test sets up a fresh EntryBook and a DialogRunner before it calls ShowTransactDlg or
// ShowTransactDlgNewType. The runner's lambda works the controls while that call is still running,
// so the runner has to exist first. What the dialog shows is copied into locals inside the lambda
// and compared after the call returns, together with the rows the book then holds. Tests with a
// _data partner run once for each row, each time on a new book.
class TestInexDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }
    // Qt Test calls this after each test function and after each data row. A plan maker set by a
    // test can capture that test's locals by reference, as the one in
    // thePlanOfferOfAPeriodicCategory does, so it must be taken out before the next test opens a
    // dialog.
    void cleanup() { SetVtCreatePlanFromEntry(nullptr); }

    // The category and the amount are filled in and the account is left empty, so the account is
    // the one thing the confirm can object to. The balloon's text and title, the field it hangs on
    // and the focus are all read while the dialog is still open.
    void expenseWithoutAccountIsRefusedUnderThePicker()
    {
        EntryBook b;
        ProbePage page;
        AnsweringMessages messages;
        QString balloon;
        QString title;
        QWidget *balloonField = nullptr;
        bool onTheAccount = false;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            TypeInto(f, "vclamounta", QStringLiteral("12.34"));
            Press(f, "vclconfirm");
            balloon = LastBalloonText(f);
            // Without a balloon the title stays an empty string and the comparison below fails
            // cleanly, where reading the settings through a null balloon would crash the run.
            title = f.HintBalloon->LastBalloon() ? f.HintBalloon->LastBalloon()->Settings().value(QStringLiteral("Title"))
                                                 : QString();
            balloonField = f.HintBalloon->LastBalloon() ? f.HintBalloon->LastBalloon()->parentWidget() : nullptr;
            // an error on the field itself: marked, with the focus
            onTheAccount = f.ErrorField() == f.vclacctida && VtHasErrorMark(f.vclacctida)
                           && f.vclacctida->hasFocus();
            // A refused confirm must leave the dialog standing with what was typed, so the user
            // can correct the one field.
            QVERIFY(f.isVisible());
        });
        auto entry = NewEntry();
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), false);
        QCOMPARE(balloon, QStringLiteral("请选择账户！"));
        QCOMPARE(title, QStringLiteral("错误"));
        QVERIFY(onTheAccount);
        QVERIFY(balloonField);
        // The footprint sums up what the book holds. All zeros after the refusal means nothing at
        // all was written, and the empty notice list below means the page was not told of a record
        // either.
        QCOMPARE(b.Footprint(), QStringLiteral("0|0|0|0|0|0|0"));
        QVERIFY(page.notices.isEmpty());
    }

    // A refusal of the rules is shown on the field it speaks of; one that
    // names no shown field on the main account.
    void ruleRefusalPointsAtItsField_data()
    {
        // Each row pairs a refusal text with the object name of the control that should show it.
        // The last two rows cover the fallback: one names an account this dialog does not show,
        // the other names no field.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::newRow("category") << "收支类别与金额借贷方向不匹配" << "vclcategoryid";
        QTest::newRow("date protection") << "数据受日期保护不能修改" << "vcltrandate";
        QTest::newRow("date range") << "记账日期必须在1949-10-01至2999-12-31之间" << "vcltrandate";
        QTest::newRow("main account") << "主账户必须存在" << "vclacctida";
        QTest::newRow("other account, not on this dialog") << "对方账户必须是资金账户" << "vclacctida";
        QTest::newRow("nothing named") << "交易记录不存在" << "vclacctida";
    }
    void ruleRefusalPointsAtItsField()
    {
        QFETCH(QString, message);
        QFETCH(QString, field);
        EntryBook b;
        AnsweringMessages messages;
        QString named;
        DialogRunner runner([&](TTransactForm &f) {
            // RuleField is asked directly with the text and nothing is saved, which is why the
            // launcher returns false below. A null result leaves the name empty, and since no row
            // expects an empty name, it fails the comparison.
            const QWidget *w = f.RuleField(message);
            named = w ? w->objectName() : QString();
        });
        auto entry = NewEntry();
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), false);
        QCOMPARE(named, field);
    }

    // An account typed by name (not picked from the list) is the account of
    // the expense; a name the list does not hold is refused at the field and
    // nothing is written.
    void aTypedAccountNameIsTakenOrRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("balloon");
        // The two ledger lines of one expense of 12.34: the cash account is credited 12.34 with no
        // counterpart named, and the meals category is debited 12.34 with cash as its counterpart.
        // Debit stands before credit in each line, and the two lines balance.
        const QStringList cash{"cash|0|CNY|0|12.34|1|0|0", "meals|cash|CNY|12.34|0|1|1|1"};
        QTest::newRow("whole name") << "现金" << cash << "";
        QTest::newRow("initials") << "XJ" << cash << "";
        QTest::newRow("unknown") << "现金1" << QStringList() << "列表中没有“现金1”，请从列表中选择";
    }
    void aTypedAccountNameIsTakenOrRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, lines);
        QFETCH(QString, balloon);
        EntryBook b;
        AnsweringMessages messages;
        QString shown;
        QString refusal;
        DialogRunner runner([&](TTransactForm &f) {
            TypeInto(f, "vclacctida", typed);
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            // The typed name is settled once the picker has been left, so pending events run
            // before the text is read. By then "XJ" has turned into 现金, while 现金1, which matches
            // nothing, still stands as typed.
            QCoreApplication::processEvents();
            shown = f.vclacctida->text();
            TypeInto(f, "vclamounta", QStringLiteral("12.34"));
            Press(f, "vclconfirm");
            // The text is taken only while the dialog is open with its error on the account field.
            // For the unknown name an error on another field would leave the string empty, so one
            // comparison checks both the place and the wording.
            if (f.isVisible() && f.ErrorField() == f.vclacctida)
                refusal = LastBalloonText(f);
        });
        auto entry = NewEntry();
        // An empty list of expected lines marks the row that must be refused, so the same value
        // decides the launcher's expected result and the branch of checks below.
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), !lines.isEmpty());
        if (lines.isEmpty()) {
            QCOMPARE(shown, typed);
            QCOMPARE(refusal, balloon);
            QCOMPARE(b.Footprint(), QStringLiteral("0|0|0|0|0|0|0"));
        } else {
            QCOMPARE(shown, QStringLiteral("现金"));
            QCOMPARE(b.Lines(entry->TranID()), lines);
        }
    }

    void expenseIsPostedAndTheCurrentPageHearsBeforeTheCommit()
    {
        EntryBook b;
        ProbePage page;
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("新增记录-") + GetTranTypeName(ttExpense));
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            QCOMPARE(f.windowTitle(), QStringLiteral("新增记录-支出"));
            TypeInto(f, "vclamounta", QStringLiteral("12.34"));
            TypeInto(f, "vclcontactid", QStringLiteral("老王"));
            // The typed day differs from the 10 March that NewEntry sets. When PreviousRecordDate
            // later reads 11 March, it can only have come from this field.
            TypeInto(f, "vcltrandate", QStringLiteral("20240311"));
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry();
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(runner.runs, 1);
        QVERIFY(entry->TranID() > 0);
        QCOMPARE(entry->TranType(), ttExpense);
        // The caller's own object carries the saved values after the call: an expense of 12.34 is
        // a credit of 12.34 on the main account and a debit of zero.
        QCOMPARE(entry->CreditA(), Amount("12.34"));
        QCOMPARE(entry->DebitA(), Money());
        QCOMPARE(b.Lines(entry->TranID()),
                 (QStringList{"cash|0|CNY|0|12.34|1|0|0", "meals|cash|CNY|12.34|0|1|1|1"}));
        // Exactly one notice is expected, and it carries the new TranID, so the page is told after
        // the record has received its number. The check below finds no transaction open once the
        // launcher has returned.
        QCOMPARE(page.notices, QStringList{QStringLiteral("added %1 open").arg(entry->TranID())});
        QVERIFY(!b.G()->InTrans());
        // The payee typed for the first time is now a contact.
        QVERIFY(b.G()->ContactList()->FindItemName(QStringLiteral("老王")));
        // The next dialog starts on the date of this entry.
        QCOMPARE(b.G()->PreviousRecordDate(), Day(2024, 3, 11));
    }

    // Enter in a closed picker with nothing left to find confirms the
    // dialog, as it does in the date and the amount; a part of a name is
    // found first.
    void enterInAClosedPickerSaves_data()
    {
        // The enters column is the number of Enter presses that should save the record. A part of
        // a name needs two: with 现 the first Enter finds 现金 and the second confirms the dialog.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("enters");
        QTest::newRow("a new payee") << "vclcontactid" << QStringLiteral("老王") << 1;
        QTest::newRow("the note") << "vclcomment" << QStringLiteral("午饭") << 1;
        QTest::newRow("the account as picked") << "vclacctida" << QString() << 1;
        QTest::newRow("the account by a part of its name") << "vclacctida" << QStringLiteral("现") << 2;
    }
    void enterInAClosedPickerSaves()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, enters);
        EntryBook b;
        AnsweringMessages messages;
        bool savedEarly = false;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            TypeInto(f, "vclamounta", QStringLiteral("12.34"));
            auto *edit = Find<QLineEdit>(f, field.toLatin1().constData());
            edit->setFocus();
            // An empty value in the row means the field keeps what PickFromList put there and
            // receives no typing. Otherwise the old text is deleted first, so that the new text
            // does not join it.
            if (!typed.isEmpty()) {
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                TypeText(edit, typed);
            }
            for (int i = 0; i < enters; ++i) {
                // The flag is read before each press, so after the loop it tells whether the
                // dialog had already finished before the last Enter. For 现 with two presses, the
                // second pass looks at the state the first Enter left, and a nonzero result there
                // would mean a save one press too soon.
                savedEarly = f.result() != 0;
                // The key goes to the widget that has the focus at that moment, as a real key
                // press would, so the second Enter still arrives correctly if the first one moved
                // the focus.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
        });
        auto entry = NewEntry();
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QVERIFY(!savedEarly);
        QCOMPARE(entry->CreditA(), Amount("12.34"));
        QCOMPARE(b.Lines(entry->TranID()).size(), 2);
    }

    // Right after 保存并继续 its success balloon stands above the button;
    // a click at once on a control there (the next save, 更多, 建立计划),
    // made where the screen routes it (the top window under the control's
    // centre), does what the control says instead of only closing the
    // balloon, and the balloon goes with that click.
    void aClickRightAfterASaveReachesItsControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("保存并继续 again: a second record") << QStringLiteral("vclcontinueadd");
        QTest::newRow("更多: the dialog folds") << QStringLiteral("vclexpand");
        QTest::newRow("建立计划: ticked") << QStringLiteral("vclnewplan");
    }
    void aClickRightAfterASaveReachesItsControl()
    {
        QFETCH(QString, control);
        EntryBook b;
        AnsweringMessages messages;
        // The plan maker there, so 建立计划 is offered.
        const TVtCreatePlanFromEntry previous =
            SetVtCreatePlanFromEntry([](const QString &, const TTransact &, TTranType) { return true; });
        // The guard puts the former plan maker back on every way out of the test, including the
        // early return of a failed QCOMPARE or QVERIFY.
        const auto restore = qScopeGuard([&] { SetVtCreatePlanFromEntry(previous); });
        QStringList balloons;
        bool expandedBefore = false;
        bool expandedAfter = false;
        bool planTicked = false;
        bool balloonGone = false;
        // A click where the window system routes it: to the topmost window
        // under the point that takes input there (a balloon stands above the
        // dialog, within its shape), then to the child under the point. A
        // check box is clicked on its box.
        const auto clickOnScreen = [](QWidget *control) {
            // The box is drawn at the left end of a check box, and the centre of a wide one can
            // lie beyond its label, where a click does nothing. With a height of 20 the point is
            // (10, 10), which falls on the box. Other controls are clicked at their centre. The
            // point is kept in screen coordinates, because the windows below are compared by their
            // screen geometry.
            const QPoint at = control->mapToGlobal(qobject_cast<QCheckBox *>(control)
                                                      ? QPoint(control->height() / 2, control->height() / 2)
                                                      : control->rect().center());
            QWidget *top = nullptr;
            // The windows come in no stacking order that could be relied on, so the loop works out
            // the top one itself: it drops those that cannot receive the point and ranks the rest
            // by the stay-on-top hint.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (!window->isVisible() || !window->geometry().contains(at))
                    continue;
                if (window->windowHandle() && window->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput))
                    continue;
                // A mask is given in the window's own coordinates, so the point is converted
                // first. An empty mask means the window has no special shape and its whole
                // rectangle counts. A balloon with a shape is skipped where the point lies outside
                // that shape.
                if (!window->mask().isEmpty() && !window->mask().contains(window->mapFromGlobal(at)))
                    continue;
                // The first window that fits is kept, and a later one replaces it only if it is
                // marked to stay on top. A balloon lying over the button therefore wins over the
                // dialog, whichever of the two is listed first.
                if (!top || (window->windowFlags() & Qt::WindowStaysOnTopHint))
                    top = window;
            }
            QVERIFY(top);
            // childAt returns null where no child lies under the point. The window itself then
            // receives the click, so a click on the bare surface of a balloon is still delivered
            // to the balloon.
            QWidget *target = top->childAt(top->mapFromGlobal(at));
            if (!target)
                target = top;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(at));
        };
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            TypeInto(f, "vclamounta", QStringLiteral("10"));
            clickOnScreen(f.vclcontinueadd);
            balloons << LastBalloonText(f);
            // The pointer turns null by itself if the balloon is deleted. The later test for a
            // missing or hidden balloon therefore works whether the click destroys it or merely
            // hides it.
            QPointer<TVtHintBalloon> balloon = f.HintBalloon->LastBalloon();
            QVERIFY(balloon);
            // Armed from the next turn of the event loop, as for the user.
            QApplication::processEvents();
            // For this control the click is judged by its result, a second record with another
            // category and amount. The other two controls change the dialog itself, so their state
            // is read before and after the click.
            if (control == QLatin1String("vclcontinueadd")) {
                PickFromList(f, "vclcategoryid", QStringLiteral("房租"));
                TypeInto(f, "vclamounta", QStringLiteral("20"));
                clickOnScreen(f.vclcontinueadd);
                balloons << LastBalloonText(f);
            } else {
                auto *target = Find<QWidget>(f, control.toLatin1().constData());
                if (control == QLatin1String("vclnewplan"))
                    QVERIFY(target->isVisible() && target->isEnabled());
                // The state before the click is recorded because the button toggles: the check at
                // the end asks for the opposite of this value and does not assume how the dialog
                // opens.
                expandedBefore = f.Expanded();
                clickOnScreen(target);
                QApplication::processEvents();
                balloonGone = !balloon || !balloon->isVisible();
                expandedAfter = f.Expanded();
                planTicked = Find<QAbstractButton>(f, "vclnewplan")->isChecked();
            }
            Press(f, "vclcancel");
        });
        auto entry = NewEntry();
        // The dialog is closed with cancel, yet the launcher returns true, because at least one
        // record was saved with 保存并继续 before that.
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        if (control == QLatin1String("vclcontinueadd")) {
            QCOMPARE(balloons, (QStringList{"已成功新增第1笔！", "已成功新增第2笔！"}));
            // The amounts in the book show that the second click really saved. If it had merely
            // closed the balloon, the list would hold 10 alone.
            QCOMPARE(ledgertest::Rows(b.book, QStringLiteral("SELECT CreditA FROM TranRecord ORDER BY TranID")),
                     (QStringList{"10", "20"}));
            return;
        }
        QVERIFY(balloonGone);
        if (control == QLatin1String("vclexpand"))
            QCOMPARE(expandedAfter, !expandedBefore);
        else
            QVERIFY(planTicked);
    }

    // A book left open over midnight: a new record proposes the new day
    // until an entry is confirmed, then the date last confirmed whatever
    // the day.
    void aNewRecordProposesTodayUntilADateIsConfirmed()
    {
        EntryBook b;
        ProbePage page;
        AnsweringMessages messages;
        // The pinned clock is shared by the whole program, so it is released on every way out.
        // Otherwise the tests that follow would run with a day in 2015 as today.
        const auto unpin = qScopeGuard([] { TDateTime::PinNow(std::nullopt); });
        QStringList proposed;
        DialogRunner runner([&](TTransactForm &f) {
            proposed << f.vcltrandate->text();
            // One runner serves the three dialogs, and the number of dates collected so far tells
            // which one is open. The first and the third are cancelled after their date is read;
            // the second, with two dates collected, is filled in and confirmed.
            if (proposed.size() != 2) {
                Press(f, "vclcancel");
                return;
            }
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            TypeInto(f, "vclamounta", QStringLiteral("8"));
            TypeInto(f, "vcltrandate", QStringLiteral("20150130"));
            Press(f, "vclconfirm");
        });
        // The first dialog proposes its own day, 2015-01-31. Cancelling it confirms no date, so
        // the second one, after midnight, proposes 2015-02-01. That one is confirmed with
        // 2015-01-30 typed, so the third proposes 2015-01-30 although the clock stands at
        // 2015-02-02.
        for (const TDateTime &now : {TDateTime::Encode(2015, 1, 31, 23, 50), TDateTime::Encode(2015, 2, 1, 0, 10),
                                     TDateTime::Encode(2015, 2, 2, 8, 0)}) {
            TDateTime::PinNow(now);
            auto entry = NewEntry();
            ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        }
        QCOMPARE(proposed, (QStringList{"2015-01-31", "2015-02-01", "2015-01-30"}));
        QCOMPARE(ledgertest::Rows(b.book, QStringLiteral("SELECT substr(TranDate,1,10) FROM TranRecord")),
                 QStringList{"2015-01-30"});
    }

    void saveAndContinueStartsTheNextEntryAndSuccessSurvivesALaterRefusal()
    {
        EntryBook b;
        ProbePage page;
        AnsweringMessages messages;
        TAcctBasicItem *securities = b.Account(20, QStringLiteral("证券户"));
        // The default date is noted before any entry, so the last check can show that two saves
        // dated 12 March left it where it was.
        const TDateTime defaultDate = b.G()->PreviousRecordDate();
        QStringList balloons;
        QStringList afterFirst;
        DialogRunner runner([&](TTransactForm &f) {
            auto &dual = static_cast<TDualInexTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            TypeInto(f, "vcltrandate", QStringLiteral("20240312"));
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            TypeInto(f, "vclamounta", QStringLiteral("10"));
            TypeInto(f, "vclcontactid", QStringLiteral("张三"));
            dual.vclMemo->setPlainText(QStringLiteral("午饭"));
            Press(f, "vclexpand");
            TypeInto(f, "vclTrantag", QStringLiteral("出差"));
            TypeInto(f, "vcltranplace", QStringLiteral("食堂"));
            Press(f, "vclcontinueadd");
            balloons << LastBalloonText(f);
            // Taken right after the first save, this shows what the next entry inherits: the date
            // and the account stay, while the amount, contact, memo, tag, category and place are
            // blank. The order of the reads must match the expected list further down.
            afterFirst << f.vcltrandate->text() << f.vclacctida->text() << f.vclamounta->text()
                       << f.vclcontactid->text() << dual.vclMemo->toPlainText() << f.vclTrantag->text()
                       << dual.vclcategoryid->text() << dual.vcltranplace->text();

            PickFromList(f, "vclcategoryid", QStringLiteral("房租"));
            TypeInto(f, "vclamounta", QStringLiteral("20"));
            Press(f, "vclcontinueadd");
            balloons << LastBalloonText(f);

            // A picker holding an account whose kind takes no expense: the
            // rules refuse and the dialog stays open.
            f.vclacctida->AssignObject(AcctList(*b.G()), securities->ID());
            PickFromList(f, "vclcategoryid", QStringLiteral("房租"));
            TypeInto(f, "vclamounta", QStringLiteral("30"));
            Press(f, "vclconfirm");
            balloons << LastBalloonText(f);
            QVERIFY(f.isVisible());
            Press(f, "vclcancel");
        });
        auto entry = NewEntry();
        // The last entry was refused and the dialog cancelled, but the result is true, since two
        // records had been saved before. The third balloon carries the text of the refusal and not
        // a count.
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(balloons, (QStringList{"已成功新增第1笔！", "已成功新增第2笔！", "主账户不支持此类交易"}));
        QCOMPARE(afterFirst, (QStringList{"2024-03-12", "现金", "", "", "", "", "", ""}));
        // The detail row is joined in, so that payee, comment, tag and place are checked for each
        // record. Sorting by TranID puts the records in the order they were saved, which the
        // indexes below depend on.
        const QStringList records = ledgertest::Rows(
            b.book, QStringLiteral("SELECT R.TranID,R.TranDate,R.CreditA,D.Payee,D.Comment,D.TranTag,D.TranPlace"
                                   " FROM TranRecord R JOIN TranDetail D ON D.TranID=R.TranID ORDER BY R.TranID"));
        QCOMPARE(records.size(), 2);
        const QStringList first = records[0].split(QLatin1Char('|'));
        const QStringList second = records[1].split(QLatin1Char('|'));
        QVERIFY(first[0] != second[0]);
        QCOMPARE(first.mid(1), (QStringList{"2024-03-12 00:00:00", "10", "张三", "午饭", "出差", "食堂"}));
        // The second record has the date carried over from the first and empty details, so the
        // clearing of the controls reached the stored data as well.
        QCOMPARE(second.mid(1), (QStringList{"2024-03-12 00:00:00", "20", "", "", "", ""}));
        // Each save gives the page one notice. The refused third entry adds none.
        QCOMPARE(page.notices.size(), 2);
        // "保存并继续" does not move the default date of the next dialog.
        QCOMPARE(b.G()->PreviousRecordDate(), defaultDate);
    }

    void theCategoryDecidesTheTypeAndTheSwitchClearsTheOtherKind()
    {
        EntryBook b;
        AnsweringMessages messages;
        QString clearedCategory = QStringLiteral("unset");
        DialogRunner runner([&](TTransactForm &f) {
            auto &dual = static_cast<TDualInexTransactForm &>(f);
            QVERIFY(dual.rbnexpense->isChecked());
            PickFromList(f, "vclacctida", QStringLiteral("工资卡"));
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            // The click goes to the left end of the radio button, where its indicator is drawn,
            // because the middle of a wide button may lie outside the area that reacts.
            QTest::mouseClick(dual.rbnincome, Qt::LeftButton, {}, QPoint(4, dual.rbnincome->height() / 2));
            // The text and the value are joined so that one comparison covers both. An expense
            // category must leave neither its name nor its id behind in the income dialog, which
            // gives "/0".
            clearedCategory = dual.vclcategoryid->text() + QLatin1Char('/') + dual.vclcategoryid->Value();
            QCOMPARE(f.windowTitle(), QStringLiteral("新增记录-收入"));
            PickFromList(f, "vclcategoryid", QStringLiteral("工资收入"));
            TypeInto(f, "vclamounta", QStringLiteral("8000"));
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry(ttExpense);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(clearedCategory, QStringLiteral("/0"));
        // The entry was handed in as an expense and is stored as an income. The 8000 now stands on
        // the debit side of the bank account, where an expense would have had it on the credit
        // side.
        QCOMPARE(StoredRecord(b, entry->TranID()), QStringLiteral("ttIncome|bank|8000|0|salary|0"));
        QCOMPARE(entry->DebitA(), Amount("8000"));
    }

    // A typed name that names no category becomes one of the dialog's kind;
    // a category's whole name or its pinyin initials is that category, and
    // nothing is added.
    void aTypedCategoryNameBecomesACategoryOfTheDialogsKind_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("added");
        QTest::newRow("a new name") << "宠物用品" << "宠物用品" << true;
        QTest::newRow("a whole name") << "早午晚餐" << "早午晚餐" << false;
        QTest::newRow("pinyin initials") << "zwwc" << "早午晚餐" << false;
    }
    void aTypedCategoryNameBecomesACategoryOfTheDialogsKind()
    {
        QFETCH(QString, typed);
        QFETCH(QString, category);
        QFETCH(bool, added);
        EntryBook b;
        AnsweringMessages messages;
        // The number of categories is counted before the dialog opens, so a category added by
        // accident shows up later even if it has an unexpected name.
        const int before = b.G()->InexCategoryList()->Count();
        int picked = 0;
        DialogRunner runner([&](TTransactForm &f) {
            auto &dual = static_cast<TDualInexTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            TypeInto(f, "vclcategoryid", typed);
            f.vclamounta->setFocus(); // leaving the picker takes the typed name
            QCoreApplication::processEvents();
            // The id is read as soon as the picker is left, before the save, and is later compared
            // with the id the list holds. A new name must therefore be a category already at this
            // point.
            picked = dual.vclcategoryid->IntValue();
            QCOMPARE(dual.vclcategoryid->text(), category);
            TypeInto(f, "vclamounta", QStringLiteral("66"));
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry(ttExpense);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        const int id = b.G()->InexCategoryList()->GetIDByName(category, 1);
        QVERIFY(id > 0);
        QCOMPARE(picked, id);
        QCOMPARE(entry->CategoryID(), id);
        QCOMPARE(entry->TranType(), ttExpense);
        QCOMPARE(b.G()->InexCategoryList()->Count(), before + (added ? 1 : 0));
        // The typed text must be found as a name when it was added or when it was the whole name
        // already. For "zwwc" neither holds, so the initials must not turn up as a category of
        // their own.
        QCOMPARE(b.G()->InexCategoryList()->GetIDByName(typed, 1) > 0, added || typed == category);
    }

    void editingTellsThePageTheIdAfterTheModify()
    {
        EntryBook b;
        ProbePage page;
        AnsweringMessages messages;
        // The expense is stored directly, without a dialog, so the one notice expected below
        // belongs to the modify alone.
        const int id = StoreExpense(b, b.cash, kMeals, "12.34");
        TExpenseTransact stored(b.G());
        stored.LoadByID(id);
        DialogRunner runner([&](TTransactForm &f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("修改记录-") + GetTranTypeName(ttExpense));
            // Saving and going on to another entry has no place when one stored record is being
            // edited, so the button is hidden here.
            QVERIFY(f.vclcontinueadd->isHidden());
            QCOMPARE(f.vclamounta->Value(), 12.34);
            TypeInto(f, "vclamounta", QStringLiteral("15"));
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, stored, nullptr, 0, 0));
        QCOMPARE(page.notices, QStringList{QStringLiteral("changed %1 open").arg(stored.TranID())});
        QCOMPARE(StoredRecord(b, stored.TranID()), QStringLiteral("ttExpense|cash|0|15|meals|0"));
        // Both ledger lines must follow the new amount. A change that reached the record alone
        // would leave 12.34 on the lines while the record says 15.
        QCOMPARE(b.Lines(stored.TranID()), (QStringList{"cash|0|CNY|0|15|1|0|0", "meals|cash|CNY|15|0|1|1|1"}));
        // No contact is added on a modify.
        QCOMPARE(b.G()->ContactList()->Count(), 0);
    }

    // On a decimal-comma system an amount with cents is typed, saved and
    // confirmed again unchanged, as under zh_CN.
    void aRecordWithCentsRoundTripsUnderADecimalCommaLocale_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("cents") << "12.34" << "12.34";
        // The comma groups thousands here even though the system locale uses it as the decimal
        // sign. The text "1,000.50" must be stored as 1000.5, the final zero dropped, and not as
        // 1.
        QTest::newRow("grouped") << "1,000.50" << "1000.5";
        QTest::newRow("five cents") << "0.05" << "0.05";
    }
    void aRecordWithCentsRoundTripsUnderADecimalCommaLocale()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The locale object is declared before the book and the dialogs, so it outlives them all
        // and both dialogs are built and closed while it is in force.
        vttest::TDecimalCommaLocale german;
        VT_REQUIRE_DECIMAL_COMMA(german);
        EntryBook b;
        AnsweringMessages messages;
        DialogRunner adding([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            TypeInto(f, "vclamounta", typed);
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry();
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QVERIFY(entry->TranID() > 0);
        const QString record = QStringLiteral("ttExpense|cash|0|%1|meals|0").arg(stored);
        QCOMPARE(StoredRecord(b, entry->TranID()), record);
        TExpenseTransact again(b.G());
        again.LoadByID(entry->TranID());
        QString shown;
        DialogRunner confirming([&](TTransactForm &f) {
            shown = f.vclamounta->PaintedText();
            // Confirm is pressed without touching any control. If the amount were written out in
            // one number format and read back in another, this save would change the record.
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, again, nullptr, 0, 0));
        // The painted text is compared with the program's own money format. The stored value in
        // the row must be one that Parse accepts, since its result is dereferenced without a test.
        QCOMPARE(shown, VtFormatMoney(*Money::Parse(stored)));
        QCOMPARE(StoredRecord(b, entry->TranID()), record);
        QCOMPARE(messages.messages, QStringList());
    }

    void aRecordBeforeTheProtectionDateCannotBeConfirmed()
    {
        EntryBook b;
        AnsweringMessages messages;
        // The record is dated 5 January, before the protection date of 1 February, and it is
        // stored before the protection is switched on, so the setup itself is not subject to it.
        const int id = StoreExpense(b, b.cash, kMeals, "12.34", Day(2024, 1, 5));
        TVtBook book;
        book.SetTranProtected(true);
        book.SetTranProtectDate(Day(2024, 2, 1));
        SetVtBookObject(&book);
        TExpenseTransact stored(b.G());
        stored.LoadByID(id);
        bool confirmEnabled = true;
        QString title;
        DialogRunner runner([&](TTransactForm &f) {
            confirmEnabled = f.vclconfirm->isEnabled();
            title = f.windowTitle();
            TypeInto(f, "vclamounta", QStringLiteral("99"));
            // The save is also tried from the keyboard with a changed amount: Alt+O must not get
            // past the disabled confirm button. The stored record is checked for 12.34 at the end.
            QTest::keyClick(f.vclamounta, Qt::Key_O, Qt::AltModifier);
            QTest::keyRelease(f.vclamounta, Qt::Key_O, Qt::AltModifier);
            if (f.isVisible())
                Press(f, "vclcancel");
        });
        // The result is kept and not compared at once, because a failing QCOMPARE returns from the
        // test. The book object is a local, so the global pointer to it has to be cleared before
        // any check can leave the function.
        const bool saved = ShowTransactDlg(tstNone, asUpdate, stored, nullptr, 0, 0);
        SetVtBookObject(nullptr);
        QCOMPARE(saved, false);
        QCOMPARE(confirmEnabled, false);
        QCOMPARE(title, QStringLiteral("数据受日期保护不能修改"));
        QCOMPARE(StoredRecord(b, id), QStringLiteral("ttExpense|cash|0|12.34|meals|0"));
    }

    void aRefusedTypeChangeKeepsTheStoredRecord()
    {
        EntryBook b;
        AnsweringMessages messages;
        TAcctBasicItem *securities = b.Account(20, QStringLiteral("证券户"));
        const int id = StoreExpense(b, b.cash, kMeals, "12.34");
        // The ledger lines are kept for comparison. A change of type can replace the old record by
        // a new one, so a refusal has to be shown to leave the lines intact and not just the
        // record.
        const QStringList lines = b.Lines(id);

        // Refused by the checks: the record shown in the income dialog with
        // its category cleared.
        {
            // An object of the new type loads the stored expense, which is how a caller asks for a
            // change of type. It stays an income after the refusal, while the book keeps the
            // expense.
            auto changed = CreateTransact(ttIncome);
            changed->LoadByID(id);
            DialogRunner runner([&](TTransactForm &f) {
                TypeInto(f, "vclcategoryid", QString());
                Press(f, "vclconfirm");
                QVERIFY(f.isVisible());
                static_cast<TDualInexTransactForm &>(f).vclcategoryid->CloseUp();
                Press(f, "vclcancel");
            });
            QCOMPARE(ShowTransactDlgNewType(ttIncome, tstAccount, asUpdate, *changed, nullptr, b.cash->ID(), 1),
                     false);
            QCOMPARE(changed->TranType(), ttIncome);
        }
        QCOMPARE(StoredRecord(b, id), QStringLiteral("ttExpense|cash|0|12.34|meals|0"));
        QCOMPARE(b.Lines(id), lines);

        // Refused by the rules of the new type.
        {
            auto changed = CreateTransact(ttAdjust);
            changed->LoadByID(id);
            // The account is exchanged in the object before the dialog opens, so the fields are
            // complete and the refusal comes from the rules of the new type.
            changed->SetAcctIDA(securities->ID());
            QString balloon;
            DialogRunner runner([&](TTransactForm &f) {
                Press(f, "vclconfirm");
                balloon = LastBalloonText(f);
                Press(f, "vclcancel");
            });
            QCOMPARE(ShowTransactDlgNewType(ttAdjust, tstAccount, asUpdate, *changed, nullptr, b.cash->ID(), 1),
                     false);
            QCOMPARE(balloon, QStringLiteral("主账户不支持此类交易"));
        }
        QCOMPARE(StoredRecord(b, id), QStringLiteral("ttExpense|cash|0|12.34|meals|0"));
        QCOMPARE(b.Lines(id), lines);
        // The refusal must also leave no transaction open, or whatever is saved next would become
        // part of it.
        QVERIFY(!b.G()->InTrans());
    }

    void aTypeChangeIsEnteredAnewOrIsAPlainModify()
    {
        EntryBook b;
        ProbePage page;
        AnsweringMessages messages;
        const int id = StoreExpense(b, b.cash, kMeals, "12.34");

        // To the adjustment: the expense goes, the adjustment is added.
        auto changed = CreateTransact(ttAdjust);
        changed->LoadByID(id);
        DialogRunner runner([&](TTransactForm &f) {
            TypeInto(f, "vclamounta", QStringLiteral("12.34"));
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlgNewType(ttAdjust, tstNone, asUpdate, *changed, nullptr, 0, 0));
        QCOMPARE(ledgertest::Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord")), 1);
        QCOMPARE(StoredRecord(b, changed->TranID()), QStringLiteral("ttAdjust|cash|12.34|0|0|0"));
        // The expense's lines went with it: the cash holds the adjustment alone.
        QCOMPARE(b.LineBalance(b.cash->ID()), Amount("12.34"));
        QCOMPARE(b.StoredBalance(b.cash->ID()), Amount("12.34"));
        // The page hears of an added record and not of a changed one, because the adjustment is
        // entered as a new record.
        QCOMPARE(page.notices, QStringList{QStringLiteral("added %1 open").arg(changed->TranID())});

        // To the income dialog while the category stays an expense: the
        // category decides, the stored type is unchanged, a plain modify.
        const int other = StoreExpense(b, b.cash, kRent, "500");
        auto same = CreateTransact(ttIncome);
        same->LoadByID(other);
        // The notice of the first part is dropped, so the list compared at the end holds what the
        // second dialog caused and nothing else.
        page.notices.clear();
        DialogRunner again([&](TTransactForm &f) {
            TypeInto(f, "vclamounta", QStringLiteral("550"));
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlgNewType(ttIncome, tstNone, asUpdate, *same, nullptr, 0, 0));
        // The same TranID before and after is the mark of a plain modify. A record entered anew
        // would have received another one.
        QCOMPARE(same->TranID(), other);
        QCOMPARE(StoredRecord(b, other), QStringLiteral("ttExpense|cash|0|550|rent|0"));
        QCOMPARE(page.notices, QStringList{QStringLiteral("changed %1 open").arg(other)});
    }

    // What hangs on a record by its TranID moves to the record entered under
    // the new type: its note and flag, its attachment, its sync link and its
    // GUID; a spread goes with the category line it named (an adjustment
    // has none).
    void aTypeChangeKeepsWhatHangsOnTheRecord()
    {
        EntryBook b;
        ProbePage page;
        AnsweringMessages messages;
        const int id = StoreExpense(b, b.cash, kMeals, "12.34");
        const QString guid = NullToStr(
            b.G()->SqlOneValue(QStringLiteral("SELECT GuidID FROM TranRecord WHERE TranID=:T"), QVariantList{id}));
        QVERIFY(!guid.isEmpty());
        // Count hands back the number the query yields, and here that number is the ID of the
        // expense's category line. The spread inserted below refers to that line through BillID.
        const int line = ledgertest::Count(b.book, QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND AcctType=1"),
                                           QVariantList{id});
        b.G()->ExecSql(QStringLiteral("INSERT INTO TranAttach (TranID,FileName,FileType,Comment) VALUES (:T,'发票.jpg','jpg','餐费发票')"),
                       QVariantList{id});
        b.G()->ExecSql(QStringLiteral("INSERT INTO TranFollowUp (TranID,AlertFollowUp,AlertDate,Notes) VALUES (:T,1,'2024-04-01',"
                                      "'找公司报销')"),
                       QVariantList{id});
        // The rows above are inserted by plain SQL, so the flags on the record that speak of a
        // follow-up and an attachment are set by hand to agree with them.
        b.G()->ExecSql(QStringLiteral("UPDATE TranRecord SET FollowUp=1,Attached=1 WHERE TranID=:T"), QVariantList{id});
        b.G()->ExecSql(QStringLiteral("INSERT INTO SyncDetail (SyncID,TranID,SyncWay) VALUES (7,:T,1)"), QVariantList{id});
        // This is the spread of the expense: a cost of 6.17, half of the 12.34, tied both to the
        // record and to its category line.
        b.G()->ExecSql(QStringLiteral("INSERT INTO TranCost (BillID,TranID,TranDate,TranType,AcctID,Debit,AcctType)"
                                      " VALUES (:B,:T,'2024-04-01 00:00:00',:Y,:C,6.17,1)"),
                       QVariantList{line, id, int(ttExpense), kMeals});

        auto changed = CreateTransact(ttAdjust);
        changed->LoadByID(id);
        DialogRunner runner([&](TTransactForm &f) {
            TypeInto(f, "vclamounta", QStringLiteral("12.34"));
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlgNewType(ttAdjust, tstNone, asUpdate, *changed, nullptr, 0, 0));
        const int now = changed->TranID();
        // The id has to change, otherwise the checks below would find the old rows in place and
        // prove nothing about their being moved.
        QVERIFY(now != id);
        QCOMPARE(StoredRecord(b, now), QStringLiteral("ttAdjust|cash|12.34|0|0|0"));
        // Each query takes the record's id as its one parameter, so the same helper can read
        // different tables. The text is converted from Latin-1, so queries passed to it should be
        // plain ASCII.
        auto rows = [&](const char *sql, int tranId) {
            return ledgertest::Rows(b.book, QString::fromLatin1(sql), QVariantList{tranId});
        };
        QCOMPARE(rows("SELECT FileName,Comment FROM TranAttach WHERE TranID=:T", now), QStringList{"发票.jpg|餐费发票"});
        QCOMPARE(rows("SELECT AlertFollowUp,Notes FROM TranFollowUp WHERE TranID=:T", now), QStringList{"1|找公司报销"});
        QCOMPARE(rows("SELECT FollowUp,Attached,GuidID FROM TranRecord WHERE TranID=:T", now),
                 QStringList{QStringLiteral("1|1|") + guid});
        QCOMPARE(changed->GuidID(), guid);
        QCOMPARE(rows("SELECT SyncID,SyncWay FROM SyncDetail WHERE TranID=:T", now), QStringList{"7|1"});
        // Nothing of the old record is left behind.
        for (const char *table : {"TranRecord", "TranBill", "TranAttach", "TranFollowUp", "SyncDetail", "TranCost"})
            QCOMPARE(ledgertest::Count(b.book, QStringLiteral("SELECT Count(*) FROM %1 WHERE TranID=:T").arg(QLatin1String(table)),
                                       QVariantList{id}),
                     0);
        // The table is counted without regard to the id, which shows that the spread was removed
        // and not carried over to the adjustment.
        QCOMPARE(ledgertest::Count(b.book, QStringLiteral("SELECT Count(*) FROM TranCost")), 0);
        QCOMPARE(b.StoredBalance(b.cash->ID()), Amount("12.34"));
    }

    void executingAPlanShowsItsRecordAndAddsANewOne()
    {
        EntryBook b;
        ProbePage page;
        AnsweringMessages messages;
        // The schedule's record, as the plan list hands it over.
        TExpenseTransact plan(b.G());
        // The plan's record is filled in but not stored, so it reaches the launcher as a new entry
        // with all its values set.
        SetInex(plan, b.cash->ID(), kRent, "0", "1500", Day(2024, 3, 1));
        plan.SetPayee(QStringLiteral("房东"));
        QStringList shown;
        DialogRunner runner([&](TTransactForm &f) {
            shown << f.windowTitle() << (f.vclcontinueadd->isHidden() ? "hidden" : "shown") << f.vclacctida->text()
                  << f.vclamounta->text() << f.vclcontactid->text() << f.vcltrandate->text();
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tsPlan, asAdd, plan, nullptr, 0, 0));
        // With tsPlan the dialog shows the values of the record handed over, including its own
        // date of 1 March, where a tstNone add would propose a date itself. The title names the
        // execution of a plan, and saving several in a row is not offered.
        QCOMPARE(shown, (QStringList{"执行财务计划", "hidden", "现金", "1500", "房东", "2024-03-01"}));
        QVERIFY(plan.TranID() > 0);
        QCOMPARE(StoredRecord(b, plan.TranID()), QStringLiteral("ttExpense|cash|0|1500|rent|0"));
        QCOMPARE(page.notices, QStringList{QStringLiteral("added %1 open").arg(plan.TranID())});
    }

    void aCancelledTypeChangeKeepsTheRecordButTheCallersTypeIsChanged()
    {
        EntryBook b;
        AnsweringMessages messages;
        const int id = StoreExpense(b, b.cash, kMeals, "12.34");
        // The stored expense is loaded into an income object, and the title accordingly speaks of
        // an income. Cancelling leaves the book as it was but does not turn the caller's object
        // back into an expense.
        TIncomeTransact loaded(b.G());
        loaded.LoadByID(id);
        DialogRunner runner([&](TTransactForm &f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("修改记录-") + GetTranTypeName(ttIncome));
            Press(f, "vclcancel");
        });
        QCOMPARE(ShowTransactDlgNewType(ttIncome, tstAccount, asUpdate, loaded, nullptr, b.cash->ID(), 1), false);
        QCOMPARE(runner.runs, 1);
        QCOMPARE(loaded.TranType(), ttIncome);
        QCOMPARE(StoredRecord(b, id), QStringLiteral("ttExpense|cash|0|12.34|meals|0"));
    }

    void thePlanOfferOfAPeriodicCategory_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("plan");
        // The plan column holds what the plan maker should receive, and an empty text means it
        // must not be called. The answer matters in the first two rows alone, because in the
        // others no question is asked.
        QTest::newRow("confirm, yes") << "confirm" << int(mrYes) << true << "房租计划|ttExpense|500";
        QTest::newRow("confirm, no") << "confirm" << int(mrNo) << true << "";
        QTest::newRow("save and continue") << "continue" << int(mrYes) << false << "";
        QTest::newRow("category already planned") << "planned" << int(mrYes) << false << "";
    }
    void thePlanOfferOfAPeriodicCategory()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, plan);
        EntryBook b;
        AnsweringMessages messages;
        // The answer is queued before the dialog opens, since the question comes up while the
        // launcher call is still running.
        messages.answers << answer;
        Category(b, kRent)->SetPeriod(true);
        if (how == QLatin1String("planned"))
            b.book->ExecSql(QStringLiteral("INSERT INTO PlanRecord (ID,CategoryID) VALUES (1,:C)"),
                            QVariantList{kRent});
        QString received;
        SetVtCreatePlanFromEntry([&](const QString &name, const TTransact &entry, TTranType type) {
            // What the maker receives is packed into one string, so an unexpected name, type or
            // amount shows in a single comparison. A call made too early adds a remark to it and
            // fails the same comparison.
            received = name + QLatin1Char('|') + VtEnumName(type) + QLatin1Char('|') + entry.CreditA().ToString();
            // After the commit, with the saved entry.
            if (VtGlobalObject()->InTrans() || entry.TranID() <= 0)
                received += QStringLiteral(" (too early)");
            return true;
        });
        bool ticked = false;
        DialogRunner runner([&](TTransactForm &f) {
            auto &dual = static_cast<TDualInexTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("工资卡"));
            PickFromList(f, "vclcategoryid", QStringLiteral("房租"));
            // The tick is read right after the category is picked, before confirm or 保存并继续 can
            // change anything in the dialog.
            ticked = dual.vclnewplan->isChecked();
            TypeInto(f, "vclamounta", QStringLiteral("500"));
            Press(f, how == QLatin1String("continue") ? "vclcontinueadd" : "vclconfirm");
            // After a confirm the dialog is already closed. After 保存并继续 it is still open with an
            // empty entry and needs a cancel to end the call.
            if (f.isVisible())
                Press(f, "vclcancel");
        });
        auto entry = NewEntry(ttExpense);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        // Picking the periodic category ticks the box in every row but the one where a plan for it
        // exists. With 保存并继续 the box is ticked too, yet no question follows.
        QCOMPARE(ticked, how != QLatin1String("planned"));
        QCOMPARE(messages.messages.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY(messages.messages.first().startsWith(QStringLiteral("该收支是重复发生的固定性收支。")));
        QCOMPARE(received, plan);
    }

    void noPlanOfferWhenEditingOrEmbedded()
    {
        EntryBook b;
        AnsweringMessages messages;
        Category(b, kRent)->SetPeriod(true);
        const int id = StoreExpense(b, b.cash, kRent, "500");
        TExpenseTransact stored(b.G());
        stored.LoadByID(id);
        bool ticked = true;
        DialogRunner runner([&](TTransactForm &f) {
            auto &dual = static_cast<TDualInexTransactForm &>(f);
            // The category is picked again although the record has it already, because on a new
            // entry this is the step that ticks the box. The same step must leave it clear while
            // editing.
            PickFromList(f, "vclcategoryid", QStringLiteral("房租"));
            ticked = dual.vclnewplan->isChecked();
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, stored, nullptr, 0, 0));
        QCOMPARE(ticked, false);
        QVERIFY(messages.messages.isEmpty());

        // Embedded in a host: the host saves, the offer never ticks.
        auto entry = NewEntry(ttExpense);
        // The form is created by its class name without a parent, so the unique_ptr owns it and
        // deletes it at the end of the test. The launcher takes no part here.
        std::unique_ptr<QWidget> widget(VtFormClasses().CreateForm(QStringLiteral("TExpenseTransactForm"), nullptr));
        auto *form = static_cast<TDualInexTransactForm *>(widget.get());
        form->ShowAsPanel();
        form->InitForm(tstAccount, asAdd, *entry, nullptr, 0, 0, false);
        form->show();
        PickFromList(*form, "vclcategoryid", QStringLiteral("房租"));
        QCOMPARE(form->vclnewplan->isChecked(), false);
        PickFromList(*form, "vclacctida", QStringLiteral("现金"));
        TypeInto(*form, "vclamounta", QStringLiteral("500"));
        // This is the order a host follows: it first has the controls checked, then has their
        // values copied into the form's TempObject, and reads the entry from there. The form
        // itself saves nothing in these steps.
        QVERIFY(form->VerifyVcl());
        form->EvalFromVcl();
        QCOMPARE(form->TempObject()->CreditA(), Amount("500"));
        QCOMPARE(form->TempObject()->CategoryID(), kRent);
    }

    void aMultiCurrencyAccountNeedsItsCurrency()
    {
        EntryBook b;
        AnsweringMessages messages;
        // Each flag starts with the opposite of the value expected at the end, so the test fails
        // if the steps in the dialog do not run.
        bool shownForForeign = false;
        bool shownForCash = true;
        bool dropped = false;
        DialogRunner runner([&](TTransactForm &f) {
            auto &dual = static_cast<TDualInexTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            shownForCash = dual.vclcurr->isVisible();
            PickFromList(f, "vclacctida", QStringLiteral("外币卡"));
            shownForForeign = dual.vclcurr->isVisible();
            // The currency is emptied on purpose. With the foreign account picked, the missing
            // currency is then the one thing that can stop the confirm.
            TypeInto(f, "vclcurr", QString());
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            TypeInto(f, "vclamounta", QStringLiteral("5"));
            Press(f, "vclconfirm");
            // The refusal shows itself by opening the currency list, so the state is read before
            // the list is closed and the dialog cancelled.
            dropped = dual.vclcurr->Dropped();
            dual.vclcurr->CloseUp();
            Press(f, "vclcancel");
        });
        auto entry = NewEntry(ttExpense);
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), false);
        QCOMPARE(shownForCash, false);
        QCOMPARE(shownForForeign, true);
        QCOMPARE(dropped, true);
        QCOMPARE(b.Footprint(), QStringLiteral("0|0|0|0|0|0|0"));

        // With the dollar picked the record carries it.
        DialogRunner dollar([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("外币卡"));
            PickFromList(f, "vclcurr", QStringLiteral("美元"));
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            TypeInto(f, "vclamounta", QStringLiteral("5"));
            Press(f, "vclconfirm");
        });
        // The same entry object is used again. The cancelled dialog before it must have left it
        // fit for a second call, which now saves it with the dollar as its currency.
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(entry->CurrIDA(), kUSD);
    }

    void theMemoScrollsOnlyBeyond128Characters_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("scrolls");
        // The two rows stand on either side of the limit: 128 characters still do without the bar,
        // and one more brings it.
        QTest::newRow("128") << 128 << false;
        QTest::newRow("129") << 129 << true;
    }
    void theMemoScrollsOnlyBeyond128Characters()
    {
        QFETCH(int, length);
        QFETCH(bool, scrolls);
        EntryBook b;
        AnsweringMessages messages;
        // The flag starts with the opposite of the expected value, so a dialog that does not run
        // its steps cannot pass by chance.
        bool hasBar = !scrolls;
        DialogRunner runner([&](TTransactForm &f) {
            auto &dual = static_cast<TDualInexTransactForm &>(f);
            dual.vclMemo->setFocus();
            // The characters are sent as single key presses, so the memo passes through each
            // length on its way and the policy is read at the final one.
            QTest::keyClicks(dual.vclMemo, QString(length, QLatin1Char('a')));
            // The scroll bar policy is read instead of the bar's visibility, so the result does
            // not depend on how the text wraps in the font and size at hand.
            hasBar = dual.vclMemo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
            Press(f, "vclcancel");
        });
        auto entry = NewEntry(ttExpense);
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(hasBar, scrolls);
    }
};

// The class is declared in a source file and uses Q_OBJECT, so the code generated by moc has to be
// included here, below the full declaration of the class.
VT_TEST_CLASS(TestInexDialog)
#include "tst_inexdialog.moc"
