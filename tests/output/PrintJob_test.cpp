#include "output/PrintJob.h"

#include <gtest/gtest.h>

namespace zenkora {
namespace {

TEST(PrintJobTest, Placeholder) { SUCCEED(); }

}  // namespace
}  // namespace zenkora
