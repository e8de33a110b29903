/*
 * Collects name and value pairs, sorts them in place and joins them into one string;
 * GetQueryParamsStr writes the list's current order, so Sort has to run before it when sorted
 * output is needed.
 */
#include "VtOAuthParam.h"

#include <algorithm>

void TQueryParameters::AddQueryParameter(const QString &AName, const QString &AValue)
{
    FList.append(TQueryParameter{AName, AValue, true});
}

void TQueryParameters::Sort()
{
    std::stable_sort(FList.begin(), FList.end(), [](const TQueryParameter &a, const TQueryParameter &b) {
        const int byName = QString::compare(a.FName, b.FName, Qt::CaseSensitive);
        // Equal names are ordered by value: a=2 and a=1 come out as a=1, a=2.
        if (byName != 0)
            return byName < 0;
        return QString::compare(a.FValue, b.FValue, Qt::CaseSensitive) < 0;
    });
}

QString TQueryParameters::GetQueryParamsStr() const
{
    QStringList pairs;
    pairs.reserve(FList.size());
    for (const TQueryParameter &parameter : FList)
        pairs << parameter.FName + QLatin1Char('=') + parameter.FValue;
    return pairs.join(QLatin1Char('&'));
}
