/*
 * Describes the grid columns of each reference table and uses that one description to set up a
 * page's grid, format its cells and fill its rows. The row object's table name picks the column
 * list; the constructor lays the grid out by it, and LoadData writes each record of the query into
 * a grid row, with row 0 kept for the headers. The state of the command buttons is then worked out
 * from the selected ID and the row object's permissions. Each command clears the shared row
 * object, puts back what is needed and hands object and grid to the dialog launcher, in that
 * order.
 */
#include "CommFinanceInfoPageUnit.h"

#include "VtDB.h"
#include "VtFinanceInfo.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTBXControls.h"
#include "VtGridGroupLook.h"
#include "VtTheme.h"

#include <QAction>
#include <QMap>
#include <QSplitter>

namespace {

using F = TFinanceCellFormat;

TFinanceColumn IdColumn()
{
    // Width 0 hides the column. Each list below must begin with it, because VtWriteFinanceRow
    // treats column 0 as the record's key.
    return {QStringLiteral("ID"), QStringLiteral("代码"), F::Text, 0};
}

QMap<QString, QList<TFinanceColumn>> BuildColumns()
{
    // Headers are decoded as UTF-8 for their Chinese text, names as Latin-1. Without a field
    // argument Field stays empty, and FieldName() falls back to Name.
    const auto c = [](const char *name, const char *header, F format = F::Text, int width = 100,
                      const char *field = nullptr) {
        return TFinanceColumn{QString::fromLatin1(name), QString::fromUtf8(header), format, width,
                              field ? QString::fromLatin1(field) : QString()};
    };
    QMap<QString, QList<TFinanceColumn>> map;
    map[QStringLiteral("InfoBankCard")] = {
        IdColumn(),
        c("ItemName", "名称", F::Text, 180),
        c("BankName", "发卡银行", F::Text, 140),
        c("CardType", "类型", F::Text, 80),
        c("AnnualFee", "年费", F::Dec2, 90),
        c("Maxoverdraft", "最大透支额", F::Dec2, 110, "MaxOverdraft"),
        c("Overdraftday", "透支免息天数", F::Int, 100, "OverdraftDay"),
        c("Comment", "备注", F::Text, 200)};
    // BrType has width 0: its value is written into every row without taking any room on screen.
    map[QStringLiteral("InfoBankRate")] = {
        IdColumn(), c("BrType", "类型", F::Text, 0), c("ItemName", "项目", F::Text, 320),
        c("YearRate", "年利率%", F::Dec2, 100)};
    map[QStringLiteral("InfoCompany")] = {
        IdColumn(), c("ItemName", "名称", F::Text, 240), c("ShortName", "简称", F::Text, 100),
        c("ServiceTel", "服务电话", F::Text, 110), c("URL", "网址", F::Link, 220)};
    map[QStringLiteral("InfoInsure")] = {
        IdColumn(),
        c("ItemName", "名称", F::Text, 200),
        c("InsureType", "类型", F::Text, 90),
        c("Company", "保险公司", F::Text, 160),
        c("YearsOld", "投保年龄", F::Text, 90),
        c("FeeWay", "缴费方式", F::Text, 90),
        c("InsureTerm", "保障期限", F::Text, 90)};
    map[QStringLiteral("InfoIntrust")] = {
        IdColumn(),
        c("ItemName", "名称", F::Text, 200),
        c("company", "发行机构", F::Text, 160, "Company"),
        c("country", "发行地区", F::Text, 90, "Country"),
        c("trustterm", "期限", F::Text, 80, "TrustTerm"),
        c("minamount", "起点金额", F::Text, 90, "MinAmount"),
        c("marginrate", "预期收益率", F::Text, 90, "MarginRate")};
    map[QStringLiteral("InfoSecuRight")] = {
        IdColumn(),
        c("StandardCode", "代码", F::Text, 70),
        c("ItemName", "权证名称", F::Text, 110),
        c("RightAttr", "权证性质", F::Text, 80),
        c("RightPrice", "行权价格", F::Float, 80),
        c("RightPercent", "行权比例", F::Float, 80),
        c("BeginDate", "行权起始日", F::Date, 100),
        c("EndDate", "行权到期日", F::Date, 100),
        c("GoalCode", "标的代码", F::Text, 80),
        c("GoalName", "标的证券", F::Text, 90),
        c("RightWay", "行权方式", F::Text, 130),
        c("Quantity", "总发行量", F::Float, 100),
        c("SettleWay", "结算方式", F::Text, 80),
        c("SettlePrice", "结算价格", F::Dec2, 80)};
    // The grid column SpecialRate is read from the table's field SpecialFee: grid lookups need the
    // first name, the query the second.
    map[QStringLiteral("InfoSecurityFee")] = {
        IdColumn(),
        c("ItemName", "证券类型", F::Text, 80),
        c("BuyTaxRate", "买入印花税%", F::Float, 90),
        c("SellTaxRate", "卖出印花税%", F::Float, 90),
        c("BuyCommRate", "买入佣金%", F::Float, 80),
        c("MinBuyComm", "最低买入佣金", F::Dec2, 90),
        c("SellCommRate", "卖出佣金%", F::Float, 80),
        c("MinSellComm", "最低卖出佣金", F::Dec2, 90),
        c("SpecialRate", "附加费%", F::Float, 70, "SpecialFee"),
        c("AccountRate", "过户费%", F::Float, 70),
        c("MinAccount", "最低过户费", F::Dec2, 80),
        c("SettleRate", "结算费%", F::Float, 70),
        c("MaxSettle", "最高结算费", F::Dec2, 80),
        c("ManageRate", "交易规费%", F::Float, 80)};
    map[QStringLiteral("InfoTax")] = {
        IdColumn(),
        c("ItemClass", "级别", F::Text, 0),
        c("ItemName", "名称", F::Text, 200),
        c("BottomAmount", "下限", F::Dec2, 90),
        c("TopAmount", "上限", F::Dec2, 90),
        c("TaxRate", "税率%", F::Dec2, 70),
        c("TaxBase", "起征额", F::TextAmount, 90),
        c("DeductAmount", "速算扣除数", F::Dec2, 90)};
    return map;
}

// The constructor tests the money formats first, so Int is the one format that gets its right
// alignment through this function.
bool RightAligned(TFinanceCellFormat AFormat)
{
    return AFormat != F::Text && AFormat != F::Date && AFormat != F::Link;
}

} // namespace

