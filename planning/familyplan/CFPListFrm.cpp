// The list pages of the family plan: salaries with their changes, other
// incomes, other-expense changes and education.
#include "CFPPages.h"

#include "VtMoney.h"
#include "VtTBXControls.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace {

// Text of the period column for other incomes. Period 0 stands for a single payment; other values
// are shown as a number of years, so 5 reads "5年".
QString PeriodText(int APeriod)
{
    return APeriod == 0 ? QStringLiteral("一次性") : QString::number(APeriod) + QStringLiteral("年");
}

} // namespace

// --- salaries ---------------------------------------------------------------------

TCFPSalaryPage::TCFPSalaryPage(QWidget *parent)
    : TCFPItemListPage(TCFPNavLinks::InexItems, QStringLiteral("工资性收入"),
                       QStringLiteral("请输入您及配偶的工资，如果您有多份工作，可以多次加入"),
                       {QStringLiteral("流水号"), QStringLiteral("名称"), QStringLiteral("开始日期"),
                        QStringLiteral("结束日期"), QStringLiteral("年总额"), QStringLiteral("是否包含在规划中")},
                       {180, 100, 100, 120, 130}, QStringLiteral("还没有工资，点击“增加”加入"), parent)
{
    setObjectName(QStringLiteral("CFPSalaryPage"));
    GridMaster->SetColumnAlignment(colAmount, Qt::AlignRight | Qt::AlignVCenter);
    QBoxLayout *eventButtons = nullptr;
    // The callbacks build Events() when they run, not now, because GridEvent is still being
    // assigned by this very call. The call also fills eventButtons, which AddListButtons needs
    // next, so the two must stay in this order.
    GridEvent = AddLowerGrid("GridEvent",
                             QStringLiteral("为规划未来的工资变化，如升职等，在上面表中选择一项工资点击以下的新增加入调整"),
                             eventButtons, [this] { UpdateListItem(Events()); }, [this] { DeleteListItem(Events()); });
    AddListButtons(eventButtons, QStringLiteral("event"), [this] { AddListItem(Events()); },
                   [this] { UpdateListItem(Events()); }, [this] { DeleteListItem(Events()); });
    // FillRow in Events() writes by evID, evName, evBegin and evText, so the headings have to keep
    // the order of those columns.
    SetupGrid(GridEvent, {QStringLiteral("流水号"), QStringLiteral("名称"), QStringLiteral("开始日期"), QStringLiteral("描述")},
              {180, 100, 200});
    GridEvent->SetEmptyText(QStringLiteral("这项工资还没有调整"));
    // The lower grid follows the salary selected above.
    connect(GridMaster, &VtGrid::RowChanged, this, [this] {
        const int salary = SelectedKey(GridMaster);
        // A row without a key leaves the lower grid as it is, and a salary whose changes are
        // already shown is not queried again.
        if (salary > 0 && salary != FShownSalary)
            LoadEvent(salary);
    });
}

// Describes the salary list to the shared list code: its grid, its dialog, how a new item starts
// and how an item becomes a row. LoadData fills the grid from the same description.
TCFPBasePage::TCFPList<TCFPIncomeItem> TCFPSalaryPage::MasterList() const
{
    TCFPList<TCFPIncomeItem> list;
    list.Grid = GridMaster;
    list.Dialog = ShowAddSalaryDlg;
    // Salaries and other incomes share the CFPIncome table, and class 0 marks a salary. Without it
    // a new item could miss the filter in LoadData.
    list.BeforeAdd = [](TCFPIncomeItem &item) {
        item.SetIncomeClass(0);
        return true;
    };
    // The lambda keeps its own copy of the grid pointer, so the list can be returned by value
    // without referring to this page.
    list.FillRow = [grid = GridMaster](int row, const TCFPIncomeItem &item) {
        grid->SetCells(colID, row, QString::number(item.UniID()));
        grid->SetCells(colName, row, item.IncomeName());
        grid->SetCells(colBegin, row, CFPDateText(item.BeginDate()));
        grid->SetCells(colEnd, row, CFPDateText(item.EndDate()));
        grid->SetMoneyCell(colAmount, row, item.AnnualAmount());
        grid->AddCheckBox(colInPlanner, row, item.InPlanner());
    };
    return list;
}

