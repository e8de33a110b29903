// The quick-link dialogs through their real controls: the lazily filled
// trees, adding (no groups, no duplicate names), removing, clearing and
// moving links, and the save that rewrites a set in the list's order.
#include "VtEntryTestKit.h"

#include "FastAcctOptionFrm.h"
#include "FastEnterOptionFrm.h"
#include "VtError.h"

#include <QListWidget>
#include <QTreeWidget>

using namespace entrytest;

namespace {

using FastRunner = FormRunner<TFastLinkOptionForm>;

// The stored set of a key, in the order the database returns it.
QStringList TranLinks(EntryBook &b, int bookId)
{
    // Rows gives one text per record with the columns joined by a bar, as in "5|资金划转". The query
    // has no ORDER BY and the tests compare its result with the order of the list, so the save has
    // to write the rows in that order.
    return ledgertest::Rows(b.book,
                            QStringLiteral("SELECT TypeTranID,TypeTranName FROM TypeTranFastLink WHERE BookID=:B"),
                            QVariantList{bookId});
}

QStringList AcctLinks(EntryBook &b, int pageId)
{
    return ledgertest::Rows(b.book,
                            QStringLiteral("SELECT TypeAcctID,TypeAcctName FROM TypeAcctFastLink WHERE PageID=:P"),
                            QVariantList{pageId});
}

// Writes a link straight to the table, without the dialog. The order of the calls is the order in
// which the tests expect the links to be shown.
void AddTranLink(EntryBook &b, int bookId, int type, const QString &name)
{
    b.book->ExecSql(QStringLiteral("INSERT INTO TypeTranFastLink (BookID,TypeTranID,TypeTranName) VALUES (:B,:T,:N)"),
                    QVariantList{bookId, type, name});
}

// The caption has to match a root exactly. Callers use the result without a check, and the warning
// names the branch that was not found.
QTreeWidgetItem *Root(TFastLinkOptionForm &f, const QString &caption)
{
    for (int i = 0; i < f.TreeMain->topLevelItemCount(); ++i)
        if (f.TreeMain->topLevelItem(i)->text(0) == caption)
            return f.TreeMain->topLevelItem(i);
    qWarning("no branch %s", qPrintable(caption));
    return nullptr;
}

// Selects a branch, opens it with the Right key, selects the child and
// presses "加入".
void AddFromTree(TFastLinkOptionForm &f, const QString &branch, const QString &leaf)
{
    QTreeWidgetItem *root = Root(f, branch);
    f.TreeMain->setFocus();
    f.TreeMain->setCurrentItem(root);
    // The children are filled in when the branch opens, so the search for the leaf has to come
    // after this key. A branch opened earlier keeps its children, and the loop again picks the
    // leaf by its text.
    QTest::keyClick(f.TreeMain, Qt::Key_Right);
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == leaf)
            f.TreeMain->setCurrentItem(root->child(i));
    Press(f, "atadd");
}

// Without an exact match the selection stays as it was, so the next command would act on the item
// selected before.
void SelectLink(TFastLinkOptionForm &f, const QString &text)
{
    const auto found = f.lstselect->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        f.lstselect->setCurrentItem(found.first());
}

QStringList Shown(TFastLinkOptionForm &f)
{
    QStringList texts;
    for (int i = 0; i < f.lstselect->count(); ++i)
        texts << f.lstselect->item(i)->text();
    return texts;
}

} // namespace

