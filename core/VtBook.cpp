#include "VtBook.h"
#include "VtDbReason.h"
#include "VtTranProtectDate.h"

#include "DmUnit.h"
#include "VtDateUtils.h"
#include "VtBookJob.h"
#include "VtGlobal.h"
#include "VtPassword.h"
#include "VtProgram.h"
#include "VtSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QLocale>
#include <QScopeGuard>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kUnit = QStringLiteral("VtBook");
const QString kParamSql = QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName=:AName");
const QString kBookFilter = QStringLiteral("账簿文件(*.vtb)|*.vtb");
const QString kLastedFile = QStringLiteral("LastedFile");
const QString kBackUpHistory = QStringLiteral("BackUpHistory");
const QString kBackUp = QStringLiteral("BackUp");
const QString kAutoBackUp = QStringLiteral("AutoBackUp");
const QString kLastBackUpTime = QStringLiteral("LastBackUpTime");
// The book of each automatic backup, under the backup's key.
const QString kAutoBackUpBook = QStringLiteral("AutoBackUpBook");
// The copies restores kept of the books they replaced (key: date-time text,
// value: the copy), and the book of each.
const QString kRestoreBackUp = QStringLiteral("RestoreBackUp");
const QString kRestoreBackUpBook = QStringLiteral("RestoreBackUpBook");
// What follows the book's name in an automatic backup's file name.
const QString kBackUpNamePattern = QStringLiteral("\\d{4}年\\d{2}月\\d{2}日\\d{2}时\\d{2}分\\d{2}秒备份\\.vtz$");
// Backups recorded in the history of manual backups.
constexpr int kHistoryCount = 10;
// An automatic backup dated this far ahead of now is left alone.
constexpr int64_t kFutureBackUpMSecs = 120LL * 3600 * 1000;

TVtFreeSpaceProbe &FreeSpaceProbe()
{
    static TVtFreeSpaceProbe probe;
    return probe;
}

qint64 FreeSpace(const QString &folder)
{
    if (FreeSpaceProbe())
        return FreeSpaceProbe()(folder);
    const QStorageInfo info(folder);
    return info.isValid() && info.isReady() ? info.bytesAvailable() : -1;
}

bool SameFileSystem(const QString &a, const QString &b)
{
    const QStorageInfo one(a), two(b);
    return one.isValid() && two.isValid() && one.device() == two.device() && one.rootPath() == two.rootPath();
}

QString SizeText(qint64 bytes)
{
    return QLocale(QLocale::Chinese).toString((bytes + 1023) / 1024) + QStringLiteral("KB");
}

// The space a restore needs: Need[i] bytes in Folders[i]. The reason, in
// the user's words, when a file system has less; '' otherwise (also when
// the space cannot be told).
QString SpaceShortText(const QStringList &folders, const QList<qint64> &need)
{
    QList<qint64> sums = need;
    for (int i = 0; i < folders.size(); ++i) {
        for (int j = i + 1; j < folders.size(); ++j) {
            if (sums[j] > 0 && SameFileSystem(folders[i], folders[j])) {
                sums[i] += sums[j];
                sums[j] = 0;
            }
        }
    }
    for (int i = 0; i < folders.size(); ++i) {
        if (sums[i] <= 0)
            continue;
        const qint64 free = FreeSpace(folders[i]);
        if (free >= 0 && free < sums[i])
            return QStringLiteral("磁盘空间不足，账簿没有恢复：恢复需要约%1，“%2”所在的磁盘只剩%3。请腾出磁盘空间后再试。")
                .arg(SizeText(sums[i]), folders[i], SizeText(free));
    }
    return QString();
}

QString MissingBackupText(const QString &backFile)
{
    return QStringLiteral("备份文件“%1”不存在（可能已被移动或删除），账簿没有恢复。").arg(backFile);
}

QString DamagedBackupText(const QString &backFile)
{
    return QStringLiteral("备份文件“%1”已损坏，无法从中恢复账簿。账簿没有改变。").arg(backFile);
}

QString ProtectedBackupText(const QString &backFile)
{
    return QStringLiteral("备份文件“%1”设有备份密码，或者备份密码不正确，无法解开。账簿没有改变。").arg(backFile);
}

// Not a disk full (that is said apart): a folder that cannot be written.
QString ProtectedBookText(const QString &book)
{
    return QStringLiteral("账簿“%1”设有密码，没有输入它的密码不能用备份替换它。账簿没有改变。")
        .arg(QDir::toNativeSeparators(book));
}

QString UnwritableText(const QString &folder)
{
    return QStringLiteral("无法在“%1”中写入文件，账簿没有恢复。").arg(folder);
}

TVtBookFileDialog &FileDialog()
{
    static TVtBookFileDialog dialog;
    return dialog;
}

TVtFirstFormDialog &FirstFormDialog()
{
    static TVtFirstFormDialog dialog;
    return dialog;
}

TVtBookPasswordDialog &BookPasswordDialog()
{
    static TVtBookPasswordDialog dialog;
    return dialog;
}

TVtBookCheckNotice &BookCheckNotice()
{
    static TVtBookCheckNotice notice;
    return notice;
}

QString ProgramDir()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return dir;
}

// The folder "data" beside the program.
QString ProgramDataDir()
{
    return ProgramDir() + QStringLiteral("/data/");
}

// The date-time text that names backups and records the last backup: it
// sorts in time order and TextToDateTime reads it back.
QString NowText()
{
    const TDateTime now = TDateTime::Now();
    return now.Date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
           + now.Time().toString(QStringLiteral("hh:mm:ss"));
}

// The extension with its dot, taken after the last folder separator; '' when
// the name has none.
QString FileExt(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return QString();
    return path.mid(dot);
}

QString AskFile(const TVtBookFileRequest &request)
{
    if (!FileDialog()) {
        qCDebug(lcBook).noquote() << "no file chooser registered; nothing chosen for" << request.Title;
        return QString();
    }
    return FileDialog()(request);
}

TVtBookFileRequest BookFileRequest(bool save, const QString &title, const QString &initialDir)
{
    TVtBookFileRequest request;
    request.Save = save;
    request.Title = title;
    request.DefaultExt = QStringLiteral("vtb");
    request.Filter = kBookFilter;
    request.InitialDir = initialDir;
    return request;
}

// The program settings file itself, for the group of the backup history:
// the same file as VtSettingValue's (QSettings shares one in-memory copy of a
// file between its objects, so neither loses the other's changes).
class TBookSettings : public QSettings
{
public:
    TBookSettings()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"), QStringLiteral("Vantrel"))
    {
        VtKeepSettingsPrivate(fileName());
    }
};

