/*
 * Reads CSV text, .xlsx and .xls workbooks and the tables of web pages into sheets of text cells,
 * numbered from row 1 and column 1. LoadFromFile picks the reader; the loaders that take bytes
 * clear the old content, check the size and store cells through AddSheet and SetCell. An .xlsx
 * goes through TXlsxReader, which reads relationships, workbook, shared strings and styles before
 * the sheets, as cells refer to them by index. Errors end in TVtSheetFile::Fail, which drops the
 * sheets, so a failed load leaves no half-read file.
 */
#include "VtSheetFile.h"

#include "VtExchange.h"
#include "VtError.h"
#include "VtHtmlDocument.h"
#include "VtXlsPrecheck.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <zip.h>

namespace {

// Messages and the name of a CSV sheet use the bare file name, without its folders.
QString DisplayName(const QString &fileName)
{
    return QFileInfo(fileName).fileName();
}

// The signature of a zip entry's header, with which a filled .xlsx package begins.
const QByteArray kZipMagic("PK\x03\x04", 4);
// The signature of a compound document: an .xls workbook, but also an .xlsx that was saved with a
// password.
const QByteArray kCompoundMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// A web page: markup from its first character (after a byte-order mark and
// blanks) that opens a page or a table within the first bytes.
bool LooksLikeHtml(const QByteArray &head)
{
    // Lower-cased because tags ignore letter case. The byte-order mark has to go before trimmed(),
    // which would stop at it and keep the blanks behind it.
    QByteArray text = head.toLower();
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    text = text.trimmed();
    return text.startsWith('<') && (text.contains("<html") || text.contains("<table"));
}

// ---------------------------------------------------------------------------
// CSV

// A quoted field whose text is ="…" is a text cell that was quoted for the
// comma or line break inside it: the text within, each doubled quote one.
// Anything else stays as it is.
QString TextOfFormulaField(const QString &field)
{
    // Below three characters the same quote could serve as both the opening and the closing one.
    // The shortest wrapper, an equals sign and two quotes, gives an empty text.
    if (field.size() < 3 || !field.startsWith(QLatin1String("=\"")) || !field.endsWith(u'"'))
        return field;
    // Takes off the two leading characters and the closing quote: ="1,234" has 8 characters, and
    // the 5 from index 2 on are 1,234.
    const QString inner = field.mid(2, field.size() - 3);
    QString text;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) == u'"') {
            // A single quote inside means a real formula, such as ="a"&"b", and the field is
            // returned untouched.
            if (i + 1 >= inner.size() || inner.at(i + 1) != u'"')
                return field;
            ++i;
        }
        text += inner.at(i);
    }
    return text;
}

// Splits RFC 4180 text into records. A quote opens a quoted field only at
// the field's start, and so does ="; inside it a doubled quote is one quote. A quote left
// open at the end is an error, since it would swallow the rest of the file
// into one cell. maxRecords > 0 stops early (delimiter detection).
bool SplitCsv(const QString &text, QChar delim, std::vector<QStringList> &records, QString &error, int maxRecords = 0)
{
    // A scan by character with two states, inside quotes and outside. Inside, delimiters and line
    // breaks are plain text; outside, they end the field or the record.
    records.clear();
    QStringList record;
    QString field;
    bool quoted = false;
    // Tells a field that was opened and is empty from one not begun: a last line that is just two
    // quotes is still a record.
    bool fieldStarted = false;
    bool fieldQuoted = false; // opened by a plain quote
    int line = 1;
    // The line on which the open quote stands. The error names it instead of the end of the file,
    // where the missing quote is noticed.
    int quoteLine = 0;
    const qsizetype n = text.size();
    auto endField = [&] {
        // Only a field opened by a plain quote can still hold the =" wrapper, as the scan has
        // already taken it off the others.
        record.append(fieldQuoted ? TextOfFormulaField(field) : field);
        field.clear();
        fieldStarted = false;
        fieldQuoted = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    // The quote closes but the field goes on to the next delimiter: "ab"cd reads
                    // as abcd.
                    quoted = false;
                }
            } else {
                if (ch == u'\n')
                    ++line;
                field += ch;
            }
            continue;
        }
        if (ch == delim) {
            endField();
        } else if (ch == u'\r' || ch == u'\n') {
            // A carriage return and line feed together are one line break; either of them alone is
            // one too.
            if (ch == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            ++line;
            endField();
            // A blank line becomes a record with one empty field, so the records after it keep
            // their row numbers.
            records.push_back(record);
            record.clear();
            if (maxRecords > 0 && int(records.size()) >= maxRecords)
                return true;
        } else if (ch == u'"' && !fieldStarted && field.isEmpty()) {
            // Reached only at the field's very start; a quote further in, as in ab"c, falls to the
            // last branch and stays in the text.
            quoted = true;
            fieldStarted = true;
            fieldQuoted = true;
            quoteLine = line;
        } else if (ch == u'=' && i + 1 < n && text.at(i + 1) == u'"' && field.trimmed().isEmpty()) {
            // ="…" is how banks keep a spreadsheet from reading a cell as a
            // number (dropping a date's or an account's digits): a
            // spreadsheet shows the text inside, and so is it read here.
            field.clear();
            // fieldQuoted stays false, since the wrapper is already off and endField must not look
            // for a second one. Blanks before the equals sign are gone with the cleared field.
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
            // Steps over the opening quote, which the quoted state would otherwise take for the
            // closing one.
            ++i;
        } else {
            fieldStarted = true;
            field += ch;
        }
    }
    if (quoted) {
        // During detection the text may simply have been cut inside a quoted field, so an open
        // quote is no error there; the records found so far are enough.
        if (maxRecords > 0)
            return true;
        error = QStringLiteral("第 %1 行的引号没有结束").arg(quoteLine);
        return false;
    }
    // A last line without a line break is a record too; an empty one after
    // the final line break is not.
    if (fieldStarted || !field.isEmpty() || !record.isEmpty()) {
        // "a,b" without a line break ends here with b as its second field, and "a," with an empty
        // second field.
        endField();
        records.push_back(record);
    }
    return true;
}

