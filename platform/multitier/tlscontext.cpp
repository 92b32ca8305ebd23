/*
 * Sets up OpenSSL contexts for TLS 1.3 links and makes and reads the certificate files that
 * servers use. Server, Client and PresharedKey all go through one private constructor, where an
 * empty key_ means certificates and any other value installs a key callback. During a handshake
 * the static callbacks find their context again through the pointer stored in the SSL_CTX.
 * EnsureServerCertificate writes private key and certificate into one file, which has to exist
 * before Server or CertificateFileFingerprint reads it through ReadPrivateFile. Failures in
 * OpenSSL calls that are checked end in TlsFail, which turns them into an ESocketError.
 */
#include "platform/multitier/tlscontext.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/base/paths.h"
#include "platform/multitier/socket.h"

namespace multitier {

namespace {

// The identity a client names with a pre-shared key; the key itself is what matters.
constexpr const char* KeyIdentity = "tavo-link";

// Adds the oldest entry of the thread's OpenSSL error queue to the message, or nothing if the
// queue is empty. The rest is cleared, so that a later failure on this thread does not report a
// stale reason.
[[noreturn]] void TlsFail(const std::string& what) {
    std::string reason;
    if (unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        reason = std::string(": ") + text;
    }
    ERR_clear_error();
    throw ESocketError(what + reason);
}

// Returns the 32 raw bytes of the digest, not hexadecimal text. They may include zero bytes, so
// the result must be handled by its length.
std::string Sha256(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        TlsFail("Cannot derive the link's key");
    return std::string(reinterpret_cast<const char*>(digest), length);
}

// Reads the certificate file, refusing one that another user could read or change.
std::string ReadPrivateFile(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ESocketError("Cannot open the certificate file " + file);
    // Checks the open descriptor and not the name, so that the file checked is the one read. With
    // mode 0600 the mask 077 leaves 0; with 0640 it leaves 040 and the file is refused. The owner
    // must be the effective user, which holds for root as well.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (info.st_mode & 077) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        throw ESocketError("The certificate file " + file +
                           " may be read by other users; make it the server user's alone (chmod "
                           "600 " +
                           file + ")");
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(fd);
    return text;
}

// These deleters free the OpenSSL objects on every way out of a function, including the throw in
// TlsFail.
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Bio = std::unique_ptr<BIO, BioDeleter>;
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Certificate = std::unique_ptr<X509, CertificateDeleter>;

// The BIO reads pem in place without copying it, so the text must outlive it. The PEM reader skips
// blocks of other kinds, so a private key ahead of the certificate does no harm.
Certificate ReadCertificate(const std::string& pem) {
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Certificate certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    if (!certificate) TlsFail("The certificate file holds no certificate");
    return certificate;
}

}  // namespace

// Writes each byte as two upper-case digits: 0xA3 gives 10 and 3, so "A3". The 32 bytes make 95
// characters, 64 digits and 31 colons. Fingerprints are compared as text, so a change of format
// would no longer match the ones already trusted.
std::string FingerprintOf(X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (X509_digest(certificate, EVP_sha256(), digest, &length) != 1)
        TlsFail("Cannot read the certificate's fingerprint");
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        if (i) text += ':';
        text += Hex[digest[i] >> 4];
        text += Hex[digest[i] & 15];
    }
    return text;
}

// TlsFail is reached here only while ctx_ is null, so nothing is left to free although the
// destructor does not run after a throw.
TTlsContext::TTlsContext(bool server, std::string key) : server_(server), key_(std::move(key)) {
    ctx_ = SSL_CTX_new(server ? TLS_server_method() : TLS_client_method());
    if (!ctx_) TlsFail("Cannot set up the encrypted link");
    SSL_CTX_set_min_proto_version(ctx_, TLS1_3_VERSION);
    SSL_CTX_set_max_proto_version(ctx_, TLS1_3_VERSION);
    // A peer that closes without a word ends the link as a close does; no resumed sessions,
    // so that every connection agrees on keys of its own.
    SSL_CTX_set_options(ctx_, SSL_OP_IGNORE_UNEXPECTED_EOF | SSL_OP_NO_TICKET);
    // In TLS 1.3 the option above does not stop tickets altogether; a count of 0 does.
    SSL_CTX_set_num_tickets(ctx_, 0);
    SSL_CTX_set_session_cache_mode(ctx_, SSL_SESS_CACHE_OFF);
    // Lets a write that has to be repeated pass the same bytes from another address; by default
    // OpenSSL refuses such a retry.
    SSL_CTX_set_mode(ctx_, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // The callbacks get back to this object through this pointer. A session keeps the SSL_CTX
    // alive but not this object, so the object must outlive the handshakes that use it.
    SSL_CTX_set_app_data(ctx_, this);
    if (!key_.empty()) {
        // No certificate is loaded on this side, so a client without the key has nothing to fall
        // back on.
        if (server) {
            SSL_CTX_set_psk_server_callback(ctx_, &TTlsContext::ServerKey);
        } else {
            SSL_CTX_set_psk_client_callback(ctx_, &TTlsContext::ClientKey);
            // A server that knows the key needs no certificate: one shown instead ends the
            // handshake before the client sends anything.
            SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, [](int, X509_STORE_CTX*) { return 0; });
        }
    } else if (!server) {
        // The certificate signs itself; the client checks its fingerprint after the handshake.
        SSL_CTX_set_verify(ctx_, SSL_VERIFY_NONE, nullptr);
    }
}

// Gives up this object's reference; OpenSSL counts references, and open sessions hold their own.
TTlsContext::~TTlsContext() {
    SSL_CTX_free(ctx_);
}

