/*
 * Turns one table row of captions, item class and cost rules into a working investment register
 * page. The constructor applies the captions, InitializeVar resolves the account to the row's item
 * class, and a null result makes both grid loads return early. The register is built from column
 * descriptions, each pairing a caption with a function that reads its cell from the current
 * record; LoadToGrid passes the default list to LoadKindRegister. Holdings go through the base
 * class's template with the row's break-even function.
 */
#include "AcctInveKindPageUnit.h"

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtQuantity.h"
#include "VtRegisterWidgets.h"

// FKind is a reference to the caller's table row, so that row must outlive the page; a temporary
// would leave it dangling.
TAcctInveKindPage::TAcctInveKindPage(const TKind &AKind, QWidget *parent) : TAcctInveHoldPage(parent), FKind(AKind)
{
    setObjectName(QString::fromLatin1(FKind.PageName));
    setProperty("vtHelpTopic", QString::fromLatin1(FKind.HelpTopic));
    SetKindCaptions(QString::fromUtf8(FKind.AllObje), QString::fromUtf8(FKind.HoldObje),
                    QString::fromUtf8(FKind.SelTran), QString::fromUtf8(FKind.UpdatePrice));
    // A row without HoldName leaves the inherited headers alone. HoldPrice is read under the same
    // test, so a row that sets HoldName needs both.
    if (FKind.HoldName)
        GridHoldList->SetHeaders({QStringLiteral("代码"), QString::fromUtf8(FKind.HoldName), QStringLiteral("数量"),
                                  QStringLiteral("持仓成本"), QStringLiteral("市值"), QStringLiteral("浮动盈亏"),
                                  QStringLiteral("实际盈亏"), QStringLiteral("均价"), QString::fromUtf8(FKind.HoldPrice),
                                  QStringLiteral("保本价"), QStringLiteral("浮动收益率%"), QStringLiteral("占比%")});
    // Zero width hides the ID column instead of removing it, so the other hold column numbers stay
    // valid.
    GridHoldList->SetColWidths(holdID, 0);
}

TAcctInveKindPage::~TAcctInveKindPage() = default;

void TAcctInveKindPage::InitializeVar()
{
    TAcctInveHoldPage::InitializeVar();
    // OwnItem yields null for an account of another class; LoadKindRegister and ShowHoldList then
    // do nothing.
    FAcctObject = FKind.OwnItem(FindOwnAcct());
}

void TAcctInveKindPage::AddRecord()
{
    AddTranDlg(FKind.AddType);
    TAcctInveHoldPage::AddRecord();
}