// The delimiter that splits the most of the first lines into one same number
// (above one) of fields, more fields winning a tie; a comma when none does.
QChar DetectDelimiter(const QString &text)
{
    // The order settles a full tie: the score below must be greater to win, so a comma goes before
    // a semicolon and that before a tab.
    const QChar candidates[] = {u',', u';', u'\t'};
    const QString head = text.left(64 * 1024);
    QChar best = u',';
    qint64 bestScore = 0;
    for (QChar delim : candidates) {
        std::vector<QStringList> records;
        QString error;
        // The result needs no check, as the splitter does not fail when it is given a record
        // limit.
        SplitCsv(head, delim, records, error, 20);
        QHash<qsizetype, int> counts;
        for (const QStringList &r : records) {
            // Lines with a single field do not count, or a delimiter that never occurs would look
            // perfectly regular.
            if (r.size() > 1)
                ++counts[r.size()];
        }
        // The line count weighs a million, and the field count only breaks ties: 20 lines of 5
        // fields score 20000005 and beat 18 lines of 9 with 18000009. Fields cannot spill into the
        // line count, since 64 K characters hold far fewer than a million.
        qint64 score = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            score = qMax(score, qint64(it.value()) * 1000000 + it.key());
        if (score > bestScore) {
            bestScore = score;
            best = delim;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// XML parts of a workbook

// A pull reader over one part that refuses a DOCTYPE or entity declaration
// and nesting deeper than the exchange layer allows.
class TPartReader
{
public:
    // The root element is level 1, so 64 nested elements pass and the 65th is refused.
    static constexpr int MaxDepth = 64;

    TPartReader(const QString &text, const QString &partName) : FPart(partName)
    {
        // The whole text is searched before the XML reader gets any of it. On a match the reader
        // stays without data and Next fails at once, so callers find the message in Error() the
        // usual way.
        if (text.contains(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("<!ENTITY"), Qt::CaseInsensitive))
            FError = QStringLiteral("%1 含有 DOCTYPE 或实体声明").arg(FPart);
        else
            FReader.addData(text);
    }

    // The next token; false at the end of the part or at an error.
    bool Next()
    {
        // An error sticks: every later call returns false as well.
        if (!FError.isEmpty())
            return false;
        const QXmlStreamReader::TokenType token = FReader.readNext();
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (++FDepth > MaxDepth) {
                FError = QStringLiteral("%1 的嵌套超过 %2 层").arg(FPart).arg(MaxDepth);
                return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            --FDepth;
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            FError = QStringLiteral("%1 含有 DOCTYPE 或实体声明").arg(FPart);
            return false;
        // The end of the part returns false with no error set, just as a failure returns false
        // with one. A caller must therefore look at Error() after its loop.
        case QXmlStreamReader::EndDocument:
            return false;
        case QXmlStreamReader::Invalid:
            FError = QStringLiteral("%1 不是完好的 XML（第 %2 行第 %3 列）：%4")
                         .arg(FPart)
                         .arg(FReader.lineNumber())
                         .arg(FReader.columnNumber())
                         .arg(FReader.errorString());
            return false;
        default:
            break;
        }
        return true;
    }

    bool IsStart(QLatin1String name) const
    {
        // The name is compared without its namespace prefix, so a part that writes "x:row" is read
        // like one that writes "row".
        return FReader.tokenType() == QXmlStreamReader::StartElement && FReader.name() == name;
    }
    bool IsEnd(QLatin1String name) const
    {
        return FReader.tokenType() == QXmlStreamReader::EndElement && FReader.name() == name;
    }
    bool IsText() const { return FReader.tokenType() == QXmlStreamReader::Characters; }
    QString Text() const { return FReader.text().toString(); }
    // An attribute by its local name ("r:id" is "id").
    QString Attr(QLatin1String name) const
    {
        // A missing attribute and an empty one both give an empty string.
        const QXmlStreamAttributes attrs = FReader.attributes();
        for (const QXmlStreamAttribute &a : attrs) {
            if (a.name() == name)
                return a.value().toString();
        }
        return QString();
    }
    const QString &Error() const { return FError; }

private:
    QXmlStreamReader FReader;
    QString FPart;
    QString FError;
    int FDepth = 0;
};

// "AB12" -> column 28, row 12; false for anything else.
bool ParseCellRef(const QString &ref, int &row, int &col)
{
    // Letters are digits in base 26 running from 1 to 26 with no zero: for "AB", A gives 1, then 1
    // * 26 + 2 is 28.
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref.at(i).isLetter() && ref.at(i).unicode() < 128) {
        c = c * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        // Checked after each letter, so a long run of letters is refused before the number can
        // overflow.
        if (c > TVtSheetFile::MaxCols)
            return false;
        ++i;
    }
    // Letters alone or digits alone are no reference. row and col are written only on success; the
    // upper limit for rows is left to SetCell.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1)
        return false;
    row = r;
    col = int(c);
    return true;
}

// Whether a number format shows a date (1) or only a time (2); 0 otherwise.
int DateFormatKind(int numFmtId, const QString &code)
{
    // The number is looked at before the code, since a built-in format usually has no code in the
    // styles part.
    if ((numFmtId >= 14 && numFmtId <= 17) || numFmtId == 22 || (numFmtId >= 27 && numFmtId <= 36)
        || (numFmtId >= 50 && numFmtId <= 58))
        return 1;
    if ((numFmtId >= 18 && numFmtId <= 21) || (numFmtId >= 45 && numFmtId <= 47))
        return 2;
    if (code.isEmpty())
        return 0;
    // Quoted text, escaped characters and bracketed parts (colours,
    // conditions, locales) name no date part.
    QString plain;
    // Reduces the code to the characters that can name a date part. "[Red]0.00" leaves "0.00" and
    // is a plain number, although the colour's name holds a d; "[h]:mm" leaves "h:mm" and is a
    // time.
    bool inQuote = false;
    bool inBracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code.at(i);
        if (inQuote) {
            inQuote = ch != u'"';
        } else if (inBracket) {
            if (ch == u']')
                inBracket = false;
            else if (ch.toLower() == u'h' || ch.toLower() == u's')
                plain += u'h'; // elapsed time: [h]:mm
        } else if (ch == u'"') {
            inQuote = true;
        } else if (ch == u'[') {
            inBracket = true;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            // Skips the character after the backslash, underscore or asterisk too: it is shown,
            // measured or repeated, not read as a format letter.
            ++i;
        } else {
            plain += ch.toLower();
        }
    }
    // Only the first section (positive numbers) decides.
    plain = plain.section(u';', 0, 0);
    // Dates are tested before times, so "yyyy-mm-dd hh:mm" is a date. The letter m decides
    // nothing, as it means months as well as minutes; "mm:ss" is a time because of its s.
    if (plain.contains(u'y') || plain.contains(u'd'))
        return 1;
    if (plain.contains(u'h') || plain.contains(u's'))
        return 2;
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------

class TXlsxReader
{
public:
    // Sheets go straight into the given file object, which must outlive the reader. One reader
    // serves one workbook: shared strings, formats and the byte total add up and are not reset.
    TXlsxReader(TVtSheetFile &file, const QString &source) : F(file), FSource(source) {}
    ~TXlsxReader()
    {
        // Closes the archive without writing. It stays open until here, so the error paths after
        // opening need no closing of their own.
        if (FZip)
            zip_discard(FZip);
    }

    bool Read(const QByteArray &bytes);

private:
    // A sheet as the workbook lists it: its visible name and the path of its part inside the
    // archive.
    struct TSheetRef
    {
        QString Name;
        QString Part;
    };

    // Ends in TVtSheetFile::Fail, which removes the sheets, so a TSheet reference taken earlier
    // must not be used afterwards.
    bool Fail(const QString &error) { return F.Fail(QStringLiteral("文件“%1”无法读取：%2").arg(FSource, error)); }
    // The part's text; false when it is missing (and required) or refused.
    // A missing optional part leaves found false.
    bool Part(const QString &name, QString &text, bool required, bool *found = nullptr);
    bool ReadRels(const QString &relsPart, const QString &baseDir, QHash<QString, QString> &targets,
                  QHash<QString, QString> *byType);
    bool ReadWorkbook(const QString &part, std::vector<TSheetRef> &sheets);
    bool ReadSharedStrings(const QString &part);
    bool ReadStyles(const QString &part);
    bool ReadSheet(const TSheetRef &ref);
    QString CellText(const QString &type, int style, const QString &value, bool &ok);

    TVtSheetFile &F;
    QString FSource;
    zip_t *FZip = nullptr;
    // Bytes unpacked from all parts together; Part holds this total to twice the limit for one
    // part.
    qint64 FInflated = 0;
    bool FDate1904 = false;
    // In the order of the part's "si" elements, which is the index a cell of type "s" refers to.
    QStringList FShared;
    std::vector<int> FXfKinds; // date kind of each cell format
};

bool TXlsxReader::Part(const QString &name, QString &text, bool required, bool *found)
{
    if (found)
        *found = false;
    const QByteArray zipName = name.toUtf8();
    // Letter case is ignored, since writers do not always spell a part's name alike in the
    // relationships and in the archive.
    const zip_int64_t index = zip_name_locate(FZip, zipName.constData(), ZIP_FL_NOCASE);
    if (index < 0) {
        if (required)
            return Fail(QStringLiteral("缺少 %1").arg(name));
        text.clear();
        return true;
    }
    const qint64 limit = VtExchangeMaxBytes();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(FZip, zip_uint64_t(index), 0, &st) != 0)
        return Fail(QStringLiteral("%1 已损坏").arg(name));
    // Refuses a part by its stated size before anything is unpacked; the loop below counts the
    // real bytes.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(limit))
        return Fail(QStringLiteral("%1 解压后超过导入上限 %2 字节").arg(name).arg(limit));
    zip_file_t *zf = zip_fopen_index(FZip, zip_uint64_t(index), 0);
    if (!zf)
        return Fail(QStringLiteral("%1 无法解压：%2").arg(name, QString::fromUtf8(zip_strerror(FZip))));
    // The stated size is not trusted: reading stops one chunk past the limit.
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(zf, buffer, sizeof buffer);
        if (got < 0) {
            const QString why = QString::fromUtf8(zip_file_strerror(zf));
            zip_fclose(zf);
            return Fail(QStringLiteral("%1 的压缩数据已损坏：%2").arg(name, why));
        }
        if (got == 0)
            break;
        bytes.append(buffer, qsizetype(got));
        FInflated += got;
        // Two limits: one for this part, and twice that for the workbook. If the limit were 10 MB,
        // three parts of 8 MB would each pass alone, but the third would take the total past 20
        // MB.
        if (bytes.size() > limit || FInflated > 2 * limit) {
            zip_fclose(zf);
            return Fail(QStringLiteral("%1 解压后超过导入上限 %2 字节").arg(name).arg(limit));
        }
    }
    zip_fclose(zf);
    QString why;
    std::optional<QString> decoded;
    // Only a UTF-16 byte-order mark leads to the general decoder. Everything else must be valid
    // UTF-8, so a damaged part is reported instead of being read in some other encoding.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        decoded = VtDecodeText(bytes, &why);
    else
        decoded = VtDecodeUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes, &why);
    if (!decoded)
        return Fail(QStringLiteral("%1：%2").arg(name, why));
    text = *decoded;
    if (found)
        *found = true;
    return true;
}

