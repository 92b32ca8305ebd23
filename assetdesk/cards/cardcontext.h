#pragma once

#include <functional>
#include <string>

#include "assetdesk/cards/carddatabase.h"

// What the card services need of the fixed-asset session: the values filled at login, the
// database they talk to, and where their messages go.
namespace assetdesk {

struct TCardSession {
    std::string GszCompanyCode = " ";
    std::string GszBusinessDate;          // yyyymmdd
    std::string FszStartDate;             // start of the fixed-asset books, yyyymmdd
    std::string GszAssetCodeKind = "ZD";  // "ZD" typed, "LB" under the category, "BM" under
                                          // the department
    std::string GszAssetCodeLength;       // digits of the serial part; empty is free length
    std::string OperatorName;             // GOperator's name, written whole
    int FiRateDecimals = 4;
    int FiMonthRateDecimals = 4;
    bool FblYZLJZJ = false;       // an original value decrease reduces accumulated depreciation
    bool FblAuditOwn = false;     // an operator may audit what he entered himself
    bool FblFBD = false;          // a card past its life accepts changes
    bool FblBDLastMonth = false;  // a card in its last month accepts changes
    bool FblVoucherBeforeClose = true;    // the depreciation voucher precedes a removal
    bool FblVoucherAtOnce = false;        // a value change gets its voucher at its audit
    std::string FszAccountingKind = "1";  // "0" is the edition without depreciation

    std::string GszCurrentYear() const { return GszBusinessDate.substr(0, 4); }
    std::string BusinessMonth() const { return GszBusinessDate.substr(0, 6); }
};

// A message box of the card services.
struct TCardMessage {
    enum class Kind { Warning, Error, Information };
    Kind kind = Kind::Warning;
    std::string text;
};

using TCardMessages = std::function<void(const TCardMessage& message)>;

// The text of the card services' database failure.
inline constexpr const char* NoDatabaseText = "不能连接数据库，请检查或与系统管理员联系";

struct TCardContext {
    ICardDatabase& db;
    TCardSession session;
    TCardMessages show;

    void Show(TCardMessage::Kind kind, const std::string& text) const {
        if (show) show({kind, text});
    }
    // The company condition every statement carries, with the leading "gsdm=".
    std::string Company() const;
};

}  // namespace assetdesk
