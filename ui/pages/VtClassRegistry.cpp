/*
 * Keeps a table from class name to creator function, through which forms are built by name;
 * lookups fold the name to lower case, while the listing gives the spelling used at registration.
 */
#include "VtClassRegistry.h"

#include "BaseGridPageUnit.h"

#include "VtError.h"

void TVtClassRegistry::RegisterClass(const QString &className, TVtFormClass formClass)
{
    FClasses.insert(className.toLower(), Entry{className, std::move(formClass)});
}

TVtFormClass TVtClassRegistry::FindClass(const QString &className) const
{
    // An unknown name gives an empty function, which callers must test before calling it.
    const auto it = FClasses.constFind(className.toLower());
    return it == FClasses.constEnd() ? TVtFormClass() : it->Class;
}

QWidget *TVtClassRegistry::CreateForm(const QString &className, QWidget *owner) const
{
    const TVtFormClass formClass = FindClass(className);
    if (!formClass)
        throw EVtError(VtClassNotFoundText(className));
    return formClass(owner);
}

QStringList TVtClassRegistry::ClassNames() const
{
    QStringList names;
    for (const Entry &entry : FClasses)
        names << entry.Name;
    // QHash has no fixed order, so the names are sorted to give a stable list.
    names.sort(Qt::CaseInsensitive);
    return names;
}

TVtClassRegistry &VtFormClasses()
{
    // Built on the first call, so registration does not depend on the order in which static
    // objects are set up.
    static TVtClassRegistry registry;
    return registry;
}

QString VtClassNotFoundText(const QString &className)
{
    return QStringLiteral("Class %1 not found").arg(className);
}

void RegisterUiClasses()
{
    // The page bases of this library that are registered although no row of
    // the page table names them.
    VtFormClasses().RegisterClass<TBaseGridPage>(QStringLiteral("TBaseGridPage"));
}
