/*
 * Builds the sync centre page and keeps its views in step with the open book. The constructor
 * makes the controls but reads no data; ActivatePage fills the run log, the bank accounts and the
 * status lines. A plug-in button goes through RunPlugIn to the plug-in host, whose callback opens
 * a page with the result. The generic import instead runs a registered command and, when that
 * succeeds, rereads the log and the status lines. The log grid carries the SyncID of each run in
 * column 0, and the detail dialog is opened from that ID.
 */
#include "SyncCenterUnit.h"

#include "SyncoraPageUnit.h"

#include "VtAccount.h"
#include "VtClassRegistry.h"
#include "VtCommandGate.h"
#include "VtCommands.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtRelation.h"
#include "VtSyncPlugInHost.h"
#include "VtTheme.h"
#include "VtTranObjectCurrency.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The date text that stands for "no date" in the account dates; LoadBank turns it into an empty
// cell.
const QString &EmptyDateText()
{
    static const QString text = QStringLiteral("1949-10-01");
    return text;
}

// Caption of a run's kind in the log. A SyncType outside the four kinds gives an empty text, so an
// unknown run still gets its row.
QString KindText(int kind)
{
    switch (kind) {
    case iwComm:
        return QStringLiteral("文件导入");
    case iwBank:
        return QStringLiteral("网银下载");
    case iwNet:
        return QStringLiteral("在线账务");
    case iwMobile:
        return QStringLiteral("手机同步");
    default:
        return QString();
    }
}

} // namespace

// The order matters: the page's constructor takes the entries by index (0 bank, 1 net, 2 mobile)
// for captions and click handlers alike. A reordered entry would put a button beside the wrong
// description and behind the wrong member.
const QList<TSyncPlugInButton> &VtSyncPlugInButtons()
{
    static const QList<TSyncPlugInButton> buttons{
        {"btnsyncbank", "同步网银数据", "libquilmor.so", iwBank, "中国农业银行"},
        {"btnsyncnet", "同步网账数据", "libsyncora.so", iwNet, "随手记"},
        {"btnsyncmobi", "同步手机数据", "libtessamo.so", iwMobile, "Lirnava理财"},
    };
    return buttons;
}

// Lays the panels out in two equal columns. A page 812 wide and 600 high with topHeight 200 gives
// panels 400 wide at x = 4 and x = 408; the lower row starts at y = 212 and is 384 high.
TSyncPanelRects VtArrangeSyncPanels(const QSize &page, int topHeight)
{
    // The 12 is the left margin, the gap between the columns and the right margin, 4 each.
    const int width = (page.width() - 12) / 2;
    const int left = 4;
    const int right = width + 8;
    const int top = 4;
    const int bottom = top + topHeight + 8;
    // On a page too short for the lower row the height stops at 0 instead of going negative.
    const int bottomHeight = qMax(0, page.height() - bottom - 4);
    TSyncPanelRects r;
    r.Status = QRect(left, top, width, topHeight);
    r.Sync = QRect(right, top, width, topHeight);
    r.Import = QRect(left, bottom, width, bottomHeight);
    r.Bank = QRect(right, bottom, width, bottomHeight);
    return r;
}

