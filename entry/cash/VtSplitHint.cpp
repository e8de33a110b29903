#include "VtSplitHint.h"

#include "VtGlobal.h"
#include "VtMoney.h"
#include "VtUtils.h"

#include <QStringList>

QString VtSplitHint(TGlobalObject &AGlobal, int ATranID)
{
    TVtQueryPtr q = AGlobal.OpenSql(
        QStringLiteral("SELECT b.CategoryName,a.AcctID,a.Debit,a.Credit,c.Payee,c.Comment  FROM TranBill a,"
                       "InexCategory b,TranDetail c WHERE a.DetailID=c.DetailID AND a.AcctID=b.CategoryID AND "
                       "a.TranID=:TranID AND a.AcctID>=:IDLow AND a.AcctID<=:IDTop ORDER BY c.DetailID"),
        QVariantList{ATranID, AGlobal.Code().SC_InExLow(), AGlobal.Code().SC_InExTop()});
    QStringList lines;
    for (q->First(); !q->Eof(); q->Next()) {
        // Names and comments are the user's text: escaped, never markup.
        QString line = QStringLiteral("<b>(%1)</b> ").arg(lines.size() + 1)
                       + NullToStr(q->Value(QStringLiteral("CategoryName"))).toHtmlEscaped() + QStringLiteral(" ")
                       + VtFormatMoney(NullToCurr(q->Value(QStringLiteral("Debit")))
                                       + NullToCurr(q->Value(QStringLiteral("Credit"))));
        const QString payee = NullToStr(q->Value(QStringLiteral("Payee"))).simplified();
        if (!payee.isEmpty())
            line += QStringLiteral("　人员：") + payee.toHtmlEscaped();
        const QString comment = NullToStr(q->Value(QStringLiteral("Comment"))).simplified();
        if (!comment.isEmpty())
            line += QStringLiteral("　备注：") + comment.toHtmlEscaped();
        lines << line;
    }
    AGlobal.CloseSql(q);
    if (lines.isEmpty())
        return QString();
    // A tooltip of rich text is laid out at a narrow width of Qt's choosing,
    // which breaks Chinese text anywhere and ignores <nobr>; text kept as
    // written ("pre") is measured at its own width, a line per split line.
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}
