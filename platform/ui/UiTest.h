#pragma once
// GoogleTest fixture for screens: a fresh application on the headless
// backend, a virtual clock and the scripted interaction. At the end of each
// test it fails on unexpected dialogs and on expectations never met.
// Include only from *_test.cpp files.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/ui/Clock.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"

namespace ui {

inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetApplication();
        clock = std::make_shared<TVirtualClock>();
        dialogs = std::make_shared<TScriptedInteraction>();
        Application().SetClock(clock);
        Application().SetInteraction(dialogs);
    }
    void TearDown() override {
        for (const auto& f : dialogs->Failures()) ADD_FAILURE() << f;
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        ResetApplication();
    }
    std::shared_ptr<TVirtualClock> clock;
    std::shared_ptr<TScriptedInteraction> dialogs;
};

}  // namespace ui