// The same kind of description for the changes of one salary, used by loading as well as by the
// buttons under the lower grid.
TCFPBasePage::TCFPList<TCFPIncomeEventItem> TCFPSalaryPage::Events()
{
    TCFPList<TCFPIncomeEventItem> list;
    list.Grid = GridEvent;
    list.Dialog = ShowAddSalaryEventDlg;
    // A change belongs to the salary selected; without one there is nothing
    // to add to.
    list.BeforeAdd = [this](TCFPIncomeEventItem &item) {
        // The owner is read when the add happens, so the change goes to the salary selected at
        // that moment and not to one selected when the list was built.
        const int salary = SelectedKey(GridMaster);
        item.SetIncomeID(salary);
        return salary > 0;
    };
    list.FillRow = [grid = GridEvent](int row, const TCFPIncomeEventItem &item) {
        grid->SetCells(evID, row, QString::number(item.UniID()));
        grid->SetCells(evName, row, item.EventName());
        grid->SetCells(evBegin, row, CFPDateText(item.BeginDate()));
        grid->SetCells(evText, row, EventText(item));
    };
    return list;
}

// Puts a salary change into words. The sign of a percentage carries its direction, unlike
// TCFPOtherExpensePage::ContentText, where IncDecType does.
QString TCFPSalaryPage::EventText(const TCFPIncomeEventItem &AEvent)
{
    // Type 0 is an amount of money and other types are percentages. The expense changes code this
    // the other way round, so the two tests must not be merged.
    if (AEvent.AmountType() == 0)
        return QStringLiteral("增加") + VtFormatMoney(AEvent.Amount());
    // Zero counts as an increase here. An amount of 7.5 is worded as an increase of 7.5 percent.
    if (AEvent.Amount() >= Money())
        return QStringLiteral("增加百分之") + CFPNumberText(AEvent.Amount());
    // The word already says decrease, so the sign is turned: -7.5 is shown as a decrease of 7.5,
    // not of -7.5.
    return QStringLiteral("减少百分之") + CFPNumberText(-AEvent.Amount());
}

void TCFPSalaryPage::LoadEvent(int AIncomeID)
{
    // Remembered so that the RowChanged handler can skip a query for the salary already on show.
    FShownSalary = AIncomeID;
    LoadList(Events(), QStringLiteral("SELECT * FROM CFPIncomeEvent WHERE IncomeID=:IncomeID"), {AIncomeID},
             &TCFPIncomeEventItem::LoadDbByUniID);
}

void TCFPSalaryPage::LoadData()
{
    // Forgets the salary shown before the reload. Otherwise, if salary 7 was on show and is still
    // selected afterwards, the RowChanged handler would take its old changes for current ones.
    FShownSalary = 0;
    LoadList(MasterList(), QStringLiteral("SELECT * FROM CFPIncome WHERE  IncomeClass=0"), {},
             &TCFPIncomeItem::LoadDBByUniID);
    // Clears the old changes even when no salary is left, since the branch below is then skipped.
    GridEvent->ClearRows();
    // Row 0 holds the headings, so data begins at row 1 and a count of 1 means an empty list.
    if (GridMaster->RowCount() > 1) {
        GridMaster->SelectRow(1);
        // Loads the changes directly, so that they appear whether or not selecting row 1 counted
        // as a change of row.
        LoadEvent(SelectedKey(GridMaster));
    }
}

// --- other incomes --------------------------------------------------------------

TCFPOtherIncomePage::TCFPOtherIncomePage(QWidget *parent)
    : TCFPItemListPage(TCFPNavLinks::InexItems, QStringLiteral("其它收入"), QStringLiteral("请输入您家庭的其它收入"),
                       {QStringLiteral("流水号"), QStringLiteral("名称"), QStringLiteral("开始日期"),
                        QStringLiteral("周期"), QStringLiteral("金额"), QStringLiteral("是否包含在规划中")},
                       {200, 100, 80, 120, 130}, QStringLiteral("还没有其它收入，点击“增加”加入"), parent)
{
    setObjectName(QStringLiteral("CFPOtherIncomePage"));
    GridMaster->SetColumnAlignment(colAmount, Qt::AlignRight | Qt::AlignVCenter);
}

