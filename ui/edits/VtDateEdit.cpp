/*
 * A masked line edit for dates in which the text itself holds the value: Date parses it on every
 * read and SetDate formats a date back into it. Keys, the wheel, the pop-up calendar and a rebuilt
 * mask go through SetDate, while typing reaches TextWasChanged directly. FFormatting marks text
 * the code writes itself, so that such writes neither raise extra change events nor drop the
 * open-end mark, a dynamic property behind a blank text. UpdateMask has to run whenever the year
 * digits, the blanks character or the regional settings change, because format and mask must stay
 * a pair.
 */
#include "VtDateEdit.h"
#include "VtTheme.h"
#include "VtUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

TVtCustomDateEdit::TVtCustomDateEdit(QWidget *parent) : TVtComboEdit(parent)
{
    SetInputMethodsAllowed(false);
    setInputMethodHints(Qt::ImhDate);
    FCalendar = new TVtPopupCalendar(this);
    SetPopup(FCalendar);
    SetGlyphKind(TGlyphKind::gkDefault);
    // The calendar has to exist by now: UpdateMask ends by passing it the settings, and
    // PassCalendarSettings skips a null calendar.
    UpdateMask();
    SetDate(TDateTime::Today());
}

TVtCustomDateEdit::~TVtCustomDateEdit() = default;

bool TVtCustomDateEdit::FourDigitYear() const
{
    switch (FYearDigits) {
    case TYearDigits::dyFour:
        return true;
    case TYearDigits::dyTwo:
        return false;
    case TYearDigits::dyDefault:
        break;
    }
    return VtRegional().FourDigitYear();
}

QString TVtCustomDateEdit::EditText() const
{
    // With an input mask, text() drops the blanks and shifts what follows them; displayText()
    // keeps every position, which the field offsets and the length checks rely on.
    QString text = displayText();
    if (FBlanksChar != QLatin1Char(' '))
        text.replace(FBlanksChar, QLatin1Char(' '));
    return text;
}

// Separators and blanks alone count as no date, so "    -  -  " is empty while "2   -  -  "
// already holds something, though it is no complete date.
bool TVtCustomDateEdit::TextHasDate() const
{
    for (QChar c : EditText()) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('-') && c != VtRegional().DateSeparator)
            return true;
    }
    return false;
}

// The fallback for a blank or unreadable text. With FDefaultToday set, SetDate turns a blank date
// into today as well, so the edit cannot be blanked through it.
TDateTime TVtCustomDateEdit::DefaultDate() const
{
    return FDefaultToday ? TDateTime::Today() : BlankDate();
}

namespace {

// The open end of a period ("no end", 2999-12-31) is internal: the edit
// shows it blank and still reads it back until the user types a date.
const char *const kOpenEnd = "vtOpenEnd";

bool IsOpenEnd(const TDateTime &AValue)
{
    return AValue.DateOnly() == MaxDate().DateOnly();
}

} // namespace

// A blank text has two meanings, told apart by the property: the open end, read back as MaxDate,
// or no date, read as DefaultDate. The time part is dropped.
TDateTime TVtCustomDateEdit::Date() const
{
    const QString text = EditText();
    if (!TextHasDate())
        return property(kOpenEnd).toBool() ? MaxDate() : DefaultDate();
    return ParseDateOr(FDateFormat, text, DefaultDate()).DateOnly();
}

void TVtCustomDateEdit::SetDate(TDateTime AValue)
{
    if (!IsValidDateValue(AValue) || AValue.DateOnly() == BlankDate())
        AValue = DefaultDate();
    const TDateTime old = Date();
    const bool openEnd = IsOpenEnd(AValue);
    const QString text = AValue.DateOnly() != BlankDate() && !openEnd ? FormatDateBy(FDateFormat, AValue) : QString();
    // The change event fires when the shown date changes.
    const bool formatting = FFormatting;
    // Both the text and the date are compared, since the date can change with the text staying
    // blank, as when an open end replaces no date.
    const bool shown = displayText() != text;
    // While this is set, TextWasChanged returns at once; otherwise writing the text would clear
    // the open-end mark set on the next line.
    FFormatting = true;
    setProperty(kOpenEnd, openEnd);
    if (shown) {
        if (text.isEmpty())
            clear();
        else
            setText(text);
    }
    // The earlier value is restored rather than false, so a call from UpdateMask or CheckValidDate
    // stays silent and the outer caller still holds the flag.
    FFormatting = formatting;
    if (!formatting && (shown || Date() != old))
        TVtComboEdit::TextWasChanged();
    // This has to follow setText, which resets the modified flag; the edit ends up modified only
    // if the date read back differs from the one before.
    setModified(Date() != old);
}

