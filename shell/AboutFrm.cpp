/*
 * Fills the About box from values fixed at build time and from the program file's date, and offers
 * the version and address texts as free functions that other code can call too. The constructor
 * builds two groups, software and contact, and ExecuteAboutForm shows the box modally.
 * VtFourPartVersion and VtFileDateText answer with an empty string when they have no valid result,
 * which leaves the label blank.
 */
#include "AboutFrm.h"

#include "HelpUnit.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#ifndef VANTREL_VERSION
#error "VANTREL_VERSION is set by the build"
#endif

namespace {

// The largest value a version part may have, equal to the top of an unsigned 16-bit number.
constexpr int kMaxVersionPart = 65535;

// Makes a label whose text can be selected with the mouse, so that a version or an address can be
// copied. The parent owns it.
QLabel *ValueLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// QStringLiteral needs VANTREL_VERSION to be a quoted string literal; a bare 3.5 would not
// compile.
QString VtBuildVersionText()
{
    return QStringLiteral(VANTREL_VERSION);
}

QString VtMakerHomePage()
{
    return QStringLiteral(VT_MAKER_HOME_PAGE);
}

QString VtMakerUpgradePage()
{
    return QStringLiteral(VT_MAKER_UPGRADE_PAGE);
}

QString VtMakerInstantContact()
{
    return QStringLiteral(VT_MAKER_INSTANT);
}

QString VtMakerEMail()
{
    return QStringLiteral(VT_MAKER_EMAIL);
}

QString VtFourPartVersion(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    if (version.isEmpty() || parts.size() > 4)
        return QString();
    // At most five digits keeps toInt far from overflow; 65536 passes here and is then refused by
    // the limit.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    QStringList numbers;
    for (const QString &part : parts) {
        if (!digits.match(part).hasMatch() || part.toInt() > kMaxVersionPart)
            return QString();
        // Going through a number drops leading zeros, so "05" becomes "5".
        numbers << QString::number(part.toInt());
    }
    while (numbers.size() < 4)
        numbers << QStringLiteral("0");
    return numbers.join(QLatin1Char('.'));
}

// Uses the time of last modification, so a file that is rewritten shows the newer date.
QString VtFileDateText(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (!file.exists())
        return QString();
    return file.lastModified().date().toString(QStringLiteral("yyyy年MM月dd日"));
}

TAboutForm::TAboutForm(QWidget *parent) : TModalForm(parent)
{
    SetFormTitle(QStringLiteral("关于"));
    TopicID = QStringLiteral("TAbout");
    auto *layout = new QVBoxLayout(TitleBar);

    gbxSoftInfo = new QGroupBox(QStringLiteral("软件信息"), TitleBar);
    gbxSoftInfo->setObjectName(QStringLiteral("gbxSoftInfo"));
    auto *info = new QGridLayout(gbxSoftInfo);
    lblVersion = ValueLabel(QStringLiteral("lblVersion"), VtFourPartVersion(VtBuildVersionText()), gbxSoftInfo);
    lblDate = ValueLabel(QStringLiteral("lblDate"), VtFileDateText(QCoreApplication::applicationFilePath()),
                         gbxSoftInfo);
    info->addWidget(new QLabel(QStringLiteral("版本号："), gbxSoftInfo), 0, 0);
    info->addWidget(lblVersion, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("版本日期："), gbxSoftInfo), 1, 0);
    info->addWidget(lblDate, 1, 1);
    info->setColumnStretch(1, 1);
    layout->addWidget(gbxSoftInfo);

    gbxContact = new QGroupBox(QStringLiteral("联系信息"), TitleBar);
    gbxContact->setObjectName(QStringLiteral("gbxContact"));
    auto *contact = new QGridLayout(gbxContact);
    const QString home = VtMakerHomePage();
    // The address goes into rich text, so it is escaped in both places; an & in it would otherwise
    // be read as the start of an entity.
    lblHomePage = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(home.toHtmlEscaped(), home.toHtmlEscaped()),
                             gbxContact);
    lblHomePage->setObjectName(QStringLiteral("lblHomePage"));
    lblHomePage->setTextFormat(Qt::RichText);
    // With this off, QLabel emits linkActivated instead of opening the link itself, and
    // VtOpenWebAddress handles it.
    lblHomePage->setOpenExternalLinks(false);
    lblHomePage->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lblHomePage, &QLabel::linkActivated, this, [](const QString &link) { VtOpenWebAddress(link); });
    lblInstant = ValueLabel(QStringLiteral("lblInstant"), VtMakerInstantContact(), gbxContact);
    lblEMail = ValueLabel(QStringLiteral("lblEMail"), VtMakerEMail(), gbxContact);
    contact->addWidget(new QLabel(QStringLiteral("官方网站："), gbxContact), 0, 0);
    contact->addWidget(lblHomePage, 0, 1);
    contact->addWidget(new QLabel(QStringLiteral("即时通讯："), gbxContact), 1, 0);
    contact->addWidget(lblInstant, 1, 1);
    contact->addWidget(new QLabel(QStringLiteral("电子邮件："), gbxContact), 2, 0);
    contact->addWidget(lblEMail, 2, 1);
    lblCommunity = new QLabel(QStringLiteral("欢迎加入Vantrel用户社区，与其他用户交流理财心得，提出您的意见和建议。"),
                              gbxContact);
    lblCommunity->setObjectName(QStringLiteral("lblCommunity"));
    lblCommunity->setWordWrap(true);
    contact->addWidget(lblCommunity, 3, 0, 1, 2);
    contact->setColumnStretch(1, 1);
    layout->addWidget(gbxContact);

    // The box has nothing to confirm: one button closes it.
    AddButtonBar(false);
    // Comes after AddButtonBar, since the button must exist before it is renamed.
    OkButton()->setText(QStringLiteral("关闭"));
}

// The form lives on the stack and is destroyed when the modal call returns.
void ExecuteAboutForm()
{
    TAboutForm form;
    VtExecModal(form);
}
