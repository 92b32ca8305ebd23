/*
 * Stores recorded pages as linked records in one stream and reads them back by number. A new
 * record is appended first, and its forward link is filled in once its end is known. Reading walks
 * the links from wherever the last access left the stream, so the stream position is state shared
 * between calls. Adding, fetching, saving and loading take the lock; the private helpers expect it
 * to be held. A report file is checked from end to end before it replaces the current stream.
 */
#include "common/print/preview/wpagelist.h"

#include <cstring>

#include "common/print/records/componentstream.h"
#include "common/print/preview/wprinter.h"
#include "platform/base/clock.h"
#include "platform/vcl/forms.h"

namespace common {

namespace {

// A page record holds its page number, the next record's offset, the picture and its own
// start: at least this many bytes.
constexpr std::uint64_t MinRecordSize = 12 + TWPagePicture::HeaderSize;

}  // namespace

TWPageList::TWPageList(TWPrinter* printer)
    : printer_(printer), stream_(std::make_unique<TWStream>(MemoryThreshold)) {}

TWPageList::~TWPageList() = default;

std::int32_t TWPageList::ReadInt() {
    std::uint8_t b[4] = {};
    if (stream_->Read(b, 4) != 4) throw EReadError("Page record runs past the end of the file");
    return static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t{b[3]} << 24);
}

void TWPageList::WriteInt(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16),
                               static_cast<std::uint8_t>(v >> 24)};
    stream_->Write(b, 4);
}

// Leaves the stream just behind the header, at offset 152, so callers must seek afterwards.
// Without a printer the orientation byte is 0, which ReadHeader takes as portrait.
void TWPageList::WriteHeader() {
    Bytes h(HeaderSize, 0);
    h[0] = 15;
    std::memcpy(h.data() + 1, Signature, 15);
    WriteInt16(h, 16, Version);
    WriteInt16(h, 18, 2);
    int length = 0, width = 0;
    WriteInt32(h, 20, GetPrinterPaper(length, width));
    WriteInt32(h, 24, width);
    WriteInt32(h, 28, length);
    WriteInt32(h, 32, count_);
    const double now = base::Now();
    std::memcpy(h.data() + 40, &now, 8);
    h[48] = printer_ && printer_->Orientation() == vcl::poLandscape ? 1 : 0;
    stream_->Seek(0);
    stream_->Write(h.data(), h.size());
}

void TWPageList::AddPage(const TWPagePicture& page) {
    std::lock_guard guard(lock_);
    ++count_;
    // Page 1 needs the header in place first, since the record's start is taken from the stream's
    // size. The count written here is 1 and stays so until SaveToFile writes the header again.
    if (count_ == 1) WriteHeader();
    const std::uint64_t start = stream_->Size();
    stream_->Seek(start);
    WriteInt(count_);
    // The next record's offset is not known yet; this zero holds its place. With a 100-byte
    // picture, page 1 starts at 152, its picture at 160 and its closing offset at 260, so the
    // record ends at 264, and 264 is written back at 156.
    WriteInt(0);
    const Bytes picture = page.Save();
    stream_->Write(picture.data(), picture.size());
    WriteInt(static_cast<std::int32_t>(start));
    const std::uint64_t end = stream_->Size();
    stream_->Seek(start + 4);
    WriteInt(static_cast<std::int32_t>(end));
    stream_->Seek(end);
}

// Expects the stream at the start of a record or at the end. Page 1 has a fixed place and the last
// page is found through the closing offset, so only the pages between them need the walk.
bool TWPageList::FindPage(int n) {
    const std::uint64_t size = stream_->Size();
    if (n == 1) {
        stream_->Seek(HeaderSize);
        return true;
    }
    if (n == count_ || stream_->Position() >= size) {
        stream_->Seek(size - 4);
        const std::int32_t last = ReadInt();
        if (last < static_cast<std::int32_t>(HeaderSize) ||
            std::uint64_t(last) + MinRecordSize > size)
            return false;
        stream_->Seek(static_cast<std::uint64_t>(last));
        if (n == count_) return true;
    }
    // Walk the links; every step must move inside the stream, so a damaged file ends the
    // walk instead of looping.
    for (int steps = 0; steps <= count_; ++steps) {
        const std::uint64_t at = stream_->Position();
        const std::int32_t number = ReadInt();
        if (number == n) {
            stream_->Seek(at);
            return true;
        }
        std::int32_t to;
        if (number < n) {
            to = ReadInt();
            if (std::uint64_t(to) <= at || std::uint64_t(to) + 4 > size) return false;
        } else {
            // The four bytes before a record are the closing offset of the one before it: for a
            // record at 264, the value at 260 leads back to 152. Page 1 has no record before it,
            // so going back ends here.
            if (at < HeaderSize + 4) return false;
            stream_->Seek(at - 4);
            to = ReadInt();
            if (to < static_cast<std::int32_t>(HeaderSize) || std::uint64_t(to) >= at) return false;
        }
        stream_->Seek(static_cast<std::uint64_t>(to));
    }
    return false;
}

