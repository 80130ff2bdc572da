#pragma once
// Small helpers shared by the dialog tests.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

template <typename T>
T* Child(QWidget& dialog, const char* name) {
    T* w = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no child named %s", name);
    return w;
}

// Shows the dialog and waits until it holds the keyboard focus.
inline bool ShowActive(QDialog& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
}

inline QString FocusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<none>");
}

// Object names of the focus widget and of those reached by `count` presses of Tab.
inline QStringList TabChain(int count) {
    QStringList names{FocusName()};
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << FocusName();
    }
    return names;
}

inline void SetText(QWidget& dialog, const char* editName, const QString& text) {
    Child<QLineEdit>(dialog, editName)->setText(text);
}

// A table of 200 language slots where slot n reads "Ln".
inline QStringList NumberedSlots() {
    QStringList slotTexts;
    for (int i = 0; i < 200; ++i) slotTexts << QStringLiteral("L%1").arg(i);
    return slotTexts;
}

// Shows the dialog and presses its OK button as a user would. Returns the result
// the dialog closed with, or -1 while it stays open.
inline int PressOk(QDialog& dialog) {
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QTest::mouseClick(Child<QWidget>(dialog, "okButton"), Qt::LeftButton);
    return dialog.isVisible() ? -1 : dialog.result();
}
