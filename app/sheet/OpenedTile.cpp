/*
 * Keeps one TileViewer and the sheet view's selection on the same path, reusing the viewer after
 * Hide.
 */
#include "app/sheet/OpenedTile.h"

namespace zenkora {

void OpenedTile::Open(std::uint64_t number) {
  if (!viewer_) {
    viewer_ = new TileViewer(&window_, paths_);
    viewer_->OnStep = [this](std::uint64_t n) { view_.Select(n); };
  }
  viewer_->ShowPath(number, view_.Found());
}

void OpenedTile::Follow(std::uint64_t number) {
  // The path already shown is not shown again.
  if (number != 0 && viewer_ && viewer_->isVisible() && viewer_->Number() != number)
    viewer_->ShowPath(number, view_.Found());
}

void OpenedTile::Hide() {
  if (viewer_) viewer_->hide();
}

}  // namespace zenkora
