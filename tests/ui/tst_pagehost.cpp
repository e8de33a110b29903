/*
 * Runs Qt tests over four layers that build on each other: a table from page tags to class names,
 * a registry that creates widgets from those names, a panel that shows one form at a time, and the
 * host that combines them into a page history with back and forward. Tests build their own table,
 * panel or fixture, but the class registry, the probe page's static log and counter, and the
 * current page pointer outlive a single test. Expected values are mostly row or form indexes,
 * widget geometry, and guarded pointers that turn null when a form is freed. Where a form is freed
 * by a deferred delete, the test has to flush the posted events itself before it looks.
 */
#include "VtTest.h"
#include "VtUiTestKit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QPointer>

using namespace vtuitest;

// --- the page table -------------------------------------------------------------------

class TestFormList : public QObject
{
    Q_OBJECT
private slots:
    // AddForm returns the index of the new row and accepts a tag that is already present, so the
    // second row for tag 3 lands at index 2. FindForm returns the row index and writes the four
    // texts through its reference arguments.
    void findFormFillsTheTextsOrLeavesThem()
    {
        TVtFormList list;
        QCOMPARE(list.AddForm(3, QStringLiteral("TCurrencyPage"), QStringLiteral("NONE"), QStringLiteral("货币"), QString()), 0);
        QCOMPARE(list.AddForm(30, QStringLiteral("TPlanListPage"), QStringLiteral("NONE"), QStringLiteral("财务计划"), QStringLiteral("a")), 1);
        QCOMPARE(list.AddForm(3, QStringLiteral("TSecond"), QStringLiteral("NONE"), QStringLiteral("重复"), QString()), 2);

        QString func = QStringLiteral("f"), dll = QStringLiteral("d"), title = QStringLiteral("t"), comment = QStringLiteral("c");
        QCOMPARE(list.FindForm(30, func, dll, title, comment), 1);
        QCOMPARE(func, QStringLiteral("TPlanListPage"));
        QCOMPARE(title, QStringLiteral("财务计划"));
        QCOMPARE(comment, QStringLiteral("a"));
        // the first row of a tag wins
        QCOMPARE(list.FindForm(3, func, dll, title, comment), 0);
        QCOMPARE(func, QStringLiteral("TCurrencyPage"));

        // The texts are set back to marker values because the lookups above overwrote them. With
        // the markers in place, a failed lookup that cleared the strings would be told apart from
        // one that left them alone.
        func = QStringLiteral("f"), dll = QStringLiteral("d"), title = QStringLiteral("t"), comment = QStringLiteral("c");
        QCOMPARE(list.FindForm(31, func, dll, title, comment), -1);
        QCOMPARE(QStringList({func, dll, title, comment}),
                 QStringList({QStringLiteral("f"), QStringLiteral("d"), QStringLiteral("t"), QStringLiteral("c")}));
    }

