#include "VtGrid.h"

#include "VtBusyCursor.h"
#include "VtError.h"
#include "VtIniFile.h"
#include "VtProgram.h"
#include "VtQuantity.h"
#include "VtTheme.h"
#include "VtUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kObjectRole = Qt::UserRole + 1;
constexpr int kColumnNameRole = Qt::UserRole + 2;
// A sort of more rows than this shows the wait cursor.
constexpr int kBusySortRows = 5000;
constexpr int kLastCheckRole = Qt::UserRole + 3;
// The exact amount of a money cell, beside its rounded text.
constexpr int kMoneyRole = Qt::UserRole + 4;
// On a header item: the places of a money column (absent for a plain column).
constexpr int kMoneyColumnRole = Qt::UserRole + 5;
// On a header item: the column holds gains and losses.
constexpr int kGainColumnRole = Qt::UserRole + 6;
// On a header item: the column holds quantities.
constexpr int kQuantityColumnRole = Qt::UserRole + 7;


std::function<quint32()> &TickSource()
{
    static std::function<quint32()> source;
    return source;
}

// A cell text as a number for sorting and filtering: blanks and thousands
// separators are ignored.
bool CellNumber(const QString &text, double &value)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return false;
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

// The captions of key columns: a page keeps a row's transaction ID or type
// code there for lookup, but the user has no use for them, so such a column
// is never shown, whatever width a page or a stored layout gives it.
bool IsKeyCaption(const QString &ACaption)
{
    static const QStringList keys{QStringLiteral("交易流水号"), QStringLiteral("流水号"),
                                  QStringLiteral("类型代码"),   QStringLiteral("交易代码"),
                                  QStringLiteral("收支代码"),   QStringLiteral("ID")};
    return keys.contains(ACaption);
}

// A gain cell takes the colour of its figure's sign: the exact amount of a
// money cell, else its text read as a number ("," and a trailing "%"
// ignored); a blank or unreadable text keeps the text colour.
void ColourGainItem(QTableWidgetItem *AItem)
{
    if (!AItem)
        return;
    double value = 0;
    const QVariant exact = AItem->data(kMoneyRole);
    if (exact.isValid()) {
        value = exact.value<Money>().ToDouble();
    } else {
        QString t = AItem->text().trimmed();
        if (t.endsWith(QLatin1Char('%')))
            t.chop(1);
        if (!CellNumber(t, value))
            value = 0;
    }
    const QColor colour = VtThemeGainColor(value);
    AItem->setForeground(colour.isValid() ? QBrush(colour) : QBrush());
}

} // namespace

quint32 VtTickCount()
{
    if (TickSource())
        return TickSource()();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    // A tick count starts above 0 so that it never equals the grid pages'
    // initial click time.
    return quint32(timer.elapsed()) + 1000;
}

void SetVtTickSource(std::function<quint32()> source)
{
    TickSource() = std::move(source);
}

namespace {

// The grid that has the keyboard says so with the theme's focus ring round
// its rows, a row current or not (the grid has no frame of its own to
// colour). The ring lies over the rows (and a floating footer) as a pane of
// its own that takes no click, so what the rows draw stays theirs.
class VtGridFocusRing : public QWidget
{
public:
    explicit VtGridFocusRing(VtGrid *AGrid) : QWidget(AGrid), FGrid(AGrid)
    {
        setObjectName(QStringLiteral("vtFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        AGrid->installEventFilter(this);
        AGrid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        switch (AEvent->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::EnabledChange:
            Follow();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(AWatched, AEvent);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter ring(this);
        ring.setRenderHint(QPainter::Antialiasing);
        ring.setPen(QPen(QColor::fromRgb(VtThemeColor::FocusRing), 2));
        ring.setBrush(Qt::NoBrush);
        ring.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    void Follow()
    {
        const bool shown = FGrid->hasFocus() && FGrid->isEnabled();
        if (shown) {
            setGeometry(FGrid->viewport()->geometry());
            raise();
        }
        setVisible(shown);
    }

    VtGrid *FGrid;
};

} // namespace

VtGrid::VtGrid(QWidget *parent)
    : QTableWidget(parent)
{
    ApplyLook();
    new VtGridFocusRing(this);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int currentRow, int currentColumn, int previousRow, int) {
                if (currentRow < 0)
                    return;
                // Row 1 is where a grid rests before anything is selected:
                // its becoming current then is no change of row.
                if (currentRow != previousRow && !(previousRow < 0 && currentRow == 0))
                    emit RowChanged(currentRow + 1);
                emit CellSelected(currentColumn, currentRow + 1);
            });
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) {
        emit ClickCell(row + 1, col);
        FClickedOffSelection = false;
    });
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int col) { emit DblClickCell(row + 1, col); });
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (FSettingCheck || !(item->flags() & Qt::ItemIsUserCheckable))
            return;
        const bool checked = item->checkState() == Qt::Checked;
        const QVariant last = item->data(kLastCheckRole);
        if (last.isValid() && last.toBool() == checked)
            return;
        item->setData(kLastCheckRole, checked);
        emit CheckBoxClick(item->column(), item->row() + 1, checked);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &VtGrid::HeaderClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int newSize) {
        if (!FSettingWidths)
            emit ColumnSized(section, newSize);
    });
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, &VtGrid::HeaderContextMenu);

    // Merged blocks follow inserted and removed rows as the view's own spans do.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        const int n = last - first + 1;
        for (Merge &m : FMerges) {
            if (first <= m.row)
                m.row += n;
            else if (first < m.row + m.rows)
                m.rows += n;
        }
    });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        std::vector<Merge> kept;
        for (Merge m : FMerges) {
            const int top = m.row, bottom = m.row + m.rows - 1;
            const int overlap = std::max(0, std::min(bottom, last) - std::max(top, first) + 1);
            if (first <= top && last >= top) {
                // the top-left cell went away: the block goes with it
                if (last >= bottom)
                    continue;
                m.row = first;
                m.rows -= overlap;
            } else if (last < top) {
                m.row -= last - first + 1;
            } else {
                m.rows -= overlap;
            }
            if (m.rows > 1 || m.cols > 1)
                kept.push_back(m);
        }
        FMerges = kept;
    });
}

