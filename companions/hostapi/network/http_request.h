#pragma once

#include <zodar/network.h>

#include <QByteArray>

#include <utility>
#include <vector>

// A request as the library describes it, and as it becomes when a redirect asks for another.
struct KHttpRequest final : INetworkRequest
{
    explicit KHttpRequest(const QUrl& given) : url(given.adjusted(QUrl::RemoveFragment)) {}

    void SetMethod(NetworkMethod code, const QString& name) override;
    void SetHeaders(const NetworkHeaders& headers) override;
    void SetBody(const QByteArray& bytes) override { body = bytes; }

    // Only http and https; curl could also reach files and much else.
    bool isHttp() const;
    bool sendsBody() const;
    // The header of that name, ignoring case; none when it was not given.
    const QByteArray* header(std::string_view lowerCaseName) const;

    // Becomes the request that a redirect asks for. False when that must not be sent.
    bool redirect(const QUrl& location, int status);

    QUrl url;
    NetworkMethod method = NetworkMethod::Get;
    QByteArray methodName = "GET";
    // Names as given, each once; the framing headers are the client's and never among them.
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int redirects = 0;

private:
    void removeHeader(std::string_view lowerCaseName);
};
