/*
 * Edits a number as plain text and keeps it beside that text as a double, FValue. Typed text
 * passes the validator, is read through NormalizeNumberText and clamped into FValue, and
 * RefreshEditText writes the value back as text. On entering, the value follows the text; on
 * leaving, CommitTypedText judges the text before it is stored and FEditing ends. Outside editing,
 * paintEvent draws the figure in the display format without touching the text. The calculator edit
 * adds a popup that takes over most keys while open and hands its result back as text.
 */
#include "VtCalcEdit.h"

#include "ModalFrm.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtMoney.h"
#include "VtOutsideText.h"
#include "VtRxUtil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>
#include <cmath>

namespace {

// Every change of the text passes here, whatever its path (typing, paste,
// middle-button paste, drop).
class TNumEditValidator : public QValidator
{
public:
    explicit TNumEditValidator(TVtCustomNumEdit *edit) : QValidator(edit), FEdit(edit) {}
    State validate(QString &input, int &) const override
    {
        // QLineEdit undoes a typed change answered with Invalid but keeps an Intermediate one.
        // Quiet silences the beep while the program itself sets the text.
        if (FEdit->AcceptsText(input))
            return Acceptable;
        // A thousands separator out of place ("12,5") stays as typed, to be
        // refused on leaving rather than silently read as 125.
        if (FEdit->AcceptsTyping(input))
            return Intermediate;
        if (!Quiet)
            FEdit->Beep();
        return Invalid;
    }
    bool Quiet = false;

private:
    TVtCustomNumEdit *FEdit;
};

// A lone decimal separator, also after a minus sign: an intermediate text
// worth 0 (so ".5" can be typed).
bool IsLoneSeparator(const QString &normalized)
{
    const QString dec = VtRegional().DecimalSeparator;
    return normalized == dec || normalized == QLatin1Char('-') + dec;
}

// Thousands separators only between groups of three digits of the whole
// part ("1,234", "12,345,678.9"); true also for a text without any.
bool SeparatorsWellPlaced(const QString &text, QChar thousand)
{
    if (!text.contains(thousand))
        return true;
    int start = 0;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        start = 1;
    int end = start;
    while (end < text.size() && (text.at(end).isDigit() || text.at(end) == thousand))
        ++end;
    if (text.indexOf(thousand, end) >= 0)
        return false;
    // "12,345,678.9" gives the groups 12, 345 and 678 and passes. "1234,567" fails on its first
    // group, "12,5" on its last, and ",123" on its empty first group.
    const QStringList groups = text.mid(start, end - start).split(thousand);
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3)
            return false;
    }
    return true;
}

// A plain number too long for a double to read ("9" four hundred times):
// a figure past the entry limit, not a text that is no number.
bool BeyondEntryLimit(const QString &AText)
{
    const QString s = TVtCustomNumEdit::NormalizeNumberText(AText);
    qsizetype i = s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+')) ? 1 : 0;
    qsizetype whole = 0;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) {
        ++whole;
        ++i;
    }
    if (i < s.size() && s.at(i) == VtRegional().DecimalSeparator)
        ++i;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128)
        ++i;
    // The text must be digits with at most one decimal separator right to its end; an exponent or
    // stray character makes it an invalid number instead.
    return i == s.size() && whole > 11;
}

// Rounds by way of text, so the result is the double nearest to the decimal figure that
// VtFormatFloat writes, the same figure the user sees.
double RoundTo(double value, int places)
{
    double rounded = value;
    const QString text = VtFormatFloat(QStringLiteral("0.") + RepeatChar(QLatin1Char('#'), places), value);
    VtStrToFloat(text, rounded);
    return rounded;
}

} // namespace

TVtCustomNumEdit::TVtCustomNumEdit(QWidget *parent) : TVtComboEdit(parent)
{
    // SetEditText casts the validator back to this class, so it must be in place before the first
    // RefreshEditText and must not be replaced by another kind. The edit owns it as its parent.
    setValidator(new TNumEditValidator(this));
    SetInputMethodsAllowed(false);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLineEdit::setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FDisplayFormat = StandardDisplayFormat();
    SetGlyphKind(TGlyphKind::gkDefault);
    RefreshEditText();
}

