/*
 * Keeps the program's preferences in an ini file in the data folder, plays short sounds on threads
 * of their own, and writes and restores encrypted zip backups of a book. Preference getters and
 * setters work on one ini object, which SaveIni, also called by the destructor, tells to update
 * its file. A backup runs from PackOpenBook, which holds a read transaction, into PackBook; a
 * restore runs from UnPackBook into UnPackWith, which may be tried with a second key. Both
 * directions build a temporary file and put it in place only when complete, so a failure before
 * that leaves an existing target as it was.
 */
#include "VtProgram.h"

#include "DmUnit.h"
#include "VtBook.h"
#include "VtBookJob.h"
#include "VtDB.h"
#include "VtError.h"
#include "VtSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <zip.h>

Q_LOGGING_CATEGORY(lcProgram, "vantrel.program")

namespace {

const QString kComm = QStringLiteral("Comm");
const QString kTray = QStringLiteral("Tray");
const QString kBackUp = QStringLiteral("BackUp");
const QString kOnLine = QStringLiteral("OnLine");
const QString kSkin = QStringLiteral("Skin");

TVtProgram *g_program = nullptr;

} // namespace

// ---------------------------------------------------------------------------
// Preferences

TVtProgram::TVtProgram()
{
    // Set first, because the ini file's path is built from it and BackupPath falls back to it.
    FDataPath = GetDataPath();
    FUserHabit = std::make_unique<TVtIniFile>(FDataPath + QStringLiteral("UserHabit.dat"));
}

TVtProgram::~TVtProgram()
{
    // An exception that leaves a destructor would end the program, so a failed save is only
    // logged.
    try {
        // Nothing is left in the data folder before a book exists: a first
        // start that ends without one writes no preferences.
        if (QFileInfo::exists(FUserHabit->FileName()) || !TVtBook::FindFirstBookFile(FDataPath).isEmpty() ||
            !VtSettingValue(QStringLiteral("LastedFile"), QString()).toString().isEmpty())
            SaveIni();
    } catch (const std::exception &e) {
        qCWarning(lcProgram).noquote() << "preferences not saved:" << VtExceptionMessage(e);
    }
}

void TVtProgram::SaveIni()
{
    FUserHabit->UpdateFile();
}

// Plays without blocking the caller: a sound gets its own thread, which is deleted once it has
// finished. No application object, no such file or no output device means silence, not an error.
void TVtProgram::PlayMusic(const QString &fileName)
{
    if (!QCoreApplication::instance())
        return;
    if (TThreadSound::SoundFilePath(fileName).isEmpty())
        return;
    // Asked here, on the main thread, so the media back end starts up there
    // and not on a thread that is about to end.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    // A QPointer turns null when its thread object is deleted, so the list can outlive the threads
    // without dangling entries.
    static QList<QPointer<TThreadSound>> running;
    static bool cleanupAdded = false;
    // The routine goes through the whole list, so it is registered once and not again for each
    // sound.
    if (!cleanupAdded) {
        cleanupAdded = true;
        // A sound still playing when the program ends is cut off.
        qAddPostRoutine([] {
            for (const QPointer<TThreadSound> &t : std::as_const(running)) {
                if (t) {
                    // quit ends the sound's event loop, and wait gives the thread up to three
                    // seconds to leave run before the program goes on closing.
                    t->quit();
                    t->wait(3000);
                }
            }
        });
    }
    // Drops the entries of threads already deleted, so the list does not grow with each sound
    // played.
    running.removeAll(nullptr);
    auto *thread = new TThreadSound(fileName);
    // The thread object belongs to the thread that created it, so deleteLater frees it there,
    // after run has returned.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    running.append(thread);
    thread->start(QThread::LowPriority);
}

// This getter and those below carry their own default, so a missing key needs no setup. Changing a
// default changes the answer for an ini file that never stored the key.
QString TVtProgram::ImeName() const
{
    return FUserHabit->ReadString(kComm, QStringLiteral("ImeName"), QStringLiteral("不自动切换输入法"));
}

void TVtProgram::SetImeName(const QString &value)
{
    FUserHabit->WriteString(kComm, QStringLiteral("ImeName"), value);
}

bool TVtProgram::SoundStart() const
{
    return FUserHabit->ReadBool(kComm, QStringLiteral("SoundStart"), true);
}