    void formListColumns_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("expected");
        // Columns 0 to 3 are tag, class, module and title, and the tag comes back as text, "37".
        // The row is stored with the comment "a", yet column 4 reads as empty; the comment is
        // reachable through FindForm instead. A row index outside the table gives an empty string
        // rather than an error.
        QTest::newRow("tag") << 0 << 0 << "37";
        QTest::newRow("class") << 0 << 1 << "TAcctCashPage";
        QTest::newRow("module") << 0 << 2 << "NONE";
        QTest::newRow("title") << 0 << 3 << "现金记账";
        QTest::newRow("comment not readable") << 0 << 4 << "";
        QTest::newRow("row beyond the count") << 1 << 1 << "";
        QTest::newRow("negative row") << -1 << 1 << "";
    }
    void formListColumns()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, expected);
        TVtFormList list;
        list.AddForm(37, QStringLiteral("TAcctCashPage"), QStringLiteral("NONE"), QStringLiteral("现金记账"), QStringLiteral("a"));
        QCOMPARE(list.FormList(row, col), expected);
    }

    void removeAndFindDll()
    {
        TVtFormList list;
        list.AddForm(1, QStringLiteral("A"), QStringLiteral("NONE"), QString(), QString());
        list.AddForm(2, QStringLiteral("B"), QStringLiteral("Pages.so"), QString(), QString());
        // The module lookup ignores letter case and returns a row index, -1 when nothing matches.
        QCOMPARE(list.FindDll(QStringLiteral("pages.SO")), 1);
        QCOMPARE(list.FindDll(QStringLiteral("other")), -1);
        // RemoveForm takes a row index, not a tag. With two rows, 2 is one past the end and is
        // refused, although a row with tag 2 exists. Removing row 0 then moves "B" down from row 1
        // to row 0, so indexes kept from before a removal are stale.
        QVERIFY(!list.RemoveForm(2));
        QVERIFY(list.RemoveForm(0));
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list.FormList(0, 1), QStringLiteral("B"));
        QCOMPARE(list.FindDll(QStringLiteral("Pages.so")), 0);
    }

    // Samples of the program's own table, with the tag as the key. The comment column differs
    // between pages, "a" for some and empty for others, so it is checked along with the title.
    void programPageTableRows_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("comment");
        QTest::newRow("home") << 0 << "THomePage" << "主页" << "a";
        QTest::newRow("first reference page") << 2 << "TSecuObjectPage" << "理财资料" << "";
        QTest::newRow("bank cards") << 10 << "TFIBankCardPage" << "银行卡" << "";
        QTest::newRow("last reference page") << 19 << "TOtherInveObjectPage" << "其它投资" << "";
        QTest::newRow("contacts") << 20 << "TContactHomePage" << "家庭成员" << "a";
        QTest::newRow("account grid list") << 32 << "TAcctGridListPage" << "账户列表" << "a";
        QTest::newRow("securities cash") << 49 << "TAcctSecuCashPage" << "证券资金（内置）" << "a";
        QTest::newRow("report centre") << 82 << "TReportCenterPage" << "报表中心" << "a";
        QTest::newRow("sync") << 124 << "TSyncoraPage" << "网账同步" << "a";
    }
    void programPageTableRows()
    {
        QFETCH(int, tag);
        QFETCH(QString, className);
        QFETCH(QString, title);
        QFETCH(QString, comment);
        TVtFormList list;
        VtFillPageTable(list);
        QString func, dll, caption, note;
        // The lookup has to be checked first: on a missing tag FindForm leaves the strings as they
        // were, here empty, and the comparisons below would report a wrong text instead of a
        // missing row.
        QVERIFY(list.FindForm(tag, func, dll, caption, note) >= 0);
        QCOMPARE(func, className);
        QCOMPARE(dll, QStringLiteral("NONE"));
        QCOMPARE(caption, title);
        QCOMPARE(note, comment);
    }

    // Pins the size of the table and the exact set of tags that have no row. The 108 rows and the
    // 17 tags listed here add up to 125. Giving a row to one of the listed tags means changing
    // both the count and the list.
    void programPageTableShape()
    {
        TVtFormList list;
        VtFillPageTable(list);
        QCOMPARE(list.Count(), 108);
        const QList<int> withoutRow = {18, 33, 38, 41, 43, 46, 48, 50, 52, 54, 56, 70, 71, 72, 73, 74, 75};
        QString func, dll, title, comment;
        for (int tag = 0; tag < VtEnumCount<TPageTag>(); ++tag) {
            const bool found = list.FindForm(tag, func, dll, title, comment) >= 0;
            // Exactly one of the two must hold: the tag has a row, or it is listed as having none.
            // Both a row that disappears and a row that turns up for a listed tag fail, and the
            // message carries the tag number.
            QVERIFY2(found != withoutRow.contains(tag), qPrintable(QString::number(tag)));
        }
        for (int row = 0; row < list.Count(); ++row)
            QCOMPARE(list.FormList(row, 2), QStringLiteral("NONE"));
    }
};

// --- class registration ----------------------------------------------------------------

class TestClassRegistry : public QObject
{
    Q_OBJECT
private slots:
    void lookupIgnoresLetterCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("as the page table writes it") << "TFIBankCardPage";
        QTest::newRow("as the class registers") << "TFiBankCardPage";
        QTest::newRow("lower case") << "tfibankcardpage";
    }
    void lookupIgnoresLetterCase()
    {
        QFETCH(QString, name);
        // VtFormClasses() hands out the same registry on each call, so the registration outlives
        // this test. It runs once per data row, which is harmless because registering a name again
        // replaces the earlier entry.
        VtFormClasses().RegisterClass<TProbeOtherPage>(QStringLiteral("TFiBankCardPage"));
        const TVtFormClass formClass = VtFormClasses().FindClass(name);
        QVERIFY(formClass);
        // Created without an owner, so no parent will free the widget and the unique_ptr has to.
        // The name list checked below keeps the spelling used at registration, whatever case the
        // lookup used.
        std::unique_ptr<QWidget> form(formClass(nullptr));
        QVERIFY(dynamic_cast<TProbeOtherPage *>(form.get()));
        QVERIFY(VtFormClasses().ClassNames().contains(QStringLiteral("TFiBankCardPage")));
    }

    // The two ways to ask differ on an unknown name: FindClass returns an empty function that the
    // caller can test, while CreateForm throws EVtError with the requested name in its message.
    // Callers that want to go on quietly must use the first.
    void unknownNameFails()
    {
        QVERIFY(!VtFormClasses().FindClass(QStringLiteral("TNoSuchPage")));
        QVERIFY(!VtFormClasses().IsRegistered(QStringLiteral("TNoSuchPage")));
        try {
            VtFormClasses().CreateForm(QStringLiteral("TNoSuchPage"), nullptr);
            QFAIL("no error");
        } catch (const EVtError &e) {
            QCOMPARE(e.Message(), QStringLiteral("Class TNoSuchPage not found"));
        }
    }

    // The two names differ only in letter case and therefore share one entry. The later class wins
    // even when the form is asked for by the first spelling, and the name list holds the later
    // spelling once.
    void registeringAgainReplaces()
    {
        VtFormClasses().RegisterClass<TProbePage>(QStringLiteral("TTwicePage"));
        VtFormClasses().RegisterClass<TProbeOtherPage>(QStringLiteral("TTWICEPAGE"));
        std::unique_ptr<QWidget> form(VtFormClasses().CreateForm(QStringLiteral("TTwicePage"), nullptr));
        QVERIFY(dynamic_cast<TProbeOtherPage *>(form.get()));
        QCOMPARE(VtFormClasses().ClassNames().count(QStringLiteral("TTWICEPAGE")), 1);
    }

    void formGetsItsOwner()
    {
        // The owner becomes the parent widget, so the form is destroyed with this local and needs
        // no delete of its own.
        QWidget owner;
        VtFormClasses().RegisterClass<TProbePage>(QStringLiteral("TProbePage"));
        QWidget *form = VtFormClasses().CreateForm(QStringLiteral("TProbePage"), &owner);
        QCOMPARE(form->parentWidget(), &owner);
    }
};

