// The detail row of an account kind described once: its table and, for each
// column, the item's field. Loading the row, inserting and updating it and
// every single-column setter all read the same description, so a column is
// named in one place only. Internal to the account unit.
#pragma once

#include "VtAccountInternal.h"

#include <any>
#include <functional>
#include <vector>

namespace vtacct {

inline QVariant Stored(int value) { return value; }
inline QVariant Stored(bool value) { return value; }
inline QVariant Stored(const QString &value) { return value; }
inline QVariant Stored(Money value) { return ToVariant(value); }
inline QVariant Stored(const TDateTime &value) { return ToVariant(value); }

inline void ReadStored(const QVariant &stored, int &field) { field = NullToInt(stored); }
inline void ReadStored(const QVariant &stored, bool &field) { field = NullToBool(stored); }
inline void ReadStored(const QVariant &stored, QString &field) { field = NullToStr(stored); }
inline void ReadStored(const QVariant &stored, Money &field) { field = NullToCurr(stored); }
inline void ReadStored(const QVariant &stored, TDateTime &field) { field = NullToDate(stored); }

template <class Item>
class TDetailTable
{
public:
    // The table keyed by AcctID; className names the setters' procedures.
    TDetailTable(const char *table, const char *className)
        : FTable(QString::fromLatin1(table)), FClassName(QString::fromLatin1(className))
    {
    }

    // One column and the field it holds, in table order. The setter of the
    // column reports failures as "<class>.Set<column>" unless procName says
    // otherwise.
    template <class T>
    TDetailTable &Column(const char *name, T Item::*field, const char *procName = nullptr)
    {
        const QString column = QString::fromLatin1(name);
        FColumns.push_back({column, field, [field](const Item &item) { return Stored(item.*field); },
                            [field](Item &item, const QVariant &stored) { ReadStored(stored, item.*field); },
                            procName ? QString::fromLatin1(procName) : FClassName + QStringLiteral(".Set") + column});
        return *this;
    }

    // The stored row into the fields; fields stay as they are when the
    // account has no row yet.
    void Load(Item &item) const
    {
        TGlobalObject &global = item.Global();
        auto q = global.OpenSql(QStringLiteral("SELECT * FROM ") + FTable + QStringLiteral(" WHERE AcctID=:AcctID"),
                                QVariantList{item.ID()});
        if (!q->IsEmpty())
            for (const TColumn &c : FColumns)
                c.Read(item, q->Value(c.Name));
        global.CloseSql(q);
    }

    void Insert(const Item &item) const
    {
        QStringList names{QStringLiteral("AcctID")};
        QVariantList values{item.ID()};
        for (const TColumn &c : FColumns) {
            names << c.Name;
            values << c.Value(item);
        }
        item.Global().ExecSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                                  .arg(FTable, names.join(QLatin1Char(',')), names.join(QStringLiteral(",:"))),
                              values);
    }

    void Update(const Item &item) const
    {
        QStringList sets;
        QVariantList values;
        for (const TColumn &c : FColumns) {
            sets << c.Name + QStringLiteral("=:") + c.Name;
            values << c.Value(item);
        }
        values << item.ID();
        item.Global().ExecSql(
            QStringLiteral("UPDATE %1 SET %2 WHERE AcctID=:AcctID").arg(FTable, sets.join(QLatin1Char(','))), values);
    }

    void Delete(const Item &item) const
    {
        item.Global().ExecSql(QStringLiteral("DELETE FROM ") + FTable + QStringLiteral(" WHERE AcctID=:id"),
                              QVariantList{item.ID()});
    }

    // A single-column setter: the column and the account's UpdateTime in one
    // database transaction (with whatever `then` adds to it), then the field.
    // A failed write leaves the field and raises under the setter's name.
    template <class T>
    bool Set(Item &item, T Item::*field, const T &value, const std::function<void()> &then = {}) const
    {
        const TColumn &c = Find(field);
        TGlobalObject &global = item.Global();
        VtInTrans(global, Unit(), c.Proc, [&] {
            WriteColumn(item, c.Name, Stored(value));
            if (then)
                then();
        });
        item.*field = value;
        return true;
    }

    // One column and the account's UpdateTime; the caller brackets the
    // transaction and reports a failure.
    void WriteColumn(const Item &item, const QString &column, const QVariant &value) const
    {
        // The column is a name of this table, never user input.
        item.Global().ExecSql(QStringLiteral("UPDATE %1 SET %2=:%2 WHERE AcctID=:id").arg(FTable, column),
                              QVariantList{value, item.ID()});
        Touch(item);
    }

    static void Touch(const Item &item)
    {
        item.Global().ExecSql(QStringLiteral("UPDATE AcctBasic SET UpdateTime=:UpdateTime WHERE AcctID=:id"),
                              QVariantList{ToVariant(TDateTime::Now()), item.ID()});
    }

    const QString &Table() const { return FTable; }

private:
    struct TColumn
    {
        QString Name;
        std::any Field; // the member pointer, to find the column of a setter
        std::function<QVariant(const Item &)> Value;
        std::function<void(Item &, const QVariant &)> Read;
        QString Proc;
    };

    template <class T>
    const TColumn &Find(T Item::*field) const
    {
        for (const TColumn &c : FColumns)
            if (const auto *p = std::any_cast<T Item::*>(&c.Field); p && *p == field)
                return c;
        throw EVtError(QStringLiteral("no column of %1 holds that field").arg(FTable));
    }

    QString FTable;
    QString FClassName;
    std::vector<TColumn> FColumns;
};

} // namespace vtacct