void TVtProgram::SetSoundStart(bool value)
{
    FUserHabit->WriteBool(kComm, QStringLiteral("SoundStart"), value);
}

QString TVtProgram::SoundStartFile() const
{
    return FUserHabit->ReadString(kComm, QStringLiteral("SoundStartFile"), QStringLiteral("open.wav"));
}

void TVtProgram::SetSoundStartFile(const QString &value)
{
    FUserHabit->WriteString(kComm, QStringLiteral("SoundStartFile"), value);
}

bool TVtProgram::SoundQuit() const
{
    return FUserHabit->ReadBool(kComm, QStringLiteral("SoundQuit"), true);
}

void TVtProgram::SetSoundQuit(bool value)
{
    FUserHabit->WriteBool(kComm, QStringLiteral("SoundQuit"), value);
}

QString TVtProgram::SoundQuitFile() const
{
    return FUserHabit->ReadString(kComm, QStringLiteral("SoundQuitFile"), QStringLiteral("close.wav"));
}

void TVtProgram::SetSoundQuitFile(const QString &value)
{
    FUserHabit->WriteString(kComm, QStringLiteral("SoundQuitFile"), value);
}

bool TVtProgram::SoundAlert() const
{
    return FUserHabit->ReadBool(kComm, QStringLiteral("SoundAlert"), true);
}

void TVtProgram::SetSoundAlert(bool value)
{
    FUserHabit->WriteBool(kComm, QStringLiteral("SoundAlert"), value);
}

QString TVtProgram::SoundAlertFile() const
{
    return FUserHabit->ReadString(kComm, QStringLiteral("SoundAlertFile"), QStringLiteral("alert.wav"));
}

void TVtProgram::SetSoundAlertFile(const QString &value)
{
    FUserHabit->WriteString(kComm, QStringLiteral("SoundAlertFile"), value);
}

bool TVtProgram::AutoRun() const
{
    // Reports the saved preference; it does not look whether the autostart entry still exists.
    return FUserHabit->ReadBool(kTray, QStringLiteral("AutoRun"), false);
}

namespace {

// One argument of a desktop entry's Exec line, quoted where it has to be,
// then escaped for the entry's string syntax.
QString DesktopExecArgument(const QString &argument)
{
    // Characters that force quoting. The percent sign is not among them, as the second pass deals
    // with it.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument has to be quoted, or it would vanish from the command line.
    bool quote = argument.isEmpty();
    for (QChar c : argument) {
        if (reserved.contains(c))
            quote = true;
    }
    QString arg;
    if (quote) {
        arg = QLatin1Char('"');
        for (QChar c : argument) {
            // Inside the quotes these four keep a special meaning and take a backslash: the path
            // /a$b becomes "/a\$b", quotes included.
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                arg += QLatin1Char('\\');
            arg += c;
        }
        arg += QLatin1Char('"');
    } else {
        arg = argument;
    }
    QString out;
    // Second pass, over the text as quoted, since the entry file has string escapes of its own.
    // The backslash added above is doubled, so /a$b ends as "/a\\$b", and a percent sign becomes
    // two because a single one would start a field code. With the passes swapped, the quoting
    // backslashes would stay undoubled.
    for (QChar c : arg) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('%'))
            out += QStringLiteral("%%");
        else
            out += c;
    }
    return out;
}

} // namespace

// Follows the user's configuration folder, with .config in the home folder as the fallback.
// SetAutoRun writes and removes the entry at this same path, so a change here would strand entries
// already written.
QString TVtProgram::AutoRunEntryPath()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/vantrel.desktop");
}

// The autostart entry is changed first and the preference last: when a step throws, the saved
// switch keeps its earlier value.
void TVtProgram::SetAutoRun(bool value)
{
    const QString path = AutoRunEntryPath();
    if (value) {
        const QString program = QCoreApplication::applicationFilePath();
        const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Vantrel\nExec=")
                             + DesktopExecArgument(program) + QStringLiteral(" /T\nTerminal=false\n");
        const QString failed = QStringLiteral("无法设置开机自动运行：") + path;
        // The autostart folder need not exist yet; mkpath also succeeds when it is already there.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw EVtError(failed);
        try {
            VtWritePrivateFile(path, text.toUtf8());
        } catch (const EVtError &) {
            // Replaces the writer's own message with one that speaks of autostart and names the
            // path.
            throw EVtError(failed);
        }
    } else if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        // The existence test follows links, so a link whose target is gone is found only by
        // isSymLink. remove deletes the link itself, not its target.
        if (!QFile::remove(path))
            throw EVtError(QStringLiteral("无法取消开机自动运行：") + path);
    }
    FUserHabit->WriteBool(kTray, QStringLiteral("AutoRun"), value);
}

