// The rate-change table of a loan: rows are stored as the user leaves them,
// a date the account already has is refused, and the schedule of the
// fixture's mortgage follows the book.
#include "AcctRightDebtRateUnit.h"
#include "RightDebtTermsUnit.h"
#include "VtRegisterTestKit.h"
#include "VtRepaySchedule.h"
#include "VtTransactRightDebt.h"

#include <QApplication>
#include <QLineEdit>

using namespace regtest;

namespace {

void EditCell(VtGrid *grid, int col, int row, const QString &text)
{
    grid->setFocus();
    grid->setCurrentCell(row - 1, col);
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab);
}

QStringList Rates(const TRegisterBook &b, int acct)
{
    QStringList out;
    TVtQueryPtr q = b.G().OpenSql(
        QStringLiteral("SELECT ID,ChangeDate,AnnualRate FROM AcctRightDebtRate WHERE AcctID=:A ORDER BY ChangeDate"),
        QVariantList{acct});
    for (; !q->Eof(); q->Next())
        out << q->Fields(1).AsDateTime().ToDateText() + QLatin1Char('=') + q->Fields(2).AsCurrency().ToString();
    return out;
}

// The dialog on the account's rates, shown and active as the user sees it.
bool OpenOn(TAcctRightDebtForm &form, int acct)
{
    form.FAcctID = acct;
    form.LoadRightDebtRate();
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowExposed(&form);
}

QString Balloon(TModalForm &form)
{
    TVtHintBalloon *balloon = form.HintBalloon->LastBalloon();
    return balloon ? balloon->Settings().value(QStringLiteral("Text")) : QString();
}

} // namespace

class TestRightDebtRate : public QObject
{
    Q_OBJECT

private slots:
    void loadsTheRatesAndOneEmptyRow()
    {
        TRegisterBook b;
        const int loan = b.Acct("房贷");
        TAcctRightDebtForm form;
        form.FAcctID = loan;
        form.LoadRightDebtRate();
        const QStringList stored = Rates(b, loan);
        QVERIFY(!stored.isEmpty());
        QCOMPARE(form.GridRate->RowCount(), stored.size() + 2);
        QVERIFY(form.GridRate->Cells(TAcctRightDebtForm::ColID, 1).toInt() > 0);
        QCOMPARE(form.GridRate->Cells(TAcctRightDebtForm::ColDate, 1), stored.first().section('=', 0, 0));
        QVERIFY(form.GridRate->Cells(TAcctRightDebtForm::ColDate, stored.size() + 1).isEmpty());
        QCOMPARE(form.windowTitle(), QStringLiteral("利率调整表"));
    }

    void leavingARowStoresIt_data()
    {
        QTest::addColumn<bool>("newRow");   // type into the empty row, else into row 1
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("hint");
        QTest::newRow("a new rate is inserted") << true << "2014-09-01" << "4.9" << true << "";
        QTest::newRow("a changed rate is updated") << false << "" << "7.25" << true << "";
        QTest::newRow("a new row on a date already there") << true << "@first" << "3" << false
                                                           << "该日期已有利率，未保存！";
    }

    void leavingARowStoresIt()
    {
        QFETCH(bool, newRow);
        QFETCH(QString, date);
        QFETCH(QString, rate);
        QFETCH(bool, stored);
        QFETCH(QString, hint);
        TRegisterBook b;
        const int loan = b.Acct("房贷");
        const QStringList before = Rates(b, loan);
        TAcctRightDebtForm form;
        QVERIFY(OpenOn(form, loan));
        VtGrid *grid = form.GridRate;
        const int row = newRow ? grid->RowCount() - 1 : 1;
        if (date == QStringLiteral("@first"))
            date = grid->Cells(TAcctRightDebtForm::ColDate, 1);
        grid->setFocus();
        grid->setCurrentCell(row - 1, TAcctRightDebtForm::ColDate);
        form.FRateRow = row;
        if (!date.isEmpty())
            EditCell(grid, TAcctRightDebtForm::ColDate, row, date);
        EditCell(grid, TAcctRightDebtForm::ColRate, row, rate);
        // Leave the row.
        grid->setCurrentCell(newRow ? 0 : 1, TAcctRightDebtForm::ColDate);

        const QStringList after = Rates(b, loan);
        QCOMPARE(form.FDataChanged, stored);
        QCOMPARE(Balloon(form), hint);
        if (!stored) {
            QCOMPARE(after, before);
            // The row shows again what is stored (nothing, for a new row).
            QVERIFY(grid->Cells(TAcctRightDebtForm::ColDate, row).isEmpty());
            QVERIFY(grid->Cells(TAcctRightDebtForm::ColID, row).isEmpty());
        } else if (newRow) {
            QCOMPARE(after.size(), before.size() + 1);
            QVERIFY(after.contains(date + QLatin1Char('=') + rate));
            const int id = grid->Cells(TAcctRightDebtForm::ColID, row).toInt();
            QCOMPARE(b.Count(QStringLiteral("SELECT Count(*) FROM AcctRightDebtRate WHERE ID=:I AND AcctID=:A"),
                             {id, loan}),
                     1);
            // Another empty row waits for the next rate.
            QCOMPARE(grid->RowCount(), row + 2);
        } else {
            QCOMPARE(after.size(), before.size());
            QCOMPARE(after.first().section('=', 1), rate);
        }
    }

