/*
 * Drives modal dialogs by script and checks what they answer, how they report errors and how they
 * size themselves. A dialog runner installed for a scope receives the dialog that VtExecModal
 * would run, shows it, plays keys and clicks, and hands back the dialog's result, which the
 * creator function then turns into its own return value. Error tests go through HintError and
 * follow the balloon, the mark on the field and the focus until the field changes. Layout tests
 * show real windows, wait for exposure or activation, and then compare geometry, so the
 * measurements depend on that wait. Runner, balloons and help handler are state outside the single
 * test and are put back or closed afterwards.
 */
#include "VtTest.h"
#include "VtUiTestKit.h"

#include "ModalFrm.h"
#include "VtHintballoon.h"
#include "VtTheme.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtListComboBox.h"
#include "VtListBox.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPointer>
#include <QFrame>
#include <QGroupBox>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace vtuitest;

namespace {

// A dialog written the way every dialog of the program is: controls on
// TitleBar, a check that stops at the first failure with a balloon, and one
// creator function.
class TProbeNameForm : public TModalForm
{
public:
    // The controls hang on TitleBar, not on the form itself, and carry object names because the
    // scripted runner sees just a QDialog and has to find them by name. TopicID is the text that
    // helpOpensTheTopic later expects from the help handler.
    explicit TProbeNameForm(QWidget *parent = nullptr) : TModalForm(parent)
    {
        SetFormTitle(QStringLiteral("账户名称"));
        TopicID = QStringLiteral("ACCTNAME");
        auto *layout = new QVBoxLayout(TitleBar);
        edtName = new QLineEdit(TitleBar);
        edtName->setObjectName(QStringLiteral("edtName"));
        btnOK = new QPushButton(QStringLiteral("确定"), TitleBar);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        layout->addWidget(edtName);
        layout->addWidget(btnOK);
        layout->addStretch(1);
        connect(btnOK, &QPushButton::clicked, this, &TProbeNameForm::btnOKClick);
    }
    // Must run before the dialog is shown to the user, since it overwrites whatever stands in the
    // field.
    void InitForm(const QString &name) { edtName->setText(name); }
    // Trimmed here once, so the check in btnOKClick and the value given to the caller agree: two
    // blanks count as empty, and " A " is returned as "A".
    QString Name() const { return edtName->text().trimmed(); }

    QLineEdit *edtName = nullptr;
    QPushButton *btnOK = nullptr;

private:
    void btnOKClick()
    {
        // The return keeps accept() from being reached, so after a refusal the dialog stays open
        // with its result unset and the user can try again.
        if (Name().isEmpty()) {
            HintError(edtName, QStringLiteral("请输入账户名称！"));
            return;
        }
        accept();
    }
};

// The caller's string is both the start value and the answer. It is written on mrOk alone, so
// after Escape it still holds what was passed in: started with 现金 and cancelled, it stays 现金 and
// the function returns false.
bool ShowProbeNameDlg(QString &name)
{
    // The form lives on the stack and outlasts the modal run, which is why its field can still be
    // read after VtExecModal has returned.
    TProbeNameForm form;
    form.InitForm(name);
    if (VtExecModal(form) != mrOk)
        return false;
    name = form.Name();
    return true;
}

// Installs a runner for the life of the scope.
class TRunnerScope
{
public:
    // SetVtDialogRunner returns the runner it replaces. Keeping that one and setting it again in
    // the destructor restores the earlier state also when a failed QCOMPARE leaves the test
    // function early, and lets scopes nest.
    explicit TRunnerScope(TVtDialogRunner runner) : m_previous(SetVtDialogRunner(std::move(runner))) {}
    ~TRunnerScope() { SetVtDialogRunner(std::move(m_previous)); }

private:
    TVtDialogRunner m_previous;
};

} // namespace

