// Kept paths printed as pages after their run: the print job's pages
// (PrintJob.h) or numbered ones (NumberedPage.h), all of a document or
// only some of its pages, with its progress told and a stop asked for. The
// window's print dialog, its preview and PDF export, and the runner's
// ranges and --numbers print through here.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "output/NumberedPage.h"
#include "output/PathStore.h"
#include "output/PrintJob.h"

namespace zenkora {

enum class PageStyle {
  Described,  // the print job's pages, as a run prints them
  Numbered,   // each tile with its path's number, a header on each page
};

// How the tiles of a print fall on its pages, on a printable area of
// width x height printer pixels at dpi.
class PagePlan {
 public:
  // largestNumber is the highest path number printed, which sets how wide
  // the numbers are. Throws Exception when not even one tile fits.
  // REQUIRES: 1 <= rows, columns <= kMaxSide; dpi > 0.
  PagePlan(PageStyle style, int rows, int columns, int dpi, int width, int height,
           std::uint64_t largestNumber);

  PageStyle Style() const { return style_; }
  std::uint64_t PerPage() const { return perPage_; }
  // The pages that tiles take.
  std::uint64_t Pages(std::uint64_t tiles) const { return (tiles + perPage_ - 1) / perPage_; }
  // The layout of each style; only the plan's own is set.
  const PageLayout& Described() const { return described_; }
  const NumberedLayout& Numbered() const { return numbered_; }

 private:
  PageStyle style_;
  PageLayout described_;
  NumberedLayout numbered_;
  std::uint64_t perPage_ = 1;
};

// The paths a print holds: those numbered First to Last (from 1, in the
// run's order) of paths, whose kept path 0 is path number FirstKept.
struct PrintedPaths {
  const PathStore& Paths;
  std::uint64_t FirstKept = 1;
  std::uint64_t First = 1;
  std::uint64_t Last = 0;
  // The paths the run found, which the headers name; 0: not known.
  std::uint64_t Found = 0;

  std::uint64_t Tiles() const { return Last >= First ? Last - First + 1 : 0; }
};

// Pages of a document, numbered from 1, from and to inclusive.
using PageRanges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

struct PrintOptions {
  PageStyle Style = PageStyle::Described;
  // The pages printed, in this order; empty: every page. Pages past the
  // document's last are left out.
  PageRanges Pages;
  // Asked before each tile; once true, the print stops and leaves the
  // document unended, so that the printer drops it unsent.
  std::function<bool()> Stopped;
  // Told after each page: the pages printed so far, of how many.
  std::function<void(std::uint64_t done, std::uint64_t of)> PageDone;
};

struct PrintOutcome {
  bool Complete = false;   // the document was ended (sent, written)
  std::uint64_t Pages = 0; // the pages printed
};

// Prints the paths as one job titled PrintJobTitle on printer: the pages
// of options.Style, laid out for the printer's page, numbered 1 to
// Pages(Tiles()) whichever of them are printed. Described pages put the
// tiles where a run with its print box ticked would put the paths First to
// Last if they were its first ones. Throws Exception, printing nothing,
// when the paths were not all kept, and whatever the printer throws.
PrintOutcome PrintPages(const PrintedPaths& paths, TPrinter& printer, const PrintOptions& options);

// The pages that ranges select of a document of pages: how many there are.
std::uint64_t PagesSelected(const PageRanges& ranges, std::uint64_t pages);

}  // namespace zenkora
