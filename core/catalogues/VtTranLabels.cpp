#include "VtTranLabels.h"

#include "VtGlobal.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTranLabels, "vantrel.global")

namespace {

// One stored copy of a label: the statement that renames it, the new text
// bound first and the old one second.
struct TLabelCopy
{
    TVtTranLabel Kind;
    const char *Sql;
};

// Every table that keeps a label as text. A plan keeps no place.
constexpr TLabelCopy kCopies[] = {
    {tlPayee, "UPDATE TranDetail Set Payee=:NewPayee WHERE Payee=:OldPayee"},
    {tlPayee, "UPDATE PlanRecord SET Payee=:NewPayee WHERE Payee=:OldPayee"},
    {tlPayee, "UPDATE TemplateDetail SET Payee=:NewPayee WHERE Payee=:OldPayee"},
    {tlTag, "UPDATE TranDetail SET TranTag=:Tag1 WHERE TranTag=:Tag2"},
    {tlTag, "UPDATE PlanRecord SET TranTag=:Tag1 WHERE TranTag=:Tag2"},
    {tlPlace, "UPDATE TranDetail SET TranPlace=:Place1 WHERE TranPlace=:Place2"},
};

TVtTranLabelFollower &Follower()
{
    static TVtTranLabelFollower follower;
    return follower;
}

} // namespace

void VtRenameTranLabel(TGlobalObject &global, TVtTranLabel kind, const QString &oldText, const QString &newText)
{
    if (oldText.isEmpty() || oldText == newText)
        return;
    for (const TLabelCopy &copy : kCopies)
        if (copy.Kind == kind)
            global.ExecSql(QString::fromLatin1(copy.Sql), QVariantList{newText, oldText});
    if (Follower())
        Follower()(global, kind, oldText, newText);
    else
        qCDebug(lcTranLabels) << "no follower of renamed labels registered; no loaded list to follow";
}

TVtTranLabelFollower SetVtTranLabelFollower(TVtTranLabelFollower follower)
{
    TVtTranLabelFollower previous = std::move(Follower());
    Follower() = std::move(follower);
    return previous;
}
