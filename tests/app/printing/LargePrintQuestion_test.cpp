/*
 * Checks the wording of byte sizes and the choice between printing all paths and a range of them.
 * The dialog is never shown: the test sets its boxes and buttons directly, calls accept() or
 * reject(), and reads the answer from Chosen().
 */
#include "app/printing/LargePrintQuestion.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace zenkora {
namespace {

// The tests' application is tests/app/TestApplication.cpp's.

TEST(LargePrintQuestionTest, SaysHowLargeInTwoFigures) {
  // Units step by 1000, and rounding can drop the decimal: 9.96 TB becomes 10 TB. Below 1000 the
  // bytes are given whole, so 999 keeps three figures.
  const struct {
    double bytes;
    const char* text;
  } cases[] = {{17.4e9, "17 GB"}, {2.46e10, "25 GB"}, {3.5e8, "350 MB"},
               {1234, "1.2 KB"},  {999, "999 バイト"}, {9.96e12, "10 TB"}};
  for (const auto& c : cases) EXPECT_EQ(ByteSizeText(c.bytes).toStdString(), c.text) << c.bytes;
}

TEST(LargePrintQuestionTest, OffersAllOrARangeWhoseEndsKeepTheirOrder) {
  // 8 x 8 on the print job's pages: 28 paths a page.
  const auto pages = [](std::uint64_t paths) { return (paths + 27) / 28; };
  // The figures must agree: (67590888 + 27) / 28 is 2413961 pages, and at 7000 bytes each that is
  // about 16.9e9, the 17 GB looked for below.
  LargePrintQuestion q(nullptr, false, 1, 67590888, 2413961, 7000.0, pages);
  const auto texts = [&q] {
    QString all;
    for (const QLabel* label : q.findChildren<QLabel*>()) all += label->text() + "\n";
    return all.toStdString();
  };
  EXPECT_NE(texts().find("2,413,961 ページ、およそ 17 GB の PDF"), std::string::npos) << texts();
  EXPECT_NE(q.AllButton()->text().toStdString().find("1 – 67,590,888"), std::string::npos);
  // A range of about a hundred pages is offered first.
  EXPECT_TRUE(q.RangeButton()->isChecked());
  EXPECT_EQ(q.FromBox()->value(), 1);
  EXPECT_LE(pages(static_cast<std::uint64_t>(q.ToBox()->value())), 100u);
  // With 28 paths a page, these two bounds put the end between 1401 and 2800.
  EXPECT_GT(pages(static_cast<std::uint64_t>(q.ToBox()->value()) * 2), 100u);
  EXPECT_EQ(q.Chosen(), std::nullopt) << "not answered yet";

  q.ToBox()->setValue(1000070);
  q.FromBox()->setValue(1000001);
  // 70 paths: (70 + 27) / 28 is 3.
  EXPECT_NE(texts().find("範囲は 3 ページ"), std::string::npos) << texts();
  q.accept();
  EXPECT_EQ(q.Chosen(), std::make_pair(std::uint64_t{1000001}, std::uint64_t{1000070}));
  // An end moved past the other takes it along.
  q.FromBox()->setValue(2000000);
  EXPECT_EQ(q.ToBox()->value(), 2000000);
  q.ToBox()->setValue(5);
  EXPECT_EQ(q.FromBox()->value(), 5);

  q.AllButton()->setChecked(true);
  // Once accepted, the answer follows the buttons and boxes without a second accept().
  EXPECT_EQ(q.Chosen(), std::make_pair(std::uint64_t{1}, std::uint64_t{67590888}));
  q.reject();
  EXPECT_EQ(q.Chosen(), std::nullopt);
}

}  // namespace
}  // namespace zenkora