const QList<TFinanceColumn> &VtFinanceColumns(const QString &ATableName)
{
    // Built at the first call and kept until the program ends, so callers may hold the returned
    // reference. An unknown table name, or one in another letter case, yields the shared empty
    // list.
    static const QMap<QString, QList<TFinanceColumn>> columns = BuildColumns();
    static const QList<TFinanceColumn> none;
    const auto it = columns.constFind(ATableName);
    return it == columns.constEnd() ? none : *it;
}

QString VtFinanceCellText(TFinanceCellFormat AFormat, const QVariant &AValue)
{
    // TextAmount leaves here as stored, like Text and Link; the constructor registers its column
    // as a money column with two places.
    switch (AFormat) {
    case F::Int:
        return IntToStrBlank(NullToInt(AValue));
    case F::Dec2:
        return MoneyToStr(NullToCurr(AValue), true);
    // Zero is tested by hand because ToString gets no flag to blank it, unlike MoneyToStr above: 0
    // gives an empty cell.
    case F::Float: {
        const Money value = NullToCurr(AValue);
        return value.IsZero() ? QString() : value.ToString();
    }
    case F::Date:
        return NullToStr(AValue).isEmpty() ? QString() : VarToDateStr(AValue);
    case F::Text:
    case F::TextAmount:
    case F::Link:
        break;
    }
    return NullToStr(AValue);
}

void VtWriteFinanceRow(VtGrid *AGrid, int ARow, const QList<TFinanceColumn> &AColumns, TVtQuery &AQuery)
{
    // The query must stand on a record. Columns are found by name, so one that the grid lacks is
    // skipped and the others still land in their places.
    for (const TFinanceColumn &column : AColumns) {
        const int col = AGrid->ColumnByName(column.Name);
        if (col < 0)
            continue;
        const QVariant value = AQuery.Value(column.FieldName());
        // The key goes through NullToInt and is written as plain digits, whatever type the
        // database returns for it.
        AGrid->SetCells(col, ARow, col == 0 ? QString::number(NullToInt(value))
                                            : VtFinanceCellText(column.Format, value));
        if (column.Format == F::Link)
            AGrid->SetFontColor(col, ARow, QColor::fromRgba(VtThemeColor::Link));
    }
}

