/*
 * Provides the dialog for adding or changing a bank wealth product, as a set of overrides on the
 * general investment object form. The constructor lays out the rows and gives the base the product
 * list and a factory for empty products. ShowObject loads the temporary product into the controls,
 * CheckFields tests the input, ReadFields copies it back, and WriteChange saves it and updates the
 * list entry. Start date and term drive the maturity date through TermChanged.
 */
#include "BankFinanceDlgFrm.h"

#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtInstitutionCombo.h"
#include "VtOjectCombo.h"
#include "VtTranObjectInvest.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Returns the concrete product under the base type that the general form works with.
std::unique_ptr<TTranObjectItem> NewBankFinance()
{
    return std::make_unique<TBankFinanceItem>();
}

TVtDateEdit *NewDate(QWidget *AParent, const QString &AName)
{
    auto *edit = new TVtDateEdit(AParent);
    edit->setObjectName(AName);
    return edit;
}

} // namespace

TBankFinanceDlgForm::TBankFinanceDlgForm(QWidget *parent)
    : TInvestObjectDlgForm(parent, VtRequireGlobal().BankFinanceList(), NewBankFinance,
                           {QStringLiteral("银行理财产品"), QStringLiteral("增加银行理财产品"),
                            QStringLiteral("修改银行理财产品"), QStringLiteral("TBankFinance")})
{
    setObjectName(QStringLiteral("BankFinanceDlgForm"));
    AddNameRow(QStringLiteral("名称"));
    edtname->setObjectName(QStringLiteral("vclname"));
    vclcompany = new TVtInstitutionCombo(TitleBar, QStringLiteral("银行机构"));
    vclcompany->setObjectName(QStringLiteral("vclcompany"));
    AddRow(QStringLiteral("发行机构"), vclcompany);
    vclbegindate = NewDate(TitleBar, QStringLiteral("vclbegindate"));
    AddRow(QStringLiteral("投资日"), vclbegindate);
    vclenddate = NewDate(TitleBar, QStringLiteral("vclenddate"));
    AddRow(QStringLiteral("到期日"), vclenddate);
    AddCurrencyRow(QStringLiteral("币种"));
    ccbcurrtype->setObjectName(QStringLiteral("vclcurrid"));
    auto *term = new QWidget(TitleBar);
    auto *termRow = new QHBoxLayout(term);
    termRow->setContentsMargins(0, 0, 0, 0);
    vcladminterm = new QSpinBox(term);
    vcladminterm->setObjectName(QStringLiteral("vcladminterm"));
    // The spin box limits the term to 0 to 9999, so TermChanged and ReadFields get no negative
    // number.
    vcladminterm->setRange(0, 9999);
    vcladmintermunit = new QComboBox(term);
    vcladmintermunit->setObjectName(QStringLiteral("vcladmintermunit"));
    // The index is stored as the term's unit: 0 day, 1 month, 2 year. Reordering the entries would
    // change the meaning of stored products, and a fourth one needs a wider clamp in ShowObject.
    vcladmintermunit->addItems({QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("年")});
    termRow->addWidget(vcladminterm, 1);
    termRow->addWidget(vcladmintermunit);
    AddRow(QStringLiteral("委托期"), term);
    vclmarginrate = VtNewRateEdit(TitleBar, QStringLiteral("vclmarginrate"));
    AddRow(QStringLiteral("预期收益率%"), vclmarginrate);
    vclcontractno = new QLineEdit(TitleBar);
    vclcontractno->setObjectName(QStringLiteral("vclcontractno"));
    AddRow(QStringLiteral("合同号"), vclcontractno);
    AddButtonBar();
    OkButton()->setText(QStringLiteral("确认"));
}

// Works in one direction: a new start or term overwrites the maturity, even one typed by hand, but
// editing the maturity leaves the term as it is.
void TBankFinanceDlgForm::TermChanged()
{
    vclenddate->SetDate(VtTermEnd(vclbegindate->Date(), vcladminterm->value(), vcladmintermunit->currentIndex()));
}

