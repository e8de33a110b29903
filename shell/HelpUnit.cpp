/*
 * Finds the help page or section for a topic and hands addresses to the desktop. VtOpenHelpTopic
 * asks VtHelpTopicUrl for the place, which takes the page from VtHelpPagePath and, when that is
 * only the contents, searches the ids of the pages; the result goes through OpenOrTell and
 * VtOpenUrl, as web addresses and folders do. The replaceable opener is the one piece of shared
 * state. RegisterShellHelp ties dialogs and message boxes to these functions and has to run before
 * their help requests can arrive here.
 */
#include "HelpUnit.h"

#include "VtDialogs.h"
#include "VtUiServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHelp, "vantrel.help")

namespace {

const QString kIndexPage = QStringLiteral("index.html");
const QString kPageExt = QStringLiteral(".html");

TVtUrlOpener &Opener()
{
    // Built on first use, so an opener can be installed at any point of the start-up.
    static TVtUrlOpener opener;
    return opener;
}

// A topic names a page only when it is a plain name: no folder, no dots.
bool IsPageName(const QString &topic)
{
    if (topic.isEmpty())
        return false;
    // Slashes, backslashes and dots fail here, so the file name made from a topic cannot leave the
    // help folder; letters of any script pass.
    for (const QChar c : topic) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

// Opens the address; when nothing on the desktop takes it the user gets the
// address to copy, rather than a click that does nothing.
bool OpenOrTell(const QUrl &url)
{
    if (VtOpenUrl(url))
        return true;
    qCWarning(lcHelp).noquote() << "nothing on the desktop opened" << url.toString();
    const bool local = url.isLocalFile();
    const QString where = local ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    QString text;
    if (local && QFileInfo(url.toLocalFile()).isDir())
        text = QStringLiteral("没有找到可以打开文件夹的文件管理器。请复制下面的路径，在文件管理器中打开：");
    else
        text = QStringLiteral("没有找到可以打开网页的浏览器。请复制下面的地址，在浏览器中打开：");
    ShowMessageDlg(text + QLatin1Char('\n') + where, mtInformation, mbOK);
    return false;
}

} // namespace

TVtUrlOpener SetVtUrlOpener(TVtUrlOpener opener)
{
    TVtUrlOpener previous = std::move(Opener());
    // A moved-from std::function has no defined content, so it is assigned at once.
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
    // An address without a scheme is relative and so refused.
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
    // Trimmed and parsed exactly as in the check, so the address opened is the one that was
    // tested.
    return OpenOrTell(QUrl(address.trimmed(), QUrl::StrictMode));
}

bool VtOpenFolder(const QString &path)
{
    return OpenOrTell(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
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

QStringList VtHelpPageIds(const QString &pageFile)
{
    QFile file(pageFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The help's own pages: small, written by us, ids in double quotes.
    static const QRegularExpression id(QStringLiteral("<[^>]*\\sid=\"([^\"]+)\""));
    QStringList ids;
    // At most 4 MB are read; an id beyond that is not found.
    const QString text = QString::fromUtf8(file.read(4 * 1024 * 1024));
    for (auto it = id.globalMatch(text); it.hasNext();)
        ids << it.next().captured(1);
    return ids;
}

QUrl VtHelpTopicUrl(const QString &topic, const QString &folder)
{
    const QString page = VtHelpPagePath(topic, folder);
    if (page.isEmpty())
        return QUrl();
    QUrl url = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath());
    // A page of the topic's own ends the search; a topic that is no plain name keeps the contents.
    if (!IsPageName(topic) || QFileInfo(page).fileName() != kIndexPage)
        return url;
    // No page of its own: the section written for it, on any page.
    const QDir dir(folder);
    const QStringList pages = dir.entryList({QStringLiteral("*") + kPageExt}, QDir::Files, QDir::Name);
    // Pages come sorted by name, so an id used on two pages always leads to the first of them.
    for (const QString &name : pages) {
        for (const QString &id : VtHelpPageIds(dir.filePath(name))) {
            if (id.compare(topic, Qt::CaseInsensitive) == 0) {
                QUrl section = QUrl::fromLocalFile(QFileInfo(dir.filePath(name)).absoluteFilePath());
                // The fragment takes the page's own spelling, because a browser compares fragments
                // with regard to case while topics are compared without it.
                section.setFragment(id);
                return section;
            }
        }
    }
    qCDebug(lcHelp).noquote() << "no help section for topic" << topic << "; the contents open";
    return url;
}

bool VtOpenHelpTopic(const QString &topic)
{
    const QUrl url = VtHelpTopicUrl(topic, VtHelpFolder());
    if (!url.isValid()) {
        qCWarning(lcHelp).noquote() << "no help pages in" << VtHelpFolder() << "for topic" << topic;
        return false;
    }
    return OpenOrTell(url);
}

void ShowHelpContents()
{
    // An empty topic is no page name, so the lookup falls through to index.html.
    VtOpenHelpTopic(QString());
}

void RegisterShellHelp()
{
    SetVtHelpTopicHandler([](const QString &topic) { VtOpenHelpTopic(topic); });
    SetVtHelpHandler([](int, const QString &) { ShowHelpContents(); });
}
