#include "AcctSecurityPageUnit.h"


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
    GridHoldList->SetColWidths(holdID, 0);
    BuildActions();
    BuildFields();
}

TAcctSecurityPage::~TAcctSecurityPage() = default;

TAcctSecurityItem *TAcctSecurityPage::Security() const
{
    return dynamic_cast<TAcctSecurityItem *>(FAcctObject);
}

void TAcctSecurityPage::InitializeVar()
{
    TAcctInveHoldPage::InitializeVar();
    TGlobalObject *global = VtGlobalObject();
    FAcctObject = global ? dynamic_cast<TAcctSecurityItem *>(AcctList(*global)->FindItemID(BusinessTag())) : nullptr;
}

void TAcctSecurityPage::BuildActions()
{
    struct TEntry
    {
        const char *Name;
        const char *Caption;
        TTranType Type;
        bool Cash;
        bool SeparatorBefore;
    };
    static const TEntry entries[] = {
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
        {"atincome", "收支(利息、费用)", ttIncome, true, true},
        {"atdeposit", "存款", ttDeposit, true, false},
        {"atwithdraw", "取款", ttWithDraw, true, false},
        {"attransfer", "资金转帐", ttTransfer, true, false},
    };
    btnsecuother = new QPushButton(QStringLiteral("其它活动"), pnlcommtop);
    btnsecuother->setObjectName(QStringLiteral("btnsecuother"));
    pmnsecuother = new QMenu(btnsecuother);
    pmnsecuother->setObjectName(QStringLiteral("pmnsecuother"));
    btnsecuother->setMenu(pmnsecuother);
    for (const TEntry &e : entries) {
        QAction *action = NewAction(e.Name, QString::fromUtf8(e.Caption));
        const TTranType type = e.Type;
        if (e.Cash)
            connect(action, &QAction::triggered, this, [this, type] { AddCashTranDlg(type); });
        else
            connect(action, &QAction::triggered, this, [this, type] { AddTranDlg(type); });
        SecuActions << action;
        if (type == ttSecuBuy || type == ttSecuSell) {
            AddTaskLink(TaskCommon, action);
            continue;
        }
        if (e.SeparatorBefore)
            pmnsecuother->addSeparator();
        pmnsecuother->addAction(action);
    }
    atsecubuy = SecuActions.at(0);
    atsecusell = SecuActions.at(1);
    const auto button = [this](const char *name, QAction *action) {
        auto *b = new QPushButton(action->text(), pnlcommtop);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        return b;
    };
    btnsecubuy = button("btnsecubuy", atsecubuy);
    btnsecusell = button("btnsecusell", atsecusell);
    if (auto *top = qobject_cast<QBoxLayout *>(pnlcommtop->layout())) {
        // One row of entry buttons above the register.
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(btnsecubuy);
        row->addWidget(btnsecusell);
        row->addWidget(btnsecuother);
        row->addStretch(1);
        top->insertLayout(0, row);
    }

    atNavSecuFee = NewAction("atNavSecuFee", QStringLiteral("证券费率"));
    lblsecufee = AddTaskLink(TaskInfo, atNavSecuFee);
    lblsecufee->setObjectName(QStringLiteral("lblsecufee"));
    atsecufee = NewAction("atsecufee", QStringLiteral("证券费率"));
    for (QAction *fee : {atNavSecuFee, atsecufee})
        connect(fee, &QAction::triggered, this, [this] { ShowPage(ptFISecurityFeePage, BusinessTag()); });
}

void TAcctSecurityPage::BuildFields()
{
    vclacctsecutype = new QLineEdit(pnlacctdetail);
    vclacctsecutype->setObjectName(QStringLiteral("vclacctsecutype"));
    vclacctsecutype->setReadOnly(true);
    VtAddDetailRow(this, QStringLiteral("证券类型："), vclacctsecutype);
    vclacctinstitution = VtNewInstitutionCombo(pnlacctdetail, "vclacctinstitution", QStringLiteral("证券公司"));
    VtAddDetailRow(this, QStringLiteral("证券机构："), vclacctinstitution);
    VtBindTextEdit(
        this, vclacctinstitution, QStringLiteral("确实要修改证券机构吗？"),
        [](const TAcctBasicItem &a) { return a.Institution(); },
        [](TAcctBasicItem &a, const QString &v) { a.SetInstitution(v); });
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
    AddTranDlg(ttSecuBuy);
}