// Meant to run once per dialog, since every call would add the three connections at the end again.
void TBankFinanceDlgForm::ShowObject(bool AAdding)
{
    // The cast is unchecked and relies on the temporary object being a TBankFinanceItem, the type
    // NewBankFinance makes.
    const auto *product = static_cast<const TBankFinanceItem *>(FTempObject.get());
    if (AAdding) {
        vclbegindate->SetDate(TDateTime::Today());
        // Must agree with the term set below, one unit at index 2, a year: TermChanged is not
        // connected yet and would not correct a difference.
        vclenddate->SetDate(TDateTime::Today().AddMonths(12));
        vcladminterm->setValue(1);
        vcladmintermunit->setCurrentIndex(2);
    } else {
        vclcompany->setText(product->Company());
        vclbegindate->SetDate(product->BeginDate());
        vclenddate->SetDate(product->EndDate());
        ShowCurrency(product->CurrID());
        vcladminterm->setValue(product->AdminTerm());
        // A stored unit outside the list is moved to the nearest entry, 5 to 2 and -1 to 0, so
        // that the box always has a selection.
        vcladmintermunit->setCurrentIndex(std::clamp(product->AdminTermUnit(), 0, 2));
        VtShowMoney(vclmarginrate, product->MarginRate());
        vclcontractno->setText(product->ContractNo());
        // The currency can be changed only while the product has no ledger lines.
        SetCurrencyEnabled(!HasLedgerLines());
    }
    // Connected after loading: the stored maturity stays until the user
    // changes the start or the term.
    connect(vclbegindate, &TVtDateEdit::Changed, this, [this] { TermChanged(); });
    connect(vcladminterm, &QSpinBox::valueChanged, this, [this] { TermChanged(); });
    connect(vcladmintermunit, &QComboBox::currentIndexChanged, this, [this] { TermChanged(); });
}

void TBankFinanceDlgForm::ReadFields()
{
    auto *product = static_cast<TBankFinanceItem *>(FTempObject.get());
    product->SetName(TypedName());
    product->SetCompany(vclcompany->text().trimmed());
    // DateOnly drops any time of day, so both limits are stored as whole days.
    product->SetBeginDate(vclbegindate->Date().DateOnly());
    product->SetEndDate(vclenddate->Date().DateOnly());
    // ID and name of the currency are stored side by side and have to be set together.
    product->SetCurrID(CurrencyID());
    product->SetCurrName(CurrencyName());
    product->SetAdminTerm(vcladminterm->value());
    product->SetAdminTermUnit(vcladmintermunit->currentIndex());
    // The percent sign stands in the caption only; the number is passed on without scaling here.
    product->SetMarginRate(VtTypedMoney(vclmarginrate));
    product->SetContractNo(vclcontractno->text().trimmed());
}

// Name, currency and duplicate name are tested in this order, stopping at the first failure. The
// parameter is unnamed because the rules do not depend on it.
bool TBankFinanceDlgForm::CheckFields(bool)
{
    if (!CheckFilled(edtname, edtname->text(), QStringLiteral("名称必须填写！"))
        || !CheckCurrency(QStringLiteral("请选择币种！")))
        return false;
    if (NameTaken(edtname->text())) {
        HintError(edtname, QStringLiteral("名称已存在！"));
        return false;
    }
    return true;
}

void TBankFinanceDlgForm::WriteChange(TTranObjectItem *AItem, bool, bool)
{
    // The database comes first: if Update throws, the list entry has not been touched and still
    // shows the old values.
    FTempObject->Update();
    AItem->Assign(*FTempObject);
}

TTranObjectItem *TBankFinanceDlgForm::NewListItem()
{
    // The entry is created with the concrete type, matching the casts to TBankFinanceItem in this
    // form.
    return FList->Add<TBankFinanceItem>();
}
