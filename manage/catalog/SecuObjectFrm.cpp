/*
 * Lists one kind of investment object per page in a grid, with commands to add, edit, delete and,
 * on some pages, search by code or chart prices. A page's constructor hands the base its list,
 * dialogs, statement and columns; loading runs the statement, looks up each ID in the list and
 * lets AssignRow write the cells. Grid row 0 is the header, so data starts at row 1 and a selected
 * row of 0 means nothing is selected. The selected row is shared by all commands, and it has to be
 * set before DoAfterFirstClick, which reads it to enable the commands and draw the trend.
 */
#include "SecuObjectFrm.h"

#include "VtBusinessDlg.h"
#include "VtChart.h"
#include "ModalFrm.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtMoney.h"
#include "VtNavPanel.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"

#include <QAction>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

// A price, net value or rate as its shortest decimal ("18", "1.0523").
QString Number(Money AValue)
{
    return AValue.ToString();
}

} // namespace

// --- TSecuObjectPage ---------------------------------------------------------------

TSecuObjectPage::TSecuObjectPage(QWidget *parent) : TBaseFinanceInfoPage(parent)
{
    // Defaults only: the page classes below each set their own topic, object name and head text
    // after this constructor has run.
    TopicID = QStringLiteral("TSecurity");
    setObjectName(QStringLiteral("SecuObjectPage"));
    lblcommhead->setText(QStringLiteral("证券代码及行情况"));
    AddCommandButtons();
    // The record commands as the design names them.
    atnew = tstnew;
    atmod = tstupdate;
    atdel = tstdelete;
    atnew->setObjectName(QStringLiteral("atnew"));
    atmod->setObjectName(QStringLiteral("atmod"));
    atdel->setObjectName(QStringLiteral("atdel"));
    atnew->setIcon(VtIcon(QStringLiteral("new")));
    atmod->setIcon(VtIcon(QStringLiteral("edit")));
    atdel->setIcon(VtIcon(QStringLiteral("delete")));
    // Nothing is selected yet. DoAfterFirstClick switches both on once the selected row carries an
    // object ID.
    atmod->setEnabled(false);
    atdel->setEnabled(false);

    // Header clicks do not sort, so loaded rows stay in the order in which FillGrid wrote them.
    GridMaster->SetSortOnHeaderClick(false);
    GridMaster->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto *chart = new QChart();
    ResetChart(chart);
    // The view takes ownership of the chart, and pnldetail owns the view, so neither is deleted by
    // hand.
    chartacct = new QChartView(chart, pnldetail);
    chartacct->setObjectName(QStringLiteral("chartacct"));
    chartacct->setRenderHint(QPainter::Antialiasing);
    // Keeps the chart out of the Tab order; it only displays.
    chartacct->setFocusPolicy(Qt::NoFocus);
    auto *detail = new QVBoxLayout(pnldetail);
    detail->setContentsMargins(0, VtThemeMetric::Spacing, 0, 0);
    detail->addWidget(chartacct);
    SplitterHor->setSizes({380, 260});
    // Only a kind with a price history shows the chart (ShowPriceChart).
    pnlcommbottom->setVisible(false);
    lblnetupdate->setVisible(false);
}

// The widgets made by this class have Qt parents, which delete them, so there is nothing to
// release here.
TSecuObjectPage::~TSecuObjectPage() = default;

// A page without an override would still get its rows counted by FillGrid, but they would stay
// blank and carry no ID to select, edit or delete by.
void TSecuObjectPage::AssignRow(TTranObjectItem *, int) {}

void TSecuObjectPage::ShowPriceTrend(const QString &ACode)
{
    // otNone is the initial value and stays on the bond, bank product and other-investment pages,
    // which never call ShowPriceChart. They can therefore go through the same selection code
    // without running a query.
    if (FPriceKind == otNone)
        return;
    // The kind belongs to the key: a fund and a stock sharing a code keep
    // their histories apart.
    TVtChart::ChartPriceTrend(QStringLiteral("SELECT Price,PriceDate FROM HistSecuPrice "
                                             "WHERE StandardCode=:StandardCode AND ObjeType=:ObjeType "
                                             "ORDER BY PriceDate"),
                              chartacct->chart(), {ACode, int(FPriceKind)}, true);
}

