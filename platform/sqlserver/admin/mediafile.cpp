/*
 * Writes and reads backup media files, in which each set carries a database image and a header
 * describing it, guarded by two digests. When writing, a set is encoded whole in memory and then
 * either put into a new file that replaces the old one by a rename, or appended to an existing
 * file. When reading, a sequential reader with a bounds check on each length walks from set to
 * set; listing skips over the images, while fetching one set loads its image and checks it.
 * Encoding and decoding must keep the same field order, and failures surface as MediaError with a
 * kind.
 */
#include "platform/sqlserver/admin/mediafile.h"

#include "platform/sqlserver/storage/ownerfiles.h"

#include <sodium.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace sqlserver {
namespace {

constexpr char kMediaMagic[8] = {'T', 'V', 'B', 'K', 'M', 'E', 'D', '1'};
constexpr char kSetMagic[4] = {'B', 'S', 'E', 'T'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kDigest = 32;
constexpr std::size_t kMediaHeader = 16;
// Upper limit of 1,048,576 bytes for a header length found in a file, tested before that many
// bytes are read.
constexpr std::uint32_t kMaxHeader = 1 << 20;

using Bytes = std::vector<unsigned char>;

// The low byte goes first whatever the machine's own byte order: 258 is stored as 2, 1, 0, 0.
// HeaderReader's U32 reverses this.
void PutU32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutU64(Bytes& b, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutText(Bytes& b, const std::string& s) {
    PutU32(b, static_cast<std::uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

[[noreturn]] void Malformed(const std::string& why) {
    throw MediaError(MediaError::Kind::Malformed, why);
}

// Reads the fields of a header out of its bytes.
class HeaderReader {
public:
    explicit HeaderReader(const Bytes& b) : b_(b) {}
    std::uint32_t U32() {
        Need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b_[pos_++]) << (8 * i);
        return v;
    }
    std::uint64_t U64() {
        Need(8);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(b_[pos_++]) << (8 * i);
        return v;
    }
    unsigned char U8() {
        Need(1);
        return b_[pos_++];
    }
    std::string Text() {
        // The length comes from the file, so it is tested against the bytes left before a string
        // of that size is built.
        std::uint32_t n = U32();
        Need(n);
        std::string s(reinterpret_cast<const char*>(b_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    bool Done() const { return pos_ == b_.size(); }

private:
    void Need(std::size_t n) const {
        // The position never passes the end, because each read calls this first; the subtraction
        // therefore cannot wrap below zero.
        if (b_.size() - pos_ < n) Malformed("backup set header too short");
    }
    const Bytes& b_;
    std::size_t pos_ = 0;
};

// The field order is the file format and must match DecodeHeader step by step. With empty texts
// and no files the header takes 48 bytes: 4 for the position, 8 times 4 for the text lengths, 8
// for the database size and 4 for the file count. A file entry adds 25 bytes plus its two names.
Bytes EncodeHeader(const BackupSetHeader& h) {
    Bytes b;
    PutU32(b, h.position);
    for (const std::string* s : {&h.name, &h.description, &h.databaseName, &h.serverName,
                                 &h.userName, &h.startDate, &h.finishDate, &h.createDate})
        PutText(b, *s);
    PutU64(b, h.databaseSize);
    PutU32(b, static_cast<std::uint32_t>(h.files.size()));
    for (const auto& f : h.files) {
        PutText(b, f.logicalName);
        PutText(b, f.physicalName);
        b.push_back(static_cast<unsigned char>(f.type));
        PutU64(b, f.size);
        PutU64(b, f.maxSize);
    }
    return b;
}

BackupSetHeader DecodeHeader(const Bytes& b) {
    HeaderReader r(b);
    BackupSetHeader h;
    h.position = r.U32();
    for (std::string* s : {&h.name, &h.description, &h.databaseName, &h.serverName, &h.userName,
                           &h.startDate, &h.finishDate, &h.createDate})
        *s = r.Text();
    h.databaseSize = r.U64();
    std::uint32_t n = r.U32();
    // The count is not checked on its own. If it is too large, the reads run out of bytes and
    // throw, so the loop cannot go further than the header's length allows.
    for (std::uint32_t i = 0; i < n; ++i) {
        MediaFileEntry f;
        f.logicalName = r.Text();
        f.physicalName = r.Text();
        f.type = static_cast<char>(r.U8());
        f.size = r.U64();
        f.maxSize = r.U64();
        h.files.push_back(std::move(f));
    }
    // Bytes left over mean that the header does not have this layout, so it is refused rather than
    // partly accepted.
    if (!r.Done()) Malformed("backup set header too long");
    return h;
}

// An unkeyed BLAKE2b hash of 32 bytes, fed in pieces. Adding two blocks in turn gives the same
// result as adding them joined. Final closes the state, so a new object is needed for the next
// digest.
class Digest {
public:
    Digest() {
        // libsodium returns 1 when it is already initialised, so repeated calls are fine and only
        // a negative result is a failure.
        if (sodium_init() < 0)
            throw MediaError(MediaError::Kind::CannotWrite, "the digest library cannot start");
        crypto_generichash_init(&state_, nullptr, 0, kDigest);
    }
    void Add(const unsigned char* p, std::size_t n) { crypto_generichash_update(&state_, p, n); }
    void Add(const Bytes& b) { Add(b.data(), b.size()); }
    Bytes Final() {
        Bytes out(kDigest);
        crypto_generichash_final(&state_, out.data(), kDigest);
        return out;
    }

private:
    crypto_generichash_state state_;
};

// Sequential reading of a media file; every short read is a malformed file.
class MediaReader {
public:
    explicit MediaReader(const std::string& path) : in_(path, std::ios::binary) {
        std::error_code ec;
        // On Linux a directory can be opened as a stream without an error, hence the separate
        // test.
        if (!in_ || std::filesystem::is_directory(path, ec))
            throw MediaError(MediaError::Kind::CannotOpen, "cannot open " + path);
        size_ = std::filesystem::file_size(path, ec);
        if (ec) throw MediaError(MediaError::Kind::CannotOpen, "cannot open " + path);
        Bytes head = Read(kMediaHeader);
        if (std::memcmp(head.data(), kMediaMagic, sizeof kMediaMagic) != 0)
            Malformed("not a media file");
        // The version sits in bytes 8 to 11, right after the magic; bytes 12 to 15 are read but
        // not examined.
        if (HeaderReader(Bytes(head.begin() + 8, head.begin() + 12)).U32() != kFormatVersion)
            Malformed("unknown media format version");
    }
    bool AtEnd() const { return offset_ == size_; }
    std::uint64_t Remaining() const { return size_ - offset_; }
    Bytes Read(std::uint64_t n) {
        // Tested before the buffer is allocated, so a damaged length cannot ask for more memory
        // than the file has bytes left.
        if (n > Remaining()) Malformed("media file ends inside a backup set");
        Bytes b(static_cast<std::size_t>(n));
        in_.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(n));
        if (!in_) Malformed("media file cannot be read");
        offset_ += n;
        return b;
    }
    // Moves on without looking at the content, so whatever is skipped has its length checked but
    // not its digest.
    void Skip(std::uint64_t n) {
        if (n > Remaining()) Malformed("media file ends inside a backup set");
        in_.seekg(static_cast<std::streamoff>(n), std::ios::cur);
        offset_ += n;
    }
    std::uint32_t U32() { return HeaderReader(Read(4)).U32(); }
    std::uint64_t U64() { return HeaderReader(Read(8)).U64(); }

private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
    std::uint64_t offset_ = 0;
};

// The header's raw bytes are kept beside the decoded form because the digest of the whole set is
// computed over them again.
struct SetPlace {
    BackupSetHeader header;
    Bytes headerBytes;
};

// Reads a set's header and leaves the reader at the image length.
SetPlace ReadSetHeader(MediaReader& r) {
    Bytes magic = r.Read(4);
    if (std::memcmp(magic.data(), kSetMagic, sizeof kSetMagic) != 0)
        Malformed("backup set expected");
    std::uint32_t length = r.U32();
    if (length > kMaxHeader) Malformed("backup set header too long");
    SetPlace p;
    p.headerBytes = r.Read(length);
    Bytes digest = r.Read(kDigest);
    Digest d;
    d.Add(p.headerBytes);
    // The digest is compared before decoding, so damaged bytes are reported as such and are not
    // interpreted as fields.
    if (d.Final() != digest) Malformed("backup set header digest differs");
    p.header = DecodeHeader(p.headerBytes);
    return p;
}

void WriteAll(std::FILE* f, const Bytes& b) {
    if (!b.empty() && std::fwrite(b.data(), 1, b.size(), f) != b.size())
        throw MediaError(MediaError::Kind::CannotWrite, "write failed");
}

// Besides the header of H bytes and the image of N bytes a set takes 80 bytes: 4 magic, 4 header
// length, 32 header digest, 8 image length and 32 set digest. The second digest covers header and
// image together, which ties an image to its own header.
Bytes EncodeSet(const BackupSetHeader& h, const Bytes& image) {
    Bytes headerBytes = EncodeHeader(h);
    Bytes out(kSetMagic, kSetMagic + sizeof kSetMagic);
    PutU32(out, static_cast<std::uint32_t>(headerBytes.size()));
    out.insert(out.end(), headerBytes.begin(), headerBytes.end());
    Digest hd;
    hd.Add(headerBytes);
    Bytes headerDigest = hd.Final();
    out.insert(out.end(), headerDigest.begin(), headerDigest.end());
    PutU64(out, image.size());
    out.insert(out.end(), image.begin(), image.end());
    Digest sd;
    sd.Add(headerBytes);
    sd.Add(image);
    Bytes setDigest = sd.Final();
    out.insert(out.end(), setDigest.begin(), setDigest.end());
    return out;
}

// fflush hands the stdio buffer to the system and fsync pushes it to the disk. Both must succeed
// before a set counts as written.
void Flush(std::FILE* f) {
    if (std::fflush(f) != 0 || fsync(fileno(f)) != 0)
        throw MediaError(MediaError::Kind::CannotWrite, "write failed");
}

}  // namespace

std::vector<BackupSetHeader> ReadBackupSets(const std::string& path) {
    MediaReader r(path);
    std::vector<BackupSetHeader> sets;
    while (!r.AtEnd()) {
        SetPlace p = ReadSetHeader(r);
        // Positions must run 1, 2, 3 without gaps, which lets WriteBackupSet take the number of
        // sets plus one as the next position. A file with nothing after its media header gives an
        // empty list.
        if (p.header.position != sets.size() + 1) Malformed("backup sets out of order");
        std::uint64_t imageLength = r.U64();
        r.Skip(imageLength);
        r.Skip(kDigest);
        sets.push_back(std::move(p.header));
    }
    return sets;
}

BackupSetHeader ReadBackupSet(const std::string& path, std::uint32_t position,
                              std::vector<unsigned char>& image) {
    MediaReader r(path);
    while (!r.AtEnd()) {
        SetPlace p = ReadSetHeader(r);
        std::uint64_t imageLength = r.U64();
        // Sets before the wanted one are passed over with their header digest checked but not
        // their image; sets after it are not read at all.
        if (p.header.position != position) {
            r.Skip(imageLength);
            r.Skip(kDigest);
            continue;
        }
        if (imageLength + kDigest > r.Remaining()) Malformed("media file ends inside a backup set");
        // The caller's buffer is filled before the digest is compared, so after an exception its
        // content must not be used.
        image = r.Read(imageLength);
        Bytes digest = r.Read(kDigest);
        Digest d;
        d.Add(p.headerBytes);
        d.Add(image);
        if (d.Final() != digest) Malformed("backup set digest differs");
        return p.header;
    }
    throw MediaError(MediaError::Kind::NoSuchSet, "no backup set " + std::to_string(position));
}

void WriteBackupSet(const std::string& path, bool overwrite, BackupSetHeader& header,
                    const std::vector<unsigned char>& image) {
    std::error_code ec;
    // An existing file of zero length counts as no file, because it lacks the media header that an
    // append relies on.
    bool append =
        !overwrite && std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 0;
    if (!append) {
        header.position = 1;
        Bytes media(kMediaMagic, kMediaMagic + sizeof kMediaMagic);
        PutU32(media, kFormatVersion);
        PutU32(media, 0);
        std::string temp = path + ".writing";
        std::FILE* f = OpenOwnerOnly(temp, "wb");
        if (!f) throw MediaError(MediaError::Kind::CannotOpen, "cannot create " + path);
        const int lock = LockTemporary(temp);
        try {
            WriteAll(f, media);
            // The set is flushed to disk before the rename below, so the final name does not come
            // to stand for a half-written file. On failure the temporary file is removed and the
            // old media file stays untouched.
            WriteAll(f, EncodeSet(header, image));
            Flush(f);
        } catch (...) {
            std::fclose(f);
            std::filesystem::remove(temp, ec);
            if (lock >= 0) ::close(lock);
            throw;
        }
        // Renamed while still locked, so that no server starting meanwhile takes it for left over.
        std::filesystem::rename(temp, path, ec);
        std::fclose(f);
        if (lock >= 0) ::close(lock);
        // This is the result of the rename; the handles are closed by now on either outcome.
        if (ec) {
            std::filesystem::remove(temp, ec);
            throw MediaError(MediaError::Kind::CannotOpen, "cannot create " + path);
        }
        return;
    }
    // Walks the whole file first, so a malformed one throws before anything is appended to it. Two
    // sets found give position 3.
    header.position = static_cast<std::uint32_t>(ReadBackupSets(path).size() + 1);
    std::uintmax_t oldSize = std::filesystem::file_size(path, ec);
    std::FILE* f = OpenOwnerOnly(path, "ab");
    if (!f) throw MediaError(MediaError::Kind::CannotOpen, "cannot open " + path);
    try {
        WriteAll(f, EncodeSet(header, image));
        Flush(f);
    } catch (...) {
        // Closing comes before cutting the file back, since fclose may still write buffered bytes,
        // which would otherwise land after the truncation.
        std::fclose(f);
        std::filesystem::resize_file(path, oldSize, ec);
        throw;
    }
    std::fclose(f);
}

}  // namespace sqlserver
