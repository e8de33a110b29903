// The sync dialog of the plug-ins and the work of GetAcctDetail, on this
// program's own copy of the plug-ins' common part, with child forms of the
// test's own registered for a few vendors.
#include "ModalFrm.h"
#include "VtDetailXml.h"
#include "VtError.h"
#include "VtFormDisplay.h"
#include "VtPlugInApi.h"
#include "VtSyncDesigns.h"
#include "VtSyncPlugIn.h"
#include "VtPlugInTestKit.h"
#include "VtTest.h"
#include "VtTestKit.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace plugintest;

namespace {

// A child form: "返回" hands back a document of its vendor with no records.
class TProbeChildForm : public QWidget
{
public:
    TProbeChildForm(const QString &vendor, QWidget *owner) : QWidget(owner), Vendor(vendor)
    {
        // Shown() tells the open form by this name, so it has to be exactly the vendor text the
        // tests compare with.
        setObjectName(vendor);
        auto *layout = new QVBoxLayout(this);
        btnReturn = new QPushButton(QStringLiteral("返回"), this);
        btnReturn->setObjectName(QStringLiteral("btnReturn"));
        layout->addWidget(btnReturn);
        // Child forms take the range when they are created.
        FromDate = VtSyncDialog()->FromDate();
        // The document takes its range from the dialog at the moment of the click, not from the
        // FromDate kept here. VtSyncDialog() therefore has to be set both when the form is built
        // and when it answers.
        connect(btnReturn, &QPushButton::clicked, this, [this] {
            TDetailXmlWriter writer(dskBank, Vendor, VtSyncDialog()->FromDate(), VtSyncDialog()->EndDate());
            VtSyncDialog()->ChildFormReturn(true, Vendor, writer.ToText());
        });
        // Counts up here and down in the destructor, so a test can prove that a call left no child
        // form behind by finding 0.
        ++Alive;
    }
    ~TProbeChildForm() override { --Alive; }
    QString Vendor;
    TDateTime FromDate;
    QPushButton *btnReturn = nullptr;
    static inline int Alive = 0;
};

void RegisterProbe(const QString &vendor)
{
    // The factory holds its own copy of the name because it is called long after this function has
    // returned. The new form gets the owner as its Qt parent and is deleted with it.
    VtRegisterVendorForm(vendor, [vendor](QWidget *owner) -> QWidget * { return new TProbeChildForm(vendor, owner); });
}

// The vendor forms the tests register.
void RegisterProbes()
{
    VtClearVendorForms();
    // Vendors with a button but no entry here, such as 交通银行 and 网大账本, serve as the "not built yet"
    // cases.
    for (const char *vendor : {"中国银行", "中国农业银行", "随手记", "记账啦"})
        RegisterProbe(QString::fromUtf8(vendor));
}

// Any name other than "Quilmor" gives the Syncora design, so a data row has to spell it exactly.
TSyncPlugInDesign Design(const QString &which)
{
    return which == QLatin1String("Quilmor") ? VtQuilmorDesign() : VtSyncoraDesign();
}

// Gives a readable marker instead of a null pointer, so that "no form open" can stand in a data
// row like any vendor name.
QString Shown(TMainForm &form)
{
    QWidget *active = form.FormDisplay()->ActiveForm();
    return active ? active->objectName() : QStringLiteral("<none>");
}

// VtSyncGetAcctDetail takes the address of a function that makes the design, hence these plain
// functions without parameters beside Design().
TSyncPlugInDesign QuilmorDesign()
{
    return VtQuilmorDesign();
}

TSyncPlugInDesign SyncoraDesign()
{
    return VtSyncoraDesign();
}

// A design whose vendor form cannot be created.
TSyncPlugInDesign FailingDesign()
{
    // Registering only stores the factory; the throw comes when the dialog tries to create the
    // form for 坏银行. As this happens inside the design function, it adds to the probes that init()
    // has already registered.
    VtRegisterVendorForm(QStringLiteral("坏银行"), [](QWidget *) -> QWidget * {
        throw EVtError(QStringLiteral("登录页面打不开"));
    });
    return VtSyncoraDesign();
}

} // namespace

// The tests share state outside the class: the table of vendor forms, the current dialog, the
// pinned clock and the probe counter. init() and cleanup() run around each data row and reset the
// forms and the clock; the dialog pointer and the counter have to be back at null and 0 by the end
// of each test.
class TestSyncDialog : public QObject
{
    Q_OBJECT
private slots:
    void init() { RegisterProbes(); }
    void cleanup()
    {
        VtClearVendorForms();
        // Done here and not at the end of the test that pins the clock, because a failed check
        // leaves the test early while cleanup still runs.
        TDateTime::PinNow(std::nullopt);
    }

