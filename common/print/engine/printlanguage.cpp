/*
 * Connects the two print components to the language exchange by registering, per class name, one
 * callback that applies an entry and one that writes the template. Both directions share the same
 * key scheme, so a change to a key must be made in the apply and in the template callback. The
 * templates above work on either component, and the voucher print adds its column items.
 */
#include "common/print/engine/printlanguage.h"

#include <string>

#include "common/controls/alang.h"
#include "common/controls/lggexchanger.h"
#include "common/print/engine/pzprint.h"
#include "common/print/engine/sprint.h"
#include "platform/base/conversions.h"

namespace common {

namespace {

// The 0-based item of a numeric sub-key, or -1 when it is no number from 1 to count.
int ItemOf(const std::string& key, std::size_t count) {
    int n = 0;
    if (!base::TryStrToInt(key, n) || n < 1 || static_cast<std::size_t>(n) > count) return -1;
    return n - 1;
}

// A key that names no item is ignored. The font name is set only for item types that have a Font
// member, which is decided at compile time, so one template serves both kinds of item.
template <typename Item>
void SetItem(std::deque<Item>& items, const std::string& key, const TLangEntry& entry) {
    const int i = ItemOf(key, items.size());
    if (i < 0) return;
    Item& item = items[static_cast<std::size_t>(i)];
    item.Caption = entry.Text(4);
    if constexpr (requires { item.Font; }) item.Font.SetName(ExchangedFontName);
}

template <typename Print>
void ApplyTitleAndOtherItems(Print& print, const TLangEntry& entry) {
    // The first letter alone marks the title, in either case; other keys must be plain item
    // numbers, since ItemOf rejects the rest.
    if (!entry.SubKey.empty() && (entry.SubKey[0] == 'R' || entry.SubKey[0] == 'r'))
        print.ReportTitle = entry.Text(0);
    else
        SetItem(print.OtherItems, entry.SubKey, entry);
}

template <typename Print>
void WriteOtherItems(Print& print, const TLangWrite& write) {
    // Keys count from 1, which ItemOf undoes on the way back: item 0 is written under _1.
    for (std::size_t i = 0; i < print.OtherItems.size(); ++i)
        write(print.Name() + "_" + std::to_string(i + 1), print.OtherItems[i].Caption + "||");
}

}  // namespace

void JoinPrintLanguageExchange() {
    // The initializer of a static local runs once, so later calls register nothing again.
    static const bool joined = [] {
        RegisterLangApply("TSPrint", [](vcl::TComponent& c, const TLangEntry& entry) {
            ApplyTitleAndOtherItems(static_cast<TSPrint&>(c), entry);
        });
        RegisterLangApply("TPZPrint", [](vcl::TComponent& c, const TLangEntry& entry) {
            auto& print = static_cast<TPZPrint&>(c);
            // Tested before the shared keys, with the letter cut off: C2 becomes 2 and sets
            // ColumnItems[1].
            if (!entry.SubKey.empty() && (entry.SubKey[0] == 'C' || entry.SubKey[0] == 'c'))
                SetItem(print.ColumnItems, entry.SubKey.substr(1), entry);
            else
                ApplyTitleAndOtherItems(print, entry);
        });
        RegisterLangTemplate("TSPrint", aoSprint, [](vcl::TComponent& c, const TLangWrite& write) {
            auto& print = static_cast<TSPrint&>(c);
            WriteOtherItems(print, write);
            write(print.Name() + "_R", print.ReportTitle);
        });
        RegisterLangTemplate("TPZPrint", aoSprint, [](vcl::TComponent& c, const TLangWrite& write) {
            auto& print = static_cast<TPZPrint&>(c);
            WriteOtherItems(print, write);
            for (std::size_t i = 0; i < print.ColumnItems.size(); ++i)
                write(print.Name() + "_C" + std::to_string(i + 1),
                      print.ColumnItems[i].Caption + "||");
            write(print.Name() + "_R", print.ReportTitle + "||");
        });
        return true;
    }();
    (void)joined;
}

}  // namespace common
