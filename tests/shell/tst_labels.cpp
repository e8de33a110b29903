/*
 * Drives the dialogs that manage registers, tags, places and contacts as a user would, then checks
 * the outcome in the tables with SQL, in the grids and, for plans, in memory. A test opens a book
 * of its own, queues one step per expected dialog in a TScript, and calls the function that runs
 * the dialog; each dialog that opens, nested ones included, takes the next step. Steps store what
 * they saw in local variables, and the test compares these after the dialog has closed. The SQL
 * helpers go through the global object, so a book must be open before they are used. The last
 * class follows a changed name beyond the ledger into plans and templates.
 */
#include "VtTest.h"

#include "ShellTestKit.h"

#include "AdminRegisterFrm.h"
#include "AdminTranTagFrm.h"
#include "ContactDelDlgFrm.h"
#include "ContactDlgFrm.h"
#include "LabelListPanel.h"
#include "VtFixtureBook.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "VtPlan.h"
#include "VtStartUp.h"
#include "VtTestBook.h"
#include "VtTranObjectContact.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace vtshelltest;

namespace {

// Makes a window the active one, so shortcuts on its controls answer.
void Activate(QWidget &window)
{
    window.activateWindow();
    // QVERIFY returns from this helper only: when the window does not become active the test is
    // marked failed, but the caller carries on with its next line.
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Scripted dialogs: each shown dialog takes the next step (nested dialogs
// included); a dialog without a step is cancelled.
class TScript
{
public:
    using TStep = std::function<int(QDialog &)>;
    // The runner lambda captures this, so a script must stay where it was built; the tests keep it
    // as a local variable whose scope covers the dialogs it answers.
    explicit TScript(QList<TStep> steps)
        : m_steps(std::move(steps)), m_scope([this](QDialog &dialog) {
              // Noted before looking for a step, so a dialog nobody scripted still appears in the
              // list and a test can prove that none was opened.
              shown << QString::fromLatin1(dialog.metaObject()->className());
              if (m_steps.isEmpty())
                  return int(mrCancel);
              // Shown first, because a hidden window cannot become the active one.
              dialog.show();
              Activate(dialog);
              // The step is taken off the list before it runs. A step that opens another dialog
              // re-enters this lambda, and the inner dialog must find the following step, not its
              // parent's.
              const int result = m_steps.takeFirst()(dialog);
              dialog.hide();
              return result;
          })
    {
    }
    // Class names of the dialogs in the order they were opened, an outer dialog before the ones it
    // opens.
    QStringList shown;
    // True once every step has been used, which proves that at least as many dialogs opened as
    // were scripted; surplus dialogs show up only in the list of names.
    bool Done() const { return m_steps.isEmpty(); }

private:
    // Declared before the runner scope on purpose: members are destroyed in reverse order, so the
    // scope, whose lambda reads this list, goes first.
    QList<TStep> m_steps;
    TRunnerScope m_scope;
};

// The balloon text of a dialog's refused field, '' when none.
QString Balloon(TModalForm &form)
{
    // The pointer is null while no field was refused, hence the test before reading its text.
    return form.ErrorBalloon() ? form.ErrorBalloon()->Settings().value(QStringLiteral("Text")) : QString();
}

// Types the fields of a name dialog and presses 确定; the dialog's result
// (0 while it stays open), the balloon into *balloon.
TScript::TStep TypeName(const QString &name, QString *balloon = nullptr, const QString &comment = QString())
{
    // Captured by value because the step runs long after this function has returned. The balloon
    // is captured as a pointer, so the caller's string must outlive the script.
    return [=](QDialog &dialog) {
        auto &form = static_cast<TModalForm &>(dialog);
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("edtname"));
        edit->clear();
        TypeKeys(edit, name);
        // An empty comment argument leaves the field as the dialog filled it, so a rename without
        // a comment does not touch the stored one; this step cannot be used to clear a comment.
        if (auto *memo = form.findChild<QLineEdit *>(QStringLiteral("edtcomment")); memo && !comment.isEmpty()) {
            memo->clear();
            TypeKeys(memo, comment);
        }
        QTest::mouseClick(form.OkButton(), Qt::LeftButton);
        // Read right after the click, while the dialog is still up. It is written on success too,
        // so an accepted name resets the caller's string to empty.
        if (balloon)
            *balloon = Balloon(form);
        return form.result();
    };
}

// A step that optionally selects a grid row and then clicks the named button. It answers mrOk
// whatever the button did, so the test has to judge the effect by other means.
TScript::TStep Press(const QString &button, const QString &grid = QString(), int row = 0)
{
    return [=](QDialog &dialog) {
        if (!grid.isEmpty())
            dialog.findChild<VtGrid *>(grid)->SelectRow(row);
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
        return int(mrOk);
    };
}

// First value of the query as a number; besides counts it also fetches single IDs. The global
// object is used without a check, so a book must be open.
int Count(const QString &sql, const QVariantList &params = {})
{
    return NullToInt(VtGlobalObject()->SqlOneValue(sql, params));
}

// The texts of one column from top to bottom. Row 0 is the head and is left out, so a list showing
// only its head gives an empty result.
QStringList Column(VtGrid *grid, int col)
{
    QStringList cells;
    for (int row = 1; row < grid->RowCount(); ++row)
        cells << grid->Cells(col, row);
    return cells;
}

// The row of a text in a one-column list, 0 when absent.
int RowOf(VtGrid *grid, const QString &text, int col = 0)
{
    // Starting below the head keeps 0 free to mean "absent". With equal texts the topmost row
    // wins.
    for (int row = 1; row < grid->RowCount(); ++row)
        if (grid->Cells(col, row) == text)
            return row;
    return 0;
}

} // namespace

// Registers from creation to deletion. The expected IDs and row counts rely on each test starting
// from a fresh book.
class TestRegisters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VtRegisterLedger(); }

    // Adding checks only that a name was typed; renaming also refuses a name
    // another register has.
    void addAndRename()
    {
        VtTestBook book;
        QString balloon;
        {
            // The block ends the script, and with it its runner, before the next one is installed.
            // The refused name leaves the dialog open with result 0, which is why the call answers
            // false.
            TScript script({TypeName(QString(), &balloon)});
            QVERIFY(!ExecuteAddRegisterForm(asAdd, 0));
            QCOMPARE(balloon, QStringLiteral("请输入登记簿名称！"));
        }
        // The same name twice: both adds succeed, so the count below is 2.
        for (int i = 0; i < 2; ++i) {
            TScript script({TypeName(QStringLiteral("旅行"), nullptr, QStringLiteral("2025 年"))});
            QVERIFY(ExecuteAddRegisterForm(asAdd, 0));
        }
        {
            // A single blank counts as a typed name; this register gets ID 3 and is the one
            // renamed further down.
            TScript script({TypeName(QStringLiteral(" "))});
            QVERIFY(ExecuteAddRegisterForm(asAdd, 0));
        }
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM AcctRegister WHERE RegisterName='旅行' AND Comment='2025 年'")), 2);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM AcctRegister WHERE RegisterName=' '")), 1);
        // IDs from the register counter.
        QCOMPARE(NullToStr(VtGlobalObject()->SqlOneValue(QStringLiteral("SELECT group_concat(RegisterID) FROM AcctRegister"))),
                 QStringLiteral("1,2,3"));

        // Renaming the blank one onto "旅行" is refused; the dialog shows the
        // stored name and comment.
        QString shownName;
        {
            // The stored name must be read before it is typed over, so this step looks at the
            // field first and then runs the ordinary typing step on the same dialog. It remains
            // one step for one dialog.
            TScript script({[&](QDialog &dialog) {
                                shownName = dialog.findChild<QLineEdit *>(QStringLiteral("edtname"))->text();
                                return TypeName(QStringLiteral("旅行"), &balloon)(dialog);
                            }});
            QVERIFY(!ExecuteAddRegisterForm(asUpdate, 3));
        }
        QCOMPARE(shownName, QStringLiteral(" "));
        QCOMPARE(balloon, QStringLiteral("登记簿名称已经存在了！"));
        // Still the two from the adds; a third would mean that the refused rename was written.
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM AcctRegister WHERE RegisterName='旅行'")), 2);
        // Keeping its own name is no clash (while no other register has it).
        {
            // The name is retyped unchanged and only the comment differs, so acceptance shows that
            // the clash check leaves out the register being edited.
            TScript script({TypeName(QStringLiteral(" "), nullptr, QStringLiteral("改"))});
            QVERIFY(ExecuteAddRegisterForm(asUpdate, 3));
        }
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM AcctRegister WHERE RegisterID=3 AND Comment='改'")), 1);
        {
            TScript script({TypeName(QStringLiteral("装修"))});
            QVERIFY(ExecuteAddRegisterForm(asUpdate, 3));
        }
        QCOMPARE(NullToStr(VtGlobalObject()->SqlOneValue(QStringLiteral("SELECT RegisterName FROM AcctRegister WHERE RegisterID=3"))),
                 QStringLiteral("装修"));
        // 取消 writes nothing and answers "no".
        {
            TScript script({[](QDialog &dialog) {
                auto &form = static_cast<TModalForm &>(dialog);
                TypeKeys(form.findChild<QLineEdit *>(QStringLiteral("edtname")), QStringLiteral("X"));
                QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
                return form.result();
            }});
            QVERIFY(!ExecuteAddRegisterForm(asUpdate, 3));
        }
        // The X was typed without clearing the field first, so it may stand next to the old name;
        // the pattern finds it wherever it landed.
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM AcctRegister WHERE RegisterName LIKE '%X%'")), 0);
    }

    // The list dialog adds through its own 新增, lists in table order and
    // answers whether it changed anything.
    void adminList()
    {
        VtTestBook book;
        // Filled inside the steps and compared outside them: QVERIFY and QCOMPARE return without a
        // value on failure, which a lambda returning int does not allow.
        QStringList names;
        bool emptyShown = false;
        {
            // Three steps for three dialogs: the list itself, then one name dialog for each click
            // on the add button. Each click returns only after its name dialog has closed, so the
            // column read afterwards holds both names.
            TScript script({[&](QDialog &dialog) {
                                auto &form = static_cast<TAdminRegisterForm &>(dialog);
                                emptyShown = form.pnlregister->Grid->ShowsEmptyText();
                                QTest::mouseClick(form.btnadd, Qt::LeftButton);
                                QTest::mouseClick(form.btnadd, Qt::LeftButton);
                                names = Column(form.pnlregister->Grid, 1);
                                return int(mrOk);
                            },
                            TypeName(QStringLiteral("甲"), nullptr, QStringLiteral("一")), TypeName(QStringLiteral("乙"))});
            QVERIFY(ExecuteAdminRegisterForm());
            // Had a click opened no name dialog, its step would still be waiting here.
            QVERIFY(script.Done());
        }
        QVERIFY(emptyShown);
        QCOMPARE(names, (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        {
            // Enter on the grid changes the current row, as 修改 does.
            TScript script({[&](QDialog &dialog) {
                                auto &form = static_cast<TAdminRegisterForm &>(dialog);
                                // Row 2 is 乙, as row 0 is the head. Its name becomes 丙 and it
                                // keeps its place in the list.
                                form.pnlregister->Grid->SelectRow(2);
                                form.pnlregister->Grid->setFocus();
                                QTest::keyClick(form.pnlregister->Grid, Qt::Key_Return);
                                names = Column(form.pnlregister->Grid, 1);
                                return int(mrOk);
                            },
                            TypeName(QStringLiteral("丙"))});
            QVERIFY(ExecuteAdminRegisterForm());
        }
        QCOMPARE(names, (QStringList{QStringLiteral("甲"), QStringLiteral("丙")}));
        {
            TScript script({Press(QStringLiteral("btnclose"))});
            // The step answers mrOk, yet the call is false: the result tells whether a register
            // was changed, not how the dialog was closed.
            QVERIFY(!ExecuteAdminRegisterForm());
        }
    }

    // Deleting a register keeps its transactions: they lose the register,
    // its quick-entry links go. "取消" at the question and a failure in the
    // last statement change nothing.
    void deleteRegister_data()
    {
        QTest::addColumn<int>("answer");
        // When set, a trigger makes the deletion of the quick-entry links fail after the user has
        // said yes.
        QTest::addColumn<bool>("fail");
        QTest::newRow("yes") << int(mrYes) << false;
        QTest::newRow("no") << int(mrNo) << false;
        QTest::newRow("third statement fails") << int(mrYes) << true;
    }
    void deleteRegister()
    {
        QFETCH(int, answer);
        QFETCH(bool, fail);
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.path() + QStringLiteral("/fixture.vtb"));
        TGlobalObject &g = *fixture.Global();
        {
            TScript script({TypeName(QStringLiteral("旅行"))});
            QVERIFY(ExecuteAddRegisterForm(asAdd, 0));
        }
        const int id = Count(QStringLiteral("SELECT RegisterID FROM AcctRegister WHERE RegisterName='旅行'"));
        QVERIFY(id > 0);
        // One transaction can have several rows with the same TranID, so three transactions may
        // tag more than three rows. That is why the count below is checked with "at least 3" and
        // kept for the later comparison.
        g.ExecSql(QStringLiteral("UPDATE TranRecord SET BookID=:id WHERE TranID IN (SELECT DISTINCT TranID FROM "
                                 "TranRecord ORDER BY TranID LIMIT 3)"),
                  QVariantList{id});
        // Two links belong to the register and must go with it; the one with BookID 0 belongs to
        // none and must survive in every case.
        g.ExecSql(QStringLiteral("INSERT INTO TypeTranFastLink (BookID,TypeTranID,TypeTranName) VALUES (:a,1,'收入'),"
                                 "(:b,2,'支出'),(0,1,'收入')"),
                  QVariantList{id, id});
        const int tagged = Count(QStringLiteral("SELECT count(*) FROM TranRecord WHERE BookID=:id"), {id});
        QVERIFY(tagged >= 3);
        const int records = Count(QStringLiteral("SELECT count(*) FROM TranRecord"));
        // The trigger aborts only the statement that deletes links. The other tables can pass the
        // checks below only if the writes made before it are rolled back as well.
        if (fail)
            g.ExecSql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON TypeTranFastLink BEGIN "
                                     "SELECT RAISE(ABORT,'删除失败'); END"));
        TAnsweringMessages messages({answer});
        // Built directly instead of through the Execute function, so the test can catch the
        // exception and still ask the form about its state afterwards. InitForm has to come before
        // the row is looked up, as it fills the list.
        TAdminRegisterForm form;
        form.InitForm();
        form.show();
        // Names stand in column 1 of the register list, unlike the one-column tag and place lists.
        form.pnlregister->Grid->SelectRow(RowOf(form.pnlregister->Grid, QStringLiteral("旅行"), 1));
        QCOMPARE(form.SelectedID(), id);
        bool raised = false;
        if (fail) {
            // The command is called directly here, because Qt does not support exceptions passing
            // through its event delivery, which a simulated click would involve.
            try {
                form.atdeleteExecute();
            } catch (const std::exception &e) {
                raised = QString::fromUtf8(e.what()).contains(QStringLiteral("删除失败"));
            }
            QVERIFY(raised);
        } else {
            QTest::mouseClick(form.btndelete, Qt::LeftButton);
        }
        // The question is expected in all three cases, since the failure comes only after it was
        // answered.
        QCOMPARE(messages.messages,
                 QStringList{QStringLiteral("确实要删除旅行？（相关账务数据不会被删除）")});
        // Only yes without the trigger deletes. The expected counts of register, tagged rows and
        // links are then 0, 0 and 0; otherwise they stay at 1, tagged and 2.
        const bool gone = answer == mrYes && !fail;
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM AcctRegister WHERE RegisterID=:id"), {id}), gone ? 0 : 1);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM TranRecord WHERE BookID=:id"), {id}), gone ? 0 : tagged);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM TypeTranFastLink WHERE BookID=:id"), {id}), gone ? 0 : 2);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM TypeTranFastLink WHERE BookID=0")), 1);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM TranRecord")), records);
        // The head counts as a row: 2 is the head plus 旅行, 1 is the head alone.
        QCOMPARE(form.pnlregister->Grid->RowCount(), gone ? 1 : 2);
        QCOMPARE(form.Changed(), gone);
    }
};

