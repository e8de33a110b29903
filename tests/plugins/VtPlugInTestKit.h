// Pieces the sync tests share: the test plug-ins' folder, a private home for
// the settings, a recording page opener and a batch written straight into
// the import log.
#pragma once

#include "ModalFrm.h"
#include "VtGlobal.h"
#include "VtSettings.h"
#include "VtSyncPlugInHost.h"
#include "VtTestBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QSettings>
#include <QTemporaryDir>

namespace plugintest {

inline QString TestPlugInFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/testplugins");
}

inline QString TestPlugIn(const QString &kind)
{
    return TestPlugInFolder() + QStringLiteral("/libtest") + kind + QStringLiteral(".so");
}

// True while some QLibrary of the process holds the file loaded.
inline bool IsLoaded(const QString &path)
{
    return QLibrary(path).isLoaded();
}

// HOME and XDG_CONFIG_HOME in a temporary folder for the class, so the
// settings the tests write stay private.
class TPrivateHome
{
public:
    // Why the class cannot run (empty when it can).
    QString Redirect()
    {
        if (!m_home.isValid())
            return QStringLiteral("no temporary folder");
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/cfg")).toLocal8Bit());
        QSettings probe(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"),
                        QStringLiteral("Vantrel"));
        if (!probe.fileName().startsWith(m_home.path()))
            return QStringLiteral("the settings were opened before the home was redirected");
        return QString();
    }

private:
    QTemporaryDir m_home;
};

// The private home and, for the downloads a form saves, TMPDIR in a
// temporary folder of the class's own; Restore puts the old TMPDIR back.
class TPrivateRun
{
public:
    // Why the class cannot run (empty when it can).
    QString Redirect()
    {
        const QString why = m_home.Redirect();
        if (!why.isEmpty())
            return why;
        if (!m_temp.isValid())
            return QStringLiteral("no temporary folder");
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_temp.path().toLocal8Bit());
        return QString();
    }
    void Restore() { qputenv("TMPDIR", m_oldTemp); }
    // What is left in the temporary folder (nothing once a run is over).
    QStringList TempEntries() const
    {
        return QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private:
    TPrivateHome m_home;
    QTemporaryDir m_temp;
    QByteArray m_oldTemp;
};

// The page opener of a run: records what it was asked to open.
struct TOpened
{
    int count = 0;
    TPageTag tag = ptHomePage;
    int kind = -1;
    QString vendor;
    QString xml;

    TSyncPageOpener Opener()
    {
        return [this](TPageTag t, int k, const QString &v, const QString &x) {
            ++count;
            tag = t;
            kind = k;
            vendor = v;
            xml = x;
        };
    }
};

// A batch of the import log as the import page leaves it.
inline void AddBatch(TGlobalObject &global, int kind, const QString &source, const QString &syncDate,
                     const QVariant &dataDate, int count = 0)
{
    const QVariant id = global.SqlOneValue(QStringLiteral("SELECT IFNULL(MAX(SyncID),0)+1 FROM SyncMaster"));
    global.ExecSql(QStringLiteral("INSERT INTO SyncMaster (SyncID,SyncType,SyncSource,SyncDate,SyncCount,Comment,"
                                  "SyncDataDate) VALUES (:ID,:Type,:Source,:Date,:Count,'',:DataDate)"),
                   QVariantList{id, kind, source, syncDate, count, dataDate});
}

// Runs the dialogs through a script for as long as it lives.
class TScriptedDialogs
{
public:
    explicit TScriptedDialogs(TVtDialogRunner runner) { m_previous = SetVtDialogRunner(std::move(runner)); }
    ~TScriptedDialogs() { SetVtDialogRunner(m_previous); }
    TScriptedDialogs(const TScriptedDialogs &) = delete;
    TScriptedDialogs &operator=(const TScriptedDialogs &) = delete;

private:
    TVtDialogRunner m_previous;
};

// A plug-in's text as a QString, "<null>" for a null pointer.
inline QString Text(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QStringLiteral("<null>");
}

} // namespace plugintest
