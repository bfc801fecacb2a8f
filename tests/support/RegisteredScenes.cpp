// Tests build screens without the application object, so the destinations are registered once
// for the whole test program, as the application does at start.
#include "game/app/Router.h"

#include <gtest/gtest.h>

namespace {

class RegisteredScenes : public ::testing::Environment {
public:
    void SetUp() override { melodrift::registerScenes(); }
};

const auto* const g_registered = ::testing::AddGlobalTestEnvironment(new RegisteredScenes);

} // namespace
