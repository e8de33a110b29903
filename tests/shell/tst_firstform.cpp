/*
 * Plays the user in the welcome dialog and the book file dialogs, so the tests run without anyone
 * at the screen. A test installs a runner, and code that would show a dialog hands it to that
 * runner, which clicks, types or picks a file and returns the modal result. What a dialog showed
 * is copied into locals inside the runner and compared after the call returns. One class tests the
 * form, the filter conversion and the file chooser by themselves; the other lets a book object ask
 * through the same dialogs, with home folder, settings and clock under its control.
 */
#include "VtTest.h"

#include "DmUnit.h"
#include "FirstFrm.h"
#include "VtBook.h"
#include "VtBookDialogs.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtProgram.h"
#include "VtTestKit.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// Installs a runner for the life of the scope.
class TRunnerScope
{
public:
    // SetVtDialogRunner hands back the runner it replaces, and that one is kept here for the
    // destructor to put back. Nested scopes must therefore end in reverse order.
    explicit TRunnerScope(TVtDialogRunner runner) : m_previous(SetVtDialogRunner(std::move(runner))) {}
    // Runs on a failed QCOMPARE too, since that simply returns from the test. The runners capture
    // test locals by reference, so the captured locals are declared before the scope and outlive
    // it.
    ~TRunnerScope() { SetVtDialogRunner(std::move(m_previous)); }

private:
    TVtDialogRunner m_previous;
};

// Drives the welcome dialog by a script of steps: "new" and "open" press
// the welcome page's buttons, "page" turns to the name page, "type:<text>"
// types into the name edit, "ok" presses "确定", "esc" presses Escape.
// Returns the modal result once the dialog is done (or Escape pressed).
int RunScript(QDialog &dialog, const QStringList &script)
{
    auto *form = qobject_cast<TFirstForm *>(&dialog);
    // A dialog of another type is answered with mrCancel, so an unexpected one ends at once
    // instead of waiting for input.
    if (!form)
        return mrCancel;
    form->show();
    for (const QString &step : script) {
        // A step may close the form, and the steps after it are then dropped. With "new", "esc"
        // the Escape is sent only if the form is still open after the click.
        if (!form->isVisible())
            break;
        // A step that matches no branch is passed over silently, so a misspelt one shows up only
        // as a wrong result. "type:" with nothing after it empties the edit, because mid(5) cuts
        // off just the five characters of the prefix.
        if (step == QLatin1String("new"))
            QTest::mouseClick(form->btnNewBook, Qt::LeftButton);
        else if (step == QLatin1String("open"))
            QTest::mouseClick(form->btnOpenBook, Qt::LeftButton);
        else if (step == QLatin1String("page"))
            form->pcFirst->setCurrentWidget(form->tsBookName);
        else if (step.startsWith(QLatin1String("type:")))
            form->edtBookName->setText(step.mid(5)); // Chinese text comes through the input method
        else if (step == QLatin1String("ok"))
            QTest::mouseClick(form->btnOK, Qt::LeftButton);
        else if (step == QLatin1String("esc"))
            QTest::keyClick(form, Qt::Key_Escape);
    }
    // Nothing here waits for the form to close: if the script runs out first, this is whatever
    // result the form holds at that moment.
    return form->result();
}

} // namespace

