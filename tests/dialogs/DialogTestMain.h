#pragma once
// A registry of the Qt Test classes of this executable.

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

using DialogTestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<DialogTestFactory>& DialogTests() {
    static std::vector<DialogTestFactory> tests;
    return tests;
}

template <typename T>
struct RegisterDialogTest {
    RegisterDialogTest() {
        DialogTests().push_back([] { return std::make_unique<T>(); });
    }
};
