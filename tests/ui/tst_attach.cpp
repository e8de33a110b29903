/*
 * Drives the attachment dialogs and the transaction note dialog as a user would, then checks the
 * widgets and the rows stored in a throw-away book. A test either builds the form itself and calls
 * InitForm, or goes through a Show...Dlg function while a TDialogScript stands in for exec(). In
 * the scripted tests the form is reached only inside the script, so values are copied to locals
 * there and compared after the call returns. Test files live in a QTemporaryDir, so each attached
 * path belongs to one test.
 */
#include "VtTest.h"

#include "AcctAttachFrm.h"
#include "GridTestKit.h"
#include "TranAttachFrm.h"
#include "TranFollowUpFrm.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtGrid.h"
#include "VtTranUiBook.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

using namespace gridtest;
using namespace tranui;

namespace {

// Writes the single byte "x" whatever the name says, so a .bmp or .jpg made here has a picture's
// name but cannot be decoded. The path comes back even when the file could not be opened.
QString MakeFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
    return path;
}

// Saves a real 8 x 6 blue bitmap. The format is passed explicitly, so the extension of the name
// has no say in it.
QString MakePicture(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(path, "BMP");
    return path;
}

// The attachment IDs of the dialog's list, top down.
QStringList ListedIDs(const TAttachForm &form)
{
    QStringList ids;
    // Cells takes the column first. Row 0 is left out because the entries start at row 1, with the
    // file name in column 0 and the ID in column 1; rows without an ID are skipped.
    for (int r = 1; r < form.Grid->RowCount(); ++r)
        if (!form.Grid->Cells(1, r).isEmpty())
            ids << form.Grid->Cells(1, r);
    return ids;
}

} // namespace

class TestAttachDialogs : public QObject
{
    Q_OBJECT

public slots:
    // Has to stay an invokable slot with this signature: QDesktopServices finds it by the name
    // "openUrl". It only notes the local path, so no program is started.
    void openUrl(const QUrl &url) { Opened << url.toLocalFile(); }

private:
    // Emptied by init() before every test function and every data row, so the paths of one test
    // don't reach the next.
    QStringList Opened;

private slots:
    void init() { Opened.clear(); }

    void sameFileTwiceGivesTwoEntries()
    {
        TranUiBook b;
        const int tran = b.Inex(ttExpense, b.cash->ID(), kMeals, "12", Day(2024, 3, 2));
        QTemporaryDir dir;
        const QString file = MakeFile(dir, QStringLiteral("发票.pdf"));
        QStringList seen;
        // One script serves both dialogs and is re-entered: each click on btnadd opens a file
        // dialog while the attachment form's own run is still going on.
        TDialogScript script([&](QDialog &d) {
            // The file dialog must be sorted out first, because the static_cast below takes
            // whatever is left to be an attachment form.
            if (auto *fd = qobject_cast<QFileDialog *>(&d)) {
                fd->selectFile(file);
                return int(QDialog::Accepted);
            }
            auto &form = static_cast<TAttachForm &>(d);
            QTest::mouseClick(form.btnadd, Qt::LeftButton);
            QTest::mouseClick(form.btnadd, Qt::LeftButton);
            seen = ListedIDs(form);
            // Adds the name and the icon flag of the first entry after the two IDs, which makes
            // the four values checked below.
            seen << form.Grid->Cells(0, 1) << QString::number(form.Grid->HasCellIcon(0, 1));
            QTest::mouseClick(form.btnreturn, Qt::LeftButton);
            return form.result();
        });
        QVERIFY(ShowTranAttachDlg(tran));
        QCOMPARE(seen.size(), 4);
        QVERIFY(seen[0] != seen[1]);
        QCOMPARE(seen[2], QStringLiteral("发票.pdf"));
        QCOMPARE(seen[3], QStringLiteral("1")); // with its file-type icon
        // Both entries are stored as rows of their own; the same path is not merged into one.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM TranAttach WHERE TranID=:T"), QVariantList{tran}), 2);
    }