// Covers the form, ExecuteFirstForm, the filter conversion and the file chooser without a book
// object or a redirected home.
class TestFirstForm : public QObject
{
    Q_OBJECT
private slots:
    void layout()
    {
        TFirstForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("欢迎使用Vantrel理财"));
        // The "new" and "open" steps click without turning a page first, so they depend on the
        // form starting here.
        QCOMPARE(form.pcFirst->currentWidget(), form.tsWelcome);
        // A heading, and what a book is and where it goes, above the choice.
        QCOMPARE(form.lblHeading->text(), QStringLiteral("欢迎使用Vantrel理财"));
        QVERIFY(form.lblAbout->text().startsWith(QStringLiteral("账簿是一个加密文件")));
        QVERIFY(form.lblAbout->text().contains(QDir::toNativeSeparators(GetDataPath())));
        QCOMPARE(form.btnNewBook->text(), QStringLiteral("我是新用户，我要建立新账簿"));
        QCOMPARE(form.btnOpenBook->text(), QStringLiteral("我是老用户，我要打开已有账簿"));
        QCOMPARE(form.lblBookName->text(), QStringLiteral("请输入账簿名称："));
        QCOMPARE(form.edtBookName->text(), QStringLiteral("我的账本"));
        // Only the text is compared; whether the label is visible is not asked.
        QCOMPARE(form.lblPortable->text(),
                 QStringLiteral("软件现在运行在绿色版模式，账本及个人设置将默认保存在软件安装目录下的data文件夹。"));
        QCOMPARE(form.btnOK->text(), QStringLiteral("确定"));
        QCOMPARE(form.Result(), 0);
        QCOMPARE(form.BookFile(), QString());
    }

    // script: the steps (see RunScript); result and name: what the creator
    // hands back.
    void creatorReturnsTheChoice_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("name");
        // The result is 1 for an old user, 0 for a new one and -1 when the dialog was closed. A
        // name comes back only with 0.
        QTest::newRow("old user") << QStringList{"open"} << 1 << "";
        QTest::newRow("closed") << QStringList{"esc"} << -1 << "";
        // "page" goes to the name page directly instead of through the button, so these rows
        // expect the same result in and out of portable mode.
        QTest::newRow("name typed") << QStringList{"page", "type:家庭账", "ok"} << 0 << "家庭账.vtb";
        QTest::newRow("default name") << QStringList{"page", "ok"} << 0 << "我的账本.vtb";
        QTest::newRow("name left empty") << QStringList{"page", "type:", "ok"} << 0 << "我的账本.vtb";
        // Three spaces are not an empty string, so this row fails if the fallback to the default
        // name tests for emptiness without trimming.
        QTest::newRow("blank name") << QStringList{"page", "type:   ", "ok"} << 0 << "我的账本.vtb";
        QTest::newRow("name page closed") << QStringList{"page", "type:家庭账", "esc"} << -1 << "";
        // Outside portable mode the book is named in a save dialog later; in
        // portable mode the name page opens, and Escape then closes.
        QTest::newRow("new user") << QStringList{"new", "esc"} << 0 << "";
    }
    void creatorReturnsTheChoice()
    {
        QFETCH(QStringList, script);
        QFETCH(int, result);
        QFETCH(QString, name);
        int shown = 0;
        bool sawNamePage = false;
        TRunnerScope scope([&](QDialog &dialog) {
            ++shown;
            auto *form = qobject_cast<TFirstForm *>(&dialog);
            const int modal = RunScript(dialog, script);
            // Read here, while the dialog reference is certainly valid, and not after
            // ExecuteFirstForm has returned.
            sawNamePage = form && form->pcFirst->currentWidget() == form->tsBookName;
            return modal;
        });
        QString bookFile;
        // This is the one row whose outcome depends on the mode: the table expects 0, and portable
        // mode changes that to -1 in the fetched local copy.
        if (script == QStringList{"new", "esc"} && IsPortableMode())
            result = -1; // the name page was closed
        QCOMPARE(ExecuteFirstForm(bookFile), result);
        QCOMPARE(bookFile, name);
        // Proves both that the runner was reached and that no second dialog followed.
        QCOMPARE(shown, 1);
        if (script == QStringList{"new", "esc"})
            QCOMPARE(sawNamePage, IsPortableMode());
    }

    void dialogFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("result");
        // The input holds description and pattern in pairs split by "|". A description that
        // already names its pattern is kept as it is.
        QTest::newRow("book files") << "账簿文件(*.vtb)|*.vtb" << "账簿文件(*.vtb)";
        // Here the description lacks the patterns, so they are appended in brackets, with the
        // semicolon turned into the space Qt expects between patterns.
        QTest::newRow("patterns added") << "文本|*.txt;*.csv" << "文本 (*.txt *.csv)";
        // Four parts make two filters, joined by Qt's ";;". Each pair is judged separately: the
        // first stays unchanged, the second gains " (*.*)".
        QTest::newRow("two filters") << "账簿文件(*.vtb)|*.vtb|所有文件|*.*" << "账簿文件(*.vtb);;所有文件 (*.*)";
        QTest::newRow("empty") << "" << "";
    }
    void dialogFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, result);
        QCOMPARE(VtBookDialogFilter(filter), result);
    }

    // The book file chooser lists a book's size and date in the house's
    // words, in columns wide enough for them, and keeps temporary folders
    // out of its side list.
    void bookFileChooserColumns()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString book = folder.filePath(QStringLiteral("家庭账簿.vtb"));
        {
            // The inner block closes the file before the chooser lists it.
            QFile file(book);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 23040 bytes are 22.5 KB, and the text expected below is "22KB", so the half must not
            // be rounded up.
            file.write(QByteArray(23040, 'x'));
            // setFileTime needs an open file, so it is called before the block ends. The 54
            // seconds do not appear in the expected date text.
            QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(11, 54, 54)), QFileDevice::FileModificationTime));
        }
        // Filled in the runner and checked afterwards, because a failing QCOMPARE does a plain
        // return, which does not fit a lambda returning int.
        QStringList texts;
        QList<int> widths, needs;
        QList<QUrl> side;
        TRunnerScope scope([&](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            if (!files)
                return int(mrCancel);
            files->show();
            // Looks up the detail view of Qt's own file dialog by its object name. If there is no
            // such child, the lists stay empty and the size check after the call fails.
            auto *list = files->findChild<QTreeView *>(QStringLiteral("treeView"));
            if (!list)
                return int(mrCancel);
            QModelIndex name;
            // The file model reads the folder in the background, so the row may appear only after
            // a while. The root index is fetched anew on each try. On a timeout the index stays
            // invalid and the loop below collects nothing.
            QTest::qWaitFor([&] {
                const QModelIndex root = list->rootIndex();
                for (int row = 0; row < list->model()->rowCount(root); ++row)
                    if (list->model()->index(row, 0, root).data().toString() == QStringLiteral("家庭账簿.vtb"))
                        name = list->model()->index(row, 0, root);
                return name.isValid();
            });
            // Lets queued events run before the column widths are measured.
            QCoreApplication::processEvents();
            for (int column = 0; name.isValid() && column < 4; ++column) {
                const QString text = name.siblingAtColumn(column).data().toString();
                texts << text;
                widths << list->columnWidth(column);
                needs << list->fontMetrics().horizontalAdvance(text);
            }
            side = files->sidebarUrls();
            return int(mrCancel);
        });
        TVtBookFileRequest request;
        request.Title = QStringLiteral("打开理财账簿文件");
        request.Filter = QStringLiteral("账簿文件(*.vtb)|*.vtb");
        request.InitialDir = folder.path();
        // The runner cancelled, and a cancelled chooser gives an empty path.
        QCOMPARE(ExecuteBookFileDialog(request), QString());
        // Must come before the at() calls below, which need all four columns to be there.
        QCOMPARE(texts.size(), 4);
        // Size and kind as every dialog of the program writes them.
        QCOMPARE(texts.at(1), QStringLiteral("22KB"));
        QCOMPARE(texts.at(2), QStringLiteral("账簿文件"));
        QCOMPARE(texts.at(3), QStringLiteral("2026-12-16 11:54"));
        // The width must exceed the bare text width, as a text that fits exactly would leave no
        // room for the cell's margins.
        for (int column = 0; column < 4; ++column)
            QVERIFY2(widths.at(column) > needs.at(column), qPrintable(texts.at(column)));
        // The canonical path has symbolic links resolved. The chooser was opened on a folder under
        // the temporary path, so an entry for it could easily have slipped into the side list.
        const QString temp = QDir(QDir::tempPath()).canonicalPath();
        QVERIFY(!side.isEmpty());
        for (const QUrl &url : std::as_const(side))
            QVERIFY2(!url.toLocalFile().startsWith(temp), qPrintable(url.toString()));
    }
};

