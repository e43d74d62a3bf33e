#pragma once

// The handlers of the built-in global functions, but for those on files. Their arguments have passed the
// check against the declarations in function_table.cpp.

#include <zodar/script_call.h>

namespace VbaGlobal {

// The user and other programs.
HRESULT MsgBox(JSApiCall* call);
HRESULT InputBox(JSApiCall* call);
HRESULT AppActivate(JSApiCall* call);
HRESULT Shell(JSApiCall* call);
HRESULT Beep(JSApiCall* call);
HRESULT DoEvents(JSApiCall* call);
HRESULT Choose(JSApiCall* call);
HRESULT SendKeys(JSApiCall* call);
HRESULT CreateObject(JSApiCall* call);

// Stored texts.
HRESULT GetSetting(JSApiCall* call);
HRESULT SaveSetting(JSApiCall* call);
HRESULT DeleteSetting(JSApiCall* call);

// Finance.
HRESULT DDB(JSApiCall* call);
HRESULT FV(JSApiCall* call);
HRESULT IPmt(JSApiCall* call);
HRESULT IRR(JSApiCall* call);
HRESULT MIRR(JSApiCall* call);
HRESULT NPer(JSApiCall* call);
HRESULT NPV(JSApiCall* call);
HRESULT Pmt(JSApiCall* call);
HRESULT PPmt(JSApiCall* call);
HRESULT PV(JSApiCall* call);
HRESULT Rate(JSApiCall* call);
HRESULT SLN(JSApiCall* call);
HRESULT SYD(JSApiCall* call);

} // namespace VbaGlobal