void TVtCustomDateEdit::ApplyDate(TDateTime AValue)
{
    SetDate(AValue);
    selectAll();
}

void TVtCustomDateEdit::UpdateMask()
{
    // The date must be read before FDateFormat changes, since the present text can only be parsed
    // by the format it was written in. An empty format means the first call, which starts from
    // today.
    const TDateTime keep = FDateFormat.isEmpty() ? TDateTime::Today() : Date();
    const bool formatting = FFormatting;
    FFormatting = true;
    const bool four = FourDigitYear();
    const QString format = DateFormatFor(four);
    const QString mask = DateInputMaskFor(DateOrderOf(VtRegional().ShortDateFormat), FBlanksChar, four);
    if (mask != FMask || format != FDateFormat) {
        FDateFormat = format;
        FMask = mask;
        clear();
        setInputMask(mask);
    }
    PassCalendarSettings();
    SetDate(keep);
    FFormatting = formatting;
}

// Rewrites the typed text in the standard form without a change event. A blank text is left alone,
// which also keeps an open end. On leaving the field, CommitTypedText has already accepted the
// text, so the fallback to the current time is not reached from there.
void TVtCustomDateEdit::CheckValidDate()
{
    if (!TextHasDate())
        return;
    const bool formatting = FFormatting;
    FFormatting = true;
    SetDate(ParseDateOr(FDateFormat, EditText(), TDateTime::Now()));
    FFormatting = formatting;
}

// Returns the error message, or an empty string when the text may stand. Blank is acceptable, and
// nothing is checked while the calendar is open.
QString TVtCustomDateEdit::CommitTypedText()
{
    if (!TextHasDate() || PopupVisible())
        return QString();
    TDateTime date;
    if (!TryParseDate(FDateFormat, EditText(), date))
        return QStringLiteral("日期无效");
    return QString();
}

void TVtCustomDateEdit::SetYearDigits(TYearDigits AValue)
{
    if (AValue == FYearDigits)
        return;
    FYearDigits = AValue;
    UpdateMask();
}

void TVtCustomDateEdit::SetBlanksChar(QChar AValue)
{
    // Control characters cannot serve as a visible blank in the mask, so they become a space.
    if (AValue.unicode() < 32)
        AValue = QLatin1Char(' ');
    if (AValue == FBlanksChar)
        return;
    FBlanksChar = AValue;
    UpdateMask();
}

void TVtCustomDateEdit::SetStartOfWeek(TDayOfWeekName AValue)
{
    FStartOfWeek = AValue;
    PassCalendarSettings();
}

void TVtCustomDateEdit::SetWeekends(TDaysOfWeek AValue)
{
    FWeekends = AValue;
    PassCalendarSettings();
}

void TVtCustomDateEdit::SetWeekendColor(const QColor &AValue)
{
    FWeekendColor = AValue;
    PassCalendarSettings();
}

void TVtCustomDateEdit::SetPopupColor(const QColor &AValue)
{
    FPopupColor = AValue;
    if (FCalendar)
        VtThemeBackground(FCalendar, AValue);
}

TCalendarStyle TVtCustomDateEdit::CalendarStyle() const
{
    return FCalendar ? TCalendarStyle::csPopup : TCalendarStyle::csDialog;
}

