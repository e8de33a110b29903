// What the six catalogue dialogs of investment objects share (securities,
// open funds, bonds, other investments, gold, bank products): the working
// copy of the object, the name and currency fields, the price fields of the
// kinds that carry one, the checks every kind makes, and the add and change
// protocols. A kind lays out its own fields and says what it writes.
#pragma once

#include "ModalFrm.h"
#include "VtDateValue.h"
#include "VtMoney.h"
#include "VtTranObject.h"
#include "VtUtils.h"

#include <functional>
#include <memory>

class QFormLayout;
class QLineEdit;
class TTranObject;
class TTranObjectItem;
class TVtCalcEdit;
class TVtCurrencyCombo;
class TVtDateEdit;

struct TInvestObjectTexts
{
    QString Caption;
    QString AddTitle;
    QString EditTitle;
    QString Topic;
};

class TInvestObjectDlgForm : public TModalForm
{
    Q_OBJECT
public:
    // The working copy the launcher fills (edit) before InitForm.
    TTranObjectItem *TempObject() const { return FTempObject.get(); }
    // Shows the defaults (add) or the working copy (edit).
    void InitForm();
    // Checks the fields and adds the object to its list and the book in one
    // transaction: the new list item, or null after a balloon. A failed
    // write takes the item out of the list again and raises.
    TTranObjectItem *AddItem();
    // Checks the fields and writes what changed in one transaction: the list
    // item, or null after a balloon. The list item takes the new values only
    // once every write succeeded.
    TTranObjectItem *UpdateItem();

    TActionState FActionState = asAdd;
    // Set before InitForm when the dialog is opened from a record dialog's
    // picker: the price may be left blank, and the object then takes the
    // price of its first buy. Editing an object with no price yet allows
    // the blank too.
    bool FPriceOptional = false;
    // The added or changed list item; null while nothing was saved.
    TTranObjectItem *FDlResult = nullptr;

    QLineEdit *edtname = nullptr;
    TVtCurrencyCombo *ccbcurrtype = nullptr;
    // Only the kinds with a price have these two.
    TVtCalcEdit *cceprice = nullptr;
    TVtDateEdit *cdepricedate = nullptr;

protected:
    // AFactory makes a free item of the kind (the working copy, a backup).
    using TItemFactory = std::unique_ptr<TTranObjectItem> (*)();
    TInvestObjectDlgForm(QWidget *parent, TTranObject *AList, TItemFactory AFactory, const TInvestObjectTexts &ATexts);

    // Laying out: rows in the order they are added.
    void AddNameRow(const QString &ALabel);
    void AddCurrencyRow(const QString &ALabel);
    void AddPriceRows(const QString &APriceLabel, const QString &ADateLabel);
    void AddRow(const QString &ALabel, QWidget *AField);
    QFormLayout *Form() const { return FForm; }

    // The kind's fields from the working copy (edit) or their defaults (add).
    virtual void ShowObject(bool AAdding) = 0;
    // Copies the fields into the working copy.
    virtual void ReadFields() = 0;
    // The checks of the kind, in order; false after the first balloon.
    virtual bool CheckFields(bool AAdding) = 0;
    // Whether the fields differ from the stored values, compared before
    // anything is copied: the descriptive part and the price.
    virtual bool DescriptionChanged() const = 0;
    bool PriceChanged() const;
    // The writes of a change inside the transaction; AItem is the list item,
    // which takes the working copy only after the commit unless the kind
    // assigns it here.
    virtual void WriteChange(TTranObjectItem *AItem, bool ADescribed, bool APriced) = 0;
    // A new item of the kind appended to the list.
    virtual TTranObjectItem *NewListItem() = 0;

    // --- shared checks
    bool CheckFilled(QWidget *AField, const QString &AText, const QString &AError);
    bool CheckCurrency(const QString &AError);
    bool CheckPositive(TVtCalcEdit *AField, const QString &AError);
    // The price field: above 0, or blank where the price is optional.
    bool CheckPrice(const QString &AError);
    // Whether another object of the list (not the working copy's ID) has
    // that code or name, compared exactly after trimming.
    bool CodeTaken(const QString &ACode) const;
    // The kinds with codes: a new code, or a changed one, that another
    // object of the kind has is refused under the code field; an edit
    // keeping its code as typed passes.
    bool CheckCodeFree(QLineEdit *ACode, bool AAdding);
    bool NameTaken(const QString &AName) const;

    // --- shared fields
    QString TypedName() const;
    int CurrencyID() const;
    QString CurrencyName() const;
    void ShowCurrency(int ACurrID);
    // The currency of that name (the kinds that store the name).
    void ShowCurrencyNamed(const QString &AName);
    Money TypedPrice() const;
    // The typed price and its date into the working copy: none at all when
    // the price is optional and left blank.
    void ReadPrice();
    // Whether ledger lines name the object (its currency is then fixed).
    bool HasLedgerLines() const;
    void SetCurrencyEnabled(bool AEnabled);

    TTranObject *FList;
    std::unique_ptr<TTranObjectItem> FTempObject;
    TInvestObjectTexts FTexts;
    TItemFactory FFactory;

protected:
    void OkClicked() override;

private:
    QFormLayout *FForm = nullptr;
};

// The money helpers of the fields: a calc edit's value as stored (× 10000
// rounded) and back.
Money VtTypedMoney(TVtCalcEdit *AField);
void VtShowMoney(TVtCalcEdit *AField, Money AValue);
// A calc edit of four decimals for rates and par values, shown as their
// lists show them: two decimals at least, up to four ("100.00", "3.375"),
// the percentage's form (VtMakePercentEdit). A price field takes four
// places shown whole ("1.0000"), as the object lists show prices.
TVtCalcEdit *VtNewRateEdit(QWidget *AParent, const QString &AName);
// After an object's key (a security's or fund's code, a metal's name)
// changed in its kind table: its price history follows it to the new key,
// unless another object of the kind still uses the old key. A day the new
// key already has keeps the new key's row. kindTable and keyColumn are the
// callers' constants.
void VtMoveObjectHistory(TObjeType AKind, const QString &AKindTable, const QString &AKeyColumn, int AObjeID,
                         const QString &AOldKey, const QString &ANewKey);
// The end of a term from its start: ATerm days (AUnit 0), months (1) or
// years (2).
TDateTime VtTermEnd(const TDateTime &AStart, int ATerm, int AUnit);
