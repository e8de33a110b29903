// The contact card: a four-tab form that adds or edits one contact with its
// card. Modal (AddContactDlg, behind the contact picker's "新建") or, with
// ShowAsPanel, the detail panel of the contact pages, which drive AddItem
// and UpdateItem themselves.
//
// The card works on a copy of the contact (FTempObject) reloaded from the
// book before it is shown, so the fields the card does not show (bank
// details, family and given names, the spare fields, photo, logo flag,
// attachment) are written back as they are stored. A rename gives every
// payee entry of the old name the new one in the same transaction.
//
// The three postal addresses share one place, chosen through the link
// "商务"/"住宅"/"其他"; the three e-mail edits likewise through "EMAIL".
// Countries come from "Country.dat" and regions with their cities and
// postal codes from "Region.dat" beside the program.
#pragma once

#include "ModalFrm.h"
#include "VtUtils.h"

#include <QComboBox>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TContactItem;
class TVtDateEdit;
class TVtTreeCombo;

// A combo whose items are filled each time it drops down.
class TVtFillOnDropCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit TVtFillOnDropCombo(QWidget *parent = nullptr);
    std::function<QStringList()> OnFill;
    // Fills the items now, keeping the typed text.
    void Fill();
    void showPopup() override;
};

// The address lookup files beside the program.
QStringList VtAddressCountries();
QStringList VtAddressRegions();
QStringList VtAddressCities(const QString &ARegion);
QString VtAddressPostalCode(const QString &ARegion, const QString &ACity);

class TContactDlgForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TContactDlgForm(QWidget *parent = nullptr);
    ~TContactDlgForm() override;

    // By state: asAdd clears, asUpdate loads, asBrowse loads a contact with
    // an ID and clears otherwise.
    void InitForm();
    void ClearContactInput();
    void LoadContactInput();
    void SaveContactInput();
    bool CheckContactInput();
    // Save the card; null when a check failed.
    TContactItem *AddItem();
    TContactItem *UpdateItem();
    void SaveContact();
    // The group picker's tree read afresh from the book, wholly expanded
    // (InitForm and every drop-down do it, so the tree follows the group
    // dialog).
    void FillGroupTree();
    void ShowAsPanel();
    void ShowAsForm();
    // The working copy: set its ID (or take a list item) before InitForm.
    TContactItem *TempObject() const { return FTempObject.get(); }
    // Shows one address set (1..3) or e-mail slot (1..3).
    void ShowAddressSet(int ASet);
    void ShowEmailSlot(int ASlot);

    QString OldName;
    TActionState FActionState = asAdd;
    TContactItem *FDlResult = nullptr;

    QTabWidget *pgcontact = nullptr;
    QLineEdit *vclname = nullptr;
    QComboBox *vclcontacttype = nullptr;
    TVtTreeCombo *vcltypeid = nullptr;
    QCheckBox *vclispayee = nullptr;
    QLineEdit *vclphone1 = nullptr;
    QLineEdit *vclphone2 = nullptr;
    QLineEdit *vclphone3 = nullptr;
    QLineEdit *vclphone4 = nullptr;
    QLineEdit *vclorganization = nullptr;
    QLineEdit *vclcontactunit = nullptr;
    QLineEdit *vcltitle = nullptr;
    QLineEdit *vclextended = nullptr;
    QLineEdit *vclrole = nullptr;
    QLineEdit *vclnickname = nullptr;
    QLineEdit *vclspouse = nullptr;
    QLineEdit *vclprefix = nullptr;
    QLineEdit *vclsuffix = nullptr;
    TVtDateEdit *vclbirthday = nullptr;
    QCheckBox *vclalertbirthday = nullptr;
    TVtDateEdit *vclanniversary = nullptr;
    QCheckBox *vclalertanniversary = nullptr;
    QComboBox *vclgender = nullptr;
    QLineEdit *vclhobby = nullptr;
    QLineEdit *vclSpecialty = nullptr;
    QLineEdit *vclFamilyMembers = nullptr;
    QToolButton *vcladdressType = nullptr;
    QStackedWidget *AddressSets = nullptr;
    QLineEdit *vclpostalcode[3] = {};
    TVtFillOnDropCombo *vclregion[3] = {};
    TVtFillOnDropCombo *vcllocality[3] = {};
    TVtFillOnDropCombo *vclcountry[3] = {};
    QLineEdit *vclstreet[3] = {};
    QToolButton *vclemailtype = nullptr;
    QStackedWidget *EmailSlots = nullptr;
    QLineEdit *vclemail[3] = {};
    QLineEdit *vclURL = nullptr;
    QLineEdit *Vclimnumber = nullptr;
    QPlainTextEdit *vclcomment = nullptr;

protected:
    void OkClicked() override;

private:
    QWidget *BuildBasicTab();
    QWidget *BuildGeneralTab();
    QWidget *BuildAddressTab();
    QWidget *BuildNoteTab();
    // Every plain text control with its card field.
    QList<QPair<QLineEdit *, QString *>> TextFields(class TContactDetail &ADetail) const;

    std::unique_ptr<TContactItem> FTempObject;
};

// The card as a modal dialog adding a contact, its name filled with AName:
// the new list item, or null.
TContactItem *AddContactDlg(QWidget *AParent = nullptr, const QString &AName = QString());
