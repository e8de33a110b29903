// The pop-up calculator of the amount edits: a four-function calculator
// that works strictly from left to right (2 + 3 x 4 = gives 20), with
// percent, square root, reciprocal and sign keys.
//
// TRxCalcEngine holds the display and the calculating state and is driven by
// characters alone, so it is tested without widgets. The keypad's buttons
// never take the focus: the amount edit keeps it and hands its keys over.
// The theme styles the keys through the dynamic property "vtCalcKey"
// ("digit", "operator", "function", "clear"); the keys are drawn bold by the
// theme.
#pragma once

#include "VtTBXControlsEdit.h"

#include <QToolButton>
#include <QWidget>
#include <functional>

enum class TRxCalcState { csFirst, csValid, csError };

enum class TCalcBtnKind {
    cbNone, cbNum0, cbNum1, cbNum2, cbNum3, cbNum4, cbNum5, cbNum6, cbNum7, cbNum8, cbNum9,
    cbSgn, cbDcm, cbDiv, cbMul, cbSub, cbAdd, cbSqr, cbPcnt, cbRev, cbEql, cbBck, cbClr,
    cbMP, cbMS, cbMR, cbMC, cbOk, cbCancel
};

enum class TCalcPanelLayout { clDialog, clPopup };

// Control characters the engine understands besides the printable keys.
namespace VtCalcKey {
constexpr char16_t Enter = u'\r';
constexpr char16_t Backspace = u'\b';
constexpr char16_t Escape = u'\x1b';
constexpr char16_t Copy = u'\x03';  // Ctrl+C
constexpr char16_t Paste = u'\x16'; // Ctrl+V
} // namespace VtCalcKey

class TRxCalcEngine
{
public:
    QString Text() const { return FText; }
    TRxCalcState State() const { return FState; }
    QChar PendingOperator() const { return FOperator; }
    double Operand() const { return FOperand; }
    int Precision() const { return FPrecision; }
    void SetPrecision(int AValue) { FPrecision = AValue; }
    bool BeepOnError = true;

    // Fired when the display text changes, after a number was shown, on a
    // result key (Enter, "=", "%") and on an error.
    std::function<void()> OnTextChange;
    std::function<void()> OnDisplayChange;
    std::function<void()> OnResult;
    std::function<void()> OnError;
    // The beep; QApplication::beep unless replaced.
    std::function<void()> OnBeep;

    // The single place where typed keys and key buttons act.
    void ProcessKey(QChar key);
    void ShowNumber(double x);
    double ShownNumber() const;
    void ClearAll();
    // Starts a new calculation on a value (the pop-up opening).
    void Reset(double value);
    // The display text for the clipboard, and a pasted text (the currency
    // symbol removed; "0" when it is not a number).
    QString CopyText() const { return FText; }
    void PasteText(const QString &text);

private:
    void SetText(const QString &text);
    void StartEntry();
    void EnterError();
    void Beep();

    QString FText = QStringLiteral("0");
    TRxCalcState FState = TRxCalcState::csFirst;
    QChar FOperator = QLatin1Char('=');
    double FOperand = 0;
    double FMemory = 0;
    int FPrecision = 15;
};

// The character a key button sends.
QChar VtCalcKindChar(TCalcBtnKind kind);

class TVtCalcButton : public QToolButton
{
    Q_OBJECT

public:
    TVtCalcButton(QWidget *owner, TCalcBtnKind kind);
    TCalcBtnKind Kind() const { return FKind; }
    // The digit for digit keys, the kind's position for the other keys up to
    // "C", -1 for the rest.
    int Tag() const { return FTag; }

private:
    TCalcBtnKind FKind;
    int FTag;
};

// The keypad and the calculating state.
class TVtCalculatorPanel : public QWidget
{
    Q_OBJECT

public:
    TVtCalculatorPanel(QWidget *parent, TCalcPanelLayout layout);

    TRxCalcEngine &Engine() { return FEngine; }
    TVtCalcButton *Button(TCalcBtnKind kind) const;
    void CalcKeyPress(QChar key) { FEngine.ProcessKey(key); }
    // The display text to and from the clipboard.
    void Copy();
    void Paste();

private:
    TRxCalcEngine FEngine;
    QList<TVtCalcButton *> FButtons;
};

// The panel as the pop-up uses it: it never takes the focus.
class TVtLocCalculator : public TVtCalculatorPanel
{
    Q_OBJECT

public:
    explicit TVtLocCalculator(QWidget *parent);
};

class TVtPopupCalculator : public TVtTBXPopupWindow
{
    Q_OBJECT

public:
    explicit TVtPopupCalculator(TVtComboEdit *editor);

    TVtLocCalculator *Calculator() const { return FCalculator; }
    QVariant ReadValue() override;
    void WriteValue(const QVariant &AValue) override;
    QString GetPopupText() const override { return FCalculator->Engine().Text(); }

private:
    void PopupResult();
    TVtLocCalculator *FCalculator;
};
