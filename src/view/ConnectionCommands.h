// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Connection > Serial Connection and Internet Connection: the list goes to the
// receiver as the model stands; a list received or downloaded replaces the image
// and the lists, keeps the document's name and is one step through the view's execute().

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class CQuendroView;

class ConnectionCommands : public QObject {
    Q_OBJECT
public:
    // Adds the two commands to the view's table.
    explicit ConnectionCommands(CQuendroView& view);

    void onSerialConnection();
    void onInternetConnection();
    // A complete image received from the receiver, or loaded from a URL, replaces
    // the model as one undo step; an image of the wrong size changes nothing.
    void receiveList(const std::vector<std::uint8_t>& image);
    void loadListFromUrl(const std::vector<std::uint8_t>& image);

private:
    void replaceList(const QString& label, const std::vector<std::uint8_t>& image);

    CQuendroView& m_view;
};
