// The family-plan screens of planning_gallery, on the fixture book with a
// household entered: the six item dialogs (cfp-dlg-*.png, with a refused
// field in cfp-dlg-salary-error.png) and the pages (cfp-<page>.png).
#include "BudgetGallery.h"

#include "CFPItemDlgFrm.h"
#include "CFPPages.h"
#include "VtCFP.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

QString g_cfpFolder;

void Grab(QWidget *widget, const QString &name)
{
    widget->show();
    QCoreApplication::processEvents();
    widget->resize(widget->sizeHint().expandedTo(widget->size()));
    QCoreApplication::processEvents();
    widget->grab().save(g_cfpFolder + QLatin1Char('/') + name);
}

template <class Item>
int Store(Item &AItem)
{
    VtInTrans(*VtGlobalObject(), QStringLiteral("gallery"), QStringLiteral("Store"), [&] { AItem.Add(); });
    return AItem.UniID();
}

int Member(const QString &AName, const QString &ARelation, const QString &AGender, int AYear)
{
    TFamilyItem m;
    m.SetMemberName(AName);
    m.SetFamilyRelation(ARelation);
    m.SetGender(AGender);
    m.SetBirthday(TDateTime::Encode(AYear, 5, 12));
    return Store(m);
}

} // namespace

// A page at a size the main window gives it.
void GrabPage(TCommPage &APage, const QString &AName)
{
    APage.resize(1180, 760);
    APage.ActivatePage();
    APage.show();
    QCoreApplication::processEvents();
    APage.grab().save(g_cfpFolder + QLatin1Char('/') + AName);
}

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
        form.cbxname->setCurrentText(QStringLiteral("小学"));
        form.speyears->setValue(6);
        form.vclamount->SetValue(8000);
        form.vclinflation->SetValue(3);
        Grab(&form, QStringLiteral("cfp-dlg-education.png"));
    }
}

void GrabFamilyPlanScreens(const QString &folder)
{
    g_cfpFolder = folder;
    Member(QStringLiteral("王大明"), QStringLiteral("自己"), QStringLiteral("男"), 1982);
    Member(QStringLiteral("李晓丽"), QStringLiteral("配偶"), QStringLiteral("女"), 1984);
    Member(QStringLiteral("王小宝"), QStringLiteral("子女"), QStringLiteral("男"), 2012);
    Member(QStringLiteral("王建国"), QStringLiteral("父母"), QStringLiteral("男"), 1955);
    GrabFamilyPlanDialogs();
    {
        TCFPFamilyPage page;
        GrabPage(page, QStringLiteral("cfp-family.png"));
    }
}
