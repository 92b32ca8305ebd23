#pragma once

#include <string>

// One card as the forecast carries it from month to month: the columns of FA_KP it reads, and
// the figures it rewrites (yzjl, yzje, ljzj, jz, ljgzl, yynx, yyyf).
namespace assetdesk {

struct TForecastRow {
    std::string gddm;  // asset code
    std::string gdmc;  // asset name
    std::string bmdm;  // department code
    std::string bmmc;  // department name
    std::string lbdm;  // category code
    std::string zkdm;  // usage state code
    std::string ksrq;  // start of use yyyymmdd; depreciation starts the month after
    std::string lrrq;  // entry date yyyymmdd
    std::string zxrq;  // write-off date yyyymmdd
    std::string jsfs;  // decrease way; empty on a card not disposed of
    std::string zjfs;  // increase way; a recorded one gives method 6 one more month
    std::string ysh;   // '1' audited
    int zjff = 0;      // depreciation method code
    double yz = 0;     // original value
    double ljzj = 0;   // accumulated depreciation
    double jcz = 0;    // salvage value
    double jczl = 0;   // salvage rate, a fraction
    double yzjl = 0;   // monthly rate of the last month computed
    double yzje = 0;   // monthly amount of the last month computed
    double jz = 0;     // net value yz - ljzj
    double gzzl = 0;   // total workload
    double ljgzl = 0;  // accumulated workload
    int yjnx = 0;      // life in years
    int yynx = 0;      // months in use
    int yyyf = 0;      // months depreciated
};

}  // namespace assetdesk
