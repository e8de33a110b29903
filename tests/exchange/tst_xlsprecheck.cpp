// The check an .xls workbook passes before the library reads it. Workbooks
// are built here record by record and sector by sector, so each refused row
// breaks one declared length, count or chain of an otherwise sound book; the
// same books unbroken, and every committed workbook, still read as before.
#include "VtExchangeTestKit.h"
#include "VtSheetFile.h"
#include "VtTest.h"
#include "VtXlsPrecheck.h"

#include <QtEndian>
#include <cstring>

using namespace exchangetest;

namespace {

constexpr quint32 Free = 0xFFFFFFFF;
constexpr quint32 End = 0xFFFFFFFE;
constexpr int Sector = 512;

QByteArray Le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A copy of the bytes with one little-endian field replaced.
QByteArray Patched16(QByteArray b, qint64 at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
    return b;
}

QByteArray Patched32(QByteArray b, qint64 at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
    return b;
}

QByteArray Record(quint16 type, const QByteArray &body)
{
    return Le16(type) + Le16(quint16(body.size())) + body;
}

QByteArray Utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// A string with a 16-bit count: count, option byte, characters. `count`
// below zero is the true count; `wide` stores UTF-16, else one byte each.
QByteArray Text(const QString &text, bool wide = true, int count = -1)
{
    return Le16(quint16(count < 0 ? text.size() : count)) + char(wide ? 1 : 0)
           + (wide ? Utf16(text) : text.toLatin1());
}

QByteArray Cell(quint16 row, quint16 col)
{
    return Le16(row) + Le16(col) + Le16(15);
}

QByteArray Sst(const QList<QByteArray> &strings, int count = -1)
{
    const quint32 n = quint32(count < 0 ? strings.size() : count);
    QByteArray body = Le32(n) + Le32(n);
    for (const QByteArray &s : strings)
        body += s;
    return Record(0x00FC, body);
}

QByteArray Bof(quint16 kind, quint16 version = 0x0600)
{
    return Record(0x0809, Le16(version) + Le16(kind) + Le16(0x0DBB) + Le16(0x07CC) + Le32(0) + Le32(6));
}

// The parts of a one-sheet book a row may replace: A1 and B1 from the
// shared strings, A2 the number 2.5, B2 a text cell.
struct TParts
{
    QByteArray Globals;
    QByteArray SheetName = QByteArray(1, 2) + char(1) + Utf16(QStringLiteral("流水"));
    QByteArray SharedStrings = Sst({Text(QStringLiteral("Hello")), Text(QStringLiteral("世界"))});
    QByteArray Cells = Record(0x0204, Cell(1, 1) + Text(QStringLiteral("label"), false));
    QByteArray AfterCells;
    quint16 Version = 0x0600;
    // The sheet's DIMENSION: last row + 1, last column + 1.
    quint32 Rows = 2;
    quint16 Cols = 2;
};

QByteArray Workbook(const TParts &p)
{
    QByteArray xf = Record(0x00E0, QByteArray::fromHex("000000000100200000f800000000000000c0"));
    QByteArray head = Bof(0x0005, p.Version) + Record(0x0042, Le16(0x04B0)) + p.Globals;
    for (int i = 0; i < 16; ++i)
        head += xf;
    const QByteArray sheetEntry = Record(0x0085, Le32(0) + QByteArray(2, '\0') + p.SheetName);
    QByteArray globals = head + sheetEntry + p.SharedStrings + Record(0x000A, {});
    globals = Patched32(globals, head.size() + 4, quint32(globals.size()));
    const QByteArray sheet = Bof(0x0010, p.Version)
                             + Record(0x0200, Le32(0) + Le32(p.Rows) + Le16(0) + Le16(p.Cols) + Le16(0))
                             + Record(0x00FD, Cell(0, 0) + Le32(0)) + Record(0x00FD, Cell(0, 1) + Le32(1))
                             + Record(0x0203, Cell(1, 0) + QByteArray::fromHex("0000000000000440")) + p.Cells
                             + Record(0x000A, {}) + p.AfterCells;
    return globals + sheet;
}

// Offsets of the compound document's pieces a row patches.
constexpr int FatAt = Sector;                // sector 0: the FAT
constexpr int DirAt = 2 * Sector;            // sector 1: the directory
constexpr int EntryAt(int i) { return DirAt + 128 * i; }
constexpr int StreamAt = 3 * Sector;         // sector 2 on: the stream, or the mini FAT

QByteArray Entry(const QString &name, quint8 type, quint32 start, quint32 size, quint32 child = Free)
{
    QByteArray e = name.isEmpty() ? QByteArray() : Utf16(name + QChar(0));
    const quint16 nameBytes = quint16(e.size());
    e.resize(64, '\0');
    e += Le16(nameBytes) + char(type) + char(1) + Le32(Free) + Le32(Free) + Le32(child) + QByteArray(36, '\0')
         + Le32(start) + Le32(size) + Le32(0);
    return e;
}

QByteArray Table(const QList<quint32> &entries)
{
    QByteArray t;
    for (quint32 e : entries)
        t += Le32(e);
    while (t.size() < Sector)
        t += Le32(Free);
    return t;
}

// A chain of `n` sectors from `first`: each names the next, the last ends.
QList<quint32> ChainOf(quint32 first, int n)
{
    QList<quint32> c;
    for (int i = 0; i < n; ++i)
        c << (i + 1 < n ? first + quint32(i) + 1 : End);
    return c;
}

// A version 3 compound document holding `stream` as "Workbook" (or under
// another name): in its own sectors (padded to the 4096-byte cut-off as
// writers do) or, for `mini`, in the mini stream behind a one-sector mini FAT.
QByteArray Compound(QByteArray stream, bool mini = false, const QString &name = QStringLiteral("Workbook"))
{
    if (!mini && stream.size() < 4096)
        stream.resize(4096, '\0');
    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header += QByteArray(16, '\0') + Le16(0x3E) + Le16(3) + Le16(0xFFFE) + Le16(9) + Le16(6) + QByteArray(6, '\0')
              + Le32(0) + Le32(1) + Le32(1) + Le32(0) + Le32(4096) + Le32(mini ? 2 : End) + Le32(mini ? 1 : 0)
              + Le32(End) + Le32(0) + Le32(0);
    while (header.size() < Sector)
        header += Le32(Free);
    QByteArray body;
    QList<quint32> fat{0xFFFFFFFD, End};
    QByteArray directory;
    if (mini) {
        const quint32 size = quint32(stream.size());
        const int miniSectors = int((stream.size() + 63) / 64);
        stream.resize(miniSectors * 64, '\0');
        const int sectors = int((stream.size() + Sector - 1) / Sector);
        fat << End << ChainOf(3, sectors);
        directory = Entry(QStringLiteral("Root Entry"), 5, 3, quint32(stream.size()), 1)
                    + Entry(name, 2, 0, size);
        body = Table(ChainOf(0, miniSectors));
        stream.resize(sectors * Sector, '\0');
        body += stream;
    } else {
        const int sectors = int((stream.size() + Sector - 1) / Sector);
        fat << ChainOf(2, sectors);
        directory = Entry(QStringLiteral("Root Entry"), 5, End, 0, 1)
                    + Entry(name, 2, 2, quint32(stream.size()));
        stream.resize(sectors * Sector, '\0');
        body = stream;
    }
    directory += Entry(QString(), 0, 0, 0) + Entry(QString(), 0, 0, 0);
    return header + Table(fat) + directory + body;
}

QString ExchangeData(const QString &relative)
{
    return QStringLiteral(VT_EXCHANGE_DATA "/") + relative;
}

// An input of the .xls fuzz corpus that once found a library fault.
QByteArray Finding(const QString &name)
{
    return ReadBytes(ExchangeData(QStringLiteral("../../fuzz/corpus/xls/crash-") + name));
}

} // namespace

