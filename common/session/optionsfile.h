#pragma once

#include <string>

namespace common {

// A client's options file in the Windows folder of the platform's paths (RAved.ini,
// GZsys.ini): every read and write opens the file, does one thing and closes it; a missing
// file or key reads as the default. Flags are written "True" or "False".
class TOptionsFile {
public:
    // The file of that bare name in the Windows folder.
    explicit TOptionsFile(std::string name) : name_(std::move(name)) {}

    // Where the file lies now: the Windows folder is looked up at every access.
    std::string Path() const;
    const std::string& Name() const { return name_; }
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // The flag becomes true exactly when the text, upper-cased, is "TRUE"; its current value
    // is the default, so a missing key leaves it as it was. Returns the flag.
    bool ReadBool(const std::string& section, const std::string& key, bool& flag) const;
    // Whether the file holds the key, empty or not.
    bool ValueExists(const std::string& section, const std::string& key) const;
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& text) const;
    void WriteBool(const std::string& section, const std::string& key, bool flag) const;

private:
    std::string name_;
};

}  // namespace common
