/*
 * Drives the report option dialog over a small ledger and checks what its trees list, what it
 * refuses and which SQL conditions it produces. Most tests open a book first and the form second,
 * because the trees are built from the ledger as it stands when InitForm runs. Choices made in the
 * form are either read straight from its list methods or gathered into ReportParam by
 * CollectOption. The dialog tests replace the modal loop with a script that clicks the buttons,
 * then look at the caller's record. Conditions come as text with :P placeholders beside a list of
 * values, and two of them are also run against the book.
 */
#include "VtTest.h"

#include "ModalFrm.h"
#include "ReportOptionFrm.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtEntryServices.h"
#include "VtHintballoon.h"
#include "VtTheme.h"
#include "VtReportTestKit.h"
#include "VtTranObjectContact.h"
#include "VtTreeView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using namespace reporttest;

namespace {

// The leaves of a tree as "caption" (ticked) or "-caption" (unticked).
QStringList Leaves(const TVtTreeView *tree)
{
    // Each entry is the parent's caption, a slash and the item's own caption, such as "货币/美元USD".
    QStringList out;
    // The iterator takes only a non-const tree, hence the cast; nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<TVtTreeView *>(tree)); *it; ++it) {
        // Roots have no parent and are skipped, so a group without children leaves no trace here.
        // Tests that care about empty groups count topLevelItemCount() as well.
        if ((*it)->parent())
            out << (*it)->parent()->text(0) + QLatin1Char('/') + (*it)->text(0);
    }
    return out;
}

// Acts on every item with this caption, roots included. A caption that is not in the tree changes
// nothing and raises no error, so it must match the displayed text exactly.
void Untick(TVtTreeView *tree, const QString &caption)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == caption)
            tree->SetNodeCheckState(*it, csUnchecked);
    }
}

// A form made ready in the order it needs: InitParam sets up ReportParam before InitForm reads it.
// Declared after the book in a test, it is also destroyed before the book.
struct OpenForm
{
    explicit OpenForm(bool init = true)
    {
        form.ReportParam.InitParam();
        if (init)
            form.InitForm();
    }
    TReportOptionForm form;
};

} // namespace

