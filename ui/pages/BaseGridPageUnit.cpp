#include "BaseGridPageUnit.h"

#include "BaseGridFindFrm.h"
#include "VtBusyCursor.h"
#include "DmUnit.h"
#include "GridPreview.h"
#include "ModalFrm.h"
#include "VtExcel.h"
#include "VtGrid.h"
#include "VtGridFit.h"
#include "VtPrintPreview.h"
#include "VtProgram.h"
#include "VtTBXControls.h"
#include "VtTBXTabs.h"
#include "VtPageBar.h"
#include "VtScrolledPage.h"
#include "VtTheme.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

std::optional<QSize> &PinnedScreenSize()
{
    static std::optional<QSize> size;
    return size;
}

// The preference that decides whether column widths are saved; on while
// there is no preferences object, as its default is.
bool AutoSaveGridColWidth()
{
    const TVtProgram *program = VtProgramObject();
    return program ? program->AutoSaveGridColWidth() : true;
}

QFrame *Panel(QWidget *parent, const char *name, QBoxLayout::Direction direction)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::NoFrame);
    auto *layout = new QBoxLayout(direction, panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return panel;
}

void AddTo(QWidget *parent, QWidget *child, int stretch = 0)
{
    static_cast<QBoxLayout *>(parent->layout())->addWidget(child, stretch);
}

} // namespace

