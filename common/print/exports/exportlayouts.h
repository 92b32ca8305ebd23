#pragma once

// The text and HTML pages of an exported report, shared by the export components: the print
// engine's free texts around what its grid shows, in GBK with CR LF.

#include <string>

namespace common {

class TFormPrint;

// Writes the UTF-8 text as GBK, creating or overwriting the file; raises EInOutError.
void WriteGbkFile(const std::string& path, const std::string& utf8);

// The heading items (normal texts and titles, in order), each followed by `after`; a title
// stands on a line of its own.
std::string ExportHeadingText(TFormPrint& print, const std::string& after);
// The texts of the items below the grid, each followed by four blanks.
std::string ExportFooterText(TFormPrint& print);
// Company, print man and check man as their items hold them, and today's date.
std::string ExportClosingLine(TFormPrint& print);

// The text layout: the heading items, a header line of the columns' captions, a line per
// data row (every value followed by the separator), the footer and the closing line. A data
// grid's heading texts are followed by four blanks, a string grid's by three.
void WriteTextLayout(TFormPrint& print, char separator, const std::string& path);
// The HTML layout: a page titled `title` with one table of the columns wider than 1 pixel;
// a blank value is a full-width blank, so that its cell keeps its frame.
void WriteHtmlLayout(TFormPrint& print, const std::string& title, const std::string& path);

}  // namespace common
