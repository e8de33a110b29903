/*
 * Lets the user enter the household's daily spending either as one yearly total or as a monthly
 * amount for each expense category, and estimates both from booked transactions. The two radio
 * buttons decide which form Estimate fills and SaveData stores. Both forms live in CFPLiveExpense:
 * the total as a row with category 0, the details as one row per category. LoadData picks the form
 * from that row. Saving replaces the whole table, so the form not chosen is dropped.
 */
#include "CFPPages.h"

#include "VtCalcEdit.h"
#include "VtTBXControls.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtGridEditLink.h"
#include "VtReportSql.h"
#include "VtTheme.h"
#include "ModalFrm.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>

namespace {

// Expense lines of one category, or of every expense category, within two
// days (both whole days, bound as values).
QString ExpenseSql(bool AOneCategory)
{
    // ToDate is exclusive, so callers pass the day after the last one wanted. Values are bound in
    // the order FromDate, ToDate, AcctID, and the last is passed just for a single category.
    return QStringLiteral("SELECT SUM(Debit) AS SUMDebit FROM TranBill A,InexCategory B WHERE A.AcctID=B.CategoryID "
                          "AND B.InexAttr=1 AND B.CategoryType=1 AND A.TranDate>=:FromDate AND A.TranDate<:ToDate")
        + (AOneCategory ? QStringLiteral(" AND A.AcctID=:AcctID") : QString());
}

} // namespace

