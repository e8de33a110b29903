/*
 * Runs a calculator on single characters and shows its state as text. Key buttons are mapped to
 * characters and go through the same ProcessKey as typed keys, so both obey one set of rules. The
 * display text is itself the current number and is parsed back for each operation, while the state
 * tells whether it was typed since the last result. Callbacks lead outward: a text change repaints
 * the editor, a result key closes the pop-up.
 */
#include "VtRxCalc.h"

#include "VtRxUtil.h"
#include "VtUtils.h"

#include <QApplication>
#include <QClipboard>
#include <cmath>

// ---------------------------------------------------------------- engine

void TRxCalcEngine::Beep()
{
    if (!BeepOnError)
        return;
    if (OnBeep)
        OnBeep();
    else
        QApplication::beep();
}

void TRxCalcEngine::SetText(const QString &text)
{
    if (FText == text)
        return;
    FText = text;
    if (OnTextChange)
        OnTextChange();
}

// Digits beyond the precision are lost to the rest of the calculation, because ShownNumber parses
// this text back: with 15 digits, 1 / 3 goes on as 0.333333333333333.
void TRxCalcEngine::ShowNumber(double x)
{
    const QString text = VtFloatToStrG(x, std::max(2, FPrecision));
    if (text != FText) {
        SetText(text);
        if (OnDisplayChange)
            OnDisplayChange();
    }
}

// An error and an unreadable text both count as 0, so a caller that must tell them from a true
// zero has to check State() first.
double TRxCalcEngine::ShownNumber() const
{
    if (FState == TRxCalcState::csError)
        return 0;
    double value = 0;
    return VtStrToFloat(FText.trimmed(), value) ? value : 0;
}

// In csFirst the display holds a result or a loaded value, which the first key of a new entry
// replaces. In csValid nothing happens and later keys extend the text.
void TRxCalcEngine::StartEntry()
{
    if (FState == TRxCalcState::csFirst) {
        FState = TRxCalcState::csValid;
        SetText(QStringLiteral("0"));
    }
}

// The state is set before the text, so that an OnTextChange handler already sees csError. It lasts
// until ClearAll or Reset.
void TRxCalcEngine::EnterError()
{
    FState = TRxCalcState::csError;
    SetText(QStringLiteral("Error"));
    Beep();
    if (OnError)
        OnError();
}

void TRxCalcEngine::ClearAll()
{
    FState = TRxCalcState::csFirst;
    ShowNumber(0);
    // A pending '=' means that nothing is pending, so the old FOperand does no harm.
    FOperator = QLatin1Char('=');
}

void TRxCalcEngine::Reset(double value)
{
    ShowNumber(value);
    FState = TRxCalcState::csFirst;
    FOperator = QLatin1Char('=');
}

void TRxCalcEngine::PasteText(const QString &text)
{
    QString t = text;
    const QString symbol = VtRegional().CurrencyString;
    if (!symbol.isEmpty())
        t.remove(symbol);
    double value = 0;
    if (VtStrToFloat(t.trimmed(), value)) {
        ShowNumber(value);
        return;
    }
    // An amount as the program shows one ("1,234.50", "¥1,234.50",
    // "-1,234.5"); a text that is no number leaves the display as it was.
    if (const std::optional<Money> amount = VtMoneyFromText(text.trimmed()))
        ShowNumber(amount->ToDouble());
    else
        Beep();
}

