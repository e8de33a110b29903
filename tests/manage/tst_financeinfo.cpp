// The financial-information pages and their dialogs: the eight tables'
// pages on the template book, the dialog base on the bank-card page, the
// company page's kinds and the securities accounts' own fee schedules.
#include "CommFinanceDialogFormUnit.h"
#include "FinanceInfoDialogs.h"
#include "FinanceInfoPages.h"
#include "VtCalcEdit.h"
#include "VtClassRegistry.h"
#include "VtDateEdit.h"
#include "VtError.h"
#include "VtFinanceInfo.h"
#include "VtFixtureBook.h"
#include "VtGrid.h"
#include "VtInstitutionCombo.h"
#include "VtManageTestKit.h"
#include "VtTBXControls.h"
#include "VtTest.h"
#include "VtTheme.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>

using namespace vtmanagetest;

namespace {

// Creates the page by its class name and brings it up as the main window would, giving null when
// the name is not registered. The tag goes in before ActivatePage, which loads the rows, because
// it selects what is listed: a kind on the company page, an account ID on the fee page. The page
// has no parent, so the returned pointer is its sole owner.
std::unique_ptr<TCommFinanceInfoPage> OpenPage(const QString &AClass, int ABusinessTag = 0)
{
    TVtFormClass create = VtFormClasses().FindClass(AClass);
    if (!create)
        return nullptr;
    std::unique_ptr<TCommFinanceInfoPage> page(qobject_cast<TCommFinanceInfoPage *>(create(nullptr)));
    page->SetBusinessTag(ABusinessTag);
    page->resize(1000, 600);
    page->show();
    page->ActivatePage();
    return page;
}

// Reads the first value of a query as an integer, so it serves for MIN(ID) as well as for
// COUNT(*).
int Count(TGlobalObject &global, const QString &sql, const QVariantList &params = {})
{
    // Without parameters the query gets a null QVariant instead of an empty list.
    return NullToInt(global.SqlOneValue(sql, params.isEmpty() ? QVariant() : QVariant(params)));
}

// An empty result stands for a dialog that raised no objection, which lets the tests compare it
// directly with an expected balloon text of nothing.
QString Balloon(TModalForm &dialog)
{
    return dialog.ErrorBalloon() ? dialog.ErrorBalloon()->Settings().value(QStringLiteral("Text")) : QString();
}

// Finds the first row whose cell equals the text exactly. Row 0 holds the headings and is skipped,
// so a hit is at least 1 and the callers test for row > 0; -1 means no such row.
int RowOf(VtGrid *grid, const QString &column, const QString &text)
{
    const int col = grid->ColumnByName(column);
    for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->Cells(col, r) == text)
            return r;
    return -1;
}

// Every cell of the row drawn as the grid draws its group rows: bold, on the
// theme's group background.
bool DrawnAsGroup(const VtGrid *grid, int row)
{
    // The loop starts at column 0, so the zero-width ID column has to be painted too. A cell
    // without an item counts as not drawn, and one plain cell is enough to fail the row.
    for (int c = 0; c < grid->ColCount(); ++c) {
        const QTableWidgetItem *cell = grid->CellItem(c, row);
        if (!cell || cell->background().color() != QColor::fromRgb(VtThemeColor::HeaderBackground) || !cell->font().bold())
            return false;
    }
    return true;
}

// Takes the row first and the column by name, the reverse of the grid's own Cells, which wants the
// column index first.
QString Cell(VtGrid *grid, int row, const QString &column)
{
    return grid->Cells(grid->ColumnByName(column), row);
}

// One row of each table the template leaves empty, through its row class.
void FillEmptyTables()
{
    // Only the name, the bank and the overdraft are set. The annual fee stays at its default,
    // which is what the blank fee cell in eachPage relies on.
    TFIBankCard card;
    card.ItemName = QStringLiteral("金卡");
    card.BankName = QStringLiteral("招商银行");
    card.MaxOverdraft = 50000;
    card.Add();
    TFICompany company;
    company.ItemName = QStringLiteral("某某证券股份有限公司");
    // The flag is the institution kind the company page filters on, so this row shows under tag 1
    // and not among the banks of tag 0.
    company.Flag = QStringLiteral("证券公司");
    company.URL = QStringLiteral("www.example.com");
    company.Add();
    TFIInsure insure;
    insure.ItemName = QStringLiteral("终身寿险");
    insure.Company = QStringLiteral("某某人寿");
    insure.Add();
    TFIIntrust trust;
    trust.ItemName = QStringLiteral("稳健一号");
    trust.Company = QStringLiteral("某某信托");
    trust.Add();
    TFISecuRight warrant;
    warrant.ItemName = QStringLiteral("某某CWB1");
    warrant.StandardCode = QStringLiteral("580001");
    // Parse gives an optional, dereferenced here because the literal is known to be a number. The
    // page lists 1.25 as 1.2500.
    warrant.RightPrice = *Money::Parse(QStringLiteral("1.25"));
    warrant.BeginDate = TDateTime::Encode(2014, 1, 2);
    warrant.Add();
    // The group and the bracket below share the code T1 and differ in ItemClass: the group keeps
    // the default and is drawn as a heading, the bracket has 1. Later tests find the bracket with
    // ItemClass=1 alone, so a second such row here would make their choice uncertain.
    TFITax group;
    group.ItemName = QStringLiteral("个人所得税");
    group.StandardCode = QStringLiteral("T1");
    group.Add();
    TFITax bracket;
    bracket.ItemName = QStringLiteral("第一级");
    bracket.StandardCode = QStringLiteral("T1");
    bracket.ItemClass = 1;
    bracket.TaxRate = 3;
    // The threshold is a text column, so the figure is given as a string; the page still lists it
    // as 3,500.00.
    bracket.TaxBase = QStringLiteral("3500");
    bracket.Add();
}

} // namespace

