#include "command_test.h"
#include "host_test.h"
#include "http_server.h"

#include <suite/dirs.h>

#include <QDir>
#include <QScopeGuard>
#include <QTimer>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// What a client may hold of one reply, as the README says.
constexpr qint64 kMaxReplyBytes = qint64(256) << 20;

// The body in gzip's coding, or in zlib's with `windowBits` 15, or bare with -15.
QByteArray compressed(const QByteArray& body, int windowBits = 31)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, body.size())), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = body.size();
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = out.size();
    deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray chunk(const QByteArray& bytes)
{
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}

// Gzip's coding of `zeros` zero bytes, sent in chunks as it is made, for as long as the client takes it.
void sendZeros(const HttpServer::Send& send, qint64 zeros)
{
    const QByteArray block(1 << 20, '\0');
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    bool taken = send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n");
    for (qint64 left = zeros; taken && left > 0; left -= block.size()) {
        QByteArray out(block.size(), Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.constData()));
        stream.avail_in = block.size();
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = out.size();
        deflate(&stream, left > block.size() ? Z_NO_FLUSH : Z_FINISH);
        out.chop(int(stream.avail_out));
        taken = out.isEmpty() || send(chunk(out));
    }
    deflateEnd(&stream);
    if (taken)
        send("0\r\n\r\n");
}

// The most memory that this process has held at once.
qint64 peakMemory()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() << 10;
    }
    return -1;
}

QString HttpStatusTextOf(int status)
{
    return status == 200 ? "OK" : status == 404 ? "Not Found" : "";
}

int countEntries(const char* folder)
{
    return int(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

// `request(path, options)` resolves with the finished request, whose `log` lists its events.
const QString kPrelude = R"(
    const server = "%1";
    function logged(onEvent = () => {}) {
        const xhr = new XMLHttpRequest();
        xhr.log = [];
        for (const name of ["readystatechange", "loadstart", "load", "error", "abort", "loadend"]) {
            xhr["on" + name] = () => {
                const event = name === "readystatechange" ? xhr.readyState : name;
                xhr.log.push(event);
                onEvent(event, xhr);
            };
        }
        return xhr;
    }
    const request = (path, { method = "GET", headers = [], body, login = [], onEvent = () => {} } = {}) =>
        new Promise(resolve => {
            const xhr = logged(event => (onEvent(event, xhr), event === "loadend" && resolve(xhr)));
            xhr.open(method, path.startsWith("/") ? server + path : path, true, ...login);
            headers.forEach(header => xhr.setRequestHeader(...header));
            xhr.send(body);
        });
    const outcome = xhr => `${xhr.log.join(" ")}: ${xhr.status} ${xhr.responseText}`;
    const shown = xhr => [outcome(xhr), xhr.statusText, xhr.getAllResponseHeaders().split("\r\n").filter(Boolean).length,
                          xhr.getResponseHeader("content-length")].join("|");
    const sent = (options, pattern) => request("/echo#part", options).then(xhr => xhr.responseText.match(pattern));
)";

const QString kNoAnswer = "1 loadstart 4 error loadend: 0 ";
// The same, with the status text and the headers, which a failure leaves empty too.
const QString kNothingShown = kNoAnswer + "||0|";

class Http : public HostTest
{
protected:
    QString prelude() const { return kPrelude.arg(server.url()); }
    void expect(const std::vector<Case>& cases) { expectStrings(cases, prelude()); }

    HttpServer server;
};

} // namespace

