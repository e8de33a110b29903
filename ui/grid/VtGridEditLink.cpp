#include "VtGridEditLink.h"

#include "VtGrid.h"
#include "VtListCombo.h"
#include "VtTBXControlsEdit.h"
#include "VtUtils.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

TVtGridEditLink::TVtGridEditLink(VtGrid *AGrid, int ACol, TFactory AFactory)
    : TVtItemDelegate(AGrid), FGrid(AGrid), FCol(ACol), FFactory(std::move(AFactory))
{
    // The column keeps the look it was given (money, say); a second link
    // on the column takes over the first one's.
    QAbstractItemDelegate *shown = AGrid->itemDelegateForColumn(ACol);
    if (auto *link = qobject_cast<TVtGridEditLink *>(shown))
        shown = link->Shown();
    FShown = shown;
    AGrid->setItemDelegateForColumn(ACol, this);
    AGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    AGrid->setTabKeyNavigation(true);
    AGrid->SetTypedCellsOnly(true);
    SetColumnEditable(AGrid, ACol, 1, AGrid->RowCount() - 1, true);
    AGrid->installEventFilter(this);
}

void TVtGridEditLink::SetColumnEditable(VtGrid *AGrid, int ACol, int AFirstRow, int ALastRow, bool AEditable)
{
    for (int row = AFirstRow; row <= ALastRow; ++row) {
        if (QTableWidgetItem *item = AGrid->CellItem(ACol, row))
            item->setFlags(AEditable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    }
}

void TVtGridEditLink::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (FShown)
        FShown->paint(painter, option, index);
    else
        TVtItemDelegate::paint(painter, option, index);
}

QSize TVtGridEditLink::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return FShown ? FShown->sizeHint(option, index) : TVtItemDelegate::sizeHint(option, index);
}

bool TVtGridEditLink::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    return FShown ? FShown->helpEvent(event, view, option, index)
                  : TVtItemDelegate::helpEvent(event, view, option, index);
}

QWidget *TVtGridEditLink::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    QLineEdit *editor = FFactory(parent);
    editor->setFrame(false);
    FEditor = editor;
    if (OnEnter)
        OnEnter(editor, index.row() + 1);
    return editor;
}

void TVtGridEditLink::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = static_cast<QLineEdit *>(editor);
    // Shown once, on entry: a later model change does not overwrite typing.
    if (edit->property("vtLinkLoaded").toBool())
        return;
    edit->setProperty("vtLinkLoaded", true);
    // An amount of a money column is edited as the plain figure it holds
    // ("1440", not the shown "1,440.00"), which every amount edit takes.
    QString text = index.data(Qt::DisplayRole).toString();
    if (FGrid->MoneyColumnDecimals(FCol) >= 0 && VtMoneyFromText(text))
        text = FGrid->CellMoney(FCol, index.row() + 1).ToString();
    edit->setText(text);
    edit->selectAll();
}

void TVtGridEditLink::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    const int row = index.row() + 1;
    FGrid->SetCells(FCol, row, static_cast<QLineEdit *>(editor)->text());
    if (OnLeave)
        OnLeave(FCol, row);
}

void TVtGridEditLink::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == FEditor)
        FEditor = nullptr;
    TVtItemDelegate::destroyEditor(editor, index);
}

namespace {

// Whether the control's own pop-up (a picker's list, the calculator) is open.
bool PopupOpen(QLineEdit *editor)
{
    if (auto *combo = qobject_cast<TVtComboEdit *>(editor))
        return combo->PopupVisible();
    if (auto *list = qobject_cast<TVtListCombo *>(editor))
        return list->Dropped();
    return false;
}

} // namespace

bool TVtGridEditLink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FGrid) {
        // Reached by the keyboard with no cell current: the first editable
        // cell of the first row becomes current, so F2 or typing starts
        // editing at once. Every link of the grid sees the event; the first
        // to see it decides, on the same rule whatever its own column.
        if (event->type() == QEvent::FocusIn && !FGrid->currentIndex().isValid() && FGrid->RowCount() > 1) {
            for (int col = 0; col < FGrid->ColCount(); ++col) {
                const QTableWidgetItem *item = FGrid->CellItem(col, 1);
                if (item && (item->flags() & Qt::ItemIsEditable)) {
                    FGrid->setCurrentCell(0, col);
                    break;
                }
            }
        }
        // Text from an input method (Chinese) opens the editor as a typed
        // key does, and the text goes into it: the view alone would open
        // the editor and drop the first characters.
        if (event->type() == QEvent::InputMethod && !FEditor) {
            auto *input = static_cast<QInputMethodEvent *>(event);
            const QModelIndex current = FGrid->currentIndex();
            if (!input->commitString().isEmpty() && current.isValid() && current.column() == FCol
                && (current.flags() & Qt::ItemIsEditable)) {
                FGrid->edit(current);
                if (FEditor) {
                    QCoreApplication::sendEvent(FEditor, input);
                    return true;
                }
            }
        }
        return TVtItemDelegate::eventFilter(watched, event);
    }
    auto *editor = qobject_cast<QLineEdit *>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        // An open pop-up (a picker's list, the calculator) takes its keys.
        if (PopupOpen(editor))
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        case Qt::Key_Escape:
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return true;
        default:
            break;
        }
    }
    if (editor && event->type() == QEvent::FocusOut) {
        // Focus moving into the control's own pop-up is not leaving.
        if (PopupOpen(editor))
            return false;
    }
    return TVtItemDelegate::eventFilter(watched, event);
}
