// The parameters of a request being signed: kept in the order they are added
// until Sort puts them in the order the signature is computed over.
#pragma once

#include <QList>
#include <QString>

struct TQueryParameter
{
    QString FName;
    QString FValue;
    // True for every parameter the client adds itself.
    bool FIsOAuth = true;
};

class TQueryParameters
{
public:
    void AddQueryParameter(const QString &AName, const QString &AValue);
    const TQueryParameter &GetItem(int Index) const { return FList.at(Index); }
    int Count() const { return int(FList.size()); }
    void Clear() { FList.clear(); }
    // By name, then by value; both compared code unit by code unit.
    void Sort();
    // "name=value" pairs joined by "&", taken as they are (no encoding).
    QString GetQueryParamsStr() const;

private:
    QList<TQueryParameter> FList;
};
