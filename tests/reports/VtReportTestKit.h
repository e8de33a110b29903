// The book the report tests read: the ledger tests' book (cash, bank, card
// and a receivable, pinned at 2024-03-15) with a year of income and expense
// posted through the transaction classes, whose figures the tests know:
//
//  #  date              category          amount  notes
//  A  2024-01-01        工资收入 (salary)  1000    first day of the calendar year
//  B  2024-12-31        奖金收入 (bonus)    200    last day; cash flow off
//  C  2024-03-10        早午晚餐 (meals)    50.25  no payee
//  D  2024-03-11        烟酒茶              30     payee 老"王', tag 50%_off
//  E  2024-04-01        食品酒水 itself     20     comment a"b'c%
//  F  2024-03-31        房租 (rent)        700     last day of a fiscal year from April
//  G  2023-12-31 23:30  早午晚餐             5     the evening before the year
//  H  2024-12-31 23:30  早午晚餐             7     the evening of its last day
//  I  2024-05-05        房租               100     gain/loss off (cash flow only)
//  J  2024-06-01        早午晚餐          10 USD  at 7 to the yuan
//
// 职业收入 (200001001) has lines only on its children; 食品酒水 (240001001)
// has its own line and its children's.
#pragma once

#include "ModalFrm.h"
#include "VtClassRegistry.h"
#include "VtHintballoon.h"
#include "VtLedger.h"
#include "VtEntryServices.h"
#include "VtGrid.h"
#include "VtReportServices.h"
#include "VtTransactTestKit.h"

#include <QDialog>
#include <QHash>
#include <QtTest>
#include <functional>

namespace reporttest {

using namespace trantest;

constexpr int kJob = 200001001;     // 职业收入, first level
constexpr int kFood = 240001001;    // 食品酒水, first level
constexpr int kTobacco = 240001003; // 烟酒茶
constexpr int kHome = 240001009;    // 居家物业, first level

// What the program registers at start-up, as the report tests need it.
inline void RegisterForReports()
{
    VtRegisterLedger();
    RegisterUiClasses();
    RegisterReportsClasses();
}

class ReportBook : public TranBook
{
public:
    ReportBook()
    {
        AddDollar(book, "7");
        usd = Account(11, QStringLiteral("美元户"), kUSD);
        A = Post(true, cash->ID(), kSalary, "1000", Day(2024, 1, 1));
        B = Post(true, bank->ID(), kBonus, "200", Day(2024, 12, 31));
        C = Post(false, cash->ID(), kMeals, "50.25", Day(2024, 3, 10));
        D = Post(false, cash->ID(), kTobacco, "30", Day(2024, 3, 11), QStringLiteral("老\"王'"), QStringLiteral("50%_off"));
        E = Post(false, card->ID(), kFood, "20", Day(2024, 4, 1), QString(), QString(), QStringLiteral("a\"b'c%"));
        F = Post(false, bank->ID(), kRent, "700", Day(2024, 3, 31));
        G = Post(false, cash->ID(), kMeals, "5", Day(2023, 12, 31, 23, 30));
        H = Post(false, cash->ID(), kMeals, "7", Day(2024, 12, 31, 23, 30));
        I = Post(false, bank->ID(), kRent, "100", Day(2024, 5, 5));
        J = Post(false, usd->ID(), kMeals, "10", Day(2024, 6, 1));
        book->ExecSql(QStringLiteral("UPDATE TranBill SET CashFlow=0 WHERE TranID=:T"), QVariantList{B});
        book->ExecSql(QStringLiteral("UPDATE TranBill SET GainLoss=0 WHERE TranID=:T"), QVariantList{I});
        // a payee left NULL rather than empty
        book->ExecSql(QStringLiteral("UPDATE TranDetail SET Payee=NULL WHERE TranID=:T"), QVariantList{C});
    }

    int Post(bool income, int acctId, int categoryId, const char *amount, const TDateTime &date,
             const QString &payee = QString(), const QString &tag = QString(), const QString &comment = QString())
    {
        std::unique_ptr<TTransact> t = income ? std::unique_ptr<TTransact>(new TIncomeTransact(book.Global()))
                                              : std::unique_ptr<TTransact>(new TExpenseTransact(book.Global()));
        SetInex(*t, acctId, categoryId, income ? amount : "0", income ? "0" : amount, date);
        t->SetPayee(payee);
        t->SetTranTag(tag);
        t->SetComment(comment);
        if (!t->Add())
            qFatal("posting failed: %s", qPrintable(t->RulesErrorMsg()));
        return t->TranID();
    }

