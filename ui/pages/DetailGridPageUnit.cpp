/*
 * Adds transaction handling to the grid page: marker icons with hints, a detail panel under a
 * splitter, and operations on the selected row. The operations take the transaction ID from the
 * grid or the selection, hand the work to the transaction, clipboard or plan code, and then update
 * only what they must: one icon, two swapped rows, or a reload after a type change. The event
 * filter ties the layout together, serving icon hints, folding the panel on a double click and
 * refitting the split when heights change.
 */
#include "DetailGridPageUnit.h"

#include "TranAttachFrm.h"
#include "TranFollowUpFrm.h"
#include "VtClipTran.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPlanningBase.h"
#include "VtTranAttach.h"
#include "VtTranProtect.h"
#include "VtTransact.h"
#include "VtScrolledPage.h"
#include "VtTheme.h"
#include "VtUiServices.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QSplitter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

TDetailGridPage::TDetailGridPage(QWidget *parent)
    : TBaseGridPage(parent)
{
    setObjectName(QStringLiteral("DetailGridPage"));
    // The detail sheet: the grid above the detail panel, split by SplitterHor.
    auto *sheet = static_cast<QBoxLayout *>(TabSheetDetail->layout());
    // removeWidget only takes the two panels out of the layout; they live on and become children
    // of the splitter when added to it. The cast above requires the sheet's layout to be a box
    // layout.
    sheet->removeWidget(pnlcommtop);
    sheet->removeWidget(pnlcommbottom);
    SplitterHor = new QSplitter(Qt::Vertical, TabSheetDetail);
    SplitterHor->setObjectName(QStringLiteral("SplitterHor"));
    // Collapsing must be allowed, or the double click in eventFilter could not fold the panel to
    // height 0.
    SplitterHor->setChildrenCollapsible(true);
    SplitterHor->addWidget(pnlcommtop);
    SplitterHor->addWidget(pnlcommbottom);
    // Extra height goes to the grid part, while the detail panel keeps its own.
    SplitterHor->setStretchFactor(0, 1);
    SplitterHor->setStretchFactor(1, 0);
    sheet->addWidget(SplitterHor, 1);
    // Handle 1 is the bar between the two parts; Qt keeps handle 0 hidden.
    QSplitterHandle *handle = SplitterHor->handle(1);
    handle->setToolTip(QStringLiteral("双击或用鼠标拖动改变面板大小"));
    handle->installEventFilter(this);

    // The detail panel scrolls when the split leaves it less room than its
    // rows need, so the page never squeezes it.
    pnldetail = new QFrame(pnlcommbottom);
    pnldetail->setObjectName(QStringLiteral("pnldetail"));
    pnldetail->setFrameShape(QFrame::NoFrame);
    FDetailScroll = VtNewPanelScroller(pnlcommbottom, pnldetail, QStringLiteral("pnldetailscroll"),
                                       Qt::Vertical | Qt::Horizontal);
    pnlcommbottom->layout()->addWidget(FDetailScroll);
    // These filters trigger FitDetailLeast, which dereferences FDetailScroll, so they are
    // installed only after the scroller exists.
    SplitterHor->installEventFilter(this);
    pnldetail->installEventFilter(this);

    // Tooltip events of an item view arrive at its viewport, so the filter belongs there and not
    // on the grid.
    GridMaster->viewport()->installEventFilter(this);
}

TDetailGridPage::~TDetailGridPage() = default;

// ---------------------------------------------------------------------------
// status icons

void TDetailGridPage::SetAttachIcon(int ACol, int ARow)
{
    // Like the two setters below, this changes only the picture. The status code that the hint
    // relies on is stored by SetTranIcon.
    GridMaster->SetCellIcon(ACol, ARow, VtIcon(QStringLiteral("attach")));
}

void TDetailGridPage::SetFollowUpIcon(int ACol, int ARow, int AIcon)
{
    GridMaster->SetCellIcon(ACol, ARow, TFollowUpForm::FlagIcon(AIcon));
}

void TDetailGridPage::SetAttachFollowUpIcon(int ACol, int ARow, int AIcon)
{
    GridMaster->SetCellIcon(ACol, ARow, TFollowUpForm::FlagIcon(AIcon, true));
}