// Same item type and table as the salaries, but with its own dialog and with a period in place of
// the end date.
TCFPBasePage::TCFPList<TCFPIncomeItem> TCFPOtherIncomePage::MasterList() const
{
    TCFPList<TCFPIncomeItem> list;
    list.Grid = GridMaster;
    list.Dialog = ShowAddOtherIncomeDlg;
    list.BeforeAdd = [](TCFPIncomeItem &item) {
        // Class 1 marks an other income; it must match the filter in LoadData, as class 0 does for
        // salaries.
        item.SetIncomeClass(1);
        return true;
    };
    list.FillRow = [grid = GridMaster](int row, const TCFPIncomeItem &item) {
        grid->SetCells(colID, row, QString::number(item.UniID()));
        grid->SetCells(colName, row, item.IncomeName());
        grid->SetCells(colBegin, row, CFPDateText(item.BeginDate()));
        grid->SetCells(colPeriod, row, PeriodText(item.Period()));
        // One-off and yearly incomes both keep their sum in AnnualAmount; the period column beside
        // it tells which of the two it is.
        grid->SetMoneyCell(colAmount, row, item.AnnualAmount());
        grid->AddCheckBox(colInPlanner, row, item.InPlanner());
    };
    return list;
}

void TCFPOtherIncomePage::LoadData()
{
    LoadList(MasterList(), QStringLiteral("SELECT * FROM CFPIncome WHERE IncomeClass=1"), {},
             &TCFPIncomeItem::LoadDBByUniID);
}

// --- other-expense changes ---------------------------------------------------------

TCFPOtherExpensePage::TCFPOtherExpensePage(QWidget *parent)
    : TCFPItemListPage(TCFPNavLinks::InexItems, QStringLiteral("其它支出"), QStringLiteral("请输入您家庭的其它支出"),
                       {QStringLiteral("流水号"), QStringLiteral("名称"), QStringLiteral("开始日期"),
                        QStringLiteral("内容"), QStringLiteral("是否包含在规划中")},
                       {220, 100, 180, 130}, QStringLiteral("还没有其它支出，点击“增加”加入"), parent)
{
    setObjectName(QStringLiteral("CFPOtherExpensePage"));
}

// Words an expense change from two separate codes: IncDecType gives the direction, with 1 for an
// increase and other values for a decrease, and AmountType gives the unit.
QString TCFPOtherExpensePage::ContentText(const TCFPAdjustExpenseItem &AItem)
{
    // An amount a year reads as every amount does; a share as the plain
    // number it is ("百分之7.5").
    const QString text = AItem.IncDecType() == 1 ? QStringLiteral("增加") : QStringLiteral("减少");
    // A nonzero type is an amount a year, zero a percentage. The stored amount is printed without
    // turning its sign, because the direction is already in the text.
    if (AItem.AmountType() != 0)
        return QStringLiteral("每年") + text + VtFormatMoney(AItem.Amount());
    return text + QStringLiteral("百分之") + CFPNumberText(AItem.Amount());
}

// No BeforeAdd is set: the table holds one kind of item, so there is no class or owner to fill in
// beforehand.
TCFPBasePage::TCFPList<TCFPAdjustExpenseItem> TCFPOtherExpensePage::MasterList() const
{
    TCFPList<TCFPAdjustExpenseItem> list;
    list.Grid = GridMaster;
    list.Dialog = ShowAddOtherExpenseDlg;
    list.FillRow = [grid = GridMaster](int row, const TCFPAdjustExpenseItem &item) {
        grid->SetCells(colID, row, QString::number(item.UniID()));
        grid->SetCells(colName, row, item.AdjustName());
        grid->SetCells(colBegin, row, CFPDateText(item.BeginDate()));
        grid->SetCells(colText, row, ContentText(item));
        grid->AddCheckBox(colInPlanner, row, item.InPlanner());
    };
    return list;
}

void TCFPOtherExpensePage::LoadData()
{
    LoadList(MasterList(), QStringLiteral("SELECT * FROM CFPAdjustExpense"), {}, &TCFPAdjustExpenseItem::LoadDbByUniID);
}

// --- education --------------------------------------------------------------------

