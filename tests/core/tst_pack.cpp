/*
 * Tests how TVtPack turns a book file into an encrypted zip with one entry and restores it.
 * Archives come from PackBook itself, or from helpers that write through libzip or patch the
 * header bytes, which gives UnPackBook input that PackBook would not produce. Most checks look at
 * what is on disk afterwards: the target holds either the complete book or what was there before,
 * with no stray files. Tests that touch files work in their own temporary folder. Around each run,
 * init installs a counting message service and cleanup requires that nobody called it.
 */
#include "VtTest.h"

#include "VtDialogs.h"
#include "VtFileMode.h"
#include "VtProgram.h"

#include <QDir>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <zip.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The same size and seed give the same bytes, so a test can build the content again for comparison
// instead of keeping it. Random bytes hardly compress, which keeps an archive about as large as
// its book.
QByteArray BookBytes(qint64 size, quint32 seed = 7)
{
    QRandomGenerator random(seed);
    // Left uninitialized because the loop writes every byte; size 0 gives an empty array.
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = char(random.bounded(256));
    return data;
}

// WriteOnly truncates, so an existing file is replaced completely. A short write counts as
// failure.
bool WriteFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(data) == data.size();
}

// A file that cannot be opened yields the marker "<missing>", so a missing file can be told from
// an empty one and used as an expected value.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// The name is kept as raw bytes, so names such as "../evil" reach the archive as they are.
struct ZipEntry
{
    QByteArray name;
    QByteArray data;
};

// An archive written straight through libzip, as other programs would.
bool WriteArchive(const QString &path, const QList<ZipEntry> &entries, zip_uint16_t method, const QString &password)
{
    int code = 0;
    // With these flags libzip creates the file, or ignores what an existing one contains and
    // starts empty.
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return false;
    const QByteArray pw = password.toUtf8();
    for (const ZipEntry &e : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only at
        // zip_close, so the entries must stay alive until then.
        zip_source_t *src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index = zip_file_add(za, e.name.constData(), src, 0);
        // Encryption is set per entry by its index. ZIP_EM_NONE skips the call, which leaves the
        // entry readable without a password.
        if (index < 0 || (method != ZIP_EM_NONE && zip_file_set_encryption(za, zip_uint64_t(index), method, pw.constData()) < 0)) {
            zip_discard(za);
            return false;
        }
    }
    // Compression, encryption and writing happen in zip_close, so its result decides whether an
    // archive exists.
    return zip_close(za) == 0;
}

// Writes Declares as the unpacked size of every entry recorded as Holds
// (local headers and central directory), as a damaged or crafted archive
// would; false when no such entry was found.
bool DeclareSize(const QString &path, quint32 holds, quint32 declares)
{
    QByteArray bytes = ReadFile(path);
    // Reads a little-endian 32-bit value. Going through quint8 first keeps bytes from 0x80 upwards
    // from being sign-extended into the higher bits.
    const auto le32 = [&bytes](qsizetype at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at + 2])) << 16
               | quint32(quint8(bytes[at + 3])) << 24;
    };
    // Lowest byte first: 20000 is 0x4E20 and is written as 20 4E 00 00.
    const auto put32 = [&bytes](qsizetype at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xff);
    };
    int patched = 0;
    // 46 is the fixed length of a central directory header, the longer of the two kinds, so no
    // field read below can lie past the end.
    for (qsizetype at = 0; at + 46 <= bytes.size(); ++at) {
        // The unpacked size is at offset 22 in a local header and at 24 in a central directory
        // header. Comparing it with the expected size as well makes a chance match of the
        // signature inside the data unlikely to be patched.
        if (bytes.mid(at, 4) == QByteArray("PK\x03\x04", 4) && le32(at + 22) == holds) {
            put32(at + 22, declares);
            ++patched;
        } else if (bytes.mid(at, 4) == QByteArray("PK\x01\x02", 4) && le32(at + 24) == holds) {
            put32(at + 24, declares);
            ++patched;
        }
    }
    // Exactly one local and one central header must have been changed, so this suits archives with
    // a single matching entry. With any other count the file is left as it was.
    return patched == 2 && WriteFile(path, bytes);
}

