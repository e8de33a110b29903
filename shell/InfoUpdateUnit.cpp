/*
 * Fetches the feed's list of available financial data, lets the user tick kinds, then downloads
 * and installs their archives. One dialog runs this as a chain of event-loop steps over three
 * stacked pages: ListFinished fills the two choice grids, atnextExecute copies the ticked rows
 * into GridUpdate, DownNext and DownFinished alternate over the downloads, and InstallNext walks
 * the same rows again. The grid's cells are the run's record, FRow is the row in hand, and
 * FRunning and FInstalling tell which stage a reply or click belongs to. SetRunning must precede
 * the first DownNext, because replies are routed by FRunning.
 */
#include "InfoUpdateUnit.h"

#include "DmUnit.h"
#include "ProgressWheel.h"
#include "VtCommands.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtHttp.h"
#include "VtInfoArchive.h"
#include "VtNetUpdateReader.h"
#include "VtSettings.h"
#include "VtUiServices.h"
#include "VtWriteFailure.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcInfoUpdate, "vantrel.online")

QPointer<TInfoUpdateForm> g_infoUpdateForm;

// Used for the archive downloads as well as for the list.
constexpr int kListTimeoutMs = 90000;
// Generous caps: an archive holds a day's quotes of every listed security.
constexpr qint64 kDefaultArchiveBytes = 64LL * 1024 * 1024;
constexpr qint64 kDefaultEntryBytes = 256LL * 1024 * 1024;

// These marks are more than display: InstallRow reads the download mark, and FinishUpdate counts
// rows by comparing the install mark with them. A blank install cell means the row was not reached
// or was stopped part way.
const QString kOk = QStringLiteral("√");
const QString kFail = QStringLiteral("×");
const QString kSkipped = QStringLiteral("跳过");

// Columns of the progress grid.
enum { ucDown, ucInstall, ucName, ucDate, ucComment, ucServerPath, ucLocalPath };

// Reads a size limit in bytes. Text that is no number, zero and negative values give the fallback,
// so a bad setting cannot switch the limit off.
qint64 CapSetting(const QString &key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = VtSettingValue(key, fallback).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

// An archive's address: the archive server's base followed by the file's
// path. The path comes from the feed, so the address must stay on that
// server: a path that would move it elsewhere ("@host", "//host") is refused.
QUrl ArchiveUrl(const QString &serverPath)
{
    const QString base = VtServiceSetting(QStringLiteral("Online/InfoFileServer"));
    // The empty address is invalid, which DownNext treats as a row that cannot be requested.
    if (base.isEmpty())
        return QUrl();
    // Backslashes are turned first, so that a path such as "\a\b.zip" already starts with a slash
    // when the next test looks: it becomes "/a/b.zip", and "b.zip" becomes "/b.zip".
    QString path = serverPath.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    const QUrl url = VtServiceUrl(base, path);
    const QUrl server(base);
    // The finished address is compared rather than the raw path, so whatever the joining made of
    // it is what gets judged. An address with user info is refused even when the rest matches the
    // base.
    if (!url.isValid() || url.scheme() != server.scheme() || url.host() != server.host()
        || url.port() != server.port() || !url.userInfo().isEmpty())
        return QUrl();
    return url;
}

QString LoadedText(const QByteArray &bytes)
{
    return HttpReplyText(bytes);
}

} // namespace

// Maps a feed kind, by its exact name, to the reader key that SetNeedFromXML takes. A name outside
// the table gives an empty string, which InstallRow uses to skip the row.
QString InfoKindReaderClass(const QString &infoName)
{
    static const QList<QPair<QString, QString>> kinds = {
        {QStringLiteral("股票收盘价"), QStringLiteral("TSecurityXML")},
        {QStringLiteral("开放式基金净值"), QStringLiteral("TOpenFundXML")},
        {QStringLiteral("汇率牌价"), QStringLiteral("TCurrencyXML")},
        {QStringLiteral("黄金价格"), QStringLiteral("TGoldXML")},
        {QStringLiteral("存贷款利率"), QStringLiteral("TBankRateXML")},
        {QStringLiteral("证券交易费率"), QStringLiteral("TSecuFeeXML")},
        {QStringLiteral("权证资料"), QStringLiteral("TSecuRightXML")},
        {QStringLiteral("税种及税率"), QStringLiteral("TTaxXML")},
        {QStringLiteral("信托产品"), QStringLiteral("TIntrustXML")},
        {QStringLiteral("银行卡"), QStringLiteral("TBankCardXML")},
        {QStringLiteral("保险产品"), QStringLiteral("TInsureXML")},
        {QStringLiteral("机构类"), QStringLiteral("TCompanyXML")},
    };
    for (const auto &kind : kinds)
        if (kind.first == infoName)
            return kind.second;
    return QString();
}

