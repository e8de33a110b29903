// The two contact pages on the fixture book, where 公司A, 张三 and 超市 are
// payees and 张三 is the payee of the 2013-01-10 lunch: which page lists
// whom, the card's three states through the page's buttons and keys, the
// hide toggle, the group and letter filters and the analysis hook.
#include "ContactDelDlgFrm.h"
#include "ContactDlgFrm.h"
#include "ContactHomePageUnit.h"
#include "ContactPersonFrm.h"
#include "VtFixtureBook.h"
#include "VtGrid.h"
#include "VtManageTestKit.h"
#include "VtRegisterServices.h"
#include "VtTest.h"
#include "VtTranObjectContact.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

using namespace vtmanagetest;

namespace {

// A page whose row hooks the test reaches.
template <class TPage>
class TProbe : public TPage
{
public:
    using TPage::DoAfterFirstClick;
    using TPage::DoAfterSecondClick;
    // Stands in for a mouse click on a row. The hook is called directly, so both the grid's
    // selection and the page's own selected row have to be set first; the hook then brings the
    // card into line with that row.
    void Click(int ARow)
    {
        this->GridMaster->SelectRow(ARow);
        this->SetSelectedRow(ARow);
        this->DoAfterFirstClick(1);
    }
    // Finds a row by the name in column 1, starting below the header in row 0. It returns -1 when
    // the name isn't listed, which deleteRemovesTheRow relies on.
    int RowOf(const QString &AName) const
    {
        for (int r = 1; r < this->GridMaster->RowCount(); ++r)
            if (this->GridMaster->Cells(1, r) == AName)
                return r;
        return -1;
    }
    // Column 0 holds the contact's id. Rows without one are blank filler, such as an empty grid
    // may keep, and are left out.
    QStringList Names() const
    {
        QStringList names;
        for (int r = 1; r < this->GridMaster->RowCount(); ++r)
            if (!this->GridMaster->Cells(0, r).isEmpty())
                names << this->GridMaster->Cells(1, r);
        return names;
    }
};

using THomeProbe = TProbe<TContactHomePage>;
using TPersonProbe = TProbe<TContactPersonPage>;

// Returns the first value of a query as a number, so it also serves to read a single column such
// as IsPayee. Without parameters an invalid QVariant is passed in place of an empty list.
int Count(TGlobalObject &global, const QString &sql, const QVariantList &params = {})
{
    return NullToInt(global.SqlOneValue(sql, params.isEmpty() ? QVariant() : QVariant(params)));
}

// A contact with a card, written through the model.
int AddContact(TGlobalObject &global, const QString &AName, const QString &AType, const QList<int> &APath = {},
               const QString &AFirstPY = QString())
{
    // The item joins the loaded list first and is written to the book only by c->Add() below, once
    // its fields and its card are filled in.
    TContactItem *c = global.ContactList()->Add<TContactItem>();
    c->SetName(AName);
    c->SetFirstPY(AFirstPY);
    c->SetContactType(AType);
    TContactDetail &d = *c->ContactDetail();
    // Pointers to the four path fields let the loop write them by index.
    int *levels[] = {&d.TypeID0, &d.TypeID1, &d.TypeID2, &d.TypeID3};
    // TypeID is overwritten at each step and ends as the deepest group: {1, 2, 3} gives TypeID0=1,
    // TypeID1=2, TypeID2=3 and TypeID=3. An empty path leaves the card's fields alone, and entries
    // after the fourth are ignored.
    for (int i = 0; i < APath.size() && i < 4; ++i) {
        *levels[i] = APath.at(i);
        d.TypeID = APath.at(i);
    }
    // The write runs inside a transaction, so the contact and its card are stored together.
    VtInTrans(global, QStringLiteral("test"), QStringLiteral("AddContact"), [&] { c->Add(); });
    return c->ID();
}

// Brings a page to the state in which the tests use it. The tag is set before the page is shown
// and activated, and data that a test puts into the book by SQL has to be there before this call.
template <class TPage>
void Open(TPage &APage, TPageTag ATag)
{
    APage.SetPageTag(ATag);
    APage.resize(1000, 700);
    APage.show();
    APage.ActivatePage();
}

} // namespace

