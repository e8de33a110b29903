/*
 * Shows the income and expense lines of a period on one tab, and on the other those already
 * spread, with the dated rows of the chosen one below. Both tabs and the detail grid are filled by
 * FillList, which adds the card exclusion and the period FromDate to EndDate to the statement it
 * is given, so both dates must be set before the first load. Commands take the transaction, type
 * and category codes back out of the grid cells, which ties them to the column order FillList
 * writes. ReloadShownTab fetches only the tab in view; the other is fetched when the user switches
 * to it. DataChanged collects whether a spread was saved or deleted and becomes the result of
 * ShowApportAdminDlg.
 */
#include "ApportAdminFrm.h"

#include "ApportTransactFrm.h"
#include "VtDateUtils.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtReportSql.h"
#include "VtTheme.h"
#include "VtTranProtect.h"
#include "VtTransact.h"
#include "VtTranQuestion.h"
#include "VtTransactDlg.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

const QString kUnit = QStringLiteral("ApportAdminFrm");
// Positions in the eleven columns that FillList writes; the commands read these cells back, so a
// column moved there must be moved here too.
constexpr int kColTranID = 0;
constexpr int kColType = 1;
constexpr int kColCategory = 10;

// The category lines of incomes and expenses with their account, currency,
// type and detail; FROM names the table of the lines. Card instalment
// purchases are left out: their TranCost rows are their own schedule.
QString ListSql(const QString &AFrom)
{
    // The joins are inner, so a line appears only if its account, currency, type, detail and
    // category all exist. Joining AcctID to InexCategory is also what keeps lines on other
    // accounts out. The text ends inside the WHERE clause, so callers append further conditions
    // beginning with AND.
    return QStringLiteral("SELECT A.*,F.CategoryName,B.AcctName,C.ChineseName,D.FullName,E.Payee,E.Comment FROM ")
           + AFrom
           + QStringLiteral(" A,AcctBasic B,ObjeCurrency C,TypeTran D,TranDetail E,InexCategory F"
                            " WHERE A.RelateAcct=B.AcctID AND A.CurrID=C.ObjeID AND A.TranType=D.TypeID"
                            " AND A.DetailID=E.DetailID AND A.AcctID=F.CategoryID AND A.TranType<>:CardType ");
}

QPushButton *CommandButton(const QString &AText, const char *AName, QWidget *AParent, QBoxLayout *ALayout)
{
    auto *button = new QPushButton(AText, AParent);
    button->setObjectName(QString::fromLatin1(AName));
    // In a QDialog a push button is an auto default and could be pressed by Enter; these run only
    // when chosen.
    button->setAutoDefault(false);
    ALayout->addWidget(button);
    return button;
}

} // namespace

