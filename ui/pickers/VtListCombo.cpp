/*
 * Runs a combo box whose drop-down list yields a key and a text. DropDown fills, places and shows
 * the popup; CloseList hides it and either restores the earlier text or hands the current row to
 * PickValue. The key counts only while the edit text equals FVerifyText, which is why AssignValue
 * and PickValue set the text and FVerifyText together. Event filters on the list, its viewport,
 * the button and the find box turn keys and clicks into calls of these methods, while FDropped and
 * FClosing keep a hide or a loss of focus from being handled twice.
 */
#include "VtListCombo.h"

#include "VtClasses.h"
#include "VtError.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QWindow>

namespace {

// The next row of the list from AFrom in the direction AStep that can be
// picked (no heading); AFrom when there is none.
int NextPickableRow(const TVtListBox *AList, int AFrom, int AStep)
{
    const int count = AList->count();
    // Starting from -1 with step 1 makes row 0 the first one tried. A row is skipped if it is
    // either listed in DisableItems or marked as disabled, and AFrom may come back as -1.
    for (int row = AFrom + AStep; row >= 0 && row < count; row += AStep)
        if (!AList->DisableItems.contains(QString::number(row)) && !AList->IsDisable(row))
            return row;
    return AFrom;
}

} // namespace

QSize GetAveCharSize(const QFontMetrics &AMetrics)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // There are 52 letters in the sample, and the division drops the fraction: an advance of 364
    // gives a width of 7.
    return QSize(AMetrics.horizontalAdvance(letters) / 52, AMetrics.height());
}

TVtListCombo::TVtListCombo(QWidget *parent) : TVtListCombo(parent, QString()) {}

TVtListCombo::TVtListCombo(QWidget *parent, const QString &AFindTextHint)
    : TVtBaseComboBox(parent), FFindTextHint(AFindTextHint)
{
    // A virtual call made in the base constructor would not reach this class's BuildDropForm.
    // FFindTextHint is already set here, as that method reads it for the tool tip and the
    // placeholder.
    CreateDropForm();
}

TVtListCombo::~TVtListCombo()
{
    // The callback captures this object, so it is detached first; a form hidden during destruction
    // would otherwise call CloseList on a half-destroyed combo.
    if (DropForm())
        DropForm()->OnHidden = nullptr;
    FDropped = false;
}

void TVtListCombo::ListItemFont(int AIndex, QFont &AFont)
{
    if (OnSetListItemFont)
        OnSetListItemFont(AIndex, AFont);
}

void TVtListCombo::BuildDropForm(TDropTreeForm *AForm)
{
    auto *layout = new QVBoxLayout(AForm);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    FDropList = new TVtDropList(AForm);
    FDropList->setObjectName(QStringLiteral("lstDrop"));
    layout->addWidget(FDropList, 1);
    FBottom = new QWidget(AForm);
    FBottom->setObjectName(QStringLiteral("pnlDropBottom"));
    FBottom->setFixedHeight(24);
    auto *bar = new QHBoxLayout(FBottom);
    bar->setContentsMargins(0, 0, 2, 0);
    bar->setSpacing(0);
    FNewButton = new QPushButton(QStringLiteral("新建"), FBottom);
    FNewButton->setObjectName(QStringLiteral("btnNew"));
    FNewButton->setFlat(true);
    // Reached with Tab inside the open list (list, 新建, find box).
    FNewButton->setFocusPolicy(Qt::TabFocus);
    FNewButton->setFixedWidth(40);
    FFindLabel = new QLabel(QStringLiteral("查找："), FBottom);
    FFindLabel->setObjectName(QStringLiteral("lblFind"));
    FFindLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FFindLabel->setFixedWidth(45);
    FFindEdit = new QLineEdit(FBottom);
    FFindEdit->setObjectName(QStringLiteral("edtFind"));
    FFindEdit->setFixedWidth(100);
    FFindEdit->setToolTip(FFindTextHint);
    FFindEdit->setPlaceholderText(FFindTextHint);
    bar->addWidget(FNewButton);
    bar->addStretch(1);
    bar->addWidget(FFindLabel);
    bar->addWidget(FFindEdit);
    layout->addWidget(FBottom);

    // This signal comes only under the custom policy that SetListPopupMenu sets. The menu is held
    // by a QPointer, which turns null when the menu is deleted elsewhere.
    connect(FDropList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (FListPopupMenu)
            FListPopupMenu->popup(FDropList->viewport()->mapToGlobal(at));
    });
    FDropList->OnSetFontStyle = [this](int index, QFont &font) { ListItemFont(index, font); };
    FFindEdit->installEventFilter(this);
    FDropList->installEventFilter(this);
    FNewButton->installEventFilter(this);
    // Mouse presses go to the viewport, so a filter on the list alone would miss the clicks that
    // pick a row.
    FDropList->viewport()->installEventFilter(this);
    connect(FNewButton, &QPushButton::clicked, this, [this] { NewButtonClick(); });
    connect(FDropList, &QListWidget::itemEntered, this, [this](QListWidgetItem *item) {
        // Disabled rows have lost the selectable flag, so passing the mouse over a heading leaves
        // the current row where it was.
        if (item->flags() & Qt::ItemIsSelectable)
            FDropList->setCurrentItem(item);
    });
    connect(FDropList, &QListWidget::currentRowChanged, this, [this](int row) {
        // While the list is open the edit shows the row under the cursor.
        if (FDropped && row >= 0) {
            setText(FDropList->Items().value(row));
            selectAll();
        }
    });
    connect(FDropList, &QListWidget::itemDoubleClicked, this, [this] {
        if (FSelectMode == TSelectMode::smDblClick)
            PickRow();
    });
    AForm->OnHidden = [this] {
        // Hidden by the system or a press outside it: a cancel.
        if (FDropped && !FClosing)
            CloseList(true);
    };
}

