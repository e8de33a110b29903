/*
 * Keeps an edit and a separate list window in step, holding the pick as a key in FValue and the
 * text that belongs to it in FVerifyText. A key counts only while the edit still shows
 * FVerifyText, so a pick sets both texts and the key together. The form fills the list on
 * BeforeDropDown, emitted when the list opens and also when a typed text meets an empty list. The
 * focus stays with the edit, which passes keys and wheel turns to the list, while mouse releases
 * come back through the event filter.
 */
#include "VtListComboBox.h"

#include "VtListCombo.h"


#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

TVtLcListBox::TVtLcListBox(QWidget *owner) : TVtListBox(nullptr)
{
    // A top-most window of its own that never takes the focus from its edit.
    setParent(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A click on the list must not move the focus: the picker's focusOutEvent would close the list
    // before the release could pick a row.
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("lstListComboBox"));
    setFrameShape(QFrame::Box);
    SetDrawSecond(true);
    setEnabled(false);
    hide();
}

void TVtLcListBox::DisableItem(int AIndex)
{
    TVtListBox::DisableItem(AIndex);
    SetValueItem(AIndex, QStringLiteral("-999"));
}

void TVtLcListBox::enterEvent(QEnterEvent *event)
{
    FMouseInside = true;
    TVtListBox::enterEvent(event);
}

void TVtLcListBox::leaveEvent(QEvent *event)
{
    FMouseInside = false;
    TVtListBox::leaveEvent(event);
}

// Each text list is searched to its end before the next, so a short text in row 5 wins over an
// equal shown text in row 0. Within one list the first match wins, and the index serves for the
// keys too because the lists run parallel by row.
int VtLcFindRow(const TVtListBox &AList, const QString &AText)
{
    const QString t = AText.trimmed();
    for (const QStringList *texts : {&AList.ShortItems(), &AList.Items(), &AList.SecondItems()}) {
        for (int i = 0; i < texts->size(); ++i)
            if (texts->at(i).trimmed().compare(t, Qt::CaseInsensitive) == 0)
                return i;
    }
    return -1;
}

TVtListComboBox::TVtListComboBox(QWidget *parent) : TVtComboEdit(parent), FListBox(new TVtLcListBox(this))
{
    resize(216, 21);
    SetGlyphKind(TGlyphKind::gkDropDown);
    FListBox->viewport()->installEventFilter(this);
}

TVtListComboBox::~TVtListComboBox()
{
    delete FListBox;
}

QString TVtListComboBox::Value() const
{
    bool ok = false;
    const int key = FValue.toInt(&ok);
    // Key 7 picked with the text Cash reads as 7; once the edit says Cashier it reads as -1,
    // though FValue still holds 7.
    if (!ok || key < 0 || text() != FVerifyText)
        return QStringLiteral("-1");
    return FValue;
}

int TVtListComboBox::IntValue() const
{
    bool ok = false;
    const int value = Value().toInt(&ok);
    return ok ? value : 0;
}

void TVtListComboBox::AssignValue(const QString &AValue, const QString &AText)
{
    FValue = AValue;
    setText(AText);
    FVerifyText = AText;
}

void TVtListComboBox::ClearValue()
{
    FValue = QStringLiteral("-1");
    setText(QString());
    FVerifyText.clear();
}

void TVtListComboBox::AssignObject(TVtCollection *AObjeList, int AObjeID)
{
    QString name;
    if (VtObjectName(AObjeList, AObjeID, name))
        AssignValue(AObjeID, name);
    else
        ClearValue();
}

void TVtListComboBox::DropDown()
{
    if (FDropDowned) {
        CloseUp();
        return;
    }
    const QPoint p = mapToGlobal(QPoint(0, 0));
    QScreen *scr = screen();
    const QRect area = scr ? scr->geometry() : QRect(0, 0, 1920, 1080);
    int y = p.y() + height();
    // bottom() is the last pixel row inside the screen, hence the + 1. An edit 21 high at y 900
    // would put a 240 high list down to 1161 on a 1080 screen, so the list opens upwards at 660.
    if (y + FListBoxHeight > area.bottom() + 1)
        y = p.y() - FListBoxHeight;
    FListBox->setGeometry(p.x(), y, qMax(width(), FMinListBoxWidth), FListBoxHeight);
    FListBox->setEnabled(true);
    emit BeforeDropDown();
    FListBox->show();
    FListBox->raise();
    FDropDowned = true;
}

void TVtListComboBox::CloseUp()
{
    FListBox->setEnabled(false);
    FListBox->hide();
    FDropDowned = false;
}

void TVtListComboBox::ButtonPressed()
{
    emit ButtonClick();
    DropDown();
}

void TVtListComboBox::PickCurrentRow()
{
    const int row = FListBox->currentRow();
    if (row < 0 || row >= FListBox->Items().size())
        return;
    bool ok = false;
    int key = FListBox->ValueItems().value(row).toInt(&ok);
    if (!ok)
        key = -1;
    bool accepted = true;
    // Asked for headings too, with their negative key. A veto ends the pick here: the list stays
    // open and no signal goes out.
    if (OnAcceptSelect)
        OnAcceptSelect(key, accepted);
    if (!accepted)
        return;
    // A row without a usable key changes neither text nor focus and leaves the list open, but
    // Beforeselect and Select still report its key.
    if (key >= 0) {
        const QString shown = FListBox->Items().value(row).trimmed();
        setText(shown);
        FVerifyText = shown;
        FValue = FListBox->ValueItems().value(row);
        setFocus(Qt::OtherFocusReason);
        CloseUp();
    }
    emit Beforeselect(key);
    emit Select(key);
}

