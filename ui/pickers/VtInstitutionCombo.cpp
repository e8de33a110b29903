/*
 * Reads institution names from the InfoCompany table and puts them into the list of a free-text
 * picker. The constructor ties the filling to BeforeDropDown, so no query runs until the list is
 * first opened.
 */
#include "VtInstitutionCombo.h"

#include "VtGlobal.h"
#include "VtIMCode.h"

QStringList VtInstitutionNames(const QString &AFlag)
{
    QStringList names;
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return names;
    TVtQueryPtr q = AFlag.isEmpty()
                        ? global->OpenSql(QStringLiteral("SELECT ItemName FROM InfoCompany"))
                        : global->OpenSql(QStringLiteral("SELECT ItemName FROM InfoCompany WHERE Flag=:F"), QVariantList{AFlag});
    for (q->First(); !q->Eof(); q->Next())
        names << q->FieldByName(QStringLiteral("ItemName")).AsString();
    return names;
}

TVtInstitutionCombo::TVtInstitutionCombo(QWidget *parent, const QString &AFlag) : TVtListComboBox(parent), FFlag(AFlag)
{
    SetDirectInput(true);
    connect(this, &TVtListComboBox::BeforeDropDown, this, &TVtInstitutionCombo::FillOnce);
}

void TVtInstitutionCombo::FillOnce()
{
    // Leaving before FFilled is set lets a later drop-down try again once a global object exists.
    if (FFilled || !VtGlobalObject())
        return;
    FFilled = true;
    for (const QString &name : VtInstitutionNames(FFlag))
        ListBox()->AddItems(name, QStringLiteral("0"), QString(), TVtSpell::PyHeadOfHz(name).toUpper());
}
