// The registers test kit for a record's whole life on the program's own
// screens: a copy of a book opened as the open book, a picture of every
// table of a book, the nets every balance is made of, a dialog played from a
// short script of steps, and a record opened, saved and deleted as the
// register of each account that lists it does it.
#pragma once

#include "VtRegisterTestKit.h"

#include "VtBookInvariants.h"
#include "VtEntryTestKit.h"

#include "BaseEnterUnit.h"
#include "VtFormDisplay.h"
#include "VtRegisters.h"
#include "VtShownMoney.h"
#include "VtListComboBox.h"
#include "VtListBox.h"

#include <QFile>
#include <QMap>
#include <QRadioButton>
#include <QRegularExpression>

namespace regtest {

// ---------------------------------------------------------------------------
// A copy of a book

// A copy of a book file in a folder of its own, opened as the open book
// while it lives; the book open before comes back at the end. Closing checks
// the book's invariants, as the fixture book does.
class TBookCopy
{
public:
    explicit TBookCopy(const QString &source) : m_previous(VtGlobalObject())
    {
        const QString file = m_dir.path() + QStringLiteral("/copy.vtb");
        if (!QFile::copy(source, file))
            throw EVtError(QStringLiteral("cannot copy ") + source);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        m_global = std::make_unique<TGlobalObject>();
        m_global->OpenDB(file);
        SetVtGlobalObject(m_global.get());
    }
    ~TBookCopy()
    {
        vttest::CheckBookAtTeardown(m_global.get(), "the book's copy");
        SetVtGlobalObject(m_previous);
        m_global.reset();
    }
    TBookCopy(const TBookCopy &) = delete;
    TBookCopy &operator=(const TBookCopy &) = delete;