// The largest file this process may write while it lives (writes past it
// fail as on a full disk, instead of the signal that would end the test).
class TFileSizeLimit
{
public:
    // The signal is ignored before the limit is lowered, so no write can meet the limit while the
    // signal would still end the process. std::signal returns the former handler for the
    // destructor.
    explicit TFileSizeLimit(rlim_t bytes) : FSignal(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        // The copy keeps the hard limit and only the soft one is lowered. An unprivileged process
        // may raise its soft limit again up to the hard one, but could not undo a lowered hard
        // limit.
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order: the limit goes first, while the signal is still ignored.
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FSignal);
    }
    // Not copyable, because the end of a copy would lift the limit while the original is still in
    // use.
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit FOld{};
    void (*FSignal)(int);
};

// The values of -1 mean that nothing was read, so an archive that cannot be opened differs from
// one with no entries.
struct ArchiveInfo
{
    qint64 entries = -1;
    QByteArray firstName;
    int encryption = -1;
};

ArchiveInfo InspectArchive(const QString &path)
{
    ArchiveInfo info;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!za)
        return info;
    info.entries = zip_get_num_entries(za, 0);
    zip_stat_t st;
    if (info.entries > 0 && zip_stat_index(za, 0, 0, &st) == 0) {
        // The name belongs to the open archive, so it is copied here, before zip_discard frees it.
        info.firstName = QByteArray(st.name);
        info.encryption = st.encryption_method;
    }
    // Closes the archive without writing anything back.
    zip_discard(za);
    return info;
}

// Counts every message box; packing and unpacking must never ask anyone.
class CountingService : public TVtMessageService
{
public:
    int ShowMessageDlgPosHelp(const QString &, TMsgDlgType, TMsgDlgButtons, int, int, int, const QString &) override
    {
        // Answers Cancel without showing anything, so an unexpected question cannot stall the run;
        // the count makes the test fail in cleanup.
        ++calls;
        return mrCancel;
    }
    int calls = 0;
};

} // namespace

class TestPack : public QObject
{
    Q_OBJECT
    CountingService m_messages;
    TVtMessageService *m_previous = nullptr;

private slots:
    // Qt Test calls this before every test function and every data row, so the count starts at
    // zero each time.
    void init() { m_previous = SetVtMessageService(&m_messages); m_messages.calls = 0; }
    void cleanup()
    {
        // Checked after every row, so a message box is reported against the very case that caused
        // it.
        QCOMPARE(m_messages.calls, 0);
        SetVtMessageService(m_previous);
    }

    void archivePassword()
    {
        // Without a password the key is a fixed one of 18 characters, all of them printable ASCII
        // as the loop checks: codes 33 to 126.
        const QString fixed = TVtPack::ArchivePassword(QString());
        QCOMPARE(fixed.size(), 18);
        for (QChar c : fixed)
            QVERIFY(c.unicode() > 32 && c.unicode() < 127);
        // Dropping the "x" leaves the filler. A short password is filled up to 18 characters:
        // "abc" takes 15 of them, as the next comparison shows.
        const QString suffix = TVtPack::ArchivePassword(QStringLiteral("x")).mid(1);
        QCOMPARE(suffix.size(), 17);
        // A short password is completed from the start of the suffix.
        QCOMPARE(TVtPack::ArchivePassword(QStringLiteral("abc")), QStringLiteral("abc") + suffix.left(15));
        // The length counts characters, not UTF-8 bytes: two Chinese characters still take 16 from
        // the filler.
        QCOMPARE(TVtPack::ArchivePassword(QStringLiteral("密码")), QStringLiteral("密码") + suffix.left(16));
        // 18 characters stand alone; a longer password keys the archive
        // whole, so two long passwords sharing their start differ.
        QCOMPARE(TVtPack::ArchivePassword(QStringLiteral("abcdefghijklmnopqr")), QStringLiteral("abcdefghijklmnopqr"));
        // Only the beginning is fixed here: the key must contain the whole password, and what may
        // follow is left open.
        QVERIFY(TVtPack::ArchivePassword(QStringLiteral("abcdefghijklmnopqrST")).startsWith(QStringLiteral("abcdefghijklmnopqrST")));
        QVERIFY(TVtPack::ArchivePassword(QStringLiteral("abcdefghijklmnopqrST"))
                != TVtPack::ArchivePassword(QStringLiteral("abcdefghijklmnopqrUV")));
        // The key archives were written with before.
        QCOMPARE(TVtPack::LegacyArchivePassword(QStringLiteral("abcdefghijklmnopqrST")), QStringLiteral("abcdefghijklmnopqr"));
        QCOMPARE(TVtPack::LegacyArchivePassword(QStringLiteral("abc")), TVtPack::ArchivePassword(QStringLiteral("abc")));
        QVERIFY(fixed != TVtPack::ArchivePassword(QStringLiteral("x")));
    }

