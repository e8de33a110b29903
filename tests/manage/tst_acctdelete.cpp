// Deleting an account and an account group behind the confirmation tick,
// and editing a group, on the fixture book: what the book and the lists keep
// afterwards, cancelling, IDs no longer listed and failures.
#include "AcctDeleteFrm.h"
#include "AcctValuablePageUnit.h"
#include "DelGroupFrm.h"
#include "ModGroupFrm.h"
#include "VtAccount.h"
#include "VtBookInvariants.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtInstitutionCombo.h"
#include "VtManageTestKit.h"
#include "VtRegisterServices.h"
#include "VtTest.h"
#include "VtTestBook.h"
#include "VtTransactTransfer.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>

using namespace vtmanagetest;

namespace {

// Takes the book by reference where the test kit's Count takes a pointer, so the argument decides
// which overload runs: a test holding TGlobalObject &g lands here, and one holding a pointer
// passes *g.
int Count(TGlobalObject &global, const QString &sql, const QVariantList &params = {})
{
    // Without parameters a plain invalid QVariant is passed on, not a variant that holds an empty
    // list.
    return NullToInt(global.SqlOneValue(sql, params.isEmpty() ? QVariant() : QVariant(params)));
}

// The stored balance rows of an account, as text.
QString StoredBalance(TGlobalObject &global, int acctId)
{
    // group_concat folds all rows of the account into one text such as 1:0:500,1:7:20, so a single
    // string comparison notices a changed quantity as well as a row that was added or lost.
    return NullToStr(global.SqlOneValue(
        QStringLiteral("SELECT group_concat(CurrID||':'||ObjeID||':'||Quantity) FROM AcctBalance WHERE AcctID=:A"),
        QVariantList{acctId}));
}

// A fixture book of its own, for a test that changes it.
struct TOwnBook
{
    // The book's path is built from dir, so dir has to stay declared before book. Members are
    // built in that order and destroyed in reverse, which also closes the book before its
    // directory is removed.
    TOwnBook() : book(dir.path() + QStringLiteral("/own.vtb")) {}
    TGlobalObject &G() { return *book.Global(); }
    QTemporaryDir dir;
    vttest::TFixtureBook book;
};

// Ticks the confirmation with Space, as the keyboard does.
void Tick(TConfirmDeleteForm &dialog)
{
    // The key toggles the box, so a second call takes the tick away again.
    dialog.cbxconfirm->setFocus();
    QTest::keyClick(dialog.cbxconfirm, Qt::Key_Space);
}

} // namespace

