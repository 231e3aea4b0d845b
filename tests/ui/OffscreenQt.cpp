// The global test environment of the offscreen window tests: Qt started
// once through Application->Initialize(), on the platform ctest names.
#include <gtest/gtest.h>

#include "platform/widgets/Application.h"

namespace {

class QtEnvironment : public testing::Environment {
 public:
  void SetUp() override { Application->Initialize(); }
  void TearDown() override { Application->ShutDown(); }
};

[[maybe_unused]] testing::Environment* const qtEnvironment = testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
