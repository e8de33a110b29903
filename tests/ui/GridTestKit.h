// Shared pieces of the grid tests: a temporary home (data folder and
// configuration), a fake tick clock and a dialog runner that records.
#pragma once

#include "ModalFrm.h"
#include "VtGrid.h"
#include "VtTestKit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace gridtest {

// HOME and XDG_CONFIG_HOME point into a temporary folder while it lives, so
// the data folder is "<tmp>/Documents/Vantrel/". The folder lies inside one
// folder of the whole run, removed at exit: Qt keeps the configuration path
// it saw first, and a file dialog of a later test writes its state there
// after this home is gone, which would leave a stray folder behind.
class TTempHome : public vttest::THomeRedirect
{
public:
    TTempHome() : THomeRedirect(RunFolder().filePath(QStringLiteral("home-XXXXXX"))) { Point(); }

private:
    static QTemporaryDir &RunFolder()
    {
        static QTemporaryDir run;
        return run;
    }
};

// A tick count that moves on by 10 at every reading.
class TFakeClock
{
public:
    TFakeClock()
    {
        SetVtTickSource([this]() { return m_now += 10; });
    }
    ~TFakeClock() { SetVtTickSource({}); }
    quint32 Now() const { return m_now; }

private:
    quint32 m_now = 1000;
};

// Runs every dialog through a function instead of exec().
class TDialogScript
{
public:
    explicit TDialogScript(std::function<int(QDialog &)> script)
    {
        m_previous = SetVtDialogRunner([this, script](QDialog &d) {
            ++Runs;
            return script(d);
        });
    }
    ~TDialogScript() { SetVtDialogRunner(m_previous); }
    int Runs = 0;

private:
    TVtDialogRunner m_previous;
};

// Reads a whole file.
inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace gridtest
