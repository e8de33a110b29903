/*
 * Builds the entry form of a bond and moves its values between the fields and the working copy
 * FTempObject. The constructor lays out the rows and then connects the term and pay-way fields;
 * the base's InitForm calls ShowObject to fill them. On OK the base runs ReadFields before
 * CheckFields when adding and after it when editing, then saves through NewListItem or
 * WriteChange. A bond has no price rows, so the base's price handling stays idle and the par value
 * is a field of its own.
 */
#include "BondDlgFrm.h"

#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTranObjectInvest.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// The base calls this for the working copy and again for the backup it takes before a change. The
// casts of FTempObject to TBondItem below rely on it.
std::unique_ptr<TTranObjectItem> NewBond()
{
    return std::make_unique<TBondItem>();
}

// This is the combo's order, years first, which runs opposite to the numbers VtTermEnd takes.
// TermUnitKind therefore goes by the text and not by the combo's index.
const QStringList &TermUnits()
{
    static const QStringList units{QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
    return units;
}

// The unit's index as VtTermEnd counts (0 days, 1 months, 2 years).
int TermUnitKind(const QString &AUnit)
{
    return AUnit == QStringLiteral("日") ? 0 : AUnit == QStringLiteral("月") ? 1 : 2;
}

QSpinBox *NewNumber(QWidget *AParent, const QString &AName, int AMax)
{
    auto *spin = new QSpinBox(AParent);
    spin->setObjectName(AName);
    // The special text set below has to be a space: Qt takes an empty one as none and would show
    // the 0.
    spin->setRange(0, AMax);
    // 0 is "not set" and shows empty.
    spin->setSpecialValueText(QStringLiteral(" "));
    return spin;
}

// A pay month or day as stored: empty while none is set.
QString DayText(const QSpinBox *ASpin)
{
    // 31 is stored as "31" and 0 as an empty string, which toInt in ShowObject reads back as 0.
    return ASpin->value() > 0 ? QString::number(ASpin->value()) : QString();
}

} // namespace

TBondDlgForm::TBondDlgForm(QWidget *parent)
    : TInvestObjectDlgForm(parent, VtRequireGlobal().BondList(), NewBond,
                           {QStringLiteral("债券"), QStringLiteral("增加债券"), QStringLiteral("修改债券"),
                            QStringLiteral("TBond")})
{
    setObjectName(QStringLiteral("BondDlgForm"));
    AddNameRow(QStringLiteral("名称"));
    AddCurrencyRow(QStringLiteral("币种"));
    vclbondtype = new QComboBox(TitleBar);
    vclbondtype->setObjectName(QStringLiteral("vclbondtype"));
    vclbondtype->addItems({QStringLiteral("政府债券"), QStringLiteral("金融债券"), QStringLiteral("企业债券")});
    AddRow(QStringLiteral("债券类型"), vclbondtype);
    vclpubber = new QLineEdit(TitleBar);
    vclpubber->setObjectName(QStringLiteral("vclpubber"));
    AddRow(QStringLiteral("发行人"), vclpubber);
    cdepubdate = new TVtDateEdit(TitleBar);
    cdepubdate->setObjectName(QStringLiteral("cdepubdate"));
    AddRow(QStringLiteral("发行日期"), cdepubdate);
    auto *term = new QWidget(TitleBar);
    auto *termRow = new QHBoxLayout(term);
    termRow->setContentsMargins(0, 0, 0, 0);
    vclbondterm = NewNumber(term, QStringLiteral("vclbondterm"), 9999);
    vcltermunit = new QComboBox(term);
    vcltermunit->setObjectName(QStringLiteral("vcltermunit"));
    vcltermunit->addItems(TermUnits());
    termRow->addWidget(vclbondterm, 1);
    termRow->addWidget(vcltermunit);
    AddRow(QStringLiteral("发行期限"), term);
    cdeenddate = new TVtDateEdit(TitleBar);
    cdeenddate->setObjectName(QStringLiteral("cdeenddate"));
    AddRow(QStringLiteral("到期日期"), cdeenddate);
    cceannualrate = VtNewRateEdit(TitleBar, QStringLiteral("cceannualrate"));
    AddRow(QStringLiteral("年利率（%）"), cceannualrate);
    vclpayway = new QComboBox(TitleBar);
    vclpayway->setObjectName(QStringLiteral("vclpayway"));
    vclpayway->addItems({QStringLiteral("一次性"), QStringLiteral("每年"), QStringLiteral("每半年")});
    AddRow(QStringLiteral("付息方式"), vclpayway);
    FPayDate1 = NewPayDate(vclpaymonth1, vclpayday1, 1);
    AddRow(QStringLiteral("付息日期1"), FPayDate1);
    FPayDate2 = NewPayDate(vclpaymonth2, vclpayday2, 2);
    AddRow(QStringLiteral("付息日期2"), FPayDate2);
    cceparvalue = VtNewRateEdit(TitleBar, QStringLiteral("cceparvalue"));
    // ShowObject sets no par value when adding, so this 100 is what a new bond starts with.
    cceparvalue->SetValue(100);
    AddRow(QStringLiteral("面值"), cceparvalue);
    AddButtonBar();
    // Connected last, because the handlers use fields from several rows and addItems has already
    // moved the combos from no entry to their first one.
    connect(vclbondterm, &QSpinBox::valueChanged, this, [this] { vclbondtermChange(); });
    connect(vcltermunit, &QComboBox::currentIndexChanged, this, [this] { vclbondtermChange(); });
    connect(vclpayway, &QComboBox::currentIndexChanged, this, [this] { vclpaywayChange(); });
}