QString TVtListCombo::Value() const
{
    bool ok = false;
    const int key = FValue.toInt(&ok);
    // Keys that are no whole number or are below 1, such as the "-999" of a heading, read as "0".
    // The text comparison is exact, so even an added blank makes the key read as "0" until it is
    // taken away.
    if (!ok || key < 1 || text() != FVerifyText)
        return QStringLiteral("0");
    return FValue;
}

int TVtListCombo::IntValue() const
{
    bool ok = false;
    const int value = Value().toInt(&ok);
    return ok ? value : 0;
}

void TVtListCombo::AssignValue(int AValue, const QString &AText)
{
    AssignValue(QString::number(AValue), AText);
}

void TVtListCombo::AssignValue(const QString &AValue, const QString &AText)
{
    FValue = AValue;
    setText(AText);
    // Must equal the text just set, or Value would read "0" for the key assigned above.
    FVerifyText = AText;
}

void TVtListCombo::ClearValue()
{
    FValue = QStringLiteral("0");
    setText(QString());
    FVerifyText.clear();
}

bool VtObjectName(TVtCollection *AObjeList, int AObjeID, QString &AName)
{
    try {
        TVtCollectionItem *item = AObjeList ? AObjeList->FindItemID(AObjeID) : nullptr;
        if (!item)
            return false;
        // AName is written only on success; on a false return the caller's text is unchanged.
        AName = item->Name();
        return true;
    } catch (const EVtError &) {
        return false;
    }
}

void TVtListCombo::AssignObject(TVtCollection *AObjeList, int AObjeID)
{
    QString name;
    if (VtObjectName(AObjeList, AObjeID, name))
        AssignValue(AObjeID, name);
    else
        ClearValue();
}

void TVtListCombo::DropButtonDown()
{
    if (MayOpenDropForm())
        DropDown();
}

void TVtListCombo::DropDown()
{
    if (FDropped || !DropForm())
        return;
    FillData();
    // This is the text that a cancel puts back. It is taken before the list opens, because from
    // then on each change of the current row overwrites the edit.
    FTextBefore = text();
    DropForm()->resize(DropWidth(), DropHeight());
    FNewButton->setVisible(FShowNewButton);
    FFindLabel->setVisible(FShowFindEdit);
    FFindEdit->setVisible(FShowFindEdit);
    FBottom->setVisible(FShowNewButton || FShowFindEdit);
    const QPoint p = mapToGlobal(QPoint(0, 0));
    bool accept = true;
    if (OnDropDown)
        OnDropDown(accept);
    // Nothing has been shown and FDropped is still false, so a refusal needs no undoing beyond the
    // rows already filled.
    if (!accept)
        return;
    // Slots may still add rows here, as the search for the current pick comes later.
    emit BeforeDropDown();
    QScreen *scr = screen();
    const QRect area = scr ? scr->geometry() : QRect(0, 0, 1920, 1080);
    const int y = VtDropTop(QRect(p, size()), DropHeight(), area, DropPosition());
    // Set before the popup is shown: the edit may lose focus to it, and focusOutEvent must then
    // not treat the text as finished input.
    FDropped = true;
    VtShowPopupWindow(DropForm(), this, QPoint(p.x(), y));
    FFindEdit->clear();
    OfferNewRecord(QString());
    // The list opens at the current pick (its value, else its text), in
    // the middle of the list's height; with none, at its top.
    int at = -1;
    // FValue is searched and not Value(), so the row of a kept key is found even after the text
    // was edited. A key not in the list leaves -1, and the text is tried next.
    if (FValueMode && !FValue.isEmpty() && FValue != QLatin1String("0"))
        at = FDropList->ValueItems().indexOf(FValue);
    const QString shown = text().trimmed();
    for (int i = 0; at < 0 && !shown.isEmpty() && i < FDropList->Items().size(); ++i)
        if (FDropList->Items().at(i).trimmed() == shown)
            at = i;
    // With -1 there is no current row, and the edit keeps its text; any other row is written into
    // the edit by the currentRowChanged handler.
    FDropList->setCurrentRow(at);
    if (at >= 0)
        FDropList->scrollToItem(FDropList->item(at), QAbstractItemView::PositionAtCenter);
    else
        FDropList->scrollToTop();
    if (FShowFindEdit)
        FFindEdit->setFocus(Qt::PopupFocusReason);
    else
        FDropList->setFocus(Qt::PopupFocusReason);
}