// Fills targets with the part path for each relationship id and, when asked, byType with the path
// for each kind. A missing relationship part is no error and leaves both as they were.
bool TXlsxReader::ReadRels(const QString &relsPart, const QString &baseDir, QHash<QString, QString> &targets,
                           QHash<QString, QString> *byType)
{
    QString text;
    bool found = false;
    if (!Part(relsPart, text, false, &found))
        return false;
    if (!found)
        return true;
    TPartReader r(text, relsPart);
    while (r.Next()) {
        if (!r.IsStart(QLatin1String("Relationship")))
            continue;
        // An external target is a link out of the workbook, not a part in the archive.
        if (r.Attr(QLatin1String("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
            continue;
        QString target = r.Attr(QLatin1String("Target"));
        // A leading slash means the archive's root, anything else is relative to the folder of the
        // owning part: "worksheets/sheet1.xml" under "xl" becomes "xl/worksheets/sheet1.xml".
        if (target.startsWith(u'/'))
            target = target.mid(1);
        else
            target = baseDir.isEmpty() ? target : baseDir + u'/' + target;
        // Resolves steps upward, so "xl/../docs/a.xml" becomes "docs/a.xml". A path that still
        // begins with ".." would leave the archive and is dropped.
        target = QDir::cleanPath(target);
        if (target.startsWith(QLatin1String("..")))
            continue;
        targets.insert(r.Attr(QLatin1String("Id")), target);
        // The type is a long URI of which only the last segment is kept, such as "sharedStrings".
        // A later entry of the same kind replaces an earlier one, which is why sheets are found by
        // id instead.
        if (byType)
            byType->insert(r.Attr(QLatin1String("Type")).section(u'/', -1), target);
    }
    // Fail returns false, so the expression is true just when the reader stopped without an error.
    return r.Error().isEmpty() || Fail(r.Error());
}

bool TXlsxReader::ReadWorkbook(const QString &part, std::vector<TSheetRef> &sheets)
{
    // "xl/workbook.xml" has the folder "xl" and its relationships in "xl/_rels/workbook.xml.rels".
    // They are read first, because the sheet elements name their parts only by relationship id.
    const QString dir = part.section(u'/', 0, -2);
    QHash<QString, QString> targets;
    QHash<QString, QString> byType;
    const QString rels = (dir.isEmpty() ? QString() : dir + u'/') + QStringLiteral("_rels/")
                         + part.section(u'/', -1) + QStringLiteral(".rels");
    if (!ReadRels(rels, dir, targets, &byType))
        return false;
    QString text;
    if (!Part(part, text, true))
        return false;
    TPartReader r(text, part);
    while (r.Next()) {
        if (r.IsStart(QLatin1String("workbookPr"))) {
            const QString v = r.Attr(QLatin1String("date1904"));
            // Selects the day that serial numbers count from. It is known before any sheet is
            // read, as CellText needs it.
            FDate1904 = v == u"1" || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (r.IsStart(QLatin1String("sheet"))) {
            const QString target = targets.value(r.Attr(QLatin1String("id")));
            // A sheet whose id leads to no part in the archive is left out; the others keep the
            // workbook's order.
            if (!target.isEmpty())
                sheets.push_back(TSheetRef{r.Attr(QLatin1String("name")), target});
        }
    }
    if (!r.Error().isEmpty())
        return Fail(r.Error());
    if (sheets.empty())
        return Fail(QStringLiteral("工作簿中没有工作表"));
    // Both parts are optional. Without shared strings, a cell that refers to one is an error;
    // without styles, dates stay plain numbers.
    const QString shared = byType.value(QStringLiteral("sharedStrings"));
    if (!shared.isEmpty() && !ReadSharedStrings(shared))
        return false;
    const QString styles = byType.value(QStringLiteral("styles"));
    return styles.isEmpty() || ReadStyles(styles);
}

bool TXlsxReader::ReadSharedStrings(const QString &part)
{
    QString text;
    bool found = false;
    if (!Part(part, text, false, &found))
        return false;
    if (!found)
        return true;
    TPartReader r(text, part);
    // Gathers all the text runs of one entry: a string formatted in two pieces, "ab" and "c", is
    // stored as "abc".
    QString current;
    int phonetic = 0; // inside <rPh>: the reading aid, not the text
    bool inText = false;
    while (r.Next()) {
        if (r.IsStart(QLatin1String("si"))) {
            current.clear();
        } else if (r.IsEnd(QLatin1String("si"))) {
            // An empty entry is stored too, or every index after it would point to the wrong
            // string.
            FShared.append(current);
        } else if (r.IsStart(QLatin1String("rPh"))) {
            ++phonetic;
        } else if (r.IsEnd(QLatin1String("rPh"))) {
            --phonetic;
        } else if (r.IsStart(QLatin1String("t"))) {
            inText = true;
        } else if (r.IsEnd(QLatin1String("t"))) {
            inText = false;
        } else if (inText && phonetic == 0 && r.IsText()) {
            current += r.Text();
        }
    }
    return r.Error().isEmpty() || Fail(r.Error());
}

bool TXlsxReader::ReadStyles(const QString &part)
{
    QString text;
    bool found = false;
    if (!Part(part, text, false, &found))
        return false;
    if (!found)
        return true;
    TPartReader r(text, part);
    // Format codes by number. They stand before the cell formats in the part, so they are known
    // when an "xf" needs one.
    QHash<int, QString> codes;
    bool inCellXfs = false;
    while (r.Next()) {
        if (r.IsStart(QLatin1String("numFmt"))) {
            codes.insert(r.Attr(QLatin1String("numFmtId")).toInt(), r.Attr(QLatin1String("formatCode")));
        } else if (r.IsStart(QLatin1String("cellXfs"))) {
            // "xf" elements occur in other lists as well; a cell's style number counts only those
            // in "cellXfs".
            inCellXfs = true;
        } else if (r.IsEnd(QLatin1String("cellXfs"))) {
            inCellXfs = false;
        } else if (inCellXfs && r.IsStart(QLatin1String("xf"))) {
            const int id = r.Attr(QLatin1String("numFmtId")).toInt();
            // One entry for each "xf", even for a plain number, so the position in the list stays
            // equal to the style number.
            FXfKinds.push_back(DateFormatKind(id, codes.value(id)));
        }
    }
    return r.Error().isEmpty() || Fail(r.Error());
}

// Turns a cell's raw value into the text to store, by its type. ok becomes false only for a shared
// string index that is no number or out of range; other odd values are kept as text or give an
// empty cell.
QString TXlsxReader::CellText(const QString &type, int style, const QString &value, bool &ok)
{
    ok = true;
    if (type == u"s") {
        bool isNumber = false;
        const int index = value.trimmed().toInt(&isNumber);
        if (!isNumber || index < 0 || index >= FShared.size()) {
            ok = false;
            return QString();
        }
        return FShared.at(index);
    }
    if (type == u"str" || type == u"inlineStr")
        return value;
    if (type == u"b")
        return value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // A cell holding an error value, such as a failed formula, reads as empty.
    if (type == u"e")
        return QString();
    if (type == u"d") {
        // An ISO date is written in the same form as a serial one: "2024-03-05T00:00:00" gives
        // "2024-03-05". Text that is no such date is kept as it stands.
        const QDateTime dt = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        if (!dt.isValid())
            return value;
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // What is left is a number, whether the type says so or is absent. A value that does not read
    // as a finite number is returned as text.
    const QString v = value.trimmed();
    if (v.isEmpty())
        return QString();
    bool isNumber = false;
    const double d = v.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(d))
        return v;
    // A style number without a format counts as no date.
    const int kind = style >= 0 && style < int(FXfKinds.size()) ? FXfKinds[size_t(style)] : 0;
    // SerialText expects a serial that is not negative and lies within the calendar; outside that
    // range the cell is shown as the bare number.
    if (kind != 0 && d >= 0 && d < 2958466) // up to 9999-12-31
        return TVtSheetFile::SerialText(d, FDate1904, kind == 2);
    return TVtSheetFile::NumberText(d);
}

bool TXlsxReader::ReadSheet(const TSheetRef &ref)
{
    QString text;
    if (!Part(ref.Part, text, true))
        return false;
    // The reference serves for this sheet only, until the next AddSheet or a Fail.
    TVtSheetFile::TSheet &sheet = F.AddSheet(ref.Name);
    TPartReader r(text, ref.Part);
    int row = 0;
    int col = 0;
    QString type;
    int style = 0;
    QString value;
    bool inValue = false;
    int phonetic = 0;
    bool inCell = false;
    while (r.Next()) {
        if (r.IsStart(QLatin1String("row"))) {
            const QString rr = r.Attr(QLatin1String("r"));
            bool ok = false;
            const int n = rr.toInt(&ok);
            // A row without its number follows the one before.
            row = ok && n > 0 ? n : row + 1;
            // Back before the first column, so a cell without a reference that opens the row lands
            // in column 1.
            col = 0;
            // Checked here as well as in SetCell, since a row may have no cells; it also bounds
            // the count for rows without a number.
            if (row > TVtSheetFile::MaxRows)
                return Fail(QStringLiteral("%1 的行号超出范围").arg(ref.Part));
        } else if (r.IsStart(QLatin1String("c"))) {
            inCell = true;
            int rr = 0;
            int cc = 0;
            const QString cellRef = r.Attr(QLatin1String("r"));
            if (!cellRef.isEmpty() && ParseCellRef(cellRef, rr, cc)) {
                // The cell's own reference overrides the row element's number. After B3, a cell
                // without a reference is C3.
                row = rr;
                col = cc;
            } else if (!cellRef.isEmpty()) {
                return Fail(QStringLiteral("%1 的单元格位置“%2”无效").arg(ref.Part, cellRef));
            } else {
                // A cell without a reference follows the one before it.
                col += 1;
                if (row == 0)
                    row = 1;
            }
            // Type and style are kept from the start tag, since the value arrives later and the
            // cell is stored at its end tag. A missing style reads as 0, the first cell format.
            type = r.Attr(QLatin1String("t"));
            style = r.Attr(QLatin1String("s")).toInt();
            value.clear();
        } else if (r.IsEnd(QLatin1String("c"))) {
            inCell = false;
            bool ok = true;
            const QString cell = CellText(type, style, value, ok);
            if (!ok)
                return Fail(QStringLiteral("%1 的单元格引用了不存在的共享字符串").arg(ref.Part));
            // SetCell has already recorded its error through Fail, so there is nothing to add
            // here.
            if (!F.SetCell(sheet, row, col, cell))
                return false;
        } else if (inCell && (r.IsStart(QLatin1String("v")) || r.IsStart(QLatin1String("t")))) {
            // Takes the value and the text of an inline string. A formula's own text sits in
            // another element and is passed over, so the cell shows the stored result.
            inValue = true;
        } else if (r.IsEnd(QLatin1String("v")) || r.IsEnd(QLatin1String("t"))) {
            inValue = false;
        } else if (r.IsStart(QLatin1String("rPh"))) {
            ++phonetic;
        } else if (r.IsEnd(QLatin1String("rPh"))) {
            --phonetic;
        } else if (inValue && phonetic == 0 && r.IsText()) {
            // Appended, not assigned: one value may arrive in several pieces, and an inline string
            // may have several runs.
            value += r.Text();
        }
    }
    return r.Error().isEmpty() || Fail(r.Error());
}

// Opens the archive and reads its parts in the order they depend on each other. bytes must stay
// alive as long as the reader, since the archive reads from them in place.
bool TXlsxReader::Read(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return Fail(QStringLiteral("文件是空的"));
    // A workbook saved with a password is a compound document holding the
    // enciphered package: it is protected, not foreign.
    if (bytes.startsWith(kCompoundMagic) && VtCheckXlsBytes(bytes).Verdict == TVtXlsVerdict::Protected)
        return Fail(QStringLiteral("工作簿有密码保护"));
    if (!bytes.startsWith("PK"))
        return Fail(QStringLiteral("不是 Excel 工作簿（.xlsx）"));
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which remains the caller's.
    zip_source_t *src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!src) {
        zip_error_fini(&error);
        return Fail(QStringLiteral("内存不足"));
    }
    // Read-only, with libzip's stricter consistency checks on the archive's directory. On success
    // the archive takes over src.
    FZip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!FZip) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        // After a failed open src still belongs to this code and has to be released; the message
        // was copied before the error object is finished.
        zip_source_free(src);
        zip_error_fini(&error);
        return Fail(QStringLiteral("压缩包已损坏或不完整（%1）").arg(why));
    }
    zip_error_fini(&error);
    const zip_int64_t entries = zip_get_num_entries(FZip, 0);
    if (entries > TVtSheetFile::MaxZipEntries)
        return Fail(QStringLiteral("压缩包有 %1 个条目，超过上限 %2").arg(entries).arg(TVtSheetFile::MaxZipEntries));

    QHash<QString, QString> rootTargets;
    QHash<QString, QString> rootTypes;
    if (!ReadRels(QStringLiteral("_rels/.rels"), QString(), rootTargets, &rootTypes))
        return false;
    QString workbook = rootTypes.value(QStringLiteral("officeDocument"));
    // The usual place, for a package whose root relationships do not name the workbook.
    if (workbook.isEmpty())
        workbook = QStringLiteral("xl/workbook.xml");
    std::vector<TSheetRef> sheets;
    if (!ReadWorkbook(workbook, sheets))
        return false;
    for (const TSheetRef &ref : sheets) {
        if (!ReadSheet(ref))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

void TVtSheetFile::Clear()
{
    FSheets.clear();
    FErrorText.clear();
    // A null character means that no CSV file is loaded.
    FDelimiter = QChar();
}

// Callers return its result directly. The text must be complete before the call, as the sheets it
// may quote from are destroyed here.
bool TVtSheetFile::Fail(const QString &error)
{
    FSheets.clear();
    FErrorText = error;
    return false;
}

// Treat the reference as good only until the next AddSheet or Fail, either of which may move or
// destroy the sheet.
TVtSheetFile::TSheet &TVtSheetFile::AddSheet(const QString &name)
{
    FSheets.push_back(TSheet{name, 0, 0, {}});
    return FSheets.back();
}

// Stores one cell and widens the sheet to include it. False means the position is out of range,
// with the error set and the sheets, this one included, gone.
bool TVtSheetFile::SetCell(TSheet &sheet, int row, int col, const QString &text)
{
    if (row < 1 || row > MaxRows || col < 1 || col > MaxCols)
        return Fail(QStringLiteral("工作表“%1”的单元格位置超出范围").arg(sheet.Name));
    // Empty cells are not stored and do not widen the sheet; Cell gives an empty string for them
    // anyway. The CSV and web page loaders set Rows and Cols themselves, so that blank edges still
    // count there.
    if (text.isEmpty())
        return true;
    sheet.Cells.insert(Key(row, col), text);
    sheet.Rows = qMax(sheet.Rows, row);
    sheet.Cols = qMax(sheet.Cols, col);
    return true;
}

QString TVtSheetFile::SheetName(int sheet) const
{
    // Sheets are numbered from 0, unlike rows and columns; an index out of range gives an empty
    // name.
    return sheet >= 0 && sheet < SheetCount() ? FSheets[size_t(sheet)].Name : QString();
}

int TVtSheetFile::RowCount(int sheet) const
{
    return sheet >= 0 && sheet < SheetCount() ? FSheets[size_t(sheet)].Rows : 0;
}

int TVtSheetFile::ColCount(int sheet) const
{
    return sheet >= 0 && sheet < SheetCount() ? FSheets[size_t(sheet)].Cols : 0;
}

QString TVtSheetFile::Cell(int sheet, int row, int col) const
{
    if (sheet < 0 || sheet >= SheetCount() || row < 1 || col < 1)
        return QString();
    // A lookup that adds nothing: a position without a cell, even far outside the sheet, gives an
    // empty string.
    return FSheets[size_t(sheet)].Cells.value(Key(row, col));
}

QString TVtSheetFile::NumberText(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Whole numbers below 1e15 are written digit by digit, so an account number such as
    // 12345678901 does not turn into an exponent form.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits hide the binary noise (0.1 + 0.2), then the
    // shortest text of that value.
    const double rounded = QString::number(value, 'g', 15).toDouble();
    // For 0.1 + 0.2, fifteen digits give 0.300000000000000, which reads back as 0.3 and is written
    // "0.3".
    return QString::number(rounded, 'g', QLocale::FloatingPointShortest);
}

QString TVtSheetFile::SerialText(double serial, bool date1904, bool timeOnly)
{
    // Rounded to whole seconds before day and time are split, so a time a hair before midnight
    // moves to the next day instead of leaving 86400 seconds. 45356.5 gives day 45356 and 43200
    // seconds: "2024-03-05 12:00:00".
    qint64 secs = qint64(std::llround(serial * 86400.0));
    const qint64 days = secs / 86400;
    secs %= 86400;
    const QTime time = QTime(0, 0).addSecs(int(secs));
    // Whole days are dropped for a time format: 1.5 gives "12:00:00".
    if (timeOnly)
        return time.toString(QStringLiteral("HH:mm:ss"));
    // In the 1904 system day 0 is 1904-01-01. In the 1900 system day 1 is 1900-01-01 and day 59 is
    // 1900-02-28; from day 61, 1900-03-01, the base is one day earlier to make up for the extra
    // leap day. Day 60 falls on 1900-03-01 as well.
    QDate date;
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else if (days >= 61)
        date = QDate(1899, 12, 30).addDays(days);
    else
        // Before 1900-03-01 the 1900 system counts a 29 February that never was.
        date = QDate(1899, 12, 31).addDays(days);
    if (secs == 0)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return date.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("HH:mm:ss"));
}

bool TVtSheetFile::LoadFromFile(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    // CSV has no signature to look for, so its name alone decides.
    if (ext == u"csv")
        return LoadCsvFile(fileName);
    if (ext != u"xls" && ext != u"xlsx") {
        Clear();
        return Fail(QStringLiteral("不支持的文件类型：%1").arg(DisplayName(fileName)));
    }
    // A workbook is read for what it is, whatever its name says: banks hand
    // out .xlsx workbooks named .xls and web pages saved as .xls.
    QByteArray head;
    {
        // The inner block closes the file before a loader opens it again. If it cannot be opened,
        // head stays empty and the loader chosen by name reports the reason.
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            head = file.read(4096);
    }
    if (head.startsWith(kZipMagic))
        return LoadXlsxFile(fileName);
    if (head.startsWith(kCompoundMagic))
        return LoadXlsFile(fileName);
    if (LooksLikeHtml(head))
        return LoadHtmlFile(fileName);
    // Neither: the reader its name asks for says why not.
    return ext == u"xls" ? LoadXlsFile(fileName) : LoadXlsxFile(fileName);
}

bool TVtSheetFile::LoadHtmlFile(const QString &fileName)
{
    QByteArray bytes;
    // LoadHtml runs only when the file was read; otherwise its Clear would wipe the error that
    // ReadWhole has set.
    return ReadWhole(fileName, bytes) && LoadHtml(bytes, DisplayName(fileName));
}

bool TVtSheetFile::LoadHtml(const QByteArray &bytes, const QString &sourceName)
{
    Clear();
    if (!CheckSize(bytes.size(), sourceName))
        return false;
    TVtHtmlDocument page;
    if (!page.Load(bytes))
        return Fail(QStringLiteral("文件“%1”无法读取：%2").arg(sourceName, page.ErrorText()));
    const QList<QList<QStringList>> tables = page.Tables();
    for (int t = 0; t < tables.size(); ++t) {
        const QList<QStringList> &rows = tables.at(t);
        if (rows.size() > MaxRows)
            return Fail(QStringLiteral("文件“%1”超过 %2 行").arg(sourceName).arg(MaxRows));
        // One sheet for each table, numbered from 1 in page order. A table without rows still gets
        // its sheet, so the numbers match the page.
        TSheet &sheet = AddSheet(QStringLiteral("表格%1").arg(t + 1));
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c)
                if (!SetCell(sheet, r + 1, c + 1, rows.at(r).at(c)))
                    return false;
            // Counts the row's blank cells at the right too, which SetCell passes over: a row of
            // "a" and two empty cells makes three columns.
            sheet.Cols = qMax(sheet.Cols, int(rows.at(r).size()));
        }
        // Set from the table itself, so blank rows at the bottom count as well.
        sheet.Rows = int(rows.size());
    }
    if (FSheets.empty())
        return Fail(QStringLiteral("文件“%1”无法读取：网页中没有表格").arg(sourceName));
    return true;
}

