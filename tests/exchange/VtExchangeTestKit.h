// Shared pieces of the exchange tests: a digest of every table of a book,
// a private settings folder, and file helpers.
#pragma once

#include "VtAccount.h"
#include "VtExchange.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtPlanning.h"
#include "VtTestBook.h"
#include "VtTestKit.h"
#include "VtUtils.h"
#include "VtXML.h"
#include "VtXMLKinds.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

namespace exchangetest {

// A digest of every row of every table, so a test can tell that nothing in
// the book changed.
inline QByteArray BookDigest(TGlobalObject &global)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList tables;
    global.FillNameTOList(tables, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    for (const QString &table : tables) {
        hash.addData(table.toUtf8());
        // Ordered by every column, whatever their number.
        auto info = global.OpenSql(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        const int columns = info->RecordCount();
        global.CloseSql(info);
        QStringList order;
        for (int c = 1; c <= std::max(columns, 1); ++c)
            order << QString::number(c);
        auto q = global.OpenSql(QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2").arg(table, order.join(QLatin1Char(','))));
        for (q->First(); !q->Eof(); q->Next())
            for (int i = 0; i < q->FieldCount(); ++i)
                hash.addData((NullToStr(q->Fields(i).Value()) + QLatin1Char('|')).toUtf8());
        global.CloseSql(q);
    }
    return hash.result().toHex();
}

// The names of a list's items in order, joined by "|".
inline QString ListNames(const TVtCollection *list)
{
    QStringList names;
    for (int i = 0; i < list->Count(); ++i)
        names << list->Items(i)->Name();
    return names.join(QLatin1Char('|'));
}

inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The message of the exception the work raises; empty when it raises none.
template <class Work>
QString ErrorOf(Work &&work)
{
    try {
        work();
    } catch (const std::exception &e) {
        return VtExceptionMessage(e);
    }
    return QString();
}

// An exchange document of the given list elements.
inline QByteArray XmlDoc(const QByteArray &lists)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT>") + lists + QByteArrayLiteral("</ROOT>");
}

// The records and the kinds they name (currencies, objects, categories,
// accounts), selected for export or import.
inline void SelectRecordKinds(TObjectXML &driver, bool toXml)
{
    auto select = [&](auto tag) {
        using T = decltype(tag);
        toXml ? driver.SetNeedToXML<T>(true) : driver.SetNeedFromXML<T>(true);
    };
    select(TCurrencyXML());
    select(TSecurityXML());
    select(TOpenFundXML());
    select(TInexCategoryXML());
    select(TAccountXML());
    select(TBankFinanceXML());
    select(TGoldXML());
    select(TBondXML());
    select(TOtherInveXML());
    select(TTransactXML());
}

// An exchange file without what differs between two exports of one book:
// the program's version, the moment of the export and GUIDs (a fixture
// book draws its own anew each time it is built).
inline QByteArray MaskedExport(const QByteArray &bytes)
{
    QString text = QString::fromLatin1(bytes);
    text.replace(QRegularExpression(QStringLiteral("SoftVesion=\"[^\"]*\"")), QStringLiteral("SoftVesion=\"*\""));
    text.replace(QRegularExpression(QStringLiteral("ExportTime=\"[^\"]*\"")), QStringLiteral("ExportTime=\"*\""));
    text.replace(QRegularExpression(QStringLiteral(" GuidID=\"\\{[0-9A-F-]{36}\\}\"")), QStringLiteral(" GuidID=\"{*}\""));
    return text.toLatin1();
}

// Builds the driver's export whole in memory (its XMLDoc) after writing it
// to a file as ExportToFile streams it: the file must hold the same bytes.
inline void BuildExportStreamedToo(TObjectXML &driver)
{
    QTemporaryDir dir;
    const QString target = driver.FileName();
    driver.SetFileName(dir.filePath(QStringLiteral("streamed.xml")));
    driver.ExportToFile();
    driver.SetFileName(target);
    const QByteArray streamed = ReadBytes(dir.filePath(QStringLiteral("streamed.xml")));
    driver.BuildExport();
    QCOMPARE(MaskedExport(streamed), MaskedExport(driver.XMLDoc().SaveToBytes()));
}

// A book's records as an exchange file; setup may narrow the export.
inline QByteArray ExportRecords(TGlobalObject &g, const std::function<void(TObjectXML &)> &setup = {})
{
    SetVtGlobalObject(&g);
    TObjectXML driver(&g);
    SelectRecordKinds(driver, true);
    if (setup)
        setup(driver);
    BuildExportStreamedToo(driver);
    return driver.XMLDoc().SaveToBytes();
}

// Imports a file's records by the duplicate rule way; what the run left
// out, then its notes.
inline QStringList ImportRecords(TGlobalObject &g, const QByteArray &file, int way)
{
    SetVtGlobalObject(&g);
    TObjectXML driver(&g);
    SelectRecordKinds(driver, false);
    driver.SetDuplicateWay(way);
    driver.ImportFromStream(file);
    return driver.Refusals() + driver.Notes();
}

// Settings under a temporary folder for the process (set before the first
// setting is read).
inline void PrivateSettings()
{
    static QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/cfg")).toLocal8Bit());
}

// What a test class of the built kinds starts with: private settings, the
// ledger, the planning models and the exchange kinds registered.
inline void StartKindTests()
{
    PrivateSettings();
    VtRegisterLedger();
    VtRegisterPlanning();
    VtRegisterExchange();
}

} // namespace exchangetest
