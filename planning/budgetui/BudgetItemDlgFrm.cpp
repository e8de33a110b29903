/*
 * Edits one category's planned amounts on five tabs and stores them through the budget object. The
 * tab that is open at OK decides the way of saving: the period tab goes to SavePeriod with the
 * chosen period name, the other four to SaveCustom with a split name. The kTabs table links the
 * page's views, the stored period names and the tabs, both for loading and for saving. InitForm
 * has to run first, since it sets the IDs and the category type; the type decides the sign of the
 * amounts and whether the monthly limit applies. The outcome is left in UpdatedCount for the
 * launcher.
 */
#include "BudgetItemDlgFrm.h"

#include "VtBudgetScreens.h"
#include "VtCalcEdit.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtPlanBudget.h"
#include "VtPlanningBase.h"
#include "VtTBXTabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("BudgetItemDlgFrm");

// These texts are shown in the combo box, handed to SavePeriod and matched again when a row is
// loaded. Each contains 每, the mark by which InitForm and the budget page tell a periodic name
// from a split one, so a changed text no longer matches the rows stored with the old one.
const char *const kPeriods[] = {"每天", "每周", "每十天", "每两周", "每半月", "每四周",
                                "每月", "每两月", "每季度", "每四月", "每半年", "每年"};

// The minimum of 0 goes with the sign rule: the user types a plain amount and OkClicked adds the
// sign.
TVtCalcEdit *NewAmount(QWidget *AParent, const QString &AName)
{
    auto *edit = new TVtCalcEdit(AParent);
    edit->setObjectName(AName);
    edit->SetMinValue(0);
    edit->SetDecimalPlaces(2);
    return edit;
}

QWidget *NewTab(TVtTBXTabControl *ATabs, const char *AName, const QString &ACaption)
{
    auto *tab = new QWidget(ATabs);
    tab->setObjectName(QString::fromLatin1(AName));
    ATabs->addTab(tab, ACaption);
    return tab;
}

// A grid of labelled amount edits, ARows to a column.
void FillGrid(QWidget *ATab, const QStringList &ALabels, TVtCalcEdit **AEdits, const QString &AName, int ARows)
{
    auto *grid = new QGridLayout(ATab);
    for (int i = 0; i < ALabels.size(); ++i) {
        // AEdits must have room for as many pointers as there are labels. Names count from 1, so
        // index 0 of the months becomes cetmonth1.
        AEdits[i] = NewAmount(ATab, AName + QString::number(i + 1));
        auto *label = new QLabel(VtFormLabel(ALabels.at(i)), ATab);
        label->setBuddy(AEdits[i]);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Fills downwards, with a label and an edit side by side in each step. With 6 rows, index
        // 7 (August) lands in row 1, its label in column 2 and its edit in column 3.
        const int col = (i / ARows) * 2;
        grid->addWidget(label, i % ARows, col);
        grid->addWidget(AEdits[i], i % ARows, col + 1);
    }
    // The empty row below the last edit takes the spare height, which keeps the edits together at
    // the top.
    grid->setRowStretch(ARows, 1);
}

// Drops the sign that expense amounts are stored with, since the edits accept nothing below 0.
double Abs(const QVariant &AValue)
{
    return NullToCurr(AValue).Abs().ToDouble();
}

} // namespace

