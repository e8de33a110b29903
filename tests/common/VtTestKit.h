// Pieces that tests of several subsystems share: a message service that
// records instead of showing, an alert model that records what it is handed,
// stand-ins for the tables of layers that are not built yet, and a home
// folder of the test class's own.
#pragma once

#include "DmUnit.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtTestBook.h"

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace vttest {

// Records every message box instead of showing it, and answers OK; the
// previous service comes back when it goes.
class TRecordingMessages : public TVtMessageService
{
public:
    TRecordingMessages() { m_previous = SetVtMessageService(this); }
    ~TRecordingMessages() override { SetVtMessageService(m_previous); }
    TRecordingMessages(const TRecordingMessages &) = delete;
    TRecordingMessages &operator=(const TRecordingMessages &) = delete;

    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons, int, int, int,
                              const QString &) override
    {
        messages << message;
        types << type;
        return answers.isEmpty() ? answer : answers.takeFirst();
    }
    QStringList messages;
    QList<TMsgDlgType> types;
    // The answers to the next messages in turn; then answer to every other.
    QList<int> answers;
    int answer = mrOk;

private:
    TVtMessageService *m_previous = nullptr;
};

// Records every alert request of the books opened while it lives, then puts
// the core's own alert factory back.
class AlertRecorder
{
public:
    AlertRecorder()
    {
        auto store = m_received;
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList, [store](TGlobalObject &) {
            return std::make_unique<Alerts>(store);
        });
    }
    ~AlertRecorder()
    {
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList, VtCoreListFactory(TGlobalList::AlertList));
    }
    AlertRecorder(const AlertRecorder &) = delete;
    AlertRecorder &operator=(const AlertRecorder &) = delete;

    const QList<TAlertMsg> &Received() const { return *m_received; }
    void Clear() { m_received->clear(); }

private:
    class Alerts : public TAlertMasterBase
    {
    public:
        explicit Alerts(std::shared_ptr<QList<TAlertMsg>> store) : m_store(std::move(store)) {}
        bool HandleAlertMessage(const TAlertMsg &msg) override
        {
            m_store->append(msg);
            return false;
        }
        int AlertPayCard() override { return 0; }
        int AlertBirthDay() override { return 0; }
        int AlertFollowUp() override { return 0; }
        bool AlertCanBeDefer(int) override { return false; }
        bool DeferAlert(int) override { return false; }
        void DeleteAlertItem(int) override {}

    private:
        std::shared_ptr<QList<TAlertMsg>> m_store;
    };

    std::shared_ptr<QList<TAlertMsg>> m_received = std::make_shared<QList<TAlertMsg>>();
};

// A table of a later layer with only the columns a test needs; whatever the
// template holds under that name is replaced (the book is a throw-away copy).
inline void StandIn(VtTestBook &book, const QString &table, const QString &columns)
{
    book->ExecSql(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    book->ExecSql(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + columns + QStringLiteral(")"));
}

// HOME and XDG_CONFIG_HOME in a temporary folder, so the data folder and the
// program settings are private. Redirect() answers why the class must be
// skipped ('' when it need not); Point() only moves the two, for a test that
// makes a fresh home per case and opens no program settings to check them.
class THomeRedirect
{
public:
    THomeRedirect() = default;
    // The folder made from a QTemporaryDir template (a folder of the run's own).
    explicit THomeRedirect(const QString &folderTemplate) : m_home(folderTemplate) {}

    QString Redirect()
    {
        if (!m_home.isValid())
            return QStringLiteral("no temporary folder");
        Point();
        if (IsPortableMode())
            return QStringLiteral("the program runs in portable mode here; its data folder is not a temporary one");
        QSettings probe(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"),
                        QStringLiteral("Vantrel"));
        if (!probe.fileName().startsWith(m_home.path() + QLatin1Char('/')))
            return QStringLiteral("program settings were opened before the home was redirected; run this class on its own");
        return QString();
    }
    void Point()
    {
        if (m_redirected)
            return;
        m_oldHome = qgetenv("HOME");
        m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        QDir(m_home.path()).mkpath(QStringLiteral("Documents"));
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", ConfigPath().toLocal8Bit());
        m_redirected = true;
    }
    void Restore()
    {
        if (!m_redirected)
            return;
        qputenv("HOME", m_oldHome);
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
        m_redirected = false;
    }
    ~THomeRedirect() { Restore(); }
    THomeRedirect(const THomeRedirect &) = delete;
    THomeRedirect &operator=(const THomeRedirect &) = delete;

    bool IsValid() const { return m_home.isValid(); }
    QString Path() const { return m_home.path(); }
    QString ConfigPath() const { return m_home.path() + QStringLiteral("/cfg"); }
    QString DataPath() const { return m_home.path() + QStringLiteral("/Documents/Vantrel/"); }
    // Clears the data folder and the program settings.
    void Clear()
    {
        QDir(DataPath()).removeRecursively();
        QDir().mkpath(DataPath());
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"), QStringLiteral("Vantrel"))
            .clear();
    }

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome, m_oldConfig;
    bool m_hadConfig = false;
    bool m_redirected = false;
};

} // namespace vttest
