/*
 * Lists file references in a grid, previews the selected one and lets the user add, delete or open
 * it. InitForm stores the owner and LoadList fills the grid through the virtual LoadAttach; a
 * selection then passes through GridClick to Preview, which picks one of three stacked pages.
 * Adding and deleting call the virtual storage operations inside VtInTrans and then update the
 * grid. The grid cells hold the working data: column 1 the ID, column 2 the path. Grid row 0 is
 * the header, so entry FSelectedRow sits in grid row FSelectedRow + 1.
 */
#include "AttachFrm.h"

#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTheme.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These indexes must match the order in which the constructor adds the pages to pcpreview.
constexpr int kPicturePage = 0;
constexpr int kDocumentPage = 1;
constexpr int kNoPreviewPage = 2;

const QString kNotThereText = QStringLiteral("尚未新增文件或文档的存放位置已经改变，软件不能预览或打开。"
                                             "如果是文档的存放位置改变引起，请删除后再新增！");
const QString kUnreadableText = QStringLiteral("这个图片文件无法读取，不能预览。");

// A picture decoded no larger than the frame it is shown in: a phone photo
// or a scan read whole would pass the image memory limit (and take long)
// for a preview a few hundred pixels wide. A null image: it cannot be read.
QImage PreviewImage(const QString &APath, const QSize &AFrame)
{
    QImageReader reader(APath);
    reader.setAutoTransform(true);
    // Asks for the size without decoding the picture. When the format cannot tell it, the size is
    // invalid and the picture is read unscaled. For example, 4000 by 3000 in a frame of 640 by 520
    // is decoded at 640 by 480.
    QSize size = reader.size();
    if (size.isValid() && AFrame.isValid() && (size.width() > AFrame.width() || size.height() > AFrame.height())) {
        size.scale(AFrame, Qt::KeepAspectRatio);
        // Scaling can round a side down to 0: 10000 by 5 in a frame of 320 by 260 gives 320 by 0,
        // which is raised to 320 by 1.
        reader.setScaledSize(size.expandedTo(QSize(1, 1)));
    }
    return reader.read();
}

QLabel *WrappedLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TAttachForm::TAttachForm(QWidget *parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("AttachForm"));
    SetFormTitle(QStringLiteral("附件"));
    auto *layout = new QVBoxLayout(TitleBar);
    auto *body = new QHBoxLayout();
    layout->addLayout(body, 1);

    Grid = new VtGrid(TitleBar);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetColCount(3);
    Grid->SetColumnName(0, QStringLiteral("filename"));
    Grid->SetColumnName(1, QStringLiteral("id"));
    Grid->SetColumnName(2, QStringLiteral("path"));
    Grid->SetColWidths(0, 180);
    // The ID column gets width 0, but DeleteClick and NextFreeRow read its cells.
    Grid->SetColWidths(1, 0);
    Grid->SetColWidths(2, 0);
    Grid->horizontalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->setDefaultSectionSize(60);
    Grid->setIconSize(QSize(32, 32));
    // FSelectedRow is a position, not an ID; sorting would put another file under it.
    Grid->SetSortOnHeaderClick(false);
    Grid->setMinimumWidth(220);
    body->addWidget(Grid);
    // Both signals end in GridClick. If one click raises both, the second call only sets the same
    // selection and preview again.
    connect(Grid, &VtGrid::ClickCell, this, [this](int ARow, int) { GridClick(ARow); });
    connect(Grid, &VtGrid::RowChanged, this, [this](int ARow) { GridClick(ARow); });

    pcpreview = new QStackedWidget(TitleBar);
    pcpreview->setObjectName(QStringLiteral("pcpreview"));
    pcpreview->setMinimumSize(320, 260);
    body->addWidget(pcpreview, 1);

    // 0: the picture, stretched to its frame; a click opens the file.
    imgpreview = new QLabel(pcpreview);
    imgpreview->setObjectName(QStringLiteral("imgpreview"));
    imgpreview->setScaledContents(true);
    imgpreview->setToolTip(QStringLiteral("点击以默认程序打开！"));
    imgpreview->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so eventFilter watches for the mouse release.
    imgpreview->installEventFilter(this);
    pcpreview->addWidget(imgpreview);

    // 1: a document: its path and a button that opens it.
    auto *document = new QWidget(pcpreview);
    document->setObjectName(QStringLiteral("tsdocument"));
    auto *docLayout = new QVBoxLayout(document);
    lbldocpath = WrappedLabel(QString(), document, "lbldocpath");
    btnopenfile = new QPushButton(QStringLiteral("打开这个文件"), document);
    btnopenfile->setObjectName(QStringLiteral("btnopenfile"));
    docLayout->addStretch(1);
    docLayout->addWidget(lbldocpath);
    docLayout->addWidget(btnopenfile, 0, Qt::AlignHCenter);
    docLayout->addStretch(1);
    pcpreview->addWidget(document);
    // The button opens whatever the label says, so lbldocpath must hold the bare path and nothing
    // else.
    connect(btnopenfile, &QPushButton::clicked, this, [this]() { OpenWithDefaultProgram(lbldocpath->text()); });

    // 2: nothing to preview.
    auto *none = new QWidget(pcpreview);
    none->setObjectName(QStringLiteral("tsnopreview"));
    auto *noneLayout = new QVBoxLayout(none);
    lblnopreviewpath = WrappedLabel(QString(), none, "lblnopreviewpath");
    lblnopreview = WrappedLabel(kNotThereText, none, "lblnopreview");
    noneLayout->addStretch(1);
    noneLayout->addWidget(lblnopreviewpath);
    noneLayout->addWidget(lblnopreview);
    noneLayout->addStretch(1);
    pcpreview->addWidget(none);

    lblnotice = WrappedLabel(QStringLiteral("重要提示：本软件不另外保存您所添加的附件文档。请手工对相应附件进行备份。"),
                             TitleBar, "lblnotice");
    VtSetTextRole(lblnotice, QStringLiteral("warning"));
    layout->addWidget(lblnotice);

    auto *bar = new QDialogButtonBox(TitleBar);
    bar->setObjectName(QStringLiteral("pnlbutton"));
    btnadd = bar->addButton(QStringLiteral("新增"), QDialogButtonBox::ActionRole);
    btnadd->setObjectName(QStringLiteral("btnadd"));
    btndelete = bar->addButton(QStringLiteral("删除"), QDialogButtonBox::ActionRole);
    btndelete->setObjectName(QStringLiteral("btndelete"));
    btnreturn = bar->addButton(QStringLiteral("返回"), QDialogButtonBox::RejectRole);
    btnreturn->setObjectName(QStringLiteral("btnreturn"));
    layout->addWidget(bar);
    connect(btnadd, &QPushButton::clicked, this, &TAttachForm::AddClick);
    connect(btndelete, &QPushButton::clicked, this, &TAttachForm::DeleteClick);
    connect(btnreturn, &QPushButton::clicked, this, &QDialog::reject);

    pcpreview->setCurrentIndex(kNoPreviewPage);
    resize(640, 400);
}