TBudgetItemDlgForm::TBudgetItemDlgForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("BudgetItemDlgForm"));
    TopicID = QStringLiteral("TBudget");
    auto *layout = new QVBoxLayout(TitleBar);
    pclitem = new TVtTBXTabControl(TitleBar);
    pclitem->setObjectName(QStringLiteral("pclitem"));
    layout->addWidget(pclitem, 1);

    tstperiod = NewTab(pclitem, "tstperiod", QStringLiteral("按周期"));
    auto *form = new QFormLayout(tstperiod);
    cetamount = NewAmount(tstperiod, QStringLiteral("cetamount"));
    cbxperiod = new QComboBox(tstperiod);
    cbxperiod->setObjectName(QStringLiteral("cbxperiod"));
    for (const char *period : kPeriods)
        cbxperiod->addItem(QString::fromUtf8(period));
    // Stays selected for a category without a row and for one stored with a split name; InitForm
    // changes it just for a periodic name.
    cbxperiod->setCurrentText(QStringLiteral("每月"));
    form->addRow(VtFormLabel(QStringLiteral("金额")), cetamount);
    form->addRow(VtFormLabel(QStringLiteral("周期")), cbxperiod);

    tstmonth = NewTab(pclitem, "tstmonth", QStringLiteral("按月份"));
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << QStringLiteral("%1月").arg(m);
    FillGrid(tstmonth, months, cetmonth.data(), QStringLiteral("cetmonth"), 6);
    tstquarter = NewTab(pclitem, "tstquarter", QStringLiteral("按季度"));
    FillGrid(tstquarter, {QStringLiteral("1季度"), QStringLiteral("2季度"), QStringLiteral("3季度"), QStringLiteral("4季度")},
             cetquarter.data(), QStringLiteral("cetquarter"), 4);
    tsthalfyear = NewTab(pclitem, "tsthalfyear", QStringLiteral("按半年"));
    FillGrid(tsthalfyear, {QStringLiteral("上半年"), QStringLiteral("下半年")}, cethalfyear.data(),
             QStringLiteral("cethalfyear"), 2);
    tstyear = NewTab(pclitem, "tstyear", QStringLiteral("按全年"));
    // The year has a single edit, so the address of its pointer serves as an array of one.
    FillGrid(tstyear, {QStringLiteral("全年")}, &cetyearsum, QStringLiteral("cetyearsum"), 1);
    // The year's edit keeps the name the dialog's code knows it by.
    cetyearsum->setObjectName(QStringLiteral("cetyearsum"));

    // The monthly limit applies whichever way the amounts are given.
    pnllimit = new QWidget(TitleBar);
    pnllimit->setObjectName(QStringLiteral("pnllimit"));
    auto *limit = new QHBoxLayout(pnllimit);
    limit->setContentsMargins(0, 0, 0, 0);
    chklimit = new QCheckBox(QStringLiteral("每月实际支出超过"), pnllimit);
    chklimit->setObjectName(QStringLiteral("chklimit"));
    cetlimit = NewAmount(pnllimit, QStringLiteral("cetlimit"));
    limit->addWidget(chklimit);
    limit->addWidget(cetlimit, 1);
    limit->addWidget(new QLabel(QStringLiteral("时提醒我。"), pnllimit));
    layout->addWidget(pnllimit);
    AddButtonBar();
    resize(480, 340);
}

namespace {

// Each tab with the page's view that opens it and the period it saves.
struct TTab
{
    int View;
    const char *Period;
    // A pointer to member lets one constant table serve every form instance; this->*Sheet gives
    // the tab of the form at hand.
    QWidget *TBudgetItemDlgForm::*Sheet;
};
// The empty name belongs to the period tab, whose real name comes from the combo box. The other
// names are the ones stored in the Period column, so they have to stay as they are for saved rows
// to find their tab.
const TTab kTabs[] = {
    {0, "", &TBudgetItemDlgForm::tstperiod},          {1, "分月", &TBudgetItemDlgForm::tstmonth},
    {3, "分季度", &TBudgetItemDlgForm::tstquarter},    {6, "分半年", &TBudgetItemDlgForm::tsthalfyear},
    {12, "分年", &TBudgetItemDlgForm::tstyear},
};

} // namespace

void TBudgetItemDlgForm::SelectTabOfView(int AOptionValue)
{
    // The period tab is the fallback for a view value that is not in the table.
    pclitem->setCurrentWidget(tstperiod);
    for (const TTab &tab : kTabs)
        if (tab.View == AOptionValue)
            pclitem->setCurrentWidget(this->*tab.Sheet);
}