void TAcctInveKindPage::AlignHoldColumns(std::initializer_list<int> ATextCols)
{
    for (int c = holdName; c < GridHoldList->ColCount(); ++c)
        GridHoldList->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // Text columns come second, because the loop above has just aligned them right with all the
    // others.
    for (int c : ATextCols) {
        GridHoldList->SetMoneyColumn(c, -1);
        GridHoldList->SetColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

TAcctInveKindPage::TRegisterColumn TAcctInveKindPage::StoredColumn(const QString &ACaption, const QString &AField,
                                                                   bool ANumber, int APlaces)
{
    // The field name is captured by value because the cell function runs after this call has
    // returned.
    return {ACaption, [AField](const TVtQuery &q) { return NullToStr(q.Value(AField)); }, ANumber, APlaces};
}

TAcctInveKindPage::TRegisterColumn TAcctInveKindPage::GainColumn(const QString &ACaption)
{
    TRegisterColumn column = StoredColumn(ACaption, QStringLiteral("IParam"));
    column.Gain = true;
    return column;
}

TAcctInveKindPage::TRegisterColumn TAcctInveKindPage::QuantityColumn()
{
    // LoadKindRegister tests Quantity before Number, so this becomes a quantity column although
    // Number is true as well.
    TRegisterColumn column = StoredColumn(QStringLiteral("数量"), QStringLiteral("Quantity"), true, VtQuantityDecimals);
    column.Quantity = true;
    return column;
}

TAcctInveKindPage::TRegisterColumn TAcctInveKindPage::AmountColumn(bool AAmountSecond)
{
    return {QStringLiteral("金额"), [AAmountSecond](const TVtQuery &q) {
                const auto sum = [&q](const char *a, const char *b) {
                    return NullToCurr(q.Value(QString::fromLatin1(a))) + NullToCurr(q.Value(QString::fromLatin1(b)));
                };
                // Each step tests a sum, not single fields: with DebitB and CreditB 0, DebitA 250
                // and CreditA 0, the cell shows 250. If AAmountSecond is set and Amount is 80, the
                // same line shows 80.
                Money amount = sum("DebitB", "CreditB");
                if (amount.IsZero() && AAmountSecond)
                    amount = NullToCurr(q.Value(QStringLiteral("Amount")));
                if (amount.IsZero())
                    amount = sum("DebitA", "CreditA");
                return MoneyToStr(amount, true);
            }};
}

TAcctInveKindPage::TRegisterColumn TAcctInveKindPage::CashColumn()
{
    return {QStringLiteral("资金余额"), [this](const TVtQuery &q) {
                return CashBalanceText(NullToInt(q.Value(QStringLiteral("TranID"))),
                                       NullToDateTime(q.Value(QStringLiteral("TranDate"))));
            }};
}

void TAcctInveKindPage::LoadKindRegister(const TDateTime &AFromDate, const TDateTime &AToDate,
                                         const QList<TRegisterColumn> &AColumns, const QStringList &ABlankTexts)
{
    if (!FAcctObject)
        return;
    TVtQueryPtr q = OpenRegisterQuery(AFromDate, AToDate);
    QStringList headers{QStringLiteral("流水号"), QStringLiteral("类型代码"), QString(), QStringLiteral("日期")};
    for (const TRegisterColumn &c : AColumns)
        headers << c.Caption;
    VtPrepareRegister(GridMaster, headers, {});
    // The described columns follow the four fixed ones: entry 0 lands in column 4, entry 3 in
    // column 7.
    const int first = colKind;
    for (int i = 0; i < AColumns.size(); ++i) {
        if (AColumns.at(i).Quantity)
            GridMaster->SetQuantityColumn(first + i);
        else if (AColumns.at(i).Number)
            GridMaster->SetMoneyColumn(first + i, AColumns.at(i).Places);
        GridMaster->SetGainColumn(first + i, AColumns.at(i).Gain);
    }
    // Data starts at row 1 below the headers, so three records need four rows and fill rows 1 to
    // 3.
    GridMaster->SetRowCount(q->RecordCount() + 1);
    int r = 1;
    // Has to come before the first cell is read, since the cells of CashColumn ask for a balance
    // on every row.
    BeginCashBalances();
    for (q->First(); !q->Eof(); q->Next(), ++r) {
        VtRegisterRowHead(this, r, *q);
        for (int i = 0; i < AColumns.size(); ++i) {
            const QString text = AColumns.at(i).Cell(*q);
            // The whole text must match: with "0" and "0.00" given, a cell reading "0.0000" stays
            // visible.
            GridMaster->SetCells(first + i, r, ABlankTexts.contains(text) ? QString() : text);
        }
    }
    EndCashBalances();
    FAcctObject->Global().CloseSql(q);
    UpdateBalance(GridMaster, FAcctObject, -1);
}

void TAcctInveKindPage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    // These nine columns must keep the order colKind to colComment; with the four fixed ones they
    // make up the 13 of colCount.
    LoadKindRegister(AFromDate, AToDate,
                     {StoredColumn(QStringLiteral("交易类型"), QStringLiteral("ShortName"), false),
                      StoredColumn(QString::fromUtf8(FKind.ObjeCaption), QStringLiteral("ObjeName"), false),
                      StoredColumn(QStringLiteral("价格"), QStringLiteral("Price"), true, 4),
                      QuantityColumn(),
                      StoredColumn(QStringLiteral("费用"), QStringLiteral("Fee")), AmountColumn(false), CashColumn(),
                      GainColumn(QStringLiteral("盈亏")),
                      StoredColumn(QStringLiteral("备注"), QStringLiteral("Comment"), false)},
                     {QStringLiteral("0"), QStringLiteral("0.00")});
}

void TAcctInveKindPage::ShowHoldList()
{
    // A kind without a break-even function does not use this template, so its holdings are not
    // touched here.
    if (!FAcctObject || !FKind.BBPrice)
        return;
    THoldTemplate t;
    // The held filter starts with AND because it continues the WHERE opened in the join text.
    t.Sql = HoldListSql(QStringLiteral(" SELECT X.*,Y.ObjeName,Y.StandardCode,Y.Price  FROM"),
                        QStringLiteral("ObjeList Y  WHERE X.ObjeID=Y.ObjeID"), QStringLiteral(" AND X.TotalHold<>0"));
    t.ClampCost = FKind.ClampCost;
    const int acct = FAcctObject->ID();
    TGlobalObject *global = &FAcctObject->Global();
    const auto bbPrice = FKind.BBPrice;
    // Adapts the argument order: the template passes object, average cost and quantity, while the
    // kind's function also wants the account first and the global object last.
    t.BBPrice = [acct, global, bbPrice](int obje, Money avg, Money qty) { return bbPrice(acct, obje, avg, qty, global); };
    FillHoldList(t);
}

void TAcctInveKindPage::ShowHoldTotal()
{
    // Stops at holdProfit because the later columns are averages, prices and percentages, whose
    // sums mean nothing.
    WriteHoldTotal(holdQty, holdProfit);
}
