/*
 * Hosts the account wizards in one TVtAcctDisplay panel. The constructor registers a wizard class
 * name per TypeAcct row, InitForm asks the panel for one of them by type, and OnChanging copies
 * the caption of the incoming wizard to the dialog title.
 */
#include "AccountDlgFrm.h"

#include "AcctWizBaseFrm.h"
#include "VtAcctDisplay.h"
#include "VtGlobal.h"

#include <QVBoxLayout>

TAccountDlgForm::TAccountDlgForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("AccountDlgForm"));
    setWindowTitle(QStringLiteral("增加账户向导"));
    SetFormTitle(QStringLiteral("账户向导"));
    auto *layout = new QVBoxLayout(TitleBar);
    layout->setContentsMargins(0, 0, 0, 0);
    FormDsp = new TVtAcctDisplay(TitleBar);
    FormDsp->setObjectName(QStringLiteral("FormDsp"));
    layout->addWidget(FormDsp);
    FormDsp->setMinimumSize(644, 472);
    // The host has no size of its own to offer: the dialog keeps the client area.
    QWidget::layout()->setSizeConstraint(QLayout::SetMinimumSize);
    FormDsp->AfterAddForm = [](QObject *, QWidget *) {};
    FormDsp->OnChanging = [this](QObject *, QWidget *newForm, bool &) {
        if (auto *wizard = qobject_cast<TAcctWizBaseForm *>(newForm))
            SetFormTitle(wizard->WizardCaption());
    };
    if (TGlobalObject *global = VtGlobalObject()) {
        TVtQueryPtr q = global->OpenSql(QStringLiteral("SELECT TypeID,CreateClass FROM TypeAcct"));
        for (q->First(); !q->Eof(); q->Next()) {
            // Registered under TypeID, the number InitForm passes to ShowFormEx, so a type without
            // a row here has no wizard to show.
            FormDsp->ALLFormList().AddForm(q->FieldByName(QStringLiteral("TypeID")).AsInteger(),
                                           q->FieldByName(QStringLiteral("CreateClass")).AsString(),
                                           QStringLiteral("NONE"), QString(), QString());
        }
    }
}

TAccountDlgForm::~TAccountDlgForm()
{
    // The wizards go with the panel, before the dialog's own parts.
    delete FormDsp;
}

bool TAccountDlgForm::InitForm(int AAcctType)
{
    // The mask drops bit 7 and above: 138 (128 + 10) asks for type 10, while 80 passes unchanged.
    return FormDsp->ShowFormEx(AAcctType & 0x7F);
}
