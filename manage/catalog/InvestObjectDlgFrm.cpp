/*
 * Runs the add and edit protocol that the dialogs for single kinds of investment object plug into.
 * InitForm shows defaults or the working copy, and OkClicked leads to AddItem or UpdateItem, which
 * call the kind's virtual methods for reading, checking and writing. The state they share is
 * FTempObject, the copy being edited, and FList, the live list, whose items are changed under a
 * transaction and put back on failure. FActionState and, for an edit, the working copy must be set
 * before InitForm. The free functions at the end convert field values, move price history to a new
 * key and work out the end of a term.
 */
#include "InvestObjectDlgFrm.h"

#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTranObject.h"
#include "VtTranObjectCurrency.h"

#include <QFormLayout>
#include <QLineEdit>

Money VtTypedMoney(TVtCalcEdit *AField)
{
    return Money::FromDouble(AField->Value());
}

void VtShowMoney(TVtCalcEdit *AField, Money AValue)
{
    AField->SetValue(AValue.ToDouble());
}

TVtCalcEdit *VtNewRateEdit(QWidget *AParent, const QString &AName)
{
    auto *edit = new TVtCalcEdit(AParent);
    edit->setObjectName(AName);
    VtMakePercentEdit(edit);
    return edit;
}

// The working copy is made from the parameter AFactory and not from FFactory, because members are
// initialised in the order they are declared and FFactory comes after FTempObject.
TInvestObjectDlgForm::TInvestObjectDlgForm(QWidget *parent, TTranObject *AList, TItemFactory AFactory,
                                           const TInvestObjectTexts &ATexts)
    : TModalForm(parent)
    , FList(AList)
    , FTempObject(AFactory())
    , FTexts(ATexts)
    , FFactory(AFactory)
{
    TopicID = ATexts.Topic;
    SetFormTitle(ATexts.Caption);
    FForm = NewFormLayout();
}

void TInvestObjectDlgForm::AddRow(const QString &ALabel, QWidget *AField)
{
    FForm->addRow(VtFormLabel(ALabel), AField);
}

void TInvestObjectDlgForm::AddNameRow(const QString &ALabel)
{
    edtname = new QLineEdit(TitleBar);
    edtname->setObjectName(QStringLiteral("edtname"));
    edtname->setMinimumWidth(220);
    AddRow(ALabel, edtname);
}

void TInvestObjectDlgForm::AddCurrencyRow(const QString &ALabel)
{
    ccbcurrtype = new TVtCurrencyCombo(TitleBar);
    ccbcurrtype->setObjectName(QStringLiteral("ccbcurrtype"));
    AddRow(ALabel, ccbcurrtype);
}

void TInvestObjectDlgForm::AddPriceRows(const QString &APriceLabel, const QString &ADateLabel)
{
    // A price as the object lists show it ("1.0000").
    cceprice = new TVtCalcEdit(TitleBar);
    cceprice->setObjectName(QStringLiteral("cceprice"));
    cceprice->SetDecimalPlaces(VtPriceDecimals);
    cceprice->SetValue(1);
    cdepricedate = new TVtDateEdit(TitleBar);
    cdepricedate->setObjectName(QStringLiteral("cdepricedate"));
    cdepricedate->SetDate(TDateTime::Today());
    AddRow(APriceLabel, cceprice);
    AddRow(ADateLabel, cdepricedate);
}

// Blanks an optional price first and then loads a stored one over it, so an edited object that has
// a price still shows it. ShowObject comes after the shared fields and can override them; loading
// the currency of an edited object is left to it, as some kinds store an ID and others a name.
void TInvestObjectDlgForm::InitForm()
{
    const bool adding = FActionState == asAdd;
    SetFormTitle(adding ? FTexts.AddTitle : FTexts.EditTitle);
    // An object without a price must be editable without inventing one, even when the caller did
    // not ask for an optional price.
    if (!adding && FTempObject->Unpriced())
        FPriceOptional = true;
    if (cceprice && FPriceOptional) {
        // Blank, not the list's 1.0000: no price is better than a made-up one.
        cceprice->SetZeroEmpty(true);
        cceprice->SetValue(0);
    }
    if (adding) {
        if (ccbcurrtype)
            ShowCurrency(VtRequireGlobal().Code().SC_BASECURR());
    } else {
        edtname->setText(FTempObject->Name());
        if (cceprice && !FTempObject->Unpriced()) {
            VtShowMoney(cceprice, FTempObject->Price());
            cdepricedate->SetDate(FTempObject->PriceDate());
        }
    }
    ShowObject(adding);
    edtname->setFocus();
}

