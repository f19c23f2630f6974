#pragma once
// Where a surface was written (internal to platform/): the rows in bands of
// kBandRows, each band a few column spans, sorted and apart. It is a
// superset of the pixels written, kept cheaply: a wire frame's lines make a
// thin diagonal trail of spans, not the box around them, so a copy to a
// window reads, writes and shows about as many pixels as its lines hold.
#include <cstdint>
#include <vector>

#include "platform/Win32.h"

namespace platform::detail {

class Damage {
 public:
  // Bands of 16 rows: half the notes and clip rectangles of 8, for a
  // fifth more pixels copied, which share their cache lines with those
  // that changed anyway.
  static constexpr int kBandRows = 16;
  static constexpr int kSpans = 8;
  struct Span {
    int left, right;
  };
  struct Band {
    int count = 0;
    Span spans[kSpans];
  };

  // Columns [left, right) of rows [top, bottom) of a surface `height` rows
  // tall were written; the caller clips to the surface.
  void AddRect(int left, int top, int right, int bottom, int height);
  // Columns [left, right) of some rows of band b; the writer also notes
  // the exact box around what it wrote (AddBox).
  void AddToBand(int b, int left, int right, int height);
  // The pixels written lie in a few boxes, kept exactly where the bands
  // hold a superset: a transfer that takes every box takes all the damage,
  // even where it covers its first or last band only in part.
  void AddBox(const RECT& box);
  // A transfer took columns [left, right) of rows [top, bottom): as Remove,
  // and when no box is left outside them, no damage is left at all.
  void Consume(int left, int top, int right, int bottom);
  // Columns [left, right) of rows [top, bottom) hold no damage any more:
  // spans of the bands the rows cover whole lose what lies inside; bands
  // covered in part keep theirs.
  void Remove(int left, int top, int right, int bottom);
  void Clear();
  bool Empty() const { return first_ >= last_; }
  // The bands that may hold spans: [FirstBand(), EndBand()).
  int FirstBand() const { return first_; }
  int EndBand() const { return last_; }
  const Band& BandAt(int b) const { return bands_[static_cast<size_t>(b)]; }
  // The box around every span; empty when there is none.
  RECT Box() const;

 private:
  static constexpr int kBoxes = 8;
  std::vector<Band> bands_;
  int first_ = 0, last_ = 0;
  RECT boxes_[kBoxes];
  int boxCount_ = 0;
  int height_ = 0;
};

}  // namespace platform::detail