// Writes a copy of the template (keyed with the built-in key) as the new
// file target under the book key, with a random salt of its own: no two
// books made from one template share their bytes. The copy is made beside
// target, readable by its owner alone (every book shares the key: the
// file's mode is what keeps it from other users of the machine), and put in
// place whole by rename(), so target is replaced only by a complete copy.
void ExportTemplate(const QString &source, const QString &target)
{
    // An empty file of the owner's alone: SQLite would create it with the
    // umask's mode, and an empty file is a new database to ATTACH.
    QString partial;
    for (int n = 0; partial.isEmpty(); ++n) {
        const QString candidate = target + QStringLiteral(".new%1").arg(n);
        if (QFileInfo::exists(candidate))
            continue;
        QFile file(candidate);
        if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly))
            throw EVtError(QStringLiteral("无法写入账簿文件：") + target + QLatin1Char('\r') + file.errorString());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.close();
        partial = candidate;
    }
    const auto dropPartial = [&partial] {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
    };
    try {
        TVtDataBase db;
        db.OpenDB(source, VtDefaultBookKey());
        // The attached file draws its own random salt when its first page is
        // written; sqlcipher_export copies the schema and the rows into it.
        db.ExecSql(QStringLiteral("ATTACH DATABASE :AFile AS fresh KEY :AKey"), QVariantList{partial, VtBookKey()});
        const qint64 version = NullToInt(db.SqlOneValue(QStringLiteral("PRAGMA main.user_version")));
        db.SqlOneValue(QStringLiteral("SELECT sqlcipher_export('fresh')"));
        db.ExecSql(QStringLiteral("PRAGMA fresh.user_version=") + QString::number(version));
        db.CloseDB();
    } catch (const std::exception &e) {
        dropPartial();
        throw EVtError(QStringLiteral("无法写入账簿文件：") + target + QLatin1Char('\r') + VtExceptionMessage(e));
    }
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        dropPartial();
        throw EVtError(QStringLiteral("无法写入账簿文件：") + target);
    }
}

// Makes a book file of the user's own, and a journal beside it, readable
// and writable by the owner alone (a file of another owner is left as it
// is: it is not the user's to change).
void MakeBookPrivate(const QString &book)
{
    for (const QString &file : {book, book + QStringLiteral("-journal")}) {
        const QFileInfo info(file);
        if (info.isFile() && (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                    | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                    | QFileDevice::WriteOther | QFileDevice::ExeOther)))
            VtMakePrivate(file);
    }
}

// The file a path finally names: a symbolic link (or a chain of them) is
// followed to its target, also to one that does not exist yet; any other
// path is itself, made absolute.
QString LinkTargetPath(const QString &path)
{
    QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    return info.absoluteFilePath();
}

// Replaces a book file: a journal a crash left beside the old file is
// settled first (it would be played back onto the new file at its next
// opening), then Replace puts the new file in place, then the result must
// open as a sound book. Raises with the reason.
void ReplaceBookFile(const QString &target, const std::function<void()> &replace)
{
    const QString journal = TVtDataBase::SettleJournal(target);
    if (!journal.isEmpty())
        throw EVtError(journal);
    replace();
    const QString damage = TVtDataBase::VerifyBookFile(target);
    if (!damage.isEmpty())
        throw EVtError(QStringLiteral("替换后的账簿文件无法通过检查：") + damage);
}

// Writes a book parameter, adding its row when the book has none.
void WriteParam(TGlobalObject &global, const QString &name, const QString &value)
{
    const int rows = NullToInt(global.SqlOneValue(
        QStringLiteral("SELECT count(*) FROM ProgSystem WHERE ParamName=:AName"), QVariantList{name}));
    if (rows > 0)
        global.ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=:AValue WHERE ParamName=:AName"),
                       QVariantList{value, name});
    else
        global.ExecSql(QStringLiteral("INSERT INTO ProgSystem (ParamName,ParamValue) VALUES (:AName,:AValue)"),
                       QVariantList{name, value});
}

// Sets the preferences' damage flag and reason, which the main window tells.
void MarkBookDamaged(const QString &reason)
{
    if (TVtProgram *program = VtProgramObject()) {
        program->SetDBdamaged(true);
        program->SetDBdamgeReason(reason);
    } else {
        qCDebug(lcBook).noquote() << "no preferences object for the damage notice:" << reason;
    }
}

// The check of a book file about to open (PRAGMA quick_check on a
// connection of its own): '' when sound, else the damage or why the file
// does not open, in words. It reads every page (seconds on a large book), so
// it runs on a worker thread; past QuietMSecs the window's loop turns
// meanwhile (painting, timers; the user's input waits) and the notice says
// what is being done.
QString CheckBookBeside(const QString &fileName, int quietMSecs)
{
    const QString key = VtBookKey();
    QString damage;
    // The book is not open yet: nothing to close to edits.
    TVtBookJob check(QString(), [&damage, fileName, key](TVtJobControl &) {
        damage = TVtDataBase::VerifyBookFile(fileName, key);
        return true;
    });
    check.Start();
    if (!check.WaitQuietly(quietMSecs) && QCoreApplication::instance()) {
        const TVtBookCheckNotice notice = BookCheckNotice();
        if (notice)
            notice(QStringLiteral("正在检查账簿文件，请稍候…"));
        check.Wait(QEventLoop::ExcludeUserInputEvents);
        if (notice)
            notice(QString());
    }
    check.Wait();
    // A check that could not be made says why, as a damage does.
    if (!check.Result().Done() && damage.isEmpty())
        damage = check.Result().Error.isEmpty() ? QStringLiteral("无法检查账簿文件。") : check.Result().Error;
    return damage;
}

// The name of the file a restore unpacks a backup into, beside the book;
// it names the book, so that the book's next opening knows it for its own.
QString RestoreTempTemplate(const QString &book)
{
    const QFileInfo info(book);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".vtrestore-XXXXXX");
}

// Removes the unpacked copies a killed restore of the book left beside it.
// Earlier versions named that copy ".vtrestore-XXXXXX", without the book:
// such a file in the book's folder goes too once nothing has written it
// for an hour (a restore writes it without pause and renames it within
// moments), so that a restore an older copy of the program is running
// right now in the same folder keeps its file.
void RemoveRestoreLeftOvers(const QString &book)
{
    const QFileInfo info(book);
    const QString prefix = QLatin1Char('.') + info.fileName() + QStringLiteral(".vtrestore-");
    const QString olderPrefix = QStringLiteral(".vtrestore-");
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-3600);
    QDirIterator it(info.absolutePath(), {prefix + QLatin1Char('*'), olderPrefix + QLatin1Char('*')},
                    QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = it.fileName();
        // Exactly the temporary file's form: six letters or digits after the prefix.
        const bool own = name.startsWith(prefix);
        const QString tail = name.mid(own ? prefix.size() : olderPrefix.size());
        if (tail.size() != 6 || std::any_of(tail.cbegin(), tail.cend(), [](QChar c) {
                return c.unicode() > 0x7f || !c.isLetterOrNumber();
            }))
            continue;
        if (!own && it.fileInfo().lastModified().toUTC() > settled)
            continue;
        if (QFile::remove(file))
            qCInfo(lcBook).noquote() << "left-over of a restore removed:" << file;
    }
}