TBaseGridPage::TBaseGridPage(QWidget *parent)
    : TCommPage(parent)
{
    setObjectName(QStringLiteral("BaseGridPage"));
    auto *background = new QHBoxLayout(pnlbackgroud);
    background->setContentsMargins(0, 0, 0, 0);
    background->setSpacing(0);

    // The left dock with its panel; pages that use it show it. The panel
    // scrolls up and down in a window lower than its rows.
    DockLeft = Panel(pnlbackgroud, "DockLeft", QBoxLayout::TopToBottom);
    pnlcommleft = Panel(DockLeft, "pnlcommleft", QBoxLayout::TopToBottom);
    // What a page puts there keeps the page margin off the window's edge
    // (the right-hand side's margin parts it from the grid) and the
    // spacing between its pieces.
    pnlcommleft->layout()->setContentsMargins(VtThemeMetric::LayoutMargin, VtThemeMetric::LayoutMargin, 0,
                                              VtThemeMetric::LayoutMargin);
    pnlcommleft->layout()->setSpacing(VtThemeMetric::Spacing);
    AddTo(DockLeft, VtNewPanelScroller(DockLeft, pnlcommleft, QStringLiteral("pnlcommleftscroll")), 1);
    DockLeft->setVisible(false);
    background->addWidget(DockLeft);

    pnlcommright = Panel(pnlbackgroud, "pnlcommright", QBoxLayout::TopToBottom);
    // Title, tabs and grid keep the page margin off the window's edge.
    pnlcommright->layout()->setContentsMargins(VtThemeMetric::LayoutMargin, VtThemeMetric::LayoutMargin,
                                               VtThemeMetric::LayoutMargin, VtThemeMetric::LayoutMargin);
    pnlcommright->layout()->setSpacing(VtThemeMetric::Spacing);
    background->addWidget(pnlcommright, 1);

    pnlhead = Panel(pnlcommright, "pnlhead", QBoxLayout::LeftToRight);
    // The title's row keeps its links and checks apart; the page's spacing
    // already sets it off from the tabs below.
    pnlhead->layout()->setSpacing(VtThemeMetric::Spacing);
    lblcommhead = new TVtTBXLinkLabel(QStringLiteral("页面标题"), pnlhead);
    lblcommhead->setObjectName(QStringLiteral("lblcommhead"));
    VtSetTextRole(lblcommhead, QStringLiteral("title"));
    AddTo(pnlhead, lblcommhead, 1);
    AddTo(pnlcommright, pnlhead);

    TabControlMain = new TVtTBXTabControl(pnlcommright);
    TabControlMain->setObjectName(QStringLiteral("TabControlMain"));
    TabSheetDetail = Panel(TabControlMain, "TabSheetDetail", QBoxLayout::TopToBottom);
    TabSheetMaster = Panel(TabControlMain, "TabSheetMaster", QBoxLayout::TopToBottom);
    TabControlMain->addTab(TabSheetDetail, QStringLiteral("明细"));
    TabControlMain->addTab(TabSheetMaster, QStringLiteral("概况"));
    TabControlMain->setCurrentIndex(0);
    AddTo(pnlcommright, TabControlMain, 1);

    pnlcommtop = Panel(TabSheetDetail, "pnlcommtop", QBoxLayout::TopToBottom);
    // The rows around the grid: the buttons, the filters on top of the grid
    // and the summary under it.
    pnlbutton = VtNewPageBar(pnlcommtop, "pnlbutton");
    pnlgridbackground = Panel(pnlcommtop, "pnlgridbackground", QBoxLayout::TopToBottom);
    pnlgrid = Panel(pnlgridbackground, "pnlgrid", QBoxLayout::TopToBottom);
    pnlgridtop = VtNewPageBar(pnlgrid, "pnlgridtop");
    GridMaster = new VtGrid(pnlgrid);
    GridMaster->setObjectName(QStringLiteral("GridMaster"));
    pnlgridbottom = VtNewPageBar(pnlgrid, "pnlgridbottom", Qt::TopEdge);
    AddTo(pnlgrid, pnlgridtop);
    AddTo(pnlgrid, GridMaster, 1);
    AddTo(pnlgrid, pnlgridbottom);
    AddTo(pnlgridbackground, pnlgrid, 1);
    AddTo(pnlcommtop, pnlbutton);
    AddTo(pnlcommtop, pnlgridbackground, 1);
    pnlcommbottom = Panel(TabSheetDetail, "pnlcommbottom", QBoxLayout::TopToBottom);
    AddTo(TabSheetDetail, pnlcommtop, 1);
    AddTo(TabSheetDetail, pnlcommbottom);

    atprint = new QAction(QStringLiteral("打印"), this);
    atprint->setObjectName(QStringLiteral("atprint"));
    atfind = new QAction(QStringLiteral("查找"), this);
    atfind->setObjectName(QStringLiteral("atfind"));
    atexport = new QAction(QStringLiteral("导出表格"), this);
    atexport->setObjectName(QStringLiteral("atexport"));
    atprint->setIcon(VtIcon(QStringLiteral("print")));
    atfind->setIcon(VtIcon(QStringLiteral("find")));
    atexport->setIcon(VtIcon(QStringLiteral("export")));
    // Ctrl+F finds in the page's grid while the page has the focus.
    atfind->setShortcut(QKeySequence::Find);
    atfind->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(atprint);
    addAction(atfind);
    addAction(atexport);
    connect(atprint, &QAction::triggered, this, &TBaseGridPage::atprintExecute);
    connect(atfind, &QAction::triggered, this, &TBaseGridPage::atfindExecute);
    connect(atexport, &QAction::triggered, this, &TBaseGridPage::atexportExecute);

    pmugridmaster = new QMenu(this);
    pmugridmaster->setObjectName(QStringLiteral("pmugridmaster"));
    pmugridmaster->addAction(atprint);
    pmugridmaster->addAction(atexport);
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(atfind);
    pmucolgridmaster = new QMenu(this);
    pmucolgridmaster->setObjectName(QStringLiteral("pmucolgridmaster"));
    GridMaster->SetPopupMenu(pmugridmaster);

    connect(GridMaster, &VtGrid::RowChanged, this, &TBaseGridPage::GridMasterRowChanged);
    connect(GridMaster, &VtGrid::CellSelected, this, &TBaseGridPage::GridMasterSelectCell);
    connect(GridMaster, &VtGrid::ClickCell, this, &TBaseGridPage::GridMasterClickCell);
    connect(GridMaster, &VtGrid::DblClickCell, this, &TBaseGridPage::GridMasterDblClickCell);
    connect(GridMaster, &VtGrid::RightClickCell, this, &TBaseGridPage::GridMasterRightClickCell);
    connect(GridMaster, &VtGrid::NavigationKeyUp, this, &TBaseGridPage::GridMasterKeyUp);
    connect(GridMaster, &VtGrid::ClickSort, this, &TBaseGridPage::GridMasterClickSort);
    connect(GridMaster, &VtGrid::ColumnSized, this, [this](int, int) { FNeedSaveCol = true; });
    connect(GridMaster, &VtGrid::Resized, this, &TBaseGridPage::GridMasterResize);
    // Rows taken away (a reload clears them all, a delete takes one) leave
    // the highlighted row, if any, as the selected one: never the number of
    // a row that now holds another record. While the view's current row is
    // moved on, it reports the row's number from before the removal.
    connect(GridMaster->model(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int, int) { FSelectedRow = GridMaster->Row(); });

    // The row commands from the keyboard, on the grid alone (a cell's editor
    // has the focus and keeps its keys): Enter edits the row as a double
    // click does,
    // Delete deletes it (the page asks first), Shift+F10 and the menu key
    // open the row menu at the current cell.
    auto onGrid = [this](const QKeySequence &keys, auto action) {
        auto *shortcut = new QShortcut(keys, GridMaster, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            if (GridMaster->Row() > 0)
                action();
        });
    };
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        onGrid(keys, [this] { UpdateRecord(); });
    onGrid(QKeySequence(Qt::Key_Delete), [this] { DeleteRecord(); });
    for (const QKeySequence &keys : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        onGrid(keys, [this] {
            const int row = GridMaster->Row();
            const int col = std::max(0, GridMaster->Col());
            GridMasterRightClickCell(row, col);
            if (QMenu *menu = GridMaster->PopupMenu()) {
                const QRect cell = GridMaster->visualItemRect(GridMaster->currentItem());
                menu->popup(GridMaster->viewport()->mapToGlobal(cell.bottomLeft()));
            }
        });
    }

    SetCanPrinted(true);
}