void TVtCustomNumEdit::Beep() const
{
    if (!FBeepOnError)
        return;
    if (OnBeep)
        OnBeep();
    else
        QApplication::beep();
}

// Thousands separators go first, then a point or comma that has no other role becomes the decimal
// separator. With decimal comma and thousands point, "1.234,5" becomes "1234,5"; with decimal
// point and a space for thousands, "1,5" becomes "1.5". An empty text counts as 0 and a lone minus
// as -0, so both can stand while typing.
QString TVtCustomNumEdit::NormalizeNumberText(const QString &AText)
{
    const TVtRegionalSettings &rs = VtRegional();
    QString s = TrimSpaces(AText);
    // A separator out of place is no separator: "12,5" is not 125.
    if (rs.DecimalSeparator != rs.ThousandSeparator && SeparatorsWellPlaced(s, rs.ThousandSeparator))
        s.remove(rs.ThousandSeparator);
    if (rs.DecimalSeparator != QLatin1Char('.') && rs.ThousandSeparator != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), rs.DecimalSeparator);
    if (rs.DecimalSeparator != QLatin1Char(',') && rs.ThousandSeparator != QLatin1Char(','))
        s.replace(QLatin1Char(','), rs.DecimalSeparator);
    if (s.isEmpty())
        return QStringLiteral("0");
    if (s == QLatin1String("-"))
        return QStringLiteral("-0");
    return s;
}

// Equal limits mean no limit. Limits in the wrong order leave one side open when the other is 0:
// minimum 5 with maximum 0 raises 3 to 5 and has no upper end, while minimum 0 with maximum -5
// only caps at -5. Two non-zero limits in the wrong order are ignored.
double TVtCustomNumEdit::ClampValue(double AValue, bool RaiseOnError) const
{
    double result = AValue;
    if (FMinValue < FMaxValue) {
        result = std::clamp(AValue, FMinValue, FMaxValue);
    } else if (FMaxValue < FMinValue) {
        if (FMaxValue == 0)
            result = std::max(AValue, FMinValue);
        else if (FMinValue == 0)
            result = std::min(AValue, FMaxValue);
    }
    if (RaiseOnError && result != AValue)
        throw EVtError(QStringLiteral("数值超范围"));
    return result;
}

bool TVtCustomNumEdit::ReadValueSilently(double &AValue) const
{
    const QString normalized = NormalizeNumberText(text());
    if (IsLoneSeparator(normalized)) {
        AValue = 0;
        return true;
    }
    return VtStrToFloat(normalized, AValue);
}

// Throws before FValue is touched, so an unreadable text leaves the last stored value in place. A
// figure out of range is clamped without an error.
void TVtCustomNumEdit::ReadValueFromText()
{
    double value = 0;
    if (!ReadValueSilently(value))
        throw EVtError(QStringLiteral("“%1”不是有效的数值").arg(text()));
    FValue = ClampValue(value, false);
}

// Reading has a side effect: the text is stored in FValue, or the minimum when it cannot be read.
// Only the returned number is rounded; FValue keeps its full precision.
double TVtCustomNumEdit::Value()
{
    try {
        ReadValueFromText();
    } catch (const EVtError &) {
        FValue = FMinValue;
    }
    return RoundTo(FValue, FDecimalPlaces);
}

void TVtCustomNumEdit::SetValue(double AValue)
{
    FValue = ClampValue(AValue, false);
    RefreshEditText();
    update();
}

void TVtCustomNumEdit::SetValueText(const QString &AText)
{
    double value = 0;
    const QString normalized = NormalizeNumberText(AText);
    if (!IsLoneSeparator(normalized) && !VtStrToFloat(normalized, value))
        throw EVtError(QStringLiteral("“%1”不是有效的数值").arg(AText));
    SetValue(value);
}

