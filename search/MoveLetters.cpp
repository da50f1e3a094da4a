#include "search/MoveLetters.h"

namespace zenkora {

std::string MoveLetters(const PathArray& X, const PathArray& Y, int moveCount) {
  std::string letters;
  AppendMoveLetters(X, Y, moveCount, letters);
  return letters;
}

void AppendMoveLetters(const PathArray& X, const PathArray& Y, int moveCount, std::string& out) {
  // By the signs of the step across and down; a step across names the
  // move whatever it does down, and no step at all is '?'.
  static constexpr char kLetters[] = "LLLU?DRRR";
  const std::size_t at = out.size();
  out.resize(at + moveCount);
  char* letter = out.data() + at;
  for (int i = 1; i <= moveCount; ++i) {
    const int dx = X[i] - X[i - 1];
    const int dy = Y[i] - Y[i - 1];
    const int across = (dx > 0) - (dx < 0);
    const int down = (dy > 0) - (dy < 0);
    *letter++ = kLetters[(across + 1) * 3 + down + 1];
  }
}

}  // namespace zenkora
