// The receivable and debt dialogs through the launcher: loans lent and
// repaid with interest, instalments preset from the loan's schedule, bad
// debts, expenses settled by a debt, advances and their reimbursement.
#include "VtKindTestKit.h"

#include "RightDebtReimburseTransactFrm.h"
#include "RightDebtTransactFrm.h"
#include "VtCalc.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtFixtureBook.h"
#include "VtListBox.h"
#include "VtTheme.h"
#include "VtTransactRightDebt.h"
#include "MultiCashTransactFrm.h"
#include "VtGrid.h"
#include "VtTabWalk.h"

#include <QRadioButton>
#include <QTemporaryDir>

using namespace entrytest;

namespace {

// A car loan of 12000 over 12 months at 6 %, monthly from 2024-04-01.
TAcctRightDebtItem *CarLoan(KindBook &b, int payMode)
{
    // The cast is unchecked, so the number given to GetAcctItemClass has to be one whose factory
    // makes a TAcctRightDebtItem.
    TAccount *list = AcctList(*b.G());
    auto *loan = static_cast<TAcctRightDebtItem *>(GetAcctItemClass(52)());
    // The item joins the list first, is filled field by field, and is added to the book by
    // loan->Add() last. Only after that is its ID used, for the name and for the borrowing.
    list->TVtCollection::Add(loan);
    loan->SetNameField(QStringLiteral("车贷"));
    loan->SetCurrID(kCNY);
    loan->SetLoanMonthsField(12);
    loan->SetLoanAnnualRate(Amount("6"));
    loan->SetPayPeriodField(1);
    // The tests pass 1 for equal instalments, 2 for equal principal and 0 for a loan without a
    // schedule.
    loan->SetPayModeField(payMode);
    loan->SetFirstPayDateField(Day(2024, 4, 1));
    loan->Add();
    b.names.insert(loan->ID(), QStringLiteral("车贷"));
    // The debt itself comes from this borrowing, one month before the first payment: the loan is
    // credited with 12000 and the bank receives it, so the loan's balance starts at -12000.
    TRightDebtBorrowTransact borrow(b.G());
    borrow.SetTranDate(Day(2024, 3, 1));
    borrow.SetAcctIDA(loan->ID());
    borrow.SetCreditA(Amount("12000"));
    // AcctList and AmountList run in step: the amount at a position belongs to the account at the
    // same position.
    borrow.AcctList = QStringList{QString::number(b.bank->ID())};
    borrow.AmountList = QStringList{QStringLiteral("12000")};
    b.Post(borrow);
    return loan;
}

// What the book holds before an instalment dialog opens, in steps:
// "prepay" 3000 of the loan repaid early from the bank on 2024-04-15, "rate"
// the loan's rate raised to 12 % from 2024-06-01 (as the rate-change table
// writes it), "inst" the next instalment through the ledger.
void LoanHistory(KindBook &b, TAcctRightDebtItem *loan, const QString &steps)
{
    // Steps run in the order written. Empty parts are skipped, so an empty string means no history
    // at all.
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("rate")) {
            // The rate goes into both places, the table with its date and the account itself, so
            // that a preset has to choose by date: 6 % for an instalment before 2024-06-01, 12 %
            // on or after it.
            b.book->ExecSql(
                QStringLiteral("INSERT INTO AcctRightDebtRate (AcctID,ChangeDate,AnnualRate) VALUES (:A,:D,:R)"),
                QVariantList{loan->ID(), ToVariant(Day(2024, 6, 1)), ToVariant(Amount("12"))});
            loan->SetLoanAnnualRate(Amount("12"));
            loan->Update();
            // A rate change is no transaction, so the posting below is skipped.
            continue;
        }
        // Whatever is neither rate nor prepay is posted as an instalment.
        std::unique_ptr<TTransact> t = CreateTransact(step == QLatin1String("prepay") ? ttPay : ttPeriodPay, b.G());
        t->SetTranDate(Day(2024, 4, 15));
        t->SetAcctIDA(loan->ID());
        // An instalment is posted with principal 0 and gets its figures when it is posted. That is
        // why two of them bring the 12000 down to 10000, on which the third owes 100 at 12 %.
        t->SetDebitA(Amount(step == QLatin1String("prepay") ? "3000" : "0"));
        t->AcctList = QStringList{QString::number(b.bank->ID())};
        // The bank's amount is taken from the debit just set, so the account list and the
        // principal agree.
        t->AmountList = QStringList{QString::number(t->DebitA().ToDouble())};
        b.Post(*t);
    }
}

// What an instalment dialog offers: "principal|interest|date|本息合计".
QString ShownInstalment(TTransactForm &f)
{
    // The first two figures pass through Money and lose their trailing zeros, while the sum is the
    // label's text as displayed: the first instalment reads 1000|60|2024-04-01|1,060.00.
    return QStringList{Money::FromDouble(f.vclamounta->Value()).ToString(),
                       Money::FromDouble(Find<TVtCalcEdit>(f, "vclfee")->Value()).ToString(),
                       f.vcltrandate->Date().ToDateText(), Find<QLabel>(f, "lblbxsum")->text()}
        .join(QLatin1Char('|'));
}

// Ticks the box of several money accounts and types 现金 200 and 工资卡 110
// into the grid, each cell left with Enter.
void TypeTwoAccounts(TTransactForm &f)
{
    // The tick comes first because it switches the dialog to the grid. The two rows add up to 310,
    // the figure the repayment tests count with.
    Tick(f, "cbxmultiacct");
    auto *grid = Find<VtGrid>(f, "gridmain");
    EditGridCell(grid, 1, 1, QStringLiteral("现金"));
    EditGridCell(grid, 2, 1, QStringLiteral("200"));
    EditGridCell(grid, 1, 2, QStringLiteral("工资卡"));
    EditGridCell(grid, 2, 2, QStringLiteral("110"));
}

// A stored instalment: "principal|interest|date|what the bank paid".
QString StoredInstalment(KindBook &b, int tranId)
{
    // Debit plus credit gives the principal whichever side the record uses. The inner query sums
    // credit less debit over the bank's lines of the same bill, so money leaving the bank counts
    // as positive.
    const QStringList rows = ledgertest::Rows(
        b.book,
        QStringLiteral("SELECT R.DebitA+R.CreditA,R.Fee,R.TranDate,"
                       "(SELECT SUM(L.Credit-L.Debit) FROM TranBill L WHERE L.BillID=R.BillID AND L.AcctID=:Bank)"
                       " FROM TranRecord R WHERE R.TranID=:T"),
        QVariantList{b.bank->ID(), tranId});
    // Without a record the result is an empty string, which fails a comparison instead of reading
    // past the end of the list.
    if (rows.isEmpty())
        return QString();
    QStringList f = rows.first().split(QLatin1Char('|'));
    // Fields 0, 1 and 3 are money and are brought to one notation, so that 60.00 and 60 compare
    // equal; field 2 is the date, cut to its first ten characters to drop a time of day.
    for (int i : {0, 1, 3})
        f.replace(i, NullToCurr(f.at(i)).ToString());
    f.replace(2, f.at(2).left(10));
    return f.join(QLatin1Char('|'));
}

