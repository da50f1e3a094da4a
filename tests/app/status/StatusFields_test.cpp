#include "app/status/StatusFields.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QProgressBar>
#include <QStatusBar>
#include <QThread>
#include <QToolButton>

#include <algorithm>

namespace zenkora {
namespace {

using std::chrono::seconds;

// A text shown in a label fits the label: whole, or cut short with … and
// then whole in the tooltip.
void ExpectFits(const ElidedLabel& label, const QString& whole) {
  EXPECT_EQ(label.FullText(), whole);
  EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width())
      << label.text().toStdString();
  if (label.text() == whole) {
    EXPECT_TRUE(label.toolTip().isEmpty());
  } else {
    EXPECT_TRUE(label.text().endsWith(QString::fromUtf8("…"))) << label.text().toStdString();
    EXPECT_EQ(label.toolTip(), whole);
  }
}

// The status bar of the window at its stored width.
class StatusFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bar.setSizeGripEnabled(false);  // as in the window
    bar.resize(901, 30);
    bar.show();
  }
  void Settle() {
    bar.layout()->activate();
    QApplication::processEvents();
  }
  QStatusBar bar;
  StatusFields fields{bar};
};

// An 8 x 8 run with its last tile selected: the selection's moves and the
// run's progress each keep their place, side by side, and the progress
// shows whole.
TEST_F(StatusFieldsTest, TheSelectionAndTheProgressKeepTheirOwnPlaces) {
  const QString selection =
      QString::fromUtf8("経路 12,549,870 / 12,782,054   ") +
      QString("RRRRRRRDDDDDDDLLLLLLLUUUUUUDRRRRRDDDDDLLLLLUUUURRRDDDLLURDDLRUR");
  fields.ShowSelection(selection);
  RunStatus s;
  s.found = 12782054;
  s.total = 67590888;
  RunPace pace(RunPace::Clock::time_point{seconds(0)});
  pace.Note(RunPace::Clock::time_point{seconds(40)}, 12782054);
  fields.Progress().ShowRun(s, pace, s.total);
  fields.ShowZoom(100);
  Settle();

  const ElidedLabel* picked = fields.SelectionField();
  ExpectFits(*picked, selection);
  EXPECT_NE(picked->text(), selection) << "the moves fit at 901 pixels?";
  // Left to right, no two overlapping: the selection, each of the
  // progress's widgets shown, the zoom.
  std::vector<QWidget*> order = {fields.SelectionField()};
  for (QWidget* w : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible() && w != fields.SelectionField() && w != fields.ZoomField() &&
        w != fields.MessageField())
      order.push_back(w);
  order.push_back(fields.ZoomField());
  std::sort(order.begin() + 1, order.end() - 1,
            [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
  for (std::size_t i = 1; i < order.size(); ++i)
    EXPECT_LE(order[i - 1]->geometry().right(), order[i]->geometry().left())
        << i << " " << order[i - 1]->metaObject()->className();
  // Every label of the progress shows its text whole.
  for (QLabel* label : bar.findChildren<QLabel*>()) {
    if (!label->isVisible() || dynamic_cast<ElidedLabel*>(label)) continue;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
        << label->text().toStdString();
  }
  EXPECT_EQ(fields.Zoom(), "100 %");
  EXPECT_GE(fields.ZoomField()->geometry().right(), bar.contentsRect().right() - 10);
}

TEST_F(StatusFieldsTest, AMessageTooLongForItsPlaceIsCutShortAndWholeInItsTip) {
  const QString shortText = QString::fromUtf8("シード 7 をコピーしました");
  const QString longText =
      QString::fromUtf8("縦 の「abc」は大きさではありません。") +
      QString::fromUtf8("2 から 15 を選ぶか、1 から 16 を入力 (空の項目は 16)。").repeated(3);
  fields.ShowMessage(shortText);
  Settle();
  ExpectFits(*fields.MessageField(), shortText);
  EXPECT_EQ(fields.MessageField()->text(), shortText);
  fields.ShowMessage(longText);
  Settle();
  ExpectFits(*fields.MessageField(), longText);
  EXPECT_NE(fields.MessageField()->text(), longText);
  // Narrower, still cut to fit.
  bar.resize(600, 30);
  Settle();
  ExpectFits(*fields.MessageField(), longText);
}

TEST_F(StatusFieldsTest, AMenuTipShowsOverTheMessageWhichComesBackAndExpires) {
  fields.ShowMessage(QString::fromUtf8("通知"));
  fields.ShowTip(QString::fromUtf8("ヒント"));
  EXPECT_EQ(fields.Message(), QString::fromUtf8("ヒント"));
  fields.ShowTip({});
  EXPECT_EQ(fields.Message(), QString::fromUtf8("通知"));
  fields.ShowMessage(QString::fromUtf8("すぐ消える"), 1);
  for (int i = 0; i < 1000 && !fields.Message().isEmpty(); ++i) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  EXPECT_TRUE(fields.Message().isEmpty());
  EXPECT_TRUE(fields.MessageField()->isHidden());
}

}  // namespace
}  // namespace zenkora
