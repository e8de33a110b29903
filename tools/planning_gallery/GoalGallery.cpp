// The goal screens of planning_gallery, on the fixture book: the wizard's
// pages (goal-wizard-*.png) with the account grid and a refused name
// (goal-wizard-error.png), the completed-amount and end dialogs
// (goal-amount.png, goal-end.png), and the goal page with the pie of an
// all-accounts goal (goal-page.png), of a chosen-accounts goal
// (goal-page-accounts.png) and with the ended goals shown
// (goal-page-ended.png).
#include "VtGalleryGrab.h"
#include "BudgetGallery.h"

#include "GoalListDlgFrm.h"
#include "GoalListFrm.h"
#include "VtCalcEdit.h"
#include "VtFormDisplay.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPlanGoal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Shows the widget, lets its pending events run and saves its picture as folder/name. The widget
// stays visible afterwards, so closing it is left to the caller.
void Grab(QWidget *widget, const QString &folder, const QString &name)
{
    widget->show();
    // Layout and paint events queued by show() have to run first, or the picture could catch a
    // half-built window.
    QCoreApplication::processEvents();
    VtGrabWithBalloons(widget).save(folder + QLatin1Char('/') + name);
}

// The cast is unchecked: it relies on the object registered under GoalList being a TGoal.
TGoal *Goals()
{
    return static_cast<TGoal *>(VtGlobalObject()->List(TGlobalList::GoalList));
}

int AcctID(const QString &AName)
{
    return NullToInt(VtGlobalObject()->SqlOneValue(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName=:N"),
                                                   QVariantList{AName}));
}

// Creates the item in the goal list, fills it, then writes it to the book in a transaction of its
// own. The returned item stays in the list, so callers can go on changing it and call Update().
TGoalItem *StoreGoal(const QString &AName, const char *ATarget, const TDateTime &ABegin, const TDateTime &AEnd,
                     int ACalcWay, bool AAllAcct, int AAmountType)
{
    TGoalItem *goal = Goals()->Add<TGoalItem>();
    goal->SetName(AName);
    // Text that does not parse gives a default Money instead of stopping the run.
    goal->SetGoalAmount(Money::Parse(QString::fromLatin1(ATarget)).value_or(Money()));
    goal->SetBeginDate(ABegin);
    goal->SetEndDate(AEnd);
    goal->SetCalcWay(ACalcWay);
    goal->SetAllAcct(AAllAcct);
    goal->SetAmountType(AAmountType);
    VtInTrans(*VtGlobalObject(), QStringLiteral("gallery"), QStringLiteral("StoreGoal"), [&] { goal->Add(); });
    return goal;
}

} // namespace

