// The test buttons of the main window.

#include "uConfig.h"

#include "uDmMaster.h"

void TfrmPrincipal::btnTestarConecxaoClick(QObject*)
{
    // It shows its own messages; the result is not used.
    if (DmMaster)
        DmMaster->DbConecxaoTestar(this);
}
