#pragma once

#include <uv.h>

// One synchronous libuv file operation, and what it left behind.
class KFsRequest : public uv_fs_t
{
public:
    KFsRequest() : uv_fs_t() {}
    KFsRequest(const KFsRequest&) = delete;
    KFsRequest& operator=(const KFsRequest&) = delete;
    ~KFsRequest() { uv_fs_req_cleanup(this); }

    // Calls a uv_fs_ function without a callback. Whether it succeeded.
    template <class Operation, class... Arguments>
    bool run(Operation operation, Arguments... arguments)
    {
        return operation(uv_default_loop(), this, arguments..., nullptr) >= 0;
    }
};
