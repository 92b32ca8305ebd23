#pragma once

#include <array>
#include <string>
#include <string_view>

namespace setkeeper {

// The industries a general-ledger account set may belong to, in the wizard's order; an
// industry's number is its position from 1.
inline constexpr std::array<std::string_view, 21> Industries = {
    "工业企业",          "农业企业",       "民用航空运输企业", "铁路运输企业", "其他交通运输企业",
    "施工企业",          "房地产企业",     "保险企业",         "金融企业",     "商品(商业)流通企业",
    "邮电通讯企业",      "旅游饮食企业",   "对外经济合作企业", "三资企业",     "事业单位",
    "行政单位",          "财政总预算单位", "股份制企业",       "医院单位",     "基建会计制度单位",
    "零户统管（乡财政）"};

// The number of an industry of the list, 0 for a name of the administrator's own.
int IndustryNumber(std::string_view industry);

// The section of "Prekm.qvf" that holds the first-level accounts of an industry number (1 to
// 21): the number itself up to 13, then 20 and 51 to 57.
std::string PresetSection(int industryNumber);

enum class AccountSetFamily { Enterprise, Administrative };

// 行政单位, 财政总预算单位 and 股份制企业 keep administrative books; every other industry, a
// name of the administrator's own included, keeps enterprise books.
AccountSetFamily FamilyOf(std::string_view industry);

}  // namespace setkeeper
