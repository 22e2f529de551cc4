#include "uDmMaster.h"

TDmMaster* DmMaster = nullptr;

TDmMaster::TDmMaster(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DmMaster"));
    DmMaster = this;
}

TDmMaster::~TDmMaster()
{
    if (DmMaster == this)
        DmMaster = nullptr;
}