    void openVendorForm_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Quilmor 中国银行") << "Quilmor" << QStringLiteral("中国银行") << QStringLiteral("中国银行");
        QTest::newRow("Quilmor 中国农业银行") << "Quilmor" << QStringLiteral("中国农业银行") << QStringLiteral("中国农业银行");
        // Where no form matches, Quilmor falls back to 中国农业银行, while Syncora opens nothing.
        QTest::newRow("Quilmor unknown") << "Quilmor" << QStringLiteral("花旗银行") << QStringLiteral("中国农业银行");
        QTest::newRow("Quilmor not built yet") << "Quilmor" << QStringLiteral("交通银行") << QStringLiteral("中国农业银行");
        // Names are compared without trimming: the leading space makes this an unknown bank,
        // although 中国银行 itself is registered.
        QTest::newRow("Quilmor exact name") << "Quilmor" << QStringLiteral(" 中国银行") << QStringLiteral("中国农业银行");
        QTest::newRow("Syncora 随手记") << "Syncora" << QStringLiteral("随手记") << QStringLiteral("随手记");
        QTest::newRow("Syncora unknown") << "Syncora" << QStringLiteral("中国银行 ") << QStringLiteral("<none>");
        QTest::newRow("Syncora not built yet") << "Syncora" << QStringLiteral("网大账本") << QStringLiteral("<none>");
    }
    void openVendorForm()
    {
        QFETCH(QString, design);
        QFETCH(QString, vendor);
        QFETCH(QString, shown);
        TMainForm form(Design(design));
        // Has to come before InitForm, which creates the vendor's form, and the probe's
        // constructor reads the range through this pointer. It is cleared again before the checks,
        // since a failed QCOMPARE returns at once and would leave the pointer on a destroyed form.
        SetVtSyncDialog(&form);
        form.InitForm(vendor, TDateTime::Encode(2024, 3, 1), TDateTime::Encode(2024, 3, 31));
        SetVtSyncDialog(nullptr);
        QCOMPARE(Shown(form), shown);
        // The fallback changes only the form on show. With 花旗银行 the form of 中国农业银行 opens, yet
        // Vendor() still gives 花旗银行.
        QCOMPARE(form.Vendor(), vendor);
    }

    void designs()
    {
        TMainForm syncora(VtSyncoraDesign());
        QCOMPARE(syncora.windowTitle(), QStringLiteral("网账同步"));
        QCOMPARE(syncora.size(), QSize(711, 520));
        QVERIFY(!(syncora.windowState() & Qt::WindowMaximized));
        QStringList captions;
        for (const char *name : {"btnfeidee", "btnjizhangla", "btnnetbig"})
            captions << syncora.VendorButton(QString::fromLatin1(name))->text();
        QCOMPARE(captions, QStringList({QStringLiteral("随手记"), QStringLiteral("记账啦"), QStringLiteral("网大账本")}));

        TMainForm quilmor(VtQuilmorDesign());
        QVERIFY(quilmor.windowState() & Qt::WindowMaximized);
        QStringList banks;
        for (const char *name : {"btnabc", "btnicbc", "btnccb", "btnboc", "btnbankcomm"}) {
            QAbstractButton *button = quilmor.VendorButton(QString::fromLatin1(name));
            // These buttons carry no caption, so the bank's name can be read only from the tool
            // tip.
            QVERIFY(button->text().isEmpty());
            banks << button->toolTip();
        }
        QCOMPARE(banks, QStringList({QStringLiteral("中国农业银行"), QStringLiteral("中国工商银行"),
                                     QStringLiteral("中国建设银行"), QStringLiteral("中国银行"),
                                     QStringLiteral("交通银行")}));
    }

    void formCreateDefaults()
    {
        // The clock has to be pinned before the form is built, as the constructor derives the
        // range from it. From 31 March 2024, 9:30, one month back is cut to the last day of
        // February, the 29th in a leap year, and one day on is 1 April; the time of day stays.
        TDateTime::PinNow(TDateTime::Encode(2024, 3, 31, 9, 30));
        TMainForm form(VtQuilmorDesign());
        QCOMPARE(form.Vendor(), QStringLiteral("中国农业银行"));
        QCOMPARE(form.FromDate(), TDateTime::Encode(2024, 2, 29, 9, 30));
        QCOMPARE(form.EndDate(), TDateTime::Encode(2024, 4, 1, 9, 30));
        QVERIFY(form.DetailXML().isEmpty());
        QCOMPARE(Shown(form), QStringLiteral("<none>"));
        QCOMPARE(TMainForm(VtSyncoraDesign()).Vendor(), QStringLiteral("随手记"));
    }

    // Switching services keeps the first form alive and hidden; a result
    // from either ends the dialog, and only the first result counts.
    void switchingAndFirstResult()
    {
        QPointer<QWidget> first;
        QPointer<QWidget> second;
        int result = -1;
        // Has to exist before the call that opens the dialog. The script plays the user, and what
        // it returns stands for the dialog's modal result.
        TScriptedDialogs script([&](QDialog &dialog) {
            auto &form = static_cast<TMainForm &>(dialog);
            first = form.FormDisplay()->ActiveForm();
            form.VendorButton(QStringLiteral("btnjizhangla"))->click();
            second = form.FormDisplay()->ActiveForm();
            // QVERIFY and QCOMPARE leave the function with a bare return, which a lambda returning
            // int can't contain. The inner lambda returns nothing, so a failed check ends only
            // this block.
            [&] {
                QVERIFY(first && second && first != second);
                QVERIFY(!first->isVisible() || first->isHidden());
                QCOMPARE(form.FormDisplay()->FormCount(), 2);
                QCOMPARE(static_cast<TProbeChildForm *>(first.data())->FromDate, TDateTime::Encode(2024, 3, 1, 8, 0));
            }();
            // The hidden form answers first. The result is noted before the second form answers
            // too, so the checks below can tell which of the two answers counted.
            static_cast<TProbeChildForm *>(first.data())->btnReturn->click();
            result = dialog.result();
            static_cast<TProbeChildForm *>(second.data())->btnReturn->click();
            return dialog.result();
        });
        // The vendor goes in and comes out through the same pointer: the call may point it at
        // another text, so the literal itself is never written to.
        const char16_t *vendor = u"随手记";
        const QString xml = Text(VtSyncGetAcctDetail(&SyncoraDesign, &vendor, TDateTime::Encode(2024, 3, 1, 8, 0).ToDays(),
                                                     TDateTime::Encode(2024, 3, 31, 20, 0).ToDays()));
        QCOMPARE(result, int(mrOk));
        // The first form's result, although the second form answered later.
        QCOMPARE(Text(vendor), QStringLiteral("随手记"));
        QVERIFY(xml.contains(QStringLiteral("<Bank>随手记</Bank>")));
        // An empty TranList is a complete, valid result.
        QVERIFY(xml.contains(QStringLiteral("<TranList")));
        // Everything the call created is gone when it returns.
        QVERIFY(!first && !second);
        // The QPointers cover the two forms the script saw; the counter also covers any probe it
        // did not see.
        QCOMPARE(TProbeChildForm::Alive, 0);
        QCOMPARE(VtSyncDialog(), nullptr);
    }

    void chosenVendorComesBack()
    {
        TScriptedDialogs script([](QDialog &dialog) {
            auto &form = static_cast<TMainForm &>(dialog);
            form.VendorButton(QStringLiteral("btnboc"))->click();
            static_cast<TProbeChildForm *>(form.FormDisplay()->ActiveForm())->btnReturn->click();
            return dialog.result();
        });
        const char16_t *vendor = u"中国农业银行";
        const QString xml = Text(VtSyncGetAcctDetail(&QuilmorDesign, &vendor, 45000, 45030));
        // The call came in with 中国农业银行; the vendor handed back is that of the form that answered.
        QCOMPARE(Text(vendor), QStringLiteral("中国银行"));
        QVERIFY(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>")));
        // Day 45000, counted from 30 December 1899, is 15 March 2023.
        QVERIFY(xml.contains(QStringLiteral("<FromDate>2023-03-15</FromDate>")));
    }

    // Closing, and a child form that hands back no result: an empty text and
    // the vendor passed in.
    void closedWithoutResult_data()
    {
        QTest::addColumn<bool>("childSaysNo");
        QTest::newRow("closed") << false;
        QTest::newRow("child without result") << true;
    }
    void closedWithoutResult()
    {
        QFETCH(bool, childSaysNo);
        TScriptedDialogs script([childSaysNo](QDialog &dialog) {
            auto &form = static_cast<TMainForm &>(dialog);
            form.VendorButton(QStringLiteral("btnboc"))->click();
            if (childSaysNo) {
                // A text and another vendor are passed along on purpose: with false as the first
                // argument, neither may reach the caller.
                form.ChildFormReturn(false, QStringLiteral("中国银行"), QStringLiteral("<ROOT/>"));
                return dialog.result();
            }
            dialog.reject();
            return int(mrCancel);
        });
        const char16_t *vendor = u"中国建设银行";
        const char16_t *xml = VtSyncGetAcctDetail(&QuilmorDesign, &vendor, 45000, 45030);
        // Checked apart from the next line because QString compares null and empty as equal, while
        // the caller has to get a real pointer to an empty text.
        QVERIFY(xml);
        QCOMPARE(Text(xml), QString());
        QCOMPARE(Text(vendor), QStringLiteral("中国建设银行"));
        QCOMPARE(TProbeChildForm::Alive, 0);
    }

    // The texts stay readable after the call, until the next call.
    void resultStorage()
    {
        // The script holds this by reference, so changing it between the two calls changes the
        // second answer.
        QString answer = QStringLiteral("中国银行");
        TScriptedDialogs script([&answer](QDialog &dialog) {
            auto &form = static_cast<TMainForm &>(dialog);
            form.ChildFormReturn(true, answer, QStringLiteral("<ROOT>") + answer + QStringLiteral("</ROOT>"));
            return dialog.result();
        });
        const char16_t *vendor = u"中国农业银行";
        const char16_t *xml = VtSyncGetAcctDetail(&QuilmorDesign, &vendor, 45000, 45030);
        // Whatever the call left behind is gone; the texts are not.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Text(xml), QStringLiteral("<ROOT>中国银行</ROOT>"));
        QCOMPARE(Text(vendor), QStringLiteral("中国银行"));

        answer = QStringLiteral("交通银行");
        const char16_t *vendor2 = u"中国农业银行";
        // From here on the first call's xml and vendor may no longer be read, so only the new
        // pointers are checked.
        const char16_t *xml2 = VtSyncGetAcctDetail(&QuilmorDesign, &vendor2, 45000, 45030);
        QCOMPARE(Text(xml2), QStringLiteral("<ROOT>交通银行</ROOT>"));
        QCOMPARE(Text(vendor2), QStringLiteral("交通银行"));
    }

    // An error inside the call is shown by the plug-in and gives an empty
    // text; nothing is thrown to the caller.
    void errorStaysInside()
    {
        vttest::TRecordingMessages messages;
        TScriptedDialogs script([](QDialog &dialog) { return dialog.result(); });
        const char16_t *vendor = u"坏银行";
        const char16_t *xml = VtSyncGetAcctDetail(&FailingDesign, &vendor, 45000, 45030);
        QCOMPARE(Text(xml), QString());
        QCOMPARE(Text(vendor), QStringLiteral("坏银行"));
        QCOMPARE(messages.messages, QStringList{QStringLiteral("登录页面打不开")});
        // The current dialog has to be cleared on the error path as well, or later code would find
        // a form that no longer exists.
        QCOMPARE(VtSyncDialog(), nullptr);
    }

    void verifySecu_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("reply");
        QTest::newRow("token") << QString::fromUtf16(VtPlugInToken) << QString::fromUtf16(VtPlugInReply);
        // The token has to match in case and in full length; each row from here on departs from it
        // in one way and gets an empty reply.
        QTest::newRow("lower case") << QString::fromUtf16(VtPlugInToken).toLower() << QString();
        QTest::newRow("truncated") << QString::fromUtf16(VtPlugInToken).left(10) << QString();
        QTest::newRow("longer") << QString::fromUtf16(VtPlugInToken) + QLatin1Char('0') << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void verifySecu()
    {
        QFETCH(QString, token);
        QFETCH(QString, reply);
        // The copy owns a zero-terminated buffer that stays alive during the call; the cast is
        // needed because utf16() gives ushort rather than char16_t.
        const std::u16string text(reinterpret_cast<const char16_t *>(token.utf16()), size_t(token.size()));
        QCOMPARE(Text(VtSyncVerifySecu(text.c_str())), reply);
        // A null token is answered like a wrong one, with an empty text.
        QCOMPARE(Text(VtSyncVerifySecu(nullptr)), QString());
    }
};

VT_TEST_CLASS(TestSyncDialog)
#include "tst_syncdialog.moc"
