#include "HelpUnit.h"

#include "VtDialogs.h"
#include "VtUiServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHelp, "vantrel.help")

namespace {

const QString kIndexPage = QStringLiteral("index.html");
const QString kPageExt = QStringLiteral(".html");

TVtUrlOpener &Opener()
{
    static TVtUrlOpener opener;
    return opener;
}

// A topic names a page only when it is a plain name: no folder, no dots.
bool IsPageName(const QString &topic)
{
    if (topic.isEmpty())
        return false;
    for (const QChar c : topic) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

} // namespace

TVtUrlOpener SetVtUrlOpener(TVtUrlOpener opener)
{
    TVtUrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

bool VtOpenUrl(const QUrl &url)
{
    if (Opener())
        return Opener()(url);
    return QDesktopServices::openUrl(url);
}

bool VtIsWebAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool VtOpenWebAddress(const QString &address)
{
    if (!VtIsWebAddress(address)) {
        qCWarning(lcHelp).noquote() << "not a web address, not opened:" << address;
        return false;
    }
    return VtOpenUrl(QUrl(address.trimmed(), QUrl::StrictMode));
}

QString VtHelpFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help");
}

QString VtHelpPagePath(const QString &topic, const QString &folder)
{
    const QDir dir(folder);
    if (IsPageName(topic)) {
        const QString exact = dir.filePath(topic + kPageExt);
        if (QFileInfo(exact).isFile())
            return exact;
        // Topics are names, not file names: their case does not matter.
        const QStringList pages = dir.entryList({QStringLiteral("*") + kPageExt}, QDir::Files, QDir::Name);
        for (const QString &page : pages) {
            if (page.compare(topic + kPageExt, Qt::CaseInsensitive) == 0)
                return dir.filePath(page);
        }
    }
    const QString index = dir.filePath(kIndexPage);
    return QFileInfo(index).isFile() ? index : QString();
}

bool VtOpenHelpTopic(const QString &topic)
{
    const QString page = VtHelpPagePath(topic, VtHelpFolder());
    if (page.isEmpty()) {
        qCWarning(lcHelp).noquote() << "no help pages in" << VtHelpFolder() << "for topic" << topic;
        return false;
    }
    return VtOpenUrl(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()));
}

void ShowHelpContents()
{
    VtOpenHelpTopic(QString());
}

void RegisterShellHelp()
{
    SetVtHelpTopicHandler([](const QString &topic) { VtOpenHelpTopic(topic); });
    SetVtHelpHandler([](int, const QString &) { ShowHelpContents(); });
}
