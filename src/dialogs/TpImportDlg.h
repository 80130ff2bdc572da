// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Satellite > Import Transponders: the source (a scan table of the installed
// dtv-scan-tables, listed with a filter by name or position, or any scan table or
// satellites.xml chosen with Browse), a new satellite or the selected one, DVB-S2
// or not, and a preview of the counts before OK. Every text is one of the
// dialog's language's ImportTextFormats (core/import/ImportTexts.h).

#include <QDialog>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "core/Database.h"
#include "core/charset/Charset.h"
#include "core/import/TransponderImport.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class UserPrompt;

// What the dialog gives back on OK.
struct TpImportChoice {
    korvel::ImportedSatellite source;
    korvel::ImportRequest request;
};

class TpImportDlg : public QDialog {
    Q_OBJECT
public:
    // names: the set the model's names are read in. satRows: the satellite list's
    // selection, which a merge goes into. scanDir is where the scan tables are listed
    // from; texts the dialog's and its summary's language.
    TpImportDlg(UserPrompt& prompt, const korvel::Database& db, const korvel::Charset& names, std::vector<int> satRows,
                QWidget* parent = nullptr,
                const std::string& scanDir = korvel::kScanTableDir,
                korvel::ImportTextFormats texts = korvel::EnglishImportTexts());

    // Shows the dialog modally through the prompt; the choice on OK, nothing on Cancel.
    std::optional<TpImportChoice> run();

private:
    QString text(korvel::ImportText t) const;
    QString text(korvel::ImportText t, const QString& arg) const;  // with %s filled
    void applyFilter();
    void browse();
    void sourceChosen();
    void updatePreview();
    std::optional<TpImportChoice> choice() const;

    korvel::ImportTextFormats m_texts;
    UserPrompt& m_prompt;
    const korvel::Database& m_db;
    const korvel::Charset& m_names;
    std::vector<int> m_satRows;
    std::string m_scanDir;
    std::vector<korvel::ScanTableEntry> m_tables;
    // The file chosen with Browse; while set, the list shows its satellites.
    std::optional<korvel::TuningDataResult> m_file;
    std::optional<korvel::ImportedSatellite> m_source;  // what the list's current item holds
    QString m_sourceError;

    QLabel* m_listLabel;
    QLineEdit* m_filter;
    QListWidget* m_list;
    QPushButton* m_browse;
    QRadioButton* m_newSatellite;
    QRadioButton* m_merge;
    QCheckBox* m_includeDvbS2;
    QLabel* m_preview;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