// --- hosting panel ---------------------------------------------------------------------

class TestFormDisplay : public QObject
{
    Q_OBJECT
private slots:
    void calcFormBounds_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QSize>("form");
        QTest::addColumn<QRect>("host");
        QTest::addColumn<QRect>("expected");
        // The odd host size leaves a half pixel when centring, which shows how it is rounded: (201
        // - 50) / 2 gives 75 and (101 - 20) / 2 gives 40. The far edges are plain differences, 201
        // - 50 = 151 and 101 - 20 = 81.
        const QRect host(0, 0, 201, 101);
        const QSize form(50, 20);
        QTest::newRow("top left") << int(fdpTopLeft) << form << host << QRect(0, 0, 50, 20);
        QTest::newRow("top centre") << int(fdpTopCenter) << form << host << QRect(75, 0, 50, 20);
        QTest::newRow("top right") << int(fdpTopRight) << form << host << QRect(151, 0, 50, 20);
        QTest::newRow("centre left") << int(fdpCenterLeft) << form << host << QRect(0, 40, 50, 20);
        QTest::newRow("centre") << int(fdpCenter) << form << host << QRect(75, 40, 50, 20);
        QTest::newRow("centre right") << int(fdpCenterRight) << form << host << QRect(151, 40, 50, 20);
        QTest::newRow("bottom left") << int(fdpBottomLeft) << form << host << QRect(0, 81, 50, 20);
        QTest::newRow("bottom centre") << int(fdpBottomCenter) << form << host << QRect(75, 81, 50, 20);
        QTest::newRow("bottom right") << int(fdpBottomRight) << form << host << QRect(151, 81, 50, 20);
        // The host's origin is added after centring: 10 + 75 = 85 and 20 + 40 = 60.
        QTest::newRow("host origin offsets") << int(fdpCenter) << form << QRect(10, 20, 201, 101) << QRect(85, 60, 50, 20);
        // (100 - 301) / 2 truncates toward zero: -100, not -101
        QTest::newRow("larger than the host") << int(fdpCenter) << QSize(301, 151) << QRect(0, 0, 100, 50)
                                              << QRect(-100, -50, 301, 151);
        // A form larger than its host is not clamped to the top left. Aligning the far edges gives
        // 100 - 301 = -201 and 50 - 151 = -101, and the form keeps its full size.
        QTest::newRow("larger, bottom right") << int(fdpBottomRight) << QSize(301, 151) << QRect(0, 0, 100, 50)
                                              << QRect(-201, -101, 301, 151);
    }
    void calcFormBounds()
    {
        QFETCH(int, position);
        QFETCH(QSize, form);
        QFETCH(QRect, host);
        QFETCH(QRect, expected);
        // The position travels through the data table as an int and is cast back to the enum here.
        QCOMPARE(CalcFormBounds(TVTFormDisplayPosition(position), form, host), expected);
    }

    void positionedFormIsPlaced()
    {
        TVtFormDisplay panel;
        panel.resize(400, 300);
        // The panel is shown before it is resized because Qt holds back the resize event of a
        // hidden widget until it is shown, and the placement below is expected to follow the new
        // size at once.
        panel.show();
        panel.SetPosition(fdpBottomRight);
        auto *form = new QWidget;
        form->resize(100, 50);
        panel.AddForm(form, true);
        // Bottom right of a 400 x 300 panel puts a 100 x 50 form at 300, 250. Widening the panel
        // to 500 moves it to 400, 250 with its size unchanged; only fdpClient stretches the form
        // over the whole panel.
        QCOMPARE(form->geometry(), QRect(300, 250, 100, 50));
        panel.resize(500, 300);
        QCOMPARE(form->geometry(), QRect(400, 250, 100, 50));
        panel.SetPosition(fdpClient);
        QCOMPARE(form->geometry(), panel.rect());
    }

    // A form whose layout cannot shrink to the panel keeps its least size
    // and the panel scrolls it (both ways, one, or not at all); a control
    // taking the focus out of sight is scrolled into it; the next form
    // starts at its top left.
    void formLargerThanThePanelScrolls_data()
    {
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<bool>("across");
        QTest::addColumn<bool>("down");
        // The form stacks two fields of at least 300 x 150, so it needs a little over 300 each way
        // once the layout's margins and spacing are added. The sizes 500 and 400 leave enough
        // slack that a bar along one side does not force a second one along the other.
        QTest::newRow("room for it") << QSize(500, 400) << false << false;
        QTest::newRow("too low") << QSize(500, 200) << false << true;
        QTest::newRow("too narrow") << QSize(250, 400) << true << false;
        QTest::newRow("too small") << QSize(250, 200) << true << true;
    }
    void formLargerThanThePanelScrolls()
    {
        QFETCH(QSize, panel);
        QFETCH(bool, across);
        QFETCH(bool, down);
        TVtFormDisplay host;
        host.resize(panel);
        auto *form = new QWidget;
        auto *layout = new QVBoxLayout(form);
        // Qt's default tab order follows creation order, so the first field must be created before
        // the last for the Tab key below to reach the right one.
        auto *first = new QLineEdit(form);
        auto *last = new QLineEdit(form);
        first->setMinimumSize(300, 150);
        last->setMinimumSize(300, 150);
        layout->addWidget(first);
        layout->addWidget(last);
        host.AddForm(form, true);
        host.show();
        // The window has to be up before anything is measured: isVisible() is false for children
        // of a hidden window, and keyboard focus needs a shown one.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QSize least = form->minimumSizeHint();
        auto *acrossBar = host.findChild<QScrollBar *>(QStringLiteral("frmdspacross"));
        auto *downBar = host.findChild<QScrollBar *>(QStringLiteral("frmdspdown"));
        QVERIFY(acrossBar && downBar);
        QCOMPARE(acrossBar->isVisible(), across);
        QCOMPARE(downBar->isVisible(), down);
        if (!across && !down) {
            // With room to spare the form fills the panel exactly. There is nothing to scroll, so
            // the focus steps below do not apply to this row.
            QCOMPARE(form->geometry(), host.rect());
            return;
        }
        // Never squeezed below its least size.
        QVERIFY(form->width() >= least.width() && form->height() >= least.height());
        // Tab to the second field brings it into sight.
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), last);
        const QRect shown(last->mapTo(&host, QPoint()), last->size());
        // The part of the panel left for the form: a bar takes away its thickness only when it is
        // shown, and the bar running down narrows the width while the one running across lowers
        // the height.
        const QRect room(0, 0, host.width() - (down ? downBar->width() : 0),
                         host.height() - (across ? acrossBar->height() : 0));
        // Overlap is enough across, because a field at least 300 wide cannot fit whole into a 250
        // wide panel. Downwards the test is stricter: the field's lower edge must lie within the
        // room above the bar.
        QVERIFY2(room.intersects(shown) && shown.bottom() <= room.bottom(),
                 qPrintable(QStringLiteral("%1,%2 in %3x%4").arg(shown.top()).arg(shown.bottom()).arg(room.width()).arg(room.height())));
        // The next form fits: no bars, at the top left.
        auto *small = new QWidget;
        host.AddForm(small, true);
        QCOMPARE(small->geometry(), host.rect());
        QVERIFY(!acrossBar->isVisible() && !downBar->isVisible());
        // Scrolling to the second field had moved this bar in the rows where the panel is too low.
        // A value left over from that form would carry its offset into the next one.
        QCOMPARE(downBar->value(), 0);
    }

    void changingCanCancel()
    {
        TVtFormDisplay panel;
        auto *a = new QWidget;
        auto *b = new QWidget;
        // The first form is added before the handlers are set, so its own activation is neither
        // asked about nor counted.
        panel.AddForm(a, true);
        QList<QWidget *> asked;
        int changes = 0;
        panel.OnChanging = [&](QObject *, QWidget *form, bool &cancel) {
            asked << form;
            cancel = form == b;
        };
        panel.OnChange = [&](QObject *) { ++changes; };
        // A refused change does not undo the adding. The form still takes index 1, but it stays
        // hidden, the earlier form remains active, and OnChange is not called.
        QCOMPARE(panel.AddForm(b, true), 1);
        QCOMPARE(asked, QList<QWidget *>({b}));
        QCOMPARE(panel.ActiveForm(), a);
        QCOMPARE(changes, 0);
        QVERIFY(!b->isVisibleTo(&panel));
        panel.OnChanging = nullptr;
        // With the handler gone the same form can be activated later, which hides the earlier one
        // and reports a single change.
        panel.SetActiveForm(b);
        QCOMPARE(panel.ActiveForm(), b);
        QCOMPARE(changes, 1);
        QVERIFY(!a->isVisibleTo(&panel));
        QVERIFY(b->isVisibleTo(&panel));
    }

    void removeKeepsTheActiveForm_data()
    {
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("removed");
        QTest::addColumn<bool>("byIndex");
        QTest::addColumn<int>("expectedActive"); // index into the remaining forms, -1 none
        // The active index has to follow the form rather than the number. With form 2 active,
        // removing form 0 leaves the same form at index 1. Removing the active form itself gives
        // -1: no neighbour takes its place. An index out of range changes nothing.
        QTest::newRow("remove before the active") << 2 << 0 << false << 1;
        QTest::newRow("remove after the active") << 0 << 2 << false << 0;
        QTest::newRow("remove the active") << 1 << 1 << false << -1;
        QTest::newRow("delete before the active") << 2 << 0 << true << 1;
        QTest::newRow("delete after the active") << 1 << 2 << true << 1;
        QTest::newRow("delete out of range") << 1 << 5 << true << 1;
    }
    void removeKeepsTheActiveForm()
    {
        QFETCH(int, active);
        QFETCH(int, removed);
        QFETCH(bool, byIndex);
        QFETCH(int, expectedActive);
        TVtFormDisplay panel;
        QList<QPointer<QWidget>> forms;
        for (int i = 0; i < 3; ++i) {
            forms << new QWidget;
            panel.AddForm(forms.last(), false);
        }
        panel.SetActiveFormIndex(active);
        QWidget *activeForm = panel.ActiveForm();
        if (byIndex)
            panel.DeleteForm(removed, true);
        else
            panel.RemoveForm(forms.value(removed), true);
        if (expectedActive < 0) {
            QCOMPARE(panel.ActiveFormIndex(), -1);
        } else {
            QCOMPARE(panel.ActiveFormIndex(), expectedActive);
            QCOMPARE(panel.ActiveForm(), activeForm);
        }
        // Forms may be freed through a deferred delete, which waits for an event loop that does
        // not run inside a test. Sending those events by hand lets the guarded pointer show
        // whether the form is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The out of range row removes nothing, so there is no pointer to check and at(5) would be
        // past the end of the list.
        if (removed < forms.size())
            QVERIFY(!forms.at(removed));
    }

    void findNextForm()
    {
        TVtFormDisplay panel;
        auto *a = new QWidget;
        auto *b = new QWidget;
        auto *c = new QWidget;
        panel.AddForm(a, false);
        panel.AddForm(b, false);
        panel.AddForm(c, false);
        // The flag picks the direction, true for the next form and false for the one before. There
        // is no wrapping round at either end, and a null start or a widget the panel does not hold
        // gives null.
        QCOMPARE(panel.FindNextForm(a, true), b);
        QCOMPARE(panel.FindNextForm(b, false), a);
        QCOMPARE(panel.FindNextForm(c, true), nullptr);
        QCOMPARE(panel.FindNextForm(a, false), nullptr);
        QCOMPARE(panel.FindNextForm(nullptr, true), nullptr);
        QWidget stranger;
        QCOMPARE(panel.FindNextForm(&stranger, true), nullptr);
        // a form freed behind the panel's back is stepped over
        delete b;
        // The slot of the freed form stays in the list and reads as null, which is why index 1 is
        // null instead of c moving down into it. Code walking the forms by index must allow for
        // null. An index past the end, 3 here, gives null too.
        QCOMPARE(panel.FindNextForm(a, true), c);
        QCOMPARE(panel.Forms(1), nullptr);
        QCOMPARE(panel.Forms(3), nullptr);
    }

    void standAloneForm()
    {
        TVtFormDisplay panel;
        panel.resize(300, 200);
        panel.show();
        try {
            panel.Execute(nullptr);
            QFAIL("no error");
        } catch (const EVtError &e) {
            QCOMPARE(e.Message(), QStringLiteral("TVtFormDisplay: Form not instanced!"));
        }
        QPointer<QWidget> first = new QLabel(QStringLiteral("一"));
        first->setObjectName(QStringLiteral("FirstForm"));
        QVERIFY(panel.Execute(first));
        // Running the form that is already shown returns false and leaves it in place. Otherwise
        // the rule of freeing the previous form would destroy the one just passed in.
        QVERIFY(!panel.Execute(first));
        QCOMPARE(panel.Form(), first.data());
        QCOMPARE(panel.FormName(), QStringLiteral("FirstForm"));
        QCOMPARE(first->geometry(), QRect(0, 0, 300, 200));
        panel.resize(400, 250);
        QCOMPARE(first->geometry(), QRect(0, 0, 400, 250));

        // a second one frees the first
        QPointer<QWidget> second = new QLabel(QStringLiteral("二"));
        QVERIFY(panel.Execute(second));
        QVERIFY(!first);
        // Hide takes it out without freeing it
        panel.Hide();
        // After Hide the panel no longer reports the form, so the same widget can be run again and
        // Execute returns true. UnLoad is the counterpart that frees it, at once and without
        // waiting for an event loop.
        QVERIFY(second);
        QVERIFY(!second->isVisibleTo(&panel));
        QCOMPARE(panel.Form(), nullptr);
        QVERIFY(panel.Execute(second));
        panel.UnLoad();
        QVERIFY(!second);

        // ExecuteEnh calls the function with the panel itself as owner, so the new form is a child
        // of the panel from the start.
        QPointer<QWidget> created = panel.ExecuteEnh([](QWidget *owner) { return new QLabel(owner); });
        QVERIFY(created);
        QCOMPARE(created->parentWidget(), &panel);
    }

    void formNameExecutesOrUnloads()
    {
        TVtFormDisplay panel;
        auto *window = new QWidget;
        window->setObjectName(QStringLiteral("SkinPickerForm"));
        QPointer<QWidget> guard = window;
        // The name is matched against the object name of an existing window that was never handed
        // to the panel. An unknown name leaves the panel empty and raises no error.
        panel.SetFormName(QStringLiteral("NoSuchForm"));
        QCOMPARE(panel.Form(), nullptr);
        panel.SetFormName(QStringLiteral("SkinPickerForm"));
        QCOMPARE(panel.Form(), window);
        QCOMPARE(window->parentWidget(), &panel);
        // A name of blanks counts as empty and unloads, which frees the window even though the
        // panel did not create it. The guard is needed because the plain pointer dangles from here
        // on.
        panel.SetFormName(QStringLiteral("   "));
        QVERIFY(!guard);
        QCOMPARE(panel.FormName(), QString());
    }
};

