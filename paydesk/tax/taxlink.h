#pragma once

#include <memory>

#include "paydesk/tax/incometaxlist.h"

namespace paydesk::tax {

// The session's connection and values as the tax windows hand them to the routine.
class TTaxLink {
public:
    TTaxLink();
    ~TTaxLink();
    wages::IPayrollDatabase& Database() { return *db_; }
    static TTaxSession SessionValues();

private:
    std::unique_ptr<wages::IPayrollDatabase> db_;
};

}  // namespace paydesk::tax
