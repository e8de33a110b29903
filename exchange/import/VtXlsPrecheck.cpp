#include "VtXlsPrecheck.h"

#include <vector>

namespace {

constexpr quint32 EndOfChain = 0xFFFFFFFE;
// Sector numbers above this are markers (free, FAT, DIFAT), never data.
constexpr quint32 MaxSectorNumber = 0xFFFFFFFA;
constexpr int DirEntrySize = 128;
constexpr int MiniSectorSize = 64;
constexpr quint32 MiniStreamCutoff = 4096;
// The largest BIFF8 record body; the library's record buffer holds no more.
constexpr int MaxRecordSize = 8224;

quint16 U16(const QByteArray &b, qint64 at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

quint32 U32(const QByteArray &b, qint64 at)
{
    return quint32(U16(b, at)) | quint32(U16(b, at + 2)) << 16;
}

struct TDamage
{
    QString Why;
};

[[noreturn]] void Damaged(const QString &why)
{
    throw TDamage{why};
}

// ---------------------------------------------------------------------------
// Compound document

class TCompoundFile
{
public:
    explicit TCompoundFile(const QByteArray &bytes) : B(bytes) {}

    void Open();
    // Every stream entry named "Workbook" or "Book", read whole: the bytes
    // of its chain, of which the first `size` are the stream.
    struct TStream
    {
        QByteArray Data;
        qint64 Size = 0;
    };
    std::vector<TStream> WorkbookStreams() const;
    // Whether a stream entry has the name (letter case ignored).
    bool HasStream(const QString &name) const;

private:
    QString EntryName(qint64 at) const;
    const QByteArray &B;
    qint64 SectorSize = 512;
    quint32 SectorCount = 0;
    std::vector<quint32> Fat;
    std::vector<quint32> MiniFat;
    QByteArray Directory;
    QByteArray MiniStream;

    // The sectors of a chain, each once, every one below `limit` and named
    // by the table; a loop or a marker inside the chain is damage.
    std::vector<quint32> Chain(const std::vector<quint32> &table, quint32 start, quint32 limit,
                               const QString &what) const;
    QByteArray Sectors(const std::vector<quint32> &chain, bool whole, const QString &what) const;
    void ReadFat();
};

void TCompoundFile::Open()
{
    if (B.size() < 512)
        Damaged(QStringLiteral("文件头不完整"));
    if (!B.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
        Damaged(QStringLiteral("不是复合文档"));
    const quint16 shift = U16(B, 0x1E);
    if (shift != 9 && shift != 12)
        Damaged(QStringLiteral("扇区大小无效"));
    if (U16(B, 0x20) != 6 || U32(B, 0x38) != MiniStreamCutoff)
        Damaged(QStringLiteral("小扇区参数无效"));
    SectorSize = qint64(1) << shift;
    if (B.size() < SectorSize)
        Damaged(QStringLiteral("文件头不完整"));
    // A last sector cut short still counts; what a stream needs of it is
    // checked when the stream is read.
    SectorCount = quint32((B.size() - SectorSize + SectorSize - 1) / SectorSize);

    ReadFat();
    Directory = Sectors(Chain(Fat, U32(B, 0x30), SectorCount, QStringLiteral("目录")), true,
                        QStringLiteral("目录"));
    const qint64 entries = Directory.size() / DirEntrySize;
    if (entries == 0 || quint8(Directory[0x42]) != 5)
        Damaged(QStringLiteral("根目录项缺失"));
    for (qint64 i = 0; i < entries; ++i) {
        if (U16(Directory, i * DirEntrySize + 0x40) > 64)
            Damaged(QStringLiteral("目录项名称长度超出范围"));
    }

    // The mini stream lives in the root entry's chain, its table in the
    // mini FAT chain; both are read only when there are any.
    // The library sizes both from the counts declared, so a count beyond
    // the sectors that hold it is damage.
    const quint32 miniFatStart = U32(B, 0x3C);
    const quint32 miniFatSectors = U32(B, 0x40);
    if (miniFatStart <= MaxSectorNumber) {
        const std::vector<quint32> chain = Chain(Fat, miniFatStart, SectorCount, QStringLiteral("小扇区分配表"));
        const QByteArray table = Sectors(chain, true, QStringLiteral("小扇区分配表"));
        MiniFat.resize(size_t(table.size() / 4));
        for (size_t i = 0; i < MiniFat.size(); ++i)
            MiniFat[i] = U32(table, qint64(i) * 4);
    }
    if (miniFatSectors > MiniFat.size() * 4 / SectorSize)
        Damaged(QStringLiteral("小扇区分配表不完整"));
    const quint32 rootStart = U32(Directory, 0x74);
    if (rootStart <= MaxSectorNumber)
        MiniStream = Sectors(Chain(Fat, rootStart, SectorCount, QStringLiteral("小扇区数据")), false,
                             QStringLiteral("小扇区数据"));
    const quint32 rootSize = U32(Directory, 0x78);
    if (rootSize > MiniStream.size())
        Damaged(QStringLiteral("小扇区数据不完整"));
    MiniStream.truncate(rootSize);
}

void TCompoundFile::ReadFat()
{
    const quint32 fatSectors = U32(B, 0x2C);
    if (fatSectors > SectorCount)
        Damaged(QStringLiteral("分配表扇区数超出文件"));
    std::vector<quint32> fatChain;
    fatChain.reserve(fatSectors);
    for (quint32 i = 0; i < 109 && fatChain.size() < fatSectors; ++i)
        fatChain.push_back(U32(B, 0x4C + qint64(i) * 4));
    // Further FAT sector numbers come from the DIFAT chain: each sector
    // holds numbers and, last, the next DIFAT sector.
    quint32 difat = U32(B, 0x44);
    const quint32 difatSectors = U32(B, 0x48);
    if (difatSectors > SectorCount)
        Damaged(QStringLiteral("扩展分配表扇区数超出文件"));
    std::vector<bool> seen(SectorCount, false);
    const qint64 perSector = SectorSize / 4 - 1;
    for (quint32 n = 0; n < difatSectors && fatChain.size() < fatSectors; ++n) {
        if (difat >= SectorCount || seen[difat])
            Damaged(QStringLiteral("扩展分配表链无效"));
        seen[difat] = true;
        const qint64 at = (qint64(difat) + 1) * SectorSize;
        if (at + SectorSize > B.size())
            Damaged(QStringLiteral("扩展分配表扇区不完整"));
        for (qint64 i = 0; i < perSector && fatChain.size() < fatSectors; ++i)
            fatChain.push_back(U32(B, at + i * 4));
        difat = U32(B, at + perSector * 4);
    }
    if (fatChain.size() < fatSectors)
        Damaged(QStringLiteral("分配表扇区缺失"));
    std::vector<bool> fatSeen(SectorCount, false);
    for (quint32 s : fatChain) {
        if (s >= SectorCount || fatSeen[s])
            Damaged(QStringLiteral("分配表扇区无效"));
        fatSeen[s] = true;
    }
    const QByteArray table = Sectors(fatChain, true, QStringLiteral("分配表"));
    Fat.resize(size_t(table.size() / 4));
    for (size_t i = 0; i < Fat.size(); ++i)
        Fat[i] = U32(table, qint64(i) * 4);
}

std::vector<quint32> TCompoundFile::Chain(const std::vector<quint32> &table, quint32 start, quint32 limit,
                                          const QString &what) const
{
    std::vector<quint32> chain;
    std::vector<bool> seen(qMin<size_t>(limit, table.size()), false);
    for (quint32 s = start; s != EndOfChain; s = table[s]) {
        if (s >= seen.size())
            Damaged(QStringLiteral("%1链指向文件之外").arg(what));
        if (seen[s])
            Damaged(QStringLiteral("%1链形成循环").arg(what));
        seen[s] = true;
        chain.push_back(s);
    }
    return chain;
}

QByteArray TCompoundFile::Sectors(const std::vector<quint32> &chain, bool whole, const QString &what) const
{
    QByteArray out;
    for (quint32 s : chain) {
        const qint64 at = (qint64(s) + 1) * SectorSize;
        const qint64 n = qMin(SectorSize, B.size() - at);
        if (n <= 0 || (whole && n < SectorSize))
            Damaged(QStringLiteral("%1扇区不完整").arg(what));
        out.append(B.constData() + at, n);
    }
    return out;
}

// The name up to its length or its first NUL, whichever comes first.
QString TCompoundFile::EntryName(qint64 at) const
{
    QString name;
    for (int c = 0; c < U16(Directory, at + 0x40) / 2; ++c) {
        const QChar ch(U16(Directory, at + 2 * c));
        if (ch.isNull())
            break;
        name.append(ch);
    }
    return name;
}

bool TCompoundFile::HasStream(const QString &wanted) const
{
    const qint64 entries = Directory.size() / DirEntrySize;
    for (qint64 i = 1; i < entries; ++i)
        if (quint8(Directory[i * DirEntrySize + 0x42]) == 2
            && EntryName(i * DirEntrySize).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::vector<TCompoundFile::TStream> TCompoundFile::WorkbookStreams() const
{
    std::vector<TStream> streams;
    const qint64 entries = Directory.size() / DirEntrySize;
    for (qint64 i = 1; i < entries; ++i) {
        const qint64 at = i * DirEntrySize;
        if (quint8(Directory[at + 0x42]) != 2)
            continue;
        const QString name = EntryName(at);
        if (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("Book"), Qt::CaseInsensitive) != 0)
            continue;
        const quint32 start = U32(Directory, at + 0x74);
        const quint32 size = U32(Directory, at + 0x78);
        if (SectorSize == 4096 && U32(Directory, at + 0x7C) != 0)
            Damaged(QStringLiteral("工作簿数据流长度无效"));
        TStream stream;
        stream.Size = size;
        if (size < MiniStreamCutoff) {
            const quint32 limit = quint32(MiniStream.size() / MiniSectorSize);
            for (quint32 s : Chain(MiniFat, start, limit, QStringLiteral("工作簿数据流")))
                stream.Data.append(MiniStream.constData() + qint64(s) * MiniSectorSize, MiniSectorSize);
        } else {
            stream.Data = Sectors(Chain(Fat, start, SectorCount, QStringLiteral("工作簿数据流")), false,
                                  QStringLiteral("工作簿数据流"));
        }
        if (stream.Data.size() < stream.Size)
            Damaged(QStringLiteral("工作簿数据流不完整"));
        streams.push_back(std::move(stream));
    }
    if (streams.empty())
        Damaged(QStringLiteral("找不到工作簿数据流"));
    return streams;
}

// ---------------------------------------------------------------------------
// Workbook stream

enum : quint16 {
    RecBof = 0x0809,
    RecContinue = 0x003C,
    RecFilePass = 0x002F,
    RecBoundSheet = 0x0085,
    RecFormat = 0x041E,
    RecLabel = 0x0204,
    RecRString = 0x00D6,
    RecString = 0x0207,
    RecSst = 0x00FC,
    RecDimension = 0x0200,
};

// The largest sheet an .xls workbook holds. The library sizes its cell
// table from a sheet's DIMENSION record; one beyond this is damage.
constexpr quint32 MaxSheetRows = 65536;
constexpr quint32 MaxSheetCols = 256;

// A record body and the bodies of the CONTINUE records after it.
using TSegments = std::vector<QByteArray>;

// Reads across the segments of a record. Characters of a string continue
// in the next segment after a new option byte; other data continues as is.
class TSegmentReader
{
public:
    TSegmentReader(const TSegments &segments, const QString &what) : S(segments), What(what) {}

    bool AtSegmentEnd() const { return Pos == S[Index].size(); }
    qint64 Left() const { return S[Index].size() - Pos; }
    void NextSegment()
    {
        if (Index + 1 >= S.size())
            Damaged(QStringLiteral("%1超出记录").arg(What));
        ++Index;
        Pos = 0;
    }
    // n bytes that must lie in the current segment.
    qint64 Take(qint64 n)
    {
        if (Left() < n)
            Damaged(QStringLiteral("%1超出记录").arg(What));
        const qint64 at = Pos;
        Pos += n;
        return at;
    }
    quint8 Byte() { return quint8(S[Index][Take(1)]); }
    quint16 Word() { return U16(S[Index], Take(2)); }
    quint32 Dword() { return U32(S[Index], Take(4)); }
    // n bytes that may run on into the next segments.
    void Skip(qint64 n)
    {
        while (n > 0) {
            if (AtSegmentEnd())
                NextSegment();
            const qint64 step = qMin(n, Left());
            Pos += step;
            n -= step;
        }
    }
    // A string's characters after its header; `continues` when they may run
    // on into the next segment behind a new option byte.
    void Chars(quint32 count, bool wide, bool continues)
    {
        while (count > 0) {
            if (AtSegmentEnd()) {
                if (!continues)
                    Damaged(QStringLiteral("%1超出记录").arg(What));
                NextSegment();
                wide = Byte() & 0x01;
            }
            const qint64 n = qMin<qint64>(count, Left() / (wide ? 2 : 1));
            if (n < count && !continues)
                Damaged(QStringLiteral("%1超出记录").arg(What));
            if (n == 0)
                Damaged(QStringLiteral("%1的字符被拆开").arg(What));
            Pos += n * (wide ? 2 : 1);
            count -= quint32(n);
        }
    }
    // A BIFF8 string: the option byte, the counts its flags announce, the
    // characters, the formatting runs and the phonetic block.
    void UnicodeString(quint32 count, bool continues)
    {
        const quint8 flags = Byte();
        const quint16 runs = (flags & 0x08) ? Word() : 0;
        const quint32 phonetic = (flags & 0x04) ? Dword() : 0;
        Chars(count, flags & 0x01, continues);
        if (continues)
            Skip(qint64(runs) * 4 + phonetic);
        else
            Take(qint64(runs) * 4 + phonetic);
    }

private:
    const TSegments &S;
    const QString What;
    size_t Index = 0;
    qint64 Pos = 0;
};

class TBiffCheck
{
public:
    explicit TBiffCheck(const TCompoundFile::TStream &stream) : D(stream.Data), Declared(stream.Size) {}

    // False when the workbook has a password.
    bool Run();

private:
    const QByteArray &D;
    const qint64 Declared;
    int Biff = 0;

    void Record(quint16 type, const TSegments &segments);
    void Sst(const TSegments &segments);
};

bool TBiffCheck::Run()
{
    qint64 pos = 0;
    bool first = true;
    while (pos + 4 <= D.size()) {
        const quint16 type = U16(D, pos);
        const quint16 length = U16(D, pos + 2);
        if (pos + 4 + length > D.size()) {
            // Past the stream's declared end lies the last sector's slack.
            if (pos < Declared)
                Damaged(QStringLiteral("记录超出工作簿数据流"));
            break;
        }
        if (length > MaxRecordSize)
            Damaged(QStringLiteral("记录长度超出上限"));
        if (first && type != RecBof)
            Damaged(QStringLiteral("工作簿数据流不以 BOF 记录开始"));
        first = false;
        TSegments segments{D.mid(pos + 4, length)};
        pos += 4 + length;
        // The CONTINUE records that carry on this record.
        while (pos + 4 <= D.size() && U16(D, pos) == RecContinue) {
            const quint16 more = U16(D, pos + 2);
            if (pos + 4 + more > D.size() || more > MaxRecordSize)
                break;
            segments.push_back(D.mid(pos + 4, more));
            pos += 4 + more;
        }
        if (type == RecFilePass)
            return false;
        Record(type, segments);
    }
    if (first)
        Damaged(QStringLiteral("工作簿数据流是空的"));
    return true;
}

void TBiffCheck::Record(quint16 type, const TSegments &segments)
{
    const qint64 length = segments.front().size();
    switch (type) {
    case RecBof: {
        if (length < 4)
            Damaged(QStringLiteral("BOF 记录不完整"));
        const quint16 version = U16(segments.front(), 0);
        const int biff = version == 0x0600 ? 8 : version == 0x0500 ? 5 : 0;
        if (biff == 0)
            Damaged(QStringLiteral("不支持的 BIFF 版本"));
        if (Biff != 0 && biff != Biff)
            Damaged(QStringLiteral("工作簿中的 BIFF 版本不一致"));
        Biff = biff;
        break;
    }
    // Excel 2.x to 4.0 workbooks are never stored in a compound document.
    case 0x0009:
    case 0x0209:
    case 0x0409:
        Damaged(QStringLiteral("不支持的 BIFF 版本"));
    case RecBoundSheet: {
        TSegmentReader r(segments, QStringLiteral("工作表名称"));
        r.Take(6);
        const quint8 count = r.Byte();
        if (Biff == 8)
            r.UnicodeString(count, false);
        else
            r.Chars(count, false, false);
        break;
    }
    case RecFormat: {
        TSegmentReader r(segments, QStringLiteral("数字格式"));
        r.Take(2);
        if (Biff == 8)
            r.UnicodeString(r.Word(), false);
        else
            r.Chars(r.Byte(), false, false);
        break;
    }
    case RecLabel:
    case RecRString:
    case RecString: {
        TSegmentReader r(segments, type == RecString ? QStringLiteral("公式文本") : QStringLiteral("文本单元格"));
        if (type != RecString)
            r.Take(6);
        const quint16 count = r.Word();
        if (Biff != 8)
            r.Chars(count, false, false);
        // An empty text may leave out its option byte.
        else if (count > 0 || !r.AtSegmentEnd())
            r.UnicodeString(count, type == RecString);
        break;
    }
    case RecSst:
        Sst(segments);
        break;
    case RecDimension: {
        TSegmentReader r(segments, QStringLiteral("工作表尺寸"));
        // First row, last row + 1 (four bytes each from Excel 97 on), then
        // first column, last column + 1.
        quint32 rows = 0;
        if (Biff == 8) {
            r.Dword();
            rows = r.Dword();
        } else {
            r.Word();
            rows = r.Word();
        }
        r.Word();
        const quint16 cols = r.Word();
        if (rows > MaxSheetRows || cols > MaxSheetCols)
            Damaged(QStringLiteral("工作表尺寸超出范围"));
        break;
    }
    default:
        break;
    }
}

// The shared string table: its two counts, then as many strings as it
// declares unique, split over its CONTINUE records. A string's header never
// splits; its characters continue behind a new option byte.
void TBiffCheck::Sst(const TSegments &segments)
{
    TSegmentReader r(segments, QStringLiteral("共享字符串表"));
    r.Take(4);
    const quint32 unique = r.Dword();
    for (quint32 i = 0; i < unique; ++i) {
        if (r.AtSegmentEnd())
            r.NextSegment();
        r.UnicodeString(r.Word(), true);
    }
}

} // namespace

TVtXlsCheck VtCheckXlsBytes(const QByteArray &bytes)
{
    try {
        TCompoundFile file(bytes);
        file.Open();
        // An .xlsx saved with a password: the package enciphered inside.
        if (file.HasStream(QStringLiteral("EncryptedPackage")))
            return {TVtXlsVerdict::Protected, QString()};
        for (const TCompoundFile::TStream &stream : file.WorkbookStreams()) {
            TBiffCheck biff(stream);
            if (!biff.Run())
                return {TVtXlsVerdict::Protected, QString()};
        }
    } catch (const TDamage &damage) {
        return {TVtXlsVerdict::Damaged, damage.Why};
    }
    return {};
}