void TVtCustomNumEdit::SetMinValue(double AValue)
{
    if (AValue == FMinValue)
        return;
    FMinValue = AValue;
    // The stored value is clamped again under the new limit and the text is rebuilt from it,
    // replacing typed figures not yet read into FValue.
    SetValue(FValue);
}

void TVtCustomNumEdit::SetMaxValue(double AValue)
{
    if (AValue == FMaxValue)
        return;
    FMaxValue = AValue;
    SetValue(FValue);
}

QString TVtCustomNumEdit::StandardDisplayFormat() const
{
    // Every place shown, as the lists show the same figure: an amount
    // "1,234.50", a price, rate or quantity "6.2000".
    if (FDecimalPlaces <= 0)
        return QStringLiteral(",0");
    return QStringLiteral(",0.") + QString(FDecimalPlaces, QLatin1Char('0'));
}

void TVtCustomNumEdit::SetDecimalPlaces(int AValue)
{
    AValue = std::clamp(AValue, 0, 255);
    if (AValue == FDecimalPlaces)
        return;
    // A format of its own stays; the standard one follows the places.
    const bool standard = FDisplayFormat == StandardDisplayFormat();
    FDecimalPlaces = AValue;
    if (standard)
        FDisplayFormat = StandardDisplayFormat();
    RefreshEditText();
    update();
}

void TVtCustomNumEdit::SetDisplayFormat(const QString &AValue)
{
    if (AValue == FDisplayFormat)
        return;
    FDisplayFormat = AValue;
    RefreshEditText();
    update();
}

void TVtCustomNumEdit::SetZeroEmpty(bool AValue)
{
    if (AValue == FZeroEmpty)
        return;
    FZeroEmpty = AValue;
    RefreshEditText();
    update();
}

void TVtCustomNumEdit::SetBeepOnError(bool AValue)
{
    FBeepOnError = AValue;
    ConfigureCalculator();
}

void TVtCustomNumEdit::SetAlignment(Qt::Alignment AValue)
{
    FAlignment = AValue;
    // Without FormatOnEditing the text stays left-aligned while edited, and FAlignment serves only
    // paintEvent.
    if (FFormatOnEditing)
        QLineEdit::setAlignment(AValue | Qt::AlignVCenter);
    update();
}

void TVtCustomNumEdit::SetFormatOnEditing(bool AValue)
{
    if (AValue == FFormatOnEditing)
        return;
    FFormatOnEditing = AValue;
    QLineEdit::setAlignment((AValue ? FAlignment : Qt::AlignLeft) | Qt::AlignVCenter);
    if (hasFocus()) {
        if (AValue) {
            GroupWhileEditing();
        } else {
            try {
                // Switched off in mid-edit, the typed text is read first, so the rebuilt text
                // loses its thousands separators but not the figure.
                ReadValueFromText();
            } catch (const EVtError &) {
                FValue = FMinValue;
            }
            RefreshEditText();
        }
    }
}

int TVtCustomNumEdit::AsInteger()
{
    // Cuts towards zero after Value has rounded: with no decimal places 2.7 gives 3, with one
    // place it gives 2, and -2.7 gives -2.
    return int(std::trunc(Value()));
}

void TVtCustomNumEdit::Clear()
{
    // An empty text counts as 0, which is still clamped: with limits 5 to 10 the edit holds 5
    // afterwards.
    SetValueText(QString());
}

// Sets the text as the program's own change: FFormatting keeps TextWasChanged from grouping or
// reporting it, and Quiet stops the beep. The earlier FFormatting is put back rather than cleared,
// because GroupWhileEditing calls this with the flag already set.
void TVtCustomNumEdit::SetEditText(const QString &AText)
{
    auto *validator = static_cast<TNumEditValidator *>(const_cast<QValidator *>(this->validator()));
    const bool formatting = FFormatting;
    FFormatting = true;
    validator->Quiet = true;
    setText(AText);
    validator->Quiet = false;
    FFormatting = formatting;
}