TEST_F(Http, FiresItsEventsInOrder)
{
    expect({
        {R"(request("/text/hi").then(outcome))", "1 loadstart 2 3 4 load loadend: 200 hi"},
        {R"({
            const xhr = logged();
            xhr.open("get", server + "/text/hi", false);
            xhr.send();
            return outcome(xhr);
         })",
         "1 loadstart 2 3 4 load loadend: 200 hi"},
        {R"(request("/status/404").then(xhr => [outcome(xhr), xhr.statusText, xhr.responseURL]))",
         "1 loadstart 2 4 load loadend: 404 sorry,Not Found,"},
        {R"(Promise.all([400, 401, 407, 409, 410, 422, 500, 503].map(status => request("/status/" + status).then(xhr => xhr.status))))",
         "400,401,407,409,410,422,500,503"},
        {R"(request("/redirect/%2Ftext%2Fthere").then(xhr => xhr.responseURL.replace(server, xhr.responseText)))",
         "there/text/there"},
    });
}

TEST_F(Http, SendsMethodsHeadersAndBodies)
{
    expect({
        {R"(sent({ method: "patch", body: "é\0!" }, /^\S+ \S+|Length.*|é$/g))", "PATCH /echo,Length: 4,é"},
        {R"(sent({ method: "DELETE", body: "dropped" }, /dropped|Content-Type/))", "null"},
        {R"(sent({ headers: [["X-A", "1"], ["x-a", "2"]] }, /x-a.*/gi))", "X-A: 1,2"},
        {R"(sent({ method: "POST", body: 12 }, /Content-Type.*|12$/g))",
         "Content-Type: text/plain;charset=UTF-8,12"},
        {R"(Promise.all(["a/b", "a/b; charset=x; c=d", ""].map(type =>
                sent({ method: "PUT", headers: [["content-type", type]] }, /(?<=content-type: ).*/i))))",
         "a/b;charset=UTF-8,a/b; charset=UTF-8; c=d,charset=UTF-8"},
        {R"(request("/secret", { login: ["user", "p@ss"] })
                .then(xhr => [xhr.status, xhr.responseURL === server.replace("//", "//user@") + "/secret"]))",
         "200,true"},
        {R"(request("/secret").then(xhr => xhr.status))", "401"},
        {R"(request("/echo", { method: "GET / HTTP/1.1\r\nX:" }))", kFailed},
        {R"(request("/echo", { headers: [["a b", "c"]] }))", kFailed},
        {R"(request("/echo", { headers: [["a", "b\r\nc: d"]] }))", kFailed},
        {R"(request("/echo", { headers: [["a", "b\0"]] }))", kFailed},
        {R"(request("/echo", { method: "POST", body: "whole", headers: [["Content-Length", "0"]] }))",
         kFailed},
        {R"(request("/echo", { method: "POST", body: "whole", headers: [["transfer-encoding", "chunked"]] }))",
         kFailed},
        {R"(logged().send())", kFailed},
    });
}

TEST_F(Http, FollowsRedirectsWithTheMethodAndTheBodyThatTheyAskFor)
{
    const HttpServer other;
    const auto redirected = [](const QString& method, int status, const QString& location = "/echo") {
        return QString(R"(request(`/redirect/${encodeURIComponent("%1")}/%2`,
                                  { method: "%3", body: "kept", headers: [["Authorization", "key"]] })
                              .then(xhr => xhr.responseText.match(/^\S+|Content-Type|key|kept/g).sort()))")
            .arg(location, QString::number(status), method);
    };
    expect({
        {redirected("POST", 302), "GET,key"},
        {redirected("PUT", 303), "GET,key"},
        {redirected("PUT", 301), "Content-Type,PUT,kept,key"},
        {redirected("POST", 307), "Content-Type,POST,kept,key"},
        {redirected("PATCH", 308, other.url() + "/echo"), "PATCH,kept"},
        {R"(request("/redirect/%3Fagain").then(outcome))", kNoAnswer},
    });
    // The user and password go along to the same server only, whether it is named again or not.
    const QString withLogin =
        R"(request(`/redirect/${encodeURIComponent("%1/secret")}`, { login: ["user", "p@ss"] })
                                     .then(xhr => xhr.status))";
    expect({
        {withLogin.arg(""), "200"},
        {withLogin.arg(server.url()), "200"},
        {withLogin.arg(other.url()), "401"},
    });
}

