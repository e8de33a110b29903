// The investment wizards that open a settlement account beside the
// investment account (securities, funds, other investments, bank products,
// bonds, gold), on the two-year fixture book, through the real dialog.
#include "AcctCurrentPageUnit.h"
#include "AcctSecurityPageUnit.h"
#include "AcctWizBankFrm.h"
#include "AcctWizSecurityFrm.h"
#include "VtAccount.h"
#include "VtBusinessDlg.h"
#include "VtDateEdit.h"
#include "VtError.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtInstitutionCombo.h"
#include "VtManageTestKit.h"
#include "VtOjectCombo.h"
#include "VtTest.h"
#include "VtTranObjectCurrency.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace vtmanagetest;

namespace {

// A bank-product wizard that notes, each time it starts over after a
// finish, whether a database transaction was still open.
class TTransBankForm : public TAcctWizBankForm
{
public:
    using TAcctWizBankForm::TAcctWizBankForm;
    // Static because the form is made from the registered class, so the test never holds an
    // instance to ask. The list outlives a run, and continueAfterFinish empties it before it
    // starts.
    static inline QList<bool> InTrans;

protected:
    // The note is taken before the base class builds its pages, so it shows the transaction state
    // left by the step before. With no global object nothing is noted, and the list comes out
    // shorter.
    void AddPages() override
    {
        if (VtGlobalObject())
            InTrans << VtGlobalObject()->InTrans();
        TAcctWizBankForm::AddPages();
    }
};

} // namespace