// Tags and places are texts in the columns of TranDetail, so renaming, merging and clearing are
// all checked by counting details that hold a given text.
class TestTranTags : public QObject
{
    Q_OBJECT

    // Details with the given tag and place texts (one row each).
    static void AddDetails(TGlobalObject &g, const QString &tag, const QString &place, int count)
    {
        int ticket = 0;
        // One transaction around the whole loop. Each insert still sees the rows before it, so
        // MAX+1 yields consecutive IDs, starting at 1 in an empty table. The details carry TranID
        // 0 and belong to no transaction.
        g.BeginTrans(ticket);
        for (int i = 0; i < count; ++i)
            g.ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,TranTag,TranPlace) VALUES "
                                     "((SELECT IFNULL(MAX(DetailID),0)+1 FROM TranDetail),0,:t,:p)"),
                      QVariantList{tag, place});
        g.CommitTrans(ticket);
    }
    static int Tagged(const QString &column, const QString &text)
    {
        // A column name cannot be a bound parameter, so it is joined into the statement while the
        // text is bound. Rows holding NULL match no text here, not even the empty one.
        return Count(QStringLiteral("SELECT count(*) FROM TranDetail WHERE ") + column + QStringLiteral("=:t"), {text});
    }

private slots:
    void initTestCase() { VtRegisterLedger(); }

    // Renaming writes the new text over every detail of the old one in one
    // statement and merges onto a text in use; tags and places apart.
    void renameAndMerge()
    {
        VtTestBook book;
        TGlobalObject &g = *book.Global();
        // Tag and place get the same text on purpose: renaming the tag must leave the 50 places
        // alone.
        AddDetails(g, QStringLiteral("出差"), QStringLiteral("出差"), 50);
        AddDetails(g, QStringLiteral("公务"), QString(), 5);
        QStringList tags, places, tagsAfter;
        TScript script({[&](QDialog &dialog) {
                            auto &form = static_cast<TAdminTranTagForm &>(dialog);
                            tags = Column(form.pnltag->Grid, 0);
                            places = Column(form.pnlplace->Grid, 0);
                            form.pnltag->Grid->SelectRow(RowOf(form.pnltag->Grid, QStringLiteral("出差")));
                            QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnupdate")), Qt::LeftButton);
                            // Read after the click, which returns once the name dialog has closed,
                            // so this is the list as the form refreshed it.
                            tagsAfter = Column(form.pnltag->Grid, 0);
                            return int(mrOk);
                        },
                        TypeName(QStringLiteral("公务"))});
        QVERIFY(ExecuteAdminTranTagForm());
        QCOMPARE(script.shown, (QStringList{QStringLiteral("TAdminTranTagForm"), QStringLiteral("TAddTranTagForm")}));
        QCOMPARE(tags, (QStringList{QStringLiteral("出差"), QStringLiteral("公务")}));
        // The 5 details without a place give the list one empty row. It is expected last, in the
        // order the details were stored, not sorted by text.
        QCOMPARE(places, (QStringList{QStringLiteral("出差"), QString()}));
        QCOMPARE(tagsAfter, QStringList{QStringLiteral("公务")});
        // The 50 renamed details join the 5 that already had the text.
        QCOMPARE(Tagged(QStringLiteral("TranTag"), QStringLiteral("公务")), 55);
        QCOMPARE(Tagged(QStringLiteral("TranTag"), QStringLiteral("出差")), 0);
        QCOMPARE(Tagged(QStringLiteral("TranPlace"), QStringLiteral("出差")), 50);
    }

    // Quotes and wildcards are plain text in both statements.
    void specialTexts_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("quote") << "O'Neil" << "它's";
        QTest::newRow("double quote") << "\"引号\"" << "a\"b";
        QTest::newRow("percent") << "50%" << "%";
        QTest::newRow("underscore") << "a_b" << "_";
    }
    void specialTexts()
    {
        QFETCH(QString, old);
        QFETCH(QString, renamed);
        VtTestBook book;
        TGlobalObject &g = *book.Global();
        // The bait for the wildcard cases: as a LIKE pattern a_b would match axb too, and these 2
        // details would then be renamed along with the 3 intended ones.
        AddDetails(g, QStringLiteral("axb"), QStringLiteral("axb"), 2);
        AddDetails(g, old, old, 3);
        {
            TScript script({[&](QDialog &dialog) {
                                auto &form = static_cast<TAdminTranTagForm &>(dialog);
                                // Page 1 holds the places; it is brought to the front so that the
                                // button clicked is on the visible page.
                                form.pctmain->setCurrentIndex(1);
                                form.pnlplace->Grid->SelectRow(RowOf(form.pnlplace->Grid, old));
                                QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnupdateplace")),
                                                  Qt::LeftButton);
                                return int(mrOk);
                            },
                            TypeName(renamed)});
            QVERIFY(ExecuteAdminTranTagForm());
            QCOMPARE(script.shown.last(), QStringLiteral("TAddTranPlaceForm"));
        }
        QCOMPARE(Tagged(QStringLiteral("TranPlace"), renamed), 3);
        QCOMPARE(Tagged(QStringLiteral("TranPlace"), QStringLiteral("axb")), 2);
        // The tag had the same text as the place and must not have followed it.
        QCOMPARE(Tagged(QStringLiteral("TranTag"), old), 3);
        // Clearing the tag empties it in its details only.
        TAnsweringMessages messages({int(mrYes)});
        TAdminTranTagForm form;
        form.InitForm();
        form.show();
        form.pnltag->Grid->SelectRow(RowOf(form.pnltag->Grid, old));
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btndelete")), Qt::LeftButton);
        QCOMPARE(messages.messages, QStringList{QStringLiteral("确实要删除") + old + QStringLiteral("标签？（相关账务数据不会被删除）")});
        QCOMPARE(Tagged(QStringLiteral("TranTag"), old), 0);
        // Comparing with '' does not match NULL, so this also fixes that a cleared tag is stored
        // as an empty text.
        QCOMPARE(Tagged(QStringLiteral("TranTag"), QStringLiteral("")), 3);
        QCOMPARE(Tagged(QStringLiteral("TranTag"), QStringLiteral("axb")), 2);
        QCOMPARE(Tagged(QStringLiteral("TranPlace"), renamed), 3);
        QCOMPARE(Column(form.pnltag->Grid, 0), (QStringList{QStringLiteral("axb"), QString()}));
    }

    // The empty text is listed (NULL and '' as one row) but inert; an empty
    // new name is refused; 取消 at the question keeps the text.
    void emptyAndRefused()
    {
        VtTestBook book;
        TGlobalObject &g = *book.Global();
        AddDetails(g, QString(), QString(), 2);
        // One of the two empty details now has NULL and the other '', yet the list must show a
        // single empty row for both.
        g.ExecSql(QStringLiteral("UPDATE TranDetail SET TranTag=NULL WHERE DetailID=(SELECT MIN(DetailID) FROM TranDetail)"));
        AddDetails(g, QStringLiteral("家"), QStringLiteral("店"), 1);
        TAnsweringMessages messages({int(mrNo)});
        QString balloon;
        // The only step is meant for the later rename of 家. Were the empty row to open a dialog,
        // the step would be used up too early and the name would appear in the list of shown
        // dialogs.
        TScript script({TypeName(QString(), &balloon)});
        TAdminTranTagForm form;
        form.InitForm();
        form.show();
        Activate(form);
        QCOMPARE(Column(form.pnltag->Grid, 0), (QStringList{QString(), QStringLiteral("家")}));
        // Row 1 is the empty text: neither command may open a dialog or ask a question.
        form.pnltag->Grid->SelectRow(1);
        form.atupdateExecute();
        form.atdeleteExecute();
        QCOMPARE(script.shown, QStringList());
        QCOMPARE(messages.messages, QStringList());
        form.pnltag->Grid->SelectRow(2);
        form.atupdateExecute();
        QCOMPARE(balloon, QStringLiteral("请输入标签名称！"));
        // The name dialog took the activation, so the form must be made active again before its
        // grid gets the key.
        Activate(form);
        form.pnltag->Grid->setFocus();
        QTest::keyClick(form.pnltag->Grid, Qt::Key_Delete);
        // The question was asked once and answered no, so the detail keeps its tag and the form
        // reports no change.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(Tagged(QStringLiteral("TranTag"), QStringLiteral("家")), 1);
        QVERIFY(!form.Changed());
        // With no tag in use at all the list shows its head only.
        g.ExecSql(QStringLiteral("DELETE FROM TranDetail"));
        // The table was emptied behind the form's back; InitForm is called again to read the lists
        // anew.
        form.InitForm();
        QCOMPARE(form.pnltag->Grid->RowCount(), 1);
        QVERIFY(form.pnltag->Grid->ShowsEmptyText());
        form.atupdateExecute();
        form.atdeleteplaceExecute();
        QCOMPARE(messages.messages.size(), 1);
    }

    // On the fixture book: the salaries' tag and the lunch's place are
    // listed; renaming "月薪" moves every detail that had it.
    void fixtureBook()
    {
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.path() + QStringLiteral("/fixture.vtb"));
        // Counted before the rename, so the check at the end compares with what the fixture really
        // holds and not with a fixed number.
        const int salaries = Tagged(QStringLiteral("TranTag"), QStringLiteral("月薪"));
        QVERIFY(salaries >= 13);
        QStringList tags, places;
        TScript script({[&](QDialog &dialog) {
                            auto &form = static_cast<TAdminTranTagForm &>(dialog);
                            tags = Column(form.pnltag->Grid, 0);
                            places = Column(form.pnlplace->Grid, 0);
                            form.pnltag->Grid->SelectRow(RowOf(form.pnltag->Grid, QStringLiteral("月薪")));
                            form.pnltag->Grid->setFocus();
                            QTest::keyClick(form.pnltag->Grid, Qt::Key_Return);
                            return int(mrOk);
                        },
                        TypeName(QStringLiteral("工资"))});
        QVERIFY(ExecuteAdminTranTagForm());
        QVERIFY(tags.contains(QStringLiteral("月薪")));
        QVERIFY(places.contains(QStringLiteral("店1")));
        QCOMPARE(Tagged(QStringLiteral("TranTag"), QStringLiteral("月薪")), 0);
        QCOMPARE(Tagged(QStringLiteral("TranTag"), QStringLiteral("工资")), salaries);
    }
};