// Each test prepares contacts in a fresh fixture book, opens a page through Open and works it by
// its buttons, keys or the row hooks that TProbe makes reachable. Results are checked in up to
// three places that have to agree: the grid, the loaded contact list and the tables.
class TestContactPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAll(); }
    // Runs before each test and each data row, with a new file name each time, so changes to
    // contacts don't reach the next row.
    void init()
    {
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/p%1.vtb").arg(++m_n));
    }
    void cleanup()
    {
        // The hook is global and the one set in analyse refers to that test's local variables, so
        // it must not outlive the test.
        SetVtShowInexTranDetail(nullptr);
        m_book.reset();
    }

    // Family members with a card on one page, with the date of their newest
    // payee line; everybody else on the other, a card or not.
    void whoIsListedWhere()
    {
        TGlobalObject &global = *m_book->Global();
        // 张三 becomes a family member with a card; 李四 is one never paid.
        const int zhang = global.ContactList()->GetIDByName(QStringLiteral("张三"));
        // Plain SQL changes the table behind the loaded list's back; LoadFromDB below brings the
        // list up to date before a page opens.
        global.ExecSql(QStringLiteral("UPDATE Contact SET ContactType='家庭成员' WHERE ContactID=:I"), QVariantList{zhang});
        // Adds a card row only if there is none, so 张三 ends up with a single one.
        if (Count(global, QStringLiteral("SELECT COUNT(*) FROM ContactDetail WHERE ContactID=:I"), {zhang}) == 0)
            global.ExecSql(QStringLiteral("INSERT INTO ContactDetail (ContactID) VALUES (:I)"), QVariantList{zhang});
        AddContact(global, QStringLiteral("李四"), QStringLiteral("家庭成员"));
        // A family member without a card row is not listed (inner join).
        global.ExecSql(QStringLiteral("INSERT INTO Contact (ContactID,ContactName,ContactType,IsPayee) "
                                      "VALUES (900,'无卡成员','家庭成员',1)"));
        global.ContactList()->LoadFromDB();

        THomeProbe home;
        Open(home, ptContactHomePage);
        // The names are compared unsorted, so their order on the page is part of the check. 无卡成员
        // must be missing here for want of a card, and from the other page because of its type.
        QCOMPARE(home.Names(), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
        QCOMPARE(home.GridMaster->Cells(TContactHomePage::colLastDate, home.RowOf(QStringLiteral("张三"))),
                 QStringLiteral("2013-01-10"));
        // A member who was never a payee still gets a row, with the date left empty.
        QCOMPARE(home.GridMaster->Cells(TContactHomePage::colLastDate, home.RowOf(QStringLiteral("李四"))), QString());

        TPersonProbe others;
        Open(others, ptContactPersonPage);
        QStringList names = others.Names();
        // Sorted because only who is listed matters on this page, not the order.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("公司A"), QStringLiteral("超市")}));
    }

    // A card saved on a page gets a row there only when its type belongs
    // there; it is stored either way.
    void addFromThePage_data()
    {
        QTest::addColumn<bool>("onFamilyPage");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("listed");
        QTest::newRow("family page, family member") << true << QStringLiteral("家庭成员") << true;
        QTest::newRow("family page, other contact") << true << QStringLiteral("机构人员") << false;
        QTest::newRow("other page, other contact") << false << QStringLiteral("机构人员") << true;
        QTest::newRow("other page, family member") << false << QStringLiteral("家庭成员") << false;
    }
    void addFromThePage()
    {
        QFETCH(bool, onFamilyPage);
        QFETCH(QString, type);
        QFETCH(bool, listed);
        TGlobalObject &global = *m_book->Global();
        // Both probes derive from TContactPage, so the steps below are written once for either
        // page.
        std::unique_ptr<TContactPage> page;
        if (onFamilyPage)
            page = std::make_unique<THomeProbe>();
        else
            page = std::make_unique<TPersonProbe>();
        Open(*page, onFamilyPage ? ptContactHomePage : ptContactPersonPage);
        const int rowsBefore = page->GridMaster->RowCount();

        page->btnnew->click();
        // While a card is being added, Save is shown and New is disabled; after saving, the page
        // must be back in browse state with Save hidden.
        QCOMPARE(page->CurrentState(), asAdd);
        QVERIFY(page->btnsave->isVisibleTo(page.get()));
        QVERIFY(!page->btnnew->isEnabled());
        // A new card starts as "机构人员".
        QCOMPARE(page->ContactDlg->vclcontacttype->currentText(), QStringLiteral("机构人员"));
        Type(page->ContactDlg->vclname, QStringLiteral("王五"));
        // Each row sets the type itself, so the preset 机构人员 doesn't decide which page the contact
        // belongs to.
        page->ContactDlg->vclcontacttype->setCurrentText(type);
        // Enter in the card saves.
        QTest::keyClick(page->ContactDlg->vclname, Qt::Key_Return);

        const int id = global.ContactList()->GetIDByName(QStringLiteral("王五"));
        QVERIFY(id > 0);
        QCOMPARE(NullToStr(global.SqlOneValue(QStringLiteral("SELECT ContactType FROM Contact WHERE ContactID=:I"),
                                              QVariantList{id})),
                 type);
        QCOMPARE(page->CurrentState(), asBrowse);
        QVERIFY(!page->btnsave->isVisibleTo(page.get()));
        // Looks for the id in column 0, which is certain even if two contacts were to share a
        // name.
        bool hasRow = false;
        for (int r = 1; r < page->GridMaster->RowCount(); ++r)
            hasRow = hasRow || page->GridMaster->Cells(0, r) == QString::number(id);
        QCOMPARE(hasRow, listed);
        // A listed contact must also be the selected one. An unlisted one must not have added a
        // row, not even a blank one.
        if (listed)
            QCOMPARE(page->SelectedID(), id);
        else
            QVERIFY(page->GridMaster->RowCount() <= rowsBefore);
    }

    // Browsing, editing and cancelling through the page's buttons and keys;
    // a refused card keeps its state.
    void cardStates()
    {
        TGlobalObject &global = *m_book->Global();
        TPersonProbe page;
        Open(page, ptContactPersonPage);
        const int row = page.RowOf(QStringLiteral("超市"));
        QVERIFY(row > 0);
        // Clicking a row loads its contact into the card for reading only.
        page.Click(row);
        QCOMPARE(page.CurrentState(), asBrowse);
        QCOMPARE(page.ContactDlg->vclname->text(), QStringLiteral("超市"));
        // Browsing: nothing typed could be saved, so the card takes no typing.
        QVERIFY(!page.ContactDlg->vclname->isEnabled());
        QVERIFY(page.btnnew->isEnabled() && page.btnupdate->isEnabled() && page.btnhide->isEnabled());

        // A second click on the row edits it; Escape drops the edit.
        page.DoAfterSecondClick(1);
        QCOMPARE(page.CurrentState(), asUpdate);
        QVERIFY(page.ContactDlg->vclname->isEnabled());
        Type(page.ContactDlg->vclname, QStringLiteral("大超市"));
        QTest::keyClick(page.ContactDlg->vclname, Qt::Key_Escape);
        QCOMPARE(page.CurrentState(), asBrowse);
        QVERIFY(page.ContactDlg->isVisible());
        // Escape has to bring back the stored name in the card, and the dropped one must not have
        // reached the loaded list.
        QCOMPARE(page.ContactDlg->vclname->text(), QStringLiteral("超市"));
        QVERIFY(global.ContactList()->GetIDByName(QStringLiteral("大超市")) <= 0);

        // An empty name is refused: the card stays in its state, nothing written.
        page.btnupdate->click();
        Type(page.ContactDlg->vclname, QString());
        page.btnsave->click();
        QCOMPARE(page.CurrentState(), asUpdate);
        // A refused save leaves no result behind, and the card stays open for correction; the next
        // step goes on typing in it.
        QVERIFY(page.ResultV() == nullptr);

        // A rename is saved and the row rewritten.
        Type(page.ContactDlg->vclname, QStringLiteral("大超市"));
        page.btnsave->click();
        QCOMPARE(page.CurrentState(), asBrowse);
        // The same row index is read as before the rename: the row is rewritten in place and
        // doesn't move.
        QCOMPARE(page.GridMaster->Cells(1, row), QStringLiteral("大超市"));
        QVERIFY(global.ContactList()->GetIDByName(QStringLiteral("大超市")) > 0);

        // A click where no row is puts the card in add mode.
        page.Click(page.GridMaster->RowCount() - 1);
        // Whether the grid ends in a blank row depends on its contents. If the last row held a
        // contact, the click above merely browsed it, so a blank row is added and clicked instead.
        if (!page.GridMaster->Cells(0, page.GridMaster->RowCount() - 1).isEmpty()) {
            page.GridMaster->SetRowCount(page.GridMaster->RowCount() + 1);
            page.Click(page.GridMaster->RowCount() - 1);
        }
        QCOMPARE(page.CurrentState(), asAdd);
        QVERIFY(!page.btndelete->isEnabled());
    }

    // From the keyboard: the arrows move the selection and the card
    // follows; Ctrl+Tab turns the card's tabs while editing.
    void keyboard()
    {
        TPersonProbe page;
        Open(page, ptContactPersonPage);
        page.activateWindow();
        // Keyboard focus exists only in an active window, so the focus check below would fail if
        // the test went on too early.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.Click(page.RowOf(QStringLiteral("公司A")));
        page.GridMaster->setFocus();
        QTest::keyClick(page.GridMaster, Qt::Key_Down);
        // One press of Down must land on the row right below 公司A, and the card has to show that
        // row's name without a click.
        QCOMPARE(page.ContactDlg->vclname->text(), page.GridMaster->Cells(1, page.RowOf(QStringLiteral("公司A")) + 1));
        QCOMPARE(page.CurrentState(), asBrowse);
        page.btnupdate->click();
        // Starting an edit moves the focus from the grid into the name field, so typing can begin
        // at once.
        QVERIFY(page.ContactDlg->vclname->hasFocus());
        QCOMPARE(page.ContactDlg->pgcontact->currentIndex(), 0);
        // The key goes to the name field, yet it is the card's tab that must turn, from index 0 to
        // 1.
        QTest::keyClick(page.ContactDlg->vclname, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(page.ContactDlg->pgcontact->currentIndex(), 1);
    }

    // Hiding writes Contact.IsPayee alone; the row stays with its mark.
    void hideToggle()
    {
        TGlobalObject &global = *m_book->Global();
        const int id = global.ContactList()->GetIDByName(QStringLiteral("公司A"));
        global.ExecSql(QStringLiteral("UPDATE ContactDetail SET Comment='老客户' WHERE ContactID=:I"), QVariantList{id});
        // Reads the card's comment anew at each call, so the text before and after hiding can be
        // compared.
        const auto card = [&] {
            return NullToStr(global.SqlOneValue(QStringLiteral("SELECT Comment FROM ContactDetail WHERE ContactID=:I"),
                                                QVariantList{id}));
        };
        const QString before = card();
        TPersonProbe page;
        Open(page, ptContactPersonPage);
        const int row = page.RowOf(QStringLiteral("公司A"));
        page.Click(row);
        QCOMPARE(page.btnhide->text(), QStringLiteral("隐藏人员"));
        page.btnhide->click();
        // Count returns the value of IsPayee here, not a number of rows: 0 is hidden, 1 is offered
        // as a payee.
        QCOMPARE(Count(global, QStringLiteral("SELECT IsPayee FROM Contact WHERE ContactID=:I"), {id}), 0);
        QCOMPARE(page.GridMaster->Cells(TContactPersonPage::colHidden, row), QStringLiteral("√"));
        QCOMPARE(page.btnhide->text(), QStringLiteral("取消隐藏"));
        // A hidden contact isn't filtered out or moved; it keeps its row, so the second click can
        // bring it back.
        QCOMPARE(page.RowOf(QStringLiteral("公司A")), row);
        // The item in the loaded list has to follow too, not only the table.
        QVERIFY(!static_cast<TContactItem *>(global.ContactList()->FindItemID(id))->IsPayee());
        QCOMPARE(card(), before);
        page.btnhide->click();
        QCOMPARE(Count(global, QStringLiteral("SELECT IsPayee FROM Contact WHERE ContactID=:I"), {id}), 1);
        QCOMPARE(page.GridMaster->Cells(TContactPersonPage::colHidden, row), QString());
        QCOMPARE(page.btnhide->text(), QStringLiteral("隐藏人员"));
    }

    // The group tree filters by the group's depth, the letter exactly.
    void filters_data()
    {
        QTest::addColumn<QString>("group"); // empty: all groups
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QStringList>("listed");
        // 朋友 is group 1. Both contacts have 1 in TypeID0, so the one three levels down is listed
        // as well.
        QTest::newRow("top group lists its whole subtree") << QStringLiteral("朋友") << QStringLiteral("所有")
                                                           << QStringList{QStringLiteral("同学甲"), QStringLiteral("朋友乙")};
        // 同学 is group 2, found in TypeID1. 同学甲 has the path 1, 2, 3 and matches; 朋友乙 stops at 1
        // and doesn't.
        QTest::newRow("second-level group through its own path column")
            << QStringLiteral("同学") << QStringLiteral("所有") << QStringList{QStringLiteral("同学甲")};
        QTest::newRow("a group without members") << QStringLiteral("亲戚") << QStringLiteral("所有") << QStringList{};
        QTest::newRow("letter T") << QString() << QStringLiteral("T") << QStringList{QStringLiteral("同学甲")};
        // Both contacts are below 朋友 and only one has the letter P: the two filters apply
        // together.
        QTest::newRow("group and letter") << QStringLiteral("朋友") << QStringLiteral("P")
                                          << QStringList{QStringLiteral("朋友乙")};
        // 超市 comes with the fixture book, so the letter filter also works on contacts not made
        // here.
        QTest::newRow("letter C") << QString() << QStringLiteral("C") << QStringList{QStringLiteral("超市")};
    }
    void filters()
    {
        QFETCH(QString, group);
        QFETCH(QString, letter);
        QFETCH(QStringList, listed);
        TGlobalObject &global = *m_book->Global();
        // The groups are stored before the page opens, so its tree can include them.
        global.ExecSql(QStringLiteral("INSERT INTO TypeContact (TypeID,ParentID,TypeName) VALUES "
                                      "(1,0,'朋友'),(2,1,'同学'),(3,2,'大学同学'),(4,0,'亲戚')"));
        AddContact(global, QStringLiteral("同学甲"), QStringLiteral("机构人员"), {1, 2, 3}, QStringLiteral("T"));
        AddContact(global, QStringLiteral("朋友乙"), QStringLiteral("机构人员"), {1}, QStringLiteral("P"));
        TPersonProbe page;
        Open(page, ptContactPersonPage);
        if (!group.isEmpty()) {
            // The search has to go below the top level to find 同学, and has to be exact because
            // 大学同学 contains the same text.
            const QList<QTreeWidgetItem *> found = page.TreeViewMenu->findItems(group, Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(found.size(), 1);
            page.TreeViewMenu->setCurrentItem(found.first());
            // setCurrentItem doesn't emit itemClicked, so the click the page waits for is sent by
            // hand.
            emit page.TreeViewMenu->itemClicked(found.first(), 0);
        }
        for (QAction *item : page.lblFirstpy->menu()->actions())
            if (item->text() == letter)
                item->trigger();
        // The label has to show the chosen letter. It also catches a letter that the menu doesn't
        // offer, for which the loop would trigger nothing.
        QCOMPARE(page.lblFirstpy->text(), letter);
        QStringList names = page.Names();
        names.sort();
        // Both lists are sorted the same way, so the rows of filters_data need not follow the
        // page's order.
        listed.sort();
        QCOMPARE(names, listed);
        // "所有" lifts the letter again.
        page.SpTBXItem27Click(QStringLiteral("所有"));
        // Five are the fixture's 公司A, 张三 and 超市 plus the two added above. This is checked only
        // without a group, since lifting the letter leaves a group filter in force.
        if (group.isEmpty())
            QCOMPARE(page.Names().size(), 5);
    }

    // "图表分析" asks for the payee's lines over all dates.
    void analyse()
    {
        QString name;
        // The starting values differ from the expected ones, so the comparisons below can pass
        // only if the hook was really called.
        int category = -1;
        TDateRange range = dfwToDay;
        TShowDetailWay way = sdwInex;
        // Takes the place of the analysis view and just records what it is asked for.
        SetVtShowInexTranDetail([&](const QString &AName, int ACategory, TDateRange ARange, TShowDetailWay AWay) {
            name = AName;
            category = ACategory;
            range = ARange;
            way = AWay;
            return false;
        });
        TPersonProbe page;
        Open(page, ptContactPersonPage);
        page.Click(page.RowOf(QStringLiteral("公司A")));
        QVERIFY(page.btnanalyse->isEnabled());
        page.btnanalyse->click();
        QCOMPARE(name, QStringLiteral("公司A"));
        QCOMPARE(category, 0);
        QCOMPARE(range, dfwAll);
        QCOMPARE(way, sdwPayee);
    }

    // "删除/替换" runs the deletion dialog; the row goes when it deleted.
    void deleteRemovesTheRow()
    {
        TGlobalObject &global = *m_book->Global();
        TPersonProbe page;
        Open(page, ptContactPersonPage);
        page.Click(page.RowOf(QStringLiteral("超市")));
        // The script and the Yes answer are both in place before btndelete is clicked, because the
        // dialog runs within that click.
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TContactDelDlgForm &>(d);
            dialog.rbtdel->click();
            dialog.OkButton()->click();
        }, true);
        TAnswering yes(mrYes);
        page.btndelete->click();
        // GetIDByName gives no positive id for an unknown name. The contact has to be gone from
        // the loaded list as well as from the grid.
        QVERIFY(global.ContactList()->GetIDByName(QStringLiteral("超市")) <= 0);
        QCOMPARE(page.RowOf(QStringLiteral("超市")), -1);
    }

private:
    // Declared before m_book so that the book is closed before its directory is removed.
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};
VT_TEST_CLASS(TestContactPages)

#include "tst_contactpage.moc"