// --- the main window's page host -------------------------------------------------------

class TestPageHost : public QObject
{
    Q_OBJECT

    static QList<QPointer<TCommPage>> Guard(const THostFixture &f)
    {
        // Guarded pointers let a test look at pages that may have been freed since: a destroyed
        // page reads as null, where a plain pointer would dangle.
        QList<QPointer<TCommPage>> pages;
        for (int i = 0; i < f.host.FormCount(); ++i)
            pages << f.Page(i);
        return pages;
    }

private slots:
    void init()
    {
        // Qt Test calls init before each test function and each data row. The log is static and
        // would otherwise carry entries over from earlier tests. The Created counter is not reset
        // here, so a test has to compare it with a reading of its own.
        TProbePage::Log().clear();
    }

    void seventhNavigationDropsTheOldest()
    {
        // The fixture's argument is the number of pages kept. Six navigations alternate TagA and
        // TagB and fill the history; the seventh frees page 0, moves the others down by one, and
        // leaves the active index at 5.
        THostFixture f(6);
        for (int i = 0; i < 6; ++i)
            QVERIFY(f.host.AddFormEx(i % 2 ? TagB : TagA, i, QString(), QString()));
        QCOMPARE(f.host.FormCount(), 6);
        QCOMPARE(f.host.ActiveFormIndex(), 5);
        const QList<QPointer<TCommPage>> before = Guard(f);

        QVERIFY(f.host.AddFormEx(TagOther, 6, QString(), QString()));
        QCOMPARE(f.host.FormCount(), 6);
        QCOMPARE(f.host.ActiveFormIndex(), 5);
        QVERIFY(!before.at(0)); // freed
        for (int i = 1; i < 6; ++i)
            QCOMPARE(f.Page(i - 1), before.at(i).data());
        QCOMPARE(f.Active()->BusinessTag(), 6);
        QCOMPARE(f.HistoryTags(), QList<int>({TagB, TagA, TagB, TagA, TagB, TagOther}));
        QCOMPARE(CurrentPageForm(), f.host.ActiveForm());
    }

