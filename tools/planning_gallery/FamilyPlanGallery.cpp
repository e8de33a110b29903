// The family-plan screens of planning_gallery, on the fixture book with a
// household entered: the six item dialogs (cfp-dlg-*.png, with a refused
// field in cfp-dlg-salary-error.png) and the pages (cfp-<page>.png).
#include "VtGalleryGrab.h"
#include "BudgetGallery.h"

#include "CFPItemDlgFrm.h"
#include "CFPPages.h"
#include "VtCFP.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtDialogs.h"

#include <QComboBox>
#include "VtGrid.h"
#include <QCoreApplication>
#include <QThread>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Target folder of every picture here. GrabFamilyPlanScreens sets it before anything else; while
// it is empty, the save paths would start at the root.
QString g_cfpFolder;

// Shows the dialog, then enlarges it where its size hint asks for more. expandedTo takes the
// larger value of each dimension, so a 500x200 dialog with a 400x300 hint becomes 500x300 and
// nothing shrinks. The second event run lays out the new size before the picture.
void Grab(QWidget *widget, const QString &name)
{
    widget->show();
    QCoreApplication::processEvents();
    widget->resize(widget->sizeHint().expandedTo(widget->size()));
    QCoreApplication::processEvents();
    VtGrabWithBalloons(widget).save(g_cfpFolder + QLatin1Char('/') + name);
}

// Adds the item in a transaction of its own and returns its id, which callers use to link other
// rows to it. It is a template because it needs only Add() and UniID() from the item. Callers may
// change an item and store it again for the next row; fields they don't set again keep their
// values.
template <class Item>
int Store(Item &AItem)
{
    VtInTrans(*VtGlobalObject(), QStringLiteral("gallery"), QStringLiteral("Store"), [&] { AItem.Add(); });
    return AItem.UniID();
}

// Stores one household member, born on 12 May of the given year, and returns the new id.
int Member(const QString &AName, const QString &ARelation, const QString &AGender, int AYear)
{
    TFamilyItem m;
    m.SetMemberName(AName);
    m.SetFamilyRelation(ARelation);
    m.SetGender(AGender);
    m.SetBirthday(TDateTime::Encode(AYear, 5, 12));
    return Store(m);
}

// Answers every message with its first button and shows nothing.
class TQuietMessages : public TVtMessageService
{
public:
    // Installs itself for as long as the object lives and remembers the service it replaced.
    // Nested objects must go in reverse order, or the wrong service is put back.
    TQuietMessages() { FPrevious = SetVtMessageService(this); }
    ~TQuietMessages() override { SetVtMessageService(FPrevious); }
    int ShowMessageDlgPosHelp(const QString &, TMsgDlgType, TMsgDlgButtons buttons, int, int, int,
                              const QString &) override
    {
        // Yes wins whenever it is offered; any other set of buttons gets mrOk, even one without an
        // OK button.
        return (buttons & mbYes) ? int(mrYes) : int(mrOk);
    }

private:
    // The replaced service, put back by the destructor and not owned here, so it has to outlive
    // this object.
    TVtMessageService *FPrevious = nullptr;
};

} // namespace

// A page at a size the main window gives it.
void GrabPage(TCommPage &APage, TPageTag ATag, const QString &AName)
{
    // The page tag names the page's remembered column widths.
    APage.SetPageTag(ATag);
    // The size is set before show(), so the first layout already has the final room. The page is
    // activated once visible, and the second event run handles what activation posts.
    APage.resize(1180, 760);
    APage.show();
    QCoreApplication::processEvents();
    APage.ActivatePage();
    QCoreApplication::processEvents();

    VtGrabWithBalloons(&APage).save(g_cfpFolder + QLatin1Char('/') + AName);
}

// The page again in the main window's room on the two common screens.
void GrabAtScreenSizes(QWidget &APage, const QString &AName)
{
    for (const QSize size : {QSize(1366, 768), QSize(1024, 581)}) {
        APage.resize(size);
        // Five rounds of 20 ms give posted events and short timers about 100 ms to settle after
        // each resize.
        for (int i = 0; i < 5; ++i) {
            QThread::msleep(20);
            QCoreApplication::processEvents();
        }
        // The size goes before the extension: cfp-family.png becomes cfp-family-1366x768.png. The
        // name must therefore contain a dot.
        QString name = AName;
        name.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("-%1x%2").arg(size.width()).arg(size.height()));
        VtGrabWithBalloons(&APage).save(g_cfpFolder + QLatin1Char('/') + name);
    }
}

