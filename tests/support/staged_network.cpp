// Linked into the test programs that open sockets or load pages: before any of
// their tests runs, the staged network module is handed to the network layers,
// as the program's start points them at the installed one.
#include "support/staged_modules.h"

#include <gtest/gtest.h>

namespace {

class StagedNetwork : public ::testing::Environment {
public:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(testsupport::UseStagedNetwork(error)) << error.toStdString();
        testsupport::UseStagedEngine();
    }
};

const auto* const staged = ::testing::AddGlobalTestEnvironment(new StagedNetwork);

} // namespace
