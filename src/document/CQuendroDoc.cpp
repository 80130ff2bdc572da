#include "CQuendroDoc.h"

#include <QFileInfo>

#include "DemoModel.h"
#include "ImageCodec.h"
#include "QndFile.h"

CQuendroDoc::CQuendroDoc(QObject* parent)
    : QObject(parent), m_pDb(std::make_unique<korvel::Database>()), m_pImage(korvel::MakeEmptyImage()) {}

CQuendroDoc::~CQuendroDoc() = default;

void CQuendroDoc::setModified(bool modified) { m_bModified = modified; }

QString CQuendroDoc::title() const {
    return m_strPathName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_strPathName).fileName();
}

void CQuendroDoc::initialUpdate() {
    // The whole model is cleared, satellites included, so nothing of the previous
    // document survives a New.
    korvel::ClearModel(*m_pDb);
    if (m_bImageValid) korvel::Decode(korvel::ConstImageBytes(m_pImage.data(), m_pImage.size()), *m_pDb);
    emit documentReplaced();
}

void CQuendroDoc::newDocument() {
    korvel::FillEmptyImage(korvel::ImageBytes(m_pImage.data(), m_pImage.size()));
    m_strPathName.clear();
    setModified(false);
    initialUpdate();
    emit titleChanged();
}

QString CQuendroDoc::openDocument(const QString& path) {
    korvel::QndReadResult read = korvel::ReadQndFile(path.toStdString());
    if (!read.ok) return QString::fromStdString(read.error);
    m_pImage = std::move(read.image);
    m_bImageValid = true;
    m_strPathName = QFileInfo(path).absoluteFilePath();
    setModified(false);
    initialUpdate();
    emit titleChanged();
    return {};
}

std::vector<std::uint8_t> CQuendroDoc::encodeImage() {
    std::vector<std::uint8_t> buffer(korvel::image::kImageSize);
    korvel::Encode(*m_pDb, korvel::ImageBytes(buffer.data(), buffer.size()));
    return buffer;
}

QString CQuendroDoc::saveDocument(const QString& path) {
    const std::string error = korvel::WriteQndFile(path.toStdString(), encodeImage());
    if (!error.empty()) return QString::fromStdString(error);
    m_strPathName = QFileInfo(path).absoluteFilePath();
    setModified(false);
    emit titleChanged();
    return {};
}

bool CQuendroDoc::loadImage(const std::vector<std::uint8_t>& image) {
    if (image.size() != m_pImage.size()) return false;
    m_pImage = image;
    m_bImageValid = true;
    initialUpdate();
    return true;
}
