// Shared pieces of the plan screen tests: the layers the screens need, a
// dialog runner that plays a script per dialog class (the plan dialog opens
// a transaction dialog inside, the due-plans dialog opens both), a message
// service with queued answers, and plans stored the way the screens store
// them.
#pragma once

#include "VtEntryTestKit.h"

#include "AddPlanFrm.h"
#include "VtPlan.h"
#include "VtPlanActions.h"
#include "VtPlanning.h"
#include "VtGridButtons.h"

#include <QSpinBox>

namespace planscreen {

using namespace entrytest;

inline void RegisterScreens()
{
    VtRegisterLedger();
    VtRegisterPlanning();
    RegisterUiClasses();
    RegisterEntryClasses();
    RegisterPlanningClasses();
}

// Plays the script registered for the dialog's class (the first whose class
// the dialog is); a dialog without a script is cancelled. Records the
// classes of the dialogs shown.
class Scripts
{
public:
    Scripts()
    {
        m_previous = SetVtDialogRunner([this](QDialog &dialog) { return Run(dialog); });
    }
    ~Scripts()
    {
        SetVtDialogRunner(m_previous);
        TVtHintBalloonControl::CloseHintBalloons();
    }
    Scripts(const Scripts &) = delete;
    Scripts &operator=(const Scripts &) = delete;

    template <class Form>
    void On(std::function<void(Form &)> script)
    {
        m_scripts.push_back([script](QDialog &dialog) {
            auto *form = qobject_cast<Form *>(&dialog);
            if (!form)
                return false;
            script(*form);
            return true;
        });
    }

    QStringList shown;

private:
    int Run(QDialog &dialog)
    {
        shown << QString::fromLatin1(dialog.metaObject()->className());
        dialog.setResult(0);
        dialog.show();
        dialog.activateWindow();
        // Focus moves (leaving a picker) need the window active.
        if (!QTest::qWaitForWindowActive(&dialog))
            qWarning("the dialog did not become active");
        bool played = false;
        for (const auto &script : m_scripts)
            if ((played = script(dialog)))
                break;
        if (!played)
            dialog.reject();
        const int result = dialog.result() == 0 ? int(mrCancel) : dialog.result();
        dialog.hide();
        return result;
    }

    std::vector<std::function<bool(QDialog &)>> m_scripts;
    TVtDialogRunner m_previous;
};

// Records every message; answers each question with the next queued answer,
// else with its first button (OK or Yes).
class Answers : public TVtMessageService
{
public:
    Answers() { m_previous = SetVtMessageService(this); }
    ~Answers() override { SetVtMessageService(m_previous); }
    Answers(const Answers &) = delete;
    Answers &operator=(const Answers &) = delete;

    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType, TMsgDlgButtons buttons, int, int, int,
                              const QString &) override
    {
        messages << message;
        if (!answers.isEmpty())
            return answers.takeFirst();
        return (buttons & mbYes) ? int(mrYes) : int(mrOk);
    }
    QStringList messages;
    QList<int> answers;

private:
    TVtMessageService *m_previous = nullptr;
};

inline void SetSpin(QWidget &form, const char *name, int value)
{
    auto *spin = Find<QSpinBox>(form, name);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Tab);
}

inline std::unique_ptr<TTransact> NewEntry(TTranType type = ttExpense)
{
    std::unique_ptr<TTransact> t = CreateTransact(type);
    t->SetTranDate(Day(2024, 3, 10));
    return t;
}

inline TInexCategoryItem *Category(EntryBook &b, int id)
{
    return static_cast<TInexCategoryItem *>(b.G()->InexCategoryList()->FindItemID(id));
}

inline TSchedule *Plans(TGlobalObject *global)
{
    return static_cast<TSchedule *>(global->PlanList());
}

// An expense of the account against the category, as a plan's template,
// stored as the plan dialog stores it.
inline TScheduleItem *StorePlan(TGlobalObject *global, const QString &name, int acctId, const TDateTime &begin,
                                int execWay, TPlanFreqUnit unit = pruMonth, const char *amount = "100",
                                TTranType type = ttExpense, int category = kMeals)
{
    TScheduleItem *plan = Plans(global)->Add<TScheduleItem>();
    plan->SetName(name);
    plan->SetBeginDate(begin);
    plan->SetExecWay(execWay);
    plan->SetFreqUnit(unit);
    plan->SetFreqParam1(QString::number(begin.Day()));
    plan->SetEndWay(1);
    plan->SetRepeatTime(12);
    TTransact *t = plan->PlanRecord();
    t->SetTranType(type);
    if (type != ttNone) {
        t->SetAcctIDA(acctId);
        t->SetCategoryID(category);
        t->SetCreditA(Amount(amount));
    } else {
        plan->SetComment(QStringLiteral("给妈妈打电话"));
    }
    VtInTrans(*global, QStringLiteral("test"), QStringLiteral("StorePlan"), [&] { plan->Add(); });
    return plan;
}

// "FreqUnit|Frequency|FreqOption|P1|P2|P3|P4|ExecWay|RemindDay|EndWay|Sender" of the plan's row.
inline QString PlanRow(TranBook &b, const QString &name)
{
    return Rows(b.book,
                QStringLiteral("SELECT FreqUnit,Frequency,FreqOption,FreqParam1,FreqParam2,FreqParam3,FreqParam4,"
                               "ExecWay,RemindDay,EndWay,Sender FROM PlanList WHERE PlanName=:N"),
                QVariantList{name})
        .value(0);
}

// "FirstDate|NextDate|EndDate|LastDate|EndFlag" of the plan's row, as days.
inline QString PlanDays(TranBook &b, const QString &name)
{
    return Rows(b.book,
                QStringLiteral("SELECT substr(FirstDate,1,10),substr(NextDate,1,10),substr(EndDate,1,10),"
                               "substr(LastDate,1,10),EndFlag FROM PlanList WHERE PlanName=:N"),
                QVariantList{name})
        .value(0);
}

inline int PlanCount(TranBook &b)
{
    return Rows(b.book, QStringLiteral("SELECT PlanID FROM PlanList")).size();
}

// The texts of a grid column, data rows only.
inline QStringList GridColumn(VtGrid *grid, int col)
{
    QStringList texts;
    for (int r = 1; r < grid->RowCount(); ++r)
        texts << grid->Cells(col, r);
    return texts;
}

// Clicks the button of that column in the row: a first click selects the
// row (and shows its buttons), the second presses.
inline void PressInRow(VtGrid *grid, TVtGridButtons *buttons, int col, int row)
{
    grid->setFocus();
    if (buttons->ButtonRow() != row)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row - 1, 1)).center());
    QCOMPARE(buttons->ButtonRow(), row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, buttons->ButtonRect(col, row).center());
}

} // namespace planscreen