// Pairs the date the feed offers with the date stored for the kind in the InfoDate table;
// LoadFileList sorts the kinds into its two grids from the result. Both start as the empty date,
// so an unreadable feed date, or no global object to ask, still gives a usable pair.
TInfoKindDates InfoKindDates(const TVtFeedFile &file)
{
    TInfoKindDates dates{EmptyDate(), EmptyDate()};
    try {
        dates.Latest = TextToDateTime(file.LatestDate);
    } catch (const EVtError &) {
        // An unreadable date offers nothing newer than what is there.
    }
    if (TGlobalObject *global = VtGlobalObject())
        dates.Local = NullToDate(global->SqlOneValue(QStringLiteral("SELECT InfoDate FROM InfoDate WHERE InfoType=:AType"),
                                                     QVariantList{file.InfoName}));
    return dates;
}

// The controls are built first because the callbacks set here write to the status label and the
// memo. The reader may be null; the code that uses it tests for that, and InstallRow raises an
// error without it.
TInfoUpdateForm::TInfoUpdateForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("InfoUpdateForm"));
    SetFormTitle(QStringLiteral("理财资料更新"));
    TopicID = QStringLiteral("InfoUpdate");
    BuildControls();
    ObjectXML = VtCreateNetUpdateReader();
    FHttp = new TVtHttpClient(this);
    // One client serves the list and the archives, so the signal does not say which request ended.
    // FRunning does: it is false until atnextExecute starts a run, and that can be clicked once
    // the list has filled the second page.
    connect(FHttp, &TVtHttpClient::Finished, this, [this](const TVtHttpResult &result) {
        if (FRunning)
            DownFinished(result);
        else
            ListFinished(result);
    });
    if (ObjectXML) {
        // Each row a reader takes says so.
        ObjectXML->OnNetUpdateItem = [this](const QString &type, const QString &hint) {
            // InstallRow compares this counter before and after an archive to see whether anything
            // was taken. Just its growth matters, so a new run does not reset it.
            ++FTaken;
            lblupdatestatus->setText(QStringLiteral("正在更新") + type + QStringLiteral("：") + hint);
        };
        // A row not taken (its note ends "未采用", with the reason before it)
        // or taken with a remark is noted in the memo below the progress
        // grid, and counted when the update finishes.
        ObjectXML->OnNetUpdateNote = [this](const QString &type, const QString &note) {
            if (note.endsWith(QStringLiteral("未采用")))
                ++FNotTaken;
            else
                ++FContradictions;
            memnews->appendPlainText(type + QStringLiteral("：") + note);
        };
        // The import runs inside one call, so without this the window would freeze and a click on
        // the stop button would wait until the archive was done. It also means that slots of this
        // dialog can run in the middle of InstallRow.
        ObjectXML->OnPumpEvents = [] { QCoreApplication::processEvents(); };
    }
}

TInfoUpdateForm::~TInfoUpdateForm() = default;