TEST_F(Http, GivesTheReplyInEveryForm)
{
    expect({
        {R"({
            const xhr = logged();
            const forms = () => JSON.stringify([xhr.readyState, xhr.status, xhr.statusText, xhr.responseText,
                                                xhr.response, xhr.getAllResponseHeaders(), xhr.getResponseHeader("a")]);
            const fresh = forms();
            xhr.open("GET", server + "/never");
            xhr.abort();
            return [fresh, forms(), xhr.log];
         })",
         R"([0,0,"","","","",null],[0,0,"","","","",null],1)"},
        {R"(request("/text/x").then(xhr => [xhr.getAllResponseHeaders(), xhr.getResponseHeader("b"),
                                            String(xhr.getResponseHeader("Set-Cookie"))]))",
         "A: 1\r\nB: 2\r\nConnection: close\r\nContent-Length: 1,2,null"},
        {R"({
            const xhr = new XMLHttpRequest();
            return ["text%2Fplain;charset=windows-1251;x=y/%E6", "application%2Fjson/%C3%A9", "a/%FE%FF%20%AC",
                    "text%2Fhtml/%3Cmeta%20charset=%22iso-8859-2%22%3E%B1"].map(reply => {
                xhr.open("GET", server + "/typed/" + reply, false);
                xhr.send();
                return xhr.response.slice(-1);
            });
         })",
         "ж,é,€,ą"},
        {R"({
            const xhr = await request("/bytes/20000000");
            xhr.responseType = "ArrayBuffer";
            const misspelt = xhr.response;
            xhr.responseType = "arraybuffer";
            const body = new Uint8Array(xhr.response);
            xhr.abort();
            return [misspelt === null, body.length, body.every((byte, place) => byte === place % 251)];
         })",
         "true,20000000,true"},
    });
}

TEST_F(Http, EndsInOnerrorWhenNoWholeAnswerComes)
{
    const QString closed = HttpServer().url();
    std::vector<Case> cases;
    for (const QString& url :
         {closed, QString("/cut"), QString("http://[bad"), QString("no scheme"),
          "file://" + SourcePath("README.md"), QString("/redirect/file:%2F%2F%2Fetc%2Fpasswd")})
        cases.push_back({"request('" + url + "').then(outcome)", kNoAnswer});
    expect(cases);
}