// A person, tag or place renamed, merged, replaced or cleared through its
// dialog on the fixture book, where a monthly plan of 40.00 (entered on
// 2015-01-15, next on 2015-02-15) and a batch
// template name 张三 with the tag 聚餐: the plan's row and the plan in
// memory, the template's row and the plan's next entry carry the new name,
// and no ledger line keeps the old one (the by-person report reads them).
class TestLabelCopies : public QObject
{
    Q_OBJECT

    static QString One(const QString &sql, const QVariantList &params = {})
    {
        return NullToStr(VtGlobalObject()->SqlOneValue(sql, params));
    }

    // Renames (or merges onto) the contact on its card.
    static void RenameOnCard(const QString &oldName, const QString &newName)
    {
        // The card is used without running it as a dialog: state and contact ID are set before
        // InitForm, and UpdateItem is called in place of a click on the confirm button. With a
        // name another contact already has, the same path is the merge.
        TContactDlgForm card;
        card.FActionState = asUpdate;
        card.TempObject()->SetID(VtGlobalObject()->ContactList()->GetIDByName(oldName));
        card.InitForm();
        card.show();
        card.vclname->clear();
        TypeKeys(card.vclname, newName);
        QVERIFY(card.UpdateItem());
    }

    // The deletion dialog's 替换 with the contact kept (keep) or deleted.
    static void ReplaceContact(const QString &oldName, const QString &newName, bool keep)
    {
        TRunnerScope scope([&](QDialog &d) {
            auto &dialog = static_cast<TContactDelDlgForm &>(d);
            dialog.show();
            (keep ? dialog.rbtreplace : dialog.rbtdelandreplace)->click();
            // Each of the two choices has its own combo box, so the name must go into the one
            // belonging to the button just clicked.
            QComboBox *combo = keep ? dialog.ccbcontact2 : dialog.ccbcontact1;
            combo->lineEdit()->clear();
            TypeKeys(combo->lineEdit(), newName);
            dialog.OkButton()->click();
            return dialog.result();
        });
        // The function answers whether the contact was deleted, so it is false when the contact
        // was kept and only its entries were replaced.
        QCOMPARE(DeleteContactDlg(VtGlobalObject()->ContactList()->GetIDByName(oldName)), !keep);
    }

