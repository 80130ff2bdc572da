// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the dialog tests.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <memory>

#include "core/Database.h"
#include "core/lang/LanguageFile.h"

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
inline korvel::LanguageTable NumberedSlots() {
    korvel::LanguageTable table;
    for (int i = 0; i < korvel::kLanguageSlotCount; ++i) table.fill(i, "L" + std::to_string(i), i);
    return table;
}

// Shows the dialog and presses its OK button as a user would. Returns the result
// the dialog closed with, or -1 while it stays open.
inline int PressOk(QDialog& dialog) {
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QTest::mouseClick(Child<QWidget>(dialog, "okButton"), Qt::LeftButton);
    return dialog.isVisible() ? -1 : dialog.result();
}

// Satellite "Astra" (id 0) with one transponder 11778 V 27500 of the given FEC.
inline std::unique_ptr<korvel::Database> OneTransponder(unsigned fec = 0) {
    auto db = std::make_unique<korvel::Database>();
    db->m_nSatCount = 1;
    korvel::SetName(db->m_Sat[0].name, "Astra");
    db->m_Antenna[0].inUse = 1;
    db->MarkSatIdUsed(0);
    db->m_Sat[0].tpCount = 1;
    db->m_Sat[0].tpIndex[0] = 0;
    db->m_nTpCount = 1;
    db->m_Tp[0].freq = 11778;
    db->m_Tp[0].symbolRate = 27500;
    db->m_Tp[0].fec = fec & 0xFu;
    return db;
}