    TGlobalObject &G() const { return *m_global; }

private:
    QTemporaryDir m_dir;
    TGlobalObject *m_previous;
    std::unique_ptr<TGlobalObject> m_global;
};

// ---------------------------------------------------------------------------
// What a book holds

// Every row of every table of the book (as sqlite_master lists them), table
// by table, each row as text and the rows sorted: two equal pictures mean no
// row was added, changed or removed. Left out are what a save writes by
// design: a record's last-change stamp (TranRecord.UpdateTime), the use
// counts of accounts and categories, which count every posting and every
// reversal so that the pickers offer the accounts used most first, and the
// ID counters of ProgCode, high-water marks of IDs drawn (a line written
// again under its own ID marks it as once retired); a record renumbered
// shows in the tables it lives in.
using TBookRows = QMap<QString, QStringList>;

inline bool StampColumn(const QString &table, const QString &column)
{
    static const QSet<QString> stamps = {QStringLiteral("TranRecord.UpdateTime"), QStringLiteral("AcctBasic.UseCount"),
                                         QStringLiteral("InexCategory.UseCount"), QStringLiteral("ProgCode.*")};
    return stamps.contains(table + QLatin1Char('.') + column) || stamps.contains(table + QStringLiteral(".*"));
}

inline TBookRows BookRows(TGlobalObject &g)
{
    TBookRows rows;
    QStringList tables;
    {
        TVtQueryPtr q = g.OpenSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
        for (q->First(); !q->Eof(); q->Next())
            tables << NullToStr(q->Fields(0).Value());
        g.CloseSql(q);
    }
    for (const QString &table : tables) {
        if (StampColumn(table, QStringLiteral("*")))
            continue;
        QStringList &list = rows[table];
        TVtQueryPtr q = g.OpenSql(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            for (int i = 0; i < q->FieldCount(); ++i) {
                if (StampColumn(table, q->Fields(i).FieldName()))
                    continue;
                cells << q->Fields(i).FieldName() + QLatin1Char('=') + q->Fields(i).Value().toString();
            }
            list << cells.join(QLatin1Char('|'));
        }
        g.CloseSql(q);
        list.sort();
    }
    return rows;
}

// The rows that differ between two pictures, rows the allowed test lets
// through left out: "Table - row" for a row gone, "Table + row" for a row
// come, and for a row whose first cell (its key) stays, "Table key:" with
// only the cells that changed.
inline QStringList RowChanges(const TBookRows &before, const TBookRows &after,
                              const std::function<bool(const QString &table, const QString &row)> &allowed = {})
{
    QStringList changes;
    QStringList tables = before.keys() + after.keys();
    tables.removeDuplicates();
    tables.sort();
    for (const QString &table : tables) {
        QMap<QString, int> count;
        for (const QString &row : before.value(table))
            --count[row];
        for (const QString &row : after.value(table))
            ++count[row];
        QStringList gone, come;
        for (auto it = count.cbegin(); it != count.cend(); ++it) {
            if (it.value() == 0 || (allowed && allowed(table, it.key())))
                continue;
            (it.value() < 0 ? gone : come) << it.key();
        }
        for (const QString &old : std::as_const(gone)) {
            const QStringList oldCells = old.split(QLatin1Char('|'));
            const auto same = std::find_if(come.begin(), come.end(), [&](const QString &row) {
                return row.section(QLatin1Char('|'), 0, 0) == oldCells.first();
            });
            if (same == come.end()) {
                changes << table + QStringLiteral(" - ") + old;
                continue;
            }
            const QStringList newCells = same->split(QLatin1Char('|'));
            QStringList moved;
            for (int i = 0; i < oldCells.size() && i < newCells.size(); ++i)
                if (oldCells[i] != newCells[i])
                    moved << oldCells[i] + QStringLiteral(" -> ") + newCells[i].section(QLatin1Char('='), 1);
            changes << table + QLatin1Char(' ') + oldCells.first() + QStringLiteral(": ") + moved.join(QStringLiteral(", "));
            come.erase(same);
        }
        for (const QString &row : std::as_const(come))
            changes << table + QStringLiteral(" + ") + row;
    }
    return changes;
}

// A cell of a row text of BookRows.
inline QString RowCell(const QString &row, const QString &column)
{
    const QString key = column + QLatin1Char('=');
    for (const QString &cell : row.split(QLatin1Char('|')))
        if (cell.startsWith(key))
            return cell.mid(key.size());
    return QString();
}

// Every balance of the book, by name: what the ledger lines of each account
// and category add up to (Debit less Credit) in each currency, and the units
// and the cost of each holding.
using TNets = QMap<QString, Money>;

inline TNets Nets(TGlobalObject &g)
{
    TNets nets;
    const QString name = QStringLiteral("IFNULL(A.AcctName,IFNULL(C.CategoryName,B.AcctID))");
    TVtQueryPtr q = g.OpenSql(
        QStringLiteral("SELECT %1 || ' ' || B.CurrID,SUM(B.Debit)-SUM(B.Credit) FROM TranBill B"
                       " LEFT JOIN AcctBasic A ON A.AcctID=B.AcctID LEFT JOIN InexCategory C ON C.CategoryID=B.AcctID"
                       " GROUP BY B.AcctID,B.CurrID"
                       " UNION ALL SELECT %1 || ' units of ' || B.ObjeID,SUM(B.Quantity) FROM TranBill B"
                       " LEFT JOIN AcctBasic A ON A.AcctID=B.AcctID LEFT JOIN InexCategory C ON C.CategoryID=B.AcctID"
                       " WHERE B.AcctType=0 AND B.ObjeID>0 GROUP BY B.AcctID,B.ObjeID"
                       " UNION ALL SELECT %1 || ' cost of ' || B.ObjeID,SUM(B.Amount) FROM TranBill B"
                       " LEFT JOIN AcctBasic A ON A.AcctID=B.AcctID LEFT JOIN InexCategory C ON C.CategoryID=B.AcctID"
                       " WHERE B.AcctType=0 AND B.ObjeID>0 GROUP BY B.AcctID,B.ObjeID")
            .arg(name));
    for (q->First(); !q->Eof(); q->Next())
        nets[NullToStr(q->Fields(0).Value())] = NullToCurr(q->Fields(1).Value());
    g.CloseSql(q);
    return nets;
}

// The balances that moved, "name: by".
inline QMap<QString, Money> NetMoves(const TNets &before, const TNets &after)
{
    QMap<QString, Money> moves;
    QStringList names = before.keys() + after.keys();
    names.removeDuplicates();
    for (const QString &name : names) {
        const Money by = after.value(name) - before.value(name);
        if (!by.IsZero())
            moves[name] = by;
    }
    return moves;
}

inline QString MovesText(const QMap<QString, Money> &moves)
{
    QStringList out;
    for (auto it = moves.cbegin(); it != moves.cend(); ++it)
        out << it.key() + QLatin1Char(' ') + it.value().ToString();
    return out.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------
// A record

// Every stored row of the record of that TranID: the rows of its multi-account
// record (one BillID) and the other leg of a warrant exercise.
inline QList<int> RecordTranIDs(TGlobalObject &g, int tranId)
{
    QList<int> ids{tranId};
    auto add = [&](const QString &sql, const QVariantList &params) {
        TVtQueryPtr q = g.OpenSql(sql, params);
        for (q->First(); !q->Eof(); q->Next())
            if (const int id = NullToInt(q->Fields(0).Value()); id > 0 && !ids.contains(id))
                ids << id;
        g.CloseSql(q);
    };
    add(QStringLiteral("SELECT R.TranID FROM TranRecord R, TranRecord M WHERE M.TranID=:T AND M.RecordAttr IN (1,2)"
                       " AND R.BillID=M.BillID"),
        {tranId});
    add(QStringLiteral("SELECT RightID FROM TranRight WHERE RightObjeID=:T UNION SELECT RightObjeID FROM TranRight"
                       " WHERE RightID=:T"),
        {tranId, tranId});
    return ids;
}

// The accounts whose register lists one of the record's rows, each with the
// row's TranID that register shows, in the order of the account list.
inline QList<QPair<int, int>> RegistersListing(TGlobalObject &g, const QList<int> &tranIds)
{
    QList<QPair<int, int>> found;
    TAccount *accounts = AcctList(g);
    for (int i = 0; i < accounts->Count(); ++i) {
        TAcctBasicItem *account = accounts->Items(i);
        TVtQueryPtr q = account->LoadFromDB(EmptyDate(), MaxDate());
        for (q->First(); !q->Eof(); q->Next()) {
            const int id = NullToInt(q->Value(QStringLiteral("TranID")));
            if (tranIds.contains(id)) {
                found << qMakePair(account->ID(), id);
                break;
            }
        }
        g.CloseSql(q);
    }
    return found;
}

// What still names any of these TranIDs: "Table.Column" per naming row.
inline QStringList NamingRows(TGlobalObject &g, const QList<int> &tranIds)
{
    static const QList<QPair<const char *, const char *>> columns = {
        {"TranRecord", "TranID"}, {"TranDetail", "TranID"},   {"TranBill", "TranID"},
        {"TranCost", "TranID"},   {"ObjeCost", "TranID"},     {"ObjeCost", "SoldTranID"},
        {"TranAttach", "TranID"}, {"TranFollowUp", "TranID"}, {"TranCardPeriod", "TranID"},
        {"SyncDetail", "TranID"}, {"TranRight", "RightID"},   {"TranRight", "RightObjeID"},
        {"ObjeInventory", "TranRecordID"}};
    QStringList naming;
    for (int id : tranIds) {
        for (const auto &[table, column] : columns) {
            const int n = NullToInt(g.SqlOneValue(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=:T").arg(QLatin1String(table), QLatin1String(column)),
                QVariantList{id}));
            if (n > 0)
                naming << QStringLiteral("%1.%2=%3").arg(QLatin1String(table), QLatin1String(column)).arg(id);
        }
        // A settled advance names the reimbursement that settled it.
        if (NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE TranType=:Type AND CParam=:T"),
                                    QVariantList{int(ttPayForRepaid), id})) > 0)
            naming << QStringLiteral("TranRecord.CParam=%1").arg(id);
    }
    return naming;
}

