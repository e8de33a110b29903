/*
 * Lets the user pick the transaction types kept in TypeTranFastLink for one BookID, by handing the
 * shared link dialog its statements.
 */
#include "FastEnterOptionFrm.h"

#include "VtDialogs.h"

#include <memory>

TFastEnterOptionForm::TFastEnterOptionForm(QWidget *parent) : TFastLinkOptionForm(parent)
{
    setObjectName(QStringLiteral("FastEnterOptionForm"));
}

TFastLinkOptionForm::TLinkSql TFastEnterOptionForm::LinkSql() const
{
    TLinkSql sql;
    sql.Roots = QStringLiteral("SELECT TypeGroup From TypeTran WHERE TypeID>0 Group By TypeGroup");
    sql.RootKeyIsCaption = true;
    // Types of a group that share a ShortName come as one child under their lowest TypeID: 3 and 7
    // with the same name give 3.
    sql.Children = QStringLiteral("SELECT MIN(TypeID) AS TypeID,ShortName From TypeTran WHERE TypeID>0 AND TypeGroup=:GroupType "
                           "GROUP BY ShortName ORDER BY TypeID");
    sql.Chosen = QStringLiteral("SELECT * From TypeTranFastLink WHERE BookID=:AID");
    sql.NameColumn = QStringLiteral("TypeTranName");
    sql.IDColumn = QStringLiteral("TypeTranID");
    sql.DeleteSet = QStringLiteral("DELETE FROM TypeTranFastLink WHERE BookID=:AID");
    // The placeholders stand in the order in which atokExecute() passes its values: key, ID, name.
    sql.InsertLink = QStringLiteral("Insert Into TypeTranFastLink (BookID,TypeTranID,TypeTranName)"
                                    " Values (:BookID,:TypeTranID,:TypeTranName)");
    return sql;
}

bool ShowFastEnterOptionDlg(int ABookID)
{
    auto form = std::make_unique<TFastEnterOptionForm>();
    form->InitForm(ABookID);
    return VtExecModal(*form) == mrOk;
}