// A column's position in the list is its grid index, and AssignRow writes cells by that same
// number. Inserting or moving a column therefore means renumbering the page's AssignRow, and
// columns 0 and 1 must remain the ID and the key.
void TSecuObjectPage::SetColumns(const QList<TColumn> &AColumns)
{
    GridMaster->SetColCount(int(AColumns.size()));
    QStringList headers;
    for (int c = 0; c < AColumns.size(); ++c) {
        const TColumn &column = AColumns[c];
        // Header is a plain char pointer holding UTF-8 bytes, so the Chinese text has to be
        // decoded explicitly.
        headers << QString::fromUtf8(column.Header);
        GridMaster->SetColumnName(c, QString::fromUtf8(column.Header));
        GridMaster->SetColWidths(c, column.Width);
        GridMaster->SetColumnAlignment(c, column.Align);
        GridMaster->SetMoneyColumn(c, column.Places);
    }
    GridMaster->SetHeaders(headers);
}

// Only field 0 of the statement is used here; the other cells come from the list item. The
// statement thus decides which objects appear and in what order, while the list decides what is
// shown. The selection is not touched, so callers settle it afterwards through AfterLoadData.
void TSecuObjectPage::FillGrid(const QString &ASql, const QVariantList &AParams)
{
    TGlobalObject &global = VtRequireGlobal();
    TTranObject *list = FKind.List ? FKind.List() : nullptr;
    // Painting is held back so that the grid does not redraw for each row. It is switched on again
    // at the end, also when there is no list, so an early return must not be added in between.
    GridMaster->setUpdatesEnabled(false);
    GridMaster->ClearRows();
    // Leaves just the header row; without a list the grid stays this way.
    GridMaster->SetRowCount(1);
    if (list) {
        // Parameters travel as one variant holding the whole list, in the order of the
        // placeholders; a statement without any gets an invalid variant.
        TVtQueryPtr q = global.OpenSql(ASql, AParams.isEmpty() ? QVariant() : QVariant(AParams));
        int row = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            auto *item = static_cast<TTranObjectItem *>(list->FindItemID(NullToInt(q->Fields(0).Value())));
            // An ID the list does not know is skipped before the row number moves on, so no gap
            // appears. With IDs 5, 9 and 12 and no item for 9, objects 5 and 12 land in rows 1 and
            // 2 and the row count ends at 3.
            if (!item)
                continue;
            ++row;
            GridMaster->SetRowCount(row + 1);
            AssignRow(item, row);
        }
        global.CloseSql(q);
    }
    GridMaster->setUpdatesEnabled(true);
}

// Undoes the hiding done in the base constructor and sets the kind that ShowPriceTrend filters by;
// both are needed for a chart to appear.
void TSecuObjectPage::ShowPriceChart(TObjeType AKind)
{
    FPriceKind = AKind;
    pnlcommbottom->setVisible(true);
    lblnetupdate->setVisible(true);
}

void TSecuObjectPage::AddFindBox(const QString &ACaption, bool ATrim)
{
    FTrimCode = ATrim;
    // The cast is unchecked, so pnlbutton must already have a layout derived from QBoxLayout when
    // a page calls this.
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    edtstandardcode = new QLineEdit(pnlbutton);
    edtstandardcode->setObjectName(QStringLiteral("edtstandardcode"));
    edtstandardcode->setToolTip(QStringLiteral("输入证券代码按回车键查找"));
    edtstandardcode->setPlaceholderText(QStringLiteral("按回车键查找"));
    edtstandardcode->setFixedWidth(160);
    auto *caption = new QLabel(VtFormLabel(ACaption), pnlbutton);
    caption->setBuddy(edtstandardcode);
    btnfind = new QPushButton(QStringLiteral("查找"), pnlbutton);
    btnfind->setObjectName(QStringLiteral("btnfind"));
    btnfind->setIcon(VtIcon(QStringLiteral("find")));
    buttons->addWidget(caption);
    buttons->addWidget(edtstandardcode);
    buttons->addWidget(btnfind);
    // Qt chains Tab stops pair by pair, so the two calls run in sequence: from btndelete to the
    // box, then from the box to the button.
    setTabOrder(btndelete, edtstandardcode);
    setTabOrder(edtstandardcode, btnfind);
    connect(edtstandardcode, &QLineEdit::returnPressed, this, [this] { FindCode(edtstandardcode->text()); });
    connect(btnfind, &QPushButton::clicked, this, [this] { FindCode(edtstandardcode->text()); });
}