void TAcctSecurityPage::ShowAcctDetail()
{
    TAcctInveHoldPage::ShowAcctDetail();
    TAcctSecurityItem *secu = Security();
    if (!secu)
        return;
    vclacctsecutype->setText(secu->SecuType());
    vclacctinstitution->setEditText(secu->Institution());
    vclacctholdcode1->setText(secu->HolderCode1());
    vclacctholdcode2->setText(secu->HolderCode2());
}

void TAcctSecurityPage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    TAcctSecurityItem *secu = Security();
    if (!secu)
        return;
    TVtQueryPtr q = OpenRegisterQuery(AFromDate, AToDate);
    VtPrepareRegister(GridMaster,
                      {QStringLiteral("流水号"), QStringLiteral("类型代码"), QString(), QStringLiteral("日期"),
                       QStringLiteral("交易类型"), QStringLiteral("证券"), QStringLiteral("价格"),
                       QStringLiteral("数量"), QStringLiteral("费用"), QStringLiteral("金额"),
                       QStringLiteral("资金余额"), QStringLiteral("盈亏"), QStringLiteral("备注")},
                      {colPrice, colQty, colFee, colAmount, colCash, colGain});
    const int rows = q->RecordCount();
    GridMaster->SetRowCount(rows + 1);
    int r = 1;
    const auto money = [&q](const char *field) {
        return TextToMoneyStr(NullToStr(q->Value(QString::fromLatin1(field))), true);
    };
    for (q->First(); !q->Eof(); q->Next(), ++r) {
        VtRegisterRowHead(this, r, *q);
        GridMaster->SetCells(colKind, r, NullToStr(q->Value(QStringLiteral("ShortName"))));
        GridMaster->SetCells(colObje, r, NullToStr(q->Value(QStringLiteral("ObjeName"))));
        GridMaster->SetCells(colPrice, r, money("Price"));
        GridMaster->SetCells(colQty, r, money("Quantity"));
        GridMaster->SetCells(colFee, r, money("Fee"));
        // The account's own side first: a trade's money is what moved here.
        const Money sideA = NullToCurr(q->Value(QStringLiteral("DebitA"))) + NullToCurr(q->Value(QStringLiteral("CreditA")));
        const Money sideB = NullToCurr(q->Value(QStringLiteral("DebitB"))) + NullToCurr(q->Value(QStringLiteral("CreditB")));
        const Money amount = sideA != Money() ? sideA
                             : sideB != Money() ? sideB
                                                : NullToCurr(q->Value(QStringLiteral("Amount")));
        GridMaster->SetCells(colAmount, r, MoneyToStr(amount, true));
        GridMaster->SetCells(colCash, r,
                             CashBalanceText(NullToInt(q->Value(QStringLiteral("TranID"))),
                                             NullToDateTime(q->Value(QStringLiteral("TranDate")))));
        GridMaster->SetCells(colGain, r, money("IParam"));
        GridMaster->SetCells(colComment, r, NullToStr(q->Value(QStringLiteral("Comment"))));
    }
    secu->Global().CloseSql(q);
    UpdateBalance(GridMaster, secu, -1);
}

void TAcctSecurityPage::ShowHoldList()
{
    TAcctSecurityItem *secu = Security();
    if (!secu)
        return;
    THoldTemplate t;
    t.Sql = HoldListSql(QStringLiteral(" SELECT X.*,Y.ObjeName,Y.StandardCode,Y.Price  FROM"),
                        QStringLiteral("ObjeList Y  WHERE X.ObjeID=Y.ObjeID"), QStringLiteral(" AND X.TotalHold<>0"));
    t.Name = [](const QString &name, const QString &code) { return name + code; };
    const int acct = secu->ID();
    TGlobalObject *global = &secu->Global();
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