    // The tag or place tab of 管理标签与商家: rename (newText) or clear ('').
    static void ChangeLabel(bool place, const QString &oldText, const QString &newText)
    {
        TAnsweringMessages messages({int(mrYes)});
        // Clearing needs this one step and the yes queued above; renaming adds a second step for
        // the name dialog. An extra step when clearing would stay unused and fail the final Done
        // check.
        QList<TScript::TStep> steps{[=](QDialog &dialog) {
            auto &form = static_cast<TAdminTranTagForm &>(dialog);
            form.pctmain->setCurrentIndex(place ? 1 : 0);
            TLabelListPanel *panel = place ? form.pnlplace : form.pnltag;
            panel->Grid->SelectRow(RowOf(panel->Grid, oldText));
            // Builds one of four button names; for example, a place with an empty new text gives
            // btndeleteplace, a tag with a new text gives btnupdate.
            const QString button = QString::fromLatin1(newText.isEmpty() ? "btndelete" : "btnupdate")
                                   + QString::fromLatin1(place ? "place" : "");
            QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton);
            return int(mrOk);
        }};
        if (!newText.isEmpty())
            steps << TypeName(newText);
        TScript script(steps);
        QVERIFY(ExecuteAdminTranTagForm());
        QVERIFY(script.Done());
    }