// Creates the controls and leaves the data views empty. The four panels get no common layout here;
// ArrangePanels sets their geometry.
TSyncCenterPage::TSyncCenterPage(QWidget *parent) : TCommPage(parent)
{
    TopicID = QStringLiteral("TSyncCenter");
    setObjectName(QStringLiteral("TSyncCenterPage"));
    setWindowTitle(QStringLiteral("同步中心"));

    // 同步情况: the last run of each kind.
    pnlstatus = new QGroupBox(QStringLiteral("同步情况"), pnlbackgroud);
    pnlstatus->setObjectName(QStringLiteral("pnlstatus"));
    auto *status = new QGridLayout(pnlstatus);
    // Adds one line of caption and value and returns the value label, whose text LoadStatus sets
    // later. The caption label needs no member, as nothing changes it afterwards.
    auto addStatus = [this, status](int row, const QString &name, const QString &caption) {
        auto *label = new QLabel(caption, pnlstatus);
        auto *value = new QLabel(pnlstatus);
        value->setObjectName(name);
        VtSetTextRole(value, QStringLiteral("secondary"));
        status->addWidget(label, row, 0);
        status->addWidget(value, row, 1);
        return value;
    };
    lblcommstatus = addStatus(0, QStringLiteral("lblcommstatus"), QStringLiteral("文件导入"));
    lblmobistatus = addStatus(1, QStringLiteral("lblmobistatus"), QStringLiteral("手机同步"));
    lblbankstatus = addStatus(2, QStringLiteral("lblbankstatus"), QStringLiteral("网银下载"));
    lblnetstatus = addStatus(3, QStringLiteral("lblnetstatus"), QStringLiteral("在线记账"));
    status->setColumnStretch(1, 1);
    // The empty row 4 takes the spare height, which keeps the four lines together at the top.
    status->setRowStretch(4, 1);

    // 执行同步: the plug-in buttons and the generic import.
    pnlsync = new QGroupBox(QStringLiteral("执行同步"), pnlbackgroud);
    pnlsync->setObjectName(QStringLiteral("pnlsync"));
    auto *sync = new QGridLayout(pnlsync);
    const auto &plugins = VtSyncPlugInButtons();
    btnsyncmobi = AddSyncRow(sync, 0, QString::fromUtf8(plugins[2].ObjectName), QString::fromUtf8(plugins[2].Caption),
                             QStringLiteral("支持与常见的手机记账软件的数据同步"));
    btnsyncbank = AddSyncRow(sync, 1, QString::fromUtf8(plugins[0].ObjectName), QString::fromUtf8(plugins[0].Caption),
                             QStringLiteral("支持各大银行的账户流水记录下载同步"));
    btnsyncnet = AddSyncRow(sync, 2, QString::fromUtf8(plugins[1].ObjectName), QString::fromUtf8(plugins[1].Caption),
                            QStringLiteral("支持与各大在线记账网站的数据同步"));
    btnsynccomm = AddSyncRow(sync, 3, QStringLiteral("btnsynccomm"), QStringLiteral("导入其它数据"),
                             QStringLiteral("通用的数据导入，支持各种常见文件格式"));
    // The generic import wizard is the File menu's import command; the
    // button lives while that command is registered.
    VtGateCommand(btnsynccomm, [] { return VtCommandRegistered(QStringLiteral("atCommImport")); });
    // The command is looked up at the click, not when the page is built, so the handler registered
    // at that moment runs. The views are reread only if the wizard reports success; a cancelled
    // import leaves them as they are.
    connect(btnsynccomm, &QPushButton::clicked, this, [this] {
        const TVtCommandHandler wizard = VtCommand(QStringLiteral("atCommImport"));
        if (wizard && wizard()) {
            LoadImport();
            LoadStatus();
        }
    });
    sync->setColumnStretch(1, 1);
    connect(btnsyncbank, &QPushButton::clicked, this, [this] { RunPlugIn(VtSyncPlugInButtons()[0]); });
    connect(btnsyncnet, &QPushButton::clicked, this, [this] { RunPlugIn(VtSyncPlugInButtons()[1]); });
    connect(btnsyncmobi, &QPushButton::clicked, this, [this] { RunPlugIn(VtSyncPlugInButtons()[2]); });

    // 同步明细: the log of the import runs.
    pnlimport = new QGroupBox(QStringLiteral("同步明细 "), pnlbackgroud);
    pnlimport->setObjectName(QStringLiteral("pnlimport"));
    auto *importLayout = new QVBoxLayout(pnlimport);
    GridImport = new VtGrid(pnlimport);
    GridImport->setObjectName(QStringLiteral("GridImport"));
    GridImport->SetHeaders({QStringLiteral("方式"), QStringLiteral("数据源"), QStringLiteral("日期"),
                            QStringLiteral("交易数")});
    GridImport->SetColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    for (const auto &[col, width] : {std::pair{0, 80}, {1, 170}, {2, 96}, {3, 70}})
        GridImport->SetColWidths(col, width);
    GridImport->SetEmptyText(QStringLiteral("还没有同步记录，点击“执行同步”中的按钮开始"));
    GridImport->setFrameShape(QFrame::NoFrame);
    importLayout->addWidget(GridImport);
    auto *menu = new QMenu(GridImport);
    ttimimportdetail = menu->addAction(QStringLiteral("明细"));
    ttimimportdetail->setObjectName(QStringLiteral("ttimimportdetail"));
    GridImport->SetPopupMenu(menu);
    connect(ttimimportdetail, &QAction::triggered, this, [this] { ttimimportdetailClick(); });
    connect(GridImport, &VtGrid::DblClickCell, this, [this](int row, int col) { GridImportDblClickCell(row, col); });

    // 银行账户: the current accounts and credit cards.
    pnlbank = new QGroupBox(QStringLiteral("银行账户"), pnlbackgroud);
    pnlbank->setObjectName(QStringLiteral("pnlbank"));
    auto *bankLayout = new QVBoxLayout(pnlbank);
    GridBanksync = new VtGrid(pnlbank);
    GridBanksync->setObjectName(QStringLiteral("GridBanksync"));
    GridBanksync->SetHeaders({QStringLiteral("银行"), QStringLiteral("名称"), QStringLiteral("类型"),
                              QStringLiteral("币种"), QStringLiteral("余额"), QStringLiteral("余额日期"),
                              QStringLiteral("同步日期")});
    GridBanksync->SetColumnAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    // Seven columns side by side in half the page.
    for (const auto &[col, width] : {std::pair{0, 96}, {1, 84}, {2, 60}, {3, 60}, {4, 86}, {5, 88}, {6, 88}})
        GridBanksync->SetColWidths(col, width);
    GridBanksync->SetEmptyText(QStringLiteral("还没有活期账户或信用卡账户"));
    GridBanksync->setFrameShape(QFrame::NoFrame);
    bankLayout->addWidget(GridBanksync);

    // Without this filter the panels would not follow a change in the size of the background
    // panel.
    pnlbackgroud->installEventFilter(this);
}