    void backThenNewNavigationFreesTheForwardPages()
    {
        THostFixture f(6);
        for (int tag : {TagA, TagB, TagA, TagB})
            f.host.AddFormEx(tag, 0, QString(), QString());
        const QList<QPointer<TCommPage>> before = Guard(f);
        // Two steps back from index 3 make page 1 the active one, with pages 2 and 3 ahead of it.
        // As in a browser, a new navigation frees those two and lands at index 2 behind the pages
        // that were kept.
        f.host.SelectNextForm(false);
        f.host.SelectNextForm(false);
        QCOMPARE(f.host.ActiveFormIndex(), 1);

        QVERIFY(f.host.AddFormEx(TagOther, 0, QString(), QString()));
        QCOMPARE(f.host.FormCount(), 3);
        QVERIFY(!before.at(2));
        QVERIFY(!before.at(3));
        QCOMPARE(f.Page(0), before.at(0).data());
        QCOMPARE(f.Page(1), before.at(1).data());
        QCOMPARE(f.host.ActiveFormIndex(), 2);
        QCOMPARE(f.HistoryTags(), QList<int>({TagA, TagB, TagOther}));
        // nothing lies ahead any more
        QWidget *active = f.host.ActiveForm();
        f.host.SelectNextForm(true);
        QCOMPARE(f.host.ActiveForm(), active);
    }

