/*
 * Turns an edited text into the exact bytes of a table field and overwrites them in the file.
 * WriteDbfField first reads the table's structure to find the byte offset, has Encoded check and
 * format the text, and only then opens the file for writing, so a refused text never reaches the
 * disk.
 */
#include "setkeeper/dbffieldedit.h"

#include <fstream>

#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/bde/dbf.h"

namespace setkeeper {

namespace {

std::string Encoded(const bde::DbfField& field, const std::string& value, const std::string& fail) {
    const auto width = static_cast<std::size_t>(field.Length);
    // The trimmed copy serves the blank test and the parsing; character fields are encoded from
    // the untrimmed value, so leading blanks survive.
    std::string text(base::TrimBlanks(value));
    if (text.empty()) return std::string(width, ' ');
    switch (field.Type) {
        case bde::DbfType::Character:
            try {
                return base::Utf8ToGbk(base::GbkPad(value, width));
            } catch (const base::EConvertError&) {
                throw bde::EDbfError(fail + "'" + value + "' is no GBK text");
            }
        case bde::DbfType::Numeric:
        case bde::DbfType::Float: {
            double number = 0;
            if (!base::TryStrToFloat(text, number))
                throw bde::EDbfError(fail + "'" + value + "' is not a number");
            std::string digits = base::FloatToStrF(number, base::ffFixed, 18, field.Decimals);
            // A number too long is refused, not cut, since losing digits would change its value;
            // an "E" means it came out in exponent form. "12.5" in a field of width 8 with 2
            // decimals becomes three blanks and "12.50".
            if (digits.size() > width || digits.find('E') != std::string::npos)
                throw bde::EDbfError(fail + "the number does not fit the field");
            return std::string(width - digits.size(), ' ') + digits;
        }
        case bde::DbfType::Date: {
            std::string digits = text;
            // Brings the dashed form to the stored one: "1999-12-31" becomes "19991231".
            if (digits.size() == 10 && digits[4] == '-' && digits[7] == '-')
                digits = digits.substr(0, 4) + digits.substr(5, 2) + digits.substr(8, 2);
            base::TDateTime date = 0;
            // The order matters: length and digits are tested first, so stoi gets nothing it would
            // throw on, and TryEncodeDate then rejects days such as February 30.
            bool valid =
                digits.size() == 8 && digits.find_first_not_of("0123456789") == std::string::npos &&
                base::TryEncodeDate(std::stoi(digits.substr(0, 4)), std::stoi(digits.substr(4, 2)),
                                    std::stoi(digits.substr(6, 2)), date);
            if (!valid) throw bde::EDbfError(fail + "'" + value + "' is not a date");
            return digits;
        }
        case bde::DbfType::Logical: {
            // Lower case is accepted too, and Y and N are stored as T and F.
            std::string upper = base::UpperCase(text);
            if (upper == "T" || upper == "Y") return "T";
            if (upper == "F" || upper == "N") return "F";
            throw bde::EDbfError(fail + "'" + value + "' is not a logical value");
        }
        default:
            throw bde::EDbfError(fail + "the field cannot be edited");
    }
}

}  // namespace

void WriteDbfField(const std::string& path, std::size_t record, int field,
                   const std::string& text) {
    std::uint64_t offset = 0;
    std::string bytes;
    {
        bde::DbfTable table(path);
        const bde::DbfField& f = table.Field(field);
        // Records count from 0 here but from 1 in the message.
        if (record >= table.RecordCount())
            throw bde::EDbfError(path + ": there is no record " + std::to_string(record + 1));
        // The extra 1 skips the deletion mark that starts each record. With a header of 97 bytes,
        // records of 21, record 2 and field 1 behind a field of width 10, the offset is 97 + 42 +
        // 1 + 10 = 150.
        offset = table.Header().HeaderLength +
                 static_cast<std::uint64_t>(record) * table.Header().RecordLength + 1;
        for (int i = 0; i < field; ++i) offset += static_cast<std::uint64_t>(table.Field(i).Length);
        bytes = Encoded(f, text, path + ", field " + f.Name + ": ");
    }
    // Opening for both reading and writing keeps the existing content; output alone would truncate
    // the table.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    // Stream failures stick, so this one test after the flush covers opening, seeking and writing.
    if (!file) throw base::EInOutError("Cannot write file \"" + path + "\"");
}

}  // namespace setkeeper
