// The wizard driver: moves by the step list the owner's handler leaves, the
// finish on the last step, vetoes, and the button captions and side image.
#include "VtTBXTabs.h"
#include "VtTest.h"
#include "VtWizard.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QPushButton>

namespace {

// A tab control with sheets A..E and a driver bound to three buttons.
struct TWizardFixture
{
    // The tabs are filled before SetPages and Loaded comes last, once steps, buttons and handlers
    // are in place. D and E get sheets but no step, so a test can lead the driver to them by
    // rebuilding the list.
    TWizardFixture()
    {
        for (const char *name : {"A", "B", "C", "D", "E"}) {
            auto *sheet = new QWidget(&tabs);
            sheet->setObjectName(QString::fromLatin1(name));
            tabs.addTab(sheet, QString::fromLatin1(name));
        }
        wizard.SetPages(&tabs);
        for (const QString &step : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            wizard.AddPages(step, QStringLiteral("说明") + step);
        wizard.SetNextButton(&next);
        wizard.SetBackButton(&back);
        wizard.SetCancelButton(&cancel);
        // The entry is written before the test's own handler runs, so a move that is then refused
        // still shows in the log. Calling an empty std::function would throw, hence the check on
        // onNext.
        wizard.OnNext = [this](QObject *, int index, const QString &title, bool &canContinue) {
            log << QStringLiteral("next %1 %2").arg(index).arg(title);
            if (onNext)
                onNext(title, canContinue);
        };
        // The refusal flag is left unnamed: this fixture lets a step back through whatever the
        // test.
        wizard.OnBack = [this](QObject *, int index, const QString &title, bool &) {
            log << QStringLiteral("back %1 %2").arg(index).arg(title);
        };
        wizard.OnFinish = [this](QObject *) { log << QStringLiteral("finish"); };
        wizard.OnCancel = [this](QObject *) { log << QStringLiteral("cancel"); };
        wizard.Loaded();
    }
    QString Current() const { return tabs.currentWidget()->objectName(); }
    // Switches the sheet past the driver: no handler runs and nothing is logged, so a test can
    // start anywhere with an empty log. The name must be that of a sheet, as GetPageByName gives
    // null for an unknown one.
    void GoTo(const QString &name) { tabs.setCurrentWidget(wizard.GetPageByName(name)); }

    TVtTBXTabControl tabs;
    TVtTBXWizard wizard;
    QPushButton next, back, cancel;
    QStringList log;
    std::function<void(const QString &, bool &)> onNext;
};

} // namespace

// Each test builds its own fixture, so a list rebuilt or a sheet left behind by one row cannot
// reach the next.
class TestWizardDriver : public QObject
{
    Q_OBJECT
private slots:
    // (start sheet, button, handler behaviour) -> (sheet after, log, next caption, back enabled)
    void moves_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("nextCaption");
        QTest::addColumn<bool>("backEnabled");

