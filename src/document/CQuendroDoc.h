// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The single document: the working model, the database image it was decoded
// from, its undo history and the file it belongs to. The document is modified
// exactly when the image Save would write differs from the one last opened, saved
// or created with New. Opening and saving never ask anything; the main frame does the asking.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Database.h"
#include "core/Outcome.h"
#include "core/charset/Charset.h"
#include "core/history/UndoHistory.h"

class CQuendroDoc : public QObject {
    Q_OBJECT
public:
    explicit CQuendroDoc(QObject* parent = nullptr);
    ~CQuendroDoc() override;

    // The model, read-only: it changes only through runCommand(), undo and redo,
    // New, Open and loadModel().
    const korvel::Database& database() const { return *m_db; }

    // Whether the model came from an image (a file, a receive); saving never writes into it.
    bool imageValid() const { return m_bImageValid; }

    // Modified exactly when Save would write another image than the one last opened,
    // saved or created: changes that only leave different bytes in unused slots do not count.
    bool isModified() const { return m_modified; }
    // The path as the file system spells it (see FileNames.h).
    QString pathName() const { return m_pathName; }
    // The file's name as the user reads it, or "Untitled" for a new document.
    QString title() const;

    // The empty image; the model is decoded from it when an image was ever loaded, else cleared.
    void newDocument();
    // Empty string on success. On failure (unreadable file, wrong tag) the
    // document, its image, its model and its history stay as they were.
    QString openDocument(const QString& path);
    // Encodes into a fresh buffer and writes it atomically. The first save over an
    // existing file after New or Open keeps that file as NAME~ beside it first.
    // Empty string on success; on failure the old file, the path and the modified flag stay.
    QString saveDocument(const QString& path);
    // The model as a fresh image, for every path that sends the database out. Free
    // favourite slots keep the bytes of the image last opened or saved where free there too.
    std::vector<std::uint8_t> encodeImage() const;
    // Puts a complete image in (a received or downloaded database) and decodes it;
    // false, and nothing changes, when it is not exactly one image long. Only a
    // command's operation calls it, so the change is recorded like any other.
    bool loadImage(const std::vector<std::uint8_t>& image);

    using Operation = std::function<korvel::Outcome(korvel::Database&)>;
    // What the shell shows of an outcome; it returns the selections after the command.
    using ShowOutcome = std::function<korvel::Selections(const korvel::Outcome&)>;
    // Names the step from what the operation did.
    using StepName = std::function<QString(const korvel::Outcome&)>;
    // The one way a command changes the model (the view's execute()): op runs on the
    // model, show puts its outcome on screen, and the model's change, if any, is
    // recorded as one undo step named by name, selecting before on undo and what show
    // returned on redo. Returns the outcome and the step's name.
    std::pair<korvel::Outcome, QString> runCommand(const StepName& name, const Operation& op,
                                                   korvel::Selections before, const ShowOutcome& show);
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // Label of the step undo or redo would apply; empty when there is none.
    QString undoLabel() const { return QString::fromStdString(m_history.undoLabel()); }
    QString redoLabel() const { return QString::fromStdString(m_history.redoLabel()); }
    // The model goes back (forward) one step; the caller refills the lists.
    std::optional<korvel::HistoryMove> undo();
    std::optional<korvel::HistoryMove> redo();
    // A New document holding model instead of the empty one: no file, an empty
    // history, not modified (tests and benchmarks start from their lists this way).
    void loadModel(const korvel::Database& model);

    // The character set the names are shown, typed and compared in. Choosing another
    // changes no byte of the model: no undo step, no modification.
    const korvel::Charset& charset() const { return *m_charset; }
    void setCharset(const korvel::Charset& set);

signals:
    void titleChanged();
    // The model was replaced (New, Open, a received or downloaded image): every list
    // must be refilled.
    void modelReplaced();
    // New or Open began a document: the start-up steps run again. Putting an image in
    // (loadImage) is no start.
    void documentStarted();
    // A step was recorded, undone or redone, the history started again or the
    // clean point moved: undo, redo and the modified flag may read differently.
    void historyChanged();
    // Another character set was chosen: every name shown must be drawn again.
    void charsetChanged();

private:
    void initialUpdate();
    void resetHistory();
    // After every move of the history: works out the modified state, then reports the move.
    void noteHistoryChange();
    bool recordChange(const QString& label, korvel::Selections before, korvel::Selections after);

    std::unique_ptr<korvel::Database> m_db;
    // The state the history last recorded, undid or redid to.
    std::unique_ptr<korvel::Database> m_recorded;
    korvel::UndoHistory m_history;
    // The image Save wrote (or would have written) at the clean point.
    std::vector<std::uint8_t> m_cleanImage;
    bool m_modified = false;
    std::vector<std::uint8_t> m_pImage;
    bool m_bImageValid = false;
    QString m_pathName;
    // Files this document has saved over (or created) since New or Open, as the
    // file system names them: their backup is kept.
    std::set<std::string> m_savedFiles;
    const korvel::Charset* m_charset = &korvel::DefaultCharset();
};