void WriteLastBackUpTime(const QString &text)
{
    TVtProgram *program = VtProgramObject();
    if (!program) {
        qCDebug(lcBook) << "no preferences object; the last backup time is not recorded";
        return;
    }
    program->UserHabit()->WriteString(kBackUp, kLastBackUpTime, text);
}

} // namespace

TVtBookFileDialog SetVtBookFileDialog(TVtBookFileDialog dialog)
{
    TVtBookFileDialog previous = std::move(FileDialog());
    FileDialog() = std::move(dialog);
    return previous;
}

TVtFreeSpaceProbe SetVtFreeSpaceProbe(TVtFreeSpaceProbe probe)
{
    TVtFreeSpaceProbe previous = std::move(FreeSpaceProbe());
    FreeSpaceProbe() = std::move(probe);
    return previous;
}

TVtFirstFormDialog SetVtFirstFormDialog(TVtFirstFormDialog dialog)
{
    TVtFirstFormDialog previous = std::move(FirstFormDialog());
    FirstFormDialog() = std::move(dialog);
    return previous;
}

TVtBookPasswordDialog SetVtBookPasswordDialog(TVtBookPasswordDialog dialog)
{
    TVtBookPasswordDialog previous = std::move(BookPasswordDialog());
    BookPasswordDialog() = std::move(dialog);
    return previous;
}

TVtBookCheckNotice SetVtBookCheckNotice(TVtBookCheckNotice notice)
{
    TVtBookCheckNotice previous = std::move(BookCheckNotice());
    BookCheckNotice() = std::move(notice);
    return previous;
}

// ---------------------------------------------------------------------------

TVtBook::TVtBook()
    : FBookPath(GetDataPath()), FBlankFile(QStringLiteral("VtBlank.dll")), FTranProtectDate(EmptyDate())
{
}

TVtBook::~TVtBook() = default;

TGlobalObject &TVtBook::Global() const
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        throw EVtError(QStringLiteral("数据库未打开"));
    return *global;
}

// --- choosing the book ------------------------------------------------------

bool TVtBook::LoadBookFile()
{
    return LoadBookFile(QCoreApplication::arguments().mid(1));
}

bool TVtBook::LoadBookFile(const QStringList &arguments)
{
    const QString first = arguments.value(0);
    if (first.isEmpty() || first == QLatin1String("/T"))
        return OpenLastedFile();
    const QString ext = FileExt(first);
    if (ext == QLatin1String(".vtb"))
        return OpenBook(first);
    if (ext == QLatin1String(".vtz"))
        return OpenBackFile(first);
    return false;
}

QString TVtBook::GetLastedFile() const
{
    QString book;
    if (IsPortableMode() && IsRemovableDrive()) {
        // The books travel with the program; this machine's settings name
        // books of another.
        book = FindFirstBookFile(ProgramDataDir());
    } else {
        book = VtSettingValue(kLastedFile, QString()).toString();
        if (!book.isEmpty() && !QFileInfo::exists(book))
            book.clear();
        if (book.isEmpty())
            book = FindFirstBookFile(FBookPath);
        if (book.isEmpty())
            book = FindFirstBookFile(ProgramDataDir());
    }
    if (!book.isEmpty() && !QFileInfo::exists(book))
        book.clear();
    return book;
}

bool TVtBook::OpenLastedFile()
{
    QString book = GetLastedFile();
    if (book.isEmpty()) {
        QString name;
        // The welcome dialog closed (-1) is no choice: nothing opens and
        // nothing is made.
        const int choice = ShowFirstForm(name);
        if (choice < 0)
            return false;
        if (choice == 1) {
            book = AskFile(BookFileRequest(false, QStringLiteral("打开理财账簿文件"), FBookPath));
            if (!book.isEmpty() && !QFileInfo::exists(book))
                book.clear();
        } else {
            book = NewBook(name);
        }
        if (book.isEmpty())
            return false;
    }
    return OpenBook(book);
}

QString TVtBook::FindFirstBookFile(const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // The folder's own order, hidden files included.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (FileExt(name) == QLatin1String(".vtb"))
            return dir + name;
    }
    return QString();
}

int TVtBook::ShowFirstForm(QString &bookFile)
{
    if (!FirstFormDialog()) {
        qCDebug(lcBook) << "no welcome dialog registered; taken as a new book";
        return 0;
    }
    return FirstFormDialog()(bookFile);
}

// --- creating, opening and closing ----------------------------------------

QString TVtBook::NewBook(const QString &fileName)
{
    try {
        const QString blank = ProgramDir() + QLatin1Char('/') + FBlankFile;
        QString target;
        if (!fileName.isEmpty()) {
            target = FBookPath + fileName;
        } else {
            TVtBookFileRequest request = BookFileRequest(true, QStringLiteral("新建理财账簿文件"), FBookPath);
            request.FileName = QStringLiteral("账本") + TDateTime::Today().Date().toString(QStringLiteral("yyyyMMdd"));
            target = AskFile(request);
        }
        if (target.isEmpty())
            return QString();
        ReplaceBookFile(target, [&] {
            if (!QFileInfo(blank).isFile())
                throw EVtError(QStringLiteral("找不到空白账簿模板：") + blank);
            ExportTemplate(blank, target);
        });
        return target;
    } catch (const std::exception &e) {
        throw EVtError(QStringLiteral("新建账簿时发生错误：") + VtExceptionMessage(e));
    }
}