    void keyboardAddsARow()
    {
        TRegisterBook b;
        const int loan = b.Acct("房贷");
        const QStringList before = Rates(b, loan);
        TAcctRightDebtForm form;
        QVERIFY(OpenOn(form, loan));
        VtGrid *grid = form.GridRate;
        const int row = grid->RowCount() - 1;
        grid->setFocus();
        // Down from the first row to the empty one, then type the date, Tab
        // to the rate, type it, Tab to commit and Up to leave the row.
        grid->setCurrentCell(0, TAcctRightDebtForm::ColDate);
        for (int r = 1; r < row; ++r)
            QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->Row(), row);
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2014-09-01"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(grid->Col(), int(TAcctRightDebtForm::ColRate));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4.5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(Rates(b, loan), before + QStringList{QStringLiteral("2014-09-01=4.5")});
    }

    void closingStoresTheRowBeingEdited()
    {
        TRegisterBook b;
        const int loan = b.Acct("房贷");
        const QStringList before = Rates(b, loan);
        SetVtDialogRunner([](QDialog &dialog) {
            auto &form = static_cast<TAcctRightDebtForm &>(dialog);
            form.show();
            form.activateWindow();
            if (!QTest::qWaitForWindowExposed(&form))
                return int(mrCancel);
            const int row = form.GridRate->RowCount() - 1;
            form.FRateRow = row;
            EditCell(form.GridRate, TAcctRightDebtForm::ColDate, row, QStringLiteral("2015-01-01"));
            EditCell(form.GridRate, TAcctRightDebtForm::ColRate, row, QStringLiteral("5"));
            QTest::keyClick(&form, Qt::Key_Escape);
            return int(mrCancel);
        });
        const bool changed = ShowRightDebtRateDlg(loan);
        SetVtDialogRunner(nullptr);
        QVERIFY(changed);
        QCOMPARE(Rates(b, loan), before + QStringList{QStringLiteral("2015-01-01=5")});
    }

    void theMortgageScheduleFollowsTheBook()
    {
        TRegisterBook b;
        auto *loan = dynamic_cast<TAcctRightDebtItem *>(b.Item("房贷"));
        QVERIFY(loan);
        const QList<TRepayRow> rows = RepayScheduleOf(b.G(), *loan);
        const int records = b.Count(QStringLiteral("SELECT Count(*) FROM TranRecord WHERE AcctIDA=:A"), {loan->ID()});
        const int instalments = b.Count(QStringLiteral("SELECT Count(*) FROM TranRecord WHERE AcctIDA=:A AND"
                                                       " (TranType=:P OR TranType=:G)"),
                                        {loan->ID(), int(ttPeriodPay), int(ttPeriodGather)});
        int booked = 0, numbered = 0, projected = 0;
        for (const TRepayRow &r : rows) {
            if (r.Kind == TRepayRowKind::Booked) {
                ++booked;
                if (r.Instalment > 0)
                    QCOMPARE(r.Instalment, ++numbered);
            } else if (r.Kind == TRepayRowKind::Projected) {
                ++projected;
                QCOMPARE(r.Instalment, numbered + projected);
            }
        }
        QCOMPARE(booked, records);
        QCOMPARE(numbered, instalments);
        const int expected = loan->TotalTimes() - instalments - (loan->BalloonEnd() > Money() ? 1 : 0);
        QCOMPARE(projected, std::max(expected, 0));
        // 6 percent from the open date (the row written with the account),
        // 5.4 from 2014-07-01.
        for (const TRepayRow &r : rows)
            if (r.Kind == TRepayRowKind::Booked)
                QCOMPARE(r.Rate.ToString(), r.Date < TDateTime::Encode(2014, 7, 1) ? QStringLiteral("6")
                                                                                    : QStringLiteral("5.4"));
    }

    // Where the booked instalments end the projection begins: the last
    // instalment was booked on 2014-12-10, so the first one still due is
    // 2015-01-10 (not the open date advanced by the 13 instalments booked,
    // 2014-06-10), at 5.4 percent on the 13000 still owed over the 227
    // instalments left: 91.53, the figure the overview shows too.
    void theScheduleGoesOnAfterTheLastInstalment()
    {
        TRegisterBook b;
        auto *loan = dynamic_cast<TAcctRightDebtItem *>(b.Item("房贷"));
        QVERIFY(loan);
        const QList<TRepayRow> rows = RepayScheduleOf(b.G(), *loan);
        TDateTime lastBooked;
        const TRepayRow *first = nullptr;
        for (const TRepayRow &r : rows) {
            if (r.Kind == TRepayRowKind::Booked && r.Instalment > 0)
                lastBooked = r.Date;
            if (r.Kind == TRepayRowKind::Projected && !first)
                first = &r;
        }
        QVERIFY(first);
        QCOMPARE(lastBooked.ToDateText(), QStringLiteral("2014-12-10"));
        QCOMPARE(first->Date.ToDateText(), QStringLiteral("2015-01-10"));
        QCOMPARE(first->Instalment, 14);
        QCOMPARE(first->Rate.ToString(), QStringLiteral("5.4"));
        QCOMPARE(first->Total.ToFixed(2), QStringLiteral("91.53"));
        QCOMPARE((first->LeftPrincipal + first->Principal).ToFixed(2), QStringLiteral("13000.00"));

        TRightDebtTermsPanel panel;
        panel.ShowAcctDetail(loan);
        QCOMPARE(panel.vclacctEveryAmount->text(), QStringLiteral("91.53"));
    }

    // 房贷 with a balloon of 5000: the first instalment still due
    // (2015-01-10) owes interest on all 13000 (13000 x 5.4 % / 12 = 58.50)
    // and repays 20.47 of the 8000 the regular instalments amortise (their
    // equal instalment 56.47 less its interest 36.00): 78.97 on the
    // schedule, in the overview and as the ledger fills the instalment of
    // that date in the repayment dialog and the plan.
    void aBalloonLoansInstalmentIsOneFigure()
    {
        TRegisterBook b;
        auto *loan = dynamic_cast<TAcctRightDebtItem *>(b.Item("房贷"));
        QVERIFY(loan);
        QVERIFY(loan->SetBalloonEnd(M("5000")));
        const QList<TRepayRow> rows = RepayScheduleOf(b.G(), *loan);
        const TRepayRow *first = nullptr;
        Money repaid;
        for (const TRepayRow &r : rows)
            if (r.Kind == TRepayRowKind::Projected) {
                if (!first)
                    first = &r;
                repaid += r.Principal;
            }
        QVERIFY(first);
        QCOMPARE(first->Date.ToDateText(), QStringLiteral("2015-01-10"));
        QCOMPARE(first->Interest.ToFixed(2), QStringLiteral("58.50"));
        QCOMPARE(first->Principal.ToFixed(2), QStringLiteral("20.47"));
        QCOMPARE(first->Total.ToFixed(2), QStringLiteral("78.97"));
        // The regular instalments leave the balloon, repaid last with its
        // period's interest.
        QCOMPARE(repaid.ToFixed(2), QStringLiteral("8000.00"));
        QCOMPARE(rows.last().Kind, TRepayRowKind::Balloon);
        QCOMPARE(rows.last().Principal.ToFixed(2), QStringLiteral("5000.00"));
        QCOMPARE(rows.last().Interest.ToFixed(2), QStringLiteral("22.50"));

        TRightDebtTermsPanel panel;
        panel.ShowAcctDetail(loan);
        QCOMPARE(panel.vclacctEveryAmount->text(), QStringLiteral("78.97"));

        const TLoanInstalment booked = LoanInstalmentOn(b.G(), *loan, TDateTime::Encode(2015, 1, 10));
        QCOMPARE(booked.Interest.ToFixed(2), QStringLiteral("58.50"));
        QCOMPARE(booked.Principal.ToFixed(2), QStringLiteral("20.47"));
    }

    // Eight more instalments of 房贷 (2015-01-10 to 2015-08-10), each paid
    // from two money accounts (a record with a row per account): the next
    // one still due is 2015-09-10, each instalment counted once.
    void instalmentsPaidFromTwoAccountsCountOnce()
    {
        TRegisterBook b;
        auto *loan = dynamic_cast<TAcctRightDebtItem *>(b.Item("房贷"));
        QVERIFY(loan);
        for (int month = 1; month <= 8; ++month) {
            std::unique_ptr<TTransact> t = CreateTransact(ttPeriodPay);
            t->SetTranDate(TDateTime::Encode(2015, month, 10));
            t->SetAcctIDA(loan->ID());
            t->SetDebitA(M("33.03"));
            t->SetFee(M("58.50"));
            t->AcctList << QString::number(b.Acct("工资卡")) << QString::number(b.Acct("现金"));
            t->AmountList << QStringLiteral("50") << QStringLiteral("41.53");
            QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        }
        const TRepayRow *first = nullptr;
        const QList<TRepayRow> rows = RepayScheduleOf(b.G(), *loan);
        for (const TRepayRow &r : rows)
            if (r.Kind == TRepayRowKind::Projected) {
                first = &r;
                break;
            }
        QVERIFY(first);
        QCOMPARE(first->Instalment, 22);
        QCOMPARE(first->Date.ToDateText(), QStringLiteral("2015-09-10"));
        QCOMPARE(rows.last().Date.ToDateText(), TDateTime::Encode(2015, 9, 10).AddMonths(240 - 22).ToDateText());
    }
};

VT_TEST_CLASS(TestRightDebtRate)
#include "tst_rightdebtrate.moc"