VtGrid::~VtGrid()
{
    // Told even while a fill holds the grid's signals: a watcher left
    // watching would be handed a grid that is no longer one.
    const bool blocked = blockSignals(false);
    emit Destroying();
    blockSignals(blocked);
    // Only while the preference is on: the shell switches it off before it
    // deletes the width file to restore the designed widths, and the pages
    // closing at the end of the run must not write the file again.
    const TVtProgram *program = VtProgramObject();
    const bool autoSave = program ? program->AutoSaveGridColWidth() : true;
    if (FSaveSizesOnDestroy && autoSave && !FSizeFile.isEmpty() && !FSizeSection.isEmpty())
        SaveColumnSizes();
    // The floating totals' copy carries the connections that keep it placed;
    // deleting it now cuts them before the base classes are torn down.
    delete FFooterView;
    FFooterView = nullptr;
}

void VtGrid::ApplyLook()
{
    // Colours, selection and padding come from the theme's palette, style
    // and item delegate; the grid only chooses its surface.
    VtThemeItemView(this);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A list is one Tab stop (arrows walk its rows); a grid with cells to
    // edit turns Tab between cells on with its edit link.
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(VtThemeRowHeight());
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumHeight(VtThemeRowHeight());
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSortingEnabled(false);
}

void VtGrid::SetEmptyText(const QString &AText)
{
    FEmptyText = AText;
    viewport()->update();
}

bool VtGrid::ShowsEmptyText() const
{
    if (FEmptyText.isEmpty())
        return false;
    for (int r = 0; r < rowCount(); ++r)
        if (!isRowHidden(r))
            return false;
    return true;
}

void VtGrid::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    if (!ShowsEmptyText())
        return;
    QPainter p(viewport());
    p.setPen(QColor::fromRgb(VtThemeColor::Muted));
    const QRect area = viewport()->rect().adjusted(VtThemeMetric::DialogMargin, VtThemeMetric::DialogMargin,
                                                   -VtThemeMetric::DialogMargin, -VtThemeMetric::DialogMargin);
    // A little above the middle, where the eye looks into an empty list.
    QRect band = area;
    band.setHeight(std::max(area.height() * 2 / 3, VtThemeRowHeight()));
    p.drawText(band, Qt::AlignCenter | Qt::TextWordWrap, FEmptyText);
}

void VtGrid::SetMoneyCell(int ACol, int ARow, Money AValue, int ADecimals)
{
    QTableWidgetItem *it = CellItem(ACol, ARow);
    if (!it)
        return;
    if (!FAlignments.contains(ACol) || !(FAlignments.value(ACol) & Qt::AlignRight))
        SetColumnAlignment(ACol, Qt::AlignRight | Qt::AlignVCenter);
    // Each role set on an item is one more entry it keeps and one more
    // change the view is told of: a grid of 50 000 rows sets only what
    // differs from the item as it stands.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    if (it->textAlignment() != int(right))
        it->setTextAlignment(right);
    it->setText(VtFormatMoney(AValue, ADecimals));
    it->setData(kMoneyRole, QVariant::fromValue(AValue));
    if (IsGainColumn(ACol))
        ColourGainItem(it);
    else if (AValue.Raw() < 0 && !IsQuantityColumn(ACol))
        it->setForeground(QBrush(QColor::fromRgb(VtThemeColor::Negative)));
    else if (it->data(Qt::ForegroundRole).isValid())
        it->setForeground(QBrush());
}

void VtGrid::SetGainCell(int ACol, int ARow, Money AValue, int ADecimals)
{
    SetMoneyCell(ACol, ARow, AValue, ADecimals);
    ColourGainItem(CellItem(ACol, ARow));
}

void VtGrid::SetGainColumn(int ACol, bool AGain)
{
    if (ACol < 0 || ACol >= columnCount())
        return;
    EnsureHeaderItem(ACol);
    horizontalHeaderItem(ACol)->setData(kGainColumnRole, AGain ? QVariant(true) : QVariant());
    for (int r = 0; r < rowCount(); ++r) {
        QTableWidgetItem *it = item(r, ACol);
        if (!it)
            continue;
        if (AGain)
            ColourGainItem(it);
        else
            it->setForeground(QBrush());
    }
}

bool VtGrid::IsGainColumn(int ACol) const
{
    const QTableWidgetItem *h = ACol >= 0 && ACol < columnCount() ? horizontalHeaderItem(ACol) : nullptr;
    return h && h->data(kGainColumnRole).toBool();
}

void VtGrid::SetQuantityColumn(int ACol)
{
    if (ACol < 0 || ACol >= columnCount())
        return;
    EnsureHeaderItem(ACol);
    horizontalHeaderItem(ACol)->setData(kQuantityColumnRole, true);
    SetMoneyColumn(ACol, VtQuantityDecimals);
}

bool VtGrid::IsQuantityColumn(int ACol) const
{
    const QTableWidgetItem *h = ACol >= 0 && ACol < columnCount() ? horizontalHeaderItem(ACol) : nullptr;
    return h && h->data(kQuantityColumnRole).toBool();
}

void VtGrid::SetMoneyCell(int ACol, int ARow, double AValue, int ADecimals)
{
    SetMoneyCell(ACol, ARow, Money::FromDouble(AValue), ADecimals);
}

// ---------------------------------------------------------------------------
// size

void VtGrid::SetRowCount(int rows)
{
    setRowCount(std::max(rows, 1) - 1);
}

