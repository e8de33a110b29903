// Shared pieces of the shell's dialog tests: a dialog runner and a message
// service for the length of a scope, a private home (data folder and program
// settings in a temporary folder), and an open book with its preferences.
#pragma once

#include "DmUnit.h"
#include "CommPageUnit.h"
#include "ModalFrm.h"
#include "VtClassRegistry.h"
#include "VtFormDisplay.h"
#include "VtRelation.h"
#include "VtAccount.h"
#include "VtBook.h"
#include "VtDialogs.h"
#include "VtTestKit.h"
#include "VtTypeKeys.h"
#include "VtGlobal.h"
#include "VtProgram.h"
#include "VtTranObjectSecurity.h"

#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace vtshelltest {

// A page that records what it was opened with.
class TRecordedPage : public TCommPage
{
public:
    using TCommPage::TCommPage;
};

// The page table of the main window on a host of our own, with the probe
// class standing in for the given page tags.
class TRecordingHost
{
public:
    explicit TRecordingHost(const QList<TPageTag> &AAvailable)
    {
        VtFillPageTable(host.ALLFormList());
        for (TPageTag tag : AAvailable) {
            QString func, dll, title, comment;
            if (host.ALLFormList().FindForm(tag, func, dll, title, comment) >= 0
                && !VtFormClasses().IsRegistered(func))
                VtFormClasses().RegisterClass<TRecordedPage>(func);
        }
    }
    TVtPageDisplay host;
};

// Installs a dialog runner for the life of the scope.
class TRunnerScope
{
public:
    explicit TRunnerScope(TVtDialogRunner runner) : m_previous(SetVtDialogRunner(std::move(runner))) {}
    ~TRunnerScope() { SetVtDialogRunner(std::move(m_previous)); }

private:
    TVtDialogRunner m_previous;
};

using vttest::TRecordingMessages;

using vttest::THomeRedirect;

// The preferences and a book object with a fresh copy of the template book
// open, inside a redirected home.
class TOpenBook
{
public:
    explicit TOpenBook(const THomeRedirect &home)
    {
        program = std::make_unique<TVtProgram>();
        SetVtProgramObject(program.get());
        book = std::make_unique<TVtBook>();
        path = home.Path() + QStringLiteral("/work/测试账簿.vtb");
        QDir().mkpath(home.Path() + QStringLiteral("/work"));
        QFile::remove(path);
        const QString blank = QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll");
        if (!QFile::copy(blank, path))
            qFatal("cannot copy the template book");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        opened = book->OpenBook(path);
    }
    ~TOpenBook()
    {
        book->CloseBook(false);
        book.reset();
        SetVtProgramObject(nullptr);
        program.reset();
    }
    // Closes the book and opens it again: what the book reads at opening.
    bool Reopen()
    {
        book->CloseBook(false);
        return book->OpenBook(path);
    }
    // A book parameter's value and flag as stored.
    QVariant Param(const QString &name, const QString &column = QStringLiteral("ParamValue")) const
    {
        return VtGlobalObject()->SqlOneValue(
            QStringLiteral("SELECT %1 FROM ProgSystem WHERE ParamName=:AName").arg(column), QVariantList{name});
    }

    std::unique_ptr<TVtProgram> program;
    std::unique_ptr<TVtBook> book;
    QString path;
    bool opened = false;
};

// Answers the questions of the message service in turn (yes/no), records
// every message.
class TAnsweringMessages : public TVtMessageService
{
public:
    explicit TAnsweringMessages(QList<int> answers = {}) : m_answers(std::move(answers))
    {
        m_previous = SetVtMessageService(this);
    }
    ~TAnsweringMessages() override { SetVtMessageService(m_previous); }
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType, TMsgDlgButtons buttons, int, int, int,
                              const QString &) override
    {
        messages << message;
        buttonSets << buttons;
        if (buttons & mbYes)
            return m_answers.isEmpty() ? int(mrNo) : m_answers.takeFirst();
        return mrOk;
    }
    QStringList messages;
    QList<TMsgDlgButtons> buttonSets;

