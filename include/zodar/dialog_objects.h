#pragma once

// The script types of a form and of its containers. Their objects are IKZybControls; the four members are a
// JSApiGetProperties and the callbacks that it hands out.

#include <zodar/script_call.h>

#define ZODAR_DIALOG_OBJECT(Class)                                                                           \
    struct ZODAR_API Class                                                                                   \
    {                                                                                                        \
        static std::remove_pointer_t<JSApiGetProperties> GetProperties;                                      \
        static std::remove_pointer_t<JSApiGetter> GetInMainThread;                                           \
        static std::remove_pointer_t<JSApiSetter> SetInMainThread;                                           \
        static std::remove_pointer_t<JSApiMethod> ExecuteInMainThread;                                       \
    }

ZODAR_DIALOG_OBJECT(KZybDialog);
ZODAR_DIALOG_OBJECT(KZybFrame);
ZODAR_DIALOG_OBJECT(KZybPage);
ZODAR_DIALOG_OBJECT(KZybMultiPage);
ZODAR_DIALOG_OBJECT(KZybHLayout);
ZODAR_DIALOG_OBJECT(KZybVLayout);
ZODAR_DIALOG_OBJECT(KZybHSpacer);
ZODAR_DIALOG_OBJECT(KZybVSpacer);

#undef ZODAR_DIALOG_OBJECT