private slots:
    void initTestCase() { VtRegisterProgramClasses(); }

    void everyCopyFollows_data()
    {
        // Selects the path taken: card renames on the contact card, delete and replace use the
        // deletion dialog, tag and place use the label dialog. The plan's payee and tag are
        // expected to change only where the row concerns them; the place rows expect both
        // untouched.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("payee"); // the plan's and the template's payee afterwards
        QTest::addColumn<QString>("tag");   // the plan's tag afterwards
        QTest::newRow("contact renamed on its card") << "card" << "张三" << "张老三" << "张老三" << "聚餐";
        QTest::newRow("contact merged by a rename") << "card" << "张三" << "公司A" << "公司A" << "聚餐";
        QTest::newRow("contact deleted and replaced") << "delete" << "张三" << "公司A" << "公司A" << "聚餐";
        QTest::newRow("contact kept, its entries replaced") << "replace" << "张三" << "李四" << "李四" << "聚餐";
        QTest::newRow("tag renamed") << "tag" << "聚餐" << "度假" << "张三" << "度假";
        QTest::newRow("tag merged") << "tag" << "聚餐" << "月薪" << "张三" << "月薪";
        QTest::newRow("tag cleared") << "tag" << "聚餐" << "" << "张三" << "";
        QTest::newRow("place merged") << "place" << "店1" << "超市" << "张三" << "聚餐";
        QTest::newRow("place cleared") << "place" << "店1" << "" << "张三" << "聚餐";
    }
    void everyCopyFollows()
    {
        QFETCH(QString, how);
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QString, payee);
        QFETCH(QString, tag);
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.path() + QStringLiteral("/labels.vtb"));
        TGlobalObject &g = *fixture.Global();
        auto *plans = static_cast<TSchedule *>(g.PlanList());
        auto *plan = plans->Add<TScheduleItem>();
        plan->SetName(QStringLiteral("聚餐"));
        plan->SetBeginDate(TDateTime::Encode(2015, 1, 14));
        plan->SetExecWay(1);
        plan->SetFreqUnit(pruMonth);
        // With a beginning on 14 January and the 15th as day, the occurrences fall on 15 January
        // and 15 February.
        plan->SetFreqParam1(QStringLiteral("15"));
        TTransact *t = plan->PlanRecord();
        t->SetTranType(ttExpense);
        t->SetAcctIDA(vttest::FixtureAcctID(QStringLiteral("现金")));
        t->SetCategoryID(NullToInt(g.SqlOneValue(QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryName='早午晚餐'"))));
        t->SetCreditA(*Money::Parse(QStringLiteral("40")));
        t->SetPayee(QStringLiteral("张三"));
        t->SetTranTag(QStringLiteral("聚餐"));
        // Stored on the day of its first occurrence (the 15th after its
        // beginning), which it enters at once.
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("Store"), [&] { plan->Add(); });
        const int planId = plan->ID();
        g.ExecSql(QStringLiteral("INSERT INTO TemplateMaster (TemplateID,TemplateName) VALUES (1,'每月')"));
        // The second line, with 公司A, is a control: it must read the same afterwards in every case,
        // also when 张三 is merged onto that very name.
        g.ExecSql(QStringLiteral("INSERT INTO TemplateDetail (TemplateID,AcctID,CategoryID,Amount,Payee) VALUES "
                                 "(1,:a,:c,40,'张三'),(1,:a2,:c2,10,'公司A')"),
                  QVariantList{t->AcctIDA(), t->CategoryID(), t->AcctIDA(), t->CategoryID()});
        // How many details have the old text as their place; used only by the place rows further
        // down.
        const int places = Count(QStringLiteral("SELECT count(*) FROM TranDetail WHERE TranPlace=:p"), {oldText});

        if (how == QLatin1String("card"))
            RenameOnCard(oldText, newText);
        else if (how == QLatin1String("delete") || how == QLatin1String("replace"))
            ReplaceContact(oldText, newText, how == QLatin1String("replace"));
        else
            ChangeLabel(how == QLatin1String("place"), oldText, newText);

        const QString planRow = QStringLiteral("SELECT IFNULL(Payee,'')||'|'||IFNULL(TranTag,'') FROM PlanRecord WHERE ID=:id");
        QCOMPARE(One(planRow, {planId}), payee + QLatin1Char('|') + tag);
        // The pointer still leads to the plan object made above, so this checks the copy in
        // memory, while the query before it checked the stored row.
        QCOMPARE(t->Payee() + QLatin1Char('|') + t->TranTag(), payee + QLatin1Char('|') + tag);
        // group_concat skips NULL values; IFNULL keeps a line without a payee visible in the
        // result.
        QCOMPARE(One(QStringLiteral("SELECT group_concat(IFNULL(Payee,''),'|') FROM TemplateDetail WHERE TemplateID=1")),
                 payee + QStringLiteral("|公司A"));
        if (how == QLatin1String("place")) {
            QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM TranDetail WHERE TranPlace=:p"), {oldText}), 0);
            // At least as many, not exactly: details that already had the new place, or none when
            // it is cleared, are counted as well.
            QVERIFY(Count(QStringLiteral("SELECT count(*) FROM TranDetail WHERE IFNULL(TranPlace,'')=:p"), {newText}) >= places);
        }

        // The next occurrence enters the new name; the old one is on no line.
        TDateTime::PinNow(TDateTime::Encode(2015, 2, 15));
        // With the clock on 15 February the plan enters its second occurrence, taking the names
        // from the plan in memory. The clock is then set back to 15 January.
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("Auto"), [&] { plans->AutoExecuteAll(); });
        TDateTime::PinNow(TDateTime::Encode(2015, 1, 15));
        const QString entered = QStringLiteral(
            "SELECT IFNULL(D.Payee,'')||'|'||IFNULL(D.TranTag,'') FROM TranRecord R,TranBill B,TranDetail D "
            "WHERE R.PlanID=:id AND substr(R.TranDate,1,10)=:d AND B.TranID=R.TranID AND D.DetailID=B.DetailID");
        // The February entry was made after the change and shows that the plan passes the new
        // names on; the January one existed before and shows that ledger lines were rewritten.
        QCOMPARE(One(entered, {planId, QStringLiteral("2015-02-15")}), payee + QLatin1Char('|') + tag);
        QCOMPARE(One(entered, {planId, QStringLiteral("2015-01-15")}), payee + QLatin1Char('|') + tag);
        if (how != QLatin1String("tag") && how != QLatin1String("place"))
            QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM TranDetail WHERE Payee=:p"), {oldText}), 0);
        else
            QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM TranDetail WHERE TranTag=:t"), {oldText}), 0);
        // What is stored reads back the same.
        plans->LoadFromDB();
        // Found again by its ID instead of through the earlier pointer, so that the comparison is
        // made with an item of the list as just loaded.
        TScheduleItem *reloaded = nullptr;
        for (int i = 0; i < plans->Count(); ++i)
            if (plans->GetItem(i)->ID() == planId)
                reloaded = plans->GetItem(i);
        QVERIFY(reloaded);
        QCOMPARE(reloaded->PlanRecord()->Payee() + QLatin1Char('|') + reloaded->PlanRecord()->TranTag(),
                 payee + QLatin1Char('|') + tag);
    }

    // A rename that rolls back leaves the rows and the plan in memory as
    // they were.
    void aRollbackKeepsTheOldName()
    {
        VtTestBook book;
        TGlobalObject &g = *book.Global();
        auto *plans = static_cast<TSchedule *>(g.PlanList());
        auto *plan = plans->Add<TScheduleItem>();
        plan->SetName(QStringLiteral("提醒"));
        plan->SetBeginDate(TDateTime::Encode(2030, 1, 1));
        plan->PlanRecord()->SetTranType(ttExpense);
        plan->PlanRecord()->SetPayee(QStringLiteral("张三"));
        plan->PlanRecord()->SetTranTag(QStringLiteral("聚餐"));
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("Store"), [&] { plan->Add(); });
        try {
            VtInTrans(g, QStringLiteral("test"), QStringLiteral("Rename"), [&] {
                VtRenameTranLabel(g, tlPayee, QStringLiteral("张三"), QStringLiteral("张老三"));
                VtRenameTranLabel(g, tlTag, QStringLiteral("聚餐"), QString());
                // Checked before the throw to show that the plan in memory had really changed.
                // Without this, the comparisons after the rollback would also pass if the rename
                // had never reached the plan.
                QCOMPARE(plan->PlanRecord()->Payee(), QStringLiteral("张老三"));
                throw EVtError(QStringLiteral("写入失败"));
            });
            // Reached only if the transaction swallowed the exception; it has to roll back and
            // pass the error on to the caller.
            QFAIL("the rename was not refused");
        } catch (const EVtError &) {
        }
        QCOMPARE(plan->PlanRecord()->Payee(), QStringLiteral("张三"));
        QCOMPARE(plan->PlanRecord()->TranTag(), QStringLiteral("聚餐"));
        // In SQL a NULL on either side makes the joined text NULL, so this also fails if one of
        // the two columns was left empty that way.
        QCOMPARE(One(QStringLiteral("SELECT Payee||TranTag FROM PlanRecord WHERE ID=:id"), {plan->ID()}),
                 QStringLiteral("张三聚餐"));
    }
};

// The classes use Q_OBJECT inside a source file, so the generated .moc has to be included after
// them at the end.
VT_TEST_CLASS(TestRegisters)
VT_TEST_CLASS(TestTranTags)
VT_TEST_CLASS(TestLabelCopies)
#include "tst_labels.moc"
