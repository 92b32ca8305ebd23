#pragma once

#include <string>

#include "paydesk/wages/wagerows.h"
#include "platform/base/currency.h"

// Net-pay rounding (扣零): the net pay sfhj cut down to the rounding unit, the part cut off kept
// back in bykl and carried into the next run as sycl.
namespace paydesk::wages {

// The sum of two amounts cut down to the unit: "5" whole multiples of 50 yuan, "Y" of 10
// yuan, "J" whole yuan, "F" whole jiao; any other unit leaves the sum.
base::Currency RoundNetPay(const std::string& unit, base::Currency a, base::Currency b);

// Every row: sfhj := sfhj + bykl, bykl := 0.
void UndoNetPayRounding(TWageRows& rows);

// Every row whose base sfhj + sycl is not negative: sfhj := the base rounded with bykl,
// bykl := base − the new sfhj.
void ApplyNetPayRounding(TWageRows& rows, const std::string& unit);

}  // namespace paydesk::wages