// The edited text drops trailing zeros and grouping: with 4 places 6.2 is edited as "6.2", though
// it is painted as "6.2000". Zero leaves the edit empty when ZeroEmpty is set.
void TVtCustomNumEdit::RefreshEditText()
{
    QString format = QStringLiteral("0");
    if (FDecimalPlaces > 0)
        format += QLatin1Char('.') + RepeatChar(QLatin1Char('#'), FDecimalPlaces);
    SetEditText((FValue != 0 || !FZeroEmpty) ? VtFormatFloat(format, FValue) : QString());
}

QString TVtCustomNumEdit::PaintedText()
{
    double read = 0;
    // A text refused is shown as typed, to be mended.
    if (!ReadValueSilently(read) || std::abs(RoundTo(read, FDecimalPlaces)) >= double(Money::EntryLimitUnits))
        return text();
    const double value = Value();
    if (FDisplayFormat.isEmpty())
        return VtFloatToStrG(value, 15);
    // With a display format zero is painted blank, whatever ZeroEmpty says; the edited text may
    // still be "0".
    if (value == 0)
        return QString();
    return VtFormatFloat(FDisplayFormat, value);
}

// Returns the refusal to show, or an empty string when the text can be stored. While the popup is
// open nothing is judged.
QString TVtCustomNumEdit::CommitTypedText()
{
    if (PopupVisible())
        return QString();
    double value = 0;
    if (!ReadValueSilently(value))
        return BeyondEntryLimit(text()) ? VtEntryLimitText()
                                        : QStringLiteral("“%1”不是有效的数值").arg(text().trimmed());
    // Every figure an edit takes goes into the book as an amount: one at or
    // past the limit is refused as typed, never rounded through a double
    // into another figure.
    if (std::abs(RoundTo(value, FDecimalPlaces)) >= double(Money::EntryLimitUnits))
        return VtEntryLimitText();
    // Without FCheckOnExit a figure out of range is not refused here; ReadValueFromText clamps it
    // later.
    if (FCheckOnExit && ClampValue(value, false) != value)
        return QStringLiteral("数值超范围");
    return QString();
}

// Builds the text as it would stand after the key, with any selection replaced, so the same key
// can be right in one place and wrong in another.
bool TVtCustomNumEdit::AcceptsChar(QChar AKey) const
{
    QString would = text();
    if (hasSelectedText())
        would.replace(selectionStart(), selectedText().size(), AKey);
    else
        would.insert(cursorPosition(), AKey);
    return AcceptsTyping(would);
}

bool TVtCustomNumEdit::AcceptsTyping(const QString &AText) const
{
    if (AcceptsText(AText))
        return true;
    const TVtRegionalSettings &rs = VtRegional();
    // With comma for thousands "12,5" fails AcceptsText, as the comma stays in it, but passes here
    // as "125". That lets a number be grouped by hand before its last group is complete.
    return rs.ThousandSeparator != rs.DecimalSeparator && AText.contains(rs.ThousandSeparator)
           && AcceptsText(QString(AText).remove(rs.ThousandSeparator));
}

