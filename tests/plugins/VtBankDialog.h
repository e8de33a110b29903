// Quilmor's sync dialog opened on one bank's form, as the plug-in shows it,
// for the tests that drive a bank form through its controls.
#pragma once

#include "BankForms.h"
#include "VtFormDisplay.h"
#include "VtSyncDesigns.h"
#include "VtSyncMainForm.h"
#include "VtTBXControlsEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace plugintest {

// The sync dialog of Quilmor on this program's copy of its forms, opened for
// a bank over 2014-11-01 13:00 to 2014-11-30 08:00.
class TBankDialog
{
public:
    explicit TBankDialog(const QString &vendor)
    {
        VtClearVendorForms();
        VtRegisterQuilmorForms();
        // The bank pictures are resources of the library, not of this program.
        TSyncPlugInDesign design = VtQuilmorDesign();
        for (TSyncVendorButton &button : design.Buttons)
            button.Picture.clear();
        Dialog = std::make_unique<TMainForm>(design);
        Dialog->setWindowState(Qt::WindowNoState);
        Dialog->resize(900, 560);
        SetVtSyncDialog(Dialog.get());
        Dialog->InitForm(vendor, TDateTime::FromQDate(QDate(2014, 11, 1), QTime(13, 0)),
                         TDateTime::FromQDate(QDate(2014, 11, 30), QTime(8, 0)));
        Dialog->show();
        Form = qobject_cast<quilmor::TBaseForm *>(Dialog->FormDisplay()->ActiveForm());
    }
    ~TBankDialog()
    {
        SetVtSyncDialog(nullptr);
        Dialog.reset();
        VtClearVendorForms();
    }

    // Chooses the file mode where the form has two, types the path into
    // the file box and presses "导入文件".
    void Import(const QString &path)
    {
        if (auto *fileMode = Form->findChild<QRadioButton *>(QStringLiteral("rbnfile")))
            QTest::mouseClick(fileMode, Qt::LeftButton);
        Form->vclfilename->clear();
        if (!path.isEmpty())
            QTest::keyClicks(Form->vclfilename, path);
        QTest::mouseClick(Form->btnimport, Qt::LeftButton);
    }
    QString Status() const { return Form->lblstatushint->text(); }

    std::unique_ptr<TMainForm> Dialog;
    quilmor::TBaseForm *Form = nullptr;
};

} // namespace plugintest
