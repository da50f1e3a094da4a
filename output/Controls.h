// The controls that a run reads and writes, as interfaces: the window
// implements them with widgets, the headless runner with plain objects, the
// tests with recording fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "output/Graphics.h"

namespace zenkora {

class TComboBox {
 public:
  virtual ~TComboBox() = default;
  // The selected item's position from 0, -1 when none is selected.
  virtual int ItemIndex() const = 0;
};

class TCheckBox {
 public:
  virtual ~TCheckBox() = default;
  virtual bool Checked() const = 0;
};

class TEdit {
 public:
  virtual ~TEdit() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

// The image control that shows the result sheet. Its canvas is a bitmap made
// on first use at the control's size then, and kept with its drawing between
// runs; later size changes only change how much of it is shown.
class TImage {
 public:
  virtual ~TImage() = default;
  virtual int Width() const = 0;
  // The height is 64 bits wide: a long run's tiles reach far below any
  // bitmap, and the sheet's height is reckoned all the same.
  virtual std::int64_t Height() const = 0;
  virtual void SetWidth(int width) = 0;
  virtual void SetHeight(std::int64_t height) = 0;
  virtual TCanvas& Canvas() = 0;
};

// The printer object: one for the whole program. Every operation may throw
// Exception, the first use of the device (LogPixelsX) included.
class TPrinter {
 public:
  virtual ~TPrinter() = default;
  // Names the document in the print queue; set before BeginDoc.
  virtual void SetTitle(const std::string& title) = 0;
  // The device's horizontal pixels per inch; may be asked before BeginDoc.
  virtual int LogPixelsX() = 0;
  // Starts the document with its first page open.
  virtual void BeginDoc() = 0;
  // Ends the current page and opens the next.
  virtual void NewPage() = 0;
  // Ends the last page and sends the document.
  virtual void EndDoc() = 0;
  // Draws on the open page, in printer pixels.
  virtual TCanvas& Canvas() = 0;
  // The printable area of the page, in printer pixels from the canvas's
  // origin, its top-left corner: what a drawing must keep within to be
  // printed whole. May be asked from BeginDoc on.
  virtual int PageWidth() = 0;
  virtual int PageHeight() = 0;

  // Installs what the printer asks, about ten times a second, while it waits
  // on the print system, whatever the print system is doing; once it returns
  // true the printer stops waiting and the operation throws. A query already
  // true when a wait begins is not obeyed in that wait (only asked), so that
  // a run stopped before its job is sent still sends it. A host may handle
  // its window's messages there. An empty query (the default) waits until
  // the printer's own time limit. A printer that never waits ignores it.
  virtual void SetCancelQuery(std::function<bool()> query) { (void)query; }
};

// The decimal digits of an integer.
std::string IntToStr(std::int64_t value);

}  // namespace zenkora