TCFPLiveExpensePage::TCFPLiveExpensePage(QWidget *parent) : TCFPBasePage(TCFPNavLinks::InexItems, parent)
{
    setObjectName(QStringLiteral("CFPLiveExpensePage"));
    lblcommhead->setText(QStringLiteral("日常支出"));
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    buttons->setSpacing(VtThemeMetric::Spacing);
    const auto label = [this](const QString &text) { return new QLabel(text, pnlbutton); };
    buttons->addWidget(label(QStringLiteral("开始日期：")));
    detbegin = new TVtDateEdit(pnlbutton);
    detbegin->setObjectName(QStringLiteral("detbegin"));
    detbegin->setMaximumWidth(140);
    buttons->addWidget(detbegin);
    buttons->addWidget(label(QStringLiteral("截止日期：")));
    detend = new TVtDateEdit(pnlbutton);
    detend->setObjectName(QStringLiteral("detend"));
    detend->setMaximumWidth(140);
    buttons->addWidget(detend);
    btnestimate = AddButton(buttons, "btnestimate", QStringLiteral("根据收支流水估计"), [this] { Estimate(); });
    buttons->addStretch(1);

    // The two ways of entering, above the grid.
    auto *ways = new QWidget(pnlcommtop);
    auto *waysLayout = new QVBoxLayout(ways);
    // The choice stands off the grid it governs.
    waysLayout->setContentsMargins(0, 0, 0, VtThemeMetric::Spacing);
    auto *hint = new QLabel(QStringLiteral("请输入您家庭的日常支出。您可以选择下列任一种方式输入。"), ways);
    hint->setObjectName(QStringLiteral("lblhint"));
    waysLayout->addWidget(hint);
    auto *totalRow = new QHBoxLayout;
    rbtotal = new QRadioButton(QStringLiteral("年支出总计为："), ways);
    rbtotal->setObjectName(QStringLiteral("rbtotal"));
    vcltotal = new TVtCalcEdit(ways);
    vcltotal->setObjectName(QStringLiteral("vcltotal"));
    vcltotal->setMaximumWidth(180);
    totalRow->addWidget(rbtotal);
    totalRow->addWidget(vcltotal);
    totalRow->addStretch(1);
    waysLayout->addLayout(totalRow);
    rbdetail = new QRadioButton(QStringLiteral("按下列详细的支出项目明细："), ways);
    rbdetail->setObjectName(QStringLiteral("rbdetail"));
    waysLayout->addWidget(rbdetail);
    auto *group = new QButtonGroup(this);
    group->addButton(rbtotal);
    group->addButton(rbdetail);
    rbdetail->setChecked(true);
    // The cast needs a box layout in the top panel; index 1 puts the choice after its first entry.
    static_cast<QBoxLayout *>(pnlcommtop->layout())->insertWidget(1, ways);

    SetupGrid(GridMaster,
              {QStringLiteral("CategoryID"), QStringLiteral("名称"), QStringLiteral("是否选择"), QStringLiteral("估计金额"),
               QStringLiteral("月支出")},
              {220, 90, 140, 140});
    for (int c : {int(colEstimate), int(colMonth)}) {
        GridMaster->SetMoneyColumn(c);
        GridMaster->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    GridMaster->SetEmptyText(QStringLiteral("账簿中还没有支出分类，请先在“收支分类”中加入"));
    // Amounts in the month column are typed into a calculator field; LoadData decides which rows
    // accept it.
    MonthLink = new TVtGridEditLink(GridMaster, colMonth, [](QWidget *p) {
        auto *edit = new TVtCalcEdit(p);
        edit->setObjectName(QStringLiteral("vclmonth"));
        return edit;
    });

    QBoxLayout *saveRow = AddSaveRow(pnlcommbottom);
    btnsave = AddButton(saveRow, "btnsave", QStringLiteral("保存"), [this] { SaveData(); });
    // Giving up shows this same page again instead of leaving it.
    btncancel = AddButton(saveRow, "btncancel", QStringLiteral("放弃保存"), [this] { ShowPage(ptCFPLiveExpensePage); });
}

void TCFPLiveExpensePage::LoadData()
{
    TGlobalObject &global = VtRequireGlobal();
    // The dates start at the first and the last booked day, once.
    if (!FDatesRead) {
        FDatesRead = true;
        // Read once per page object, so dates the user has changed survive later loads.
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT Min(TranDate) AS MinDate,Max(TranDate) AS MaxDate FROM TranBill"));
        detbegin->SetDate(NullToDate(q->Value(QStringLiteral("MinDate"))));
        detend->SetDate(NullToDate(q->Value(QStringLiteral("MaxDate"))));
        global.CloseSql(q);
    }
    // A nonzero sum under category 0 means the yearly total was saved; despite the column name,
    // that row holds a year's amount. A total of zero therefore comes back as the detail form.
    const Money total =
        NullToCurr(global.SqlOneValue(QStringLiteral("SELECT SUM(MonthAmount) FROM CFPLiveExpense WHERE  CategoryID=0")));
    if (!total.IsZero()) {
        rbtotal->setChecked(true);
        vcltotal->SetValue(total.ToDouble());
    } else {
        rbdetail->setChecked(true);
        vcltotal->SetValue(0);
    }
    GridMaster->ClearRows();
    // The left join keeps categories without a saved amount, so each expense category gets a row
    // to type in.
    TVtQueryPtr q = global.OpenSql(QStringLiteral(
        "SELECT A.*,B.MonthAmount FROM InexCategory A LEFT JOIN (SELECT * FROM CFPLiveExpense ) B  ON "
        "A.CategoryID=B.CategoryID  WHERE A.InexAttr=1 AND A.CategoryType=1 ORDER BY A.ListOrder"));
    for (q->First(); !q->Eof(); q->Next()) {
        const int row = GetFirstEmptyRow(GridMaster);
        GridMaster->SetCells(colID, row, NullToStr(q->Value(QStringLiteral("CategoryID"))));
        const QString name = NullToStr(q->Value(QStringLiteral("CategoryName")));
        // Categories with a parent are indented to show the level.
        GridMaster->SetCells(colName, row,
                             NullToInt(q->Value(QStringLiteral("ParentID"))) > 0 ? QStringLiteral("    ") + name : name);
        GridMaster->AddCheckBox(colChecked, row, true);
        const QVariant month = q->Value(QStringLiteral("MonthAmount"));
        // No saved amount leaves the cell blank instead of showing zero.
        if (!month.isNull())
            GridMaster->SetMoneyCell(colMonth, row, NullToCurr(month));
    }
    global.CloseSql(q);
    // Done after the rows exist, because the range runs from row 1, below the headings, to the
    // last row.
    TVtGridEditLink::SetColumnEditable(GridMaster, colMonth, 1, GridMaster->RowCount() - 1, true);
}

// Scales a period's sum to a month of 30 days. The sum is taken as Money units and a fraction of a
// unit is cut off: 1000 units over 31 days give 967.74, kept as 967.
Money TCFPLiveExpensePage::MonthlyOf(double ATotal, int ADays)
{
    return Money::FromUnits(int64_t(std::trunc(ATotal / ADays * 30)));
}

// Fills in estimates without saving. In total form the result goes into the field that is saved;
// in detail form it goes into the estimate column, which SaveData does not read.
void TCFPLiveExpensePage::Estimate()
{
    const TDateTime from = detbegin->Date().DateOnly();
    const TDateTime to = detend->Date().DateOnly();
    if (from > to)
        return;
    // Zero days apart ends the work here, so the two dates must differ.
    const int days = TVtDateTime::DaysBetween(to, from);
    if (days <= 0)
        return;
    // The lines of both days count: a month from the 1st to the 31st sums
    // 31 days.
    const int summed = days + 1;
    TGlobalObject &global = VtRequireGlobal();
    const QVariant first = VtSqlDay(from);
    // One day past the end, to match the exclusive bound: for January the query runs up to, but
    // not including, 1 February.
    const QVariant last = VtSqlDay(TVtDateTime::IncDay(to, 1));
    if (rbtotal->isChecked()) {
        // The total is a year's spending: twelve of the months estimated.
        const double t = NullToFloat(global.SqlOneValue(ExpenseSql(false), QVariantList{first, last}));
        // Twelve months of 30 days make a year of 360: 36500 units over 365 days give 3000 a month
        // and 36000 here.
        vcltotal->SetValue((MonthlyOf(t, summed) * 12).ToDouble());
        return;
    }
    for (int row = 1; row < GridMaster->RowCount(); ++row) {
        const QString key = GridMaster->Cells(colID, row);
        if (key.isEmpty())
            continue;
        const double t = NullToFloat(global.SqlOneValue(ExpenseSql(true), QVariantList{first, last, key.toInt()}));
        GridMaster->SetMoneyCell(colEstimate, row, MonthlyOf(t, summed));
    }
}

void TCFPLiveExpensePage::SaveData()
{
    QString error;
    // Text a field refuses stops the save before anything is deleted.
    if (QWidget *refused = VtFirstRefusedField(this, &error)) {
        VtRefuseTypedText(refused, error);
        return;
    }
    // Deleting the old rows and adding the new ones share one transaction, since between the two
    // steps the table holds no plan.
    InItemTrans("SaveData", [&] {
        TCFPLiveExpenseItem().DeleteAll();
        if (rbtotal->isChecked()) {
            TCFPLiveExpenseItem item;
            item.SetCategoryID(0);
            item.SetMonthAmount(Money::FromDouble(vcltotal->Value()));
            item.Add();
            // Leaves the lambda only, so the message at the end still appears.
            return;
        }
        for (int row = 1; row < GridMaster->RowCount(); ++row) {
            bool ticked = false;
            const QString key = GridMaster->Cells(colID, row);
            const Money amount = GridMaster->CellMoney(colMonth, row);
            // Rows that are unticked, blank or not above zero are left out, and their old amounts
            // are gone with the deletion above.
            if (key.isEmpty() || !GridMaster->GetCheckBoxState(colChecked, row, ticked) || !ticked
                || amount <= Money())
                continue;
            TCFPLiveExpenseItem item;
            item.SetCategoryID(key.toInt());
            item.SetMonthAmount(amount);
            item.Add();
        }
    });
    ShowPlainMessage(QStringLiteral("已保存！"));
}