// Fills each dialog with sample entries and takes its picture. Every item is declared before its
// form, so it outlives the form that refers to it. OK is clicked only in the salary dialog, to
// show a refusal, so the sample entries are otherwise never confirmed.
void GrabFamilyPlanDialogs()
{
    {
        TFamilyItem item;
        TAddChildForm form;
        form.InitForm(asAdd, 0, item);
        form.edtname->setText(QStringLiteral("王小宝"));
        form.detbirthday->SetDate(TDateTime::Encode(2012, 6, 1));
        Grab(&form, QStringLiteral("cfp-dlg-child.png"));
    }
    {
        TCFPIncomeItem item;
        TAddSalaryForm form;
        form.InitForm(asAdd, 0, item);
        form.edtname->setText(QStringLiteral("公司月薪"));
        form.vclamount->SetValue(96000);
        form.vclgrowrate->SetValue(5);
        form.detbegin->SetDate(TDateTime::Encode(2014, 1, 1));
        form.detend->SetDate(TDateTime::Encode(2040, 1, 1));
        Grab(&form, QStringLiteral("cfp-dlg-salary.png"));
        // A zero amount makes OK refuse the entry, and the form stays open for the picture with
        // its error balloon.
        form.vclamount->SetValue(0);
        form.OkButton()->click();
        Grab(&form, QStringLiteral("cfp-dlg-salary-error.png"));
        form.close();
    }
    {
        TCFPIncomeItem item;
        TAddOtherIncomeForm form;
        form.InitForm(asAdd, 0, item);
        form.edtname->setText(QStringLiteral("出版小说稿酬"));
        form.rbyears->setChecked(true);
        form.speyears->setValue(3);
        form.vclamount->SetValue(20000);
        form.vcltaxrate->SetValue(14);
        Grab(&form, QStringLiteral("cfp-dlg-otherincome.png"));
    }
    {
        TCFPIncomeEventItem item;
        TAddSalaryEventForm form;
        form.InitForm(asAdd, 0, item);
        form.edtname->setText(QStringLiteral("升任部门经理"));
        form.rbpercent->setChecked(true);
        form.vclpercent->SetValue(15);
        Grab(&form, QStringLiteral("cfp-dlg-event.png"));
    }
    {
        TCFPAdjustExpenseItem item;
        TAddOtherExpenseForm form;
        form.InitForm(asAdd, 0, item);
        form.edtname->setText(QStringLiteral("孩子出生后的奶粉尿布"));
        form.vclpercent->SetValue(20);
        form.detend->SetDate(TDateTime::Encode(2018, 12, 31));
        Grab(&form, QStringLiteral("cfp-dlg-otherexpense.png"));
    }
    {
        TCFPEducationExpenseItem item;
        TAddEducationExpenseForm form;
        form.InitForm(asAdd, 0, item);
        // In an editable box this sets the text; in a fixed list it selects the matching entry and
        // does nothing if there is none.
        form.cbxname->setCurrentText(QStringLiteral("小学"));
        form.speyears->setValue(6);
        form.vclamount->SetValue(8000);
        form.vclinflation->SetValue(3);
        Grab(&form, QStringLiteral("cfp-dlg-education.png"));
    }
}

