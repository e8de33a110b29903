// One input of the .xlsx-parts harness: the XML parts of a workbook, wrapped
// in a sound archive so that every input reaches the part readers (a mutated
// archive mostly fails its checksum first). The input holds the parts in the
// order below, separated by lines "----"; a part the input does not give is
// that of a plain one-sheet workbook.
#pragma once

#include "VtFuzzSheet.h"

#include <QByteArray>
#include <QList>
#include <vector>
#include <zip.h>

namespace vtfuzz {

// Cuts the input at its separators, pairs each piece with a part name by position, fills the rest
// from built-in defaults, zips the lot in memory and hands the bytes to RunXlsx. The position in
// this list is the only link between a piece, its archive name and its default, so a new or moved
// name needs the same change in DefaultXlsxPart and alters what existing inputs mean. When the
// archive cannot be built, StoredZip gives empty bytes and these still go to the reader.
inline const QStringList &XlsxPartNames()
{
    static const QStringList names{QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/sharedStrings.xml"),
                                   QStringLiteral("xl/styles.xml"),            QStringLiteral("xl/workbook.xml"),
                                   QStringLiteral("xl/_rels/workbook.xml.rels"), QStringLiteral("_rels/.rels")};
    return names;
}

// The index is the position in XlsxPartNames. The defaults refer to each other, so one given part
// can sit among five that still fit together: ids, targets and the shared string number have to
// stay in step.
inline QByteArray DefaultXlsxPart(int index)
{
    switch (index) {
    // A1 holds no text itself: t="s" with value 0 means the first entry of the shared strings,
    // which is 日期 in case 1. B1 is a plain number.
    case 0:
        return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                                 "spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                                 "<c r=\"B1\"><v>1.5</v></c></row></sheetData></worksheet>");
    case 1:
        return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats.org/"
                                 "spreadsheetml/2006/main\"><si><t>日期</t></si></sst>");
    case 2:
        return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/"
                                 "spreadsheetml/2006/main\"><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>"
                                 "</styleSheet>");
    case 3:
        return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
                                 "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                 "relationships\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                                 "</workbook>");
    // Targets are relative to the folder of the workbook part, so worksheets/sheet1.xml here means
    // xl/worksheets/sheet1.xml. The sheet's r:id in case 3 is looked up as rId1 here.
    case 4:
        return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats."
                                 "org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
                                 "openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/"
                                 "sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
                                 "officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                                 "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                 "relationships/styles\" Target=\"styles.xml\"/></Relationships>");
    default:
        return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats."
                                 "org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
                                 "openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/"
                                 "workbook.xml\"/></Relationships>");
    }
}

// The parts stored (not deflated) in an archive built in memory.
inline QByteArray StoredZip(const QList<QPair<QString, QByteArray>> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        zip_error_fini(&error);
        return QByteArray();
    }
    // The archive takes over one reference to the buffer and drops it on closing. This extra one
    // keeps the buffer alive so that the finished bytes can be read back after zip_close.
    zip_source_keep(buffer);
    zip_t *z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!z) {
        zip_source_free(buffer);
        return QByteArray();
    }
    for (const auto &entry : entries) {
        // The last argument 0 leaves the bytes with the caller and nothing is copied. They are
        // read only in zip_close, so entries must stay unchanged until then.
        zip_source_t *part = zip_source_buffer(z, entry.second.constData(), zip_uint64_t(entry.second.size()), 0);
        const zip_int64_t index = part ? zip_file_add(z, entry.first.toUtf8().constData(), part, ZIP_FL_ENC_UTF_8) : -1;
        // A successful add hands the part to the archive; after a failed one it is still ours to
        // free. The archive then goes on without that entry.
        if (index < 0)
            zip_source_free(part);
        else
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    QByteArray out;
    // A failed close leaves the archive open, so it has to be discarded; out then stays empty.
    if (zip_close(z) != 0) {
        zip_discard(z);
    } else if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        if (size > 0) {
            out.resize(qsizetype(size));
            if (zip_source_read(buffer, out.data(), zip_uint64_t(size)) != size)
                out.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

inline void RunXlsxParts(const QByteArray &bytes)
{
    QList<QByteArray> given;
    qsizetype from = 0;
    // "A\n----\nB" gives A as the sheet and B as the shared strings, and the other four parts are
    // defaults. Empty input still gives one empty piece, so the sheet is then empty, not the
    // default. Anything after a sixth separator is dropped.
    while (given.size() < XlsxPartNames().size()) {
        const qsizetype at = bytes.indexOf("\n----\n", from);
        given << bytes.mid(from, at < 0 ? -1 : at - from);
        if (at < 0)
            break;
        // The separator is six bytes with both line breaks, so two in a row cannot share one.
        from = at + 6;
    }
    QList<QPair<QString, QByteArray>> entries;
    // The archive's own type list, which readers may pass over.
    entries << qMakePair(QStringLiteral("[Content_Types].xml"),
                         QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas."
                                           "openxmlformats.org/package/2006/content-types\"/>"));
    for (int i = 0; i < XlsxPartNames().size(); ++i)
        entries << qMakePair(XlsxPartNames().at(i), i < given.size() ? given.at(i) : DefaultXlsxPart(i));
    RunXlsx(StoredZip(entries));
}

} // namespace vtfuzz