int TVtListComboBox::TypedRow()
{
    // A list the form fills on opening is filled to be matched against.
    if (FListBox->count() == 0)
        emit BeforeDropDown();
    const int row = VtLcFindRow(*FListBox, text().trimmed());
    if (row < 0)
        return -1;
    bool ok = false;
    // toInt gives 0 for a text that is no number, which would pass as a key, so ok is tested as
    // well; the call on its left has written it by then.
    return FListBox->ValueItems().value(row).toInt(&ok) >= 0 && ok && !FListBox->IsDisable(row) ? row : -1;
}

QString TVtListComboBox::CommitTypedText()
{
    if (FMatchFree || OnNewText || FDropDowned || text() == FVerifyText || text().trimmed().isEmpty())
        return QString();
    const int row = TypedRow();
    if (row < 0)
        return VtPickerRefusal(text().trimmed(), false);
    AssignValue(FListBox->ValueItems().value(row), FListBox->Items().value(row).trimmed());
    return QString();
}

void TVtListComboBox::MatchTypedText()
{
    if (text() == FVerifyText || text().isEmpty())
        return;
    if (!OnNewText) {
        // Shown and kept, never dropped: the field says why it cannot take it.
        if (!CommitTypedText().isEmpty())
            RefuseTypedTextLater();
        return;
    }
    const QString t = text().trimmed();
    const int row = VtLcFindRow(*FListBox, t);
    if (row >= 0) {
        AssignValue(FListBox->ValueItems().value(row), FListBox->Items().value(row).trimmed());
        if (Value().toInt() < 0)
            ClearValue();
        return;
    }
    QString added = t;
    QString addedVerify;
    QString addedValue = QStringLiteral("-1");
    OnNewText(added, addedVerify, addedValue);
    setText(added);
    FVerifyText = addedVerify;
    FValue = addedValue;
    bool ok = false;
    const int key = addedValue.toInt(&ok);
    // The handler's record is kept only with a key of 0 or more and a text that is empty or equal
    // to its verify text. A handler that leaves the value at -1 empties the field.
    if (!(ok && key >= 0 && (added == addedVerify || added.isEmpty())))
        ClearValue();
}

void TVtListComboBox::focusOutEvent(QFocusEvent *event)
{
    TVtComboEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    emit AfterDataChanged();
    // Closed before matching, because CommitTypedText takes no text while FDropDowned is set.
    // AfterDataChanged has gone out by then, so its handlers still see the typed text unmatched.
    if (FDropDowned)
        CloseUp();
    if (!FMatchFree)
        MatchTypedText();
}

void TVtListComboBox::keyPressEvent(QKeyEvent *event)
{
    // Down (or Alt+Down) opens the list and F4 opens or closes it, as on
    // every other picker.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!FDropDowned && event->key() == Qt::Key_Down
        && (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier)) {
        DropDown();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) {
        if (FDropDowned)
            CloseUp();
        else
            DropDown();
        event->accept();
        return;
    }
    if (FDropDowned) {
        const int count = FListBox->count();
        switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up: {
            // Disabled rows are stepped over; when no enabled row is left in that direction the
            // current row stays. With no current row, which is -1, Down starts at row 0.
            int row = FListBox->currentRow() + (event->key() == Qt::Key_Down ? 1 : -1);
            while (row >= 0 && row < count && FListBox->IsDisable(row))
                row += event->key() == Qt::Key_Down ? 1 : -1;
            if (row >= 0 && row < count)
                FListBox->setCurrentRow(row);
            event->accept();
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PickCurrentRow();
            event->accept();
            return;
        case Qt::Key_Escape:
            CloseUp();
            event->accept();
            return;
        default:
            break;
        }
    }
    TVtComboEdit::keyPressEvent(event);
}

void TVtListComboBox::wheelEvent(QWheelEvent *event)
{
    if (FDropDowned)
        QCoreApplication::sendEvent(FListBox->viewport(), event);
    else
        TVtComboEdit::wheelEvent(event);
}

bool TVtListComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: while the list is being torn down its viewport still
    // reports events here, and asking a half-destroyed list for its viewport
    // is undefined.
    if (event->type() == QEvent::MouseButtonRelease && watched == FListBox->viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The viewport keeps the mouse while the button is down, so a release can arrive from
            // outside it; that closes the list without a pick.
            if (!FListBox->viewport()->rect().contains(mouse->position().toPoint())) {
                CloseUp();
                return true;
            }
            if (QListWidgetItem *item = FListBox->itemAt(mouse->position().toPoint()))
                FListBox->setCurrentItem(item);
            PickCurrentRow();
            return true;
        }
    }
    return TVtComboEdit::eventFilter(watched, event);
}
