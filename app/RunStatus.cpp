/*
 * Words a RunStatus as the text that follows the window's caption. StatusText picks the sentence
 * by phase, OfTotal measures the paths found against the total, and GroupDigits writes the
 * numbers.
 */
#include "app/RunStatus.h"

#include <algorithm>

namespace zenkora {
namespace {

QString Grouped(PathTotal n) { return QString::fromStdString(GroupDigits(n)); }

// Found of total, with the share found: "1,234 / 111,712 (1.1%)".
QString OfTotal(const RunStatus& s) {
  // Clamped first, since a negative int would turn into a huge unsigned number.
  QString text = Grouped(static_cast<PathTotal>(std::max(0, s.found)));
  if (s.total) {
    text += " / " + Grouped(*s.total);
    // A total of zero gets no share, which avoids dividing by it.
    if (*s.total > 0) {
      const double share = 100.0 * s.found / static_cast<double>(*s.total);
      // 50 of 111,712 is about 0.04%, which one decimal would show as 0.0%; that form is left to a
      // share of exactly zero.
      text += share > 0 && share < 0.1 ? QStringLiteral(" (0.1% 未満)")
                                       : QString(" (%1%)").arg(share, 0, 'f', 1);
    }
  } else if (s.counting) {
    text += QString::fromUtf8(" / 総数を計算中");
  }
  return text;
}

}  // namespace

std::string GroupDigits(PathTotal n) {
  std::string digits;
  int i = 0;
  // Digits come out last first: 1234 gives "432,1", reversed to "1,234". The body runs at least
  // once, so 0 gives "0".
  do {
    if (i > 0 && i % 3 == 0) digits.push_back(',');
    digits.push_back(static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
    ++i;
  } while (n != 0);
  return std::string(digits.rbegin(), digits.rend());
}

QString StatusText(const RunStatus& s) {
  const QString lead = QString::fromUtf8("   —   ");
  switch (s.phase) {
    case RunStatus::Phase::Running:
      return lead + QString::fromUtf8("実行中 %1 秒 · %2 %3 回 · 解 %4 · Esc で中止")
                        .arg(s.seconds)
                        .arg(s.stepName)
                        .arg(Grouped(s.steps))
                        .arg(OfTotal(s));
    case RunStatus::Phase::Stopped:
      return lead + QString::fromUtf8("中止 · 解 %1").arg(OfTotal(s));
    case RunStatus::Phase::Complete:
      return lead + QString::fromUtf8("完了 · 解 %1").arg(Grouped(s.found));
    case RunStatus::Phase::Counted:
      return lead + QString::fromUtf8("%1 × %2 の経路: %3")
                        .arg(s.rows)
                        .arg(s.columns)
                        .arg(s.total ? Grouped(*s.total) : QString("?"));
  }
  return QString();
}

}  // namespace zenkora