    void backAndForwardActivateAgain()
    {
        THostFixture f;
        f.host.AddFormEx(TagA, 0, QString(), QString());
        f.host.AddFormEx(TagB, 0, QString(), QString());
        TProbePage *a = f.Page(0);
        TProbePage *b = f.Page(1);
        QCOMPARE(a->Activations, 1);
        QCOMPARE(b->Activations, 1);
        const int created = TProbePage::Created;

        // Going back activates the existing page a second time, so code that runs on activation
        // must stand being repeated on the same page. It also moves the current page pointer.
        f.host.SelectNextForm(false);
        QCOMPARE(f.Active(), a);
        QCOMPARE(a->Activations, 2);
        QCOMPARE(CurrentPageForm(), a);
        QVERIFY(a->isVisibleTo(&f.host));
        QVERIFY(!b->isVisibleTo(&f.host));

        f.host.SelectNextForm(true);
        QCOMPARE(f.Active(), b);
        QCOMPARE(b->Activations, 2);
        QCOMPARE(CurrentPageForm(), b);
        // no page is created again by back and forward
        QCOMPARE(TProbePage::Created, created);
    }

    void backOnTheOldestAndForwardOnTheNewestDoNothing()
    {
        THostFixture f;
        f.host.AddFormEx(TagA, 0, QString(), QString());
        f.host.AddFormEx(TagB, 0, QString(), QString());
        TProbePage *b = f.Page(1);
        f.host.SelectNextForm(true);
        QCOMPARE(f.Active(), b);
        QCOMPARE(b->Activations, 1);
        f.host.SelectNextForm(false);
        TProbePage *a = f.Page(0);
        // The count of 2 comes from the first navigation and the one step back. This further step
        // at the oldest page must not activate it again, just as forward on the newest left b at
        // 1.
        f.host.SelectNextForm(false);
        QCOMPARE(f.Active(), a);
        QCOMPARE(a->Activations, 2);
    }

