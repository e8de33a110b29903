// Pieces of the account-kind dialog tests: a book with a fixed deposit, a
// dollar account, a valuable, two insurance policies (with and without a
// cash value) and a loan with a schedule, and the stored record read back
// as one line of short texts.
#pragma once

#include "VtEntryTestKit.h"

#include "VtAccount.h"
#include "VtGlobal.h"

#include <QComboBox>

namespace entrytest {

class KindBook : public EntryBook
{
public:
    KindBook()
    {
        fixed = Account(12, QStringLiteral("一年定期"));
        usd = Account(11, QStringLiteral("美元户"), kUSD);
        house = Account(44, QStringLiteral("住房"));
        lifePolicy = Policy(QStringLiteral("分红寿险"), true);
        accidentPolicy = Policy(QStringLiteral("意外险"), false);
    }

    TAcctBasicItem *Policy(const QString &name, bool cashValue)
    {
        TAccount *list = AcctList(*book.Global());
        auto *item = static_cast<TAcctInsureItem *>(GetAcctItemClass(24)());
        list->TVtCollection::Add(item);
        item->SetNameField(name);
        item->SetCurrID(kCNY);
        item->SetCashValueField(cashValue);
        item->Add();
        names.insert(item->ID(), name);
        return item;
    }

    // Saves a transaction through the model, in its own database transaction.
    void Post(TTransact &t)
    {
        VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("Post"), [&] {
            if (!t.Add())
                QFAIL(qPrintable(t.RulesErrorMsg()));
        });
    }

    int Category(int code) { return G()->Code().InexSysID(code); }

    TAcctBasicItem *fixed = nullptr;
    TAcctBasicItem *usd = nullptr;
    TAcctBasicItem *house = nullptr;
    TAcctBasicItem *lifePolicy = nullptr;
    TAcctBasicItem *accidentPolicy = nullptr;
};

// The stored record:
// "acctA|debitA|creditA|acctB|debitB|creditB|fee|amount|CParam|category|WParam".
inline QString Record(EntryBook &b, int tranId)
{
    const QStringList rows = ledgertest::Rows(
        b.book,
        QStringLiteral("SELECT R.AcctIDA,R.DebitA,R.CreditA,R.AcctIDB,R.DebitB,R.CreditB,R.Fee,R.Amount,R.CParam,"
                       "D.CategoryID,R.WParam FROM TranRecord R LEFT JOIN TranDetail D ON D.DetailID=R.DetailID"
                       " WHERE R.TranID=:T ORDER BY R.ID LIMIT 1"),
        QVariantList{tranId});
    if (rows.isEmpty())
        return QString();
    QStringList f = rows.first().split(QLatin1Char('|'));
    for (int i : {0, 3, 9})
        f[i] = b.Name(f[i].toInt());
    for (int i : {1, 2, 4, 5, 6, 7})
        f[i] = NullToCurr(f[i]).ToString();
    return f.join(QLatin1Char('|'));
}

inline int RecordCount(EntryBook &b)
{
    return NullToInt(b.book->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"), QVariantList()));
}

// Leaves the field being typed in, as Tab does.
inline void LeaveField()
{
    if (QWidget *focus = QApplication::focusWidget())
        QTest::keyClick(focus, Qt::Key_Tab);
}

// Ticks or unticks a check box from the keyboard.
inline void Tick(QWidget &form, const char *name)
{
    auto *box = Find<QAbstractButton>(form, name);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}

inline void PickIf(QWidget &form, const char *name, const QString &text)
{
    if (!text.isEmpty())
        PickFromList(form, name, text);
}

inline void TypeIf(QWidget &form, const char *name, const QString &text)
{
    if (!text.isEmpty())
        TypeInto(form, name, text);
}

// Chooses an entry of a closed box from the keyboard, as a user steps
// through it.
inline void ChooseWay(QWidget &form, const char *name, int index)
{
    auto *box = Find<QComboBox>(form, name);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

} // namespace entrytest