// Each test opens a real page, presses one of its buttons and lets a TDialogScript work the dialog
// that comes up. What the script saw is carried out in captured locals and checked after the click
// has returned, next to the grid and the database table, so a change has to arrive in both.
class TestFinanceInfoPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    // Qt runs this before every test function and again for every data row, so rows added or
    // triggers created by one case do not reach the next.
    void init() { m_book = std::make_unique<VtTestBook>(); }
    // Runs after the test function has returned, when its local pages are already destroyed, so no
    // page outlives the book it reads.
    void cleanup() { m_book.reset(); }

    void eachPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("head");
        QTest::addColumn<bool>("adds");   // update is allowed everywhere
        QTest::addColumn<QString>("name"); // a row's ItemName
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text"); // that row's cell
        QTest::addColumn<bool>("group");   // the row is a group heading
        QTest::newRow("bank cards") << "TFIBankCardPage" << "银行卡" << true << "金卡" << "Maxoverdraft" << "50,000.00" << false;
        QTest::newRow("card fee 0 blank") << "TFIBankCardPage" << "银行卡" << true << "金卡" << "AnnualFee" << "" << false;
        // The empty name ends this case after the button checks, since the company row that
        // FillEmptyTables adds is of another kind than the banks shown by tag 0.
        QTest::newRow("companies") << "TFICompanyPage" << "银行机构" << true << "" << "" << "" << false;
        QTest::newRow("insurance") << "TFIInsurePage" << "保险产品" << true << "终身寿险" << "Company" << "某某人寿" << false;
        QTest::newRow("trusts") << "TFIIntrustPage" << "信托产品" << true << "稳健一号" << "company" << "某某信托" << false;
        QTest::newRow("warrant price") << "TFISecuRightPage" << "权证资料" << true << "某某CWB1" << "RightPrice" << "1.2500"
                                       << false;
        QTest::newRow("warrant date") << "TFISecuRightPage" << "权证资料" << true << "某某CWB1" << "BeginDate"
                                      << "2014-01-02" << false;
        QTest::newRow("fee rate") << "TFISecurityFeePage" << "证券交易费率" << false << "沪A股" << "SellTaxRate" << "0.0500"
                                  << false;
        // A zero rate is listed as an empty cell, not as 0.0000, just as the card's annual fee is.
        QTest::newRow("fee 0 blank") << "TFISecurityFeePage" << "证券交易费率" << false << "沪A股" << "BuyTaxRate" << ""
                                     << false;
        // A tax group has no rate of its own, so its cell is blank and the row must be drawn as a
        // heading; the bracket in the next case is an ordinary row.
        QTest::newRow("tax group") << "TFITaxPage" << "税种及税率" << false << "个人所得税" << "TaxRate" << "" << true;
        QTest::newRow("tax bracket") << "TFITaxPage" << "税种及税率" << false << "第一级" << "TaxRate" << "3.00" << false;
        QTest::newRow("tax base") << "TFITaxPage" << "税种及税率" << false << "第一级" << "TaxBase" << "3,500.00" << false;
    }
    void eachPage()
    {
        QFETCH(QString, page);
        QFETCH(QString, head);
        QFETCH(bool, adds);
        QFETCH(QString, name);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(bool, group);
        // Comes before the page is opened, because the page reads its rows when it is activated.
        FillEmptyTables();
        auto p = OpenPage(page);
        QVERIFY(p);
        QCOMPARE(p->lblcommhead->text(), head);
        QCOMPARE(p->tstnew->isEnabled(), adds);
        QCOMPARE(p->btnnew->isEnabled(), adds);
        QCOMPARE(p->GridMaster->ColumnName(0), QStringLiteral("ID"));
        // The ID column is kept in the grid with no width, so the row's key can be read from it
        // while the user does not see it.
        QCOMPARE(p->GridMaster->ColWidths(0), 0);
        // Only the case without a name may open on an empty page; the others need a data row under
        // the headings.
        QVERIFY(p->GridMaster->RowCount() > 1 || name.isEmpty());
        QCOMPARE(p->tstupdate->isEnabled(), p->GridMaster->RowCount() > 1);
        // Delete needs both a row and a page that allows new records. The fee page has rows but
        // takes no new ones, so update is on there and delete is off.
        QCOMPARE(p->tstdelete->isEnabled(), adds && p->GridMaster->RowCount() > 1);
        if (name.isEmpty())
            return;
        const int row = RowOf(p->GridMaster, QStringLiteral("ItemName"), name);
        QVERIFY(row > 0);
        QCOMPARE(Cell(p->GridMaster, row, column), text);
        QCOMPARE(DrawnAsGroup(p->GridMaster, row), group);
    }

    void rateGroupRows()
    {
        auto p = OpenPage(QStringLiteral("TFIBankRatePage"));
        QCOMPARE(p->lblcommhead->text(), QStringLiteral("存贷款利率"));
        QVERIFY(!p->tstnew->isEnabled());
        QVERIFY(!p->tstdelete->isEnabled());
        QVERIFY(p->tstupdate->isEnabled());
        // The template's own rates are used, without FillEmptyTables: 33 rows and the heading row
        // make 34.
        QCOMPARE(p->GridMaster->RowCount(), 34);
        int groups = 0;
        for (int r = 1; r < p->GridMaster->RowCount(); ++r) {
            // A row without a BrType is a group heading; this is also how the later tests tell
            // real rates from headings in SQL.
            const bool group = Cell(p->GridMaster, r, QStringLiteral("BrType")).isEmpty();
            // every cell of a group row on the one group background, bold
            QCOMPARE(DrawnAsGroup(p->GridMaster, r), group);
            // Column 2 is taken as a sample. An ordinary row may have no item there, but if it has
            // one, no background of its own may be set.
            const QTableWidgetItem *cell = p->GridMaster->CellItem(2, r);
            QVERIFY(group || !cell || cell->background().style() == Qt::NoBrush);
            groups += group ? 1 : 0;
            if (!group)
                QVERIFY(Cell(p->GridMaster, r, QStringLiteral("YearRate")).contains(QLatin1Char('.')));
        }
        // Without this count the loop would pass even if the page listed no group rows at all.
        QVERIFY(groups > 0);
    }

    // Through the bank-card page, as a user does.
    void dialogChecksNames_data()
    {
        // The cases start from two stored cards, 金卡 and 银卡, with 金卡 selected. An empty balloon
        // text means the action must go through; otherwise the dialog must refuse it with exactly
        // that text.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("add without name") << int(asAdd) << QString() << QStringLiteral("请填写名称！");
        QTest::newRow("add a name in use") << int(asAdd) << QStringLiteral("银卡")
                                           << QStringLiteral("相同名称资料已存在，您不能重复增加！");
        QTest::newRow("add") << int(asAdd) << QStringLiteral("白金卡") << QString();
        QTest::newRow("update without name") << int(asUpdate) << QString() << QStringLiteral("请填写名称！");
        QTest::newRow("update to a name in use") << int(asUpdate) << QStringLiteral("银卡")
                                                 << QStringLiteral("相同名称资料已存在，请您换一个名称！");
        QTest::newRow("update") << int(asUpdate) << QStringLiteral("白金卡") << QString();
        QTest::newRow("delete without name") << int(asDelete) << QString() << QStringLiteral("请填写名称！");
        QTest::newRow("delete") << int(asDelete) << QStringLiteral("金卡") << QString();
    }
    void dialogChecksNames()
    {
        QFETCH(int, action);
        QFETCH(QString, name);
        QFETCH(QString, balloon);
        TGlobalObject &global = *m_book->Global();
        FillEmptyTables();
        TFIBankCard silver;
        silver.ItemName = QStringLiteral("银卡");
        silver.Add();
        auto p = OpenPage(QStringLiteral("TFIBankCardPage"));
        const int rows = p->GridMaster->RowCount();
        // The row is picked by its ID and not by position, so the test does not depend on the
        // order in which the page lists the two cards.
        p->SelectRow(NullToInt(global.SqlOneValue(QStringLiteral("SELECT ID FROM InfoBankCard WHERE ItemName='金卡'"))));
        QString shown;
        QString title;
        bool open = false;
        TDialogScript script([&](QDialog &d) {
            // The cast goes to the common base of the dialogs, which holds the name box and the
            // confirm button used here.
            auto &dialog = static_cast<TCommFinanceDialogForm &>(d);
            title = dialog.windowTitle();
            // A delete shows the record read-only; its name is cleared here
            // the way a damaged row would come.
            if (action == asDelete)
                dialog.vclitemname->setText(name);
            else
                Type(dialog.vclitemname, name);
            // The balloon and the visibility are read straight after the click, inside the script,
            // because the dialog is gone once the page's button click has returned.
            dialog.vclconfirm->click();
            shown = Balloon(dialog);
            open = dialog.isVisible();
        }, true);
        // All three actions start from the page's own buttons, so the page decides which record
        // the dialog is given.
        QPushButton *button = action == asAdd ? p->btnnew : action == asUpdate ? p->btnupdate : p->btndelete;
        button->click();
        QCOMPARE(title, action == asAdd      ? QStringLiteral("新增银行卡")
                        : action == asUpdate ? QStringLiteral("修改银行卡")
                                             : QStringLiteral("确认要删除以下内容吗？"));
        QCOMPARE(shown, balloon);
        // The dialog stays open exactly when it complained, so the user can correct the name.
        QCOMPARE(open, !balloon.isEmpty());
        const int stored = Count(global, QStringLiteral("SELECT COUNT(*) FROM InfoBankCard"));
        // Two cards are stored at the start. A refused action leaves 2, an add makes 3, a delete
        // leaves 1 and an update keeps 2.
        const int expected = !balloon.isEmpty() ? 2 : action == asAdd ? 3 : action == asDelete ? 1 : 2;
        QCOMPARE(stored, expected);
        // The grid must move by the same difference as the table: from three rows with the
        // headings, an add gives 3 + (3 - 2) = 4 and a delete 3 + (1 - 2) = 2.
        QCOMPARE(p->GridMaster->RowCount(), rows + (expected - 2));
        if (balloon.isEmpty() && action != asDelete) {
            const int row = RowOf(p->GridMaster, QStringLiteral("ItemName"), name);
            QVERIFY(row > 0);
            // A renamed 金卡 keeps its overdraft of 50000, which shows that the update did not reset
            // the fields left alone. A new card was given none, so its cell is blank.
            QCOMPARE(Cell(p->GridMaster, row, QStringLiteral("Maxoverdraft")),
                     action == asUpdate ? QStringLiteral("50,000.00") : QString());
        }
        if (action == asDelete && balloon.isEmpty())
            QCOMPARE(RowOf(p->GridMaster, QStringLiteral("ItemName"), QStringLiteral("金卡")), -1);
    }

    // Three cards are stored from one opening of the dialog. After each the boxes must be empty
    // again, or the next record would inherit the fee of the one before it.
    void confirmAndAddKeepsTheDialogOpen()
    {
        TGlobalObject &global = *m_book->Global();
        auto p = OpenPage(QStringLiteral("TFIBankCardPage"));
        bool open = false;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TFIBankCardDialogForm &>(d);
            for (const QString &name : {QStringLiteral("甲卡"), QStringLiteral("乙卡"), QStringLiteral("丙卡")}) {
                Type(dialog.vclitemname, name);
                auto *fee = dialog.findChild<TVtCalcEdit *>(QStringLiteral("vclannualfee"));
                Type(fee, QStringLiteral("100"));
                dialog.vclcontinueadd->click();
                QCOMPARE(dialog.vclitemname->text(), QString());
                // The name alone is not enough: the amount has to return to zero as well, in the
                // same dialog object.
                QCOMPARE(fee->Value(), 0.0);
            }
            // Noted before Cancel is pressed, since the dialog closes after that.
            open = dialog.isVisible();
            dialog.vclcancel->click();
        });
        p->btnnew->click();
        QVERIFY(open);
        // Cancel ends the series without taking back what was already stored, so all three cards
        // with the fee of 100 are found.
        QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM InfoBankCard WHERE AnnualFee=100")), 3);
        // This test does not call FillEmptyTables, so the table starts empty and the three cards
        // plus the headings give 4 rows, the last card in row 3.
        QCOMPARE(p->GridMaster->RowCount(), 4);
        QCOMPARE(Cell(p->GridMaster, 3, QStringLiteral("ItemName")), QStringLiteral("丙卡"));
        QCOMPARE(Cell(p->GridMaster, 3, QStringLiteral("AnnualFee")), QStringLiteral("100.00"));
    }

    // By keyboard alone: the arrows move and refresh the commands, Enter
    // opens the row's dialog, Enter there confirms, Escape cancels.
    void keyboard()
    {
        TGlobalObject &global = *m_book->Global();
        FillEmptyTables();
        TFIBankCard silver;
        silver.ItemName = QStringLiteral("银卡");
        silver.Add();
        auto p = OpenPage(QStringLiteral("TFIBankCardPage"));
        p->activateWindow();
        // Qt hands keyboard focus to a widget only in the active window, so the wait has to come
        // before setFocus and before the key presses.
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        p->GridMaster->setFocus();
        // An empty grid row has no ID: the row commands go off.
        p->GridMaster->SetRowCount(p->GridMaster->RowCount() + 1);
        // The grid now has rows 0 to 3: the headings, two cards and the blank row. Three presses
        // end on row 3 whether the selection began on row 0 or row 1, as it cannot go past the
        // last row.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(p->GridMaster, Qt::Key_Down);
        QCOMPARE(p->GridMaster->Row(), 3);
        QVERIFY(!p->tstupdate->isEnabled());
        QVERIFY(!p->btndelete->isEnabled());
        // One step up lands on row 2, a stored card, and the commands must come back without any
        // click.
        QTest::keyClick(p->GridMaster, Qt::Key_Up);
        QVERIFY(p->tstupdate->isEnabled());
        QVERIFY(p->btndelete->isEnabled());

        QString title;
        QString name;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TFIBankCardDialogForm &>(d);
            title = dialog.windowTitle();
            name = dialog.vclitemname->text();
            // The dialog opens with the cursor in the name box, so typing can begin at once.
            QCOMPARE(QApplication::focusWidget(), dialog.vclitemname);
            QTest::keyClick(dialog.vclitemname, Qt::Key_Escape);
        }, true);
        QTest::keyClick(p->GridMaster, Qt::Key_Return);
        QCOMPARE(title, QStringLiteral("修改银行卡"));
        // Row 2 is still the current row, so its name must be the one the dialog loaded.
        QCOMPARE(name, Cell(p->GridMaster, 2, QStringLiteral("ItemName")));

        TDialogScript confirm([&](QDialog &d) {
            auto &dialog = static_cast<TFIBankCardDialogForm &>(d);
            Type(dialog.vclitemname, QStringLiteral("钻石卡"));
            // Tab walks the fields in form order.
            QTest::keyClick(dialog.vclitemname, Qt::Key_Tab);
            // The focus is checked by object name after each Tab; a changed tab order in the form
            // shows up here.
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("vclbankname"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The card type box may pass the focus on to a widget inside it, so either the box
            // itself or a descendant is accepted.
            QVERIFY(dialog.findChild<QWidget *>(QStringLiteral("vclcardtype"))->isAncestorOf(QApplication::focusWidget())
                    || QApplication::focusWidget()->objectName() == QLatin1String("vclcardtype"));
            // Enter is pressed in a field and not on the button, which proves that it confirms
            // from anywhere the walk has led.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }, true);
        // The dialog took the window's activation with it.
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        p->GridMaster->setFocus();
        QTest::keyClick(p->GridMaster, Qt::Key_Return);
        // The changed record is shown in its old row 2, without the page being opened again.
        QCOMPARE(Cell(p->GridMaster, 2, QStringLiteral("ItemName")), QStringLiteral("钻石卡"));
        QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM InfoBankCard WHERE ItemName='钻石卡'")), 1);
    }

    // A rate's item is shown, never typed: the dialog opens on the rate,
    // which is stored with four decimals and listed with two.
    void rateByKeyboard()
    {
        TGlobalObject &global = *m_book->Global();
        auto p = OpenPage(QStringLiteral("TFIBankRatePage"));
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        // The condition on BrType leaves out the group headings, which carry no rate to edit.
        const int id = NullToInt(global.SqlOneValue(QStringLiteral("SELECT MIN(ID) FROM InfoBankRate WHERE BrType<>''")));
        // The row number is kept, because the list is read again at this place after the edit.
        const int row = p->SelectRow(id);
        p->GridMaster->setFocus();
        QString focused;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TFIBankRateDialogForm &>(d);
            QVERIFY(dialog.vclitemname->isReadOnly());
            auto *rate = dialog.findChild<TVtCalcEdit *>(QStringLiteral("vclyearrate"));
            // As with the card type, the focus may sit on the number box or on an editor inside
            // it.
            QVERIFY(rate->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == rate);
            // Ctrl+A selects the rate already there, so the keys that follow replace it and are
            // not added to it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            Keys(QApplication::focusWidget(), QStringLiteral("2.125"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }, true);
        QTest::keyClick(p->GridMaster, Qt::Key_Return);
        QCOMPARE(NullToCurr(global.SqlOneValue(QStringLiteral("SELECT YearRate FROM InfoBankRate WHERE ID=:ID"),
                                               QVariantList{id})),
                 *Money::Parse(QStringLiteral("2.125")));
        // The last digit is rounded for the list only: 2.125 is stored in full and shown as 2.13.
        QCOMPARE(Cell(p->GridMaster, row, QStringLiteral("YearRate")), QStringLiteral("2.13"));
    }

    // The typed name lives in the dialog until it is confirmed, so Cancel must leave both the grid
    // cell and the stored row at 金卡.
    void cancelChangesNothing()
    {
        TGlobalObject &global = *m_book->Global();
        FillEmptyTables();
        auto p = OpenPage(QStringLiteral("TFIBankCardPage"));
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TFIBankCardDialogForm &>(d);
            Type(dialog.vclitemname, QStringLiteral("改名"));
            dialog.vclcancel->click();
        });
        // No row is selected first: the one card on the page is already current when the page
        // opens.
        p->btnupdate->click();
        QCOMPARE(Cell(p->GridMaster, 1, QStringLiteral("ItemName")), QStringLiteral("金卡"));
        QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM InfoBankCard WHERE ItemName='金卡'")), 1);
    }

    // The dialog is run without a page, on a small grid of its own, so that the exception from
    // Confirm arrives directly in the test. A failed insert must name its origin, end the
    // transaction and leave neither a grid row nor a stored row.
    void databaseErrorRollsBack()
    {
        TGlobalObject &global = *m_book->Global();
        // The trigger aborts every insert into the card table, which makes SQLite fail at the
        // point where the dialog stores the record.
        global.ExecSql(QStringLiteral("CREATE TRIGGER ForcedFailure BEFORE INSERT ON InfoBankCard "
                                      "BEGIN SELECT RAISE(ABORT,'forced'); END"));
        // Card and grid are declared before the dialog, which is given their addresses; locals are
        // destroyed in reverse order, so the dialog goes first.
        TFIBankCard card;
        VtGrid grid;
        grid.SetColCount(2);
        grid.SetColumnName(0, QStringLiteral("ID"));
        grid.SetColumnName(1, QStringLiteral("ItemName"));
        // A single row is the headings alone, the state that RowCount must still have after the
        // failure.
        grid.SetRowCount(1);
        TFIBankCardDialogForm dialog;
        dialog.InitForm(asAdd, &card, &grid, 0);
        dialog.vclitemname->setText(QStringLiteral("金卡"));
        QString error;
        try {
            // Called directly and not through a button click, so the exception does not have to
            // pass through Qt's event handling to reach the catch.
            dialog.Confirm();
        } catch (const EVtError &e) {
            error = e.Message();
        }
        QVERIFY(error.contains(QStringLiteral("CommFinanceDialogunit")));
        QVERIFY(error.contains(QStringLiteral("vclconfirmClick")));
        QVERIFY(error.contains(QStringLiteral("维护理财资料时出错")));
        // A transaction left open here would block or swallow the next change to the book.
        QVERIFY(!global.InTrans());
        QCOMPARE(grid.RowCount(), 1);
        QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM InfoBankCard")), 0);
    }

    void companyPageOfAKind()
    {
        TGlobalObject &global = *m_book->Global();
        FillEmptyTables();
        TFICompany bank;
        bank.ItemName = QStringLiteral("招商银行");
        // No flag is set, and the card dialog below still offers this company as an issuer: a new
        // TFICompany counts as a bank by default.
        bank.Add();
        auto p = OpenPage(QStringLiteral("TFICompanyPage"), 1);
        QCOMPARE(p->lblcommhead->text(), QStringLiteral("证券公司"));
        // Two companies are stored but only one is a securities company, so the page has that row
        // and the headings.
        QCOMPARE(p->GridMaster->RowCount(), 2);
        QCOMPARE(Cell(p->GridMaster, 1, QStringLiteral("ItemName")), QStringLiteral("某某证券股份有限公司"));
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TFICompanyDialogForm &>(d);
            Type(dialog.vclitemname, QStringLiteral("另一家证券公司"));
            dialog.vclconfirm->click();
        });
        p->btnnew->click();
        // The script types nothing but a name, so the kind in Flag can only have come from the
        // page's tag.
        QCOMPARE(NullToStr(global.SqlOneValue(QStringLiteral("SELECT Flag FROM InfoCompany WHERE ItemName='另一家证券公司'"))),
                 QStringLiteral("证券公司"));
        // Activating the page again reads the table anew; the new company must pass the filter,
        // which gives two companies and the headings.
        p->ActivatePage();
        QCOMPARE(p->GridMaster->RowCount(), 3);

        // The card's issuers are the banks alone.
        QStringList issuers;
        TDialogScript cards([&](QDialog &d) {
            auto *combo = d.findChild<TVtInstitutionCombo *>(QStringLiteral("vclbankname"));
            // The list is opened before its items are read, and closed again afterwards.
            combo->DropDown();
            issuers = combo->ListBox()->Items();
            combo->CloseUp();
        });
        auto cardsPage = OpenPage(QStringLiteral("TFIBankCardPage"));
        cardsPage->btnnew->click();
        // The two securities companies in the same table must be missing from the list; only the
        // one bank remains.
        QCOMPARE(issuers, QStringList{QStringLiteral("招商银行")});
    }

    // Every record "确认并新增" makes, the first and the later ones, is of
    // the page's institution kind and stays on the page after a reload.
    void confirmAndAddKeepsTheKind_data()
    {
        // The tag is the page's number for a kind and the second column is the text expected in
        // Flag.
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("kind");
        QTest::newRow("banks") << 0 << "银行机构";
        QTest::newRow("securities companies") << 1 << "证券公司";
        QTest::newRow("fund companies") << 2 << "基金公司";
        QTest::newRow("trust companies") << 3 << "信托公司";
        QTest::newRow("insurers") << 4 << "保险公司";
    }
    void confirmAndAddKeepsTheKind()
    {
        QFETCH(int, tag);
        QFETCH(QString, kind);
        TGlobalObject &global = *m_book->Global();
        auto p = OpenPage(QStringLiteral("TFICompanyPage"), tag);
        const int before = p->GridMaster->RowCount();
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TFICompanyDialogForm &>(d);
            // Both records come from the same open dialog. The second one is the telling case,
            // because by then the form has been cleared for the next entry and the kind must have
            // survived that.
            for (const QString &name : {QStringLiteral("第一家"), QStringLiteral("第二家")}) {
                Type(dialog.vclitemname, name);
                dialog.vclcontinueadd->click();
            }
            dialog.vclcancel->click();
        });
        p->btnnew->click();
        for (const char *name : {"第一家", "第二家"})
            QCOMPARE(NullToStr(global.SqlOneValue(QStringLiteral("SELECT Flag FROM InfoCompany WHERE ItemName=:n"),
                                                  QVariantList{QString::fromUtf8(name)})),
                     kind);
        // A new read of the table drops any row whose stored kind does not match the page, so a
        // name still listed was stored correctly.
        p->ActivatePage();
        QStringList listed;
        for (int r = 1; r < p->GridMaster->RowCount(); ++r)
            listed << Cell(p->GridMaster, r, QStringLiteral("ItemName"));
        QVERIFY(listed.contains(QStringLiteral("第一家")) && listed.contains(QStringLiteral("第二家")));
        QVERIFY(p->GridMaster->RowCount() >= before + 1);
    }

    // Amounts show as money once typed, rates and prices up to four places,
    // counts whole; what the book keeps is what was typed.
    void fieldsShowTheirKind_data()
    {
        // An empty pick means that the case adds a record; otherwise pick is a query for the ID of
        // the row to change. typed goes into the box called field, shown is how the box paints it,
        // and the query in stored must return the amount in kept.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("kept");
        // A page of rows of its own takes a new one; a page of given rows
        // (rates, fees, tax brackets) changes the row picked.
        const QString card = QStringLiteral("SELECT %1 FROM InfoBankCard ORDER BY ID DESC LIMIT 1");
        // AcctFeeID 0 marks the default schedule, the rows a fee page with tag 0 lists.
        const QString fee = QStringLiteral("SELECT MIN(ID) FROM InfoSecurityFee WHERE AcctFeeID=0");
        // Finds the one bracket added by FillEmptyTables.
        const QString bracket = QStringLiteral("SELECT ID FROM InfoTax WHERE ItemClass=1");
        QTest::newRow("annual fee") << "TFIBankCardPage" << "" << "vclannualfee" << "4500" << "4,500.00"
                                    << card.arg("AnnualFee") << "4500";
        QTest::newRow("overdraft") << "TFIBankCardPage" << "" << "vclmaxoverdraft" << "50000" << "50,000.00"
                                   << card.arg("MaxOverdraft") << "50000";
        // A whole amount takes no decimal point, as the integer box before it.
        QTest::newRow("no cents in a whole amount") << "TFIBankCardPage" << "" << "vclannualfee" << "4500.5"
                                                    << "45,005.00" << card.arg("AnnualFee") << "45005";
        QTest::newRow("deduction") << "TFITaxPage" << bracket << "vcldeductamount" << "1005" << "1,005.00"
                                   << "SELECT DeductAmount FROM InfoTax WHERE ID=:ID" << "1005";
        QTest::newRow("minimum commission") << "TFISecurityFeePage" << fee << "vclminbuycomm" << "5" << "5.00"
                                            << "SELECT MinBuyComm FROM InfoSecurityFee WHERE ID=:ID" << "5";
        QTest::newRow("tax rate") << "TFITaxPage" << bracket << "vcltaxrate" << "20" << "20.00"
                                  << "SELECT TaxRate FROM InfoTax WHERE ID=:ID" << "20";
        // Four places are shown where they are needed: 0.0325 stays as it is, while the tax rate
        // 20 above is filled up to two places only.
        QTest::newRow("commission rate") << "TFISecurityFeePage" << fee << "vclbuycommrate" << "0.0325" << "0.0325"
                                         << "SELECT BuyCommRate FROM InfoSecurityFee WHERE ID=:ID" << "0.0325";
        QTest::newRow("year rate") << "TFIBankRatePage" << "SELECT MIN(ID) FROM InfoBankRate WHERE BrType<>''"
                                   << "vclyearrate" << "2.25" << "2.25"
                                   << "SELECT YearRate FROM InfoBankRate WHERE ID=:ID" << "2.25";
        // A count is grouped but gets no decimals. The newest row is read back, because
        // FillEmptyTables has already stored another warrant.
        QTest::newRow("warrant count") << "TFISecuRightPage" << "" << "vclquantity" << "1234567" << "1,234,567"
                                       << "SELECT Quantity FROM InfoSecuRight ORDER BY ID DESC LIMIT 1" << "1234567";
    }
    void fieldsShowTheirKind()
    {
        QFETCH(QString, page);
        QFETCH(QString, pick);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, kept);
        TGlobalObject &global = *m_book->Global();
        FillEmptyTables();
        auto p = OpenPage(page);
        QString painted;
        bool opened = false;
        TDialogScript script([&](QDialog &d) {
            opened = true;
            auto &form = static_cast<TCommFinanceDialogForm &>(d);
            // New records need a name to be accepted. On pages whose item name is fixed the box is
            // read-only and is left alone.
            if (!form.vclitemname->isReadOnly())
                Type(form.vclitemname, QStringLiteral("新项目"));
            auto *edit = d.findChild<TVtCalcEdit *>(field);
            QVERIFY(edit);
            Type(edit, typed);
            // Leaving the box ends the editing, so PaintedText gives the finished form, 4,500.00
            // for a typed 4500, and not the raw input.
            form.vclitemname->setFocus();
            painted = edit->PaintedText();
            form.vclconfirm->click();
        });
        QVariantList params;
        if (pick.isEmpty()) {
            p->btnnew->click();
        } else {
            const int id = NullToInt(global.SqlOneValue(pick));
            // A result above 0 proves that the queried row is listed on this page; without it the
            // update might open on some other record.
            QVERIFY(p->SelectRow(id) > 0);
            // Only the queries for changed rows contain :ID. For an added record the list stays
            // empty, as its query simply takes the last row.
            params << id;
            p->btnupdate->click();
        }
        // If no dialog came up the script would not have run, and this says so before the
        // comparison of an empty text does.
        QVERIFY(opened);
        QCOMPARE(painted, shown);
        // Both sides are compared as Money, so the way the database writes the number makes no
        // difference.
        QCOMPARE(NullToCurr(global.SqlOneValue(stored, params)), Money::Parse(kept).value());
    }

    // The threshold the table keeps as text reads as money in the dialog
    // and is stored back as the plain number; a text that is no number
    // stays as typed.
    void taxBaseReadsAsMoney_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a figure") << "5000" << "5,000.00" << "5000";
        // The comma is accepted on input and dropped for storage: 4,800.5 is shown as 4,800.50 and
        // kept as 4800.5.
        QTest::newRow("grouped, with cents") << "4,800.5" << "4,800.50" << "4800.5";
        QTest::newRow("a text") << "按地区" << "按地区" << "按地区";
        QTest::newRow("nothing") << "" << "" << "";
    }
    void taxBaseReadsAsMoney()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        TGlobalObject &global = *m_book->Global();
        FillEmptyTables();
        auto p = OpenPage(QStringLiteral("TFITaxPage"));
        const int id = NullToInt(global.SqlOneValue(QStringLiteral("SELECT ID FROM InfoTax WHERE ItemClass=1")));
        QString loaded, left;
        TDialogScript script([&](QDialog &d) {
            auto &form = static_cast<TCommFinanceDialogForm &>(d);
            auto *edit = d.findChild<QLineEdit *>(QStringLiteral("vcltaxbase"));
            QVERIFY(edit);
            // Read before anything is typed, to catch how the stored 3500 is presented on opening.
            loaded = edit->text();
            Type(edit, typed);
            // The text is put into its money form when the box loses the focus, so left has to be
            // read after this line.
            form.vclitemname->setFocus();
            left = edit->text();
            form.vclconfirm->click();
        });
        QVERIFY(p->SelectRow(id) > 0);
        p->btnupdate->click();
        QCOMPARE(loaded, QStringLiteral("3,500.00"));
        QCOMPARE(left, shown);
        QCOMPARE(NullToStr(global.SqlOneValue(QStringLiteral("SELECT TaxBase FROM InfoTax WHERE ID=:ID"), QVariantList{id})),
                 stored);
        const int row = RowOf(p->GridMaster, QStringLiteral("ItemName"), QStringLiteral("第一级"));
        // The list uses the same rule as the dialog: figures as money, other texts and nothing at
        // all unchanged.
        QCOMPARE(Cell(p->GridMaster, row, QStringLiteral("TaxBase")), shown);
    }

    void warrantDialogKeepsWholeUnits()
    {
        TGlobalObject &global = *m_book->Global();
        auto p = OpenPage(QStringLiteral("TFISecuRightPage"));
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TFISecuRightDialogForm &>(d);
            Type(dialog.vclitemname, QStringLiteral("某某CWB1"));
            auto *quantity = dialog.findChild<TVtCalcEdit *>(QStringLiteral("vclquantity"));
            // The value is set by code and not by keys, which is how a fraction can get into a box
            // for whole units.
            quantity->SetValue(12345678.9);
            auto *end = dialog.findChild<TVtDateEdit *>(QStringLiteral("vclenddate"));
            end->SetDate(TDateTime::Encode(2015, 3, 31));
            dialog.vclconfirm->click();
        });
        p->btnnew->click();
        // The fraction is cut off and not rounded: 12345678.9 becomes 12345678, where rounding
        // would give 12345679. The query needs no condition, as this is the only warrant in the
        // book.
        QCOMPARE(NullToCurr(global.SqlOneValue(QStringLiteral("SELECT Quantity FROM InfoSecuRight"))),
                 Money::FromUnits(12345678));
        // The list writes the quantity with four decimals, unlike the dialog, which shows it
        // whole.
        QCOMPARE(Cell(p->GridMaster, 1, QStringLiteral("Quantity")), QStringLiteral("12,345,678.0000"));
        QCOMPARE(Cell(p->GridMaster, 1, QStringLiteral("EndDate")), QStringLiteral("2015-03-31"));
        // The begin date was not touched in the script, so a new warrant starts with the current
        // day.
        QCOMPARE(Cell(p->GridMaster, 1, QStringLiteral("BeginDate")), TDateTime::Today().ToDateText());
    }

