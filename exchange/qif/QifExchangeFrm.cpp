/*
 * Runs the two QIF dialogs: one writes an account's records, the categories and the account list
 * to a file, the other reads such a file into the book. Both stand on a shared base that builds
 * the fields, fills the account list and checks the input. Each OK handler passes the choices to a
 * TQifAPI that lives for one run, and returns at once while Running() answers true. InitForm must
 * come before the dialog is shown, since the constructors neither fill the account list nor set
 * the dates. The import hands its record count back through TotalImport.
 */
#include "QifExchangeFrm.h"

#include "DmUnit.h"
#include "VtAPI.h"
#include "VtAccount.h"
#include "VtBookMatch.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtQifAPI.h"
#include "VtTBXControlsEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the pointer in its own type, so a widget can be created, named and assigned in one
// expression.
template <class T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// --- the shared base ------------------------------------------------------------------

TQifExchangeForm::TQifExchangeForm(QWidget *parent, const QString &action, const QString &fileLabel,
                                   const QString &accountLabel)
    : TExchangeFileForm(parent, action)
{
    vclaccount = Named(new QComboBox(TitleBar), "vclaccount");
    vclaccount->setMaxVisibleItems(20);
    vclfromdate = Named(new TVtDateEdit(TitleBar), "vclfromdate");
    vclenddate = Named(new TVtDateEdit(TitleBar), "vclenddate");

    // The action word goes in front of each caption: "导出" gives "导出的时间段：", "导入" gives "导入的时间段：".
    auto *dateGroup = Named(new QGroupBox(action + QStringLiteral("的时间段："), TitleBar), "gbxdate");
    auto *dh = new QHBoxLayout(dateGroup);
    dh->addWidget(new QLabel(QStringLiteral("从"), dateGroup));
    dh->addWidget(vclfromdate, 1);
    dh->addWidget(new QLabel(QStringLiteral("至"), dateGroup));
    dh->addWidget(vclenddate, 1);

    gbxoption = Named(new QGroupBox(action + QStringLiteral("选项："), TitleBar), "gbxoption");
    cbxcategory = Named(new QCheckBox(action + QStringLiteral("收支分类"), gbxoption), "cbxcategory");
    cbxaccount = Named(new QCheckBox(action + QStringLiteral("账户列表"), gbxoption), "cbxaccount");
    cbxtransact = Named(new QCheckBox(action + QStringLiteral("收支流水"), gbxoption), "cbxtransact");
    // With the records ticked from the start, an untouched form already meets the rule that at
    // least one option is chosen.
    cbxtransact->setChecked(true);
    auto *oh = new QHBoxLayout(gbxoption);
    oh->addWidget(cbxcategory);
    oh->addWidget(cbxaccount);
    oh->addWidget(cbxtransact);
    oh->addStretch(1);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(VtFormLabel(fileLabel), vclfilename);
    form->addRow(VtFormLabel(accountLabel), vclaccount);
    FMain = new QVBoxLayout;
    FMain->addLayout(form);
    FMain->addWidget(dateGroup);
    FMain->addWidget(gbxoption);
    TitleBar->setLayout(FMain);
    SetTabChain({vclaccount, vclfromdate, vclenddate, cbxcategory, cbxaccount, cbxtransact});
}

void TQifExchangeForm::InitForm()
{
    LoadAccountList();
    const TDateTime today = TDateTime::Today();
    vclenddate->SetDate(today);
    vclfromdate->SetDate(today.AddMonths(-3));
}

// Written-off accounts are left out. The account's ID travels as the item's data, which
// AccountID() reads back, so the shown name is never used for lookup.
void TQifExchangeForm::LoadAccountList()
{
    vclaccount->clear();
    const TAccount *accounts = ::AcctList(VtRequireGlobal());
    for (int i = 0; i < accounts->Count(); ++i) {
        const TAcctBasicItem *a = accounts->Items(i);
        if (!a->WriteOff())
            vclaccount->addItem(a->Name(), a->ID());
    }
    // Qt selects the first item added to an empty combo box. Without this reset a user who
    // overlooked the field would run against that account instead of being asked for one.
    vclaccount->setCurrentIndex(-1);
}

// 0 stands for no choice; CheckInput tests for it.
int TQifExchangeForm::AccountID() const
{
    return vclaccount->currentIndex() < 0 ? 0 : vclaccount->currentData().toInt();
}

