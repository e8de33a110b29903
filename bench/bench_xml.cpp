// bench_xml: the cost of the exchange XML's catalogue and reference imports
// per element as the file grows.
//
// For each size N (by default 1000, 4000 and 16000) it builds a document of N
// securities (prices above 0, a fixed seed) and N institutions (user rows),
// imports it into a fresh copy of the empty book as a book import, then runs
// the securities again as a quote net update over the now known securities,
// and prints each time, also per element, so the growth between sizes can be
// read off.
//
// usage: bench_xml [-n N]...   (each -n adds one size)
#include "BenchKit.h"
#include "VtLedger.h"
#include "VtXML.h"
#include "VtXMLKinds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

QByteArray MakeDocument(int count, std::mt19937_64 &rng)
{
    std::uniform_int_distribution<int> cents(100, 50000);
    TVtXmlDocument doc;
    TVtXmlNode *root = doc.NewRoot(QStringLiteral("ROOT"));
    TVtXmlNode *securities = root->AddChild(QStringLiteral("SecurityList"));
    TVtXmlNode *companies = root->AddChild(QStringLiteral("CompanyList"));
    for (int i = 0; i < count; ++i) {
        TVtXmlNode *s = securities->AddChild(QStringLiteral("Security"));
        SetAttrStr(s, QStringLiteral("StandardCode"), QStringLiteral("%1").arg(600000 + i));
        SetAttrStr(s, QStringLiteral("Name"), QStringLiteral("股票%1").arg(i));
        SetAttrStr(s, QStringLiteral("SecuType"), QStringLiteral("沪A股"));
        SetAttrStr(s, QStringLiteral("CurrName"), QStringLiteral("人民币"));
        SetAttrCurr(s, QStringLiteral("Price"), Money::FromRaw(int64_t(cents(rng)) * 100));
        SetAttrDate(s, QStringLiteral("PriceDate"), TDateTime::Encode(2015, 1, 14));
        TVtXmlNode *c = companies->AddChild(QStringLiteral("Company"));
        SetAttrInt(c, QStringLiteral("ID"), 1000000000 + i);
        SetAttrStr(c, QStringLiteral("ItemName"), QStringLiteral("机构%1").arg(i));
    }
    return doc.SaveToBytes();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The alert model is not registered here; its notices are not the subject.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*=false"));
    VtRegisterLedger();
    VtRegisterExchange();
    const QStringList args = app.arguments();
    const QList<int> sizes = bench::ParseSizes(args, {1000, 4000, 16000});

    std::printf("%8s %10s %12s %10s %12s\n", "elements", "import ms", "import us/el", "quotes ms", "quotes us/el");
    for (int count : sizes) {
        QTemporaryDir dir;
        TGlobalObject global;
        bench::OpenFreshBook(global, dir.path());
        std::mt19937_64 rng(20241215);
        const QByteArray bytes = MakeDocument(count, rng);
        TObjectXML driver(&global);
        driver.SetNeedFromXML<TSecurityXML>(true);
        driver.SetNeedFromXML<TCompanyXML>(true);
        QElapsedTimer timer;
        timer.start();
        driver.ImportFromStream(bytes);
        const double importMs = double(timer.nsecsElapsed()) / 1e6;
        driver.SetNeedFromXML<TCompanyXML>(false);
        timer.restart();
        driver.NetUpdateFromStream(bytes, false, false);
        const double quotesMs = double(timer.nsecsElapsed()) / 1e6;
        std::printf("%8d %10.1f %12.2f %10.1f %12.2f\n", count, importMs, importMs * 1000 / (2 * count), quotesMs,
                    quotesMs * 1000 / count);
        SetVtGlobalObject(nullptr);
    }
    return 0;
}