// The comparison is exact and case-sensitive, with no partial matches. Typing a blank before and
// after 000001 finds 000001 on the fund page, where FTrimCode is set, while the security page
// compares the text with its blanks.
void TSecuObjectPage::FindCode(const QString &ACode)
{
    const QString code = FTrimCode ? ACode.trimmed() : ACode;
    if (code.isEmpty())
        return;
    for (int r = 1; r < GridMaster->RowCount(); ++r) {
        if (GridMaster->Cells(1, r) == code) {
            // The grid's highlight and the page's selected row are set separately and must agree;
            // DoAfterFirstClick then works on the row found, just as if it had been clicked.
            GridMaster->SelectRow(r);
            SetSelectedRow(r);
            DoAfterFirstClick(1);
            return;
        }
    }
}

QString TSecuObjectPage::DateCell(const TDateTime &ADate)
{
    const QString text = ADate.ToDateText();
    // Day zero of TDateTime is 1899-12-30, which stands for a date never set, so the cell stays
    // empty instead of showing that day.
    return text == QLatin1String("1899-12-30") ? QString() : HideEmptyDate(text);
}

// For items that hold a currency ID rather than a name. A missing currency list or an unknown ID
// gives an empty cell.
QString TSecuObjectPage::CurrencyName(int ACurrID)
{
    const TCurrency *currencies = VtRequireGlobal().CurrencyList();
    const TVtCollectionItem *currency = currencies ? currencies->FindItemID(ACurrID) : nullptr;
    return currency ? currency->Name() : QString();
}

void TSecuObjectPage::ShowSelectedTrend()
{
    // Without a selected row an empty key is passed on instead of the header text in row 0, and
    // the call is still made so that the chart does not keep the previous object's curve.
    ShowPriceTrend(SelectedRow() > 0 ? GridMaster->Cells(1, SelectedRow()) : QString());
}

void TSecuObjectPage::LoadData()
{
    TBaseFinanceInfoPage::LoadData();
    // The security page leaves the statement empty and fills the grid itself, so its rows are not
    // loaded twice.
    if (!FKind.Sql.isEmpty())
        FillGrid(FKind.Sql);
}

// Settles the selection after a fill. If the grid has data but its current row is the header or
// -1, row 1 is selected first; the page's selected row then follows the grid, or becomes 0 when
// there is no data.
void TSecuObjectPage::AfterLoadData()
{
    TBaseFinanceInfoPage::AfterLoadData();
    if (GridMaster->RowCount() > 1 && GridMaster->Row() < 1)
        GridMaster->SelectRow(1);
    SetSelectedRow(GridMaster->RowCount() > 1 ? std::max(GridMaster->Row(), 0) : 0);
    DoAfterFirstClick(GridMaster->Col());
    // DoAfterFirstClick draws a trend only for a selected object, so an empty list needs this call
    // to replace the old chart.
    if (SelectedID() <= 0)
        ShowSelectedTrend();
}

// Central place for the state that depends on the selection. Code that changes the selected row,
// or rewrites it, calls this afterwards to bring the commands and the chart into line.
void TSecuObjectPage::DoAfterFirstClick(int ACol)
{
    TBaseFinanceInfoPage::DoAfterFirstClick(ACol);
    const bool selected = SelectedID() > 0;
    atdel->setEnabled(selected);
    atmod->setEnabled(selected);
    if (selected)
        ShowSelectedTrend();
}

