// The two plug-in libraries as the program loads them.
#include "ModalFrm.h"
#include "VtPlugInApi.h"
#include "VtPlugInTestKit.h"
#include "VtTest.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLibrary>

using namespace plugintest;

namespace {

// Builds the path from the test program's own folder, so the working directory doesn't matter:
// "syncora" gives plugins/libsyncora.so beside the executable.
QString PlugInPath(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/lib") + name + QStringLiteral(".so");
}

// Loads a library and resolves its two entry points. When loading or resolving fails the pointers
// stay null, so a test has to check them before the call; library.errorString() then has the
// reason.
struct TLoaded
{
    explicit TLoaded(const QString &name) : library(PlugInPath(name))
    {
        // Has to be set before load() to take effect. The library then stays mapped after
        // unload(), so code and static data that Qt objects may still refer to remain valid when
        // the next row loads it again.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (library.load()) {
            verifySecu = reinterpret_cast<TVtVerifySecuFunc>(library.resolve(VtPlugInVerifySecuName));
            getAcctDetail = reinterpret_cast<TVtGetAcctDetailFunc>(library.resolve(VtPlugInGetAcctDetailName));
        }
    }
    ~TLoaded() { library.unload(); }
    QLibrary library;
    TVtVerifySecuFunc verifySecu = nullptr;
    TVtGetAcctDetailFunc getAcctDetail = nullptr;
};

} // namespace

// Calls both libraries through their C entry points alone. The dialogs they open are answered by a
// script, since the call doesn't return until its dialog is closed.
class TestRealPlugIns : public QObject
{
    Q_OBJECT
private slots:
    void verifySecu_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("reply");
        // Token and reply come from the interface's header, so a change there reaches the test
        // without a second copy to keep in step.
        const QString token = QString::fromUtf16(VtPlugInToken);
        const QString reply = QString::fromUtf16(VtPlugInReply);
        for (const char *plugin : {"syncora", "quilmor"}) {
            const QString p = QString::fromLatin1(plugin);
            QTest::addRow("%s token", plugin) << p << token << reply;
            // This row and the next two expect an empty reply: letter case, full length and
            // presence of the token all count.
            QTest::addRow("%s lower case", plugin) << p << token.toLower() << QString();
            QTest::addRow("%s truncated", plugin) << p << token.left(10) << QString();
            QTest::addRow("%s empty", plugin) << p << QString() << QString();
        }
    }
    void verifySecu()
    {
        QFETCH(QString, plugin);
        QFETCH(QString, token);
        QFETCH(QString, reply);
        TLoaded lib(plugin);
        QVERIFY2(lib.verifySecu && lib.getAcctDetail, qPrintable(lib.library.errorString()));
        // Makes a char16_t copy that ends in a zero and lives through the call; c_str() of a
        // temporary would be gone too early if it were stored first.
        const std::u16string text(reinterpret_cast<const char16_t *>(token.utf16()), size_t(token.size()));
        QCOMPARE(Text(lib.verifySecu(text.c_str())), reply);
    }

    // The sync dialog with its vendor buttons runs inside the call; closing
    // it gives an empty text and the vendor passed in.
    void closedDialog_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("syncora") << "syncora" << QStringLiteral("记账啦")
                                 << QStringList{QStringLiteral("btnfeidee"), QStringLiteral("btnjizhangla"),
                                                QStringLiteral("btnnetbig")};
        QTest::newRow("quilmor") << "quilmor" << QStringLiteral("中国银行")
                                 << QStringList{QStringLiteral("btnabc"), QStringLiteral("btnicbc"),
                                                QStringLiteral("btnccb"), QStringLiteral("btnboc"),
                                                QStringLiteral("btnbankcomm")};
    }
    void closedDialog()
    {
        QFETCH(QString, plugin);
        QFETCH(QString, vendor);
        QFETCH(QStringList, buttons);
        TLoaded lib(plugin);
        QVERIFY(lib.getAcctDetail);
        QString title;
        QStringList seen;
        bool picturesShown = true;
        // Runs inside getAcctDetail, while the dialog exists. It only collects into locals,
        // because the test macros return without a value and so can't be used in a lambda that
        // returns a result.
        TScriptedDialogs script([&](QDialog &dialog) {
            title = dialog.windowTitle();
            for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>()) {
                // Only the buttons the row names are collected, so the dialog may have others,
                // such as one for closing, without failing.
                if (buttons.contains(b->objectName())) {
                    seen << b->objectName();
                    // Pictures are checked for quilmor alone; for syncora the flag keeps its
                    // initial true. A pixmap is asked for as well, since an icon may be set and
                    // still have nothing to draw.
                    if (plugin == QLatin1String("quilmor"))
                        picturesShown = picturesShown && !b->icon().isNull()
                                        && !b->icon().pixmap(QSize(64, 24)).isNull();
                }
            }
            dialog.reject();
            return dialog.result();
        });
        // Must outlive the call and the pointer comparison below: v starts at this buffer and the
        // library replaces it through &v.
        const std::u16string in(reinterpret_cast<const char16_t *>(vendor.utf16()), size_t(vendor.size()));
        const char16_t *v = in.c_str();
        const char16_t *xml = lib.getAcctDetail(&v, 45000.5, 45030.75);
        QCOMPARE(Text(xml), QString());
        QCOMPARE(Text(v), vendor);
        QVERIFY(v != in.c_str()); // it points into the library's storage
        QCOMPARE(title, QStringLiteral("网账同步"));
        // findChildren follows the object tree, not the table, so both lists are sorted before
        // they are compared. A missing or doubled button still shows.
        seen.sort();
        buttons.sort();
        QCOMPARE(seen, buttons);
        QVERIFY(picturesShown);
    }

    // A result reaches the caller through the C interface, and both texts
    // stay readable until the next call; two calls in a row.
    void resultTexts()
    {
        for (const char *plugin : {"syncora", "quilmor"}) {
            TLoaded lib(QString::fromLatin1(plugin));
            QVERIFY(lib.getAcctDetail);
            // Captured by reference, so the one script can answer the second call with another
            // vendor.
            QString answer;
            TScriptedDialogs script([&answer](QDialog &dialog) {
                // Called by name, as the dialog's class belongs to the library. In the same thread
                // the call is direct, so the result is already set when the next line reads it.
                QMetaObject::invokeMethod(&dialog, "ChildFormReturn", Q_ARG(bool, true), Q_ARG(QString, answer),
                                          Q_ARG(QString, QStringLiteral("<ROOT><TranList/></ROOT>")));
                return dialog.result();
            });
            // Differs from the answer on purpose: a vendor that was passed through unchanged would
            // be noticed.
            const char16_t *v = u"随手记";
            answer = QStringLiteral("记账啦");
            const char16_t *xml = lib.getAcctDetail(&v, 45000, 45030);
            // Deletes the objects left for deferred deletion before the texts are read. Texts
            // stored in the dialog would be gone by now, so they have to be kept elsewhere in the
            // library.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(Text(xml), QStringLiteral("<ROOT><TranList/></ROOT>"));
            QCOMPARE(Text(v), QStringLiteral("记账啦"));

            const char16_t *v2 = u"随手记";
            answer = QStringLiteral("网大账本");
            // From here on xml and v may no longer be read; they were good only until this call.
            const char16_t *xml2 = lib.getAcctDetail(&v2, 45000, 45030);
            QCOMPARE(Text(xml2), QStringLiteral("<ROOT><TranList/></ROOT>"));
            QCOMPARE(Text(v2), QStringLiteral("网大账本"));
        }
    }
};

VT_TEST_CLASS(TestRealPlugIns)
#include "tst_realplugins.moc"
