// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiFixtures.h"

#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include <vector>

#include "document/FileNames.h"

#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"

using namespace korvel;

namespace {

// Builds the fixed model the editor tests open, saves it as a file, and reads or drives widgets
// for them. The Add helpers each fill one array slot of the shared Database by index and leave the
// counts alone, so MakeSmallModel clears first and sets every count itself. Records link up in two
// ways: satellites by id, the rest by array index. Enter returns a callable that works on its
// dialog later, when a test's prompt hands one over.
void AddSat(Database& db, int i, int id, const Name& name, std::initializer_list<int> tps) {
    SatRecord& s = db.m_Sat[i];
    s.id = static_cast<std::uint8_t>(id);
    s.name = name;
    s.tpCount = static_cast<std::uint16_t>(tps.size());
    int j = 0;
    for (int tp : tps) s.tpIndex[j++] = static_cast<std::uint16_t>(tp);
    db.m_Antenna[i].satId = static_cast<unsigned>(id);
    db.m_Antenna[i].inUse = 1;
    db.m_Antenna[i].lnbFreqLow = 9750;
    db.m_Antenna[i].lnbFreqHigh = 10600;
}

Name MakeName(const char* text) {
    Name n{};
    SetName(n, text);
    return n;
}

// satId is the satellite's id, not its slot, and must agree with the tpIndex list given to AddSat:
// slots 0 to 2 carry id 3, the satellite that lists {0, 1, 2}.
void AddTp(Database& db, int i, int satId, int freq, int symbolRate, int polarH, int fec) {
    TpRecord& t = db.m_Tp[i];
    t.satId = static_cast<std::uint8_t>(satId);
    t.freq = static_cast<std::uint16_t>(freq);
    t.symbolRate = static_cast<std::uint16_t>(symbolRate);
    t.polarH = static_cast<std::uint8_t>(polarH);
    t.fec = static_cast<std::uint8_t>(fec);
}

void AddTuning(Database& db, int i, int satId, int freq, int symbolRate, int polarH) {
    ServiceTpRecord& r = db.m_ServiceTp[i];
    r.satId = static_cast<unsigned>(satId);
    r.freq = static_cast<std::uint16_t>(freq);
    r.symbolRate = static_cast<std::uint16_t>(symbolRate);
    r.polarH = static_cast<unsigned>(polarH);
    db.m_ServiceTpAddr[i] = static_cast<std::uint32_t>(i);
}

// serviceTp is a slot of m_ServiceTp or kNoServiceTp. PIDs derive from i: radio slot 1 gets video
// 0, audio 0x201 and PCR 0x101.
void AddService(Database& db, int i, const char* name, int serviceTp, bool radio) {
    ServiceRecord& s = db.m_Service[i];
    SetName(s.name, name);
    s.serviceTp = serviceTp;
    s.isRadio = radio ? 1 : 0;
    s.serviceId = static_cast<std::uint16_t>(100 + i);
    s.videoPid = radio ? 0 : static_cast<std::uint16_t>(0x100 + i);
    s.audioPid = static_cast<std::uint16_t>(0x200 + i);
    s.pcrPid = static_cast<std::uint16_t>(0x100 + i);
}

}  // namespace

void MakeSmallModel(Database& db) {
    ClearModel(db);
    Name sixteen{};
    // Fills the whole array, so this name has no terminating NUL.
    for (int i = 0; i < kNameSize; ++i) sixteen[i] = static_cast<std::uint8_t>('A' + i);
    Name latin{};
    const std::uint8_t cafe[] = {'C', 'a', 'f', 0xE9, 0, 'X'};  // bytes after the NUL are not shown
    std::copy(std::begin(cafe), std::end(cafe), latin.begin());
    AddSat(db, 0, 3, MakeName("Astra 19.2E"), {0, 1, 2});
    AddSat(db, 1, 7, sixteen, {3});
    AddSat(db, 2, 9, latin, {});
    db.m_nSatCount = 3;
    AddTp(db, 0, 3, 11778, 27500, 1, 2);
    AddTp(db, 1, 3, 11836, 27500, 0, 6);
    AddTp(db, 2, 3, 12188, 27500, 1, 9);
    AddTp(db, 3, 7, 12000, 22000, 0, 0);
    db.m_nTpCount = 4;
    AddTuning(db, 0, 3, 11778, 27500, 1);
    AddTuning(db, 1, 7, 12000, 22000, 0);
    AddTuning(db, 2, 99, 10744, 22000, 1);
    db.m_nServiceTpCount = 3;
    AddService(db, 0, "Das Erste", 0, false);
    // Must follow AddService, which sets 0x100 here; the low 13 bits leave 0xFF.
    db.m_Service[0].videoPid = 0xE0FF;  // flag bits above the 13-bit PID
    db.m_Service[0].scrambled = 1;
    AddService(db, 1, "Radio X", 1, true);
    AddService(db, 2, "Orphan", kNoServiceTp, false);
    AddService(db, 3, "Lost Sat", 2, false);
    db.m_nServiceCount = 4;
    db.m_ServiceTable[kListTv].count = 3;
    db.m_ServiceTable[kListTv].entry[0] = 0;
    db.m_ServiceTable[kListTv].entry[1] = 2;
    db.m_ServiceTable[kListTv].entry[2] = 3;
    db.m_ServiceTable[kListRadio].count = 1;
    db.m_ServiceTable[kListRadio].entry[0] = 1;
    db.m_nFavCount[0] = 2;
    db.m_FavEntry[0][0] = MakeFavEntry(kListTv, 0);
    db.m_FavEntry[0][1] = MakeFavEntry(kListRadio, 0);
    db.m_Service[0].favMask = 1;
    db.m_Service[1].favMask = 1;
    db.m_nFavCount[2] = 1;
    // A favourite holds a list and a position in it, not a service slot: TV position 2 is
    // entry[2], service 3. Table 2 is bit 2 of favMask, hence the 4 below.
    db.m_FavEntry[2][0] = MakeFavEntry(kListTv, 2);
    db.m_Service[3].favMask = 4;
    db.RebuildSatIdUsed();
}

// Returns true when WriteQndFile gives back an empty result; the caller has to check it.
bool WriteModelFile(Database& db, const QString& path) {
    std::vector<std::uint8_t> image(image::kImageSize);
    Encode(db, ImageBytes(image.data(), image.size()));
    return WriteQndFile(FileNameBytes(path), image).empty();
}

QStringList Headers(const QTableView* list) {
    QStringList headers;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        headers << list->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return headers;
}

std::function<int(QDialog&)> Enter(std::initializer_list<std::pair<const char*, QString>> fields) {
    // Owned copies, because the initializer list's array is gone by the time the returned lambda
    // runs.
    std::vector<std::pair<QString, QString>> values;
    for (const auto& [name, text] : fields) values.emplace_back(QString::fromLatin1(name), text);
    return [values](QDialog& d) {
        for (const auto& [name, text] : values) {
            auto* edit = d.findChild<QLineEdit*>(name);
            if (!edit) return -1;
            edit->setText(text);
        }
        // Preset so that a dialog that closes without setting a result reads as Rejected.
        d.setResult(QDialog::Rejected);
        // show() returns at once, unlike exec(), so the click can follow here.
        d.show();
        QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("okButton")), Qt::LeftButton);
        return d.isVisible() ? -1 : d.result();
    };
}