TBaseGridPage::~TBaseGridPage()
{
    SaveStateOnLeave();
    CloseFindForm();
    // The grid outlives this class by a moment (the widget base deletes its
    // children) and still signals while it goes, e.g. a row change as its
    // model is cleared; nothing of it may reach the page's slots by then.
    if (GridMaster) {
        GridMaster->disconnect(this);
        GridMaster->model()->disconnect(this);
    }
}

// ---------------------------------------------------------------------------
// activation

void TBaseGridPage::ActivatePage()
{
    TCommPage::ActivatePage();
}

void TBaseGridPage::LoadData()
{
    // Every page's load (activation, 后退, a filter) starts here: on a big
    // book it can take seconds, so the user sees that the program works.
    VtBusyUntilIdle();
    TCommPage::LoadData();
}

void TBaseGridPage::SetControlsState()
{
    TCommPage::SetControlsState();
    GridMaster->setAlternatingRowColors(true);
}

void TBaseGridPage::InitializeVcl()
{
    TCommPage::InitializeVcl();
    // one full-width space: the panel shows no title
    pnlcommleft->setWindowTitle(QStringLiteral("　"));
}

void TBaseGridPage::SetPrintParam()
{
    TCommPage::SetPrintParam();
    FPrintTitle = lblcommhead->text();
}

void TBaseGridPage::UpdateMasterTab()
{
    // The summary tab shows only when the page put something on it; a lone
    // tab needs no tab bar.
    const bool hasMaster = !TabSheetMaster->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
    const int index = TabControlMain->indexOf(TabSheetMaster);
    if (index >= 0)
        TabControlMain->setTabVisible(index, hasMaster);
    int shown = 0;
    for (int i = 0; i < TabControlMain->count(); ++i)
        shown += TabControlMain->isTabVisible(i) ? 1 : 0;
    TabControlMain->tabBar()->setVisible(shown > 1);
    // A tab widget hands its focus to its bar: a hidden bar cannot take it,
    // and Tab would stop there for good. Without a bar that takes Tab the
    // control is no stop of Tab at all (nothing there would show the focus
    // or take a key).
    TabControlMain->setFocusProxy(shown > 1 ? TabControlMain->tabBar() : nullptr);
    const bool barTakesTab = shown > 1 && (TabControlMain->tabBar()->focusPolicy() & Qt::TabFocus);
    TabControlMain->setFocusPolicy(barTakesTab ? Qt::TabFocus : Qt::NoFocus);
}