QString TInvestObjectDlgForm::TypedName() const
{
    return edtname->text().trimmed();
}

int TInvestObjectDlgForm::CurrencyID() const
{
    return ccbcurrtype->IntValue();
}

QString TInvestObjectDlgForm::CurrencyName() const
{
    return VtRequireGlobal().CurrencyList()->GetNameByID(CurrencyID());
}

void TInvestObjectDlgForm::ShowCurrency(int ACurrID)
{
    ccbcurrtype->AssignObject(VtRequireGlobal().CurrencyList(), ACurrID);
}

void TInvestObjectDlgForm::ShowCurrencyNamed(const QString &AName)
{
    ShowCurrency(VtRequireGlobal().CurrencyList()->GetIDByName(AName));
}

void TInvestObjectDlgForm::SetCurrencyEnabled(bool AEnabled)
{
    ccbcurrtype->setEnabled(AEnabled);
}

Money TInvestObjectDlgForm::TypedPrice() const
{
    return VtTypedMoney(cceprice);
}

bool TInvestObjectDlgForm::HasLedgerLines() const
{
    return NullToInt(VtRequireGlobal().SqlOneValue(QStringLiteral("SELECT COUNT(ID) FROM TranBill WHERE ObjeID=:ObjeID"),
                                                   QVariantList{FTempObject->ID()}))
           > 0;
}

// Marking the object unpriced comes last, after the zero price and its date have been set.
void TInvestObjectDlgForm::ReadPrice()
{
    FTempObject->SetPrice(TypedPrice());
    FTempObject->SetPriceDate(cdepricedate->Date().DateOnly());
    if (FPriceOptional && TypedPrice() == Money())
        FTempObject->SetUnpriced();
}

bool TInvestObjectDlgForm::PriceChanged() const
{
    // An unpriced object's date is not loaded, so the date field keeps today's default. Without
    // this test a blank price left alone would count as changed because of that date.
    if (cceprice && FPriceOptional && TypedPrice() == Money() && FTempObject->Unpriced())
        return false;
    // Kinds without price rows have no cceprice and so report no change. Otherwise a new date
    // alone is enough, even at the same price.
    return cceprice
           && !(TypedPrice() == FTempObject->Price()
                && cdepricedate->Date().DateOnly() == FTempObject->PriceDate().DateOnly());
}

bool TInvestObjectDlgForm::CheckFilled(QWidget *AField, const QString &AText, const QString &AError)
{
    if (!AText.trimmed().isEmpty())
        return true;
    HintError(AField, AError);
    return false;
}

bool TInvestObjectDlgForm::CheckCurrency(const QString &AError)
{
    if (CurrencyID() > 0)
        return true;
    HintError(ccbcurrtype, AError);
    return false;
}

bool TInvestObjectDlgForm::CheckPrice(const QString &AError)
{
    // A blank price reads as zero and passes without a balloon where it is optional. A negative
    // one still goes to CheckPositive and is refused.
    return (FPriceOptional && TypedPrice() == Money()) || CheckPositive(cceprice, AError);
}

bool TInvestObjectDlgForm::CheckPositive(TVtCalcEdit *AField, const QString &AError)
{
    // Tests the value as it would be stored, times 10000: 0.0001 becomes 1 and passes, while 0 and
    // negative values fail.
    if (VtTypedMoney(AField).Raw() > 0)
        return true;
    HintError(AField, AError);
    return false;
}

bool TInvestObjectDlgForm::CodeTaken(const QString &ACode) const
{
    const QString code = ACode.trimmed();
    for (int i = 0; i < FList->Count(); ++i) {
        const TTranObjectItem *other = FList->Items(i);
        if (other->ID() != FTempObject->ID() && other->StandardCode() == code)
            return true;
    }
    return false;
}

bool TInvestObjectDlgForm::CheckCodeFree(QLineEdit *ACode, bool AAdding)
{
    // The text is compared before trimming, so an added space counts as a change. That does no
    // harm, as CodeTaken trims and skips the object itself.
    const bool changed = AAdding || ACode->text() != FTempObject->StandardCode();
    if (changed && CodeTaken(ACode->text())) {
        HintError(ACode, QStringLiteral("代码已经存在！"));
        return false;
    }
    return true;
}

// Skipping the working copy's ID keeps an edited object from clashing with its own entry in the
// list.
bool TInvestObjectDlgForm::NameTaken(const QString &AName) const
{
    const QString name = AName.trimmed();
    for (int i = 0; i < FList->Count(); ++i) {
        const TTranObjectItem *other = FList->Items(i);
        if (other->ID() != FTempObject->ID() && other->Name() == name)
            return true;
    }
    return false;
}

