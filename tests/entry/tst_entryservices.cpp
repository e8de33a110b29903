// The upward hooks of the entry layer: harmless while nothing is
// registered, and handing the call through once something is.
#include "VtEntryServices.h"
#include "VtOjectCombo.h"
#include "VtTest.h"
#include "VtTransact.h"

#include <QTreeWidget>

class TestEntryServices : public QObject
{
    Q_OBJECT

private slots:
    // The hooks outlive a test, and several handlers capture its locals by reference. Clearing
    // them after each test, failed or not, also gives the next one the unregistered state it
    // starts from. A new hook used in these tests needs its line here.
    void cleanup()
    {
        SetVtAddInventoryDlg(nullptr);
        SetVtAddInventoryForAccountDlg(nullptr);
        SetVtEditInventoryDlg(nullptr);
        SetVtDeleteInventory(nullptr);
        SetVtInventoryClassDlg(nullptr);
        SetVtFillTypeTree(nullptr);
        SetVtAddAccountWizard(nullptr);
        SetVtShowReportOptionDlg(nullptr);
        SetVtShowTranDetail(nullptr);
        SetVtCreatePlanFromEntry(nullptr);
        SetVtTranToGrid(nullptr);
    }

    void nothingRegisteredAnswersNothing()
    {
        QCOMPARE(AddInventoryDlg(QStringLiteral("冰箱")), nullptr);
        QCOMPARE(AddInventoryForAccountDlg(), 0);
        QCOMPARE(EditInventoryDlg(7), nullptr);
        QCOMPARE(DeleteInventory(7), false);
        QCOMPARE(InventoryClassDlg(0), false);
        QTreeWidget tree;
        // The tree starts with one item, so a count of 1 afterwards shows that the call without a
        // handler neither clears nor fills it. The list with "keep" below serves the same purpose
        // for the wizard.
        tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("原有")}));
        FillTypeTree(&tree, QStringLiteral("TypeAcct"));
        QCOMPARE(tree.topLevelItemCount(), 1);
        QStringList added{QStringLiteral("keep")};
        ShowAddAccountWizard(added, 10);
        QCOMPARE(added, QStringList{QStringLiteral("keep")});
        TReportOption option;
        QCOMPARE(ShowReportOptionDlg(option), false);
        QVERIFY(option.GenAcctStr(QStringLiteral("AcctID")).IsEmpty());
        QCOMPARE(ShowTranDetail(QStringLiteral("SELECT * FROM TranBill WHERE TranID=:ID"), QVariantList{1}), false);
        TExpenseTransact entry;
        QCOMPARE(VtCreatePlanFromEntry(QStringLiteral("房租计划"), entry, ttExpense), false);
        VtTransactToGrid(tstAccount, asAdd, entry, 1, 0, nullptr, entry); // must not crash
    }

    void registeredHandlersGetTheCall()
    {
        int deleted = 0;
        SetVtDeleteInventory([&](int id) { deleted = id; return true; });
        // The handler answers false, just as an unregistered hook would. Only classMode changing
        // from -1 to 2 proves that the call arrived.
        int classMode = -1;
        // Same signature, its own registration.
        SetVtInventoryClassDlg([&](int mode) { classMode = mode; return false; });
        QCOMPARE(DeleteInventory(12), true);
        QCOMPARE(deleted, 12);
        QCOMPARE(InventoryClassDlg(2), false);
        QCOMPARE(classMode, 2);
        // Registering two hooks must leave the others empty, so this one still gives its default.
        QCOMPARE(AddInventoryForAccountDlg(), 0);

        // The handler returns ids as numbers, and the caller's list receives them as text: page 44
        // gives 44 and 45, which arrive as "44" and "45".
        SetVtAddAccountWizard([](QWidget *, int page) { return QList<int>{page, page + 1}; });
        QStringList added;
        ShowAddAccountWizard(added, 44);
        QCOMPARE(added, (QStringList{QStringLiteral("44"), QStringLiteral("45")}));

        QString planName;
        // Starts as ttNone, so the ttIncome checked below can only have come through the handler.
        TTranType planType = ttNone;
        SetVtCreatePlanFromEntry([&](const QString &name, const TTransact &, TTranType type) {
            planName = name;
            planType = type;
            return true;
        });
        TIncomeTransact entry;
        QVERIFY(VtCreatePlanFromEntry(QStringLiteral("工资收入计划"), entry, ttIncome));
        QCOMPARE(planName, QStringLiteral("工资收入计划"));
        QCOMPARE(planType, ttIncome);

        // The setter hands back what it replaces.
        const TVtDeleteInventory previous = SetVtDeleteInventory(nullptr);
        QVERIFY(bool(previous));
        QCOMPARE(DeleteInventory(12), false);
    }

    void reportConditionsNameTheCallersColumnAndBindTheValues()
    {
        SetVtShowReportOptionDlg([](TReportOption &option) {
            // The %1 stands for the column, which GenPayeeStr fills in from its argument; :P1 and
            // :P2 stay in the text as bind names. The values travel in Params alone, so a quote
            // inside one cannot alter the statement.
            option.PayeeCondition = {QStringLiteral(" AND %1 IN (:P1,:P2)"),
                                     {QStringLiteral("张三'); DROP TABLE TranBill;--"), QStringLiteral("李四")}};
            return true;
        });
        TReportOption option;
        QVERIFY(ShowReportOptionDlg(option));
        const TVtSqlCondition payee = option.GenPayeeStr(QStringLiteral("TranDetail.Payee"));
        QCOMPARE(payee.Text, QStringLiteral(" AND TranDetail.Payee IN (:P1,:P2)"));
        QCOMPARE(payee.Params.size(), 2);
        QVERIFY(!payee.Text.contains(QStringLiteral("张三")));
        // Only the payee condition was set, so the date condition stays empty.
        QVERIFY(option.GenBasicDateStr(QStringLiteral("TranDate")).IsEmpty());
        // InitParam drops the conditions, so the same option object can be used again without the
        // earlier payees.
        option.InitParam();
        QVERIFY(option.GenPayeeStr(QStringLiteral("Payee")).IsEmpty());
    }
};

VT_TEST_CLASS(TestEntryServices)
#include "tst_entryservices.moc"