    // The host does not look for an open page with the same tag. Each navigation makes a new page
    // with its own business tag, so two records of one kind can lie side by side in the history.
    void sameTagTwiceGivesTwoPages()
    {
        THostFixture f;
        QVERIFY(f.host.AddFormEx(TagOther, 1, QString(), QString()));
        QVERIFY(f.host.AddFormEx(TagOther, 2, QString(), QString()));
        QCOMPARE(f.host.FormCount(), 2);
        QVERIFY(f.Page(0) != f.Page(1));
        QVERIFY(dynamic_cast<TProbeOtherPage *>(f.Page(0)));
        QVERIFY(dynamic_cast<TProbeOtherPage *>(f.Page(1)));
        QCOMPARE(f.Page(0)->BusinessTag(), 1);
        QCOMPARE(f.Page(1)->BusinessTag(), 2);
    }

    void navigationValuesArriveBeforeTheFirstActivation()
    {
        THostFixture f;
        VtFormClasses().RegisterClass(QStringLiteral("TTopicPage"), [](QWidget *owner) {
            auto *page = new TProbePage(owner);
            page->TopicID = QStringLiteral("ttExpense");
            return page;
        });
        // The first row of a tag wins, so this row takes effect only as long as the fixture's
        // table has no earlier one for ptCalendarPage.
        f.host.ALLFormList().AddForm(ptCalendarPage, QStringLiteral("TTopicPage"), VtPageModuleNone(),
                                      QStringLiteral("日历"), QStringLiteral("a"));
        QVERIFY(f.host.AddFormEx(ptCalendarPage, 110000001, QStringLiteral("ACCTMASTER"), QStringLiteral("<xml/>")));
        TProbePage *page = f.Active();
        QCOMPARE(page->SeenBusinessTag, 110000001);
        QCOMPARE(page->SeenParamTag, QStringLiteral("ACCTMASTER"));
        QCOMPARE(page->SeenLongParam, QStringLiteral("<xml/>"));
        QCOMPARE(page->SeenAdmin, &f.host);
        QCOMPARE(page->PageTag(), ptCalendarPage);
        QCOMPARE(f.host.AddedPageTag(), int(ptCalendarPage));
        QCOMPARE(f.host.AddedBusinessTag(), 110000001);
        QCOMPARE(VtCurrentTopicID(), QStringLiteral("ttExpense"));
        // The log was emptied in init, so its first entry belongs to this page and shows that
        // creation comes before the other logged steps.
        QCOMPARE(TProbePage::Log().first(), QStringLiteral("create"));
    }

    void pageOpensAnotherPage()
    {
        THostFixture f;
        f.host.AddFormEx(TagA, 0, QString(), QString());
        TProbePage *first = f.Active();
        // The page passes its request on to the host it sits in, with the same business tag,
        // parameter and long parameter that AddFormEx takes. A page without a parent finds no
        // host, so the later call changes nothing here.
        first->ShowPage(TPageTag(TagOther), 7, QStringLiteral("P"), QStringLiteral("L"));
        QCOMPARE(f.host.FormCount(), 2);
        QCOMPARE(f.Active()->BusinessTag(), 7);
        QCOMPARE(f.Active()->ParamTag(), QStringLiteral("P"));
        QVERIFY(first->isHidden());

        // a page outside any host cannot navigate and does nothing
        TProbePage loose;
        loose.ShowPage(TPageTag(TagA));
        QCOMPARE(f.host.FormCount(), 2);
    }

    void missingPageLeavesTheHistory_data()
    {
        QTest::addColumn<int>("navigations");
        QTest::addColumn<int>("backs");
        QTest::addColumn<int>("tag");
        // Each row sets up something a successful navigation would destroy: one page ahead after 3
        // navigations and 1 back, or the oldest page at the limit of 6. A failed navigation must
        // find out that the page cannot be made before it trims the history.
        QTest::newRow("forward pages stay") << 3 << 1 << TagUnregistered;
        QTest::newRow("oldest stays at the limit") << 6 << 0 << TagUnregistered;
        QTest::newRow("tag without a row") << 6 << 0 << TagNoRow;
        QTest::newRow("empty history") << 0 << 0 << TagUnregistered;
    }
    void missingPageLeavesTheHistory()
    {
        QFETCH(int, navigations);
        QFETCH(int, backs);
        QFETCH(int, tag);
        THostFixture f(6);
        for (int i = 0; i < navigations; ++i)
            f.host.AddFormEx(TagA, i, QString(), QString());
        for (int i = 0; i < backs; ++i)
            f.host.SelectNextForm(false);
        const QList<QPointer<TCommPage>> before = Guard(f);
        const int active = f.host.ActiveFormIndex();
        const QList<int> tags = f.HistoryTags();

        // The user reads that the function is not there yet; the class name
        // is for the log.
        QVERIFY(!f.host.AddFormEx(tag, 99, QString(), QString()));
        QCOMPARE(f.messages.messages, QStringList({QStringLiteral("此功能尚未完成")}));
        QCOMPARE(f.messages.types, QList<TMsgDlgType>({mtInformation}));
        // Equal lists alone would not be enough, since two null pointers also compare equal. The
        // loop below makes sure that the pages are still alive.
        QCOMPARE(Guard(f), before);
        for (const auto &page : before)
            QVERIFY(page);
        QCOMPARE(f.host.ActiveFormIndex(), active);
        QCOMPARE(f.HistoryTags(), tags);
    }

