#pragma once

#include <zodar/ide.h>

// Holds nothing: every access goes to the settings store.
class KZybSettings final : public IKZYBSettings
{
public:
    bool GetDisallowInvalidExpressionInGlobal() override;
    HRESULT SetDisallowInvalidExpressionInGlobal(bool disallow) override;
    bool GetDisallowIdRedeclaration() override;
    HRESULT SetDisallowIdRedeclaration(bool disallow) override;
};
