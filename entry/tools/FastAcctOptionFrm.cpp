/*
 * Supplies the account side of the fast link options: LinkSql hands the base form the statements
 * for listing account kinds with their accounts and for reading, deleting and inserting the links
 * of one page in TypeAcctFastLink.
 */
#include "FastAcctOptionFrm.h"

#include "VtDialogs.h"

#include <memory>

namespace {

// Account kinds from cash upwards: groups and multi-account cards stay out.
constexpr int kFirstAcctKind = 10;

} // namespace

TFastAcctOptionForm::TFastAcctOptionForm(QWidget *parent) : TFastLinkOptionForm(parent)
{
    setObjectName(QStringLiteral("FastAcctOptionForm"));
}

// Children lists the accounts of one kind and leaves out those written off. NameColumn and
// IDColumn must match the columns that InsertLink fills.
TFastLinkOptionForm::TLinkSql TFastAcctOptionForm::LinkSql() const
{
    TLinkSql sql;
    sql.Roots = QStringLiteral("SELECT TypeID,TypeName From TypeAcct WHERE TypeID>=:TypeID");
    sql.RootParams = QVariantList{kFirstAcctKind};
    sql.Children = QStringLiteral("SELECT AcctID,AcctName From AcctBasic WHERE AcctType=:AcctType AND WriteOff=0");
    sql.Chosen = QStringLiteral("SELECT * From TypeAcctFastLink WHERE PageID=:AID");
    sql.NameColumn = QStringLiteral("TypeAcctName");
    sql.IDColumn = QStringLiteral("TypeAcctID");
    sql.DeleteSet = QStringLiteral("DELETE FROM TypeAcctFastLink WHERE PageID=:AID");
    sql.InsertLink = QStringLiteral("Insert Into TypeAcctFastLink (PageID,TypeAcctID,TypeAcctName)"
                                    " Values (:PageID,:TypeAcctID,:TypeAcctName)");
    return sql;
}

// True only when the dialog closes with OK.
bool ShowFastAcctOptionDlg(int APageID)
{
    auto form = std::make_unique<TFastAcctOptionForm>();
    form->InitForm(APageID);
    return VtExecModal(*form) == mrOk;
}