// Every test makes a book of its own, so a deletion cannot leak into the next test. Apart from the
// first, which inspects a dialog it shows itself, they install a TDialogScript, call the entry
// point a user action would reach, and let the script tick and confirm while that call is running.
// Afterwards they compare the loaded account list and the tables, because a deletion has to change
// both.
class TestAcctDelete : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other slots, so the ledger, UI and management
    // registrations exist before a book or dialog is made.
    void initTestCase() { RegisterAll(); }

    // The dialog is built and shown here directly, not through the dialog runner, so the button's
    // state can be checked between one key press and the next.
    void theTickDrivesDelete()
    {
        TOwnBook own;
        TAcctDeleteForm dialog;
        dialog.InitForm(own.book.AcctID(QStringLiteral("现金")));
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("删除账户"));
        QCOMPARE(dialog.lblname->text(), QStringLiteral("现金"));
        QCOMPARE(dialog.lblname->objectName(), QStringLiteral("lblacctountname"));
        // The dialog must open unticked, with the delete button disabled.
        QVERIFY(!dialog.btnok->isEnabled());
        QCOMPARE(dialog.btnok->text(), QStringLiteral("删除"));
        // Space ticks and unticks.
        Tick(dialog);
        QVERIFY(dialog.btnok->isEnabled());
        Tick(dialog);
        QVERIFY(!dialog.btnok->isEnabled());
        // Enter on the disabled button deletes nothing.
        QTest::keyClick(&dialog, Qt::Key_Return);
        // The box was unticked again just before, so Enter finds the button disabled and the
        // account has to be listed still.
        QVERIFY(AcctList(own.G())->HasItemID(own.book.AcctID(QStringLiteral("现金"))));
    }

    // Deleting 证券资金 takes its transactions with it, transfers included,
    // so 工资卡's balance changes too; 股票 loses its link.
    void deletingAnAccountTakesWhatHangsOnIt()
    {
        TOwnBook own;
        TGlobalObject &g = own.G();
        // The three IDs are looked up by name before the deletion, while all the accounts exist.
        const int id = own.book.AcctID(QStringLiteral("证券资金"));
        const int stock = own.book.AcctID(QStringLiteral("股票"));
        const int salary = own.book.AcctID(QStringLiteral("工资卡"));
        // Checks the starting point: without a link here, the checks for a RelateAcct of 0 further
        // down would pass without proving anything.
        QCOMPARE(AcctList(g)->FindItemID(stock)->RelateAcct(), id);
        // The account can stand on either side of a record, so the same ID is bound to both
        // parameters. At least one record must exist for the later count of 0 to mean something.
        QVERIFY(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE AcctIDA=:A OR AcctIDB=:B"), {id, id}) > 0);
        QString name;
        // The script runs inside ShowAcctDeleteForm and fills name by reference. The closing true
        // is needed for success: without it the runner reports mrCancel even for a dialog that was
        // accepted.
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TAcctDeleteForm &>(d);
            name = dialog.lblname->text();
            Tick(dialog);
            QTest::keyClick(&dialog, Qt::Key_Return);
        }, true);
        QVERIFY(ShowAcctDeleteForm(id));
        QCOMPARE(name, QStringLiteral("证券资金"));
        QVERIFY(!AcctList(g)->HasItemID(id));
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM AcctBasic WHERE AcctID=:A"), {id}), 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM AcctBalance WHERE AcctID=:A"), {id}), 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE AcctIDA=:A OR AcctIDB=:B"), {id, id}), 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranBill WHERE AcctID=:A"), {id}), 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT RelateAcct FROM AcctBasic WHERE AcctID=:A"), {stock}), 0);
        // The loaded item is checked besides the row, since a link cleared only in the table would
        // leave the list pointing at an account that is gone.
        QCOMPARE(AcctList(g)->FindItemID(stock)->RelateAcct(), 0);
        // What 工资卡 stores is what its lines give.
        const QString stored = StoredBalance(g, salary);
        // Recalculates from the records that are left. If the deletion had left an old balance
        // behind, the text read afterwards would differ from the one taken just before.
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("recalc"), [&] { AcctList(g)->FindItemID(salary)->ReCalcBalance(); });
        QCOMPARE(StoredBalance(g, salary), stored);
        QVERIFY(vttest::BookInvariantFaults(g).isEmpty());
    }

    // The tick and the click are carried out as usual, so it is the unknown ID alone that keeps
    // anything from being deleted.
    void anIdNoLongerListedDeletesNothing()
    {
        TOwnBook own;
        TGlobalObject &g = own.G();
        const int accounts = Count(g, QStringLiteral("SELECT COUNT(*) FROM AcctBasic"));
        const int records = Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
        // Starts as a question mark so that the empty name expected below can only come from a
        // script that ran and read an empty label.
        QString name = QStringLiteral("?");
        vttest::TRecordingMessages messages;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TAcctDeleteForm &>(d);
            name = dialog.lblname->text();
            Tick(dialog);
            dialog.btnok->click();
        }, true);
        QVERIFY(!ShowAcctDeleteForm(999999999));
        QVERIFY(name.isEmpty());
        // Nothing deleted is said, not passed over.
        QCOMPARE(messages.messages, QStringList{QStringLiteral("要删除的项目已不在列表中，没有删除任何内容。")});
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM AcctBasic")), accounts);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), records);
    }

    // Lets the deletion fail at the account row and checks that nothing of it stays: no open
    // transaction, the account still listed, and the records and the other account's balance as
    // before.
    void aDatabaseErrorRollsBackAndKeepsTheDialogOpen()
    {
        TOwnBook own;
        TGlobalObject &g = own.G();
        const int id = own.book.AcctID(QStringLiteral("证券资金"));
        const int records = Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
        const QString salary = StoredBalance(g, own.book.AcctID(QStringLiteral("工资卡")));
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction open in
        // SQLite. Whatever was deleted before it comes back only if the calling code rolls back,
        // which the comparisons below test.
        g.ExecSql(QStringLiteral("CREATE TRIGGER t_fail BEFORE DELETE ON AcctBasic BEGIN SELECT RAISE(ABORT,'no'); END"));
        bool raised = false;
        bool open = false;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TAcctDeleteForm &>(d);
            Tick(dialog);
            // The click runs the deletion synchronously, so the error arrives here. Catching it
            // inside the script lets the next step see whether the dialog stayed open.
            try {
                dialog.btnok->click();
            } catch (const EVtError &) {
                raised = true;
            }
            // Has to be read inside the script, because the runner hides the dialog as soon as the
            // script returns.
            open = dialog.isVisible();
        }, true);
        // The dialog was still visible when the script ended, so the runner reports mrCancel and
        // the call answers false.
        QVERIFY(!ShowAcctDeleteForm(id));
        QVERIFY(raised);
        QVERIFY(open);
        QVERIFY(!g.InTrans());
        QVERIFY(AcctList(g)->HasItemID(id));
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), records);
        QCOMPARE(StoredBalance(g, own.book.AcctID(QStringLiteral("工资卡"))), salary);
        g.ExecSql(QStringLiteral("DROP TRIGGER t_fail"));
    }

    // Every table a deletion names is in the template: no stand-in needed.
    void aFreshBookDeletesWithoutStandIns()
    {
        // A new book without the fixture's accounts, so the two accounts and the one transfer made
        // below are all that the final checks have to account for.
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TAccount *list = AcctList(*g);
        TAcctBasicItem *cash = list->Add<TAcctCashItem>();
        cash->SetName(QStringLiteral("钱包"));
        cash->SetCurrID(g->Code().SC_BASECURR());
        TAcctBasicItem *bank = list->Add<TAcctCurrentItem>();
        bank->SetName(QStringLiteral("银行卡"));
        bank->SetCurrID(g->Code().SC_BASECURR());
        // The accounts are stored before the transfer is filled in, because it refers to them by
        // ID. All three writes share one transaction.
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("accounts"), [&] {
            cash->Add();
            bank->Add();
            TTransferTransact move(g);
            move.SetAcctIDA(bank->ID());
            move.SetAcctIDB(cash->ID());
            move.SetTranDate(TDateTime::Encode(2024, 1, 2));
            // The same 100 is put on both sides, as a credit on 银行卡 and a debit on 钱包. Once the
            // transfer is deleted along with 钱包, nothing is left to give 银行卡 a balance, hence the
            // zero at the end.
            move.SetCreditA(Money::FromUnits(100));
            move.SetDebitB(Money::FromUnits(100));
            QVERIFY(move.Add());
        });
        // The ID is kept apart because the item is not to be touched once its account is deleted;
        // the checks below use only this number.
        const int id = cash->ID();
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TAcctDeleteForm &>(d);
            Tick(dialog);
            dialog.btnok->click();
        }, true);
        QVERIFY(ShowAcctDeleteForm(id));
        QVERIFY(!list->HasItemID(id));
        QCOMPARE(Count(*g, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), 0);
        QVERIFY(bank->Balance().IsZero());
    }

    // The valuables register's "删除" goes through the hook to this dialog.
    void aRegisterPageReachesTheDialog()
    {
        TOwnBook own;
        const int id = own.book.AcctID(QStringLiteral("钢琴"));
        QString seen;
        TDialogScript script([&](QDialog &d) {
            // Only the class name is noted here and it is compared after the action has finished,
            // which shows which dialog the page opened.
            seen = QString::fromLatin1(d.metaObject()->className());
            auto &dialog = static_cast<TAcctDeleteForm &>(d);
            Tick(dialog);
            dialog.btnok->click();
        }, true);
        TAcctValuablePage page;
        // The page needs to know its account before it is activated; the tag carries that
        // account's ID.
        page.SetBusinessTag(id);
        page.ActivatePage();
        QAction *remove = page.findChild<QAction *>(QStringLiteral("atdeleteVluable"));
        QVERIFY(remove);
        // trigger() runs the connected code before it returns, dialog script included, so the
        // results can be checked straight away.
        remove->trigger();
        QCOMPARE(seen, QStringLiteral("TAcctDeleteForm"));
        QVERIFY(!AcctList(own.G())->HasItemID(id));
    }
};
VT_TEST_CLASS(TestAcctDelete)