TApportAdminForm::TApportAdminForm(QWidget *parent) : TGridDlgForm(parent)
{
    setObjectName(QStringLiteral("ApportAdminForm"));
    SetFormTitle(QStringLiteral("收支分摊管理"));
    TopicID = QStringLiteral("APPORT");

    // The period above the tabs.
    auto *top = new QHBoxLayout;
    // The index is passed on as a TDateRange, so an entry inserted or moved here without the same
    // change in that type would select another period.
    cbxdateselect = new QComboBox(TitleBar);
    cbxdateselect->setObjectName(QStringLiteral("cbxdateselect"));
    // The periods in the order of TDateRange, so a position is the choice.
    cbxdateselect->addItems({QStringLiteral("所有"), QStringLiteral("当天记录"), QStringLiteral("当星期记录"),
                             QStringLiteral("当月记录"), QStringLiteral("当季度记录"), QStringLiteral("本半年记录"),
                             QStringLiteral("本年记录"), QStringLiteral("最近一星期记录"), QStringLiteral("最近一个月记录"),
                             QStringLiteral("最近一季度记录"), QStringLiteral("最近半年记录"), QStringLiteral("最近一年记录"),
                             QStringLiteral("最近二年记录"), QStringLiteral("最近三年记录")});
    // Set before the signal is connected below, so it neither loads a list nor computes dates: the
    // first lists use the period handed to ShowApportAdminDlg.
    cbxdateselect->setCurrentIndex(int(dfwThisYear));
    top->addWidget(new QLabel(QStringLiteral("期间："), TitleBar));
    top->addWidget(cbxdateselect);
    top->addStretch(1);
    // Position 0 puts the period above what the base has already laid out. The static_cast is
    // unchecked, so TitleBar must have a QVBoxLayout by now.
    static_cast<QVBoxLayout *>(TitleBar->layout())->insertLayout(0, top);

    // First tab: the base's grid, with the commands in its button panel.
    pctmain->setTabText(0, QStringLiteral("可分摊收支"));
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    auto *row = new QHBoxLayout;
    btnaddinex = CommandButton(QStringLiteral("新增收支"), "btnaddinex", pnlbutton, row);
    btneditinex = CommandButton(QStringLiteral("修改收支"), "btneditinex", pnlbutton, row);
    btndeleteinex = CommandButton(QStringLiteral("删除收支"), "btndeleteinex", pnlbutton, row);
    btnapport = CommandButton(QStringLiteral("分摊收支"), "btnapport", pnlbutton, row);
    // Inserted before the base's own buttons, which stay in the panel.
    buttons->insertLayout(0, row);

    // Second tab: the spread lines and the rows of the one chosen.
    tstapported = new QWidget(pctmain);
    tstapported->setObjectName(QStringLiteral("tstapported"));
    auto *sheet = new QVBoxLayout(tstapported);
    sheet->addWidget(new QLabel(QStringLiteral("已分摊过的收支："), tstapported));
    GridMaster = new VtGrid(tstapported);
    GridMaster->setObjectName(QStringLiteral("GridMaster"));
    sheet->addWidget(GridMaster, 3);
    sheet->addWidget(new QLabel(QStringLiteral("分摊详情："), tstapported));
    GridDetail = new VtGrid(tstapported);
    GridDetail->setObjectName(QStringLiteral("GridDetail"));
    sheet->addWidget(GridDetail, 2);
    auto *row2 = new QHBoxLayout;
    row2->addStretch(1);
    btndeleteapport = CommandButton(QStringLiteral("删除分摊"), "btndeleteapport", tstapported, row2);
    btneditapport = CommandButton(QStringLiteral("修改分摊"), "btneditapport", tstapported, row2);
    auto *close2 = CommandButton(QStringLiteral("关闭"), "btnclose2", tstapported, row2);
    sheet->addLayout(row2);
    pctmain->addTab(tstapported, QStringLiteral("已分摊收支"));
    {
        // The spread tab is the one shown at the start. Signals are blocked because the caller has
        // not set FromDate and EndDate yet, and a switch must not start a load.
        const QSignalBlocker block(pctmain);
        pctmain->setCurrentWidget(tstapported);
    }

    // Closing rejects the dialog, which loses nothing: the caller reads DataChanged, not the
    // dialog's code.
    connect(close2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnaddinex, &QPushButton::clicked, this, [this] { AddInex(); });
    connect(btneditinex, &QPushButton::clicked, this, [this] { EditInex(); });
    connect(btndeleteinex, &QPushButton::clicked, this, [this] { DeleteInex(); });
    // Both tabs open the same spread dialog; only the grid and the way its current row is found
    // differ.
    connect(btnapport, &QPushButton::clicked, this, [this] { ApportLine(gridmain, SelectedRow()); });
    connect(btneditapport, &QPushButton::clicked, this, [this] { ApportLine(GridMaster, GridMaster->Row()); });
    connect(btndeleteapport, &QPushButton::clicked, this, [this] { DeleteApport(); });
    // Row 0 is the header, which has no detail to load.
    connect(GridMaster, &VtGrid::ClickCell, this, [this](int ARow, int) {
        if (ARow > 0)
            LoadDetail(ARow);
    });
    // Each switch fetches the tab again, so a change made on one tab shows up on the other.
    connect(pctmain, &QTabWidget::currentChanged, this, [this](int) { Guarded([this] { ReloadShownTab(); }); });
    connect(cbxdateselect, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        Guarded([this, AIndex] {
            // The dates must be replaced before the reload, since FillList reads them from the
            // form.
            VtDateTime()->GetDateOption(TDateRange(AIndex), FromDate, EndDate);
            ReloadShownTab();
        });
    });
    resize(860, 560);
}

// Used for work started from signals: an exception must not travel out through Qt's event loop, so
// it ends here as a message. Whatever the work had done before throwing, such as setting
// DataChanged, stays.
template <class Work>
void TApportAdminForm::Guarded(Work &&work)
{
    try {
        work();
    } catch (const std::exception &e) {
        ShowMessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
    }
}

bool TApportAdminForm::LoadDataToGrid()
{
    ReloadShownTab();
    return true;
}

// Decides by the widget, not by the tab's index, so the order of the tabs does not matter here.
void TApportAdminForm::ReloadShownTab()
{
    if (pctmain->currentWidget() == tstapported)
        LoadSecondTab();
    else
        LoadFirstTab();
}

