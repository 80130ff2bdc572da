#include "UserPrompt.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "Outcome.h"
#include "RememberedSettings.h"

void WidgetPrompt::showMessage(QWidget* parent, const QString& text, const QString& caption) {
    // Boxes under the application title are the framework's standard ones, with
    // an exclamation icon; the editing commands' own boxes have none.
    const auto icon = caption == QLatin1String(korvel::kAppTitle) ? QMessageBox::Warning : QMessageBox::NoIcon;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void WidgetPrompt::showIconMessage(QWidget* parent, const QString& text, const QString& caption, Icon icon) {
    const auto boxIcon = icon == Icon::Information ? QMessageBox::Information
                         : icon == Icon::Error     ? QMessageBox::Critical
                                                   : QMessageBox::Warning;
    QMessageBox box(boxIcon, caption, text, QMessageBox::Ok, parent);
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

int WidgetPrompt::execDialog(QDialog& dialog) { return dialog.exec(); }

QString WidgetPrompt::openFileName(QWidget* parent, const QString& caption, const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(parent, caption, korvel::settings::LastDirectory(), filter);
    korvel::settings::RememberChosenFile(path);
    return path;
}

QString WidgetPrompt::saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                   const QString& filter) {
    // A bare name is offered in the folder last used; a document's own path stays as it is.
    const QString last = korvel::settings::LastDirectory();
    const QString start =
        QFileInfo(suggested).isRelative() && !last.isEmpty() ? QDir(last).filePath(suggested) : suggested;
    const QString path = QFileDialog::getSaveFileName(parent, caption, start, filter);
    korvel::settings::RememberChosenFile(path);
    return path;
}