TEST_F(Http, AReplyWhoseFramingStatusOrCodingIsBrokenFails)
{
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    const QByteArray text = QByteArray("zipped ").repeated(1000);
    const QByteArray gzip = compressed(text);
    QByteArray badChecksum = gzip;
    badChecksum[badChecksum.size() - 8] = char(~badChecksum[badChecksum.size() - 8]);
    const auto coded = [&](const QByteArray& coding, const QByteArray& body) {
        return ok + "Content-Encoding: " + coding + "\r\nContent-Length: " + QByteArray::number(body.size())
               + "\r\n\r\n" + body;
    };
    // What a whole reply shows: its outcome, status text, number of headers and length.
    const auto whole = [](const QByteArray& body, int headers, const QByteArray& length = {},
                          int status = 200) {
        return QString("1 loadstart 2 %1load loadend: %2 %3|%4|%5|%6")
            .arg(status < 400 ? "3 4 " : "4 ")
            .arg(status)
            .arg(QString(body), HttpStatusTextOf(status))
            .arg(headers)
            .arg(QString(length));
    };

    const std::pair<QByteArray, QString> rows[] = {
        {chunked + "10000000000000000\r\nab\r\n0\r\n\r\n", kNothingShown},
        {chunked + "ffffffffffffffff\r\nab\r\n0\r\n\r\n", kNothingShown},
        {chunked + "-5\r\nab\r\n0\r\n\r\n", kNothingShown},
        {chunked + "2\r\nab\r\nzz\r\nab\r\n0\r\n\r\n", kNothingShown},
        {chunked + "2\r\nab\r\n", kNothingShown},
        {ok + "Content-Length: 2\r\nContent-Length: 5\r\n\r\nhello", kNothingShown},
        {ok + "Content-Length: 2, 5\r\n\r\nhello", kNothingShown},
        {ok + "Content-Length: -1\r\n\r\nhello", kNothingShown},
        {ok + "Content-Length: 18446744073709551618\r\n\r\nhello", kNothingShown},
        {ok + "Content-Length: 8\r\n\r\n1234", kNothingShown},
        {"HTTP/1.1 -200 OK\r\nContent-Length: 2\r\n\r\nhe", kNothingShown},
        {"HTTP/1.1 1000 OK\r\nContent-Length: 2\r\n\r\nhe", kNothingShown},
        {"HTTP/1.1 600 OK\r\nContent-Length: 2\r\n\r\nhe", kNothingShown},
        {"HTTP/1.1 099 OK\r\nContent-Length: 2\r\n\r\nhe", kNothingShown},
        {"HTTP/1.1 20 OK\r\nContent-Length: 2\r\n\r\nhe", kNothingShown},
        {coded("gzip", gzip.left(gzip.size() / 2)), kNothingShown},
        {coded("gzip", gzip.chopped(4)), kNothingShown},
        {coded("gzip", badChecksum), kNothingShown},
        {coded("gzip", gzip + "junk"), kNothingShown},
        {coded("deflate", compressed(text, 15).chopped(1)), kNothingShown},
        {coded("br", "whatever"), kNothingShown},
        // A header that frames, codes or redirects the reply, continued on a second line
        {ok + "Content-Length: 2\r\n 5\r\n\r\nhello", kNothingShown},
        {ok + "Transfer-Encoding: chunked\r\n\tchunked\r\n\r\n" + chunk("ab") + "0\r\n\r\n", kNothingShown},
        {ok + "Content-Encoding: identity\r\n gzip\r\nContent-Length: " + QByteArray::number(gzip.size())
             + "\r\n\r\n" + gzip,
         kNothingShown},
        {"HTTP/1.1 302 Found\r\nLocation: /text/x\r\n /more\r\nContent-Length: 0\r\n\r\n", kNothingShown},
        // and their whole neighbours
        {chunked + "2\r\nab\r\n3;x=y\r\ncde\r\n0\r\nTrailer: t\r\n\r\n", whole("abcde", 1)},
        {ok + "Content-Length: 2\r\nContent-Length: 2, 02\r\n\r\nhe", whole("he", 1, "2, 2, 02")},
        {"HTTP/1.1 599\r\nContent-Length: 2\r\n\r\nhe", whole("he", 1, "2", 599)},
        {"HTTP/1.1 404\r\nContent-Length: 2\r\n\r\nhe", whole("he", 1, "2", 404)},
        {ok + "\r\nuntil closed", whole("until closed", 0)},
        {ok + "X-Folded: a\r\n b\r\nContent-Length: 2\r\n\r\nhe", whole("he", 2, "2")},
        {coded("gzip", gzip + gzip), whole(text + text, 2, QByteArray::number(2 * gzip.size()))},
        {coded("x-gzip", gzip), whole(text, 2, QByteArray::number(gzip.size()))},
        {coded("deflate", compressed(text, 15)),
         whole(text, 2, QByteArray::number(compressed(text, 15).size()))},
        {coded("deflate", compressed(text, -15)),
         whole(text, 2, QByteArray::number(compressed(text, -15).size()))},
        {coded("identity", text), whole(text, 2, QByteArray::number(text.size()))},
    };
    std::vector<Case> cases;
    for (const auto& [reply, expected] : rows) {
        const QByteArray path = "/hostile/" + QByteArray::number(int(cases.size()));
        server.on(path, reply);
        cases.push_back({QString("request('%1').then(shown)").arg(QString(path)), expected});
    }
    expect(cases);
}

