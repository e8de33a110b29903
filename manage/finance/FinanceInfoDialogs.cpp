/*
 * Defines the edit dialog of each reference table by binding its input fields to members of the
 * table's row class, and offers one launch function per dialog. The constructors only declare
 * fields; no row object exists for them yet. RunDialog then passes the object in through InitForm
 * and runs the dialog, while the base class moves the values between fields and object through the
 * bindings. The bindings cast the row object without a check, so each launch function must be
 * given an object of the class its dialog is bound to.
 */
#include "FinanceInfoDialogs.h"

#include "VtCalcEdit.h"
#include "VtFinanceInfo.h"

#include <QLabel>
#include <QLineEdit>

namespace {

template <class Dialog>
void RunDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow)
{
    // The dialog lives on the stack for one run only. InitForm must come before the modal loop, as
    // the fields have no row object until then. Nothing is returned: the outcome is in the grid
    // and the row object, which the caller can read once the dialog has closed.
    Dialog dialog;
    dialog.InitForm(AActionState, AFIObject, AGrid, ASenderRow);
    VtExecModal(dialog);
}

} // namespace

TFIBankCardDialogForm::TFIBankCardDialogForm(QWidget *parent)
    : TCommFinanceDialogForm(parent)
{
    setObjectName(QStringLiteral("FIBankCardDialogForm"));
    AddInstitutionField("vclbankname", QStringLiteral("发卡银行"), &TFIBankCard::BankName, QStringLiteral("银行机构"));
    // The three kinds are only proposals, since the field also takes typed text; code reading
    // CardType must expect other values.
    AddChoiceField("vclcardtype", QStringLiteral("卡类型"), &TFIBankCard::CardType,
                   {QStringLiteral("借记卡"), QStringLiteral("准贷记卡"), QStringLiteral("贷记卡")});
    // The type of the member decides the helper: AnnualFee and MaxOverdraft are int, and
    // AddMoneyField accepts only Money members.
    AddWholeAmountField("vclannualfee", QStringLiteral("年费"), &TFIBankCard::AnnualFee);
    AddWholeAmountField("vclmaxoverdraft", QStringLiteral("最大透支额"), &TFIBankCard::MaxOverdraft);
    AddIntField("vcloverdraftday", QStringLiteral("透支免息天数"), &TFIBankCard::OverdraftDay);
    // Comment belongs to the base row class, so the binding works on TFinanceInfoBase and not on
    // TFIBankCard.
    AddTextField("vclcomment", QStringLiteral("备注"), &TFinanceInfoBase::Comment);
}

TFIBankRateDialogForm::TFIBankRateDialogForm(QWidget *parent)
    : TCommFinanceDialogForm(parent)
{
    setObjectName(QStringLiteral("FIBankRateDialogForm"));
    // The rate is the one value to edit here; the item's name only tells the user which rate it
    // is.
    SetItemNameReadOnly(QStringLiteral("项目"));
    AddMoneyField("vclyearrate", QStringLiteral("年利率%"), &TFIBankRate::YearRate);
}

TFICompanyDialogForm::TFICompanyDialogForm(QWidget *parent)
    : TCommFinanceDialogForm(parent)
{
    setObjectName(QStringLiteral("FICompanyDialogForm"));
    // The name field comes from the base dialog, so only its label is changed, not its binding.
    lblitemname->setText(VtFormLabel(QStringLiteral("全称")));
    AddTextField("vclshortname", QStringLiteral("简称"), &TFICompany::ShortName);
    // Address and ContactTel have no column in the page's grid; this dialog is where they are seen
    // and edited.
    AddTextField("vcladdress", QStringLiteral("联系地址"), &TFICompany::Address);
    AddTextField("vclcontacttel", QStringLiteral("联系电话"), &TFICompany::ContactTel);
    AddTextField("vclservicetel", QStringLiteral("服务电话"), &TFICompany::ServiceTel);
    AddTextField("vclurl", QStringLiteral("网址"), &TFICompany::URL);
}

void TFICompanyDialogForm::ClearForNextRecord()
{
    auto *company = Row<TFICompany>();
    // Must be a copy taken before the base call, which empties the object. With Flag "保险公司" the
    // object is cleared, then gets "保险公司" back, and the next record is again an insurance company.
    const QString kind = company->Flag;
    TCommFinanceDialogForm::ClearForNextRecord();
    company->Flag = kind;
}

