/*
 * Builds a modal dialog around one grid and turns the grid's signals into record actions that
 * subclasses fill in. Each click signal goes to a virtual handler, which passes it on to the
 * after-click hooks; these refresh the buttons or open or add a record, depending on the ID in the
 * selected row. The grid's signals keep the selected row current, and the handlers and the ID
 * lookup read it from there. Page setup leaves its printer in the form, and a later print takes
 * the page layout from it. The grid has to be loaded before the dialog is run, which the function
 * at the end takes care of.
 */
#include "GridDlgFrm.h"

#include "GridPreview.h"
#include "VtDialogs.h"
#include "VtExcel.h"
#include "VtGrid.h"
#include "VtPrintPreview.h"
#include "VtTheme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QFrame *Panel(QWidget *parent, const char *name, QBoxLayout::Direction direction)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::NoFrame);
    auto *layout = new QBoxLayout(direction, panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(VtThemeMetric::Spacing);
    return panel;
}

} // namespace

TGridDlgForm::TGridDlgForm(QWidget *parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("GridDlgForm"));
    auto *layout = new QVBoxLayout(TitleBar);
    pctmain = new QTabWidget(TitleBar);
    pctmain->setObjectName(QStringLiteral("pctmain"));
    layout->addWidget(pctmain, 1);
    tstdetail = new QWidget(pctmain);
    tstdetail->setObjectName(QStringLiteral("tstdetail"));
    pctmain->addTab(tstdetail, QStringLiteral("明细"));
    // The sheet keeps the style's layout margin, so the grid and the button
    // row stand clear of the tab's frame.
    auto *sheet = new QVBoxLayout(tstdetail);
    sheet->setSpacing(VtThemeMetric::Spacing);

    pnlgrid = Panel(tstdetail, "pnlgrid", QBoxLayout::TopToBottom);
    gridmain = new VtGrid(pnlgrid);
    gridmain->setObjectName(QStringLiteral("gridmain"));
    gridmain->setFrameShape(QFrame::NoFrame);
    gridmain->setAlternatingRowColors(true);
    pnlgridbottom = Panel(pnlgrid, "pnlgridbottom", QBoxLayout::LeftToRight);
    pnlgrid->layout()->addWidget(gridmain);
    // QWidget::layout() returns a plain QLayout, which has no stretch; the cast holds because
    // Panel gives its frame a QBoxLayout. Index 0 is the grid, so it has to be added before this
    // call.
    static_cast<QBoxLayout *>(pnlgrid->layout())->setStretch(0, 1);
    pnlgrid->layout()->addWidget(pnlgridbottom);
    sheet->addWidget(pnlgrid, 1);

    pnlbutton = Panel(tstdetail, "pnlbutton", QBoxLayout::LeftToRight);
    static_cast<QBoxLayout *>(pnlbutton->layout())->addStretch(1);
    btnclose = new QPushButton(QStringLiteral("关闭"), pnlbutton);
    btnclose->setObjectName(QStringLiteral("btnclose"));
    btnclose->setAutoDefault(true);
    pnlbutton->layout()->addWidget(btnclose);
    sheet->addWidget(pnlbutton);
    // reject is virtual, so the click reaches TModalForm::reject and the dialog ends with
    // mrCancel.
    connect(btnclose, &QPushButton::clicked, this, &QDialog::reject);

    atprintsetup = new QAction(QStringLiteral("打印设置"), this);
    atprintsetup->setObjectName(QStringLiteral("atprintsetup"));
    atprint = new QAction(QStringLiteral("打印"), this);
    atprint->setObjectName(QStringLiteral("atprint"));
    atprint->setIcon(VtIcon(QStringLiteral("print")));
    atexport = new QAction(QStringLiteral("导出表格"), this);
    atexport->setObjectName(QStringLiteral("atexport"));
    atexport->setIcon(VtIcon(QStringLiteral("export")));
    pmugridmain = new QMenu(this);
    pmugridmain->setObjectName(QStringLiteral("pmugridmain"));
    pmugridmain->addAction(atprintsetup);
    pmugridmain->addAction(atprint);
    pmugridmain->addAction(atexport);
    gridmain->SetPopupMenu(pmugridmain);
    connect(atprintsetup, &QAction::triggered, this, &TGridDlgForm::PrintSetup);
    connect(atprint, &QAction::triggered, this, &TGridDlgForm::PrintGridDlg);
    connect(atexport, &QAction::triggered, this, &TGridDlgForm::ExportGridDlg);

    connect(gridmain, &VtGrid::RowChanged, this, [this](int ANewRow) {
        FClicks.RowChanged();
        FSelectedRow = ANewRow;
    });
    // This signal passes the column first, while the click signals pass the row first.
    connect(gridmain, &VtGrid::CellSelected, this, [this](int, int ARow) { FSelectedRow = ARow; });
    connect(gridmain, &VtGrid::NavigationKeyUp, this, [this](int) {
        FClicks.KeyUp();
        DoAfterFirstClick();
    });
    // Mouse events of a scroll area arrive at its viewport, so a filter on the grid itself would
    // miss the right press.
    gridmain->viewport()->installEventFilter(this);
    // During construction this runs the version of this class, even when a subclass overrides it;
    // an override takes effect only when called again later.
    SetControlsEvent();
    resize(640, 420);
}

// Defined here, where QPrinter is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TGridDlgForm::~TGridDlgForm() = default;

