#include "FormulaFrm.h"

#include "VtDialogs.h"
#include "VtFormula.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

namespace {

constexpr int kTextRole = Qt::UserRole;
constexpr int kHintRole = Qt::UserRole + 1;

struct TItem
{
    const char16_t *Text;
    const char16_t *Hint;
};

struct TSubType
{
    const char16_t *Type;
    const char16_t *Name;
    std::vector<TItem> Items;
};

const QString kSourceTable = QStringLiteral("源表");

// Every insertable item but the column references, which depend on the
// source. The texts are inserted exactly, blanks included.
const std::vector<TSubType> &SubTypes()
{
    static const std::vector<TSubType> list = {
        {u"数据", u"源表", {}},
        {u"操作符", u"算术操作", {{u"+", u"加"}, {u"-", u"减"}, {u"*", u"乘"}, {u"/", u"除"}}},
        {u"操作符",
         u"比较操作",
         {{u"=", u"等于"}, {u">", u"大于"}, {u"<", u"小于"}, {u"<>", u"不等于"}, {u">=", u"大于等于"}, {u"<=", u"小于等于"}}},
        {u"操作符", u"逻辑操作", {{u" and ", u"且"}, {u" or ", u"或"}, {u" not ", u"非"}}},
        {u"函数", u"数学", {{u"int()", u"取整"}, {u"frac()", u"取小数部分"}, {u"abs()", u"绝对值"}}},
        {u"函数",
         u"统计",
         {{u"max()", u"取最大值"}, {u"min()", u"取最小值"}, {u"avg()", u"取平均值"}, {u"sum()", u"取合计值"}}},
        {u"函数",
         u"逻辑",
         {{u"iff(e,x,y)", u"如果e为真，返回x，否则返回y"}, {u"isnumber(x) ", u"x是否为数字"}}},
        {u"函数",
         u"字符",
         {{u"length(s)", u"length(s)，字符串长度"},
          {u"trim(s)", u"trim(s)去字符串空格"},
          {u"uppercase(s)", u"uppercase(s)转成大小"},
          {u"lowercase(s)", u"lowercase(s)转成小写"},
          {u"midstr(s,fron,len)", u"midstr(s,fron,len)，从s位置fron处取长度为len的字符串"},
          {u"pos(t, s)", u"pos(t, s)查找t在s中的位置"},
          {u"concat()", u"concat(s1,s2,...)，将s1,2连接"}}},
        {u"函数",
         u"日期",
         {{u"date(s) ", u"date(s)将字符串s转成日期 "},
          {u"now ", u"now 现在时间"},
          {u"dayofweek(d)", u"dayofweek(d)星期几"},
          {u"year(d)", u"year(d)取日期的年"},
          {u"month(d)", u"month(d)取日期的月份"},
          {u"day(d)", u"day(d)取日期的天"},
          {u"encodedate(year, month, day) ", u"encodedate(year, month, day)将整数转换成日期"},
          {u"formatdate(s,d)", u"formatdate(s,d)格式化日期"}}},
    };
    return list;
}

QListWidget *NewList(const char *name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setMinimumHeight(150);
    return list;
}

} // namespace

TFormulaForm::TFormulaForm(QWidget *parent) : TModalForm(parent)
{
    SetFormTitle(QStringLiteral("规则定义"));
    auto *layout = new QVBoxLayout(TitleBar);
    auto *formulaLabel = new QLabel(QStringLiteral("公式："), TitleBar);
    layout->addWidget(formulaLabel);
    memoformula = new QPlainTextEdit(TitleBar);
    memoformula->setObjectName(QStringLiteral("memoformula"));
    memoformula->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoformula->setTabChangesFocus(true);
    memoformula->setFixedHeight(memoformula->fontMetrics().lineSpacing() * 4 + 12);
    formulaLabel->setBuddy(memoformula);
    layout->addWidget(memoformula);

    // The palette: each button appends its own text at the end.
    auto *palette = new QHBoxLayout;
    palette->setSpacing(4);
    const QStringList captions = {QStringLiteral(")"),     QStringLiteral("("),   QStringLiteral(" not "),
                                  QStringLiteral(" or "),  QStringLiteral(" and "), QStringLiteral("<>"),
                                  QStringLiteral("<"),     QStringLiteral(">"),   QStringLiteral("="),
                                  QStringLiteral("/"),     QStringLiteral("*"),   QStringLiteral("-"),
                                  QStringLiteral("+"),     QStringLiteral("iff(,,)")};
    for (const QString &caption : captions) {
        auto *button = new QPushButton(caption.trimmed(), TitleBar);
        button->setObjectName(QStringLiteral("btnpalette%1").arg(Palette.size() + 1));
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 16);
        connect(button, &QPushButton::clicked, this, [this, caption] { AppendText(caption); });
        palette->addWidget(button);
        Palette.append(button);
    }
    palette->addStretch(1);
    layout->addLayout(palette);

    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("类别："), TitleBar), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("子类："), TitleBar), 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("可选项（双击插入）："), TitleBar), 0, 2);
    lbltype = NewList("lbltype", TitleBar);
    lblsubtype = NewList("lblsubtype", TitleBar);
    lblvalue = NewList("lblvalue", TitleBar);
    lists->addWidget(lbltype, 1, 0);
    lists->addWidget(lblsubtype, 1, 1);
    lists->addWidget(lblvalue, 1, 2);
    lists->setColumnStretch(0, 2);
    lists->setColumnStretch(1, 2);
    lists->setColumnStretch(2, 3);
    layout->addLayout(lists, 1);

    lblhint = new QLabel(QStringLiteral("源表就是您要导入的表"), TitleBar);
    lblhint->setObjectName(QStringLiteral("lblhint"));
    lblhint->setWordWrap(true);
    layout->addWidget(lblhint);

    QDialogButtonBox *bar = AddButtonBar();
    btnok = OkButton();
    btncancel = CancelButton();
    btnvalidate = bar->addButton(QStringLiteral("校验公式"), QDialogButtonBox::ActionRole);
    btnvalidate->setObjectName(QStringLiteral("btnvalidate"));
    btnvalidate->setAutoDefault(false);
    disconnect(btncancel, nullptr, nullptr, nullptr);
    connect(btncancel, &QPushButton::clicked, this, &TFormulaForm::btncancelClick);
    connect(btnvalidate, &QPushButton::clicked, this, &TFormulaForm::btnvalidateClick);

    connect(lbltype, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            LoadSubType(item->text());
    });
    connect(lblsubtype, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            LoadValue(item->text());
    });
    connect(lblvalue, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) { LoadHint(item); });
    connect(lblvalue, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { InsertValue(item); });
    lblvalue->installEventFilter(this);

    setTabOrder(memoformula, lbltype);
    setTabOrder(lbltype, lblsubtype);
    setTabOrder(lblsubtype, lblvalue);
    resize(720, 440);
    memoformula->setFocus();
}