class TestReportOption : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    // The trees hold only what has ledger lines, with the state of an
    // account after its name.
    void treesHoldWhatHasLines()
    {
        ReportBook b;
        // A caption of its own lets the receivable's absence be checked by name, not just by the
        // count.
        b.loan->SetNameField(QStringLiteral("借给小王"));
        // The card gets both flags and the dollar account only Hide. The caption expected below
        // has the write-off mark directly after the card's name.
        b.book->ExecSql(QStringLiteral("UPDATE AcctBasic SET WriteOff=1,Hide=1 WHERE AcctID=:A"), QVariantList{b.card->ID()});
        b.book->ExecSql(QStringLiteral("UPDATE AcctBasic SET Hide=1 WHERE AcctID=:A"), QVariantList{b.usd->ID()});
        OpenForm f;
        const QStringList accounts = Leaves(f.form.TreeAccount);
        QCOMPARE(accounts.size(), 4); // the receivable has no lines
        QVERIFY(accounts.filter(QStringLiteral("信用卡（销户）")).size() == 1);
        QVERIFY(accounts.filter(QStringLiteral("美元户（隐藏）")).size() == 1);
        QVERIFY(accounts.filter(QStringLiteral("借给小王")).isEmpty());
        QStringList categories = Leaves(f.form.TreeCategory);
        QCOMPARE(categories.size(), 6);
        QVERIFY(categories.contains(QStringLiteral("日常支出/食品酒水")));
        QVERIFY(categories.contains(QStringLiteral("日常收入/工资收入")));
        QCOMPARE(f.form.TreeCategory->topLevelItemCount(), 4); // empty roots stay
        // Comparing the whole list also fixes the order of the currencies. The single root checked
        // next shows that no empty group stands beside them, unlike the category tree, which keeps
        // its empty roots.
        QCOMPARE(Leaves(f.form.TreeObje), (QStringList{QStringLiteral("货币/人民币CNY"), QStringLiteral("货币/美元USD")}));
        QCOMPARE(f.form.TreeObje->topLevelItemCount(), 1);
        QVERIFY(Leaves(f.form.TreeContact).contains(QStringLiteral("未分类/老\"王'")));
        QCOMPARE(f.form.ActiveSheet(), 0);
    }

    // The people: a contact's type is its group; a name typed in a record
    // but never made a contact joins the contacts of no type in one
    // "未分类" group; a record without a person is no leaf (the box
    // "包括未输入人员的记录" stands for it).
    void payeeTreeHasNoEmptyLeaf()
    {
        ReportBook b;
        b.book->ContactList()->QuickAdd(QStringLiteral("小李"), QStringLiteral("未分类"));
        b.Post(false, b.cash->ID(), kMeals, "12", Day(2024, 3, 12), QStringLiteral("小李"));
        // A payee of one blank counts as no person, so this line must add no leaf to the list
        // expected below.
        b.Post(false, b.cash->ID(), kMeals, "8", Day(2024, 3, 13), QStringLiteral(" "));
        OpenForm f;
        QStringList people = Leaves(f.form.TreeContact);
        // Sorted because the test is about which names appear, not about their order in the tree.
        people.sort();
        QCOMPARE(people, (QStringList{QStringLiteral("未分类/小李"), QStringLiteral("未分类/老\"王'")}));
        QCOMPARE(f.form.TreeContact->topLevelItemCount(), 1);
    }

    // Every leaf ticked, or none, means no restriction for accounts,
    // categories and currencies; objects and payees list what is unticked.
    void listRules()
    {
        ReportBook b;
        OpenForm f;
        QVERIFY(f.form.GetAcctList().IsEmpty());
        QVERIFY(f.form.GetCateList().IsEmpty());
        QVERIFY(f.form.GetCurrList().IsEmpty());
        QVERIFY(f.form.GetSecuList().IsEmpty());
        QVERIFY(f.form.GetPayeeList().IsEmpty());
        Untick(f.form.TreeAccount, QStringLiteral("现金"));
        const TReportSql acct = f.form.GetAcctList();
        // One placeholder for each account still ticked: four leaves less 现金 gives three.
        QCOMPARE(acct.Text, QStringLiteral(" IN (:P,:P,:P)"));
        QVERIFY(!acct.Values.contains(b.cash->ID()));
        f.form.btnAccountUnSelect->click();
        // After the click the choice is no longer partial, so the condition disappears instead of
        // becoming an IN with an empty list.
        QVERIFY(f.form.GetAcctList().IsEmpty());
        Untick(f.form.TreeObje, QStringLiteral("美元USD"));
        QCOMPARE(f.form.GetCurrList(), TReportSql(QStringLiteral(" IN (:P)"), {kCNY}));
        f.form.btnObjeUnSelect->click();
        QVERIFY(f.form.GetCurrList().IsEmpty());
        // payees: the unticked names, and the empty name once the box is off
        Untick(f.form.TreeContact, QStringLiteral("老\"王'"));
        QCOMPARE(f.form.GetPayeeList(), TReportSql(QStringLiteral(" NOT IN (:P)"), {QStringLiteral("老\"王'")}));
        f.form.vclpayeenull->setChecked(false);
        // The unticked name plus the empty name that stands for records without a person.
        QCOMPARE(f.form.GetPayeeList().Values.size(), 2);
        // With all names ticked again, only the empty name from the switched-off box remains.
        f.form.btncontactSelect->click();
        QCOMPARE(f.form.GetPayeeList(), TReportSql(QStringLiteral(" NOT IN (:P)"), {QString()}));
    }

    // "box" and "field" are object names: the first is looked up with findChild and ticked, the
    // second is what ErrorField() must report. Both have to match the form's widgets exactly.
    void verifyMessages_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("dates") << "vclincludedate" << "vclmaxtrandate" << "截止日期应大于开始日期！";
        QTest::newRow("entry dates") << "vclincludeenterdate" << "vclmaxenterdate" << "截止日期应大于开始日期！";
        QTest::newRow("amounts") << "vclincludeamount" << "vclmaxamount" << "最大金额填写不正确！";
        QTest::newRow("comment") << "vclincludecomment" << "vclcomment" << "请填写备注！";
        QTest::newRow("tag") << "vclincludetag" << "vcltrantag" << "请填写标签！";
        QTest::newRow("place") << "vclincludeplace" << "vcltranplace" << "请填写商家！";
    }
    void verifyMessages()
    {
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(QString, message);
        ReportBook b;
        OpenForm f;
        // All three ranges are reversed in every row (2 March to 1 March, 50 to 20), and no text
        // is typed. Only the ticked box differs, so the expected message also shows that
        // conditions left unticked are not checked.
        f.form.vclmintrandate->SetDate(Day(2024, 3, 2));
        f.form.vclmaxtrandate->SetDate(Day(2024, 3, 1));
        f.form.vclminenterdate->SetDate(Day(2024, 3, 2));
        f.form.vclmaxenterdate->SetDate(Day(2024, 3, 1));
        f.form.vclminamount->SetValue(50);
        f.form.vclmaxamount->SetValue(20);
        f.form.findChild<QCheckBox *>(box)->setChecked(true);
        QVERIFY(!f.form.Verify());
        TVtHintBalloon *balloon = f.form.HintBalloon->LastBalloon();
        QVERIFY(balloon);
        QCOMPARE(balloon->Settings().value(QStringLiteral("Text")), message);
        // an error on the field it concerns, marked
        QCOMPARE(balloon->Settings().value(QStringLiteral("Title")), QStringLiteral("错误"));
        QVERIFY(f.form.ErrorField());
        QCOMPARE(f.form.ErrorField()->objectName(), field);
        QVERIFY(VtHasErrorMark(f.form.ErrorField()));
    }

    // Equal dates pass; a maximum of 0 passes and bounds only from below.
    void verifyPasses()
    {
        ReportBook b;
        OpenForm f;
        f.form.vclincludedate->setChecked(true);
        f.form.vclmintrandate->SetDate(Day(2024, 3, 10));
        f.form.vclmaxtrandate->SetDate(Day(2024, 3, 10));
        f.form.vclincludeamount->setChecked(true);
        f.form.vclminamount->SetValue(40);
        // Below the minimum of 40, yet accepted, since 0 stands for no upper limit. The amount
        // condition therefore has a single comparison, X>=:P.
        f.form.vclmaxamount->SetValue(0);
        f.form.vclincludecomment->setChecked(true);
        // The outer blanks are trimmed, while the quotes and the percent sign must survive as
        // typed.
        f.form.vclcomment->setText(QStringLiteral("  a\"b'c%  "));
        QVERIFY(f.form.Verify());
        // Copies the widgets' state into ReportParam; the checks below read that record through a
        // reference.
        f.form.CollectOption();
        const TReportFilter &o = f.form.ReportParam;
        QCOMPARE(o.FMinDate, QStringLiteral("2024-03-10"));
        QCOMPARE(o.GenBasicAmountStr(QStringLiteral("X")).Text, QStringLiteral(" AND X>=:P"));
        QCOMPARE(o.FComment, QStringLiteral("a\"b'c%"));
        // exactly the one day
        const TReportSql sql = TReportSql(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE 1=1"))
                               + o.GenBasicDateStr(QStringLiteral("TranDate"));
        QCOMPARE(b.Rows(sql), QStringList{QStringLiteral("1")});
    }

    // Parts the caller does not offer are hidden; the first offered sheet
    // shows; with the currency part only, "货币" stays even when empty.
    void hiddenParts()
    {
        // A book without ledger lines, so the currency group has nothing to hold. The form is
        // built by hand here because the Show flags have to be set after InitParam and before
        // InitForm.
        VtTestBook book;
        TReportOptionForm form;
        form.ReportParam.InitParam();
        form.ReportParam.ShowBasic = false;
        form.ReportParam.ShowDate = false;
        form.ReportParam.ShowAcct = false;
        form.ReportParam.ShowSecu = false;
        form.InitForm();
        // isHidden() is asked because the dialog is never shown, and isVisible() would be false
        // for all its widgets.
        QVERIFY(form.navbasic->isHidden());
        QVERIFY(form.navacct->isHidden());
        QVERIFY(form.vclincludedate->isHidden());
        // Sheets keep their index when others are hidden, so the first one still offered is number
        // 2, not 0.
        QCOMPARE(form.ActiveSheet(), 2);
        QCOMPARE(form.TreeObje->topLevelItemCount(), 1);
        QCOMPARE(form.TreeObje->topLevelItem(0)->text(0), QStringLiteral("货币"));
    }

    // Cancel returns false and leaves the caller's record as it was; OK
    // without touching anything gives no condition at all.
    void showDialog()
    {
        ReportBook b;
        TReportFilter option;
        option.InitParam();
        option.FComment = QStringLiteral("before");
        {
            // The script runs in place of the modal loop. It fills in a tag before cancelling, so
            // that a value leaking into the caller's record would show in FTranTag.
            auto previous = SetVtDialogRunner([](QDialog &d) {
                auto &form = dynamic_cast<TReportOptionForm &>(d);
                form.vclincludetag->setChecked(true);
                form.vcltrantag->setText(QStringLiteral("x"));
                form.btncancel->click();
                return form.result();
            });
            QVERIFY(!ShowReportOptionDlg(option));
            SetVtDialogRunner(previous);
        }
        QCOMPARE(option.FComment, QStringLiteral("before"));
        QVERIFY(option.FTranTag.isEmpty());
        // Clears the "before" comment, which would otherwise be a condition of its own in the run
        // that expects none.
        option.InitParam();
        {
            auto previous = SetVtDialogRunner([](QDialog &d) {
                auto &form = dynamic_cast<TReportOptionForm &>(d);
                form.btnok->click();
                return form.result();
            });
            QVERIFY(ShowReportOptionDlg(option));
            SetVtDialogRunner(previous);
        }
        for (const TReportSql &s : {option.GenBasicDateStr(QStringLiteral("X")), option.GenBasicAmountStr(QStringLiteral("X")),
                                    option.GenBasicCommentStr(QStringLiteral("X")), option.GenAcctStr(QStringLiteral("X")),
                                    option.GenCateStr(QStringLiteral("X")), option.GenCurrStr(QStringLiteral("X")),
                                    option.GenSecuStr(QStringLiteral("X")), option.GenPayeeStr(QStringLiteral("X"))})
            QVERIFY(s.IsEmpty());
    }

    // The entry layer's report option is filled from this dialog, each
    // condition with "%1" where the caller's column goes.
    void entryHookIsFilled()
    {
        ReportBook b;
        auto previous = SetVtDialogRunner([](QDialog &d) {
            auto &form = dynamic_cast<TReportOptionForm &>(d);
            form.vclincludetag->setChecked(true);
            // Both % and _ are wildcards in LIKE, so this tag shows whether they are taken
            // literally.
            form.vcltrantag->setText(QStringLiteral("50%_off"));
            form.btnok->click();
            return form.result();
        });
        TReportOption option;
        option.InitParam();
        QVERIFY(ShowReportOptionDlg(option));
        SetVtDialogRunner(previous);
        const TVtSqlCondition tag = option.GenBasicTagStr(QStringLiteral("e.TranTag"));
        QCOMPARE(tag.Text, QStringLiteral(" AND e.TranTag LIKE :P ESCAPE '\\'"));
        // The typed wildcards are escaped with a backslash, then the whole is wrapped in bare
        // percent signs for a "contains" match: 50%_off becomes %50\%\_off%.
        QCOMPARE(tag.Params, QVariantList{QStringLiteral("%50\\%\\_off%")});
        QVERIFY(option.GenAcctStr(QStringLiteral("a.AcctID")).IsEmpty());
        // Runs the condition with the alias e that was passed in, which proves that the column
        // name and the ESCAPE clause form valid SQL and that exactly one line matches.
        QCOMPARE(b.Rows(TReportSql(QStringLiteral("SELECT COUNT(*) FROM TranDetail e WHERE 1=1") + tag.Text, tag.Params)),
                 QStringList{QStringLiteral("1")});
    }
};

VT_TEST_CLASS(TestReportOption)

#include "tst_reportoption.moc"