// ---------------------------------------------------------------------------
// A dialog played from a script

// Chooses the item of that text in a list of names, as the arrow keys and
// Enter do; false (the list closed again) when it has none.
inline bool ChooseListItem(TVtListComboBox &combo, const QString &text)
{
    combo.setFocus();
    combo.DropDown();
    for (int i = 0; i <= combo.ListBox()->count(); ++i) {
        QListWidgetItem *current = combo.ListBox()->currentItem();
        if (current && current->text() == text) {
            QTest::keyClick(&combo, Qt::Key_Return);
            return true;
        }
        QTest::keyClick(&combo, Qt::Key_Down);
    }
    QTest::keyClick(&combo, Qt::Key_Escape);
    return false;
}

// One step on a dialog, by the name of its control:
//   "name=text"   types text into an edit (a date, an amount, a note),
//                 picks the row of a picker found by text, or chooses the
//                 item of a list of names (typing a new name otherwise);
//   "name"        presses a button, ticks a box or chooses a radio button;
//   "name+=n"     adds n to the amount an edit shows, or n days to a date;
//   "name[c,r]=text" types text into cell (c, r) of a grid ("+=n" adds).
// Every typed field is left with Tab, as a user moves on.
inline void PlayStep(QWidget &form, const QString &step)
{
    static const QRegularExpression cell(QStringLiteral("^(\\w+)\\[(\\d+),(\\d+)\\](\\+?)=(.*)$"));
    if (const QRegularExpressionMatch m = cell.match(step); m.hasMatch()) {
        auto *grid = entrytest::Find<VtGrid>(form, qPrintable(m.captured(1)));
        const int col = m.captured(2).toInt();
        const int row = m.captured(3).toInt();
        QString text = m.captured(5);
        if (grid && !m.captured(4).isEmpty())
            text = (vttest::ShownMoney(grid->Cells(col, row)) + *Money::Parse(text)).ToString();
        if (grid)
            entrytest::EditGridCell(grid, col, row, text);
        return;
    }
    const int eq = step.indexOf(QLatin1Char('='));
    const bool add = eq > 0 && step.at(eq - 1) == QLatin1Char('+');
    const QByteArray name = (eq < 0 ? step : step.left(add ? eq - 1 : eq)).toLatin1();
    QWidget *control = form.findChild<QWidget *>(QString::fromLatin1(name));
    if (!control) {
        QTest::qFail(qPrintable(QStringLiteral("the dialog has no control ") + QString::fromLatin1(name)), __FILE__,
                     __LINE__);
        return;
    }
    if (eq < 0) {
        auto *button = qobject_cast<QAbstractButton *>(control);
        if (button && button->isCheckable() && !qobject_cast<QRadioButton *>(button)) {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        } else if (button) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        return;
    }
    QString text = step.mid(eq + 1);
    if (add) {
        if (auto *date = qobject_cast<TVtCustomDateEdit *>(control))
            text = date->Date().AddDays(text.toInt()).ToDateText();
        else
            text = (vttest::ShownMoney(qobject_cast<QLineEdit *>(control)->text()) + *Money::Parse(text)).ToString();
    }
    if (qobject_cast<TVtListCombo *>(control))
        entrytest::PickFromList(form, name.constData(), text);
    else if (auto *names = qobject_cast<TVtListComboBox *>(control); names && ChooseListItem(*names, text))
        ;
    else
        entrytest::TypeInto(form, name.constData(), text);
    if (QWidget *focus = QApplication::focusWidget())
        QTest::keyClick(focus, Qt::Key_Tab);
}

