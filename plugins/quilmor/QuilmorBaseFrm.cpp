/*
 * Provides the date range, status line and file import that the bank forms share. The constructor
 * builds the date part, and a derived constructor then calls CreateBankControls for the file part.
 * An import runs from btnimportClick through VerifyInput, FindFile, NewXML, the derived ParseExcel
 * and SaveXML to ReturnToMain; a web capture joins at FinishDetail instead. The steps share
 * FFromDate, FEndDate and FInFile, and a step that fails leaves its reason in FErrorMsg for the
 * status line.
 */
#include "QuilmorBaseFrm.h"

#include "ModalFrm.h"
#include "VtError.h"
#include "VtDateEdit.h"
#include "VtTBXControlsEdit.h"
#include "VtTheme.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quilmor {

namespace {

// The open-folder picture of the style, plain and lit (under the mouse).
QList<QPixmap> FileButtonImages(const QWidget *widget)
{
    const int size = VtThemeMetric::SmallIcon;
    const QPixmap normal = widget->style()->standardIcon(QStyle::SP_DirOpenIcon, nullptr, widget).pixmap(size, size);
    QPixmap lit = normal;
    QPainter painter(&lit);
    // SourceAtop colours only where the icon has pixels, so its transparent surroundings stay
    // transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(lit.rect(), QColor::fromRgba(VtThemeColor::FocusRing).lighter(150));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The plain icon goes back on top at 55 percent, so on opaque pixels 45 percent of the tint
    // shows through.
    painter.setOpacity(0.55);
    painter.drawPixmap(0, 0, normal);
    painter.end();
    // The order matters: eventFilter takes index 0 as plain and index 1 as lit.
    return {normal, lit};
}

} // namespace

TBaseForm::TBaseForm(QWidget *owner) : QWidget(owner), TDetailFormKit(dskBank)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(VtThemeMetric::LayoutMargin, VtThemeMetric::LayoutMargin,
                               VtThemeMetric::LayoutMargin, VtThemeMetric::LayoutMargin);
    layout->setSpacing(VtThemeMetric::Spacing * 2);

    pnlbasetop = new QFrame(this);
    pnlbasetop->setObjectName(QStringLiteral("pnlbasetop"));
    auto *top = new QVBoxLayout(pnlbasetop);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(VtThemeMetric::Spacing * 2);
    lblstatushint = new QLabel(QStringLiteral("正在等待"), pnlbasetop);
    lblstatushint->setObjectName(QStringLiteral("lblstatushint"));
    lblstatushint->setWordWrap(true);
    VtSetTextRole(lblstatushint, QStringLiteral("warning"));
    top->addWidget(lblstatushint);

    gbxdate = new QGroupBox(QStringLiteral("同步日期范围："), pnlbasetop);
    gbxdate->setObjectName(QStringLiteral("gbxdate"));
    auto *dates = new QHBoxLayout(gbxdate);
    dates->setSpacing(VtThemeMetric::Spacing);
    lbldatefrom = new QLabel(QStringLiteral("开始日期："), gbxdate);
    lbldatefrom->setObjectName(QStringLiteral("lbldatefrom"));
    dtpdatefrom = new TVtDateEdit(gbxdate);
    dtpdatefrom->setObjectName(QStringLiteral("dtpdatefrom"));
    lbldatefrom->setBuddy(dtpdatefrom);
    lbldateto = new QLabel(QStringLiteral("截止日期："), gbxdate);
    lbldateto->setObjectName(QStringLiteral("lbldateto"));
    dtpdateto = new TVtDateEdit(gbxdate);
    dtpdateto->setObjectName(QStringLiteral("dtpdateto"));
    lbldateto->setBuddy(dtpdateto);
    dates->addWidget(lbldatefrom);
    dates->addWidget(dtpdatefrom);
    dates->addSpacing(VtThemeMetric::Spacing * 3);
    dates->addWidget(lbldateto);
    dates->addWidget(dtpdateto);
    dates->addStretch(1);
    top->addWidget(gbxdate);
    layout->addWidget(pnlbasetop);

    // Comes last because it writes into the two date editors created above.
    FormCreate();
}

TBaseForm::~TBaseForm() = default;