TEST_F(Http, AReplyPastTheBoundFailsAndMemoryStaysBounded)
{
    const QByteArray endless(1 << 16, 'x');
    constexpr qint64 enough = 4 * kMaxReplyBytes;
    // By value: the server may still be sending when the client has given up and the test has ended.
    server.on("/told", [endless](const HttpServer::Send& send) {
        bool taken = send("HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n");
        for (qint64 sent = 0; taken && sent < enough; sent += endless.size())
            taken = send(endless);
    });
    server.on("/endless", [endless](const HttpServer::Send& send) {
        bool taken = send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        for (qint64 sent = 0; taken && sent < enough; sent += endless.size())
            taken = send(chunk(endless));
    });
    server.on("/unframed", [endless](const HttpServer::Send& send) {
        bool taken = send("HTTP/1.1 200 OK\r\n\r\n");
        for (qint64 sent = 0; taken && sent < enough; sent += endless.size())
            taken = send(endless);
    });
    server.on("/bomb", [](const HttpServer::Send& send) { sendZeros(send, enough); });
    server.on("/headers", [](const HttpServer::Send& send) {
        bool taken = send("HTTP/1.1 200 OK\r\n");
        const QByteArray line = "X: " + QByteArray(8000, 'h') + "\r\n";
        for (qint64 sent = 0; taken && sent < enough; sent += line.size())
            taken = send(line);
    });

    std::vector<Case> cases;
    for (const char* path : {"/told", "/endless", "/unframed", "/bomb", "/headers"})
        cases.push_back({QString("request('%1').then(shown)").arg(path), kNothingShown});
    // A length is only what the reply would have held.
    cases.push_back({"request('/told', { method: 'HEAD' }).then(shown)",
                     "1 loadstart 2 3 4 load loadend: 200 |OK|1|2147483648"});
    expect(cases);
    EXPECT_LT(peakMemory(), 4 * kMaxReplyBytes);
}

TEST_F(Http, RequestsHoldNoDescriptorsOrThreadsOnceAnswered)
{
    const auto held = [] {
        return std::pair(countEntries("/proc/self/fd"), countEntries("/proc/self/task"));
    };
    const QString macro = R"(
        // Users given to open, none, and users in the URL.
        const logins = [["user", "p@ss"], [], [undefined, undefined]];
        const withUser = index => [server + "/secret", server + "/text/x",
                                   server.replace("//", "//user:p%40ss@") + "/secret"][index % 3];
        let answered = 0;
        const count = xhr => (answered += xhr.status === 200);
        for (let index = 0; index < 300; ++index) {
            const xhr = new XMLHttpRequest();
            xhr.open("GET", withUser(index), false, ...logins[index % 3]);
            xhr.send();
            count(xhr);
        }
        await Promise.all(Array.from({ length: 300 }, (_, index) =>
            request(withUser(index), { login: logins[index % 3] }).then(count)));
        for (let index = 0; index < 300; ++index)
            count(await request(withUser(index), { login: logins[index % 3] }));
        return answered;)";

    // The first request loads the client.
    EXPECT_EQ(runBody(prelude() + "return (await request('/secret', { login: ['user', 'p@ss'] })).status;"),
              "200");
    const auto before = held();
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit lowered{rlim_t(before.first + 64), limit.rlim_max};
    setrlimit(RLIMIT_NOFILE, &lowered);
    const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_NOFILE, &limit); });
    const QString answered = runBody(prelude() + macro);
    const auto after = held();

    EXPECT_EQ(answered, "900");
    EXPECT_LE(after.first, before.first + 4);
    EXPECT_LE(after.second, before.second + 2);
}

