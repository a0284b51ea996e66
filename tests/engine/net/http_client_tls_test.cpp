/*
 * Checks that `HttpClient` accepts an HTTPS server only when the certificate comes from an
 * authority it trusts and names the address in the URL. A `TestCertificate` serves both as the
 * server's certificate and, written out as PEM, as the authority file. `TrustFile` points
 * SSL_CERT_FILE at such a file and must be in place before `fetch` creates its client. `fetch`
 * then pumps the server and polls the client in turn until an answer comes.
 */
#include "engine/net/http_client.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <gtest/gtest.h>

#include "temp_path.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// A self-signed certificate made for this run, for the address 127.0.0.1 only.
struct TestCertificate {
    TestCertificate() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a minute ago until an hour from now, so the start time is already past when
        // the first handshake comes.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        // The pointer belongs to the certificate, so the entry is added in place and the name is
        // not freed.
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("zibo test"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        // An IP entry and no DNS name, so `localhost` does not match although it reaches the same
        // server.
        add_extension(NID_subject_alt_name, "IP:127.0.0.1");
        add_extension(NID_basic_constraints, "critical,CA:TRUE");
        // Signed last, because the signature covers the fields and extensions set above.
        X509_sign(cert, key, EVP_sha256());
    }
    ~TestCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    // The certificate is its own issuer, hence `cert` twice in the context. `X509_add_ext` stores
    // a copy, so `ext` is freed here; the -1 appends it.
    void add_extension(int nid, const char* value) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The certificate as a file of trusted authorities.
    std::string write(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "w");
        PEM_write_X509(f, cert);
        std::fclose(f);
        return path;
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

// An HTTPS server on 127.0.0.1 that answers every request with 200 and "{}".
class TlsServer {
public:
    explicit TlsServer(const TestCertificate& c) : _tls(asio::ssl::context::tls_server), _acceptor(_io) {
        // The context takes its own references to the certificate and the key.
        SSL_CTX_use_certificate(_tls.native_handle(), c.cert);
        SSL_CTX_use_PrivateKey(_tls.native_handle(), c.key);
        const tcp::endpoint at(asio::ip::address_v4::loopback(), 0);
        _acceptor.open(at.protocol());
        _acceptor.bind(at);
        _acceptor.listen();
        _accept();
    }
    uint16_t port() const { return _acceptor.local_endpoint().port(); }
    void pump() { _io.poll(); }
    int answered = 0;

private:
    struct Session {
        explicit Session(tcp::socket s, asio::ssl::context& tls) : stream(std::move(s), tls) {}
        asio::ssl::stream<tcp::socket> stream;
        asio::streambuf in;
    };
    // Each step starts the next from its handler: accept, handshake, read up to the blank line,
    // write. The handlers share ownership of the session, so it lives until the last of them is
    // gone and its socket then closes. An error before the write just drops the session.
    void _accept() {
        _acceptor.async_accept([this](boost::system::error_code ec, tcp::socket s) {
            if (ec) return;
            auto session = std::make_shared<Session>(std::move(s), _tls);
            session->stream.async_handshake(asio::ssl::stream_base::server, [this, session](boost::system::error_code e) {
                if (e) return;
                asio::async_read_until(session->stream, session->in, "\r\n\r\n", [this, session](boost::system::error_code r, size_t) {
                    if (r) return;
                    // Static, since `async_write` does not copy the bytes and they must last until
                    // it completes.
                    static const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
                    asio::async_write(session->stream, asio::buffer(reply), [this, session](boost::system::error_code, size_t) {
                        ++answered;
                    });
                });
            });
            // Takes the next connection without waiting for this handshake, so one that fails does
            // not stop the server.
            _accept();
        });
    }
    // Declared first and so destroyed last, after the acceptor that runs on it.
    asio::io_context _io;
    asio::ssl::context _tls;
    tcp::acceptor _acceptor;
};

// The authorities a client trusts come from SSL_CERT_FILE when its TLS set-up is made.
struct TrustFile {
    // The variable belongs to the whole process, so its old value is kept and put back. An empty
    // `_old` means it was not set, which is restored by unsetting it.
    explicit TrustFile(const std::string& path) {
        const char* old = std::getenv("SSL_CERT_FILE");
        if (old) _old = old;
        setenv("SSL_CERT_FILE", path.c_str(), 1);
    }
    ~TrustFile() {
        if (_old) setenv("SSL_CERT_FILE", _old->c_str(), 1);
        else unsetenv("SSL_CERT_FILE");
    }
    std::optional<std::string> _old;
};

// A new client per call, so that its TLS set-up sees the current SSL_CERT_FILE. 5000 polls of 1 ms
// reach 5 s on the clock, short of the default 8 s timeout, so without an answer the loop ends
// first and the last line supplies the TIMEOUT.
HttpAnswer fetch(TlsServer& server, const std::string& url) {
    HttpClient client;
    std::optional<HttpAnswer> got;
    client.request(HttpRequest::get(url), [&](const HttpAnswer& a) { got = a; });
    double now = 0.0;
    for (int i = 0; i < 5000 && !got; ++i) {
        server.pump();
        client.poll(now += 0.001);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return got.value_or(HttpAnswer{HttpError::TIMEOUT, 0, {}});
}

}  // namespace

TEST(HttpClientTls, AnHttpsServerIsTrustedOnlyWithItsAuthorityAndItsAddress) {
    const TestCertificate cert;
    // It carries the same name as `cert`, so only the key tells the two authorities apart.
    const TestCertificate stranger;
    const auto folder = temp_path("zibo_tls");
    std::filesystem::create_directories(folder);
    const std::string trusted = cert.write((folder / "trusted.pem").string());
    const std::string other = stranger.write((folder / "other.pem").string());
    TlsServer server(cert);
    const std::string by_address = "https://127.0.0.1:" + std::to_string(server.port()) + "/api/top?level=race";
    {
        TrustFile trust(trusted);
        const HttpAnswer a = fetch(server, by_address);
        EXPECT_EQ(a.error, HttpError::OK) << HttpClient::error_name(a.error);
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.body, "{}");
        const HttpAnswer by_name = fetch(server, "https://localhost:" + std::to_string(server.port()) + "/");
        EXPECT_EQ(by_name.error, HttpError::TLS_FAILED) << "the certificate names 127.0.0.1, not localhost";
    }
    {
        TrustFile trust(other);
        EXPECT_EQ(fetch(server, by_address).error, HttpError::TLS_FAILED) << "an authority the client does not know";
    }
    // Three fetches but one answer: the two refused ones never got as far as a request.
    EXPECT_EQ(server.answered, 1);
    std::filesystem::remove_all(folder);
}