        QTest::newRow("next moves on") << "A" << "next" << "" << "B" << QStringList{"next 0 A"} << "下一步" << true;
        QTest::newRow("next onto the last step") << "B" << "next" << "" << "C" << QStringList{"next 1 B"} << "完成" << true;
        // On the last step OnFinish is raised in place of OnNext: the log holds finish and no
        // "next 2 C", and the sheet stays.
        QTest::newRow("next on the last step finishes")
            << "C" << "next" << "" << "C" << QStringList{"finish"} << "完成" << true;
        // Back is disabled on A, so moves() skips the click and the log stays empty.
        QTest::newRow("back on the first step does nothing") << "A" << "back" << "" << "A" << QStringList{} << "下一步" << false;
        QTest::newRow("back moves back") << "C" << "back" << "" << "B" << QStringList{"back 2 C"} << "下一步" << true;
        QTest::newRow("a veto keeps the page")
            << "A" << "next" << "veto" << "A" << QStringList{"next 0 A"} << "下一步" << false;
        // The handler swaps A, B, C for A, B, D, E while B is being left. The step after B is then
        // D, not the C that followed it when the button was pressed, and the caption stays 下一步
        // because E is still to come.
        QTest::newRow("a rebuilt list is read after the handler")
            << "B" << "next" << "rebuild" << "D" << QStringList{"next 1 B"} << "下一步" << true;
        QTest::newRow("cancel only asks the owner") << "B" << "cancel" << "" << "B" << QStringList{"cancel"} << "下一步" << true;
    }
    void moves()
    {
        QFETCH(QString, start);
        QFETCH(QString, button);
        QFETCH(QString, handler);
        QFETCH(QString, after);
        QFETCH(QStringList, log);
        QFETCH(QString, nextCaption);
        QFETCH(bool, backEnabled);
        TWizardFixture f;
        f.GoTo(start);
        // GoTo does not go through the buttons, so captions and enabled states are first brought
        // in line with the start sheet; the check on isEnabled below depends on it.
        f.wizard.UpdateWizardButtons();
        f.onNext = [&](const QString &, bool &canContinue) {
            if (handler == QLatin1String("veto")) {
                canContinue = false;
                // The captions are refreshed also after a refusal.
                f.next.setText(QStringLiteral("x"));
            } else if (handler == QLatin1String("rebuild")) {
                f.wizard.ClearPages();
                for (const QString &step : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("E")})
                    f.wizard.AddPages(step, QString());
            }
        };
        QPushButton *b = button == QLatin1String("next") ? &f.next : button == QLatin1String("back") ? &f.back : &f.cancel;
        if (b->isEnabled())
            b->click();
        QCOMPARE(f.Current(), after);
        QCOMPARE(f.log, log);
        // In the veto row the handler has just set this caption to x, so finding 下一步 proves the
        // driver wrote it again after the refusal.
        QCOMPARE(f.next.text(), nextCaption);
        QCOMPARE(f.back.isEnabled(), backEnabled);
        QCOMPARE(f.back.text(), QStringLiteral("上一步"));
        QCOMPARE(f.cancel.text(), QStringLiteral("取消"));
    }

    // Follows a list rebuilt in mid-run to its end: B leads to D, D to E, and the third click
    // finishes on E, although the list the wizard started with ended at C.
    void rebuiltListFinishesOnItsLastStep()
    {
        TWizardFixture f;
        f.GoTo(QStringLiteral("B"));
        f.onNext = [&](const QString &title, bool &) {
            // Rebuilds on leaving B and at no other step, so the move from D to E runs on a list
            // that stays as it is.
            if (title == QLatin1String("B")) {
                f.wizard.ClearPages();
                for (const QString &step : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("E")})
                    f.wizard.AddPages(step, QString());
            }
        };
        f.next.click();
        QCOMPARE(f.Current(), QStringLiteral("D"));
        QCOMPARE(f.next.text(), QStringLiteral("下一步"));
        f.next.click();
        QCOMPARE(f.Current(), QStringLiteral("E"));
        QCOMPARE(f.next.text(), QStringLiteral("完成"));
        f.next.click();
        QCOMPARE(f.log.last(), QStringLiteral("finish"));
    }

    void loadedShowsTheFirstStep()
    {
        TWizardFixture f;
        // Leaves A first, so that the second Loaded has a sheet to come back from.
        f.GoTo(QStringLiteral("C"));
        f.wizard.Loaded();
        QCOMPARE(f.Current(), QStringLiteral("A"));
        QVERIFY(!f.back.isEnabled());
        QVERIFY(!f.wizard.GetPageByName(QStringLiteral("Z")));
    }

    void sideImage_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("image");
        QTest::newRow("listed sheet") << "B" << 1;
        QTest::newRow("unlisted sheet") << "C" << 0;
        QTest::newRow("index past the images") << "D" << 0;
    }
    void sideImage()
    {
        QFETCH(QString, sheet);
        QFETCH(int, image);
        TWizardFixture f;
        QLabel side;
        side.resize(32, 32);
        QPixmap red(8, 8), blue(8, 8);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        f.wizard.SetImages({QIcon(red), QIcon(blue)});
        // The position in this list picks the image: B is at 1 and gets image 1. C is not listed
        // and D is at 3, past the two images, so both fall back to image 0.
        f.wizard.SetImageSteps({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("X"), QStringLiteral("D")});
        f.wizard.SetSideImage(&side);
        f.GoTo(sheet);
        f.wizard.UpdateWizardButtons();
        QCOMPARE(f.wizard.SideImageIndex(), image);
        QVERIFY(!side.pixmap().isNull());
    }

    // Every wizard's buttons read 上一步, 下一步, 取消 from left to right,
    // whether its bar is new or a dialog's bar with 确定 and 取消; 下一步
    // is the default and reads 完成 on the last step, and each is bound.
    void buttonsInOneOrder_data()
    {
        QTest::addColumn<bool>("dialogBar");
        QTest::newRow("a bar of its own") << false;
        QTest::newRow("a dialog's bar") << true;
    }
    void buttonsInOneOrder()
    {
        QFETCH(bool, dialogBar);
        TWizardFixture f;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new QDialogButtonBox(&window);
        layout->addWidget(bar);
        // The dialog case starts with two buttons and must still end with three, so SetButtonBar
        // may not simply add its own three to them, which would make five.
        if (dialogBar) {
            bar->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
            bar->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
        }
        const TVtTBXWizard::TButtons buttons = f.wizard.SetButtonBar(bar);
        window.resize(500, 60);
        window.show();
        // The x positions compared below are set by the layout, which needs the window shown and
        // its pending events handled.
        QCoreApplication::processEvents();
        QCOMPARE(bar->buttons().size(), 3);
        QVERIFY(buttons.Back->x() < buttons.Next->x());
        QVERIFY(buttons.Next->x() < buttons.Cancel->x());
        QCOMPARE(buttons.Back->text() + buttons.Next->text() + buttons.Cancel->text(),
                 QStringLiteral("上一步下一步取消"));
        QVERIFY(buttons.Next->isDefault());
        QVERIFY(!buttons.Back->isEnabled());
        // Two clicks go from A over B to C, the last of the three steps, where the caption changes
        // to 完成.
        buttons.Next->click();
        buttons.Next->click();
        QCOMPARE(f.Current(), QStringLiteral("C"));
        QCOMPARE(buttons.Next->text(), QStringLiteral("完成"));
        buttons.Back->click();
        buttons.Cancel->click();
        // The two moves forward were logged as well, so just the last two entries are compared.
        // Both clicks came from the bar's buttons, which shows that Back and Cancel are bound too.
        QCOMPARE(f.log.mid(f.log.size() - 2), (QStringList{QStringLiteral("back 2 C"), QStringLiteral("cancel")}));
    }
};
VT_TEST_CLASS(TestWizardDriver)

#include "tst_wizard.moc"
