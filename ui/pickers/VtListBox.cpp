/*
 * Keeps four parallel string lists in step with the rows of a QListWidget and paints those rows
 * through its own delegate. A second set of four lists holds the cached rows, from which
 * ShowAllCached rebuilds the visible ones. Disabled rows are recorded by number in one marker
 * string, which the delegate asks about through IsDisable at each row it paints. Since the marks
 * go by position, they are dropped with the rows and set again after a rebuild.
 */
#include "VtListBox.h"

#include "VtTheme.h"

#include <QPainter>
#include <QApplication>
#include <QStyledItemDelegate>

namespace {

// Banded rows, bold disabled rows, and the second text right-aligned.
class TVtListBoxDelegate : public QStyledItemDelegate
{
public:
    explicit TVtListBoxDelegate(TVtListBox *list) : QStyledItemDelegate(list), FList(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // Selected rows are left out because the style's item panel paints their highlight. Row 0
        // takes the even colour and row 1 the odd one.
        if (!(opt.state & QStyle::State_Selected))
            painter->fillRect(opt.rect, QColor::fromRgb(row % 2 ? VtThemeColor::GridBandOdd : VtThemeColor::GridBandEven));
        const bool disabled = FList->IsDisable(row);
        if (disabled) {
            opt.font.setBold(true);
            opt.state &= ~QStyle::State_Enabled;
            opt.state &= ~QStyle::State_Selected;
        }
        // Runs after the bold setting, so the hook sees a heading's font as it stands and can
        // still change it.
        if (FList->OnSetFontStyle)
            FList->OnSetFontStyle(row, opt.font);
        if (!FList->DrawSecond()) {
            QStyledItemDelegate::paint(painter, opt, index);
            return;
        }
        const QString second = row < FList->SecondItems().size() ? FList->SecondItems().at(row) : QString();
        // Only the row's panel: the base's paint would read the item's text
        // from the model again and draw it under the texts drawn here.
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
        const QPalette::ColorGroup group = disabled ? QPalette::Disabled : QPalette::Active;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                     : QPalette::Text));
        const QRect r = opt.rect.adjusted(3, 0, -4, 0);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FList->Items().value(row));
        if (!second.isEmpty())
            painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, second);
        painter->restore();
    }

private:
    TVtListBox *FList;
};

} // namespace

TVtListBox::TVtListBox(QWidget *parent) : QListWidget(parent)
{
    // A view does not own its delegate; the list is passed as the delegate's parent so that it is
    // deleted with the list.
    setItemDelegate(new TVtListBoxDelegate(this));
    setUniformItemSizes(true);
    // The row under the mouse is selected as it moves.
    setMouseTracking(true);
    // Mouse moves reach the viewport, not the list itself, and without tracking itemEntered would
    // fire only while a button is held.
    viewport()->setMouseTracking(true);
}

void TVtListBox::SetEmptyText(const QString &AText)
{
    FEmptyText = AText;
    viewport()->update();
}

void TVtListBox::paintEvent(QPaintEvent *event)
{
    QListWidget::paintEvent(event);
    if (count() > 0 || FEmptyText.isEmpty())
        return;
    // Item views draw on their viewport, so the painter must be opened on it and not on the
    // widget.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, FEmptyText);
}

void TVtListBox::AddItems(const QString &AText, const QString &AValue, const QString &ASecond, const QString &AShort)
{
    // The texts go in before the widget row, so whatever reacts to the new row already finds its
    // texts at that index.
    FItems << AText;
    FValueItems << AValue;
    FSecondItems << ASecond;
    FShortItems << AShort;
    addItem(AText);
}

void TVtListBox::AddCache(const QString &AText, const QString &AValue, const QString &ASecond, const QString &AShort)
{
    FItemsCache << AText;
    FValueCache << AValue;
    FSecondCache << ASecond;
    FShortCache << AShort;
}

void TVtListBox::AddItemsAndCache(const QString &AText, const QString &AValue, const QString &ASecond,
                                  const QString &AShort)
{
    AddItems(AText, AValue, ASecond, AShort);
    AddCache(AText, AValue, ASecond, AShort);
}

