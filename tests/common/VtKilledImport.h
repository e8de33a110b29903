// An import killed at any moment loses nothing: the child program
// (vt_import_child) imports a QIF or exchange XML file into a book, the
// caller kills it with SIGKILL, and these checks say what the book is left
// like. Shared by the exchange tests (a few kills) and bench_importkill (a
// hundred).
#pragma once

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtQifAPI.h"
#include "VtRelation.h"
#include "VtXML.h"
#include "VtXMLKinds.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <random>

namespace vttest {

// A QIF file of Count records of one bank account: incomes, expenses and
// transfers to "储蓄" over 60 categories, from a fixed seed.
inline QString KilledImportQif(int count)
{
    std::mt19937_64 rng(20241215);
    std::uniform_int_distribution<int> kind(0, 9), cents(100, 500000), category(1, 60), day(0, 3650);
    QStringList lines{QStringLiteral("!Type:Bank")};
    for (int i = 0; i < count; ++i) {
        lines << QStringLiteral("D") + QifDateText(TDateTime::Encode(2015, 1, 1).AddDays(day(rng)));
        const QString amount = Money::FromRaw(int64_t(cents(rng)) * 100).ToString();
        const int k = kind(rng);
        if (k < 2)
            lines << QStringLiteral("T") + amount << QStringLiteral("L收入%1").arg(category(rng));
        else if (k < 8)
            lines << QStringLiteral("T-") + amount << QStringLiteral("L支出:类%1").arg(category(rng));
        else
            lines << QStringLiteral("T-") + amount << QStringLiteral("L[储蓄]");
        lines << QStringLiteral("P商户%1").arg(i % 50) << QStringLiteral("^");
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The book's bank account the child imports into, made when missing.
inline int KilledImportAccount(TGlobalObject &global)
{
    const int id = NullToInt(global.SqlOneValue(QStringLiteral("SELECT MIN(AcctID) FROM AcctBasic WHERE AcctType=11")));
    if (id)
        return id;
    TAcctBasicItem *bank = GetAcctItemClass(11)();
    AcctList(global)->TVtCollection::Add(bank);
    bank->SetNameField(QStringLiteral("工商银行"));
    bank->Add();
    return bank->ID();
}

inline bool IsKilledImportXml(const QString &file)
{
    return file.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

inline int KilledImportRecords(TGlobalObject &global)
{
    return NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
}

// One import of the file into the open book; the number of records written.
// An exchange XML file brings its categories, accounts and transactions in
// one run; a transaction the book already holds (same GUID) is skipped.
inline int RunKilledImport(TGlobalObject &global, const QString &file)
{
    const int accountId = KilledImportAccount(global);
    if (IsKilledImportXml(file)) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return -1;
        const int before = KilledImportRecords(global);
        TObjectXML driver(&global);
        driver.SetNeedFromXML<TInexCategoryXML>(true);
        driver.SetNeedFromXML<TAccountXML>(true);
        driver.SetNeedFromXML<TTransactXML>(true);
        driver.SetDuplicateWay(0);
        driver.ImportFromStream(in.readAll());
        return KilledImportRecords(global) - before;
    }
    TQifAPI api(&global);
    if (api.LoadFromFile(file) != 1)
        return -1;
    return api.RunImport(file, [&] { api.QifToCategory(); api.QifToAccount(); },
                         [&](TSyncDetail &link) { return api.QifToNonInveTran(accountId, link); });
}

// The exchange XML twin of a QIF file: the QIF imported into a scratch copy
// of the base book, then its categories, accounts and transactions exported.
inline void WriteKilledImportXml(const QString &baseBook, const QString &qifFile, const QString &xmlFile)
{
    const QString scratch = xmlFile + QStringLiteral(".source.vtb");
    QFile::remove(scratch);
    if (!QFile::copy(baseBook, scratch))
        qFatal("cannot copy the book");
    QFile::setPermissions(scratch, QFile::ReadOwner | QFile::WriteOwner);
    {
        TGlobalObject global;
        global.OpenDB(scratch);
        SetVtGlobalObject(&global);
        if (RunKilledImport(global, qifFile) <= 0)
            qFatal("the QIF source did not import");
        TObjectXML driver(&global);
        driver.SetNeedToXML<TInexCategoryXML>(true);
        driver.SetNeedToXML<TAccountXML>(true);
        driver.SetNeedToXML<TTransactXML>(true);
        driver.BuildExport();
        QFile out(xmlFile);
        if (!out.open(QIODevice::WriteOnly) || out.write(driver.XMLDoc().SaveToBytes()) < 0)
            qFatal("cannot write the XML file");
        SetVtGlobalObject(nullptr);
    }
    QFile::remove(scratch);
}

// What is wrong with a book after a killed import of Count records into a
// book that held Before of them: '' when it opens sound, its integrity check
// passes, it holds Before or Before + Count records, every stored balance
// equals the one rebuilt from the ledger lines, and the same file imports
// again: a QIF file in full, an XML file up to Before + Count records (its
// records already there are known by their GUIDs).
inline QString KilledImportFaults(const QString &book, const QString &qifFile, int before, int count)
{
    QStringList faults;
    try {
        TGlobalObject global;
        global.OpenDB(book);
        SetVtGlobalObject(&global);
        const QString integrity = global.SqlOneValue(QStringLiteral("PRAGMA integrity_check")).toString();
        if (integrity != QLatin1String("ok"))
            faults << QStringLiteral("integrity: ") + integrity;
        const int records = NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
        if (records != before && records != before + count)
            faults << QStringLiteral("%1 records, expected %2 or %3").arg(records).arg(before).arg(before + count);
        const auto balances = [&] {
            QStringList rows;
            TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT AcctID,CurrID,ObjeID,ROUND(Quantity,4) FROM AcctBalance"
                                                          " WHERE ROUND(Quantity,4)<>0 ORDER BY AcctID,ObjeID"));
            for (q->First(); !q->Eof(); q->Next())
                rows << QStringLiteral("%1|%2|%3|%4")
                            .arg(q->Fields(0).Value().toString(), q->Fields(1).Value().toString(),
                                 q->Fields(2).Value().toString(), q->Fields(3).Value().toString());
            global.CloseSql(q);
            return rows;
        };
        const QStringList stored = balances();
        TAccount *accounts = AcctList(global);
        for (int i = 0; i < accounts->Count(); ++i)
            accounts->Items(i)->ReCalcBalance();
        if (balances() != stored)
            faults << QStringLiteral("stored balances differ from the rebuilt ones");
        const int again = RunKilledImport(global, qifFile);
        if (IsKilledImportXml(qifFile)) {
            // The file's transactions keep their GUIDs: the next import adds
            // what the killed one did not, and the book then holds each once.
            const int held = KilledImportRecords(global);
            if (again < 0 || held != before + count)
                faults << QStringLiteral("after the next import the book holds %1 records").arg(held);
        } else if (again != count) {
            faults << QStringLiteral("the next import wrote %1 of %2").arg(again).arg(count);
        }
        SetVtGlobalObject(nullptr);
    } catch (const std::exception &error) {
        SetVtGlobalObject(nullptr);
        faults << QStringLiteral("cannot check: ") + QString::fromUtf8(error.what());
    }
    return faults.join(QStringLiteral("; "));
}

} // namespace vttest
