// Pieces that tests of several subsystems share: a message service that
// records instead of showing, an alert model that records what it is handed,
// and stand-ins for the tables of layers that are not built yet.
#pragma once

#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtTestBook.h"

#include <QStringList>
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

} // namespace vttest