void TSecuObjectPage::DoAfterSecondClick(int ACol)
{
    TBaseFinanceInfoPage::DoAfterSecondClick(ACol);
    // A double click on an object edits it; on a row without an ID it starts a new one.
    if (SelectedID() > 0)
        UpdateRecord();
    else
        AddRecord();
}

void TSecuObjectPage::AddRecord()
{
    TBaseFinanceInfoPage::AddRecord();
    TTranObjectItem *item = FKind.Add ? FKind.Add(this) : nullptr;
    // No item means that nothing was added, so the grid and the selection stay as they are.
    if (!item)
        return;
    const int row = FirstEmptyRow();
    // The cells go in before the row is selected, because column 0 supplies the ID that
    // DoAfterFirstClick looks for.
    AssignRow(item, row);
    GridMaster->SelectRow(row);
    SetSelectedRow(row);
    DoAfterFirstClick(1);
}

void TSecuObjectPage::UpdateRecord()
{
    TBaseFinanceInfoPage::UpdateRecord();
    const int id = SelectedID();
    if (id <= 0 || !FKind.Edit)
        return;
    // Noted before the dialog opens, so the edited item goes back into the row it came from.
    const int row = SelectedRow();
    if (TTranObjectItem *item = FKind.Edit(id, this)) {
        AssignRow(item, row);
        // An edit may change the key in column 1, so the trend is drawn again from the rewritten
        // row.
        DoAfterFirstClick(1);
    }
}

void TSecuObjectPage::DeleteRecord()
{
    TBaseFinanceInfoPage::DeleteRecord();
    const int id = SelectedID();
    if (id <= 0 || !FKind.Delete)
        return;
    const int row = SelectedRow();
    // The row is removed only after the launcher reports success; otherwise the grid is left
    // alone.
    if (!FKind.Delete(id))
        return;
    GridMaster->RemoveRows(row, 1);
    // The object that moves up into the gap becomes selected, or the new last one if the last was
    // deleted. With three objects, deleting row 3 leaves a row count of 3 and selects min(3, 2) =
    // 2; deleting the only object gives min(1, 0) = 0, meaning none.
    SetSelectedRow(std::min(row, GridMaster->RowCount() - 1));
    if (SelectedRow() > 0)
        GridMaster->SelectRow(SelectedRow());
    DoAfterFirstClick(1);
    if (SelectedID() <= 0)
        ShowSelectedTrend();
}

// --- TSecurityObjectPage -------------------------------------------------------------

TSecurityObjectPage::TSecurityObjectPage(QWidget *parent) : TSecuObjectPage(parent)
{
    setObjectName(QStringLiteral("SecurityObjectPage"));
    TopicID = QStringLiteral("TSecurity");
    // The list is asked for at each fill rather than captured here, so the page holds no pointer
    // to it. The same holds for the other pages.
    SetKind({[] { return static_cast<TTranObject *>(VtRequireGlobal().SecurityList()); },
             [](QWidget *AParent) -> TTranObjectItem * { return AddSecurityDlg(AParent); },
             [](int AID, QWidget *AParent) -> TTranObjectItem * { return ShowEditSecurityDlg(AID, AParent); },
             DeleteSecurity,
             QString()}); // the statement follows the chosen type (ShowSecuType)
    // The ID column has width 0: it takes no room, but its cell still identifies the row.
    SetColumns({{"代码", 0, kLeft},
                {"证券代码", 98, kLeft},
                {"名称", 129, kLeft},
                {"证券类型", 100, kLeft},
                {"价格", 112, kRight, 4},
                {"价格日期", 112, kCentre}});
    GridMaster->SetEmptyText(QStringLiteral("还没有这一类的证券，点击“新增”添加"));
    ShowPriceChart(otSecurity);
    AddFindBox(QStringLiteral("证券代码"), false);

    // The head drops down the types: all securities, then each type.
    pmusecutype = new QMenu(this);
    pmusecutype->setObjectName(QStringLiteral("pmusecutype"));
    pmusecutype->addAction(QStringLiteral("证券及行情"))->setObjectName(QStringLiteral("ITEM"));
    QStringList types;
    // The action text is the type value itself, which pmusecutypeClick passes on to the query, so
    // it must stay equal to what SecuType holds. Object names count from zero: the third type is
    // ITEM2.
    TSecurity::GetSecuType(types);
    for (int i = 0; i < types.size(); ++i)
        pmusecutype->addAction(types[i])->setObjectName(QStringLiteral("ITEM%1").arg(i));
    connect(pmusecutype, &QMenu::triggered, this, &TSecurityObjectPage::pmusecutypeClick);
    lblcommhead->SetDropDownMenu(pmusecutype);
    lblcommhead->setText(QStringLiteral("按类型查看 "));
}

