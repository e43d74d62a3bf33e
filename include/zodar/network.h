#pragma once

// The HTTP client that the host application offers to XMLHttpRequest. The host implements all of this, on its
// main thread.

#include <QMap>
#include <QUrl>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

enum class NetworkMethod : std::int32_t { Head = 1, Get = 2, Put = 3, Post = 4, Delete = 5, Other = 7 };

enum class NetworkReplyState : std::int32_t { Finished = 0, Cancelled = 42 };

// Names with their values as text.
using NetworkHeaders = QMap<QString, QVariant>;
using NetworkRequestId = std::uint64_t;

struct INetworkRequest
{
    virtual ~INetworkRequest() = default;
    // `name` is the method as it is sent.
    virtual void SetMethod(NetworkMethod method, const QString& name) = 0;
    virtual void SetHeaders(const NetworkHeaders& headers) = 0;
    virtual void SetBody(const QByteArray& body) = 0;
};

// Valid during the callback that receives it.
struct INetworkReply
{
    virtual NetworkHeaders GetHeaders() = 0;
    virtual NetworkReplyState GetState() = 0;
    // 0 for success; otherwise numbered as QNetworkReply::NetworkError.
    virtual int GetError() = 0;
    virtual int GetStatus() = 0;
    virtual QByteArray GetBody() = 0;
    // After all redirects.
    virtual QUrl GetFinalUrl() = 0;

protected:
    ~INetworkReply() = default;
};

using NetworkCallback = std::function<void(INetworkReply* reply)>;

// Destroying a manager cancels its requests without a callback. A callback may destroy it.
struct INetworkManager
{
    virtual std::unique_ptr<INetworkRequest> CreateRequest(const QUrl& url) = 0;
    // Takes a request of this manager's making. The callback comes once, possibly before this returns.
    virtual NetworkRequestId Start(std::unique_ptr<INetworkRequest> request,
                                   const NetworkCallback& callback) = 0;
    // The callback then comes with the state Cancelled, or not at all. A finished request's id is ignored.
    virtual void Cancel(NetworkRequestId id) = 0;
    virtual ~INetworkManager() = default;
};

struct INetworkManagerFactory
{
    // Null when the host has no network.
    virtual std::unique_ptr<INetworkManager> CreateNetworkManager() = 0;

protected:
    ~INetworkManagerFactory() = default;
};