void VtGrid::SetColCount(int cols)
{
    const int old = columnCount();
    setColumnCount(std::max(cols, 0));
    for (int c = old; c < columnCount(); ++c)
        EnsureHeaderItem(c);
    for (auto it = FAlignments.begin(); it != FAlignments.end();) {
        if (it.key() >= columnCount())
            it = FAlignments.erase(it);
        else
            ++it;
    }
    // Blocks lose the columns that went; a block whose top-left cell went goes.
    std::vector<Merge> kept;
    for (Merge m : FMerges) {
        if (m.col >= columnCount())
            continue;
        m.cols = std::min(m.cols, columnCount() - m.col);
        if (m.cols > 1 || m.rows > 1)
            kept.push_back(m);
    }
    FMerges = kept;
}

void VtGrid::InsertRows(int ARow, int ACount)
{
    if (ACount <= 0 || ARow < 1 || ARow > RowCount())
        return;
    for (int i = 0; i < ACount; ++i)
        insertRow(ARow - 1);
}

void VtGrid::RemoveRows(int ARow, int ACount)
{
    if (ARow < 1 || ARow >= RowCount() || ACount <= 0)
        return;
    // One removal of the block: a page of rows dropped at once costs one
    // change of the model, not one per row.
    model()->removeRows(ARow - 1, std::min(ACount, RowCount() - ARow));
}

void VtGrid::ClearRows()
{
    FSearchActive = false;
    setRowCount(0);
    FMerges.clear();
}

void VtGrid::MoveRow(int AFromRow, int AToRow)
{
    if (AFromRow == AToRow || AFromRow < 1 || AFromRow >= RowCount() || AToRow < 1 || AToRow >= RowCount())
        return;
    const int from = AFromRow - 1, to = AToRow - 1;
    const int keepColumn = std::max(currentColumn(), 0);
    const bool wasCurrent = currentRow() == from;
    QList<QTableWidgetItem *> items;
    for (int c = 0; c < columnCount(); ++c)
        items.append(takeItem(from, c));
    const bool hidden = isRowHidden(from);
    removeRow(from);
    insertRow(to);
    for (int c = 0; c < columnCount(); ++c)
        if (items[c])
            setItem(to, c, items[c]);
    setRowHidden(to, hidden);
    if (wasCurrent)
        setCurrentCell(to, keepColumn);
}

int VtGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

// ---------------------------------------------------------------------------
// cells

QTableWidgetItem *VtGrid::CellItem(int ACol, int ARow)
{
    if (ACol < 0 || ACol >= columnCount() || ARow < 1 || ARow >= RowCount())
        return nullptr;
    QTableWidgetItem *it = item(ARow - 1, ACol);
    if (!it) {
        it = new QTableWidgetItem();
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        it->setTextAlignment(ColumnAlignment(ACol));
        setItem(ARow - 1, ACol, it);
    }
    return it;
}

const QTableWidgetItem *VtGrid::CellItem(int ACol, int ARow) const
{
    if (ACol < 0 || ACol >= columnCount() || ARow < 1 || ARow >= RowCount())
        return nullptr;
    return item(ARow - 1, ACol);
}

void VtGrid::EnsureHeaderItem(int ACol)
{
    if (!horizontalHeaderItem(ACol))
        setHorizontalHeaderItem(ACol, new QTableWidgetItem(QString()));
}