QPushButton *TSyncCenterPage::AddSyncRow(QGridLayout *grid, int row, const QString &name, const QString &caption,
                                         const QString &description)
{
    auto *button = new QPushButton(caption, pnlsync);
    button->setObjectName(name);
    auto *text = new QLabel(description, pnlsync);
    text->setWordWrap(true);
    VtSetTextRole(text, QStringLiteral("secondary"));
    grid->addWidget(button, row, 0);
    grid->addWidget(text, row, 1);
    return button;
}

// Rearranges the panels on a resize of the background and then hands the event to the base class
// in any case, so its own filtering still works.
bool TSyncCenterPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlbackgroud && event->type() == QEvent::Resize)
        ArrangePanels();
    return TCommPage::eventFilter(watched, event);
}

// The upper row is as high as the taller of its two panels asks for, so neither is cut off; the
// log and the bank accounts share what is left below.
void TSyncCenterPage::ArrangePanels()
{
    const int topHeight = qMax(pnlsync->sizeHint().height(), pnlstatus->sizeHint().height());
    const TSyncPanelRects r = VtArrangeSyncPanels(pnlbackgroud->size(), topHeight);
    pnlstatus->setGeometry(r.Status);
    pnlsync->setGeometry(r.Sync);
    pnlimport->setGeometry(r.Import);
    pnlbank->setGeometry(r.Bank);
}

// Each call rereads all three views, so runs entered from another page since the last call show
// up.
void TSyncCenterPage::ActivatePage()
{
    TCommPage::ActivatePage();
    LoadImport();
    LoadBank();
    LoadStatus();
}

// Clears the grid before asking for the book, so that without one the log is empty rather than
// stale. The newest run comes first.
void TSyncCenterPage::LoadImport()
{
    GridImport->ClearRows();
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    TVtQueryPtr query = global->OpenSql(QStringLiteral("SELECT * FROM SyncMaster ORDER BY SyncDate DESC"));
    // Row 0 is the header: three runs need four rows, and the data start at row 1.
    GridImport->SetRowCount(query->RecordCount() + 1);
    int row = 1;
    for (query->First(); !query->Eof(); query->Next(), ++row) {
        GridImport->SetCells(0, row, KindText(NullToInt(query->Value(QStringLiteral("SyncType")))));
        GridImport->SetCells(1, row, NullToStr(query->Value(QStringLiteral("SyncSource"))));
        GridImport->SetCells(2, row, VarToDateStr(query->Value(QStringLiteral("SyncDate"))));
        GridImport->SetCells(3, row, QString::number(NullToInt(query->Value(QStringLiteral("SyncCount")))));
        // The double-click and the "明细" menu item read the run's ID back from this cell object.
        GridImport->SetObjects(0, row, NullToInt(query->Value(QStringLiteral("SyncID"))));
    }
}