bool TVtBook::OpenBook(const QString &givenName)
{
    // Kept absolute: a relative name means another file from another folder.
    const QString fileName = givenName.isEmpty() ? givenName : QFileInfo(givenName).absoluteFilePath();
    // A book that cannot be written would open and then refuse every entry.
    const QString readOnly = ReadOnlyBookText(fileName);
    if (!readOnly.isEmpty())
        throw EVtError(readOnly);
    // Another copy of the program that writes the same book would overwrite
    // the stored balances this copy keeps in memory, and the other way round.
    LockBook(fileName);
    // Every book shares the key: the file's mode is what keeps it from the
    // other users of the machine. A book of the user's own that came in
    // readable by others (copied, made by another tool) is made the
    // owner's alone before it is written; SQLite gives its journal the
    // book's mode, so the journal follows.
    MakeBookPrivate(fileName);
    // A password given for the previous book says nothing about this one.
    FPassVerified = false;
    FActiveBookFile = fileName;

    TGlobalObject *global = VtGlobalObject();
    if (!global) {
        FGlobalObject = std::make_unique<TGlobalObject>();
        global = FGlobalObject.get();
        SetVtGlobalObject(global);
    }

    // What a restore killed half-way left beside this book (it is locked
    // now: no restore of it is under way).
    RemoveRestoreLeftOvers(fileName);
    try {
        // Damaged pages are found now, not when a screen first reads them.
        const QString damage = CheckBookBeside(fileName, FCheckQuietMSecs);
        if (!damage.isEmpty())
            throw EVtError(damage);
        global->OpenDB(fileName);
    } catch (const std::exception &e) {
        // The main window tells the user; the file itself is not touched.
        global->CloseDB();
        MarkBookDamaged(fileName + QStringLiteral("打开失败。错误原因：") + VtExceptionMessage(e));
        UnlockBook();
        return false;
    }
    // A book made by an earlier version gets what the template has since.
    VtUpgradeBook(*global);

    // The book's parameters.
    int fiscalMonth = 1;
    try {
        fiscalMonth = NullToInt(global->SqlOneValue(kParamSql, QVariantList{QStringLiteral("FISCALMONTH")}));
    } catch (const std::exception &) {
        fiscalMonth = 1;
    }
    VtDateTime()->SetFiscalMonth(fiscalMonth);
    global->Code().LoadBaseCurr();
    ReadTranProtect(*global);

    // The alert model reports through the book.
    TAlertMasterBase *alerts = global->AlertList();
    if (alerts)
        alerts->OnAlertMessage = [this](TPersistent *sender, TAlertType alertType, int poolId) {
            DoAlertMessage(sender, alertType, poolId);
        };
    else
        qCDebug(lcBook) << "no alert model registered; the book's alerts are not forwarded";

    DoDayWork(*global);

    FOpened = true;
    // Only a book that opened is the one to open at the next start.
    VtSetSettingValue(kLastedFile, fileName);
    return true;
}

void TVtBook::ReadTranProtect(TGlobalObject &global)
{
    TVtQueryPtr query = global.OpenSql(
        QStringLiteral("SELECT ParamValue,ParamFlag FROM ProgSystem WHERE ParamName=:AName"),
        QVariantList{QStringLiteral("TRANPROTECT")});
    const int value = query->IsEmpty() ? 0 : NullToInt(query->Value(QStringLiteral("ParamValue")));
    if (value <= 0) {
        FTranProtected = false;
    } else {
        FTranProtected = true;
        FTranProtectDate = value < 30 ? NullToDate(query->Value(QStringLiteral("ParamFlag")))
                                      : TDateTime::Now().AddDays(-value);
    }
    global.CloseSql(query);
}

void TVtBook::DoDayWork(TGlobalObject &global)
{
    // The day is taken first: work that fails is told once, not again at
    // every later look at the clock on the same day.
    FBookDay = TDateTime::Today();
    // What is due on the day: the scheduled entries, then the alert scans.
    if (TScheduleBase *plans = global.PlanList())
        plans->AutoExecuteAll();
    else
        qCDebug(lcBook) << "no schedule list registered; no scheduled entries made";
    if (TAlertMasterBase *alerts = global.AlertList()) {
        alerts->AlertBirthDay();
        alerts->AlertFollowUp();
        alerts->AlertPayCard();
    }
}

bool TVtBook::FollowToday()
{
    TGlobalObject *global = VtGlobalObject();
    // Only a day later than the last one worked for: a clock set back and
    // put right again finds its days done (the card scan, which keeps no
    // record of its own, would remind twice).
    if (!FOpened || !global || !(TDateTime::Today() > FBookDay))
        return false;
    // A rolling protection counts its days back from the new day.
    ReadTranProtect(*global);
    DoDayWork(*global);
    return true;
}

QString TVtBook::CheckBookFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return QStringLiteral("文件不存在");
    try {
        TVtDataBase db;
        db.OpenDB(fileName);
        db.SqlOneValue(QStringLiteral("SELECT count(*) FROM ProgSystem"));
        db.CloseDB();
    } catch (const std::exception &e) {
        return VtExceptionMessage(e);
    }
    return QString();
}

bool TVtBook::CloseBook(bool /*backUp*/)
{
    CloseDatabase();
    UnlockBook();
    return true;
}

void TVtBook::CloseDatabase()
{
    if (TGlobalObject *global = VtGlobalObject()) {
        global->CloseDB();
        SetVtGlobalObject(nullptr);
    }
    // Frees every list of the book with it.
    FGlobalObject.reset();
    FOpened = false;
}

QString TVtBook::ReadOnlyBookText(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (!file.isFile())
        return QString();
    const QFileDevice::Permissions writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup
                                               | QFileDevice::WriteOther;
    // The write bits count even where the system would let the user write
    // (an administrator): a book marked read-only is meant to stay as it is.
    if (!(file.permissions() & writeBits) || !file.isWritable())
        return QStringLiteral("账簿文件“%1”是只读的，在其中记账无法保存，所以没有打开。请去掉文件的只读属性后再打开。")
            .arg(QDir::toNativeSeparators(file.absoluteFilePath()));
    const QFileInfo folder(file.absolutePath());
    if (!folder.isWritable())
        return QStringLiteral("账簿所在的文件夹“%1”不能写入，账簿在那里无法保存修改，所以没有打开。"
                              "请把账簿移到可以写入的文件夹后再打开。")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    return QString();
}

bool TVtBook::SameBookFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat one = {}, two = {};
    if (::stat(QFile::encodeName(a).constData(), &one) == 0 && ::stat(QFile::encodeName(b).constData(), &two) == 0)
        return one.st_dev == two.st_dev && one.st_ino == two.st_ino;
    return BookLockFile(a) == BookLockFile(b);
}

QString TVtBook::BookLockFile(const QString &fileName)
{
    // Beside the file itself: a symbolic link leads to the same lock.
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical) + QStringLiteral(".lock");
}

