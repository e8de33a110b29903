/*
 * Turns the fields of the search window into FindFirst and FindNext calls on the page's grid.
 * FNewSearch links the two: a change of text, column or direction sets it, and the next press of
 * the button then begins a new search instead of going on with the old one. The grid has to be set
 * before the window is shown, because showEvent fills the column list from it. The detail search
 * is reached through one process-wide handler.
 */
#include "BaseGridFindFrm.h"

#include "VtGrid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace {

// A static local is built on first use, so a handler can be registered even during static
// initialisation, whatever the order of the source files.
TVtDetailSearchOpener &DetailSearchOpener()
{
    static TVtDetailSearchOpener opener;
    return opener;
}

} // namespace

// The old handler goes back to the caller, who can restore it later; passing an empty function
// unregisters the search.
TVtDetailSearchOpener SetVtDetailSearchOpener(TVtDetailSearchOpener opener)
{
    TVtDetailSearchOpener previous = std::move(DetailSearchOpener());
    DetailSearchOpener() = std::move(opener);
    return previous;
}

bool VtOpenDetailSearch()
{
    if (!DetailSearchOpener()) {
        qCDebug(lcUi) << "no detail search registered";
        return false;
    }
    return DetailSearchOpener()();
}

TBaseGridFindForm::TBaseGridFindForm(QWidget *parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("BaseGridFindForm"));
    SetFormTitle(QStringLiteral("查找"));
    // Shown beside the page while the user goes on working there.
    setModal(false);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    auto *grid = new QGridLayout(TitleBar);
    lblfinditem = new QLabel(QStringLiteral("查找项目："), TitleBar);
    lblfinditem->setObjectName(QStringLiteral("lblfinditem"));
    vclfinditem = new QComboBox(TitleBar);
    vclfinditem->setObjectName(QStringLiteral("vclfinditem"));
    vclfinditem->setEditable(false);
    lblfindtext = new QLabel(QStringLiteral("查找内容："), TitleBar);
    lblfindtext->setObjectName(QStringLiteral("lblfindtext"));
    vclfindtext = new QLineEdit(TitleBar);
    vclfindtext->setObjectName(QStringLiteral("vclfindtext"));
    lblfinddirection = new QLabel(QStringLiteral("查找方向："), TitleBar);
    lblfinddirection->setObjectName(QStringLiteral("lblfinddirection"));
    rbnup = new QRadioButton(QStringLiteral("向上"), TitleBar);
    rbnup->setObjectName(QStringLiteral("rbnup"));
    rbndown = new QRadioButton(QStringLiteral("向下"), TitleBar);
    rbndown->setObjectName(QStringLiteral("rbndown"));
    rbndown->setChecked(true);
    auto *direction = new QButtonGroup(this);
    direction->addButton(rbnup);
    direction->addButton(rbndown);
    btnfindnext = new QPushButton(QStringLiteral("查找下一个"), TitleBar);
    btnfindnext->setObjectName(QStringLiteral("btnfindnext"));
    btnfindnext->setDefault(true);
    btnadvance = new QPushButton(QStringLiteral("高级查询..."), TitleBar);
    btnadvance->setObjectName(QStringLiteral("btnadvance"));
    btnclose = new QPushButton(QStringLiteral("返回"), TitleBar);
    btnclose->setObjectName(QStringLiteral("btnclose"));

    grid->addWidget(lblfinditem, 0, 0);
    grid->addWidget(vclfinditem, 0, 1);
    grid->addWidget(lblfindtext, 1, 0);
    grid->addWidget(vclfindtext, 1, 1);
    grid->addWidget(lblfinddirection, 2, 0);
    auto *radios = new QHBoxLayout();
    radios->addWidget(rbnup);
    radios->addWidget(rbndown);
    radios->addStretch(1);
    grid->addLayout(radios, 2, 1);
    auto *buttons = new QVBoxLayout();
    buttons->addWidget(btnfindnext);
    buttons->addWidget(btnadvance);
    buttons->addWidget(btnclose);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 3, 1);

    auto markNew = [this]() { FNewSearch = true; };
    connect(vclfindtext, &QLineEdit::textChanged, this, markNew);
    connect(vclfinditem, &QComboBox::currentIndexChanged, this, markNew);
    // One radio button is enough: toggled fires both when it is checked and when it is unchecked,
    // so a change of direction is noticed either way.
    connect(rbnup, &QRadioButton::toggled, this, markNew);
    connect(btnfindnext, &QPushButton::clicked, this, &TBaseGridFindForm::FindNext);
    connect(btnadvance, &QPushButton::clicked, this, &TBaseGridFindForm::AdvancedSearch);
    connect(btnclose, &QPushButton::clicked, this, &QWidget::close);
}

TBaseGridFindForm::~TBaseGridFindForm() = default;

void TBaseGridFindForm::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    FillFindItems();
    FNewSearch = true;
}

// Each item carries its grid column number as data, because columns of width 0 are left out and
// item positions stop matching: with widths 0, 60, 0, 80 the third item stands for column 3. The
// first item carries an invalid QVariant, and without a grid it is the only one.
void TBaseGridFindForm::FillFindItems()
{
    vclfinditem->clear();
    vclfinditem->addItem(QStringLiteral("全部项目"), QVariant());
    if (FGrid)
        for (int c = 0; c < FGrid->ColCount(); ++c)
            if (FGrid->ColWidths(c) > 0)
                vclfinditem->addItem(FGrid->Cells(c, 0), c);
    vclfinditem->setCurrentIndex(0);
}

void TBaseGridFindForm::FindNext()
{
    if (!FGrid || vclfindtext->text().isEmpty() || vclfinditem->currentText().isEmpty()
        || vclfinditem->currentIndex() < 0)
        return;
    if (FNewSearch) {
        const QVariant col = vclfinditem->currentData();
        // The invalid data of the first item becomes -1, no single column. Later presses go on
        // from this search only while the grid reports it active.
        FGrid->FindFirst(vclfindtext->text(), col.isValid() ? col.toInt() : -1, rbnup->isChecked());
        FNewSearch = false;
    } else if (FGrid->SearchActive()) {
        FGrid->FindNext();
    }
}

void TBaseGridFindForm::AdvancedSearch()
{
    close();
    // The search has to be the left operand: with the two swapped, it would not open at all when
    // no OnDataChanged is set.
    if (VtOpenDetailSearch() && OnDataChanged)
        OnDataChanged();
}
