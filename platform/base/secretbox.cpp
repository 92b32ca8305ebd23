/*
 * Seals a text with libsodium's secretbox under a key kept in a file, writes the result as
 * prefixed hexadecimal, and opens such texts again. Both directions start the library, load the
 * key from its file for that one call and wipe the local copy after use. The random nonce travels
 * in front of the sealed bytes, so the stored value and the key file are all that opening needs. A
 * value that cannot be opened gives nullopt, while trouble with the key file throws.
 */
#include "platform/base/secretbox.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/paths.h"

namespace base {

namespace {

constexpr std::string_view Prefix = "sbx1:";

void InitSodium() {
    // sodium_init returns 1 when it has already run, so this can be called before each operation;
    // only a negative result is a failure.
    if (sodium_init() < 0) throw base::Exception("The cryptography library cannot start");
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex also writes a closing NUL, hence the extra byte that the resize drops.
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.resize(size * 2);
    return text;
}

bool ReadAll(int fd, unsigned char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, bytes + done, size - done);
        // End of file before the full size counts as failure, so a key file that is too short is
        // refused.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads the key, creating the file with a new random key when there is none. The file is
// created exclusively with mode 0600, so that a second server starting at the same moment
// reads the key the first one wrote instead of replacing it.
void LoadKey(unsigned char (&key)[crypto_secretbox_KEYBYTES]) {
    const std::string file = SecretKeyFile();
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (!folder.empty()) base::paths::EnsureFolder(folder.string());

    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        crypto_secretbox_keygen(key);
        bool written = ::write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key);
        written = ::fsync(fd) == 0 && written;
        ::close(fd);
        if (!written) {
            ::unlink(file.c_str());
            throw base::EInOutError("Cannot write the key file " + file);
        }
        return;
    }
    if (errno != EEXIST) throw base::EInOutError("Cannot create the key file " + file, errno);

    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw base::EInOutError("Cannot open the key file " + file, errno);
    struct stat info {};
    // The checks look at the open descriptor and not at the path, so the file examined is the file
    // read.
    bool ok = ::fstat(fd, &info) == 0 && (info.st_mode & 077) == 0 && info.st_uid == ::geteuid() &&
              ReadAll(fd, key, sizeof key);
    ::close(fd);
    if (!ok)
        throw base::EInOutError("The key file " + file +
                                " is not a key readable by this user alone");
}

}  // namespace

std::string SecretKeyFile() {
    std::filesystem::path registry(base::paths::RegistryFile());
    return (registry.parent_path() / "acctserver.key").string();
}

std::string ProtectSecret(std::string_view text) {
    InitSodium();
    unsigned char key[crypto_secretbox_KEYBYTES];
    LoadKey(key);
    unsigned char nonce[crypto_secretbox_NONCEBYTES];
    randombytes_buf(nonce, sizeof nonce);
    std::vector<unsigned char> sealed(text.size() + crypto_secretbox_MACBYTES);
    crypto_secretbox_easy(sealed.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          text.size(), nonce, key);
    sodium_memzero(key, sizeof key);
    // A 10-byte text gives 5 prefix characters, 48 for the 24-byte nonce and 52 for the 26 sealed
    // bytes, 105 in all.
    return std::string(Prefix) + Hex(nonce, sizeof nonce) + Hex(sealed.data(), sealed.size());
}

bool IsProtectedForm(std::string_view stored) {
    return stored.substr(0, Prefix.size()) == Prefix;
}

std::optional<std::string> UnprotectSecret(std::string_view stored) {
    if (!IsProtectedForm(stored)) return std::nullopt;
    std::string_view hex = stored.substr(Prefix.size());
    std::vector<unsigned char> bytes(hex.size() / 2 + 1);
    std::size_t length = 0;
    if (sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, &length,
                       nullptr) != 0 ||
        length * 2 != hex.size() ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;

    InitSodium();
    unsigned char key[crypto_secretbox_KEYBYTES];
    // If the key file is gone, this makes a new key, and the open below then fails its
    // authentication check.
    LoadKey(key);
    const unsigned char* nonce = bytes.data();
    const unsigned char* sealed = nonce + crypto_secretbox_NONCEBYTES;
    std::size_t sealedSize = length - crypto_secretbox_NONCEBYTES;
    std::string text(sealedSize - crypto_secretbox_MACBYTES, '\0');
    int result = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()), sealed,
                                            sealedSize, nonce, key);
    sodium_memzero(key, sizeof key);
    if (result != 0) return std::nullopt;
    return text;
}

}  // namespace base