namespace {

// The byte of the book file every copy of the program locks while it has
// the book open (an open-file-description lock, so it belongs to the file
// whatever path or link reached it). SQLite's own locks lie at 1 GiB and
// the 510 bytes after; this one is far from them.
constexpr off_t kBookLockByte = 0x7FFF0000;

struct flock BookLockRange(short type)
{
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kBookLockByte;
    range.l_len = 1;
    return range;
}

// Locks the file itself: its descriptor, holding the lock, or -1. Held
// becomes true when another holder has it; a file that cannot be opened
// for writing, or a file system without such locks, gives -1 alone.
int LockFileItself(const QString &path, bool &held)
{
    held = false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct flock range = BookLockRange(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    held = error == EAGAIN || error == EACCES;
    if (!held)
        qCInfo(lcBook).noquote() << "no lock on the book file itself:" << path << "errno" << error;
    return -1;
}

// Whether another holder has the file itself locked.
bool FileItselfHeld(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock range = BookLockRange(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

QString InUseText(const QString &fileName)
{
    return QStringLiteral("账簿“%1”已在另一个正在运行的程序中打开。同一账簿不能同时在两处打开，"
                          "请先在那里关闭它。")
        .arg(QDir::toNativeSeparators(fileName));
}

// A lock that only ends with its holder: a lock file whose process is gone
// is taken over, one of a running copy never is, however old; one of another
// computer only when the user says so (TakeOverBookLock).
std::unique_ptr<QLockFile> NewBookLock(const QString &fileName)
{
    auto lock = std::make_unique<QLockFile>(TVtBook::BookLockFile(fileName));
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

TVtBookHolder TVtBook::BookHolder(const QString &fileName) const
{
    TVtBookHolder holder;
    if (HoldsLockOf(fileName))
        return holder;
    std::unique_ptr<QLockFile> probe = NewBookLock(fileName);
    if (probe->tryLock(0)) {
        probe->unlock();
    } else if (probe->error() == QLockFile::LockFailedError) {
        holder.Held = true;
        qint64 pid = 0;
        QString app;
        probe->getLockInfo(&pid, &holder.Computer, &app);
        holder.Since = QFileInfo(BookLockFile(fileName)).lastModified();
        holder.OtherComputer = !holder.Computer.isEmpty() && holder.Computer != QSysInfo::machineHostName();
    }
    // The lock file of a hard link lies elsewhere; the file's own lock is
    // the same for every name.
    if (!holder.Held && FileItselfHeld(fileName))
        holder.Held = true;
    // A copy on this machine that holds the file itself is not another
    // computer's, whatever its lock file says.
    if (holder.OtherComputer && FileItselfHeld(fileName))
        holder.OtherComputer = false;
    return holder;
}

QString TVtBook::BookHeldText(const QString &fileName, const TVtBookHolder &holder)
{
    if (!holder.Held)
        return QString();
    const QString since = holder.Since.isValid() ? holder.Since.toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QString();
    if (holder.OtherComputer)
        return QStringLiteral("账簿“%1”已在另一台电脑“%2”上打开（%3起）。同一账簿不能同时在两处打开，"
                              "请先在那台电脑上关闭它。")
            .arg(QDir::toNativeSeparators(fileName), holder.Computer, since);
    if (!holder.Computer.isEmpty())
        return QStringLiteral("账簿“%1”已在电脑“%2”上另一个正在运行的程序中打开（%3起）。同一账簿不能同时在两处打开，"
                              "请先在那里关闭它。")
            .arg(QDir::toNativeSeparators(fileName), holder.Computer, since);
    return InUseText(fileName);
}

QString TVtBook::BookInUseText(const QString &fileName) const
{
    return BookHeldText(fileName, BookHolder(fileName));
}

bool TVtBook::TakeOverBookLock(const QString &fileName)
{
    const TVtBookHolder holder = BookHolder(fileName);
    if (!holder.Held || !holder.OtherComputer)
        return false;
    qCWarning(lcBook).noquote() << "the lock of another computer taken over:" << fileName << holder.Computer
                                << holder.Since.toString(Qt::ISODate);
    std::unique_ptr<QLockFile> lock = NewBookLock(fileName);
    return lock->removeStaleLockFile();
}

bool TVtBook::HoldsLockOf(const QString &fileName) const
{
    return ((FBookLock && FBookLock->isLocked()) || FBookFd >= 0) && SameBookFile(FLockedBook, fileName);
}

void TVtBook::LockBook(const QString &fileName)
{
    if (HoldsLockOf(fileName))
        return;
    // The lock of a book still open here goes only once the next is had.
    std::unique_ptr<QLockFile> lock = NewBookLock(fileName);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError) {
            const TVtBookHolder holder = BookHolder(fileName);
            qCInfo(lcBook).noquote() << "book held by another copy:" << fileName << holder.Computer;
            throw EVtError(holder.Held ? BookHeldText(fileName, holder) : InUseText(fileName));
        }
        // A folder without write access takes no lock file; the book there
        // cannot be written by anyone either.
        qCInfo(lcBook).noquote() << "no lock file beside the book:" << BookLockFile(fileName) << "error"
                                 << int(lock->error());
        lock.reset();
    }
    bool held = false;
    const int fd = LockFileItself(fileName, held);
    if (held) {
        if (lock)
            lock->unlock();
        qCInfo(lcBook).noquote() << "book file held by another copy (through another name):" << fileName;
        throw EVtError(InUseText(fileName));
    }
    UnlockBook();
    FBookLock = std::move(lock);
    FBookFd = fd;
    FLockedBook = fileName;
}

void TVtBook::UnlockBook()
{
    if (FBookFd >= 0)
        ::close(FBookFd);
    FBookFd = -1;
    if (FBookLock)
        FBookLock->unlock();
    FBookLock.reset();
    FLockedBook.clear();
}

void TVtBook::DoAlertMessage(TPersistent * /*sender*/, TAlertType alertType, int poolId)
{
    if (FOnAlert)
        FOnAlert(this, alertType, poolId);
}

// --- backups ------------------------------------------------------------------

bool TVtBook::RestoreInto(const QString &backFile, const QString &target, const QString &password, bool keepCopy)
{
    FRestoreError.clear();
    FRestorePasswordRefused = false;
    FRestoreCopy.clear();
    // A book reached through a symbolic link is restored where it lies: the
    // link stays a link to it, and the book the link names is the one that
    // changes (replacing the link itself would leave the book as it was).
    const QFileInfo targetInfo(LinkTargetPath(target));
    const QString folder = targetInfo.absolutePath();
    if (!QFileInfo(backFile).isFile()) {
        FRestoreError = MissingBackupText(backFile);
        return false;
    }
    // The space is asked for before anything is written: the unpacked book
    // beside the target, and the copy of the replaced book (about its own
    // size, a book does not shrink in an archive) in the backup folder.
    QString entryName;
    qint64 entrySize = -1;
    if (!TVtPack::FirstEntry(backFile, entryName, entrySize)) {
        FRestoreError = DamagedBackupText(backFile);
        return false;
    }
    if (entrySize < 0)
        entrySize = QFileInfo(backFile).size();
    const bool copy = keepCopy && targetInfo.isFile();
    const QString copyFile = copy ? GetRestoreCopyFileName() : QString();
    const QString copyFolder = QFileInfo(copyFile).absolutePath();
    QStringList folders{folder};
    QList<qint64> need{entrySize};
    if (copy) {
        folders << copyFolder;
        need << targetInfo.size();
    }
    const auto spaceOr = [&](const QString &otherwise) {
        const QString shortText = SpaceShortText(folders, need);
        return shortText.isEmpty() ? otherwise : shortText;
    };
    const QString shortText = SpaceShortText(folders, need);
    if (!shortText.isEmpty()) {
        FRestoreError = shortText;
        qCWarning(lcBook).noquote() << "restore: not enough space:" << FRestoreError;
        return false;
    }
    QTemporaryFile temp(RestoreTempTemplate(targetInfo.absoluteFilePath()));
    if (!temp.open()) {
        qCWarning(lcBook).noquote() << "restore: cannot write in" << folder << temp.errorString();
        FRestoreError = spaceOr(UnwritableText(folder));
        return false;
    }
    temp.close();
    const QString unpacked = temp.fileName();
    TVtPack::TUnpackFault fault = TVtPack::TUnpackFault::None;
    if (!TVtPack::UnPackBook(backFile, unpacked, password, &fault)) {
        switch (fault) {
        case TVtPack::TUnpackFault::Missing:
            FRestoreError = MissingBackupText(backFile);
            break;
        case TVtPack::TUnpackFault::WrongPassword:
            FRestoreError = ProtectedBackupText(backFile);
            FRestorePasswordRefused = true;
            break;
        case TVtPack::TUnpackFault::WriteFailed:
            FRestoreError = spaceOr(UnwritableText(folder));
            break;
        default:
            FRestoreError = DamagedBackupText(backFile);
            break;
        }
        qCWarning(lcBook).noquote() << "restore: not unpacked:" << FRestoreError;
        return false;
    }
    bool replaced = false;
    try {
        // A damaged copy never replaces a book: the whole file is checked
        // before the rename.
        const QString damage = TVtDataBase::VerifyBookFile(unpacked);
        if (!damage.isEmpty()) {
            qCWarning(lcBook).noquote() << "restore: the book in the backup is damaged:" << damage;
            FRestoreError = DamagedBackupText(backFile);
            return false;
        }
        try {
            TVtDataBase db;
            db.OpenDB(unpacked);
            db.SqlOneValue(QStringLiteral("SELECT count(*) FROM ProgSystem"));
            db.CloseDB();
        } catch (const std::exception &e) {
            qCWarning(lcBook).noquote() << "restore: the book in the backup does not open:" << VtExceptionMessage(e);
            FRestoreError = DamagedBackupText(backFile);
            return false;
        }
        if (copy) {
            // The copy is of the book as it is settled on disk.
            const QString journal = TVtDataBase::SettleJournal(targetInfo.absoluteFilePath());
            if (!journal.isEmpty())
                throw EVtError(journal);
            if (!TVtPack::PackBook(targetInfo.absoluteFilePath(), copyFile, QString())) {
                FRestoreError = spaceOr(QStringLiteral("无法先把当前账簿另存为备份“%1”，账簿没有恢复。").arg(copyFile));
                qCWarning(lcBook).noquote() << "restore: no copy of the replaced book:" << FRestoreError;
                return false;
            }
            FRestoreCopy = copyFile;
        }
        // The restored file is locked before it takes the book's place, so
        // the book's own lock goes on without a gap.
        int newLock = -1;
        const auto dropNewLock = qScopeGuard([&newLock] {
            if (newLock >= 0)
                ::close(newLock);
        });
        if (HoldsLockOf(targetInfo.absoluteFilePath())) {
            bool held = false;
            newLock = LockFileItself(unpacked, held);
        }
        ReplaceBookFile(targetInfo.absoluteFilePath(), [&] {
            // The unpacked file is the owner's alone (whatever mode the
            // replaced book had), as every book the program writes.
            VtMakePrivate(unpacked);
            // One step: the target is either the old book or the restored one.
            if (std::rename(QFile::encodeName(unpacked).constData(),
                            QFile::encodeName(targetInfo.absoluteFilePath()).constData())
                != 0)
                throw EVtError(spaceOr(QStringLiteral("无法替换账簿文件：") + targetInfo.absoluteFilePath()));
            replaced = true;
            if (newLock >= 0) {
                if (FBookFd >= 0)
                    ::close(FBookFd);
                FBookFd = newLock;
                newLock = -1;
            }
        });
    } catch (const std::exception &e) {
        FRestoreError = VtExceptionMessage(e);
        qCWarning(lcBook).noquote() << "restore: not restored:" << FRestoreError;
        // The copy goes with a book that stayed: nothing is left behind.
        if (!replaced && !FRestoreCopy.isEmpty()) {
            QFile::remove(FRestoreCopy);
            FRestoreCopy.clear();
        }
        return false;
    }
    return true;
}

void TVtBook::RecordRestoreCopy(const QString &book)
{
    TVtProgram *program = VtProgramObject();
    if (FRestoreCopy.isEmpty() || !program)
        return;
    TVtIniFile *ini = program->UserHabit();
    // Two restores within a second each keep their copy's key.
    const QString now = NowText();
    QString key = now;
    for (int n = 2; ini->ValueExists(kRestoreBackUp, key); ++n)
        key = now + QStringLiteral(".%1").arg(n);
    ini->WriteString(kRestoreBackUp, key, FRestoreCopy);
    ini->WriteString(kRestoreBackUpBook, key, QFileInfo(book).absoluteFilePath());
}

bool TVtBook::OpenBackFile(const QString &backFile)
{
    FRestoreError.clear();
    FRestorePasswordRefused = false;
    FRestoreCopy.clear();
    // A save dialog: choosing an existing book asks before it is replaced.
    const QString chosen = AskFile(BookFileRequest(true, QStringLiteral("将理财账簿文件恢复为"), FBookPath));
    if (chosen.isEmpty())
        return false;
    if (FOpened)
        CloseBook(false);
    // The chosen file is the book the restore replaces, under the rules of
    // every restore: a protected book only for whoever gives its password,
    // and the replaced book kept first as a copy that can be restored.
    const QString before = FActiveBookFile;
    const auto keepBefore = qScopeGuard([&] {
        if (!FOpened)
            FActiveBookFile = before;
    });
    FActiveBookFile = QFileInfo(chosen).absoluteFilePath();
    FPassVerified = false;
    if (RestoreNeedsPassword()) {
        if (!BookPasswordDialog()) {
            qCDebug(lcBook) << "no password prompt registered; the protected book is not replaced";
        } else if (BookPasswordDialog()(*this)) {
            FPassVerified = true;
        }
        if (!FPassVerified) {
            FRestoreError = ProtectedBookText(FActiveBookFile);
            return false;
        }
    }
    return RestoreBook(backFile, QString());
}

bool TVtBook::BackUpBook(const QString &bookFile, const QString &backFile)
{
    if (!TVtPack::PackBook(bookFile, backFile, QString()))
        return false;
    RecordBackUp(backFile);
    return true;
}

void TVtBook::RecordBackUp(const QString &backFile)
{
    const QString now = NowText();
    {
        TBookSettings settings;
        settings.beginGroup(kBackUpHistory);
        QStringList names = settings.childKeys();
        names.removeAll(now);
        names.append(now);
        settings.setValue(now, backFile);
        // The newest ten stay, the new one last.
        for (int i = int(names.size()) - 1; i >= 0; --i) {
            if (i < int(names.size()) - kHistoryCount)
                settings.remove(names[i]);
        }
        settings.endGroup();
    }
    WriteLastBackUpTime(now);
}

bool TVtBook::QuitBackUpBook(const QString &bookFile, const QString &backFile, bool autoBackUp)
{
    if (!autoBackUp)
        return BackUpBook(bookFile, backFile);
    QString damage;
    if (!PackQuitBackUp(bookFile, backFile, VtBookKey(), nullptr, damage))
        return false;
    RecordQuitBackUp(bookFile, backFile, damage);
    return true;
}

bool TVtBook::PackQuitBackUp(const QString &bookFile, const QString &backFile, const QString &key,
                             TVtJobControl *job, QString &damage)
{
    damage.clear();
    // A backup that was not made is neither recorded nor a reason to delete
    // the older ones.
    if (!TVtPack::PackBook(bookFile, backFile, QString(), job))
        return false;
    // The check reads the whole book: it is part of the work beside the
    // window, not of the recording after it.
    damage = TVtDataBase::VerifyBookFile(bookFile, key);
    return true;
}

void TVtBook::RecordQuitBackUp(const QString &bookFile, const QString &backFile, const QString &damage)
{
    TVtProgram *program = VtProgramObject();
    if (!program) {
        qCDebug(lcBook) << "no preferences object; the automatic backup is not recorded";
        return;
    }
    TVtIniFile *ini = program->UserHabit();
    const QString now = NowText();
    ini->WriteString(kAutoBackUp, now, backFile);
    ini->WriteString(kAutoBackUpBook, now, QFileInfo(bookFile).absoluteFilePath());
    ini->WriteString(kBackUp, kLastBackUpTime, now);
    // The backup of a damaged book never pushes the older, sound ones out:
    // they are what the book can be restored from. (The book's next opening
    // finds the damage and says it.)
    if (!damage.isEmpty()) {
        qCWarning(lcBook).noquote() << "damaged book; no automatic backup deleted:" << damage;
        return;
    }
    PruneAutoBackUps(*ini, bookFile, qMax(1, program->KeepBackFile()), program->BackupPath());
}

void TVtBook::PruneAutoBackUps(TVtIniFile &ini, const QString &bookFile, int keep, const QString &backupPath)
{
    // Only this book's backups count, newest last (the names sort by time):
    // those recorded with it, and older records without a book whose file
    // carries this book's backup name.
    const QString book = QFileInfo(bookFile).absoluteFilePath();
    const QRegularExpression ownName(QStringLiteral("^") + QRegularExpression::escape(FileNameNoExt(bookFile))
                                     + kBackUpNamePattern);
    QStringList own;
    for (const QString &name : ini.ReadSection(kAutoBackUp)) {
        const QString recorded = ini.ReadString(kAutoBackUpBook, name, QString());
        const QString file = ini.ReadString(kAutoBackUp, name, QString());
        if (recorded.isEmpty() ? ownName.match(QFileInfo(file).fileName()).hasMatch() : recorded == book)
            own << name;
    }
    // The one just made always stays, and so does the last one of a book.
    const TDateTime limit = TDateTime::Now().AddMSecs(kFutureBackUpMSecs);
    const QString folder = QDir::cleanPath(QDir(backupPath).absolutePath());
    const QRegularExpression backUpName(QStringLiteral("^.+") + kBackUpNamePattern);
    for (int i = 0; i < int(own.size()) - keep; ++i) {
        TDateTime made;
        try {
            made = TextToDateTime(own[i]);
        } catch (const std::exception &) {
            qCDebug(lcBook).noquote() << "automatic backup with an unreadable name left alone:" << own[i];
            continue;
        }
        if (made >= limit)
            continue;
        // Only a backup file in the backup folder under the backup naming
        // is ever deleted; a path read from the settings alone is not proof.
        const QFileInfo file(ini.ReadString(kAutoBackUp, own[i], QString()));
        if (file.fileName().isEmpty() || QDir::cleanPath(file.absolutePath()) != folder
            || !backUpName.match(file.fileName()).hasMatch()) {
            qCDebug(lcBook).noquote() << "automatic backup outside the backup folder left alone:" << file.filePath();
            continue;
        }
        qCDebug(lcBook).noquote() << "automatic backup beyond the kept ones:" << own[i] << file.filePath();
        if (QFile::remove(file.absoluteFilePath())) {
            ini.DeleteKey(kAutoBackUp, own[i]);
            ini.DeleteKey(kAutoBackUpBook, own[i]);
        }
    }
}

namespace {

// "<BackupPath>/<book name>yyyy年MM月dd日hh时mm分ss秒": how every backup the
// program names begins.
QString BackUpNameStem(const QString &bookPath, const QString &bookFile)
{
    const TVtProgram *program = VtProgramObject();
    QString path = program ? program->BackupPath() : bookPath;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    const TDateTime now = TDateTime::Now();
    return path + FileNameNoExt(bookFile) + now.Date().toString(QStringLiteral("yyyy年MM月dd日"))
           + now.Time().toString(QStringLiteral("hh时mm分ss秒"));
}

} // namespace

QString TVtBook::GetAutoBackUpFileName() const
{
    return BackUpNameStem(FBookPath, FActiveBookFile) + QStringLiteral("备份.vtz");
}

QString TVtBook::GetRestoreCopyFileName() const
{
    const QString stem = BackUpNameStem(FBookPath, FActiveBookFile) + QStringLiteral("恢复前备份");
    // An earlier copy of the same second is never written over.
    QString name = stem + QStringLiteral(".vtz");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QStringLiteral("(%1).vtz").arg(n);
    return name;
}

QString TVtBook::GetLastBackUpTime() const
{
    const TVtProgram *program = VtProgramObject();
    if (!program)
        return QString();
    return program->UserHabit()->ReadString(kBackUp, kLastBackUpTime, QString());
}

QString TVtBook::RestoreTarget(const QString &backFile) const
{
    if (!FActiveBookFile.isEmpty())
        return FActiveBookFile;
    // A new book beside the backup, under the name of the book it holds
    // (the archive's entry), never over a file that is there.
    const QFileInfo back(backFile);
    QString name, entry;
    qint64 size = 0;
    if (TVtPack::FirstEntry(backFile, entry, size))
        name = FileNameNoExt(QFileInfo(entry).fileName()).trimmed();
    // The archive's word is outside input: a plain name or none.
    const bool plain = std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\');
    });
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || !plain)
        name = QStringLiteral("恢复的账簿");
    const QString stem = back.absolutePath() + QLatin1Char('/') + name;
    QString target = stem + QStringLiteral(".vtb");
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(BookLockFile(target)); ++n)
        target = stem + QStringLiteral("(%1).vtb").arg(n);
    return target;
}

