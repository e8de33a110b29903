#include "VtBookDialogs.h"

#include "FirstFrm.h"
#include "ModalFrm.h"
#include "RestoreSelectFrm.h"
#include "VtMoney.h"

#include <QCoreApplication>
#include <algorithm>
#include <QFileDialog>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <QUrl>
#include "VtDialogs.h"
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcBookDialogs, "vantrel.bookdialogs")

QString VtBookDialogFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // The dialog reads the patterns from the parentheses at the end.
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

// The file list in the house's words: a file's size as every dialog of the
// program writes it ("228KB"), the program's own files by their kind, and
// the date as every date of the program reads ("2026-12-16 11:54"), not in
// the desktop's own language.
class TBookFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < kSize || index.column() > kDate)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (index.column() == kDate)
            return info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        if (index.column() == kType) {
            const QString kind = info.isDir() ? QString() : VtBookFileKindText(info.fileName());
            return kind.isEmpty() ? QIdentityProxyModel::data(index, role) : QVariant(kind);
        }
        return info.isDir() ? QString() : VtFileSizeText(info.size());
    }

private:
    static constexpr int kSize = 1;
    static constexpr int kType = 2;
    static constexpr int kDate = 3;
};

} // namespace

QString VtFileSizeText(qint64 ABytes)
{
    return VtFormatMoney(Money::FromUnits(std::max<qint64>(ABytes, 0) / 1024), 0) + QStringLiteral("KB");
}

QString VtBookFileKindText(const QString &AFileName)
{
    const QString suffix = QFileInfo(AFileName).suffix();
    if (suffix.compare(QLatin1String("vtb"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("账簿文件");
    if (suffix.compare(QLatin1String("vtz"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("账簿备份文件");
    return QString();
}

QList<QUrl> VtBookSidebarUrls(const QString &AInitialDir)
{
    // The computer, the home folder and the folder the dialog opens in;
    // never a temporary folder, which is nobody's place for a book.
    const QString temp = QDir(QDir::tempPath()).canonicalPath();
    QList<QUrl> urls{QUrl(QStringLiteral("file:"))};
    for (const QString &folder : {QDir::homePath(), AInitialDir}) {
        const QString path = QDir(folder).canonicalPath();
        if (folder.isEmpty() || path.isEmpty() || path == temp || path.startsWith(temp + QLatin1Char('/')))
            continue;
        const QUrl url = QUrl::fromLocalFile(path);
        if (!urls.contains(url))
            urls << url;
    }
    return urls;
}

QString ExecuteBookFileDialog(const TVtBookFileRequest &request)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new TBookFileColumns(&dialog));
    dialog.setWindowTitle(request.Title);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.DefaultExt.isEmpty())
        dialog.setDefaultSuffix(request.DefaultExt);
    if (!request.Filter.isEmpty())
        dialog.setNameFilter(VtBookDialogFilter(request.Filter));
    if (!request.InitialDir.isEmpty())
        dialog.setDirectory(request.InitialDir);
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    // The overwrite question is ours, so it speaks through the program's
    // message service like every other question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setSidebarUrls(VtBookSidebarUrls(request.InitialDir));
    // Wide and tall enough that name, size, type and date show whole: the
    // name takes what the other columns leave.
    const int line = dialog.fontMetrics().height();
    dialog.resize(std::max(dialog.sizeHint().width(), 50 * line), std::max(dialog.sizeHint().height(), 30 * line));
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (VtExecModal(dialog) != QDialog::Accepted)
        return QString();
    const QString file = dialog.selectedFiles().value(0);
    if (!request.Save || file.isEmpty() || !QFileInfo::exists(file))
        return file;
    // No: nothing is chosen, nothing is replaced.
    if (ShowMessageDlg(QStringLiteral("“") + file + QStringLiteral("”已经存在，要替换它吗？"), mtConfirmation,
                       mbYes | mbNo)
        != mrYes)
        return QString();
    return file;
}

void RegisterShellBookDialogs()
{
    SetVtFirstFormDialog(&ExecuteFirstForm);
    SetVtBookFileDialog(&ExecuteBookFileDialog);
    // A backup given at start over a protected book asks for its password.
    SetVtBookPasswordDialog(&VtRestorePasswordGiven);
}

bool InstallQtChineseTranslations()
{
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *candidate = new QTranslator(QCoreApplication::instance());
    if (!candidate->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qCWarning(lcBookDialogs) << "Qt's Chinese translations are not installed";
        delete candidate;
        return false;
    }
    QCoreApplication::installTranslator(candidate);
    translator = candidate;
    return true;
}