bool TVtProgram::MiniInTaskBar() const
{
    return FUserHabit->ReadBool(kTray, QStringLiteral("MiniInTaskBar"), false);
}

void TVtProgram::SetMiniInTaskBar(bool value)
{
    FUserHabit->WriteBool(kTray, QStringLiteral("MiniInTaskBar"), value);
}

bool TVtProgram::PassForTray() const
{
    return FUserHabit->ReadBool(kTray, QStringLiteral("PassForTray"), false);
}

void TVtProgram::SetPassForTray(bool value)
{
    FUserHabit->WriteBool(kTray, QStringLiteral("PassForTray"), value);
}

int TVtProgram::IdleMinutes() const
{
    return FUserHabit->ReadInteger(kTray, QStringLiteral("IdleMinutes"), 0);
}

void TVtProgram::SetIdleMinutes(int value)
{
    FUserHabit->WriteInteger(kTray, QStringLiteral("IdleMinutes"), value);
}

QString TVtProgram::BackupPath() const
{
    // The data folder stands in until a backup folder is stored.
    return FUserHabit->ReadString(kBackUp, QStringLiteral("BackUpPath"), FDataPath);
}

// A relative "backup" entered while the program runs in /home/u is stored as /home/u/backup. A
// blank or absolute value is stored as given.
void TVtProgram::SetBackupPath(const QString &value)
{
    // Kept absolute: a folder relative to where the program was started
    // would be another folder at the next start.
    const QString folder = value.trimmed().isEmpty() || !QDir::isRelativePath(value.trimmed())
                               ? value
                               : QDir::cleanPath(QDir(value.trimmed()).absolutePath());
    // Keys are matched without regard to case: this is the key read above.
    FUserHabit->WriteString(kBackUp, QStringLiteral("BackupPath"), folder);
}

int TVtProgram::KeepBackFile() const
{
    return FUserHabit->ReadInteger(kBackUp, QStringLiteral("KeepBackFile"), 10);
}

void TVtProgram::SetKeepBackFile(int value)
{
    FUserHabit->WriteInteger(kBackUp, QStringLiteral("KeepBackFile"), value);
}

int TVtProgram::QuitWay() const
{
    return FUserHabit->ReadInteger(kBackUp, QStringLiteral("QuitWay"), 1);
}

void TVtProgram::SetQuitWay(int value)
{
    FUserHabit->WriteInteger(kBackUp, QStringLiteral("QuitWay"), value);
}

bool TVtProgram::CheckNetBaseInfo() const
{
    // The key is CheckNewVer, unlike the method's name. Getter and setter must both keep it, or a
    // choice already saved is no longer found.
    return FUserHabit->ReadBool(kOnLine, QStringLiteral("CheckNewVer"), true);
}

void TVtProgram::SetCheckNetBaseInfo(bool value)
{
    FUserHabit->WriteBool(kOnLine, QStringLiteral("CheckNewVer"), value);
}

bool TVtProgram::CheckNewPlug() const
{
    return FUserHabit->ReadBool(kOnLine, QStringLiteral("CheckNewPlug"), true);
}

void TVtProgram::SetCheckNewPlug(bool value)
{
    FUserHabit->WriteBool(kOnLine, QStringLiteral("CheckNewPlug"), value);
}

bool TVtProgram::CheckNewPrice() const
{
    // The key here is CheckNewInfo, which SetCheckNewPrice writes too.
    return FUserHabit->ReadBool(kOnLine, QStringLiteral("CheckNewInfo"), true);
}

void TVtProgram::SetCheckNewPrice(bool value)
{
    FUserHabit->WriteBool(kOnLine, QStringLiteral("CheckNewInfo"), value);
}

bool TVtProgram::ShowNews() const
{
    return FUserHabit->ReadBool(kOnLine, QStringLiteral("ShowNews"), true);
}

void TVtProgram::SetShowNews(bool value)
{
    FUserHabit->WriteBool(kOnLine, QStringLiteral("ShowNews"), value);
}