QString VtGrid::Cells(int ACol, int ARow) const
{
    if (ACol < 0 || ACol >= columnCount())
        return QString();
    if (ARow == 0) {
        const QTableWidgetItem *h = horizontalHeaderItem(ACol);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem *it = CellItem(ACol, ARow);
    return it ? it->text() : QString();
}

void VtGrid::SetCells(int ACol, int ARow, const QString &AText)
{
    if (ARow == 0) {
        if (ACol < 0 || ACol >= columnCount())
            return;
        EnsureHeaderItem(ACol);
        horizontalHeaderItem(ACol)->setText(AText);
        if (IsKeyCaption(AText))
            SetColWidths(ACol, 0);
        return;
    }
    QTableWidgetItem *it = CellItem(ACol, ARow);
    if (!it)
        return;
    const int places = MoneyColumnDecimals(ACol);
    const std::optional<Money> amount = places >= 0 ? VtMoneyFromText(AText) : std::nullopt;
    if (!amount) {
        it->setText(AText);
        if (it->data(kMoneyRole).isValid())
            it->setData(kMoneyRole, QVariant());
        if (IsGainColumn(ACol))
            ColourGainItem(it);
        return;
    }
    // A colour the page gave the cell stays, unless it is the negative
    // colour of an amount this one replaces; a gain column colours by sign.
    const QColor negative = QColor::fromRgb(VtThemeColor::Negative);
    const QBrush kept = it->foreground();
    SetMoneyCell(ACol, ARow, *amount, places);
    if (!IsGainColumn(ACol) && amount->Raw() >= 0 && kept.style() != Qt::NoBrush && kept.color() != negative)
        it->setForeground(kept);
}

void VtGrid::SetMoneyColumn(int ACol, int ADecimals)
{
    if (ACol < 0 || ACol >= columnCount())
        return;
    EnsureHeaderItem(ACol);
    if (ADecimals < 0) {
        horizontalHeaderItem(ACol)->setData(kMoneyColumnRole, QVariant());
        horizontalHeaderItem(ACol)->setData(kQuantityColumnRole, QVariant());
        return;
    }
    horizontalHeaderItem(ACol)->setData(kMoneyColumnRole, std::clamp(ADecimals, 0, 4));
    SetColumnAlignment(ACol, Qt::AlignRight | Qt::AlignVCenter);
    for (int r = 1; r < RowCount(); ++r) {
        const QTableWidgetItem *it = item(r - 1, ACol);
        if (!it)
            continue;
        // A cell that keeps its exact amount is formatted from it.
        const QVariant exact = it->data(kMoneyRole);
        if (exact.isValid())
            SetMoneyCell(ACol, r, exact.value<Money>(), MoneyColumnDecimals(ACol));
        else
            SetCells(ACol, r, it->text());
    }
}

int VtGrid::MoneyColumnDecimals(int ACol) const
{
    if (ACol < 0 || ACol >= columnCount())
        return -1;
    const QTableWidgetItem *h = horizontalHeaderItem(ACol);
    const QVariant places = h ? h->data(kMoneyColumnRole) : QVariant();
    return places.isValid() ? places.toInt() : -1;
}

Money VtGrid::CellMoney(int ACol, int ARow) const
{
    const QTableWidgetItem *it = CellItem(ACol, ARow);
    if (!it)
        return Money();
    const QVariant exact = it->data(kMoneyRole);
    if (exact.isValid())
        return exact.value<Money>();
    return VtMoneyFromText(it->text()).value_or(Money());
}

std::optional<Money> VtGrid::CellAmount(int ACol, int ARow, QString *AError) const
{
    const QString text = Cells(ACol, ARow);
    if (text.trimmed().isEmpty())
        return Money();
    QString reason;
    if (VtAmountFromText(text, &reason))
        return CellMoney(ACol, ARow);
    if (AError)
        *AError = QStringLiteral("第%1行：").arg(ARow) + reason;
    return std::nullopt;
}

void VtGrid::SetHeaders(const QStringList &AHeaders)
{
    if (columnCount() < AHeaders.size())
        SetColCount(int(AHeaders.size()));
    for (int c = 0; c < AHeaders.size(); ++c)
        SetCells(c, 0, AHeaders[c]);
}

QVariant VtGrid::Objects(int ACol, int ARow) const
{
    const QTableWidgetItem *it = CellItem(ACol, ARow);
    return it ? it->data(kObjectRole) : QVariant();
}

void VtGrid::SetObjects(int ACol, int ARow, const QVariant &AValue)
{
    if (QTableWidgetItem *it = CellItem(ACol, ARow))
        it->setData(kObjectRole, AValue);
}

void VtGrid::SetFontColor(int ACol, int ARow, const QColor &AColor)
{
    if (QTableWidgetItem *it = CellItem(ACol, ARow))
        it->setForeground(AColor.isValid() ? QBrush(AColor) : QBrush());
}

QColor VtGrid::FontColor(int ACol, int ARow) const
{
    const QTableWidgetItem *it = CellItem(ACol, ARow);
    if (!it || it->foreground().style() == Qt::NoBrush)
        return QColor();
    return it->foreground().color();
}

void VtGrid::SetCellColor(int ACol, int ARow, const QColor &AColor)
{
    if (QTableWidgetItem *it = CellItem(ACol, ARow))
        it->setBackground(AColor.isValid() ? QBrush(AColor) : QBrush());
}

void VtGrid::SetCellBold(int ACol, int ARow, bool ABold)
{
    if (QTableWidgetItem *it = CellItem(ACol, ARow)) {
        QFont f = it->font();
        f.setBold(ABold);
        it->setFont(f);
    }
}

bool VtGrid::CellBold(int ACol, int ARow) const
{
    const QTableWidgetItem *it = CellItem(ACol, ARow);
    return it && it->font().bold();
}

void VtGrid::SetCellStrikeOut(int ACol, int ARow, bool AStrikeOut)
{
    if (QTableWidgetItem *it = CellItem(ACol, ARow)) {
        QFont f = it->font();
        f.setStrikeOut(AStrikeOut);
        it->setFont(f);
    }
}

bool VtGrid::CellStrikeOut(int ACol, int ARow) const
{
    const QTableWidgetItem *it = CellItem(ACol, ARow);
    return it && it->font().strikeOut();
}

void VtGrid::SetCellIcon(int ACol, int ARow, const QIcon &AIcon)
{
    if (QTableWidgetItem *it = CellItem(ACol, ARow))
        it->setIcon(AIcon);
}

void VtGrid::RemoveCellIcon(int ACol, int ARow)
{
    // A cell that never had an icon keeps no empty one: registers clear the
    // icon column on every row they load.
    QTableWidgetItem *it = CellItem(ACol, ARow);
    if (it && it->data(Qt::DecorationRole).isValid())
        it->setIcon(QIcon());
}

bool VtGrid::HasCellIcon(int ACol, int ARow) const
{
    const QTableWidgetItem *it = CellItem(ACol, ARow);
    return it && !it->icon().isNull();
}

void VtGrid::SetCellHint(int ACol, int ARow, const QString &AHint)
{
    if (QTableWidgetItem *it = CellItem(ACol, ARow))
        it->setToolTip(AHint);
}

// ---------------------------------------------------------------------------
// check boxes

void VtGrid::AddCheckBox(int ACol, int ARow, bool AChecked)
{
    if (QTableWidgetItem *it = CellItem(ACol, ARow)) {
        FSettingCheck = true;
        it->setData(kLastCheckRole, AChecked);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
        FSettingCheck = false;
    }
}

void VtGrid::RemoveCheckBox(int ACol, int ARow)
{
    if (QTableWidgetItem *it = CellItem(ACol, ARow)) {
        FSettingCheck = true;
        it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
        it->setData(Qt::CheckStateRole, QVariant());
        it->setData(kLastCheckRole, QVariant());
        FSettingCheck = false;
    }
}

bool VtGrid::HasCheckBox(int ACol, int ARow) const
{
    const QTableWidgetItem *it = CellItem(ACol, ARow);
    return it && (it->flags() & Qt::ItemIsUserCheckable);
}

bool VtGrid::GetCheckBoxState(int ACol, int ARow, bool &AChecked) const
{
    if (!HasCheckBox(ACol, ARow))
        return false;
    AChecked = CellItem(ACol, ARow)->checkState() == Qt::Checked;
    return true;
}

void VtGrid::SetCheckBoxState(int ACol, int ARow, bool AChecked)
{
    if (!HasCheckBox(ACol, ARow))
        return;
    QTableWidgetItem *it = CellItem(ACol, ARow);
    FSettingCheck = true;
    it->setData(kLastCheckRole, AChecked);
    it->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
    FSettingCheck = false;
}

// ---------------------------------------------------------------------------
// merged cells

const VtGrid::Merge *VtGrid::MergeAt(int ACol, int AViewRow) const
{
    for (const Merge &m : FMerges)
        if (ACol >= m.col && ACol < m.col + m.cols && AViewRow >= m.row && AViewRow < m.row + m.rows)
            return &m;
    return nullptr;
}

void VtGrid::MergeCells(int ACol, int ARow, int AColCount, int ARowCount)
{
    if (ACol < 0 || ARow < 1 || AColCount < 1 || ARowCount < 1)
        return;
    AColCount = std::min(AColCount, columnCount() - ACol);
    ARowCount = std::min(ARowCount, RowCount() - ARow);
    if (AColCount < 1 || ARowCount < 1 || (AColCount == 1 && ARowCount == 1))
        return;
    // A new block replaces every block it touches.
    const int r0 = ARow - 1;
    std::vector<Merge> kept;
    for (const Merge &m : FMerges) {
        const bool overlaps = m.col < ACol + AColCount && ACol < m.col + m.cols && m.row < r0 + ARowCount
                              && r0 < m.row + m.rows;
        if (overlaps)
            setSpan(m.row, m.col, 1, 1);
        else
            kept.push_back(m);
    }
    FMerges = kept;
    FMerges.push_back(Merge{ACol, r0, AColCount, ARowCount});
    setSpan(r0, ACol, ARowCount, AColCount);
}

void VtGrid::SplitCells(int ACol, int ARow)
{
    const int r0 = ARow - 1;
    for (auto it = FMerges.begin(); it != FMerges.end(); ++it) {
        if (it->col == ACol && it->row == r0) {
            setSpan(r0, ACol, 1, 1);
            FMerges.erase(it);
            return;
        }
    }
}

void VtGrid::SplitAllCells()
{
    FMerges.clear();
    clearSpans();
}

QSize VtGrid::CellSpan(int ACol, int ARow) const
{
    const Merge *m = MergeAt(ACol, ARow - 1);
    if (m && m->col == ACol && m->row == ARow - 1)
        return QSize(m->cols, m->rows);
    return QSize(1, 1);
}

bool VtGrid::IsCoveredCell(int ACol, int ARow) const
{
    const Merge *m = MergeAt(ACol, ARow - 1);
    return m && !(m->col == ACol && m->row == ARow - 1);
}

// ---------------------------------------------------------------------------
// columns

int VtGrid::ColWidths(int ACol) const
{
    if (ACol < 0 || ACol >= columnCount() || isColumnHidden(ACol))
        return 0;
    return columnWidth(ACol);
}

void VtGrid::SetColWidths(int ACol, int AWidth)
{
    if (ACol < 0 || ACol >= columnCount())
        return;
    FSettingWidths = true;
    if (AWidth <= 0 || IsKeyCaption(Cells(ACol, 0))) {
        setColumnHidden(ACol, true);
    } else {
        setColumnHidden(ACol, false);
        setColumnWidth(ACol, AWidth);
    }
    FSettingWidths = false;
}

QString VtGrid::ColumnName(int ACol) const
{
    const QTableWidgetItem *h = (ACol >= 0 && ACol < columnCount()) ? horizontalHeaderItem(ACol) : nullptr;
    return h ? h->data(kColumnNameRole).toString() : QString();
}

void VtGrid::SetColumnName(int ACol, const QString &AName)
{
    if (ACol < 0 || ACol >= columnCount())
        return;
    EnsureHeaderItem(ACol);
    horizontalHeaderItem(ACol)->setData(kColumnNameRole, AName);
}

int VtGrid::ColumnByName(const QString &AName) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (ColumnName(c) == AName)
            return c;
    return -1;
}