// An advance of the receivable 借给小王 paid from cash.
int Advance(KindBook &b, const QString &item, const char *amount, const TDateTime &date)
{
    // The receivable is debited and cash pays. The id is returned so that a test can look up later
    // which reimbursement has settled this advance.
    TRightDebtPayForRepaidTransact advance(b.G());
    advance.SetTranDate(date);
    advance.SetAcctIDA(b.loan->ID());
    advance.SetDebitA(Amount(amount));
    // WParam carries the item name by itself, the name a reimbursement is picked by; the comment
    // holds it with 垫付 added.
    advance.SetWParam(item);
    advance.SetComment(item + QStringLiteral("垫付"));
    advance.AcctList = QStringList{QString::number(b.cash->ID())};
    advance.AmountList = QStringList{QString::fromLatin1(amount)};
    b.Post(advance);
    return advance.TranID();
}

// Picks a row of a list combo box from the keyboard.
void PickItem(QWidget &form, const char *name, const QString &text)
{
    // The combo needs the focus and an open list before the arrow keys move through its rows;
    // Return then takes the current one.
    auto *combo = Find<TVtListComboBox>(form, name);
    combo->setFocus();
    combo->DropDown();
    // There may be no current row at first, and then one key press is spent on entering the list.
    // The extra round lets the last row be examined too, and the bound ends the search if the text
    // is not in the list.
    for (int i = 0; i < combo->ListBox()->count() + 1; ++i) {
        QListWidgetItem *current = combo->ListBox()->currentItem();
        if (current && current->text() == text)
            break;
        QTest::keyClick(combo, Qt::Key_Down);
    }
    QTest::keyClick(combo, Qt::Key_Return);
}

// "ticked date amount" of each advance row.
QStringList AdvanceRows(VtGrid *grid)
{
    // Starts at row 1 to pass over the header. A row reads like x 2024-03-02 200.00, with a dash
    // in place of the x when it is not ticked, so one comparison covers tick, date, amount and
    // order.
    QStringList rows;
    for (int row = 1; row < grid->RowCount(); ++row) {
        bool ticked = false;
        grid->GetCheckBoxState(TRightDebtReimburseTransactForm::kColTick, row, ticked);
        rows << QStringLiteral("%1 %2 %3").arg(ticked ? QStringLiteral("x") : QStringLiteral("-"),
                                               grid->Cells(TRightDebtReimburseTransactForm::kColDate, row),
                                               grid->Cells(TRightDebtReimburseTransactForm::kColAmount, row));
    }
    return rows;
}

QString Marks(KindBook &b, const QList<int> &advances)
{
    // CParam of an advance holds the TranID of the reimbursement that settled it, and 0 while the
    // advance is open. The marks come in the order of the ids passed in, whatever the order in the
    // table.
    QStringList marks;
    for (int id : advances)
        marks << QString::number(NullToInt(
            b.book->SqlOneValue(QStringLiteral("SELECT CParam FROM TranRecord WHERE TranID=:T"), QVariantList{id})));
    return marks.join(QLatin1Char(','));
}

// Ticks or unticks an advance row with the space key.
void ToggleRow(VtGrid *grid, int row)
{
    // The space key acts on the current cell of the focused grid, so both are set first. The row
    // is given as Cells counts it, with the header as 0, while setCurrentCell counts without the
    // header, hence row - 1.
    grid->setFocus();
    grid->setCurrentCell(row - 1, TRightDebtReimburseTransactForm::kColTick);
    QTest::keyClick(grid, Qt::Key_Space);
}

} // namespace

