/*
 * Gives scripts the root object `Application`, but only when the application offers
 * IKScriptableApplication.
 */
#include "application_object.h"

#include <zodar/host_api.h>

void InitRootForZyb(IKCoreObject* application, IKZybRootMgr* roots)
{
    if (Query<IKScriptableApplication>(application))
        roots->RegisterRoot(QStringLiteral("Application"), GetApplicationProperties,
                            static_cast<IUnknown*>(application));
}