// The book object asking through the shell's dialogs, against a private
// home (data folder, program settings) and a pinned clock.
class TestShellBookDialogs : public QObject
{
    Q_OBJECT

    vttest::THomeRedirect m_home;
    // Declared before the book, so even plain member destruction takes the book down first.
    std::unique_ptr<TVtProgram> m_program;
    std::unique_ptr<TVtBook> m_book;

    // The tests append file names straight to this path and to Work(), so both must end with a
    // separator.
    QString DataPath() const { return m_home.DataPath(); }
    QString Work() const { return m_home.Path() + QStringLiteral("/work/"); }
    // Despite its extension, this file is copied and opened as a ready-made book, so it must lie
    // beside the test program.
    static QString TemplatePath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.IsValid());
        // Redirect returns an empty string on success, otherwise the reason for skipping. A skip
        // in initTestCase skips the whole class.
        if (const QString skip = m_home.Redirect(); !skip.isEmpty())
            QSKIP(qPrintable(skip));
        // The tests rely on no book being found anywhere, since only then does the welcome dialog
        // come up.
        if (!TVtBook::FindFirstBookFile(QCoreApplication::applicationDirPath() + QStringLiteral("/data")).isEmpty())
            QSKIP("a book lies in the folder \"data\" beside the test program");
        RegisterShellBookDialogs();
    }
    void cleanupTestCase()
    {
        SetVtFirstFormDialog(nullptr);
        SetVtBookFileDialog(nullptr);
        m_home.Restore();
    }
    // Runs before every test function and every data row, so no book or setting left by one row
    // can steer the next.
    void init()
    {
        QDir(DataPath()).removeRecursively();
        QDir(Work()).removeRecursively();
        QDir().mkpath(DataPath());
        QDir().mkpath(Work());
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"), QStringLiteral("Vantrel")).clear();
        // The save dialog's proposed name contains this date: 20 May 2024 gives "账本20240520.vtb".
        TDateTime::PinNow(TDateTime::Encode(2024, 5, 20, 13, 45, 10));
        m_program = std::make_unique<TVtProgram>();
        // The program object is registered before the book is made and withdrawn only after the
        // book is gone; cleanup() undoes these steps in reverse.
        SetVtProgramObject(m_program.get());
        m_book = std::make_unique<TVtBook>();
    }
    void cleanup()
    {
        // Runs after a failed test as well, so a book left open is closed before the next init()
        // deletes the folders.
        m_book->CloseBook(false);
        m_book.reset();
        SetVtProgramObject(nullptr);
        m_program.reset();
        TDateTime::PinNow(std::nullopt);
    }

    // With no book anywhere the welcome dialog comes up; its name page left
    // empty makes "我的账本.vtb" in the data folder, which opens.
    void welcomeNamesTheNewBook_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("book");
        QTest::newRow("name left empty") << QStringList{"page", "type:", "ok"} << "我的账本.vtb";
        QTest::newRow("name typed") << QStringList{"page", "type:家庭", "ok"} << "家庭.vtb";
    }
    void welcomeNamesTheNewBook()
    {
        QFETCH(QStringList, script);
        QFETCH(QString, book);
        QStringList shown;
        TRunnerScope scope([&](QDialog &dialog) {
            shown << dialog.windowTitle();
            return RunScript(dialog, script);
        });
        QVERIFY(m_book->OpenLastedFile());
        // Comparing the whole list also proves that no file dialog followed the welcome dialog.
        QCOMPARE(shown, QStringList{QStringLiteral("欢迎使用Vantrel理财")});
        QCOMPARE(m_book->ActiveBookFile(), DataPath() + book);
        QVERIFY(m_book->Opened());
        QVERIFY(QFile::exists(DataPath() + book));
    }

    // A new user outside portable mode names the book in the save dialog,
    // which proposes "账本" and today's date in the data folder.
    void newUserChoosesTheFile()
    {
        if (IsPortableMode())
            QSKIP("portable mode asks for the name in the welcome dialog");
        QStringList shown;
        QString proposed;
        QString suffix;
        QStringList filters;
        bool save = false;
        QSize size;
        int line = 0;
        // Has no extension on purpose: the dialog's default suffix must add it, as the check of
        // ActiveBookFile() shows.
        const QString target = Work() + QStringLiteral("新账本");
        // The same runner serves both dialogs in turn: the welcome dialog gets "new", and the save
        // dialog that follows takes the first branch.
        TRunnerScope scope([&](QDialog &dialog) {
            shown << dialog.windowTitle();
            if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                files->show();
                // Has to be read before selectFile() below replaces the proposed name.
                proposed = files->selectedFiles().value(0);
                size = files->size();
                line = files->fontMetrics().height();
                suffix = files->defaultSuffix();
                filters = files->nameFilters();
                save = files->acceptMode() == QFileDialog::AcceptSave;
                files->selectFile(target);
                // accept() is protected in QFileDialog but public in QDialog. The call is virtual,
                // so the cast only opens access and QFileDialog's version still runs.
                static_cast<QDialog *>(files)->accept(); // the dialog's own check runs
                return files->result();
            }
            return RunScript(dialog, {QStringLiteral("new")});
        });
        QVERIFY(m_book->OpenLastedFile());
        QCOMPARE(shown, QStringList({QStringLiteral("欢迎使用Vantrel理财"), QStringLiteral("新建理财账簿文件")}));
        QVERIFY(save);
        // Opens wide and tall enough for the columns of the detail view.
        QVERIFY2(size.width() >= 50 * line && size.height() >= 30 * line, qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        QCOMPARE(proposed, DataPath() + QStringLiteral("账本20240520.vtb"));
        QCOMPARE(suffix, QStringLiteral("vtb"));
        QCOMPARE(filters, QStringList{QStringLiteral("账簿文件(*.vtb)")});
        QCOMPARE(m_book->ActiveBookFile(), target + QStringLiteral(".vtb"));
        QVERIFY(m_book->Opened());
    }

    // An old user picks the book in the open dialog; cancelling opens none.
    void oldUserOpensABook_data()
    {
        QTest::addColumn<bool>("picks");
        QTest::newRow("picked") << true;
        QTest::newRow("cancelled") << false;
    }
    void oldUserOpensABook()
    {
        QFETCH(bool, picks);
        const QString existing = Work() + QStringLiteral("旧账本.vtb");
        QVERIFY(QFile::copy(TemplatePath(), existing));
        // QFile::copy carries the permissions over, so a read-only template would otherwise give a
        // read-only book.
        QVERIFY(QFile::setPermissions(existing, QFile::ReadOwner | QFile::WriteOwner));
        QStringList shown;
        TRunnerScope scope([&](QDialog &dialog) {
            shown << dialog.windowTitle();
            if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                files->show();
                if (!picks) {
                    files->reject();
                    return files->result();
                }
                files->selectFile(existing);
                static_cast<QDialog *>(files)->accept(); // the dialog's own check runs
                return files->result();
            }
            return RunScript(dialog, {QStringLiteral("open")});
        });
        QCOMPARE(m_book->OpenLastedFile(), picks);
        // Expected for both rows: after a cancel the welcome dialog does not come back for a
        // second choice.
        QCOMPARE(shown, QStringList({QStringLiteral("欢迎使用Vantrel理财"), QStringLiteral("打开理财账簿文件")}));
        QCOMPARE(m_book->Opened(), picks);
        QCOMPARE(m_book->ActiveBookFile(), picks ? existing : QString());
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the moc output has to be included at the end,
// after their definitions.
VT_TEST_CLASS(TestFirstForm)
VT_TEST_CLASS(TestShellBookDialogs)
#include "tst_firstform.moc"
