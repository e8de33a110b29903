/*
 * Edits the motto and the calendar picture path kept in the user's preferences. The constructor
 * loads both values with fallbacks, SetImgFile records a path and draws its preview, and OkClicked
 * writes the motto from the edit field and the path from ImgFile. Until then the preferences are
 * not written, so cancelling leaves them as they were.
 */
#include "CustomWelcome.h"

#include "HomeFrm.h"

#include "VtIniFile.h"
#include "VtProgram.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kSection = QStringLiteral("WELCOME");
const QString kDialogMotto = QStringLiteral("你不理财，财不理你！");

QString DefaultCalendarImage()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/images/Calendar.png");
}

} // namespace

TCustomWelcomeForm::TCustomWelcomeForm(QWidget *parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("TCustomWelcomeForm"));
    SetFormTitle(QStringLiteral("定制欢迎界面"));
    TopicID = QStringLiteral("TCustomWelcomeForm");
    QFormLayout *form = NewFormLayout();
    vclmotto = new QLineEdit(TitleBar);
    vclmotto->setObjectName(QStringLiteral("vclmotto"));
    vclmotto->setMinimumWidth(300);
    form->addRow(VtFormLabel(QStringLiteral("理财格言")), vclmotto);
    vclimgfile = new QLabel(TitleBar);
    vclimgfile->setObjectName(QStringLiteral("vclimgfile"));
    vclimgfile->setFixedSize(220, 160);
    vclimgfile->setFrameShape(QFrame::StyledPanel);
    vclimgfile->setAlignment(Qt::AlignCenter);
    btnchangeimg = new QPushButton(QStringLiteral("更换图片"), TitleBar);
    btnchangeimg->setObjectName(QStringLiteral("btnchangeimg"));
    btnchangeimg->setAutoDefault(false);
    auto *picture = new QHBoxLayout;
    picture->addWidget(vclimgfile);
    picture->addWidget(btnchangeimg, 0, Qt::AlignBottom);
    picture->addStretch(1);
    form->addRow(VtFormLabel(QStringLiteral("日历图片")), picture);
    connect(btnchangeimg, &QPushButton::clicked, this, &TCustomWelcomeForm::ChangeImage);
    AddButtonBar();

    QString motto = kDialogMotto;
    // These values stand when there is no program object, and they also serve as the fallbacks for
    // keys the preferences do not hold.
    QString image = DefaultCalendarImage();
    // The program's own preferences object: a second handle on the same file
    // would lose one side's changes when the program writes it back.
    if (TVtProgram *program = VtProgramObject()) {
        TVtIniFile *habit = program->UserHabit();
        motto = habit->ReadString(kSection, QStringLiteral("MOTTO"), kDialogMotto);
        image = habit->ReadString(kSection, QStringLiteral("CALENDARIMG"), image);
    }
    vclmotto->setText(motto);
    SetImgFile(image);
}

void TCustomWelcomeForm::SetImgFile(const QString &AFile)
{
    // The path is kept exactly as given, before the checks below. They decide about the preview
    // alone, and OkClicked saves this value.
    ImgFile = AFile;
    // Without a picture the box says how to choose one.
    vclimgfile->setText(QStringLiteral("点击“更换图片”选择日历图片"));
    vclimgfile->setWordWrap(true);
    // Stored paths may use backslashes, which Qt does not take as separators on every platform.
    // The change applies to this local copy, not to ImgFile.
    const QString path = QString(AFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QFileInfo(path).isFile())
        return;
    QImageReader reader(path);
    // QImageReader::size can usually be read without decoding the picture, so an oversized one is
    // turned away before memory is spent on it.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > 8192 || size.height() > 8192)
        return;
    // Scales while reading and leaves 4 pixels for the frame. The 220 by 160 box gives 216 by 156,
    // so a 1000 by 1000 picture is read as 156 by 156.
    reader.setScaledSize(size.scaled(vclimgfile->size() - QSize(4, 4), Qt::KeepAspectRatio));
    const QImage image = reader.read();
    // Setting a pixmap replaces the hint text; if the read fails, the hint stays.
    if (!image.isNull())
        vclimgfile->setPixmap(QPixmap::fromImage(image));
}

void TCustomWelcomeForm::ChangeImage()
{
    // An empty name means nothing was chosen, and the picture shown so far is kept.
    const QString file = HomeChoosePicture(this);
    if (!file.isEmpty())
        SetImgFile(file);
}

void TCustomWelcomeForm::OkClicked()
{
    if (TVtProgram *program = VtProgramObject()) {
        TVtIniFile *habit = program->UserHabit();
        habit->WriteString(kSection, QStringLiteral("MOTTO"), vclmotto->text());
        habit->WriteString(kSection, QStringLiteral("CALENDARIMG"), ImgFile);
        // Written at once, as the dialog promises.
        habit->UpdateFile();
    }
    accept();
}

// True means the dialog was closed with OK; the values are already written by then.
bool ShowCustomWelcomeDlg()
{
    TCustomWelcomeForm form;
    return VtExecModal(form) == QDialog::Accepted;
}
