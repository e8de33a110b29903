// One whole call of Syncora's GetAcctDetail as the sync centre makes it: the
// vendor's form found in the dialog, the user name and password typed, "登录"
// pressed, and what the form shows and the call returns.
#pragma once

#include "VtDateValue.h"
#include "VtPlugInApi.h"
#include "VtPlugInTestKit.h"
#include "VtTypeKeys.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <string>

namespace plugintest {

struct TServiceRun
{
    QString xml;
    QString vendor;
    QString status;
    QString loginCaption;
    bool formShown = false;
};

// form: the form's object name; before runs in the dialog before the click.
inline TServiceRun RunSyncora(const QString &vendorName, const QString &formName, const QString &user,
                              const QString &password, const TDateTime &from, const TDateTime &end,
                              const std::function<void(QWidget &form)> &before = {})
{
    TServiceRun run;
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/libsyncora.so"));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        return run;
    const auto getAcctDetail = reinterpret_cast<TVtGetAcctDetailFunc>(library.resolve(VtPlugInGetAcctDetailName));
    if (!getAcctDetail)
        return run;
    TScriptedDialogs script([&](QDialog &dialog) {
        dialog.show();
        QWidget *form = dialog.findChild<QWidget *>(formName);
        run.formShown = form && form->isVisible();
        if (!form)
            return int(QDialog::Rejected);
        vttest::TypeKeys(form->findChild<QLineEdit *>(QStringLiteral("edtusername")), user);
        vttest::TypeKeys(form->findChild<QLineEdit *>(QStringLiteral("edtpassword")), password);
        if (before)
            before(*form);
        auto *login = form->findChild<QPushButton *>(QStringLiteral("btnlogin"));
        QTest::mouseClick(login, Qt::LeftButton);
        run.status = form->findChild<QLabel *>(QStringLiteral("lblstatushint"))->text();
        run.loginCaption = login->text();
        if (dialog.result() != QDialog::Accepted && dialog.isVisible())
            dialog.reject();
        return dialog.result();
    });
    const std::u16string in(reinterpret_cast<const char16_t *>(vendorName.utf16()), size_t(vendorName.size()));
    const char16_t *vendor = in.c_str();
    const char16_t *xml = getAcctDetail(&vendor, from.ToDays(), end.ToDays());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run.xml = Text(xml);
    run.vendor = Text(vendor);
    library.unload();
    return run;
}

} // namespace plugintest