void TRxCalcEngine::ProcessKey(QChar key)
{
    key = key.toUpper();
    if (FState == TRxCalcState::csError && key != QLatin1Char('C'))
        return;
    const QChar dec = VtRegional().DecimalSeparator;
    const int limit = std::max(2, FPrecision);
    // The decimal separator is entered for all three keys. A second one is ignored, and a fresh
    // entry starts as "0." because StartEntry has put the zero there.
    if (key == QLatin1Char('.') || key == QLatin1Char(',') || key == dec) {
        StartEntry();
        if (!FText.contains(dec))
            SetText(FText + dec);
        return;
    }
    if (key.unicode() >= '0' && key.unicode() <= '9') {
        StartEntry();
        // A lone "0" is dropped so that 0 then 7 gives "7"; another 0 leaves the text empty and
        // "0" is restored below. The limit counts characters, the decimal separator included, with
        // one extra for a minus sign.
        QString text = FText == QLatin1String("0") ? QString() : FText;
        const int allowed = limit + (text.contains(QLatin1Char('-')) ? 1 : 0);
        if (!text.contains(QLatin1Char('E')) && text.size() < allowed)
            text += key;
        else
            Beep();
        SetText(text.isEmpty() ? QStringLiteral("0") : text);
        return;
    }
    switch (key.unicode()) {
    case VtCalcKey::Backspace:
        // On a result Backspace clears the whole number, as StartEntry has already put "0" there.
        // The last digit of an entry also becomes "0", so that no empty text or bare "-" is left.
        StartEntry();
        if (FText.size() == 1 || (FText.size() == 2 && FText.startsWith(QLatin1Char('-'))))
            SetText(QStringLiteral("0"));
        else
            SetText(FText.left(FText.size() - 1));
        return;
    case VtCalcKey::Enter:
    case u'=':
    case u'%':
    case u'+':
    case u'-':
    case u'*':
    case u'/': {
        // Only a typed operand triggers the pending operation; + followed by * merely swaps the
        // operator. In 2 + 3 * 4 = the * key shows 5 and keeps it as the operand, and = then gives
        // 20.
        if (FState == TRxCalcState::csValid) {
            FState = TRxCalcState::csFirst;
            double r = ShownNumber();
            const char16_t op = FOperator.unicode();
            // Percent depends on the pending operator: 200 + 10 % adds 10 % of 200 and gives 220,
            // while 200 * 10 % multiplies by 0.1 and gives 20.
            if (key == QLatin1Char('%')) {
                if (op == u'*' || op == u'/')
                    r = r / 100;
                else if (op == u'+' || op == u'-')
                    r = FOperand * r / 100;
            }
            switch (op) {
            case u'+':
                ShowNumber(FOperand + r);
                break;
            case u'-':
                ShowNumber(FOperand - r);
                break;
            case u'*':
                ShowNumber(FOperand * r);
                break;
            case u'/':
                if (r == 0)
                    EnterError();
                else
                    ShowNumber(FOperand / r);
                break;
            default:
                break;
            }
        }
        FOperator = key;
        FOperand = ShownNumber();
        // A division by zero arrives here too, so an OnResult handler has to check the state
        // itself, as PopupResult does.
        if ((key == QChar(VtCalcKey::Enter) || key == QLatin1Char('=') || key == QLatin1Char('%')) && OnResult)
            OnResult();
        return;
    }
    case u'Q':
    case u'R': {
        if (FState == TRxCalcState::csError)
            return;
        FState = TRxCalcState::csFirst;
        const double x = ShownNumber();
        if (key == QLatin1Char('Q')) {
            if (x < 0)
                EnterError();
            else
                ShowNumber(std::sqrt(x));
        } else {
            if (x == 0)
                EnterError();
            else
                ShowNumber(1 / x);
        }
        return;
    }
    // The sign is flipped in the text, not in the number, which keeps a half-typed "5." as "-5.".
    case u'_':
        if (FText.startsWith(QLatin1Char('-')))
            SetText(FText.mid(1));
        else if (FText != QLatin1String("0"))
            SetText(QLatin1Char('-') + FText);
        return;
    case VtCalcKey::Escape:
    case u'C':
        ClearAll();
        return;
    case VtCalcKey::Copy:
        QApplication::clipboard()->setText(CopyText());
        return;
    case VtCalcKey::Paste:
        PasteText(QApplication::clipboard()->text());
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------- buttons

QChar VtCalcKindChar(TCalcBtnKind kind)
{
    const int k = int(kind);
    // The digit kinds must stay consecutive: cbNum7 lies seven places after cbNum0 and so gives
    // '7'.
    if (kind >= TCalcBtnKind::cbNum0 && kind <= TCalcBtnKind::cbNum9)
        return QChar(u'0' + (k - int(TCalcBtnKind::cbNum0)));
    switch (kind) {
    case TCalcBtnKind::cbSgn:
        return QLatin1Char('_');
    case TCalcBtnKind::cbDcm:
        return VtRegional().DecimalSeparator;
    case TCalcBtnKind::cbDiv:
        return QLatin1Char('/');
    case TCalcBtnKind::cbMul:
        return QLatin1Char('*');
    case TCalcBtnKind::cbSub:
        return QLatin1Char('-');
    case TCalcBtnKind::cbAdd:
        return QLatin1Char('+');
    case TCalcBtnKind::cbSqr:
        return QLatin1Char('Q');
    case TCalcBtnKind::cbPcnt:
        return QLatin1Char('%');
    case TCalcBtnKind::cbRev:
        return QLatin1Char('R');
    case TCalcBtnKind::cbEql:
        return QLatin1Char('=');
    case TCalcBtnKind::cbBck:
        return QChar(VtCalcKey::Backspace);
    case TCalcBtnKind::cbClr:
        return QLatin1Char('C');
    default:
        // The memory, OK and cancel kinds end here; ProcessKey ignores the null character.
        return QChar();
    }
}

namespace {

const char *KeyClass(TCalcBtnKind kind)
{
    switch (kind) {
    case TCalcBtnKind::cbSqr:
    case TCalcBtnKind::cbPcnt:
    case TCalcBtnKind::cbRev:
    case TCalcBtnKind::cbMP:
    case TCalcBtnKind::cbMS:
    case TCalcBtnKind::cbMR:
    case TCalcBtnKind::cbMC:
        return "function";
    case TCalcBtnKind::cbDiv:
    case TCalcBtnKind::cbMul:
    case TCalcBtnKind::cbSub:
    case TCalcBtnKind::cbAdd:
    case TCalcBtnKind::cbEql:
        return "operator";
    case TCalcBtnKind::cbBck:
    case TCalcBtnKind::cbClr:
        return "clear";
    default:
        return "digit";
    }
}

} // namespace

TVtCalcButton::TVtCalcButton(QWidget *owner, TCalcBtnKind kind) : QToolButton(owner), FKind(kind)
{
    // Subtracting 1 skips cbNone, so cbNum0 gets 0 and cbClr gets 21.
    FTag = (kind >= TCalcBtnKind::cbNum0 && kind <= TCalcBtnKind::cbClr) ? int(kind) - 1 : -1;
    setFocusPolicy(Qt::NoFocus);
    setProperty("vtCalcKey", QString::fromLatin1(KeyClass(kind)));
    setAutoRaise(false);
}

// ---------------------------------------------------------------- panel

TVtCalculatorPanel::TVtCalculatorPanel(QWidget *parent, TCalcPanelLayout layout) : QWidget(parent)
{
    Q_UNUSED(layout); // the program builds only the pop-up keypad
    setFixedSize(98, 124);
    setFocusPolicy(Qt::NoFocus);
    struct TKey
    {
        TCalcBtnKind kind;
        int x, y, w;
        const char16_t *caption;
    };
    const QString dec = VtRegional().DecimalSeparator;
    // Keys are 21 pixels wide on a 23-pixel grid; "=" covers two columns and their gap, 21 + 2 +
    // 21 = 44. A null caption stands for the regional decimal separator.
    const TKey keys[] = {
        {TCalcBtnKind::cbNum7, 6, 6, 21, u"7"},   {TCalcBtnKind::cbNum8, 29, 6, 21, u"8"},
        {TCalcBtnKind::cbNum9, 52, 6, 21, u"9"},  {TCalcBtnKind::cbDiv, 75, 6, 21, u"/"},
        {TCalcBtnKind::cbNum4, 6, 29, 21, u"4"},  {TCalcBtnKind::cbNum5, 29, 29, 21, u"5"},
        {TCalcBtnKind::cbNum6, 52, 29, 21, u"6"}, {TCalcBtnKind::cbMul, 75, 29, 21, u"*"},
        {TCalcBtnKind::cbNum1, 6, 52, 21, u"1"},  {TCalcBtnKind::cbNum2, 29, 52, 21, u"2"},
        {TCalcBtnKind::cbNum3, 52, 52, 21, u"3"}, {TCalcBtnKind::cbSub, 75, 52, 21, u"-"},
        {TCalcBtnKind::cbNum0, 6, 75, 21, u"0"},  {TCalcBtnKind::cbDcm, 29, 75, 21, nullptr},
        {TCalcBtnKind::cbSgn, 52, 75, 21, u"±"},  {TCalcBtnKind::cbAdd, 75, 75, 21, u"+"},
        {TCalcBtnKind::cbClr, 6, 98, 21, u"C"},   {TCalcBtnKind::cbBck, 29, 98, 21, u"<-"},
        {TCalcBtnKind::cbEql, 52, 98, 44, u"="},
    };
    for (const TKey &key : keys) {
        auto *button = new TVtCalcButton(this, key.kind);
        button->setText(key.caption ? QString::fromUtf16(key.caption) : dec);
        button->setGeometry(key.x, key.y, key.w, 21);
        const TCalcBtnKind kind = key.kind;
        connect(button, &QToolButton::clicked, this, [this, kind] { FEngine.ProcessKey(VtCalcKindChar(kind)); });
        FButtons << button;
    }
}

// Returns null for a kind without a key on this pad, such as cbSqr.
TVtCalcButton *TVtCalculatorPanel::Button(TCalcBtnKind kind) const
{
    for (TVtCalcButton *button : FButtons) {
        if (button->Kind() == kind)
            return button;
    }
    return nullptr;
}

void TVtCalculatorPanel::Copy()
{
    FEngine.ProcessKey(QChar(VtCalcKey::Copy));
}

void TVtCalculatorPanel::Paste()
{
    FEngine.ProcessKey(QChar(VtCalcKey::Paste));
}

TVtLocCalculator::TVtLocCalculator(QWidget *parent) : TVtCalculatorPanel(parent, TCalcPanelLayout::clPopup)
{
    setFocusPolicy(Qt::NoFocus);
}

// ---------------------------------------------------------------- pop-up

TVtPopupCalculator::TVtPopupCalculator(TVtComboEdit *editor)
    : TVtTBXPopupWindow(editor), FCalculator(new TVtLocCalculator(this))
{
    setObjectName(QStringLiteral("VtPopupCalculator"));
    setFixedSize(104, 127);
    FCalculator->move(3, 1);
    FCalculator->Engine().SetPrecision(15);
    FCalculator->Engine().OnTextChange = [this] { RepaintEditor(); };
    FCalculator->Engine().OnResult = [this] { PopupResult(); };
}

QVariant TVtPopupCalculator::ReadValue()
{
    TRxCalcEngine &engine = FCalculator->Engine();
    if (engine.State() == TRxCalcState::csError) {
        if (engine.BeepOnError) {
            if (engine.OnBeep)
                engine.OnBeep();
            else
                QApplication::beep();
        }
        return 0.0;
    }
    // Writing the number back tidies a half-typed text, so "5." becomes "5".
    engine.ShowNumber(engine.ShownNumber());
    return engine.ShownNumber();
}

// Null, empty and unreadable values start the calculator at 0. Reset also drops an error or a
// pending operator left from the last use.
void TVtPopupCalculator::WriteValue(const QVariant &AValue)
{
    double value = 0;
    if (!AValue.isNull() && !AValue.toString().isEmpty()) {
        if (AValue.typeId() == QMetaType::Double || AValue.typeId() == QMetaType::Int)
            value = AValue.toDouble();
        else if (!VtStrToFloat(AValue.toString(), value))
            value = 0;
    }
    FCalculator->Engine().Reset(value);
}

void TVtPopupCalculator::PopupResult()
{
    TRxCalcEngine &engine = FCalculator->Engine();
    // After an error the pop-up stays open, so that "Error" remains visible.
    if (engine.State() == TRxCalcState::csError)
        return;
    engine.ShowNumber(engine.ShownNumber());
    CloseUp(true);
}
