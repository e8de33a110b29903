#include "VtBookDialogs.h"

#include "FirstFrm.h"
#include "ModalFrm.h"

#include <QCoreApplication>
#include <algorithm>
#include <QFileDialog>
#include <QFileInfo>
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

QString ExecuteBookFileDialog(const TVtBookFileRequest &request)
{
    QFileDialog dialog;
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
    // Wide and tall enough that name, size, type and date show whole.
    const int line = dialog.fontMetrics().height();
    dialog.resize(std::max(dialog.sizeHint().width(), 50 * line), std::max(dialog.sizeHint().height(), 30 * line));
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