    void packAndUnpack_data()
    {
        QTest::addColumn<QString>("packPassword");
        QTest::addColumn<QString>("unpackPassword");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("restored");
        QTest::newRow("fixed password, 20 KB") << "" << "" << qint64(20480) << true;
        QTest::newRow("user password") << "家庭账本2024" << "家庭账本2024" << qint64(20480) << true;
        QTest::newRow("20 characters protect whole") << "abcdefghijklmnopqrST" << "abcdefghijklmnopqrST"
                                                     << qint64(20480) << true;
        // The first 18 characters are exactly the legacy key for this password, so the row shows
        // that a new archive is not keyed with it.
        QTest::newRow("the first 18 of 20 characters are not enough")
            << "abcdefghijklmnopqrST" << "abcdefghijklmnopqr" << qint64(20480) << false;
        QTest::newRow("the characters after the 18th count")
            << "abcdefghijklmnopqrST" << "abcdefghijklmnopqrXYZ" << qint64(20480) << false;
        QTest::newRow("17 characters are not 18")
            << "abcdefghijklmnopqrST" << "abcdefghijklmnopq" << qint64(20480) << false;
        QTest::newRow("wrong password") << "secret" << "other" << qint64(20480) << false;
        QTest::newRow("user password, none given") << "secret" << "" << qint64(20480) << false;
        QTest::newRow("no password, one given") << "" << "secret" << qint64(20480) << false;
        // An entry must be larger than 10240 bytes to be restored as a book. PackBook still
        // succeeds for these sizes, as the test requires for every row; the refusal comes from
        // UnPackBook.
        QTest::newRow("10240 bytes are not a book") << "" << "" << qint64(10240) << false;
        QTest::newRow("10241 bytes are") << "" << "" << qint64(10241) << true;
        QTest::newRow("empty book") << "" << "" << qint64(0) << false;
        // The additional 17 bytes keep the size from being a multiple of any usual buffer size, so
        // the last block copied is a partial one.
        QTest::newRow("a large book") << "pw" << "pw" << qint64(3 * 1024 * 1024 + 17) << true;
    }
    void packAndUnpack()
    {
        QFETCH(QString, packPassword);
        QFETCH(QString, unpackPassword);
        QFETCH(qint64, size);
        QFETCH(bool, restored);
        QTemporaryDir dir;
        const QString book = dir.path() + QStringLiteral("/账本.vtb");
        // Neither backups nor 2024 exists yet, so PackBook has to create the folders itself.
        const QString back = dir.path() + QStringLiteral("/backups/2024/账本备份.vtz");
        const QByteArray content = BookBytes(size);
        QVERIFY(WriteFile(book, content));

        QVERIFY(TVtPack::PackBook(book, back, packPassword));
        const ArchiveInfo info = InspectArchive(back);
        QCOMPARE(info.entries, 1);
        QCOMPARE(info.encryption, int(ZIP_EM_AES_256));
        // The entry holds the bare file name in UTF-8, without the folder the book came from.
        QCOMPARE(QString::fromUtf8(info.firstName), QStringLiteral("账本.vtb"));

        // The target gets a folder of its own, so that the listing at the end shows nothing but
        // the target and whatever unpacking left behind.
        const QString folder = dir.path() + QStringLiteral("/restore");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/target.vtb");
        // The target already holds other content, so a refused archive must be shown to leave it
        // unchanged, not merely to write no book.
        const QByteArray previous = QByteArray("the book as it was");
        QVERIFY(WriteFile(target, previous));
        QCOMPARE(TVtPack::UnPackBook(back, target, unpackPassword), restored);
        QCOMPARE(ReadFile(target), restored ? content : previous);
        // No temporary file is left behind either way.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("target.vtb")}));
    }

