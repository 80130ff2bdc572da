// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function itself, so it must expand at global scope to link.
static void InitResourcesOutsideNamespace() { Q_INIT_RESOURCE(korvel); }

void InitKorvelResources() {
    static const bool done = (InitResourcesOutsideNamespace(), true);
    (void)done;
}
