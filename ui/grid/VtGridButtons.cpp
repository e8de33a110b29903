/*
 * Shows push buttons in chosen columns of a single row, the current one, and reports clicks on
 * them through ButtonClick. The buttons are not widgets: a delegate for each column paints them,
 * and an event filter on the grid and its viewport turns Space, or a left press and release, into
 * a click. A change of the current row moves the button row, which painting and hit testing both
 * consult. The pressed cell is remembered from press to release, and the delegate draws it sunken
 * meanwhile.
 */
#include "VtGridButtons.h"

#include "VtGrid.h"
#include "VtTheme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

// Paints a button column: the cell as every cell, then, on the button row,
// a push button drawn by the style.
class TVtGridButtonDelegate : public TVtItemDelegate
{
public:
    TVtGridButtonDelegate(TVtGridButtons *AOwner, int ACol)
        : TVtItemDelegate(AOwner->Grid()), FOwner(AOwner), FCol(ACol)
    {
    }

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        // The ordinary cell goes first, so that the button lies on top of its background and
        // selection.
        TVtItemDelegate::paint(APainter, AOption, AIndex);
        const int row = AIndex.row() + 1;
        if (row != FOwner->ButtonRow())
            return;
        QStyleOptionButton button;
        button.initFrom(AOption.widget);
        button.rect = ButtonArea(AOption.rect);
        button.text = FOwner->Caption(FCol);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        if (FOwner->FPressed.isValid() && FOwner->FPressed == QPersistentModelIndex(AIndex))
            button.state |= QStyle::State_Sunken;
        QStyle *style = AOption.widget ? AOption.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, APainter, AOption.widget);
    }

    // Every row of the column is as wide as its button, which shows on
    // whichever row is selected.
    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        QSize size = TVtItemDelegate::sizeHint(AOption, AIndex);
        QStyleOptionButton button;
        if (AOption.widget)
            button.initFrom(AOption.widget);
        button.text = FOwner->Caption(FCol);
        QStyle *style = AOption.widget ? AOption.widget->style() : QApplication::style();
        const QSize text = button.fontMetrics.size(Qt::TextShowMnemonic, button.text);
        const QSize shown = style->sizeFromContents(QStyle::CT_PushButton, &button, text, AOption.widget);
        const QRect cell(QPoint(), shown);
        // The margins are measured through ButtonArea rather than written again here: a button 60
        // wide loses 4 to them, so the column asks for at least 64. The height stays that of the
        // ordinary cell.
        size.setWidth(std::max(size.width(), shown.width() + (cell.width() - ButtonArea(cell).width())));
        return size;
    }

    // Painting, width and hit testing share this rectangle, so a click counts exactly where the
    // button is drawn.
    static QRect ButtonArea(const QRect &ACell) { return ACell.adjusted(2, 2, -2, -2); }

private:
    TVtGridButtons *FOwner;
    int FCol;
};

TVtGridButtons::TVtGridButtons(VtGrid *AGrid) : QObject(AGrid), FGrid(AGrid)
{
    FGrid->installEventFilter(this);
    FGrid->viewport()->installEventFilter(this);
    // This follows the selection model the grid has now; one set later would not move the buttons.
    connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &ACurrent) { SetButtonRow(ACurrent.isValid() ? ACurrent.row() + 1 : 0); });
}

TVtGridButtons::~TVtGridButtons() = default;

void TVtGridButtons::AddButton(int ACol, const QString &ACaption)
{
    FCaptions.insert(ACol, ACaption);
    // A second call for the same column only changes its caption, which the delegate asks for each
    // time it paints.
    if (!FDelegates.contains(ACol)) {
        auto *delegate = new TVtGridButtonDelegate(this, ACol);
        // The view does not take ownership of a column delegate, so this object keeps it as its
        // child.
        delegate->setParent(this);
        FDelegates.insert(ACol, delegate);
        FGrid->setItemDelegateForColumn(ACol, delegate);
    }
    FGrid->viewport()->update();
}

int TVtGridButtons::ButtonRow() const
{
    return FButtonRow.isValid() ? FButtonRow.row() + 1 : 0;
}

void TVtGridButtons::SetButtonRow(int ARow)
{
    // A row of 0 or less, or one past the end, gives an invalid index, which means no button row.
    const QModelIndex at = ARow > 0 ? FGrid->model()->index(ARow - 1, 0) : QModelIndex();
    if (QPersistentModelIndex(at) == FButtonRow)
        return;
    FButtonRow = at;
    // A press begun on the old row is dropped, so its release clicks nothing.
    FPressed = QPersistentModelIndex();
    FGrid->viewport()->update();
}

QRect TVtGridButtons::ButtonRect(int ACol, int ARow) const
{
    // The empty rectangle contains no point, so callers can test a position without checking
    // column and row first.
    if (!IsButtonColumn(ACol) || ARow <= 0 || ARow != ButtonRow())
        return {};
    return TVtGridButtonDelegate::ButtonArea(FGrid->visualRect(FGrid->model()->index(ARow - 1, ACol)));
}

void TVtGridButtons::Clicked(int ACol, int ARow)
{
    emit ButtonClick(ACol, ARow);
}

bool TVtGridButtons::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FGrid && AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        const QModelIndex current = FGrid->currentIndex();
        // The current cell itself must be in a button column; being on the button row is not
        // enough. Returning true keeps the Space from the grid's own key handling.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && current.isValid()
            && IsButtonColumn(current.column()) && current.row() + 1 == ButtonRow()) {
            Clicked(current.column(), current.row() + 1);
            return true;
        }
        return false;
    }
    // Only mouse events matter below; the type first, since a grid being torn
    // down still reports events here and must not be asked for its viewport.
    if (AEvent->type() != QEvent::MouseButtonPress && AEvent->type() != QEvent::MouseButtonRelease)
        return false;
    if (AWatched != FGrid->viewport())
        return false;
    // A double click presses nothing a second time.
    if (AEvent->type() == QEvent::MouseButtonPress) {
        // The filter runs before the grid handles the press. With buttons on row 3, a press on row
        // 5 still finds row 3 as the button row, gets an empty rectangle and marks nothing, though
        // row 5 becomes current right after.
        auto *mouse = static_cast<QMouseEvent *>(AEvent);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = FGrid->indexAt(at);
        // Only a button already shown can be pressed: the press that selects
        // a row shows its buttons.
        if (mouse->button() == Qt::LeftButton && index.isValid()
            && ButtonRect(index.column(), index.row() + 1).contains(at)) {
            FPressed = index;
            FGrid->viewport()->update();
        }
    } else if (AEvent->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(AEvent);
        const QPoint at = mouse->position().toPoint();
        // The mark is copied and cleared before Clicked runs, so a handler of ButtonClick finds no
        // press pending. Releasing another mouse button, or releasing off the button, also ends
        // the press, without a click.
        const QPersistentModelIndex pressed = FPressed;
        FPressed = QPersistentModelIndex();
        if (pressed.isValid()) {
            FGrid->viewport()->update();
            if (mouse->button() == Qt::LeftButton && FGrid->indexAt(at) == QModelIndex(pressed)
                && ButtonRect(pressed.column(), pressed.row() + 1).contains(at))
                Clicked(pressed.column(), pressed.row() + 1);
        }
    }
    // Mouse events go on to the grid, so a press on a button still selects as on other cells.
    return false;
}