    // A book restored where none was is its owner's alone, as every book.
    void unpackCreatesAMissingBook()
    {
        vttest::TUsualUmask mask;
        QTemporaryDir dir;
        const QString book = dir.path() + QStringLiteral("/a.vtb");
        const QByteArray content = BookBytes(20480, 11);
        QVERIFY(WriteFile(book, content));
        QVERIFY(TVtPack::PackBook(book, dir.path() + QStringLiteral("/a.vtz"), QString()));
        const QString target = dir.path() + QStringLiteral("/new.vtb");
        QVERIFY(TVtPack::UnPackBook(dir.path() + QStringLiteral("/a.vtz"), target, QString()));
        QCOMPARE(ReadFile(target), content);
        // Mode 0600 gives the owner read and write access and everybody else none.
        QCOMPARE(vttest::FileMode(target), 0600);
        // A small entry writes nothing at all.
        QVERIFY(WriteFile(book, BookBytes(10240)));
        QVERIFY(TVtPack::PackBook(book, dir.path() + QStringLiteral("/small.vtz"), QString()));
        QVERIFY(!TVtPack::UnPackBook(dir.path() + QStringLiteral("/small.vtz"), dir.path() + QStringLiteral("/none.vtb"),
                                     QString()));
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/none.vtb")));
    }