TFIInsureDialogForm::TFIInsureDialogForm(QWidget *parent)
    : TCommFinanceDialogForm(parent)
{
    setObjectName(QStringLiteral("FIInsureDialogForm"));
    lblitemname->setText(VtFormLabel(QStringLiteral("产品名称")));
    AddInstitutionField("vclcompany", QStringLiteral("保险公司"), &TFIInsure::Company, QStringLiteral("保险公司"));
    // No fixed choices: the list is made of the types already in the table. The statement is only
    // stored here and is used when the field is reset, so a new type can turn up in the list after
    // it has been saved.
    AddChoiceField("vclinsuretype", QStringLiteral("保险类型"), &TFIInsure::InsureType, {},
                   QStringLiteral("SELECT Distinct(InsureType) FROM InfoInsure"));
    AddTextField("vclyearsold", QStringLiteral("投保年龄"), &TFIInsure::YearsOld);
    AddTextField("vclfeeway", QStringLiteral("缴费方式"), &TFIInsure::FeeWay);
    AddTextField("vclinsureterm", QStringLiteral("保障期限"), &TFIInsure::InsureTerm);
    // Feature and Liability are long texts without a grid column, hence memo fields that appear in
    // the dialog alone.
    AddMemoField("vclfeature", QStringLiteral("产品特色"), &TFIInsure::Feature);
    AddMemoField("vclliability", QStringLiteral("保险责任"), &TFIInsure::Liability);
}

TFIIntrustDialogForm::TFIIntrustDialogForm(QWidget *parent)
    : TCommFinanceDialogForm(parent)
{
    setObjectName(QStringLiteral("FIIntrustDialogForm"));
    AddInstitutionField("vclcompany", QStringLiteral("信托公司"), &TFIIntrust::Company, QStringLiteral("信托公司"));
    AddTextField("vclcountry", QStringLiteral("发行地"), &TFIIntrust::Country);
    // MinAmount is text and is bound as plain text, so an entry such as "100万" is kept as typed,
    // with no number formatting.
    AddTextField("vclminamount", QStringLiteral("起点金额"), &TFIIntrust::MinAmount);
    AddTextField("vcltrustterm", QStringLiteral("期限"), &TFIIntrust::TrustTerm);
    AddTextField("vclmarginrate", QStringLiteral("预期收益率"), &TFIIntrust::MarginRate);
}

TFISecuRightDialogForm::TFISecuRightDialogForm(QWidget *parent)
    : TCommFinanceDialogForm(parent)
{
    setObjectName(QStringLiteral("FISecuRightDialogForm"));
    lblitemname->setText(VtFormLabel(QStringLiteral("权证名称")));
    AddTextField("vclstandardcode", QStringLiteral("权证代码"), &TFinanceInfoBase::StandardCode);
    AddChoiceField("vclrightattr", QStringLiteral("权证性质"), &TFISecuRight::RightAttr,
                   {QStringLiteral("认沽权证"), QStringLiteral("认购权证")});
    // Without a kind argument the field is an nkRate: up to four decimals, which prices and ratios
    // need, as in 0.1255.
    AddMoneyField("vclrightprice", QStringLiteral("行权价格"), &TFISecuRight::RightPrice);
    AddMoneyField("vclrightpercent", QStringLiteral("行权比例"), &TFISecuRight::RightPercent);
    // Both dates start at today for a new record, so the expiry date has to be set by the user.
    AddDateField("vclbegindate", QStringLiteral("行权起始日"), &TFISecuRight::BeginDate);
    AddDateField("vclenddate", QStringLiteral("行权到期日"), &TFISecuRight::EndDate);
    AddTextField("vclgoalcode", QStringLiteral("标的代码"), &TFISecuRight::GoalCode);
    AddTextField("vclgoalname", QStringLiteral("标的证券"), &TFISecuRight::GoalName);
    AddChoiceField("vclrightway", QStringLiteral("行权方式"), &TFISecuRight::RightWay,
                   {QStringLiteral("百慕大式权证行权"), QStringLiteral("欧式权证行权")});
    // Only the integer part is kept: an entry of 1000.7 would be stored as 1000.
    AddMoneyField("vclquantity", QStringLiteral("总发行量"), &TFISecuRight::Quantity, nkWholeUnits);
    AddTextField("vclsettleway", QStringLiteral("结算方式"), &TFISecuRight::SettleWay);
    AddMoneyField("vclsettleprice", QStringLiteral("结算价格"), &TFISecuRight::SettlePrice);
    AddTextField("vclcomment", QStringLiteral("备注"), &TFinanceInfoBase::Comment);
}