bool TVtSheetFile::ReadWhole(const QString &fileName, QByteArray &bytes)
{
    Clear();
    // The loaders report by return value and ErrorText, so the exceptions of the exchange layer
    // are turned into a Fail here.
    try {
        bytes = VtReadExchangeFile(fileName);
    } catch (const std::exception &e) {
        return Fail(VtExceptionMessage(e));
    }
    return true;
}

bool TVtSheetFile::CheckSize(qint64 size, const QString &sourceName)
{
    // Repeated by the loaders that take bytes, as these may be called directly, without a file
    // read by ReadWhole.
    try {
        VtCheckExchangeSize(size, sourceName);
    } catch (const std::exception &e) {
        return Fail(VtExceptionMessage(e));
    }
    return true;
}

bool TVtSheetFile::LoadCsvFile(const QString &fileName)
{
    QByteArray bytes;
    return ReadWhole(fileName, bytes) && LoadCsv(bytes, DisplayName(fileName));
}

bool TVtSheetFile::LoadCsv(const QByteArray &bytes, const QString &sourceName)
{
    Clear();
    if (!CheckSize(bytes.size(), sourceName))
        return false;
    QString why;
    const std::optional<QString> text = VtDecodeText(bytes, &why);
    if (!text)
        return Fail(QStringLiteral("文件“%1”无法读取：%2").arg(sourceName, why));
    // The delimiter is chosen from the decoded text before the full split, which works with just
    // that one.
    const QChar delim = DetectDelimiter(*text);
    std::vector<QStringList> records;
    if (!SplitCsv(*text, delim, records, why))
        return Fail(QStringLiteral("文件“%1”无法读取：%2").arg(sourceName, why));
    if (int(records.size()) > MaxRows)
        return Fail(QStringLiteral("文件“%1”超过 %2 行").arg(sourceName).arg(MaxRows));
    // Only the last suffix is cut: "2024.03.csv" names its sheet "2024.03".
    TSheet &sheet = AddSheet(QFileInfo(sourceName).completeBaseName());
    for (size_t r = 0; r < records.size(); ++r) {
        const QStringList &record = records[r];
        for (qsizetype c = 0; c < record.size(); ++c) {
            if (!SetCell(sheet, int(r) + 1, int(c) + 1, record.at(c)))
                return false;
        }
        // Empty fields at the end of a line count as columns, though SetCell stores nothing for
        // them.
        sheet.Cols = qMax(sheet.Cols, int(record.size()));
    }
    sheet.Rows = int(records.size());
    // Set only after everything was stored, so it remains null when a load fails.
    FDelimiter = delim;
    return true;
}