    void realTableNamesClassesNotBuiltHere()
    {
        THostFixture f;
        // The fixture's own rows are cleared first. They would come before the program's rows, and
        // the first row of a tag wins.
        f.host.ALLFormList().Clear();
        VtFillPageTable(f.host.ALLFormList());
        QVERIFY(!f.host.AddFormEx(ptFuncMapPage, 0, QString(), QString()));
        QCOMPARE(f.messages.messages, QStringList({QStringLiteral("此功能尚未完成")}));
        QCOMPARE(f.host.FormCount(), 0);
    }

    void failingActivationKeepsTheListsInStep()
    {
        THostFixture f;
        f.host.AddFormEx(TagA, 0, QString(), QString());
        TProbePage *first = f.Active();
        bool raised = false;
        try {
            f.host.AddFormEx(TagFailing, 0, QString(), QString());
        } catch (const EVtError &e) {
            raised = true;
            QCOMPARE(e.Message(), QStringLiteral("no such table: Nowhere"));
        }
        QVERIFY(raised);
        // the later steps did not run
        QCOMPARE(TProbePage::Log().mid(TProbePage::Log().lastIndexOf(QStringLiteral("create"))),
                 QStringList({"create", "InitializeVar", "InitializeVcl", "BeforeLoadData", "LoadData"}));
        // Only equality is required, not a certain number: the page table of the history and the
        // list of forms must match entry by entry, or back and forward would pair a page with the
        // wrong tag.
        QCOMPARE(f.host.UseFormList().Count(), f.host.FormCount());
        QCOMPARE(f.host.ActiveForm(), first);
        QCOMPARE(CurrentPageForm(), first);
        QVERIFY(first->isVisibleTo(&f.host));
        // the history goes on working
        QVERIFY(f.host.AddFormEx(TagB, 0, QString(), QString()));
        QCOMPARE(f.host.UseFormList().Count(), f.host.FormCount());
        QCOMPARE(f.HistoryTags().last(), TagB);
    }

    void keepCountOneReplacesTheOnlyPage()
    {
        THostFixture f(1);
        f.host.AddFormEx(TagA, 0, QString(), QString());
        QPointer<TCommPage> first = f.Active();
        f.host.AddFormEx(TagB, 0, QString(), QString());
        QCOMPARE(f.host.FormCount(), 1);
        QVERIFY(f.Active() != first.data());
        // The replaced page may already be gone or may only be hidden and waiting for its deferred
        // delete; both are accepted. Once the posted events are sent it must be freed.
        QVERIFY(!first || first->isHidden());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(CurrentPageForm(), f.host.ActiveForm());
    }

    void addingAPageHidesTheStandAloneForm()
    {
        THostFixture f;
        QPointer<QWidget> splash = new QLabel(QStringLiteral("欢迎"));
        QVERIFY(f.host.Execute(splash));
        QVERIFY(f.host.AddFormEx(TagA, 0, QString(), QString()));
        QCOMPARE(f.host.Form(), nullptr);
        QVERIFY(splash);
        QVERIFY(splash->isHidden());
        // Adding a page took the stand-alone form out without freeing it, so the test still has to
        // delete it.
        delete splash;
    }

    void recordMessagesReachThePageActivatedLast()
    {
        THostFixture f;
        f.host.AddFormEx(TagA, 0, QString(), QString());
        f.host.AddFormEx(TagB, 0, QString(), QString());
        TProbePage *a = f.Page(0);
        TProbePage *b = f.Page(1);

        VtNotifyRecordAdded(1044);
        // delivered at once, no event loop involved
        QCOMPARE(b->Added, QList<int>({1044}));
        QVERIFY(a->Added.isEmpty());

        // Messages follow activation, not the order of adding: after the step back the older page
        // receives them, and the newer one keeps only what it got before.
        f.host.SelectNextForm(false);
        VtNotifyRecordChanged(1045);
        QCOMPARE(a->Changed, QList<int>({1045}));
        QVERIFY(b->Changed.isEmpty());
        VtNotifyRecordAdded(7);
        QCOMPARE(a->Added, QList<int>({7}));
        QCOMPARE(b->Added, QList<int>({1044}));
    }

    void recordMessagesWithoutAPageGoNowhere()
    {
        {
            // The inner block destroys the host and its page before the messages are sent. The
            // current page pointer must be null by then, or the two calls below would reach a
            // destroyed page.
            THostFixture f;
            f.host.AddFormEx(TagA, 0, QString(), QString());
        }
        QCOMPARE(CurrentPageForm(), nullptr);
        VtNotifyRecordAdded(1);
        VtNotifyRecordChanged(2);
    }
};

// The test classes are declared in this source file, so the moc output must be included here,
// after their definitions, for Q_OBJECT to link.
VT_TEST_CLASS(TestFormList)
VT_TEST_CLASS(TestClassRegistry)
VT_TEST_CLASS(TestFormDisplay)
VT_TEST_CLASS(TestPageHost)
#include "tst_pagehost.moc"