// ---------------------------------------------------------------------------

TCommFinanceInfoPage::TCommFinanceInfoPage(std::unique_ptr<TFinanceInfoBase> AFIObject, TFinanceDialogLauncher ADialog,
                                           QWidget *parent)
    : TBaseFinanceInfoPage(parent)
    , FFIObject(std::move(AFIObject))
    , FDialog(std::move(ADialog))
{
    setObjectName(QStringLiteral("CommFinanceInfoPage"));
    // AFIObject was moved into FFIObject in the initialiser list and is null by now, so the body
    // must use the member.
    TopicID = FFIObject->ClassName();
    AddCommandButtons();
    const QList<TFinanceColumn> &columns = VtFinanceColumns(FFIObject->TableName());
    // The count comes first, since the loop addresses the columns by index.
    GridMaster->SetColCount(int(columns.size()));
    QStringList headers;
    for (int i = 0; i < columns.size(); ++i) {
        GridMaster->SetColumnName(i, columns[i].Name);
        GridMaster->SetColWidths(i, columns[i].Width);
        // Amounts to two places; rates and prices to four.
        if (columns[i].Format == F::Dec2 || columns[i].Format == F::Float || columns[i].Format == F::TextAmount)
            GridMaster->SetMoneyColumn(i, columns[i].Format == F::Float ? 4 : 2);
        else if (RightAligned(columns[i].Format))
            GridMaster->SetColumnAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        else if (columns[i].Format == F::Date)
            GridMaster->SetColumnAlignment(i, Qt::AlignHCenter | Qt::AlignVCenter);
        headers << columns[i].Header;
    }
    GridMaster->SetHeaders(headers);
    GridMaster->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridMaster->SetEmptyText(FFIObject->AllowAdd() ? QStringLiteral("还没有资料，点击“新增”添加")
                                                   : QStringLiteral("还没有资料，“联网更新”可以取得"));
    // The list alone: no detail panel.
    pnlcommbottom->setVisible(false);
    // A splitter's handle 1 lies between its first two panes; handle 0 is never shown.
    SplitterHor->handle(1)->setVisible(false);
}

// Defined here and not in the header, where TFinanceInfoBase is only declared: unique_ptr needs
// the complete type to delete it.
TCommFinanceInfoPage::~TCommFinanceInfoPage() = default;

QString TCommFinanceInfoPage::ListSql() const
{
    // All fields are selected because VtWriteFinanceRow asks for them by name. There is no ORDER
    // BY, so a page that needs a fixed order or a filter overrides this.
    return QStringLiteral("SELECT * FROM ") + FFIObject->TableName();
}

void TCommFinanceInfoPage::RowWritten(int)
{
}

void TCommFinanceInfoPage::AfterClear()
{
}

void TCommFinanceInfoPage::MarkGroupRow(int ARow)
{
    VtSetGroupRowLook(GridMaster, ARow);
}

void TCommFinanceInfoPage::LoadData()
{
    TBaseFinanceInfoPage::LoadData();
    TGlobalObject &global = VtRequireGlobal();
    const QList<TFinanceColumn> &columns = VtFinanceColumns(FFIObject->TableName());
    // Painting is held back while the rows are added one at a time.
    GridMaster->setUpdatesEnabled(false);
    GridMaster->ClearRows();
    QStringList headers;
    for (const TFinanceColumn &column : columns)
        headers << column.Header;
    GridMaster->SetHeaders(headers);
    const QVariantList params = ListParams();
    // An empty list is passed as an invalid QVariant, so a statement without placeholders is
    // opened with no values at all.
    TVtQueryPtr q = global.OpenSql(ListSql(), params.isEmpty() ? QVariant() : QVariant(params));
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // Raised before writing, so the first record goes to row 1. The row count is one more than
        // the records: three records make four rows.
        ++row;
        GridMaster->SetRowCount(row + 1);
        VtWriteFinanceRow(GridMaster, row, columns, *q);
        // Called once the cells are filled, so an override can read them or change their look.
        RowWritten(row);
    }
    global.CloseSql(q);
    // With no records the loop never sets the count; this leaves 0 + 1 rows, the header alone.
    GridMaster->SetRowCount(row + 1);
    GridMaster->setUpdatesEnabled(true);
}