std::shared_ptr<const TTlsContext> TTlsContext::Server(const std::string& certificateFile) {
    // Held by a pointer from the start, so that the throws below free it. The constructor is
    // private, which rules out make_shared.
    std::shared_ptr<TTlsContext> context(new TTlsContext(true, {}));
    const std::string pem = ReadPrivateFile(certificateFile);
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    Certificate certificate = ReadCertificate(pem);
    // A missing key stops the chain before it is used. OpenSSL takes its own references to both
    // objects, so the local pointers may free theirs. The last check makes sure that the key
    // belongs to the certificate.
    if (!key || SSL_CTX_use_certificate(context->ctx_, certificate.get()) != 1 ||
        SSL_CTX_use_PrivateKey(context->ctx_, key.get()) != 1 ||
        SSL_CTX_check_private_key(context->ctx_) != 1)
        TlsFail("The certificate file " + certificateFile + " holds no usable key");
    return context;
}

std::shared_ptr<const TTlsContext> TTlsContext::Client() {
    return std::shared_ptr<const TTlsContext>(new TTlsContext(false, {}));
}

std::shared_ptr<const TTlsContext> TTlsContext::PresharedKey(bool server, std::string_view key) {
    // Refused before hashing, because the digest of an empty key is 32 bytes like any other and
    // would pass for a real key.
    if (key.empty()) throw ESocketError("The link's fixed key is empty");
    return std::shared_ptr<const TTlsContext>(new TTlsContext(server, Sha256(key)));
}

// Called by OpenSSL in the handshake with the identity the client named. Returns the key's length
// after copying it into psk, or 0 for an unknown identity or a buffer that is too small, which
// means no key.
unsigned int TTlsContext::ServerKey(SSL* ssl, const char* identity, unsigned char* psk,
                                    unsigned int maxLength) {
    const auto* self = static_cast<const TTlsContext*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
    if (!identity || std::strcmp(identity, KeyIdentity) != 0 || self->key_.size() > maxLength)
        return 0;
    std::memcpy(psk, self->key_.data(), self->key_.size());
    return static_cast<unsigned int>(self->key_.size());
}

// The client's counterpart of ServerKey: hands over both identity and key, and ignores the
// server's hint. The identity needs room for its closing zero, 10 bytes for the 9 characters. The
// sizes are checked before anything is written.
unsigned int TTlsContext::ClientKey(SSL* ssl, const char*, char* identity, unsigned int maxIdentity,
                                    unsigned char* psk, unsigned int maxLength) {
    const auto* self = static_cast<const TTlsContext*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
    if (std::strlen(KeyIdentity) + 1 > maxIdentity || self->key_.size() > maxLength) return 0;
    std::strcpy(identity, KeyIdentity);
    std::memcpy(psk, self->key_.data(), self->key_.size());
    return static_cast<unsigned int>(self->key_.size());
}

bool EnsureServerCertificate(const std::string& certificateFile, const std::string& commonName) {
    // An existing file is left as it is, without a look at its contents; the loading functions
    // check it.
    if (std::filesystem::exists(certificateFile)) return false;
    const std::filesystem::path folder = std::filesystem::path(certificateFile).parent_path();
    // A bare file name has no parent path, and then there is no folder to make.
    if (!folder.empty()) base::paths::EnsureFolder(folder.string() + "/");

    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    Certificate certificate(X509_new());
    if (!key || !certificate) TlsFail("Cannot make the server's key");
    // The field counts from zero, so 2 means version 3.
    X509_set_version(certificate.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clears the top bit, for example 0xF3 becomes 0x73, so that the number fits in 16 bytes when
    // encoded; with the bit set it would need a leading zero byte.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    // Thirty years of 365 days, 946,080,000 seconds, without leap days.
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 60L * 60 * 24 * 365 * 30);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    // Issuer and subject are the same, as the certificate is signed with its own key.
    X509_set_issuer_name(certificate.get(), name);
    // Signing comes last, because the signature covers all the fields set above.
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        TlsFail("Cannot sign the server's certificate");

    // Both blocks are put together in memory first, so the file is created only once its whole
    // content is ready.
    Bio out(BIO_new(BIO_s_mem()));
    // No cipher is given, so the private key is written unencrypted and the file's mode is what
    // protects it.
    if (PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
            1 ||
        PEM_write_bio_X509(out.get(), certificate.get()) != 1)
        TlsFail("Cannot write the server's certificate");
    char* data = nullptr;
    // data points into the BIO's own buffer, so out must live until the write is done.
    long size = BIO_get_mem_data(out.get(), &data);

    // Made exclusively, so that a second server starting at the same moment uses the first
    // one's certificate instead of replacing it.
    int fd = ::open(certificateFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Another process made the file after the check at the top; the answer is the same as if
        // it had been there from the start.
        if (errno == EEXIST) return false;
        throw ESocketError("Cannot create the certificate file " + certificateFile);
    }
    // A short write counts as a failure too.
    bool written = ::write(fd, data, size) == size;
    // fsync stands first so that it runs in either case; success is reported only after the data
    // has been flushed.
    written = ::fsync(fd) == 0 && written;
    ::close(fd);
    // The partial file is removed, or the next start would find it and take it for a finished
    // certificate.
    if (!written) {
        ::unlink(certificateFile.c_str());
        throw ESocketError("Cannot write the certificate file " + certificateFile);
    }
    return true;
}

// Goes through the same owner and mode check as loading does. The temporary certificate lives
// until the end of the statement, so the bare pointer stays valid during the call.
std::string CertificateFileFingerprint(const std::string& certificateFile) {
    return FingerprintOf(ReadCertificate(ReadPrivateFile(certificateFile)).get());
}

}  // namespace multitier