std::optional<TWPagePicture> TWPageList::GetPage(int n) {
    std::lock_guard guard(lock_);
    if (n < 1 || n > count_) return std::nullopt;
    try {
        if (!FindPage(n)) return std::nullopt;
        const std::uint64_t start = stream_->Position();
        ReadInt();
        const std::int32_t next = ReadInt();
        const std::uint64_t size = stream_->Size();
        if (std::uint64_t(next) < start + MinRecordSize || std::uint64_t(next) > size)
            return std::nullopt;
        // Twelve bytes of the record are not picture: two numbers in front and one behind. From
        // 152 to 264 that leaves 100.
        Bytes record(static_cast<std::size_t>(std::uint64_t(next) - start - 12));
        if (stream_->Read(record.data(), record.size()) != record.size()) return std::nullopt;
        TWPagePicture page = TWPagePicture::Load(record);
        // Skips the closing offset so that the stream stands on the next record; reading pages in
        // order then needs no steps along the links.
        ReadInt();
        return page;
    } catch (const EReadError&) {
        return std::nullopt;
    }
}

void TWPageList::SaveToFile(const std::string& fileName) {
    std::lock_guard guard(lock_);
    // WriteHeader moves the stream, and the next FindPage starts from its position.
    const std::uint64_t at = stream_->Position();
    WriteHeader();
    stream_->CopyTo(fileName);
    stream_->Seek(at);
}

bool TWPageList::CheckReportFile(TWStream& stream, int& pages) {
    const std::uint64_t size = stream.Size();
    if (size < HeaderSize) return false;
    Bytes h(HeaderSize);
    stream.Seek(0);
    if (stream.Read(h.data(), h.size()) != h.size()) return false;
    if (h[0] != 15 || std::memcmp(h.data() + 1, Signature, 15) != 0 || ReadInt16(h, 16) != Version)
        return false;
    pages = ReadInt32(h, 32);
    if (pages < 0) return false;
    // Every record must follow the one before it and end where the next begins.
    std::uint64_t at = HeaderSize;
    std::uint64_t last = 0;
    Bytes buffer(8);
    for (int n = 1; n <= pages; ++n) {
        if (at + MinRecordSize > size) return false;
        stream.Seek(at);
        if (stream.Read(buffer.data(), 8) != 8) return false;
        const auto next = static_cast<std::uint32_t>(ReadInt32(buffer, 4));
        if (ReadInt32(buffer, 0) != n || next < at + MinRecordSize || next > size) return false;
        Bytes head(TWPagePicture::HeaderSize);
        if (stream.Read(head.data(), head.size()) != head.size()) return false;
        if (std::memcmp(head.data(), "WPG1", 4) != 0 ||
            static_cast<std::uint32_t>(ReadInt32(head, TWPagePicture::LengthOffset)) + 12 !=
                next - at)
            return false;
        stream.Seek(next - 4);
        if (stream.Read(buffer.data(), 4) != 4 ||
            static_cast<std::uint64_t>(ReadInt32(buffer, 0)) != at)
            return false;
        last = at;
        at = next;
    }
    // No bytes may follow the last record, because FindPage reads that record's start from the
    // final four bytes of the stream.
    return at == size && (pages == 0 || last >= HeaderSize);
}

bool TWPageList::LoadFromFile(const std::string& fileName) {
    std::unique_ptr<TWStream> file;
    int pages = 0;
    try {
        // The file stays in a local until it has passed the check, so a refused one leaves stream_
        // and count_ untouched.
        file = TWStream::OpenFile(fileName);
        if (!CheckReportFile(*file, pages)) file.reset();
    } catch (const base::EInOutError&) {
        file.reset();
    }
    if (!file) {
        vcl::Application->MessageBox("该文件不是合法报表格式文件", "错误信息", vcl::MB_OK);
        return false;
    }
    std::lock_guard guard(lock_);
    stream_ = std::move(file);
    count_ = pages;
    ReadHeader();
    stream_->Seek(HeaderSize);
    return true;
}

void TWPageList::ReadHeader() {
    Bytes h(HeaderSize);
    stream_->Seek(0);
    stream_->Read(h.data(), h.size());
    SetPrinterPaper(ReadInt32(h, 20), {}, ReadInt32(h, 24), ReadInt32(h, 28));
    if (!printer_) return;
    printer_->SetOrientation(h[48] == 1 ? vcl::poLandscape : vcl::poPortrait);
    printer_->ReadPrinterMetrics();
    printer_->SetPageCount(count_);
}

}  // namespace common