class TestModalForm : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, so fonts, margins and widths are measured under the
    // program's theme in all tests.
    void initTestCase() { VtApplyTheme(); }
    // Qt Test calls this after each test function and data row, also after a failed one, so a
    // balloon left open cannot reach into the next row.
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    // Typed text: what the script types before pressing OK ("-" presses
    // Escape instead).
    void creatorRunsTheDialogThroughTheRunner_data()
    {
        // The column start is the value passed in, name the value expected in the same variable
        // afterwards, and balloons the number of refused attempts. A row that ends with "-"
        // expects its start value back.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("balloons");
        QTest::newRow("typed and confirmed") << "" << QStringList{"工资卡"} << true << "工资卡" << 0;
        QTest::newRow("empty, then typed") << "" << QStringList{"", "工资卡"} << true << "工资卡" << 1;
        QTest::newRow("kept as it was") << "现金" << QStringList{"现金"} << true << "现金" << 0;
        QTest::newRow("escape") << "现金" << QStringList{"-"} << false << "现金" << 0;
        QTest::newRow("blank, then escape") << "" << QStringList{"  ", "-"} << false << "" << 1;
    }
    void creatorRunsTheDialogThroughTheRunner()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, typed);
        QFETCH(bool, result);
        QFETCH(QString, name);
        QFETCH(int, balloons);
        int shown = 0;
        int balloonsSeen = 0;
        QStringList seen;
        // Runs synchronously inside ShowProbeNameDlg, so capturing the locals by reference is
        // fine: they outlive the call. No event loop is started; the script itself delivers the
        // events, and the dialog is finished when the lambda returns.
        TRunnerScope scope([&](QDialog &dialog) {
            ++shown;
            dialog.show();
            auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edtName"));
            auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOK"));
            // Each entry is one attempt. With "" and then 工资卡 the first click is refused and
            // counts one balloon, the second is accepted and hides the dialog, so it counts none.
            // With two blanks and then "-" the blanks are refused and Escape ends the run.
            for (const QString &text : std::as_const(typed)) {
                if (text == QLatin1String("-")) {
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                    break;
                }
                // Chinese text arrives through the input method, not as key clicks
                edit->setText(text);
                QTest::mouseClick(ok, Qt::LeftButton);
                // Visibility tells refusal from acceptance, because accept() hides a dialog and
                // the early return in btnOKClick does not.
                if (dialog.isVisible()) {
                    // a failed check leaves the dialog open with a balloon at the field
                    auto *form = static_cast<TModalForm *>(&dialog);
                    TVtHintBalloon *balloon = form->HintBalloon->LastBalloon();
                    if (balloon) {
                        ++balloonsSeen;
                        // Three strings are appended per balloon; the check after the run relies
                        // on that count when it cuts the list into groups.
                        seen << balloon->Settings().value("Title") << balloon->Settings().value("Text")
                             << balloon->Settings().value("IconeResName");
                    }
                }
            }
            return dialog.result();
        });
        // Works on a copy of start, because the creator may change its argument and the row
        // compares the value afterwards.
        QString value = start;
        QCOMPARE(ShowProbeNameDlg(value), result);
        QCOMPARE(value, name);
        // Exactly one run shows that a refused attempt is handled within the same dialog and does
        // not open a second one.
        QCOMPARE(shown, 1);
        QCOMPARE(balloonsSeen, balloons);
        // Balloon i occupies the entries i * 3 to i * 3 + 2: title, text and icon name. With no
        // balloon the loop body is skipped.
        for (int i = 0; i < balloonsSeen; ++i)
            QCOMPARE(seen.mid(i * 3, 3), QStringList({"错误", "请输入账户名称！", "ERROR"}));
    }

    void modalResults_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");
        // The ways of closing a dialog without confirming it, reject, the window's close and
        // Escape, must all come back as mrCancel. The row "not answered" closes nothing and
        // expects 0.
        QTest::newRow("accept") << "accept" << int(mrOk);
        QTest::newRow("reject") << "reject" << int(mrCancel);
        QTest::newRow("window closed") << "close" << int(mrCancel);
        QTest::newRow("escape") << "escape" << int(mrCancel);
        QTest::newRow("done yes") << "yes" << int(mrYes);
        QTest::newRow("not answered") << "none" << 0;
    }
    void modalResults()
    {
        QFETCH(QString, how);
        QFETCH(int, expected);
        // For "none" no branch matches, so the dialog is still open and unanswered when its result
        // is read. This pins down that VtExecModal passes such a 0 on instead of turning it into
        // an answer.
        TRunnerScope scope([&how](QDialog &dialog) {
            dialog.show();
            if (how == QLatin1String("accept"))
                dialog.accept();
            else if (how == QLatin1String("reject"))
                dialog.reject();
            else if (how == QLatin1String("close"))
                dialog.close();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else if (how == QLatin1String("yes"))
                dialog.done(mrYes);
            return dialog.result();
        });
        TModalForm form;
        QCOMPARE(VtExecModal(form), expected);
    }

    void errorBalloonOpensBelowTheField()
    {
        TProbeNameForm form;
        form.resize(300, 200);
        // Placed well away from the screen's edges so that there is room below the field; the case
        // without that room has its own test further down.
        form.move(200, 250);
        form.show();
        form.HintError(form.edtName, QStringLiteral("请输入账户名称！"));
        TVtHintBalloon *balloon = form.HintBalloon->LastBalloon();
        QVERIFY(balloon);
        // HintError must register its balloon as the form's current error balloon, not just show
        // it, because the mark and the balloon are later taken away together.
        QCOMPARE(form.ErrorBalloon(), balloon);
        QCOMPARE(balloon->parentWidget(), &form);
        // Below the field, its arrow on the field's lower edge, inside the screen.
        const QRect field(form.edtName->mapToGlobal(QPoint(0, 0)), form.edtName->size());
        QCOMPARE(int(balloon->Geometry().Position), int(bapBottomRight));
        // The field is converted to global coordinates, since the corner is given in those too.
        // QRect::bottom() is y + height - 1, so y + height is used here: a field at y 300, 24
        // high, has bottom() 323 while the arrow is expected at 324.
        QCOMPARE(balloon->Geometry().Corner.y(), field.y() + field.height());
        QVERIFY(balloon->Geometry().Corner.x() > field.left() && balloon->Geometry().Corner.x() < field.right());
        QVERIFY(balloon->geometry().top() >= field.bottom() - 2); // the arrow touches the field's edge
        QVERIFY(form.screen()->geometry().contains(balloon->geometry()));
        // The preferred width must lie between 240 and 360, and the width actually taken is
        // checked separately, as the layout could still make the balloon narrower than its
        // setting.
        const int best = balloon->Settings().value("MainPanelBestWidth").toInt();
        QVERIFY(best >= 240 && best <= 360);
        // a short message still gets a balloon one can read
        QVERIFY2(balloon->width() >= 240, qPrintable(QString::number(balloon->width())));
        QCOMPARE(balloon->MainPanel->font().pointSize(), QApplication::font().pointSize());

        // The info hint on the same form gets a balloon of its own instead of reusing the error
        // balloon, and it has no close timer.
        form.HintInfo(form.btnOK, QStringLiteral("已保存"));
        TVtHintBalloon *info = form.HintBalloon->LastBalloon();
        QVERIFY(info != balloon);
        QCOMPARE(info->Settings().value("Title"), QStringLiteral("提示"));
        QCOMPARE(info->Settings().value("IconeResName"), QStringLiteral("INFO"));
        QCOMPARE(info->CloseTimer(), nullptr);
    }

    void fieldInErrorIsMarkedUntilTheNextKey()
    {
        TProbeNameForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The focus is put on the button first; otherwise the later check on the focus widget
        // would also pass if the refusal had not moved the focus at all.
        form.btnOK->setFocus();
        form.btnOK->click();
        // the dialog refused: the field is marked and has the focus
        QVERIFY(form.isVisible());
        QVERIFY(VtHasErrorMark(form.edtName));
        QCOMPARE(form.ErrorField(), form.edtName);
        QCOMPARE(QApplication::focusWidget(), form.edtName);
        // A QPointer, because closing may delete the balloon. The check after the key accepts both
        // outcomes, deleted or just hidden, without touching a dead object.
        QPointer<TVtHintBalloon> balloon = form.ErrorBalloon();
        QVERIFY(balloon && balloon->isVisible());
        // the next key typed into the field takes mark and balloon away
        QTest::keyClick(form.edtName, Qt::Key_A);
        QVERIFY(!VtHasErrorMark(form.edtName));
        QCOMPARE(form.ErrorField(), nullptr);
        QVERIFY(!balloon || !balloon->isVisible());
        // The key that clears the mark is not swallowed: it still arrives in the field as text.
        QCOMPARE(form.edtName->text(), QStringLiteral("a"));
    }

    // A field refused by the dialog is mended in more ways than by a key
    // typed into it: a pick from its list with the mouse, its calculator,
    // its grid cell's own control. Whichever way its content changes, the
    // mark and the balloon go.
    void errorMarkFollowsAnyChangeOfItsField_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("a key typed into it") << "typed";
        QTest::newRow("picked from its list with the mouse") << "list";
        QTest::newRow("its calculator") << "calculator";
        QTest::newRow("its grid cell's control") << "grid";
    }
    // All four fields are built for every row, and the column way picks the one that is refused
    // and then changed. The checks before and after the change are shared, so a new kind of field
    // needs a data row, a case in the choice of field and a branch that changes it.
    void errorMarkFollowsAnyChangeOfItsField()
    {
        QFETCH(QString, way);
        TModalForm form;
        auto *layout = new QVBoxLayout(form.TitleBar);
        auto *name = new QLineEdit(form.TitleBar);
        auto *category = new TVtListComboBox(form.TitleBar);
        auto *amount = new TVtCalcEdit(form.TitleBar);
        auto *grid = new VtGrid(form.TitleBar);
        grid->SetColCount(2);
        grid->SetRowCount(3);
        grid->SetHeaders({QStringLiteral("序号"), QStringLiteral("金额")});
        grid->SetMoneyColumn(1);
        // Column 1 gets a calculator edit as its cell control, created by the function with the
        // parent it is given. The error is reported on the grid, yet the typing happens in this
        // inner control, so the mark has to follow a change made in a child.
        new TVtGridEditLink(grid, 1, [](QWidget *parent) { return new TVtCalcEdit(parent); });
        // The list type is spelled out because the four pointers have different types and no
        // common one could be deduced.
        for (QWidget *w : std::initializer_list<QWidget *>{name, category, amount, grid})
            layout->addWidget(w);
        TVtLcListBox *list = category->ListBox();
        list->AddItemsAndCache(QStringLiteral("餐饮美食"), QStringLiteral("11"), QString(), QStringLiteral("CYMS"));
        list->AddItemsAndCache(QStringLiteral("交通出行"), QStringLiteral("12"), QString(), QStringLiteral("JTCX"));
        form.resize(420, 360);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        // The casts give the branches one type, as the conditional operator finds none for sibling
        // classes by itself. The last branch stands for "calculator".
        QWidget *field = way == QLatin1String("typed")  ? static_cast<QWidget *>(name)
                         : way == QLatin1String("list") ? static_cast<QWidget *>(category)
                         : way == QLatin1String("grid") ? static_cast<QWidget *>(grid)
                                                        : static_cast<QWidget *>(amount);
        form.HintError(field, QStringLiteral("请改正这一项！"));
        QPointer<TVtHintBalloon> balloon = form.ErrorBalloon();
        QVERIFY(balloon && balloon->isVisible());
        QVERIFY(VtHasErrorMark(field));
        QCOMPARE(form.ErrorField(), field);

        if (way == QLatin1String("typed")) {
            QTest::keyClick(name, Qt::Key_A);
        } else if (way == QLatin1String("list")) {
            category->DropDown();
            QVERIFY(category->DropDowned());
            // Row 1 is the second item, whose value is "12". A mouse release alone is sent to the
            // list's viewport, and that has to be enough for the pick. The position comes from the
            // visible item, so the list must be dropped down first.
            const QRect row = list->visualItemRect(list->item(1));
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row.center());
            QCOMPARE(category->Value(), QStringLiteral("12"));
        } else if (way == QLatin1String("calculator")) {
            amount->DoClick();
            QVERIFY(amount->PopupVisible());
            // The keys go to the popup, not to the field. Return works out 12*3 and leaves "36" in
            // the field, so the text changes without a key typed into the field itself.
            for (const char key : QByteArrayLiteral("12*3"))
                QTest::keyClick(amount->Popup(), key);
            QTest::keyClick(amount->Popup(), Qt::Key_Return);
            QCOMPARE(amount->text(), QStringLiteral("36"));
        } else {
            // Double-clicked open, typed into the cell's own control.
            const QRect cell = grid->visualRect(grid->model()->index(0, 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            // The cell's control is created when the cell is opened, so it is found through the
            // focus. It must be a descendant of the grid and not the grid itself, or the digits
            // would go to the wrong widget.
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor && editor != grid && grid->isAncestorOf(editor));
            QTest::keyClicks(editor, QStringLiteral("25"));
            QTest::keyClick(editor, Qt::Key_Return);
            // The cell edited through model row 0, column 1 is read back as CellMoney(1, 1). The
            // value is there after Return, so the edit was committed and not just typed.
            QCOMPARE(grid->CellMoney(1, 1), *Money::Parse(QStringLiteral("25")));
        }
        QVERIFY(!VtHasErrorMark(field));
        QCOMPARE(form.ErrorField(), nullptr);
        QVERIFY(!balloon || !balloon->isVisible());
        // Return was pressed in the popup or the cell's control in two of the rows; it must end
        // there and not close the dialog.
        QVERIFY(form.isVisible());
    }

    void errorBalloonForAFieldAtTheScreenBottomOpensAbove()
    {
        TProbeNameForm form;
        form.resize(300, 200);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        form.move(200, screen.bottom() - 120);
        form.show();
        const QRect field(form.edtName->mapToGlobal(QPoint(0, 0)), form.edtName->size());
        // Window systems may move a window that would hang over the edge. If the field ended up
        // more than 60 pixels above the bottom of the screen, the case being tested did not come
        // about, so the test is skipped instead of failing.
        if (screen.bottom() - field.bottom() > 60)
            QSKIP(qPrintable(QStringLiteral("the window system placed the field at %1").arg(field.y())));
        form.HintError(form.edtName, QStringLiteral("请输入账户名称！"));
        TVtHintBalloon *balloon = form.HintBalloon->LastBalloon();
        // Ending no lower than the field itself shows that the balloon went upwards; staying
        // within the screen alone would not prove it.
        QVERIFY(balloon->geometry().bottom() <= field.bottom());
        QVERIFY(screen.contains(balloon->geometry()));
    }

    void buttonBarOfTheFrame()
    {
        TModalForm form;
        QDialogButtonBox *bar = form.AddButtonBar();
        // A second call hands back the bar that is already there, so asking for it twice does not
        // produce two rows of buttons.
        QCOMPARE(form.AddButtonBar(), bar);
        QVERIFY(form.OkButton() && form.CancelButton());
        QCOMPARE(form.OkButton()->text(), QStringLiteral("确定"));
        QCOMPARE(form.CancelButton()->text(), QStringLiteral("取消"));
        QVERIFY(form.OkButton()->isDefault());
        QVERIFY(form.OkButton()->icon().isNull());
        QVERIFY(form.minimumWidth() >= 360);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // right-aligned, 确定 before 取消, above the bottom margin
        QVERIFY(form.OkButton()->x() < form.CancelButton()->x());
        // Distance from the right edge of 取消 to the right edge of the form, measured in form
        // coordinates because the button's own x() counts from its parent. It must be exactly 16.
        const int right = form.width() - form.CancelButton()->mapTo(&form, QPoint(form.CancelButton()->width(), 0)).x();
        QCOMPARE(right, 16);
        // The left edge of 确定 lies more than 32 pixels in, so the buttons are grouped at the right
        // and not stretched across the bar.
        QVERIFY(form.OkButton()->mapTo(&form, QPoint(0, 0)).x() > 2 * right);
        // Sent to the form, not to a button: Return has to reach 确定 through its being the default
        // button.
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(form.result(), int(mrOk));
        QCOMPARE(VtFormLabel(QStringLiteral("名称")), QStringLiteral("名称："));
        QCOMPARE(VtFormLabel(QStringLiteral("名称：")), QStringLiteral("名称："));
        QCOMPARE(VtFormLabel(QStringLiteral("名称:")), QStringLiteral("名称："));
        // Inner blanks go, and a mark written at the end moves to the front, ahead of the caption.
        // A half-width colon becomes the full-width one, and an existing colon is not doubled.
        QCOMPARE(VtFormLabel(QStringLiteral("币    种：*")), QStringLiteral("*币种："));
    }

    // A dialog opens with the focus on its first field (not on a button),
    // unless it gave the focus to another itself.
    void opensWithTheFocusOnTheFirstField()
    {
        for (bool chosen : {false, true}) {
            TModalForm form;
            auto *layout = form.NewFormLayout();
            // Created before the others, so it comes first among the line edits. Being hidden it
            // must be passed over, or the dialog would open with no visible focus.
            auto *hidden = new QLineEdit(form.TitleBar);
            hidden->hide();
            auto *first = new QLineEdit(form.TitleBar);
            auto *second = new QLineEdit(form.TitleBar);
            layout->addRow(VtFormLabel(QStringLiteral("名称")), first);
            layout->addRow(VtFormLabel(QStringLiteral("备注")), second);
            form.AddButtonBar();
            if (chosen)
                second->setFocus();
            form.show();
            // Focus inside a window takes effect once the window is active, so exposure alone
            // would not be enough to wait for here.
            QVERIFY(QTest::qWaitForWindowActive(&form));
            QCOMPARE(QApplication::focusWidget(), chosen ? second : first);
        }
    }

    // The bar's 确定 first asks every field to take its typed text: a date
    // or an amount the field cannot read stops it at that field.
    void okRefusesTypedTextTheFieldsCannotTake_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("balloon");
        // An empty field name means that both texts are accepted. 20240229 is a real leap day,
        // while 30 February does not exist. In "1,234.5" the comma separates thousands; in "12,5"
        // it does not, so the text is refused instead of being read as 12.5 or 125.
        QTest::newRow("both readable") << "20240229" << "1,234.5" << "" << "";
        QTest::newRow("no such day") << "20230230" << "12" << "vclDate" << "日期无效";
        QTest::newRow("comma out of place") << "20240101" << "12,5" << "vclAmount" << "“12,5”不是有效的数值";
    }
    void okRefusesTypedTextTheFieldsCannotTake()
    {
        QFETCH(QString, date);
        QFETCH(QString, amount);
        QFETCH(QString, field);
        QFETCH(QString, balloon);
        TModalForm form;
        auto *layout = form.NewFormLayout();
        auto *dateEdit = new TVtDateEdit(form.TitleBar);
        dateEdit->setObjectName(QStringLiteral("vclDate"));
        auto *amountEdit = new TVtCalcEdit(form.TitleBar);
        amountEdit->setObjectName(QStringLiteral("vclAmount"));
        layout->addRow(VtFormLabel(QStringLiteral("日期")), dateEdit);
        layout->addRow(VtFormLabel(QStringLiteral("金额")), amountEdit);
        form.AddButtonBar();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        dateEdit->setFocus();
        dateEdit->selectAll();
        // Puts the cursor at the start, so that the eight digits fill the date from its first
        // place.
        dateEdit->setCursorPosition(0);
        QTest::keyClicks(dateEdit, date);
        amountEdit->setFocus();
        amountEdit->selectAll();
        QTest::keyClicks(amountEdit, amount);
        // The amount still holds just typed text at this point. The click on 确定 must make the
        // fields take it over before the dialog closes.
        QTest::mouseClick(form.OkButton(), Qt::LeftButton);
        if (field.isEmpty()) {
            QCOMPARE(form.result(), int(mrOk));
            QCOMPARE(dateEdit->Date(), TDateTime::Encode(2024, 2, 29));
            QCOMPARE(amountEdit->Value(), 1234.5);
            return;
        }
        // Still 0, neither mrOk nor mrCancel: the refusal leaves the dialog unanswered. The names
        // also show that the stop is at the unreadable field, whichever of the two it is.
        QCOMPARE(form.result(), 0);
        QVERIFY(form.ErrorField());
        QCOMPARE(form.ErrorField()->objectName(), field);
        QCOMPARE(form.ErrorBalloon()->Settings().value(QStringLiteral("Text")), balloon);
    }

    // One form look: captions without the design's inner spacing, ending in
    // "：", right-aligned to one edge; the required and sum marks out of the
    // text in a narrow column of their own at the left of the labels. A
    // caption set again brings its own mark (or none).
    void formLabelsShareOneLook()
    {
        TModalForm form;
        QFormLayout *layout = form.NewFormLayout();
        // The captions cover blanks of both widths, marks in front and at the end, colons of both
        // kinds, and a question mark, which takes no colon after it. Their order matches the two
        // expected lists below.
        const QStringList captions{QStringLiteral("日　　期"), QStringLiteral("*数 量"), QStringLiteral("+税　费："),
                                   QStringLiteral("=总金额"), QStringLiteral("备注:"), QStringLiteral("是否继续？"),
                                   QStringLiteral("账户名称：*"), QStringLiteral("-税　费")};
        QList<QLabel *> labels;
        for (const QString &caption : captions) {
            auto *label = new QLabel(caption, form.TitleBar);
            layout->addRow(label, new QLineEdit(form.TitleBar));
            labels << label;
        }
        form.AddButtonBar();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList shown;
        QStringList marks;
        for (QLabel *label : labels) {
            shown << label->text();
            // The mark is a child label of the caption's label, found by name. A missing or
            // invisible one counts as no mark.
            auto *mark = label->findChild<QLabel *>(QStringLiteral("lblFormMark"));
            marks << (mark && mark->isVisible() ? mark->text() : QString());
        }
        QCOMPARE(shown, (QStringList{"日期：", "数量：", "税费：", "总金额：", "备注：", "是否继续？", "账户名称：", "税费："}));
        QCOMPARE(marks, (QStringList{"", "*", "+", "=", "", "", "*", "-"}));
        // one right edge for the captions, one left edge for the marks
        const int right = labels.first()->mapTo(&form, QPoint(labels.first()->width(), 0)).x();
        // -1 means that no mark has been met yet. The first one sets the column, and those after
        // it must start at the same x.
        int markLeft = -1;
        for (QLabel *label : labels) {
            QCOMPARE(label->mapTo(&form, QPoint(label->width(), 0)).x(), right);
            if (auto *mark = label->findChild<QLabel *>(QStringLiteral("lblFormMark"))) {
                const int left = mark->mapTo(&form, QPoint(0, 0)).x();
                QVERIFY(markLeft < 0 || left == markLeft);
                markLeft = left;
                // The caption is right-aligned, so its text begins at the label's width minus the
                // text's width. In a label 100 wide with a text of 60 it begins at 40, and the
                // mark has to end before that or the two would overlap.
                QVERIFY(mark->geometry().right() < label->width() - label->fontMetrics().horizontalAdvance(label->text()));
            }
        }
        // a caption set again brings its own mark, or none
        labels.at(1)->setText(QStringLiteral("数　量"));
        labels.at(0)->setText(QStringLiteral("*日　期"));
        // The new captions are checked after the form has been hidden and shown again, so this
        // test says nothing about how they look before that.
        form.hide();
        form.show();
        QCOMPARE(labels.at(1)->text(), QStringLiteral("数量："));
        // The old mark has to be gone as an object, not merely hidden, since findChild would find
        // a hidden one too.
        QVERIFY(!labels.at(1)->findChild<QLabel *>(QStringLiteral("lblFormMark")));
        QCOMPARE(labels.at(0)->text(), QStringLiteral("日期："));
        QCOMPARE(labels.at(0)->findChild<QLabel *>(QStringLiteral("lblFormMark"))->text(), QStringLiteral("*"));
        // the helper for captions written in code says the same
        QCOMPARE(VtFormLabel(QStringLiteral("客 户 号")), QStringLiteral("客户号："));
        QCOMPARE(VtFormLabel(QStringLiteral("名称")), QStringLiteral("名称："));
        QCOMPARE(VtFormLabel(QStringLiteral("名称:")), QStringLiteral("名称："));
    }

    // A long explanation wraps; the dialog grows to show every line of it,
    // however the dialog lays it out and whatever size it asked for.
    void wrappedLabelShowsItsWholeText_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QSize>("asked");
        // A default QSize is invalid, which the test takes as "no size asked for" and leaves the
        // size to the dialog. The two small sizes are given before the show and are too low for
        // the text, so the dialog has to go beyond them.
        QTest::newRow("alone") << "box" << QSize();
        QTest::newRow("form row") << "form" << QSize();
        QTest::newRow("group box") << "group" << QSize();
        QTest::newRow("tab page") << "tabs" << QSize();
        QTest::newRow("asked small") << "box" << QSize(380, 120);
        QTest::newRow("asked small, form") << "form" << QSize(420, 100);
        QTest::newRow("text set once shown") << "late" << QSize();
    }
    void wrappedLabelShowsItsWholeText()
    {
        QFETCH(QString, layout);
        QFETCH(QSize, asked);
        const QString text = QStringLiteral("删除账户会同时删除该账户下的全部交易记录、附件和跟进事项，"
                                            "删除后无法恢复。如果只是不再使用这个账户，可以把它注销或隐藏，"
                                            "它的历史记录仍会留在报表里。确定要删除吗？");
        TModalForm form;
        // For "late" the label is empty while the dialog is first fitted and gets its text
        // afterwards, so the dialog must grow by itself on a change of content. That row uses the
        // plain box layout of the last branch.
        auto *label = new QLabel(layout == QLatin1String("late") ? QString() : text);
        label->setWordWrap(true);
        auto *edit = new QLineEdit;
        if (layout == QLatin1String("form")) {
            QFormLayout *rows = form.NewFormLayout();
            rows->addRow(label);
            rows->addRow(VtFormLabel(QStringLiteral("名称")), edit);
        } else if (layout == QLatin1String("group")) {
            auto *box = new QVBoxLayout(form.TitleBar);
            auto *group = new QGroupBox(QStringLiteral("说明"));
            auto *inner = new QVBoxLayout(group);
            inner->addWidget(label);
            box->addWidget(group);
            box->addWidget(edit);
        } else if (layout == QLatin1String("tabs")) {
            auto *box = new QVBoxLayout(form.TitleBar);
            auto *tabs = new QTabWidget;
            auto *page = new QWidget;
            auto *inner = new QVBoxLayout(page);
            inner->addWidget(label);
            inner->addWidget(edit);
            tabs->addTab(page, QStringLiteral("常规"));
            box->addWidget(tabs);
        } else {
            auto *box = new QVBoxLayout(form.TitleBar);
            box->addWidget(label);
            box->addWidget(edit);
        }
        form.AddButtonBar();
        if (asked.isValid())
            form.resize(asked);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (layout == QLatin1String("late"))
            label->setText(text);
        // Gives the event loop time to pass on the layout requests; right after setText the
        // geometry would still be the old one.
        QTest::qWait(50);
        // A wrapped label's need depends on its width, so the height is held against
        // heightForWidth at the width it really got, not against a fixed number.
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                 qPrintable(QStringLiteral("label %1x%2, needs %3 at that width")
                                .arg(label->width()).arg(label->height()).arg(label->heightForWidth(label->width()))));
        // The buttons stay below the text, inside the dialog.
        QVERIFY(form.OkButton()->geometry().bottom() <= form.ButtonBar()->height());
        QVERIFY(form.ButtonBar()->geometry().bottom() <= form.height());
    }

    // A form higher than the screen scrolls above the button bar, so the
    // buttons stay on the screen; a short one does not scroll.
    void tallDialogKeepsItsButtonsOnTheScreen_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("sentences");
        QTest::addColumn<bool>("scrolls");
        // The dialog given a height of its own above its screen's, as a
        // wizard sizes its pages.
        QTest::addColumn<bool>("givenTall");
        QTest::newRow("short") << 4 << 0 << false << false;
        QTest::newRow("taller than the screen") << 60 << 0 << true << false;
        // One line each at their narrowest, many lines at the dialog's width.
        QTest::newRow("wrapped sentences taller than the screen") << 4 << 14 << true << false;
        QTest::newRow("short, given a height above the screen's") << 4 << 0 << false << true;
    }
    void tallDialogKeepsItsButtonsOnTheScreen()
    {
        // rows must be at least 2, because the keyboard check at the end starts from the last
        // field but one.
        QFETCH(int, rows);
        QFETCH(int, sentences);
        QFETCH(bool, scrolls);
        QFETCH(bool, givenTall);
        TModalForm form;
        QFormLayout *layout = form.NewFormLayout();
        for (int i = 0; i < sentences; ++i) {
            auto *label = new QLabel(QStringLiteral("删除账户会同时删除该账户下的全部交易记录、附件和跟进事项，"
                                                    "删除后无法恢复。如果只是不再使用这个账户，可以把它注销或隐藏，"
                                                    "它的历史记录仍会留在报表里。"));
            label->setWordWrap(true);
            layout->addRow(label);
        }
        QList<QLineEdit *> edits;
        for (int i = 0; i < rows; ++i) {
            edits << new QLineEdit;
            // wider than the dialog's own minimum, so the content sets its width
            edits.last()->setMinimumWidth(VtThemeMetric::DialogMinWidth + 40);
            layout->addRow(VtFormLabel(QStringLiteral("项目%1").arg(i + 1)), edits.last());
        }
        form.AddButtonBar();
        // 100 pixels above the available height. With four short rows the content fits easily, so
        // the dialog has to be cut down to the screen without a scroll area being put in.
        if (givenTall)
            form.resize(form.sizeHint().width(), form.screen()->availableGeometry().height() + 100);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect screen = form.screen()->availableGeometry();
        // The scroll area is expected to exist just where it is needed; a short dialog must not
        // carry one, even an idle one.
        QCOMPARE(form.findChild<QScrollArea *>(QStringLiteral("TitleBarScroll")) != nullptr, scrolls);
        // The frame is measured, title bar included, against the area that the desktop leaves
        // free. The form's own height would let the frame reach past it.
        QVERIFY2(form.frameGeometry().height() <= screen.height(), qPrintable(QString::number(form.height())));
        const QRect ok(form.OkButton()->mapTo(&form, QPoint(0, 0)), form.OkButton()->size());
        QVERIFY(form.rect().contains(ok));
        // The scroll bar lies inside the dialog, beside the content, not past its edge.
        if (scrolls) {
            const QScrollBar *bar = form.findChild<QScrollArea *>(QStringLiteral("TitleBarScroll"))->verticalScrollBar();
            QVERIFY(bar->isVisible());
            const QRect barRect(bar->mapTo(&form, QPoint(0, 0)), bar->size());
            QVERIFY2(form.rect().contains(barRect), qPrintable(QStringLiteral("bar at x %1, dialog %2 wide")
                                                                   .arg(barRect.x()).arg(form.width())));
        }
        // Every field is still reached by the keyboard: Tab scrolls the last
        // one into view.
        edits.at(rows - 2)->setFocus();
        QTest::keyClick(edits.at(rows - 2), Qt::Key_Tab);
        QApplication::processEvents();
        QVERIFY(edits.last()->hasFocus());
        // A field scrolled out of the view is clipped by the scroll area and has an empty visible
        // region, although isVisible() would still be true for it.
        QVERIFY(!edits.last()->visibleRegion().isEmpty());
    }

    // A dialog whose rows are shown after its first show (a fold opened)
    // fits again: it grows with them, moved back onto the screen where it
    // would reach past its bottom, and scrolls above its button bar once they
    // are more than the screen holds; shut again, it shrinks back.
    void dialogGrownWhileShownStaysOnTheScreen_data()
    {
        QTest::addColumn<int>("more");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("a few rows") << 6 << false;
        QTest::newRow("more rows than the screen holds") << 40 << true;
    }
    void dialogGrownWhileShownStaysOnTheScreen()
    {
        QFETCH(int, more);
        QFETCH(bool, scrolls);
        TModalForm form;
        QFormLayout *layout = form.NewFormLayout();
        layout->addRow(VtFormLabel(QStringLiteral("名称")), new QLineEdit);
        // The rows sit in one widget, so hiding or showing it folds them all at once. It is hidden
        // before the first show, which makes the height measured next that of the folded dialog.
        auto *fold = new QWidget;
        auto *rows = new QFormLayout(fold);
        rows->setContentsMargins(0, 0, 0, 0);
        QList<QLineEdit *> edits;
        for (int i = 0; i < more; ++i) {
            edits << new QLineEdit;
            rows->addRow(VtFormLabel(QStringLiteral("项目%1").arg(i + 1)), edits.last());
        }
        layout->addRow(fold);
        fold->hide();
        form.AddButtonBar();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect screen = form.screen()->availableGeometry();
        const int shut = form.height();
        // Low on the screen, where the grown dialog would reach past its bottom.
        form.move(form.x(), screen.bottom() - form.frameGeometry().height() - 10);
        QApplication::processEvents();

        fold->show();
        // Called by hand after the fold is opened, in the way a dialog with a fold has to; the
        // events are then processed before anything is measured.
        form.FitToScreen();
        QApplication::processEvents();
        QCOMPARE(form.findChild<QScrollArea *>(QStringLiteral("TitleBarScroll")) != nullptr, scrolls);
        QVERIFY2(form.height() > shut, qPrintable(QString::number(form.height())));
        QVERIFY2(screen.contains(form.frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4").arg(form.frameGeometry().x()).arg(form.frameGeometry().y())
                                .arg(form.frameGeometry().width()).arg(form.frameGeometry().height())));
        const QRect ok(form.OkButton()->mapToGlobal(QPoint(0, 0)), form.OkButton()->size());
        QVERIFY(screen.contains(ok));
        // Every new row is reached by the keyboard: Tab scrolls the last one into view.
        edits.at(more - 2)->setFocus();
        QTest::keyClick(edits.at(more - 2), Qt::Key_Tab);
        QApplication::processEvents();
        QVERIFY(edits.last()->hasFocus());
        QVERIFY(!edits.last()->visibleRegion().isEmpty());

        const int grown = form.height();
        fold->hide();
        form.FitToScreen();
        QApplication::processEvents();
        QVERIFY(screen.contains(form.frameGeometry()));
        // Once put in, the scroll area may stay. The dialog must then be lower than it was when
        // unfolded and show no scroll bar. Without a scroll area the height has to return exactly
        // to the folded one.
        if (auto *scroll = form.findChild<QScrollArea *>(QStringLiteral("TitleBarScroll"))) {
            // Still a scroll area, holding the content whole.
            QVERIFY(form.height() < grown);
            QVERIFY(!scroll->verticalScrollBar()->isVisible());
        } else {
            QCOMPARE(form.height(), shut);
        }
    }

    // A hidden dialog is fitted by its first show, not before.
    void hiddenDialogIsNotFittedBeforeItsShow()
    {
        // FitToScreen must leave a form alone that has not been shown. The size asked for, 500 by
        // 300, is larger than one row needs, so a fit done too early would be likely to show up
        // here as a changed size.
        TModalForm form;
        form.NewFormLayout()->addRow(VtFormLabel(QStringLiteral("名称")), new QLineEdit);
        form.AddButtonBar();
        form.resize(500, 300);
        form.FitToScreen();
        QCOMPARE(form.size(), QSize(500, 300));
    }

    // Qt opens a window whose text wraps at most two thirds as wide as its
    // screen; a dialog whose sentence asks for more takes it, up to the
    // screen.
    void wrappedTextDialogTakesTheWidthItAsksFor()
    {
        TModalForm form;
        auto *box = new QVBoxLayout(form.TitleBar);
        auto *label = new QLabel(QStringLiteral("账簿是一个加密文件，保存您的全部账户和收支记录；新账簿默认保存在"
                                                "“文档”文件夹中。"));
        label->setWordWrap(true);
        const int room = form.screen()->availableGeometry().width();
        // Three quarters is deliberately more than the two thirds: on a screen 1200 wide the label
        // asks for 900, while the limit would be 800. Without a correction the label would be cut
        // off.
        label->setMinimumWidth(room * 3 / 4);
        // On a page of a stack, as a dialog of several steps holds it.
        auto *steps = new QStackedWidget;
        auto *page = new QWidget;
        auto *inner = new QVBoxLayout(page);
        inner->addWidget(label);
        inner->addWidget(new QLineEdit);
        steps->addWidget(page);
        box->addWidget(steps);
        form.AddButtonBar();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The lower bound shows that the dialog became wide enough, the check on the frame that it
        // did not pass the screen in doing so.
        QVERIFY2(label->width() >= label->minimumWidth(),
                 qPrintable(QStringLiteral("text %1 of %2").arg(label->width()).arg(label->minimumWidth())));
        QVERIFY(form.frameGeometry().width() <= room);
    }

    void titleAndComponents()
    {
        TProbeNameForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("账户名称"));
        form.SetFormTitle(QStringLiteral("新建账户"));
        QCOMPARE(form.windowTitle(), QStringLiteral("新建账户"));
        // These parts are looked up by object name, so renaming one of them in the form breaks
        // such lookups without a compile error.
        QVERIFY(form.findChild<QFrame *>(QStringLiteral("FrmBackGround")));
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("TitleBar")));
        QVERIFY(form.findChild<QAction *>(QStringLiteral("athelp")));
        QVERIFY(form.findChild<TVtHintBalloonControl *>(QStringLiteral("HintBalloon")));
        QVERIFY(form.isModal());
    }

    void helpOpensTheTopic()
    {
        QStringList topics;
        // The handler is global, so the one in place is kept and set again at the end. The lambda
        // writes to the local list and must not stay registered after this function.
        TVtHelpTopicHandler previous = SetVtHelpTopicHandler([&topics](const QString &topic) { topics << topic; });
        TProbeNameForm form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Triggering the action and pressing F1 must lead to the same call, hence the topic twice.
        // F1 needs the window to be active, which is why the test waits for that first.
        form.athelp->trigger();
        QTest::keyClick(&form, Qt::Key_F1);
        QCOMPARE(topics, QStringList({"ACCTNAME", "ACCTNAME"}));
        SetVtHelpTopicHandler(nullptr);
        form.ShowHelpTopic(); // nothing registered: nothing happens
        QCOMPARE(topics.size(), 2);
        SetVtHelpTopicHandler(std::move(previous));
    }

    void dialogOpensAPageOfTheMainWindow()
    {
        // Has to come before the fixture, which supplies the main window; afterwards the case
        // without one could no longer be tested.
        TModalForm loose;
        loose.ShowPage(ptHomePage); // no main window: nothing happens

        THostFixture f;
        TModalForm form;
        // The two values given here must arrive unchanged at the opened page, as its business tag
        // and its parameter tag. CurrentPageForm is then checked to name the same page as the host
        // does.
        form.ShowPage(TPageTag(TagOther), 110000001, QStringLiteral("ACCTMASTER"));
        QCOMPARE(f.host.FormCount(), 1);
        QCOMPARE(f.Active()->BusinessTag(), 110000001);
        QCOMPARE(f.Active()->ParamTag(), QStringLiteral("ACCTMASTER"));
        QCOMPARE(CurrentPageForm(), f.host.ActiveForm());
    }
};

// The moc output is included at the end of this source because the Q_OBJECT class is defined in a
// .cpp file; it needs the complete class above it.
VT_TEST_CLASS(TestModalForm)
#include "tst_modalform.moc"