void TBaseForm::FormCreate()
{
    InitDetailForm();
    FAcctName.clear();
    FInFile.clear();
    dtpdatefrom->SetDate(FFromDate.DateOnly());
    dtpdateto->SetDate(FEndDate.DateOnly());
}

// Called from a derived constructor, since it needs the status label and the layout that the base
// constructor made. FindFile, eventFilter and btnimportClick test vclfilename for null before they
// use it.
void TBaseForm::CreateBankControls(const TBankFormTexts &texts)
{
    setWindowTitle(texts.Caption);
    SetStatus(texts.Status);
    FFileFilter = texts.FileFilter;
    ImageList1 = FileButtonImages(this);

    GroupBox1 = new QGroupBox(QStringLiteral("同步方式："), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *group = new QVBoxLayout(GroupBox1);
    group->setSpacing(VtThemeMetric::Spacing);
    lblfilename = new QLabel(texts.FileLabel, GroupBox1);
    lblfilename->setObjectName(QStringLiteral("lblfilename"));
    group->addWidget(lblfilename);
    auto *row = new QHBoxLayout;
    row->setSpacing(VtThemeMetric::Spacing);
    vclfilename = new TVtComboEdit(GroupBox1);
    vclfilename->setObjectName(QStringLiteral("vclfilename"));
    vclfilename->SetGlyph(ImageList1.value(0));
    vclfilename->SetAlwaysEnable(true);
    vclfilename->SetButtonHint(QStringLiteral("选择文件"));
    vclfilename->setMinimumWidth(360);
    // The form watches the button inside the edit, so eventFilter can swap the glyph as the mouse
    // enters and leaves.
    vclfilename->ComboButton()->installEventFilter(this);
    lblfilename->setBuddy(vclfilename);
    connect(vclfilename, &TVtComboEdit::ButtonClick, this, &TBaseForm::FileButtonClick);
    btnimport = new QPushButton(QStringLiteral("导入文件"), GroupBox1);
    btnimport->setObjectName(QStringLiteral("btnimport"));
    // Enter anywhere in the dialog imports the file.
    btnimport->setDefault(true);
    connect(btnimport, &QPushButton::clicked, this, &TBaseForm::btnimportClick);
    row->addWidget(vclfilename, 1);
    row->addWidget(btnimport);
    group->addLayout(row);
    static_cast<QVBoxLayout *>(layout())->addWidget(GroupBox1);
    // The stretch must stay the last item of the layout: TCcbForm removes the item at count() - 1
    // to make room for its browser.
    static_cast<QVBoxLayout *>(layout())->addStretch(1);

    setTabOrder(dtpdatefrom, dtpdateto);
    setTabOrder(dtpdateto, vclfilename);
    setTabOrder(vclfilename, btnimport);
    setFocusProxy(vclfilename);
}

bool TBaseForm::eventFilter(QObject *watched, QEvent *event)
{
    // The size test guards the two fixed indices below. The event is passed on in either case, so
    // the button still handles it itself.
    if (vclfilename && watched == vclfilename->ComboButton() && ImageList1.size() == 2) {
        if (event->type() == QEvent::Enter)
            vclfilename->SetGlyph(ImageList1[1]);
        else if (event->type() == QEvent::Leave)
            vclfilename->SetGlyph(ImageList1[0]);
    }
    return QWidget::eventFilter(watched, event);
}

void TBaseForm::SetStatus(const QString &text)
{
    // setText only schedules a paint, which would wait for the event loop while an import is
    // running; hence the immediate repaint.
    lblstatushint->setText(text);
    // A long parse keeps the dialog painted with its step.
    lblstatushint->repaint();
}

bool TBaseForm::VerifyInput()
{
    // Both dates are stored even when the check fails. Only whole days are compared, so 5 March to
    // 5 March passes, while 6 March to 5 March is refused.
    FFromDate = dtpdatefrom->Date();
    FEndDate = dtpdateto->Date();
    if (FFromDate.DayNumber() > FEndDate.DayNumber()) {
        SetStatus(QStringLiteral("请正确选择日期！"));
        return false;
    }
    return true;
}

bool TBaseForm::Login()
{
    // A form without a web login keeps this answer; TCcbForm overrides it.
    return false;
}

bool TBaseForm::FindFile()
{
    FInFile = vclfilename ? vclfilename->text() : QString();
    // isFile is false for a missing path and for a folder alike. The message is only stored here;
    // btnimportClick shows it.
    if (!QFileInfo(FInFile).isFile()) {
        FErrorMsg = QStringLiteral("要导入的文件不存在");
        return false;
    }
    return true;
}

bool TBaseForm::ParseHtml()
{
    return false;
}

bool TBaseForm::ParseExcel()
{
    return false;
}

void TBaseForm::NewXML()
{
    // The qualified name reaches the kit's version; a plain NewXML() would call this method again
    // without end.
    TDetailFormKit::NewXML();
}

void TBaseForm::SaveXML()
{
    TDetailFormKit::SaveXML();
}

bool TBaseForm::WriteXML(const QStringList &)
{
    // Writes nothing by default; TAbcForm overrides it to pass its rows to WriteBankRow.
    return false;
}

void TBaseForm::FinishDetail()
{
    // SaveXML is virtual: in TCcbForm it takes the captured text, which must therefore be set
    // before this method is called.
    SaveXML();
    SetStatus(QStringLiteral("状态：已完成明细下载。"));
    ReturnToMain();
}

void TBaseForm::btnimportClick()
{
    // A second call during an import is ignored, as it would replace the document and FInFile
    // under the first.
    if (FRunning || !vclfilename)
        return;
    // Tested before FindFile so that an empty field asks for a file instead of reporting a missing
    // one.
    if (vclfilename->text().isEmpty()) {
        SetStatus(QStringLiteral("请选择要导入的数据文件！"));
        return;
    }
    if (!VerifyInput())
        return;
    FRunning = true;
    btnimport->setEnabled(false);
    // Each return below must call this first, or the button stays disabled and later clicks are
    // ignored.
    const auto done = [this] {
        FRunning = false;
        btnimport->setEnabled(true);
    };
    SetStatus(QStringLiteral("正在下载数据"));
    if (!FindFile()) {
        SetStatus(FErrorMsg);
        done();
        return;
    }
    SetStatus(QStringLiteral("已成功下载数据"));
    // A new document for each attempt, so a retry does not add to the rows of a failed parse.
    NewXML();
    SetStatus(QStringLiteral("正在解析数据"));
    // An override that returns false must have set FErrorMsg, or the status line shows an old
    // reason or none.
    if (!ParseExcel()) {
        SetStatus(FErrorMsg);
        done();
        return;
    }
    SaveXML();
    SetStatus(QStringLiteral("已成功解析数据"));
    // The form is put back in order before ReturnToMain hands over the result; nothing on it is
    // touched afterwards.
    done();
    ReturnToMain();
}

bool TBaseForm::RunBankParse(const TBankRules &rules, const std::function<bool()> &parse)
{
    if (!XMLDoc())
        NewXML();
    bool result = false;
    try {
        // Made inside the try, so a failure here is reported like one in the parse. The range is
        // the one VerifyInput stored.
        FRecords = std::make_unique<TBankRecordWriter>(rules, *XMLDoc(), FFromDate, FEndDate);
        result = parse();
    } catch (const std::exception &e) {
        // For an empty text file the status line reads 解析数据时发生错误：文件是空的.
        FErrorMsg = QStringLiteral("解析数据时发生错误：") + VtExceptionMessage(e);
        result = false;
    }
    // The writer works on the current document, so it is dropped before a later NewXML can replace
    // that.
    FRecords.reset();
    return result;
}

bool TBaseForm::WriteBankRow(const QStringList &row)
{
    // False for a row sent outside RunBankParse, when there is no writer, and otherwise the
    // writer's own answer.
    return FRecords && FRecords->WriteXML(row);
}

void TBaseForm::FileButtonClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(FFileFilter);
    // Cancelling keeps the path already in the field. value(0) gives an empty string for an empty
    // selection, and choosing a file does not start the import.
    if (VtExecModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().value(0).isEmpty())
        vclfilename->setText(dialog.selectedFiles().value(0));
}

} // namespace quilmor
