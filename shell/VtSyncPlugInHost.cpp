#include "VtSyncPlugInHost.h"

#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtPlugInApi.h"
#include "VtSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QXmlStreamReader>

#include <string>

// Qt's own pair (exported by Qt GUI, declared only in its private headers):
// the context every context shares with when Qt::AA_ShareOpenGLContexts is on.
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

Q_LOGGING_CATEGORY(lcSync, "vantrel.sync")

namespace {

QString &FolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString VtPlugInFolder()
{
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
}

QString SetVtPlugInFolder(const QString &folder)
{
    QString previous = FolderOverride();
    FolderOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
    return previous;
}

QString VtPlugInPath(const QString &libraryFile)
{
    return QDir::cleanPath(VtPlugInFolder() + QLatin1Char('/') + libraryFile);
}

TSyncRange VtSyncRange(TGlobalObject &global, TDataEnterWay kind, const QString &defaultVendor,
                       const TDateTime &now)
{
    TSyncRange range;
    range.Vendor = defaultVendor;
    range.FromDate = now.AddMonths(-1);
    range.EndDate = now;
    TVtQueryPtr query = global.OpenSql(
        QStringLiteral("SELECT * FROM SyncMaster WHERE SyncType=:SyncType ORDER BY SyncDate DESC LIMIT 1"),
        QVariantList{int(kind)});
    if (!query->Eof())
        range.Vendor = NullToStr(query->Value(QStringLiteral("SyncSource")));
    global.CloseSql(query);
    // The newest data date over every run of the kind: a run that saw
    // nothing (a press with nothing left, an empty week) or only older
    // records (a corrected row entered later) never moves it back.
    std::optional<TDateTime> reached;
    query = global.OpenSql(QStringLiteral("SELECT SyncDataDate FROM SyncMaster WHERE SyncType=:SyncType"),
                           QVariantList{int(kind)});
    for (query->First(); !query->Eof(); query->Next()) {
        const TDateTime date = NullToDate(query->Fields(0).Value());
        if (date > EmptyDate() && (!reached || date > *reached))
            reached = date;
    }
    global.CloseSql(query);
    if (reached)
        range.FromDate = reached->AddDays(1);
    if (!(now > range.FromDate))
        range.FromDate = now;
    return range;
}

qsizetype VtPlugInTextLimit()
{
    constexpr qsizetype defaultLimit = 32 * 1024 * 1024;
    bool ok = false;
    const qlonglong value =
        VtSettingValue(QStringLiteral("Sync/PlugInTextLimit"), qlonglong(defaultLimit)).toLongLong(&ok);
    return ok && value > 0 ? qsizetype(value) : defaultLimit;
}

bool VtCopyPlugInText(const char16_t *text, qsizetype limit, QString &out)
{
    out.clear();
    if (!text)
        return true;
    qsizetype n = 0;
    while (n < limit && text[n] != 0)
        ++n;
    if (n == limit && text[n] != 0)
        return false;
    out = QString::fromUtf16(text, n);
    return true;
}

QString VtCopyPlugInVendor(const char16_t *text)
{
    if (!text)
        return QString();
    qsizetype n = 0;
    while (n < VtPlugInVendorLimit && text[n] != 0)
        ++n;
    return QString::fromUtf16(text, n);
}

bool VtCheckDetailXml(const QString &xml, QString *reason)
{
    auto refuse = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    QXmlStreamReader reader(xml);
    int depth = 0;
    bool rootSeen = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return refuse(QStringLiteral("the document declares a DOCTYPE"));
        case QXmlStreamReader::EntityReference:
            return refuse(QStringLiteral("the document refers to an entity"));
        case QXmlStreamReader::StartElement:
            if (depth == 0) {
                if (rootSeen || reader.name() != QLatin1String("ROOT"))
                    return refuse(QStringLiteral("the document element is not ROOT"));
                rootSeen = true;
            }
            if (++depth > VtDetailXmlDepthLimit)
                return refuse(QStringLiteral("elements nest deeper than %1").arg(VtDetailXmlDepthLimit));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return refuse(QStringLiteral("not well-formed: %1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber()));
    if (!rootSeen)
        return refuse(QStringLiteral("no document element"));
    return true;
}

QString VtPlugInRefusedText()
{
    return QStringLiteral("插件返回的数据无效，未导入。");
}

namespace {

// Lets the library go when the run ends, whichever way it ends.
struct TLibraryScope
{
    QLibrary &library;
    ~TLibraryScope()
    {
        if (library.isLoaded())
            library.unload();
    }
};

// The web engine a plug-in brings draws through OpenGL contexts shared with
// one global context. Qt would make that context with the application (with
// Qt::AA_ShareOpenGLContexts set before it), loading the OpenGL driver - tens
// of MiB resident for the whole run, a software driver more - though most runs
// never load a plug-in; so it is made here, as Qt makes it, before the first
// plug-in loads, and kept to the end of the run.
void ShareGlContexts()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qt_gl_global_share_context() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

bool InPlugInFolder(const QString &libraryPath)
{
    const QFileInfo info(libraryPath);
    return info.isAbsolute() && info.isFile()
           && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(VtPlugInFolder());
}

} // namespace

TSyncRunResult VtRunSyncPlugIn(const QString &libraryPath, TDataEnterWay kind, const QString &defaultVendor,
                               const TSyncPageOpener &openPage)
{
    TGlobalObject *global = VtGlobalObject();
    if (!global || global->InTrans()) {
        qCWarning(lcSync) << "sync run refused: no book open, or a database transaction is open";
        return srNoBook;
    }
    if (!InPlugInFolder(libraryPath)) {
        qCInfo(lcSync) << "no plug-in" << libraryPath;
        return srNoLibrary;
    }

    QLibrary library(libraryPath);
    // A library that created widgets, timers or meta-objects cannot be
    // unmapped safely while the program runs: it stays mapped, unused.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    TLibraryScope scope{library};
    ShareGlContexts();
    if (!library.load()) {
        qCInfo(lcSync) << "plug-in not loaded:" << library.errorString();
        return srNoLibrary;
    }
    const auto verifySecu = reinterpret_cast<TVtVerifySecuFunc>(library.resolve(VtPlugInVerifySecuName));
    const auto getAcctDetail = reinterpret_cast<TVtGetAcctDetailFunc>(library.resolve(VtPlugInGetAcctDetailName));
    if (!verifySecu || !getAcctDetail) {
        qCInfo(lcSync) << "plug-in without its exports:" << libraryPath;
        return srNoExport;
    }

    QString reply;
    if (!VtCopyPlugInText(verifySecu(VtPlugInToken), VtPlugInHandshakeLength, reply)
        || reply != QString::fromUtf16(VtPlugInReply)) {
        qCInfo(lcSync) << "plug-in handshake failed:" << libraryPath;
        return srHandshakeFailed;
    }

    const TSyncRange range = VtSyncRange(*global, kind, defaultVendor, TDateTime::Now());
    const std::u16string vendorIn(reinterpret_cast<const char16_t *>(range.Vendor.utf16()),
                                  size_t(range.Vendor.size()));
    const char16_t *vendor = vendorIn.c_str();
    const char16_t *result = getAcctDetail(&vendor, range.FromDate.ToDays(), range.EndDate.ToDays());

    // Both texts are copied before anything else happens.
    QString xml;
    const bool complete = VtCopyPlugInText(result, VtPlugInTextLimit(), xml);
    const QString chosenVendor = VtCopyPlugInVendor(vendor);

    if (!complete) {
        qCWarning(lcSync) << "plug-in result refused: no terminator within" << VtPlugInTextLimit() << "units";
        ShowMessageDlg(VtPlugInRefusedText(), mtError, mbOK);
        return srRefused;
    }
    if (xml.isEmpty())
        return srEmpty;
    QString reason;
    if (!VtCheckDetailXml(xml, &reason)) {
        qCWarning(lcSync) << "plug-in result refused:" << reason;
        ShowMessageDlg(VtPlugInRefusedText(), mtError, mbOK);
        return srRefused;
    }
    if (openPage)
        openPage(ptSyncoraPage, int(kind), chosenVendor, xml);
    return srOpened;
}
