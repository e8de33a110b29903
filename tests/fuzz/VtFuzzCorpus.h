// The inputs a harness keeps: its seeds and every input that once found a
// fault. The test suites replay them, so a mended fault stays mended without
// running the fuzzers.
#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QtTest>

#ifndef VT_FUZZ_CORPUS_DIR
#error "VT_FUZZ_CORPUS_DIR names tests/fuzz/corpus"
#endif

namespace vtfuzz {

// (file name, bytes) of every file under corpus/<harness>, by name.
inline QList<QPair<QString, QByteArray>> CorpusInputs(const QString &harness)
{
    QList<QPair<QString, QByteArray>> inputs;
    const QDir dir(QStringLiteral(VT_FUZZ_CORPUS_DIR "/") + harness);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            inputs.append({name, file.readAll()});
    }
    return inputs;
}

// One data row "<harness>/<file>" per kept input of the harnesses named,
// with the columns "harness" and "input"; a harness without inputs fails.
inline void AddCorpusRows(const QStringList &harnesses)
{
    QTest::addColumn<QString>("harness");
    QTest::addColumn<QByteArray>("input");
    for (const QString &harness : harnesses) {
        const auto inputs = CorpusInputs(harness);
        if (inputs.isEmpty())
            QFAIL(qPrintable(harness + QStringLiteral(": no kept inputs")));
        for (const auto &[name, bytes] : inputs)
            QTest::newRow(qPrintable(harness + u'/' + name)) << harness << bytes;
    }
}

} // namespace vtfuzz