    // A split paid from one account: each line a category, an amount, a
    // payee and a comment; the transaction's own payee on its main row.
    struct SplitLine
    {
        int Category;
        const char *Amount;
        QString Payee;
        QString Comment;
    };
    int PostSplit(int acctId, const TDateTime &date, const QList<SplitLine> &lines, const QString &payee = QString(),
                  const QString &tag = QString())
    {
        TSplitTransact t(book.Global());
        t.SetTranDate(date);
        t.SetAcctIDA(acctId);
        Money total;
        for (const SplitLine &line : lines) {
            t.CategoryList() << QString::number(line.Category);
            t.ValueList() << QString::fromLatin1(line.Amount);
            t.ContactList() << line.Payee;
            t.CommentList() << line.Comment;
            total += Amount(line.Amount);
        }
        t.SetCreditA(total);
        t.SetPayee(payee);
        t.SetTranTag(tag);
        if (!t.Add())
            qFatal("posting failed: %s", qPrintable(t.RulesErrorMsg()));
        return t.TranID();
    }

    // Every row of a statement with its values, fields joined by "|".
    QStringList Rows(const TReportSql &sql) const
    {
        QStringList rows;
        auto q = book->OpenSql(sql.Text, sql.Values);
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList fields;
            for (int i = 0; i < q->FieldCount(); ++i)
                fields << NullToStr(q->Fields(i).Value());
            rows << fields.join(QLatin1Char('|'));
        }
        book->CloseSql(q);
        return rows;
    }

    TAcctBasicItem *usd = nullptr;
    int A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, H = 0, I = 0, J = 0;
};

// The rows of a report grid below its header: the cells from AFirstCol to
// the last column, joined by "|".
inline QStringList GridTexts(const VtGrid *AGrid, int AFirstCol)
{
    QStringList rows;
    for (int r = 1; r < AGrid->RowCount(); ++r) {
        QStringList cells;
        for (int c = AFirstCol; c < AGrid->ColCount(); ++c)
            cells << AGrid->Cells(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The first row whose text in ACol, blanks trimmed, is AName; -1 when none.
inline int GridRowOf(const VtGrid *AGrid, int ACol, const QString &AName)
{
    for (int r = 1; r < AGrid->RowCount(); ++r)
        if (AGrid->Cells(ACol, r).trimmed() == AName)
            return r;
    return -1;
}

// Records the statements the drill-downs open while it lives.
class DrillRecorder
{
public:
    DrillRecorder()
    {
        SetVtShowTranDetail([this](const QString &sql, const QVariantList &values) {
            Opened << TReportSql(sql, values);
            return false;
        });
    }
    ~DrillRecorder() { SetVtShowTranDetail(nullptr); }
    DrillRecorder(const DrillRecorder &) = delete;
    DrillRecorder &operator=(const DrillRecorder &) = delete;

    // The transactions a recorded statement lists, run against the book.
    static QList<int> Listed(const ReportBook &ABook, const TReportSql &ASql)
    {
        QList<int> ids;
        for (const QString &row : ABook.Rows(ASql))
            ids << row.section(QLatin1Char('|'), 0, 0).toInt();
        return ids;
    }

    QList<TReportSql> Opened;
};

// Plays a script on every modal dialog by its class (the nearest class
// with a script, walking up to the bases), the dialog shown and active;
// a dialog without a script is cancelled. Scripts may open further
// dialogs, which come back here.
class DialogScripts
{
public:
    DialogScripts()
    {
        m_previous = SetVtDialogRunner([this](QDialog &dialog) {
            dialog.setResult(0);
            dialog.show();
            dialog.activateWindow();
            if (!QTest::qWaitForWindowActive(&dialog))
                qWarning("the dialog did not become active");
            for (const QMetaObject *m = dialog.metaObject(); m; m = m->superClass()) {
                auto it = m_scripts.constFind(m);
                if (it != m_scripts.constEnd()) {
                    ++m_runs[m];
                    it.value()(dialog);
                    break;
                }
            }
            const int result = dialog.result() == 0 ? int(mrCancel) : dialog.result();
            dialog.hide();
            return result;
        });
    }
    ~DialogScripts()
    {
        SetVtDialogRunner(m_previous);
        TVtHintBalloonControl::CloseHintBalloons();
    }
    DialogScripts(const DialogScripts &) = delete;
    DialogScripts &operator=(const DialogScripts &) = delete;

    template <class Form>
    void On(std::function<void(Form &)> script)
    {
        m_scripts[&Form::staticMetaObject] = [script](QDialog &d) { script(static_cast<Form &>(d)); };
    }
    template <class Form>
    int Runs() const
    {
        return m_runs.value(&Form::staticMetaObject);
    }

private:
    QHash<const QMetaObject *, std::function<void(QDialog &)>> m_scripts;
    QHash<const QMetaObject *, int> m_runs;
    TVtDialogRunner m_previous;
};

} // namespace reporttest