bool TVtCustomNumEdit::AcceptsText(const QString &AText) const
{
    const QChar dec = VtRegional().DecimalSeparator;
    const QString s = NormalizeNumberText(AText);
    const int sep = int(s.indexOf(dec));
    if (sep >= 0) {
        int exponent = -1;
        for (int i = sep + 1; i < s.size(); ++i) {
            if (s.at(i) == QLatin1Char('E') || s.at(i) == QLatin1Char('e')) {
                exponent = i;
                break;
            }
        }
        const int decimals = exponent >= 0 ? exponent - sep : int(s.size()) - sep - 1;
        // With no decimal places the separator itself is refused.
        if (FDecimalPlaces == 0 || decimals > FDecimalPlaces)
            return false;
    }
    for (QChar c : s) {
        if (!(c == dec || c == QLatin1Char('-') || c == QLatin1Char('+') || (c.unicode() < 128 && c.isDigit())
              || c == QLatin1Char('e') || c == QLatin1Char('E')))
            return false;
    }
    double value = 0;
    // Only the first 127 characters are read, so a very long run of digits can still be typed;
    // CommitTypedText then refuses it with the entry limit's message.
    if (!IsLoneSeparator(s) && !VtStrToFloat(s.left(127), value))
        return false;
    // A range that starts at zero or above refuses the minus sign itself, even in "-" or "-0".
    // With both limits 0 there is no range, and negative figures are taken.
    if (FMinValue >= 0 && FMaxValue > 0 && (value < 0 || s.startsWith(QLatin1Char('-'))))
        return false;
    return true;
}

void TVtCustomNumEdit::GroupWhileEditing()
{
    const bool formatting = FFormatting;
    FFormatting = true;
    const QString old = text();
    QString t = old;
    // An empty text and a lone minus are left alone, since normalizing would turn them into "0"
    // and "-0" under the user's hands.
    if (!t.isEmpty() && t != QLatin1String("-")) {
        const TVtRegionalSettings &rs = VtRegional();
        // The separators shown while editing are the edit's own.
        if (rs.DecimalSeparator != rs.ThousandSeparator)
            t.remove(rs.ThousandSeparator);
        t = NormalizeNumberText(t);
        QString sign;
        // The sign is set aside so it does not count as a digit; "-123" would otherwise become
        // "-,123".
        if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
            sign = t.left(1);
            t.remove(0, 1);
        }
        int end = 0;
        while (end < t.size() && t.at(end) != rs.DecimalSeparator && t.at(end).toUpper() != QLatin1Char('E'))
            ++end;
        QString digits = t.left(end);
        if (FDisplayFormat.contains(QLatin1Char(','))) {
            QString grouped;
            // A separator goes in wherever a multiple of three digits remains: "1234567" gets one
            // at i = 1 (6 left) and i = 4 (3 left), giving "1,234,567".
            for (int i = 0; i < digits.size(); ++i) {
                if (i > 0 && (digits.size() - i) % 3 == 0)
                    grouped += rs.ThousandSeparator;
                grouped += digits.at(i);
            }
            digits = grouped;
        }
        t = sign + digits + t.mid(end);
    }
    if (t != old) {
        const int caret = cursorPosition();
        SetEditText(t);
        if (hasFocus())
            setCursorPosition(std::clamp(caret + int(t.size() - old.size()), 0, int(t.size())));
    }
    FFormatting = formatting;
}

void TVtCustomNumEdit::TextWasChanged()
{
    // Changes made by SetEditText stop here, which also keeps GroupWhileEditing from calling
    // itself. A typed change is grouped first and then reported once to the base class.
    if (FFormatting)
        return;
    if (FFormatOnEditing && hasFocus())
        GroupWhileEditing();
    TVtComboEdit::TextWasChanged();
}

void TVtCustomNumEdit::keyPressEvent(QKeyEvent *event)
{
    const TVtRegionalSettings &rs = VtRegional();
    const QString typed = event->text();
    // A point or comma with no role in the regional settings types the decimal separator. One that
    // is the thousands separator stays itself.
    if (typed.size() == 1 && (typed == QLatin1String(".") || typed == QLatin1String(","))
        && typed.at(0) != rs.ThousandSeparator && typed.at(0) != rs.DecimalSeparator) {
        QKeyEvent mapped(event->type(), event->key(), event->modifiers(), QString(rs.DecimalSeparator));
        TVtComboEdit::keyPressEvent(&mapped);
        // The base class answered a copy of the event, so its accepted state has to be carried
        // back to the original.
        event->setAccepted(mapped.isAccepted());
        return;
    }
    if (typed.size() == 1 && typed.at(0).isLetter() && !PopupVisible() && CanEditText()
        && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        && !AcceptsChar(typed.at(0))) {
        // A letter is no slip of the finger to beep at: say what the field takes.
        VtRefuseTypedText(this, QStringLiteral("此处只能输入数字"));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && !PopupVisible()) {
        // Back to the last stored value; the dialog still sees the key.
        RefreshEditText();
        selectAll();
        event->ignore();
        return;
    }
    TVtComboEdit::keyPressEvent(event);
}

