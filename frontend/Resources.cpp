#include "frontend/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void InitLandexResources()
{
    Q_INIT_RESOURCE(Landex);
}

void LoadResources()
{
    InitLandexResources();
}

QIcon LandexIcon()
{
    LoadResources();
    return QIcon(QStringLiteral(":/icons/landex.png"));
}