// Decides in both OK handlers whether the investment or the ordinary record converter runs. 24 is
// not in the list, so an account of that type takes the ordinary path.
bool TQifExchangeForm::IsInvestKind(int acctType)
{
    switch (acctType) {
    case 20: case 21: case 22: case 23: case 25: case 26: return true;
    default: return false;
    }
}

// Stops at the first failed rule and puts the hint on the field concerned. With
// accountForRecordsOnly set, ticking only the categories passes without an account, so a caller
// may then see AccountID() as 0; with the records ticked it cannot.
bool TQifExchangeForm::CheckInput(const QString &noFile, const QString &noAccount, const QString &noOption,
                                  bool accountForRecordsOnly)
{
    if (!CheckTypedFields())
        return false;
    if (VtTrim(vclfilename->text()).isEmpty()) {
        HintError(vclfilename, noFile);
        return false;
    }
    // An export needs an account even when only categories or accounts go;
    // an import only for the records, so a new book without an account can
    // take a file's category and account lists.
    if (AccountID() == 0 && (!accountForRecordsOnly || cbxtransact->isChecked())) {
        HintError(vclaccount, noAccount);
        return false;
    }
    // Equal dates pass, which gives a range of a single day.
    if (vclfromdate->Date() > vclenddate->Date()) {
        HintError(vclenddate, QStringLiteral("请正确设置开始日期及截止日期！"));
        return false;
    }
    if (!cbxcategory->isChecked() && !cbxaccount->isChecked() && !cbxtransact->isChecked()) {
        HintError(gbxoption, noOption);
        return false;
    }
    return true;
}

// --- export ---------------------------------------------------------------------------

TQifExportForm::TQifExportForm(QWidget *parent)
    : TQifExchangeForm(parent, QStringLiteral("导出"), QStringLiteral("文件保存为"), QStringLiteral("导出的账户"))
{
    setObjectName(QStringLiteral("QifExportForm"));
    SetFormTitle(QStringLiteral("QIF格式导出"));
    resize(520, 300);
}

void TQifExportForm::InitForm()
{
    TQifExchangeForm::InitForm();
    vclfilename->setText(QDir(GetDataPath()).filePath(QStringLiteral("导出.qif")));
}

void TQifExportForm::Browse()
{
    ChooseFile(true, QStringLiteral("QIF (*.qif)"), QStringLiteral("qif"));
}

// Gathers every chosen section in memory and calls SaveToFile last, so a converter that throws
// stops the run before the target file is written.
void TQifExportForm::OkClicked()
{
    if (Running()
        || !CheckInput(QStringLiteral("请选择文件保存目录！"), QStringLiteral("请选择要导出的收支流水的账户！"),
                       QStringLiteral("您至少要选择一项导出内容")))
        return;
    TGlobalObject &global = VtRequireGlobal();
    const int acctId = AccountID();
    const bool invest = IsInvestKind(::AcctList(global)->GetAcctType(acctId));
    SetRunning(true);
    try {
        TQifAPI api(&global);
        api.SetFromDate(vclfromdate->Date());
        api.SetEndDate(vclenddate->Date());
        QStringList sections;
        if (cbxcategory->isChecked())
            sections << api.CategoryToQif();
        if (cbxaccount->isChecked())
            sections << api.AccountToQif();
        if (cbxtransact->isChecked())
            sections << (invest ? api.InveTranToQif(acctId) : api.NonInveTranToQif(acctId));
        TQifAPI::SaveToFile(vclfilename->text(), sections);
    } catch (const std::exception &e) {
        ShowRunError(e);
        return;
    }
    SetRunning(false);
    ShowPlainMessage(QStringLiteral("导出成功！"));
    accept();
}

// --- import ---------------------------------------------------------------------------

TQifImportForm::TQifImportForm(QWidget *parent)
    : TQifExchangeForm(parent, QStringLiteral("导入"), QStringLiteral("QIF文件"), QStringLiteral("导入到账户"))
{
    setObjectName(QStringLiteral("QifImportForm"));
    SetFormTitle(QStringLiteral("QIF导入"));
    lblhint = Named(new QLabel(TitleBar), "lblhint");
    lblhint->setWordWrap(true);
    MainLayout()->addWidget(lblhint);
    resize(520, 320);
}