// Returns the box to put in a form row and hands the two spin boxes back through the references,
// so the caller's member pointers are set here. AIndex only makes the object names distinct.
QWidget *TBondDlgForm::NewPayDate(QSpinBox *&AMonth, QSpinBox *&ADay, int AIndex)
{
    auto *box = new QWidget(TitleBar);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    AMonth = NewNumber(box, QStringLiteral("vclpaymonth%1").arg(AIndex), 12);
    ADay = NewNumber(box, QStringLiteral("vclpayday%1").arg(AIndex), 31);
    row->addWidget(AMonth, 1);
    row->addWidget(new QLabel(QStringLiteral("月"), box));
    row->addWidget(ADay, 1);
    row->addWidget(new QLabel(QStringLiteral("日"), box));
    return box;
}

void TBondDlgForm::vclbondtermChange()
{
    // Issued on 15 January with a term of 3 月, the unit becomes 1 and the maturity 15 April. A
    // maturity typed by hand lasts until the term or unit changes again.
    cdeenddate->SetDate(VtTermEnd(cdepubdate->Date(), vclbondterm->value(), TermUnitKind(vcltermunit->currentText())));
}

void TBondDlgForm::vclpaywayChange()
{
    // Relies on the order of the entries: 0 (一次性) hides both rows, 1 (每年) shows the first, 2 (每半年)
    // shows both.
    const int way = vclpayway->currentIndex();
    Form()->setRowVisible(FPayDate1, way >= 1);
    Form()->setRowVisible(FPayDate2, way >= 2);
}

