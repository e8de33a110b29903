// Shared pieces of the register tests: the fixture book with a preferences
// file of its own, a message service that answers questions as told, and a
// transaction-dialog launcher that saves what a test tells it to, the way
// the real dialogs do (inside one database transaction, the register row
// written into the caller's grid, the page told before the commit).
#pragma once

#include "VtTransactSaveWork.h"
#include "VtTest.h"

#include "CommPageUnit.h"
#include "TransToGrid.h"
#include "VtAccount.h"
#include "VtClassRegistry.h"
#include "VtDateUtils.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtProgram.h"
#include "VtLedger.h"
#include "VtTBXTabs.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"
#include "VtUiServices.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace regtest {

inline Money M(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

// A home folder of its own (the preferences file lives in its data folder)
// and the preferences object over it.
class TTempProgram
{
public:
    TTempProgram()
    {
        m_home = qgetenv("HOME");
        QDir(m_dir.path()).mkpath(QStringLiteral("Documents"));
        qputenv("HOME", m_dir.path().toLocal8Bit());
        m_program = std::make_unique<TVtProgram>();
        SetVtProgramObject(m_program.get());
    }
    ~TTempProgram()
    {
        SetVtProgramObject(nullptr);
        m_program.reset();
        qputenv("HOME", m_home);
    }
    TVtIniFile *Habits() const { return m_program->UserHabit(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    std::unique_ptr<TVtProgram> m_program;
};

// The management layer's wizard class of an account type (the one the
// book's TypeAcct names), stood in by an empty form: with it and a wizard
// hook registered, the commands that add an account of that type are offered.
inline void StandInAccountWizardClass(TGlobalObject &g, int acctType)
{
    const QString name = NullToStr(
        g.SqlOneValue(QStringLiteral("SELECT CreateClass FROM TypeAcct WHERE TypeID=:ID"), QVariantList{acctType}));
    VtFormClasses().RegisterClass(name, [](QWidget *owner) -> QWidget * { return new QWidget(owner); });
}

// The fixture book in a folder of its own.
class TRegisterBook
{
public:
    TRegisterBook()
    {
        VtRegisterLedger();
        book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/fixture.vtb"));
    }
    TGlobalObject &G() const { return *book->Global(); }
    int Acct(const char *name) const { return book->AcctID(QString::fromUtf8(name)); }
    TAcctBasicItem *Item(const char *name) const { return AcctList(G())->FindItemID(Acct(name)); }
    int Count(const QString &sql, const QVariantList &params = {}) const
    {
        return NullToInt(G().SqlOneValue(sql, params));
    }

private:
    // Before the book, so that the folder outlives the book's closing.
    QTemporaryDir m_dir;

public:
    std::unique_ptr<vttest::TFixtureBook> book;
};

// Answers every question with Answer and records the texts.
class TAnswering : public TVtMessageService
{
public:
    explicit TAnswering(int answer = mrYes) : Answer(answer) { m_previous = SetVtMessageService(this); }
    ~TAnswering() override { SetVtMessageService(m_previous); }
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons, int, int, int,
                              const QString &) override
    {
        Messages << message;
        Types << type;
        if (OnAsk)
            OnAsk();
        return Answer;
    }
    int Answer;
    QStringList Messages;
    QList<TMsgDlgType> Types;
    std::function<void()> OnAsk;

private:
    TVtMessageService *m_previous = nullptr;
};

// What a launcher call received.
struct TLaunch
{
    TTranSenderType Sender = tstAccount;
    TActionState Action = asAdd;
    TTranType Type = ttNone;
    int AcctIDA = 0;
    int CategoryID = 0;
    int SenderID = 0;
    int Row = -1;
};

// Stands in for the transaction dialogs: records each call; with Save set
// it lets Save fill the object, adds it (or, for an update, modifies it)
// inside one database transaction, writes the register row as the dialogs
// do, runs the caller's work of the save (a plan's dates) and tells the page
// before the commit; a Save or work that raises rolls back.
class TRecordingLauncher
{
public:
    explicit TRecordingLauncher(TCommPage *page = nullptr) : Page(page)
    {
        m_previous = SetVtTransactDlgLauncher([this](TTranSenderType ASenderType, TActionState AAction,
                                                     TTransact &ATransact, VtGrid *AGrid, int ASenderID, int ARow) {
            Calls << TLaunch{ASenderType, AAction, ATransact.TranType(), ATransact.AcctIDA(), ATransact.CategoryID(),
                             ASenderID, ARow};
            const std::function<void()> saveWork = VtTakeTransactSaveWork();
            if (!Save)
                return false;
            TGlobalObject &global = VtRequireGlobal();
            VtInTrans(global, QStringLiteral("test"), QStringLiteral("launcher"), [&] {
                Save(ATransact);
                if (AAction == asAdd) {
                    if (!ATransact.Add())
                        throw EVtError(ATransact.RulesErrorMsg());
                } else if (!ATransact.Modify()) {
                    throw EVtError(ATransact.RulesErrorMsg());
                }
                TTranToGrid::TransactToGrid(ASenderType, AAction, ATransact, AGrid, ASenderID, ARow);
                if (saveWork)
                    saveWork();
                if (Page)
                    AAction == asAdd ? Page->RecordAdded(ATransact.TranID()) : Page->RecordChanged(ATransact.TranID());
            });
            return true;
        });
    }
    ~TRecordingLauncher() { SetVtTransactDlgLauncher(m_previous); }

    TCommPage *Page;
    std::function<void(TTransact &)> Save;
    QList<TLaunch> Calls;

private:
    TVtTransactDlgLauncher m_previous;
};

} // namespace regtest
