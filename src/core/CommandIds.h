// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Command numbers of the menus, toolbar and accelerators: the actions carry them and the
// language slots name the items they rename by them.

namespace cmd {

// File (handled by the main frame)
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFileMru1 = 57616;  // .. kFileMru1 + 3
inline constexpr int kAppExit = 57665;
inline constexpr int kEditUndo = 57643;  // handled by the view
inline constexpr int kEditRedo = 57644;
inline constexpr int kAppAbout = 57664;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;

// Main menu commands that reach the view
inline constexpr int kSatAdd = 32810;
inline constexpr int kSatEdit = 32811;
inline constexpr int kSatDelete = 32812;
inline constexpr int kTpAdd = 32813;
inline constexpr int kTpEdit = 32814;
inline constexpr int kTpDelete = 32815;
inline constexpr int kChannelAdd = 32816;
inline constexpr int kChannelEdit = 32817;
inline constexpr int kChannelDelete = 32818;
inline constexpr int kChannelMoveTo = 32819;
inline constexpr int kChannelGoTo = 32820;
inline constexpr int kChannelFind = 32821;
inline constexpr int kSerialConnection = 32806;
inline constexpr int kInternetConnection = 32830;
inline constexpr int kLanguageOpen = 32839;

// Context menus (satellite, transponder, channel, favourite)
inline constexpr int kCtxSatAdd = 32840;
inline constexpr int kCtxSatEdit = 32779;
inline constexpr int kCtxSatDelete = 32778;
inline constexpr int kCtxTpAdd = 32775;
inline constexpr int kCtxTpEdit = 32780;
inline constexpr int kCtxTpDelete = 32776;
inline constexpr int kCtxChannelCut = 32832;
inline constexpr int kCtxChannelCopy = 32833;
inline constexpr int kCtxChannelPaste = 32834;
inline constexpr int kCtxChannelAdd = 32841;
inline constexpr int kCtxChannelEdit = 32781;
inline constexpr int kCtxChannelDelete = 32773;
inline constexpr int kCtxChannelGoTo = 32783;    // also Ctrl+G
inline constexpr int kCtxChannelMoveTo = 32774;
inline constexpr int kCtxChannelFind = 32782;    // also Ctrl+F
inline constexpr int kCtxAddToFav1 = 32788;      // .. 32794
inline constexpr int kCtxFavCut = 32835;
inline constexpr int kCtxFavCopy = 32842;
inline constexpr int kCtxFavPaste = 32837;
inline constexpr int kCtxShowFav1 = 32799;       // .. 32805
inline constexpr int kCtxFavDelete = 32798;

// Channel list tools (Channel > Sort, Tidy, Order Like...; Sort also in the channel
// list's menu). Numbers of our own, clear of the resource numbers above; they have
// no language slot.
inline constexpr int kChannelSortByName = 33000;
inline constexpr int kChannelSortBySatellite = 33001;
inline constexpr int kChannelSortByServiceId = 33002;
inline constexpr int kChannelSortFreeFirst = 33003;
inline constexpr int kChannelSelectDuplicates = 33010;
inline constexpr int kChannelDeleteDuplicates = 33011;
inline constexpr int kChannelSelectUnnamed = 33012;
inline constexpr int kChannelDeleteUnnamed = 33013;
inline constexpr int kChannelSelectScrambled = 33014;
inline constexpr int kChannelDeleteScrambled = 33015;
inline constexpr int kChannelOrderLike = 33020;

// Satellite > Import Transponders... (also in the satellite list's menu).
inline constexpr int kSatImportTransponders = 33030;
// File > Import CSV..., Export CSV..., Print... and Print Preview...; numbers of our
// own like the tools above.
inline constexpr int kFileImportCsv = 33031;
inline constexpr int kFileExportCsv = 33032;
inline constexpr int kFilePrint = 33033;
inline constexpr int kFilePrintPreview = 33034;
// View > Character Set: one command per set, in the order of AllCharsets().
inline constexpr int kViewCharset1 = 33040;  // .. 33099
inline constexpr int kViewCharsetLast = 33099;

}  // namespace cmd
