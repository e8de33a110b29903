/*
 * Turns a bank's exported detail file into records of the form's XML document. Each ParseExcel
 * reads its file and runs a parser inside RunBankParse; the rows come back through a callback and
 * go on to WriteBankRow, which needs the record writer that RunBankParse keeps for just that time.
 * The text banks share TBankTextForm and differ in their texts, rules and line parser.
 * VtRegisterQuilmorForms ties the forms to their vendor names and must run before the dialog looks
 * one up.
 */
#include "BankForms.h"

#include "CcbFrm.h"
#include "VtError.h"
#include "VtSheetFile.h"
#include "VtSyncMainForm.h"

#include <algorithm>

namespace quilmor {

TAbcForm::TAbcForm(QWidget *owner) : TBaseForm(owner)
{
    setObjectName(QStringLiteral("TAbcForm"));
    CreateBankControls({QStringLiteral("中国农业银行"), QStringLiteral("正在等待登录农行网银或选择农行网银明细文件"),
                        QStringLiteral("请选择要导入的明细Excel文件："), QStringLiteral("Excel文件 (*.xls *.XLS)")});
    FVendor = QStringLiteral("中国农业银行");
}

bool TAbcForm::ParseExcel()
{
    TVtSheetFile file;
    // Opened outside RunBankParse, so this message is shown without the prefix that a parse error
    // gets.
    if (!file.LoadXlsFile(FInFile)) {
        FErrorMsg = QStringLiteral("不能打开Excel文件，请重新下载");
        return false;
    }
    return RunBankParse(VtAbcRules(), [this, &file] {
        VtParseAbcSheet(file, [this](const QStringList &row) { WriteXML(row); });
        // Success even when no row was written: the answer of WriteXML is dropped above.
        return true;
    });
}

bool TAbcForm::WriteXML(const QStringList &ARow)
{
    return WriteBankRow(ARow);
}

TBankTextForm::TBankTextForm(QWidget *owner, const TBankFormTexts &texts, const TBankRules &rules,
                             TLineParser parser)
    : TBaseForm(owner), FRules(rules), FParser(parser)
{
    CreateBankControls(texts);
    // The rules are held by reference, so the object passed in must outlive the form.
    FVendor = rules.Bank;
}

bool TBankTextForm::ParseExcel()
{
    return RunBankParse(FRules, [this] {
        // If the parser refuses three lines that hold text, the message says 文件只有3行，没有明细记录. An
        // empty list counts as an empty file as well, since all_of is true for no lines.
        // RunBankParse catches the throw and puts the reason in FErrorMsg.
        const QStringList lines = VtReadBankLines(FInFile);
        // Too short to hold the bank's heading and a record: say so, rather
        // than fail without a word.
        if (!FParser(lines, [this](const QStringList &row) { WriteLocalXML(row); }))
            throw EVtError(std::all_of(lines.begin(), lines.end(),
                                       [](const QString &line) { return line.trimmed().isEmpty(); })
                               ? QStringLiteral("文件是空的")
                                           : QStringLiteral("文件只有%1行，没有明细记录").arg(lines.size()));
        return true;
    });
}

bool TBankTextForm::WriteLocalXML(const QStringList &ARow)
{
    return WriteBankRow(ARow);
}

// Texts, rules and parser must belong to the same bank; the rules also supply FVendor.
TIcbcForm::TIcbcForm(QWidget *owner)
    : TBankTextForm(owner,
                    {QStringLiteral("中国工商银行"), QStringLiteral("请选择工行明细文件"),
                     QStringLiteral("请选择要导入的明细Txt文件："), QStringLiteral("网银导出文件 (*.txt *.TXT)")},
                    VtIcbcRules(), &VtParseIcbcLines)
{
    setObjectName(QStringLiteral("TIcbcForm"));
}

TBankCommForm::TBankCommForm(QWidget *owner)
    : TBankTextForm(owner,
                    {QStringLiteral("交通银行"), QStringLiteral("请选择交通银行明细文件"),
                     QStringLiteral("请选择要导入的明细CSV文件："), QStringLiteral("网银导出文件 (*.CSV *.csv)")},
                    VtBankCommRules(), &VtParseBankCommLines)
{
    setObjectName(QStringLiteral("TBankCommForm"));
}

TBocForm::TBocForm(QWidget *owner)
    : TBankTextForm(owner,
                    {QStringLiteral("中国银行"), QStringLiteral("请选择中国银行明细文件"),
                     QStringLiteral("请选择要导入的明细CSV文件："), QStringLiteral("网银导出文件 (*.CSV *.csv)")},
                    VtBocRules(), &VtParseBocLines)
{
    setObjectName(QStringLiteral("TBocForm"));
}

} // namespace quilmor

void VtRegisterQuilmorForms()
{
    using namespace quilmor;
    // The names are lookup keys and must match the requested vendor exactly. The owner becomes the
    // form's Qt parent and deletes it with itself.
    VtRegisterVendorForm(QStringLiteral("中国农业银行"), [](QWidget *owner) -> QWidget * { return new TAbcForm(owner); });
    VtRegisterVendorForm(QStringLiteral("中国工商银行"), [](QWidget *owner) -> QWidget * { return new TIcbcForm(owner); });
    VtRegisterVendorForm(QStringLiteral("中国建设银行"), [](QWidget *owner) -> QWidget * { return new TCcbForm(owner); });
    VtRegisterVendorForm(QStringLiteral("交通银行"), [](QWidget *owner) -> QWidget * { return new TBankCommForm(owner); });
    VtRegisterVendorForm(QStringLiteral("中国银行"), [](QWidget *owner) -> QWidget * { return new TBocForm(owner); });
}
