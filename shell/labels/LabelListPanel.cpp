/*
 * Shows label records in a grid and runs the caller's actions on the current one. LoadRows fills
 * the grid and selects the first data row; buttons, keys and double clicks then call the functions
 * handed in, which can read the row back through SelectedRow and Cell. SelectedRow is the shared
 * test: it enables the row buttons and guards the keys and the double click. Two helpers adapt the
 * button bars of the dialogs.
 */
#include "LabelListPanel.h"

#include "ModalFrm.h"
#include "VtDB.h"
#include "VtDialogs.h"
#include "VtGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TLabelListPanel::TLabelListPanel(QWidget *parent, const QString &AGridName, const QStringList &AHeaders,
                                 const QString &AEmptyText)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Grid = new VtGrid(this);
    Grid->setObjectName(AGridName);
    Grid->SetColCount(int(AHeaders.size()));
    Grid->SetHeaders(AHeaders);
    Grid->SetRowCount(1);
    Grid->SetEmptyText(AEmptyText);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(Grid, 1);
    FButtons = new QVBoxLayout;
    FButtons->addStretch(1);
    layout->addLayout(FButtons);
    connect(Grid, &VtGrid::RowChanged, this, [this](int) { UpdateButtons(); });
}

void TLabelListPanel::UpdateButtons()
{
    const bool row = SelectedRow() > 0;
    for (QPushButton *button : std::as_const(FRowButtons))
        button->setEnabled(row);
}

QPushButton *TLabelListPanel::AddRowButton(const QString &AName, const QString &ACaption, std::function<void()> ARun,
                                           bool ARowButton)
{
    auto *button = new QPushButton(ACaption, this);
    button->setObjectName(AName);
    // An auto-default button would take Enter from the dialog's default button while it has the
    // focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [run = std::move(ARun)] { run(); });
    // The stretch stays the last item, so inserting at count - 1 puts the first button at 0, the
    // second at 1, and keeps them at the top.
    FButtons->insertWidget(FButtons->count() - 1, button);
    if (ARowButton)
        FRowButtons << button;
    UpdateButtons();
    return button;
}

void TLabelListPanel::AddChangeButtons(const QString &ASuffix, std::function<void()> AUpdate,
                                       std::function<void()> ADelete)
{
    AddRowButton(QStringLiteral("btnupdate") + ASuffix, QStringLiteral("修改"), AUpdate);
    AddRowButton(QStringLiteral("btndelete") + ASuffix, QStringLiteral("删除"), ADelete);
    // The moves come last because both functions were still needed for the buttons above.
    BindRowKeys(std::move(AUpdate), std::move(ADelete));
}

void TLabelListPanel::BindRowKeys(std::function<void()> AUpdate, std::function<void()> ADelete)
{
    // On the grid alone, so the dialog's default button keeps Enter elsewhere.
    auto onGrid = [this](const QKeySequence &keys, const std::function<void()> &run) {
        auto *shortcut = new QShortcut(keys, Grid, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, run] {
            // The shortcuts stay active when the row buttons are disabled, so they test the row
            // themselves.
            if (SelectedRow() > 0)
                run();
        });
    };
    onGrid(QKeySequence(Qt::Key_Return), AUpdate);
    onGrid(QKeySequence(Qt::Key_Enter), AUpdate);
    onGrid(QKeySequence(Qt::Key_Delete), ADelete);
    connect(Grid, &VtGrid::DblClickCell, this, [this, AUpdate](int ARow, int) {
        if (ARow > 0 && ARow == SelectedRow())
            AUpdate();
    });
}

void TLabelListPanel::LoadRows(TVtQuery &AQuery)
{
    const int cols = Grid->ColCount();
    Grid->SetRowCount(1);
    // One row more for the header: 3 records give 4 rows, filled from 1 to 3.
    Grid->SetRowCount(AQuery.RecordCount() + 1);
    int row = 1;
    for (AQuery.First(); !AQuery.Eof(); AQuery.Next(), ++row)
        for (int col = 0; col < cols && col < AQuery.FieldCount(); ++col)
            Grid->SetCells(col, row, AQuery.Fields(col).AsString());
    if (Grid->RowCount() > 1)
        Grid->SelectRow(1);
    // Called directly, so the buttons are right even if the selection raised no RowChanged, as
    // with an empty result.
    UpdateButtons();
}

int TLabelListPanel::SelectedRow() const
{
    const int row = Grid->Row();
    return row > 0 && row < Grid->RowCount() && !Grid->Cells(0, row).isEmpty() ? row : 0;
}

QString TLabelListPanel::Cell(int ACol, int ARow) const
{
    return Grid->Cells(ACol, ARow);
}

void VtAddCloseBar(TModalForm &AForm)
{
    AForm.AddButtonBar(false);
    AForm.OkButton()->setText(QStringLiteral("关闭"));
    AForm.OkButton()->setObjectName(QStringLiteral("btnclose"));
}

void VtCancelAnswersNo(TModalForm &AForm)
{
    // Drops every clicked connection from this button to the form made so far; otherwise the
    // earlier handler would run as well as done(mrNo).
    QObject::disconnect(AForm.CancelButton(), &QPushButton::clicked, &AForm, nullptr);
    QObject::connect(AForm.CancelButton(), &QPushButton::clicked, &AForm, [&AForm] { AForm.done(mrNo); });
}