// Builds the three pages and connects their buttons. The order in which the pages are added fixes
// their index: 0 for fetching, 1 for choosing, 2 for progress. ListFinished and atnextExecute
// switch by these numbers.
void TInfoUpdateForm::BuildControls()
{
    auto *layout = new QVBoxLayout(TitleBar);
    layout->setContentsMargins(0, 0, 0, 0);
    pgcmain = new QStackedWidget(TitleBar);
    pgcmain->setObjectName(QStringLiteral("pgcmain"));
    layout->addWidget(pgcmain);

    // "下载配置"
    auto *tabdown = new QWidget(pgcmain);
    tabdown->setObjectName(QStringLiteral("tabdownload"));
    auto *downLayout = new QVBoxLayout(tabdown);
    downLayout->addStretch(1);
    pbwheel = new TProgressWheel(tabdown);
    pbwheel->setObjectName(QStringLiteral("pbwheel"));
    pbwheel->setFixedSize(96, 96);
    downLayout->addWidget(pbwheel, 0, Qt::AlignHCenter);
    lblstatus = new QLabel(QStringLiteral("正在获取最新理财资料信息......请稍候！"), tabdown);
    lblstatus->setObjectName(QStringLiteral("lblstatus"));
    lblstatus->setAlignment(Qt::AlignCenter);
    lblstatus->setWordWrap(true);
    downLayout->addWidget(lblstatus);
    downLayout->addStretch(1);
    auto *downButtons = new QHBoxLayout;
    downButtons->addStretch(1);
    btncancel = new QPushButton(QStringLiteral("取消"), tabdown);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    downButtons->addWidget(btncancel);
    downLayout->addLayout(downButtons);
    pgcmain->addWidget(tabdown);

    // "更新选项"
    auto *tabselect = new QWidget(pgcmain);
    tabselect->setObjectName(QStringLiteral("taboption"));
    auto *selectLayout = new QVBoxLayout(tabselect);
    lblselect = new QLabel(QStringLiteral("请选择您需要更新的资料："), tabselect);
    selectLayout->addWidget(lblselect);
    pgcselect = new QTabWidget(tabselect);
    pgcselect->setObjectName(QStringLiteral("pgcselect"));
    // Both choice grids get the same columns because FillListGrid reads either one by the same
    // indexes. The last column has no width: it carries the file name that later becomes the
    // archive's server path.
    auto makeGrid = [this](const QString &name) {
        auto *grid = new VtGrid(pgcselect);
        grid->setObjectName(name);
        grid->setFrameShape(QFrame::NoFrame);
        grid->SetColCount(5);
        grid->SetHeaders({QStringLiteral("更新"), QStringLiteral("资料名称"), QStringLiteral("资料日期"),
                          QStringLiteral("备注"), QStringLiteral("文件名称")});
        grid->SetColWidths(0, 48);
        grid->SetColWidths(1, 130);
        grid->SetColWidths(2, 100);
        grid->SetColWidths(3, 260);
        grid->SetColWidths(4, 0);
        return grid;
    };
    GridNew = makeGrid(QStringLiteral("GridNew"));
    GridNew->SetEmptyText(QStringLiteral("没有比现有资料更新的资料"));
    GridOld = makeGrid(QStringLiteral("GridOld"));
    GridOld->SetEmptyText(QStringLiteral("没有可以重新下载的资料"));
    pgcselect->addTab(GridNew, QStringLiteral("最新资料（推荐）"));
    pgcselect->addTab(GridOld, QStringLiteral("可以重复下载的资料"));
    auto *options = new QWidget(pgcselect);
    options->setObjectName(QStringLiteral("taboptions"));
    auto *optionsLayout = new QVBoxLayout(options);
    chkonlyholdsecu = new QCheckBox(QStringLiteral("股票行情：仅下载持仓股票行情"), options);
    chkonlyholdsecu->setObjectName(QStringLiteral("chkonlyholdsecu"));
    chkonlyholdfund = new QCheckBox(QStringLiteral("基金净值：仅下载持仓基金净值"), options);
    chkonlyholdfund->setObjectName(QStringLiteral("chkonlyholdfund"));
    optionsLayout->addWidget(chkonlyholdsecu);
    optionsLayout->addWidget(chkonlyholdfund);
    optionsLayout->addStretch(1);
    pgcselect->addTab(options, QStringLiteral("更新选项"));
    selectLayout->addWidget(pgcselect, 1);
    auto *selectButtons = new QHBoxLayout;
    selectButtons->addStretch(1);
    btnnext = new QPushButton(QStringLiteral("下一步"), tabselect);
    btnnext->setObjectName(QStringLiteral("btnnext"));
    btncancelselect = new QPushButton(QStringLiteral("取消"), tabselect);
    btncancelselect->setObjectName(QStringLiteral("btncancelselect"));
    selectButtons->addWidget(btnnext);
    selectButtons->addWidget(btncancelselect);
    selectLayout->addLayout(selectButtons);
    pgcmain->addWidget(tabselect);

    // "更新进度"
    auto *tabupdate = new QWidget(pgcmain);
    tabupdate->setObjectName(QStringLiteral("tabupdate"));
    auto *updateLayout = new QVBoxLayout(tabupdate);
    pbupdate = new QProgressBar(tabupdate);
    pbupdate->setObjectName(QStringLiteral("pbupdate"));
    pbupdate->setRange(0, 100);
    pbupdate->setValue(0);
    updateLayout->addWidget(pbupdate);
    GridUpdate = new VtGrid(tabupdate);
    GridUpdate->setObjectName(QStringLiteral("GridUpdate"));
    GridUpdate->setFrameShape(QFrame::NoFrame);
    GridUpdate->SetColCount(7);
    GridUpdate->SetHeaders({QStringLiteral("下载"), QStringLiteral("安装"), QStringLiteral("资料名称"),
                            QStringLiteral("资料日期"), QStringLiteral("备注"), QStringLiteral("本地地址"),
                            QStringLiteral("文件名称")});
    GridUpdate->SetColWidths(ucDown, 44);
    GridUpdate->SetColWidths(ucInstall, 44);
    GridUpdate->SetColWidths(ucName, 130);
    GridUpdate->SetColWidths(ucDate, 100);
    GridUpdate->SetColWidths(ucComment, 240);
    // The two path columns are storage without width. FillListGrid writes the server path, and
    // DownFinished writes the local one after the archive has been saved.
    GridUpdate->SetColWidths(ucServerPath, 0);
    GridUpdate->SetColWidths(ucLocalPath, 0);
    GridUpdate->SetColumnAlignment(ucDown, Qt::AlignCenter);
    GridUpdate->SetColumnAlignment(ucInstall, Qt::AlignCenter);
    updateLayout->addWidget(GridUpdate, 1);
    memnews = new QPlainTextEdit(tabupdate);
    memnews->setObjectName(QStringLiteral("memnews"));
    memnews->setReadOnly(true);
    memnews->setMaximumHeight(64);
    memnews->setPlaceholderText(QStringLiteral("今日没有公告"));
    updateLayout->addWidget(memnews);
    // The status and the closing sentence on a line of their own, wrapped,
    // so the buttons never stand over them.
    lblupdatestatus = new QLabel(tabupdate);
    lblupdatestatus->setObjectName(QStringLiteral("lblupdatestatus"));
    lblupdatestatus->setWordWrap(true);
    updateLayout->addWidget(lblupdatestatus);
    auto *updateButtons = new QHBoxLayout;
    updateButtons->addStretch(1);
    btnstopupdate = new QPushButton(QStringLiteral("停止更新"), tabupdate);
    btnstopupdate->setObjectName(QStringLiteral("btnstopupdate"));
    btnfinish = new QPushButton(QStringLiteral("关闭"), tabupdate);
    btnfinish->setObjectName(QStringLiteral("btnfinish"));
    updateButtons->addWidget(btnstopupdate);
    updateButtons->addWidget(btnfinish);
    updateLayout->addLayout(updateButtons);
    pgcmain->addWidget(tabupdate);

    pbTimer = new QTimer(this);
    pbTimer->setInterval(100);
    connect(pbTimer, &QTimer::timeout, this, &TInfoUpdateForm::pbTimerTimer);
    // The cancel buttons end with mrNo and the closing button with mrOk, the one result that the
    // registered command reports as success.
    connect(btncancel, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(btncancelselect, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(btnnext, &QPushButton::clicked, this, &TInfoUpdateForm::atnextExecute);
    connect(btnstopupdate, &QPushButton::clicked, this, &TInfoUpdateForm::btnstopupdateClick);
    connect(btnfinish, &QPushButton::clicked, this, [this] { done(mrOk); });
    btnstopupdate->setEnabled(false);
    btnnext->setDefault(true);
    resize(640, 440);
}

// A dialog can be shown more than once in its life; HasDown keeps a later show from fetching the
// list again and from refilling the grids under the user's ticks.
void TInfoUpdateForm::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    if (HasDown)
        return;
    HasDown = true;
    pbTimer->start();
    // Bound to the dialog: a dialog closed before it fires fetches nothing.
    QTimer::singleShot(FListDelayMs, this, &TInfoUpdateForm::DownFileList);
}

// Animates the wheel by 11 per tick of 100 ms and stops itself at the end of one round. From 0 it
// shows 11, 22 and so on to 99, and the tenth tick puts it back to 0. The list steps set the wheel
// too, so from 40 it goes 51, 62, 73, 84, 95 and then 0.
void TInfoUpdateForm::pbTimerTimer()
{
    const int position = pbwheel->Position() + 11;
    if (position >= 100) {
        pbwheel->SetPosition(0);
        pbTimer->stop();
    } else {
        pbwheel->SetPosition(position);
    }
}

// Requests the list. The reply comes back through the client's signal to ListFinished, while a
// missing address or a request the client does not accept is reported from here.
void TInfoUpdateForm::DownFileList()
{
    pbwheel->SetPosition(40);
    const QUrl url = VtServiceUrl(VtServiceSetting(QStringLiteral("Online/FeedServer")), QStringLiteral("/infodown/"));
    if (!url.isValid()) {
        ListFailed(QStringLiteral("未设置资料服务器地址"));
        return;
    }
    // The archive downloads set their own size limit on the same client, so time and size limits
    // are set before each request instead of once.
    FHttp->SetTimeoutMs(kListTimeoutMs);
    FHttp->SetMaxReplyBytes(TVtHttpClient::DefaultMaxReplyBytes);
    if (!FHttp->Get(url, TNetAdmin::DefaultUserAgent().toUtf8()))
        ListFailed(FHttp->Result().ErrorText);
}

// Shows the reason on the first page and leaves the user there, with the cancel button as the way
// out. FileListDone is emitted on failure too, so a listener is not left waiting.
void TInfoUpdateForm::ListFailed(const QString &reason)
{
    lblstatus->setText(QStringLiteral("无法连接网络，请确认您是否已连接上互联网！错误原因：") + reason);
    emit FileListDone();
}

// Takes the list reply through its tests in order: transport, the warning word, parsing, the
// feed's own status code. The choice page opens after the last of them.
void TInfoUpdateForm::ListFinished(const TVtHttpResult &result)
{
    if (!result.Ok) {
        ListFailed(result.ErrorText);
        return;
    }
    const QString text = LoadedText(result.Body);
    pbwheel->SetPosition(60);
    // Tested on the raw text before parsing: the word anywhere in the reply, in this exact case,
    // refuses the whole list.
    if (text.contains(QLatin1String("Warning"))) {
        lblstatus->setText(QStringLiteral("错误，无法下载信息！"));
        emit FileListDone();
        return;
    }
    QString error;
    const std::optional<TVtFeed> feed = ParseFeedText(text, &error);
    if (!feed) {
        ListFailed(error);
        return;
    }
    // Text that is no number converts to 0 and so counts as a refusal as well. The feed's own hint
    // is then shown in place of a fixed message.
    if (feed->CodeInfo.trimmed().toInt() != 200) {
        lblstatus->setText(feed->HintInfo);
        emit FileListDone();
        return;
    }
    // Filling the grids reads the database and may throw. The page is switched after that, so a
    // failure leaves the first page up, where its message can be seen.
    try {
        pbwheel->SetPosition(70);
        lblstatus->setText(QStringLiteral("资料列表已取得"));
        LoadFileList(*feed);
        pbwheel->SetPosition(90);
        pgcmain->setCurrentIndex(1);
        btnnext->setFocus();
    } catch (const std::exception &e) {
        ListFailed(VtExceptionMessage(e));
    }
    emit FileListDone();
}

// Sorts the feed's files into the two grids. Newer data is ticked beforehand; the rest is offered
// unticked, so it is downloaded again just on request.
void TInfoUpdateForm::LoadFileList(const TVtFeed &feed)
{
    GridNew->ClearRows();
    GridOld->ClearRows();
    for (const TVtFeedFile &file : feed.FileList) {
        const TInfoKindDates dates = InfoKindDates(file);
        const bool newer = dates.Newer();
        const TDateTime latest = dates.Latest;
        VtGrid *grid = newer ? GridNew : GridOld;
        // The row count before growing is the index of the new row. Row 0 is the header, so a
        // cleared grid counts 1 and the first file lands in row 1.
        const int row = grid->RowCount();
        grid->SetRowCount(row + 1);
        grid->AddCheckBox(0, row, newer);
        grid->SetCells(1, row, file.InfoName);
        // The date is kept as text in the row, copied on by FillListGrid and read back by
        // InstallRow when the installed date is stored.
        grid->SetCells(2, row, DateToSqlStr(latest));
        grid->SetCells(3, row, file.Comment);
        grid->SetCells(4, row, file.FileName);
    }
    pgcselect->setTabText(0, QStringLiteral("最新资料（推荐") + QString::number(GridNew->RowCount() - 1)
                                 + QStringLiteral("）"));
    pgcselect->setTabText(1, QStringLiteral("可以重新下载的资料（") + QString::number(GridOld->RowCount() - 1)
                                 + QStringLiteral("）"));
    pgcselect->setCurrentIndex(0);
    // The first announcement of this type goes to the memo and the loop ends there. The memo sits
    // on the progress page, where the readers' notes are added below it.
    for (const TVtFeedNews &news : feed.NewsList) {
        if (news.NewsType == QStringLiteral("最新必读")) {
            memnews->appendPlainText(news.NewsDate + QStringLiteral("：") + news.Content);
            break;
        }
    }
}

// Appends the ticked rows of one choice grid to the progress grid, starting after the header. It
// does not clear the target, so atnextExecute can call it for both grids, with the newer data
// first.
void TInfoUpdateForm::FillListGrid(VtGrid *grid)
{
    for (int row = 1; row < grid->RowCount(); ++row) {
        bool ticked = false;
        if (!grid->GetCheckBoxState(0, row, ticked) || !ticked)
            continue;
        const int target = GridUpdate->RowCount();
        GridUpdate->SetRowCount(target + 1);
        GridUpdate->SetCells(ucName, target, grid->Cells(1, row));
        GridUpdate->SetCells(ucDate, target, grid->Cells(2, row));
        GridUpdate->SetCells(ucComment, target, grid->Cells(3, row));
        GridUpdate->SetCells(ucServerPath, target, grid->Cells(4, row));
    }
}

// Starts a run: copies the choice, resets what the last run left, and begins with the first
// download. With nothing ticked the chain still runs through both stages and FinishUpdate reports
// 0 items.
void TInfoUpdateForm::atnextExecute()
{
    if (FRunning)
        return;
    pgcmain->setCurrentIndex(2);
    GridUpdate->ClearRows();
    FillListGrid(GridNew);
    FillListGrid(GridOld);
    pbupdate->setValue(0);
    FStopUpdate = false;
    FInstalling = false;
    FNotTaken = 0;
    FContradictions = 0;
    FNothingTaken.clear();
    FInstallError.clear();
    // Must come before DownNext, since a reply arriving while FRunning is false would be read as
    // the feed's list. FRow starts at 0, the header, because DownNext advances it before use.
    SetRunning(true);
    FRow = 0;
    DownNext();
}

// Exactly one of the two buttons is enabled at a time, and the focus goes to that one, so the
// keyboard does not rest on a disabled button.
void TInfoUpdateForm::SetRunning(bool value)
{
    FRunning = value;
    btnstopupdate->setEnabled(value);
    btnfinish->setEnabled(!value);
    if (value)
        btnstopupdate->setFocus();
    else
        btnfinish->setFocus();
}

// Advances to the next row and requests its archive, one at a time; DownFinished calls it again.
// Past the last row it rewinds FRow and hands over to InstallNext, so installing begins after the
// last download has ended.
void TInfoUpdateForm::DownNext()
{
    const int count = GridUpdate->RowCount() - 1;
    ++FRow;
    if (FStopUpdate || FRow > count) {
        // A stop during the downloads ends them, and nothing installs.
        if (FStopUpdate) {
            FinishUpdate();
            return;
        }
        FRow = 0;
        FInstalling = true;
        // A stop leaves the reader's permission to continue switched off, so it is given again
        // before the first row is installed.
        if (ObjectXML)
            ObjectXML->SetCanContinueImport(true);
        QTimer::singleShot(0, this, &TInfoUpdateForm::InstallNext);
        return;
    }
    const QString name = GridUpdate->Cells(ucName, FRow);
    const QUrl url = ArchiveUrl(GridUpdate->Cells(ucServerPath, FRow));
    FHttp->SetTimeoutMs(kListTimeoutMs);
    FHttp->SetMaxReplyBytes(CapSetting(QStringLiteral("Online/InfoFileMaxBytes"), kDefaultArchiveBytes));
    if (!url.isValid() || !FHttp->Get(url, TNetAdmin::DefaultUserAgent().toUtf8())) {
        qCInfo(lcInfoUpdate).noquote() << "archive not requested:" << name;
        // The made-up result sends the row down the same path as a failed download: it is marked
        // and the run goes on. Going through the event loop also keeps many refused rows from
        // nesting DownNext and DownFinished inside each other.
        TVtHttpResult refused;
        refused.ErrorText = QStringLiteral("no archive address");
        // Reported from the event loop, as a request would be.
        QTimer::singleShot(0, this, [this, refused] { DownFinished(refused); });
    }
}

// Saves the archive and marks row FRow, which is still the row requested because downloads do not
// overlap. A reply that arrives after the run or during the installs is dropped, as FRow then no
// longer belongs to it.
void TInfoUpdateForm::DownFinished(const TVtHttpResult &result)
{
    if (!FRunning || FInstalling)
        return;
    const int count = GridUpdate->RowCount() - 1;
    const QString name = GridUpdate->Cells(ucName, FRow);
    // The local name is the dialog's own, never the server's.
    const QString local = FTempDir.path() + QStringLiteral("/") + QString::number(FRow) + QStringLiteral(".zip");
    bool saved = false;
    // Without a usable temporary directory, or when writing fails, the row counts as a failed
    // download although the bytes arrived.
    if (result.Ok && FTempDir.isValid()) {
        try {
            VtWritePrivateFile(local, result.Body);
            saved = true;
        } catch (const EVtError &e) {
            qCInfo(lcInfoUpdate).noquote() << e.Message();
        }
    }
    if (saved) {
        GridUpdate->SetCells(ucDown, FRow, kOk);
        GridUpdate->SetCells(ucLocalPath, FRow, local);
        lblupdatestatus->setText(QStringLiteral("正在下载") + name + QStringLiteral("......"));
    } else {
        qCInfo(lcInfoUpdate).noquote() << "archive download failed:" << name << result.ErrorText;
        GridUpdate->SetCells(ucDown, FRow, kFail);
        lblupdatestatus->setText(QStringLiteral("下载") + name + QStringLiteral("失败......"));
    }
    // Downloads fill the first half of the bar and installs the second. With three rows the
    // downloads give 16, 33 and 50 in whole numbers, and the installs 66, 83 and 100.
    pbupdate->setValue(count > 0 ? FRow * 50 / count : 50);
    // Goes on after a failure too: one archive that cannot be had does not end the run. After a
    // stop it is this call that sees FStopUpdate and finishes.
    DownNext();
}

// Installs one row per turn of the event loop, so the window repaints and a stop click is seen
// between rows. A row that InstallRow merely marks as failed or skipped does not end the run; an
// exception does. Rows installed before a stop stay installed.
void TInfoUpdateForm::InstallNext()
{
    const int count = GridUpdate->RowCount() - 1;
    ++FRow;
    if (FStopUpdate || FRow > count) {
        FinishUpdate();
        return;
    }
    try {
        InstallRow(FRow);
    } catch (const std::exception &e) {
        // The archive stays, the date is not changed, and the run ends. The
        // user reads a sentence; the parser's words and the procedure
        // names go to the log. A write the book refused says its own reason.
        const QString name = GridUpdate->Cells(ucName, FRow);
        qCWarning(lcInfoUpdate).noquote() << "install of" << name << "failed:" << VtExceptionMessage(e);
        const QString reason = dynamic_cast<const EVtWriteFailed *>(&e)
                                   ? VtExceptionMessage(e)
                                   : QStringLiteral("资料文件已损坏或内容不符合格式，其中的资料没有保存");
        // The two-argument form fills both places in one pass, so a "%2" inside the name is not
        // replaced by the reason. The text is kept because FinishUpdate builds its closing
        // sentence from it.
        FInstallError = QStringLiteral("“%1”无法安装：%2。").arg(name, reason);
        GridUpdate->SetCells(ucInstall, FRow, kFail);
        ShowMessageDlg(FInstallError + QStringLiteral("更新已停止。"), mtError, mbOK);
        FinishUpdate();
        return;
    }
    pbupdate->setValue(50 + (count > 0 ? FRow * 50 / count : 50));
    QTimer::singleShot(0, this, &TInfoUpdateForm::InstallNext);
}

// Installs one downloaded archive and marks the row: "√" when something was taken, "×" when the
// download failed or nothing was taken, "跳过" for an unknown kind. A stop leaves the mark blank,
// and an unreadable archive or refused data raises an exception, which InstallNext handles.
void TInfoUpdateForm::InstallRow(int row)
{
    if (GridUpdate->Cells(ucDown, row) != kOk) {
        GridUpdate->SetCells(ucInstall, row, kFail);
        return;
    }
    const QString name = GridUpdate->Cells(ucName, row);
    lblupdatestatus->setText(QStringLiteral("正在更新") + name + QStringLiteral("......"));
    if (!ObjectXML)
        throw EVtError(QStringLiteral("此功能尚未完成"));
    const QString readerClass = InfoKindReaderClass(name);
    // A kind no reader knows would install nothing: it is said to be
    // skipped, never marked or dated as installed.
    if (readerClass.isEmpty()) {
        QFile::remove(GridUpdate->Cells(ucLocalPath, row));
        GridUpdate->SetCells(ucInstall, row, kSkipped);
        return;
    }
    // Switches the kind off again on whichever way the function is left, including the return
    // after a stop and an exception. Otherwise the reader would still accept this kind while the
    // next archive is read.
    struct TKindSwitch
    {
        TVtNetUpdateReader *reader;
        QString kind;
        ~TKindSwitch()
        {
            if (!kind.isEmpty())
                reader->SetNeedFromXML(kind, false);
        }
    } kindSwitch{ObjectXML.get(), readerClass};
    ObjectXML->SetNeedFromXML(readerClass, true);

    const QString local = GridUpdate->Cells(ucLocalPath, row);
    QFile file(local);
    const qint64 archiveCap = CapSetting(QStringLiteral("Online/InfoFileMaxBytes"), kDefaultArchiveBytes);
    // The size is checked before the file is read into memory, against the same setting that
    // limited the download.
    if (!file.open(QIODevice::ReadOnly) || file.size() > archiveCap)
        throw EVtError(QStringLiteral("资料文件无法读取：") + name);
    const QByteArray bytes = file.readAll();
    file.close();
    const qint64 entryCap = CapSetting(QStringLiteral("Online/InfoEntryMaxBytes"), kDefaultEntryBytes);
    QList<TVtArchiveEntry> entries;
    QString error;
    // The error text raised here ends up in the log; the user gets the fixed sentence that
    // InstallNext chooses for errors other than a refused write.
    if (!VtReadInfoArchive(bytes, GetInfoUpdatePassword(), entryCap, entryCap, entries, error))
        throw EVtError(error);
    // Covers the archive as a whole: with a count of 120 before the loop, 121 after it is enough
    // for the kind to count as installed, while 120 means nothing was taken.
    const int takenBefore = FTaken;
    for (const TVtArchiveEntry &entry : entries) {
        ObjectXML->NetUpdateFromStream(entry.Data, chkonlyholdsecu->isChecked(), chkonlyholdfund->isChecked(),
                                       name);
        // A stop inside an entry keeps nothing of it: the kind is not installed.
        if (ObjectXML->Stopped())
            return;
    }
    QFile::remove(local);
    // Data of which nothing was taken is not installed: the kind keeps its
    // date, so the same data is offered again.
    if (FTaken == takenBefore) {
        GridUpdate->SetCells(ucInstall, row, kFail);
        FNothingTaken << name;
        return;
    }
    GridUpdate->SetCells(ucInstall, row, kOk);
    // Stores the date that InfoKindDates reads for the next comparison. It is reached after
    // something was taken, so a failed, skipped or stopped kind keeps its old date. Text that does
    // not read back as a date leaves the empty date to be stored.
    if (TGlobalObject *global = VtGlobalObject()) {
        TDateTime date = EmptyDate();
        try {
            date = TextToDateTime(GridUpdate->Cells(ucDate, row));
        } catch (const EVtError &) {
        }
        global->ExecSql(QStringLiteral("UPDATE InfoDate SET InfoDate=:ADate,InfoNews=:AComment WHERE InfoType=:AType"),
                        QVariantList{QVariant::fromValue(date), GridUpdate->Cells(ucComment, row), name});
    }
}

// Ends a run from either stage: counts the marks in the grid, builds the closing text and releases
// the buttons. For rows marked "√", "×" and "跳过" it reports 1 item updated and names the third as
// skipped.
void TInfoUpdateForm::FinishUpdate()
{
    int installed = 0;
    QStringList skipped;
    for (int row = 1; row < GridUpdate->RowCount(); ++row) {
        if (GridUpdate->Cells(ucInstall, row) == kOk)
            ++installed;
        else if (GridUpdate->Cells(ucInstall, row) == kSkipped)
            skipped << GridUpdate->Cells(ucName, row);
    }
    QString text = FInstallError.isEmpty()
                       ? QStringLiteral("已全部完成！共计") + QString::number(installed) + QStringLiteral("项资料被更新。")
                       : QStringLiteral("更新已停止！") + FInstallError + QStringLiteral("共计")
                             + QString::number(installed) + QStringLiteral("项资料被更新。");
    if (!FNothingTaken.isEmpty())
        text += QStringLiteral("%1项资料中没有可采用的数据，没有更新：%2。")
                    .arg(FNothingTaken.size())
                    .arg(FNothingTaken.join(QStringLiteral("、")));
    if (!skipped.isEmpty())
        text += QStringLiteral("另有%1项资料的种类本程序不能识别，已跳过：%2。")
                    .arg(skipped.size())
                    .arg(skipped.join(QStringLiteral("、")));
    if (FNotTaken > 0)
        text += QStringLiteral("另有%1条资料未采用，原因见下方记录。").arg(FNotTaken);
    if (FContradictions > 0)
        text += QStringLiteral("有%1处同一天给出了不同的数值，采用了后一个，见下方记录。").arg(FContradictions);
    lblupdatestatus->setText(text);
    // Both flags are cleared before the signal goes out, so a listener finds the dialog idle and
    // able to close.
    FInstalling = false;
    SetRunning(false);
    emit UpdateFinished();
}

// Asks the run to stop; it does not end it. The flag is set before the download is aborted,
// because the abort leads to DownFinished and DownNext, which must already see it. During an
// install the reader is told instead, and InstallNext finishes once InstallRow returns.
void TInfoUpdateForm::btnstopupdateClick()
{
    if (!FRunning)
        return;
    FStopUpdate = true;
    if (ObjectXML)
        ObjectXML->SetCanContinueImport(false);
    // A download under way ends now; the run stops when it reports.
    if (!FInstalling)
        FHttp->Abort();
    QCoreApplication::processEvents();
}

// The buttons end the dialog through done(), so this guards the other ways of closing. The dialog
// lives on the stack of ExecuteInfoUpdateForm and must outlast a download or import that still
// uses it.
void TInfoUpdateForm::reject()
{
    // Mid-run only "停止更新" acts.
    if (FRunning)
        return;
    TModalForm::reject();
}

// Runs the dialog modally and returns its result. The global pointer is set just for that time, so
// InfoUpdateForm() gives null when no dialog is open.
int ExecuteInfoUpdateForm()
{
    TInfoUpdateForm form;
    g_infoUpdateForm = &form;
    const int result = VtExecModal(form);
    g_infoUpdateForm = nullptr;
    return result;
}

TInfoUpdateForm *InfoUpdateForm()
{
    return g_infoUpdateForm.data();
}

// Offers the dialog as a command and as the link of the reference pages. The address is read at
// registration, so one set later has no effect until this runs again.
void RegisterInfoUpdateDialog()
{
    // Without a feed address the list cannot be had: the command and the
    // reference pages' link stay disabled and nothing is sent.
    if (VtServiceSetting(QStringLiteral("Online/FeedServer")).isEmpty())
        return;
    VtRegisterCommand(QStringLiteral("actupdateinfo"), [] { return ExecuteInfoUpdateForm() == mrOk; });
    SetVtInfoUpdateDlg([] { ExecuteInfoUpdateForm(); });
}