void VtGrid::SetColumnAlignment(int ACol, Qt::Alignment AAlign)
{
    if (ACol < 0 || ACol >= columnCount())
        return;
    FAlignments[ACol] = AAlign;
    // The title stands over its figures.
    EnsureHeaderItem(ACol);
    horizontalHeaderItem(ACol)->setTextAlignment(AAlign);
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem *it = item(r, ACol))
            it->setTextAlignment(AAlign);
}

Qt::Alignment VtGrid::ColumnAlignment(int ACol) const
{
    return FAlignments.value(ACol, Qt::AlignLeft | Qt::AlignVCenter);
}

// ---------------------------------------------------------------------------
// current row

int VtGrid::Row() const
{
    return currentRow() < 0 ? 0 : currentRow() + 1;
}

int VtGrid::Col() const
{
    return std::max(currentColumn(), 0);
}

void VtGrid::SelectRow(int ARow, int ACol)
{
    if (ARow < 1 || ARow >= RowCount())
        return;
    int col = ACol >= 0 ? ACol : std::max(currentColumn(), 0);
    if (col >= columnCount())
        col = 0;
    setCurrentCell(ARow - 1, col);
    selectRow(ARow - 1);
}

void VtGrid::ScrollToRow(int ARow)
{
    if (ARow < 1 || ARow >= RowCount() || columnCount() == 0)
        return;
    scrollTo(model()->index(ARow - 1, 0));
}

QList<int> VtGrid::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows.append(i.row() + 1);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// ---------------------------------------------------------------------------
// sorting

void VtGrid::ReadAllRows()
{
    if (!FReadRest || FReadingRest)
        return;
    FReadingRest = true;
    const auto done = qScopeGuard([this] { FReadingRest = false; });
    FReadRest();
}

