// One test executable per subsystem: every test class registers itself here
// with VT_TEST_CLASS, and the shared main runs one class (as CTest calls it)
// or all of them.
#pragma once

#include <QObject>
#include <QtTest>
#include <functional>
#include <vector>

namespace vttest {

struct Entry
{
    const char *name;
    std::function<QObject *()> create;
};

std::vector<Entry> &Registry();

struct Registrar
{
    Registrar(const char *name, std::function<QObject *()> create)
    {
        Registry().push_back({name, std::move(create)});
    }
};

} // namespace vttest

#define VT_TEST_CLASS(Class) \
    static vttest::Registrar vtRegistrar##Class(#Class, []() -> QObject * { return new Class(); });
