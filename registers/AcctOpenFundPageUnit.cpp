/*
 * Specialises the investment register for open-end funds. The constructor widens the holdings grid
 * by a class column and builds the entry commands, which open fund entries, the conversion dialog
 * or cash entries on the linked money account. InitializeVar narrows the account to the fund
 * class, and a null there makes ShowHoldList return and ShowAcctDetail skip the company. Register
 * and holdings are both filled by the base class's templates, to which this page passes headers,
 * SQL and callbacks.
 */
#include "AcctOpenFundPageUnit.h"

#include "VtInstitutionCombo.h"

#include "FundTransferFrm.h"
#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtGrid.h"

#include <QComboBox>
#include <QMenu>
#include <QRadioButton>

TAcctOpenFundPage::TAcctOpenFundPage(QWidget *parent) : TAcctInveHoldPage(parent)
{
    setObjectName(QStringLiteral("AcctOpenFundPage"));
    setProperty("vtHelpTopic", QStringLiteral("ATOPENFUND"));
    SetKindCaptions(QStringLiteral("所有基金"), QStringLiteral("持仓基金"), QStringLiteral("选中基金明细"),
                    QStringLiteral("基金净值"));
    // The class column has index 12, right after the 12 common ones, so the grid needs 13 columns
    // before its headers are set.
    GridHoldList->SetColCount(holdClass + 1);
    GridHoldList->SetHeaders({QStringLiteral("基金代码"), QStringLiteral("基金"), QStringLiteral("数量"),
                              QStringLiteral("持仓成本"), QStringLiteral("市值"), QStringLiteral("浮动盈亏"),
                              QStringLiteral("实际盈亏"), QStringLiteral("均价"), QStringLiteral("净值"),
                              QStringLiteral("保本价"), QStringLiteral("浮动收益率%"), QStringLiteral("占比%"),
                              QStringLiteral("类型")});
    GridHoldList->SetColWidths(holdID, 0);
    // The first two entries become buttons and the other four go into the "other" menu. This call
    // has to come before the additions below, which put their actions into that menu.
    FundActions = BuildEntryActions(
        {
            {"atfundbuy", "申购", ttFundBuy, false, false},
            {"atfundsell", "赎回", ttFundSell, false, false},
            {"atfundadjust", "调整", ttFundAdjust, false, false},
            {"atfundnew", "认购", ttFundNew, false, false},
            {"atfundbonus", "分红", ttFundBonus, false, false},
            {"atfundreinvest", "再投资", ttFundReInvest, false, false},
        },
        QStringLiteral("其它交易 "));
    // Conversion has a dialog of its own, and the grid is reloaded only when that dialog reports
    // success. Neither this action nor the split one is added to FundActions.
    atfundtransfer = NewAction("atfundtransfer", QStringLiteral("基金转换"));
    pmnsecuother->addAction(atfundtransfer);
    connect(atfundtransfer, &QAction::triggered, this, [this] {
        if (ShowFundTransferDlg(BusinessTag()))
            ReloadGrid();
    });
    QAction *split = NewAction("atfundsplit", QStringLiteral("基金拆分"));
    connect(split, &QAction::triggered, this, [this] { AddTranDlg(ttFundSplit); });
    pmnsecuother->addAction(split);
    pmnsecuother->addSeparator();
    struct TCash
    {
        const char *Name;
        const char *Caption;
        TTranType Type;
    };
    static const TCash cash[] = {{"atincome", "收支（费用、利息等）", ttIncome},
                                 {"atdeposit", "存款", ttDeposit},
                                 {"atwithdraw", "取款", ttWithDraw},
                                 {"attransfer", "转账", ttTransfer}};
    // These four go through AddCashTranDlg rather than AddTranDlg, because they are entered on the
    // linked money account and not on the fund account.
    for (const TCash &c : cash) {
        QAction *action = NewAction(c.Name, QString::fromUtf8(c.Caption));
        const TTranType type = c.Type;
        connect(action, &QAction::triggered, this, [this, type] { AddCashTranDlg(type); });
        pmnsecuother->addAction(action);
        FundActions << action;
    }
    vclacctinstitution =
        AddInstitutionEdit(QStringLiteral("基金公司："), QStringLiteral("基金公司"), QStringLiteral("确实要修改基金公司吗？"));
}