void TVtListCombo::CloseList(bool Cancel)
{
    if (!FDropped || FClosing)
        return;
    // Hiding the form calls OnHidden while FDropped is still set; without this flag a pick would
    // turn into a cancel there.
    FClosing = true;
    DropForm()->hide();
    FDropped = false;
    if (Cancel) {
        setText(FTextBefore);
    } else {
        const int row = FDropList->currentRow();
        // With no current row nothing is picked, and the key stays as it was.
        if (row >= 0 && row < FDropList->Items().size())
            PickValue(FDropList->ValueItems().value(row), FDropList->Items().value(row).trimmed());
    }
    setFocus(Qt::PopupFocusReason);
    emit DropUp(Cancel);
    FClosing = false;
}

bool TVtListCombo::PickValue(const QString &AValue, const QString &AText)
{
    bool ok = false;
    // Outside value mode the handlers get 0 and FValue is left alone. A key that is no number also
    // arrives as 0.
    const int value = FValueMode ? AValue.toInt(&ok) : 0;
    bool accepted = true;
    // Asked before anything is stored, so a veto leaves key and verify text untouched.
    if (OnAcceptSelect)
        OnAcceptSelect(value, accepted);
    if (!accepted)
        return false;
    setText(AText);
    FVerifyText = AText;
    if (FValueMode)
        FValue = AValue;
    // Sent last, so that a slot reading Value or the text already gets the new pick.
    emit Select(value);
    return true;
}

void TVtListCombo::PickRow()
{
    CloseList(false);
}

void TVtListCombo::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys can carry the keypad modifier on some platforms; dropping it lets plain Down and
    // Alt+Down match there too.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Down && (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier)) {
        DropDown();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F4) {
        // In the edit F4 takes the current row, whereas in the open list eventFilter treats it as
        // a cancel.
        if (FDropped)
            CloseList(false);
        else
            DropDown();
        event->accept();
        return;
    }
    TVtBaseComboBox::keyPressEvent(event);
}