class TestXlsPrecheck : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Writes the bytes as an .xls file and loads it.
    bool Load(TVtSheetFile &file, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("book.xls"));
        WriteBytes(path, bytes);
        return file.LoadFromFile(path);
    }

private slots:
    void initTestCase() { PrivateSettings(); }

    // The built books unbroken: proof that each refused row below is
    // refused for the one thing it breaks.
    void sound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("b1");
        QTest::newRow("own sectors") << Compound(Workbook({})) << QStringLiteral("世界");
        QTest::newRow("mini stream") << Compound(Workbook({}), true) << QStringLiteral("世界");
        TParts split;
        // "世abc": one wide character in the table's record, the rest in a
        // CONTINUE that switches to one byte a character.
        split.SharedStrings = Sst({Text(QStringLiteral("Hello")), Le16(4) + char(1) + Utf16(QStringLiteral("世"))})
                              + Record(0x003C, QByteArray(1, '\0') + "abc");
        QTest::newRow("string continued") << Compound(Workbook(split)) << QStringLiteral("世abc");
        TParts rich;
        // Two formatting runs and a 4-byte phonetic block after the characters.
        rich.SharedStrings = Sst({Text(QStringLiteral("Hello")),
                                  Le16(2) + char(0x0D) + Le16(2) + Le32(4) + Utf16(QStringLiteral("世界"))
                                      + QByteArray(12, '\0')});
        QTest::newRow("formatting runs and phonetic block") << Compound(Workbook(rich)) << QStringLiteral("世界");
    }
    void sound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, b1);
        QCOMPARE(VtCheckXlsBytes(bytes).Verdict, TVtXlsVerdict::Sound);
        TVtSheetFile file;
        QVERIFY2(Load(file, bytes), qPrintable(file.ErrorText()));
        QCOMPARE(file.SheetCount(), 1);
        QCOMPARE(file.SheetName(0), QStringLiteral("流水"));
        QCOMPARE(file.Cell(0, 1, 1), QStringLiteral("Hello"));
        QCOMPARE(file.Cell(0, 1, 2), b1);
        QCOMPARE(file.Cell(0, 2, 1), QStringLiteral("2.5"));
        QCOMPARE(file.Cell(0, 2, 2), QStringLiteral("label"));
    }

    // Every workbook the project commits passes the check and loads.
    void fixtures_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString &dir : {QStringLiteral("."), QStringLiteral("../../plugins/data"),
                                   QStringLiteral("../../fuzz/corpus/xls"), QStringLiteral("../../fuzz/corpus/bank")}) {
            const QDir d(ExchangeData(dir));
            for (const QString &name : d.entryList({QStringLiteral("*.xls")}, QDir::Files, QDir::Name)) {
                const QByteArray bytes = ReadBytes(d.filePath(name));
                // The corpus also keeps a page named .xls and the inputs
                // that found library faults (crash-*); only sound workbooks
                // belong here.
                if (bytes.startsWith("\xD0\xCF\x11\xE0") && !name.startsWith(u"crash-"))
                    QTest::newRow(qPrintable(dir + u'/' + name)) << d.filePath(name);
            }
        }
    }
    void fixtures()
    {
        QFETCH(QString, path);
        QCOMPARE(VtCheckXlsBytes(ReadBytes(path)).Why, QString());
        TVtSheetFile file;
        QVERIFY2(file.LoadFromFile(path), qPrintable(file.ErrorText()));
        QVERIFY(file.SheetCount() > 0);
    }

    // Each row breaks one length, count or chain: the load is refused with
    // the damaged-workbook message naming what is wrong, before the library
    // sees the file, and nothing is read.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray sound = Compound(Workbook({}));
        const QByteArray soundMini = Compound(Workbook({}), true);
        const int streamSectors = 4096 / Sector;
        TParts p;

        p = {};
        p.Cells = Record(0x0204, Cell(1, 1) + Text(QStringLiteral("label"), false, 200));
        QTest::newRow("text cell longer than its record") << Compound(Workbook(p)) << "文本单元格超出记录";
        p = {};
        p.Cells = Record(0x0204, Cell(1, 1) + Le16(5) + char(1) + "label");
        QTest::newRow("text cell's wide characters past its record") << Compound(Workbook(p)) << "文本单元格超出记录";
        p = {};
        p.Cells = Record(0x00D6, Cell(1, 1) + Text(QStringLiteral("label"), true, 90) + Le16(0));
        QTest::newRow("rich text cell past its record") << Compound(Workbook(p)) << "文本单元格超出记录";
        p = {};
        p.SheetName = QByteArray(1, 40) + char(0) + "Sheet";
        QTest::newRow("sheet name past its record") << Compound(Workbook(p)) << "工作表名称超出记录";
        p = {};
        p.Globals = Record(0x041E, Le16(164) + Text(QStringLiteral("0.00"), false, 100));
        QTest::newRow("number format past its record") << Compound(Workbook(p)) << "数字格式超出记录";
        p = {};
        p.Cells = Record(0x0207, Text(QStringLiteral("abc"), false, 300));
        QTest::newRow("formula text past its record and CONTINUEs") << Compound(Workbook(p)) << "公式文本超出记录";
        p = {};
        p.SharedStrings = Sst({Text(QStringLiteral("Hello")), Text(QStringLiteral("世界"))}, 3);
        QTest::newRow("shared strings fewer than declared") << Compound(Workbook(p)) << "共享字符串表超出记录";
        p = {};
        p.SharedStrings = Sst({Text(QStringLiteral("Hello")), Text(QStringLiteral("世界"), true, 50)});
        QTest::newRow("shared string past the table") << Compound(Workbook(p)) << "共享字符串表超出记录";
        p = {};
        p.SharedStrings = Sst({Text(QStringLiteral("Hello")), Le16(9) + char(1) + Utf16(QStringLiteral("世"))})
                          + Record(0x003C, char(1) + Utf16(QStringLiteral("界")));
        QTest::newRow("CONTINUE shorter than the string") << Compound(Workbook(p)) << "共享字符串表超出记录";
        p = {};
        p.SharedStrings = Sst({Text(QStringLiteral("Hello")), Le16(2) + char(0x09) + Le16(400) + Utf16(QStringLiteral("世界"))});
        QTest::newRow("formatting runs past the table") << Compound(Workbook(p)) << "共享字符串表超出记录";
        p = {};
        p.SharedStrings = Sst({Text(QStringLiteral("Hello")), Le16(2) + char(0x01)});
        QTest::newRow("CONTINUE missing") << Compound(Workbook(p)) << "共享字符串表超出记录";
        p = {};
        p.AfterCells = Le16(0x0204) + Le16(0xFFFF);
        QTest::newRow("record past the stream") << Compound(Workbook(p)) << "记录超出工作簿数据流";
        p = {};
        p.AfterCells = Record(0x00EF, QByteArray(9000, '\0'));
        QTest::newRow("record over the largest size") << Compound(Workbook(p)) << "记录长度超出上限";
        p = {};
        p.Version = 0x0400;
        QTest::newRow("unknown BIFF version") << Compound(Workbook(p)) << "不支持的 BIFF 版本";

        // The stream's last sector leads back to its first.
        QTest::newRow("stream chain loops") << Patched32(sound, FatAt + 4 * (2 + streamSectors - 1), 2)
                                            << "工作簿数据流链形成循环";
        QTest::newRow("stream chain beyond the file") << Patched32(sound, FatAt + 4 * 3, 999) << "工作簿数据流链指向文件之外";
        QTest::newRow("directory chain loops") << Patched32(sound, FatAt + 4 * 1, 1) << "目录链形成循环";
        QTest::newRow("directory beyond the file") << Patched32(sound, 0x30, 999) << "目录链指向文件之外";
        QTest::newRow("directory name past its entry") << Patched16(sound, EntryAt(2) + 0x40, 0xFFFF) << "目录项名称长度超出范围";
        QTest::newRow("stream longer than its chain") << Patched32(sound, EntryAt(1) + 0x78, 100000) << "工作簿数据流不完整";
        QTest::newRow("more FAT sectors than the file") << Patched32(sound, 0x2C, 1000) << "分配表扇区数超出文件";
        QTest::newRow("FAT sector beyond the file") << Patched32(sound, 0x4C, 999) << "分配表扇区无效";
        QTest::newRow("sector size neither 512 nor 4096") << Patched16(sound, 0x1E, 10) << "扇区大小无效";
        QTest::newRow("no workbook stream") << Patched16(sound, EntryAt(1), 'X') << "找不到工作簿数据流";
        QTest::newRow("cut inside the directory") << sound.left(DirAt + 100) << "目录扇区不完整";
        QTest::newRow("mini chain loops") << Patched32(soundMini, StreamAt + 4 * 3, 1) << "工作簿数据流链形成循环";
        QTest::newRow("mini chain beyond the mini stream") << Patched32(soundMini, StreamAt, 200) << "工作簿数据流链指向文件之外";
        QTest::newRow("mini stream beyond the file") << Patched32(soundMini, EntryAt(0) + 0x74, 77) << "小扇区数据链指向文件之外";
        QTest::newRow("mini stream longer than its sectors") << Patched32(soundMini, EntryAt(0) + 0x78, 0xFFFF0040) << "小扇区数据不完整";
        QTest::newRow("more mini FAT sectors than its chain") << Patched32(soundMini, 0x40, 50) << "小扇区分配表不完整";
        QTest::newRow("more DIFAT sectors than the file") << Patched32(sound, 0x48, 5000) << "扩展分配表扇区数超出文件";
        // The input on which the library once read 64 KB past its buffer
        // converting a directory entry's name.
        QTest::newRow("fuzzer finding")
            << Finding(QStringLiteral("dir-name-length.xls"))
            << "目录链形成循环";
        // A second DIMENSION asking for 33 million rows made the library
        // free a pointer it never allocated.
        QTest::newRow("fuzzer finding: sheet of 33 million rows")
            << Finding(QStringLiteral("dimension-rows.xls"))
            << "工作表尺寸超出范围";
        // A mini stream declared 4 GB long, which the library allocated.
        QTest::newRow("fuzzer finding: mini stream of 4 GB")
            << Finding(QStringLiteral("root-size.xls"))
            << "小扇区数据不完整";
    }
    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QVERIFY(!bytes.isEmpty());
        const TVtXlsCheck check = VtCheckXlsBytes(bytes);
        QCOMPARE(check.Verdict, TVtXlsVerdict::Damaged);
        QCOMPARE(check.Why, reason);
        TVtSheetFile file;
        QVERIFY(file.LoadCsv("a,b\n", QStringLiteral("x.csv")));
        QVERIFY(!Load(file, bytes));
        QCOMPARE(file.ErrorText(), QStringLiteral("文件“book.xls”无法读取：工作簿已损坏或不完整（%1）").arg(reason));
        QCOMPARE(file.SheetCount(), 0);
        QCOMPARE(file.Cell(0, 1, 1), QString());
    }

    // The library sizes its cell table from DIMENSION: up to the largest
    // sheet of the format passes, one row or column more is refused.
    void dimension_data()
    {
        QTest::addColumn<quint32>("rows");
        QTest::addColumn<quint16>("cols");
        QTest::addColumn<bool>("sound");
        QTest::newRow("largest sheet") << 65536u << quint16(256) << true;
        QTest::newRow("one row more") << 65537u << quint16(2) << false;
        QTest::newRow("one column more") << 2u << quint16(257) << false;
        QTest::newRow("33 million rows") << 0x02000500u << quint16(10) << false;
    }
    void dimension()
    {
        QFETCH(quint32, rows);
        QFETCH(quint16, cols);
        QFETCH(bool, sound);
        TParts p;
        p.Rows = rows;
        p.Cols = cols;
        const TVtXlsCheck check = VtCheckXlsBytes(Compound(Workbook(p)));
        QCOMPARE(check.Verdict, sound ? TVtXlsVerdict::Sound : TVtXlsVerdict::Damaged);
        QCOMPARE(check.Why, sound ? QString() : QStringLiteral("工作表尺寸超出范围"));
    }

    // A workbook with a password: its records past FILEPASS are enciphered,
    // so it is refused as protected before the library reads them.
    void password()
    {
        TParts p;
        p.Globals = Record(0x002F, Le16(1) + QByteArray(52, '\x5A'));
        p.Cells = Record(0x0204, Cell(1, 1) + Text(QStringLiteral("x"), false, 900));
        const QByteArray bytes = Compound(Workbook(p));
        QCOMPARE(VtCheckXlsBytes(bytes).Verdict, TVtXlsVerdict::Protected);
        TVtSheetFile file;
        QVERIFY(!Load(file, bytes));
        QVERIFY2(file.ErrorText().contains(QStringLiteral("工作簿有密码保护")), qPrintable(file.ErrorText()));
        QCOMPARE(file.SheetCount(), 0);
    }

    // An .xlsx saved with a password is a compound document holding the
    // enciphered package: called protected like a protected .xls, under
    // either name and read from memory.
    void encryptedXlsx_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("mini");
        QTest::newRow(".xlsx") << "secret.xlsx" << false;
        QTest::newRow("named .xls") << "secret.xls" << false;
        QTest::newRow("package in the mini stream") << "small.xlsx" << true;
    }
    void encryptedXlsx()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, mini);
        const QByteArray bytes = Compound(QByteArray(mini ? 600 : 5000, '\x5A'), mini, QStringLiteral("EncryptedPackage"));
        QCOMPARE(VtCheckXlsBytes(bytes).Verdict, TVtXlsVerdict::Protected);
        const QString path = m_dir.filePath(fileName);
        WriteBytes(path, bytes);
        TVtSheetFile file;
        QVERIFY(!file.LoadFromFile(path));
        QCOMPARE(file.ErrorText(), QStringLiteral("文件“%1”无法读取：工作簿有密码保护").arg(fileName));
        QVERIFY(!file.LoadXlsx(bytes, fileName));
        QVERIFY2(file.ErrorText().endsWith(QStringLiteral("工作簿有密码保护")), qPrintable(file.ErrorText()));
        QCOMPARE(file.SheetCount(), 0);
    }
};

VT_TEST_CLASS(TestXlsPrecheck)
#include "tst_xlsprecheck.moc"
