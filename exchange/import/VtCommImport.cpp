#include "VtCommImport.h"

// Stand-ins until the conversion steps are written: nothing matches and
// nothing is imported.

bool VtCommRuleHolds(const QString &, const QString &, const QString &)
{
    return false;
}

int VtCommSourceColumn(const TCommPreview &, const QString &)
{
    return -1;
}

QString VtCommMatchRule(const QList<TCommRule> &, const TCommPreview &, int)
{
    return QString();
}

QString VtCommDetectTranType(const TCommPreview &, int, const QList<TCommRule> &, bool securities)
{
    return securities ? QStringLiteral("股票买入") : QStringLiteral("日常收支");
}

QString VtCommEvalColumnFormula(const QString &, const QStringList &)
{
    return QString();
}

void VtCommApplyReplaceRules(const QList<TCommRule> &, const QStringList &, QStringList &) {}

TCommConfirm VtCommBuildConfirm(const TCommPreview &, const QList<TCommMatch> &, const TCommRules &,
                                const TCommOptions &)
{
    return TCommConfirm();
}

void VtCommBatchReplace(TCommConfirm &, int, const QString &, const QString &) {}

TCommResult VtCommBuildResult(TGlobalObject &, const TCommConfirm &confirm, const TCommOptions &)
{
    TCommResult result;
    result.Titles = confirm.Titles;
    return result;
}

TCommSummary VtCommDoImport(TGlobalObject &, TCommResult &, const TCommOptions &,
                            const std::function<void(int row)> &)
{
    return TCommSummary();
}

QString VtCommSummaryText(const TCommSummary &)
{
    return QString();
}
