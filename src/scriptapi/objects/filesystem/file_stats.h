#pragma once

#include "scriptapi/objects/filesystem/fs_request.h"

#include <zodar/script_call.h>

struct IJSFSStatsData : IUnknown
{
    static constexpr IID kIid{"0E1421BE-22E5-11EF-9ED9-D39C7E0B509F"};

    // For uv_fs_stat to fill.
    virtual KFsRequest* GetRequest() = 0;
};

// What FileSystem.stat answers: a snapshot of a file's status.
class KJSFSStatsData : public IJSFSStatsData
{
public:
    static void GetProperties(void* object, const JSContextEnv& context, JSApiGetter& getter,
                              JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    KFsRequest* GetRequest() override { return &m_request; }

private:
    static HRESULT GetInMainThread(bool, const JSContextEnv&, int memberId, void* object, KJSVariant& result,
                                   JSApiObject*, KJSVariant&);
    static HRESULT ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object, JSApiArguments&,
                                       KJSVariant& result, JSApiObject*, KJSVariant&);

    KFsRequest m_request;
};