    void otherArchivesRestore_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("writtenWith");
        QTest::addColumn<QString>("unpackPassword");
        QTest::addColumn<bool>("restored");
        QTest::newRow("traditional, fixed password") << int(ZIP_EM_TRAD_PKWARE) << "" << "" << true;
        QTest::newRow("traditional, user password") << int(ZIP_EM_TRAD_PKWARE) << "我的密码" << "我的密码" << true;
        // Traditional encryption verifies a password by a byte or so, so a wrong one can get as
        // far as the data; it has to be refused there too.
        QTest::newRow("traditional, wrong password") << int(ZIP_EM_TRAD_PKWARE) << "我的密码" << "别的" << false;
        QTest::newRow("AES-128") << int(ZIP_EM_AES_128) << "pw" << "pw" << true;
        // UnPackBook still uses a key here, and it must not stop an entry that needs none from
        // being read.
        QTest::newRow("not encrypted") << int(ZIP_EM_NONE) << "" << "" << true;
    }
    void otherArchivesRestore()
    {
        QFETCH(int, method);
        QFETCH(QString, writtenWith);
        QFETCH(QString, unpackPassword);
        QFETCH(bool, restored);
        QTemporaryDir dir;
        const QString back = dir.path() + QStringLiteral("/old.vtz");
        const QByteArray content = BookBytes(20480, 3);
        // The entry name is a full path with a drive letter; the book must still go to the target
        // given by the caller.
        QVERIFY(WriteArchive(back, {{"D:/Documents/Vantrel/old.vtb", content}}, zip_uint16_t(method),
                             TVtPack::ArchivePassword(writtenWith)));
        const QString target = dir.path() + QStringLiteral("/book.vtb");
        QCOMPARE(TVtPack::UnPackBook(back, target, unpackPassword), restored);
        // There was no target before, so after a refusal the marker for a missing file is
        // expected.
        QCOMPARE(ReadFile(target), restored ? content : QByteArray("<missing>"));
    }

    // Two long passwords that share their first 18 characters no longer open
    // each other's backups; an archive keyed the old way still opens with
    // its own password.
    void longPasswordsKeyTheirArchivesWhole()
    {
        QTemporaryDir dir;
        const QString book = dir.path() + QStringLiteral("/book.vtb");
        const QByteArray content = BookBytes(20480, 9);
        QFile f(book);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closed before packing, so that all buffered bytes are in the file when PackBook reads
        // it.
        f.close();
        // Both passwords have 22 characters and differ only in the last two. Cut to 18 they would
        // give the same key.
        const QString mine = QStringLiteral("我家的账本密码一二三四五六七八九十甲乙-妈妈");
        const QString theirs = QStringLiteral("我家的账本密码一二三四五六七八九十甲乙-爸爸");
        const QString back = dir.path() + QStringLiteral("/new.vtz");
        QVERIFY(TVtPack::PackBook(book, back, mine));
        const QString target = dir.path() + QStringLiteral("/out.vtb");
        // Refused although UnPackBook also accepts legacy keys: the archive was keyed with the
        // whole password, and the shared shortened key does not match it.
        QVERIFY(!TVtPack::UnPackBook(back, target, theirs));
        QVERIFY(!QFile::exists(target));
        QVERIFY(TVtPack::UnPackBook(back, target, mine));
        QCOMPARE(ReadFile(target), content);

        const QString old = dir.path() + QStringLiteral("/old.vtz");
        // Written with the shortened key, yet opened below with the full password, so UnPackBook
        // has to try the legacy key as well.
        QVERIFY(WriteArchive(old, {{"book.vtb", content}}, ZIP_EM_AES_256, TVtPack::LegacyArchivePassword(mine)));
        const QString restored = dir.path() + QStringLiteral("/restored.vtb");
        QVERIFY(TVtPack::UnPackBook(old, restored, mine));
        QCOMPARE(ReadFile(restored), content);
    }

    void entryNamesNeverChooseThePath_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("parent folder") << QByteArray("../evil");
        QTest::newRow("two levels up") << QByteArray("../../evil");
        QTest::newRow("absolute") << QByteArray("/tmp/evil");
        QTest::newRow("sub folder") << QByteArray("sub/evil");
    }
    void entryNamesNeverChooseThePath()
    {
        QFETCH(QByteArray, name);
        QTemporaryDir dir;
        // Two levels deep, so that "../evil" would land in a and "../../evil" in the temporary
        // folder itself, where the test can look for them.
        const QString folder = dir.path() + QStringLiteral("/a/b");
        QVERIFY(QDir().mkpath(folder));
        const QString back = dir.path() + QStringLiteral("/evil.vtz");
        const QByteArray content = BookBytes(20480, 5);
        QVERIFY(WriteArchive(back, {{name, content}}, ZIP_EM_AES_256, TVtPack::ArchivePassword(QString())));
        const QString target = folder + QStringLiteral("/book.vtb");
        // Such a name is ignored, not refused: unpacking succeeds and writes to the target only.
        QVERIFY(TVtPack::UnPackBook(back, target, QString()));
        QCOMPARE(ReadFile(target), content);
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/a/evil")));
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/evil")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/sub")));
        // The listing includes folders and hidden files, so anything created beside the book would
        // show.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({QStringLiteral("book.vtb")}));
    }

    void theFirstEntryIsRestored()
    {
        QTemporaryDir dir;
        const QString back = dir.path() + QStringLiteral("/two.vtz");
        // The two entries differ in size and content, so restoring the second or mixing them
        // cannot pass.
        const QByteArray first = BookBytes(20480, 1);
        const QByteArray second = BookBytes(30000, 2);
        QVERIFY(WriteArchive(back, {{"first.vtb", first}, {"second.vtb", second}}, ZIP_EM_AES_256,
                             TVtPack::ArchivePassword(QString())));
        const QString target = dir.path() + QStringLiteral("/book.vtb");
        QVERIFY(TVtPack::UnPackBook(back, target, QString()));
        QCOMPARE(ReadFile(target), first);
    }

    void unpackFailures_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::newRow("not a zip") << QByteArray("this is not an archive at all, only text");
        QTest::newRow("empty file") << QByteArray();
        // The end record of a zip without entries.
        QTest::newRow("no entries") << QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
        QTest::newRow("missing") << QByteArray("<missing>");
    }
    void unpackFailures()
    {
        QFETCH(QByteArray, archive);
        QTemporaryDir dir;
        const QString back = dir.path() + QStringLiteral("/x.vtz");
        // For the marker no file is created, which makes this the case of an archive that does not
        // exist.
        if (archive != "<missing>")
            QVERIFY(WriteFile(back, archive));
        const QString target = dir.path() + QStringLiteral("/book.vtb");
        QVERIFY(WriteFile(target, "kept"));
        QVERIFY(!TVtPack::UnPackBook(back, target, QString()));
        QCOMPARE(ReadFile(target), QByteArray("kept"));
    }

    void damagedArchiveWritesNothing()
    {
        QTemporaryDir dir;
        const QString book = dir.path() + QStringLiteral("/a.vtb");
        QVERIFY(WriteFile(book, BookBytes(40000, 9)));
        const QString back = dir.path() + QStringLiteral("/a.vtz");
        QVERIFY(TVtPack::PackBook(book, back, QString()));
        // Flip bytes in the middle of the compressed data.
        QByteArray bytes = ReadFile(back);
        // The content hardly compresses, so the middle of the archive lies inside the entry's data
        // and not in a header. Inverting the bits changes each of the 16 bytes for certain.
        for (int i = 0; i < 16; ++i)
            bytes[bytes.size() / 2 + i] = char(~bytes[bytes.size() / 2 + i]);
        QVERIFY(WriteFile(back, bytes));
        const QString target = dir.path() + QStringLiteral("/t.vtb");
        QVERIFY(WriteFile(target, "kept"));
        QVERIFY(!TVtPack::UnPackBook(back, target, QString()));
        QCOMPARE(ReadFile(target), QByteArray("kept"));
        // The three files are the book, the archive and the target; a temporary file left behind
        // would be a fourth.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // An entry that inflates to another size than it declares is a damaged
    // archive: refused as soon as it passes the declared size (nothing more
    // is written than that), the book kept, nothing left behind.
    void anEntryOfAnotherSizeThanItDeclaresIsRefused_data()
    {
        QTest::addColumn<qint64>("holds");
        QTest::addColumn<qint64>("declares");
        // 2097152 bytes against 20000 is a factor of about 105. Every declared size here is above
        // 10240, so it is not the minimum size of a book that refuses these archives.
        QTest::newRow("inflates a hundred times past it") << qint64(2 * 1024 * 1024) << qint64(20000);
        QTest::newRow("one byte past it") << qint64(20001) << qint64(20000);
        // The opposite case: the data ends one byte before the declared size, which is noticed
        // only at the end of the entry.
        QTest::newRow("shorter than it") << qint64(20000) << qint64(20001);
    }
    void anEntryOfAnotherSizeThanItDeclaresIsRefused()
    {
        QFETCH(qint64, holds);
        QFETCH(qint64, declares);
        QTemporaryDir dir;
        const QString back = dir.path() + QStringLiteral("/bomb.vtz");
        // A run of a single letter compresses to very little, like an archive built to inflate
        // enormously.
        QVERIFY(WriteArchive(back, {{"book.vtb", QByteArray(holds, 'a')}}, ZIP_EM_AES_256,
                             TVtPack::ArchivePassword(QString())));
        QVERIFY(DeclareSize(back, quint32(holds), quint32(declares)));
        QString name;
        qint64 size = -1;
        // FirstEntry reports the size the archive declares without unpacking it, which also proves
        // that the patched value is the one being read.
        QVERIFY(TVtPack::FirstEntry(back, name, size));
        QCOMPARE(size, declares);
        const QString target = dir.path() + QStringLiteral("/book.vtb");
        QVERIFY(WriteFile(target, "kept"));
        TVtPack::TUnpackFault fault = TVtPack::TUnpackFault::None;
        {
            // A disk with 1 MiB left: an unpacking that went on past the
            // declared size would meet it full and fail as a write.
            TFileSizeLimit limit(1024 * 1024);
            QVERIFY(!TVtPack::UnPackBook(back, target, QString(), &fault));
        }
        // Damaged, and not a write failure: this is what tells the early refusal from running into
        // the limit.
        QCOMPARE(int(fault), int(TVtPack::TUnpackFault::Damaged));
        QCOMPARE(ReadFile(target), QByteArray("kept"));
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, (QStringList{QStringLiteral("bomb.vtz"), QStringLiteral("book.vtb")}));
    }

    void unpackIntoAMissingFolderFails()
    {
        QTemporaryDir dir;
        const QString book = dir.path() + QStringLiteral("/a.vtb");
        QVERIFY(WriteFile(book, BookBytes(20480)));
        QVERIFY(TVtPack::PackBook(book, dir.path() + QStringLiteral("/a.vtz"), QString()));
        // PackBook creates missing folders for a backup, but UnPackBook does not create them for a
        // book.
        QVERIFY(!TVtPack::UnPackBook(dir.path() + QStringLiteral("/a.vtz"), dir.path() + QStringLiteral("/no/such/b.vtb"),
                                     QString()));
    }

    void packFailures()
    {
        QTemporaryDir dir;
        const QString book = dir.path() + QStringLiteral("/a.vtb");
        // No book.
        QVERIFY(!TVtPack::PackBook(book, dir.path() + QStringLiteral("/a.vtz"), QString()));
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/a.vtz")));
        QVERIFY(WriteFile(book, BookBytes(20480)));
        // A file stands where the backup's folder must be made.
        QVERIFY(WriteFile(dir.path() + QStringLiteral("/blocker"), "x"));
        // A folder cannot be created under a plain file, so making blocker/sub fails and packing
        // has to report it.
        QVERIFY(!TVtPack::PackBook(book, dir.path() + QStringLiteral("/blocker/sub/a.vtz"), QString()));
        // The book cannot be packed over itself.
        QVERIFY(!TVtPack::PackBook(book, book, QString()));
        // The book is built again from the same seed and must be byte for byte what it was before
        // the refused attempts.
        QCOMPARE(ReadFile(book), BookBytes(20480));
    }

    // The archive is never written over the book, whatever spelling or link
    // names it: a path through a folder that does not exist and back out
    // with .. would otherwise lead the archive onto the book.
    void packNeverReplacesTheBook_data()
    {
        QTest::addColumn<QString>("way"); // how the archive's name reaches the book
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("relative"); // to the current folder, the book's
        QTest::newRow("its own path") << "" << "a.vtb" << false;
        QTest::newRow("through ./") << "" << "./a.vtb" << false;
        QTest::newRow("doubled slashes") << "" << "sub//..//a.vtb" << false;
        QTest::newRow("out of a folder with ..") << "" << "sub/../a.vtb" << false;
        // While the folder is missing the system cannot resolve this path, so a lookup finds no
        // file there. Once the folder was created, the same path would lead to the book.
        QTest::newRow("out of a missing folder with ..") << "" << "missing/../a.vtb" << false;
        QTest::newRow("relative") << "" << "a.vtb" << true;
        QTest::newRow("relative, out of a missing folder") << "" << "missing/../a.vtb" << true;
        QTest::newRow("symbolic link") << "symlink" << "sub/link.vtz" << false;
        // A hard link has no target path to follow; only the identity of the file itself reveals
        // that both names mean the book.
        QTest::newRow("hard link") << "link" << "sub/link.vtz" << false;
        QTest::newRow("a linked folder") << "folder" << "linked/a.vtb" << false;
    }
    void packNeverReplacesTheBook()
    {
        QFETCH(QString, way);
        QFETCH(QString, name);
        QFETCH(bool, relative);
        QTemporaryDir dir;
        const QString book = dir.path() + QStringLiteral("/a.vtb");
        QVERIFY(WriteFile(book, BookBytes(20480)));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const QString before = QDir::currentPath();
        // The current folder belongs to the whole process. The guard below restores it, and being
        // declared after dir it runs before the temporary folder is removed.
        QVERIFY(QDir::setCurrent(dir.path()));
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        // A relative name is passed as it stands and resolves against the current folder, which is
        // the book's.
        const QString archive = relative ? name : dir.path() + QLatin1Char('/') + name;
        const QByteArray from = QFile::encodeName(book), to = QFile::encodeName(archive);
        if (way == QLatin1String("symlink"))
            QCOMPARE(::symlink(from.constData(), to.constData()), 0);
        else if (way == QLatin1String("link"))
            QCOMPARE(::link(from.constData(), to.constData()), 0);
        else if (way == QLatin1String("folder"))
            QVERIFY(QFile::link(dir.path(), dir.path() + QStringLiteral("/linked")));
        QVERIFY(!TVtPack::PackBook(book, archive, QString()));
        QCOMPARE(ReadFile(book), BookBytes(20480));
        if (!way.isEmpty() && way != QLatin1String("folder"))
            QCOMPARE(ReadFile(archive), BookBytes(20480)); // the link is left as it was
        // The refusal has to come before PackBook creates folders, since creating this one is what
        // would make the path valid.
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/missing")));
    }

    void packReplacesAnOlderArchive()
    {
        QTemporaryDir dir;
        const QString book = dir.path() + QStringLiteral("/a.vtb");
        const QString back = dir.path() + QStringLiteral("/a.vtz");
        // Not a zip, so packing must replace the file and cannot open it to add to it.
        QVERIFY(WriteFile(back, "an old file that is not even a zip"));
        QVERIFY(WriteFile(book, BookBytes(20480, 1)));
        QVERIFY(TVtPack::PackBook(book, back, QString()));
        // The second book differs in size, content and password, so the restored bytes show which
        // of the two packings is in the archive.
        QVERIFY(WriteFile(book, BookBytes(25000, 2)));
        QVERIFY(TVtPack::PackBook(book, back, QStringLiteral("新密码")));
        // A single entry proves that the earlier book was not kept beside the new one.
        QCOMPARE(InspectArchive(back).entries, 1);
        const QString target = dir.path() + QStringLiteral("/t.vtb");
        QVERIFY(TVtPack::UnPackBook(back, target, QStringLiteral("新密码")));
        QCOMPARE(ReadFile(target), BookBytes(25000, 2));
    }
};

VT_TEST_CLASS(TestPack)
#include "tst_pack.moc"