// Each test builds its own EntryBook and sets up the runner before calling the Show function,
// since the steps run during that call. What the dialog displayed is copied into locals there and
// checked after the call returns, together with the stored rows.
class TestFastLinkDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }

    // Groups as roots, each opened on demand; only types are added, once
    // each; the order after up and down is the stored order.
    void typesInTheOrderChosen()
    {
        EntryBook b;
        QStringList roots, children, beforeMoves, afterMoves;
        int childrenBeforeOpening = 0;
        FastRunner runner([&](TFastLinkOptionForm &f) {
            for (int i = 0; i < f.TreeMain->topLevelItemCount(); ++i)
                roots << f.TreeMain->topLevelItem(i)->text(0);
            // Read before anything opens the branch. One child is expected although the opened
            // branch holds at least 收入, 支出 and 收支拆分, which shows that the real children are not
            // loaded in advance.
            childrenBeforeOpening = Root(f, QStringLiteral("收支"))->childCount();
            AddFromTree(f, QStringLiteral("收支"), QStringLiteral("收入"));
            QTreeWidgetItem *inex = Root(f, QStringLiteral("收支"));
            for (int i = 0; i < inex->childCount(); ++i)
                children << inex->child(i)->text(0);
            AddFromTree(f, QStringLiteral("收支"), QStringLiteral("支出"));
            AddFromTree(f, QStringLiteral("收支"), QStringLiteral("收入")); // a second time
            f.TreeMain->setCurrentItem(inex);
            Press(f, "atadd"); // a group
            AddFromTree(f, QStringLiteral("资金"), QStringLiteral("资金划转"));
            beforeMoves = Shown(f);
            // From 收入, 支出, 资金划转 the first press gives 收入, 资金划转, 支出 and the second 资金划转, 收入, 支出;
            // the third must change nothing.
            SelectLink(f, QStringLiteral("资金划转"));
            Press(f, "atup");
            Press(f, "atup");
            Press(f, "atup"); // already first
            // 收入 is now in the middle. One press down puts it last, giving 资金划转, 支出, 收入, and the
            // second press must leave that order alone.
            SelectLink(f, QStringLiteral("收入"));
            Press(f, "atdown");
            Press(f, "atdown"); // already last
            afterMoves = Shown(f);
            Press(f, "btnOK");
        });
        QVERIFY(ShowFastEnterOptionDlg(0));
        QVERIFY(roots.contains(QStringLiteral("收支")));
        QVERIFY(roots.contains(QStringLiteral("资金")));
        // removeDuplicates returns how many entries it took out, so 0 means that no group appears
        // twice among the roots.
        QCOMPARE(roots.removeDuplicates(), 0);
        QCOMPARE(childrenBeforeOpening, 1);
        QVERIFY(children.contains(QStringLiteral("收支拆分")));
        QVERIFY(!children.contains(QStringLiteral("资金划转")));
        QCOMPARE(beforeMoves, (QStringList{"收入", "支出", "资金划转"}));
        QCOMPARE(afterMoves, (QStringList{"资金划转", "支出", "收入"}));
        QCOMPARE(TranLinks(b, 0), (QStringList{"5|资金划转", "3|支出", "2|收入"}));

        QStringList reopened;
        // These steps only read and confirm nothing, so the call is expected to answer false.
        // ChosenLinks gives name and id as "name=id", which proves that the ids come back from the
        // table along with the order.
        FastRunner again([&](TFastLinkOptionForm &f) { reopened = f.ChosenLinks(); });
        QVERIFY(!ShowFastEnterOptionDlg(0));
        QCOMPARE(reopened, (QStringList{"资金划转=5", "支出=3", "收入=2"}));
    }

    // The account tree: kinds from cash up, accounts not written off; two
    // accounts of one name cannot both be chosen.
    void accountsByKind()
    {
        EntryBook b;
        // Written off and of the same kind as the accounts under 活期, so it has to be absent from
        // that branch.
        TAcctBasicItem *closed = b.Account(11, QStringLiteral("旧存折"));
        closed->SetWriteOff(true);
        // Has the name of the cash account but a different kind, so it appears under 储值 and the
        // two can be told apart only by id.
        TAcctBasicItem *twin = b.Account(15, QStringLiteral("现金"));
        Q_UNUSED(twin);
        QStringList roots, current;
        FastRunner runner([&](TFastLinkOptionForm &f) {
            for (int i = 0; i < f.TreeMain->topLevelItemCount(); ++i)
                roots << f.TreeMain->topLevelItem(i)->text(0);
            AddFromTree(f, QStringLiteral("活期"), QStringLiteral("工资卡"));
            // Read after AddFromTree has opened the branch, as the children are not there before.
            QTreeWidgetItem *current11 = Root(f, QStringLiteral("活期"));
            for (int i = 0; i < current11->childCount(); ++i)
                current << current11->child(i)->text(0);
            AddFromTree(f, QStringLiteral("现金"), QStringLiteral("现金"));
            // Refused because the name is already in the list. The stored row checked below
            // carries the id of the cash account, so the first choice is the one that stays.
            AddFromTree(f, QStringLiteral("储值"), QStringLiteral("现金"));
            Press(f, "btnOK");
        });
        QVERIFY(ShowFastAcctOptionDlg(0));
        QVERIFY(!roots.contains(QStringLiteral("账户组")));
        QVERIFY(!roots.contains(QStringLiteral("多户卡")));
        QCOMPARE(roots.first(), QStringLiteral("现金"));
        QVERIFY(current.contains(QStringLiteral("工资卡")));
        QVERIFY(!current.contains(QStringLiteral("旧存折")));
        QCOMPARE(AcctLinks(b, 0), (QStringList{QStringLiteral("%1|工资卡").arg(b.bank->ID()),
                                               QStringLiteral("%1|现金").arg(b.cash->ID())}));
    }

    // An empty list deletes the whole set of its key and no other.
    void anEmptyListDeletesTheSet()
    {
        EntryBook b;
        // Key 0 holds the same type 2 as key 3. A delete that went by type instead of by key would
        // remove this row too and fail the last check.
        AddTranLink(b, 0, 2, QStringLiteral("收入"));
        AddTranLink(b, 3, 3, QStringLiteral("支出"));
        AddTranLink(b, 3, 2, QStringLiteral("收入"));
        QStringList shown;
        FastRunner runner([&](TFastLinkOptionForm &f) {
            shown = Shown(f);
            Press(f, "atempty");
            Press(f, "btnOK");
        });
        QVERIFY(ShowFastEnterOptionDlg(3));
        // Type 3 was written before type 2, so the list follows the stored order and not the type
        // number.
        QCOMPARE(shown, (QStringList{"支出", "收入"}));
        QVERIFY(TranLinks(b, 3).isEmpty());
        QCOMPARE(TranLinks(b, 0), (QStringList{"2|收入"}));
    }

    // "取消" and Escape store nothing.
    void cancellingStoresNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("取消") << false;
        QTest::newRow("Escape") << true;
    }
    void cancellingStoresNothing()
    {
        QFETCH(bool, escape);
        EntryBook b;
        AddTranLink(b, 0, 2, QStringLiteral("收入"));
        AddTranLink(b, 0, 3, QStringLiteral("支出"));
        FastRunner runner([&](TFastLinkOptionForm &f) {
            // One link is removed and another added before cancelling, so a change stored in
            // either direction would show up in the final comparison.
            SelectLink(f, QStringLiteral("收入"));
            Press(f, "atdel");
            AddFromTree(f, QStringLiteral("资金"), QStringLiteral("资金划转"));
            // Escape goes to the list and not to the dialog itself, so the test also covers the
            // key getting from the focused control to the dialog.
            if (escape)
                QTest::keyClick(f.lstselect, Qt::Key_Escape);
            else
                Press(f, "btnCancel");
        });
        QVERIFY(!ShowFastEnterOptionDlg(0));
        QCOMPARE(TranLinks(b, 0), (QStringList{"2|收入", "3|支出"}));
    }

    // A failure part-way through the save leaves the old set whole and the
    // dialog open.
    void aFailedSaveKeepsTheOldSet()
    {
        EntryBook b;
        AddTranLink(b, 0, 2, QStringLiteral("收入"));
        AddTranLink(b, 0, 3, QStringLiteral("支出"));
        // The trigger refuses type 5 alone. That link is added last, behind types 2 and 3, so the
        // failure comes after the rewriting of the set has begun, and only a rollback can bring
        // the old rows back.
        b.book->ExecSql(QStringLiteral("CREATE TRIGGER failing BEFORE INSERT ON TypeTranFastLink"
                                       " WHEN NEW.TypeTranID=5 BEGIN SELECT RAISE(ABORT,'injected'); END"));
        bool raised = false;
        bool open = false;
        FastRunner runner([&](TFastLinkOptionForm &f) {
            AddFromTree(f, QStringLiteral("资金"), QStringLiteral("资金划转"));
            // The save is called directly instead of through the button, so the exception arrives
            // in this catch without having to cross Qt's event handling, which does not support
            // exceptions passing through it.
            try {
                f.atokExecute();
            } catch (const EVtError &e) {
                raised = e.Message().contains(QStringLiteral("injected"));
            }
            // Still visible with a result of 0: the failed save has not ended the dialog, and the
            // user's choices are still in it.
            open = f.isVisible() && f.result() == 0;
        });
        QVERIFY(!ShowFastEnterOptionDlg(0));
        QVERIFY(raised);
        QVERIFY(open);
        QCOMPARE(TranLinks(b, 0), (QStringList{"2|收入", "3|支出"}));
        // The failed save must also close its transaction, not just restore the rows.
        QVERIFY(!b.G()->InTrans());
    }

    // Tab walks tree, commands, list and the button bar; Enter in the list
    // confirms.
    void keyboard()
    {
        EntryBook b;
        QStringList walk;
        FastRunner runner([&](TFastLinkOptionForm &f) {
            f.TreeMain->setFocus();
            walk << f.focusWidget()->objectName();
            // Six Tabs after the starting point give seven names, from TreeMain through the five
            // commands to lstselect.
            for (int i = 0; i < 6; ++i) {
                QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
                walk << f.focusWidget()->objectName();
            }
            AddFromTree(f, QStringLiteral("收支"), QStringLiteral("支出"));
            // AddFromTree leaves the focus outside the list, so it is moved there before Enter is
            // sent. The stored row then proves that the key confirmed and saved.
            f.lstselect->setFocus();
            QTest::keyClick(f.lstselect, Qt::Key_Return);
        });
        QVERIFY(ShowFastEnterOptionDlg(0));
        QCOMPARE(walk, (QStringList{"TreeMain", "atadd", "atdel", "atempty", "atup", "atdown", "lstselect"}));
        QCOMPARE(TranLinks(b, 0), (QStringList{"3|支出"}));
    }
};

VT_TEST_CLASS(TestFastLinkDialogs)
#include "tst_fastlinkdialogs.moc"