void TBondDlgForm::ShowObject(bool AAdding)
{
    const auto *bond = static_cast<const TBondItem *>(FTempObject.get());
    // Loading the fields must not move the stored maturity.
    const QSignalBlocker termBlock(vclbondterm);
    const QSignalBlocker unitBlock(vcltermunit);
    if (AAdding) {
        cdepubdate->SetDate(TDateTime::Today());
        // The term's signals are blocked, so the maturity is set here to agree with the default
        // term of 1 年, which is 12 months.
        cdeenddate->SetDate(TDateTime::Today().AddMonths(12));
        vclbondterm->setValue(1);
        vcltermunit->setCurrentIndex(0);
        vclpayway->setCurrentIndex(0);
        // Selecting the entry that is already current emits no signal, so the rows are brought
        // into line by a direct call.
        vclpaywayChange();
        return;
    }
    ShowCurrency(bond->CurrID());
    vclbondtype->setCurrentText(bond->BondType());
    vclpubber->setText(bond->Pubber());
    cdepubdate->SetDate(bond->PubDate());
    vclbondterm->setValue(bond->BondTerm());
    // A unit not in the list gives -1, which would leave the combo without a selection; it falls
    // back to the first entry, 年. The pay way does the same.
    vcltermunit->setCurrentIndex(std::max(0, int(TermUnits().indexOf(bond->TermUnit()))));
    cdeenddate->SetDate(bond->EndDate());
    VtShowMoney(cceannualrate, bond->AnnualRate());
    vclpayway->setCurrentIndex(std::max(0, vclpayway->findText(bond->PayWay())));
    vclpaymonth1->setValue(bond->PayMonth1().toInt());
    vclpayday1->setValue(bond->PayDay1().toInt());
    vclpaymonth2->setValue(bond->PayMonth2().toInt());
    vclpayday2->setValue(bond->PayDay2().toInt());
    VtShowMoney(cceparvalue, bond->ParValue());
    vclpaywayChange();
    SetCurrencyEnabled(!HasLedgerLines());
}

void TBondDlgForm::ReadFields()
{
    auto *bond = static_cast<TBondItem *>(FTempObject.get());
    bond->SetName(TypedName());
    bond->SetCurrID(CurrencyID());
    bond->SetCurrName(CurrencyName());
    // The type, the term unit and the pay way are stored as the combo's own text and looked up by
    // it in ShowObject. Rewording an entry would cut off the bonds stored with the old text.
    bond->SetBondType(vclbondtype->currentText());
    bond->SetPubber(vclpubber->text().trimmed());
    bond->SetPubDate(cdepubdate->Date().DateOnly());
    bond->SetBondTerm(vclbondterm->value());
    bond->SetTermUnit(vcltermunit->currentText());
    bond->SetEndDate(cdeenddate->Date().DateOnly());
    bond->SetAnnualRate(VtTypedMoney(cceannualrate));
    bond->SetPayWay(vclpayway->currentText());
    bond->SetPayMonth1(DayText(vclpaymonth1));
    bond->SetPayDay1(DayText(vclpayday1));
    bond->SetPayMonth2(DayText(vclpaymonth2));
    bond->SetPayDay2(DayText(vclpayday2));
    bond->SetParValue(VtTypedMoney(cceparvalue));
}

bool TBondDlgForm::CheckFields(bool AAdding)
{
    if (!CheckFilled(edtname, edtname->text(), QStringLiteral("名称必须填写！"))
        || !CheckCurrency(QStringLiteral("币种必须选择！"))
        || !CheckPositive(cceparvalue, QStringLiteral("面值不能为0！")))
        return false;
    // When adding, ReadFields has already put the typed name into the working copy, so the
    // comparison would find no change; AAdding forces the check. When editing, the working copy
    // has not taken the fields yet.
    const bool renamed = AAdding || TypedName() != FTempObject->Name();
    if (renamed && NameTaken(edtname->text())) {
        HintError(edtname, QStringLiteral("债券名称已经存在！"));
        return false;
    }
    return true;
}

void TBondDlgForm::WriteChange(TTranObjectItem *AItem, bool, bool)
{
    // The list item is assigned only if Update did not throw. This still runs inside the
    // transaction, so UpdateItem holds a backup for a later failure.
    FTempObject->Update();
    AItem->Assign(*FTempObject);
}

TTranObjectItem *TBondDlgForm::NewListItem()
{
    return FList->Add<TBondItem>();
}
