// The process-wide registry of form classes that hosts create by name: the
// page host creates pages from the class names of the page table, and the
// account-wizard host creates wizard pages from the names stored with the
// account types.
//
// Every module that holds such classes has one registration function that
// the program (and each test main) calls at start-up, before the main window
// builds its page table; there are no static registrar objects, which a
// linker may drop from a library. Registering a name again replaces it.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// Creates a form of a registered class with the given owner (its parent).
using TVtFormClass = std::function<QWidget *(QWidget *owner)>;

class TVtClassRegistry
{
public:
    void RegisterClass(const QString &className, TVtFormClass formClass);
    template <class T>
    void RegisterClass(const QString &className)
    {
        RegisterClass(className, [](QWidget *owner) -> QWidget * { return new T(owner); });
    }
    // Names compare without regard to letter case; an empty function when the
    // name is not registered.
    TVtFormClass FindClass(const QString &className) const;
    bool IsRegistered(const QString &className) const { return bool(FindClass(className)); }
    // Creates a form of the class; raises "Class <name> not found" for a name
    // that is not registered.
    QWidget *CreateForm(const QString &className, QWidget *owner) const;
    // The registered names as they were registered.
    QStringList ClassNames() const;

private:
    struct Entry
    {
        QString Name;
        TVtFormClass Class;
    };
    QHash<QString, Entry> FClasses; // key: lower-case name
};

// The one registry of the program.
TVtClassRegistry &VtFormClasses();

// The error text of a lookup that fails.
QString VtClassNotFoundText(const QString &className);

// Registers the classes of the page framework itself.
void RegisterUiClasses();