private:
    QList<int> m_answers;
    TVtMessageService *m_previous = nullptr;
};

using vttest::TypeKeys;

// A fresh copy of the template book in the folder (created when missing),
// owned by the user alone; with a password when one is given.
inline QString MakeTestBook(const QString &folder, const QString &name, const QString &password = QString())
{
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QFile::remove(path);
    if (!QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), path))
        qFatal("cannot copy the template book");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (!password.isEmpty()) {
        TVtBook book;
        if (!book.OpenBook(path))
            qFatal("cannot open the new book");
        book.SetPassword(password, QString());
        book.CloseBook(false);
    }
    return path;
}

// Held securities and a held fund in the open book, as the quote run finds
// them: two securities held, one sold out, one fund; cash is never a holder.
struct THoldings
{
    int shanghai = 0, shenzhen = 0, sold = 0, fund = 0;
};

inline THoldings FillHoldings(TGlobalObject &book)
{
    const auto amount = [](const char *text) { return *Money::Parse(QString::fromLatin1(text)); };
    const auto addSecurity = [&](const QString &name, const QString &code, const QString &type) {
        auto *item = book.SecurityList()->Add<TSecurityItem>();
        item->SetName(name);
        item->SetStandardCode(code);
        item->SetSecuType(type);
        item->SetCurrName(QStringLiteral("人民币"));
        item->SetPrice(amount("9.5"));
        item->SetPriceDate(TDateTime::Encode(2024, 1, 2));
        item->Add();
        return item->ID();
    };
    const auto hold = [&](int acctId, int objeId, const char *quantity) {
        book.ExecSql(QStringLiteral("INSERT INTO AcctBalance (AcctID, CurrID, ObjeID, Quantity, ISMultiHold) "
                                    "VALUES (:AcctID, 50000001, :ObjeID, :Quantity, 1)"),
                     QVariantList{acctId, objeId, amount(quantity).ToDouble()});
    };
    THoldings f;
    f.shanghai = addSecurity(QStringLiteral("浦发银行"), QStringLiteral("600000"), QStringLiteral("上海A股"));
    f.shenzhen = addSecurity(QStringLiteral("万科A"), QStringLiteral("000002"), QStringLiteral("深圳A股"));
    f.sold = addSecurity(QStringLiteral("已卖出"), QStringLiteral("600003"), QStringLiteral("上海A股"));
    auto *fund = book.OpenFundList()->Add<TOpenFundItem>();
    fund->SetName(QStringLiteral("华夏成长"));
    fund->SetStandardCode(QStringLiteral("000011"));
    fund->SetCurrName(QStringLiteral("人民币"));
    fund->SetPrice(amount("1.1"));
    fund->SetPriceDate(TDateTime::Encode(2024, 1, 2));
    fund->Add();
    f.fund = fund->ID();
    hold(100000001, f.shanghai, "100");
    hold(100000001, f.shenzhen, "0.5");
    hold(100000001, f.sold, "300");
    hold(100000002, f.sold, "-300");
    hold(100000003, f.fund, "1000.25");
    hold(100000004, 50000001, "5000");
    return f;
}

// One account of the open book for every register page, in the accounts'
// order: the page's tag and the account.
inline QList<QPair<int, int>> AccountPages()
{
    QList<QPair<int, int>> pages;
    QSet<int> seen;
    TAccount *accounts = AcctList(*VtGlobalObject());
    for (int i = 0; i < accounts->Count(); ++i) {
        const int id = accounts->Items(i)->ID();
        const int tag = int(GetAcctPageTag(id));
        if (!seen.contains(tag)) {
            seen.insert(tag);
            pages.append({tag, id});
        }
    }
    return pages;
}

} // namespace vtshelltest
