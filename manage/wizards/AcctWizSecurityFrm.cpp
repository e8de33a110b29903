/*
 * Builds three investment account wizards on one shared base: each constructor hands the base a
 * constant record of texts and options, and each NewInvestAccount override adds the matching item
 * class to the account list. The securities form goes further, with a market box and two holder
 * code fields, and lets the market choose and lock the currency. AddPages applies that choice
 * again once the base has set up its pages, and VtWizardNext refuses to go on without a market.
 * SetKindFields and AddKindSummary then carry the extra inputs to the new account and to the
 * summary.
 */
#include "AcctWizSecurityFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtInstitutionCombo.h"
#include "VtOjectCombo.h"
#include "VtSummary.h"
#include "VtTranObjectCurrency.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const TAcctWizInvestKind kSecurity = {
    20, "股票", "股票买卖时使用哪个资金账户？", "说明：如果该账户已持有股票，请在建立账户后通过调整功能划入即可。",
    "自动建立一个默认的资金账户", "证券机构：", "证券公司", true, "开户余额", "开户余额", nullptr, 0};
const TAcctWizInvestKind kOpenFund = {
    21, "开放式基金", "基金交易使用哪个资金账户？", "提示：如果此基金账户已有持仓基金，请在建立账户后通过调整功能调整即可。",
    "自动建立默认的资金账户", "基金公司：", "", true, "开户余额", "开户余额", nullptr, 1};
const TAcctWizInvestKind kOtherInve = {
    23, "其它投资", "日常使用哪个资金账户进行其它投资买卖？", "如果您已持有其它投资，请在建立账户后通过持仓调整功能划入即可。",
    "自动建立一个默认的资金账户", nullptr, "", false, "开户余额", "开户余额", nullptr, 0};

// These texts are compared literally in vclsecutypeSelect and stored as the account's security
// type. An entry that no branch there names gets the yuan.
const char *const kSecuTypes[] = {"沪深A股", "沪A股", "深A股", "沪B股", "深B股", "H股", "NASDAQ", "其它"};

} // namespace

TAcctWizSecurityForm::TAcctWizSecurityForm(QWidget *owner) : TAcctWizInvestBaseForm(owner, kSecurity)
{
    setObjectName(QStringLiteral("AcctWizSecurityForm"));
    vclacctinstitution->setObjectName(QStringLiteral("vclinstitution"));
    vclsecutype = new QComboBox(tstbaseinfo);
    vclsecutype->setObjectName(QStringLiteral("vclsecutype"));
    for (const char *type : kSecuTypes)
        vclsecutype->addItem(QString::fromUtf8(type));
    // Next to the currency it decides.
    auto *form = static_cast<QFormLayout *>(tstbaseinfo->layout());
    form->insertRow(2, QStringLiteral("证券类型："), vclsecutype);
    vclholdercode1 = new QLineEdit(tstbaseinfo);
    vclholdercode1->setObjectName(QStringLiteral("vclholdercode1"));
    AddBaseRow(QStringLiteral("股东代码一："), vclholdercode1);
    vclholdercode2 = new QLineEdit(tstbaseinfo);
    vclholdercode2->setObjectName(QStringLiteral("vclholdercode2"));
    AddBaseRow(QStringLiteral("股东代码二："), vclholdercode2);
    // labelForField gives null when the field has no label in this layout; the base's wording then
    // stays.
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(edtdetail)))
        label->setText(QStringLiteral("备注："));
    auto *open = static_cast<QFormLayout *>(tstopenbalance->layout());
    if (auto *label = qobject_cast<QLabel *>(open->labelForField(cetopenbalance)))
        label->setText(QStringLiteral("资金余额："));
    // The first entry added to an empty combo box becomes current, so the form opens on a yuan
    // market and the lock fits it. The signal is connected after the filling, which therefore does
    // not run the handler.
    bcbcurrency->setEnabled(false);
    connect(vclsecutype, &QComboBox::currentIndexChanged, this, &TAcctWizSecurityForm::vclsecutypeSelect);
}

