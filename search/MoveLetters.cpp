#include "search/MoveLetters.h"

namespace zenkora {

std::string MoveLetters(const PathArray& X, const PathArray& Y, int moveCount) {
  std::string letters;
  letters.reserve(moveCount);
  for (int i = 1; i <= moveCount; ++i) {
    const int dx = X[i] - X[i - 1];
    const int dy = Y[i] - Y[i - 1];
    letters += dx > 0 ? 'R' : dx < 0 ? 'L' : dy > 0 ? 'D' : dy < 0 ? 'U' : '?';
  }
  return letters;
}

}  // namespace zenkora