Money TVtProgram::SkipVer() const
{
    const QString text = FUserHabit->ReadString(kOnLine, QStringLiteral("SkipVer"), QString()).trimmed();
    // Text that is missing or does not parse gives 1. The setter stores the value as text, which
    // Parse reads back.
    return Money::Parse(text).value_or(Money(1));
}

void TVtProgram::SetSkipVer(Money value)
{
    FUserHabit->WriteString(kOnLine, QStringLiteral("SkipVer"), value.ToString());
}

int TVtProgram::SkinMode() const
{
    return FUserHabit->ReadInteger(kSkin, QStringLiteral("SkinMode"), 0);
}

void TVtProgram::SetSkinMode(int value)
{
    FUserHabit->WriteInteger(kSkin, QStringLiteral("SkinMode"), value);
}

QString TVtProgram::SkinName() const
{
    // The default depends on the section: a file that has a Skin section but no name in it gets a
    // different skin from a file without the section.
    const QString fallback = FUserHabit->SectionExists(kSkin) ? QStringLiteral("Office2003")
                                                              : QStringLiteral("Office蓝");
    return FUserHabit->ReadString(kSkin, QStringLiteral("SkinName"), fallback);
}

void TVtProgram::SetSkinName(const QString &value)
{
    FUserHabit->WriteString(kSkin, QStringLiteral("SkinName"), value);
}

TVtProgram *VtProgramObject()
{
    // Null until SetVtProgramObject has been called, and again after it is given null, so callers
    // must be ready for that.
    return g_program;
}

void SetVtProgramObject(TVtProgram *program)
{
    // Only the pointer is kept: the object is not freed here, and whoever destroys it has to
    // replace the pointer as well.
    g_program = program;
}

// ---------------------------------------------------------------------------
// Sounds

TThreadSound::TThreadSound(const QString &fileName) : FFileName(fileName) {}

// Tries the name as a path first, then only its last part in the Sound folder beside the program.
// A stored /old/open.wav that is gone thus resolves to Sound/open.wav there if that file exists;
// otherwise the result is empty.
QString TThreadSound::SoundFilePath(const QString &fileName)
{
    if (fileName.trimmed().isEmpty())
        return QString();
    if (QFileInfo(fileName).isFile())
        return QFileInfo(fileName).absoluteFilePath();
    const QString name = QFileInfo(fileName).fileName();
    // The name is empty for a path that ends in a slash, and applicationDirPath needs an
    // application object.
    if (name.isEmpty() || !QCoreApplication::instance())
        return QString();
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/Sound/") + name;
    return QFileInfo(beside).isFile() ? beside : QString();
}

// The effect, the timer and the event loop are all made on this thread, so their signals are
// handled here and the objects are gone before the thread ends. Once in exec, the method stays
// there until a handler, or the exit routine of PlayMusic, calls quit.
void TThreadSound::run()
{
    // Resolved again, as the file may have gone since PlayMusic looked.
    const QString path = SoundFilePath(FFileName);
    if (path.isEmpty())
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QSoundEffect effect(device);
    // Tells a sound that has not begun from one that is over, since both report that they are not
    // playing.
    bool started = false;
    // Ends the thread's loop when the sound is over or cannot be played
    // (a sound that is loaded but does not play has nowhere to go).
    QObject::connect(&effect, &QSoundEffect::statusChanged, &effect, [&] {
        if (effect.status() == QSoundEffect::Error
            || (effect.status() == QSoundEffect::Ready && !effect.isPlaying() && !started))
            quit();
    });
    QObject::connect(&effect, &QSoundEffect::playingChanged, &effect, [&] {
        if (effect.isPlaying())
            started = true;
        else if (started)
            quit();
    });
    // Nothing the program plays lasts this long; a back end that never
    // answers must not keep the thread for ever.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &guard, [this] { quit(); });
    // 300,000 milliseconds, which is five minutes.
    guard.start(5 * 60 * 1000);
    // Set only after the handlers are connected, so no status change from loading is missed.
    effect.setSource(QUrl::fromLocalFile(path));
    effect.play();
    // The outcome may already be known here. Returning then avoids a loop that nothing but the
    // guard timer might end.
    if (effect.status() == QSoundEffect::Error || effect.status() == QSoundEffect::Null
        || (effect.status() == QSoundEffect::Ready && !effect.isPlaying() && !started))
        return;
    exec();
}

