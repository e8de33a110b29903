// The sync dialog of a plug-in library ("网账同步"): a left panel with one
// button per vendor and a form host on the right that shows the vendor's
// child form. GetAcctDetail creates one for the length of the call; a child
// form reaches it through VtSyncDialog() and hands its result back with
// ChildFormReturn, which ends the dialog.
//
// Both libraries build the same dialog; they differ only in their design
// (vendor buttons, default vendor, the form for unknown names, size).
#pragma once

#include "ModalFrm.h"
#include "VtClassRegistry.h"
#include "VtDateValue.h"

#include <QList>
#include <QSize>
#include <QString>

class QAbstractButton;
class QFrame;
class TVtFormDisplay;

// One vendor button of the left panel. A button with a picture shows the
// picture only (its vendor is the tooltip); one without shows the vendor.
struct TSyncVendorButton
{
    QString ObjectName;
    QString Vendor;
    QString Picture; // a resource path, or empty
};

struct TSyncPlugInDesign
{
    // FVendor before InitForm.
    QString DefaultVendor;
    // The vendor whose form opens for a name that has none; empty: no form.
    QString FallbackVendor;
    QList<TSyncVendorButton> Buttons;
    int PanelWidth = 161;
    // The dialog's client size, or maximised.
    QSize ClientSize;
    bool Maximised = false;
};

// The child forms of the library, by vendor name (exact comparison). Each
// library fills its own table at its first call; a vendor without a form
// shows only the buttons.
void VtRegisterVendorForm(const QString &vendor, TVtFormClass formClass);
TVtFormClass VtVendorForm(const QString &vendor);
void VtClearVendorForms();

class TMainForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TMainForm(const TSyncPlugInDesign &design, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Takes the caller's vendor and range and shows the vendor's form.
    void InitForm(const QString &AVendor, const TDateTime &AFromDate, const TDateTime &AEndDate);
    // Shows the child form of the vendor (the fallback's for an unknown
    // name, nothing when there is none). A form shown before stays alive,
    // hidden, until the dialog goes.
    void OpenVendorForm(const QString &Name);
    // A child form's result: ends the dialog. With AResult the vendor and the
    // XML become the dialog's result; without, the result is empty and the
    // vendor stays.
    Q_INVOKABLE void ChildFormReturn(bool AResult, const QString &AVendor, const QString &ADetailXML);

    const QString &DetailXML() const { return FDetailXML; }
    const QString &Vendor() const { return FVendor; }
    const TDateTime &FromDate() const { return FFromDate; }
    const TDateTime &EndDate() const { return FEndDate; }
    TVtFormDisplay *FormDisplay() const { return FFormDisplay; }
    QFrame *LeftPanel() const { return pnlleft; }
    QAbstractButton *VendorButton(const QString &objectName) const;

private:
    void FormCreate();
    void CreateFormDisplay();

    TSyncPlugInDesign FDesign;
    QFrame *pnlleft = nullptr;
    TVtFormDisplay *FFormDisplay = nullptr;
    QString FDetailXML;
    QString FVendor;
    TDateTime FFromDate;
    TDateTime FEndDate;
    bool FReturned = false;
};

// The dialog of the GetAcctDetail call in progress, or null.
TMainForm *VtSyncDialog();
void SetVtSyncDialog(TMainForm *dialog);