void TSecurityObjectPage::LoadData()
{
    TSecuObjectPage::LoadData();
    // Each load goes back to all types and the neutral caption, so a type chosen earlier does not
    // survive a reload.
    ShowSecuType(QString(), QStringLiteral("按类型查看 "));
}

void TSecurityObjectPage::ShowSecuType(const QString &AType, const QString &ACaption)
{
    // The join keeps only securities that also have a row in ObjeList. The type condition is
    // appended with AND, so this text has to end inside its WHERE clause.
    QString sql = QStringLiteral("SELECT a.ObjeID,a.SecuType,a.SecuName,a.StandardCode,c.Price,c.PriceDate"
                                 " FROM ObjeSecurity a,ObjeList c"
                                 " WHERE a.ObjeID=c.ObjeID");
    QVariantList params;
    if (!AType.isEmpty()) {
        sql += QStringLiteral(" AND a.SecuType=:SecuType");
        params << AType;
    }
    FillGrid(sql, params);
    lblcommhead->setText(ACaption);
}

void TSecurityObjectPage::pmusecutypeClick(QAction *AItem)
{
    // The entry for all securities is recognised by its object name, not its caption, and becomes
    // an empty type, which means no filter.
    ShowSecuType(AItem->objectName() == QLatin1String("ITEM") ? QString() : AItem->text(), AItem->text());
    // The list starts again at its first security, as after a load.
    AfterLoadData();
}

void TSecurityObjectPage::AssignRow(TTranObjectItem *AObject, int ARow)
{
    // The cast relies on the item coming from this page's own list or launchers; the other pages
    // that cast rely on the same.
    auto *security = static_cast<TSecurityItem *>(AObject);
    GridMaster->SetCells(0, ARow, QString::number(security->ID()));
    GridMaster->SetCells(1, ARow, security->StandardCode());
    GridMaster->SetCells(2, ARow, security->Name());
    GridMaster->SetCells(3, ARow, security->SecuType());
    GridMaster->SetCells(4, ARow, Number(security->Price()));
    GridMaster->SetCells(5, ARow, DateCell(security->PriceDate()));
}

// --- TOpenFundObjectPage -------------------------------------------------------------

TOpenFundObjectPage::TOpenFundObjectPage(QWidget *parent) : TSecuObjectPage(parent)
{
    setObjectName(QStringLiteral("OpenFundObjectPage"));
    TopicID = QStringLiteral("TOpenFund");
    lblcommhead->setText(QStringLiteral("开放式基金"));
    // The currency is joined by name here, not by ID as on the bond page. A fund whose CurrName
    // matches no ChineseName in ObjeCurrency is therefore not listed.
    SetKind({[] { return static_cast<TTranObject *>(VtRequireGlobal().OpenFundList()); },
             [](QWidget *AParent) -> TTranObjectItem * { return AddOpenFundDlg(AParent); },
             [](int AID, QWidget *AParent) -> TTranObjectItem * { return ShowEditOpenFundDlg(AID, AParent); },
             DeleteOpenFund,
             QStringLiteral(" Select a.ObjeID,a.OpenFundName,a.StandardCode,a.ObjectClass,"
                            " a.SgRate,a.ShRate,b.Price,b.PriceDate,c.ChineseName"
                            " From ObjeOpenFund a,ObjeList b,ObjeCurrency c"
                            " Where a.ObjeID=b.ObjeID AND a.CurrName=c.ChineseName")});
    SetColumns({{"代码", 0, kLeft},
                {"基金代码", 72, kLeft},
                {"名称", 130, kLeft},
                {"币种", 56, kLeft},
                {"净值", 71, kRight, 4},
                {"净值日期", 96, kCentre},
                {"申购费率", 72, kRight, 2},
                {"赎回费率", 72, kRight, 2},
                {"类型", 72, kCentre}});
    GridMaster->SetEmptyText(QStringLiteral("还没有开放式基金，点击“新增”添加"));
    ShowPriceChart(otOpenFund);
    AddFindBox(QStringLiteral("基金代码"), true);
}