TAttachForm::~TAttachForm() = default;

// ---------------------------------------------------------------------------
// storage, empty in the base

int TAttachForm::AddAttach(int, const QString &, const QString &, const QString &, bool, const QString &)
{
    // AddFile writes this 0 into the ID cell, and NextFreeRow counts a row with ID 0 as taken.
    return 0;
}

bool TAttachForm::UpdateAttach(int, const QString &, const QString &, const QString &, bool, const QString &)
{
    return false;
}

void TAttachForm::DeleteAttach(int, int)
{
}

TVtQueryPtr TAttachForm::LoadAttach(int)
{
    // LoadList takes null as an empty list.
    return nullptr;
}

void TAttachForm::InitForm(int SenderID)
{
    // Must be set before LoadList, which passes it to LoadAttach.
    FSenderID = SenderID;
    LoadList();
}

bool TAttachForm::HasAttach(int)
{
    return false;
}

// ---------------------------------------------------------------------------
// the list

void TAttachForm::LoadList()
{
    Grid->ClearRows();
    // The header and one blank row. NextFreeRow hands out that blank row first and appends from
    // the second file on, so three files end with a row count of 4.
    Grid->SetRowCount(2);
    QString first;
    if (TVtQueryPtr q = LoadAttach(FSenderID)) {
        for (q->First(); !q->Eof(); q->Next()) {
            const QString path = NullToStr(q->Value(QStringLiteral("FileName")));
            PutRow(NextFreeRow(), NullToInt(q->Value(QStringLiteral("ID"))), path);
            // Keeps the first path that is not empty. With no records it stays empty, and Preview
            // then shows the page without a preview.
            if (first.isEmpty())
                first = path;
        }
    }
    Preview(first);
}

int TAttachForm::NextFreeRow()
{
    for (int r = 1; r < Grid->RowCount(); ++r) {
        bool ok = false;
        // An empty cell fails to convert and marks the row free, as does a negative number; "12"
        // marks it taken.
        const int id = Grid->Cells(1, r).toInt(&ok);
        if (!ok || id < 0)
            return r;
    }
    Grid->SetRowCount(Grid->RowCount() + 1);
    // Rows count from 0 with the header, so after growing from 3 to 4 the new row is 3.
    return Grid->RowCount() - 1;
}

void TAttachForm::PutRow(int ARow, int AID, const QString &APath)
{
    // Created at the first call and shared by later rows and dialogs.
    static QFileIconProvider icons;
    const QFileInfo info(APath);
    Grid->SetCells(1, ARow, QString::number(AID));
    Grid->SetCells(2, ARow, APath);
    Grid->SetCells(0, ARow, info.fileName());
    Grid->SetCellIcon(0, ARow, icons.icon(info));
    // The visible cell has only the file name; the hint shows which folder it is in.
    Grid->SetCellHint(0, ARow, APath);
}