// Each wizard test prepares a TDialogScript with a lambda that drives the dialog, then calls
// ShowAddAccountWizard, during which the lambda runs. The lambda stores what it saw in locals
// captured by reference, and the checks on them follow once the call has returned.
class TestInvestWizards : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void init()
    {
        // Qt Test calls init before every data row, not just once per function. The counter gives
        // each row its own file (i1.vtb, i2.vtb and so on), so accounts made by one row cannot
        // upset the counts of the next.
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/i%1.vtb").arg(++m_n));
    }
    void cleanup()
    {
        // Refused steps can leave hint balloons on screen; they are closed before the book goes,
        // so that none is carried into the next row.
        TVtHintBalloonControl::CloseHintBalloons();
        m_book.reset();
        // Registers the usual classes again, because continueAfterFinish puts its own form under
        // the name TAcctWizBankForm and later tests must not get that one.
        RegisterManageClasses();
    }

    // type, opening amount ("" = use 工资卡) -> what is made
    void settlement_data()
    {
        // An empty amount is a switch and not a number: it sends the row down the existing-account
        // path. "0" is a different case, where a new fund account is made but no opening record is
        // written.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("amount");
        QTest::newRow("bank product, 10000") << 25 << "10000";
        QTest::newRow("bank product, 0") << 25 << "0";
        QTest::newRow("bank product, existing account") << 25 << "";
        QTest::newRow("bond, 2500.55") << 22 << "2500.55";
        QTest::newRow("bond, existing account") << 22 << "";
        QTest::newRow("gold, 300") << 26 << "300";
        QTest::newRow("securities, 10000") << 20 << "10000";
        QTest::newRow("securities, existing account") << 20 << "";
        QTest::newRow("fund, 800") << 21 << "800";
        QTest::newRow("other investment, 0") << 23 << "0";
        QTest::newRow("other investment, existing account") << 23 << "";
    }
    // Runs the wizard from the type page to the finish, then compares three views of the result:
    // the pages passed, the account list in memory and the rows in the database.
    void settlement()
    {
        QFETCH(int, type);
        QFETCH(QString, amount);
        TGlobalObject *g = m_book->Global();
        const int salary = m_book->AcctID(QStringLiteral("工资卡"));
        // The balance and the two counts below are taken before the wizard runs. The fixture book
        // already holds accounts and records, so only differences from these values say anything.
        const Money salaryBefore = AcctList(*g)->FindItemID(salary)->Balance();
        const int accountsBefore = AcctList(*g)->Count();
        const int records = Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
        const TDateTime day = TDateTime::Encode(2014, 12, 20);
        QStringList steps;
        // A failed QVERIFY or QCOMPARE in here returns from the lambda, not from the test
        // function, so the checks after ShowAddAccountWizard still run.
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizInvestBaseForm *>(Wizard(dialog));
            QVERIFY(w);
            Next(w);
            Type(w->edtname, QStringLiteral("新投资"));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstpayacct"));
            if (amount.isEmpty()) {
                // The radio button comes first, as it switches the page from making a new account
                // to using an existing one; the pick then fills that choice.
                w->vclouter->click();
                QVERIFY(PickAccount(w->vclcashacct, salary));
            }
            Next(w);
            steps << Page(w);
            // The opening page appears only when a new fund account is to be made. With an
            // existing account the wizard goes from the pay page to the finish, so steps then
            // holds tstfinish alone.
            if (Page(w) == QLatin1String("tstopenbalance")) {
                w->detopen->SetDate(day);
                Type(w->cetopenbalance, amount);
                Next(w);
                steps << Page(w);
            }
            Next(w); // 完成
        });
        QStringList added;
        ShowAddAccountWizard(added, type);
        QCOMPARE(steps, amount.isEmpty() ? QStringList{QStringLiteral("tstfinish")}
                                         : (QStringList{QStringLiteral("tstopenbalance"), QStringLiteral("tstfinish")}));
        QCOMPARE(added.size(), 1);
        TAccount *list = AcctList(*g);
        TAcctBasicItem *invest = list->FindItemID(added.first().toInt());
        QVERIFY(invest);
        QCOMPARE(invest->Name(), QStringLiteral("新投资"));
        QCOMPARE(invest->AcctType(), type);
        // The fund account is looked up by the investment account's name plus the suffix in
        // full-width brackets. The result may be null here, which is right for the
        // existing-account rows, so the checks below test it before use.
        TAcctBasicItem *cash = list->FindItemName(QStringLiteral("新投资（资金账户）"));
        // One account more when 工资卡 is used, two more when the wizard also makes the fund account.
        QCOMPARE(list->Count(), accountsBefore + (amount.isEmpty() ? 1 : 2));
        // The link is checked twice, in the stored row here and in the list item below, since
        // either could be left behind. A missing fund account gives -1, so the comparison fails
        // instead of following a null pointer.
        QCOMPARE(Count(g, QStringLiteral("SELECT RelateAcct FROM AcctBasic WHERE AcctID=:A"), {invest->ID()}),
                 amount.isEmpty() ? salary : (cash ? cash->ID() : -1));
        QCOMPARE(invest->RelateAcct(), amount.isEmpty() ? salary : (cash ? cash->ID() : -1));
        if (amount.isEmpty()) {
            QVERIFY(!cash);
            // Linking an existing account must be free of side effects: no new record, and the
            // balance of 工资卡 as it was.
            QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), records);
            QCOMPARE(list->FindItemID(salary)->Balance(), salaryBefore);
            return;
        }
        QVERIFY(cash);
        QCOMPARE(cash->AcctType(), 14);
        QCOMPARE(cash->CurrID(), invest->CurrID());
        const Money money = Money::Parse(amount).value();
        QCOMPARE(cash->Balance(), money);
        // A zero opening writes nothing: "0" leaves the record count alone, while "2500.55" adds
        // one record.
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), records + (money.IsZero() ? 0 : 1));
        if (!money.IsZero()) {
            // Looks up the record by the new fund account's ID. It has to be an adjustment dated
            // on the day set on the opening page, 2014-12-20.
            TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT TranType,TranDate FROM TranRecord WHERE AcctIDA=:A"),
                                       QVariantList{cash->ID()});
            QCOMPARE(q->FieldByName(QStringLiteral("TranType")).AsInteger(), int(ttAdjust));
            QCOMPARE(q->FieldByName(QStringLiteral("TranDate")).AsDateTime(), day);
        }
    }

    // The fund account the wizard names "X（资金账户）" passes the name check:
    // with such an account in the book the settlement step is refused with
    // the reason and nothing is made; an existing account may still be
    // chosen. A negative opening balance is refused too.
    void fundAccountRefusals_data()
    {
        // An empty opening marks the rows where the fund account's name is already taken; the
        // others use a free name and a negative balance. The expected message therefore belongs to
        // the pay page in the first group and to the opening page in the second.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QStringList>("errors");
        const QStringList taken{QStringLiteral("已经有名为“股票丙（资金账户）”的账户了，请换一个账户名称，或选择“使用已有的账户”！")};
        QTest::newRow("securities, name taken") << 20 << "" << taken;
        QTest::newRow("fund, name taken") << 21 << "" << taken;
        QTest::newRow("bank product, name taken") << 25 << "" << taken;
        QTest::newRow("bond, name taken") << 22 << "" << taken;
        QTest::newRow("gold, name taken") << 26 << "" << taken;
        QTest::newRow("other investment, name taken") << 23 << "" << taken;
        QTest::newRow("gold, opening -100") << 26 << "-100" << QStringList{QStringLiteral("开户余额不能为负数！")};
        QTest::newRow("securities, opening -100") << 20 << "-100" << QStringList{QStringLiteral("开户余额不能为负数！")};
    }
    void fundAccountRefusals()
    {
        QFETCH(int, type);
        QFETCH(QString, opening);
        QFETCH(QStringList, errors);
        TGlobalObject *g = m_book->Global();
        // The clashing account is added before accountsBefore is read, so it is part of the
        // baseline and the later count must match exactly.
        if (opening.isEmpty())
            AddCash(g, QStringLiteral("股票丙（资金账户）"));
        const int accountsBefore = AcctList(*g)->Count();
        QStringList shown;
        QString page;
        bool existingAccepted = false;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizInvestBaseForm *>(Wizard(dialog));
            QVERIFY(w);
            Next(w);
            Type(w->edtname, QStringLiteral("股票丙"));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstpayacct"));
            // With the name taken this step is refused and the wizard stays on the pay page.
            // Otherwise it reaches the opening page, where the negative amount is typed and the
            // next step is refused instead.
            Next(w);
            if (Page(w) == QLatin1String("tstopenbalance")) {
                Type(w->cetopenbalance, opening);
                Next(w);
            }
            // Message and page are saved now, because the second attempt below moves the wizard on
            // and would hide the refusal.
            shown = w->ShownErrors();
            page = Page(w);
            if (opening.isEmpty()) {
                // The account of that name may serve as the settlement account.
                w->vclouter->click();
                // The clashing account is still in the book at this point. Reaching tstfinish with
                // 工资卡 shows that the name check applies to making a fund account, not to choosing
                // one.
                PickAccount(w->vclcashacct, m_book->AcctID(QStringLiteral("工资卡")));
                Next(w);
                existingAccepted = Page(w) == QLatin1String("tstfinish");
            }
            // Leaves without finishing, so added must stay empty even in the rows where the second
            // attempt got as far as the finish page.
            w->btncancel->click();
        });
        QStringList added;
        ShowAddAccountWizard(added, type);
        QCOMPARE(shown, errors);
        QCOMPARE(page, opening.isEmpty() ? QStringLiteral("tstpayacct") : QStringLiteral("tstopenbalance"));
        if (opening.isEmpty())
            QVERIFY(existingAccepted);
        QVERIFY(added.isEmpty());
        QCOMPARE(AcctList(*g)->Count(), accountsBefore);
        // The one match in the name-taken rows is the account added by AddCash; in the
        // negative-balance rows there must be none.
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM AcctBasic WHERE AcctName='股票丙（资金账户）'")),
                 opening.isEmpty() ? 1 : 0);
    }

    // type, whether the existing-account radio is ticked without a pick
    void missingSettlementAccount_data()
    {
        // A silent row still expects a refusal. Its error list is empty, but the page and focus
        // checks apply to it just as they do to the gold row.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("bank product: silent") << 25 << QStringList{};
        QTest::newRow("bond: silent") << 22 << QStringList{};
        QTest::newRow("securities: silent") << 20 << QStringList{};
        QTest::newRow("gold: a balloon") << 26 << QStringList{QStringLiteral("请选择资金账户！")};
    }
    void missingSettlementAccount()
    {
        QFETCH(int, type);
        QFETCH(QStringList, errors);
        QStringList shown;
        QString page;
        QString focused;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizInvestBaseForm *>(Wizard(dialog));
            Next(w);
            Next(w);
            // Ticks the existing-account choice and picks nothing, so the step after it has no
            // settlement account to work with.
            w->vclouter->click();
            Next(w);
            shown = w->ShownErrors();
            page = Page(w);
            QWidget *focus = QApplication::focusWidget();
            // Keyboard focus may rest on a child widget inside the picker, so the search climbs
            // through the parents. If it never meets vclcashacct the pointer ends as null, the
            // name stays empty and the comparison fails.
            while (focus && focus != w->vclcashacct)
                focus = focus->parentWidget();
            focused = focus ? focus->objectName() : QString();
        });
        QStringList added;
        ShowAddAccountWizard(added, type);
        QCOMPARE(page, QStringLiteral("tstpayacct"));
        QCOMPARE(shown, errors);
        QCOMPARE(focused, QStringLiteral("vclcashacct"));
        QVERIFY(added.isEmpty());
    }

    // type, existing account or not -> the summary lines
    void summary_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QStringList>("lines");
        // what was left empty (owner, the bank page's fields) has no line
        const QStringList head = {QStringLiteral("账户名称：理财一号"), QStringLiteral("币种：人民币"),
                                  QStringLiteral("说明：稳健")};
        // The opening lines and the pay line exclude each other: a new fund account is summed up
        // by date and balance, an existing one by its name.
        const QStringList open = {QStringLiteral("初始日期：2014-12-20"), QStringLiteral("初始余额：100.00")};
        const QString pay = QStringLiteral("资金账户：工资卡");
        const QString inst = QStringLiteral("开户机构：招商银行");
        QTest::newRow("bank product, new") << 25 << false << head + open;
        QTest::newRow("bank product, existing") << 25 << true << head + QStringList{pay};
        QTest::newRow("bond, new") << 22 << false << head + open;
        QTest::newRow("gold, existing") << 26 << true << head + QStringList{inst, pay};
        QTest::newRow("gold, new") << 26 << false << head + QStringList{inst} + open;
        QTest::newRow("fund, new") << 21 << false << head + QStringList{inst} + open;
        QTest::newRow("other investment, existing") << 23 << true << head + QStringList{pay};
        // The script never chooses a market for this row, so 沪深A股 is the value the wizard starts
        // with.
        QTest::newRow("securities, existing")
            << 20 << true
            << head + QStringList{QStringLiteral("证券类型：沪深A股"), inst, QStringLiteral("股东代码一：A123"), pay};
    }
    void summary()
    {
        QFETCH(int, type);
        QFETCH(bool, existing);
        QFETCH(QStringList, lines);
        const int salary = m_book->AcctID(QStringLiteral("工资卡"));
        QStringList shown;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizInvestBaseForm *>(Wizard(dialog));
            Next(w);
            Type(w->edtname, QStringLiteral("理财一号"));
            Type(w->edtdetail, QStringLiteral("稳健"));
            // The pointer is tested because not every investment wizard has this field. The bank
            // product, bond and other investment rows expect no 开户机构 line.
            if (w->vclacctinstitution)
                Keys(w->vclacctinstitution, QStringLiteral("招商银行"));
            // The cast gives null for the other wizards, so a holder code is typed just for
            // securities.
            if (auto *s = qobject_cast<TAcctWizSecurityForm *>(w))
                Type(s->vclholdercode1, QStringLiteral("A123"));
            Next(w);
            if (existing) {
                w->vclouter->click();
                QVERIFY(PickAccount(w->vclcashacct, salary));
            }
            Next(w);
            if (!existing) {
                w->detopen->SetDate(TDateTime::Encode(2014, 12, 20));
                Type(w->cetopenbalance, QStringLiteral("100"));
                Next(w);
            }
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            // Splitting at line ends makes the comparison cover the order of the lines and catches
            // an extra one, not only a missing one. The typed "100" must come out as 100.00.
            shown = w->memofinish->toPlainText().split(QLatin1Char('\n'));
        });
        QStringList added;
        ShowAddAccountWizard(added, type);
        QCOMPARE(shown, lines);
    }

    // The opening step's caption before and after the pay page.
    void openingStepComment_data()
    {
        // Bank product and bond change their caption on the way, for instance 开户余额 to 开户金额; gold
        // and securities keep theirs. Both kinds are listed so that a change made for one wizard
        // does not slip into another.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("bank product") << 25 << "开户余额" << "开户金额";
        QTest::newRow("bond") << 22 << "开户金额" << "开户资金";
        QTest::newRow("gold") << 26 << "开户余额" << "开户余额";
        QTest::newRow("securities") << 20 << "开户余额" << "开户余额";
    }
    void openingStepComment()
    {
        QFETCH(int, type);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QString first;
        QString caption;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            // Index 3 counts from zero: type, base information, pay page, opening balance. It has
            // to be read before the first Next, since passing the pay page can change the text.
            first = w->VtWizard->PageComments().value(3);
            Next(w);
            Next(w);
            Next(w);
            // Three steps on, the opening page is showing, and its label is the step number
            // followed by the caption as it now stands.
            caption = w->lbltophint->text();
        });
        QStringList added;
        ShowAddAccountWizard(added, type);
        QCOMPARE(first, before);
        QCOMPARE(caption, QStringLiteral("第3步：") + after);
    }

    // The market fixes the currency; "其它" keeps it and lets the user choose.
    void securitiesTypeCurrency_data()
    {
        QTest::addColumn<QString>("market");
        QTest::addColumn<int>("currency");
        QTest::addColumn<bool>("locked");
        QTest::newRow("沪深A股") << "沪深A股" << 50000001 << true;
        QTest::newRow("沪A股") << "沪A股" << 50000001 << true;
        QTest::newRow("深A股") << "深A股" << 50000001 << true;
        QTest::newRow("沪B股") << "沪B股" << 50000002 << true;
        // The currency field is expected to hold 50000003 although the fixture book has no such
        // currency, as securitiesBaseRefusals verifies. Choosing the market sets the value; the
        // refusal comes only when the user goes on.
        QTest::newRow("深B股") << "深B股" << 50000003 << true;
        QTest::newRow("H股") << "H股" << 50000003 << true;
        QTest::newRow("NASDAQ") << "NASDAQ" << 50000002 << true;
        // 其它 sets no currency of its own, so 50000002 is what an earlier market left behind, and
        // the field is open for editing.
        QTest::newRow("其它 after 沪B股") << "其它" << 50000002 << false;
    }
    void securitiesTypeCurrency()
    {
        QFETCH(QString, market);
        QFETCH(int, currency);
        QFETCH(bool, locked);
        int value = 0;
        bool enabled = true;
        bool startLocked = false;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizSecurityForm *>(Wizard(dialog));
            QVERIFY(w);
            // Read before any market is chosen, to show that the currency is locked from the start
            // and not only after a change.
            startLocked = !w->bcbcurrency->isEnabled();
            Next(w);
            w->vclsecutype->setFocus();
            // Moves through the list with real key presses, as a user would, one row at a time:
            // from row 0 to row 3 takes three Down keys. The rows in between become current on the
            // way, so their currencies are set and replaced too.
            auto choose = [w](const QString &text) {
                const int row = w->vclsecutype->findText(text);
                while (w->vclsecutype->currentIndex() != row) {
                    QTest::keyClick(w->vclsecutype, row > w->vclsecutype->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
                }
            };
            // Starting from 沪B股 moves the currency away from its first value. The A-share rows
            // then have to bring it back to 50000001 and cannot pass merely because nothing
            // happened.
            choose(QStringLiteral("沪B股"));
            choose(market);
            value = w->bcbcurrency->IntValue();
            enabled = w->bcbcurrency->isEnabled();
        });
        QStringList added;
        ShowAddAccountWizard(added, 20);
        QVERIFY(startLocked);
        QCOMPARE(value, currency);
        QCOMPARE(enabled, !locked);
    }

    // 深B股 on a book without 港币; no market chosen.
    void securitiesBaseRefusals_data()
    {
        QTest::addColumn<QString>("market");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("深B股 without 港币") << "深B股" << QStringList{QStringLiteral("请选择币种！")};
        QTest::newRow("沪B股 with 美元") << "沪B股" << QStringList{};
        QTest::newRow("no market") << "" << QStringList{QStringLiteral("请选择证券类型！")};
    }
    void securitiesBaseRefusals()
    {
        QFETCH(QString, market);
        QFETCH(QStringList, errors);
        // The 深B股 row depends on this gap in the fixture book. If the currency were added there,
        // the expected refusal would vanish, and this check says why.
        QVERIFY(!m_book->Global()->CurrencyList()->FindItemID(50000003));
        QStringList shown;
        QString page;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizSecurityForm *>(Wizard(dialog));
            Next(w);
            // For a text that is not in the list findText gives -1, and setting that index leaves
            // the combo with nothing chosen.
            w->vclsecutype->setCurrentIndex(w->vclsecutype->findText(market));
            Next(w);
            shown = w->ShownErrors();
            page = Page(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 20);
        QCOMPARE(shown, errors);
        // A refused step leaves the wizard on the base page; the row without errors must have
        // moved on to the pay page.
        QCOMPARE(page, errors.isEmpty() ? QStringLiteral("tstpayacct") : QStringLiteral("tstbaseinfo"));
    }

    // Follows the values typed on the base page into the two tables that hold them, AcctBasic and
    // AcctSecurity, and checks that the fund account made alongside takes the same currency.
    void securitiesFieldsStored()
    {
        TGlobalObject *g = m_book->Global();
        // The bank stands between the two securities firms on purpose for the checks below: it
        // must be filtered out, and rows of the picker then no longer match the IDs.
        g->ExecSql(QStringLiteral("INSERT INTO InfoCompany (ID,ItemName,Flag) VALUES (1,'华泰证券','证券公司'),"
                                  "(2,'中国银行','银行机构'),(3,'国泰君安','证券公司')"));
        QStringList offered;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizSecurityForm *>(Wizard(dialog));
            Next(w);
            Type(w->edtname, QStringLiteral("美股账户"));
            w->vclsecutype->setCurrentIndex(w->vclsecutype->findText(QStringLiteral("NASDAQ")));
            offered = Offered(w->vclacctinstitution);
            w->vclacctinstitution->DropDown();
            // Row 1 counts within the filtered list, so it is 国泰君安 with ID 3 and not the bank with
            // ID 2.
            w->vclacctinstitution->ListBox()->setCurrentRow(1);
            w->vclacctinstitution->PickCurrentRow();
            Type(w->vclholdercode1, QStringLiteral("A001"));
            Type(w->vclholdercode2, QStringLiteral("B002"));
            // Four steps: to the pay page, to the opening page, to the finish page, and the finish
            // itself. Pay choice and opening balance stay as the wizard offers them.
            Next(w);
            Next(w);
            Next(w);
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 20);
        QCOMPARE(offered, (QStringList{QStringLiteral("华泰证券"), QStringLiteral("国泰君安")}));
        QCOMPARE(offered, VtInstitutionNames(QStringLiteral("证券公司")));
        QCOMPARE(added.size(), 1);
        // The join yields a row only if the account was written to both tables, so the Eof check
        // below also catches a missing AcctSecurity row.
        TVtQueryPtr q = g->OpenSql(
            QStringLiteral("SELECT a.CurrID,a.Institution,s.SecuType,s.HolderCode1,s.HolderCode2 FROM AcctBasic a,"
                           "AcctSecurity s WHERE a.AcctID=s.AcctID AND a.AcctID=:A"),
            QVariantList{added.first().toInt()});
        QVERIFY(!q->Eof());
        QCOMPARE(q->FieldByName(QStringLiteral("CurrID")).AsInteger(), 50000002);
        QCOMPARE(q->FieldByName(QStringLiteral("Institution")).AsString(), QStringLiteral("国泰君安"));
        QCOMPARE(q->FieldByName(QStringLiteral("SecuType")).AsString(), QStringLiteral("NASDAQ"));
        QCOMPARE(q->FieldByName(QStringLiteral("HolderCode1")).AsString(), QStringLiteral("A001"));
        QCOMPARE(q->FieldByName(QStringLiteral("HolderCode2")).AsString(), QStringLiteral("B002"));
        TAcctBasicItem *cash = AcctList(*g)->FindItemName(QStringLiteral("美股账户（资金账户）"));
        QVERIFY(cash);
        QCOMPARE(cash->CurrID(), 50000002);
    }

    // The institution picker lists the same rows by flag wherever it stands.
    void institutionLists()
    {
        TGlobalObject *g = m_book->Global();
        g->ExecSql(QStringLiteral("INSERT INTO InfoCompany (ID,ItemName,Flag) VALUES (1,'华泰证券','证券公司'),"
                                  "(2,'中国银行','银行机构'),(3,'易方达基金','基金公司'),(4,'招商银行','银行机构')"));
        const QStringList all = {QStringLiteral("华泰证券"), QStringLiteral("中国银行"), QStringLiteral("易方达基金"),
                                 QStringLiteral("招商银行")};
        // Without a flag the list is not filtered and returns all four companies in the order of
        // the book.
        QCOMPARE(VtInstitutionNames(QString()), all);
        QCOMPARE(VtInstitutionNames(QStringLiteral("银行机构")),
                 (QStringList{QStringLiteral("中国银行"), QStringLiteral("招商银行")}));
        QStringList fund, bank, gold;
        QStringList initials;
        // Opens the wizard of the given type just to look at it. The script goes no further than
        // the first page, and the accounts returned are ignored.
        auto run = [](int type, const std::function<void(TAcctWizBaseForm *)> &look) {
            TDialogScript script([&](QDialog &dialog) { look(Wizard(dialog)); });
            QStringList added;
            ShowAddAccountWizard(added, type);
        };
        run(21, [&](TAcctWizBaseForm *w) { fund = Offered(qobject_cast<TAcctWizInvestBaseForm *>(w)->vclacctinstitution); });
        run(26, [&](TAcctWizBaseForm *w) { gold = Offered(qobject_cast<TAcctWizInvestBaseForm *>(w)->vclacctinstitution); });
        run(11, [&](TAcctWizBaseForm *w) {
            bank = Offered(w->bbcopenbank);
            // Read after Offered, which has the list filled by then. The initials run parallel to
            // the rows: 中国银行 gives ZGYH, 招商银行 gives ZSYH.
            initials = w->bbcopenbank->ListBox()->ShortItems();
        });
        // Fund and gold wizards offer every institution, while the bank wizard is limited to one
        // flag.
        QCOMPARE(fund, all);
        QCOMPARE(gold, all);
        QCOMPARE(bank, VtInstitutionNames(QStringLiteral("银行机构")));
        QCOMPARE(initials, (QStringList{QStringLiteral("ZGYH"), QStringLiteral("ZSYH")}));
    }

    // A register and a wizard offer the same rows in the same order for one
    // flag (the book's order, not sorted), read on the first drop-down, with
    // the same initials.
    void registersAndWizardsShareTheList()
    {
        TGlobalObject *g = m_book->Global();
        // The banks are entered so that neither their names nor their initials (ZSYH, ZGYH, GSYH)
        // are in alphabetical order. A list that sorted its rows would fail the comparison.
        g->ExecSql(QStringLiteral("INSERT INTO InfoCompany (ID,ItemName,Flag) VALUES (1,'招商银行','银行机构'),"
                                  "(2,'华泰证券','证券公司'),(3,'中国银行','银行机构'),(4,'工商银行','银行机构'),"
                                  "(5,'国泰君安','证券公司')"));
        // The register pages are built on their own, without a window around them; their pickers
        // read from the book that is open at the time.
        TAcctCurrentPage bankRegister;
        TAcctSecurityPage secuRegister;
        // Nothing may be loaded when the page is built. Offered then triggers the first fill, so
        // this check has to come before it.
        QVERIFY(!bankRegister.vclacctinstitution->Filled());
        const QStringList bankShown = Offered(bankRegister.vclacctinstitution);
        const QStringList bankInitials = bankRegister.vclacctinstitution->ListBox()->ShortItems();
        const QStringList secuShown = Offered(secuRegister.vclacctinstitution);
        QCOMPARE(bankShown, (QStringList{QStringLiteral("招商银行"), QStringLiteral("中国银行"), QStringLiteral("工商银行")}));
        QCOMPARE(bankInitials, (QStringList{QStringLiteral("ZSYH"), QStringLiteral("ZGYH"), QStringLiteral("GSYH")}));
        QCOMPARE(secuShown, (QStringList{QStringLiteral("华泰证券"), QStringLiteral("国泰君安")}));
        QStringList bankWizard, bankWizardInitials, secuWizard;
        {
            // The block ends this script before the next one is made, so that each script meets
            // only its own wizard.
            TDialogScript script([&](QDialog &dialog) {
                TAcctWizBaseForm *w = Wizard(dialog);
                bankWizard = Offered(w->bbcopenbank);
                bankWizardInitials = w->bbcopenbank->ListBox()->ShortItems();
            });
            QStringList added;
            ShowAddAccountWizard(added, 11);
        }
        {
            TDialogScript script([&](QDialog &dialog) {
                secuWizard = Offered(qobject_cast<TAcctWizInvestBaseForm *>(Wizard(dialog))->vclacctinstitution);
            });
            QStringList added;
            ShowAddAccountWizard(added, 20);
        }
        QCOMPARE(bankWizard, bankShown);
        QCOMPARE(bankWizardInitials, bankInitials);
        QCOMPARE(secuWizard, secuShown);
    }

    // The investment account cannot be written after its settlement account
    // was: neither stays, in the book or in the list.
    void failedFinishTakesBothOut()
    {
        TGlobalObject *g = m_book->Global();
        // The trigger stops type 25 alone. The fund account has another type and is written
        // without trouble, so the failure falls on the second insert, when there is already
        // something to undo.
        g->ExecSql(QStringLiteral("CREATE TRIGGER NoProducts BEFORE INSERT ON AcctBasic WHEN NEW.AcctType=25 "
                                  "BEGIN SELECT RAISE(ABORT,'no bank products'); END"));
        const int before = AcctList(*g)->Count();
        const int records = Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
        QString error;
        QString page;
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            Type(w->edtname, QStringLiteral("理财二号"));
            Next(w);
            Next(w);
            Type(w->cetopenbalance, QStringLiteral("500"));
            Next(w);
            // The finish step is called directly, so that the exception arrives in this catch and
            // its text can be kept for the check below.
            try {
                w->VtWizard->GoNext();
            } catch (const EVtError &e) {
                error = e.Message();
            }
            page = Page(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 25);
        // Looking for the trigger's own text makes sure the finish failed for the planned reason
        // and not for some other one.
        QVERIFY2(error.contains(QStringLiteral("no bank products")), qPrintable(error));
        QCOMPARE(page, QStringLiteral("tstfinish"));
        QVERIFY(added.isEmpty());
        QCOMPARE(AcctList(*g)->Count(), before);
        QVERIFY(!AcctList(*g)->FindItemName(QStringLiteral("理财二号（资金账户）")));
        // The pattern covers both names, 理财二号 and the fund account with its suffix. Together with
        // the list checks above, it shows that memory and database were both put back.
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM AcctBasic WHERE AcctName LIKE '理财二号%'")), 0);
        // The opening balance of 500 would have added a record for the fund account; that has to
        // be gone as well.
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), records);
    }

    // Going on after a finish: the transaction was closed before the wizard
    // started over, and the caller gets both products.
    void continueAfterFinish()
    {
        // Registered under the stock form's name, so that ShowAddAccountWizard creates the noting
        // form without knowing about it.
        VtFormClasses().RegisterClass<TTransBankForm>(QStringLiteral("TAcctWizBankForm"));
        TTransBankForm::InTrans.clear();
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            for (const char *name : {"理财甲", "理财乙"}) {
                // The type page may be skipped when the wizard starts over, so the script steps
                // past it only if it is showing.
                if (Page(w) == QLatin1String("tstaccttype"))
                    Next(w);
                Type(w->edtname, QString::fromUtf8(name));
                Next(w);
                Next(w);
                Next(w);
                // This box makes the wizard start over after the finish. It is ticked in both
                // rounds, so a third start follows the second product and adds the third entry to
                // InTrans.
                w->chxnew->setChecked(true);
                Next(w);
            }
        });
        QStringList added;
        ShowAddAccountWizard(added, 25);
        QCOMPARE(added.size(), 2);
        // The first show, then once after each finish.
        QCOMPARE(TTransBankForm::InTrans, (QList<bool>{false, false, false}));
    }

private:
    // Holds the book files and is deleted with the object. It is declared before m_book and so
    // destroyed after it, which keeps the folder in place while a book is still open.
    QTemporaryDir m_dir;
    int m_n = 0;
    // Owns the book of the current row. Pointers taken from it, such as the global object and
    // account items, are valid only until cleanup resets it.
    std::unique_ptr<vttest::TFixtureBook> m_book;
};
VT_TEST_CLASS(TestInvestWizards)

#include "tst_acctwizinvest.moc"
