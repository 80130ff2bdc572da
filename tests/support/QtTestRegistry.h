// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt Test classes of one test executable: each registers itself with a static
// RegisterQtTest<T>, and QtTestMain.cpp runs them all.

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

using TestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<TestFactory>& TestRegistry() {
    static std::vector<TestFactory> tests;
    return tests;
}

template <typename T>
struct RegisterQtTest {
    RegisterQtTest() {
        TestRegistry().push_back([] { return std::make_unique<T>(); });
    }
};