class TestAcctGroupDialogs : public QObject
{
    Q_OBJECT
private slots:
    // initTestCase serves only its own class, so the registrations are made here for the group
    // tests too.
    void initTestCase() { RegisterAll(); }

    // A group is only a grouping: its row goes, while its member accounts stay and fall back to
    // group 0, both in the loaded items and in the table.
    void deletingAGroupKeepsItsAccounts()
    {
        TOwnBook own;
        TGlobalObject &g = own.G();
        const int group = own.book.GroupID(QStringLiteral("家庭银行"));
        QString title, name;
        // Starts as true, so only a script that ran and found the button disabled can turn it
        // false.
        bool enabledBefore = true;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TDelGroupForm &>(d);
            title = dialog.windowTitle();
            name = dialog.lblname->text();
            enabledBefore = dialog.btnok->isEnabled();
            Tick(dialog);
            QTest::keyClick(&dialog, Qt::Key_Return);
        }, true);
        QVERIFY(ShowDelGroupDlg(group));
        QCOMPARE(title, QStringLiteral("删除账户组"));
        QCOMPARE(name, QStringLiteral("家庭银行"));
        QVERIFY(!enabledBefore);
        QVERIFY(!AcctGroupList(g)->HasItemID(group));
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM AcctGroup WHERE GroupID=:A"), {group}), 0);
        // The names are narrow literals in UTF-8, hence fromUtf8 before the lookup.
        for (const char *acct : {"工资卡", "购物卡"}) {
            const int id = own.book.AcctID(QString::fromUtf8(acct));
            QVERIFY(AcctList(g)->HasItemID(id));
            QCOMPARE(AcctList(g)->FindItemID(id)->GroupID(), 0);
            QCOMPARE(Count(g, QStringLiteral("SELECT GroupID FROM AcctBasic WHERE AcctID=:A"), {id}), 0);
        }
    }

    // The box is ticked first so that deleting would be possible; the group then survives because
    // of Escape and not because the button was disabled.
    void cancellingDeletesNothing()
    {
        TOwnBook own;
        const int group = own.book.GroupID(QStringLiteral("家庭银行"));
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TDelGroupForm &>(d);
            Tick(dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        }, true);
        QVERIFY(!ShowDelGroupDlg(group));
        QVERIFY(AcctGroupList(own.G())->HasItemID(group));
    }

    // The balloon column does double duty: it is the expected error text, and a text that is not
    // empty also means the dialog must stay open.
    void editingAGroup_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("OK stores the nine texts") << "ok" << "家庭账户" << true << QString();
        QTest::newRow("cancel changes nothing") << "cancel" << "家庭账户" << false << QString();
        QTest::newRow("escape changes nothing") << "escape" << "家庭账户" << false << QString();
        QTest::newRow("an empty name is refused") << "ok" << "" << false << "请输入账户组名称！";
    }
    // Fills a group with known texts, edits all nine fields through the dialog, leaves by the
    // row's button or key, and compares the stored row and the loaded item. Each field gets a
    // value of its own, so two fields swapped on loading or saving would show.
    void editingAGroup()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(bool, answer);
        QFETCH(QString, balloon);
        TOwnBook own;
        TGlobalObject &g = own.G();
        const int groupId = own.book.GroupID(QStringLiteral("家庭银行"));
        auto *group = static_cast<TAcctGroupItem *>(AcctGroupList(g)->FindItemID(groupId));
        group->SetCommentField(QStringLiteral("两张卡"));
        group->SetInstitutionField(QStringLiteral("中国银行"));
        group->SetAcctNoField(QStringLiteral("6216"));
        group->SetClientNoField(QStringLiteral("c1"));
        group->SetCardNoField(QStringLiteral("k1"));
        group->SetContactWayField(QStringLiteral("柜台"));
        group->SetContactPhoneField(QStringLiteral("95566"));
        group->SetFinanceCommentField(QStringLiteral("备注"));
        // The tenth text has no field in the dialog. It must not appear in an edit, and it must
        // come through a save unchanged.
        group->SetPassWordField(QStringLiteral("不显示"));
        // An old, fixed time, so that the time written on OK is sure to differ from it.
        group->SetUpdateTime(TDateTime::Encode(2014, 1, 1));
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("group"), [&] { group->Update(); });
        // Joins ten columns into one text for a single comparison. In SQL one NULL operand makes
        // the whole || result NULL, so the query relies on all ten having been set above.
        const QString stored = QStringLiteral("SELECT GroupName||'|'||Comment||'|'||Institution||'|'||AcctNo||'|'||ClientNo"
                                              "||'|'||CardNo||'|'||ContactWay||'|'||ContactPhone||'|'||FinanceComment"
                                              "||'|'||AcctPassWord FROM AcctGroup WHERE GroupID=:A");
        const QString before = NullToStr(g.SqlOneValue(stored, QVariantList{groupId}));
        const QString beforeTime =
            NullToStr(g.SqlOneValue(QStringLiteral("SELECT UpdateTime FROM AcctGroup WHERE GroupID=:A"), QVariantList{groupId}));

        QStringList shown;
        QString hint;
        bool open = false;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TModGroupForm &>(d);
            // The inputs are gathered as plain widgets and read through their text property, which
            // spares a case for each widget class. Their order must match the expected list
            // further down.
            for (QWidget *w : {static_cast<QWidget *>(dialog.edtname), static_cast<QWidget *>(dialog.edtdetail),
                               static_cast<QWidget *>(dialog.edtopenbank), static_cast<QWidget *>(dialog.edtacctno),
                               static_cast<QWidget *>(dialog.edtclientno), static_cast<QWidget *>(dialog.edtcardno),
                               static_cast<QWidget *>(dialog.edtcontactway), static_cast<QWidget *>(dialog.edtcontactphone),
                               static_cast<QWidget *>(dialog.edtfinancememo)})
                shown << w->property("text").toString();
            // None of the fields shows the password note.
            for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
                QVERIFY(edit->text() != QStringLiteral("不显示"));
            // Type clears the field before it types, so the row with an empty name leaves it blank
            // and OK meets the missing name.
            Type(dialog.edtname, name);
            Type(dialog.edtdetail, QStringLiteral("日常"));
            // Selecting everything first makes the typed characters replace 中国银行 instead of being
            // added to it.
            dialog.edtopenbank->setFocus();
            dialog.edtopenbank->selectAll();
            Keys(dialog.edtopenbank, QStringLiteral("工商银行"));
            Type(dialog.edtacctno, QStringLiteral("1"));
            Type(dialog.edtclientno, QStringLiteral("2"));
            Type(dialog.edtcardno, QStringLiteral("3"));
            Type(dialog.edtcontactway, QStringLiteral("4"));
            Type(dialog.edtcontactphone, QStringLiteral("5"));
            Type(dialog.edtfinancememo, QStringLiteral("6"));
            if (button == QLatin1String("ok"))
                dialog.OkButton()->click();
            else if (button == QLatin1String("cancel"))
                dialog.CancelButton()->click();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
            // Without a balloon the pointer is null and the hint becomes an empty string, which is
            // what the rows without an error expect.
            hint = dialog.ErrorBalloon() ? dialog.ErrorBalloon()->Settings().value(QStringLiteral("Text")) : QString();
            open = dialog.isVisible();
        }, true);
        QCOMPARE(ShowModGroupDlg(groupId), answer);
        QCOMPARE(shown, (QStringList{QStringLiteral("家庭银行"), QStringLiteral("两张卡"), QStringLiteral("中国银行"),
                                     QStringLiteral("6216"), QStringLiteral("c1"), QStringLiteral("k1"), QStringLiteral("柜台"),
                                     QStringLiteral("95566"), QStringLiteral("备注")}));
        QCOMPARE(hint, balloon);
        QCOMPARE(open, !balloon.isEmpty());
        const QString after = NullToStr(g.SqlOneValue(stored, QVariantList{groupId}));
        if (answer) {
            // Nine texts are the typed ones; only the last, the password note, is left from the
            // setup.
            QCOMPARE(after, QStringLiteral("家庭账户|日常|工商银行|1|2|3|4|5|6|不显示"));
            QCOMPARE(group->Name(), QStringLiteral("家庭账户"));
            QCOMPARE(group->ContactPhone(), QStringLiteral("5"));
            QVERIFY(NullToStr(g.SqlOneValue(QStringLiteral("SELECT UpdateTime FROM AcctGroup WHERE GroupID=:A"),
                                            QVariantList{groupId}))
                    != beforeTime);
        } else {
            QCOMPARE(after, before);
            QCOMPARE(group->Name(), QStringLiteral("家庭银行"));
            QCOMPARE(group->Comment(), QStringLiteral("两张卡"));
        }
    }

    // The trigger refuses the update after a new name was typed. The loaded group must then still
    // carry the stored name, or the lists would show a name the book does not have.
    void aFailedWriteKeepsTheGroupAsStored()
    {
        TOwnBook own;
        TGlobalObject &g = own.G();
        const int groupId = own.book.GroupID(QStringLiteral("家庭银行"));
        // Set only after the fixture book is built, so it hits nothing but the dialog's own write.
        g.ExecSql(QStringLiteral("CREATE TRIGGER t_fail BEFORE UPDATE ON AcctGroup BEGIN SELECT RAISE(ABORT,'no'); END"));
        bool raised = false;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TModGroupForm &>(d);
            Type(dialog.edtname, QStringLiteral("新名字"));
            try {
                dialog.OkButton()->click();
            } catch (const EVtError &) {
                raised = true;
            }
        }, true);
        // The failed write leaves no accepted dialog for the runner to report, so the answer is
        // false.
        QVERIFY(!ShowModGroupDlg(groupId));
        QVERIFY(raised);
        QCOMPARE(AcctGroupList(g)->FindItemID(groupId)->Name(), QStringLiteral("家庭银行"));
        g.ExecSql(QStringLiteral("DROP TRIGGER t_fail"));
    }

    // An unknown ID opens the dialog with an empty name. A name is typed before OK so that the
    // refusal of empty names cannot be what keeps the dialog open.
    void aGroupNoLongerListedChangesNothing()
    {
        TOwnBook own;
        bool open = false;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TModGroupForm &>(d);
            QVERIFY(dialog.edtname->text().isEmpty());
            Type(dialog.edtname, QStringLiteral("无"));
            dialog.OkButton()->click();
            open = dialog.isVisible();
        }, true);
        QVERIFY(!ShowModGroupDlg(999999));
        QVERIFY(open);
    }
};
VT_TEST_CLASS(TestAcctGroupDialogs)

#include "tst_acctdelete.moc"