int TGridDlgForm::SelectedID() const
{
    if (FSelectedRow <= 0)
        return -1;
    bool ok = false;
    // " 42 " gives 42 and "abc" gives -1. A cell holding 0 gives 0, which DoAfterSecondClick
    // treats like no record.
    const int id = gridmain->Cells(0, FSelectedRow).trimmed().toInt(&ok);
    return ok ? id : -1;
}

int TGridDlgForm::FirstEmptyRow()
{
    // Column 0 carries a header text, so the header row is never the one.
    for (int r = 0; r < gridmain->RowCount(); ++r)
        if (gridmain->Cells(0, r).isEmpty())
            return r;
    // With rows 0 to 3 all filled, the count goes from 4 to 5 and row 4 is returned.
    gridmain->SetRowCount(gridmain->RowCount() + 1);
    return gridmain->RowCount() - 1;
}

bool TGridDlgForm::LoadDataToGrid()
{
    return false;
}

// ---------------------------------------------------------------------------
// clicks

void TGridDlgForm::SetControlsEvent()
{
    // A lambda can't be disconnected by name, so every connection of the signal to this form is
    // dropped. This lets the method run again without handling a click twice.
    disconnect(gridmain, &VtGrid::ClickCell, this, nullptr);
    disconnect(gridmain, &VtGrid::DblClickCell, this, nullptr);
    disconnect(gridmain, &VtGrid::RightClickCell, this, nullptr);
    connect(gridmain, &VtGrid::ClickCell, this, [this](int ARow, int ACol) { DoClickCell(gridmain, ARow, ACol); });
    connect(gridmain, &VtGrid::DblClickCell, this,
            [this](int ARow, int ACol) { DoDblClickCell(gridmain, ARow, ACol); });
    connect(gridmain, &VtGrid::RightClickCell, this,
            [this](int ARow, int ACol) { DoRightClickCell(gridmain, ARow, ACol); });
}

void TGridDlgForm::DoClickCell(QObject *, int ARow, int)
{
    if (ARow <= 0)
        return;
    if (FClicks.Click())
        DoAfterSecondClick();
    // Runs after a second click too, so the buttons are refreshed once the record hook has
    // returned.
    DoAfterFirstClick();
}

void TGridDlgForm::DoDblClickCell(QObject *, int ARow, int)
{
    if (ARow > 0)
        DoAfterDblClick();
}

bool TGridDlgForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the press before the grid does, so FSelectedRow still holds the old row
    // here.
    if (watched == gridmain->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        FRowBeforeRightPress = FSelectedRow;
    return TModalForm::eventFilter(watched, event);
}

void TGridDlgForm::DoRightClickCell(QObject *, int ARow, int)
{
    // With row 3 selected, a right click on row 5 stores 3 before the grid moves to 5. Comparing 5
    // with 3 shows the change; FSelectedRow alone would already be 5 and the refresh would be
    // skipped.
    const int selected = FRowBeforeRightPress >= 0 ? FRowBeforeRightPress : FSelectedRow;
    // Back to -1, so a later call without a recorded press falls back to FSelectedRow.
    FRowBeforeRightPress = -1;
    if (ARow == selected)
        return;
    FSelectedRow = ARow;
    DoAfterFirstClick();
}

void TGridDlgForm::DoAfterFirstClick()
{
    UpdateButton();
}

void TGridDlgForm::DoAfterSecondClick()
{
    if (SelectedID() > 0)
        UpdateRecord();
    else
        AddRecord();
}

void TGridDlgForm::DoAfterDblClick()
{
    DoAfterSecondClick();
}

void TGridDlgForm::UpdateButton()
{
}

void TGridDlgForm::AddRecord()
{
}

void TGridDlgForm::UpdateRecord()
{
}

void TGridDlgForm::DeleteRecord()
{
}

// ---------------------------------------------------------------------------
// page setup, print, export

void TGridDlgForm::PrintSetup()
{
    // Created once and kept, so the presets don't overwrite what the user chose the last time. It
    // stays set even when the dialog is cancelled, and PrintGridDlg then uses the preset page.
    if (!FPrinter) {
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        VtPresetPaper(*FPrinter);
        // The dialog starts from the margins the preview prints with.
        TGridPreviewForm::OfferMargins(FPrinter.get(), nullptr);
    }
    QPageSetupDialog dialog(FPrinter.get(), this);
    VtExecModal(dialog);
}

void TGridDlgForm::PrintGridDlg()
{
    TGridPreviewForm form(this);
    form.Preview()->SetFitToPage(true);
    form.Preview()->SetTitle(windowTitle());
    if (FPrinter) {
        // the page set up by "打印设置"
        form.Printer()->setPageLayout(FPrinter->pageLayout());
        form.RenderAdvGrid(gridmain);
        form.ApplyPageSetup(form.Printer());
    } else {
        form.RenderAdvGrid(gridmain);
    }
    VtExecModal(form);
}

void TGridDlgForm::ExportGridDlg()
{
    VtExportGridToFile(this, gridmain,
                       {QStringLiteral("Excel文件 (*.XLS)"), QStringLiteral("HTML (*.HTML)"), QStringLiteral("CSV (*.CSV)")},
                       windowTitle(), QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;"), QStringLiteral("XLS"));
}

int VtExecGridDlg(TGridDlgForm &AForm)
{
    if (!AForm.LoadDataToGrid())
        return mrNone;
    // Closing the dialog with its button gives mrCancel, so a caller can tell that from mrNone.
    return VtExecModal(AForm);
}
