// A throw-away book for tests: a copy of the empty template in a temporary
// folder, opened through a global object of its own.
#pragma once

#include "VtGlobal.h"
#include "VtSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Construction copies and opens the book, and the current global object is then this one until
// Close() or another book replaces it. Reopen() builds a new global object on the same file, so
// pointers taken from the old one are dead after it.
class VtTestBook
{
public:
    VtTestBook()
    {
        m_path = m_dir.path() + QStringLiteral("/test.vtb");
        if (!QFile::copy(TemplatePath(), m_path))
            qFatal("cannot copy the template book %s", qPrintable(TemplatePath()));
        // QFile::copy carries the template's permissions over, so a read-only template would leave
        // a copy that cannot be written.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        Open();
    }
    ~VtTestBook()
    {
        // Another book may have become current since; its registration must stay.
        if (VtGlobalObject() == m_global.get())
            SetVtGlobalObject(nullptr);
    }

    static QString TemplatePath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"); }

    void Open()
    {
        m_global = std::make_unique<TGlobalObject>();
        m_global->OpenDB(m_path);
        SetVtGlobalObject(m_global.get());
    }
    void Close()
    {
        if (VtGlobalObject() == m_global.get())
            SetVtGlobalObject(nullptr);
        m_global.reset();
    }
    void Reopen()
    {
        Close();
        Open();
    }

    TGlobalObject *Global() const { return m_global.get(); }
    TGlobalObject *operator->() const { return m_global.get(); }
    const QString &Path() const { return m_path; }
    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    // Declared last, so destroyed first, before m_dir removes the folder holding its file.
    std::unique_ptr<TGlobalObject> m_global;
};