TFISecurityFeeDialogForm::TFISecurityFeeDialogForm(QWidget *parent)
    : TCommFinanceDialogForm(parent)
{
    setObjectName(QStringLiteral("FISecurityFeeDialogForm"));
    SetItemNameReadOnly(QStringLiteral("证券类型"));
    // One entry per field, added in this order. The kind follows the meaning: percentages are
    // nkRate with up to four decimals, minimum and maximum fees nkAmount with two. A new entry
    // must point to a Money member of TFISecurityFee.
    const struct
    {
        const char *Name;
        const char *Label;
        Money TFISecurityFee::*Member;
        TNumberKind Kind;
    } fields[] = {
        {"vclbuytaxrate", "买入印花税%", &TFISecurityFee::BuyTaxRate, nkRate},
        {"vclselltaxrate", "卖出印花税%", &TFISecurityFee::SellTaxRate, nkRate},
        {"vclbuycommrate", "买入佣金%", &TFISecurityFee::BuyCommRate, nkRate},
        {"vclminbuycomm", "最低买入佣金", &TFISecurityFee::MinBuyComm, nkAmount},
        {"vclsellcommrate", "卖出佣金%", &TFISecurityFee::SellCommRate, nkRate},
        {"vclminsellcomm", "最低卖出佣金", &TFISecurityFee::MinSellComm, nkAmount},
        {"vclspecialfee", "附加费", &TFISecurityFee::SpecialFee, nkAmount},
        {"vclaccountrate", "过户费%", &TFISecurityFee::AccountRate, nkRate},
        {"vclminaccount", "最低过户费", &TFISecurityFee::MinAccount, nkAmount},
        {"vclsettlerate", "结算费%", &TFISecurityFee::SettleRate, nkRate},
        {"vclmaxsettle", "最高结算费", &TFISecurityFee::MaxSettle, nkAmount},
        {"vclmanagerate", "交易规费%", &TFISecurityFee::ManageRate, nkRate},
    };
    // The array ends with the constructor, but nothing points into it afterwards: the names are
    // string literals, the labels are converted to QString and the member pointers are copied into
    // the bindings.
    for (const auto &field : fields)
        AddMoneyField(field.Name, QString::fromUtf8(field.Label), field.Member, field.Kind);
}

TFITaxDialogForm::TFITaxDialogForm(QWidget *parent)
    : TCommFinanceDialogForm(parent)
{
    setObjectName(QStringLiteral("FITaxDialogForm"));
    lblitemname->setText(VtFormLabel(QStringLiteral("税项名称")));
    AddWholeAmountField("vclbottomamount", QStringLiteral("下限"), &TFITax::BottomAmount);
    AddWholeAmountField("vcltopamount", QStringLiteral("上限"), &TFITax::TopAmount);
    // TaxRate is an int like the amounts, so it uses the same kind of field: 25 is shown as
    // "25.00", and a fraction of a percent cannot be entered.
    AddWholeAmountField("vcltaxrate", QStringLiteral("税率%"), &TFITax::TaxRate);
    AddWholeAmountField("vcldeductamount", QStringLiteral("速算扣除数"), &TFITax::DeductAmount);
    // TaxBase is kept as text in the table, so it needs the text variant; the grid shows the same
    // value through its TextAmount format.
    AddTextAmountField("vcltaxbase", QStringLiteral("起征额"), &TFITax::TaxBase);
}

void ShowFIBankCardDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow)
{
    // The signature is that of TFinanceDialogLauncher, so this function can be given to a page's
    // constructor as it is. The same holds for the functions below.
    RunDialog<TFIBankCardDialogForm>(AActionState, AFIObject, AGrid, ASenderRow);
}

void ShowFIBankRateDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow)
{
    RunDialog<TFIBankRateDialogForm>(AActionState, AFIObject, AGrid, ASenderRow);
}

void ShowFICompanyDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow)
{
    // No field of this dialog asks for Flag, so for an add the row object must already hold the
    // institution kind when it arrives here.
    RunDialog<TFICompanyDialogForm>(AActionState, AFIObject, AGrid, ASenderRow);
}

void ShowFIInsureDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow)
{
    RunDialog<TFIInsureDialogForm>(AActionState, AFIObject, AGrid, ASenderRow);
}

void ShowFIIntrustDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow)
{
    RunDialog<TFIIntrustDialogForm>(AActionState, AFIObject, AGrid, ASenderRow);
}

void ShowFISecuRightDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow)
{
    RunDialog<TFISecuRightDialogForm>(AActionState, AFIObject, AGrid, ASenderRow);
}

void ShowFISecurityFeeDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow)
{
    RunDialog<TFISecurityFeeDialogForm>(AActionState, AFIObject, AGrid, ASenderRow);
}

void ShowFITaxDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow)
{
    // For an add ASenderRow is 0 and the dialog finds the grid row itself; for an update or delete
    // it must be the row of the record whose ID the object holds.
    RunDialog<TFITaxDialogForm>(AActionState, AFIObject, AGrid, ASenderRow);
}