// The tests share one pattern: a DialogRunner is given the typing, ShowTransactDlg opens the
// dialog and returns whether the entry was saved, and the book is read afterwards. Books are made
// inside the tests, so ids, balances and record counts do not carry over from one to the next.
class TestRightDebtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }
    // Closes balloons after each data row, so LastBalloonText in the next row cannot pick up an
    // old one.
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    void lendAndBorrowKeepTheItemName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("record");
        // The record reads account, debit, credit and item name: lending debits the account with
        // 800, borrowing credits it.
        QTest::newRow("lend") << int(ttLend) << "loan|800|0|装修";
        QTest::newRow("borrow") << int(ttBorrow) << "loan|0|800|装修";
    }
    void lendAndBorrowKeepTheItemName()
    {
        QFETCH(int, type);
        QFETCH(QString, record);
        KindBook b;
        // Answers the message boxes that come up while a dialog runs and keeps their texts, so no
        // box waits for a user.
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("借给小王"));
            TypeInto(f, "vcltraninfo", QStringLiteral("装修"));
            TypeInto(f, "vclamounta", QStringLiteral("800"));
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(TTranType(type));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        const QString stored = Record(b, entry->TranID());
        // Only the first three fields and the rest from field 10 on are compared. The open-ended
        // section keeps the item name whole even if it held a separator.
        QCOMPARE(stored.section(QLatin1Char('|'), 0, 2) + QLatin1Char('|') + stored.section(QLatin1Char('|'), 10), record);
        // The money account moves the opposite way to the loan: lending takes 800 from the bank
        // and borrowing brings 800 in.
        QCOMPARE(b.LineBalance(b.bank->ID()).ToString(), type == ttLend ? QStringLiteral("-800") : QStringLiteral("800"));

        // The name is offered again for the account.
        QStringList offered;
        // The second dialog only looks. The account is picked first, since the names offered
        // belong to it, and then the drop-down list is read without choosing anything.
        DialogRunner again([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("借给小王"));
            auto *combo = Find<TVtListComboBox>(f, "vcltraninfo");
            combo->setFocus();
            combo->DropDown();
            for (int i = 0; i < combo->ListBox()->count(); ++i)
                offered << combo->ListBox()->item(i)->text();
            // The list is closed again so that no popup stays open when the typing ends.
            combo->CloseUp();
        });
        auto next = CreateTransact(TTranType(type));
        ShowTransactDlg(tstNone, asAdd, *next, nullptr, 0, 0);
        // Comparing the whole list proves both that the name is offered and that it appears once.
        QCOMPARE(offered, QStringList{QStringLiteral("装修")});
    }

    void aGatherShowsTheSumAndStoresPrincipalAndInterest()
    {
        KindBook b;
        AnsweringMessages messages;
        QString sum;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("借给小王"));
            TypeInto(f, "vclamounta", QStringLiteral("1000"));
            TypeInto(f, "vclfee", QStringLiteral("50"));
            // The interest is the last figure typed, so the field is left before the label is read
            // and the sum can include it.
            LeaveField();
            sum = Find<QLabel>(f, "lblbxsum")->text();
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttGather);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        // 1000 of principal and 50 of interest.
        QCOMPARE(sum, QStringLiteral("1,050.00"));
        const QString record = Record(b, entry->TranID());
        // Field 6 of a record is the interest. The principal alone stands in the credit field, so
        // the 50 do not reduce the loan.
        QCOMPARE(record.section(QLatin1Char('|'), 0, 2) + QLatin1Char('|') + record.section(QLatin1Char('|'), 6, 6),
                 QStringLiteral("loan|0|1000|50"));
        // The money account receives principal and interest.
        QCOMPARE(b.LineBalance(b.bank->ID()).ToString(), QStringLiteral("1050"));
    }

    // Collected or repaid into several accounts: the principal is what the
    // accounts move less the interest, so principal and interest add up to
    // the money whichever is typed first; 本息合计 follows every change.
    void aRepaymentIntoSeveralAccountsIsItsMoney_data()
    {
        // All rows use the same figures, 200 + 110 = 310 moved by the accounts, of which 10 are
        // interest and 300 principal; only the order of typing and the direction change.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("order"); // steps: principal, interest, grid (现金 200, 工资卡 110)
        QTest::addColumn<QString>("record"); // loan|principal (debitA|creditA)|interest
        QTest::newRow("collected, principal first") << int(ttGather) << "principal interest grid" << "loan|0|300|10";
        QTest::newRow("collected, grid first") << int(ttGather) << "grid principal interest" << "loan|0|300|10";
        // The principal is not typed at all here, so the dialog has to derive it: 310 in the grid
        // less 10 of interest gives 300.
        QTest::newRow("collected, interest then grid") << int(ttGather) << "interest grid" << "loan|0|300|10";
        // Repaying stands on the debit side of the loan, where collecting stands on the credit
        // side.
        QTest::newRow("repaid, principal first") << int(ttPay) << "principal interest grid" << "房贷|300|0|10";
        QTest::newRow("repaid, grid first") << int(ttPay) << "grid principal interest" << "房贷|300|0|10";
    }
    void aRepaymentIntoSeveralAccountsIsItsMoney()
    {
        QFETCH(int, type);
        QFETCH(QString, order);
        QFETCH(QString, record);
        KindBook b;
        AnsweringMessages messages;
        const QString loan = type == ttGather ? QStringLiteral("借给小王") : QStringLiteral("房贷");
        QStringList sums;
        DialogRunner runner([&](TTransactForm &f) {
            auto *sum = Find<QLabel>(f, "lblbxsum");
            PickFromList(f, "vclacctida", loan);
            // The steps are carried out as ordered, and the label is noted after each typed
            // figure, so the test can check that the sum follows step by step.
            for (const QString &step : order.split(QLatin1Char(' '))) {
                if (step == QLatin1String("principal")) {
                    TypeInto(f, "vclamounta", QStringLiteral("300"));
                    sums << sum->text();
                } else if (step == QLatin1String("interest")) {
                    TypeInto(f, "vclfee", QStringLiteral("10"));
                    sums << sum->text();
                } else {
                    TypeTwoAccounts(f);
                }
            }
            // Noted once more before confirming, because the grid step adds no entry of its own
            // and may be the last one.
            sums << sum->text();
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(TTranType(type));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        // Typing the principal alone shows it; the interest, the sum.
        if (order.startsWith(QLatin1String("principal")))
            QCOMPARE(sums.mid(0, 2), (QStringList{"300.00", "310.00"}));
        // Whatever the order, the sum shown at the end is the 310 that the accounts move.
        QCOMPARE(sums.last(), QStringLiteral("310.00"));
        // Fields 0, 1, 2 and 6 are account, debit, credit and interest.
        const QStringList f = Record(b, entry->TranID()).split(QLatin1Char('|'));
        QCOMPARE(QStringList({f.at(0), f.at(1), f.at(2), f.at(6)}).join(QLatin1Char('|')), record);
        // The accounts move the principal and the interest.
        const QString sign = type == ttGather ? QString() : QStringLiteral("-");
        // Collected money comes into cash and bank and repaid money leaves them, so the same
        // amounts are expected with the sign turned.
        QCOMPARE(b.LineBalance(b.cash->ID()).ToString(), sign + QStringLiteral("200"));
        QCOMPARE(b.LineBalance(b.bank->ID()).ToString(), sign + QStringLiteral("110"));
    }

    // Principal and interest that are not what the accounts move are
    // refused, with both figures, and nothing is written: a principal typed
    // over the grid's, or an instalment's money changed in the grid.
    void aRepaymentOtherThanItsMoneyIsRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("balloon");
        // 305 typed as principal plus 10 of interest make 315, against 200 + 110 = 310 in the
        // grid. For the instalment it is 1000 + 60 against the 1000 left in the grid.
        QTest::newRow("collected") << int(ttGather) << "315.00" << "本金加利息（315.00）与各账户金额合计（310.00）不符！";
        QTest::newRow("an instalment")
            << int(ttPeriodPay) << "1,060.00" << "本金加利息（1,060.00）与各账户金额合计（1,000.00）不符！";
    }
    void aRepaymentOtherThanItsMoneyIsRefused()
    {
        QFETCH(int, type);
        QFETCH(QString, sum);
        QFETCH(QString, balloon);
        KindBook b;
        TAcctRightDebtItem *loan = CarLoan(b, 2);
        // Counted after the loan is made, because the borrowing in CarLoan is a record too.
        const int before = RecordCount(b);
        AnsweringMessages messages;
        QString shown;
        QString shownSum;
        DialogRunner runner([&](TTransactForm &f) {
            if (type == ttPeriodPay) {
                // The instalment of 1 000 + 60 preset in the first row.
                Tick(f, "cbxmultiacct");
                auto *grid = Find<VtGrid>(f, "gridmain");
                // The name is entered first, then the amount of the same row is overwritten: 1000
                // instead of the full 1,060 leaves the 60 of interest unpaid by any account.
                EditGridCell(grid, 1, 1, QStringLiteral("工资卡"));
                EditGridCell(grid, 2, 1, QStringLiteral("1000"));
            } else {
                PickFromList(f, "vclacctida", QStringLiteral("借给小王"));
                TypeTwoAccounts(f);
                // The principal is typed last on purpose. The grid and the interest work it out as
                // 300, and a 305 typed before them would be replaced; typed after them it stays
                // and causes the mismatch.
                TypeInto(f, "vclfee", QStringLiteral("10"));
                TypeInto(f, "vclamounta", QStringLiteral("305"));
            }
            // The label shows principal plus interest as the fields hold them, not the total of
            // the grid, so the user sees the first of the two figures in the balloon.
            shownSum = Find<QLabel>(f, "lblbxsum")->text();
            Press(f, "vclconfirm");
            shown = LastBalloonText(f);
        });
        auto entry = CreateTransact(TTranType(type));
        // The instalment opens on the loan so that it is preset; the other kind picks its account
        // in the dialog.
        if (type == ttPeriodPay)
            entry->SetAcctIDA(loan->ID());
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(shownSum, sum);
        QCOMPARE(shown, balloon);
        // The refusal has to come before anything is written, so the number of records is the one
        // from before the dialog.
        QCOMPARE(RecordCount(b), before);
    }

    // A repayment above what is still owed on the loan is asked about when
    // it is saved, with the loan, what is owed and the excess: No writes
    // nothing, Yes saves it as typed. Up to what is owed nothing is asked.
    void anOverpaymentIsAskedAboutOnSave_data()
    {
        QTest::addColumn<QString>("principal");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("asked");
        // The question names what is owed, what is repaid and the difference: 12,500 - 12,000 =
        // 500 too much.
        const QString question = QStringLiteral("账户“车贷”尚余本金12,000.00，本次还款本金12,500.00，多出500.00。确实要保存吗？");
        // Exactly the amount owed is the boundary and counts as no overpayment, so the queued Yes
        // is not needed.
        QTest::newRow("what is owed") << "12000" << int(mrYes) << true << QString();
        QTest::newRow("more, answered No") << "12500" << int(mrNo) << false << question;
        QTest::newRow("more, answered Yes") << "12500" << int(mrYes) << true << question;
    }
    void anOverpaymentIsAskedAboutOnSave()
    {
        QFETCH(QString, principal);
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QFETCH(QString, asked);
        KindBook b;
        TAcctRightDebtItem *loan = CarLoan(b, 2);
        const int before = RecordCount(b);
        AnsweringMessages messages;
        // The answer is queued before the dialog opens, since the question comes up while confirm
        // is being handled.
        messages.answers = {answer};
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("车贷"));
            TypeInto(f, "vclamounta", principal);
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttPay);
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), saved);
        QStringList seen;
        // Only messages naming the loan count, so an unrelated message does not disturb the
        // comparison. The const view keeps the range loop from detaching the Qt container.
        for (const QString &m : std::as_const(messages.messages))
            if (m.contains(QStringLiteral("车贷")))
                seen << m;
        // An empty expectation stands for no question at all; otherwise the question has to come
        // exactly once.
        QCOMPARE(seen, asked.isEmpty() ? QStringList() : QStringList{asked});
        if (!saved)
            QCOMPARE(RecordCount(b), before);
        // The loan starts at -12000 and a saved repayment is added to it: 12000 leaves 0, 12500
        // leaves 500, and a refused one leaves -12000.
        QCOMPARE(b.LineBalance(loan->ID()), saved ? Amount(principal.toLatin1().constData()) - Amount("12000") : Amount("-12000"));
    }

    void anInstalmentStartsFromTheSchedule_data()
    {
        // The entered column is the number of instalments booked before the dialog opens.
        QTest::addColumn<int>("payMode");
        QTest::addColumn<int>("entered");
        QTest::newRow("equal instalments, first") << 1 << 0;
        QTest::newRow("equal instalments, after three") << 1 << 3;
        QTest::newRow("equal principal, first") << 2 << 0;
        QTest::newRow("no schedule") << 0 << 0;
    }
    void anInstalmentStartsFromTheSchedule()
    {
        QFETCH(int, payMode);
        QFETCH(int, entered);
        KindBook b;
        TAcctRightDebtItem *loan = CarLoan(b, payMode);
        // These go through the ledger with an amount of 0 and no principal, interest or date, so
        // the ledger works out each instalment itself and the dialog then has to continue the row.
        for (int i = 0; i < entered; ++i) {
            TRightDebtPeriodPayTransact paid(b.G());
            paid.SetAcctIDA(loan->ID());
            paid.AcctList = QStringList{QString::number(b.bank->ID())};
            paid.AmountList = QStringList{QStringLiteral("0")};
            b.Post(paid);
        }
        // The instalment the ledger books, to the cent.
        const TCalcInterest::TBxPayment next =
            TCalcInterest::CalcLoanInstalment(payMode, -loan->GetBalance(), 12 - entered, 1, 6);
        // The expected figures come from the calculation class: the balance with its sign turned,
        // because a debt is negative, and the 12 - entered instalments that are left. After three
        // booked, the rest is spread over nine.
        const Money capital = next.Capital;
        const Money interest = next.Interest;
        AnsweringMessages messages;
        QStringList seen;
        // The fields are read before anything is typed, so they show purely what the dialog
        // presets.
        DialogRunner runner([&](TTransactForm &f) {
            seen << Money::FromDouble(f.vclamounta->Value()).ToString()
                 << Money::FromDouble(Find<TVtCalcEdit>(f, "vclfee")->Value()).ToString()
                 << f.vcltrandate->Date().ToDateText();
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttPeriodPay);
        entry->SetAcctIDA(loan->ID());
        const bool saved = ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        // Without a schedule nothing can be worked out: both figures are 0 and the date is the one
        // the book proposes for a new record. Whether confirming then saves is not examined for
        // this row.
        if (payMode == 0) {
            QCOMPARE(seen, (QStringList{"0", "0", b.G()->PreviousRecordDate().ToDateText()}));
            return;
        }
        // A fixed figure beside the computed ones: 12000 at 6 % a year is 720, a month's share of
        // which is 60.
        if (payMode == 1 && entered == 0)
            QCOMPARE(interest.ToString(), QStringLiteral("60"));
        // The due date moves on by one month per booked instalment: after three it is 2024-07-01.
        QCOMPARE(seen, (QStringList{capital.ToString(), interest.ToString(),
                                    TVtDateTime::IncMonth(Day(2024, 4, 1), entered).ToDateText()}));
        QVERIFY(saved);
        // The preset is confirmed unchanged, so the record has to hold the same principal on the
        // debit side and the same interest.
        const QString record = Record(b, entry->TranID());
        QCOMPARE(record.section(QLatin1Char('|'), 1, 2) + QLatin1Char('|') + record.section(QLatin1Char('|'), 6, 6),
                 capital.ToString() + QStringLiteral("|0|") + interest.ToString());
    }

    // The instalment offered is worked out from its own date: what was owed
    // before it and the rate in force on it, whatever was entered first.
    void thePresetFollowsTheInstalmentsOwnDate_data()
    {
        QTest::addColumn<int>("payMode");
        QTest::addColumn<QString>("before"); // steps of LoanHistory
        QTest::addColumn<QString>("shown");  // ShownInstalment
        QTest::addColumn<QString>("stored"); // StoredInstalment
        // The prepayment is dated 2024-04-15, after the instalment of 2024-04-01. On that date
        // 12000 were still owed, so principal stays 12000 / 12 = 1000 and interest 60.
        QTest::newRow("equal principal, a later prepayment entered first")
            << 2 << "prepay" << "1000|60|2024-04-01|1,060.00" << "1000|60|2024-04-01|1060";
        // The level payment of 1,032.80 also rests on the full 12000: 60 of interest leave 972.80
        // of principal.
        QTest::newRow("equal instalments, a later prepayment entered first")
            << 1 << "prepay" << "972.8|60|2024-04-01|1,032.80" << "972.8|60|2024-04-01|1032.8";
        QTest::newRow("equal principal, a rate change from a later date")
            << 2 << "rate" << "1000|60|2024-04-01|1,060.00" << "1000|60|2024-04-01|1060";
        // Two instalments leave 10000, and the third is due on the very day the rate changes, so
        // it already owes 12 % / 12 = 1 % of that, 100.
        QTest::newRow("equal principal, the rate change in force on its date")
            << 2 << "inst inst rate" << "1000|100|2024-06-01|1,100.00" << "1000|100|2024-06-01|1100";
    }
    void thePresetFollowsTheInstalmentsOwnDate()
    {
        QFETCH(int, payMode);
        QFETCH(QString, before);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        KindBook b;
        TAcctRightDebtItem *loan = CarLoan(b, payMode);
        // The history is posted before the dialog opens, because the preset is worked out from
        // what the book holds at that time.
        LoanHistory(b, loan, before);
        AnsweringMessages messages;
        QString seen;
        DialogRunner runner([&](TTransactForm &f) {
            // Read before the account is picked, so picking cannot have influenced the figures.
            seen = ShownInstalment(f);
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttPeriodPay);
        entry->SetAcctIDA(loan->ID());
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(seen, shown);
        // The stored text ends with what the bank paid, which shows that the account moved
        // principal and interest together.
        QCOMPARE(StoredInstalment(b, entry->TranID()), stored);
    }

    // After "保存并继续" the dialog offers the instalment after the one
    // saved, as a fresh dialog opened then offers it; confirming it
    // untouched stores what the fresh dialog stores.
    void saveAndContinueOffersTheNextInstalment_data()
    {
        QTest::addColumn<int>("payMode");
        QTest::addColumn<QString>("before"); // steps of LoanHistory
        QTest::addColumn<bool>("grid");      // paid through the grid of several accounts
        QTest::addColumn<QString>("second"); // StoredInstalment of the second
        // The first instalment takes 1000, so the second owes 0.5 % of 11000, which is 55.
        QTest::newRow("equal principal") << 2 << "" << false << "1000|55|2024-05-01|1055";
        // After 972.80 of principal 11027.20 are left; 0.5 % of that is 55.14, and the rest of the
        // level payment of 1032.80 is 977.66 of principal.
        QTest::newRow("equal instalments") << 1 << "" << false << "977.66|55.14|2024-05-01|1032.8";
        // By May the first instalment and the prepayment have taken 4000. The 8000 left are spread
        // over 11 instalments, 727.27 each, and owe 40 of interest.
        QTest::newRow("equal principal, a later prepayment entered first")
            << 2 << "prepay" << false << "727.27|40|2024-05-01|767.27";
        QTest::newRow("equal principal, through the grid") << 2 << "" << true << "1000|55|2024-05-01|1055";
    }
    void saveAndContinueOffersTheNextInstalment()
    {
        QFETCH(int, payMode);
        QFETCH(QString, before);
        QFETCH(bool, grid);
        QFETCH(QString, second);
        // Chooses the paying account in either layout. In the grid only the name is entered, so
        // the amount in that row stays the one the dialog has put there.
        auto chooseBank = [&](TTransactForm &f) {
            if (!grid) {
                PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
                return;
            }
            Tick(f, "cbxmultiacct");
            EditGridCell(Find<VtGrid>(f, "gridmain"), 1, 1, QStringLiteral("工资卡"));
        };
        AnsweringMessages messages;

        // Two in one dialog: the second confirmed as offered.
        QString continued;
        QString continuedStored;
        {
            // Each of the two ways gets a book of its own with the same loan and history, so the
            // results can be compared directly.
            KindBook b;
            TAcctRightDebtItem *loan = CarLoan(b, payMode);
            LoanHistory(b, loan, before);
            DialogRunner runner([&](TTransactForm &f) {
                chooseBank(f);
                // This saves the first instalment and keeps the dialog open; what it shows next is
                // already the offer for the second.
                Press(f, "vclcontinueadd");
                continued = ShownInstalment(f);
                // Confirmed without choosing the account again, so the account of the first
                // instalment has to be carried over, through the grid as well; the bank's figure
                // in the stored text would show it if not.
                Press(f, "vclconfirm");
            });
            auto entry = CreateTransact(ttPeriodPay);
            entry->SetAcctIDA(loan->ID());
            QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
            // By now the entry stands for the second instalment, so its TranID leads to the record
            // saved last.
            continuedStored = StoredInstalment(b, entry->TranID());
        }

        // The same typing in two dialogs.
        QString fresh;
        QString freshStored;
        {
            KindBook b;
            TAcctRightDebtItem *loan = CarLoan(b, payMode);
            LoanHistory(b, loan, before);
            // Both rounds write to the same variables, so the values of the second dialog are the
            // ones that remain.
            for (int i = 0; i < 2; ++i) {
                DialogRunner runner([&](TTransactForm &f) {
                    fresh = ShownInstalment(f);
                    chooseBank(f);
                    Press(f, "vclconfirm");
                });
                auto entry = CreateTransact(ttPeriodPay);
                entry->SetAcctIDA(loan->ID());
                QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
                freshStored = StoredInstalment(b, entry->TranID());
            }
        }
        // First the offers are compared with each other, then the stored records, and last the
        // figures worked out by hand, so two equally wrong results would still be noticed.
        QCOMPARE(continued, fresh);
        QCOMPARE(continuedStored, freshStored);
        QCOMPARE(continuedStored, second);
    }

    // A collection, a repayment or an instalment always moves money: saved
    // without a money account it is refused under the picker and nothing
    // is written.
    void aRepaymentWithoutMoneyIsRefused_data()
    {
        // The balloon asks for a receiving account when money is collected and for a paying one
        // when it is repaid.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("collected") << int(ttGather) << "请选择收款账户！";
        QTest::newRow("repaid") << int(ttPay) << "请选择支付账户！";
        QTest::newRow("an instalment collected") << int(ttPeriodGather) << "请选择收款账户！";
        QTest::newRow("an instalment repaid") << int(ttPeriodPay) << "请选择支付账户！";
    }
    void aRepaymentWithoutMoneyIsRefused()
    {
        QFETCH(int, type);
        QFETCH(QString, balloon);
        KindBook b;
        TAcctRightDebtItem *loan = CarLoan(b, 2);
        // Counted once the loan and its borrowing are in the book, so only a record written by the
        // dialog would change it.
        const int before = RecordCount(b);
        AnsweringMessages messages;
        QString shown;
        bool atThePicker = false;
        DialogRunner runner([&](TTransactForm &f) {
            // The two kinds without a schedule get their principal and interest typed, so the
            // missing account is what is left to refuse; the instalment kinds are confirmed as
            // they open.
            if (type == ttGather || type == ttPay) {
                TypeInto(f, "vclamounta", QStringLiteral("1000"));
                TypeInto(f, "vclfee", QStringLiteral("60"));
            }
            Press(f, "vclconfirm");
            shown = LastBalloonText(f);
            // The balloon alone does not tell where it points, so the error mark on the picker is
            // checked too. Both are read before cancel closes the dialog.
            atThePicker = VtHasErrorMark(Find<QWidget>(f, "vclacctidb"));
            Press(f, "vclcancel");
        });
        auto entry = CreateTransact(TTranType(type));
        entry->SetAcctIDA(loan->ID());
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(shown, balloon);
        QVERIFY(atThePicker);
        QCOMPARE(RecordCount(b), before);
    }

    // After an instalment is deleted the dialog offers its date again, with
    // the figures of that date; saving it books that date once.
    void aDeletedInstalmentIsOfferedAgain_data()
    {
        // Two instalments are booked, for April and May, and one of them is deleted; the dialog
        // has to fill that gap before it goes on to June.
        QTest::addColumn<int>("deleted"); // which of the two booked, from 0
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("following"); // the instalment offered after saving it
        // With April deleted, its own date sees the full 12000 again, hence 60 of interest. Once
        // it is saved, April and May together leave 10000, and June owes 50.
        QTest::newRow("the first") << 0 << "1000|60|2024-04-01|1,060.00" << "1000|50|2024-06-01|1,050.00";
        // With May deleted, April still counts: 11000 are owed on 2024-05-01, which gives 55.
        QTest::newRow("the second") << 1 << "1000|55|2024-05-01|1,055.00" << "1000|50|2024-06-01|1,050.00";
    }
    void aDeletedInstalmentIsOfferedAgain()
    {
        QFETCH(int, deleted);
        QFETCH(QString, shown);
        QFETCH(QString, following);
        KindBook b;
        TAcctRightDebtItem *loan = CarLoan(b, 2);
        QList<int> booked;
        // Both are posted with an amount of 0, so their figures and due dates are left to the
        // ledger. The ids are kept in booking order, which is what the deleted column refers to.
        for (int i = 0; i < 2; ++i) {
            TRightDebtPeriodPayTransact paid(b.G());
            paid.SetAcctIDA(loan->ID());
            paid.AcctList = QStringList{QString::number(b.bank->ID())};
            paid.AmountList = QStringList{QStringLiteral("0")};
            b.Post(paid);
            booked << paid.TranID();
        }
        {
            TRightDebtPeriodPayTransact gone(b.G());
            gone.LoadByID(booked.at(deleted));
            // The deletion runs inside a database transaction. A QVERIFY in the lambda leaves only
            // the lambda, so the test itself would go on after a failure there.
            VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("delete"), [&] { QVERIFY(gone.Delete()); });
        }
        AnsweringMessages messages;
        QStringList seen;
        DialogRunner runner([&](TTransactForm &f) {
            seen << ShownInstalment(f);
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            // Saving and continuing shows two offers in one dialog: the gap that was just filled
            // and the instalment after it. The second is only looked at and then cancelled, so the
            // result of ShowTransactDlg is not checked.
            Press(f, "vclcontinueadd");
            seen << ShownInstalment(f);
            Press(f, "vclcancel");
        });
        auto entry = CreateTransact(ttPeriodPay);
        entry->SetAcctIDA(loan->ID());
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(seen, (QStringList{shown, following}));
        // Each due date is booked once.
        QCOMPARE(ledgertest::Rows(b.book,
                                  QStringLiteral("SELECT substr(TranDate,1,10) FROM TranRecord WHERE AcctIDA=:A "
                                                 "AND TranType=:T ORDER BY TranDate"),
                                  QVariantList{loan->ID(), int(ttPeriodPay)}),
                 (QStringList{"2024-04-01", "2024-05-01"}));
    }

    // The figures follow the date and the loan shown, whichever is changed
    // last, until principal or interest is typed by hand (equal principal,
    // 3000 repaid early on 2024-04-15: 2024-04-01 owes 1000 + 60,
    // 2024-05-01 750 + 45 on the 9000 left).
    void theInstalmentIsThatOfTheDateShown_data()
    {
        // Each row gives the steps in the order they are typed; opensOnLoan tells whether the loan
        // is known from the start or only after it has been picked.
        QTest::addColumn<QString>("steps"); // date, loan, principal (800), in order
        QTest::addColumn<bool>("opensOnLoan");
        QTest::addColumn<QString>("stored"); // StoredInstalment
        // Nothing is typed: on 2024-04-01 the prepayment of 2024-04-15 does not count yet, so the
        // figures are those of the full 12000.
        QTest::newRow("as preset") << "" << true << "1000|60|2024-04-01|1060";
        // On 2024-05-01 it does count, but no instalment is booked yet: 9000 / 12 = 750 of
        // principal and 0.5 % of 9000 = 45 of interest.
        QTest::newRow("date typed after the preset") << "date" << true << "750|45|2024-05-01|795";
        // Typing the principal by hand does not work out the interest again: it stays 45, and the
        // bank pays 845.
        QTest::newRow("date, then the principal by hand") << "date principal" << true << "800|45|2024-05-01|845";
        // After a principal typed by hand a new date changes only the date. The interest stays at
        // the 60 of the first preset, so the bank pays 860.
        QTest::newRow("the principal by hand, then the date") << "principal date" << true << "800|60|2024-05-01|860";
        QTest::newRow("loan picked, no date typed") << "loan" << false << "1000|60|2024-04-01|1060";
        // The date comes first, when there is no loan to work anything out from. Picking the loan
        // then has to use the typed date and not replace it with the first due date.
        QTest::newRow("date typed, then the loan") << "date loan" << false << "750|45|2024-05-01|795";
        QTest::newRow("loan, then the date") << "loan date" << false << "750|45|2024-05-01|795";
    }
    void theInstalmentIsThatOfTheDateShown()
    {
        QFETCH(QString, steps);
        QFETCH(bool, opensOnLoan);
        QFETCH(QString, stored);
        KindBook b;
        TAcctRightDebtItem *loan = CarLoan(b, 2);
        LoanHistory(b, loan, QStringLiteral("prepay"));
        AnsweringMessages messages;
        QString shown;
        DialogRunner runner([&](TTransactForm &f) {
            // Any step other than date and loan types the principal. The empty string yields no
            // steps, so the preset is confirmed as it stands.
            for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (step == QLatin1String("date"))
                    TypeInto(f, "vcltrandate", QStringLiteral("20240501"));
                else if (step == QLatin1String("loan"))
                    PickFromList(f, "vclacctida", QStringLiteral("车贷"));
                else
                    TypeInto(f, "vclamounta", QStringLiteral("800"));
            }
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            // Read immediately before confirming, after the paying account is picked, so it is the
            // final state of the dialog that is compared with the record.
            shown = ShownInstalment(f);
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttPeriodPay);
        if (opensOnLoan)
            entry->SetAcctIDA(loan->ID());
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        // What was shown is what is stored.
        const QStringList f = StoredInstalment(b, entry->TranID()).split(QLatin1Char('|'));
        // Only principal, interest and date are compared here: the fourth part is a formatted
        // label on one side and the bank's payment on the other, 1,060.00 against 1060.
        QCOMPARE(shown.section(QLatin1Char('|'), 0, 2), QStringList(f.mid(0, 3)).join(QLatin1Char('|')));
        QCOMPARE(StoredInstalment(b, entry->TranID()), stored);
    }

    // The fixture's mortgage (13 000 owed at 5.4 %, 13 instalments booked)
    // after 5 000 repaid early on 2015-01-12: an instalment dated
    // 2015-02-10 by hand owes a month's interest on the 8 000 left.
    void aMortgageInstalmentOnATypedDate()
    {
        // The fixture book is a file in this directory. The directory is declared first, so it is
        // removed only after the book object has gone.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("mortgage.vtb")));
        TGlobalObject &g = *fixture.Global();
        const int mortgage = fixture.AcctID(QStringLiteral("房贷"));
        const int bank = fixture.AcctID(QStringLiteral("工资卡"));
        {
            // The repayment is made through the ledger and not through a dialog; it takes the debt
            // from 13000 to 8000 before the instalment is entered.
            TRightDebtPayTransact prepay(&g);
            prepay.SetTranDate(Day(2015, 1, 12));
            prepay.SetAcctIDA(mortgage);
            prepay.SetDebitA(Amount("5000"));
            prepay.AcctList = QStringList{QString::number(bank)};
            prepay.AmountList = QStringList{QStringLiteral("5000")};
            VtInTrans(g, QStringLiteral("test"), QStringLiteral("prepay"), [&] { QVERIFY(prepay.Add()); });
        }
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            // The loan comes with the entry, so the dialog opens with a preset, and the typed date
            // then has to replace its figures.
            TypeInto(f, "vcltrandate", QStringLiteral("20150210"));
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttPeriodPay);
        entry->SetAcctIDA(mortgage);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        // The record is loaded into a new object, so the checks see what the book holds and not
        // what the dialog left in the entry.
        std::unique_ptr<TTransact> saved = CreateTransact(ttPeriodPay);
        saved->LoadByID(entry->TranID());
        QCOMPARE(saved->TranDate().ToDateText(), QStringLiteral("2015-02-10"));
        QCOMPARE(saved->DebitA().ToString(), QStringLiteral("20.33"));
        // 8000 at 5.4 % a year is 432, a month's share of which is 36; on the earlier 13000 it
        // would have been 58.50.
        QCOMPARE(saved->Fee().ToString(), QStringLiteral("36"));
        vttest::CheckBookAtTeardown(&g, "the fixture book");
    }

    void aBadDebtHasItsOwnOptions_data()
    {
        // The record reads account, debit, credit, number of records and field 8, which is 0 for a
        // debt that need not be repaid and 1 for a claim that cannot be collected.
        QTest::addColumn<bool>("relieved");
        QTest::addColumn<QString>("record");
        QTest::newRow("不必归还的债务") << true << "房贷|300|0|1|0";
        QTest::newRow("不能收回的债权") << false << "房贷|0|300|1|1";
    }
    void aBadDebtHasItsOwnOptions()
    {
        QFETCH(bool, relieved);
        QFETCH(QString, record);
        KindBook b;
        AnsweringMessages messages;
        QStringList captions;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("房贷"));
            // The account field is left before the captions of the two buttons are read, so that
            // they are the ones shown for this kind of record.
            LeaveField();
            captions << Find<QRadioButton>(f, "rbtincrease")->text() << Find<QRadioButton>(f, "rbtdecrease")->text();
            // The button decides the side: relief debits the account with 300, a lost claim
            // credits it.
            Press(f, relieved ? "rbtincrease" : "rbtdecrease");
            TypeInto(f, "vclamounta", QStringLiteral("300"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttBadDebt);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(captions, (QStringList{"不必归还的债务", "不能收回的债权"}));
        const QStringList f = Record(b, entry->TranID()).split(QLatin1Char('|'));
        // A count of 1 shows that the write-off is a single record in a book that was empty
        // before.
        QCOMPARE(QStringList({f[0], f[1], f[2], QString::number(RecordCount(b)), f[8]}).join(QLatin1Char('|')), record);
    }

    void anExpenseSettledByADebtKeepsItsType()
    {
        KindBook b;
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("房贷"));
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            TypeInto(f, "vclamounta", QStringLiteral("88"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttRightDebtInex);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        // The text starts with the record's type. It has to stay ttRightDebtInex although a
        // category of an ordinary expense is chosen, and the debt is credited with the 88.
        QCOMPARE(StoredRecord(b, entry->TranID()), QStringLiteral("ttRightDebtInex|房贷|0|88|meals|0"));
    }

    void anAdvanceNeedsAnItemName()
    {
        KindBook b;
        AnsweringMessages messages;
        QString shown;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("借给小王"));
            // Account, amount and money account are all filled in, so the missing item name is the
            // only thing the dialog can object to.
            TypeInto(f, "vclamounta", QStringLiteral("200"));
            PickFromList(f, "vclacctidb", QStringLiteral("现金"));
            Press(f, "vclconfirm");
            shown = LastBalloonText(f);
        });
        auto entry = CreateTransact(ttPayForRepaid);
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(shown, QStringLiteral("请输入或选择款项名称！"));
        // The book starts without records, so a refused advance leaves the count at 0.
        QCOMPARE(RecordCount(b), 0);
    }

    void aReimbursementSettlesItsAdvances()
    {
        KindBook b;
        // 200 + 150 + 170 = 520, the sum expected in the dialog below. The ids stay in this order
        // for Marks.
        const QList<int> trip = {Advance(b, QStringLiteral("出差"), "200", Day(2024, 3, 2)),
                                 Advance(b, QStringLiteral("出差"), "150", Day(2024, 3, 4)),
                                 Advance(b, QStringLiteral("出差"), "170", Day(2024, 3, 6))};
        // An open advance of the same account under another item: it must not show up among the
        // rows of 出差 or in their sum.
        Advance(b, QStringLiteral("会议"), "50", Day(2024, 2, 1));
        AnsweringMessages messages;

        // New: the open advances of the item, all ticked, summed.
        QStringList rows;
        QStringList figures;
        DialogRunner runner([&](TTransactForm &f) {
            // The account is picked before the item, since the items offered are those of the
            // account; picking the item then fills the grid.
            PickFromList(f, "vclacctida", QStringLiteral("借给小王"));
            PickItem(f, "vcltraninfo", QStringLiteral("出差"));
            rows = AdvanceRows(Find<VtGrid>(f, "GridDf"));
            // The first figure is the total of the ticked advances, the second the amount actually
            // received. They start out equal, so there is no difference to explain.
            figures << Money::FromDouble(Find<TVtCalcEdit>(f, "vclbxamount")->Value()).ToString()
                    << Money::FromDouble(f.vclamounta->Value()).ToString();
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttReimburse);
        entry->SetTranDate(Day(2024, 3, 10));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(rows, (QStringList{"x 2024-03-02 200.00", "x 2024-03-04 150.00", "x 2024-03-06 170.00"}));
        QCOMPARE(figures, (QStringList{"520", "520"}));
        const int first = entry->TranID();
        // arg replaces every %1 in the text, so all three advances have to carry the id of this
        // one reimbursement.
        QCOMPARE(Marks(b, trip), QStringLiteral("%1,%1,%1").arg(first));
        // The reimbursement credits the receivable with the full 520.
        QCOMPARE(Record(b, first).section(QLatin1Char('|'), 2, 2), QStringLiteral("520"));

        // A new one no longer lists them.
        QStringList left;
        DialogRunner another([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("借给小王"));
            PickItem(f, "vcltraninfo", QStringLiteral("出差"));
            left = AdvanceRows(Find<VtGrid>(f, "GridDf"));
        });
        auto next = CreateTransact(ttReimburse);
        ShowTransactDlg(tstNone, asAdd, *next, nullptr, 0, 0);
        // All three advances carry a mark by now, so a new reimbursement finds none of them open.
        QCOMPARE(left, QStringList());

        // Editing lists all advances of the item with its own ticked; one
        // unticked stays open, the others carry the rewritten TranID.
        auto stored = CreateTransact(ttReimburse);
        // Loaded into a new object, as a user would open the saved record for editing.
        stored->LoadByID(first);
        QStringList listed;
        DialogRunner edit([&](TTransactForm &f) {
            auto *grid = Find<VtGrid>(f, "GridDf");
            listed = AdvanceRows(grid);
            // Row 2 is the advance of 150; the grid is read before this, so the listed rows still
            // show all three ticked.
            ToggleRow(grid, 2);
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        QCOMPARE(listed, (QStringList{"x 2024-03-02 200.00", "x 2024-03-04 150.00", "x 2024-03-06 170.00"}));
        // Editing writes the record anew under another id, so the id is read again after the
        // dialog and the earlier one is no longer used.
        const int rewritten = stored->TranID();
        // The unticked advance goes back to 0, and the other two move on to the new id. Marks left
        // on the old id would point to no record.
        QCOMPARE(Marks(b, trip), QStringLiteral("%1,0,%1").arg(rewritten));

        // Deleting it opens them again.
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("delete"), [&] { stored->Delete(); });
        // Deleting has to clear the marks as well, or the advances could not be reimbursed a
        // second time.
        QCOMPARE(Marks(b, trip), QStringLiteral("0,0,0"));
    }

    void aDifferenceNeedsACategoryOfItsDirection_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("balloon");
        // The advances add up to 520. Receiving 540 is 20 more and needs an income category;
        // receiving 500 is 20 less and needs an expense category. The last row is the one that
        // fits and is saved.
        QTest::newRow("more with an expense") << "540" << "早午晚餐" << "您应该选择收入项目！";
        QTest::newRow("less with none") << "500" << "" << "您应该选择支出项目！";
        QTest::newRow("less with an income") << "500" << "工资收入" << "您应该选择支出项目！";
        QTest::newRow("less with an expense") << "500" << "早午晚餐" << "";
    }
    void aDifferenceNeedsACategoryOfItsDirection()
    {
        QFETCH(QString, actual);
        QFETCH(QString, category);
        QFETCH(QString, balloon);
        KindBook b;
        Advance(b, QStringLiteral("出差"), "200", Day(2024, 3, 2));
        Advance(b, QStringLiteral("出差"), "320", Day(2024, 3, 4));
        AnsweringMessages messages;
        QString shown;
        bool differenceShown = false;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("借给小王"));
            PickItem(f, "vcltraninfo", QStringLiteral("出差"));
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            TypeInto(f, "vclamounta", actual);
            // The field is left so that the dialog takes in the amount and shows the category
            // picker, which is there only because of the difference.
            LeaveField();
            differenceShown = Find<QWidget>(f, "vclinex")->isVisible();
            auto *inex = Find<TVtListCombo>(f, "vclinex");
            // The picker is cleared explicitly for the row without a category, so that a value
            // already in it cannot satisfy the check.
            if (category.isEmpty())
                inex->ClearValue();
            else
                PickFromList(f, "vclinex", category);
            Press(f, "vclconfirm");
            // The result stays 0 while the dialog has not been accepted. Only then is there a
            // balloon to read; after a successful save the expected text is empty.
            if (f.result() == 0)
                shown = LastBalloonText(f);
        });
        auto entry = CreateTransact(ttReimburse);
        const bool saved = ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QVERIFY(differenceShown);
        QCOMPARE(shown, balloon);
        QCOMPARE(saved, balloon.isEmpty());
    }

    void editingAReimbursedAdvanceKeepsItsMark()
    {
        KindBook b;
        const int advance = Advance(b, QStringLiteral("出差"), "200", Day(2024, 3, 2));
        // The mark is written straight into the table, so no reimbursement is needed; 4242 is an
        // arbitrary id that can be recognised afterwards.
        b.book->ExecSql(QStringLiteral("UPDATE TranRecord SET CParam=:C WHERE TranID=:T"), QVariantList{4242, advance});
        AnsweringMessages messages;
        auto stored = CreateTransact(ttPayForRepaid);
        stored->LoadByID(advance);
        DialogRunner edit([&](TTransactForm &f) {
            // Only the comment is changed, a field that has nothing to do with the settlement.
            TypeInto(f, "vclcomment", QStringLiteral("改过的备注"));
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        // The mark is looked up under the id the entry has after saving, since an update may store
        // the record under a new one. Losing it would make the settled advance look open again.
        QCOMPARE(Marks(b, {stored->TranID()}), QStringLiteral("4242"));
    }

    // A lend paid from several accounts: Tab walks the dialog as laid out
    // (the fields top to bottom, the accounts' grid after its switch, then
    // 更多 and the buttons) and shows where it is at every stop; Enter in
    // 备注 saves the lend with its two accounts, Escape leaves the next one
    // unsaved.
    void aLendFromTwoAccountsByKeys()
    {
        // The theme is applied before the dialog is made, so the stops are judged by the look the
        // theme gives them.
        VtApplyTheme();
        KindBook b;
        AnsweringMessages messages;
        QString walk;
        DialogRunner runner([&](TTransactForm &f) {
            f.activateWindow();
            // A failing check inside the lambda leaves only the lambda. The lend is then not
            // confirmed, so ShowTransactDlg returns false and the check after it fails as well.
            QVERIFY(QTest::qWaitForWindowActive(&f));
            auto &multi = static_cast<TMultiCashTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("借给小王"));
            // The switch is worked with the space key and not the mouse, because the whole lend is
            // to be possible from the keyboard.
            multi.cbxmultiacct->setFocus(Qt::TabFocusReason);
            QTest::keyClick(multi.cbxmultiacct, Qt::Key_Space);
            QVERIFY(multi.MultiLayout());
            // The round is taken after the switch to the grid, since the grid has to be one of its
            // stops. It starts at the date field, and the names of the stops are kept for the
            // failure texts.
            const QList<QWidget *> round = vttest::TabRound(f.vcltrandate);
            QStringList names;
            for (QWidget *w : round)
                names << vttest::StopName(w);
            walk = names.join(QLatin1Char(' '));
            QVERIFY2(round.indexOf(multi.gridmain) == round.indexOf(multi.cbxmultiacct) + 1, qPrintable(walk));
            // The list names the dialog's parts in the order they are meant to be read: the main
            // panel, 更多, then the three buttons. An empty result means that no stop is out of
            // place.
            const QString misstep =
                vttest::OutOfReadingOrder(&f, round, {f.pnlmain, f.vclexpand, f.vclconfirm, f.vclcontinueadd, f.vclcancel});
            QVERIFY2(misstep.isEmpty(), qPrintable(misstep));
            // Collects the stops where having the focus changes nothing on screen; a user going by
            // Tab could not tell where he is there.
            const QStringList blind = vttest::StopsShowingNothing(&f, round);
            QVERIFY2(blind.isEmpty(), qPrintable(blind.join(QLatin1Char(' '))));
            EditGridCell(multi.gridmain, 1, 1, QStringLiteral("现金"));
            EditGridCell(multi.gridmain, 2, 1, QStringLiteral("300"));
            EditGridCell(multi.gridmain, 1, 2, QStringLiteral("工资卡"));
            EditGridCell(multi.gridmain, 2, 2, QStringLiteral("500"));
            f.vclcomment->setFocus(Qt::TabFocusReason);
            // The key goes to whichever widget holds the focus, since a composite field may pass
            // it on to an editor inside it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        auto entry = CreateTransact(ttLend);
        // The walk is printed on failure. If it is empty, the typing stopped before the round was
        // taken.
        QVERIFY2(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), qPrintable(walk));
        // Debit and credit are added so that the check holds for either side: 300 + 500 = 800.
        QCOMPARE(entry->CreditA() + entry->DebitA(), Amount("800"));
        QCOMPARE(b.LineBalance(b.cash->ID()).ToString(), QStringLiteral("-300"));
        QCOMPARE(b.LineBalance(b.bank->ID()).ToString(), QStringLiteral("-500"));
        // Counted after the first lend, so the cancelled one below has to leave the number as it
        // is.
        const int saved = ledgertest::Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord"));

        DialogRunner escape([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("借给小王"));
            TypeInto(f, "vclamounta", QStringLiteral("50"));
            // The amount has just been typed, so Escape is pressed in a field with unsaved input
            // and still has to close the dialog without saving.
            QTest::keyClick(f.vclamounta, Qt::Key_Escape);
        });
        auto next = CreateTransact(ttLend);
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *next, nullptr, 0, 0));
        QCOMPARE(ledgertest::Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord")), saved);
    }
};

VT_TEST_CLASS(TestRightDebtDialogs)
#include "tst_rightdebtdialogs.moc"
