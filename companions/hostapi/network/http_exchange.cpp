#include "http_exchange.h"

#include "network_errors.h"

namespace {

constexpr long kAuthentications = CURLAUTH_BASIC | CURLAUTH_DIGEST | CURLAUTH_NTLM;

struct Failure
{
    CURLcode result;
    NetworkError error;
};

constexpr Failure kFailures[] = {
    {CURLE_COULDNT_CONNECT, kConnectionRefused},    {CURLE_GOT_NOTHING, kRemoteHostClosed},
    {CURLE_COULDNT_RESOLVE_HOST, kHostNotFound},    {CURLE_OPERATION_TIMEDOUT, kTimeout},
    {CURLE_SSL_CONNECT_ERROR, kSslHandshakeFailed}, {CURLE_PEER_FAILED_VERIFICATION, kSslHandshakeFailed},
};

NetworkError errorOf(CURLcode result)
{
    const Failure* const failure = std::ranges::find(kFailures, result, &Failure::result);
    return failure == std::end(kFailures) ? kUnknownNetworkError : failure->error;
}

// False when there is no memory for it.
bool appendHeader(curl_slist*& list, const QByteArray& line)
{
    curl_slist* const longer = curl_slist_append(list, line.constData());
    if (longer)
        list = longer;
    return longer != nullptr;
}

} // namespace

KHttpExchange::KHttpExchange(const KHttpRequest& request, std::function<void()> ended)
    : m_ended(std::move(ended)),
      m_reader(request.method != NetworkMethod::Head, !request.header("accept-encoding")),
      m_error(kUnknownNetworkError)
{
    m_started = start(request);
}

KHttpExchange::~KHttpExchange()
{
    if (m_client)
        m_client->remove(m_transfer);
    curl_easy_cleanup(m_transfer);
    curl_slist_free_all(m_headers);
}

bool KHttpExchange::start(const KHttpRequest& request)
{
    m_client = KCurlClient::shared();
    m_transfer = m_client ? curl_easy_init() : nullptr;
    if (!m_transfer)
        return false;

    m_url = request.url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    m_user = request.url.userName(QUrl::FullyDecoded).toUtf8();
    m_password = request.url.password(QUrl::FullyDecoded).toUtf8();
    m_method = request.methodName;
    m_body = request.body;

    bool made = true;
    for (const auto& [name, value] : request.headers)
        made &= appendHeader(m_headers, name + (value.isEmpty() ? ";" : ": " + value));
    if (!request.header("user-agent"))
        made &= appendHeader(m_headers, "User-Agent: Mozilla/5.0");
    if (!request.header("accept-encoding"))
        made &= appendHeader(m_headers, "Accept-Encoding: gzip, deflate");
    // Empty, these keep curl from sending its own: a wait for "100 Continue", and a form's type.
    if (!request.header("expect"))
        made &= appendHeader(m_headers, "Expect:");
    if (request.sendsBody() && !request.header("content-type"))
        made &= appendHeader(m_headers, "Content-Type:");
    if (!made)
        return false;

    CURL* const transfer = m_transfer;
    curl_easy_setopt(transfer, CURLOPT_URL, m_url.constData());
    curl_easy_setopt(transfer, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(transfer, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    // No proxy from the environment: the server named is the one asked.
    curl_easy_setopt(transfer, CURLOPT_PROXY, "");
    // A transfer stopped while the name is looked up leaves the look-up to end by itself, and does not wait.
    curl_easy_setopt(transfer, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(transfer, CURLOPT_HTTPHEADER, m_headers);
    curl_easy_setopt(transfer, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(transfer, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(transfer, CURLOPT_WRITEDATA, this);
    if (!request.url.userInfo().isEmpty()) {
        // Given only when the server asks, in the way that it asks.
        curl_easy_setopt(transfer, CURLOPT_USERNAME, m_user.constData());
        curl_easy_setopt(transfer, CURLOPT_PASSWORD, m_password.constData());
        curl_easy_setopt(transfer, CURLOPT_HTTPAUTH, kAuthentications);
    }

    if (request.method == NetworkMethod::Head)
        curl_easy_setopt(transfer, CURLOPT_NOBODY, 1L);
    else if (request.method != NetworkMethod::Get)
        curl_easy_setopt(transfer, CURLOPT_CUSTOMREQUEST, m_method.constData());
    if (request.sendsBody()) {
        curl_easy_setopt(transfer, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_body.size()));
        curl_easy_setopt(transfer, CURLOPT_POSTFIELDS, m_body.constData());
    }
    return m_client->add(transfer, [this](CURLcode result) { end(result); });
}

void KHttpExchange::end(CURLcode result)
{
    if (m_reader.failed())
        m_error = kProtocolFailure;
    else if (result != CURLE_OK)
        m_error = errorOf(result);
    else
        m_error = m_reader.finish() ? kNoError : kProtocolFailure;
    // A script may run, and a manager end, only outside curl's calls.
    m_ended();
}

std::size_t KHttpExchange::onHeader(char* bytes, std::size_t, std::size_t size, void* exchange)
{
    return static_cast<KHttpExchange*>(exchange)->m_reader.readHeaderLine({bytes, size}) ? size : 0;
}

std::size_t KHttpExchange::onBody(char* bytes, std::size_t, std::size_t size, void* exchange)
{
    return static_cast<KHttpExchange*>(exchange)->m_reader.readBody(bytes, size) ? size : 0;
}