TTranObjectItem *TInvestObjectDlgForm::AddItem()
{
    // Read before the checks, unlike in UpdateItem: a new object has no stored values that the
    // checks could compare with.
    ReadFields();
    if (!CheckFields(true))
        return nullptr;
    TTranObjectItem *item = NewListItem();
    item->Assign(*FTempObject);
    try {
        VtInTrans(VtRequireGlobal(), QStringLiteral("InvestObjectDlgFrm"), QStringLiteral("AddItem"), [&] { item->Add(); });
    } catch (...) {
        // The item is looked up by pointer and removed, so the list does not keep an object that
        // the rolled-back transaction never stored.
        for (int i = 0; i < FList->Count(); ++i)
            if (FList->Items(i) == item) {
                FList->Delete(i);
                break;
            }
        throw;
    }
    return item;
}

TTranObjectItem *TInvestObjectDlgForm::UpdateItem()
{
    // Both comparisons have to come before ReadFields, which overwrites the stored values in the
    // working copy. CheckFields also comes first, since it compares the typed name or code with
    // them.
    const bool described = DescriptionChanged();
    const bool priced = PriceChanged();
    if (!CheckFields(false))
        return nullptr;
    ReadFields();
    auto *item = dynamic_cast<TTranObjectItem *>(FList->FindItemID(FTempObject->ID()));
    if (!item)
        return nullptr;
    // Nothing to write still counts as success: the item is returned and OkClicked closes the
    // dialog.
    if (!described && !priced)
        return item;
    // The catalogue's writers change the list item as they go: it gets its
    // stored values back when the transaction fails.
    std::unique_ptr<TTranObjectItem> before = FFactory();
    before->Assign(*item);
    try {
        VtInTrans(VtRequireGlobal(), QStringLiteral("InvestObjectDlgFrm"), QStringLiteral("UpdateItem"),
                  [&] { WriteChange(item, described, priced); });
    } catch (...) {
        // Also needed when the commit itself fails, because a kind's WriteChange may already have
        // assigned the new values to the item.
        item->Assign(*before);
        throw;
    }
    return item;
}

void TInvestObjectDlgForm::OkClicked()
{
    // A null result keeps the dialog open for correction. An exception leaves before accept as
    // well, with FDlResult unchanged.
    FDlResult = FActionState == asAdd ? AddItem() : UpdateItem();
    if (FDlResult)
        accept();
}

void VtMoveObjectHistory(TObjeType AKind, const QString &AKindTable, const QString &AKeyColumn, int AObjeID,
                         const QString &AOldKey, const QString &ANewKey)
{
    if (AOldKey == ANewKey)
        return;
    TGlobalObject &global = VtRequireGlobal();
    // Table and column names cannot be bound as SQL parameters, so they are joined into the text;
    // the keys and the ID are bound.
    const int sharing = NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM ") + AKindTable
                                                         + QStringLiteral(" WHERE ") + AKeyColumn
                                                         + QStringLiteral("=:OldKey AND ObjeID<>:ObjeID"),
                                                     QVariantList{AOldKey, AObjeID}));
    if (sharing > 0)
        return;
    const int kind = int(AKind);
    // Say the old key has prices for Monday and Tuesday and the new key one for Tuesday. Monday's
    // row moves, Tuesday's is held back by NOT IN, and the DELETE below then removes it. The two
    // statements belong in one transaction, which the caller provides.
    global.ExecSql(QStringLiteral("UPDATE HistSecuPrice SET StandardCode=:NewKey WHERE StandardCode=:OldKey "
                                  "AND ObjeType=:ObjeType AND PriceDate NOT IN (SELECT PriceDate FROM HistSecuPrice "
                                  "WHERE StandardCode=:NewKey2 AND ObjeType=:ObjeType2)"),
                   QVariantList{ANewKey, AOldKey, kind, ANewKey, kind});
    // What stayed behind are days the new key already had: nothing names
    // the old key any more.
    global.ExecSql(QStringLiteral("DELETE FROM HistSecuPrice WHERE StandardCode=:OldKey AND ObjeType=:ObjeType"),
                   QVariantList{AOldKey, kind});
}

TDateTime VtTermEnd(const TDateTime &AStart, int ATerm, int AUnit)
{
    switch (AUnit) {
    case 0:
        return AStart.AddDays(ATerm);
    case 1:
        return AStart.AddMonths(ATerm);
    default:
        // Units other than 0 and 1 count as years: a term of 2 adds 24 months.
        return AStart.AddMonths(12 * ATerm);
    }
}