TEST_F(Http, ARequestWithoutADescriptorFailsAndTheNextOneWorks)
{
    const QString ask = prelude() + R"(
        const xhr = logged();
        xhr.open("GET", server + "/text/x", false, "user", "p@ss");
        xhr.send();
        return outcome(xhr);)";
    EXPECT_EQ(runBody(ask), "1 loadstart 2 3 4 load loadend: 200 x");
    // The server's end of that connection would otherwise free a descriptor for the next request.
    ASSERT_TRUE(server.waitUntilIdle());

    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit lowered{rlim_t(countEntries("/proc/self/fd") + 16), limit.rlim_max};
    setrlimit(RLIMIT_NOFILE, &lowered);
    std::vector<int> taken;
    for (int descriptor; (descriptor = dup(STDERR_FILENO)) >= 0;)
        taken.push_back(descriptor);
    const QString failed = runBody(ask);
    for (const int descriptor : taken)
        close(descriptor);
    setrlimit(RLIMIT_NOFILE, &limit);

    EXPECT_EQ(failed, kNoAnswer);
    EXPECT_EQ(runBody(ask), "1 loadstart 2 3 4 load loadend: 200 x");
}

TEST_F(Http, RefusesAnUntrustedCertificate)
{
    const ScratchFolder folder;
    QProcess openssl;
    openssl.setWorkingDirectory(folder.path());
    openssl.start("openssl",
                  QString("req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=127.0.0.1 "
                          "-keyout key.pem -out cert.pem")
                      .split(u' '));
    ASSERT_TRUE(openssl.waitForFinished());
    openssl.start("openssl",
                  QString("s_server -www -accept 127.0.0.1:0 -key key.pem -cert cert.pem").split(u' '));
    const auto stop = qScopeGuard([&] {
        openssl.kill();
        openssl.waitForFinished();
    });

    QString line;
    while (!line.startsWith("ACCEPT ") && (openssl.canReadLine() || openssl.waitForReadyRead()))
        line = openssl.readLine().trimmed();
    ASSERT_TRUE(line.startsWith("ACCEPT "));
    expect({{"request('https://" + line.section(u' ', 1) + "').then(outcome)", kNoAnswer}});
}

TEST_F(Http, HandlersMayAbortOrReplaceTheRequest)
{
    expect({
        {R"(request("/text/x", { onEvent: (event, xhr) => event === 2 && xhr.abort() })
                .then(async xhr => (await request("/text/later"), outcome(xhr))))",
         "1 loadstart 2 4 abort loadend 3 4 error loadend: 0 "},
        {R"(request("/never", { onEvent: (event, xhr) => event === "loadstart" && xhr.abort() }).then(outcome))",
         "1 loadstart 4 abort loadend: 0 "},
        {R"({
            const xhr = logged();
            const other = logged(event => event === "load" && xhr.abort());
            other.open("GET", server + "/text/x");
            other.send();
            xhr.open("GET", server + "/never", false);
            xhr.send();
            return [outcome(xhr), xhr.readyState];
         })",
         "1 loadstart 4 abort loadend: 0 ,0"},
        {R"({
            const xhr = logged();
            xhr.open("GET", server + "/text/stale");
            xhr.send();
            xhr.open("GET", server + "/never");
            xhr.send();
            await request("/bytes/1000000");
            xhr.abort();
            return outcome(xhr);
         })",
         "1 loadstart 1 loadstart 4 abort loadend: 0 "},
    });
}

TEST_F(Http, TheCommandWaitsForEveryRequestThatTheMacroHasForgotten)
{
    const ScratchFolder folder;
    const QString file = folder.write("many.js", prelude().toUtf8().prepend("function Main() {") + R"(
        let right = 0;
        for (let index = 0; index < 200; ++index) {
            const xhr = new XMLHttpRequest();
            const ask = text => (xhr.open("GET", server + "/text/" + text), xhr.send());
            xhr.onload = () => {
                if (xhr.responseText === "first" + index)
                    ask("second" + index);
                else if (xhr.responseText === "second" + index && ++right === 200)
                    throw new Error("all answered");
            };
            ask("first" + index);
        }
        Debug.GC();
    })");
    EXPECT_THAT(RunZodar({"run", file}), FailsWith(1, "error: Error: all answered"));
}