// Runs a ListSql statement for the current period and writes the result into AGrid. AParams holds
// only the values of the conditions the caller appended. For LoadDetail the final order is card
// type, transaction, transaction, category, then the values of the period; the statement text is
// put together in the same order, and neither may change alone.
void TApportAdminForm::FillList(VtGrid *AGrid, const QString &ASql, QVariantList AParams)
{
    // Bound in the order the statement names them: the card type, the
    // list's own values, the period (whole days, whatever the lines' time).
    AParams.prepend(int(ttCardPeriod));
    // The window tests A.TranDate, and A is whichever table ListSql was given. For the detail grid
    // that is the date of each spread row, so a spread of 12 months lists just the parts that fall
    // within the period.
    const TReportSql period = VtSqlDayWindow(QStringLiteral("A.TranDate"), FromDate, EndDate);
    AParams += period.Values;
    TGlobalObject &global = *VtGlobalObject();
    auto q = global.OpenSql(ASql + period.Text, AParams);
    const int rows = q->RecordCount();
    AGrid->ClearRows();
    AGrid->SetColCount(11);
    // One more than the records, for the header in row 0: three lines give four rows, with data in
    // rows 1 to 3.
    AGrid->SetRowCount(rows + 1);
    AGrid->SetHeaders({QStringLiteral("交易流水号"), QStringLiteral("类型代码"), QStringLiteral("日期"),
                       QStringLiteral("收支活动"), QStringLiteral("账户"), QStringLiteral("币种"), QStringLiteral("收入"),
                       QStringLiteral("支出"), QStringLiteral("人员"), QStringLiteral("备注"), QStringLiteral("收支代码")});
    AGrid->SetMoneyColumn(6, 2);
    AGrid->SetMoneyColumn(7, 2);
    int row = 1;
    for (q->First(); !q->Eof(); q->Next(), ++row) {
        const QString activity = VtJoinCaption(NullToStr(q->Value(QStringLiteral("FullName"))),
                                               NullToStr(q->Value(QStringLiteral("CategoryName"))));
        // The order here must match the headers above and the kCol constants: the type code in
        // column 1 and the category code in column 10 are read back by the commands.
        const QStringList cells{NullToStr(q->Value(QStringLiteral("TranID"))),
                                NullToStr(q->Value(QStringLiteral("TranType"))),
                                NullToDateTime(q->Value(QStringLiteral("TranDate"))).ToDateText(),
                                activity,
                                NullToStr(q->Value(QStringLiteral("AcctName"))),
                                NullToStr(q->Value(QStringLiteral("ChineseName"))),
                                NullToCurr(q->Value(QStringLiteral("Credit"))).ToString(),
                                NullToCurr(q->Value(QStringLiteral("Debit"))).ToString(),
                                NullToStr(q->Value(QStringLiteral("Payee"))),
                                NullToStr(q->Value(QStringLiteral("Comment"))),
                                NullToStr(q->Value(QStringLiteral("AcctID")))};
        // A text of exactly "0" is left blank, in whichever column it stands.
        for (int col = 0; col < cells.size(); ++col)
            AGrid->SetCells(col, row, cells.at(col) == QStringLiteral("0") ? QString() : cells.at(col));
    }
    // The activity ("支出：早午晚餐") is read whole: its column widens to
    // the widest of the list.
    const QFontMetrics metrics(AGrid->font());
    // Starts from the present width, so the column can only be widened here, not narrowed. The
    // padding counts twice, for the left and right edge of the cell.
    int activityWidth = AGrid->ColWidths(3);
    for (int r = 1; r < AGrid->RowCount(); ++r)
        activityWidth = std::max(activityWidth, metrics.horizontalAdvance(AGrid->Cells(3, r))
                                                    + 2 * VtThemeMetric::CellPadding + 8);
    AGrid->SetColWidths(3, activityWidth);
    global.CloseSql(q);
}

// There is no test for an existing spread, so lines already spread are listed here as well.
void TApportAdminForm::LoadFirstTab()
{
    FillList(gridmain, ListSql(QStringLiteral("TranBill")), {});
}

void TApportAdminForm::LoadSecondTab()
{
    // EXISTS rather than a join keeps one row per line: a line spread over 12 months has 12
    // TranCost rows but appears once.
    FillList(GridMaster,
             ListSql(QStringLiteral("TranBill"))
                 + QStringLiteral("AND EXISTS (SELECT ID FROM TranCost WHERE TranCost.TranID=A.TranID"
                                  " AND TranCost.BillID=A.ID)"),
             {});
    // The detail follows the first line, so it does not keep showing rows from before the reload.
    LoadDetail(1);
}

void TApportAdminForm::LoadDetail(int ARow)
{
    // Transaction and category together stand for the line, because the grid does not carry the ID
    // of the TranBill row.
    const int tranId = GridMaster->Cells(kColTranID, ARow).toInt();
    const int category = GridMaster->Cells(kColCategory, ARow).toInt();
    // The rows of that line only: the same transaction may hold other lines.
    FillList(GridDetail,
             ListSql(QStringLiteral("TranCost"))
                 + QStringLiteral("AND A.TranID=:TranID AND A.BillID IN (SELECT ID FROM TranBill"
                                  " WHERE TranID=:LineTranID AND AcctID=:AcctID)"),
             {tranId, tranId, category});
}