// Lists the accounts of types 11 and 50 that are neither hidden nor written off, from
// SC_AccountLow upwards. The query supplies just the IDs and their order; the cell values come
// from the book's account list.
void TSyncCenterPage::LoadBank()
{
    GridBanksync->ClearRows();
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    TAccount *accounts = AcctList(*global);
    if (!accounts)
        return;
    TVtQueryPtr query = global->OpenSql(
        QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctID>=:Low AND AcctType IN (11,50)"
                       " AND Hide=0 AND WriteOff=0 ORDER BY ListOrder"),
        QVariantList{global->Code().SC_AccountLow()});
    auto shownDate = [](const QString &date) { return date == EmptyDateText() ? QString() : date; };
    for (query->First(); !query->Eof(); query->Next()) {
        TAcctBasicItem *item = accounts->FindItemID(NullToInt(query->Value(QStringLiteral("AcctID"))));
        // An ID that the account list does not hold is skipped. For that reason the rows are added
        // one at a time and not sized from the query, which would leave blank rows at the end.
        if (!item)
            continue;
        const int row = GridBanksync->RowCount();
        GridBanksync->SetRowCount(row + 1);
        GridBanksync->SetCells(0, row, item->Institution());
        GridBanksync->SetCells(1, row, item->Name());
        GridBanksync->SetCells(2, row, GetAcctTypeName(item->AcctType()));
        // A currency ID that the currency list does not know shows as an empty cell.
        TVtCollectionItem *currency = global->CurrencyList()->FindItemID(item->CurrID());
        GridBanksync->SetCells(3, row, currency ? currency->Name() : QString());
        GridBanksync->SetMoneyCell(4, row, item->Balance());
        GridBanksync->SetCells(5, row, shownDate(item->GetLastEnterDate()));
        GridBanksync->SetCells(6, row, shownDate(item->GetLastQuilmorDate()));
        GridBanksync->SetObjects(0, row, item->ID());
    }
}

// Each line starts with its "never" text and gets the date text only when a run of its kind is
// found, so no open book and an empty log read the same.
void TSyncCenterPage::LoadStatus()
{
    TGlobalObject *global = VtGlobalObject();
    struct Line
    {
        QLabel *label;
        TDataEnterWay kind;
        const char *done;
        const char *never;
    };
    const Line lines[] = {
        {lblcommstatus, iwComm, "（上次进行导入日期", "（从未导入过）"},
        {lblmobistatus, iwMobile, "（上次进行同步日期", "（从未同步过）"},
        {lblbankstatus, iwBank, "（上次进行同步日期", "（从未同步过）"},
        {lblnetstatus, iwNet, "（上次进行同步日期", "（从未同步过）"},
    };
    for (const Line &line : lines) {
        QString text = QString::fromUtf8(line.never);
        if (global) {
            // Newest first with LIMIT 1 yields at most one record, the last run of that kind.
            TVtQueryPtr query = global->OpenSql(
                QStringLiteral("SELECT SyncDate FROM SyncMaster WHERE SyncType=:Type ORDER BY SyncDate DESC LIMIT 1"),
                QVariantList{int(line.kind)});
            if (!query->Eof())
                text = QString::fromUtf8(line.done) + NullToStr(query->Value(QStringLiteral("SyncDate")))
                       + QStringLiteral("）");
        }
        line.label->setText(text);
    }
}

// SyncDetail ties the run to its ledger lines by TranID. The joins are inner ones: a line shows
// only if its account, currency, type and detail records all exist.
void TSyncCenterPage::ShowSyncDetail(int syncId)
{
    ShowTranDetail(QStringLiteral("SELECT A.*,B.AcctName,C.ChineseName,D.FullName,E.Payee,E.Comment"
                                  " FROM TranBill A,AcctBasic B,ObjeCurrency C,TypeTran D,TranDetail E,SyncDetail F"
                                  " WHERE A.TranID=F.TranID AND A.AcctID=B.AcctID AND A.CurrID=C.ObjeID"
                                  " AND A.TranType=D.TypeID AND A.DetailID=E.DetailID AND F.SyncID=:SyncID"),
                   QVariantList{syncId});
}

// A double-click on the header (row 0) or outside the rows has no run behind it and opens nothing.
void TSyncCenterPage::GridImportDblClickCell(int ARow, int)
{
    if (ARow < 1 || ARow >= GridImport->RowCount())
        return;
    ShowSyncDetail(GridImport->Objects(0, ARow).toInt());
}

// The menu acts on the grid's current row; a row number below 1 stands for no run.
void TSyncCenterPage::ttimimportdetailClick()
{
    const int row = GridImport->Row();
    if (row < 1)
        return;
    ShowSyncDetail(GridImport->Objects(0, row).toInt());
}

// Hands the host the library's path, the kind and the default vendor. The host reports a result
// through the callback, which passes page tag, kind, parameter and long text on to ShowPage
// unchanged.
void TSyncCenterPage::RunPlugIn(const TSyncPlugInButton &button)
{
    VtRunSyncPlugIn(VtPlugInPath(QString::fromUtf8(button.LibraryFile)), button.Kind,
                    QString::fromUtf8(button.DefaultVendor),
                    [this](TPageTag tag, int businessTag, const QString &paramTag, const QString &longParam) {
                        ShowPage(tag, businessTag, paramTag, longParam);
                    });
}

void RegisterSyncCenterClasses()
{
    VtFormClasses().RegisterClass<TSyncCenterPage>(QStringLiteral("TSyncCenterPage"));
    // The page a plug-in's result opens.
    RegisterSyncoraPageClasses();
}