void TVtListCombo::SetListPopupMenu(QMenu *AMenu)
{
    FListPopupMenu = AMenu;
    FDropList->setContextMenuPolicy(AMenu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void TVtListCombo::wheelEvent(QWheelEvent *event)
{
    // An open list scrolls even when the wheel event arrives at the edit.
    if (FDropped)
        QCoreApplication::sendEvent(FDropList->viewport(), event);
    else
        TVtBaseComboBox::wheelEvent(event);
}

void TVtListCombo::focusOutEvent(QFocusEvent *event)
{
    TVtBaseComboBox::focusOutEvent(event);
    // Losing focus to a popup or to another window does not end the input, and under direct input
    // any text may stay as typed.
    if (FDropped || event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason
        || FDirectInput)
        return;
    const QString t = text().trimmed();
    const int row = FDropList->currentRow();
    const QString rowText = row >= 0 ? FDropList->Items().value(row) : QString();
    // The text counts as new only if it is neither the picked text, nor empty, nor the text of the
    // list's current row.
    if (t != FVerifyText && !t.isEmpty() && (row < 0 || t != rowText)) {
        if (OnNewText && TypedTextNamesRecord()) {
            // A text that names a listed record (by name or initials) is
            // that record, not a new one; naming several, it is refused.
            if (text() == FVerifyText)
                emit AfterDataChanged();
        } else if (OnNewText) {
            // The handler works on copies that start with the present pick, so one that leaves
            // them alone changes nothing.
            QString verify = FVerifyText;
            QString value = FValue;
            OnNewText(text(), verify, value);
            FVerifyText = verify;
            FValue = value;
        } else {
            // With no handler for new texts the typed text is dropped along with the key.
            ClearValue();
        }
    } else if (t == FVerifyText || t.isEmpty()) {
        emit AfterDataChanged();
    }
}

void TVtListCombo::OfferNewRecord(const QString &ATyped)
{
    const QString typed = ATyped.trimmed();
    FOfferedName.clear();
    if (typed.isEmpty()) {
        FDropList->SetEmptyText(QString());
        return;
    }
    // Without a usable button the list only says that nothing matches. FOfferedName stays empty,
    // which makes FindEditKeyUp ignore Enter and Down.
    if (!FShowNewButton || !FNewButton->isEnabled()) {
        FDropList->SetEmptyText(QStringLiteral("列表中没有“%1”").arg(typed));
        return;
    }
    FOfferedName = typed;
    FDropList->SetEmptyText(QStringLiteral("列表中没有“%1”\n按回车新建“%1”").arg(typed));
}

void TVtListCombo::FindEditKeyUp(QKeyEvent *event)
{
    // Called by eventFilter on the key press, despite the name, and only for Enter, Up and Down.
    const int count = FDropList->count();
    if (count == 0) {
        // Nothing matches: Enter takes the offer to add the typed text,
        // Down steps to "新建".
        if (FOfferedName.isEmpty())
            return;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            FNewButton->click();
        else if (event->key() == Qt::Key_Down)
            FNewButton->setFocus(Qt::TabFocusReason);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no current row, Enter takes the first one.
        if (FDropList->currentRow() <= 0)
            FDropList->setCurrentRow(0);
        FDropList->setFocus();
        PickRow();
        break;
    // Up and Down step one row from where the list stands (from its top
    // when nothing is chosen), as they do in the list itself.
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // (read first: a list taking the focus makes a row current)
        const int from = FDropList->currentRow();
        FDropList->setFocus();
        // With row 0 a heading and nothing current, either key goes to row 1. Up from row 1 then
        // stays there, as NextPickableRow finds nothing above and returns its start.
        const int row = from < 0 ? NextPickableRow(FDropList, -1, 1)
                                 : NextPickableRow(FDropList, from, event->key() == Qt::Key_Down ? 1 : -1);
        if (row >= 0)
            FDropList->setCurrentRow(row);
        break;
    }
    default:
        break;
    }
}

bool TVtListCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (FDropped && event->type() == QEvent::KeyPress
        && (watched == FFindEdit || watched == FDropList || watched == FNewButton)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Handled ahead of the keys of the single parts and always consumed, so that the focus
        // cannot leave the open list by Tab.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Tab walks the open list's parts: the list, 新建, the find box.
            QList<QWidget *> parts{FDropList};
            if (FNewButton->isVisible() && FNewButton->isEnabled())
                parts << FNewButton;
            if (FFindEdit->isVisible())
                parts << FFindEdit;
            const int at = std::max<int>(0, parts.indexOf(static_cast<QWidget *>(watched)));
            const int step = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier) ? 1 : -1;
            // Adding the size keeps the index from going negative: with three parts, a step back
            // from 0 gives (0 - 1 + 3) % 3 = 2, the find box.
            parts.at((at + step + parts.size()) % parts.size())->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (watched == FNewButton) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                // The popup's button is pressed by hand here, so Enter works on it as Space does.
                FNewButton->click();
                return true;
            case Qt::Key_Escape:
                CloseList(true);
                return true;
            default:
                break;
            }
        }
    }
    if (watched == FFindEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            CloseList(true);
            return true;
        }
        // These keys are taken from the line edit; others go on to it as ordinary typing.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Up
            || key->key() == Qt::Key_Down) {
            FindEditKeyUp(key);
            return true;
        }
    }
    if (watched == FDropList && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PickRow();
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F4:
            CloseList(true);
            return true;
        default:
            // Control characters such as Backspace (8) are swallowed. Keys without text, such as
            // the arrows, go on to the list and move its current row.
            if (!key->text().isEmpty() && key->text().at(0).unicode() <= 27)
                return true;
            break;
        }
    }
    if (watched == FDropList->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && FSelectMode == TSelectMode::smSingleClick) {
            QListWidgetItem *item = FDropList->itemAt(mouse->position().toPoint());
            if (item) {
                const int row = FDropList->row(item);
                // A click on a heading picks nothing but is still consumed, so the list does not
                // act on it. A click below the last row finds no item and is passed on.
                if (!FDropList->DisableItems.contains(QString::number(row)) && !FDropList->IsDisable(row)) {
                    FDropList->setCurrentRow(row);
                    PickRow();
                }
                return true;
            }
        }
    }
    return TVtBaseComboBox::eventFilter(watched, event);
}
