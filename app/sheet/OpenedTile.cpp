#include "app/sheet/OpenedTile.h"

namespace zenkora {

void OpenedTile::Open(TileNumber number) {
  if (!viewer_) {
    viewer_ = new TileViewer(&window_, view_.Paths());
    viewer_->OnStep = [this](TileNumber n) { view_.Select(n); };
  }
  viewer_->SetPaths(view_.Paths());
  viewer_->ShowPath(number, view_.Found());
}

void OpenedTile::Follow(TileNumber number) {
  if (number != 0 && viewer_ && viewer_->isVisible() && viewer_->Number() != number) {
    viewer_->SetPaths(view_.Paths());
    viewer_->ShowPath(number, view_.Found());
  }
}

void OpenedTile::Hide() {
  if (viewer_) viewer_->hide();
}

}  // namespace zenkora