void TVtListBox::DeleteItems(int AIndex)
{
    // Checking FItems alone is enough, because the four lists grow and shrink together.
    if (AIndex < 0 || AIndex >= FItems.size())
        return;
    FItems.removeAt(AIndex);
    FValueItems.removeAt(AIndex);
    FSecondItems.removeAt(AIndex);
    FShortItems.removeAt(AIndex);
    // takeItem hands the item over to the caller, who has to delete it.
    delete takeItem(AIndex);
}

void TVtListBox::DeleteCache(int AIndex)
{
    if (AIndex < 0 || AIndex >= FItemsCache.size())
        return;
    FItemsCache.removeAt(AIndex);
    FValueCache.removeAt(AIndex);
    FSecondCache.removeAt(AIndex);
    FShortCache.removeAt(AIndex);
}

void TVtListBox::ClearItems()
{
    FItems.clear();
    FValueItems.clear();
    FSecondItems.clear();
    FShortItems.clear();
    // The marks are row numbers; left in place they would disable whatever rows are added next at
    // those positions. DisableItems stays, so DisableAll can mark the same positions again.
    FDisabledMarks.clear();
    clear();
}

void TVtListBox::ClearCache()
{
    FItemsCache.clear();
    FValueCache.clear();
    FSecondCache.clear();
    FShortCache.clear();
}

void TVtListBox::ClearAll()
{
    ClearItems();
    ClearCache();
    DisableItems.clear();
}

void TVtListBox::ShowAllCached()
{
    ClearItems();
    for (int i = 0; i < FItemsCache.size(); ++i)
        AddItems(FItemsCache.at(i), FValueCache.value(i), FSecondCache.value(i), FShortCache.value(i));
    // Must follow the adding: DisableItem changes the flags of an existing row, and in TVtDropList
    // its key too.
    DisableAll();
}

QString TVtListBox::SelectedValue() const
{
    const int row = currentRow();
    return row > 0 ? FValueItems.value(row) : QString();
}

QString TVtListBox::SelectedShort() const
{
    const int row = currentRow();
    return row > 0 ? FShortItems.value(row) : QString();
}

void TVtListBox::SetValueItem(int AIndex, const QString &AValue)
{
    if (AIndex >= 0 && AIndex < FValueItems.size())
        FValueItems[AIndex] = AValue;
}

void TVtListBox::DisableItem(int AIndex)
{
    // The commas on both sides make a number match only as a whole. Rows 3 and 12 give ",3,,12,",
    // in which the mark ",1," for row 1 is not found.
    const QString mark = QStringLiteral(",%1,").arg(AIndex);
    if (!FDisabledMarks.contains(mark))
        FDisabledMarks += mark;
    // A row that does not exist yet still gets its mark, but has no item whose flags could change.
    if (QListWidgetItem *it = item(AIndex)) {
        it->setFlags(it->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        it->setSelected(false);
    }
    viewport()->update();
}

void TVtListBox::EnableItem(int AIndex)
{
    // Takes out the whole mark only: removing ",1," from ",1,,11," leaves ",11,".
    FDisabledMarks.remove(QStringLiteral(",%1,").arg(AIndex));
    if (QListWidgetItem *it = item(AIndex)) {
        it->setFlags(it->flags() | Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        it->setSelected(false);
    }
    viewport()->update();
}

void TVtListBox::DisableAll()
{
    for (const QString &index : DisableItems)
        DisableItem(index.toInt());
}

void TVtListBox::EnableAll()
{
    for (const QString &index : DisableItems)
        EnableItem(index.toInt());
}

bool TVtListBox::IsDisable(int AIndex) const
{
    return FDisabledMarks.contains(QStringLiteral(",%1,").arg(AIndex));
}

void TVtDropList::DisableItem(int AIndex)
{
    TVtListBox::DisableItem(AIndex);
    // Only the visible row's key is replaced; the cache keeps the original. Being below 1, this
    // key is read as "0" by TVtListCombo::Value.
    SetValueItem(AIndex, QStringLiteral("-999"));
}
