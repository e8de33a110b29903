// exchange_gallery <folder>: writes xmlexport.png and xmlimport.png (the
// book-exchange dialogs as they open on the fixture book), xmlexport-check.png
// (a refused check with its balloon), xmlimport-running.png (an import of
// the whole book caught mid-run), qifexport.png and qifimport.png into the
// folder. It runs in a temporary home,
// so nothing of the user's is touched.

#include "ModalFrm.h"
#include "QifExchangeFrm.h"
#include "VtCheckList.h"
#include "VtClassRegistry.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtPlanning.h"
#include "VtTBXControlsEdit.h"
#include "VtTheme.h"
#include "VtUiServices.h"
#include "VtXML.h"
#include "VtXMLKinds.h"
#include "XmlExchangeFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QString g_folder;

// The closing messages would wait for a click: answered at once.
class TQuietMessages : public TVtMessageService
{
public:
    int ShowMessageDlgPosHelp(const QString &, TMsgDlgType, TMsgDlgButtons, int, int, int, const QString &) override
    {
        return mrNo;
    }
};

void Grab(QWidget &w, const QString &name)
{
    w.show();
    QCoreApplication::processEvents();
    w.grab().save(g_folder + QLatin1Char('/') + name);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.global.debug=false\nvantrel.global.info=false"));
    g_folder = app.arguments().value(1, QStringLiteral("."));
    QDir().mkpath(g_folder);
    TQuietMessages messages;
    SetVtMessageService(&messages);
    VtApplyTheme();
    VtRegisterLedger();
    VtRegisterPlanning();
    RegisterUiClasses();
    VtRegisterExchange();

    vttest::TFixtureBook book(home.path() + QStringLiteral("/gallery.vtb"));
    const QString file = home.path() + QStringLiteral("/家庭账簿.xml");

    // The export as it opens, then a refused check, then the whole book
    // written for the import below.
    SetVtDialogRunner([&](QDialog &dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            files->selectFile(file);
            return int(QDialog::Accepted);
        }
        auto *form = qobject_cast<TXmlExportForm *>(&dialog);
        if (!form)
            return int(QDialog::Accepted);
        Grab(*form, QStringLiteral("xmlexport.png"));
        for (int i = 0; i < form->GridAcct->count(); ++i)
            form->GridAcct->SetChecked(i, false);
        form->btnOk->click();
        Grab(*form, QStringLiteral("xmlexport-check.png"));
        form->btnselectacctall->click();
        form->vclfromdate->SetDate(TDateTime::Encode(1949, 10, 1));
        form->vclfilename->ComboButton()->click();
        form->btnOk->click();
        return form->result();
    });
    ShowXmlExportDlg();

    // A fresh book from the empty template takes the import.
    const QString fresh = home.path() + QStringLiteral("/新账簿.vtb");
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), fresh);
    QFile::setPermissions(fresh, QFile::ReadOwner | QFile::WriteOwner);
    TGlobalObject target;
    target.OpenDB(fresh);
    SetVtGlobalObject(&target);
    SetVtDialogRunner([&](QDialog &dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            files->selectFile(file);
            return int(QDialog::Accepted);
        }
        auto *form = qobject_cast<TXmlImportForm *>(&dialog);
        if (!form)
            return int(QDialog::Accepted);
        Grab(*form, QStringLiteral("xmlimport.png"));
        form->vclfilename->ComboButton()->click();
        // Caught while the run repaints its bar.
        bool taken = false;
        auto *timer = new QTimer(form);
        QObject::connect(timer, &QTimer::timeout, form, [&] {
            if (!taken && form->BarExport->isVisible() && form->BarExport->value() >= 12) {
                taken = true;
                form->grab().save(g_folder + QStringLiteral("/xmlimport-running.png"));
            }
        });
        timer->start(0);
        form->btnOk->click();
        return form->result();
    });
    ShowXmlImportDlg();

    // The QIF dialogs on the imported book, an account chosen.
    QString name;
    SetVtDialogRunner([&](QDialog &dialog) {
        auto *form = qobject_cast<TQifExchangeForm *>(&dialog);
        if (!form)
            return int(QDialog::Accepted);
        form->vclaccount->setCurrentIndex(form->vclaccount->findText(QStringLiteral("信用卡")));
        Grab(*form, name);
        form->reject();
        return form->result();
    });
    name = QStringLiteral("qifexport.png");
    ShowQifExportDlg();
    name = QStringLiteral("qifimport.png");
    ShowQifImportDlg();
    SetVtDialogRunner({});
    SetVtGlobalObject(nullptr);
    return 0;
}