bool TVtBook::RestoreNeedsPassword()
{
    if (FActiveBookFile.isEmpty() || FPassVerified)
        return false;
    return !VtTrim(StoredParam(QStringLiteral("PassWord"))).isEmpty();
}

bool TVtBook::RestoreBook(const QString &backFile, const QString &password)
{
    FRestoreError.clear();
    FRestorePasswordRefused = false;
    FRestoreCopy.clear();
    // Replacing a protected book is for whoever knows its password, also
    // when the wrong password closed it.
    if (RestoreNeedsPassword()) {
        FRestoreError = ProtectedBookText(FActiveBookFile);
        return false;
    }
    const QString previous = FActiveBookFile;
    const bool wasOpen = FOpened;
    const QString target = RestoreTarget(backFile);
    // The book stays locked from here to the restored book's opening: no
    // other copy of the program opens it while it is being replaced.
    try {
        LockBook(target);
    } catch (const std::exception &e) {
        FRestoreError = VtExceptionMessage(e) + QStringLiteral("账簿没有恢复。");
        return false;
    }
    CloseDatabase();
    if (RestoreInto(backFile, target, password, !previous.isEmpty())) {
        RecordRestoreCopy(target);
        FActiveBookFile = target;
        if (!previous.isEmpty())
            return OpenBook(target);
        // A copy made from a backup is not the book the user works in: the
        // next start opens the book last opened, as before.
        const QVariant lasted = VtSettingValue(kLastedFile, QVariant());
        const auto keepLasted = qScopeGuard([&lasted] {
            if (lasted.isValid())
                VtSetSettingValue(kLastedFile, lasted);
            else
                TBookSettings().remove(kLastedFile);
        });
        return OpenBook(target);
    }
    // Nothing was replaced: the previous book opens as it was; a book that
    // was not open stays closed.
    if (wasOpen)
        OpenBook(previous);
    else
        UnlockBook();
    return false;
}