// The style is not stored: having a calendar means csPopup, having none means csDialog. A new
// calendar starts without the colour and settings, so both are applied again from the fields.
void TVtCustomDateEdit::SetCalendarStyle(TCalendarStyle AValue)
{
    if (AValue == CalendarStyle())
        return;
    if (AValue == TCalendarStyle::csPopup) {
        FCalendar = new TVtPopupCalendar(this);
        SetPopup(FCalendar);
        SetPopupColor(FPopupColor);
        PassCalendarSettings();
    } else {
        FCalendar = nullptr;
        SetPopup(nullptr);
    }
}

void TVtCustomDateEdit::SetCalendarHints(const QStringList &AValue)
{
    // Only the first four hints are kept; further entries are dropped.
    FCalendarHints = AValue.mid(0, 4);
    PassCalendarSettings();
}

void TVtCustomDateEdit::PassCalendarSettings()
{
    if (FCalendar)
        FCalendar->ApplyCalendarSettings(FStartOfWeek, FWeekends, FourDigitYear(), FCalendarHints, FWeekendColor);
}

void TVtCustomDateEdit::PopupDropDown(bool DisableEdit)
{
    TVtComboEdit::PopupDropDown(DisableEdit);
    setCursorPosition(0);
}

void TVtCustomDateEdit::HidePopupWindow()
{
    if (FCalendar)
        FCalendar->HideYearMonthPanel();
    TVtComboEdit::HidePopupWindow();
}

void TVtCustomDateEdit::PassValueToPopup(const QVariant &AValue)
{
    // The calendar opens on the date in the text, not on the value passed in. Blank or unreadable
    // text opens it on today, and so does an open end, rather than showing 2999.
    Q_UNUSED(AValue);
    if (FCalendar)
        FCalendar->WriteValue(
            QVariant::fromValue(TextHasDate() ? ParseDateOr(FDateFormat, EditText(), TDateTime::Today()).DateOnly()
                                              : TDateTime::Today()));
}

// The handler can veto the choice through action. On acceptance the value is rewritten as a
// TDateTime, because TakePopupValue reads every other type as a blank date.
bool TVtCustomDateEdit::CanTakePopupValue(QVariant &AValue)
{
    if (!OnAcceptDate)
        return true;
    TDateTime date = BlankDate();
    if (AValue.userType() == qMetaTypeId<TDateTime>())
        date = AValue.value<TDateTime>();
    else if (!AValue.isNull() && !AValue.toString().isEmpty())
        date = DefaultDate();
    bool action = true;
    OnAcceptDate(date, action);
    if (action)
        AValue = QVariant::fromValue(date);
    return action;
}

void TVtCustomDateEdit::TakePopupValue(const QVariant &AValue)
{
    TDateTime date = BlankDate();
    if (AValue.userType() == qMetaTypeId<TDateTime>())
        date = AValue.value<TDateTime>();
    SetDate(date);
}

void TVtCustomDateEdit::TextWasChanged()
{
    // Text written by SetDate or UpdateMask stops here; SetDate raises the change event itself,
    // once, after the text is complete.
    if (FFormatting)
        return;
    // A date typed over the blank of an open end replaces it.
    setProperty(kOpenEnd, false);
    TVtComboEdit::TextWasChanged();
}

void TVtCustomDateEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const QString text = event->text();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool keypad = mods & Qt::KeypadModifier;
    if (PopupVisible() && FCalendar) {
        const bool calendarKey = key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Left
                                 || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down
                                 || (keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus))
                                 || text == QLatin1String("+") || text == QLatin1String("-")
                                 || text.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
        if (calendarKey) {
            FCalendar->HandleKey(key, mods, text);
            event->accept();
            return;
        }
    } else if ((mods & ~Qt::KeypadModifier) == Qt::NoModifier && DirectInput() && !IsReadOnly()) {
        // This test must precede the one on the text, as keypad keys also produce "+" and "-" and
        // would be swallowed there. From a blank date, plus gives tomorrow and minus yesterday.
        if (keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
            TDateTime d = Date();
            if (d == BlankDate())
                d = TDateTime::Today();
            ApplyDate(d.AddDays(key == Qt::Key_Plus ? 1 : -1));
            event->accept();
            return;
        }
        if (text == QLatin1String("+") || text == QLatin1String("-")) {
            event->accept();
            return;
        }
        if (text.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0) {
            ApplyDate(TDateTime::Today());
            event->accept();
            return;
        }
    }
    TVtComboEdit::keyPressEvent(event);
}