void TBaseGridPage::showEvent(QShowEvent *event)
{
    UpdateMasterTab();
    TCommPage::showEvent(event);
    // The widths load once, the first time the page shows, after its
    // first ActivatePage has loaded the data; a page that keeps no widths
    // has its designed ones fitted then, by the same rule.
    if (!event->spontaneous() && !FHasLoadGridState && FAllowSaveGridState) {
        FHasLoadGridState = true;
        LoadGridState();
    } else if (!event->spontaneous() && !FDesignFitted && !FAllowSaveGridState && !FSizesOwnColumns) {
        FDesignFitted = true;
        FitColumns(GridMaster, true);
    }
}

void TBaseGridPage::hideEvent(QHideEvent *event)
{
    TCommPage::hideEvent(event);
    if (event->spontaneous())
        return;
    // A hidden page is not a page going away: the page host keeps pages it
    // can go back to, and the main window hides everything on its way to
    // the tray. Its grid stays connected, so the row clicked after it shows
    // again is the row the commands act on; only the destructor lets go.
    SaveStateOnLeave();
    CloseFindForm();
}

void TBaseGridPage::SaveStateOnLeave()
{
    if (FNeedSaveCol && FAllowSaveGridState)
        SaveGridState();
    FNeedSaveCol = false;
}

void TBaseGridPage::CloseFindForm()
{
    if (BaseGridFindForm) {
        BaseGridFindForm->close();
        delete BaseGridFindForm.data();
    }
}

// ---------------------------------------------------------------------------
// selection

int TBaseGridPage::GetSelectedID() const
{
    if (FSelectedRow == 0)
        return -1;
    const QString text = GridMaster->Cells(FRowIDCol, FSelectedRow).trimmed();
    if (text.isEmpty())
        return -1;
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok)
        throw EVtError(QStringLiteral("'%1'不是有效的整数值").arg(text));
    return id;
}

int TBaseGridPage::FirstEmptyRow()
{
    for (int r = 1; r < GridMaster->RowCount(); ++r)
        if (GridMaster->Cells(FRowIDCol, r).isEmpty())
            return r;
    GridMaster->SetRowCount(GridMaster->RowCount() + 1);
    return GridMaster->RowCount() - 1;
}

int TBaseGridPage::SelectRow(int AObjeID)
{
    for (int r = 1; r < GridMaster->RowCount(); ++r) {
        const QString text = GridMaster->Cells(FRowIDCol, r).trimmed();
        if (text.isEmpty())
            continue;
        bool ok = false;
        if (text.toInt(&ok) == AObjeID && ok) {
            GridMaster->SelectRow(r);
            FSelectedRow = r;
            return r;
        }
    }
    return -1;
}

void TBaseGridPage::ScrollGridToBottom()
{
    GridMaster->scrollToBottom();
}

void TBaseGridPage::GridFilter(const QString &ACondition, int AColumn)
{
    GridMaster->ClearFilter();
    GridMaster->SetFilter(AColumn, ACondition);
    GridMaster->SetFilterActive(true);
}

// ---------------------------------------------------------------------------
// hooks, empty in the base

void TBaseGridPage::DoAfterFirstClick(int)
{
}

void TBaseGridPage::DoAfterSecondClick(int)
{
}

void TBaseGridPage::DoAfterDblClick(int ACol)
{
    DoAfterSecondClick(ACol);
}

void TBaseGridPage::ExportGrid()
{
    ExportGridToFile(GridMaster);
}

void TBaseGridPage::AddRecord()
{
}

void TBaseGridPage::UpdateRecord()
{
}

void TBaseGridPage::DeleteRecord()
{
}

void TBaseGridPage::LoadHabit()
{
}

void TBaseGridPage::SaveHabit()
{
}

void TBaseGridPage::LoadGridState()
{
    LoadGridColSizes(GridMaster);
}

void TBaseGridPage::SaveGridState()
{
    SaveGridColSizes(GridMaster);
}

// ---------------------------------------------------------------------------
// the grid's events

void TBaseGridPage::GridMasterRowChanged(int ANewRow)
{
    FClicks.RowChanged();
    FSelectedRow = ANewRow;
}