TCFPEducationExpensePage::TCFPEducationExpensePage(QWidget *parent) : TCFPBasePage(TCFPNavLinks::InexItems, parent)
{
    setObjectName(QStringLiteral("CFPEducationExpensePage"));
    lblcommhead->setText(QStringLiteral("教育支出"));
    SetPageHint(QStringLiteral("正在接受教育或准备接受教育的家庭成员："));
    // The cast is unchecked, so the button panel must keep a box layout; addStretch below relies
    // on it too.
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    // The handler is empty because the button only opens its menu: with InstantPopup a press shows
    // the menu at once and the button's own action is not triggered.
    btnaddstudent = AddButton(buttons, "btnadd", QStringLiteral("增加"), [] {});
    pmustudent = new QMenu(btnaddstudent);
    pmustudent->setObjectName(QStringLiteral("pmustudent"));
    btnaddstudent->setMenu(pmustudent);
    btnaddstudent->setPopupMode(QToolButton::InstantPopup);
    // The menu is filled each time it is about to open, so it reflects the members and the grid at
    // that moment.
    connect(pmustudent, &QMenu::aboutToShow, this, &TCFPEducationExpensePage::FillStudentMenu);
    AddButton(buttons, "btndelete", QStringLiteral("删除"), [this] { DeleteRecord(); });
    buttons->addStretch(1);
    SetupGrid(GridMaster,
              {QStringLiteral("流水号"), QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("生日"),
               QStringLiteral("年龄")},
              {160, 60, 110, 60});
    GridMaster->SetEmptyText(QStringLiteral("还没有要接受教育的家庭成员，点击“增加”选择"));
    QBoxLayout *stageButtons = nullptr;
    // As on the salary page, the callbacks put off building Stages() until GridSchool is assigned,
    // and stageButtons is filled here for the next call.
    GridSchool = AddLowerGrid("GridSchool", QStringLiteral("未来的教育支出一览表："), stageButtons,
                              [this] { UpdateListItem(Stages()); }, [this] { DeleteListItem(Stages()); });
    AddListButtons(stageButtons, QStringLiteral("stage"), [this] { AddListItem(Stages()); },
                   [this] { UpdateListItem(Stages()); }, [this] { DeleteListItem(Stages()); });
    SetupGrid(GridSchool,
              {QStringLiteral("流水号"), QStringLiteral("名称"), QStringLiteral("开始日期"), QStringLiteral("学制"),
               QStringLiteral("年费用"), QStringLiteral("增长率")},
              {160, 110, 60, 120, 80});
    GridSchool->SetColumnAlignment(stAmount, Qt::AlignRight | Qt::AlignVCenter);
    GridSchool->SetColumnAlignment(stRate, Qt::AlignRight | Qt::AlignVCenter);
    connect(GridMaster, &VtGrid::RowChanged, this, [this] {
        const int member = SelectedKey(GridMaster);
        // Skips rows without a key and the member whose stages are already on show.
        if (member > 0 && member != FShownMember)
            LoadSchool(member);
    });
}

// Writes one member into a row. LoadData and AddStudentClick both go through it, so a member looks
// the same whether loaded or just picked from the menu.
void TCFPEducationExpensePage::FillMember(int ARow, const TFamilyItem &AMember)
{
    GridMaster->SetCells(colID, ARow, QString::number(AMember.UniID()));
    GridMaster->SetCells(colName, ARow, AMember.MemberName());
    GridMaster->SetCells(colGender, ARow, AMember.Gender());
    GridMaster->SetCells(colBirthday, ARow, CFPDateText(AMember.Birthday()));
    // The age is worked out from the birthday when the row is filled.
    GridMaster->SetCells(colAge, ARow, QString::number(CFPAgeOf(AMember.Birthday())));
}

TCFPBasePage::TCFPList<TCFPEducationExpenseItem> TCFPEducationExpensePage::Stages()
{
    TCFPList<TCFPEducationExpenseItem> list;
    list.Grid = GridSchool;
    list.Dialog = ShowAddEducationExpenseDlg;
    // A stage belongs to the member selected (by the member's UniID).
    list.BeforeAdd = [this](TCFPEducationExpenseItem &item) {
        const int member = SelectedKey(GridMaster);
        item.SetMemberID(member);
        return member > 0;
    };
    list.FillRow = [grid = GridSchool](int row, const TCFPEducationExpenseItem &item) {
        grid->SetCells(stID, row, QString::number(item.UniID()));
        grid->SetCells(stName, row, item.EducationName());
        grid->SetCells(stBegin, row, CFPDateText(item.BeginDate()));
        grid->SetCells(stYears, row, QString::number(item.SchoolLength()));
        grid->SetMoneyCell(stAmount, row, item.AnnualAmount());
        grid->SetCells(stRate, row, VtFormatPercent(item.Inflation()));
    };
    return list;
}