// Turns the two markers into one icon and one status code. For example, "2" with both markers
// draws flag 2 in its attachment variant and stores 333, while "7" or an empty text falls back to
// flag 0. With an attachment alone the icon number has no effect.
void TDetailGridPage::SetTranIcon(int ACol, int ARow, const QString &ATranIcon, bool AAttached, bool AFollowUp)
{
    // A row without markers gets no new icon below, so the old one has to go first or it would
    // remain.
    GridMaster->RemoveCellIcon(ACol, ARow);
    // The column is centred once; a register fills it row by row, and
    // centring the whole column again for every row costs the square of
    // the rows.
    if (GridMaster->ColumnAlignment(ACol) != Qt::Alignment(Qt::AlignCenter))
        GridMaster->SetColumnAlignment(ACol, Qt::AlignCenter);
    else if (QTableWidgetItem *it = GridMaster->CellItem(ACol, ARow))
        it->setTextAlignment(Qt::AlignCenter);
    // An icon number that is no integer draws flag 0: one bad row must not
    // stop a register from loading.
    bool ok = false;
    int icon = ATranIcon.trimmed().toInt(&ok);
    if (!ok || icon < 0 || icon > 3)
        icon = 0;
    int code = scNone;
    if (AAttached && AFollowUp) {
        SetAttachFollowUpIcon(ACol, ARow, icon);
        code = scBoth;
    } else if (AFollowUp) {
        SetFollowUpIcon(ACol, ARow, icon);
        code = scFollowUp;
    } else if (AAttached) {
        SetAttachIcon(ACol, ARow);
        code = scAttach;
    }
    // Stored for unmarked rows too: writing scNone over an earlier code is what silences the hint.
    GridMaster->SetObjects(ACol, ARow, code);
}

// Rereads the markers from the database, so the cell follows what is stored and not what a dialog
// reported. A transaction that no longer exists ends up with no icon and code 0.
void TDetailGridPage::RefreshTranIcon(int ACol, int ARow, int ATranID)
{
    TVtQueryPtr q = VtRequireGlobal().OpenSql(
        QStringLiteral("SELECT FollowUp,Attached,TranIcon FROM TranRecord WHERE TranID=:ID"), QVariantList{ATranID});
    if (q->Eof()) {
        SetTranIcon(ACol, ARow, QString(), false, false);
        return;
    }
    SetTranIcon(ACol, ARow, NullToStr(q->Value(QStringLiteral("TranIcon"))),
                NullToBool(q->Value(QStringLiteral("Attached"))), NullToBool(q->Value(QStringLiteral("FollowUp"))));
}

// The cheap checks come first, so the record is loaded only for a marked icon cell with a numeric
// ID. The text is built from the freshly loaded record and not from the cell's code; it is empty
// if the markers have gone since.
QString TDetailGridPage::GridMasterGridHint(int ACol, int ARow) const
{
    if (ACol != IconCol || ARow <= 0 || ARow >= GridMaster->RowCount())
        return QString();
    const int code = GridMaster->Objects(ACol, ARow).toInt();
    // The range test relies on the three marker codes being consecutive, 331 to 333; a new code
    // outside that run would get no hint.
    if (code < scAttach || code > scBoth)
        return QString();
    bool ok = false;
    const int tranId = GridMaster->Cells(0, ARow).trimmed().toInt(&ok);
    if (!ok || !VtGlobalObject())
        return QString();
    TTransactRec rec;
    TTransact::LoadToRecord(tranId, rec);
    QString hint;
    if (rec.Attached)
        hint += QStringLiteral("该明细有附件；");
    if (rec.FollowUp)
        hint += QStringLiteral("该明细有注释标识；");
    if (!hint.isEmpty())
        hint += QStringLiteral("点击右键查看详细。");
    return hint;
}

bool TDetailGridPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridMaster->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = GridMaster->indexAt(help->pos());
        if (index.isValid() && index.column() == IconCol) {
            // The view counts data rows from 0, while the grid's own row 0 is the header, hence
            // the + 1.
            const QString hint = GridMasterGridHint(index.column(), index.row() + 1);
            if (hint.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), hint, GridMaster->viewport());
            return true;
        }
    }
    // A resize of the splitter or a layout request from either part can change the least heights,
    // so the split is refitted. The event is not consumed and still reaches its receiver. The null
    // test covers events that arrive before the constructor has made the splitter.
    if (SplitterHor
        && ((watched == SplitterHor && event->type() == QEvent::Resize)
            || ((watched == pnldetail || watched == SplitterHor->widget(0)) && event->type() == QEvent::LayoutRequest)))
        FitDetailLeast();
    if (SplitterHor && watched == SplitterHor->handle(1) && event->type() == QEvent::MouseButtonDblClick) {
        // A double click folds the detail panel away or brings it back.
        QList<int> sizes = SplitterHor->sizes();
        // The height before folding is not remembered: the panel returns with about a third. For a
        // total of 451 the grid gets 300 and the panel the remaining 151; taking the remainder
        // loses no pixel to rounding.
        const int total = sizes.value(0) + sizes.value(1);
        if (sizes.value(1) > 0)
            SplitterHor->setSizes({total, 0});
        else
            SplitterHor->setSizes({total * 2 / 3, total - total * 2 / 3});
        return true;
    }
    return TBaseGridPage::eventFilter(watched, event);
}

