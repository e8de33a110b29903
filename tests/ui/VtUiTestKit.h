// Shared pieces of the page-framework tests: a message service that records
// instead of showing, probe pages that log their activation steps, and a
// page host wired the way the main window wires its own.
#pragma once

#include "CommPageUnit.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtTestKit.h"
#include "VtError.h"
#include "VtFormDisplay.h"
#include "VtUiServices.h"

#include <QStringList>

namespace vtuitest {

using vttest::TRecordingMessages;

// A page that writes every activation step into a shared log.
class TProbePage : public TCommPage
{
public:
    explicit TProbePage(QWidget *parent = nullptr) : TCommPage(parent), Serial(++Created) { Log() << QStringLiteral("create"); }
    ~TProbePage() override { ++Destroyed; }

    static QStringList &Log()
    {
        static QStringList log;
        return log;
    }
    static inline int Created = 0;
    static inline int Destroyed = 0;

    void RecordAdded(int tranId) override { Added << tranId; }
    void RecordChanged(int tranId) override { Changed << tranId; }

    const int Serial;
    int Activations = 0;
    QList<int> Added;
    QList<int> Changed;
    // The navigation values as InitializeVar saw them.
    int SeenBusinessTag = -1;
    QString SeenParamTag;
    QString SeenLongParam;
    TVtPageDisplay *SeenAdmin = nullptr;

protected:
    void InitializeVar() override
    {
        ++Activations;
        SeenBusinessTag = BusinessTag();
        SeenParamTag = ParamTag();
        SeenLongParam = LongParam();
        SeenAdmin = PageAdmin();
        Log() << QStringLiteral("InitializeVar");
    }
    void InitializeVcl() override { Log() << QStringLiteral("InitializeVcl"); }
    void BeforeLoadData() override { Log() << QStringLiteral("BeforeLoadData"); }
    void LoadData() override { Log() << QStringLiteral("LoadData"); }
    void AfterLoadData() override { Log() << QStringLiteral("AfterLoadData"); }
    void SetControlsState() override { Log() << QStringLiteral("SetControlsState"); }
    void SetControlsEvent() override { Log() << QStringLiteral("SetControlsEvent"); }
};

// A second class, to tell pages apart by class.
class TProbeOtherPage : public TProbePage
{
public:
    using TProbePage::TProbePage;
};

// A page whose data cannot be loaded.
class TFailingPage : public TProbePage
{
public:
    using TProbePage::TProbePage;

protected:
    void LoadData() override
    {
        TProbePage::LoadData();
        throw EVtError(QStringLiteral("no such table: Nowhere"));
    }
};

inline void RegisterProbeClasses()
{
    VtFormClasses().RegisterClass<TProbePage>(QStringLiteral("TProbePage"));
    VtFormClasses().RegisterClass<TProbeOtherPage>(QStringLiteral("TProbeOtherPage"));
    VtFormClasses().RegisterClass<TFailingPage>(QStringLiteral("TFailingPage"));
}

// The tags the probe table uses.
constexpr int TagA = ptHomePage;
constexpr int TagB = ptCurrencyPage;
constexpr int TagOther = ptSecurityObjectPage;
constexpr int TagUnregistered = ptOpenFundObjectPage;
constexpr int TagFailing = ptBondObjectPage;
constexpr int TagNoRow = ptFIBondPage;

// A host as the main window has it, with a small page table of probes.
class THostFixture
{
public:
    explicit THostFixture(int keepCount = 6)
    {
        RegisterProbeClasses();
        host.resize(640, 480);
        host.SetKeepCount(keepCount);
        TVtFormList &table = host.ALLFormList();
        table.AddForm(TagA, QStringLiteral("TProbePage"), VtPageModuleNone(), QStringLiteral("甲"), QStringLiteral("a"));
        table.AddForm(TagB, QStringLiteral("tprobepage"), VtPageModuleNone(), QStringLiteral("乙"), QStringLiteral("a"));
        table.AddForm(TagOther, QStringLiteral("TProbeOtherPage"), VtPageModuleNone(), QStringLiteral("丙"), QStringLiteral("a"));
        table.AddForm(TagUnregistered, QStringLiteral("TNotRegisteredPage"), VtPageModuleNone(), QStringLiteral("丁"), QStringLiteral("a"));
        table.AddForm(TagFailing, QStringLiteral("TFailingPage"), VtPageModuleNone(), QStringLiteral("戊"), QStringLiteral("a"));
        SetVtMainPageDisplay(&host);
    }
    ~THostFixture() { SetVtMainPageDisplay(nullptr); }

    TProbePage *Page(int index) const { return dynamic_cast<TProbePage *>(host.Forms(index)); }
    TProbePage *Active() const { return dynamic_cast<TProbePage *>(host.ActiveForm()); }
    // The tags of the history rows, in order.
    QList<int> HistoryTags() const
    {
        QList<int> tags;
        for (int i = 0; i < host.UseFormList().Count(); ++i)
            tags << host.UseFormList().FormList(i, 0).toInt();
        return tags;
    }

    TRecordingMessages messages;
    TVtPageDisplay host;
};

} // namespace vtuitest
