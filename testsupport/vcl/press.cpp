#include "testsupport/vcl/press.h"

#include <gtest/gtest.h>

namespace testsupport {

void Press(vcl::TControl* command) {
    ASSERT_NE(command, nullptr);
    for (const vcl::TControl* c = command; c; c = c->Parent())
        ASSERT_TRUE(c->Enabled()) << command->Name() << " is off (" << c->Name() << ")";
    command->Click();
}

void Press(vcl::TMenuItem* command) {
    ASSERT_NE(command, nullptr);
    for (const vcl::TMenuItem* m = command; m; m = m->Parent()) {
        ASSERT_TRUE(m->Enabled()) << command->Name() << " is off (" << m->Name() << ")";
        ASSERT_TRUE(m->Visible()) << command->Name() << " is hidden (" << m->Name() << ")";
    }
    command->Click();
}

void Press(vcl::TSpeedItem* command) {
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->Visible()) << command->Name() << " is hidden";
    Press(command->Button());
}

}  // namespace testsupport