TAcctOpenFundPage::~TAcctOpenFundPage() = default;

TAcctOpenFundItem *TAcctOpenFundPage::Fund() const
{
    // FAcctObject is held as the base type; the cast gives back the fund type and yields null when
    // no account was found.
    return dynamic_cast<TAcctOpenFundItem *>(FAcctObject);
}

void TAcctOpenFundPage::InitializeVar()
{
    TAcctInveHoldPage::InitializeVar();
    // An account of another class becomes null here, the same as a missing one.
    FAcctObject = dynamic_cast<TAcctOpenFundItem *>(FindOwnAcct());
}

void TAcctOpenFundPage::AddRecord()
{
    AddTranDlg(ttFundBuy);
}

void TAcctOpenFundPage::ShowAcctDetail()
{
    TAcctInveHoldPage::ShowAcctDetail();
    if (FAcctObject)
        vclacctinstitution->setText(FAcctObject->Institution());
}

void TAcctOpenFundPage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    // The 13 headers must follow the order colTranID to colComment. The final false makes the
    // amount come from the other side first.
    LoadInveRegister(AFromDate, AToDate,
                     {QStringLiteral("流水号"), QStringLiteral("类型代码"), QString(), QStringLiteral("日期"),
                      QStringLiteral("交易类型"), QStringLiteral("基金名称"), QStringLiteral("价格"),
                      QStringLiteral("数量"), QStringLiteral("费用"), QStringLiteral("金额"),
                      QStringLiteral("资金余额"), QStringLiteral("盈亏"), QStringLiteral("备注")},
                     false);
}

void TAcctOpenFundPage::ShowHoldList()
{
    TAcctOpenFundItem *fund = Fund();
    if (!fund)
        return;
    // The absolute value in the filter means that 0.004 units are hidden while -5 units stay
    // listed.
    THoldTemplate t;
    // Dust below a hundredth of a unit counts as not held; more redeemed
    // than held is listed, to be seen and mended.
    t.Sql = HoldListSql(QStringLiteral(" SELECT X.*,Y.OpenFundName,Y.StandardCode,Y.Price,Y.ObjectClass  FROM"),
                        QStringLiteral("ObjeOpenFund Y  WHERE X.ObjeID=Y.ObjeID"),
                        QStringLiteral(" AND ABS(X.TotalHold)>=0.01"));
    // The fund catalogue names its objects in OpenFundName, so the template's default of ObjeName
    // would not match a selected field.
    t.NameField = QStringLiteral("OpenFundName");
    // A holding whose cost has fallen to -120 shows 0.
    t.ClampCost = true;
    t.Name = &THoldTemplate::NameWithCode;
    const int acct = fund->ID();
    TGlobalObject *global = &fund->Global();
    // Account ID and global object are bound here because the template supplies only object,
    // average cost and quantity.
    t.BBPrice = [acct, global](int obje, Money avg, Money qty) {
        return TAcctOpenFundItem::CalcBBPrice(acct, obje, avg, qty, global);
    };
    // The template fills only the common columns, so the class text is written for each row
    // through this callback.
    t.Extra = [this](int row, const TVtQuery &q) {
        GridHoldList->SetCells(holdClass, row, NullToStr(q.FieldByName(QStringLiteral("ObjectClass")).Value()));
    };
    FillHoldList(t);
}

void TAcctOpenFundPage::ShowHoldTotal()
{
    // Sums columns 2 to 6; prices, averages, percentages and the class text are left out.
    WriteHoldTotal(holdQty, holdProfit);
}