void TVtCustomNumEdit::focusInEvent(QFocusEvent *event)
{
    // FEditing stays set while a popup or another window has the focus, and after a refused text.
    // Coming back then skips this block, which would rebuild the text and lose what was typed.
    if (event->reason() != Qt::PopupFocusReason && !FEditing) {
        FEditing = true;
        // A text given without its value (a grid cell's editor gets the
        // cell's figure) is what the edit holds: the value follows it
        // before the text is rebuilt from the value.
        double value = 0;
        if (ReadValueSilently(value))
            FValue = ClampValue(value, false);
        RefreshEditText();
        if (FFormatOnEditing)
            GroupWhileEditing();
        update();
    }
    TVtComboEdit::focusInEvent(event);
}

void TVtCustomNumEdit::focusOutEvent(QFocusEvent *event)
{
    TVtComboEdit::focusOutEvent(event);
    // Another window becoming active is no leaving of the edit.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason || PopupVisible()
        || !FEditing)
        return;
    const QString refusal = CommitTypedText();
    // Without FCheckOnExit a refusal stops here with the balloon. With it, only the entry limit
    // does; an unreadable or out-of-range text goes on to throw below and gets the message box.
    if (!refusal.isEmpty() && (!FCheckOnExit || refusal == VtEntryLimitText())) {
        // Kept as typed, to be mended: refused with the field's balloon.
        RefuseTypedTextLater();
        return;
    }
    try {
        if (FCheckOnExit) {
            double value = 0;
            if (!ReadValueSilently(value))
                throw EVtError(QStringLiteral("“%1”不是有效的数值").arg(text()));
            ClampValue(value, true);
        }
        ReadValueFromText();
    } catch (const EVtError &error) {
        // The value stays to be mended here: all of it selected, the focus
        // back, and the error shown.
        const QString message = error.Message();
        // Waits for the event loop, so the focus change under way ends before the box opens and
        // the focus is taken back. The message is captured by value as the exception is gone by
        // then, and the timer is dropped if the edit is destroyed first.
        QTimer::singleShot(0, this, [this, message] {
            ShowMessageDlg(message, mtError, mbOK);
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        return;
    }
    FEditing = false;
    RefreshEditText();
    setCursorPosition(0);
    update();
}

void TVtCustomNumEdit::paintEvent(QPaintEvent *event)
{
    // While editing, the line edit paints its own text, caret and selection. In other states the
    // frame is drawn here with the formatted figure, or with the popup's text while it is open, so
    // text() need not match what is seen.
    if (FEditing && hasFocus() && !PopupVisible()) {
        TVtComboEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    r = r.marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
    const bool popup = PopupVisible();
    const QString shown = popup ? PopupDisplayText() : PaintedText();
    const Qt::Alignment align = popup ? Qt::AlignLeft : FAlignment;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(r, int(align | Qt::AlignVCenter), fontMetrics().elidedText(shown, Qt::ElideRight, r.width()));
}

QString TVtCustomNumEdit::PopupDisplayText() const
{
    return Popup() ? Popup()->GetPopupText() : QString();
}

// The result arrives as text with up to 15 significant digits; FValue follows only when the text
// is next read. FFormatting is not set here, so the change is reported like a typed one.
void TVtCustomNumEdit::TakePopupValue(const QVariant &AValue)
{
    const QString value = VtFloatToStrG(AValue.toDouble(), 15);
    if (text() != value) {
        auto *validator = static_cast<TNumEditValidator *>(const_cast<QValidator *>(this->validator()));
        validator->Quiet = true;
        setText(value);
        validator->Quiet = false;
        // setText clears the modified flag, so it is set again afterwards to mark the result as
        // the user's change.
        setModified(true);
    }
}

// The value passed in is ignored: the popup starts from the figure now in the text, or from 0 when
// it cannot be read.
void TVtCustomNumEdit::PassValueToPopup(const QVariant &AValue)
{
    Q_UNUSED(AValue);
    double value = 0;
    if (!ReadValueSilently(value))
        value = 0;
    TVtComboEdit::PassValueToPopup(value);
}

void VtMakePercentEdit(TVtCustomNumEdit *AEdit)
{
    AEdit->SetDecimalPlaces(VtPriceDecimals);
    // VtFormatPercent's form.
    AEdit->SetDisplayFormat(QStringLiteral(",0.00") + QString(VtPriceDecimals - 2, QLatin1Char('#')));
}

// ---------------------------------------------------------------- currency

TVtCurrencyEdit::TVtCurrencyEdit(QWidget *parent) : TVtCustomNumEdit(parent)
{
    SetButtonWidth(0);
    // The base constructor could only use its own StandardDisplayFormat, so the currency form has
    // to be put in here. Its two places are fixed and do not follow DecimalPlaces.
    SetDisplayFormat(StandardDisplayFormat());
}

QString TVtCurrencyEdit::StandardDisplayFormat() const
{
    // As every amount on the screens reads (VtFormatMoney): no currency
    // sign, which would name the wrong currency for an account kept in
    // another one; the screen names the currency beside the amount.
    return QStringLiteral(",0.00;-,0.00");
}

// ---------------------------------------------------------------- calculator

TVtCustomCalcEdit::TVtCustomCalcEdit(QWidget *parent)
    : TVtCustomNumEdit(parent), FCalculator(new TVtPopupCalculator(this))
{
    SetPopup(FCalculator);
    ConfigureCalculator();
}

void TVtCustomCalcEdit::ConfigureCalculator()
{
    if (!FCalculator)
        return;
    // Fifteen digits match the precision with which TakePopupValue writes the result back.
    // SetBeepOnError calls this method so that the engine's flag follows the edit's.
    FCalculator->Calculator()->Engine().SetPrecision(15);
    FCalculator->Calculator()->Engine().BeepOnError = BeepOnError();
}

// While the popup is open, the calculator gets the keys it knows and the event ends here, so Enter
// finishes the calculation instead of reaching the dialog. Other keys fall through to the number
// edit.
void TVtCustomCalcEdit::keyPressEvent(QKeyEvent *event)
{
    if (PopupVisible()) {
        const TVtRegionalSettings &rs = VtRegional();
        QChar key;
        if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste)) {
            // The calculator's own clipboard keys: its display out, a number in.
            FCalculator->Calculator()->CalcKeyPress(
                QChar(event->matches(QKeySequence::Copy) ? VtCalcKey::Copy : VtCalcKey::Paste));
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Backspace)
            key = QChar(VtCalcKey::Backspace);
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            key = QChar(VtCalcKey::Enter);
        else if (event->text().size() == 1)
            key = event->text().at(0).toUpper();
        static const QString handed = QStringLiteral("%*+,-./0123456789=CQR_");
        // The thousands separator is held back although the list has both comma and point; the
        // decimal separator is let through whichever character it is.
        if (!key.isNull() && key != rs.ThousandSeparator
            && (handed.contains(key) || key == rs.DecimalSeparator || key == QChar(VtCalcKey::Backspace)
                || key == QChar(VtCalcKey::Enter))) {
            FCalculator->Calculator()->CalcKeyPress(key);
            event->accept();
            return;
        }
    }
    TVtCustomNumEdit::keyPressEvent(event);
}

QString TVtCustomCalcEdit::PopupDisplayText() const
{
    return FCalculator->GetPopupText();
}
