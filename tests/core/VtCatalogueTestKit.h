// Helpers the catalogue tests share: an alert model that records what it is
// handed, stand-ins for the tables of later layers, and row readers.
#pragma once

#include "VtGlobal.h"
#include "VtTestBook.h"

#include <QStringList>
#include <memory>

namespace cattest {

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

// The ledger-line table, empty.
inline void StandInLedger(VtTestBook &book)
{
    StandIn(book, QStringLiteral("TranBill"),
            QStringLiteral("ID INTEGER PRIMARY KEY, AcctID INTEGER, CurrID INTEGER, ObjeID INTEGER"));
}

// A ledger line that uses the object (and the currency).
inline void UseInLedger(VtTestBook &book, int objeId, int currId = 50000001)
{
    book->ExecSql(QStringLiteral("INSERT INTO TranBill (AcctID, CurrID, ObjeID) VALUES (100000001, :C, :O)"),
                  QVariantList{currId, objeId});
}

// Every row of a query, each as its fields' texts joined by "|".
inline QStringList Rows(VtTestBook &book, const QString &sql, const QVariant &params = QVariant())
{
    QStringList rows;
    auto q = book->OpenSql(sql, params);
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList fields;
        for (int i = 0; i < q->FieldCount(); ++i)
            fields << NullToStr(q->Fields(i).Value());
        rows << fields.join(QLatin1Char('|'));
    }
    book->CloseSql(q);
    return rows;
}

inline int Count(VtTestBook &book, const QString &sql, const QVariant &params = QVariant())
{
    return NullToInt(book->SqlOneValue(sql, params));
}

inline TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

inline Money Amount(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

} // namespace cattest