void TOpenFundObjectPage::AssignRow(TTranObjectItem *AObject, int ARow)
{
    auto *fund = static_cast<TOpenFundItem *>(AObject);
    GridMaster->SetCells(0, ARow, QString::number(fund->ID()));
    GridMaster->SetCells(1, ARow, fund->StandardCode());
    GridMaster->SetCells(2, ARow, fund->Name());
    // The fund item carries its currency name, so no lookup through CurrencyName is needed.
    GridMaster->SetCells(3, ARow, fund->CurrName());
    GridMaster->SetCells(4, ARow, Number(fund->Price()));
    GridMaster->SetCells(5, ARow, DateCell(fund->PriceDate()));
    GridMaster->SetCells(6, ARow, Number(fund->SgRate()));
    GridMaster->SetCells(7, ARow, Number(fund->ShRate()));
    GridMaster->SetCells(8, ARow, fund->ObjectClass());
}

// --- TBondObjectPage -----------------------------------------------------------------

TBondObjectPage::TBondObjectPage(QWidget *parent) : TSecuObjectPage(parent)
{
    setObjectName(QStringLiteral("BondObjectPage"));
    TopicID = QStringLiteral("TBond");
    lblcommhead->setText(QStringLiteral("债券"));
    // FillGrid reads the object ID from field 0, so with a.* the ID has to be the first column of
    // ObjeBond. A bond whose CurrID has no match in ObjeCurrency drops out of the join.
    SetKind({[] { return static_cast<TTranObject *>(VtRequireGlobal().BondList()); },
             [](QWidget *AParent) -> TTranObjectItem * { return AddBondDlg(AParent); },
             [](int AID, QWidget *AParent) -> TTranObjectItem * { return ShowEditBondDlg(AID, AParent); },
             DeleteBond,
             QStringLiteral("SELECT a.*,b.chinesename From ObjeBond a,ObjeCurrency b WHERE a.CurrID=b.ObjeID")});
    SetColumns({{"编号", 0, kLeft},
                {"名称", 114, kLeft},
                {"币种", 52, kLeft},
                {"类型", 56, kLeft},
                {"发行人", 81, kLeft},
                {"发行日期", 88, kCentre},
                {"期限", 57, kRight},
                {"到期日期", 88, kCentre},
                {"面值", 64, kRight, 2},
                {"年利率%", 64, kRight, 2},
                {"付息方式", 72, kLeft},
                {"付息日期1", 80, kCentre},
                {"付息日期2", 80, kCentre}});
    GridMaster->SetEmptyText(QStringLiteral("还没有债券，点击“新增”添加"));
}

void TBondObjectPage::AssignRow(TTranObjectItem *AObject, int ARow)
{
    auto *bond = static_cast<TBondItem *>(AObject);
    // Month 6 and day 15 give 6月15日. An empty month gives an empty cell whatever the day holds,
    // which covers bonds without a second payment date.
    const auto payDate = [](const QString &AMonth, const QString &ADay) {
        return AMonth.isEmpty() ? QString() : AMonth + QStringLiteral("月") + ADay + QStringLiteral("日");
    };
    GridMaster->SetCells(0, ARow, QString::number(bond->ID()));
    GridMaster->SetCells(1, ARow, bond->Name());
    GridMaster->SetCells(2, ARow, CurrencyName(bond->CurrID()));
    GridMaster->SetCells(3, ARow, bond->BondType());
    GridMaster->SetCells(4, ARow, bond->Pubber());
    GridMaster->SetCells(5, ARow, DateCell(bond->PubDate()));
    // The number and its unit share one cell: a term of 3 with the unit 年 reads 3年.
    GridMaster->SetCells(6, ARow, QString::number(bond->BondTerm()) + bond->TermUnit());
    GridMaster->SetCells(7, ARow, DateCell(bond->EndDate()));
    GridMaster->SetCells(8, ARow, MoneyToStr(bond->ParValue(), true));
    GridMaster->SetCells(9, ARow, MoneyToStr(bond->AnnualRate(), true));
    GridMaster->SetCells(10, ARow, bond->PayWay());
    GridMaster->SetCells(11, ARow, payDate(bond->PayMonth1(), bond->PayDay1()));
    GridMaster->SetCells(12, ARow, payDate(bond->PayMonth2(), bond->PayDay2()));
}

