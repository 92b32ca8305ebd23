#pragma once

#include <memory>
#include <string>
#include <string_view>

struct ssl_ctx_st;
struct ssl_st;
struct x509_st;

namespace multitier {

// The keys of an encrypted link, TLS 1.3 only, for one side of it: a server with its
// certificate, a client that checks the server's certificate by its fingerprint (the caller
// compares it with the one it trusts), or either side of a link whose key both sides were
// given beforehand (a pre-shared key, from which the link's keys are derived afresh for every
// connection). Raises ESocketError when the keys cannot be loaded. Shared by every socket that
// uses it, from any thread.
class TTlsContext {
public:
    static std::shared_ptr<const TTlsContext> Server(const std::string& certificateFile);
    static std::shared_ptr<const TTlsContext> Client();
    static std::shared_ptr<const TTlsContext> PresharedKey(bool server, std::string_view key);
    ~TTlsContext();
    TTlsContext(const TTlsContext&) = delete;
    TTlsContext& operator=(const TTlsContext&) = delete;

    bool IsServer() const { return server_; }
    // Whether the peer shows a certificate to check (a client of a certificate server).
    bool ChecksCertificate() const { return !server_ && key_.empty(); }
    // Whether the link must be keyed by the pre-shared key: a handshake that used anything else
    // (a server showing a certificate instead) is refused before a byte is sent over it.
    bool UsesPresharedKey() const { return !key_.empty(); }
    ssl_ctx_st* Handle() const { return ctx_; }

private:
    TTlsContext(bool server, std::string key);
    static unsigned int ServerKey(ssl_st* ssl, const char* identity, unsigned char* psk,
                                  unsigned int maxLength);
    static unsigned int ClientKey(ssl_st* ssl, const char* hint, char* identity,
                                  unsigned int maxIdentity, unsigned char* psk,
                                  unsigned int maxLength);

    bool server_;
    std::string key_;  // the derived pre-shared key; empty for certificates
    ssl_ctx_st* ctx_ = nullptr;
};

// Makes a server's certificate file when there is none: a new private key and a certificate
// for it signed by itself, in one PEM file created with mode 0600. Loading refuses a file that
// others may read. Returns whether the file was made now.
bool EnsureServerCertificate(const std::string& certificateFile, const std::string& commonName);

// The SHA-256 fingerprint of a certificate: its digest in hexadecimal pairs joined by ':'.
std::string FingerprintOf(x509_st* certificate);
// The fingerprint of the certificate in a server's certificate file.
std::string CertificateFileFingerprint(const std::string& certificateFile);

}  // namespace multitier
