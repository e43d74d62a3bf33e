#pragma once

// The script types of the application and of its documents. Their objects are any IUnknown that offers
// IKScriptableApplication or IKScriptableDocument.

#include <zodar/script_call.h>

namespace HostType {
enum : int { Application = 1, Document = 2 };
}

void GetApplicationProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                              JSApiMethod& method, IJSPropertyList* members);
void GetDocumentProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                           JSApiMethod& method, IJSPropertyList* members);
