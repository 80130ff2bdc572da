// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list leaving and entering the editor as a whole: File > Import CSV...,
// Export CSV..., Print... and Print Preview.... An import is one command through
// the view's execute(); the others only read the model.

#include <QObject>

class CQuendroView;
class QPrinter;

class ListExchangeCommands : public QObject {
    Q_OBJECT
public:
    // Adds the four commands to the view's table; the main frame puts them in File.
    explicit ListExchangeCommands(CQuendroView& view);

    void onImportCsv();
    void onExportCsv();
    void onPrint();
    void onPrintPreview();

private:
    // Paints the lists of the open document onto printer.
    void paint(QPrinter& printer);

    CQuendroView& m_view;
};