bool TVtSheetFile::LoadXlsxFile(const QString &fileName)
{
    QByteArray bytes;
    return ReadWhole(fileName, bytes) && LoadXlsx(bytes, DisplayName(fileName));
}

bool TVtSheetFile::LoadXlsx(const QByteArray &bytes, const QString &sourceName)
{
    Clear();
    if (!CheckSize(bytes.size(), sourceName))
        return false;
    // The reader closes the archive when it goes out of scope, while bytes is still alive.
    TXlsxReader reader(*this, sourceName);
    return reader.Read(bytes);
}

// Checks the whole file in memory first, then lets freexl open it by its path and copies each cell
// as text. Every check has to pass before the library is called.
bool TVtSheetFile::LoadXlsFile(const QString &fileName)
{
    Clear();
    const QString source = DisplayName(fileName);
    auto fail = [&](const QString &why) {
        return Fail(QStringLiteral("文件“%1”无法读取：%2").arg(source, why));
    };
    {
        // The block closes the file and frees its bytes before freexl opens the path itself.
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("无法读取文件“%1”：%2").arg(fileName, file.errorString()));
        // Checked before readAll, so an oversized file is not brought into memory.
        if (!CheckSize(file.size(), source))
            return false;
        const QByteArray bytes = file.readAll();
        if (bytes.isEmpty())
            return fail(QStringLiteral("文件是空的"));
        // A web page or text saved under this name is caught before the
        // library looks at it.
        if (!bytes.startsWith(kCompoundMagic))
            return fail(QStringLiteral("不是 Excel 97-2003 工作簿（.xls）"));
        // The library trusts the lengths the file declares; a workbook whose
        // structures or strings run past their bounds never reaches it.
        const TVtXlsCheck check = VtCheckXlsBytes(bytes);
        if (check.Verdict == TVtXlsVerdict::Protected)
            return fail(QStringLiteral("工作簿有密码保护"));
        if (check.Verdict == TVtXlsVerdict::Damaged)
            return fail(QStringLiteral("工作簿已损坏或不完整（%1）").arg(check.Why));
    }
    const void *handle = nullptr;
    const QByteArray path = QFile::encodeName(fileName);
    struct TCloser
    {
        // A reference, because the closer is made before freexl_open fills the handle; on each
        // return below it closes whatever handle is set then.
        const void *&H;
        ~TCloser()
        {
            if (H)
                freexl_close(H);
        }
    } closer{handle};
    int rc = freexl_open(path.constData(), &handle);
    if (rc != FREEXL_OK)
        return fail(rc == FREEXL_INVALID_CHARACTER || rc == FREEXL_UNSUPPORTED_CHARSET
                        ? QStringLiteral("工作簿含有无法识别的字符")
                        : QStringLiteral("工作簿已损坏或不完整（错误 %1）").arg(rc));
    // Asks the library for its own view of a password as well, after the check on the bytes.
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return fail(QStringLiteral("工作簿有密码保护"));
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return fail(QStringLiteral("工作簿中没有工作表"));
    for (unsigned short s = 0; s < sheets; ++s) {
        const char *name = nullptr;
        // The sheet must be made active first: the dimensions and cell values below are read from
        // the active one.
        if (freexl_get_worksheet_name(handle, s, &name) != FREEXL_OK
            || freexl_select_active_worksheet(handle, s) != FREEXL_OK)
            return fail(QStringLiteral("工作表已损坏"));
        TSheet &sheet = AddSheet(name ? QString::fromUtf8(name) : QString());
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
            return fail(QStringLiteral("工作表已损坏"));
        // Tested before the loops, so the size the sheet declares cannot make them run past the
        // limits.
        if (rows > unsigned(MaxRows) || cols > unsigned(MaxCols))
            return fail(QStringLiteral("工作表的行列数超出范围"));
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                    return fail(QStringLiteral("第 %1 行第 %2 列的单元格已损坏").arg(r + 1).arg(c + 1));
                // Stays empty for a blank cell and for types not handled below, and SetCell then
                // stores nothing.
                QString text;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = NumberText(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    // freexl delivers dates and times as text too, so they share this branch. A
                    // null pointer is read as an empty string.
                    const QByteArray raw(v.value.text_value ? v.value.text_value : "");
                    QString why;
                    const std::optional<QString> decoded = VtDecodeUtf8(raw, &why);
                    if (!decoded)
                        return fail(QStringLiteral("第 %1 行第 %2 列：%3").arg(r + 1).arg(c + 1).arg(why));
                    text = *decoded;
                    // A date at midnight loses the blank and the eight characters of its time, 9
                    // in all, and so looks as it does from an .xlsx.
                    if (v.type == FREEXL_CELL_DATETIME && text.endsWith(QLatin1String(" 00:00:00")))
                        text.chop(9);
                    break;
                }
                default:
                    break;
                }
                // The library counts rows and columns from 0, the sheet from 1.
                if (!SetCell(sheet, int(r) + 1, int(c) + 1, text))
                    return false;
            }
        }
    }
    return true;
}