void TQifImportForm::Browse()
{
    // An .ofx file is read as QIF.
    ChooseFile(false, QStringLiteral("QIF (*.qif);;OFX (*.ofx)"), QString());
}

// Works in three stages: load the file, ask about records the book already holds, then enter the
// data through RunImport.
void TQifImportForm::OkClicked()
{
    if (Running()
        || !CheckInput(QStringLiteral("请选择QIF文件！"), QStringLiteral("请选择要导入收支流水的账户！"),
                       QStringLiteral("您至少要选择一项导入内容"), true))
        return;
    TGlobalObject &global = VtRequireGlobal();
    const int acctId = AccountID();
    // The kind matters only when records are imported, and CheckInput has then made sure that
    // acctId is not 0.
    const bool invest = IsInvestKind(::AcctList(global)->GetAcctType(acctId));
    const QString file = vclfilename->text();
    lblhint->setText(QStringLiteral("正在导入，这个过程时间较长，请稍候！"));
    SetRunning(true);
    // Lets the hint be painted before the load blocks the event loop. A second click on OK
    // delivered here is stopped by the Running() test.
    QApplication::processEvents();

    TQifAPI api(&global);
    // A file that cannot be read or decoded writes nothing.
    if (api.LoadFromFile(file) < 0) {
        SetRunning(false);
        lblhint->clear();
        ShowMessageDlg(api.QifDoc().ErrorText(), mtError, TMsgDlgButtons(mbOK));
        return;
    }
    // Set ahead of both CountRepeats and RunImport, so the two work with the same range.
    api.SetFromDate(vclfromdate->Date());
    api.SetEndDate(vclenddate->Date());
    // The ticks are copied because events are pumped during the import; a box changed midway
    // cannot alter what this run enters.
    const bool categories = cbxcategory->isChecked();
    const bool accounts = cbxaccount->isChecked();
    const bool transactions = cbxtransact->isChecked();
    // A file imported before is said before anything is entered: the user
    // skips the records the book holds, enters them all or stops.
    if (transactions) {
        TQifAPI::TRepeats repeats;
        try {
            repeats = api.CountRepeats(acctId, invest);
        } catch (const std::exception &e) {
            lblhint->clear();
            ShowRunError(e);
            return;
        }
        if (repeats.Repeats > 0) {
            const int answer = ShowMessageDlg(VtRepeatQuestion(repeats.Records, repeats.Repeats), mtConfirmation,
                                              TMsgDlgButtons(mbYes) | mbNo | mbCancel);
            // Yes skips the repeats and No enters them all; any other answer ends the run before
            // RunImport.
            if (answer != mrYes && answer != mrNo) {
                SetRunning(false);
                lblhint->clear();
                return;
            }
            api.SetSkipRepeats(answer == mrYes);
        }
    }
    api.OnPumpEvents = [] { QApplication::processEvents(); };
    int count = 0;
    try {
        // The first callback enters the lists, categories before accounts; the second enters the
        // records and returns their number, or 0 when they are not ticked. Both capture this
        // function's locals by reference, so they must not be kept beyond it.
        count = api.RunImport(
            QFileInfo(file).absoluteFilePath(),
            [&] {
                if (categories)
                    api.QifToCategory();
                if (accounts)
                    api.QifToAccount();
            },
            [&](TSyncDetail &detail) {
                if (!transactions)
                    return 0;
                return invest ? api.QifToInveTran(acctId, detail) : api.QifToNonInveTran(acctId, detail);
            });
    } catch (const std::exception &e) {
        lblhint->clear();
        ShowRunError(e);
        return;
    }
    SetRunning(false);
    TotalImport = count;
    accept();
    // accept() closes the dialog but does not end this function, so api is still alive here and
    // its refusals can be shown after the form has gone.
    VtShowImportResult(QStringLiteral("成功导入") + QString::number(count) + QStringLiteral("条记录！"), api.Refusals());
}

// --- creators ------------------------------------------------------------------------

void ShowQifExportDlg()
{
    TQifExportForm form;
    form.InitForm();
    VtExecModal(form);
}

// The form lives on the stack, so the count is read after the modal loop ends and before the form
// is destroyed.
int ShowQifImportDlg()
{
    TQifImportForm form;
    form.InitForm();
    VtExecModal(form);
    return form.TotalImport;
}