void TBaseGridPage::GridMasterSelectCell(int, int ARow)
{
    FSelectedRow = ARow;
}

void TBaseGridPage::GridMasterClickCell(int ARow, int ACol)
{
    if (ARow <= 0)
        return;
    // A row not drawn selected (a list read again shows none) is only
    // selected by the click, whatever the grid's current row was.
    if (FClicks.Click() && !GridMaster->ClickedOffSelection())
        DoAfterSecondClick(ACol);
    DoAfterFirstClick(ACol);
}

void TBaseGridPage::GridMasterDblClickCell(int ARow, int ACol)
{
    if (ARow > 0)
        DoAfterDblClick(ACol);
}

void TBaseGridPage::GridMasterRightClickCell(int ARow, int ACol)
{
    if (ARow > 0) {
        GridMaster->SetPopupMenu(pmugridmaster);
    } else if (ARow < 0) {
        GridMaster->SetPopupMenu(nullptr);
    } else if (FAllowCustomGridMaster) {
        UpdateColumnMenu();
        GridMaster->SetPopupMenu(pmucolgridmaster);
    }
    FClicks.NoteClick();
    DoAfterFirstClick(ACol);
}

void TBaseGridPage::GridMasterKeyUp(int)
{
    FClicks.KeyUp();
    DoAfterFirstClick(GridMaster->Col());
}

void TBaseGridPage::GridMasterClickSort(int ACol)
{
    FSortedCol = ACol;
    FSortDir = GridMaster->SortDirection();
    FNeedSaveCol = true;
}

void TBaseGridPage::GridMasterResize()
{
    if (!FFullPageRows)
        return;
    try {
        const int rows = VtRoundHalfEven(double(GridMaster->height()) / GridMaster->DefaultRowHeight()) - 1;
        if (GridMaster->RowCount() < rows)
            GridMaster->SetRowCount(rows);
    } catch (...) {
        // filling the visible height is a nicety; a failure leaves the rows
    }
}

// ---------------------------------------------------------------------------
// column switches

namespace {
// A column switch's item is named by this and its column's name.
constexpr QLatin1String kColumnSwitch("timcol");
} // namespace

QAction *TBaseGridPage::AddColumnSwitch(const QString &AColumnName, const QString &ACaption)
{
    QAction *item = pmucolgridmaster->addAction(ACaption);
    item->setObjectName(kColumnSwitch + AColumnName);
    return item;
}

void TBaseGridPage::UpdateColumnMenu()
{
    for (QAction *item : pmucolgridmaster->actions()) {
        if (item->isSeparator())
            continue;
        // item "timcolflag" switches column "flag"
        const int col = GridMaster->ColumnByName(item->objectName().mid(kColumnSwitch.size()));
        if (col < 0)
            continue;
        item->setCheckable(true);
        item->setChecked(GridMaster->ColWidths(col) != 0);
        disconnect(item, &QAction::triggered, this, nullptr);
        connect(item, &QAction::triggered, this, [this, item]() { ColumnMenuItemClick(item); });
    }
}

void TBaseGridPage::ColumnMenuItemClick(QAction *Sender)
{
    if (!Sender)
        return;
    const int col = GridMaster->ColumnByName(Sender->objectName().mid(kColumnSwitch.size()));
    if (col >= 0) {
        if (!Sender->isChecked())
            GridMaster->SetColWidths(col, 0);
        else if (GridMaster->ColWidths(col) == 0)
            GridMaster->SetColWidths(col, 50);
    }
    FNeedSaveCol = true;
}

// ---------------------------------------------------------------------------
// column widths

QSize TBaseGridPage::GridScreenSize()
{
    if (PinnedScreenSize())
        return *PinnedScreenSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->size();
    return QSize(0, 0);
}

void TBaseGridPage::PinGridScreenSize(std::optional<QSize> ASize)
{
    PinnedScreenSize() = ASize;
}

QString TBaseGridPage::GridColWidthFileName()
{
    const QSize screen = GridScreenSize();
    return GetDataPath() + QString::number(screen.width()) + QString::number(screen.height())
           + QStringLiteral(".gcw2");
}

