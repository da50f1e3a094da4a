// The application that the tests of the window's rooms make their widgets
// in: offscreen unless told otherwise, with the user's settings out of
// reach. (The window's own tests start the application as the program does.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

class TestApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ASSERT_TRUE(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  // QApplication keeps references to these for its whole life.
  int argc_ = 1;
  char name_[8] = "zenkora";
  char* argv_[2] = {name_, nullptr};
  QTemporaryDir config_;
  std::unique_ptr<QApplication> app_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new TestApplication);

}  // namespace
