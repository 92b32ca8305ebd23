#pragma once

#include <string>

#include "assetdesk/register/carddisplaybase.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"

namespace vcl {
class TSplitter;
}
namespace common {
class TTHDBGrid;
class TTHFilter;
}  // namespace common

namespace assetdesk {

// "卡片资料": one card read-only with every change record of it below, the codes of the
// records shown by their names.
class TForm_BDDJBdispKP : public TCardDisplayBase {
public:
    explicit TForm_BDDJBdispKP(vcl::TComponent* owner);
    ~TForm_BDDJBdispKP() override;

    vcl::TSpeedItem* Speed_exit;
    vcl::TSplitter* Splitter1;
    common::TTHDBGrid* THDBGrid_BDDJBdispKP;
    common::TTHFilter* THFilter_BDDJBdispKP;
    data::TClientDataSet ClientDataSet_BDDJBdispKP;

    void ShowCardOf(const std::string& gddm);

private:
    void LoadChanges(const std::string& gddm);

    data::TDataSource changes_;
};

void ShowCardChangeRecords(const std::string& gddm);

}  // namespace assetdesk