// --- TBankFinanceObjectPage ----------------------------------------------------------

TBankFinanceObjectPage::TBankFinanceObjectPage(QWidget *parent) : TSecuObjectPage(parent)
{
    setObjectName(QStringLiteral("BankFinanceObjectPage"));
    TopicID = QStringLiteral("TBankFinance");
    lblcommhead->setText(QStringLiteral("银行理财产品"));
    // As on the bond page, A.* must begin with the object ID, and a product without a matching
    // currency is not listed.
    SetKind({[] { return static_cast<TTranObject *>(VtRequireGlobal().BankFinanceList()); },
             [](QWidget *AParent) -> TTranObjectItem * { return AddBankFinanceDlg(AParent); },
             [](int AID, QWidget *AParent) -> TTranObjectItem * { return ShowEditBankFinanceDlg(AID, AParent); },
             DeleteBankFinance,
             QStringLiteral("Select  A.*,B.ChineseName  From ObjeBankFinance A,ObjeCurrency B WHERE A.CurrID=B.ObjeID")});
    SetColumns({{"代码", 0, kLeft},
                {"标准代码", 0, kLeft},
                {"名称", 111, kLeft},
                {"币种", 53, kLeft},
                {"发行机构", 102, kLeft},
                {"投资日", 96, kCentre},
                {"委托期", 74, kRight},
                {"到期日", 96, kCentre},
                {"预期收益率%", 96, kRight, 2},
                {"合同号", 88, kLeft}});
    GridMaster->SetEmptyText(QStringLiteral("还没有银行理财产品，点击“新增”添加"));
}

void TBankFinanceObjectPage::AssignRow(TTranObjectItem *AObject, int ARow)
{
    auto *product = static_cast<TBankFinanceItem *>(AObject);
    // The position is the stored unit number: 0 is 日, 1 is 月 and 2 is 年, so the order must not
    // change. A term of 6 with unit 1 reads 6月; value() returns an empty string for a number
    // outside the list, which leaves just 6.
    static const QStringList units{QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("年")};
    GridMaster->SetCells(0, ARow, QString::number(product->ID()));
    // The name fills the zero-width key column as well as the visible one, so column 1 has a key
    // here as on the other pages.
    GridMaster->SetCells(1, ARow, product->Name());
    GridMaster->SetCells(2, ARow, product->Name());
    GridMaster->SetCells(3, ARow, CurrencyName(product->CurrID()));
    GridMaster->SetCells(4, ARow, product->Company());
    GridMaster->SetCells(5, ARow, DateCell(product->BeginDate()));
    GridMaster->SetCells(6, ARow, QString::number(product->AdminTerm()) + units.value(product->AdminTermUnit()));
    GridMaster->SetCells(7, ARow, DateCell(product->EndDate()));
    GridMaster->SetCells(8, ARow, Number(product->MarginRate()));
    GridMaster->SetCells(9, ARow, product->ContractNo());
}

// --- TGoldObjectPage -----------------------------------------------------------------