void TVtCustomDateEdit::mousePressEvent(QMouseEvent *event)
{
    // The base class places the caret first; the choice of field below depends on it.
    TVtComboEdit::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || EditText().size() < 10 || PopupVisible())
        return;
    // The field under the caret, by the regional date order.
    struct TField
    {
        int field, start, end;
    };
    // Each entry holds the field (1 year, 2 month, 3 day) and its caret range, both ends included.
    // In "31-12-2024" with day first, a caret at 4 lies in 3 to 5, so the month "12" is selected.
    TField fields[3];
    switch (DateOrderOf(VtRegional().ShortDateFormat)) {
    case TDateOrder::doYMD:
        fields[0] = {1, 0, 4}, fields[1] = {2, 5, 7}, fields[2] = {3, 8, 10};
        break;
    case TDateOrder::doDMY:
        fields[0] = {3, 0, 2}, fields[1] = {2, 3, 5}, fields[2] = {1, 6, 10};
        break;
    case TDateOrder::doMDY:
        fields[0] = {2, 0, 2}, fields[1] = {3, 3, 5}, fields[2] = {1, 6, 10};
        break;
    }
    const int caret = cursorPosition();
    auto pick = [&](int wanted) -> const TField & {
        for (const TField &f : fields) {
            if (f.field == wanted)
                return f;
        }
        return fields[0];
    };
    const TField *chosen = nullptr;
    for (int wanted : {1, 2, 3}) {
        const TField &f = pick(wanted);
        if (caret >= f.start && caret <= f.end) {
            chosen = &f;
            break;
        }
    }
    if (!chosen)
        chosen = &pick(3);
    FSelectedField = chosen->field;
    setSelection(chosen->start, chosen->end - chosen->start);
}

void TVtCustomDateEdit::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        TVtComboEdit::wheelEvent(event);
        return;
    }
    event->accept();
    const bool up = delta > 0;
    if (PopupVisible() && FCalendar) {
        up ? FCalendar->GotoPrevMonth() : FCalendar->GotoNextMonth();
        return;
    }
    // The wheel needs a field picked by a click and a selection no longer than a year. After T has
    // selected all 10 characters, it does nothing until a field is selected again.
    const int selected = int(selectedText().size());
    if (EditText().size() < 10 || selected < 1 || selected > 4 || FSelectedField == 0 || IsReadOnly())
        return;
    // Rolling up goes back in time, matching the open calendar, where up shows the previous month.
    // SetDate drops the selection, so each case selects again to let the next notch work.
    const int step = up ? -1 : 1;
    const TDateTime d = Date();
    switch (FSelectedField) {
    case 1:
        SetDate(AddYears(d, step));
        setSelection(0, 4);
        break;
    case 2:
        SetDate(AddMonths(d, step));
        setSelection(5, 2);
        break;
    default:
        SetDate(d.AddDays(step));
        setSelection(8, 2);
        break;
    }
}

void TVtCustomDateEdit::focusOutEvent(QFocusEvent *event)
{
    // Opening a pop-up or switching windows is not leaving the field, so a half-typed date may
    // stand then.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason && FCheckOnExit
        && !PopupVisible()) {
        if (CommitTypedText().isEmpty())
            CheckValidDate();
        else
            RefuseTypedTextLater();
    }
    TVtComboEdit::focusOutEvent(event);
}

void TVtCustomDateEdit::changeEvent(QEvent *event)
{
    TVtComboEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) {
        // The settings are reloaded first because UpdateMask builds the new format and mask from
        // them, while still reading the old text by the old FDateFormat.
        VtReloadRegional();
        UpdateMask();
    }
}

TVtDateEdit::TVtDateEdit(QWidget *parent) : TVtCustomDateEdit(parent)
{
    UpdateMask();
}