int TAttachForm::PreviewPageOf(const QString &APath)
{
    // Goes by existence and extension, not by content: an existing "a.jpg" gives 0, "a.pdf" gives
    // 1, and a missing file gives 2 whatever its extension.
    const QFileInfo info(APath);
    if (APath.isEmpty() || !info.exists())
        return kNoPreviewPage;
    // EMF and WMF have no reader here: they show as documents.
    static const QStringList pictures = {QStringLiteral("GIF"), QStringLiteral("BMP"), QStringLiteral("JPG"),
                                         QStringLiteral("JPEG"), QStringLiteral("ICO")};
    return pictures.contains(info.suffix().toUpper()) ? kPicturePage : kDocumentPage;
}

int TAttachForm::PreviewPage() const
{
    return pcpreview->currentIndex();
}

void TAttachForm::Preview(const QString &APath)
{
    // Records the path asked for even when the file is missing or unreadable; AddFile compares
    // against it.
    FPreviewPath = APath;
    int page = PreviewPageOf(APath);
    // An unreadable picture may have left its own message in this label, so the usual text is put
    // back first.
    lblnopreview->setText(kNotThereText);
    if (page == kDocumentPage) {
        lbldocpath->setText(APath);
    } else if (page == kPicturePage) {
        // The minimum size is the floor for a stack that layout has not yet sized. The pixel ratio
        // turns the result into device pixels: 320 by 260 at ratio 2 allows 640 by 520.
        const QSize frame = pcpreview->size().expandedTo(pcpreview->minimumSize()) * devicePixelRatio();
        const QImage image = PreviewImage(APath, frame);
        if (image.isNull()) {
            // Said, never the picture shown before it.
            imgpreview->clear();
            lblnopreview->setText(kUnreadableText);
            page = kNoPreviewPage;
        } else {
            imgpreview->setPixmap(QPixmap::fromImage(image));
        }
    }
    // Tested after the picture branch, because a picture that fails to decode switches to this
    // page there.
    if (page == kNoPreviewPage)
        lblnopreviewpath->setText(APath);
    pcpreview->setCurrentIndex(page);
}

void TAttachForm::GridClick(int ARow)
{
    // The header row and negative rows change neither the selection nor the preview.
    if (ARow <= 0)
        return;
    FSelectedRow = ARow - 1;
    Preview(Grid->Cells(2, ARow));
}

// ---------------------------------------------------------------------------
// buttons

void TAttachForm::AddClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (VtExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    AddFile(dialog.selectedFiles().first());
}

void TAttachForm::AddFile(const QString &APath)
{
    if (APath.isEmpty())
        return;
    int id = 0;
    // The new ID leaves the lambda through the captured reference. File type, comment and password
    // are passed empty, with encryption off.
    VtInTrans(VtRequireGlobal(), QStringLiteral("AttachFrm"), QStringLiteral("TAttachForm.btnaddClick"),
              [&]() { id = AddAttach(FSenderID, APath, QString(), QString(), false, QString()); });
    const int row = NextFreeRow();
    PutRow(row, id, APath);
    // The file just added is the one shown and the one 删除 takes.
    Grid->SelectRow(row); // its row change previews it
    // Covers the case where SelectRow brings no row change. The first file of an empty list goes
    // to row 1 while FSelectedRow is already 0; the path comparison still notices that the preview
    // is out of date.
    if (FSelectedRow != row - 1 || FPreviewPath != APath)
        GridClick(row);
}

void TAttachForm::DeleteClick()
{
    bool ok = false;
    const int id = Grid->Cells(1, FSelectedRow + 1).toInt(&ok);
    // A blank row has no number in its ID cell, so with an empty list the button does nothing.
    if (!ok)
        return;
    VtInTrans(VtRequireGlobal(), QStringLiteral("AttachFrm"), QStringLiteral("TAttachForm.btndeleteClick"),
              [&]() { DeleteAttach(id, FSenderID); });
    // LoadList previews from the top of the list again, so the selection returns to entry 0.
    FSelectedRow = 0;
    LoadList();
}

bool TAttachForm::eventFilter(QObject *watched, QEvent *event)
{
    // The type test must come before the cast, which is valid only for mouse events.
    if (watched == imgpreview && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Takes the path from the selected grid row; a blank row gives an empty path, which opens
        // nothing.
        OpenWithDefaultProgram(Grid->Cells(2, FSelectedRow + 1));
        return true;
    }
    return TModalForm::eventFilter(watched, event);
}

void TAttachForm::OpenWithDefaultProgram(const QString &APath)
{
    // The desktop opens the file with its default program; no command line
    // is ever built from the path.
    if (!APath.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(APath));
}