private:
    std::unique_ptr<VtTestBook> m_book;
};
VT_TEST_CLASS(TestFinanceInfoPages)

// A securities account's own fee schedule, on the fixture book.
class TestSecurityFeeSchedule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    void init()
    {
        // Every test gets a file of its own in the temporary directory, f1.vtb, then f2.vtb. The
        // number is filled into the file name alone, so a percent sign in the directory's path
        // does no harm.
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/f%1.vtb").arg(++m_n));
    }
    void cleanup() { m_book.reset(); }

    // Here the page's tag is an account ID. The first opening copies the eight default rates for
    // the account, and from then on the two schedules are separate.
    void firstVisitCopiesTheDefaults()
    {
        TGlobalObject &global = *m_book->Global();
        const int acct = m_book->AcctID(QStringLiteral("股票"));
        const QString own = QStringLiteral("SELECT COUNT(*) FROM InfoSecurityFee WHERE AcctFeeID=:a");
        auto p = OpenPage(QStringLiteral("TFISecurityFeePage"), acct);
        QCOMPARE(p->lblcommhead->text(), QStringLiteral("股票"));
        QCOMPARE(Count(global, own, {acct}), 8);
        // The account's rows are numbered from 1000000000 upwards, far from the defaults, whose
        // first row has ID 1.
        QCOMPARE(Count(global, QStringLiteral("SELECT MIN(ID) FROM InfoSecurityFee WHERE AcctFeeID=:a"), {acct}),
                 1000000000);
        QCOMPARE(p->GridMaster->RowCount(), 9);
        // The join counts pairs of a default and an own row that agree in name, sell tax, minimum
        // commission and comment. Eight pairs for eight rows means that each default was copied; a
        // differing value would lower the count.
        QCOMPARE(Count(global, QStringLiteral("SELECT COUNT(*) FROM InfoSecurityFee a, InfoSecurityFee b "
                                              "WHERE a.AcctFeeID=0 AND b.AcctFeeID=:a AND a.ItemName=b.ItemName "
                                              "AND a.SellTaxRate=b.SellTaxRate AND a.MinBuyComm=b.MinBuyComm "
                                              "AND a.Comment=b.Comment"),
                       {acct}),
                 8);

        // An edit of the account's row leaves the default schedule.
        TDialogScript script([&](QDialog &d) {
            auto *rate = d.findChild<TVtCalcEdit *>(QStringLiteral("vclbuycommrate"));
            // Only the buying commission is changed, to a value unlike the default of 0.3, so the
            // two rows can be told apart below.
            rate->SetValue(0.025);
            static_cast<TCommFinanceDialogForm &>(d).vclconfirm->click();
        });
        p->SelectRow(1000000000);
        p->btnupdate->click();
        QCOMPARE(Cell(p->GridMaster, 1, QStringLiteral("BuyCommRate")), QStringLiteral("0.0250"));
        // Read by the ID of a default row, to show that the edit went to the account's copy alone.
        QCOMPARE(NullToStr(global.SqlOneValue(QStringLiteral("SELECT BuyCommRate FROM InfoSecurityFee WHERE ID=1"))),
                 QStringLiteral("0.3"));

        // A second opening finds the account's rows and must not copy again, or the count would be
        // 16.
        auto again = OpenPage(QStringLiteral("TFISecurityFeePage"), acct);
        QCOMPARE(Count(global, own, {acct}), 8);
        auto defaults = OpenPage(QStringLiteral("TFISecurityFeePage"), 0);
        QCOMPARE(defaults->lblcommhead->text(), QStringLiteral("证券交易费率"));
        // Tag 0 lists the eight defaults and the headings; the account's eight rows, by now in the
        // same table, stay out.
        QCOMPARE(defaults->GridMaster->RowCount(), 9);
    }

    // The copy is made to fail partway, after which the account must have no rows at all. A
    // partial set would be taken for a finished schedule on the next visit.
    void failedCopyLeavesNothing()
    {
        TGlobalObject &global = *m_book->Global();
        const int acct = m_book->AcctID(QStringLiteral("股票"));
        // Own rows are numbered from 1000000000, so this ID belongs to the fourth one and the
        // failure comes in the middle of the copy.
        global.ExecSql(QStringLiteral("CREATE TRIGGER ForcedFailure BEFORE INSERT ON InfoSecurityFee "
                                      "WHEN NEW.ID=1000000003 BEGIN SELECT RAISE(ABORT,'forced'); END"));
        vttest::TRecordingMessages messages;
        bool raised = false;
        try {
            // The exception leaves through OpenPage, whose unique pointer destroys the half-opened
            // page on the way.
            OpenPage(QStringLiteral("TFISecurityFeePage"), acct);
        } catch (const EVtError &) {
            raised = true;
        }
        QVERIFY(raised);
        const QString own = QStringLiteral("SELECT COUNT(*) FROM InfoSecurityFee WHERE AcctFeeID=:a");
        // None of the rows may remain, those written before the failing one included.
        QCOMPARE(Count(global, own, {acct}), 0);
        global.ExecSql(QStringLiteral("DROP TRIGGER ForcedFailure"));
        auto p = OpenPage(QStringLiteral("TFISecurityFeePage"), acct);
        // With the trigger gone the next visit makes the complete copy, so the failed attempt left
        // no mark that would prevent it.
        QCOMPARE(Count(global, own, {acct}), 8);
    }

private:
    // Declared before m_book, so it is destroyed after it: the directory is removed only when the
    // book inside it has been closed.
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};
VT_TEST_CLASS(TestSecurityFeeSchedule)

#include "tst_financeinfo.moc"