void VtGrid::SortByColumn(int ACol, Qt::SortOrder AOrder)
{
    if (ACol < 0 || ACol >= columnCount())
        return;
    FSortColumn = ACol;
    FSortDirection = AOrder;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(ACol, AOrder);
    // A list read in pages is read again in the new order by its owner when
    // it can; else the sort orders the whole list, not the part read so far.
    if (FSortReader && !FReadingRest && FSortReader(ACol, AOrder))
        return;
    ReadAllRows();
    const int rows = rowCount();
    if (rows < 2)
        return;
    // Merged blocks do not survive a reordering of their rows.
    SplitAllCells();
    FSearchActive = false;

    struct RowData
    {
        QString key;
        double number;
        bool blank;
    };
    std::vector<RowData> data(rows);
    bool numeric = true;
    for (int r = 0; r < rows; ++r) {
        RowData &d = data[r];
        const QTableWidgetItem *keyItem = item(r, ACol);
        d.key = keyItem ? keyItem->text() : QString();
        d.blank = d.key.trimmed().isEmpty();
        d.number = 0;
        if (!d.blank && !CellNumber(d.key, d.number))
            numeric = false;
    }
    std::vector<int> order(rows);
    for (int r = 0; r < rows; ++r)
        order[r] = r;
    // Group rows and the footer stay where they are: each one is a segment
    // of its own and the data rows between them a segment, and rows move
    // only inside their segment.
    std::vector<int> segment(rows);
    int seg = 0;
    for (int r = 0; r < rows; ++r) {
        const bool fixed = IsGroupRow(r + 1) || IsFooterRow(r + 1);
        if (fixed || (r > 0 && (IsGroupRow(r) || IsFooterRow(r))))
            ++seg;
        segment[r] = seg;
    }
    const bool ascending = AOrder == Qt::AscendingOrder;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (segment[a] != segment[b])
            return segment[a] < segment[b];
        const RowData &x = data[a], &y = data[b];
        if (x.blank || y.blank)
            return !x.blank && y.blank; // blanks last in either direction
        int cmp;
        if (numeric)
            cmp = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
        else
            cmp = VtCompareText(x.key, y.key);
        return ascending ? cmp < 0 : cmp > 0;
    });

    const int currentCol = currentColumn();
    const int current = currentRow();
    const bool selected = current >= 0 && selectionModel()->isRowSelected(current, QModelIndex());
    PermuteRows(order);
    MergeGroupCaptions();
    // The record selected stays selected where the sort moved it.
    if (current >= 0) {
        const auto moved = std::find(order.cbegin(), order.cend(), current);
        const int row = moved == order.cend() ? current : int(moved - order.cbegin());
        setCurrentCell(row, std::max(currentCol, 0));
        if (selected) {
            clearSelection();
            selectRow(row);
        }
    }
}

void VtGrid::PermuteRows(const std::vector<int> &AOrder)
{
    struct Moved
    {
        QList<QTableWidgetItem *> items;
        bool hidden;
        int height;
    };
    const int rows = int(AOrder.size());
    const int cols = columnCount();
    std::vector<Moved> data(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        data[r].hidden = isRowHidden(r);
        data[r].height = rowHeight(r);
        for (int c = 0; c < cols; ++c)
            data[r].items.append(takeItem(r, c));
    }
    for (int r = 0; r < rows; ++r) {
        const Moved &d = data[size_t(AOrder[size_t(r)])];
        for (int c = 0; c < cols; ++c)
            if (d.items[c])
                setItem(r, c, d.items[c]);
        setRowHidden(r, d.hidden);
        setRowHeight(r, d.height);
    }
}

void VtGrid::HeaderClicked(int ASection)
{
    emit ClickCell(0, ASection);
    if (!FSortOnHeaderClick)
        return;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (ASection == FSortColumn && FSortDirection == Qt::AscendingOrder)
        order = Qt::DescendingOrder;
    // Tens of thousands of rows take a while to sort.
    if (RowCount() > kBusySortRows)
        VtBusyUntilIdle();
    SortByColumn(ASection, order);
    emit ClickSort(ASection);
}

// ---------------------------------------------------------------------------
// filter

bool VtGrid::MatchFilterCondition(const QString &ACondition, const QString &AText)
{
    static const char *const ops[] = {">=", "<=", "<>", ">", "<", "="};
    const QString cond = ACondition.trimmed();
    for (const char *op : ops) {
        const QString o = QString::fromLatin1(op);
        if (!cond.startsWith(o))
            continue;
        const QString value = cond.mid(o.size()).trimmed();
        double a = 0, b = 0;
        int cmp;
        if (CellNumber(AText, a) && CellNumber(value, b))
            cmp = a < b ? -1 : (a > b ? 1 : 0);
        else
            cmp = QString::compare(AText.trimmed(), value, Qt::CaseInsensitive);
        if (o == QLatin1String(">="))
            return cmp >= 0;
        if (o == QLatin1String("<="))
            return cmp <= 0;
        if (o == QLatin1String("<>"))
            return cmp != 0;
        if (o == QLatin1String(">"))
            return cmp > 0;
        if (o == QLatin1String("<"))
            return cmp < 0;
        return cmp == 0;
    }
    // A pattern: * stands for any run of characters, ? for one character.
    QString pattern;
    for (const QChar ch : cond) {
        if (ch == QLatin1Char('*'))
            pattern += QStringLiteral(".*");
        else if (ch == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(ch));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                QRegularExpression::CaseInsensitiveOption
                                    | QRegularExpression::DotMatchesEverythingOption);
    return re.match(AText).hasMatch();
}

void VtGrid::ClearFilter()
{
    FFilter.clear();
    ApplyFilter();
}

void VtGrid::SetFilter(int ACol, const QString &ACondition)
{
    FFilter[ACol] = ACondition;
    ApplyFilter();
}

void VtGrid::SetFilterActive(bool AValue)
{
    FFilterActive = AValue;
    ApplyFilter();
}

void VtGrid::ApplyFilter()
{
    for (int r = 0; r < rowCount(); ++r) {
        bool shown = true;
        if (FFilterActive) {
            for (auto it = FFilter.cbegin(); it != FFilter.cend() && shown; ++it) {
                const QTableWidgetItem *cell =
                    (it.key() >= 0 && it.key() < columnCount()) ? item(r, it.key()) : nullptr;
                shown = MatchFilterCondition(it.value(), cell ? cell->text() : QString());
            }
        }
        setRowHidden(r, !shown);
    }
}

bool VtGrid::RowVisible(int ARow) const
{
    return ARow >= 1 && ARow < RowCount() && !isRowHidden(ARow - 1);
}

// ---------------------------------------------------------------------------
// find