void TCommFinanceInfoPage::AfterLoadData()
{
    TBaseFinanceInfoPage::AfterLoadData();
    // There are records but the cursor is on the header or nowhere, so the first record is
    // selected before the button states are worked out.
    if (GridMaster->RowCount() > 1 && GridMaster->Row() < 1)
        GridMaster->SelectRow(1);
    // A grid without a current row may report -1, which becomes 0.
    SetSelectedRow(std::max(GridMaster->Row(), 0));
    tstnew->setEnabled(FFIObject->AllowAdd());
    tstupdate->setEnabled(FFIObject->AllowUpdate());
    tstdelete->setEnabled(FFIObject->AllowDelete());
    // Runs after the permissions and overrides them: without a positive ID there is nothing to
    // change or delete. Adding needs no selection and stays as permitted.
    if (SelectedID() <= 0) {
        tstupdate->setEnabled(false);
        tstdelete->setEnabled(false);
    }
}

void TCommFinanceInfoPage::InitializeVcl()
{
    TBaseFinanceInfoPage::InitializeVcl();
    lblcommhead->setText(FFIObject->ChineseName());
}

void TCommFinanceInfoPage::DoAfterFirstClick(int ACol)
{
    TBaseFinanceInfoPage::DoAfterFirstClick(ACol);
    // A row without a positive ID switches both commands off, whatever the table permits.
    const bool selected = SelectedID() > 0;
    tstupdate->setEnabled(selected && FFIObject->AllowUpdate());
    tstdelete->setEnabled(selected && FFIObject->AllowDelete());
}

void TCommFinanceInfoPage::DoAfterSecondClick(int ACol)
{
    TBaseFinanceInfoPage::DoAfterSecondClick(ACol);
    // A row without a record starts an add. AddRecord asks for the permission itself, so no dialog
    // opens on a table that takes no new records.
    if (SelectedID() <= 0)
        AddRecord();
    else
        UpdateRecord();
}

// The keys reach the commands whatever their state: the permissions are
// asked here again.
void TCommFinanceInfoPage::AddRecord()
{
    TBaseFinanceInfoPage::AddRecord();
    // Clear wipes what the previous command left in the shared object; AfterClear must follow it,
    // or the page's own values would be lost again.
    FFIObject->Clear();
    AfterClear();
    if (FFIObject->AllowAdd())
        FDialog(asAdd, FFIObject.get(), GridMaster, 0);
    // The add may have changed the grid, so the buttons are set again from the selection.
    DoAfterFirstClick(GridMaster->Col());
}

void TCommFinanceInfoPage::UpdateRecord()
{
    TBaseFinanceInfoPage::UpdateRecord();
    FFIObject->Clear();
    const int id = SelectedID();
    // Set after Clear, which would wipe it, and before AfterClear, so an override already sees the
    // ID. The page copies no other value of the record into the object.
    FFIObject->ID = id;
    AfterClear();
    if (id > 0 && FFIObject->AllowUpdate())
        FDialog(asUpdate, FFIObject.get(), GridMaster, SelectedRow());
}

void TCommFinanceInfoPage::DeleteRecord()
{
    TBaseFinanceInfoPage::DeleteRecord();
    FFIObject->Clear();
    const int id = SelectedID();
    FFIObject->ID = id;
    AfterClear();
    if (id > 0 && FFIObject->AllowDelete()) {
        FDialog(asDelete, FFIObject.get(), GridMaster, SelectedRow());
        // The dialog has removed the row from the grid, so the old row number may now mean another
        // record or none. The grid's own current row is taken over before the buttons are set from
        // it.
        SetSelectedRow(std::max(GridMaster->Row(), 0));
        DoAfterFirstClick(GridMaster->Col());
    }
}
