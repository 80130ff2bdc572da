// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Registers the built-in pictures and icons; the library is static, so its
// resources need an explicit start. Safe to call more than once.
void InitKorvelResources();