void TAcctWizSecurityForm::AddPages()
{
    TAcctWizInvestBaseForm::AddPages();
    // The base currency is selected again: the lock follows the market shown.
    if (vclsecutype->currentText() != QStringLiteral("其它"))
        vclsecutypeSelect();
}

// Turns the market into a currency code, with 0 standing for a free choice: 深B股 gives SC_HKD and a
// locked box, 其它 gives 0 and an open one that keeps the currency it shows.
void TAcctWizSecurityForm::vclsecutypeSelect()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    const QString type = vclsecutype->currentText();
    int curr = 0;
    if (type == QStringLiteral("沪B股") || type == QLatin1String("NASDAQ"))
        curr = global->Code().SC_USD();
    else if (type == QStringLiteral("深B股") || type == QStringLiteral("H股"))
        curr = global->Code().SC_HKD();
    else if (type != QStringLiteral("其它"))
        curr = global->Code().SC_CNY();
    if (curr == 0) {
        bcbcurrency->setEnabled(true);
        return;
    }
    bcbcurrency->setEnabled(false);
    bcbcurrency->AssignObject(global->CurrencyList(), curr);
    if (bcbcurrency->IntValue() != curr)
        bcbcurrency->AssignValue(curr, QString()); // a currency this book lacks: refused on leaving the page
}

void TAcctWizSecurityForm::VtWizardNext(int Index, const QString &Title, bool &CanContinue)
{
    TAcctWizInvestBaseForm::VtWizardNext(Index, Title, CanContinue);
    // The base has already judged the page. This check can turn CanContinue to false but never
    // back to true, so a refusal by the base stands. An index of -1 means that nothing is
    // selected.
    if (Title == QLatin1String("tstbaseinfo") && vclsecutype->currentIndex() < 0) {
        HintError(vclsecutype, QStringLiteral("请选择证券类型！"));
        CanContinue = false;
    }
}

TAcctBasicItem *TAcctWizSecurityForm::NewInvestAccount(TAccount *AList)
{
    return AList->Add<TAcctSecurityItem>();
}

void TAcctWizSecurityForm::SetKindFields(TAcctBasicItem *AAccount)
{
    TAcctWizInvestBaseForm::SetKindFields(AAccount);
    // The cast is unchecked: it relies on AAccount being the item that NewInvestAccount of this
    // class created.
    auto *security = static_cast<TAcctSecurityItem *>(AAccount);
    security->SetSecuType(vclsecutype->currentText());
    security->SetHolderCode1Field(vclholdercode1->text());
    security->SetHolderCode2Field(vclholdercode2->text());
}

void TAcctWizSecurityForm::AddKindSummary(TVtSummary &ASummary) const
{
    // The market goes in ahead of the base's lines and the holder codes after them, so the order
    // of these calls is the order of the summary.
    ASummary.Text(QStringLiteral("证券类型"), vclsecutype->currentText());
    TAcctWizInvestBaseForm::AddKindSummary(ASummary);
    ASummary.Text(QStringLiteral("股东代码一"), vclholdercode1->text())
        .Text(QStringLiteral("股东代码二"), vclholdercode2->text());
}

TAcctWizOpenFundForm::TAcctWizOpenFundForm(QWidget *owner) : TAcctWizInvestBaseForm(owner, kOpenFund)
{
    setObjectName(QStringLiteral("AcctWizOpenFundForm"));
}

TAcctBasicItem *TAcctWizOpenFundForm::NewInvestAccount(TAccount *AList)
{
    return AList->Add<TAcctOpenFundItem>();
}

TAcctWizOtherInveForm::TAcctWizOtherInveForm(QWidget *owner) : TAcctWizInvestBaseForm(owner, kOtherInve)
{
    setObjectName(QStringLiteral("AcctWizOtherInveForm"));
}

TAcctBasicItem *TAcctWizOtherInveForm::NewInvestAccount(TAccount *AList)
{
    return AList->Add<TAcctOtherInveItem>();
}