TGoldObjectPage::TGoldObjectPage(QWidget *parent) : TSecuObjectPage(parent)
{
    setObjectName(QStringLiteral("GoldObjectPage"));
    TopicID = QStringLiteral("TGold");
    lblcommhead->setText(QStringLiteral("贵金属"));
    // The listed fields come from ObjeList; the join with ObjeGold serves to narrow them down to
    // metals.
    SetKind({[] { return static_cast<TTranObject *>(VtRequireGlobal().GoldList()); },
             [](QWidget *AParent) -> TTranObjectItem * { return AddGoldDlg(AParent); },
             [](int AID, QWidget *AParent) -> TTranObjectItem * { return ShowEditGoldDlg(AID, AParent); },
             DeleteGold,
             QStringLiteral("SELECT a.ObjeID,a.ObjeName,a.CurrName,a.Price,a.PriceDate"
                            " FROM ObjeList a,ObjeGold b WHERE a.ObjeID=b.ObjeID")});
    SetColumns({{"代码", 0, kLeft},
                {"标准代码", 0, kLeft},
                {"名称", 197, kLeft},
                {"币种", 118, kLeft},
                {"价格", 124, kRight, 4},
                {"价格日期", 122, kCentre}});
    GridMaster->SetEmptyText(QStringLiteral("还没有贵金属，点击“新增”添加"));
    ShowPriceChart(otGold);
}

void TGoldObjectPage::AssignRow(TTranObjectItem *AObject, int ARow)
{
    GridMaster->SetCells(0, ARow, QString::number(AObject->ID()));
    // Zero width, yet in use: ShowSelectedTrend reads this cell as the key of the price history.
    // It must hold the name, and a renamed metal is looked up under its new name.
    GridMaster->SetCells(1, ARow, AObject->Name());
    GridMaster->SetCells(2, ARow, AObject->Name());
    // These values are all available on the base item, so this page needs no cast.
    GridMaster->SetCells(3, ARow, AObject->CurrName());
    GridMaster->SetCells(4, ARow, Number(AObject->Price()));
    GridMaster->SetCells(5, ARow, DateCell(AObject->PriceDate()));
}

// --- TOtherInveObjectPage ------------------------------------------------------------

TOtherInveObjectPage::TOtherInveObjectPage(QWidget *parent) : TSecuObjectPage(parent)
{
    setObjectName(QStringLiteral("OtherInveObjectPage"));
    TopicID = QStringLiteral("TOtherInve");
    lblcommhead->setText(QStringLiteral("其它投资"));
    // The same pattern as for bonds: the object ID first in a.*, and no row for an object whose
    // currency is not found.
    SetKind({[] { return static_cast<TTranObject *>(VtRequireGlobal().OtherInveList()); },
             [](QWidget *AParent) -> TTranObjectItem * { return AddOtherInveDlg(AParent); },
             [](int AID, QWidget *AParent) -> TTranObjectItem * { return ShowEditOtherInveDlg(AID, AParent); },
             DeleteOtherInve,
             QStringLiteral("SELECT a.*,b.chinesename From ObjeOtherInve a,ObjeCurrency b WHERE a.CurrID=b.ObjeID")});
    // The page has a market price and its date but no chart, since it does not call
    // ShowPriceChart; the name in column 1 is visible and doubles as the key.
    SetColumns({{"编号", 0, kLeft},
                {"名称", 166, kLeft},
                {"币种", 74, kLeft},
                {"单位", 62, kCentre},
                {"类型", 82, kLeft},
                {"市场价格", 101, kRight, 4},
                {"价格日期", 98, kCentre},
                {"备注", 166, kLeft}});
    GridMaster->SetEmptyText(QStringLiteral("还没有其它投资，点击“新增”添加"));
}

void TOtherInveObjectPage::AssignRow(TTranObjectItem *AObject, int ARow)
{
    auto *other = static_cast<TOtherInveItem *>(AObject);
    GridMaster->SetCells(0, ARow, QString::number(other->ID()));
    GridMaster->SetCells(1, ARow, other->Name());
    GridMaster->SetCells(2, ARow, CurrencyName(other->CurrID()));
    GridMaster->SetCells(3, ARow, other->QuantityUnit());
    GridMaster->SetCells(4, ARow, other->ObjeClass());
    GridMaster->SetCells(5, ARow, Number(other->Price()));
    GridMaster->SetCells(6, ARow, DateCell(other->PriceDate()));
    GridMaster->SetCells(7, ARow, other->OtherInveDetail());
}