void TDetailGridPage::FitDetailLeast()
{
    // The upper part is looked up on each call and the filter is installed on it again. Qt keeps
    // one installation per filter object, so repeated calls do not multiply events.
    QWidget *top = SplitterHor->widget(0);
    if (!top)
        return;
    // The part above keeps its least height: a row of it that wraps asks
    // more after the split was set.
    top->installEventFilter(this);
    const int topLeast = top->minimumSizeHint().height();
    const QList<int> sizes = SplitterHor->sizes();
    // A folded panel, with size 0, has nothing to give and is left alone. Otherwise, with sizes
    // 150 and 250 and a least height of 200, 50 pixels move up and both parts end at 200.
    if (sizes.size() == 2 && sizes.at(0) < topLeast && sizes.at(1) > 0) {
        const int give = std::min(topLeast - sizes.at(0), sizes.at(1));
        SplitterHor->setSizes({sizes.at(0) + give, sizes.at(1) - give});
    }
    // The room the split leaves the detail panel: less the least height of
    // the part above it and of what else a page put below it.
    const int others = pnlcommbottom->layout()->minimumSize().height() - FDetailScroll->minimumHeight();
    // The scroller's own minimum was subtracted from others, so the result does not depend on what
    // an earlier call set. For a height of 600, a handle of 5, 200 for the upper part and no
    // others, room is 395: a panel needing 300 gets 300, one needing 450 gets 395 and scrolls.
    const int room = SplitterHor->height() - SplitterHor->handleWidth() - topLeast - others;
    // std::clamp requires its upper bound not to lie below the lower one, so a negative room is
    // raised to 0 first.
    FDetailScroll->setMinimumHeight(std::clamp(pnldetail->minimumSizeHint().height(), 0, std::max(room, 0)));
}

// ---------------------------------------------------------------------------
// attachments and notes

void TDetailGridPage::ShowTranAttach(int ACol, int ARow, int ATranID)
{
    // ARow is used again after the dialog closes, so it must still be the row of ATranID by then.
    ShowTranAttachDlg(ATranID);
    RefreshTranIcon(ACol, ARow, ATranID); // also when none remain
}

void TDetailGridPage::ShowTranFollowUp(int ACol, int ARow, int ATranID)
{
    const int result = ShowFollowUpDlg(ATranID);
    // Any other result leaves the icon as it is, without a query.
    if (result == 1 || result == 2)
        RefreshTranIcon(ACol, ARow, ATranID);
}

// ---------------------------------------------------------------------------
// scheduled transaction from a transaction

bool TDetailGridPage::CanAddPlanFromTran()
{
    return VtHasAddPlanDlg();
}

// Takes only the type from the transaction; it names the plan and is passed to the editor. The
// plan is added to the list before editing because the editor works on a list item, so each
// outcome other than a save has to remove it again.
void TDetailGridPage::AddPlanFromTran(int ATranID)
{
    TGlobalObject &global = VtRequireGlobal();
    const TTranType tranType = TTransact::GetTranType(ATranID);
    TScheduleBase *plans = global.PlanList();
    if (!plans)
        return;
    TVtCollectionItem *item = plans->AddSchedule(GetTranTypeName(tranType) + QStringLiteral("计划"), BusinessTag());
    if (!item)
        return;
    bool saved = false;
    try {
        saved = VtShowAddPlanDlg(asAdd, item, false, tranType);
    } catch (const std::exception &) {
        // The editor reports its own failures; the unsaved item only has to go.
        saved = false;
    }
    if (!saved)
        plans->RemoveSchedule(item);
}

// ---------------------------------------------------------------------------
// display order

bool TDetailGridPage::SwapWithRow(int AOther)
{
    // Both transactions must be unprotected, since the exchange alters both. The grid is touched
    // only after ExchangeID succeeds, so a refusal leaves rows and selection unchanged.
    const int selected = SelectedID();
    bool ok = false;
    const int other = GridMaster->Cells(0, AOther).trimmed().toInt(&ok);
    if (!ok)
        return false;
    if (VtTranProtected(selected) || VtTranProtected(other)) {
        ShowMessageDlg(VtTranProtectMessage(), mtWarning, mbOK);
        return false;
    }
    if (!TTransact::ExchangeID(selected, other))
        return false;
    // MoveRow needs the old selected row, so the selection is updated after it.
    GridMaster->MoveRow(SelectedRow(), AOther);
    SetSelectedRow(AOther);
    GridMaster->SelectRow(AOther);
    return true;
}

bool TDetailGridPage::MoveRecordUp()
{
    // Row 0 is the header, so row 1 is already at the top.
    if (SelectedRow() <= 1 || SelectedID() < 0)
        return false;
    return SwapWithRow(SelectedRow() - 1);
}

