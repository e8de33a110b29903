/*
 * Specialises the holdings register for an account that trades securities. The constructor sets
 * captions and grid headings, then builds the entry actions and the detail fields. InitializeVar
 * later ties the page to its account, and the methods that show details and holdings reach it
 * through Security(). The base class fills the grids; this page hands it headings, pieces of SQL
 * and a callback for the break-even price.
 */
#include "AcctSecurityPageUnit.h"

#include "VtCommandGate.h"
#include "VtInstitutionCombo.h"


#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtRegisterWidgets.h"
#include "VtTransact.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

TAcctSecurityPage::TAcctSecurityPage(QWidget *parent) : TAcctInveHoldPage(parent)
{
    setObjectName(QStringLiteral("AcctSecurityPage"));
    setProperty("vtHelpTopic", QStringLiteral("ATSECURITY"));
    SetKindCaptions(QStringLiteral("所有股票"), QStringLiteral("持仓股票"), QStringLiteral("选中股票明细"),
                    QStringLiteral("股票价格"));
    lblacctdetail->setText(QStringLiteral("账户概况图表"));
    GridHoldList->SetHeaders({QStringLiteral("证券代码"), QStringLiteral("证券名称"), QStringLiteral("持仓数量"),
                              QStringLiteral("持仓成本"), QStringLiteral("市值"), QStringLiteral("浮动盈亏"),
                              QStringLiteral("实际盈亏"), QStringLiteral("均价"), QStringLiteral("收盘价"),
                              QStringLiteral("保本价"), QStringLiteral("浮动收益率%"), QStringLiteral("占比%")});
    // Zero width hides the ID column while its cells remain readable to the code.
    GridHoldList->SetColWidths(holdID, 0);
    BuildActions();
    BuildFields();
}

TAcctSecurityPage::~TAcctSecurityPage() = default;

// Gives null when no account is attached or when it is of another type, so callers test the result
// before they use it.
TAcctSecurityItem *TAcctSecurityPage::Security() const
{
    return dynamic_cast<TAcctSecurityItem *>(FAcctObject);
}

void TAcctSecurityPage::InitializeVar()
{
    // The base sets up its own state first. An account of another type becomes null through the
    // cast, and the detail and holdings methods here then stop early.
    TAcctInveHoldPage::InitializeVar();
    FAcctObject = dynamic_cast<TAcctSecurityItem *>(FindOwnAcct());
}

void TAcctSecurityPage::BuildActions()
{
    // The order of these rows is also the order of SecuActions, from which the buy and sell
    // actions are taken by position below; a row put in front of them would shift both.
    SecuActions = BuildEntryActions(
        {
            {"atsecubuy", "买入", ttSecuBuy, false, false},
            {"atsecusell", "卖出", ttSecuSell, false, false},
            {"atsecuadjust", "持仓调整", ttSecuAdjust, false, false},
            {"atsecunew", "认购新股", ttSecuNew, false, false},
            {"atsecubonus", "红利利息", ttSecuBonus, false, true},
            {"atsecudonate", "送股", ttSecuDonate, false, false},
            {"atsecumatch", "配股", ttSecuMatch, false, false},
            {"atsecumature", "债券到期", ttSecuMature, false, false},
            {"atsecuright", "权证行权", ttSecuRight, false, true},
            {"atrightnouse", "放弃行权", ttRightNoUse, false, false},
            {"atincome", "收支（利息、费用）", ttIncome, true, true},
            {"atdeposit", "存款", ttDeposit, true, false},
            {"atwithdraw", "取款", ttWithDraw, true, false},
            {"attransfer", "资金转账", ttTransfer, true, false},
        },
        QStringLiteral("其它活动"));
    atsecubuy = SecuActions.at(0);
    atsecusell = SecuActions.at(1);

    atNavSecuFee = NewAction("atNavSecuFee", QStringLiteral("证券费率"));
    lblsecufee = AddTaskLink(TaskInfo, atNavSecuFee);
    lblsecufee->setObjectName(QStringLiteral("lblsecufee"));
    atsecufee = NewAction("atsecufee", QStringLiteral("证券费率"));
    // Both fee actions get the same handler and the same gate, so they open the same page and are
    // offered under the same condition.
    for (QAction *fee : {atNavSecuFee, atsecufee}) {
        connect(fee, &QAction::triggered, this, [this] { ShowPage(ptFISecurityFeePage, BusinessTag()); });
        VtGateCommand(fee, VtNeedsPage(ptFISecurityFeePage));
    }
}

