#include "search/MoveLetters.h"

namespace zenkora {

std::string MoveLetters(const PathArray& X, const PathArray& Y, int moveCount) {
  std::string letters;
  AppendMoveLetters(X, Y, moveCount, letters);
  return letters;
}

void AppendMoveLetters(const PathArray& X, const PathArray& Y, int moveCount, std::string& out) {
  const std::size_t at = out.size();
  out.resize(at + moveCount);
  char* letter = out.data() + at;
  // By the signs of the step across and down: a step across names the move
  // whatever it does down ('L' and 'R' lie 3 either side of 'O'), and no
  // step at all is '?'. Plain arithmetic and choices, which the compiler
  // turns into vector code.
  for (int i = 0; i < moveCount; ++i) {
    const int dx = X[i + 1] - X[i];
    const int dy = Y[i + 1] - Y[i];
    const int across = (dx > 0) - (dx < 0);
    const int down = (dy > 0) - (dy < 0);
    letter[i] = static_cast<char>(across != 0 ? 'O' + 3 * across : down > 0 ? 'D' : down < 0 ? 'U' : '?');
  }
}

}  // namespace zenkora
