#pragma once
// The single document: the working model, the database image it was decoded
// from, the modified flag and the file it belongs to. Opening and saving never
// ask anything; the main frame does the asking.

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "Database.h"

class CQuendroDoc : public QObject {
    Q_OBJECT
public:
    explicit CQuendroDoc(QObject* parent = nullptr);
    ~CQuendroDoc() override;

    korvel::Database& database() { return *m_pDb; }
    const korvel::Database& database() const { return *m_pDb; }

    // Whether the model came from an image (a file, a receive); saving never writes into it.
    bool imageValid() const { return m_bImageValid; }

    bool isModified() const { return m_bModified; }
    void setModified(bool modified);
    QString pathName() const { return m_strPathName; }
    // The file's name, or "Untitled" for a new document.
    QString title() const;

    // The empty image; the model is decoded from it when an image was ever loaded, else cleared.
    void newDocument();
    // Empty string on success. On failure (unreadable file, wrong tag) the
    // document, its image and its model stay as they were.
    QString openDocument(const QString& path);
    // Encodes into a fresh buffer and writes it atomically. Empty string on
    // success; on failure the old file, the path and the modified flag stay.
    QString saveDocument(const QString& path);
    // The model as a fresh image, for every path that sends the database out.
    std::vector<std::uint8_t> encodeImage();
    // Puts a complete image in (a received or downloaded database) and decodes it;
    // false, and nothing changes, when it is not exactly one image long.
    bool loadImage(const std::vector<std::uint8_t>& image);

signals:
    void titleChanged();
    // The model was replaced: every list must be refilled.
    void documentReplaced();

private:
    void initialUpdate();

    std::unique_ptr<korvel::Database> m_pDb;
    std::vector<std::uint8_t> m_pImage;
    bool m_bImageValid = false;
    bool m_bModified = false;
    QString m_strPathName;
};
