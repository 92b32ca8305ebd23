/*
 * Checks how components own, name and notify one another, and that assigning between unlike
 * persistent objects fails. Probes write their destruction and the removals they hear of into a
 * log held by the test, so the order of entries shows the order of events. That log is declared
 * ahead of the probes because their destructors still write to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

namespace {

using namespace vcl;

// Counts its destructions and the removals it is told about.
class TProbe : public TComponent {
public:
    TProbe(TComponent* owner, std::vector<std::string>* log, const std::string& name)
        : TComponent(owner), log_(log) {
        SetName(name);
    }
    ~TProbe() override { log_->push_back("destroy " + Name()); }

protected:
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        // A component this probe owns is left out, so the log holds news of siblings and of
        // components watched through FreeNotification.
        if (op == opRemove && c->Owner() != this) log_->push_back(Name() + " told of " + c->Name());
    }

private:
    std::vector<std::string>* log_;
};

TEST(Components, OwnerFindsItsComponentsAndDestroysThemLastFirst) {
    std::vector<std::string> log;
    auto* owner = new TComponent(nullptr);
    auto* a = new TProbe(owner, &log, "EditYear");
    auto* b = new TProbe(owner, &log, "BitBtnOk");
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->FindComponent("edityear"), a) << "names are found ignoring case";
    EXPECT_EQ(owner->FindComponent("Missing"), nullptr);
    EXPECT_EQ(b->ComponentIndex(), 1);
    // BitBtnOk, at index 1, goes first while EditYear still stands to hear of it; EditYear then
    // goes with no sibling left to tell.
    delete owner;
    // The owner tells the components that stay about each one that goes.
    EXPECT_EQ(log, (std::vector<std::string>{"EditYear told of BitBtnOk", "destroy BitBtnOk",
                                             "destroy EditYear"}));
}

TEST(Components, NamesMustBeIdentifiersAndUniqueUnderTheOwner) {
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto* a = new TProbe(&owner, &log, "Edit1");
    // The name is refused inside the probe's constructor body, so ~TProbe does not run and no
    // "destroy" entry is written.
    EXPECT_THROW(new TProbe(&owner, &log, "edit1"), EComponentError);
    for (const char* bad : {"1Edit", "Edit 1", "Edit-1"})
        EXPECT_THROW(a->SetName(bad), EComponentError) << bad;
    a->SetName("");
    EXPECT_EQ(a->Name(), "");
}

TEST(Components, FreeNotificationTellsTheOtherSideOfADestruction) {
    std::vector<std::string> log;
    TProbe watcher(nullptr, &log, "Watcher");
    auto* watched = new TProbe(nullptr, &log, "Watched");
    watched->FreeNotification(&watcher);
    delete watched;
    // The probe's own destructor body runs before its base class tells the watcher, hence this
    // order.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy Watched", "Watcher told of Watched"}));
    log.clear();
    auto* again = new TProbe(nullptr, &log, "Again");
    again->FreeNotification(&watcher);
    again->RemoveFreeNotification(&watcher);
    delete again;
    EXPECT_EQ(log, (std::vector<std::string>{"destroy Again"}));
}

TEST(Persistent, AssigningAnotherKindRaisesConvertError) {
    TFont font;
    TPen pen;
    try {
        font.Assign(pen);
        FAIL() << "no exception";
    } catch (const base::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TPen to a TFont");
    }
}

}  // namespace
