// The entry layer's account-wizard hook opens the add-account dialog.
#include "VtAccount.h"
#include "VtEntryServices.h"
#include "VtManageTestKit.h"
#include "VtTest.h"
#include "VtTestBook.h"

using namespace vtmanagetest;

class TestEntryAccountHook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }

    void hookOpensTheWizardOfTheType()
    {
        VtTestBook book;
        QString title;
        // The script is in place before the hook is called, because the wizard has to be driven
        // while it is open; four presses of Next take it through to the end.
        TDialogScript script([&](QDialog &dialog) {
            title = dialog.windowTitle();
            TAcctWizBaseForm *w = Wizard(dialog);
            Next(w);
            Next(w);
            Next(w);
            Next(w);
        });
        QStringList added;
        // The type 15 passed in decides the title, and the one ID handed back in added, kept as
        // text, must lead to an account of type 15.
        ShowAddAccountWizard(added, 15);
        QCOMPARE(title, QStringLiteral("增加储值类账户"));
        QCOMPARE(added.size(), 1);
        QCOMPARE(AcctList(*book.Global())->GetAcctType(added[0].toInt()), 15);
    }
};
VT_TEST_CLASS(TestEntryAccountHook)

#include "tst_entryhook.moc"