// Stores four goals first, because the dialogs and the page further down draw on them. They stay
// in the book after the function returns.
void GrabGoalScreens(const QString &folder)
{
    TGlobalObject &global = *VtGlobalObject();
    TGoalItem *wealth = StoreGoal(QStringLiteral("五年净资产达到80万"), "800000", TDateTime::Encode(2013, 1, 1),
                                  TDateTime::Encode(2028, 1, 1), 0, true, 0);
    // AAllAcct is false here, so the accounts of this goal come from the GoalItem rows inserted
    // next.
    TGoalItem *car = StoreGoal(QStringLiteral("购车基金"), "150000", TDateTime::Encode(2013, 6, 1),
                               TDateTime::Encode(2027, 6, 1), 0, false, 0);
    // The rows refer to car->ID(), so they can only follow StoreGoal.
    VtInTrans(global, QStringLiteral("gallery"), QStringLiteral("GoalItem"), [&] {
        global.ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES (:G,:A,0,0)"),
                       QVariantList{car->ID(), AcctID(QStringLiteral("工资卡"))});
        global.ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES (:G,:A,50,2)"),
                       QVariantList{car->ID(), AcctID(QStringLiteral("现金"))});
    });
    TGoalItem *school = StoreGoal(QStringLiteral("子女教育金"), "100000", TDateTime::Encode(2014, 1, 1),
                                  TDateTime::Encode(2030, 9, 1), 1, true, 0);
    TGoalItem *trip = StoreGoal(QStringLiteral("云南旅行"), "12000", TDateTime::Encode(2013, 3, 1),
                                TDateTime::Encode(2014, 10, 1), 1, true, 0);
    VtInTrans(global, QStringLiteral("gallery"), QStringLiteral("amounts"), [&] {
        school->SetFinishAmount(Money::Parse(QStringLiteral("36500")).value_or(Money()));
        school->Update();
        trip->SetEndFlag(true);
        // 12800 against the target of 12000 is the 800 overspent that the comment mentions.
        trip->SetFinishAmount(Money::Parse(QStringLiteral("12800")).value_or(Money()));
        trip->SetFinishComment(QStringLiteral("十一出发，比计划多花了800"));
        trip->Update();
    });

    {
        // This goal is only added to the list, never stored with its own Add(); the wizard works
        // on it until it is deleted at the end of the block.
        TGoalItem *fresh = Goals()->Add<TGoalItem>();
        TGoalListDlgForm form;
        form.InitForm(asAdd, *fresh);
        form.edtname->setText(QStringLiteral("首付款"));
        form.vclamount->SetValue(300000);
        Grab(&form, folder, QStringLiteral("goal-wizard-welcome.png"));
        // Each click on OK leads to the next page. Three clicks reach the finish page, and a
        // fourth, which would confirm the goal, is never made.
        form.OkButton()->click();
        form.cbxtype->setCurrentText(QStringLiteral("中期目标"));
        form.cbxrank->setCurrentText(QStringLiteral("特别重要"));
        form.edtcomment->setText(QStringLiteral("三年内攒够首付"));
        Grab(&form, folder, QStringLiteral("goal-wizard-name.png"));
        form.OkButton()->click();
        // click() also emits clicked(), which setChecked() would not.
        form.chkacct->click();
        // SetCells and SetCheckBoxState take the column before the row.
        form.GridAcct->SetCheckBoxState(TGoalListDlgForm::acCheck, 1, false);
        form.GridAcct->SetCells(TGoalListDlgForm::acWay, 2, QStringLiteral("余额百分比"));
        form.GridAcct->SetCells(TGoalListDlgForm::acValue, 2, QStringLiteral("60"));
        Grab(&form, folder, QStringLiteral("goal-wizard-account.png"));
        form.OkButton()->click();
        Grab(&form, folder, QStringLiteral("goal-wizard-finish.png"));
        form.close();
        // The fresh goal was appended last, so Count() - 1 is its index.
        Goals()->Delete(Goals()->Count() - 1);
    }
    {
        TGoalItem *fresh = Goals()->Add<TGoalItem>();
        TGoalListDlgForm form;
        form.InitForm(asAdd, *fresh);
        VtShowLaidOut(&form);
        // No name has been entered, so this click is refused and the balloon appears.
        form.OkButton()->click();
        Grab(&form, folder, QStringLiteral("goal-wizard-error.png"));
        form.close();
        // A balloon left open could turn up in the pictures that follow.
        TVtHintBalloonControl::CloseHintBalloons();
        Goals()->Delete(Goals()->Count() - 1);
    }
    {
        TGoalAmountForm form(*school);
        // The 41000 is only typed in; the form is closed without being confirmed.
        form.vclamount->SetValue(41000);
        Grab(&form, folder, QStringLiteral("goal-amount.png"));
        form.close();
    }
    {
        TGoalEndForm form(*trip);
        Grab(&form, folder, QStringLiteral("goal-end.png"));
        form.close();
    }
    // Declared before the page, so it is destroyed after the page that points to it.
    TVtPageDisplay host;
    VtFillPageTable(host.ALLFormList());
    TGoalListPage page;
    page.SetPageAdmin(&host);
    // Its own section of the stored widths, as the page host gives it: the
    // plan list's widths must not stand in for the goals'.
    page.SetPageTag(ptGoalListPage);
    page.resize(1280, 720);
    page.show();
    page.ActivatePage();
    page.GridMaster->setFocus();
    Grab(&page, folder, QStringLiteral("goal-page.png"));
    // setCurrentCell takes the row first and counts from 0: in stored order row 0 is wealth and
    // row 1 is car.
    page.GridMaster->setCurrentCell(1, TGoalListPage::colName);
    Grab(&page, folder, QStringLiteral("goal-page-accounts.png"));
    // Must come before row 3 is chosen: the three open goals fill rows 0 to 2, and the ended trip
    // is listed only once this box is checked.
    page.chkshowended->setChecked(true);
    page.GridMaster->setCurrentCell(3, TGoalListPage::colName);
    Grab(&page, folder, QStringLiteral("goal-page-ended.png"));
    (void)wealth;
}
