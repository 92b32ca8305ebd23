#pragma once

// The page store of a preview: the recorded pages one after another in one page stream,
// laid out exactly as a saved report file (".rep"):
//
//   152-byte header: a length byte 15 and the 15-character signature, version 3 (int16),
//   2 (int16), paper code, custom width and length (tenths of a millimetre), number of
//   pages (int32 each), 4 reserved, date and time written (double), orientation byte, a 0
//   byte, 102 reserved; then the page records, page 1 at offset 152:
//   page number (int32), offset of the next record (int32), the page picture, offset of the
//   record's own start (int32). The last four bytes of the stream hold the last record's
//   start, so the records can be walked both ways.

#include <memory>
#include <optional>
#include <string>

#include "common/print/preview/wpagepicture.h"
#include "common/print/preview/wstream.h"

namespace common {

class TWPrinter;

class TWPageList {
public:
    static constexpr std::size_t HeaderSize = 152;
    static constexpr std::size_t MemoryThreshold = 180000;
    static constexpr const char* Signature = "By Kelm Dravost";
    static constexpr int Version = 3;

    explicit TWPageList(TWPrinter* printer);
    ~TWPageList();

    int Count() const { return count_; }
    void AddPage(const TWPagePicture& page);
    // Page n (from 1), or nullopt when n is outside the stored pages or its record is
    // damaged.
    std::optional<TWPagePicture> GetPage(int n);
    // Writes the header with the current page count, paper, orientation and time, then the
    // whole stream into the file. base::EInOutError when the file cannot be written.
    void SaveToFile(const std::string& fileName);
    // Takes the report file as the page stream when its header and every page record check
    // out against the file's size; otherwise shows "该文件不是合法报表格式文件" and keeps
    // the pages it has.
    bool LoadFromFile(const std::string& fileName);
    // Whether the file is a report file whose every record lies inside it; the number of
    // pages in `pages`.
    static bool CheckReportFile(TWStream& stream, int& pages);

    TWStream& Stream() { return *stream_; }

private:
    void WriteHeader();
    void ReadHeader();
    // Moves the stream to the start of page n's record walking the links from where it is.
    bool FindPage(int n);
    std::int32_t ReadInt();
    void WriteInt(std::int32_t value);

    TWPrinter* printer_;
    std::mutex lock_;
    int count_ = 0;
    std::unique_ptr<TWStream> stream_;
};

}  // namespace common