void TBudgetItemDlgForm::InitForm(int AOptionValue, int ABudgetID, int ACategoryID)
{
    FOptionValue = AOptionValue;
    FBudgetID = ABudgetID;
    FCategoryID = ACategoryID;
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    // The join brings the name and type along with the amounts; the two single lookups below are
    // for a category that has no row in the budget yet.
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT A.*,B.CategoryName,B.CategoryType  FROM BudgetItem A,"
                                                  "InexCategory B WHERE A.CategoryID=B.CategoryID AND "
                                                  "A.BudgetID=:Budget AND A.CategoryID=:CategoryID"),
                                   QVariantList{ABudgetID, ACategoryID});
    QString name;
    if (q->IsEmpty()) {
        SelectTabOfView(AOptionValue);
        name = NullToStr(global.SqlOneValue(QStringLiteral("SELECT CategoryName FROM InexCategory WHERE CategoryID=:ID"),
                                            QVariantList{ACategoryID}));
        FCategoryType = NullToInt(global.SqlOneValue(
            QStringLiteral("SELECT CategoryType FROM InexCategory WHERE CategoryID=:ID"), QVariantList{ACategoryID}));
    } else {
        name = NullToStr(q->Value(QStringLiteral("CategoryName")));
        FCategoryType = NullToInt(q->Value(QStringLiteral("CategoryType")));
        const QString period = NullToStr(q->Value(QStringLiteral("Period")));
        // A split name chooses its tab, a periodic name the period tab, no
        // period the page's view.
        SelectTabOfView(period.isEmpty() ? AOptionValue : 0);
        // With 分季度 the call above opens the period tab and this loop moves on to the quarters; 每周
        // matches no entry and stays where it is.
        for (const TTab &tab : kTabs)
            if (!period.isEmpty() && period == QString::fromUtf8(tab.Period))
                pclitem->setCurrentWidget(this->*tab.Sheet);
        if (period.contains(QStringLiteral("每")))
            cbxperiod->setCurrentText(period);
        // The edits of all five tabs are loaded, not just those of the open one, because
        // SaveCustom is handed the whole set at OK.
        cetamount->SetValue(Abs(q->Value(QStringLiteral("Amount"))));
        for (int m = 0; m < 12; ++m)
            cetmonth[size_t(m)]->SetValue(Abs(q->Value(QStringLiteral("Month%1").arg(m + 1))));
        for (int k = 0; k < 4; ++k)
            cetquarter[size_t(k)]->SetValue(Abs(q->Value(QStringLiteral("Quarter%1").arg(k + 1))));
        for (int h = 0; h < 2; ++h)
            cethalfyear[size_t(h)]->SetValue(Abs(q->Value(QStringLiteral("HalfYear%1").arg(h + 1))));
        cetyearsum->SetValue(Abs(q->Value(QStringLiteral("YearSum"))));
    }
    global.CloseSql(q);
    SetFormTitle(name);

    // Type 0 has no spending limit. The check box is merely hidden then, so the later limit steps
    // test the type again.
    pnllimit->setVisible(FCategoryType != 0);
    Money limit;
    if (FCategoryType != 0 && global.AlertList() && global.AlertList()->InexLimit(ACategoryID, limit)) {
        chklimit->setChecked(true);
        cetlimit->SetValue(limit.ToDouble());
    }
}

void TBudgetItemDlgForm::OkClicked()
{
    // A ticked limit needs an amount; with 0 the dialog stays open and nothing is written.
    if (FCategoryType != 0 && chklimit->isChecked() && cetlimit->Value() == 0) {
        HintError(cetlimit, QStringLiteral("请设置提醒限额！"));
        return;
    }
    TBudgetItem *budget = VtFindBudget(FBudgetID);
    if (!budget)
        return;
    // Typed as absolute values, stored with the category's sign.
    const auto signedValue = [this](TVtCalcEdit *AEdit) {
        // Type 1 is stored negative: 500 typed becomes -500 there and stays 500 for type 0.
        const Money value = Money::FromDouble(AEdit->Value()).Abs();
        return FCategoryType == 1 ? -value : value;
    };
    TGlobalObject &global = budget->Global();
    // The amounts and the limit are written in one transaction, so they are stored together.
    VtInTrans(global, kUnit, QStringLiteral("TBudgetItemDlgForm.btnOKClick"), [&] {
        QWidget *tab = pclitem->currentWidget();
        if (tab == tstperiod) {
            UpdatedCount = budget->SavePeriod(FCategoryID, signedValue(cetamount), cbxperiod->currentText(), true);
        } else {
            // The whole set goes along with the periodic amount, whichever split tab is open; the
            // period name tells which split the user chose.
            TBudgetAmounts amounts;
            for (size_t m = 0; m < 12; ++m)
                amounts.Months[m] = signedValue(cetmonth[m]);
            for (size_t k = 0; k < 4; ++k)
                amounts.Quarters[k] = signedValue(cetquarter[k]);
            for (size_t h = 0; h < 2; ++h)
                amounts.HalfYears[h] = signedValue(cethalfyear[h]);
            amounts.YearSum = signedValue(cetyearsum);
            QString period;
            // The period tab was handled above, so the match found here has a split name and not
            // the empty one.
            for (const TTab &t : kTabs)
                if (this->*t.Sheet == tab)
                    period = QString::fromUtf8(t.Period);
            UpdatedCount = budget->SaveCustom(FCategoryID, signedValue(cetamount), period, amounts, true);
        }
        // The limit is passed as a positive figure in the base currency, unlike the amounts of an
        // expense, which carry a minus.
        if (FCategoryType != 0 && chklimit->isChecked() && global.AlertList())
            global.AlertList()->AddAlertItem(FCategoryID, alInex, global.Code().SC_BASECURR(), Money(),
                                             Money::FromDouble(cetlimit->Value()).Abs(), QString(), 0, QString());
    });
    accept();
}

// Cancelling gives 0, the same as an OK that saved nothing, so the page leaves its rows alone in
// both cases.
int ShowBudgetItemDlg(int AOptionValue, int ABudgetID, int ACategoryID)
{
    TBudgetItemDlgForm form;
    form.InitForm(AOptionValue, ABudgetID, ACategoryID);
    if (VtExecModal(form) != mrOk)
        return 0;
    return form.UpdatedCount;
}