// Plays the steps on every modal dialog the program shows while it lives,
// then presses 确定 (vclconfirm) unless the steps closed it. A dialog left
// open (a refusal) is cancelled and its balloon kept in Refusal.
class TScriptRunner
{
public:
    explicit TScriptRunner(QStringList steps)
        : m_steps(std::move(steps)), m_runner([this](QDialog &dialog) { Play(dialog); })
    {
    }
    int Runs() const { return m_runner.runs; }
    QString Refusal;

private:
    void Play(QDialog &dialog)
    {
        for (const QString &step : std::as_const(m_steps)) {
            if (!dialog.isVisible())
                return;
            PlayStep(dialog, step);
        }
        if (dialog.isVisible() && dialog.result() == 0)
            if (auto *ok = dialog.findChild<QAbstractButton *>(QStringLiteral("vclconfirm")))
                QTest::mouseClick(ok, Qt::LeftButton);
        if (dialog.result() == 0)
            if (auto *modal = qobject_cast<TModalForm *>(&dialog))
                Refusal = entrytest::LastBalloonText(*modal);
    }

    QStringList m_steps;
    entrytest::FormRunner<QDialog> m_runner;
};

// Makes a record of that type through its dialog, launched as the journal
// does (no register behind it), by the steps; the record's TranID, or 0
// when the dialog did not save (Refusal then says why).
inline int EnterThroughDialog(TTranType type, const QStringList &steps, QString *refusal = nullptr)
{
    std::unique_ptr<TTransact> t = CreateTransact(type);
    TScriptRunner runner(steps);
    const bool saved = VtShowTransactDlg(tstNone, asAdd, *t, nullptr, 0, 0);
    if (refusal)
        *refusal = runner.Refusal;
    return saved ? t->TranID() : 0;
}

// ---------------------------------------------------------------------------
// A register

// The register page of an account, as the page host opens it: the class the
// page table names for the account's kind, the account as business tag.
class TOpenRegister
{
public:
    explicit TOpenRegister(int acctId)
    {
        TVtFormList table;
        VtFillPageTable(table);
        QString className, module, title, comment;
        table.FindForm(int(GetAcctPageTag(acctId)), className, module, title, comment);
        m_page.reset(qobject_cast<TBaseEnterPage *>(VtFormClasses().CreateForm(className, nullptr)));
        if (!m_page)
            throw EVtError(QStringLiteral("no register page ") + className);
        m_page->SetPageTag(GetAcctPageTag(acctId));
        m_page->SetBusinessTag(acctId);
        m_page->ActivatePage();
    }
    TBaseEnterPage &Page() const { return *m_page; }

    // Selects the record's row and presses 修改 with the steps played on
    // the dialog; false when the page shows no dialog for it.
    bool Edit(int tranId, const QStringList &steps, QString *refusal = nullptr)
    {
        TScriptRunner runner(steps);
        m_page->SelectTranRow(tranId);
        m_page->atupdaterecord->trigger();
        if (refusal)
            *refusal = runner.Refusal;
        return runner.Runs() > 0;
    }
    // Selects the record's row, presses 删除 and answers yes.
    void Delete(int tranId)
    {
        TAnswering yes(mrYes);
        m_page->SelectTranRow(tranId);
        m_page->atdeleterecord->trigger();
    }

private:
    std::unique_ptr<TBaseEnterPage> m_page;
};

} // namespace regtest
