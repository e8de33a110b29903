// report_gallery <folder>: builds the fixture book in a temporary folder and
// writes the report screens into the folder: reportcenter.png,
// summary-grid.png, summary-pies.png and the filter dialog's sheets
// reportoption-<n>.png.

#include "ModalFrm.h"
#include "ReportCenterFrm.h"
#include "ReportMasterInexFrm.h"
#include "ReportOptionFrm.h"
#include "VtClassRegistry.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtFixtureBook.h"
#include "VtLedger.h"
#include "VtReportServices.h"
#include "VtTheme.h"

#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

QString g_folder;

void Save(QWidget *widget, const QString &name)
{
    QCoreApplication::processEvents();
    widget->grab().save(g_folder + QLatin1Char('/') + name);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QApplication app(argc, argv);
    g_folder = app.arguments().value(1, QStringLiteral("."));
    QDir().mkpath(g_folder);
    VtInstallDefaultMessageService();
    VtApplyTheme();
    VtRegisterLedger();
    RegisterUiClasses();
    RegisterReportsClasses();

    vttest::TFixtureBook fixture(home.path() + QStringLiteral("/家庭账本.vtb"));

    TReportCenterPage centre;
    centre.resize(1000, 560);
    centre.show();
    centre.AdjustPanel();
    Save(&centre, QStringLiteral("reportcenter.png"));

    TReportMasterInexPage summary;
    summary.resize(1000, 620);
    summary.show();
    summary.ActivatePage();
    summary.vclfromdate->SetDate(TDateTime::Encode(2014, 1, 1));
    summary.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
    summary.RefreshReport();
    Save(&summary, QStringLiteral("summary-grid.png"));
    summary.btntabmaster->click();
    Save(&summary, QStringLiteral("summary-pies.png"));

    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        if (auto *form = qobject_cast<TReportOptionForm *>(&dialog)) {
            for (int i = 0; i < form->pagecontrol->count(); ++i) {
                form->ShowSheet(i);
                Save(&dialog, QStringLiteral("reportoption-%1.png").arg(i));
            }
        }
        return int(mrCancel);
    });
    TReportFilter option;
    option.InitParam();
    ShowReportOptionDlg(option);
    return 0;
}
