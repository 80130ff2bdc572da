// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/UserPrompt.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include "core/Outcome.h"
#include "dialogs/RememberedSettings.h"
#include "dialogs/TitleFit.h"

namespace {

// "qnd" of "Quendro Files (*.qnd);;All Files (*)": the first filter's first extension.
QString DefaultSuffix(const QString& filter) {
    static const QRegularExpression kPattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    const QRegularExpressionMatch match = kPattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Runs the dialog, offering filter's first extension for a name typed without one;
// the chosen file (empty when cancelled) is remembered for the next dialog.
QString RunFileDialog(QFileDialog& dialog, const QString& filter) {
    dialog.setDefaultSuffix(DefaultSuffix(filter));
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    const QString path = files.isEmpty() ? QString() : files.first();
    korvel::settings::RememberChosenFile(path);
    return path;
}

}  // namespace

void WidgetPrompt::showMessage(QWidget* parent, const QString& text, const QString& caption) {
    // Boxes under the application title are the framework's standard ones, with
    // an exclamation icon; the editing commands' own boxes have none.
    const auto icon = caption == QLatin1String(korvel::kAppTitle) ? QMessageBox::Warning : QMessageBox::NoIcon;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    FitTitle(box);
    box.exec();
}

void WidgetPrompt::showIconMessage(QWidget* parent, const QString& text, const QString& caption, Icon icon) {
    const auto boxIcon = icon == Icon::Information ? QMessageBox::Information
                         : icon == Icon::Error     ? QMessageBox::Critical
                                                   : QMessageBox::Warning;
    QMessageBox box(boxIcon, caption, text, QMessageBox::Ok, parent);
    FitTitle(box);
    box.exec();
}

UserPrompt::Answer WidgetPrompt::askYesNoCancel(QWidget* parent, const QString& text, const QString& caption) {
    const auto button = QMessageBox::question(parent, caption, text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Yes);
    if (button == QMessageBox::Yes) return Answer::Yes;
    if (button == QMessageBox::No) return Answer::No;
    return Answer::Cancel;
}

UserPrompt::Answer WidgetPrompt::askYesNo(QWidget* parent, const QString& text, const QString& caption) {
    // No is the default: the questions asked this way come before a deletion.
    const auto button = QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

int WidgetPrompt::execDialog(QDialog& dialog) { return dialog.exec(); }

QString WidgetPrompt::openFileName(QWidget* parent, const QString& caption, const QString& filter) {
    QFileDialog dialog(parent, caption, korvel::settings::LastDirectory(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A name typed without its extension ("Deutsch") finds the file that has it.
    return RunFileDialog(dialog, filter);
}

QString WidgetPrompt::saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                   const QString& filter) {
    // A bare name is offered in the folder last used; a document's own path stays as it is.
    const QString last = korvel::settings::LastDirectory();
    const QString start =
        QFileInfo(suggested).isRelative() && !last.isEmpty() ? QDir(last).filePath(suggested) : suggested;
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the extension itself, so a typed name without it is checked,
    // and confirmed before an existing file is replaced, under its full name.
    return RunFileDialog(dialog, filter);
}