bool TDetailGridPage::MoveRecordDown()
{
    // A following row with an empty ID cell holds no transaction to swap with, so it ends the list
    // just as the last row does.
    if (SelectedID() < 0 || SelectedRow() >= GridMaster->RowCount() - 1
        || GridMaster->Cells(0, SelectedRow() + 1).trimmed().isEmpty())
        return false;
    return SwapWithRow(SelectedRow() + 1);
}

// ---------------------------------------------------------------------------
// clipboard

bool TDetailGridPage::ClipSelected(void (TClipTran::*AAction)(int))
{
    // Shared by copy and cut, which differ only in the member function passed in. True means that
    // the action was called; it returns no result of its own to pass on.
    const int id = SelectedID();
    TClipTran *clip = ClipTran(VtRequireGlobal());
    if (id < 0 || !clip)
        return false;
    (clip->*AAction)(id);
    return true;
}

bool TDetailGridPage::CopyTran()
{
    return ClipSelected(&TClipTran::Copy);
}

bool TDetailGridPage::CutTran()
{
    return ClipSelected(&TClipTran::Cut);
}

// Does not reload the grid itself; the caller gets the new ID to act on.
int TDetailGridPage::PasteTran()
{
    TClipTran *clip = ClipTran(VtRequireGlobal());
    if (!clip)
        return -1;
    // Without a selected row the paste lands on today, not on the empty date.
    const int id = SelectedID();
    const TDateTime date = id >= 0 ? TTransact::GetTranDate(id) : TDateTime::Today();
    const int tranId = clip->Paste(BusinessTag(), date);
    // A refused paste says why; nothing was written.
    if (tranId < 0 && !clip->ErrorMsg().isEmpty())
        ShowMessageDlg(clip->ErrorMsg(), mtWarning, mbOK);
    return tranId;
}

// ---------------------------------------------------------------------------
// change of type

bool TDetailGridPage::ChangeTranType(TTranType ANewType, int ARow, int ATranID)
{
    // The object is created for the new type and then filled from the existing transaction, so the
    // dialog opens as an update of that same ID under the new type. It is destroyed when this
    // method returns.
    std::unique_ptr<TTransact> tran = CreateTransact(ANewType);
    tran->LoadByID(ATranID);
    return VtShowTransactDlgNewType(ANewType, tstAccount, asUpdate, *tran, GridMaster, BusinessTag(), ARow);
}

void TDetailGridPage::FillTranTypeMenu(QMenu *AParentItem)
{
    if (!AParentItem)
        return;
    AParentItem->clear();
    TVtQueryPtr q = VtRequireGlobal().OpenSql(
        QStringLiteral("SELECT TypeGroup From TypeTran WHERE TypeID>0 Group By TypeGroup"));
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // The title doubles as the key: FillTranTypeGroup passes it back as TypeGroup, so changing
        // it for display would leave the submenu empty.
        QMenu *group = AParentItem->addMenu(NullToStr(q->Value(QStringLiteral("TypeGroup"))));
        group->setObjectName(QStringLiteral("subitemtranlink%1").arg(n++));
        connect(group, &QMenu::aboutToShow, this, [this, group]() { FillTranTypeGroup(group); });
    }
}

void TDetailGridPage::FillTranTypeGroup(QMenu *AGroup)
{
    if (!AGroup->actions().isEmpty())
        return; // filled on the first drop-down only
    // Types sharing a short name within the group become one entry carrying the lowest ID: types 3
    // and 7 with the same name give a single item with 3.
    TVtQueryPtr q = VtRequireGlobal().OpenSql(
        QStringLiteral("SELECT MIN(TypeID) AS TypeID,ShortName From TypeTran WHERE TypeID>0 AND TypeGroup=:TypeGroup "
                           "GROUP BY ShortName ORDER BY TypeID"),
        QVariantList{AGroup->title()});
    // Counting restarts for each group, so these object names are unique only within their
    // submenu.
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        QAction *item = AGroup->addAction(NullToStr(q->Value(QStringLiteral("ShortName"))));
        item->setObjectName(QStringLiteral("itemtranlink%1").arg(n++));
        item->setData(NullToInt(q->Value(QStringLiteral("TypeID"))));
        connect(item, &QAction::triggered, this, [this, item]() { TranTypeMenuClick(item); });
    }
}

void TDetailGridPage::TranTypeMenuClick(QAction *Sender)
{
    if (!Sender || SelectedID() < 0)
        return;
    // The selection is read at the click, not when the menu was filled. Only the load step is
    // repeated after a successful change, not the whole activation.
    if (ChangeTranType(TTranType(Sender->data().toInt()), SelectedRow(), SelectedID()))
        LoadData();
}
