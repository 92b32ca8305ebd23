#pragma once

#include <string>
#include <vector>

namespace setkeeper {

// The readers of the preset files that stand beside the program. They read and check a file;
// the loaders (presetloader.h) write what they read into an account set.

// A line file ("Prekm.qvf", "Prekmmxlb.qvf"): GBK lines of fields, each field followed by a
// comma, the first field the section number. The layout of one file: how many fields follow
// the section number, the GBK width each is cut to, and how many lines are read at most.
struct LineFileLayout {
    std::vector<std::size_t> widths;
    int lineLimit = 0;
};
extern const LineFileLayout PrekmLayout;      // kmdm, zjm, kmmc, kmxz, kmlb, side, acc_na; 5000
extern const LineFileLayout PrekmmxlbLayout;  // kmxz, kmmxlb, kmmxlbmc; 1000

// What a line file gives for one section. `found` is false when the file is missing or cannot
// be read, or holds no such section; `error` then says why, and names the line where the
// reading stopped on a bad one. The records are the fields after the section number, cut.
struct LineFileSection {
    bool found = false;
    std::vector<std::vector<std::string>> records;
    std::string error;
};

// Reads one section. Lines are read from the top, at most the layout's limit (skipped lines
// included; reaching it ends the section as read). Before the section, a blank line or "ok"
// ends the search; lines of other sections are skipped. The section runs from the first line
// of that number to the first line of another section, an empty line, a line with fewer
// commas than fields, or the end of the file. A line that is not GBK text stops the reading
// with an error naming it.
LineFileSection ReadLineFileSection(const std::string& path, const std::string& section,
                                    const LineFileLayout& layout);

// A text-backup file ("PreData.QVF", the demo files): sections of one table each, a line of
// 0x01 and the table name, a line of field names and then rows, fields separated by 0x02, up
// to the next section or the line "==END==".
struct TextBackupSection {
    std::string table;  // upper case
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;
};

struct TextBackupFile {
    bool ok = false;
    std::vector<TextBackupSection> sections;
    std::string error;
};

// Reads a whole text-backup file (GBK). Lines before the first section are skipped unless
// `firstLineOpensSection`, when the file must begin with a section.
TextBackupFile ReadTextBackupFile(const std::string& path, bool firstLineOpensSection);

}  // namespace setkeeper