void TApportAdminForm::ApportLine(VtGrid *AGrid, int ARow)
{
    // Row 0 is the header, and a row without a transaction number has nothing to open.
    if (ARow <= 0 || AGrid->Cells(kColTranID, ARow).isEmpty())
        return;
    Guarded([&] {
        // True after a save as well as after a deletion in the dialog; both change the lists.
        // Cancelling leaves the grids and the user's place in them alone.
        if (ShowApportTransactDlg(AGrid->Cells(kColTranID, ARow).toInt(), AGrid->Cells(kColCategory, ARow).toInt())) {
            DataChanged = true;
            ReloadShownTab();
        }
    });
}

// Removes the spread of the line chosen on the second tab. Only TranCost rows go; the income or
// expense itself stays in TranBill and remains on the first tab.
void TApportAdminForm::DeleteApport()
{
    const int row = GridMaster->Row();
    if (row <= 0 || GridMaster->Cells(kColTranID, row).isEmpty())
        return;
    const int tranId = GridMaster->Cells(kColTranID, row).toInt();
    const int category = GridMaster->Cells(kColCategory, row).toInt();
    // Asked before the confirmation, so the user is not made to confirm something that is then
    // refused.
    if (VtTranProtected(tranId)) {
        ShowMessageDlg(VtTranProtectMessage(), mtWarning, mbOK);
        return;
    }
    if (ShowMessageDlg(QStringLiteral("确实要删除此笔分摊吗？"), mtConfirmation, TMsgDlgButtons(mbYes) | mbNo) != mrYes)
        return;
    Guarded([&] {
        // The subquery narrows the deletion to the chosen line; spreads of other categories in the
        // same transaction are kept.
        VtGlobalObject()->ExecSql(QStringLiteral("DELETE FROM TranCost WHERE TranID=:TranID AND BillID IN"
                                                 " (SELECT ID FROM TranBill WHERE TranID=:LineTranID AND AcctID=:AcctID)"),
                                  QVariantList{tranId, tranId, category});
        DataChanged = true;
        LoadSecondTab();
    });
}

void TApportAdminForm::AddInex()
{
    Guarded([&] {
        // The new entry starts as an income. The list is read again only if the dialog reports
        // success.
        auto t = CreateTransact(ttIncome);
        if (ShowTransactDlg(tsDetail, asAdd, *t, nullptr, 0, 0))
            LoadFirstTab();
    });
}

// The type has to come from the grid first, because CreateTransact needs it to build the object
// that LoadByID then fills. The caller owns the result and must test it for null, which means that
// no line is selected.
std::unique_ptr<TTransact> TApportAdminForm::LoadSelected()
{
    const int id = SelectedID();
    if (id < 0)
        return nullptr;
    auto t = CreateTransact(TTranType(gridmain->Cells(kColType, SelectedRow()).toInt()));
    t->LoadByID(id);
    return t;
}

void TApportAdminForm::EditInex()
{
    Guarded([&] {
        // Loading is done inside Guarded too, so a failure while reading the transaction is shown
        // like one while saving it.
        auto t = LoadSelected();
        if (t && ShowTransactDlg(tsDetail, asUpdate, *t, nullptr, 0, 0))
            LoadFirstTab();
    });
}

void TApportAdminForm::DeleteInex()
{
    Guarded([&] {
        auto t = LoadSelected();
        // The null test must come first: the question is worded from the loaded transaction.
        if (!t || ShowMessageDlg(VtTranDeleteQuestion(*t), mtWarning, TMsgDlgButtons(mbYes) | mbNo) != mrYes)
            return;
        // The ledger classes open no transaction of their own.
        VtInTrans(*VtGlobalObject(), kUnit, QStringLiteral("TApportAdminForm.DeleteInex"), [&] {
            // Delete reports a refusal by returning false. Throwing makes the transaction block
            // end as a failure instead of a normal finish, and carries the reason along.
            if (!t->Delete())
                throw EVtError(t->RulesErrorMsg());
        });
        LoadFirstTab();
    });
}

// The dates go in before the load, which reads them, and LoadSecondTab matches the tab the
// constructor selected. This first load runs outside Guarded, so its exceptions reach the caller.
bool ShowApportAdminDlg(const TDateTime &AFromDate, const TDateTime &AEndDate)
{
    auto form = std::make_unique<TApportAdminForm>();
    form->FromDate = AFromDate;
    form->EndDate = AEndDate;
    form->LoadSecondTab();
    VtExecModal(*form);
    return form->DataChanged;
}
