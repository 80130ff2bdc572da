// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/CQuendroDoc.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "document/FileNames.h"

namespace {

// Favourite slots beyond a list's count mean nothing, and the operations leave other
// bytes there than decoding does. An image keeps the bytes of `clean` in the slots
// free in both, so removing an entry that was added writes them as the file had them.
void KeepFreeFavSlots(std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& clean) {
    namespace img = korvel::image;
    if (clean.size() != image.size() || image.size() < img::kFavCountOffset + img::kFavBlockSize) return;
    for (std::size_t f = 0; f < img::kFavListCount; ++f) {
        // A count out of range reads as 0, as decoding takes it.
        const auto count = [f](const std::vector<std::uint8_t>& bytes) -> std::size_t {
            const std::uint32_t n = korvel::GetBE32(bytes.data() + img::kFavCountOffset + 4 * f);
            return n <= img::kFavListEntries ? n : 0;
        };
        const std::size_t list = img::kFavEntryOffset + img::kFavListStride * f;
        const std::size_t from = list + 2 * std::max(count(image), count(clean));
        const std::size_t end = list + img::kFavListStride;
        std::copy(clean.begin() + static_cast<std::ptrdiff_t>(from), clean.begin() + static_cast<std::ptrdiff_t>(end),
                  image.begin() + static_cast<std::ptrdiff_t>(from));
    }
}

}  // namespace

CQuendroDoc::CQuendroDoc(QObject* parent)
    : QObject(parent),
      m_db(std::make_unique<korvel::Database>()),
      m_recorded(std::make_unique<korvel::Database>()),
      m_pImage(korvel::MakeEmptyImage()) {
    m_history.clear(*m_db);
    m_cleanImage = korvel::EncodeImage(*m_db);
}

CQuendroDoc::~CQuendroDoc() = default;

QString CQuendroDoc::title() const {
    return m_pathName.isEmpty() ? QStringLiteral("Untitled") : DisplayFileName(QFileInfo(m_pathName).fileName());
}

void CQuendroDoc::initialUpdate() {
    // The whole model is cleared, satellites included, so nothing of the previous
    // document survives a New.
    korvel::ClearModel(*m_db);
    if (m_bImageValid) korvel::Decode(korvel::ConstImageBytes(m_pImage.data(), m_pImage.size()), *m_db);
    emit modelReplaced();
}

void CQuendroDoc::resetHistory() {
    *m_recorded = *m_db;
    m_history.clear(*m_db);
    m_cleanImage = korvel::EncodeImage(*m_db);
    noteHistoryChange();
}

void CQuendroDoc::newDocument() {
    korvel::FillEmptyImage(korvel::ImageBytes(m_pImage.data(), m_pImage.size()));
    m_pathName.clear();
    m_savedFiles.clear();
    initialUpdate();
    resetHistory();
    emit titleChanged();
    emit documentStarted();
}

void CQuendroDoc::loadModel(const korvel::Database& model) {
    m_pathName.clear();
    m_savedFiles.clear();
    *m_db = model;
    emit modelReplaced();
    resetHistory();
    emit titleChanged();
    emit documentStarted();
}

QString CQuendroDoc::openDocument(const QString& path) {
    korvel::QndReadResult read = korvel::ReadQndFile(FileNameBytes(path));
    if (!read.ok) return QString::fromStdString(read.error);
    m_pImage = std::move(read.image);
    m_bImageValid = true;
    m_pathName = AbsoluteFileName(path);
    m_savedFiles.clear();
    initialUpdate();
    resetHistory();
    emit titleChanged();
    emit documentStarted();
    return {};
}

std::vector<std::uint8_t> CQuendroDoc::encodeImage() const {
    std::vector<std::uint8_t> image = korvel::EncodeImage(*m_db);
    KeepFreeFavSlots(image, m_cleanImage);
    return image;
}

QString CQuendroDoc::saveDocument(const QString& path) {
    const QString absolute = AbsoluteFileName(path);
    const std::string bytes = FileNameBytes(absolute);
    // Keyed by the file the links lead to: saving through another link to it is the same file.
    std::string target;
    if (std::string e = korvel::ResolveSaveTarget(bytes, target); !e.empty()) return QString::fromStdString(e);
    // A file this document created or already kept a backup of is not backed up again.
    const korvel::WriteOptions options{.keepBackup = !m_savedFiles.contains(target)};
    std::vector<std::uint8_t> image = encodeImage();
    if (std::string e = korvel::WriteQndFile(bytes, image, options); !e.empty())
        return QString::fromStdString(e);
    m_savedFiles.insert(target);
    m_pathName = absolute;
    *m_recorded = *m_db;
    m_history.markClean(*m_db);
    m_cleanImage = std::move(image);
    noteHistoryChange();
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

std::pair<korvel::Outcome, QString> CQuendroDoc::runCommand(const StepName& name, const Operation& op,
                                                            korvel::Selections before, const ShowOutcome& show) {
    korvel::Outcome outcome = op(*m_db);
    // Rows moved onto their identical copies change the model's bytes but nothing
    // Save writes or the lists show: the model stays as recorded, and no step is made.
    if (std::memcmp(m_db.get(), m_recorded.get(), sizeof(korvel::Database)) != 0 &&
        korvel::EncodeImage(*m_db) == korvel::EncodeImage(*m_recorded))
        *m_db = *m_recorded;
    QString label = name(outcome);
    // The model is compared with the state last recorded, so a step exists exactly
    // when the model differs, whatever the outcome claims.
    recordChange(label, std::move(before), show(outcome));
    return {std::move(outcome), std::move(label)};
}

bool CQuendroDoc::recordChange(const QString& label, korvel::Selections before, korvel::Selections after) {
    if (!m_history.record(label.toStdString(), *m_recorded, *m_db, std::move(before), std::move(after)))
        return false;
    *m_recorded = *m_db;
    noteHistoryChange();
    return true;
}

std::optional<korvel::HistoryMove> CQuendroDoc::undo() {
    std::optional<korvel::HistoryMove> move = m_history.undo(*m_db);
    if (!move) return move;
    *m_recorded = *m_db;
    noteHistoryChange();
    return move;
}

std::optional<korvel::HistoryMove> CQuendroDoc::redo() {
    std::optional<korvel::HistoryMove> move = m_history.redo(*m_db);
    if (!move) return move;
    *m_recorded = *m_db;
    noteHistoryChange();
    return move;
}

void CQuendroDoc::noteHistoryChange() {
    // A model equal to the clean one needs no encode.
    m_modified = !m_history.isClean() && encodeImage() != m_cleanImage;
    emit historyChanged();
}

void CQuendroDoc::setCharset(const korvel::Charset& set) {
    if (&set == m_charset) return;
    m_charset = &set;
    emit charsetChanged();
}
