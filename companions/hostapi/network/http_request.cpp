#include "http_request.h"

#include <algorithm>

namespace {

constexpr int kMaxRedirects = 20;

enum RedirectStatus { kMovedPermanently = 301, kFound = 302, kSeeOther = 303 };

bool sameName(const QByteArray& name, std::string_view lowerCase)
{
    return name.compare(QByteArray::fromRawData(lowerCase.data(), int(lowerCase.size())), Qt::CaseInsensitive)
           == 0;
}

// The client says how long the body is, so a header of the request cannot say otherwise.
bool isFraming(const QByteArray& name)
{
    return sameName(name, "content-length") || sameName(name, "transfer-encoding");
}

QUrl originOf(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace

void KHttpRequest::SetMethod(NetworkMethod code, const QString& name)
{
    method = code;
    methodName = name.toLatin1();
}

void KHttpRequest::SetHeaders(const NetworkHeaders& given)
{
    for (auto header = given.begin(); header != given.end(); ++header) {
        const QByteArray name = header.key().toLatin1();
        if (!isFraming(name))
            headers.emplace_back(name, header->toString().toUtf8());
    }
}

bool KHttpRequest::isHttp() const
{
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == "http" || url.scheme() == "https");
}

bool KHttpRequest::sendsBody() const
{
    return method == NetworkMethod::Put || method == NetworkMethod::Post
           || (method == NetworkMethod::Other && !body.isEmpty());
}

const QByteArray* KHttpRequest::header(std::string_view lowerCaseName) const
{
    const auto found = std::ranges::find_if(
        headers, [lowerCaseName](const auto& header) { return sameName(header.first, lowerCaseName); });
    return found == headers.end() ? nullptr : &found->second;
}

void KHttpRequest::removeHeader(std::string_view lowerCaseName)
{
    std::erase_if(headers,
                  [lowerCaseName](const auto& header) { return sameName(header.first, lowerCaseName); });
}

bool KHttpRequest::redirect(const QUrl& location, int status)
{
    const QUrl from = url;
    url = from.resolved(location).adjusted(QUrl::RemoveFragment);
    if (originOf(url) != originOf(from)) {
        removeHeader("authorization");
        removeHeader("cookie");
    } else if (url.userInfo().isEmpty()) {
        // The same server may ask again for the user and password that it was given.
        url.setUserInfo(from.userInfo());
    }
    const bool becomesGet = status == kSeeOther ? method != NetworkMethod::Head
                                                : (status == kMovedPermanently || status == kFound)
                                                      && method == NetworkMethod::Post;
    if (becomesGet) {
        method = NetworkMethod::Get;
        methodName = "GET";
        body.clear();
        removeHeader("content-type");
    }
    return ++redirects <= kMaxRedirects && isHttp() && (url.scheme() == "https" || from.scheme() == "http");
}
