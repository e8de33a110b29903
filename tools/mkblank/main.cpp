// mkblank OUTPUT SQLFILE...
//
// Creates the encrypted empty template book: runs every SQL file, each named
// after the one table it creates, in one transaction, and checks that the
// table exists afterwards. The file is written beside OUTPUT first and renamed
// over it only when complete.
#include "VtDB.h"
#include "VtSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: mkblank OUTPUT SQLFILE...\n");
        return 2;
    }
    const QString output = args[1];
    const QString temp = output + QStringLiteral(".tmp");
    QFile::remove(temp);
    try {
        TVtDataBase db;
        db.CreateDB(temp, VtDefaultBookKey());
        db.BeginTrans();
        for (int i = 2; i < args.size(); ++i) {
            QFile file(args[i]);
            if (!file.open(QIODevice::ReadOnly))
                throw EVtError(QStringLiteral("cannot read ") + args[i]);
            const QString sql = QString::fromUtf8(file.readAll());
            db.ExecSql(sql);
            const QString table = QFileInfo(args[i]).completeBaseName();
            const QVariant found = db.SqlOneValue(
                QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=:Name"),
                QVariantList{table});
            if (found.isNull())
                throw EVtError(args[i] + QStringLiteral(" does not create table ") + table);
        }
        db.CommitTrans();
        db.CloseDB();
    } catch (const std::exception &e) {
        QFile::remove(temp);
        std::fprintf(stderr, "mkblank: %s\n", e.what());
        return 1;
    }
    QFile::remove(output);
    if (!QFile::rename(temp, output)) {
        std::fprintf(stderr, "mkblank: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
