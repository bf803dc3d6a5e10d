#pragma once

// The display settings of items put back when a test that changes them
// ends, however it ends: every line shown.

#include "extend.h"

#include <QScopeGuard>

inline auto ShowSettingsRestored()
{
    return qScopeGuard([] {
        nMostraVoce = 1;
        nMostraRighe = 0;
        nMostraRigheCome = 1;
    });
}