TEST_F(Http, CtrlCEndsARequestThatGetsNoAnswer)
{
    const ScratchFolder folder;
    for (const char* async : {"false", "true"}) {
        HttpServer silent;
        const QString file = folder.write("stuck.js", QString(R"(
            function Main() {
                const xhr = new XMLHttpRequest();
                xhr.open("GET", "%1/never", %2);
                xhr.send();
            })")
                                                          .arg(silent.url(), async)
                                                          .toUtf8());
        QProcess process;
        process.start(vrx::dirs::launchExePath(), {"run", file});
        ASSERT_TRUE(process.waitForStarted());
        while (!silent.isKeptWaiting() && process.state() == QProcess::Running)
            process.waitForFinished(10);
        kill(static_cast<pid_t>(process.processId()), SIGINT);
        ASSERT_TRUE(process.waitForFinished()) << async;
        EXPECT_EQ(process.exitCode(), 130) << async;
        EXPECT_TRUE(silent.waitForHangUp()) << async;
    }
}

TEST_F(Http, FetchWrapsARequestInAPromise)
{
    expectStrings(
        {
            {R"(fetch(server + "/typed/a/[1,2]").then(async reply => [reply.ok, await reply.json(), (await reply.arrayBuffer()).byteLength]))",
             "true,1,2,5"},
            {R"(fetch(server + "/status/404").then(async reply => [reply.ok, reply.status, await reply.text()]))",
             "false,404,sorry"},
            {R"(fetch(server + "/echo", { method: "PUT", headers: { "X-A": 1 }, body: "b" })
                .then(reply => reply.text()).then(text => text.match(/^PUT|X-A: 1|b$/g)))",
             "PUT,X-A: 1,b"},
            {R"(fetch(server + "/cut"))", "error: TypeError: Failed to fetch"},
        },
        prelude() + "const { fetch } = await import('qeljs:fetch.js');");
}

TEST_F(Http, PromiseJobsDoNotOvertakeTheScriptThatCausedAnEvent)
{
    EXPECT_EQ(runBody(prelude() + R"(
        let order = "";
        Promise.resolve().then(() => order += " job");
        const xhr = logged();
        xhr.open("GET", server + "/text/x", false);
        xhr.send();
        xhr.open("GET", server + "/never");
        xhr.send();
        xhr.abort();
        order += "script";
        await null;
        return order;)"),
              "script job");
}

class HttpProjectClosing : public Http, public testing::WithParamInterface<const char*>
{};

TEST_P(HttpProjectClosing, CancelsTheRequestWithoutAnEvent)
{
    const ComPtr project(&open("function Main() {" + prelude()
                               + QString(R"(
        const xhr = logged(event => Console.log(event));
        xhr.open("GET", server + "/never", %1);
        xhr.send();
    })")
                                     .arg(GetParam())));
    QTimer watch;
    watch.callOnTimeout([&] {
        if (server.isKeptWaiting() && !project->IsClosing())
            host.close(*project);
    });
    watch.start(1);

    run(*project);
    EXPECT_TRUE(server.waitForHangUp());
    QCoreApplication::processEvents();
    EXPECT_EQ(output, QStringList({"1", "loadstart"}));
}

INSTANTIATE_TEST_SUITE_P(Async, HttpProjectClosing, testing::Values("true", "false"));

TEST_F(Http, TheExampleRuns)
{
    const QString example = SourcePath("examples/http.js");
    const QString page = server.url() + "/text/hi";
    EXPECT_THAT(RunZodar({"run", example, "--", page}), Prints("200 OK\nhi\n"));
    EXPECT_THAT(RunZodar({"run", example, "--macro", "Fetch", "--", page}), Prints("hi\n"));
}
