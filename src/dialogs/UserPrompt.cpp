#include "UserPrompt.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "Outcome.h"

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

UserPrompt::Answer WidgetPrompt::askYesNo(QWidget* parent, const QString& text, const QString& caption) {
    // No is the default: the questions asked this way come before a deletion.
    const auto button = QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

int WidgetPrompt::execDialog(QDialog& dialog) { return dialog.exec(); }

QString WidgetPrompt::openFileName(QWidget* parent, const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString WidgetPrompt::saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                   const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}
