// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A UserPrompt for tests: records every message and answers from queues.

#include <QDialog>
#include <QList>
#include <deque>
#include <functional>
#include <optional>

#include "dialogs/UserPrompt.h"

class ScriptedPrompt final : public UserPrompt {
public:
    struct Shown {
        QString text;
        QString caption;
        std::optional<Icon> icon = std::nullopt;  // set for boxes shown with an explicit icon
    };

    QList<Shown> messages;   // every box shown, in order
    QList<Shown> questions;  // every Yes/No/Cancel question, in order
    std::deque<Answer> answers;  // answers to questions; Cancel when empty
    // Called with each modal dialog instead of running it; returns its result.
    // When empty, dialogs are rejected.
    std::deque<std::function<int(QDialog&)>> dialogActions;
    std::deque<QString> fileNames;  // answers to file dialogs; empty string when none left

    void showMessage(QWidget*, const QString& text, const QString& caption) override {
        messages.append({text, caption});
    }
    void showIconMessage(QWidget*, const QString& text, const QString& caption, Icon icon) override {
        messages.append({text, caption, icon});
    }
    Answer askYesNoCancel(QWidget*, const QString& text, const QString& caption) override {
        questions.append({text, caption});
        if (answers.empty()) return Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    int execDialog(QDialog& dialog) override {
        if (dialogActions.empty()) return QDialog::Rejected;
        auto action = std::move(dialogActions.front());
        dialogActions.pop_front();
        return action(dialog);
    }
    QString openFileName(QWidget*, const QString&, const QString&) override { return nextFile(); }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return nextFile(); }

private:
    QString nextFile() {
        if (fileNames.empty()) return {};
        QString f = fileNames.front();
        fileNames.pop_front();
        return f;
    }
};
