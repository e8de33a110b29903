// A salary payment through the real dialog: the income, the tax in gross
// mode, the social-insurance accounts opened on the way and the
// contributions paid into them, all or nothing; the money account moves by
// the take-home pay in either mode.
#include "VtEntryTestKit.h"

#include "SalaryFrm.h"
#include "VtTranObjectContact.h"

#include <QLabel>
#include <QRadioButton>

using namespace entrytest;

namespace {

using SalaryRunner = FormRunner<TSalaryForm>;

// Puts the person into the contact list, so a test calls it before the dialog opens and its script
// then picks or types the name as the payee.
void AddMember(EntryBook &b, const QString &name)
{
    b.G()->ContactList()->QuickAdd(name, QStringLiteral("家庭成员"));
}

// The member's social-insurance accounts: "name|owner|class|kind|cash value|currency|open|end".
QStringList InsureAccounts(EntryBook &b)
{
    // The expected strings hold eleven fields, not eight: beneficiary, insurer and insurance owner
    // follow the end date. Dates are cut to their first ten characters so that a stored time
    // cannot break the comparison. Sorting by account ID gives the expected lists a fixed order.
    return ledgertest::Rows(
        b.book,
        QStringLiteral("SELECT a.AcctName,a.AcctOwner,b.InsureClass,b.InsureType,b.CashValue,a.CurrID,"
                       "substr(b.InsureOpenDate,1,10),substr(b.InsureEndDate,1,10),b.Beneficiary,b.Insurer,b.InsureOwner"
                       " FROM AcctBasic a,AcctInsure b WHERE a.AcctID=b.AcctID AND a.AcctType=24 ORDER BY a.AcctID"));
}

// The stored records of a type: "account A|debit A|credit A|account B|credit B|CParam|category|payee".
QStringList Records(EntryBook &b, TTranType type)
{
    // The left join keeps a record that has no detail row, so a missing detail shows up as a
    // mismatch instead of a missing record. Sorting by TranID lets tests address payments by
    // position, as the checks of paid.at(2) do.
    QStringList rows = ledgertest::Rows(
        b.book,
        QStringLiteral("SELECT R.AcctIDA,R.DebitA,R.CreditA,R.AcctIDB,R.CreditB,R.CParam,D.CategoryID,D.Payee"
                       " FROM TranRecord R LEFT JOIN TranDetail D ON D.TranID=R.TranID WHERE R.TranType=:T"
                       " ORDER BY R.TranID"),
        QVariantList{int(type)});
    // Rewrites raw columns into names and normalized amounts, so that expected strings need no
    // generated IDs. The indexes follow the SELECT list; a column added in front of another one
    // must be matched here.
    for (QString &row : rows) {
        QStringList f = row.split(QLatin1Char('|'));
        for (int i : {0, 3}) {
            const int id = f[i].toInt();
            // The live account list is asked first. An ID it does not hold goes to the kit's own
            // lookup, which the expected rows rely on to show 0 where a record has no second
            // account.
            TAcctBasicItem *item = AcctList(*b.G())->FindItemID(id);
            f[i] = item ? item->Name() : b.Name(id);
        }
        // Passing the figures through the money type gives one spelling for equal amounts: a tax
        // entered as 82.50 is expected as 82.5, and a whole amount has no decimals.
        for (int i : {1, 2, 4})
            f[i] = NullToCurr(f[i]).ToString();
        const int category = f[6].toInt();
        // Category 0 stays a literal 0. That is the expected value for a contribution paid into an
        // account with a cash value, which carries no expense category.
        f[6] = category ? b.G()->InexCategoryList()->GetNameByID(category) : QStringLiteral("0");
        row = f.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList GridKinds(TSalaryForm &f)
{
    // Cells takes the column first and counts the header as row 0, so data starts at row 1. Column
    // 0 holds the row's key, column 1 the kind of insurance and column 2 the amount; the tests
    // address the grid by these numbers.
    QStringList kinds;
    for (int row = 1; row < f.gridmain->RowCount(); ++row)
        kinds << f.gridmain->Cells(1, row);
    return kinds;
}

// The common head of a salary: the salary card, the member and a net amount.
void FillHead(TSalaryForm &f, const QString &member, const QString &net)
{
    PickFromList(f, "vclaccount", QStringLiteral("工资卡"));
    PickFromList(f, "vclpayee", member);
    // An empty net leaves the field untouched instead of typing an empty text, which lets a
    // gross-mode test save without having entered a take-home pay.
    if (!net.isEmpty())
        TypeInto(f, "vclnetamount", net);
}

// A first salary of 6000 for a new member 李四 with contributions typed into
// rows of the default grid ((row, amount) pairs): it opens their accounts.
bool FirstSalaryOfLiSi(EntryBook &b, const QList<QPair<int, QString>> &contributions)
{
    // The member is added here, so a caller must not add 李四 again. Tests call this to start from a
    // member who already owns accounts.
    AddMember(b, QStringLiteral("李四"));
    b.G()->InexCategoryList()->FastNewItem(QStringLiteral("工资"), 0);
    // The runner has to exist before ShowSalaryDlg is called, because its script drives the form
    // which that call opens. The script captures by reference, so the contributions are read while
    // the dialog runs.
    SalaryRunner first([&](TSalaryForm &f) {
        FillHead(f, QStringLiteral("李四"), QStringLiteral("6000"));
        for (const auto &[row, amount] : contributions)
            EditGridCell(f.gridmain, 2, row, amount);
        Press(f, "btnOK");
    });
    // The result tells whether the salary was saved. Callers wrap it in QVERIFY, since their later
    // counts and balances build on this first payment.
    return ShowSalaryDlg();
}

// Counts the rows in the database, not the entries of the loaded account list. The refusal test
// compares both, because an account could be taken back in one and left behind in the other.
int AcctCount(EntryBook &b)
{
    return NullToInt(b.G()->SqlOneValue(QStringLiteral("SELECT Count(*) FROM AcctBasic")));
}

} // namespace

// Each test builds its own EntryBook, hands a script to a SalaryRunner and opens the dialog with
// ShowSalaryDlg. Scripts mostly copy what they see into local variables, and the comparisons
// follow after the dialog has returned: a failed Qt Test macro inside a lambda would leave only
// the lambda, not the test. Qt Test pairs each test with the function of the same name ending in
// _data and runs it once per data row.
class TestSalaryDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the registration is done before
    // any dialog is opened.
    void initTestCase() { RegisterAll(); }

    // A member without accounts: the seven default rows; three
    // contributions open three accounts and pay into them.
    void newMemberGetsAccounts_data()
    {
        QTest::addColumn<bool>("socialCategory");
        QTest::newRow("expense category of the system") << false;
        QTest::newRow("社保支出 in the book") << true;
    }
    void newMemberGetsAccounts()
    {
        QFETCH(bool, socialCategory);
        EntryBook b;
        AddMember(b, QStringLiteral("张三"));
        b.G()->InexCategoryList()->FastNewItem(QStringLiteral("工资"), 0);
        if (socialCategory)
            b.G()->InexCategoryList()->FastNewItem(QStringLiteral("社保支出"), 1);
        // A contribution to an account without cash value is booked as an expense. The category
        // 社保支出 is expected when the book has it; otherwise the one that system code 144 resolves
        // to. The name is looked up from the book, so the test does not depend on how that
        // category is called.
        const QString expense = socialCategory ? QStringLiteral("社保支出")
                                               : b.G()->InexCategoryList()->GetNameByID(b.G()->Code().InexSysID(144));
        QStringList kinds;
        QString category;
        SalaryRunner runner([&](TSalaryForm &f) {
            // Read before anything is entered, so this is the category the dialog proposes by
            // itself. The test added 工资 and expects exactly that proposal.
            category = f.vclcategory->text();
            FillHead(f, QStringLiteral("张三"), QStringLiteral("8000"));
            // Read after the member was picked, because picking is what could replace the rows. A
            // member without accounts must still see the default kinds.
            kinds = GridKinds(f);
            // Rows 1, 3 and 5 are 养老保险, 医疗保险 and 失业保险 in the default grid. The rows between them
            // stay empty and must open no account.
            EditGridCell(f.gridmain, 2, 1, QStringLiteral("500"));
            EditGridCell(f.gridmain, 2, 3, QStringLiteral("200"));
            EditGridCell(f.gridmain, 2, 5, QStringLiteral("50"));
            Press(f, "btnOK");
        });
        QVERIFY(ShowSalaryDlg());
        QCOMPARE(category, QStringLiteral("工资"));
        QCOMPARE(kinds, TSalaryForm::DefaultKinds());
        const QString cny = QString::number(kCNY);
        // The fifth field is the cash-value flag: 1 for 养老保险 and 医疗保险, 0 for 失业保险. It decides how
        // the payments below are stored. The opening date is expected to be 2024-03-15, and the
        // member is owner, beneficiary and insurer alike.
        QCOMPARE(InsureAccounts(b),
                 (QStringList{"张三：养老保险|张三|社会保险|养老保险|1|" + cny + "|2024-03-15|2999-12-31|张三|张三|张三",
                              "张三：医疗保险|张三|社会保险|医疗保险|1|" + cny + "|2024-03-15|2999-12-31|张三|张三|张三",
                              "张三：失业保险|张三|社会保险|失业保险|0|" + cny + "|2024-03-15|2999-12-31|张三|张三|张三"}));
        // The take-home pay 8000 reached the card; the salary earned is that
        // and the 750 of contributions.
        QCOMPARE(Records(b, ttIncome), (QStringList{"工资卡|8750|0|0|0|0|工资|张三"}));
        // With a cash value the account is debited by what the card is credited, for example 500
        // and 500, with CParam 0 and no category. Without one the account gets 0, CParam is 1 and
        // the 50 goes to the expense category.
        QCOMPARE(Records(b, ttInsurePay),
                 (QStringList{"张三：养老保险|500|0|工资卡|500|0|0|张三", "张三：医疗保险|200|0|工资卡|200|0|0|张三",
                              "张三：失业保险|0|0|工资卡|50|1|" + expense + "|张三"}));
        // The card gains 8750 of income and pays 500, 200 and 50, which leaves the 8000 typed as
        // take-home pay.
        QCOMPARE(b.LineBalance(b.bank->ID()), Amount("8000"));
        // The save must have ended its transaction; one left open would hold back the entry and
        // affect whatever is written next.
        QVERIFY(!b.G()->InTrans());
    }

    // A member with accounts is offered every kind, whether the member or
    // the amounts come first: the contributions go into the member's
    // accounts, and a kind the member lacks opens its account.
    void memberWithAccountsGetsEveryKind_data()
    {
        QTest::addColumn<bool>("memberFirst");
        QTest::newRow("member picked first") << true;
        QTest::newRow("amounts typed first") << false;
    }
    void memberWithAccountsGetsEveryKind()
    {
        QFETCH(bool, memberFirst);
        EntryBook b;
        // Rows 2 and 4 open 住房公积金 and 工伤保险 for 李四, so the member comes to the second salary with
        // two of the default kinds.
        QVERIFY(FirstSalaryOfLiSi(b, {{2, QStringLiteral("300")}, {4, QStringLiteral("20")}}));
        const int accounts = AcctCount(b);

        QStringList kinds;
        SalaryRunner second([&](TSalaryForm &f) {
            PickFromList(f, "vclaccount", QStringLiteral("工资卡"));
            if (memberFirst)
                PickFromList(f, "vclpayee", QStringLiteral("李四"));
            // With amounts typed first, no member is chosen yet and these are the default rows;
            // otherwise they are the rows loaded for 李四. Both must list the same kinds in the same
            // order, since the row numbers used next depend on it.
            kinds = GridKinds(f);
            EditGridCell(f.gridmain, 2, 2, QStringLiteral("310"));
            EditGridCell(f.gridmain, 2, 4, QStringLiteral("21"));
            EditGridCell(f.gridmain, 2, 5, QStringLiteral("15"));
            // Picking the member after the amounts must keep the amounts and direct them to that
            // member's accounts.
            if (!memberFirst)
                PickFromList(f, "vclpayee", QStringLiteral("李四"));
            TypeInto(f, "vclnetamount", QStringLiteral("6000"));
            Press(f, "btnOK");
        });
        QVERIFY(ShowSalaryDlg());
        QCOMPARE(kinds, TSalaryForm::DefaultKinds());
        // Only 失业保险 in row 5 is new. Rows 2 and 4 have to find the accounts of the first salary; a
        // second account for either kind would raise the count further.
        QCOMPARE(AcctCount(b), accounts + 1);
        const QStringList paid = Records(b, ttInsurePay);
        // Two payments come from the first salary and three from the second, so positions 2 to 4
        // are the ones under test.
        QCOMPARE(paid.size(), 5);
        QCOMPARE(paid.at(2), QStringLiteral("李四：住房公积金|310|0|工资卡|310|0|0|李四"));
        // Only the start is compared, up to CParam 1, because the expense category that follows is
        // covered by the test for new members.
        QVERIFY(paid.at(3).startsWith(QStringLiteral("李四：工伤保险|0|0|工资卡|21|1|")));
        QVERIFY(paid.at(4).startsWith(QStringLiteral("李四：失业保险|0|0|工资卡|15|1|")));
        // Two salaries of 6000 each reach the card; the contributions cancel out against the
        // higher income booked for them.
        QCOMPARE(b.LineBalance(b.bank->ID()), Amount("12000"));
    }

    // A member typed instead of picked: the contributions go to the
    // member's own accounts, whether the member's rows were loaded on
    // leaving the name (Enter), or amounts were typed before the name, into
    // the default rows or into the rows of another member (the typed amounts
    // stay, and none goes to the other member's account).
    void typedMemberPaysIntoOwnAccounts_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("name left with Enter") << "leave" << TSalaryForm::DefaultKinds();
        QTest::newRow("default rows, amount typed first") << "stay" << TSalaryForm::DefaultKinds();
        QTest::newRow("another member's rows, amount typed first") << "other" << TSalaryForm::DefaultKinds();
    }
    void typedMemberPaysIntoOwnAccounts()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, shown);
        EntryBook b;
        QVERIFY(FirstSalaryOfLiSi(b, {{2, QStringLiteral("300")}}));
        // 王五 gets a 住房公积金 account too. Row 2 then belongs to an existing account of someone else
        // when the name is changed to 李四, which is the case where a payment could go astray.
        if (way == QLatin1String("other")) {
            AddMember(b, QStringLiteral("王五"));
            SalaryRunner first([&](TSalaryForm &f) {
                FillHead(f, QStringLiteral("王五"), QStringLiteral("5000"));
                EditGridCell(f.gridmain, 2, 2, QStringLiteral("100"));
                Press(f, "btnOK");
            });
            QVERIFY(ShowSalaryDlg());
        }
        // The baselines are taken after all preparation, as the case with 王五 has one more salary,
        // account and payment than the others. The checks below compare differences only.
        const int accounts = AcctCount(b);
        const Money bank = b.LineBalance(b.bank->ID());
        const int paidBefore = int(Records(b, ttInsurePay).size());

        QStringList kinds;
        SalaryRunner second([&](TSalaryForm &f) {
            PickFromList(f, "vclaccount", QStringLiteral("工资卡"));
            if (way == QLatin1String("other")) {
                PickFromList(f, "vclpayee", QStringLiteral("王五"));
                EditGridCell(f.gridmain, 2, 2, QStringLiteral("300"));
                // The grid shows the rows of 王五 with 300 already typed when the name is replaced.
                // Enter commits the new name, and the amount must survive the change of member.
                TypeInto(f, "vclpayee", QStringLiteral("李四"));
                QTest::keyClick(f.vclpayee, Qt::Key_Return);
            } else if (way == QLatin1String("stay")) {
                EditGridCell(f.gridmain, 2, 2, QStringLiteral("300"));
                // No Enter follows here: the name is left only when the script moves on to the
                // take-home field, so the dialog must still resolve the member by the time it
                // saves.
                TypeInto(f, "vclpayee", QStringLiteral("李四"));
            } else {
                TypeInto(f, "vclpayee", QStringLiteral("李四"));
                QTest::keyClick(f.vclpayee, Qt::Key_Return);
                EditGridCell(f.gridmain, 2, 2, QStringLiteral("300"));
            }
            kinds = GridKinds(f);
            TypeInto(f, "vclnetamount", QStringLiteral("12000"));
            Press(f, "btnOK");
        });
        QVERIFY(ShowSalaryDlg());
        QCOMPARE(kinds, shown);
        // 李四 already owns 住房公积金 from the first salary, so the payment must find that account and
        // open nothing.
        QCOMPARE(AcctCount(b), accounts);
        const QStringList paid = Records(b, ttInsurePay);
        QCOMPARE(paid.size(), paidBefore + 1);
        // The payment must name the account of 李四 and the full 300. In the case with 王五, a payment
        // to that member's account would show in the first field.
        QCOMPARE(paid.last(), QStringLiteral("李四：住房公积金|300|0|工资卡|300|0|0|李四"));
        QCOMPARE(b.LineBalance(b.bank->ID()) - bank, Amount("12000"));
    }

    // Net mode stores no gross salary and no tax: their fields are off
    // and the salary earned is the take-home pay and the contributions.
    // Gross mode writes the gross income and the tax. Either way the card
    // moves by the take-home pay. Zero and non-numeric rows are ignored;
    // commas and full-width digits are read.
    void netAndGross_data()
    {
        QTest::addColumn<bool>("gross");
        QTest::addColumn<QStringList>("incomes");
        QTest::addColumn<QStringList>("expenses");
        // Net mode derives the income: 7000 of take-home pay plus the readable contributions 1000
        // and 50 gives 8050.
        QTest::newRow("net") << false << QStringList{"工资卡|8050|0|0|0|0|工资|张三"} << QStringList();
        // Gross mode stores the typed 8400 and books the tax of 350 separately. 8400 less 350 and
        // 1050 of contributions is 7000, the same net that FillHead types, so the figures agree
        // and the save is accepted.
        QTest::newRow("gross") << true << QStringList{"工资卡|8400|0|0|0|0|工资|张三"}
                               << QStringList{"工资卡|0|350|0|0|0|个人所得税|张三"};
    }
    void netAndGross()
    {
        QFETCH(bool, gross);
        QFETCH(QStringList, incomes);
        QFETCH(QStringList, expenses);
        EntryBook b;
        AddMember(b, QStringLiteral("张三"));
        b.G()->InexCategoryList()->FastNewItem(QStringLiteral("工资"), 0);
        b.G()->InexCategoryList()->FastNewItem(QStringLiteral("个人所得税"), 1);
        QString taxCategory;
        QList<bool> enabled;
        SalaryRunner runner([&](TSalaryForm &f) {
            // Read before any input: the dialog is expected to propose the tax category on its
            // own, since the book has one named 个人所得税.
            taxCategory = f.vcltaxcategory->text();
            FillHead(f, QStringLiteral("张三"), QStringLiteral("7000"));
            if (gross) {
                QTest::mouseClick(f.rbngross, Qt::LeftButton);
                TypeInto(f, "vclgrossamount", QStringLiteral("8400"));
                TypeInto(f, "vcltaxamount", QStringLiteral("350"));
            }
            // Taken after the possible switch to gross mode. The take-home field stays enabled in
            // both modes; gross salary, tax and tax category are enabled in gross mode only.
            enabled = {f.vclnetamount->isEnabled(), f.vclgrossamount->isEnabled(), f.vcltaxamount->isEnabled(),
                       f.vcltaxcategory->isEnabled()};
            // Of these rows only the first is paid, its comma read as a thousands separator: 1,000
            // becomes 1000. The rows with 0, abc and -5 must leave no trace.
            EditGridCell(f.gridmain, 2, 1, QStringLiteral("1,000"));
            EditGridCell(f.gridmain, 2, 2, QStringLiteral("0"));
            EditGridCell(f.gridmain, 2, 3, QStringLiteral("abc"));
            EditGridCell(f.gridmain, 2, 4, QStringLiteral("-5"));
            // The calculator edit takes no full-width digits from keys; a
            // cell that holds them is still read.
            f.gridmain->SetCells(2, 6, QString::fromUtf8("５０"));
            Press(f, "btnOK");
        });
        QVERIFY(ShowSalaryDlg());
        QCOMPARE(taxCategory, QStringLiteral("个人所得税"));
        QCOMPARE(enabled, (QList<bool>{true, gross, gross, gross}));
        QCOMPARE(Records(b, ttIncome), incomes);
        QCOMPARE(Records(b, ttExpense), expenses);
        const QStringList paid = Records(b, ttInsurePay);
        // The two payments come from rows 1 and 6. A third one would mean that a zero, negative or
        // non-numeric row had been paid.
        QCOMPARE(paid.size(), 2);
        QCOMPARE(paid.at(0), QStringLiteral("张三：养老保险|1000|0|工资卡|1000|0|0|张三"));
        QVERIFY(paid.at(1).startsWith(QStringLiteral("张三：生育保险|0|0|工资卡|50|1|")));
        // Ignored rows must not open accounts either, so the member ends up with just the two that
        // were paid into.
        QCOMPARE(InsureAccounts(b).size(), 2);
        QCOMPARE(b.LineBalance(b.bank->ID()), Amount("7000"));
    }

    // A pay slip of gross 10 000, contributions 2 250 (养老 800, 住房公积金
    // 1 200, 医疗 200, 失业 50), tax 82.50 and take-home 7 667.50, typed in
    // either mode and in several orders: the card receives 7 667.50, the
    // accounts with a cash value grow by their contributions, and the
    // dialog says so before the save.
    void aPaySlipBooksWhatTheBankPaid_data()
    {
        QTest::addColumn<bool>("gross");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("income");
        // In net mode the income is worked out as 7667.50 + 2250 = 9917.50, and the tax on the
        // slip is not recorded. In gross mode the income is the 10000 typed, and 10000 - 82.50 -
        // 2250 gives the 7667.50 that reaches the card.
        const QStringList net{"net", "rows"};
        QTest::newRow("net, pay first") << false << net << "9917.5";
        QTest::newRow("net, rows first") << false << QStringList{"rows", "net"} << "9917.5";
        QTest::newRow("gross, gross tax rows") << true << QStringList{"gross", "tax", "rows"} << "10000";
        QTest::newRow("gross, rows tax gross") << true << QStringList{"rows", "tax", "gross"} << "10000";
        QTest::newRow("gross with the slip's net, net first")
            << true << QStringList{"net", "gross", "rows", "tax"} << "10000";
        QTest::newRow("gross with the slip's net, net last")
            << true << QStringList{"gross", "tax", "rows", "net"} << "10000";
    }
    void aPaySlipBooksWhatTheBankPaid()
    {
        QFETCH(bool, gross);
        QFETCH(QStringList, order);
        QFETCH(QString, income);
        EntryBook b;
        AddMember(b, QStringLiteral("张三"));
        b.G()->InexCategoryList()->FastNewItem(QStringLiteral("个人所得税"), 1);
        QString said;
        SalaryRunner runner([&](TSalaryForm &f) {
            PickFromList(f, "vclaccount", QStringLiteral("工资卡"));
            PickFromList(f, "vclpayee", QStringLiteral("张三"));
            // The mode is set before the steps run, because the gross and tax fields are enabled
            // in gross mode only and could not be typed into earlier.
            if (gross)
                QTest::mouseClick(f.rbngross, Qt::LeftButton);
            // The steps run in the order of the data row, so the totals must come out the same
            // whichever field is filled last. The list is made const because a range loop over a
            // shared Qt container would otherwise detach it.
            for (const QString &step : std::as_const(order)) {
                if (step == QLatin1String("net"))
                    TypeInto(f, "vclnetamount", QStringLiteral("7667.50"));
                else if (step == QLatin1String("gross"))
                    TypeInto(f, "vclgrossamount", QStringLiteral("10000"));
                else if (step == QLatin1String("tax"))
                    TypeInto(f, "vcltaxamount", QStringLiteral("82.50"));
                else {
                    // Any step other than the three above lands here and fills the contribution
                    // rows: 800 + 1200 + 200 + 50 = 2250. Row 4 stays empty.
                    EditGridCell(f.gridmain, 2, 1, QStringLiteral("800"));
                    EditGridCell(f.gridmain, 2, 2, QStringLiteral("1200"));
                    EditGridCell(f.gridmain, 2, 3, QStringLiteral("200"));
                    EditGridCell(f.gridmain, 2, 5, QStringLiteral("50"));
                }
            }
            // Read before OK is pressed, so the label must already follow the last field typed,
            // whatever the order.
            said = f.lblbooks->text();
            Press(f, "btnOK");
        });
        QVERIFY(ShowSalaryDlg());
        // A new book's salary category is its template's.
        QCOMPARE(Records(b, ttIncome), (QStringList{"工资卡|" + income + "|0|0|0|0|工资收入|张三"}));
        QCOMPARE(Records(b, ttExpense),
                 gross ? QStringList{"工资卡|0|82.5|0|0|0|个人所得税|张三"} : QStringList());
        QCOMPARE(b.LineBalance(b.bank->ID()), Amount("7667.50"));
        QStringList grown;
        // Takes the account names from the stored rows and looks up each balance by ID. The
        // accounts come in the order of their IDs, which is expected to follow the grid rows.
        for (const QString &row : InsureAccounts(b)) {
            const QString name = row.section(QLatin1Char('|'), 0, 0);
            const int id = NullToInt(b.G()->SqlOneValue(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName=:N"),
                                                        QVariantList{name}));
            grown << name + QLatin1Char('=') + b.LineBalance(id).ToString();
        }
        // 失业保险 has no cash value: its 50 left the card as an expense, so the account exists but
        // its balance stays 0.
        QCOMPARE(grown, (QStringList{"张三：养老保险=800", "张三：住房公积金=1200", "张三：医疗保险=200",
                                     "张三：失业保险=0"}));
        // The text names income, contributions and the amount received, and has a tax part in
        // gross mode only. Amounts show separators and two decimals, unlike the stored 9917.5.
        const QString booked = gross ? QStringLiteral("记收入 10,000.00，缴税 82.50，社保 2,250.00，入账 7,667.50")
                                     : QStringLiteral("记收入 9,917.50，社保 2,250.00，入账 7,667.50");
        QCOMPARE(said, booked);
    }

    // A month with no tax due saves the gross salary with no tax line; a
    // first tax in a book without a tax category opens "个人所得税".
    void grossWithoutTaxOrTaxCategory_data()
    {
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QStringList>("expenses");
        QTest::newRow("no tax due") << "0" << QStringList();
        QTest::newRow("tax left empty") << "" << QStringList();
        // The new book has no category 个人所得税 and the test adds none, so the expected expense row
        // also proves that the save created it.
        QTest::newRow("a new book's first tax") << "45" << QStringList{"工资卡|0|45|0|0|0|个人所得税|张三"};
    }
    void grossWithoutTaxOrTaxCategory()
    {
        QFETCH(QString, tax);
        QFETCH(QStringList, expenses);
        EntryBook b;
        AddMember(b, QStringLiteral("张三"));
        QString category;
        SalaryRunner runner([&](TSalaryForm &f) {
            category = f.vclcategory->text();
            // The empty net means that no take-home pay is entered at all; in gross mode the
            // dialog has to work without it.
            FillHead(f, QStringLiteral("张三"), QString());
            QTest::mouseClick(f.rbngross, Qt::LeftButton);
            TypeInto(f, "vclgrossamount", QStringLiteral("3000"));
            TypeInto(f, "vcltaxamount", tax);
            Press(f, "btnOK");
        });
        QVERIFY(ShowSalaryDlg());
        QCOMPARE(category, QStringLiteral("工资收入"));
        QCOMPARE(Records(b, ttIncome), (QStringList{"工资卡|3000|0|0|0|0|工资收入|张三"}));
        QCOMPARE(Records(b, ttExpense), expenses);
        // An empty tax does not parse and counts as zero, so the card gets 3000 in the first two
        // cases. With a tax of 45 it gets 2955.
        QCOMPARE(b.LineBalance(b.bank->ID()), Amount("3000") - Money::Parse(tax).value_or(Money()));
    }

    // A contribution whose text reads as no amount ("12,5" is neither 12.5
    // nor 125) refuses the salary at its row: nothing is entered, no
    // contribution is left unpaid.
    void anAmountThatDoesNotReadRefusesTheSalary()
    {
        EntryBook b;
        AddMember(b, QStringLiteral("张三"));
        b.G()->InexCategoryList()->FastNewItem(QStringLiteral("工资"), 0);
        QString balloon;
        SalaryRunner runner([&](TSalaryForm &f) {
            FillHead(f, QStringLiteral("张三"), QStringLiteral("7000"));
            // Row 1 is valid on purpose: its 1000 must not be paid either when row 2 is refused.
            EditGridCell(f.gridmain, 2, 1, QStringLiteral("1,000"));
            EditGridCell(f.gridmain, 2, 2, QStringLiteral("12,5"));
            Press(f, "btnOK");
            // The balloon is fetched inside the script, while the form still exists. Its text
            // gives the row as the grid counts it, 2 for the second data row.
            balloon = LastBalloonText(f);
        });
        QVERIFY(!ShowSalaryDlg());
        QCOMPARE(balloon, QStringLiteral("第2行：金额必须是有效的数字"));
        QCOMPARE(Records(b, ttIncome), QStringList());
        QCOMPARE(Records(b, ttInsurePay), QStringList());
    }

    // A contribution shows as money once typed, and what is saved is the
    // amount typed, also after its cell was opened again (the editor offers
    // the plain figure) and left as it was.
    void amountsShowAsMoney_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("reopened");
        QTest::addColumn<QString>("saved"); // also what the reopened editor offers
        QTest::newRow("hundreds") << QStringLiteral("960") << QStringLiteral("960.00") << false << QStringLiteral("960");
        QTest::newRow("thousands") << QStringLiteral("1440") << QStringLiteral("1,440.00") << false
                                   << QStringLiteral("1440");
        QTest::newRow("reopened") << QStringLiteral("1440") << QStringLiteral("1,440.00") << true
                                  << QStringLiteral("1440");
        QTest::newRow("millions reopened") << QStringLiteral("1234567") << QStringLiteral("1,234,567.00") << true
                                           << QStringLiteral("1234567");
    }
    void amountsShowAsMoney()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, reopened);
        QFETCH(QString, saved);
        EntryBook b;
        AddMember(b, QStringLiteral("张三"));
        b.G()->InexCategoryList()->FastNewItem(QStringLiteral("工资"), 0);
        QString cell, align, editorText;
        SalaryRunner runner([&](TSalaryForm &f) {
            FillHead(f, QStringLiteral("张三"), QStringLiteral("8000"));
            EditGridCell(f.gridmain, 2, 1, typed);
            // Taken right after typing, so this is the formatted text that the grid puts in place
            // of the plain figure.
            cell = f.gridmain->Cells(2, 1);
            // item is the table widget's own accessor: row first, counted from 0 and without the
            // header. item(0, 2) is therefore the same cell as Cells(2, 1).
            align = (f.gridmain->item(0, 2)->textAlignment() & Qt::AlignRight) ? QStringLiteral("right")
                                                                                : QStringLiteral("left");
            if (reopened) {
                // Enter moved on into the next row's editor: Escape leaves it.
                QCoreApplication::processEvents();
                // Focus outside the grid means that a cell editor is open. Escape goes to that
                // editor only in this case; sent to the grid itself it could reach the dialog
                // instead.
                if (QApplication::focusWidget() != f.gridmain)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                // Lets the editor finish closing before the grid takes the focus and a new editor
                // is opened.
                QCoreApplication::processEvents();
                f.gridmain->setFocus();
                f.gridmain->setCurrentCell(0, 2);
                // F2 opens the editor on the current cell, as a user would do it. The editor then
                // holds the focus, which is how the next line gets hold of it.
                QTest::keyClick(f.gridmain, Qt::Key_F2);
                auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                QVERIFY(editor);
                editorText = editor->text();
                // Confirms without a change. The text goes back through parsing and formatting, so
                // 1,234,567.00 must come out again as 1234567 and not be cut at a separator.
                QTest::keyClick(editor, Qt::Key_Return);
            }
            Press(f, "btnOK");
        });
        QVERIFY(ShowSalaryDlg());
        QCOMPARE(cell, shown);
        QCOMPARE(align, QStringLiteral("right"));
        if (reopened)
            QCOMPARE(editorText, saved);
        // value(0) yields an empty string when no payment was stored, so the comparison fails
        // instead of reading past the list. The typed figure fills both the debit of the account
        // and the credit of the card.
        QCOMPARE(Records(b, ttInsurePay).value(0),
                 QStringLiteral("张三：养老保险|%1|0|工资卡|%1|0|0|张三").arg(saved));
    }

    // The checks in their order: the first failure shows its balloon and
    // nothing is saved. Figures that do not add up are refused with the
    // figure they should give.
    void validation_data()
    {
        // The stage is the number of checks the input is meant to pass. The script fills the form
        // up to that point, so the check with that number is the first to fail.
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("account") << 0 << "vclaccount" << "请选择账户！";
        QTest::newRow("category") << 1 << "vclcategory" << "请选择收支项目！";
        QTest::newRow("member") << 2 << "vclpayee" << "请选择人员！";
        QTest::newRow("net amount") << 3 << "vclnetamount" << "请输入税后工资！";
        QTest::newRow("gross amount") << 4 << "vclgrossamount" << "请输入税前工资！";
        QTest::newRow("tax category") << 5 << "vcltaxcategory" << "请选择缴税项目！";
        // Contributions of 500 and a tax of 9500 make exactly the gross of 10000. Equality is
        // refused as well, since nothing would be left to pay out.
        QTest::newRow("tax and contributions over the gross")
            << 6 << "vcltaxamount" << "缴税与社保合计 10,000.00，不小于税前工资！";
        // 10000 - 82.50 - 2250 is 7667.50, while the script types 8000. The message states the
        // computed figure, and the focus goes to the take-home field.
        QTest::newRow("a net that does not add up")
            << 7 << "vclnetamount" << "税后工资与税前工资减缴税、社保之差 7,667.50 不符！";
    }
    void validation()
    {
        QFETCH(int, stage);
        QFETCH(QString, field);
        QFETCH(QString, message);
        EntryBook b;
        AddMember(b, QStringLiteral("张三"));
        b.G()->InexCategoryList()->FastNewItem(QStringLiteral("个人所得税"), 1);
        QString balloon, focused;
        SalaryRunner runner([&](TSalaryForm &f) {
            if (stage >= 1)
                PickFromList(f, "vclaccount", QStringLiteral("工资卡"));
            // The dialog fills in a category by itself, so the field has to be emptied to make
            // this check fail.
            if (stage == 1)
                TypeInto(f, "vclcategory", QString());
            if (stage >= 3)
                PickFromList(f, "vclpayee", QStringLiteral("张三"));
            // From here on the mode is gross. The take-home field is still empty at stage 4, yet
            // the gross salary is what gets asked for: the net is required in net mode only.
            if (stage >= 4)
                QTest::mouseClick(f.rbngross, Qt::LeftButton);
            if (stage >= 5)
                TypeInto(f, "vclgrossamount", QStringLiteral("10000"));
            // The tax category is filled in beforehand because the book has one. With a tax of 300
            // entered, emptying it must be refused.
            if (stage == 5) {
                TypeInto(f, "vcltaxamount", QStringLiteral("300"));
                TypeInto(f, "vcltaxcategory", QString());
            }
            if (stage == 6) {
                EditGridCell(f.gridmain, 2, 1, QStringLiteral("500"));
                TypeInto(f, "vcltaxamount", QStringLiteral("9500"));
            }
            if (stage == 7) {
                TypeInto(f, "vcltaxamount", QStringLiteral("82.50"));
                EditGridCell(f.gridmain, 2, 1, QStringLiteral("2250"));
                TypeInto(f, "vclnetamount", QStringLiteral("8000"));
            }
            Press(f, "btnOK");
            balloon = LastBalloonText(f);
            // A refusal must put the focus on the field at fault. The name is read while the
            // dialog is still open, and no focus at all gives an empty string, which matches no
            // expected field.
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        });
        QVERIFY(!ShowSalaryDlg());
        QCOMPARE(balloon, message);
        QCOMPARE(focused, field);
        QCOMPARE(NullToInt(b.G()->SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord"))), 0);
    }

    // A refusal of the rules at any step takes the whole entry back: no
    // income, no account opened (in the book or the list), no payment; the
    // message shows and the dialog stays open.
    void aRefusalSavesNothing_data()
    {
        QTest::addColumn<bool>("wrongSalaryKind");
        QTest::addColumn<QString>("field");
        QTest::newRow("salary on an expense category") << true << "vclcategory";
        QTest::newRow("a contribution without a category") << false << "gridmain";
    }
    void aRefusalSavesNothing()
    {
        QFETCH(bool, wrongSalaryKind);
        QFETCH(QString, field);
        EntryBook b;
        AddMember(b, QStringLiteral("张三"));
        // Removing the entry for code 144 takes away the category that 失业保险 would be booked to.
        // The category 社保支出 is not in this book either, so nothing can replace it.
        if (!wrongSalaryKind)
            b.book->ExecSql(QStringLiteral("DELETE FROM InexSystemCategory WHERE StandardCode=144"));
        const int accounts = AcctCount(b);
        // The loaded list is counted besides the table, because taking back the database rows does
        // not by itself remove an account from the list in memory.
        const int listed = AcctList(*b.G())->Count();
        QString balloon, focused, keys;
        bool stillOpen = false;
        SalaryRunner runner([&](TSalaryForm &f) {
            FillHead(f, QStringLiteral("张三"), QStringLiteral("8000"));
            // kMeals is an expense category. It is assigned to the field directly and not picked
            // from the list, so that the refusal comes when the salary is saved on it.
            if (wrongSalaryKind)
                f.vclcategory->AssignObject(b.G()->InexCategoryList(), kMeals);
            else
                PickFromList(f, "vclcategory", QStringLiteral("工资收入"));
            // Row 1 alone would be a valid contribution that opens an account. It makes sure there
            // is something to take back when the contribution in row 5 is refused.
            EditGridCell(f.gridmain, 2, 1, QStringLiteral("500"));
            EditGridCell(f.gridmain, 2, 5, QStringLiteral("50"));
            Press(f, "btnOK");
            balloon = LastBalloonText(f);
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            stillOpen = f.isVisible();
            // Column 0 holds the keys of the two filled rows. They must read 1 and 5 as before the
            // attempt, so that a second try from the open dialog starts from unchanged rows.
            keys = f.gridmain->Cells(0, 1) + QLatin1Char(',') + f.gridmain->Cells(0, 5);
        });
        QVERIFY(!ShowSalaryDlg());
        QVERIFY(stillOpen);
        QVERIFY2(!balloon.isEmpty(), qPrintable(balloon));
        // The refusal caused by a contribution must begin with the kind it concerns, because
        // several rows can hold amounts. For the wrong salary category only a non-empty text is
        // required.
        if (!wrongSalaryKind)
            QVERIFY(balloon.startsWith(QStringLiteral("失业保险：")));
        QCOMPARE(focused, field);
        QCOMPARE(keys, QStringLiteral("1,5"));
        QCOMPARE(AcctCount(b), accounts);
        QCOMPARE(AcctList(*b.G())->Count(), listed);
        QCOMPARE(NullToInt(b.G()->SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord"))), 0);
        // Both the line balance and the stored balance must be zero: the income is withdrawn
        // together with its effect on the account.
        QCOMPARE(b.LineBalance(b.bank->ID()), Money());
        QCOMPARE(b.StoredBalance(b.bank->ID()), Money());
        QVERIFY(!b.G()->InTrans());
    }

    // From the keyboard: Tab walks the fields the mode stores in order,
    // Escape saves nothing.
    void keyboard_data()
    {
        QTest::addColumn<bool>("gross");
        QTest::addColumn<QStringList>("walk");
        // The gross salary, tax category and tax are missing from this walk because they are
        // disabled in net mode, and Tab skips disabled widgets.
        QTest::newRow("net") << false
                             << QStringList{"vcltrandate", "vclaccount", "vclpayee", "vclcategory", "rbnnet",
                                            "vclnetamount", "gridmain"};
        QTest::newRow("gross") << true
                               << QStringList{"vcltrandate", "vclaccount", "vclpayee", "vclcategory", "rbnnet",
                                              "vclnetamount", "vclgrossamount", "vcltaxcategory", "vcltaxamount",
                                              "gridmain"};
    }
    void keyboard()
    {
        QFETCH(bool, gross);
        QFETCH(QStringList, walk);
        EntryBook b;
        QStringList walked;
        SalaryRunner runner([&](TSalaryForm &f) {
            // Gross mode is set directly and not by a click, so the mouse does not move the focus
            // before the walk starts.
            if (gross)
                f.rbngross->setChecked(true);
            f.vcltrandate->setFocus();
            walked << f.focusWidget()->objectName();
            for (int i = 1; i < walk.size(); ++i) {
                QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
                // The focus may sit on an inner widget without a name. Climbing to the nearest
                // named parent reports the field that the walk lists.
                QWidget *w = f.focusWidget();
                while (w && w->objectName().isEmpty())
                    w = w->parentWidget();
                walked << (w ? w->objectName() : QString());
            }
            // Escape must close the dialog as a cancel, which makes ShowSalaryDlg return false and
            // leaves the record table empty.
            QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(!ShowSalaryDlg());
        QCOMPARE(walked, walk);
        QCOMPARE(NullToInt(b.G()->SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord"))), 0);
    }
};

// The class uses Q_OBJECT inside a .cpp, so its moc output has to be included below, after the
// class definition it refers to.
VT_TEST_CLASS(TestSalaryDialog)
#include "tst_salarydialog.moc"