void TAcctSecurityPage::BuildFields()
{
    vclacctsecutype = new QLineEdit(pnlacctdetail);
    vclacctsecutype->setObjectName(QStringLiteral("vclacctsecutype"));
    vclacctsecutype->setReadOnly(true);
    VtAddDetailRow(this, QStringLiteral("证券类型："), vclacctsecutype);
    vclacctinstitution =
        AddInstitutionEdit(QStringLiteral("证券机构："), QStringLiteral("证券公司"), QStringLiteral("确实要修改证券机构吗？"));
    // A reference cast throws std::bad_cast on an account of another type, where the pointer cast
    // in Security() yields null. These editors therefore need a securities account in FAcctObject.
    const auto code = [](TAcctBasicItem &a) -> TAcctSecurityItem & { return dynamic_cast<TAcctSecurityItem &>(a); };
    vclacctholdcode1 = VtAddTextEdit(
        this, "vclacctholdcode1", QStringLiteral("股东代码一："), QStringLiteral("确实要修改股东代码一吗？"),
        [](const TAcctBasicItem &a) { return dynamic_cast<const TAcctSecurityItem &>(a).HolderCode1(); },
        [code](TAcctBasicItem &a, const QString &v) { code(a).SetHolderCode1(v); });
    vclacctholdcode2 = VtAddTextEdit(
        this, "vclacctholdcode2", QStringLiteral("股东代码二："), QStringLiteral("确实要修改股东代码二吗？"),
        [](const TAcctBasicItem &a) { return dynamic_cast<const TAcctSecurityItem &>(a).HolderCode2(); },
        [code](TAcctBasicItem &a, const QString &v) { code(a).SetHolderCode2(v); });
}

void TAcctSecurityPage::ActivatePage()
{
    TAcctInveHoldPage::ActivatePage();
}

void TAcctSecurityPage::AddRecord()
{
    // A double click on a row without a record arrives here, so a buy is the default new entry;
    // the other types have their own actions.
    AddTranDlg(ttSecuBuy);
}

void TAcctSecurityPage::ShowAcctDetail()
{
    TAcctInveHoldPage::ShowAcctDetail();
    TAcctSecurityItem *secu = Security();
    if (!secu)
        return;
    vclacctsecutype->setText(secu->SecuType());
    vclacctinstitution->setText(secu->Institution());
    vclacctholdcode1->setText(secu->HolderCode1());
    vclacctholdcode2->setText(secu->HolderCode2());
}

void TAcctSecurityPage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    // "金额" reads the account's own side first: a trade's money is what
    // moved in this account.
    LoadInveRegister(AFromDate, AToDate,
                     {QStringLiteral("流水号"), QStringLiteral("类型代码"), QString(), QStringLiteral("日期"),
                      QStringLiteral("交易类型"), QStringLiteral("证券"), QStringLiteral("价格"), QStringLiteral("数量"),
                      QStringLiteral("费用"), QStringLiteral("金额"), QStringLiteral("资金余额"), QStringLiteral("盈亏"),
                      QStringLiteral("备注")},
                     true);
}

void TAcctSecurityPage::ShowHoldList()
{
    TAcctSecurityItem *secu = Security();
    if (!secu)
        return;
    THoldTemplate t;
    // Three pieces of one statement: the select list, the join to ObjeList for name, code and
    // price, and the filter. The filter drops holdings of exactly zero, so a negative holding
    // stays in the list.
    t.Sql = HoldListSql(QStringLiteral(" SELECT X.*,Y.ObjeName,Y.StandardCode,Y.Price  FROM"),
                        QStringLiteral("ObjeList Y  WHERE X.ObjeID=Y.ObjeID"), QStringLiteral(" AND X.TotalHold<>0"));
    t.Name = &THoldTemplate::NameWithCode;
    const int acct = secu->ID();
    TGlobalObject *global = &secu->Global();
    // The captures are copies of the account ID and the global pointer, so the callback does not
    // depend on this page. Each call runs one query, because the price is worked out from the
    // StandardCode and the callback receives the ObjeID.
    t.BBPrice = [acct, global](int obje, Money avg, Money qty) {
        const QString code = NullToStr(
            global->SqlOneValue(QStringLiteral("SELECT StandardCode FROM ObjeList WHERE ObjeID=:ObjeID"),
                                QVariantList{obje}));
        return TAcctSecurityItem::CalcBBPrice(acct, code, avg, qty, global);
    };
    FillHoldList(t);
}

void TAcctSecurityPage::ShowHoldTotal()
{
    WriteHoldTotal(holdQty, holdProfit);
}