QString TBaseGridPage::GridColWidthSection(const VtGrid *AGrid) const
{
    return (VtEnumName(PageTag()) + (AGrid ? AGrid->objectName() : QString())).toUpper();
}

void TBaseGridPage::LoadGridColSizes(VtGrid *AGrid)
{
    if (!AGrid)
        return;
    AGrid->SetColumnSizeStore(GridColWidthFileName(), GridColWidthSection(AGrid));
    QVector<int> design;
    for (int c = 0; c < AGrid->ColCount(); ++c)
        design << AGrid->ColWidths(c);
    AGrid->LoadColumnSizes();
    bool stored = false;
    for (int c = 0; c < AGrid->ColCount() && !stored; ++c)
        stored = AGrid->ColWidths(c) != design.at(c);
    // The page's own widths come back to the room when every text fits in
    // it; widths stored from the user's choice keep their total.
    FitColumns(AGrid, !stored);
}

void TBaseGridPage::SaveGridColSizes(VtGrid *AGrid)
{
    if (!AGrid || !AutoSaveGridColWidth())
        return;
    AGrid->SetColumnSizeStore(GridColWidthFileName(), GridColWidthSection(AGrid));
    AGrid->SaveColumnSizes();
}

void TBaseGridPage::FitGridColumns(VtGrid *AGrid)
{
    FitColumns(AGrid, false);
}

void TBaseGridPage::FitColumns(VtGrid *AGrid, bool ABackToRoom)
{
    if (!AGrid)
        return;
    // The columns share the room beside the scroll bar: the stored widths
    // in proportion (so widths fitted once and stored when the page closes
    // stay as they are when fitted again), each column as wide as its texts
    // where the room allows; a grid wider than the room scrolls. A page
    // that keeps no widths has nothing to keep stable: its columns fill the
    // whole viewport while no vertical scroll bar shows. Fitted again
    // whenever the grid's width or rows change, until the user drags a
    // column.
    const bool keepsWidths = FAllowSaveGridState;
    VtKeepColumnsFitted(AGrid,
                        [AGrid, keepsWidths] {
                            if (!keepsWidths && !AGrid->verticalScrollBar()->isVisibleTo(AGrid))
                                return AGrid->viewport()->width();
                            return AGrid->width() - AGrid->ScrollWidth();
                        },
                        TVtColumnFit{false, ABackToRoom});
}

// ---------------------------------------------------------------------------
// print, export, find

void TBaseGridPage::Print()
{
    PrintGrid(GridMaster);
}

void TBaseGridPage::PrintGrid(VtGrid *AGrid)
{
    SetPrintParam();
    // A list read in pages is printed whole.
    AGrid->ReadAllRows();
    TGridPreviewForm form(this);
    TNicePreview *preview = form.Preview();
    preview->SetFitToPage(true);
    preview->SetTitle(FPrintTitle);
    preview->SetHeaderLeft(FHeaderLeft);
    preview->SetHeaderRight(FHeaderRight);
    preview->SetFooterLeft(FFooterLeft);
    preview->SetEndSummary(FEndSummary);
    form.RenderAdvGrid(AGrid);
    VtExecModal(form);
}

void TBaseGridPage::ExportGridToFile(VtGrid *AGrid)
{
    if (AGrid)
        AGrid->ReadAllRows();
    VtExportGridToFile(this, AGrid, {QStringLiteral("Excel文件 (*.XLS)"), QStringLiteral("HTML (*.HTML)")}, FPrintTitle,
                       FHeaderRight, FEndSummary);
}

void TBaseGridPage::atprintExecute()
{
    Print();
}

void TBaseGridPage::atexportExecute()
{
    ExportGrid();
}

TBaseGridFindForm *TBaseGridPage::FindForm() const
{
    return BaseGridFindForm.data();
}

void TBaseGridPage::atfindExecute()
{
    if (!BaseGridFindForm)
        BaseGridFindForm = new TBaseGridFindForm(nullptr);
    BaseGridFindForm->SetGrid(GridMaster);
    BaseGridFindForm->OnDataChanged = [this]() { LoadData(); };
    BaseGridFindForm->show();
    BaseGridFindForm->raise();
}