// Enters a household step by step and takes each page once the rows it should show are stored. The
// order matters: members come first because incomes and school stages refer to them, and the
// forecast pages come last, after all incomes and expenses.
void GrabFamilyPlanScreens(const QString &folder)
{
    g_cfpFolder = folder;
    // The salaries below name members 1 and 2 directly, so these two calls must come first, in a
    // book that has no members yet.
    Member(QStringLiteral("王大明"), QStringLiteral("自己"), QStringLiteral("男"), 1982);
    Member(QStringLiteral("李晓丽"), QStringLiteral("配偶"), QStringLiteral("女"), 1984);
    // This id is kept for the school stages, which belong to the child.
    const int child = Member(QStringLiteral("王小宝"), QStringLiteral("子女"), QStringLiteral("男"), 2012);
    Member(QStringLiteral("王建国"), QStringLiteral("父母"), QStringLiteral("男"), 1955);
    GrabFamilyPlanDialogs();
    {
        TCFPFamilyPage page;
        GrabPage(page, ptCFPFamilyPage, QStringLiteral("cfp-family.png"));
        GrabAtScreenSizes(page, QStringLiteral("cfp-family.png"));
    }
    // Stores a salary that runs from 2014 to 2040 with a growth rate of 5, and returns its id.
    const auto salary = [](const QString &name, int member, int amount) {
        TCFPIncomeItem s;
        s.SetIncomeName(name);
        s.SetMemberID(member);
        s.SetAnnualAmount(Money(amount));
        s.SetGrowRate(Money(5));
        s.SetBeginDate(TDateTime::Encode(2014, 1, 1));
        s.SetEndDate(TDateTime::Encode(2040, 1, 1));
        return Store(s);
    };
    // Only this id is kept, because both income events below attach to this salary.
    const int mine = salary(QStringLiteral("公司月薪"), 1, 96000);
    salary(QStringLiteral("学校工资"), 2, 72000);
    {
        TCFPIncomeEventItem e;
        e.SetIncomeID(mine);
        e.SetEventType(1);
        e.SetEventName(QStringLiteral("升任部门经理"));
        e.SetAmountType(1);
        e.SetAmount(Money(15));
        e.SetBeginDate(TDateTime::Encode(2018, 1, 1));
        Store(e);
        // The same item serves for the second event. IncomeID is not set again, so this event also
        // belongs to the first salary.
        e.SetEventType(2);
        e.SetEventName(QStringLiteral("年终分红"));
        e.SetAmountType(0);
        e.SetAmount(Money(20000));
        e.SetBeginDate(TDateTime::Encode(2020, 1, 1));
        Store(e);
    }
    {
        TCFPIncomeItem o;
        o.SetIncomeClass(1);
        o.SetIncomeName(QStringLiteral("出版小说稿酬"));
        o.SetAnnualAmount(Money(20000));
        o.SetPeriod(3);
        o.SetTaxRate(Money(14));
        o.SetBeginDate(TDateTime::Encode(2016, 3, 1));
        Store(o);
        o.SetIncomeType(2);
        o.SetIncomeName(QStringLiteral("祖屋拆迁补偿"));
        o.SetAnnualAmount(Money(300000));
        // Period and tax rate are cleared because the item still holds the 3 and 14 of the row
        // before.
        o.SetPeriod(0);
        o.SetTaxRate(Money());
        o.SetBeginDate(TDateTime::Encode(2019, 6, 1));
        Store(o);
    }
    {
        TCFPAdjustExpenseItem a;
        a.SetAdjustName(QStringLiteral("孩子出生后的奶粉尿布"));
        // Type 0 goes with a percentage here and type 1 with a sum, the other way round from the
        // income events above.
        a.SetAmountType(0);
        a.SetAmount(Money(20));
        a.SetBeginDate(TDateTime::Encode(2015, 1, 1));
        a.SetEndDate(TDateTime::Encode(2018, 12, 31));
        Store(a);
        a.SetAdjustName(QStringLiteral("退休后少了通勤"));
        // Set only for the second row. If the two rows changed places, the other one would inherit
        // the -1.
        a.SetIncDecType(-1);
        a.SetAmountType(1);
        a.SetAmount(Money(6000));
        a.SetBeginDate(TDateTime::Encode(2042, 1, 1));
        a.SetEndDate(TDateTime::Encode(2060, 12, 31));
        Store(a);
    }
    // Stores one school stage for the child, ending on 1 September after the given number of
    // years. The calls below join up without a gap: 2018 plus 6 is 2024, then 2027, 2030 and
    // finally 2034.
    const auto stage = [child](const QString &name, int year, int length, int amount) {
        TCFPEducationExpenseItem e;
        e.SetMemberID(child);
        e.SetEducationName(name);
        e.SetBeginDate(TDateTime::Encode(year, 9, 1));
        e.SetSchoolLength(length);
        e.SetEndDate(TDateTime::Encode(year + length, 9, 1));
        e.SetAnnualAmount(Money(amount));
        e.SetInflation(Money(3));
        Store(e);
    };
    stage(QStringLiteral("小学"), 2018, 6, 8000);
    stage(QStringLiteral("初中"), 2024, 3, 10000);
    stage(QStringLiteral("高中"), 2027, 3, 15000);
    stage(QStringLiteral("大学"), 2030, 4, 25000);
    {
        TCFPSalaryPage page;
        GrabPage(page, ptCFPSalaryPage, QStringLiteral("cfp-salary.png"));
    }
    {
        TCFPOtherIncomePage page;
        GrabPage(page, ptCFPOtherIncomePage, QStringLiteral("cfp-otherincome.png"));
    }
    {
        TCFPLiveExpensePage page;
        GrabPage(page, ptCFPLiveExpensePage, QStringLiteral("cfp-liveexpense-empty.png"));
        // Fills the estimate column, from which the loop below copies at most rows 1 to 7 into the
        // monthly column.
        page.Estimate();
        QCoreApplication::processEvents();
        // Saved directly, since GrabPage would activate the page again between the estimate and
        // its picture.
        VtGrabWithBalloons(&page).save(g_cfpFolder + QStringLiteral("/cfp-liveexpense-estimate.png"));
        // The user takes the estimate for the first rows.
        for (int row = 1; row < std::min(8, page.GridMaster->RowCount()); ++row)
            page.GridMaster->SetMoneyCell(TCFPLiveExpensePage::colMonth, row,
                                          page.GridMaster->CellMoney(TCFPLiveExpensePage::colEstimate, row));
        // Must exist before SaveData(), so that a message raised while saving is answered at once
        // and doesn't wait for a user.
        TQuietMessages quiet;
        page.SaveData();
        GrabPage(page, ptCFPLiveExpensePage, QStringLiteral("cfp-liveexpense.png"));
    }
    {
        // Monthly spending on two top-level categories, which the forecast reads.
        for (const auto &[name, amount] : {std::pair{QStringLiteral("食品酒水"), 3000}, std::pair{QStringLiteral("居家物业"), 2500}}) {
            // Stored only after the living-expense page is done, so these rows don't appear in its
            // pictures. The category id is looked up by name.
            TCFPLiveExpenseItem item;
            item.SetCategoryID(NullToInt(VtGlobalObject()->SqlOneValue(
                QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryName=:N"), QVariantList{name})));
            item.SetMonthAmount(Money(amount));
            Store(item);
        }
    }
    {
        TCFPOtherExpensePage page;
        GrabPage(page, ptCFPOtherExpensePage, QStringLiteral("cfp-otherexpense.png"));
    }
    {
        TCFPEducationExpensePage page;
        GrabPage(page, ptCFPEducationExpensePage, QStringLiteral("cfp-education.png"));
    }
    {
        TCFPBaseParamPage page;
        GrabPage(page, ptCFPBaseParamPage, QStringLiteral("cfp-baseparam.png"));
    }
    {
        TCFPCashForecastPage page;
        GrabPage(page, ptCFPCashForecastPage, QStringLiteral("cfp-cashforecast.png"));
        page.rbdetail->click();
        // The chart lays its axes out in posted events.
        for (int i = 0; i < 5; ++i) {
            // Up to 100 ms in all, as in GrabAtScreenSizes.
            QThread::msleep(20);
            QCoreApplication::processEvents();
        }
        VtGrabWithBalloons(&page).save(g_cfpFolder + QStringLiteral("/cfp-cashforecast-detail.png"));
        // Back to the total view, because the page keeps its choice and the pictures at screen
        // sizes should match cfp-cashforecast.png.
        page.rbtotal->click();
        GrabAtScreenSizes(page, QStringLiteral("cfp-cashforecast.png"));
    }
    {
        TCFPAssetForecastPage page;
        GrabPage(page, ptCFPAssetForecastPage, QStringLiteral("cfp-assetforecast.png"));
        GrabAtScreenSizes(page, QStringLiteral("cfp-assetforecast.png"));
    }
}
