#pragma once

// The finder of a list: a dialog that finds a row by its code or by its name, exactly or by
// the leading characters, and remembers the texts searched recently.

#include <functional>
#include <string>

#include "platform/data/dataset.h"
#include "platform/vcl/controls.h"

namespace common {

using TStartFindEvent = std::function<void(vcl::TObject* sender, const std::string& fieldName,
                                           const std::string& value, bool& found)>;

class TFinder : public vcl::TComponent {
public:
    // The most recent texts kept in each list, and the number the dialog offers.
    static constexpr int RecentKept = 12;
    static constexpr int RecentOffered = 6;

    explicit TFinder(vcl::TComponent* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    const std::string& CodeFldName() const { return codeFldName_; }
    void SetCodeFldName(const std::string& name) { codeFldName_ = name; }
    const std::string& NameFldName() const { return nameFldName_; }
    void SetNameFldName(const std::string& name) { nameFldName_ = name; }
    // The recent texts, most recent first, joined by line feeds.
    const std::string& CodeList() const { return codeList_; }
    void SetCodeList(const std::string& list) { codeList_ = list; }
    const std::string& NameList() const { return nameList_; }
    void SetNameList(const std::string& list) { nameList_ = list; }
    const std::string& HelpContext() const { return helpContext_; }
    void SetHelpContext(const std::string& topic) { helpContext_ = topic; }

    // The data set searched; without one OnStartFind searches for the form.
    data::TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(data::TDataSet* dataSet) { dataSet_ = dataSet; }
    // The state of the prefix check box at the last search.
    bool PrefixSearch() const { return prefixSearch_; }
    void SetPrefixSearch(bool on) { prefixSearch_ = on; }

    // Runs the dialog; found rows are reported through OnFound or OnStartFind, and the
    // result is the cancel code.
    vcl::TModalResult Execute();

    vcl::TNotifyEvent OnFound;
    TStartFindEvent OnStartFind;

private:
    std::string caption_, codeFldName_, nameFldName_, codeList_, nameList_, helpContext_;
    data::TDataSet* dataSet_ = nullptr;
    bool prefixSearch_ = false;
};

}  // namespace common