void TFormulaForm::InitForm(int AColCount)
{
    FTotalField = qMax(AColCount, 0);
    memoformula->clear();
    LoadType();
    LoadSubType(QStringLiteral("数据"));
}

QString TFormulaForm::Formula() const
{
    return memoformula->toPlainText();
}

void TFormulaForm::LoadType()
{
    const QSignalBlocker block(lbltype);
    lbltype->clear();
    lbltype->addItems({QStringLiteral("数据"), QStringLiteral("操作符"), QStringLiteral("函数")});
    lbltype->setCurrentRow(0);
}

void TFormulaForm::LoadSubType(const QString &AType)
{
    {
        const QSignalBlocker block(lblsubtype);
        lblsubtype->clear();
        for (const TSubType &sub : SubTypes()) {
            if (QStringView(sub.Type) == AType)
                lblsubtype->addItem(QString::fromUtf16(sub.Name));
        }
    }
    const QSignalBlocker block(lblvalue);
    lblvalue->clear();
}

void TFormulaForm::LoadValue(const QString &ASubType)
{
    const QSignalBlocker block(lblvalue);
    lblvalue->clear();
    auto add = [this](const QString &text, const QString &hint) {
        auto *item = new QListWidgetItem(text, lblvalue);
        item->setData(kTextRole, text);
        item->setData(kHintRole, hint);
        item->setToolTip(hint);
    };
    if (ASubType == kSourceTable) {
        for (int n = 1; n <= FTotalField; ++n)
            add(QStringLiteral("[列%1]").arg(n), QStringLiteral("源表第%1列").arg(n));
        return;
    }
    for (const TSubType &sub : SubTypes()) {
        if (QStringView(sub.Name) != ASubType)
            continue;
        for (const TItem &item : sub.Items)
            add(QString::fromUtf16(item.Text), QString::fromUtf16(item.Hint));
    }
}

void TFormulaForm::LoadHint(QListWidgetItem *AItem)
{
    if (AItem)
        lblhint->setText(AItem->data(kHintRole).toString());
}

void TFormulaForm::InsertValue(QListWidgetItem *AItem)
{
    if (!AItem)
        return;
    QTextCursor cursor = memoformula->textCursor();
    cursor.clearSelection();
    cursor.insertText(AItem->data(kTextRole).toString());
    memoformula->setTextCursor(cursor);
}

void TFormulaForm::AppendText(const QString &AText)
{
    QTextCursor cursor = memoformula->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(AText);
    memoformula->setTextCursor(cursor);
}

bool TFormulaForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on an item inserts it, as a double click does, and does not
    // close the dialog.
    if (watched == lblvalue && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            InsertValue(lblvalue->currentItem());
            return true;
        }
    }
    return TModalForm::eventFilter(watched, event);
}

void TFormulaForm::btnvalidateClick()
{
    if (TVtFormula::Test(Formula(), false, FTotalField))
        ShowPlainMessage(QStringLiteral("公式正确"));
    else
        ShowPlainMessage(QStringLiteral("公式错误，请检查！"));
}

void TFormulaForm::btncancelClick()
{
    memoformula->clear();
    TModalForm::reject();
}

void TFormulaForm::reject()
{
    // Escape cancels like the button; the title bar's close keeps the text.
    if (!FClosingByTitle)
        memoformula->clear();
    TModalForm::reject();
}

void TFormulaForm::closeEvent(QCloseEvent *event)
{
    FClosingByTitle = true;
    TModalForm::closeEvent(event);
    FClosingByTitle = false;
}

QString ShowFormulaDlg(int AColCount)
{
    TFormulaForm form;
    form.InitForm(AColCount);
    VtExecModal(form);
    return form.Formula();
}
