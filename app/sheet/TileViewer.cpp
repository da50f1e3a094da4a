#include "app/sheet/TileViewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/sheet/PathPicture.h"
#include "platform/Grouped.h"

namespace zenkora {

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QString Swatch(QRgb colour, const char* sign, const char* name) {
  return Text("<span style=\"color:%1\">%2</span> %3")
      .arg(QColor::fromRgb(colour).name(), Text(sign), Text(name));
}

}  // namespace

TileViewer::TileViewer(QWidget* parent, const PathStore& paths)
    : QDialog(parent),
      paths_(paths),
      heading_(new QLabel(this)),
      grid_(new QLabel(this)),
      picture_(new PathPicture(this)),
      legend_(new QLabel(this)),
      moves_(new QLineEdit(this)),
      previous_(new QPushButton(Text("◀ 前の経路"), this)),
      next_(new QPushButton(Text("次の経路 ▶"), this)) {
  setModal(false);
  setObjectName(QStringLiteral("viewer"));
  QFont big = heading_->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  heading_->setFont(big);
  legend_->setTextFormat(Qt::RichText);

  moves_->setReadOnly(true);
  // Never the focus: the arrow keys step through the paths.
  moves_->setFocusPolicy(Qt::NoFocus);
  moves_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  moves_->setAccessibleName(Text("経路の動き (R 右, D 下, L 左, U 上)"));
  auto* copy = new QPushButton(Text("コピー"), this);
  copy->setToolTip(Text("動きをクリップボードにコピーします (Ctrl+C)"));
  auto* close = new QPushButton(Text("閉じる"), this);
  for (QPushButton* b : {previous_, next_, copy, close}) b->setAutoDefault(false);
  previous_->setToolTip(Text("前の経路 (←)"));
  next_->setToolTip(Text("次の経路 (→)"));

  auto* movesRow = new QHBoxLayout;
  movesRow->addWidget(moves_, 1);
  movesRow->addWidget(copy);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(previous_);
  buttons->addWidget(next_);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(grid_);
  layout->addWidget(picture_, 1);
  layout->addWidget(legend_);
  layout->addLayout(movesRow);
  layout->addLayout(buttons);

  connect(previous_, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(next_, &QPushButton::clicked, this, [this] { Step(1); });
  connect(copy, &QPushButton::clicked, this, [this] { CopyMoves(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  const struct {
    QKeySequence keys;
    std::function<void()> does;
  } keys[] = {
      {QKeySequence(Qt::Key_Left), [this] { Step(-1); }},
      {QKeySequence(Qt::Key_Right), [this] { Step(1); }},
      {QKeySequence::Copy, [this] { CopyMoves(); }},
  };
  for (const auto& k : keys) {
    auto* action = new QAction(this);
    action->setShortcut(k.keys);
    connect(action, &QAction::triggered, this, k.does);
    addAction(action);
  }
  resize(460, 600);
}

void TileViewer::ShowPath(std::uint64_t number, std::uint64_t found) {
  found_ = found;
  number_ = std::clamp<std::uint64_t>(number, 1, std::max<std::uint64_t>(paths_.Kept(), 1));
  Refresh();
  if (!isVisible()) show();
  raise();
}

void TileViewer::Step(int by) {
  if (paths_.Kept() == 0) return;
  const std::uint64_t last = paths_.Kept();
  const std::uint64_t to = by < 0 ? (number_ > 1 ? number_ - 1 : 1) : std::min(number_ + 1, last);
  if (to == number_) return;
  number_ = to;
  Refresh();
  if (OnStep) OnStep(number_);
}

QString TileViewer::Moves() const { return moves_->text(); }

void TileViewer::CopyMoves() const { QApplication::clipboard()->setText(Moves()); }

void TileViewer::Refresh() {
  const QString title = Text("経路 %1 / %2").arg(Grouped(number_), Grouped(found_));
  setWindowTitle(title);
  heading_->setText(title);
  if (number_ == 0 || number_ > paths_.Kept()) {
    moves_->clear();
    picture_->SetPath({}, {}, 0, 0, 0);
    return;
  }
  PathArray X{}, Y{};
  paths_.Path(number_ - 1, X, Y);
  const int rows = paths_.Rows();
  const int columns = paths_.Columns();
  const int moves = paths_.MoveCount();
  picture_->SetPath(X, Y, moves, rows, columns);
  moves_->setText(QString::fromStdString(paths_.Moves(number_ - 1)));
  moves_->setCursorPosition(0);
  grid_->setText(Text("%1 × %2 のグリッド · %3 手").arg(rows).arg(columns).arg(moves));
  using C = PathPictureColours;
  QString legend = Swatch(C::kStart, "●", "始点") + Text(" &nbsp; ") + Swatch(C::kEnd, "■", "終点");
  if (SkippedCell(X, Y, moves, rows, columns))
    legend += Text(" &nbsp; ") + Swatch(C::kSkipped, "✕", "通らないマス");
  legend_->setText(legend);
  previous_->setEnabled(number_ > 1);
  next_->setEnabled(number_ < paths_.Kept());
}

}  // namespace zenkora