bool VtGrid::CellMatches(int ACol, int AViewRow) const
{
    if (isRowHidden(AViewRow) || ColWidths(ACol) <= 0)
        return false;
    if (FSearchCol >= 0 && ACol != FSearchCol)
        return false;
    const QTableWidgetItem *it = item(AViewRow, ACol);
    return it && VtTextContains(it->text(), FSearchText);
}

QPoint VtGrid::SearchFrom(int ACol, int AViewRow, bool AIncludeStart)
{
    for (;;) {
        const int cols = columnCount();
        const int rows = rowCount();
        if (cols == 0 || rows == 0)
            break;
        long long pos = (long long)AViewRow * cols + ACol;
        const long long last = (long long)rows * cols - 1;
        const int step = FSearchBackward ? -1 : 1;
        if (!AIncludeStart)
            pos += step;
        for (; pos >= 0 && pos <= last; pos += step) {
            const int r = int(pos / cols), c = int(pos % cols);
            if (CellMatches(c, r)) {
                // Scrolled into view, a list read in pages may read rows
                // above it: the cell is followed to where it stands then.
                const QPersistentModelIndex found(model()->index(r, c));
                setCurrentCell(r, c);
                if (found.isValid()) {
                    selectRow(found.row());
                    scrollTo(found);
                    if (currentIndex() != found)
                        setCurrentCell(found.row(), c);
                }
                FSearchFoundCol = c;
                FSearchFoundRow = found.isValid() ? found.row() : r;
                return QPoint(c, FSearchFoundRow + 1);
            }
        }
        // Past the rows held: the list's statement finds the next row
        // beyond them, and the search goes on from there.
        if (!FFindByStatement || !FFindBeyond)
            break;
        const int row = FFindBeyond(FSearchText, FSearchCol, FSearchBackward, false);
        if (row <= 0)
            break;
        ACol = FSearchBackward ? columnCount() - 1 : 0;
        AViewRow = row - 1;
        AIncludeStart = true;
    }
    FSearchActive = false;
    return QPoint(-1, -1);
}

QPoint VtGrid::FindFirst(const QString &AText, int ACol, bool ABackward)
{
    FSearchText = AText;
    FSearchCol = ACol;
    FSearchBackward = ABackward;
    FSearchActive = !AText.isEmpty();
    FFindByStatement = false;
    if (!FSearchActive)
        return QPoint(-1, -1);
    // A new search looks through the whole list: one read in pages asks
    // its statement for the first match from the list's end it starts at.
    if (FFindBeyond) {
        const int row = FFindBeyond(AText, ACol, ABackward, true);
        if (row == 0) {
            FSearchActive = false;
            return QPoint(-1, -1);
        }
        if (row > 0) {
            FFindByStatement = true;
            return SearchFrom(ABackward ? columnCount() - 1 : 0, row - 1, true);
        }
    }
    ReadAllRows();
    if (ABackward)
        return SearchFrom(columnCount() - 1, rowCount() - 1, true);
    return SearchFrom(0, 0, true);
}

QPoint VtGrid::FindNext()
{
    if (!FSearchActive)
        return QPoint(-1, -1);
    return SearchFrom(FSearchFoundCol, FSearchFoundRow, false);
}

// ---------------------------------------------------------------------------
// clipboard

QString VtGrid::SelectedText() const
{
    QStringList lines;
    for (int row : SelectedRows()) {
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            if (ColWidths(c) > 0)
                cells.append(Cells(c, row));
        lines.append(cells.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

void VtGrid::CopyToClipboard() const
{
    const QString text = SelectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// ---------------------------------------------------------------------------
// column widths in the INI file

void VtGrid::SetColumnSizeStore(const QString &AFileName, const QString &ASection)
{
    FSizeFile = AFileName;
    FSizeSection = ASection;
}

namespace {

// The columns' names in order, as "ColNames" keeps them beside the widths.
QString ColumnNamesKey(const VtGrid &AGrid)
{
    QStringList names;
    for (int c = 0; c < AGrid.ColCount(); ++c)
        names << AGrid.ColumnName(c);
    return names.join(QLatin1Char(','));
}

// Whether a section written before the check keys holds exactly one width
// key per column, Col0 to Col<cols-1>: a section of another column set may
// end on the same number and still be shifted by one.
bool HoldsOneWidthPerColumn(const TVtIniFile &AIni, const QString &ASection, int ACols)
{
    if (ACols == 0)
        return false;
    int widths = 0;
    for (const QString &key : AIni.ReadSection(ASection)) {
        if (!key.startsWith(QLatin1String("Col"), Qt::CaseInsensitive))
            continue;
        bool number = false;
        const int c = key.mid(3).toInt(&number);
        if (!number)
            continue;
        if (c < 0 || c >= ACols)
            return false;
        ++widths;
    }
    return widths == ACols;
}

} // namespace

// A section stored for another set of columns changes nothing: its
// "ColCount" and "ColNames" differ from the grid's or, written before they
// were kept, its Col keys are not one per column (as many as its columns, numbered
// from 0). Saving writes both.
void VtGrid::LoadColumnSizes()
{
    if (FSizeFile.isEmpty() || FSizeSection.isEmpty())
        return;
    try {
        const TVtIniFile ini(FSizeFile);
        // Widths go by column number: a section kept for another set of
        // columns would hide or squeeze the wrong ones.
        const int cols = columnCount();
        if (ini.ValueExists(FSizeSection, QStringLiteral("ColCount"))
            || ini.ValueExists(FSizeSection, QStringLiteral("ColNames"))) {
            if (ini.ReadInteger(FSizeSection, QStringLiteral("ColCount"), -1) != cols
                || ini.ReadString(FSizeSection, QStringLiteral("ColNames"), QString()) != ColumnNamesKey(*this))
                return;
        } else if (!HoldsOneWidthPerColumn(ini, FSizeSection, cols)) {
            return;
        }
        for (int c = 0; c < columnCount(); ++c) {
            const int current = ColWidths(c);
            const int width = ini.ReadInteger(FSizeSection, QStringLiteral("Col%1").arg(c), current);
            if (width != current)
                SetColWidths(c, width);
        }
    } catch (const EVtError &) {
        // an unreadable file leaves the widths as designed
    }
}

bool VtGrid::SaveColumnSizes() const
{
    if (FSizeFile.isEmpty() || FSizeSection.isEmpty())
        return false;
    try {
        // The other sections of the file (other pages, other grids) are kept.
        TVtIniFile ini(FSizeFile);
        for (int c = 0; c < columnCount(); ++c)
            ini.WriteInteger(FSizeSection, QStringLiteral("Col%1").arg(c), ColWidths(c));
        ini.WriteInteger(FSizeSection, QStringLiteral("ColCount"), columnCount());
        ini.WriteString(FSizeSection, QStringLiteral("ColNames"), ColumnNamesKey(*this));
        ini.UpdateFile();
        return true;
    } catch (const EVtError &) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// events

void VtGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex at = indexAt(event->position().toPoint());
        FClickedOffSelection = at.isValid() && !selectionModel()->isSelected(at);
    }
    QTableWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        const int col = index.isValid() ? index.column() : columnAt(int(event->position().x()));
        emit RightClickCell(index.isValid() ? index.row() + 1 : -1, col);
    }
}

void VtGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        CopyToClipboard();
        event->accept();
        return;
    }
    const QModelIndex current = currentIndex();
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (plain && state() != EditingState && current.isValid()
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        const int col = MissingRequiredCol(current.row() + 1);
        if (col >= 0) {
            setCurrentCell(current.row(), col);
            edit(currentIndex());
            event->accept();
            return;
        }
    }
    // A key typed on a read-only cell (the row number) would be dropped
    // without a word: it goes into the next cell that takes it.
    // (Space stays: it ticks a check box cell.)
    if (FTypedCellsOnly && plain && state() != EditingState && current.isValid()
        && !(current.flags() & Qt::ItemIsEditable) && event->key() != Qt::Key_Space
        && !HasCheckBox(current.column(), current.row() + 1) && !event->text().isEmpty()
        && event->text().at(0).isPrint()) {
        const QModelIndex next = TypedCellFrom(current, true);
        if (next.isValid())
            setCurrentIndex(next);
    }
    QTableWidget::keyPressEvent(event);
}