// ---------------------------------------------------------------------------
// Backup archive

namespace {

QString FixedArchivePassword()
{
    return VtSettingValue(QStringLiteral("Security/BackupPassword"), QStringLiteral("Hv3#Rq8zLw2!Tn6kPs")).toString();
}

QString FixedArchiveSuffix()
{
    return VtSettingValue(QStringLiteral("Security/BackupSuffix"), QStringLiteral("m7Xe$Jb4Yc9&Ud1FgQ")).toString();
}

// Releases the archive when a function returns early. zip_discard drops pending changes without
// writing them, so giving up half-way does not alter the target file.
struct ZipArchive
{
    zip_t *za = nullptr;
    ~ZipArchive()
    {
        if (za)
            zip_discard(za);
    }
};

// zip_open yields just a code when it fails, and no archive to ask for the text. The message
// belongs to the error object, so it is copied before zip_error_fini.
QString ZipOpenError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Removes the partial archives a backup killed half-way (the program ended,
// the session closed) left in Folder: the archive is written to
// "<name>.vtz.XXXXXX" and renamed only when complete. Only such a file that
// nothing has written for an hour goes: a backup that another copy of the
// program is writing right now keeps its file.
void RemovePackLeftOvers(const QString &folder)
{
    static const QRegularExpression partial(QStringLiteral("\\.vtz\\.[A-Za-z0-9]{6}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // At 12:00 the limit is 11:00: a file last written at 10:59 is removed, one written at 11:30
    // stays.
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // The name filter is rough and also finds a file such as notes.abcdef. The pattern above then
    // demands the .vtz part, as in book.vtz.Ab12Cd.
    QDirIterator it(folder, {QStringLiteral("*.??????")}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo file = it.fileInfo();
        if (!partial.match(file.fileName()).hasMatch() || file.isSymLink() || file.lastModified().toUTC() > settled)
            continue;
        // A failed removal is only logged and does not stop the backup.
        if (QFile::remove(file.absoluteFilePath()))
            qCInfo(lcProgram).noquote() << "backup: removed a partial archive left over:" << file.fileName();
        else
            qCWarning(lcProgram).noquote() << "backup: cannot remove a partial archive:" << file.absoluteFilePath();
    }
}

} // namespace

// Archives used to be keyed by the first 18 characters of password and
// suffix; a longer password now keys its archive whole.
constexpr int kLegacyKeyLength = 18;

// The suffix fills a short password up to 18 characters: one of 6 is followed by up to 12
// characters of suffix, and one of exactly 18 stands alone. From 19 on, the whole password and the
// whole suffix are used. Changing this rule would shut out archives already written.
QString TVtPack::ArchivePassword(const QString &password)
{
    if (password.isEmpty())
        return FixedArchivePassword();
    const QString keyed = password + FixedArchiveSuffix();
    return password.size() <= kLegacyKeyLength ? keyed.left(kLegacyKeyLength) : keyed;
}

// The key as older archives have it, cut to at most 18 characters whatever the password's length.
// Up to 18 characters of password it equals the result of ArchivePassword; from 19 on the two
// differ, and UnPackBook then has a second key to try.
QString TVtPack::LegacyArchivePassword(const QString &password)
{
    if (password.isEmpty())
        return FixedArchivePassword();
    return (password + FixedArchiveSuffix()).left(kLegacyKeyLength);
}

// Checks both paths, queues the book as a single encrypted entry and leaves the real work to
// zip_close. A failure fills in the reason, but a cancel leaves it empty, and that is how a caller
// tells the two apart.
bool TVtPack::PackBook(const QString &bookFile, const QString &backFile, const QString &password, TVtJobControl *job,
                       QString *reason)
{
    const QFileInfo book(bookFile);
    const QFileInfo back(backFile);
    const QString shownBack = QDir::toNativeSeparators(back.absoluteFilePath());
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    // Cleared first, so text from an earlier call cannot be taken for this one's.
    if (reason)
        reason->clear();
    if (!book.isFile()) {
        qCWarning(lcProgram).noquote() << "backup: no book file" << bookFile;
        return fail(QStringLiteral("账簿文件“%1”已被移动或删除。").arg(QDir::toNativeSeparators(bookFile)));
    }
    // Decided on the path the archive is written to (a name through a
    // missing folder and back out with .. is cleaned onto the book), by the
    // one rule of the same book: links and other spellings included.
    if (TVtBook::SameBookFile(book.absoluteFilePath(), back.absoluteFilePath())) {
        qCWarning(lcProgram).noquote() << "backup: the archive would replace the book itself";
        return fail(QStringLiteral("备份文件不能是账簿文件本身，请另选备份文件。"));
    }
    if (!QDir().mkpath(back.absolutePath())) {
        qCWarning(lcProgram).noquote() << "backup: cannot create the folder" << back.absolutePath();
        return fail(QStringLiteral("无法建立备份文件夹“%1”，请检查备份目录。")
                        .arg(QDir::toNativeSeparators(back.absolutePath())));
    }
    RemovePackLeftOvers(back.absolutePath());
    const QByteArray archivePassword = ArchivePassword(password).toUtf8();
    int code = 0;
    ZipArchive archive;
    // ZIP_TRUNCATE ignores the contents of an older archive of this name, so the new one holds a
    // single entry. The old file stays on disk until zip_close replaces it.
    archive.za = zip_open(QFile::encodeName(back.absoluteFilePath()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive.za) {
        qCWarning(lcProgram).noquote() << "backup: cannot create" << backFile << ZipOpenError(code);
        return fail(QStringLiteral("无法写入备份文件“%1”，请检查备份目录。").arg(shownBack));
    }
    // Start 0 and length -1 take the whole file. Its data is read during zip_close, so the book
    // has to stay unchanged until then.
    zip_source_t *source = zip_source_file_create(QFile::encodeName(book.absoluteFilePath()).constData(), 0, -1, nullptr);
    if (!source) {
        qCWarning(lcProgram).noquote() << "backup: cannot read" << bookFile;
        return fail(QStringLiteral("无法读取账簿文件“%1”。").arg(QDir::toNativeSeparators(bookFile)));
    }
    const zip_int64_t index = zip_file_add(archive.za, book.fileName().toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // The archive owns the source once zip_file_add succeeds; after a failure it must still be
    // freed here.
    if (index < 0) {
        zip_source_free(source);
        qCWarning(lcProgram).noquote() << "backup:" << zip_strerror(archive.za);
        return fail(QStringLiteral("无法写入备份文件“%1”。").arg(shownBack));
    }
    if (zip_file_set_encryption(archive.za, zip_uint64_t(index), ZIP_EM_AES_256, archivePassword.constData()) < 0) {
        qCWarning(lcProgram).noquote() << "backup:" << zip_strerror(archive.za);
        return fail(QStringLiteral("无法加密备份文件“%1”。").arg(shownBack));
    }
    if (job) {
        // Called during zip_close, at steps of about 0.001 of the work. The share runs from 0 to
        // 1, so 0.25 is reported as 250 of 1000. The job is passed as a bare pointer and must
        // outlive zip_close.
        zip_register_progress_callback_with_state(
            archive.za, 0.001,
            [](zip_t *, double share, void *state) {
                static_cast<TVtJobControl *>(state)->SetProgress(qint64(share * 1000.0), 1000);
            },
            nullptr, job);
        // A nonzero answer makes zip_close give up, so a cancel takes effect while the archive is
        // being written.
        zip_register_cancel_callback_with_state(
            archive.za, [](zip_t *, void *state) { return static_cast<TVtJobControl *>(state)->Cancelled() ? 1 : 0; },
            nullptr, job);
    }
    // The archive is written to a temporary file that replaces BackFile only
    // when it is complete; a failed or cancelled close removes it.
    if (zip_close(archive.za) < 0) {
        qCWarning(lcProgram).noquote() << "backup: cannot write" << backFile << zip_strerror(archive.za);
        // Cancelled: nothing to explain.
        if (job && job->Cancelled())
            return false;
        return fail(QStringLiteral("无法写入备份文件“%1”，请检查备份目录和磁盘空间。").arg(shownBack));
    }
    // A successful zip_close has freed the archive, and clearing the pointer keeps ZipArchive from
    // discarding it a second time. After a failed close the pointer stays set, because the archive
    // then still needs zip_discard.
    archive.za = nullptr;
    // The archive holds the book: it is the owner's alone, like the book.
    VtMakePrivate(back.absoluteFilePath());
    return true;
}

// Opens the book on a connection of its own and holds a read transaction while PackBook copies the
// file, so that the copy shows the book in one state and not in the middle of a change.
bool TVtPack::PackOpenBook(const QString &bookFile, const QString &backFile, const QString &password,
                           const QString &key, TVtJobControl *job, QString *reason)
{
    // Cleared here as well, because PackBook is not reached when the book fails to open or the job
    // is cancelled first.
    if (reason)
        reason->clear();
    TVtDataBase reader;
    try {
        reader.OpenDB(bookFile, key);
        reader.BeginTrans();
        // The first read takes the lock the transaction keeps to its end.
        reader.SqlOneValue(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const std::exception &e) {
        qCWarning(lcProgram).noquote() << "backup: the book does not open:" << VtExceptionMessage(e);
        if (reason)
            *reason = QStringLiteral("无法读取账簿：") + VtExceptionMessage(e);
        return false;
    }
    // Cancelled while waiting for a writer to finish: nothing is written.
    const bool packed = !(job && job->Cancelled()) && PackBook(bookFile, backFile, password, job, reason);
    // Closed only after PackBook has returned: the file is read in there, and the transaction has
    // to span that.
    reader.CloseDB();
    return packed;
}

bool TVtPack::IsBackupArchive(const QString &backFile)
{
    QString name;
    qint64 size = -1;
    // Needs no password, since a zip keeps names and sizes unencrypted. An entry without a
    // recorded size (-1) is accepted; this is a quick screen, and UnPackWith later counts the real
    // bytes.
    return FirstEntry(backFile, name, size) && (size < 0 || size >= MinBookSize);
}

// Name and size are reset first, so a false result leaves them empty and -1. They can also stay
// that way after true, when the archive does not report them.
bool TVtPack::FirstEntry(const QString &backFile, QString &name, qint64 &size)
{
    name.clear();
    size = -1;
    int code = 0;
    ZipArchive archive;
    archive.za = zip_open(QFile::encodeName(backFile).constData(), ZIP_RDONLY, &code);
    if (!archive.za || zip_get_num_entries(archive.za, 0) < 1)
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.za, 0, 0, &stat) < 0)
        return false;
    // A field of zip_stat_t holds a value only when its bit in valid is set.
    if (stat.valid & ZIP_STAT_NAME)
        name = QString::fromUtf8(stat.name);
    if (stat.valid & ZIP_STAT_SIZE)
        size = qint64(stat.size);
    return true;
}

// Tries the current key, then the older one. With a 25-character password and an old archive, the
// first try reports WrongPassword and the second succeeds, so the fault is None. If the first try
// reports Damaged and the second fails as well, Damaged is what the caller gets.
bool TVtPack::UnPackBook(const QString &backFile, const QString &bookFile, const QString &password,
                         TUnpackFault *fault)
{
    TUnpackFault first = TUnpackFault::None;
    const QString key = ArchivePassword(password);
    bool ok = UnPackWith(backFile, bookFile, key, first);
    TUnpackFault last = first;
    // An archive written before long passwords were keyed whole.
    const QString legacy = LegacyArchivePassword(password);
    // Skipped when both keys are equal, as they are for passwords of up to 18 characters: a second
    // try would only repeat the first.
    if (!ok && legacy != key) {
        ok = UnPackWith(backFile, bookFile, legacy, last);
        // The older key says more only where the newer one was refused.
        if (!ok && first != TUnpackFault::WrongPassword)
            last = first;
    }
    if (fault)
        *fault = ok ? TUnpackFault::None : last;
    return ok;
}

// Makes one restore attempt with one key. The entry is decrypted into a temporary file, which
// takes the place of bookFile only at commit, once the sizes agree and the entry has closed
// without error.
bool TVtPack::UnPackWith(const QString &backFile, const QString &bookFile, const QString &key, TUnpackFault &fault)
{
    // The assumed outcome: a return that sets nothing more precise reports a damaged archive.
    fault = TUnpackFault::Damaged;
    if (!QFileInfo(backFile).isFile()) {
        qCWarning(lcProgram).noquote() << "restore: no archive" << backFile;
        fault = TUnpackFault::Missing;
        return false;
    }
    int code = 0;
    ZipArchive archive;
    archive.za = zip_open(QFile::encodeName(backFile).constData(), ZIP_RDONLY, &code);
    if (!archive.za) {
        qCWarning(lcProgram).noquote() << "restore: cannot open" << backFile << ZipOpenError(code);
        // Covers a file that vanished after the check above.
        if (code == ZIP_ER_NOENT)
            fault = TUnpackFault::Missing;
        return false;
    }
    if (zip_get_num_entries(archive.za, 0) < 1) {
        qCWarning(lcProgram).noquote() << "restore: the archive is empty" << backFile;
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.za, 0, 0, &stat) < 0) {
        qCWarning(lcProgram).noquote() << "restore:" << zip_strerror(archive.za);
        return false;
    }
    // Refuses early, before a key is tried. An entry with no recorded size gets past here and is
    // judged by the byte count after the loop.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size < zip_uint64_t(MinBookSize)) {
        qCWarning(lcProgram).noquote() << "restore: the archive's entry is too small to be a book";
        return false;
    }
    // One attempt with the archive password; nobody is asked for another.
    const QByteArray archivePassword = key.toUtf8();
    zip_file_t *entry = zip_fopen_index_encrypted(archive.za, 0, 0, archivePassword.constData());
    if (!entry) {
        const int error = zip_error_code_zip(zip_get_error(archive.za));
        qCWarning(lcProgram).noquote() << "restore:" << zip_strerror(archive.za);
        // Only these two codes point to the key and let UnPackBook report the result of its second
        // try; other errors stay Damaged.
        if (error == ZIP_ER_WRONGPASSWD || error == ZIP_ER_NOPASSWD)
            fault = TUnpackFault::WrongPassword;
        return false;
    }
    // Only the given book path is written, whatever the entry is called.
    QSaveFile out(bookFile);
    // A book is its owner's alone from its first byte, as every book is.
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // ZipArchive looks after the archive only, so the open entry is closed by hand.
        zip_fclose(entry);
        qCWarning(lcProgram).noquote() << "restore: cannot write" << bookFile << out.errorString();
        fault = TUnpackFault::WriteFailed;
        return false;
    }
    // The entry writes no more than it declares: the space for it was
    // asked for by that size, and deflate inflates about a thousand to one,
    // so an entry that grows past it is a damaged (or crafted) archive,
    // refused before the disk fills.
    const qint64 declared = (stat.valid & ZIP_STAT_SIZE) ? qint64(stat.size) : -1;
    // 64 KiB per read. Only the n bytes just read are used, so the buffer needs no initial
    // contents.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(entry, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            // Also a wrong password that passed the traditional check byte:
            // the data then fails to inflate or its checksum is wrong.
            qCWarning(lcProgram).noquote() << "restore:" << zip_file_strerror(entry);
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // Tested before writing. With 100,000 bytes declared, a first read of 65,536 is written; a
        // second of 40,000 would make 105,536, so the loop ends and those bytes are not written.
        if (declared >= 0 && total + n > declared) {
            qCWarning(lcProgram).noquote() << "restore: the archive's entry inflates past the" << declared
                                           << "bytes it declares";
            ok = false;
            break;
        }
        if (out.write(buffer.constData(), n) != n) {
            qCWarning(lcProgram).noquote() << "restore: cannot write" << bookFile << out.errorString();
            // The trouble lies with the target, not the archive; without this the caller would be
            // told of damage.
            fault = TUnpackFault::WriteFailed;
            ok = false;
            break;
        }
        total += n;
    }
    // Closing can report an error of its own, and it comes before commit so that such an error
    // still stops the restore.
    if (zip_fclose(entry) != 0)
        ok = false;
    if (ok && declared >= 0 && total != declared) {
        qCWarning(lcProgram).noquote() << "restore: the archive's entry is shorter than it declares";
        ok = false;
    }
    if (ok && total < MinBookSize) {
        qCWarning(lcProgram).noquote() << "restore: the archive's entry is too small to be a book";
        ok = false;
    }
    if (!ok) {
        // Drops the temporary file; a book already at bookFile stays as it was.
        out.cancelWriting();
        return false;
    }
    // Up to here only the temporary file was written. commit renames it over the target, and a
    // write error can still surface at this point.
    if (!out.commit()) {
        qCWarning(lcProgram).noquote() << "restore: cannot write" << bookFile << out.errorString();
        fault = TUnpackFault::WriteFailed;
        return false;
    }
    fault = TUnpackFault::None;
    return true;
}
