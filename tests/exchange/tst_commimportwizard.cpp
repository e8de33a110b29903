// The import wizard through its own controls: splitting pasted and file
// sources, the header and data rows found, the field match with its
// generated formulas and checks, templates (hand-written GBK files, our own
// round trip, complete rule rows, rules applied once, the date range of a
// read-only template, subfolders), the rule grids and the confirm step's
// date check. The whole run over real bank files is in TestCommImportRun.
#include "VtExchangeDialogKit.h"
#include "VtExchangeTestKit.h"
#include "VtZipKit.h"
#include "VtFixtureBook.h"
#include "VtTest.h"
#include "VtTestKit.h"
#include "VtTypeKeys.h"

#include "CommImportFrm.h"
#include "VtAccount.h"
#include "VtBookMatch.h"
#include "VtDateEdit.h"
#include "VtExchange.h"
#include "VtGrid.h"
#include "VtGridButtons.h"
#include "VtGridEditLink.h"
#include "VtIniFile.h"
#include "VtOjectCombo.h"
#include "VtTBXControlsEdit.h"
#include "VtTheme.h"
#include "VtThemeImport.h"
#include "VtWizard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>

using namespace exchangetest;

namespace {

// A push button is clicked; a check box or radio button is toggled with
// Space, as its text may not fill its width.
void Click(QAbstractButton *button)
{
    // QVERIFY2 on failure returns from this helper only, so the caller runs on after the failure
    // is recorded. The step or balloon comparison that follows a click then reports a second
    // failure caused by the first.
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types into a grid cell: F2 opens its editor, Enter gives the text back.
void TypeIntoCell(VtGrid *grid, int row, int col, const QString &text)
{
    grid->setFocus();
    // Rows are counted two ways. VtGrid::Cells has the titles in row 0 and the data from row 1,
    // while Qt's setCurrentCell and the model count data rows from 0. A caller passes the Cells
    // row, so row 3 here makes item row 2 current.
    grid->setCurrentCell(row - 1, col);
    QTest::keyClick(grid, Qt::Key_F2);
    // F2 moves the focus into the cell's editor, which is why the editor is found through the
    // focus widget and why the grid must hold the focus first. The cast needs a line edit, and any
    // other focused widget stops the helper here.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // The editor opens with the cell's present text. Clearing it makes the typed text replace that
    // text instead of joining it, also in a cell that already holds an amount such as 120.5.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    vttest::TypeKeys(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // A plain cell's editor gives its text back on the next turn.
    QCoreApplication::processEvents();
}

// The wizard on its own, with template folders of the test.
class TWizard
{
public:
    // SetVtCommTemplateFolders gives back the folders set before, and m_old keeps them for the
    // destructor. The initialiser runs ahead of the constructor body, so the form is built with
    // the test's own folders already in force. The program folder comes first in the list, the
    // data folder second.
    explicit TWizard(const QString &root)
        : m_old(SetVtCommTemplateFolders({root + QStringLiteral("/program/"), root + QStringLiteral("/data/")}))
    {
        form = std::make_unique<TCommImportForm>();
        form->InitForm(0);
        form->show();
        QCoreApplication::processEvents();
    }
    ~TWizard()
    {
        // The form goes first and the old folders come back after it, so the form lives its whole
        // life with the folders it was opened with. Member order alone would not give this, as the
        // restoring call stands in this body, before members are destroyed.
        form.reset();
        SetVtCommTemplateFolders(m_old);
    }

    // Pastes through the clipboard and "粘贴", as a user does.
    void Paste(const QString &text)
    {
        // The clipboard belongs to the whole desktop session, so the text is set right before the
        // button that reads it.
        QApplication::clipboard()->setText(text);
        Click(form->btnMemoPaste);
    }
    void Next() { Click(form->btnnext); }
    QString Step() const { return form->VtWizard->ActiveName(); }
    QString Balloon() { return LastBalloon(*form); }
    void ChooseAccount(const QString &name)
    {
        // The name is typed as text, so the edit has to be on the step now shown to take the
        // focus. Callers therefore go to the preview step before they choose an account.
        form->vclinaccount->setFocus();
        form->vclinaccount->clear();
        vttest::TypeKeys(form->vclinaccount, name);
    }
    void ChooseTemplate(const QString &name)
    {
        const int index = form->vcltemplate->findText(name);
        // findText gives -1 for a name that is not listed, and entry 0 is not accepted as a
        // template either, so only an index from 1 up passes. The loop below counts on that index
        // being reachable with the Down key.
        QVERIFY2(index > 0, qPrintable(name));
        form->vcltemplate->setFocus();
        // Each key press moves one entry, so the combo passes through the templates listed before
        // the wanted one, as it does for a user at the keyboard. When the entry is already current
        // no key is sent.
        while (form->vcltemplate->currentIndex() < index)
            QTest::keyClick(form->vcltemplate, Qt::Key_Down);
    }
    // The source cells of a preview row.
    QStringList PreviewRow(int row) const
    {
        QStringList cells;
        // Column 0 holds the row number and the tick box, so the source's own cells begin at
        // column 1.
        for (int c = 1; c < form->GridPreview->ColCount(); ++c)
            cells << form->GridPreview->Cells(c, row);
        return cells;
    }
    QString MatchSource(const QString &shownLabel) const
    {
        for (int r = 1; r < form->GridMatch->RowCount(); ++r)
            if (form->GridMatch->Cells(1, r) == shownLabel)
                return form->GridMatch->Cells(2, r);
        return QStringLiteral("<none>");
    }
    // The source as the match grid paints it.
    QString MatchShown(const QString &shownLabel) const
    {
        VtGrid *grid = form->GridMatch;
        // The column's delegate is the edit link, which holds the delegate that paints in Shown().
        // That one is asked to fill a style option, and the text it puts there is what the user
        // reads. It can differ from Cells: debitCreditStatement reads a sentence here where the
        // source is not a plain column name.
        auto *link = qobject_cast<TVtGridEditLink *>(grid->itemDelegateForColumn(2));
        auto *shown = link ? dynamic_cast<TVtItemDelegate *>(link->Shown()) : nullptr;
        for (int r = 1; shown && r < grid->RowCount(); ++r) {
            if (grid->Cells(1, r) != shownLabel)
                continue;
            QStyleOptionViewItem option;
            option.initFrom(grid);
            shown->initStyleOption(&option, grid->model()->index(r - 1, 2));
            return option.text;
        }
        return QStringLiteral("<none>");
    }

    std::unique_ptr<TCommImportForm> form;

private:
    TCommTemplateFolders m_old;
};

// Counted from 1, the title is row 4, the dated rows are 5 to 7 and the total is row 8; several
// cases rely on these numbers. The amounts mix signs, and "--", "/" and "-" stand for empty cells.
// The figures agree: 8000.00 - 120.50 is the 7879.50 of the total line.
const QString kBankText = QStringLiteral(
    "招商银行账户交易明细\n"
    "账号：6225880112345678\n"
    "币种：人民币\n"
    "交易日期\t摘要\t交易金额\t余额\n"
    "2014-11-13\t工资\t8000.00\t9000.00\n"
    "2014-11-14\t--\t-120.50\t/\n"
    "2014-11-20\t超市购物\t-\t8879.50\n"
    "合计\t\t7879.50\t\n");

void WriteGbk(const QString &file, const QString &text)
{
    // The file is closed when the local QFile goes out of scope, so its bytes are on disk before a
    // wizard opens it. The text is encoded without a byte order mark, and line ends are written
    // just as the caller gives them, since the file is not opened in text mode.
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(VtEncodeGB18030(text));
}

QString TemplateText()
{
    // MATCH keys out of order: the third entry says 备注 and fills row 3
    // (日期), the twelfth says 日期 and fills row 12 (备注).
    return QStringLiteral(
        "[PREVIEW]\r\nDELIMITED=0\r\nHASHEADER=1\r\nHEADERROWNO=4\r\nDATAFROMROW=5\r\n"
        "[MATCH]\r\n收支类别=\r\n帐户=\r\n备注=交易日期\r\n币种=\r\n收入=\r\n支出=\r\n人员=\r\n余额=余额\r\n"
        "交易方式=\r\n地点=\r\n标签=\r\n日期=摘要\r\n对方帐户=\r\n"
        "[TRANCATERULE]\r\n1=|摘要|包含|工资|工资收入\r\n"
        "[REPLACERULE]\r\n1=|备注|等于||无摘要\r\n"
        "[RULE]\r\nNEWCATE=1\r\n[MODE]\r\nINMODE=2\r\nISSECU=0\r\n");
}

using TSheetRows = QList<QStringList>;

// A workbook of named sheets of inline strings and numbers, rows of cells.
QByteArray WorkbookXlsx(const QList<QPair<QString, TSheetRows>> &sheets)
{
    // Cells and sheet names are put into the XML without escaping, so text passed in must not
    // contain characters such as & or <.
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // A reader gets to a sheet through a chain of relationships: _rels/.rels names
    // xl/workbook.xml, the workbook lists its sheets by r:id, and the workbook's own relationships
    // turn each id into a file. The content types part is left empty, so it says nothing about the
    // other parts.
    QList<QPair<QString, QByteArray>> parts{
        {QStringLiteral("[Content_Types].xml"), "<Types/>"},
        {QStringLiteral("_rels/.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"}};
    QByteArray listed, rels;
    for (int s = 0; s < sheets.size(); ++s) {
        // One number ties the pieces of a sheet together. For the second sheet it is 2: sheetId 2,
        // rId2 in the workbook, rId2 in its relationships and worksheets/sheet2.xml as the target,
        // which is relative to the xl folder.
        const QByteArray n = QByteArray::number(s + 1);
        listed += "<sheet name=\"" + sheets.at(s).first.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" + n
                + ".xml\"/>";
        QByteArray data;
        const TSheetRows &rows = sheets.at(s).second;
        for (int r = 0; r < rows.size(); ++r) {
            data += "<row r=\"" + QByteArray::number(r + 1) + "\">";
            // Cells carry no reference such as B3, so their order alone gives the column. An empty
            // string still writes a cell for this reason; leaving it out would move the rest of
            // the row one column to the left.
            for (const QString &cell : rows.at(r)) {
                bool number = false;
                // Whatever converts as a plain number is stored as a number cell, the rest as
                // text. "500", "-300.5" and "20141208" become numbers; "1,234.50", "2014-12-06"
                // and the empty string stay text, because the conversion takes no thousands
                // separators, dates or blanks.
                cell.toDouble(&number);
                if (number)
                    data += "<c><v>" + cell.toUtf8() + "</v></c>";
                else
                    data += "<c t=\"inlineStr\"><is><t>" + cell.toUtf8() + "</t></is></c>";
            }
            data += "</row>";
        }
        parts << qMakePair(QStringLiteral("xl/worksheets/sheet%1.xml").arg(s + 1),
                           "<worksheet " + ns + "><sheetData>" + data + "</sheetData></worksheet>");
    }
    // The workbook part and its relationships come last because the loop above collects their
    // sheet entries.
    parts << qMakePair(QStringLiteral("xl/workbook.xml"),
                       "<workbook " + ns + " xmlns:r=\"" + rel + "\"><sheets>" + listed + "</sheets></workbook>")
          << qMakePair(QStringLiteral("xl/_rels/workbook.xml.rels"),
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels
                           + "</Relationships>");
    return ZipBytes(parts);
}

// A one-sheet workbook of inline strings and numbers, rows of cells.
QByteArray StatementXlsx(const TSheetRows &rows)
{
    return WorkbookXlsx({{QStringLiteral("流水"), rows}});
}

} // namespace

class TestCommImportWizard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // One book serves every case of the class. It is not reset between cases, so what one case
    // imports is still there for the next.
    std::unique_ptr<vttest::TFixtureBook> m_fixture;
    vttest::TRecordingMessages m_messages;
    int m_case = 0;

    // A fresh pair of template folders for each case.
    QString Root()
    {
        // The counter rises with each call, so the first root is case1 and each data row of a
        // table gets a root too. A template saved by one case is thus not in the list another case
        // sees.
        const QString root = m_dir.filePath(QStringLiteral("case%1").arg(++m_case));
        QDir().mkpath(root + QStringLiteral("/program"));
        QDir().mkpath(root + QStringLiteral("/data"));
        return root;
    }

    // Pasted bank rows up to the match step (or the confirm step with a
    // template, which skips the match).
    void ToMatch(TWizard &w)
    {
        // The account comes before the second Next because the preview step does not let the user
        // on without one, as defaultAccount shows. The step reached at the end is left to the
        // caller to check.
        w.Paste(kBankText);
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstpreview"));
        w.ChooseAccount(QStringLiteral("现金"));
        w.Next();
    }

private slots:
    void initTestCase()
    {
        StartKindTests();
        m_fixture = std::make_unique<vttest::TFixtureBook>(m_dir.filePath(QStringLiteral("fixture.vtb")));
    }
    void cleanupTestCase() { m_fixture.reset(); }
    // Qt Test calls this before each case and each data row. The global object is shared by the
    // process and the other test class sets its own book there, so it is pointed at this class's
    // book anew.
    void init() { SetVtGlobalObject(m_fixture->Global()); }

    void opensOnTheFirstStep()
    {
        TWizard w(Root());
        QCOMPARE(w.form->windowTitle(), QStringLiteral("导入外部数据"));
        QCOMPARE(w.Step(), QStringLiteral("tstdatasource"));
        QVERIFY(!w.form->btnback->isEnabled());
        QVERIFY(w.form->btnnext->isDefault());
        // At opening the list has six steps although the advanced rules are off. It is settled
        // later: stepLists finds five, without tstrule, once the match step has been left with the
        // box unticked.
        QCOMPARE(w.form->VtWizard->PageSteps().size(), 6);
        QVERIFY(!w.form->cbxissecu->isChecked());
        QVERIFY(w.form->cbxusematch->isChecked());
        QVERIFY(!w.form->cbxuserule->isChecked());
        // Nothing chosen: the file edit says so.
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstdatasource"));
        QCOMPARE(w.Balloon(), QStringLiteral("请选择数据源！"));
    }

    void splitting_data()
    {
        QTest::addColumn<QString>("text");
        // The number is the button's id in DelimitedGroup: 1 is the semicolon, 2 the comma and 4
        // the character typed by the user.
        QTest::addColumn<int>("delimiter");
        // The number of Down presses in the quote combo, counted from its first entry: 0 leaves it
        // there, 1 picks the single quote and 2 the double quote.
        QTest::addColumn<int>("quote");
        QTest::addColumn<QStringList>("row1");
        QTest::addColumn<QStringList>("row2");
        QTest::newRow("comma, trailing delimiter") << QStringLiteral("a,b,\nc,d,\ne,f,\n") << 2 << 0
                                                   << QStringList{"a", "b"} << QStringList{"c", "d"};
        // The quote character is taken off the cells but does not protect a delimiter inside it:
        // "p;q";"r" becomes the three cells p, q and r. The first row has only two cells, and the
        // preview fills it up with an empty third one.
        QTest::newRow("semicolon, double quote")
            << QStringLiteral("\"x\";\"y\"\n\"p;q\";\"r\"\n") << 1 << 2 << QStringList{"x", "y", ""}
            << QStringList{"p", "q", "r"};
        QTest::newRow("other delimiter, single quote")
            << QStringLiteral("'甲'|'乙'\n'丙'|'丁'\n") << 4 << 1 << QStringList{"甲", "乙"} << QStringList{"丙", "丁"};
        // Cells of only "--", "-", "/" or a backslash are placeholders that become empty, and
        // spaces around a text are cut off. The second row shows that ordinary short cells are
        // kept as they are.
        QTest::newRow("cells cleaned") << QStringLiteral("--,-,/,\\, x \nok,1,2,3,4\n") << 2 << 0
                                       << QStringList{"", "", "", "", "x"} << QStringList{"ok", "1", "2", "3", "4"};
    }
    void splitting()
    {
        QFETCH(QString, text);
        QFETCH(int, delimiter);
        QFETCH(int, quote);
        QFETCH(QStringList, row1);
        QFETCH(QStringList, row2);
        TWizard w(Root());
        w.Paste(text);
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstpreview"));
        QVERIFY(w.form->pnldelimited->isVisible());
        // Pasted text has no file extension, so it goes by the type ".MEM", and with it the
        // delimiter panel is offered.
        QCOMPARE(w.form->FileType, QStringLiteral(".MEM"));
        // The fourth button takes its delimiter from this edit, so the character is typed before
        // the button is chosen.
        if (delimiter == 4) {
            w.form->vclotherdelimited->setFocus();
            QTest::keyClick(w.form->vclotherdelimited, '|');
        }
        Click(w.form->DelimitedGroup->button(delimiter));
        w.form->vclquotechar->setFocus();
        for (int i = 0; i < quote; ++i)
            QTest::keyClick(w.form->vclquotechar, Qt::Key_Down);
        QCOMPARE(w.form->GridPreview->Cells(1, 0), QStringLiteral("列1"));
        QCOMPARE(w.form->GridPreview->Cells(0, 2), QStringLiteral("2"));
        // Only as many cells as the table row names are compared. In the trailing delimiter row
        // "a,b," this leaves open whether a third, empty column is shown.
        QCOMPARE(w.PreviewRow(1).mid(0, row1.size()), row1);
        QCOMPARE(w.PreviewRow(2).mid(0, row2.size()), row2);
    }

    // The bank layout: the title over the first dated row is the header,
    // the data runs to the last dated row, and the total line is left out.
    void bankRows()
    {
        TWizard w(Root());
        w.Paste(kBankText);
        w.Next();
        QVERIFY(w.form->cbxhasHeader->isChecked());
        QCOMPARE(w.form->vclHeadRowNo->value(), 4);
        QCOMPARE(w.form->vcldatafromrow->value(), 5);
        QCOMPARE(w.form->vcldataendrow->value(), 7);
        // The source line reads "--" for its remark and "/" for its balance. Both arrive as empty
        // cells, while the minus sign of -120.50 stays, since only a cell that is a placeholder as
        // a whole is cleared.
        QCOMPARE(w.PreviewRow(6), (QStringList{"2014-11-14", "", "-120.50", ""}));
        QCOMPARE(w.PreviewRow(7), (QStringList{"2014-11-20", "超市购物", "", "8879.50"}));
        QVERIFY(w.form->GridPreview->CellBold(1, 4));
        // The names come from the header row found above, row 4, so they are the titles the match
        // step can offer as sources.
        QCOMPARE(w.form->SourceNames(), (QStringList{"交易日期", "摘要", "交易金额", "余额"}));
        // The preview buttons: tick all, untick, delete the ticked rows.
        Click(w.form->btnselectallpreview);
        bool ticked = false;
        // GetCheckBoxState writes the state into its last argument and returns whether there is
        // one to read. The && makes sure the call is done before ticked is looked at.
        QVERIFY(w.form->GridPreview->GetCheckBoxState(0, 3, ticked) && ticked);
        Click(w.form->btnnoselectpreview);
        QVERIFY(w.form->GridPreview->GetCheckBoxState(0, 3, ticked) && !ticked);
        w.form->GridPreview->SetCheckBoxState(0, 1, true);
        w.form->GridPreview->SetCheckBoxState(0, 2, true);
        Click(w.form->btndelselect);
        // Eight source lines less the two deleted ones leave six, and the title row makes seven.
        // The third line has moved up to row 1, and the numbers in column 0 are written anew, so
        // the last row reads 6.
        QCOMPARE(w.form->GridPreview->RowCount(), 7);
        QCOMPARE(w.form->GridPreview->Cells(1, 1), QStringLiteral("币种：人民币"));
        QCOMPARE(w.form->GridPreview->Cells(0, 6), QStringLiteral("6"));
    }

    void pasteAgainstFile()
    {
        const QString csv = m_dir.filePath(QStringLiteral("file.csv"));
        WriteGbk(csv, QStringLiteral("日期,金额\r\n2014-01-02,5\r\n"));
        {
            TWizard w(Root());
            // The script must exist before the click, as it answers the file dialog that the click
            // opens. Its last argument is the path it chooses.
            TFileDialogScript files([](QDialog &d) { return d.result(); }, csv);
            QTest::mouseClick(w.form->vclfilename->ComboButton(), Qt::LeftButton);
            QCOMPARE(w.form->vclfilename->text(), csv);
            w.form->MemoPaste->setFocus();
            // These are eleven characters, and they win over the file chosen just before. The next
            // block types ten and is told to choose a file, so a paste counts as a source only
            // when it is longer than ten characters.
            vttest::TypeKeys(w.form->MemoPaste, QStringLiteral("a,b,c,d,e,f"));
            w.Next();
            QCOMPARE(w.Step(), QStringLiteral("tstpreview"));
            QCOMPARE(w.form->FileType, QStringLiteral(".MEM"));
        }
        {
            TWizard w(Root());
            w.form->MemoPaste->setFocus();
            vttest::TypeKeys(w.form->MemoPaste, QStringLiteral("a,b,c,d,ef"));
            w.Next();
            QCOMPARE(w.Step(), QStringLiteral("tstdatasource"));
            QCOMPARE(w.Balloon(), QStringLiteral("请选择要导入的文件！"));
        }
        {
            // The file alone: a CSV is read by the sheet reader, no
            // delimiter panel.
            TWizard w(Root());
            TFileDialogScript files([](QDialog &d) { return d.result(); }, csv);
            QTest::mouseClick(w.form->vclfilename->ComboButton(), Qt::LeftButton);
            w.Next();
            QCOMPARE(w.form->FileType, QStringLiteral(".CSV"));
            QVERIFY(!w.form->pnldelimited->isVisible());
            // The header is row 1 of the file, so the only data line is row 2. The sheet reader
            // splits it at the comma without any choice by the user.
            QCOMPARE(w.PreviewRow(2), (QStringList{"2014-01-02", "5"}));
            QVERIFY(w.form->cbxhasHeader->isChecked());
        }
    }

    // A workbook is read like an .xls: no delimiter panel, the header and
    // the last dated row found.
    void xlsxPreview()
    {
        const QString file = m_dir.filePath(QStringLiteral("preview.xlsx"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The title is row 1, the header row 2, the dated rows 3 and 4, and the total row 5. The
        // last dated row ends the data, so the total is left out here as in the pasted text.
        out.write(StatementXlsx({{"对账单"}, {"交易日期", "摘要", "金额"}, {"2014-12-06", "奖金", "500"},
                                 {"2014-12-07", "加油", "-300.5"}, {"合计", "", "199.5"}}));
        // The file is closed by hand because it stays in scope to the end of the case; otherwise
        // bytes still in its buffer might be absent when the wizard reads it.
        out.close();
        TWizard w(Root());
        TFileDialogScript files([](QDialog &d) { return d.result(); }, file);
        QTest::mouseClick(w.form->vclfilename->ComboButton(), Qt::LeftButton);
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstpreview"));
        QCOMPARE(w.form->FileType, QStringLiteral(".XLSX"));
        QVERIFY(!w.form->pnldelimited->isVisible());
        QVERIFY(w.form->cbxhasHeader->isChecked());
        QCOMPARE(w.form->vclHeadRowNo->value(), 2);
        QCOMPARE(w.form->vcldatafromrow->value(), 3);
        QCOMPARE(w.form->vcldataendrow->value(), 4);
        QCOMPARE(w.PreviewRow(4), (QStringList{"2014-12-07", "加油", "-300.5"}));
    }

    void defaultAccount_data()
    {
        QTest::addColumn<bool>("secu");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("none") << false << QString() << QStringLiteral("请选择默认账户！");
        // The same empty account gives another message once the securities box is ticked, as the
        // wizard then asks for a securities account. The box is on the first step, so the case
        // ticks it before going on.
        QTest::newRow("securities wanted") << true << QString() << QStringLiteral("请选择证券账户！");
    }
    void defaultAccount()
    {
        QFETCH(bool, secu);
        QFETCH(QString, account);
        QFETCH(QString, balloon);
        TWizard w(Root());
        if (secu)
            Click(w.form->cbxissecu);
        w.Paste(kBankText);
        w.Next();
        if (!account.isEmpty())
            w.ChooseAccount(account);
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstpreview"));
        QCOMPARE(w.Balloon(), balloon);
    }

    void automatch()
    {
        TWizard w(Root());
        ToMatch(w);
        QCOMPARE(w.Step(), QStringLiteral("tstmatch"));
        QCOMPARE(w.MatchSource(QStringLiteral("日期")), QStringLiteral("交易日期"));
        QCOMPARE(w.MatchSource(QStringLiteral("备注")), QStringLiteral("摘要"));
        QCOMPARE(w.MatchSource(QStringLiteral("余额")), QStringLiteral("余额"));
        // The statement has no column for the account, so the field is listed with an empty
        // source. The account chosen on the preview step does not show up in this grid.
        QCOMPARE(w.MatchSource(QStringLiteral("账户")), QString());
        // The lone amount column is signed: both take it, and its sign
        // decides (TestCommImportRun::signedStatement).
        QCOMPARE(w.MatchSource(QStringLiteral("收入")), QStringLiteral("交易金额"));
        QCOMPARE(w.MatchSource(QStringLiteral("支出")), QStringLiteral("交易金额"));
        // For a source that is simply a column name, the painted text and the stored text are the
        // same.
        QCOMPARE(w.MatchShown(QStringLiteral("收入")), QStringLiteral("交易金额"));
        QCOMPARE(w.MatchShown(QStringLiteral("日期")), QStringLiteral("交易日期"));
    }

    void matchChecks_data()
    {
        // The row is the Cells row in the match grid, and the messages count in the same way: an
        // error typed into row 5 is reported as 第5行.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("onlyOne");
        QTest::addColumn<QString>("balloon");
        // Row 3 is the date field. With every other source cleared it is the only one left, and a
        // single field is too few to import.
        QTest::newRow("one field") << 3 << QStringLiteral("交易日期") << true
                                   << QStringLiteral("您应该至少选择两项导入字段！");
        // A formula stands in braces and names a column in brackets. This one breaks off after its
        // operator, so there is nothing to multiply by.
        QTest::newRow("formula ends in *") << 5 << QStringLiteral("{[列3]*}") << false
                                           << QStringLiteral("第5行源表字段：{[列3]*}错误！");
        // A source that is no formula has to be one of the statement's column titles, and
        // kBankText has no 收款人.
        QTest::newRow("unknown name") << 7 << QStringLiteral("收款人") << false
                                      << QStringLiteral("第7行源表字段：收款人错误！");
    }
    void matchChecks()
    {
        QFETCH(int, row);
        QFETCH(QString, source);
        QFETCH(bool, onlyOne);
        QFETCH(QString, balloon);
        TWizard w(Root());
        ToMatch(w);
        if (onlyOne)
            for (int r = 1; r < w.form->GridMatch->RowCount(); ++r)
                w.form->GridMatch->SetCells(2, r, QString());
        // Typed into the source cell as the user does.
        TypeIntoCell(w.form->GridMatch, row, 2, source);
        // The cell takes the wrong text without protest. The check is made on Next, which holds
        // the wizard on this step and quotes the text in its message.
        QCOMPARE(w.form->GridMatch->Cells(2, row), source);
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstmatch"));
        QCOMPARE(w.Balloon(), balloon);
    }

    // Without advanced rules the match step goes straight to the confirm
    // step; with them, through the rules.
    void stepLists()
    {
        TWizard w(Root());
        ToMatch(w);
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstconfirm"));
        // The rule step is gone from the list, not merely passed over, because the rules box was
        // unticked when the match step was left.
        QCOMPARE(w.form->VtWizard->PageSteps(),
                 (QStringList{"tstdatasource", "tstpreview", "tstmatch", "tstconfirm", "tstresult"}));
        Click(w.form->btnback);
        // The box is on the match step, so the case goes back from the confirm step to reach it.
        // The step list is built again at the next Next and then has the rules in it.
        Click(w.form->cbxuserule);
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstrule"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstconfirm"));
        // A reversed date range stops the confirm step.
        Click(w.form->rbtpartdate);
        // The range runs from 1 December back to 1 November. Moving its end to 31 December is
        // enough to pass, although the statement has no line in December: the step checks the
        // order of the dates, not whether lines fall between them.
        w.form->vclfromdate->SetDate(TDateTime::Encode(2014, 12, 1));
        w.form->vclenddate->SetDate(TDateTime::Encode(2014, 11, 1));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstconfirm"));
        QCOMPARE(w.Balloon(), QStringLiteral("请正确选择日期！"));
        w.form->vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstresult"));
        QCOMPARE(w.form->btnnext->text(), QStringLiteral("完成"));
    }

    void ruleGrids()
    {
        TWizard w(Root());
        // A rule is a field, a condition, a keyword and a result, in that order. The first list is
        // TranType, the second Category and the last Replace. An empty keyword in 不等于 and an empty
        // result are among the rows, to see that they come back from the grids.
        const TCommRules rules{{{"摘要", "包含", "转账", "资金划转"}},
                               {{"摘要", "开始于", "工资", "工资收入"}, {"摘要", "等于", "超市", "食品"}},
                               {{"余额", "等于", "0", "现金"}},
                               {{"备注", "不等于", "", "无"}, {"人员", "包含", "张", ""}}};
        w.form->SetRules(rules);
        const TCommRules back = w.form->Rules();
        QCOMPARE(back.TranType.size(), 1);
        QCOMPARE(back.Category.size(), 2);
        QCOMPARE(back.Category.at(1).Result, QStringLiteral("食品"));
        QCOMPARE(back.Replace.at(0).Condition, QStringLiteral("不等于"));
        QCOMPARE(back.Replace.at(1).Result, QString());
        // "增加一行" appends an empty row, "删" removes the current one.
        w.form->pclimport->setCurrentWidget(w.form->tstrule);
        auto *add = w.form->findChild<QPushButton *>(QStringLiteral("GridTranCateRuleAdd"));
        QVERIFY(add);
        Click(add);
        // Two rules, the title row and the new empty row make four. The new row is the last one,
        // Cells row 3, which the typing below goes into.
        QCOMPARE(w.form->GridTranCateRule->RowCount(), 4);
        VtGrid *grid = w.form->GridTranCateRule;
        TypeIntoCell(grid, 3, 2, QStringLiteral("x"));
        QCOMPARE(grid->Cells(2, 3), QStringLiteral("x"));
        grid->SelectRow(1, 0);
        auto *buttons = grid->findChild<TVtGridButtons *>();
        QVERIFY(buttons);
        // The rule's four values fill columns 0 to 3 and the delete button sits in column 4. An
        // empty rectangle would mean there is no button at that place, and the click would prove
        // nothing.
        const QRect r = buttons->ButtonRect(4, 1);
        QVERIFY(!r.isEmpty());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(grid->RowCount(), 3);
        // 开始于 was the condition of the first rule. Finding 等于 in its place shows that the row
        // clicked was removed and the second rule moved up, which the row count alone does not
        // tell.
        QCOMPARE(w.form->Rules().Category.at(0).Condition, QStringLiteral("等于"));
    }

    void splitRuleText()
    {
        // The leading bar is dropped and the text is cut at the next three bars only, so a result
        // may hold bars itself: C|D stays whole. Empty parts are kept, so a rule always gives its
        // four values by position.
        QCOMPARE(VtCommSplitRuleText(QStringLiteral("|A|等于|B|C")), (QStringList{"A", "等于", "B", "C"}));
        QCOMPARE(VtCommSplitRuleText(QStringLiteral("|A|包含|B|C|D")), (QStringList{"A", "包含", "B", "C|D"}));
        QCOMPARE(VtCommSplitRuleText(QStringLiteral("|备注|等于||")), (QStringList{"备注", "等于", "", ""}));
    }

    // A hand-written GBK template: preview, match by position, rules once
    // however often the user goes back and on, and its mode.
    void handWrittenTemplate()
    {
        const QString root = Root();
        // The template is written before the wizard is built, so it is there when the form lists
        // its templates.
        WriteGbk(root + QStringLiteral("/data/招行流水.cit"), TemplateText());
        TWizard w(root);
        w.ChooseTemplate(QStringLiteral("招行流水.cit"));
        QVERIFY(!w.form->cbxissecu->isChecked());
        w.Paste(kBankText);
        w.Next();
        // Choosing a template unticks the automatic match. The fields then come from the template,
        // and Next goes from the preview straight to the confirm step.
        QVERIFY(!w.form->cbxusematch->isChecked());
        QCOMPARE(w.form->vclHeadRowNo->value(), 4);
        QCOMPARE(w.form->vcldatafromrow->value(), 5);
        w.ChooseAccount(QStringLiteral("现金"));
        // Each pass goes to the confirm step and back. If going on added the template's rules each
        // time, the three passes would leave three copies of each rule in the grids, while the
        // checks below find one.
        for (int pass = 0; pass < 3; ++pass) {
            w.Next();
            QCOMPARE(w.Step(), QStringLiteral("tstconfirm"));
            Click(w.form->btnback);
            QCOMPARE(w.Step(), QStringLiteral("tstpreview"));
        }
        // The template's third entry is keyed 备注 but its source 交易日期 lands in the 日期 row: entries
        // are taken by their position, and the key is not consulted.
        QCOMPARE(w.MatchSource(QStringLiteral("日期")), QStringLiteral("交易日期"));
        QCOMPARE(w.MatchSource(QStringLiteral("备注")), QStringLiteral("摘要"));
        const TCommRules rules = w.form->Rules();
        QCOMPARE(rules.Category.size(), 1);
        QCOMPARE(rules.Category.at(0).Result, QStringLiteral("工资收入"));
        QCOMPARE(rules.Replace.size(), 1);
        // The rule text has two bars in a row, so its keyword is empty. A replace rule with an
        // empty keyword is complete and is loaded like the others.
        QCOMPARE(rules.Replace.at(0).Keyword, QString());
        QVERIFY(w.form->cbxnewcate->isChecked());
        QCOMPARE(w.form->ModeGroup->checkedId(), 2);
    }

    // Our own template reads back as it was written, a complete short rule
    // row included.
    void ownTemplateRoundTrip()
    {
        const QString root = Root();
        const QString file = root + QStringLiteral("/data/我的方案.cit");
        // Both are filled by the first wizard and read after it is gone, so they are declared
        // outside its block. The second wizard then gets its values from the file alone.
        TCommRules saved;
        QList<TCommMatch> match;
        {
            TWizard w(root);
            ToMatch(w);
            Click(w.form->cbxuserule);
            w.Next();
            QCOMPARE(w.Step(), QStringLiteral("tstrule"));
            w.form->AddRuleRow(w.form->GridTranTypeRule, {"A", "等于", "B", "C"});
            w.form->AddRuleRow(w.form->GridTranTypeRule, {"A", "等于", "", "C"}); // incomplete: not kept
            w.form->AddRuleRow(w.form->GridReplaceRule, {"备注", "等于", "", "无摘要"});
            w.Next();
            Click(w.form->cbxnewcate);
            Click(w.form->ModeGroup->button(1));
            w.Next();
            QCOMPARE(w.Step(), QStringLiteral("tstresult"));
            TFileDialogScript files([](QDialog &d) { return d.result(); }, file);
            Click(w.form->btnsavetemplate);
            QVERIFY(QFile::exists(file));
            saved = w.form->Rules();
            // Rules() reads the grid as it stands and so returns the incomplete row as well. It is
            // taken off here so that the copy holds what the template is expected to keep.
            saved.TranType.removeLast();
            match = w.form->Match();
        }
        // GB18030 without a mark.
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The bytes are checked apart from the reading below, because a reader that matches the
        // writer would hide a change of encoding. The rule must be in the file in GB18030 with its
        // leading bar.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.contains(VtEncodeGB18030(QStringLiteral("|A|等于|B|C"))));

        TWizard w(root);
        w.ChooseTemplate(QStringLiteral("我的方案.cit"));
        w.Paste(kBankText);
        w.Next();
        w.ChooseAccount(QStringLiteral("现金"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstconfirm"));
        const QList<TCommMatch> again = w.form->Match();
        // Sources are compared by position, the way a template is read, so a field that slipped by
        // one row would show up here.
        QCOMPARE(again.size(), match.size());
        for (int i = 0; i < match.size(); ++i)
            QCOMPARE(again.at(i).Source, match.at(i).Source);
        const TCommRules rules = w.form->Rules();
        QCOMPARE(rules.TranType.size(), 1);
        QCOMPARE(rules.TranType.at(0).Result, QStringLiteral("C"));
        QCOMPARE(rules.Replace.size(), saved.Replace.size());
        QVERIFY(w.form->cbxnewcate->isChecked());
        QCOMPARE(w.form->ModeGroup->checkedId(), 1);
    }

    // A program template stays as shipped: the run's dates go into a copy
    // in the data folder, which is listed and loaded in its place.
    void readOnlyTemplateDates()
    {
        const QString root = Root();
        const QString shipped = root + QStringLiteral("/program/银行/工行.cit");
        QDir().mkpath(root + QStringLiteral("/program/银行"));
        WriteGbk(shipped, TemplateText());
        // With only read rights left, the run has to put its dates in another file; the checks
        // after the block look at both.
        QFile::setPermissions(shipped, QFile::ReadOwner | QFile::ReadUser);
        {
            TWizard w(root);
            w.ChooseTemplate(QStringLiteral("工行.cit"));
            // The list shows the bare file name and the path tells which file is behind it. In
            // this first run only the program folder holds the template, in its 银行 subfolder.
            QCOMPARE(w.form->TemplatePath(), shipped);
            w.Paste(kBankText);
            w.Next();
            w.ChooseAccount(QStringLiteral("现金"));
            w.Next();
            QCOMPARE(w.Step(), QStringLiteral("tstconfirm"));
            Click(w.form->rbtpartdate);
            w.form->vclfromdate->SetDate(TDateTime::Encode(2014, 11, 1));
            w.form->vclenddate->SetDate(TDateTime::Encode(2014, 11, 30));
            w.Next();
            QCOMPARE(w.Step(), QStringLiteral("tstresult"));
            Click(w.form->btndoimport);
            QVERIFY(w.form->FinishImport);
            // Once the run is done there is no way back, no cancelling and no second run from the
            // same form. What remains is the finish button, pressed by the last Next.
            QVERIFY(!w.form->btnback->isEnabled());
            QVERIFY(!w.form->btncancel->isEnabled());
            QVERIFY(!w.form->btndoimport->isEnabled());
            w.Next(); // 完成
        }
        // The copy keeps the subfolder as well as the name, so the data folder mirrors the program
        // folder.
        const QString copy = root + QStringLiteral("/data/银行/工行.cit");
        QVERIFY(QFile::exists(copy));
        TVtIniFile ini(copy, TVtIniEncoding::GB18030);
        QCOMPARE(ini.ReadString(QStringLiteral("DATERANGE"), QStringLiteral("FROMDATE"), QString()),
                 QStringLiteral("2014-11-01"));
        QCOMPARE(ini.ReadString(QStringLiteral("DATERANGE"), QStringLiteral("ENDDATE"), QString()),
                 QStringLiteral("2014-11-30"));
        // All thirteen match entries are in the copy, so it is a full template with a date range
        // added and not a file of dates alone.
        QCOMPARE(ini.ReadSection(QStringLiteral("MATCH")).size(), 13);
        TVtIniFile original(shipped, TVtIniEncoding::GB18030);
        QVERIFY(!original.SectionExists(QStringLiteral("DATERANGE")));

        // Next month: the copy is found, with the range after the last one.
        TWizard w(root);
        // findText gives the first entry of that name. As this is also the last entry in the list,
        // the name appears once, and the shipped template is not shown beside its copy.
        QCOMPARE(w.form->vcltemplate->findText(QStringLiteral("工行.cit")), w.form->vcltemplate->count() - 1);
        w.ChooseTemplate(QStringLiteral("工行.cit"));
        QCOMPARE(w.form->TemplatePath(), copy);
        QVERIFY(w.form->lbltemplatehint->isVisibleTo(w.form.get()));
        QVERIFY(w.form->lbltemplatehint->text().contains(QStringLiteral("导入的流水截止日期：2014-11-30。")));
        QVERIFY(w.form->rbtpartdate->isChecked());
        // The last range ended on 2014-11-30, so the new one starts on the next day and no day is
        // imported twice or left between the two runs.
        QCOMPARE(w.form->vclfromdate->Date(), TDateTime::Encode(2014, 12, 1));
    }

    void templateInSubfolder()
    {
        const QString root = Root();
        QDir().mkpath(root + QStringLiteral("/data/证券"));
        // This template has the day of the last import but no end date, so the hint falls back to
        // LASTDATE. With an ENDDATE, as in readOnlyTemplateDates, it names the date up to which
        // lines were imported.
        WriteGbk(root + QStringLiteral("/data/证券/交割单.cit"),
                 QStringLiteral("[MODE]\r\nISSECU=1\r\n[DATERANGE]\r\nLASTDATE=2014-12-01\r\n"));
        TWizard w(root);
        w.ChooseTemplate(QStringLiteral("交割单.cit"));
        QCOMPARE(w.form->TemplatePath(), root + QStringLiteral("/data/证券/交割单.cit"));
        QVERIFY(w.form->cbxissecu->isChecked());
        QCOMPARE(w.form->lbltemplatehint->text(), QStringLiteral("上次进行导入时间：2014-12-01。"));
    }

    // Escape cancels before a run; Enter goes on.
    void keyboard()
    {
        TWizard w(Root());
        w.form->MemoPaste->setFocus();
        QApplication::clipboard()->setText(kBankText);
        Click(w.form->btnMemoPaste);
        // In the paste box Enter belongs to the text, so the focus is moved to a check box. From
        // there Enter reaches the form's default button, which is Next.
        w.form->cbxissecu->setFocus();
        QTest::keyClick(w.form->cbxissecu, Qt::Key_Return);
        QCOMPARE(w.Step(), QStringLiteral("tstpreview"));
        // The step change has moved the focus, so the key goes to whichever widget has it now, as
        // it would for a user.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(w.form->result() != int(QDialog::Accepted));
        QVERIFY(!w.form->isVisible());
    }
};

VT_TEST_CLASS(TestCommImportWizard)

// The whole wizard over bank files, once the conversion steps are there.
class TestCommImportRun : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The book collects the lines of all cases in this class. The checks therefore compare counts
    // before and after a run or look at the newest batch, and do not expect fixed totals.
    std::unique_ptr<vttest::TFixtureBook> m_fixture;

    int Count(const QString &sql) const
    {
        return m_fixture->Global()->SqlOneValue(sql, {}).toInt();
    }

    QString AmountsCsv()
    {
        const QString csv = m_dir.filePath(QStringLiteral("amounts.csv"));
        // The two lines hold what the amount cases need: a whole number, one decimal place, a
        // blank on either side and a negative balance. Row 1 is the income of 8000 and row 2 the
        // expense of 120.5.
        WriteGbk(csv, QStringLiteral("交易日期,摘要,收入,支出,余额\r\n"
                                     "2014-12-12,奖金,8000,,12345.6\r\n"
                                     "2014-12-13,水费,,120.5,-200.5\r\n"));
        return csv;
    }

    // A source file chosen through the file dialog and read.
    static void ChooseFile(TWizard &w, const QString &file)
    {
        // The script is local, so it stops answering file dialogs when this function returns.
        TFileDialogScript files([](QDialog &d) { return d.result(); }, file);
        QTest::mouseClick(w.form->vclfilename->ComboButton(), Qt::LeftButton);
        w.Next();
    }

    // A source file through the first steps, on the match step.
    static void ToMatchStep(TWizard &w, const QString &file)
    {
        ChooseFile(w, file);
        w.ChooseAccount(QStringLiteral("现金"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstmatch"));
    }

    // A source file through the first steps, on the confirm step.
    void ToConfirm(TWizard &w, const QString &file)
    {
        ToMatchStep(w, file);
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstconfirm"));
    }

    // The records of the last import, by date: "type debit credit", with
    // the date before them when asked.
    QStringList LastBatch(bool withDate = false)
    {
        QStringList booked;
        // The newest SyncMaster row is taken as the last import, whichever case made it, so this
        // is to be called right after a run that booked something. Lines of one day come in the
        // order of their ids.
        TVtQueryPtr q = m_fixture->Global()->OpenSql(
            QStringLiteral("SELECT r.TranDate,r.TranType,r.DebitA,r.CreditA FROM TranRecord r JOIN SyncDetail d"
                           " ON d.TranID=r.TranID WHERE d.SyncID=(SELECT MAX(SyncID) FROM SyncMaster)"
                           " ORDER BY r.TranDate,r.TranID"));
        // An income of 5,000.00 reads "ttIncome 5000 0" and an expense of 200.00 "ttExpense 0
        // 200": money coming in is the debit, money going out the credit, and amounts are written
        // without needless zeros.
        for (q->First(); !q->Eof(); q->Next())
            booked << (withDate ? VarToDateStr(q->Fields(0).Value()) + QLatin1Char(' ') : QString())
                          + VtEnumName(TTranType(NullToInt(q->Fields(1).Value()))) + QLatin1Char(' ')
                          + NullToCurr(q->Fields(2).Value()).ToString() + QLatin1Char(' ')
                          + NullToCurr(q->Fields(3).Value()).ToString();
        m_fixture->Global()->CloseSql(q);
        return booked;
    }

    static int ColumnTitled(const VtGrid *grid, const QString &title)
    {
        for (int c = 0; c < grid->ColCount(); ++c)
            if (grid->Cells(c, 0) == title)
                return c;
        // No such title gives -1. Callers ask for more than 0 or more than 3, which rejects it
        // before it is used as a column.
        return -1;
    }

    // The option a cell is painted with: its shown text, alignment and colour.
    static QStyleOptionViewItem ShownOption(VtGrid *grid, int col, int row)
    {
        QStyleOptionViewItem option;
        const QModelIndex index = grid->model()->index(row - 1, col);
        // Here the delegate of the cell itself does the painting, unlike the match grid, where it
        // is wrapped in an edit link. If it is of another kind the option stays at its defaults,
        // with an empty text.
        const auto *delegate = dynamic_cast<const TVtItemDelegate *>(grid->itemDelegateForIndex(index));
        if (delegate)
            delegate->initStyleOption(&option, index);
        return option;
    }

private slots:
    void initTestCase()
    {
        StartKindTests();
        m_fixture = std::make_unique<vttest::TFixtureBook>(m_dir.filePath(QStringLiteral("fixture.vtb")));
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void init() { SetVtGlobalObject(m_fixture->Global()); }

    // Edits in the confirm grid reach the run: a typed type text and a batch
    // replacement; the run's corrections show in their colour.
    void confirmEdits()
    {
        const QString csv = m_dir.filePath(QStringLiteral("edits.csv"));
        WriteGbk(csv, QStringLiteral("交易日期,摘要,收入,支出\r\n2014-12-09,红包,200,\r\n2014-12-10,午饭,,25\r\n"));
        // This folder is not created here, so the wizard has no templates to offer and goes
        // through all its steps. The other cases of this class do the same with folders of their
        // own.
        TWizard w(m_dir.filePath(QStringLiteral("edits")));
        ToConfirm(w, csv);
        TypeIntoCell(w.form->GridConfirm, 1, 0, QStringLiteral("转账"));
        QCOMPARE(w.form->GridConfirm->Cells(0, 1), QStringLiteral("转账"));
        // One index serves three places: the titles of the confirm data, the columns of the
        // confirm grid and the entries of the batch combo.
        const int note = w.form->Confirm().Titles.indexOf(QStringLiteral("备注"));
        QVERIFY(note > 0);
        w.form->vclbatchfield->setCurrentIndex(note);
        w.form->vclbatchdest->setFocus();
        vttest::TypeKeys(w.form->vclbatchdest, QStringLiteral("银行流水"));
        Click(w.form->vcldobatch);
        QCOMPARE(w.form->GridConfirm->Cells(note, 1), QStringLiteral("银行流水"));
        // The second row is checked too, because a batch replacement has to change all rows and
        // not just the current one.
        QCOMPARE(w.form->GridConfirm->Cells(note, 2), QStringLiteral("银行流水"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstresult"));
        Click(w.form->btndoimport);
        // The result grid has three columns of its own before the statement's, so the type in
        // confirm column 0 is in column 3 here, and the remark is in note + 3.
        QCOMPARE(w.form->GridResult->FontColor(3, 1), QColor(VtThemeColor::Corrected));
        QCOMPARE(w.form->GridResult->Cells(note + 3, 2), QStringLiteral("银行流水"));
    }

    // The confirm and result grids show amounts as money, right-aligned,
    // while each cell keeps the text the run reads and the editor offers;
    // the titles read 账 and still bring their pickers.
    void confirmAmountsShowAsMoney_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("row");
        // The kept text is what Cells returns and the run reads; the shown text comes from the
        // painting delegate. The same cell is checked for both, so 8000 stays 8000 while the user
        // sees 8,000.00.
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("negative");
        QTest::newRow("whole income") << QStringLiteral("收入") << 1 << QStringLiteral("8000")
                                      << QStringLiteral("8,000.00") << false;
        QTest::newRow("one decimal") << QStringLiteral("支出") << 2 << QStringLiteral("120.5")
                                     << QStringLiteral("120.50") << false;
        // A blank amount must not be painted as 0.00, since that would look like a figure from the
        // statement.
        QTest::newRow("blank stays blank") << QStringLiteral("收入") << 2 << QString() << QString() << false;
        QTest::newRow("negative balance") << QStringLiteral("余额") << 2 << QStringLiteral("-200.5")
                                          << QStringLiteral("-200.50") << true;
    }
    void confirmAmountsShowAsMoney()
    {
        QFETCH(QString, title);
        QFETCH(int, row);
        QFETCH(QString, kept);
        QFETCH(QString, shown);
        QFETCH(bool, negative);
        TWizard w(m_dir.filePath(QStringLiteral("shown%1").arg(QTest::currentDataTag())));
        ToConfirm(w, AmountsCsv());
        VtGrid *grid = w.form->GridConfirm;
        const int col = ColumnTitled(grid, title);
        QVERIFY(col > 0);
        QCOMPARE(grid->Cells(col, row), kept);
        const QStyleOptionViewItem option = ShownOption(grid, col, row);
        QCOMPARE(option.text, shown);
        QVERIFY(option.displayAlignment & Qt::AlignRight);
        // Both sides are truth values, so the check works in both directions: the negative balance
        // must have the colour and the other rows must not.
        QCOMPARE(option.palette.color(QPalette::Text) == QColor(VtThemeColor::Negative), negative);
        QCOMPARE(grid->horizontalHeaderItem(col)->textAlignment() & Qt::AlignRight, int(Qt::AlignRight));
    }

    // A typed amount: the editor starts from the plain text, the grid shows
    // the new figure as money, and the run books what was typed.
    void typedAmountReachesTheRun()
    {
        TWizard w(m_dir.filePath(QStringLiteral("typed")));
        ToConfirm(w, AmountsCsv());
        VtGrid *grid = w.form->GridConfirm;
        // Both account columns read 账 and open the account picker.
        for (const QString &title : {QStringLiteral("账户"), QStringLiteral("对方账户")}) {
            const int col = ColumnTitled(grid, title);
            QVERIFY2(col > 0, qPrintable(title));
            grid->setFocus();
            grid->setCurrentCell(0, col);
            QTest::keyClick(grid, Qt::Key_F2);
            // The focus tells which editor F2 opened: for an account column it is the picker,
            // known by its object name. Escape closes it without choosing, so the cell stays as it
            // was.
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("vclacctpicker"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        // The title is spelt with 账 on screen, while the keys of a template's MATCH section are
        // spelt with 帐. No column may show the second spelling.
        QCOMPARE(ColumnTitled(grid, QStringLiteral("帐户")), -1);
        const int expense = ColumnTitled(grid, QStringLiteral("支出"));
        grid->setFocus();
        grid->setCurrentCell(1, expense);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        // The editor offers 120.5, the text of the file, and not the painted 120.50. Escape then
        // gives the cell back unchanged, so that TypeIntoCell can open a fresh editor.
        QCOMPARE(editor->text(), QStringLiteral("120.5"));
        QTest::keyClick(editor, Qt::Key_Escape);
        TypeIntoCell(grid, 2, expense, QStringLiteral("1500"));
        QCOMPARE(grid->Cells(expense, 2), QStringLiteral("1500"));
        QCOMPARE(ShownOption(grid, expense, 2).text, QStringLiteral("1,500.00"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstresult"));
        const int resultExpense = ColumnTitled(w.form->GridResult, QStringLiteral("支出"));
        QVERIFY(resultExpense > 3);
        QCOMPARE(ShownOption(w.form->GridResult, resultExpense, 2).text, QStringLiteral("1,500.00"));
        Click(w.form->btndoimport);
        TCommSummary expected;
        expected.ToImport = 2;
        expected.Imported = 2;
        // The income is the untouched 8000 of the first line. The expense is the typed 1500 and
        // not the file's 120.5, which shows that the run reads the edited grid.
        expected.Income = Money::FromUnits(8000);
        expected.Expense = Money::FromUnits(1500);
        QCOMPARE(w.form->lblresult->text(), VtCommSummaryText(expected));
    }

    // An .xlsx statement through the whole wizard.
    void xlsxStatement()
    {
        const QString file = m_dir.filePath(QStringLiteral("statement.xlsx"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(StatementXlsx({{"对账单"},
                                 {"交易日期", "摘要", "收入", "支出", "余额"},
                                 {"2014-12-06", "奖金", "500", "", "1500"},
                                 {"2014-12-07", "加油", "", "300", "1200"}}));
        out.close();
        const int before = Count(QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
        TWizard w(m_dir.filePath(QStringLiteral("xlsx")));
        TFileDialogScript files([](QDialog &d) { return d.result(); }, file);
        QTest::mouseClick(w.form->vclfilename->ComboButton(), Qt::LeftButton);
        w.Next();
        QCOMPARE(w.form->FileType, QStringLiteral(".XLSX"));
        QCOMPARE(w.form->vclHeadRowNo->value(), 2);
        QCOMPARE(w.form->vcldataendrow->value(), 4);
        w.ChooseAccount(QStringLiteral("现金"));
        // The three calls lead from the preview to the match, from there to the confirm step and
        // on to the result. Only the last step is checked, so a stop on the way shows up there.
        w.Next();
        w.Next();
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstresult"));
        Click(w.form->btndoimport);
        QCOMPARE(w.form->TotalImport, 2);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TranRecord")), before + 2);
        // The batch keeps its own count of lines, which has to agree with the records added to the
        // book.
        QCOMPARE(Count(QStringLiteral("SELECT SyncCount FROM SyncMaster WHERE SyncID=(SELECT MAX(SyncID) FROM "
                                      "SyncMaster)")),
                 2);
    }

    // Dates and amounts as bank files and spreadsheets hold them, each in a
    // statement row of its own between two good rows, through the whole
    // wizard: read and booked as the file says, or refused with the reason
    // in the row's result and nothing of it in the book. The same rows as
    // text, as an .xls (tools/mkxls: outside-texts.xls, every cell text) and
    // as an .xlsx.
private:
    struct TOutsideCase
    {
        // A date case is booked with the amount 1, and an amount case on 2014-12-03, so that only
        // the text under test can cause a refusal.
        bool Date;       // the text stands in the date column, else in 支出
        const char *Text;
        const char *Result; // "√" or the refusal after "未导入："
        // Empty for a refused row. An expense is booked without its sign: both "(30.00)" and
        // "-12.5" in the expense column are stored as positive credits, 30 and 12.5.
        const char *Booked; // "yyyy-MM-dd amount" of a booked row
    };
    // The position of a case is its identity: case i has the remark 例(i+1) in every source. The
    // .xls is a ready-made file, so a case moved or inserted here alone would be compared with
    // another row's outcome.
    static const QList<TOutsideCase> &OutsideCases()
    {
        // Keep in the order of outside_texts() in tools/mkxls/mkxls.py.
        static const QList<TOutsideCase> cases{
            {true, "2014-12-05", "√", "2014-12-05 1"},
            {true, "2014/12/6", "√", "2014-12-06 1"},
            {true, "2014.12.07", "√", "2014-12-07 1"},
            {true, "20141208", "√", "2014-12-08 1"},
            {true, "2014-12-09 10:05:00", "√", "2014-12-09 1"},
            {true, "2014-02-29", "日期无效", ""},
            {true, "2014-13-01", "日期无效", ""},
            {true, "2014-00-10", "日期无效", ""},
            {true, "11/13/2014", "日期无效", ""},
            {true, "6222021234567890", "日期无效", ""},
            {true, "2014-12-10abc", "日期无效", ""},
            {true, "2014-12-11 25:00", "日期无效", ""},
            {true, "明天", "日期无效", ""},
            {false, "30.00", "√", "2014-12-03 30"},
            {false, "1,234.50", "√", "2014-12-03 1234.5"},
            {false, "(30.00)", "√", "2014-12-03 30"},
            {false, "-12.5", "√", "2014-12-03 12.5"},
            {false, "￥12", "√", "2014-12-03 12"},
            {false, "25元", "金额无效：25元", ""},
            {false, "1 234.50", "金额无效：1 234.50", ""},
            {false, "RMB 12.00", "金额无效：RMB 12.00", ""},
            {false, "12,5", "金额无效：12,5", ""},
            {false, "1.2.3", "金额无效：1.2.3", ""},
            {false, "100000000000", "金额超出范围：100000000000", ""},
        };
        return cases;
    }
    // The statement rows: a good first and last row, one row per case with
    // its number in the remark ("例N").
    static QList<QStringList> OutsideRows()
    {
        // The preview takes the data from the first dated row to the last one. The good rows at
        // both ends hold that range open, so a case with an unreadable date is inside it and gets
        // a result instead of being cut off.
        QList<QStringList> rows{{"交易日期", "摘要", "收入", "支出"}, {"2014-12-01", "首行", "", "1"}};
        for (int i = 0; i < OutsideCases().size(); ++i) {
            const TOutsideCase &c = OutsideCases().at(i);
            const QString text = QString::fromUtf8(c.Text);
            rows << QStringList{c.Date ? text : QStringLiteral("2014-12-03"), QStringLiteral("例%1").arg(i + 1),
                                QString(), c.Date ? QStringLiteral("1") : text};
        }
        rows << QStringList{"2014-12-31", "末行", "", "1"};
        return rows;
    }
    QString OutsideFile(const QString &source)
    {
        if (source == QLatin1String("xls"))
            return QStringLiteral(VT_EXCHANGE_DATA "/outside-texts.xls");
        const QString file = m_dir.filePath(QStringLiteral("outside.") + source);
        if (source == QLatin1String("csv")) {
            QString text;
            for (const QStringList &row : OutsideRows()) {
                QStringList quoted;
                // Each cell is quoted because some of the texts hold commas: "1,234.50" and "12,5"
                // must reach the wizard as one cell.
                for (const QString &cell : row)
                    quoted << QLatin1Char('"') + cell + QLatin1Char('"');
                text += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
            }
            WriteGbk(file, text);
        } else {
            QFile out(file);
            // A plain test stands here because QVERIFY returns without a value and cannot be used
            // in a function that returns a string.
            if (out.open(QIODevice::WriteOnly))
                out.write(StatementXlsx(OutsideRows()));
        }
        return file;
    }

private slots:
    void outsideTexts_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("index");
        for (const char *source : {"csv", "xls", "xlsx"})
            for (int i = 0; i < OutsideCases().size(); ++i)
                QTest::addRow("%s %s", source, OutsideCases().at(i).Text) << QString::fromLatin1(source) << i;
    }
    void outsideTexts()
    {
        QFETCH(QString, source);
        QFETCH(int, index);
        const TOutsideCase &c = OutsideCases().at(index);
        // One run per file; the rows of the table read its outcome.
        static QHash<QString, QHash<QString, QString>> results;
        // The batch id of each source's run, so that every data row looks only at the records of
        // its own source even though all three book the same lines.
        static QHash<QString, int> batches;
        TGlobalObject &g = *m_fixture->Global();
        const QString tag = source + QLatin1Char('/');
        if (!results.contains(source)) {
            // Each source holds the same rows: the book holds them after the
            // first, and the user goes on when asked.
            vttest::TRecordingMessages messages;
            // No is the answer that books repeated lines all the same, as the "go on" row of
            // sameStatementTwice shows.
            messages.answer = mrNo;
            const int before = Count(QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
            TWizard w(m_dir.filePath(QStringLiteral("outside-") + source));
            ToConfirm(w, OutsideFile(source));
            // The title row and the two good rows come on top of the cases. A row with an
            // unreadable date counts as well, since it is refused by the run and not dropped
            // beforehand.
            QCOMPARE(w.form->GridConfirm->RowCount(), int(OutsideCases().size()) + 3);
            w.Next();
            QCOMPARE(w.Step(), QStringLiteral("tstresult"));
            Click(w.form->btndoimport);
            VtGrid *grid = w.form->GridResult;
            const int note = ColumnTitled(grid, QStringLiteral("备注"));
            QVERIFY(note > 3);
            QHash<QString, QString> outcome;
            // The remark finds the row and column 2 has its result. The good rows are stored too,
            // under 首行 and 末行, but no case asks for them.
            for (int r = 1; r < grid->RowCount(); ++r)
                outcome.insert(grid->Cells(note, r), grid->Cells(2, r));
            // The count starts at 2 for the good first and last rows and adds one for each case
            // expected to be booked.
            int booked = 2;
            for (const TOutsideCase &each : OutsideCases())
                booked += QString::fromUtf8(each.Result) == QStringLiteral("√") ? 1 : 0;
            QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TranRecord")), before + booked);
            QCOMPARE(w.form->TotalImport, booked);
            // The outcome is stored after the checks above have passed. If one of them fails, the
            // next data row finds no entry for this source and makes the run again.
            results.insert(source, outcome);
            batches.insert(source, Count(QStringLiteral("SELECT MAX(SyncID) FROM SyncMaster")));
        }
        const QString remark = QStringLiteral("例%1").arg(index + 1);
        const QString result = QString::fromUtf8(c.Result);
        // A remark that is not in the result grid gives a text such as "csv/no row", which equals
        // no expected result and names the source in the failure message.
        QCOMPARE(results.value(source).value(remark, tag + QStringLiteral("no row")),
                 result == QStringLiteral("√") ? result : QStringLiteral("未导入：") + result);
        QStringList stored;
        TVtQueryPtr q = g.OpenSql(QStringLiteral("SELECT r.TranDate,r.CreditA FROM TranRecord r JOIN SyncDetail d"
                                                 " ON d.TranID=r.TranID JOIN TranDetail t ON t.DetailID=r.DetailID"
                                                 " WHERE d.SyncID=:S AND t.Comment=:C"),
                                  QVariantList{batches.value(source), remark});
        for (q->First(); !q->Eof(); q->Next())
            stored << VarToDateStr(q->Fields(0).Value()) + QLatin1Char(' ') + NullToCurr(q->Fields(1).Value()).ToString();
        g.CloseSql(q);
        // A refused case has no record, so the joined text is empty like its Booked. A line booked
        // twice would give two parts with a semicolon between them and fail.
        QCOMPARE(stored.join(QLatin1Char(';')), QString::fromUtf8(c.Booked));
    }

    void gbkBankCsv()
    {
        const QString csv = m_dir.filePath(QStringLiteral("bank.csv"));
        WriteGbk(csv, QStringLiteral("交易日期,摘要,收入,支出,余额\r\n"
                                     "2014-12-02,工资,8000.00,,9000.00\r\n"
                                     "2014-12-03,超市,,120.50,8879.50\r\n"
                                     "2014-12-05,餐费,,30.00,8849.50\r\n"));
        const int before = Count(QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
        const int batches = Count(QStringLiteral("SELECT COUNT(*) FROM SyncMaster"));
        const QString root = m_dir.filePath(QStringLiteral("run"));
        TWizard w(root);
        TFileDialogScript files([](QDialog &d) { return d.result(); }, csv);
        QTest::mouseClick(w.form->vclfilename->ComboButton(), Qt::LeftButton);
        w.Next();
        w.ChooseAccount(QStringLiteral("现金"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstmatch"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstconfirm"));
        QCOMPARE(w.form->GridConfirm->RowCount(), 4);
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstresult"));
        Click(w.form->btndoimport);
        QCOMPARE(w.form->TotalImport, 3);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TranRecord")), before + 3);
        // One run makes one SyncMaster row, and each of its three lines a row in SyncDetail.
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM SyncMaster")), batches + 1);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM SyncDetail WHERE SyncID=(SELECT MAX(SyncID) FROM "
                                      "SyncMaster)")),
                 3);
        TCommSummary expected;
        expected.ToImport = 3;
        expected.Imported = 3;
        expected.Income = Money::FromUnits(8000);
        // The two expenses add up to 150.5: 120.50 for the supermarket and 30.00 for the meal.
        // Parse is used because the sum is not a whole number.
        expected.Expense = *Money::Parse(QStringLiteral("150.5"));
        QCOMPARE(w.form->lblresult->text(), VtCommSummaryText(expected));
        // The comparison above builds its expected text with the wizard's own function, so this
        // line fixes the wording the user reads.
        QVERIFY(w.form->lblresult->text().startsWith(QStringLiteral("共有3笔要导入的流水，其中3笔被成功导入。")));
    }

    // A statement with one signed column, as banks export it, through the
    // whole wizard: the proposed match keeps the sign (salary and interest
    // income, the purchase an expense); "--" is refused as no amount, not
    // booked as 0.00; a blank line is no line.
    void signedStatement()
    {
        const QString csv = m_dir.filePath(QStringLiteral("signed.csv"));
        WriteGbk(csv, QStringLiteral("交易日期,摘要,交易金额\r\n"
                                     "2014-09-01,工资入账,\"+5,000.00\"\r\n"
                                     "2014-09-02,超市,-200.00\r\n"
                                     ",,\r\n"
                                     "2014-09-03,利息,0.55\r\n"
                                     "2014-09-04,冲正,--\r\n"));
        TWizard w(m_dir.filePath(QStringLiteral("signed")));
        ToMatchStep(w, csv);
        QCOMPARE(w.MatchSource(QStringLiteral("收入")), QStringLiteral("交易金额"));
        QCOMPARE(w.MatchSource(QStringLiteral("支出")), QStringLiteral("交易金额"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstconfirm"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstresult"));
        Click(w.form->btndoimport);
        QCOMPARE(w.form->TotalImport, 3);
        // Four lines are counted, as the blank one is left out and the refused one is not. The
        // income is 5,000.00 and 0.55, and the refused line adds to neither sum.
        QCOMPARE(w.form->lblresult->text(),
                 QStringLiteral("共有4笔要导入的流水，其中3笔被成功导入。导入的流水收入合计：5,000.55，支出合计：200.00"));
        // The refused line is the fifth in the file after the header but row 4 in the grid,
        // because the blank line has no row.
        QCOMPARE(w.form->GridResult->Cells(2, 4), QStringLiteral("未导入：金额为空"));
        QCOMPARE(LastBatch(), QStringList({QStringLiteral("ttIncome 5000 0"), QStringLiteral("ttExpense 0 200"),
                                      QStringLiteral("ttIncome 0.55 0")}));
    }

    // Statements as banks hand them out, through the whole wizard as
    // proposed: cells guarded for Excel, the statement behind a cover sheet,
    // an .xlsx and a web page each named .xls, a totals row and a print date
    // below the table, dates written 2015年1月8日. Each line is booked on its
    // day and side, and nothing else is counted.
    void statementFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sheet"); // the sheet offered first; empty for a single sheet
        QTest::addColumn<QStringList>("booked");
        // Each file's lines in a year of their own, so no file repeats another's.
        int year = 2015;
        // The helper takes its text by value, since replace changes it, and sees the year through
        // a reference. Each ++year below therefore shifts all later rows: 20150105 becomes
        // 20160105 in the second one. The texts must hold "2015" only as a year.
        auto y = [&year](QString text) { return text.replace(QStringLiteral("2015"), QString::number(year)); };
        // This and the table below are built at the moment a row is added, so the expected records
        // always carry the same year as that row's file.
        auto two = [&] {
            return QStringList{y(QStringLiteral("2015-01-05 ttIncome 1234.5 0")), y(QStringLiteral("2015-01-08 ttExpense 0 30"))};
        };
        auto table = [&] {
            return TSheetRows{{"交易日期", "摘要", "收入", "支出"},
                              {y(QStringLiteral("2015-01-05")), "工资", "1,234.50", ""},
                              {y(QStringLiteral("2015-01-08")), "午饭", "", "30.00"}};
        };
        // Spreadsheet exports write ="..." to keep a cell as text. The guard has to come off the
        // titles, dates and amounts, along with a tab inside it as in the second date, and a
        // guarded empty cell is simply empty.
        QTest::newRow("guarded cells")
            << "guarded.csv"
            << VtEncodeGB18030(y(QStringLiteral("=\"交易日期\",=\"摘要\",=\"收入\",=\"支出\"\r\n"
                                                "=\"20150105\",=\"工资\",=\"1,234.50\",=\"\"\r\n"
                                                "=\"\t20150108\",=\"午饭\",,=\"30.00\"\r\n")))
            << QString() << two();
        ++year;
        // Only some cells are guarded here, and a line with the account number stands above the
        // header.
        QTest::newRow("guarded lines under a plain header")
            << "partly.csv"
            << VtEncodeGB18030(y(QStringLiteral("账号,6222021234567890\r\n交易日期,摘要,收入,支出\r\n"
                                                "=\"20150105\",工资,=\"1,234.50\",\r\n"
                                                "=\"20150108\",午饭,,=\"30.00\"\r\n")))
            << QString() << two();
        ++year;
        // The first sheet has no dated rows and the last only a total, so the wizard should offer
        // the one in the middle. The sheet is named in the table because the choice is shown to
        // the user.
        QTest::newRow("statement behind a cover sheet")
            << "sheets.xlsx"
            << WorkbookXlsx({{QStringLiteral("说明"), {{"本对账单仅供参考"}, {"账户", "工资卡"}}},
                             {QStringLiteral("流水"), table()},
                             {QStringLiteral("汇总"), {{"合计", "1204.50"}}}})
            << QStringLiteral("流水") << two();
        ++year;
        // The name says .xls but the bytes are a zip package, so the name alone cannot decide how
        // the file is read.
        QTest::newRow("xlsx named .xls") << "xlsx.xls" << StatementXlsx(table()) << QString() << two();
        ++year;
        // Each table of the page counts as a sheet, and the statement is the second one, hence
        // 表格2. The non-breaking space in the expense cell has to be read as blank.
        QTest::newRow("web page named .xls")
            << "page.xls"
            << VtEncodeGB18030(y(QStringLiteral(
                   "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head><body>"
                   "<table><tr><td>账户明细查询</td></tr></table>"
                   "<table><tr><th>交易日期</th><th>摘要</th><th>收入</th><th>支出</th></tr>"
                   "<tr><td>2015-01-05</td><td>工资</td><td>1,234.50</td><td>&nbsp;</td></tr>"
                   "<tr><td>2015-01-08</td><td>午饭</td><td></td><td>30.00</td></tr></table></body></html>")))
            << QStringLiteral("表格2") << two();
        ++year;
        // The print date is in the second column. Neither that line nor the total has a date under
        // 交易日期, so neither may be taken for a statement line.
        QTest::newRow("totals and print date below the table")
            << "totals.csv"
            << VtEncodeGB18030(y(QStringLiteral("交易日期,摘要,收入,支出\r\n2015-01-05,工资,\"1,234.50\",\r\n"
                                                "2015-01-08,午饭,,30.00\r\n合计,,\"1,234.50\",30.00\r\n"
                                                "打印日期,2015-01-20,,\r\n")))
            << QString() << two();
        ++year;
        // The month and day come once without and once with a leading zero.
        QTest::newRow("dates written in characters")
            << "chinese.csv"
            << VtEncodeGB18030(y(QStringLiteral("交易日期,摘要,收入,支出\r\n2015年1月5日,工资,\"1,234.50\",\r\n"
                                                "2015年01月08日,午饭,,30.00\r\n")))
            << QString() << two();
    }
    void statementFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sheet);
        QFETCH(QStringList, booked);
        const QString file = m_dir.filePath(fileName);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        TWizard w(m_dir.filePath(QStringLiteral("files-") + fileName));
        ChooseFile(w, file);
        QCOMPARE(w.Step(), QStringLiteral("tstpreview"));
        // The sheet panel appears only when there is a choice to make, so a single-sheet file must
        // not show it.
        QCOMPARE(w.form->pnlsheet->isVisibleTo(w.form.get()), !sheet.isEmpty());
        if (!sheet.isEmpty())
            QCOMPARE(w.form->vclsheet->currentText(), sheet);
        w.ChooseAccount(QStringLiteral("现金"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstmatch"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstconfirm"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstresult"));
        Click(w.form->btndoimport);
        // Both places marked %1 get the same number, so this checks that as many lines were booked
        // as were found, with nothing else counted.
        QVERIFY2(w.form->lblresult->text().startsWith(
                     QStringLiteral("共有%1笔要导入的流水，其中%1笔被成功导入。").arg(booked.size())),
                 qPrintable(w.form->lblresult->text()));
        QCOMPARE(LastBatch(true), booked);
    }

    // A workbook's other sheets are offered: choosing one shows its rows.
    void otherSheetChosen()
    {
        const QString file = m_dir.filePath(QStringLiteral("choose.xlsx"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(WorkbookXlsx({{QStringLiteral("封面"), {{"对账单"}}},
                                {QStringLiteral("一月"), {{"交易日期", "金额"}, {"2015-01-05", "-1"}}},
                                {QStringLiteral("二月"), {{"交易日期", "金额"}, {"2015-02-05", "-2"}, {"2015-02-06", "3"}}}}));
        out.close();
        TWizard w(m_dir.filePath(QStringLiteral("choose")));
        ChooseFile(w, file);
        // The cover has no dated row, so the first sheet that has one is offered. The third has
        // more rows but does not win by that.
        QCOMPARE(w.form->vclsheet->currentText(), QStringLiteral("一月"));
        QCOMPARE(w.form->lblsheethint->text(), QStringLiteral("工作簿共有3个工作表，其它工作表：封面、二月"));
        QCOMPARE(w.PreviewRow(2), (QStringList{QStringLiteral("2015-01-05"), QStringLiteral("-1")}));
        w.form->vclsheet->setFocus();
        QTest::keyClick(w.form->vclsheet, Qt::Key_Down);
        QCOMPARE(w.form->vclsheet->currentText(), QStringLiteral("二月"));
        // The title row, the header and two dated rows. The data range is worked out again for the
        // new sheet and now ends at row 3, and the hint names the sheets not shown.
        QCOMPARE(w.form->GridPreview->RowCount(), 4);
        QCOMPARE(w.PreviewRow(3), (QStringList{QStringLiteral("2015-02-06"), QStringLiteral("3")}));
        QCOMPARE(w.form->vcldatafromrow->value(), 2);
        QCOMPARE(w.form->vcldataendrow->value(), 3);
        QCOMPARE(w.form->lblsheethint->text(), QStringLiteral("工作簿共有3个工作表，其它工作表：封面、一月"));
    }

    // A statement marking each line 借 or 贷 beside an always-positive amount,
    // taken as the wizard proposes it: every line on its own side (a bank's
    // 借 is money leaving the account), and the match step says how.
    void debitCreditStatement()
    {
        const QString csv = m_dir.filePath(QStringLiteral("debitcredit.csv"));
        WriteGbk(csv, QStringLiteral("交易日期,摘要,借贷标志,金额,余额\r\n"
                                     "2015-01-05,超市,借,230.40,9769.60\r\n"
                                     "2015-01-06,工资,贷,8000.00,17769.60\r\n"
                                     "2015-01-07,还信用卡,借,1500.00,16269.60\r\n"
                                     "2015-01-08,利息,贷,0.60,16270.20\r\n"
                                     "2015-01-09,话费,借,50.00,16220.20\r\n"));
        TWizard w(m_dir.filePath(QStringLiteral("debitcredit")));
        ToMatchStep(w, csv);
        // The amount column serves both fields, each under a condition on the 借贷标志 column. The
        // grid paints that condition as a sentence the user can check.
        QCOMPARE(w.MatchShown(QStringLiteral("收入")), QStringLiteral("借贷标志为“贷”时取金额"));
        QCOMPARE(w.MatchShown(QStringLiteral("支出")), QStringLiteral("借贷标志为“借”时取金额"));
        QVERIFY(w.form->lblmatchhint->isVisibleTo(w.form.get()));
        QCOMPARE(w.form->lblmatchhint->text(), QStringLiteral("按“借贷标志”分收支：“贷”记为收入，“借”记为支出。"));
        w.Next();
        QCOMPARE(w.Step(), QStringLiteral("tstconfirm"));
        w.Next();
        Click(w.form->btndoimport);
        QCOMPARE(w.form->TotalImport, 5);
        // The sums prove the sides: 8,000.00 and 0.60 make the income, 230.40, 1,500.00 and 50.00
        // the expense.
        QCOMPARE(w.form->lblresult->text(),
                 QStringLiteral("共有5笔要导入的流水，其中5笔被成功导入。导入的流水收入合计：8,000.60，支出合计：1,780.40"));
        QCOMPARE(LastBatch(), QStringList({QStringLiteral("ttExpense 0 230.4"), QStringLiteral("ttIncome 8000 0"),
                                      QStringLiteral("ttExpense 0 1500"), QStringLiteral("ttIncome 0.6 0"),
                                      QStringLiteral("ttExpense 0 50")}));
    }

    // An always-positive amount with nothing to say each line's side is not
    // taken for income: 收入 and 支出 are left to the user, and the match
    // step says so.
    void positiveAmountLeftToUser()
    {
        const QString csv = m_dir.filePath(QStringLiteral("positive.csv"));
        WriteGbk(csv, QStringLiteral("交易日期,摘要,交易金额\r\n2015-01-05,超市,230.40\r\n2015-01-06,工资,8000.00\r\n"));
        TWizard w(m_dir.filePath(QStringLiteral("positive")));
        ToMatchStep(w, csv);
        // An empty text means that the field is listed and left open. In signedStatement the same
        // column title is taken for both fields, as that file has a negative amount to go by.
        QCOMPARE(w.MatchSource(QStringLiteral("收入")), QString());
        QCOMPARE(w.MatchSource(QStringLiteral("支出")), QString());
        QVERIFY(w.form->lblmatchhint->isVisibleTo(w.form.get()));
        QVERIFY2(w.form->lblmatchhint->text().startsWith(QStringLiteral("“交易金额”没有负数")),
                 qPrintable(w.form->lblmatchhint->text()));
    }

    // The same statement imported a second time in add mode is said before
    // anything is entered: skipping enters nothing, going on enters it all
    // again, cancelling leaves the run to be started. Its two genuine
    // identical coffees count as two lines both times.
    void sameStatementTwice_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("entered");
        // The three answers map to the wizard's choices: Yes skips the repeated lines, No enters
        // them all the same, Cancel does not run. The second number is how many records the second
        // run adds.
        QTest::newRow("skip") << int(mrYes) << 0;
        QTest::newRow("go on") << int(mrNo) << 3;
        QTest::newRow("cancel") << int(mrCancel) << 0;
    }
    void sameStatementTwice()
    {
        QFETCH(int, answer);
        QFETCH(int, entered);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString csv = m_dir.filePath(QStringLiteral("twice-%1.csv").arg(tag));
        // The tag is part of every remark, so the three data rows, which share one book, do not
        // count as repeats of each other. Without it the first import of a later row would already
        // raise the question.
        WriteGbk(csv, QStringLiteral("交易日期,摘要,收入,支出\r\n"
                                     "2014-10-01,咖啡%1,,5.00\r\n"
                                     "2014-10-01,咖啡%1,,5.00\r\n"
                                     "2014-10-02,奖金%1,300,\r\n").arg(tag));
        // Only remarks ending in this row's tag are counted, which leaves out the lines of other
        // cases.
        const QString mine = QStringLiteral("SELECT COUNT(*) FROM TranRecord r JOIN TranDetail d ON d.DetailID=r.DetailID"
                                            " WHERE d.Comment LIKE '%' || '%1'").arg(tag);
        vttest::TRecordingMessages messages;
        messages.answer = answer;
        {
            TWizard w(m_dir.filePath(QStringLiteral("twice1-%1").arg(tag)));
            ToConfirm(w, csv);
            w.Next();
            Click(w.form->btndoimport);
            // On the first import nothing is in the book yet, and the two identical coffees in one
            // file must not raise the question by themselves.
            QCOMPARE(messages.messages, QStringList());
            QCOMPARE(w.form->TotalImport, 3);
        }
        QCOMPARE(Count(mine), 3);
        const int batches = Count(QStringLiteral("SELECT COUNT(*) FROM SyncMaster"));
        TWizard w(m_dir.filePath(QStringLiteral("twice2-%1").arg(tag)));
        ToConfirm(w, csv);
        w.Next();
        Click(w.form->btndoimport);
        // One question, with all three lines found as repeats. The coffees are alike in every
        // column, so counting distinct lines would give two.
        QCOMPARE(messages.messages, QStringList({VtRepeatQuestion(3, 3)}));
        QVERIFY(messages.messages.at(0).contains(QStringLiteral("其中3笔与账本中已有记录相同")));
        QCOMPARE(Count(mine), 3 + entered);
        // Cancelling leaves no batch behind, the run button can be pressed again and no result is
        // shown. The case ends here because the checks below are about a finished run.
        if (answer == mrCancel) {
            QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM SyncMaster")), batches);
            QVERIFY(w.form->btndoimport->isEnabled());
            QVERIFY(w.form->lblresult->text().isEmpty());
            return;
        }
        QCOMPARE(w.form->TotalImport, entered);
        // Skipped lines do not count as lines to import, so the skip case reads 共有0笔 and not 共有3笔.
        QVERIFY2(w.form->lblresult->text().startsWith(
                     QStringLiteral("共有%1笔要导入的流水，其中%1笔被成功导入。").arg(entered)),
                 qPrintable(w.form->lblresult->text()));
        if (answer == mrYes)
            for (int r = 1; r < w.form->GridResult->RowCount(); ++r) {
                QCOMPARE(w.form->GridResult->Cells(1, r), QStringLiteral("跳过"));
                QCOMPARE(w.form->GridResult->Cells(2, r), VtRepeatSkipped());
            }
    }
};

VT_TEST_CLASS(TestCommImportRun)

#include "tst_commimportwizard.moc"
