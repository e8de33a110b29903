// The number and amount edits: every number a user types (amounts, prices,
// quantities, rates, counts) goes into one of these.
//
// The line edit's text() is always the raw edit text ("1234.57", never
// "1,234.57"): the grouped or currency look of an unfocused edit is only
// painted (PaintedText). Value is read from the text on every read, rounded
// to DecimalPlaces, and never raises (an unreadable text reads MinValue).
// Values are doubles; callers convert to and from the money type.
//
// Every path that changes the text (typing, Ctrl+V, the middle-button paste,
// drag and drop) passes one acceptance rule (AcceptsText); a refusal beeps,
// a typed letter is refused with the field's error balloon. A thousands
// separator out of place is kept as typed and refused on leaving.
#pragma once

#include "VtRxCalc.h"
#include "VtRxUtil.h"
#include "VtTBXControlsEdit.h"

class TVtCustomNumEdit : public TVtComboEdit
{
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int DecimalPlaces READ DecimalPlaces WRITE SetDecimalPlaces)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(bool ZeroEmpty READ ZeroEmpty WRITE SetZeroEmpty)
    Q_PROPERTY(bool FormatOnEditing READ FormatOnEditing WRITE SetFormatOnEditing)
    Q_PROPERTY(bool CheckOnExit READ CheckOnExit WRITE SetCheckOnExit)
    Q_PROPERTY(bool BeepOnError READ BeepOnError WRITE SetBeepOnError)

public:
    explicit TVtCustomNumEdit(QWidget *parent = nullptr);

    double Value();
    void SetValue(double AValue);
    // Writes a number text; raises EVtError on a text that is not a number
    // and then leaves the value as it was.
    void SetValueText(const QString &AText);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double AValue);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double AValue);
    int DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(int AValue);
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &AValue);
    bool ZeroEmpty() const { return FZeroEmpty; }
    void SetZeroEmpty(bool AValue);
    bool FormatOnEditing() const { return FFormatOnEditing; }
    void SetFormatOnEditing(bool AValue);
    bool CheckOnExit() const { return FCheckOnExit; }
    void SetCheckOnExit(bool AValue) { FCheckOnExit = AValue; }
    bool BeepOnError() const { return FBeepOnError; }
    void SetBeepOnError(bool AValue);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment AValue);
    int AsInteger();
    void SetAsInteger(int AValue) { SetValue(AValue); }
    void Clear();

    // The value within MinValue..MaxValue: equal bounds mean no limit,
    // MaxValue < MinValue a one-sided bound (the non-zero one) or none.
    // With RaiseOnError a changed value raises "数值超范围".
    double ClampValue(double AValue, bool RaiseOnError) const;
    // Spaces trimmed, thousands separators dropped, "." and "," read as the
    // decimal separator when neither is one; "" gives "0" and "-" "-0".
    static QString NormalizeNumberText(const QString &AText);
    // Re-reads the value from the edit text (raises on an unreadable text).
    void ReadValueFromText();
    // Rebuilds the edit text from the value.
    virtual void RefreshEditText();
    // The look of an unfocused edit unless a format is set: every place of
    // the edit, as the lists show the figure: an amount (two places)
    // "1,234.50", a price, exchange or fee rate or quantity (four places)
    // "6.2000", a whole number none.
    virtual QString StandardDisplayFormat() const;
    // Whether typing Key over the selection keeps the text a number.
    virtual bool AcceptsChar(QChar AKey) const;
    // A text that reads as no number ("12,5" with "," as the thousands
    // separator, which is no grouping of three) or, with CheckOnExit, lies
    // outside the range is refused; never read as another number.
    QString CommitTypedText() override;
    // Whether a would-be edit text is acceptable.
    bool AcceptsText(const QString &AText) const;
    // Whether it may stand while being typed: acceptable, or so but for
    // thousands separators not yet (or not at all) in place, which leaving
    // the field refuses.
    bool AcceptsTyping(const QString &AText) const;
    // The text the edit shows without the focus.
    virtual QString PaintedText();
    virtual void ConfigureCalculator() {}
    // The edit is focused (its editing state).
    bool Editing() const { return FEditing; }
    // The beep of a refused key or paste (QApplication::beep unless set).
    std::function<void()> OnBeep;
    void Beep() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void TextWasChanged() override;
    void TakePopupValue(const QVariant &AValue) override;
    void PassValueToPopup(const QVariant &AValue) override;
    // The text shown while the pop-up is open.
    virtual QString PopupDisplayText() const;

private:
    void GroupWhileEditing();
    void SetEditText(const QString &AText);
    bool ReadValueSilently(double &AValue) const;

    double FValue = 0;
    double FMinValue = 0;
    double FMaxValue = 0;
    int FDecimalPlaces = 2;
    QString FDisplayFormat;
    bool FZeroEmpty = true;
    bool FFormatOnEditing = false;
    bool FCheckOnExit = false;
    bool FBeepOnError = true;
    Qt::Alignment FAlignment = Qt::AlignRight;
    bool FEditing = false;
    bool FFormatting = false;
};

// A percentage edit (an interest or growth rate): typed to four places and
// shown as VtFormatPercent writes it ("1.10", "3.575"), where a price, an
// exchange or fee rate or a quantity of units shows its four places whole
// ("6.2000", StandardDisplayFormat).
void VtMakePercentEdit(TVtCustomNumEdit *AEdit);

// The amount edit without a button, showing its amount as every screen
// does ("-1,234.50": two decimals, no currency sign).
class TVtCurrencyEdit : public TVtCustomNumEdit
{
    Q_OBJECT

public:
    explicit TVtCurrencyEdit(QWidget *parent = nullptr);
    QString StandardDisplayFormat() const override;
};

// The number edit with the pop-up calculator.
class TVtCustomCalcEdit : public TVtCustomNumEdit
{
    Q_OBJECT

public:
    explicit TVtCustomCalcEdit(QWidget *parent = nullptr);
    TVtPopupCalculator *Calculator() const { return FCalculator; }
    void ConfigureCalculator() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QString PopupDisplayText() const override;

private:
    TVtPopupCalculator *FCalculator;
};

class TVtCalcEdit : public TVtCustomCalcEdit
{
    Q_OBJECT

public:
    using TVtCustomCalcEdit::TVtCustomCalcEdit;
};