QModelIndex VtGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (FTypedCellsOnly && (cursorAction == MoveNext || cursorAction == MovePrevious)) {
        // Past the last (or before the first) cell that takes typing there
        // is no cell to go to, so Tab leaves the grid for the next control
        // instead of going round the grid again.
        return TypedCellFrom(currentIndex(), cursorAction == MoveNext);
    }
    return QTableWidget::moveCursor(cursorAction, modifiers);
}

QModelIndex VtGrid::TypedCellFrom(const QModelIndex &AFrom, bool AForward) const
{
    const int rows = rowCount();
    const int cols = columnCount();
    if (rows == 0 || cols == 0)
        return {};
    const int cells = rows * cols;
    int at = AFrom.isValid() ? AFrom.row() * cols + horizontalHeader()->visualIndex(AFrom.column())
                             : (AForward ? -1 : cells);
    for (at = AForward ? at + 1 : at - 1; at >= 0 && at < cells; at = AForward ? at + 1 : at - 1) {
        const int row = at / cols;
        const int col = horizontalHeader()->logicalIndex(at % cols);
        if (isRowHidden(row) || isColumnHidden(col))
            continue;
        // A check box cell (a row's tick) is one the keys work too.
        const QModelIndex index = model()->index(row, col);
        if (((index.flags() & Qt::ItemIsEditable) || HasCheckBox(col, row + 1)) && (index.flags() & Qt::ItemIsEnabled))
            return index;
    }
    return {};
}

bool VtGrid::RowHasText(int ARow) const
{
    for (int col = 0; col < ColCount(); ++col) {
        const QTableWidgetItem *cell = item(ARow - 1, col);
        if (cell && (cell->flags() & Qt::ItemIsEditable) && !cell->text().trimmed().isEmpty())
            return true;
    }
    return false;
}

int VtGrid::MissingRequiredCol(int ARow) const
{
    if (FRequiredCols.isEmpty() || ARow < 1 || ARow >= RowCount() || !RowHasText(ARow))
        return -1;
    for (int col : FRequiredCols)
        if (Cells(col, ARow).trimmed().isEmpty())
            return col;
    return -1;
}

void VtGrid::keyReleaseEvent(QKeyEvent *event)
{
    QTableWidget::keyReleaseEvent(event);
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (!event->isAutoRepeat())
            emit NavigationKeyUp(event->key());
        break;
    default:
        break;
    }
}

void VtGrid::ShowPopup(const QPoint &AGlobalPos)
{
    if (FPopupMenu)
        FPopupMenu->popup(AGlobalPos);
}

void VtGrid::contextMenuEvent(QContextMenuEvent *event)
{
    ShowPopup(event->globalPos());
    event->accept();
}

void VtGrid::HeaderContextMenu(const QPoint &APos)
{
    emit RightClickCell(0, horizontalHeader()->logicalIndexAt(APos));
    ShowPopup(horizontalHeader()->mapToGlobal(APos));
}

void VtGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    emit Resized();
}

void VtOnModelContentChange(QAbstractItemModel *AModel, QObject *AContext, const std::function<void()> &AChanged)
{
    QObject::connect(AModel, &QAbstractItemModel::dataChanged, AContext, AChanged);
    QObject::connect(AModel, &QAbstractItemModel::rowsInserted, AContext, AChanged);
    QObject::connect(AModel, &QAbstractItemModel::rowsRemoved, AContext, AChanged);
    QObject::connect(AModel, &QAbstractItemModel::columnsInserted, AContext, AChanged);
    QObject::connect(AModel, &QAbstractItemModel::columnsRemoved, AContext, AChanged);
    QObject::connect(AModel, &QAbstractItemModel::modelReset, AContext, AChanged);
    QObject::connect(AModel, &QAbstractItemModel::layoutChanged, AContext, AChanged);
}