// --- password ---------------------------------------------------------------

bool TVtBook::PassWordProtected()
{
    const QVariant value = Global().SqlOneValue(kParamSql, QVariantList{QStringLiteral("PassWord")});
    return !value.isNull() && !VtTrim(NullToStr(value)).isEmpty();
}

QString TVtBook::StoredParam(const QString &name)
{
    if (FOpened)
        return NullToStr(Global().SqlOneValue(kParamSql, QVariantList{name}));
    if (!QFileInfo(FActiveBookFile).isFile())
        return QString();
    // The active book closed (its password refused): read on a connection
    // of its own, writing nothing. A book that does not open has nothing to
    // say (a damaged book stays restorable).
    try {
        TVtDataBase db;
        db.OpenDB(FActiveBookFile);
        const QString value = NullToStr(db.SqlOneValue(kParamSql, QVariantList{name}));
        db.CloseDB();
        return value;
    } catch (const std::exception &e) {
        qCInfo(lcBook).noquote() << "the closed book's" << name << "not read:" << VtExceptionMessage(e);
        return QString();
    }
}

QString TVtBook::PassHint()
{
    return StoredParam(QStringLiteral("PASSHINT"));
}

bool TVtBook::VerifyPassword(const QString &password)
{
    const QString stored = StoredParam(QStringLiteral("PassWord"));
    if (!VtPasswordMatches(password, stored))
        return false;
    if (!FOpened)
        return true;
    TGlobalObject &global = Global();
    // A hash of today's kind under older costs is stored again: it checked
    // the whole text. The older digest is not: it counts only part of the
    // text, so the typed text may be a look-alike of the password, and
    // storing it would lock the owner out. It stays until the user sets the
    // password anew (PasswordNeedsRenewal).
    if (VtPasswordNeedsRehash(stored) && !VtPasswordIsOldDigest(stored)) {
        try {
            const QString hash = VtPasswordHash(password);
            VtInTrans(global, kUnit, QStringLiteral("TVtBook.VerifyPassword"),
                      [&] { WriteParam(global, QStringLiteral("PassWord"), hash); });
        } catch (const std::exception &e) {
            // The password was right; the next opening tries again.
            qCWarning(lcBook).noquote() << "the password's stored form not renewed:" << VtExceptionMessage(e);
        }
    }
    return true;
}

