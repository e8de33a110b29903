#include "FirstFrm.h"

#include "DmUnit.h"
#include "VtDialogs.h"
#include "VtTheme.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kDefaultBookName = QStringLiteral("我的账本");

} // namespace

TFirstForm::TFirstForm(QWidget *parent) : TModalForm(parent)
{
    SetFormTitle(QStringLiteral("欢迎使用Vantrel理财"));
    auto *layout = new QVBoxLayout(TitleBar);
    pcFirst = new QStackedWidget(TitleBar);
    pcFirst->setObjectName(QStringLiteral("pcFirst"));
    layout->addWidget(pcFirst);

    tsWelcome = new QWidget(pcFirst);
    tsWelcome->setObjectName(QStringLiteral("tsWelcome"));
    auto *welcome = new QVBoxLayout(tsWelcome);
    lblHeading = new QLabel(QStringLiteral("欢迎使用Vantrel理财"), tsWelcome);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setProperty(VtThemeProperty::Text, QStringLiteral("title"));
    // What a book is and where it is kept, before the user is asked for one.
    lblAbout = new QLabel(QStringLiteral("账簿是一个加密文件，保存您的全部账户和收支记录；新账簿默认保存在“%1”文件夹中。")
                              .arg(QDir::toNativeSeparators(GetDataPath())),
                          tsWelcome);
    lblAbout->setObjectName(QStringLiteral("lblAbout"));
    lblAbout->setWordWrap(true);
    // A dialog sizes itself by the sentence's width-free height: wide enough
    // for some 34 characters a line, it takes its three lines on any screen
    // and scale instead of being cut to two.
    // On a screen too narrow for that the sentence wraps onto more lines.
    int wide = lblAbout->fontMetrics().horizontalAdvance(QStringLiteral("账")) * 34;
    if (const QScreen *screen = this->screen())
        wide = std::min(wide, screen->availableGeometry().width() - 4 * VtThemeMetric::DialogMargin);
    lblAbout->setMinimumWidth(wide);
    welcome->addWidget(lblHeading);
    welcome->addWidget(lblAbout);
    btnNewBook = new QPushButton(QStringLiteral("我是新用户，我要建立新账簿"), tsWelcome);
    btnNewBook->setObjectName(QStringLiteral("btnNewBook"));
    btnOpenBook = new QPushButton(QStringLiteral("我是老用户，我要打开已有账簿"), tsWelcome);
    btnOpenBook->setObjectName(QStringLiteral("btnOpenBook"));
    welcome->addStretch(1);
    welcome->addWidget(btnNewBook);
    welcome->addWidget(btnOpenBook);
    welcome->addStretch(1);
    pcFirst->addWidget(tsWelcome);

    tsBookName = new QWidget(pcFirst);
    tsBookName->setObjectName(QStringLiteral("tsBookName"));
    auto *bookName = new QVBoxLayout(tsBookName);
    lblBookName = new QLabel(QStringLiteral("请输入账簿名称："), tsBookName);
    lblBookName->setObjectName(QStringLiteral("lblBookName"));
    edtBookName = new QLineEdit(kDefaultBookName, tsBookName);
    edtBookName->setObjectName(QStringLiteral("edtBookName"));
    lblBookName->setBuddy(edtBookName);
    lblPortable = new QLabel(
        QStringLiteral("软件现在运行在绿色版模式，账本及个人设置将默认保存在软件安装目录下的data文件夹。"), tsBookName);
    lblPortable->setObjectName(QStringLiteral("lblPortable"));
    lblPortable->setWordWrap(true);
    btnOK = new QPushButton(QStringLiteral("确定"), tsBookName);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    bookName->addWidget(lblBookName);
    bookName->addWidget(edtBookName);
    bookName->addWidget(lblPortable);
    bookName->addStretch(1);
    bookName->addWidget(btnOK, 0, Qt::AlignRight);
    pcFirst->addWidget(tsBookName);

    pcFirst->setCurrentWidget(tsWelcome);
    connect(btnNewBook, &QPushButton::clicked, this, &TFirstForm::btnNewBookClick);
    connect(btnOpenBook, &QPushButton::clicked, this, &TFirstForm::btnOpenBookClick);
    connect(btnOK, &QPushButton::clicked, this, &TFirstForm::btnOKClick);
}

void TFirstForm::btnNewBookClick()
{
    if (IsPortableMode()) {
        // The book goes beside the program: ask for its name here.
        pcFirst->setCurrentWidget(tsBookName);
        edtBookName->setFocus();
        edtBookName->selectAll();
        return;
    }
    FResult = 0;
    done(mrOk);
}

void TFirstForm::btnOpenBookClick()
{
    FResult = 1;
    done(mrOk);
}

void TFirstForm::btnOKClick()
{
    QString name = edtBookName->text().trimmed();
    if (name.isEmpty())
        name = kDefaultBookName;
    FBookFile = name + QStringLiteral(".vtb");
    FResult = 0;
    done(mrOk);
}

int ExecuteFirstForm(QString &bookFile)
{
    TFirstForm form;
    // Escape or the close box chooses nothing: -1.
    if (VtExecModal(form) != mrOk)
        return -1;
    // Only the dialog's own buttons change the name.
    if (!form.BookFile().isEmpty())
        bookFile = form.BookFile();
    return form.Result();
}
