// The add-account dialog and its wizards on a fresh template book: opening
// balances, the checks of the shared pages, continuing and cancelling, the
// owner contact, type switching, the group wizard and failures at the finish.
#include "AcctWizCashFrm.h"
#include "AcctWizGroupFrm.h"
#include "VtAccount.h"
#include "VtBusinessDlg.h"
#include "VtDateEdit.h"
#include "VtError.h"
#include "VtManageTestKit.h"
#include "VtOjectCombo.h"
#include "VtTest.h"
#include "VtTestBook.h"
#include "VtTranObjectContact.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>

using namespace vtmanagetest;

namespace {

// A cash wizard whose new account names no currency of its own, so the
// ledger refuses the opening balance posted on it.
class TRefusedBalanceCashForm : public TAcctWizCashForm
{
public:
    using TAcctWizCashForm::TAcctWizCashForm;

protected:
    // Only this hook is replaced. The constructors are inherited, so the form registry can create
    // this class in place of TAcctWizCashForm, and the rest of the wizard runs as usual up to the
    // finish.
    void SetKindFields(TAcctBasicItem *AAccount) override { AAccount->SetCurrID(1); }
};

} // namespace

// Each test works in the same order. A TVtTestBook-style fresh book is made, a TDialogScript gets
// a lambda that will drive the dialog, and then ShowAddAccountWizard opens it for type 10. The
// script has to exist before that call, because the dialog is worked through while the call is
// still running. What the lambda sees goes into captured locals, which are compared after the call
// returns.
class TestCashWizard : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test. The dialog finds its wizards by class name, so
    // the classes have to be registered before a test opens it.
    void initTestCase() { RegisterAll(); }
    // Qt Test runs this after each test and each data row, also after a failed one, so a hint
    // balloon opened by a refused field does not carry over into the next run.
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    // balance typed first, whether a pay account is picked, the balance typed
    // after going back from the pay page -> what is posted
    void openingBalance_data()
    {
        // The amounts are text: balance and changedTo are typed into the field as they stand,
        // while newBalance and payBalance go through Money::Parse before they are compared. An
        // empty changedTo means the user does not go back.
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("pay");
        QTest::addColumn<QString>("changedTo");
        QTest::addColumn<int>("tranType");   // 0 none
        QTest::addColumn<QString>("newBalance");
        QTest::addColumn<QString>("payBalance");
        QTest::newRow("500 without pay account: an adjustment") << "500" << false << "" << int(ttAdjust) << "500" << "0";
        // The 500 on the new account is taken from the pay account, which starts at 0 and so ends
        // at -500. In the row above no account pays, so the same 500 is an adjustment and the
        // other account stays at 0.
        QTest::newRow("500 from a pay account: a transfer") << "500" << true << "" << int(ttTransfer) << "500" << "-500";
        QTest::newRow("0: no pay step, nothing posted") << "0" << false << "" << 0 << "0" << "0";
        // Here the pay account is picked first. Going back and typing 0 then makes Next jump
        // straight to the summary, and the earlier pick must leave no record and no change on
        // either account.
        QTest::newRow("back and 500 changed to 0 ignores the pay account") << "500" << true << "0" << 0 << "0" << "0";
        QTest::newRow("a negative balance posts as it is") << "-80" << false << "" << int(ttAdjust) << "-80" << "0";
    }
    void openingBalance()
    {
        QFETCH(QString, balance);
        QFETCH(bool, pay);
        QFETCH(QString, changedTo);
        QFETCH(int, tranType);
        QFETCH(QString, newBalance);
        QFETCH(QString, payBalance);
        VtTestBook book;
        // Made before the dialog opens so that the pay page can offer it. The same item is read
        // again after the finish, which shows that a transfer reaches the account object already
        // in the list.
        TAcctBasicItem *payAcct = AddCash(book.Global(), QStringLiteral("钱包"));
        const TDateTime day = TDateTime::Encode(2024, 3, 5);
        QStringList steps;
        // A failing QCOMPARE or QVERIFY in here returns from the lambda only. The failure is
        // recorded and the rest of the script is skipped, but the test function itself goes on to
        // its own checks after the dialog.
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w); // type page
            Type(w->edtname, QStringLiteral("零用钱"));
            Next(w);
            w->detopen->SetDate(day);
            Type(w->cetopenbalance, balance);
            Next(w);
            // Notes the page reached straight after the balance, which is where the paths part:
            // the pay page for 500 or -80, the summary for 0.
            steps << Page(w);
            if (Page(w) == QLatin1String("tstpayacct")) {
                if (pay)
                    QVERIFY(PickAccount(w->vclcashacct, payAcct->ID()));
                // Going back happens after the pick above, so the wizard holds a pay account when
                // the balance changes. Done the other way round, the row would not test that the
                // pick is ignored.
                if (!changedTo.isEmpty()) {
                    Back(w);
                    Type(w->cetopenbalance, changedTo);
                    Next(w);
                    steps << Page(w);
                } else {
                    Next(w);
                }
            }
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            Next(w); // 完成
        });
        QStringList added;
        ShowAddAccountWizard(added, 10);
        // The finished wizard hands back the new account's ID as text, which is why it goes
        // through toInt before the list is searched.
        QCOMPARE(added.size(), 1);
        TAccount *list = AcctList(*book.Global());
        TAcctBasicItem *acct = list->FindItemID(added.first().toInt());
        QVERIFY(acct);
        QCOMPARE(acct->Name(), QStringLiteral("零用钱"));
        QCOMPARE(acct->AcctType(), 10);
        QCOMPARE(acct->Balance(), Money::Parse(newBalance).value());
        QCOMPARE(payAcct->Balance(), Money::Parse(payBalance).value());
        const int records = Count(book.Global(), QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE AcctIDA=:A"),
                                  {acct->ID()});
        // A transfer is one record with the new account in AcctIDA and the pay account in AcctIDB,
        // not one record for each side. Both kinds of posting therefore count 1 here, and a zero
        // balance counts 0.
        QCOMPARE(records, tranType ? 1 : 0);
        if (tranType) {
            TVtQueryPtr q = book->OpenSql(QStringLiteral("SELECT TranType,TranDate,AcctIDB FROM TranRecord WHERE AcctIDA=:A"),
                                          QVariantList{acct->ID()});
            QCOMPARE(q->FieldByName(QStringLiteral("TranType")).AsInteger(), tranType);
            QCOMPARE(q->FieldByName(QStringLiteral("TranDate")).AsDateTime(), day);
            // An adjustment has no second account, so AcctIDB reads as 0. Only the transfer row
            // expects the pay account's ID.
            QCOMPARE(q->FieldByName(QStringLiteral("AcctIDB")).AsInteger(), pay && changedTo.isEmpty() ? payAcct->ID() : 0);
        }
        // Only the plain 0 row is checked for its path: a single entry, the summary, proves that
        // the pay page was never shown.
        if (balance == QLatin1String("0"))
            QCOMPARE(steps, QStringList{QStringLiteral("tstfinish")});
    }

    // The bar shows step k of the steps after the type page: full on the
    // last step only, however many steps the balance leaves.
    void theProgressBarFillsOnTheLastStep_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<int>("back"); // back from the summary
        // Four steps follow the type page: base information, opening balance, pay account and
        // summary, so each is worth 25. Going back from the summary lands on step 3 of 4, which is
        // 75.
        QTest::newRow("with a pay step") << "500" << QList<int>{25, 50, 75, 100} << 75;
        // The first two readings still count four steps, giving 25 and 50. Once 0 has been entered
        // the pay step drops out and the summary is step 3 of 3. Going back then shows 2 of 3, cut
        // down from 66.67 to 66.
        QTest::newRow("without") << "0" << QList<int>{25, 50, 100} << 66; // step 2 of 3
    }
    void theProgressBarFillsOnTheLastStep()
    {
        QFETCH(QString, balance);
        QFETCH(QList<int>, percents);
        QFETCH(int, back);
        VtTestBook book;
        QList<int> shown;
        // A value the bar cannot show, so a script that stops before going back fails the
        // comparison instead of passing by chance.
        int backShown = -1;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            shown << w->progresstop->value();
            Next(w);
            shown << w->progresstop->value();
            Type(w->cetopenbalance, balance);
            Next(w);
            shown << w->progresstop->value();
            // Only the row with 500 stops at the pay page and needs another Next. With 0 the
            // wizard is already at the summary, where one more Next would finish it and make the
            // account.
            if (Page(w) != QLatin1String("tstfinish")) {
                Next(w);
                shown << w->progresstop->value();
            }
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            Back(w);
            backShown = w->progresstop->value();
        });
        QStringList added;
        ShowAddAccountWizard(added, 10);
        QCOMPARE(shown, percents);
        QCOMPARE(backShown, back);
    }

    // The whole text of the summary is compared as a list, so the order of the lines and the
    // absence of further lines are checked along with the wording. The currency line appears
    // although the script never picks one, so the wizard proposes it.
    void summaryLines()
    {
        VtTestBook book;
        QStringList lines;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            Type(w->edtname, QStringLiteral("零用钱"));
            Type(w->edtdetail, QStringLiteral("日常开销"));
            Next(w);
            w->detopen->SetDate(TDateTime::Encode(2024, 3, 5));
            Type(w->cetopenbalance, QStringLiteral("0"));
            Next(w);
            lines = w->memofinish->toPlainText().split(QLatin1Char('\n'));
        });
        QStringList added;
        ShowAddAccountWizard(added, 10);
        // no owner was picked: no line for it; a zero balance still shows
        QCOMPARE(lines, (QStringList{QStringLiteral("账户名称：零用钱"), QStringLiteral("币种：人民币"),
                                     QStringLiteral("说明：日常开销"), QStringLiteral("初始日期：2024-03-05"),
                                     QStringLiteral("初始余额：0.00")}));
    }

    void baseInformationChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("clearCurrency");
        QTest::addColumn<QStringList>("errors");
        // The blanks around the name must not make it count as a different one: with them removed
        // it equals the account that the test adds before opening the dialog.
        QTest::newRow("name in use but for blanks") << "  现金账户  " << false
                                                    << QStringList{QStringLiteral("这个账户名称已经被使用了，请换一个名称！")};
        // Both faults are reported by one press of Next, in the order of the fields, rather than
        // the second only after the first is mended.
        QTest::newRow("no name and no currency") << "" << true
                                                 << QStringList{QStringLiteral("账户名称必填！"), QStringLiteral("币种必填！")};
        QTest::newRow("another name is free") << "现金账户二" << false << QStringList{};
    }
    void baseInformationChecks()
    {
        QFETCH(QString, name);
        QFETCH(bool, clearCurrency);
        QFETCH(QStringList, errors);
        VtTestBook book;
        AddCash(book.Global(), QStringLiteral("现金账户"));
        QStringList shown;
        QString page;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            Type(w->edtname, name);
            // The currency is filled in beforehand, so it has to be cleared on purpose to reach
            // the check for a missing one.
            if (clearCurrency)
                w->bcbcurrency->ClearValue();
            Next(w);
            shown = w->ShownErrors();
            page = Page(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 10);
        QCOMPARE(shown, errors);
        // Any error keeps the user on the base information page; without errors the wizard goes on
        // to the opening balance. The script stops there in both cases, so no account is made and
        // the list stays empty.
        QCOMPARE(page, errors.isEmpty() ? QStringLiteral("tstopenbalance") : QStringLiteral("tstbaseinfo"));
        QVERIFY(added.isEmpty());
    }

    // The first round ticks the box for another account, so its finish saves and returns to the
    // type page. The second round leaves it unticked, so its finish saves and closes the dialog.
    // The one list then holds both IDs.
    void continueReturnsEveryID()
    {
        VtTestBook book;
        QStringList names;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            for (int i = 0; i < 2; ++i) {
                Next(w);
                // Read before anything is typed. The first proposal is 现金1; the second is 现金2,
                // because the first account has been stored in the meantime and its name is taken.
                names << w->edtname->text(); // the proposed name
                Next(w);
                Next(w);
                w->chxnew->setChecked(i == 0);
                Next(w);
                if (i == 0) {
                    QCOMPARE(Page(w), QStringLiteral("tstaccttype"));
                    // The tick is cleared for the new round. If it stayed, a user who asked for
                    // one more account would be sent round again after that one too.
                    QVERIFY(!w->chxnew->isChecked());
                    QVERIFY(dialog.isVisible());
                }
            }
            QVERIFY(!dialog.isVisible()); // the second finish closed it
        });
        QStringList added;
        ShowAddAccountWizard(added, 10);
        QCOMPARE(added.size(), 2);
        // IDs come back in the order in which the accounts were made, so the older and smaller one
        // is first.
        QVERIFY(added[0].toInt() < added[1].toInt());
        QCOMPARE(names, (QStringList{QStringLiteral("现金1"), QStringLiteral("现金2")}));
        QCOMPARE(AcctList(*book.Global())->FindItemID(added[1].toInt())->Name(), QStringLiteral("现金2"));
    }

    // The first account is finished with the box ticked, then a second is filled in and cancelled.
    // Cancelling gives up only the one in progress: the first stays in the book and its ID is
    // still returned.
    void cancelKeepsWhatWasMade()
    {
        VtTestBook book;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            Next(w);
            Next(w);
            w->chxnew->setChecked(true);
            Next(w);
            Next(w);
            Type(w->edtname, QStringLiteral("零钱"));
            Keys(w->bcccontact, QStringLiteral("小明"));
            Next(w);
            w->btncancel->click();
            QVERIFY(!dialog.isVisible());
        });
        QStringList added;
        // An entry left over from the caller must be gone afterwards. The size of 1 checked below
        // holds only if the list is emptied before the new ID goes in.
        added << QStringLiteral("stale");
        ShowAddAccountWizard(added, 10);
        QCOMPARE(added.size(), 1);
        QVERIFY(AcctList(*book.Global())->FindItemID(added[0].toInt()));
        // The owner typed on the cancelled account became a household member.
        const int contacts = Count(book.Global(),
                                   QStringLiteral("SELECT COUNT(*) FROM Contact WHERE ContactName=:N AND ContactType=:T"),
                                   {QStringLiteral("小明"), QStringLiteral("家庭成员")});
        QCOMPARE(contacts, 1);
    }

    // The wizard refuses the name and stays on the page, yet the owner typed beside it is already
    // in the Contact table. Storing the owner therefore does not depend on the other fields of the
    // page passing their checks.
    void ownerIsAddedEvenWhenTheNameIsRefused()
    {
        VtTestBook book;
        AddCash(book.Global(), QStringLiteral("钱包"));
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            Type(w->edtname, QStringLiteral("钱包"));
            Keys(w->bcccontact, QStringLiteral("小红"));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstbaseinfo"));
        });
        QStringList added;
        ShowAddAccountWizard(added, 10);
        QCOMPARE(Count(book.Global(), QStringLiteral("SELECT COUNT(*) FROM Contact WHERE ContactName=:N"),
                       {QStringLiteral("小红")}),
                 1);
    }

    // A database error while saving and an opening balance the ledger
    // refuses: nothing stays in the book or the list, the wizard stays.
    void failedFinishStoresNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("database error") << "database";
        QTest::newRow("refused opening transaction") << "refused";
    }
    void failedFinishStoresNothing()
    {
        QFETCH(QString, failure);
        VtTestBook book;
        // Registering under the real wizard's name makes the dialog create the test form instead.
        // The name is shared by the whole program, so it has to be put back before other tests
        // open a cash wizard.
        if (failure == QLatin1String("refused"))
            VtFormClasses().RegisterClass<TRefusedBalanceCashForm>(QStringLiteral("TAcctWizCashForm"));
        // The trigger aborts each insert into AcctBasic, so the save fails inside the database and
        // its message text can be looked for in the error that comes out.
        if (failure == QLatin1String("database"))
            book->ExecSql(QStringLiteral("CREATE TRIGGER NoAccounts BEFORE INSERT ON AcctBasic "
                                         "BEGIN SELECT RAISE(ABORT,'the book refuses accounts'); END"));
        // Counted before the dialog opens, so the later comparison shows whether a failed finish
        // left a half-made account behind in the list in memory, apart from what the tables say.
        const int before = AcctList(*book.Global())->Count();
        QString error;
        QStringList shown;
        QString page;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            CashToSummary(w, QStringLiteral("零用钱"), QStringLiteral("500"));
            // GoNext is called directly so that an exception lands in this catch. Qt does not
            // support exceptions that pass through its event handling, so it must not leave the
            // script.
            try {
                w->VtWizard->GoNext(); // 完成
            } catch (const EVtError &e) {
                error = e.Message();
            }
            shown = w->ShownErrors();
            page = Page(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 10);
        // Registers the program's own classes again. This stands ahead of the first check on
        // purpose: a failing check returns from the function at once, and the test form would then
        // remain registered for later tests.
        RegisterManageClasses();
        QVERIFY(added.isEmpty());
        QCOMPARE(AcctList(*book.Global())->Count(), before);
        QCOMPARE(Count(book.Global(), QStringLiteral("SELECT COUNT(*) FROM AcctBasic WHERE AcctName=:N"),
                       {QStringLiteral("零用钱")}),
                 0);
        // Counts the whole table, not just one account's records, so an opening transaction stored
        // without its account would show up too.
        QCOMPARE(Count(book.Global(), QStringLiteral("SELECT COUNT(*) FROM TranRecord")), 0);
        QCOMPARE(page, QStringLiteral("tstfinish"));
        // The two failures reach the user by different ways. The database error is thrown out of
        // GoNext with the trigger's text in it. The refused transaction throws nothing and appears
        // as an error on the summary page.
        if (failure == QLatin1String("database")) {
            QVERIFY2(error.contains(QStringLiteral("the book refuses accounts")), qPrintable(error));
        } else {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(shown, QStringList{QStringLiteral("币种与账户币种不匹配")});
        }
    }
};
VT_TEST_CLASS(TestCashWizard)

class TestAccountDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    // Follows one dialog from the cash wizard to the 活期 wizard and back, then tries a type that
    // has no wizard. The first wizard's pointer is kept throughout, so later comparisons can tell
    // the same wizard from a new one of the same kind.
    void switchingTypes()
    {
        VtTestBook book;
        // A book naming a wizard class the program does not have.
        book->ExecSql(QStringLiteral("UPDATE TypeAcct SET CreateClass='TAcctWizMissingForm' WHERE TypeID=50"));
        TDialogScript script([&](QDialog &dialog) {
            // The cast holds because ShowAddAccountWizard opens this dialog class. It is needed to
            // reach FormDsp, which tells how many wizards the dialog has created.
            auto &dlg = static_cast<TAccountDlgForm &>(dialog);
            TAcctWizBaseForm *cash = Wizard(dialog);
            QCOMPARE(dlg.windowTitle(), QStringLiteral("增加现金账户"));
            QCOMPARE(Page(cash), QStringLiteral("tstaccttype")); // opened directly: no skip
            QVERIFY(cash->TypeRadio(10)->isChecked());
            Next(cash);
            QCOMPARE(cash->lbltophint->text(), QStringLiteral("第1步：基本信息"));
            QCOMPARE(cash->progresstop->value(), 25); // step 1 of 4
            Type(cash->edtname, QStringLiteral("我的零钱"));
            Back(cash);
            QCOMPARE(cash->lbltophint->text(), QStringLiteral("选择账户类型"));
            QCOMPARE(cash->progresstop->value(), 0);

            // Choose 活期 with the arrow keys and press Next. The header
            // tells what the chosen type is for; pointing at another type
            // leaves it.
            cash->TypeRadio(10)->setFocus();
            // In a group of radio buttons an arrow key moves the focus and checks the button it
            // lands on, so one key press changes the type from 10 to 11.
            QTest::keyClick(cash->TypeRadio(10), Qt::Key_Right);
            QVERIFY(cash->TypeRadio(11)->isChecked());
            const QString chosen = cash->TypeRadio(11)->property("Hint").toString();
            QVERIFY(!chosen.isEmpty());
            QCOMPARE(cash->lbltophint->text(), chosen);
            // The enter event is made by hand and sent straight to the button, so the test does
            // not depend on where the real mouse pointer is.
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(cash->TypeRadio(10), &enter);
            QCOMPARE(cash->lbltophint->text(), chosen);
            QCOMPARE(cash->TypeRadio(10)->toolTip(), cash->TypeRadio(10)->property("Hint").toString());
            Next(cash);
            QCOMPARE(Page(cash), QStringLiteral("tstaccttype")); // the cash wizard stays
            // The wizard has to be asked for again, since the dialog now shows another form. The
            // cash wizard still exists and has stayed on its type page, as the line before checks.
            TAcctWizBaseForm *current = Wizard(dialog);
            QVERIFY(current != cash);
            QCOMPARE(dlg.windowTitle(), QStringLiteral("活期"));
            QCOMPARE(Page(current), QStringLiteral("tstbaseinfo"));
            QCOMPARE(current->lbltophint->text(), QStringLiteral("第1步：基本信息"));
            QCOMPARE(current->edtname->text(), QStringLiteral("活期1"));

            // Back to 现金: the same wizard with its entries, moved on by itself.
            Back(current);
            current->TypeRadio(10)->setChecked(true);
            Next(current);
            // Comparing the pointers proves that the first wizard was shown again and not built
            // anew. That is why the name typed before the switch is still there.
            QCOMPARE(Wizard(dialog), cash);
            QCOMPARE(dlg.windowTitle(), QStringLiteral("增加现金账户"));
            QCOMPARE(Page(cash), QStringLiteral("tstbaseinfo"));
            QCOMPARE(cash->edtname->text(), QStringLiteral("我的零钱"));
            QCOMPARE(dlg.FormDsp->FormCount(), 2);

            // A type without a wizard yet cannot be picked; reached anyway, the
            // user reads that it is not there yet and nothing switches.
            Back(cash);
            QVERIFY(!cash->TypeRadio(50)->isEnabled());
            QCOMPARE(cash->TypeRadio(50)->toolTip(), QStringLiteral("此功能尚未完成"));
            QVERIFY(cash->TypeRadio(11)->isEnabled());
            // setChecked works on a disabled button too, which a click would not. This is how the
            // test gets to a choice that the user is kept from making.
            cash->TypeRadio(50)->setChecked(true);
            {
                // The recorder has to exist before GoNext, which reports the missing wizard in a
                // message. Its own block ends it before the remaining checks.
                vttest::TRecordingMessages messages;
                cash->VtWizard->GoNext();
                QCOMPARE(messages.messages, QStringList{QStringLiteral("此功能尚未完成")});
            }
            QCOMPARE(Wizard(dialog), cash);
            // Still the cash and 活期 wizards only: the failed switch has not left a third form in
            // the dialog.
            QCOMPARE(dlg.FormDsp->FormCount(), 2);
        });
        QStringList added;
        ShowAddAccountWizard(added, 10);
    }

    // Goes through a whole account with keys, from the type page to the finish, and then leaves a
    // second dialog with Escape. Enter is sent to a radio button, a name field, a date field and a
    // check box, and has to move the wizard on from each of them.
    void keyboardAlone()
    {
        VtTestBook book;
        bool closed = false;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            w->TypeRadio(10)->setFocus();
            // To 活期 and back with the arrows, then Enter.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            // The focused widget is looked up again because the first arrow moved the focus to the
            // other radio button. Sending the key to the old button would not follow what a user
            // does.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            QVERIFY(w->TypeRadio(10)->isChecked());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(Page(w), QStringLiteral("tstbaseinfo"));
            w->edtname->setFocus();
            Type(w->edtname, QStringLiteral("零用钱"));
            // Tab and Shift+Tab are checked as a pair: forward from the name to the currency, then
            // back to the name, without leaving the page.
            QTest::keyClick(w->edtname, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w->bcbcurrency);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), w->edtname);
            QTest::keyClick(w->edtname, Qt::Key_Return);
            QCOMPARE(Page(w), QStringLiteral("tstopenbalance"));
            w->cetopenbalance->setFocus();
            Type(w->cetopenbalance, QStringLiteral("0"));
            QTest::keyClick(w->detopen, Qt::Key_Return);
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            w->chxnew->setFocus();
            QTest::keyClick(w->chxnew, Qt::Key_Return); // 完成
            closed = !dialog.isVisible();
        });
        QStringList added;
        ShowAddAccountWizard(added, 10);
        QVERIFY(closed);
        QCOMPARE(added.size(), 1);
        QCOMPARE(AcctList(*book.Global())->FindItemID(added[0].toInt())->Name(), QStringLiteral("零用钱"));

        // Escape cancels.
        TDialogScript escape([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            w->btnnext->click();
            QTest::keyClick(w->edtname, Qt::Key_Escape);
            closed = !dialog.isVisible();
        });
        // The list still holds the ID from the first dialog. It has to come back empty, as the
        // cancelled dialog made nothing.
        ShowAddAccountWizard(added, 10);
        QVERIFY(closed);
        QVERIFY(added.isEmpty());
    }

    // Another type chosen on the type page: that type's wizard moves on by
    // itself, and the name typed next is its account's name.
    void switchedTypeTakesTheTypedName()
    {
        VtTestBook book;
        QStringList added;
        QString focusedName;
        TDialogScript script([&](QDialog &dialog) {
            // Keys go to whatever has the focus, without setting it first, so the test also fails
            // if the dialog opens with the focus somewhere other than the chosen type.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); // 活期
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Lets waiting events run before the current wizard and the focus are read, so both
            // are taken after the switch has settled.
            QCoreApplication::processEvents();
            TAcctWizBaseForm *w = Wizard(dialog);
            QCOMPARE(Page(w), QStringLiteral("tstbaseinfo"));
            // There may be no focused widget, so the name falls back to an empty string. The
            // comparison after the dialog then reports it.
            focusedName = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            Keys(QApplication::focusWidget(), QStringLiteral("工资卡"));
            w->btncancel->click();
            if (dialog.isVisible())
                dialog.reject();
            // Holds the text of the name field, not an ID; the IDs go into the separate list
            // below. It is read in the script, while the wizard still exists.
            added << w->edtname->text();
        });
        QStringList ids;
        ShowAddAccountWizard(ids, 10);
        QCOMPARE(focusedName, QStringLiteral("edtname"));
        QCOMPARE(added, QStringList{QStringLiteral("工资卡")});
    }

    // Enter moves on without leaving the field: a date typed half (the year
    // over a selected date gives "2000--") is refused on its step, never
    // read as today; mended, the wizard goes on.
    void halfTypedDateIsRefusedOnEnter()
    {
        VtTestBook book;
        QString page, error;
        QStringList added;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Keys(QApplication::focusWidget(), QStringLiteral("零用钱"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), w->detopen);
            // Selecting the text makes the typed digits replace the date instead of being added to
            // it.
            w->detopen->selectAll();
            Keys(w->detopen, QStringLiteral("2000"));
            QTest::keyClick(w->detopen, Qt::Key_Return);
            page = Page(w);
            // The message is taken only if the date field itself carries the error mark. An error
            // on another field would leave this empty and fail the comparison.
            error = VtHasErrorMark(w->detopen) ? w->ShownErrors().value(0) : QString();
            QCOMPARE(QApplication::focusWidget(), w->detopen);
            w->detopen->selectAll();
            // Eight digits make a full date, 2000-03-01, so the same Enter that was refused before
            // now leads to the summary.
            Keys(w->detopen, QStringLiteral("20000301"));
            QTest::keyClick(w->detopen, Qt::Key_Return);
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // 完成
        });
        ShowAddAccountWizard(added, 10);
        QCOMPARE(page, QStringLiteral("tstopenbalance"));
        QCOMPARE(error, QStringLiteral("日期无效"));
        QCOMPARE(added.size(), 1);
    }

    // Without a click: the wizard opens on the chosen type, and each step
    // starts at its first field, so a typed name is the account's name.
    void eachStepStartsAtItsFirstField()
    {
        VtTestBook book;
        QList<QWidget *> focused;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            focused << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            focused << QApplication::focusWidget();
            Keys(QApplication::focusWidget(), QStringLiteral("零用钱"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            focused << QApplication::focusWidget();
            // The balance is left as proposed, which skips the pay page. This Enter therefore
            // reaches the summary and the next one finishes.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // 完成
            // The widgets are compared by pointer inside the script, while the wizard that owns
            // them still exists.
            QCOMPARE(focused, (QList<QWidget *>{w->TypeRadio(10), w->edtname, w->detopen}));
        });
        QStringList added;
        ShowAddAccountWizard(added, 10);
        QCOMPARE(added.size(), 1);
        QCOMPARE(AcctList(*book.Global())->FindItemID(added[0].toInt())->Name(), QStringLiteral("零用钱"));
    }

    // Opening with type 11 gives the 活期 wizard at once. It has a bank page between the base
    // information and the opening balance, and the test follows its fields both into the summary
    // and into the stored account.
    void currentAccountBankFields()
    {
        VtTestBook book;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("活期"));
            Next(w);
            Type(w->edtname, QStringLiteral("工资卡"));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstbank"));
            Keys(w->bbcopenbank, QStringLiteral("中国银行"));
            Type(w->edtacctno, QStringLiteral("6222"));
            Type(w->edtfinancememo, QStringLiteral("发工资"));
            Next(w);
            Type(w->cetopenbalance, QStringLiteral("0"));
            Next(w);
            const QStringList lines = w->memofinish->toPlainText().split(QLatin1Char('\n'));
            // The first three lines are the name, the currency and the opening date. No
            // description was typed, so it has no line, and the balance comes at index 3, followed
            // by the bank fields.
            QCOMPARE(lines.mid(3), (QStringList{QStringLiteral("初始余额：0.00"), QStringLiteral("开户银行：中国银行"),
                                                QStringLiteral("银行账号：6222"), QStringLiteral("备注：发工资")}));
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 11);
        QCOMPARE(added.size(), 1);
        TAcctBasicItem *acct = AcctList(*book.Global())->FindItemID(added[0].toInt());
        QCOMPARE(acct->AcctType(), 11);
        QCOMPARE(acct->Institution(), QStringLiteral("中国银行"));
        QCOMPARE(acct->AcctNo(), QStringLiteral("6222"));
        QCOMPARE(acct->FinanceComment(), QStringLiteral("发工资"));
    }

    void currentAccountMessages()
    {
        VtTestBook book;
        QStringList shown;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            // The wizard proposes a name, so it has to be emptied by hand before the check for a
            // missing name can answer.
            Type(w->edtname, QString());
            w->bcbcurrency->ClearValue();
            Next(w);
            shown = w->ShownErrors();
        });
        QStringList added;
        ShowAddAccountWizard(added, 11);
        // The same two faults as in the cash wizard, but in this wizard's own wording. The texts
        // belong to the kind of wizard, so changing one set must not change the other.
        QCOMPARE(shown, (QStringList{QStringLiteral("请输入账户名称："), QStringLiteral("请选择账户币种：")}));
    }

    void storedValueAccount()
    {
        VtTestBook book;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("增加储值类账户"));
            Next(w);
            Next(w);
            Type(w->cetopenbalance, QStringLiteral("200"));
            Next(w);
            // A balance other than 0 takes one Next more than a zero balance does, as in
            // openingBalance. Nothing is picked to pay for it, and the 200 still arrives on the
            // account.
            Next(w);
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 15);
        QCOMPARE(added.size(), 1);
        TAcctBasicItem *acct = AcctList(*book.Global())->FindItemID(added[0].toInt());
        QCOMPARE(acct->AcctType(), 15);
        // Nothing was typed as a name, so the account is stored under the one the wizard proposed.
        QCOMPARE(acct->Name(), QStringLiteral("储值1"));
        QCOMPARE(acct->Balance(), Money::FromUnits(200));
    }

    // If the type asked for has no wizard, the call only gives a message. The caller's list is
    // then left as it was, unlike a dialog that opens and is cancelled, which empties it first.
    void unknownTypeLeavesTheListAlone()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("UPDATE TypeAcct SET CreateClass='TAcctWizMissingForm' WHERE TypeID=50"));
        QStringList added{QStringLiteral("kept")};
        vttest::TRecordingMessages messages;
        int shown = 0;
        // The script only counts. A dialog that opened in spite of the missing class would raise
        // the counter above 0.
        TDialogScript script([&](QDialog &) { ++shown; });
        ShowAddAccountWizard(added, 50);
        QCOMPARE(shown, 0);
        QCOMPARE(messages.messages, QStringList{QStringLiteral("此功能尚未完成")});
        QCOMPARE(added, QStringList{QStringLiteral("kept")});
    }

    // Type 1 makes an account group, yet its ID comes back in the same list as account IDs. A
    // caller has to look it up among the groups: the account list has no item under it.
    void groupInsideTheDialogIsReturned()
    {
        VtTestBook book;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("账户组"));
            Next(w);
            Type(w->edtname, QStringLiteral("家庭银行"));
            Next(w);
            Next(w);
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 1);
        QCOMPARE(added.size(), 1);
        QVERIFY(!AcctList(*book.Global())->FindItemID(added[0].toInt()));
        QVERIFY(AcctGroupList(*book.Global())->FindItemID(added[0].toInt()));
    }

    void pickerNewButtonsUseTheWizards()
    {
        VtTestBook book;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            Type(w->edtname, QStringLiteral("新组"));
            Next(w);
            Next(w);
            Next(w);
        });
        TVtAcctGroupCombo combo;
        combo.DropDown();
        QVERIFY(combo.NewButton()->isEnabled());
        // The click runs the whole wizard before it returns, so the combo can be checked right
        // after. It shows the new group's name and holds its ID.
        combo.NewButton()->click();
        QCOMPARE(combo.text(), QStringLiteral("新组"));
        QVERIFY(combo.IntValue() > 0);

        // The account picker opens the add-account dialog on the cash wizard
        // and takes the account made.
        TDialogScript cash([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            Type(w->edtname, QStringLiteral("新钱包"));
            Next(w);
            Next(w);
            Next(w);
        });
        TVtAcctCombo accounts;
        accounts.DropDown();
        QVERIFY(accounts.NewButton()->isEnabled());
        accounts.NewButton()->click();
        QCOMPARE(accounts.text(), QStringLiteral("新钱包"));
        QCOMPARE(AcctList(*book.Global())->FindItemID(accounts.IntValue())->Name(), QStringLiteral("新钱包"));
    }
};
VT_TEST_CLASS(TestAccountDialog)

class TestGroupWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    void nameChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        // A name made of blanks counts as no name at all, so it gets the message for a missing
        // name and not the one for a name in use.
        QTest::newRow("empty") << "  " << QStringLiteral("请输入账户组名称！");
        QTest::newRow("in use but for blanks") << " 家庭银行 " << QStringLiteral("这个名称已经被使用了，请换一个名称！");
    }
    void nameChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        VtTestBook book;
        TAcctGroupItem *group = AcctGroupList(*book.Global())->Add<TAcctGroupItem>();
        group->SetName(QStringLiteral("家庭银行"));
        // The group is stored in a transaction before the dialog opens, so the wizard finds its
        // name already taken.
        VtInTrans(*book.Global(), QStringLiteral("test"), QStringLiteral("group"), [&] { group->Add(); });
        QStringList shown;
        // Starts as a marker that is not null and must never be followed. Only the null that the
        // cancelled wizard returns can make the last check pass.
        TAcctGroupItem *made = reinterpret_cast<TAcctGroupItem *>(1);
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            QCOMPARE(Page(w), QStringLiteral("tstaccttype"));
            QVERIFY(w->TypeRadio(1)->isChecked());
            QVERIFY(!w->chxnew->isVisibleTo(w));
            Next(w);
            Type(w->edtname, name);
            Next(w);
            shown = w->ShownErrors();
            QCOMPARE(Page(w), QStringLiteral("tstbaseinfo"));
            w->btncancel->click();
        });
        made = ShowAddAccountGroupWizard();
        QCOMPARE(shown, QStringList{error});
        QVERIFY(!made);
    }

    // Follows a group from its fields to the summary, the returned item and the stored row. Unlike
    // ShowAddAccountWizard, this call hands back the item itself, or null when the user cancels.
    void finishMakesTheGroup()
    {
        VtTestBook book;
        QStringList lines;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            Type(w->edtname, QStringLiteral("招行一卡通"));
            Type(w->edtdetail, QStringLiteral("工资和储蓄"));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstbank"));
            // The group shares the bank page with accounts, but the field for picking an account
            // group is hidden here, while the card number remains.
            QVERIFY(!w->bcbacctgroup->isVisibleTo(w));
            Type(w->edtcardno, QStringLiteral("6225"));
            Next(w);
            lines = w->memofinish->toPlainText().split(QLatin1Char('\n'));
            Next(w);
        });
        TAcctGroupItem *group = ShowAddAccountGroupWizard();
        QVERIFY(group);
        QVERIFY(group->ID() > 0);
        QCOMPARE(group->Name(), QStringLiteral("招行一卡通"));
        QCOMPARE(group->Comment(), QStringLiteral("工资和储蓄"));
        QCOMPARE(group->CardNo(), QStringLiteral("6225"));
        // A group has no currency, opening date or balance, so the summary shows only the three
        // fields that were typed.
        QCOMPARE(lines, (QStringList{QStringLiteral("账户名称：招行一卡通"), QStringLiteral("说明：工资和储蓄"),
                                     QStringLiteral("卡号：6225")}));
        // Asks the database itself, because the item returned above could exist in memory without
        // having been saved.
        QCOMPARE(Count(book.Global(), QStringLiteral("SELECT COUNT(*) FROM AcctGroup WHERE GroupName=:N"),
                       {QStringLiteral("招行一卡通")}),
                 1);
    }
};
VT_TEST_CLASS(TestGroupWizard)

#include "tst_acctwizard.moc"