    void deleteWithoutAClickDeletesTheFirst()
    {
        TranUiBook b;
        const int tran = b.Inex(ttExpense, b.cash->ID(), kMeals, "12", Day(2024, 3, 2));
        QTemporaryDir dir;
        b.Attach(tran, MakeFile(dir, QStringLiteral("一.txt")));
        b.Attach(tran, MakeFile(dir, QStringLiteral("二.txt")));
        TTranAttachForm form;
        form.InitForm(tran);
        // Nothing has been clicked yet. SelectedRow() counts entries from 0, while Grid->Cells
        // counts them from 1, so row 0 here is Cells(0, 1).
        QCOMPARE(form.SelectedRow(), 0);
        QCOMPARE(form.PreviewPage(), 1); // the first is previewed: a document
        QTest::mouseClick(form.btndelete, Qt::LeftButton);
        // The table keeps the full path, whereas the grid shows just the file name.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT FileName FROM TranAttach WHERE TranID=:T"), QVariantList{tran}),
                 QStringList({dir.path() + QStringLiteral("/二.txt")}));
        QCOMPARE(ListedIDs(form).size(), 1);
        QCOMPARE(form.Grid->Cells(0, 1), QStringLiteral("二.txt"));
        // a click chooses the row the next delete takes
        b.Attach(tran, MakeFile(dir, QStringLiteral("三.txt")));
        // The third file was attached through the book and not through the form, so the list has
        // to be loaded again.
        form.InitForm(tran);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Model row 1 is the second entry, 三.txt, since 一.txt is already gone. The form is shown
        // first because the click needs a laid-out viewport to aim at.
        QTest::mouseClick(form.Grid->viewport(), Qt::LeftButton, {},
                          form.Grid->visualRect(form.Grid->model()->index(1, 0)).center());
        QCOMPARE(form.SelectedRow(), 1);
        QTest::mouseClick(form.btndelete, Qt::LeftButton);
        QCOMPARE(form.Grid->Cells(0, 1), QStringLiteral("二.txt"));
        QCOMPARE(ListedIDs(form).size(), 1);
    }

    // Pages: 0 shows a picture, 1 a document with its path, 2 says there is no preview.
    void previewPageFollowsTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("page");
        QTest::newRow("bmp") << QStringLiteral("a.bmp") << true << 0;
        QTest::newRow("JPG") << QStringLiteral("a.JPG") << true << 0;
        QTest::newRow("jpeg") << QStringLiteral("a.jpeg") << true << 0;
        QTest::newRow("gif") << QStringLiteral("a.gif") << true << 0;
        QTest::newRow("ico") << QStringLiteral("a.ico") << true << 0;
        QTest::newRow("emf: no reader here") << QStringLiteral("a.EMF") << true << 1;
        QTest::newRow("wmf") << QStringLiteral("a.wmf") << true << 1;
        QTest::newRow("png is no picture kind") << QStringLiteral("a.png") << true << 1;
        QTest::newRow("document") << QStringLiteral("账单.xls") << true << 1;
        // A missing file gives 2 even though its extension is a picture's, so existence outranks
        // the kind.
        QTest::newRow("moved") << QStringLiteral("a.jpg") << false << 2;
    }
    void previewPageFollowsTheFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(int, page);
        QTemporaryDir dir;
        const QString path = exists ? MakeFile(dir, name) : dir.path() + QLatin1Char('/') + name;
        // The existing files hold just "x", so page 0 here rests on the name and not on the
        // content. A form that then fails to read the picture moves on to page 2, as
        // picturesOfAnySizePreview checks.
        QCOMPARE(TAttachForm::PreviewPageOf(path), page);
    }

    void movedFileShowsNoPreviewWithItsPath()
    {
        TranUiBook b;
        const int tran = b.Inex(ttExpense, b.cash->ID(), kMeals, "12", Day(2024, 3, 2));
        QTemporaryDir dir;
        // Never created on disk; the attachment is stored all the same.
        const QString gone = dir.path() + QStringLiteral("/搬走了.jpg");
        b.Attach(tran, gone);
        TTranAttachForm form;
        form.InitForm(tran);
        QCOMPARE(form.PreviewPage(), 2);
        QCOMPARE(form.lblnopreviewpath->text(), gone);
        QVERIFY(form.lblnopreview->text().startsWith(QStringLiteral("尚未新增文件")));
        QCOMPARE(ListedIDs(form).size(), 1); // the entry stays
    }

    void picturesPreviewAndOpenWithTheirProgram()
    {
        TranUiBook b;
        const int tran = b.Inex(ttExpense, b.cash->ID(), kMeals, "12", Day(2024, 3, 2));
        QTemporaryDir dir;
        const QString picture = MakePicture(dir, QStringLiteral("小票.bmp"));
        const QString document = MakeFile(dir, QStringLiteral("合同.doc"));
        b.Attach(tran, picture);
        b.Attach(tran, document);
        // Takes over the file scheme for the whole application, so it is removed again after the
        // last click.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
        TTranAttachForm form;
        form.InitForm(tran);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.PreviewPage(), 0);
        QVERIFY(!form.imgpreview->pixmap().isNull());
        QTest::mouseClick(form.imgpreview, Qt::LeftButton);
        // SelectRow counts like Cells, with the entries from 1, so 2 is the document.
        form.Grid->SelectRow(2);
        QCOMPARE(form.PreviewPage(), 1);
        QCOMPARE(form.lbldocpath->text(), document);
        QTest::mouseClick(form.btnopenfile, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // Order matters: the click on the preview image comes first, then the button on the
        // document page.
        QCOMPARE(Opened, QStringList({picture, document}));
    }

    // A picture of any size a phone or a scanner makes previews, read at
    // the size of the preview (decoded whole, a 36-megapixel colour picture
    // passes the image memory limit); one that cannot be read says so and
    // never leaves the picture before it on show.
    void picturesOfAnySizePreview_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size"); // empty: a file that is no picture
        // 6000 x 6000 is 36 million pixels, or 144 million bytes at 4 bytes a pixel.
        QTest::newRow("a 36-megapixel photo") << QStringLiteral("照片.jpg") << QSize(6000, 6000);
        QTest::newRow("a 600-dpi A4 scan") << QStringLiteral("扫描.JPEG") << QSize(4960, 7016);
        QTest::newRow("a small picture") << QStringLiteral("小票.bmp") << QSize(8, 6);
        QTest::newRow("no picture inside") << QStringLiteral("坏的.jpg") << QSize();
    }
    void picturesOfAnySizePreview()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        TranUiBook b;
        const int tran = b.Inex(ttExpense, b.cash->ID(), kMeals, "12", Day(2024, 3, 2));
        QTemporaryDir dir;
        const QString before = MakePicture(dir, QStringLiteral("之前.bmp"));
        QString path = dir.path() + QLatin1Char('/') + name;
        // QSize() is -1 x -1 and so counts as empty: the file gets a .jpg name with no picture in
        // it.
        if (size.isEmpty()) {
            path = MakeFile(dir, name);
        } else {
            QImage image(size, QImage::Format_RGB888);
            // Green 120 tells this picture from the blue one before it, whose green is 0. The
            // check at the end allows a difference below 20, since JPEG does not keep colours
            // exactly.
            image.fill(QColor(30, 120, 200));
            // The two large sizes are written as JPEG, the 8 x 6 one as BMP, matching the
            // extensions in the table.
            QVERIFY(image.save(path, size.width() > 100 ? "JPG" : "BMP"));
        }
        b.Attach(tran, before);
        b.Attach(tran, path);
        TTranAttachForm form;
        form.InitForm(tran);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The earlier picture must be on show before the click, or the checks below could not tell
        // that it was replaced.
        QCOMPARE(form.PreviewPage(), 0);
        QTest::mouseClick(form.Grid->viewport(), Qt::LeftButton, {},
                          form.Grid->visualRect(form.Grid->model()->index(1, 0)).center());
        QCOMPARE(form.PreviewPath(), path);
        if (size.isEmpty()) {
            QCOMPARE(form.PreviewPage(), 2);
            QCOMPARE(form.lblnopreviewpath->text(), path);
            QCOMPARE(form.lblnopreview->text(), QStringLiteral("这个图片文件无法读取，不能预览。"));
            // Changing the page is not enough: the old pixmap has to be dropped as well.
            QVERIFY(form.imgpreview->pixmap().isNull());
            return;
        }
        QCOMPARE(form.PreviewPage(), 0);
        const QPixmap shown = form.imgpreview->pixmap();
        QVERIFY(!shown.isNull());
        // Each side may reach the longer of the picture's own side and the pane's, so the 8 x 6
        // picture may be enlarged up to the pane.
        QVERIFY(shown.width() <= std::max(size.width(), form.pcpreview->width()));
        QVERIFY(shown.height() <= std::max(size.height(), form.pcpreview->height()));
        // The picture, not the one before it: its colour.
        QVERIFY(qAbs(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2).green() - 120) < 20);
    }

    // A file just added is previewed at once, and is the row 删除 takes.
    void anAddedFileIsShown()
    {
        TranUiBook b;
        const int tran = b.Inex(ttExpense, b.cash->ID(), kMeals, "12", Day(2024, 3, 2));
        QTemporaryDir dir;
        b.Attach(tran, MakeFile(dir, QStringLiteral("合同.doc")));
        const QString picture = MakePicture(dir, QStringLiteral("新的.bmp"));
        int page = -1;
        QString shown;
        int selected = -1;
        TDialogScript script([&](QDialog &d) {
            if (auto *fd = qobject_cast<QFileDialog *>(&d)) {
                fd->selectFile(picture);
                return int(QDialog::Accepted);
            }
            auto &form = static_cast<TAttachForm &>(d);
            QTest::mouseClick(form.btnadd, Qt::LeftButton);
            page = form.PreviewPage();
            shown = form.PreviewPath();
            selected = form.SelectedRow();
            QTest::mouseClick(form.btnreturn, Qt::LeftButton);
            return form.result();
        });
        QVERIFY(ShowTranAttachDlg(tran));
        // The document already in the list would give page 1, so 0 means the new picture took over
        // the preview.
        QCOMPARE(page, 0);
        QCOMPARE(shown, picture);
        // Counted from 0: the second entry, just added.
        QCOMPARE(selected, 1);
    }

    void accountAttachmentsCarryTheAccountsName()
    {
        TranUiBook b;
        QString title;
        TDialogScript script([&](QDialog &d) {
            // The title is all this test wants, so the dialog is cancelled unseen and
            // ShowAcctAttachDlg returns false.
            title = d.windowTitle();
            return int(mrCancel);
        });
        QVERIFY(!ShowAcctAttachDlg(b.bank->ID()));
        QCOMPARE(title, QStringLiteral("工资卡的账户附件"));
        // No account has this ID, and the title falls back to the plain words without a name.
        QVERIFY(!ShowAcctAttachDlg(999));
        QCOMPARE(title, QStringLiteral("账户附件"));
        QTemporaryDir dir;
        TAcctAttachForm form;
        form.InitForm(b.bank->ID());
        // AddFile takes the path directly, so no file dialog has to be scripted.
        form.AddFile(MakeFile(dir, QStringLiteral("开户.pdf")));
        QVERIFY(form.HasAttach(b.bank->ID()));
    }

    void noteDialogResults_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("markers");
        // Markers read FollowUp|Attached|TranIcon. The stored icon is 1 and the script picks 3, so
        // only confirming gives 3; deleting clears FollowUp but leaves the icon at 1.
        QTest::newRow("确认") << QStringLiteral("btnOK") << 1 << QStringLiteral("1|0|3");
        QTest::newRow("取消") << QStringLiteral("btnCancel") << 0 << QStringLiteral("1|0|1");
        QTest::newRow("删除标识") << QStringLiteral("btndelflag") << 2 << QStringLiteral("0|0|1");
    }
    void noteDialogResults()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(QString, markers);
        TranUiBook b;
        const int tran = b.Inex(ttExpense, b.cash->ID(), kMeals, "12", Day(2024, 3, 2));
        b.Flag(tran, 1, QStringLiteral("等报销"));
        TDialogScript script([&](QDialog &d) {
            auto &form = static_cast<TFollowUpForm &>(d);
            // the stored note is shown
            [&]() {
                // These checks sit in a lambda of their own because the macros return without a
                // value on failure, which the script, returning int, could not do.
                QCOMPARE(form.AsMode(), asUpdate);
                QVERIFY(form.btndelflag->isVisibleTo(&form));
                QCOMPARE(form.MemoNotes->toPlainText(), QStringLiteral("等报销"));
                QVERIFY(form.rb[1]->isChecked());
                QVERIFY(form.chkalert->isChecked());
                QCOMPARE(form.vclalertdate->Date(), Day(2024, 4, 1));
            }();
            // Changed in all three cases, so that cancelling and deleting also prove the edits are
            // dropped.
            form.rb[3]->setChecked(true);
            form.MemoNotes->setPlainText(QStringLiteral("已报销"));
            QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton);
            // The script answers with two values but ShowFollowUpDlg has three results, so the
            // answer alone does not decide between them.
            return form.result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        });
        QCOMPARE(ShowFollowUpDlg(tran), result);
        QCOMPARE(b.Markers(tran), markers);
    }

    void newNoteStartsEmptyWithToday()
    {
        TranUiBook b;
        const int tran = b.Inex(ttExpense, b.cash->ID(), kMeals, "12", Day(2024, 3, 2));
        TFollowUpForm form;
        form.InitForm(tran);
        QCOMPARE(form.AsMode(), asAdd);
        QVERIFY(!form.btndelflag->isVisibleTo(&form));
        QVERIFY(form.rb[0]->isChecked());
        // Differs from the transaction's own date, 2024-03-02, so a form offering that one would
        // fail here.
        QCOMPARE(form.vclalertdate->Date(), Day(2024, 3, 15));
        form.MemoNotes->setPlainText(QStringLiteral("新注释"));
        form.rb[2]->setChecked(true);
        form.chkalert->setChecked(true);
        QTest::mouseClick(form.btnconfirm, Qt::LeftButton);
        // The icon number is the index of the checked radio button, here 2.
        QCOMPARE(b.Markers(tran), QStringLiteral("1|0|2"));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT Notes,AlertFollowUp,AlertDate FROM TranFollowUp WHERE TranID=:T"),
                      QVariantList{tran}),
                 QStringList({"新注释|1|2024-03-15 00:00:00"}));
        // Escape cancels
        TFollowUpForm again;
        // Shown without InitForm: Escape has to work with no record loaded.
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QTest::keyClick(&again, Qt::Key_Escape);
        QCOMPARE(again.result(), int(mrCancel));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
VT_TEST_CLASS(TestAttachDialogs)
#include "tst_attach.moc"