bool TVtBook::PasswordNeedsRenewal()
{
    return VtPasswordIsOldDigest(StoredParam(QStringLiteral("PassWord")));
}

bool TVtBook::SetPassword(const QString &newPassword, const QString &passHint)
{
    // A password of blanks alone could never be typed into the prompt as
    // the user meant it: the book would be lost to its owner.
    if (VtPasswordAllBlank(newPassword))
        throw EVtError(VtBlankPasswordText());
    TGlobalObject &global = Global();
    const QString hash = VtPasswordHash(newPassword);
    VtInTrans(global, kUnit, QStringLiteral("TVtBook.SetPassword"), [&] {
        WriteParam(global, QStringLiteral("PassWord"), hash);
        WriteParam(global, QStringLiteral("PASSHINT"), passHint);
    });
    // Whoever sets the password knows it: the open book stays open and
    // usable, it is not locked as if opened without one.
    FPassVerified = true;
    return true;
}

// --- date protection --------------------------------------------------------

bool TVtBook::CancelTranProtect()
{
    Global().ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=0 WHERE ParamName=:AName "),
                     QVariantList{QStringLiteral("TRANPROTECT")});
    FTranProtected = false;
    return true;
}

bool TVtBook::SaveDateTranProtect(const TDateTime &protectDate)
{
    Global().ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=1,ParamFlag=:Flag WHERE ParamName=:AName "),
                     QVariantList{QVariant::fromValue(protectDate), QStringLiteral("TRANPROTECT")});
    FTranProtected = true;
    FTranProtectDate = protectDate;
    return true;
}

bool TVtBook::SaveDaysTranProtect(int days)
{
    Global().ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=:AValue WHERE ParamName=:AName "),
                     QVariantList{days, QStringLiteral("TRANPROTECT")});
    FTranProtected = true;
    FTranProtectDate = TDateTime::Now().AddDays(-days);
    return true;
}

int TVtBook::GetTranProtectMode(int &mode)
{
    const int value = NullToInt(Global().SqlOneValue(kParamSql, QVariantList{QStringLiteral("TRANPROTECT")}));
    if (value >= 30) {
        mode = 1;
        return value;
    }
    mode = value >= 1 ? 0 : -1;
    return 0;
}

namespace {
TVtBook *g_bookObject = nullptr;
} // namespace

void SetVtBookObject(TVtBook *book)
{
    g_bookObject = book;
}

TVtBook *VtBookObject()
{
    return g_bookObject;
}

bool VtTranDateProtected(const TDateTime &tranDate)
{
    const TVtBook *book = g_bookObject;
    return book && book->TranProtected() && tranDate < book->TranProtectDate();
}

bool VtTranProtectOn()
{
    return g_bookObject && g_bookObject->TranProtected();
}

QString VtTranProtectMessage()
{
    return QStringLiteral("数据受日期保护不能修改");
}
