// One test executable per subsystem: every test class registers itself here
// with VT_TEST_CLASS, and the shared main runs one class (as CTest calls it)
// or all of them. A class that needs a screen of a given size (a dialog on a
// small screen) registers with VT_TEST_CLASS_ON_SCREEN: the main runs it on
// an offscreen screen of that size, in a process of its own when every class
// runs.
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
    // The screen the class runs on; 0 x 0: the platform's own.
    int screenWidth = 0;
    int screenHeight = 0;
};

std::vector<Entry> &Registry();

struct Registrar
{
    Registrar(const char *name, std::function<QObject *()> create, int screenWidth = 0, int screenHeight = 0)
    {
        Registry().push_back({name, std::move(create), screenWidth, screenHeight});
    }
};

} // namespace vttest

#define VT_TEST_CLASS(Class) \
    static vttest::Registrar vtRegistrar##Class(#Class, []() -> QObject * { return new Class(); });

#define VT_TEST_CLASS_ON_SCREEN(Class, Width, Height) \
    static vttest::Registrar vtRegistrar##Class(#Class, []() -> QObject * { return new Class(); }, Width, Height);
