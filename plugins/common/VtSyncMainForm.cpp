/*
 * Builds the sync dialog and carries one result out of it. A vendor button and InitForm both end
 * in OpenVendorForm, which looks the name up in a table shared by the whole module and hands the
 * factory it finds to the form display. A child form answers through ChildFormReturn, which stores
 * the vendor and XML and closes the dialog for the caller to read. The table must be filled before
 * a form is opened, and SetVtSyncDialog must run before a child form asks for VtSyncDialog.
 */
#include "VtSyncMainForm.h"

#include "VtDialogs.h"
#include "VtFormDisplay.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QHash<QString, TVtFormClass> &VendorForms()
{
    static QHash<QString, TVtFormClass> forms;
    return forms;
}

TMainForm *g_dialog = nullptr;

} // namespace

void VtRegisterVendorForm(const QString &vendor, TVtFormClass formClass)
{
    VendorForms().insert(vendor, std::move(formClass));
}

TVtFormClass VtVendorForm(const QString &vendor)
{
    // An unknown name yields an empty factory and adds no entry; OpenVendorForm tests for that.
    return VendorForms().value(vendor);
}

void VtClearVendorForms()
{
    VendorForms().clear();
}

TMainForm *VtSyncDialog()
{
    return g_dialog;
}

void SetVtSyncDialog(TMainForm *dialog)
{
    // Only the address is kept: VtSyncGetAcctDetail owns the dialog and sets null here before
    // destroying it.
    g_dialog = dialog;
}

TMainForm::TMainForm(const TSyncPlugInDesign &design, QWidget *parent) : TModalForm(parent), FDesign(design)
{
    setObjectName(QStringLiteral("TMainForm"));
    SetFormTitle(QStringLiteral("网账同步"));

    auto *layout = new QHBoxLayout(TitleBar);
    pnlleft = new QFrame(TitleBar);
    pnlleft->setObjectName(QStringLiteral("pnlleft"));
    pnlleft->setFixedWidth(FDesign.PanelWidth);
    auto *buttons = new QVBoxLayout(pnlleft);
    for (const TSyncVendorButton &b : FDesign.Buttons) {
        QAbstractButton *button = nullptr;
        if (b.Picture.isEmpty()) {
            button = new QPushButton(b.Vendor, pnlleft);
        } else {
            auto *tool = new QToolButton(pnlleft);
            tool->setIcon(QIcon(b.Picture));
            // With the default panel width of 161 the picture gets 121 by 48 pixels.
            tool->setIconSize(QSize(FDesign.PanelWidth - 40, 48));
            tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
            tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            tool->setToolTip(b.Vendor);
            tool->setAccessibleName(b.Vendor);
            button = tool;
        }
        button->setObjectName(b.ObjectName);
        const QString vendor = b.Vendor;
        connect(button, &QAbstractButton::clicked, this, [this, vendor] { OpenVendorForm(vendor); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addWidget(pnlleft);
    // Creates FFormDisplay, so it must run before the next line puts that widget in the layout.
    FormCreate();
    layout->addWidget(FFormDisplay, 1);

    if (FDesign.ClientSize.isValid())
        resize(FDesign.ClientSize);
    if (FDesign.Maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

TMainForm::~TMainForm()
{
    // The child forms go with the dialog, now: the library may be let go as
    // soon as GetAcctDetail returns.
    delete FFormDisplay;
    FFormDisplay = nullptr;
}

void TMainForm::FormCreate()
{
    FDetailXML.clear();
    FVendor = FDesign.DefaultVendor;
    // On 15 March the range runs from 15 February to 16 March, until InitForm replaces it.
    FFromDate = TDateTime::Now().AddMonths(-1);
    FEndDate = TDateTime::Now().AddDays(1);
    CreateFormDisplay();
}

void TMainForm::CreateFormDisplay()
{
    FFormDisplay = new TVtFormDisplay(TitleBar);
    FFormDisplay->setObjectName(QStringLiteral("FormDisplay"));
}

void TMainForm::InitForm(const QString &AVendor, const TDateTime &AFromDate, const TDateTime &AEndDate)
{
    FVendor = AVendor;
    FFromDate = AFromDate;
    FEndDate = AEndDate;
    OpenVendorForm(FVendor);
}

void TMainForm::OpenVendorForm(const QString &Name)
{
    TVtFormClass formClass = VtVendorForm(Name);
    if (!formClass && !FDesign.FallbackVendor.isEmpty())
        formClass = VtVendorForm(FDesign.FallbackVendor);
    if (formClass)
        FFormDisplay->AddFormClass(formClass, true);
}

void TMainForm::ChildFormReturn(bool AResult, const QString &AVendor, const QString &ADetailXML)
{
    if (FReturned)
        return; // the first result ends the dialog; a later one changes nothing
    FReturned = true;
    FDetailXML.clear();
    if (AResult) {
        FVendor = AVendor;
        FDetailXML = ADetailXML;
    }
    // A refused result closes with mrOk too; the caller tells it by the empty DetailXML.
    done(mrOk);
}

QAbstractButton *TMainForm::VendorButton(const QString &objectName) const
{
    // Null when no button under the panel has that object name.
    return pnlleft->findChild<QAbstractButton *>(objectName);
}