void TCFPEducationExpensePage::LoadSchool(int AMemberID)
{
    // Set together with the load, so the RowChanged handler knows whose stages the lower grid
    // holds.
    FShownMember = AMemberID;
    LoadList(Stages(), QStringLiteral("SELECT * FROM CFPEducationExpense WHERE MemberID=:MemberID"), {AMemberID},
             &TCFPEducationExpenseItem::LoadFromDBByUniID);
}

// Brings the lower grid back in line after the member rows have been reloaded or one was removed.
// Call it once GridMaster has its final rows.
void TCFPEducationExpensePage::ShowFirstMember()
{
    // Cleared first, so that no member counts as shown while the lower grid is empty.
    FShownMember = 0;
    GridSchool->ClearRows();
    if (GridMaster->RowCount() > 1) {
        GridMaster->SelectRow(1);
        LoadSchool(SelectedKey(GridMaster));
    }
}

void TCFPEducationExpensePage::LoadData()
{
    // The members are only listed here, so the description has no dialog and no BeforeAdd; adding
    // goes through the menu and deleting through DeleteRecord.
    TCFPList<TFamilyItem> students;
    students.Grid = GridMaster;
    students.FillRow = [this](int row, const TFamilyItem &m) { FillMember(row, m); };
    // Being a student is not stored anywhere on this page: a member is listed because at least one
    // stage refers to them. One picked from the menu without a stage yet is therefore gone after a
    // reload.
    LoadList(students,
             QStringLiteral("SELECT * FROM CFPFamily WHERE UniID  IN (SELECT  MemberID  FROM CFPEducationExpense  "
                            "Group by MemberID)"),
             {}, &TFamilyItem::LoadDBByUniID);
    ShowFirstMember();
}

// Offers the family members who have no stage yet and are not in the grid.
void TCFPEducationExpensePage::FillStudentMenu()
{
    pmustudent->clear();
    TGlobalObject &global = VtRequireGlobal();
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM CFPFamily WHERE  UniID NOT IN (SELECT MemberID FROM "
                                                  "CFPEducationExpense  Group by MemberID)"));
    for (q->First(); !q->Eof(); q->Next()) {
        const int uniId = NullToInt(q->Value(QStringLiteral("UniID")));
        // A member already listed (added from this menu, no stage yet) is not offered twice.
        bool listed = false;
        // The search starts below the heading row and stops at the first match. The query alone
        // cannot see members who so far exist only in the grid.
        for (int row = 1; row < GridMaster->RowCount() && !listed; ++row)
            listed = GridMaster->Cells(colID, row).toInt() == uniId;
        if (listed)
            continue;
        QAction *entry = pmustudent->addAction(NullToStr(q->Value(QStringLiteral("MemberName"))));
        // The id is captured by value, because each entry must keep its own member after the loop
        // has moved on.
        connect(entry, &QAction::triggered, this, [this, uniId] { AddStudentClick(uniId); });
    }
    global.CloseSql(q);
    // With nobody to offer, a disabled entry tells the user to add family members first; it has no
    // click handler.
    if (pmustudent->isEmpty())
        pmustudent->addAction(QStringLiteral("没有可加入的家庭成员，请先在“家庭成员”中加入"))->setEnabled(false);
}

// Puts the chosen member into the grid without writing to the database. The first stage saved for
// them is what makes the choice last.
void TCFPEducationExpensePage::AddStudentClick(int AMemberUniID)
{
    TFamilyItem member;
    member.LoadDBByUniID(AMemberUniID);
    const int row = GetFirstEmptyRow(GridMaster);
    FillMember(row, member);
    // Selecting the new row makes this member the owner of the next stage added, since Stages()
    // reads the selected key.
    GridMaster->SelectRow(row);
}

// Takes a member off the education list by deleting all their stages; the family member's own
// record is not touched.
void TCFPEducationExpensePage::DeleteRecord()
{
    const int member = SelectedKey(GridMaster);
    // The confirmation is asked only when a member is selected.
    if (member < 1 || !ConfirmDelete())
        return;
    // The row is noted before the deletion and used after it to remove the same line from the
    // grid.
    const int row = GridMaster->Row();
    InItemTrans("DeleteRecord", [&] { TCFPEducationExpenseItem().DeleteAllByMemberID(member); });
    GridMaster->RemoveRows(row, 1);
    // The lower grid may still show the deleted stages, so it is cleared and refilled from the
    // first member left.
    ShowFirstMember();
}
