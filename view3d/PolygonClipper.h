#pragma once
// Reentrant polygon clipping (Sutherland–Hodgman), shared by Clipper2 and
// Clipper3.
//
// There is one stage per boundary. Vertices are pushed through the chain one
// at a time: stage i clips against bound[i] and hands what it keeps, and the
// crossing points it finds, to stage i+1; the last stage writes to the
// caller's output array. The caller fills nBound and bound directly and sizes
// the output for every vertex the clip can produce.
#include "view3d/Boundary.h"

namespace view3d {

template <class Point, class Boundary, int MaxBound>
struct PolygonClipper {
  static constexpr int kMaxBound = MaxBound;

  int nBound = 0;  // boundaries in use, at most MaxBound
  int nOut = 0;    // output vertices written so far
  Boundary bound[MaxBound];
  bool first[6] = {true, true, true, true, true, true};  // per stage: no vertex yet
  Point firstPt[6];                                      // per stage: first vertex received
  Point lastPt[6];                                       // per stage: last vertex received

  // Feeds one vertex to stage i.
  void ClipOne(const Point& p, int i, Point* out) {
    if (first[i]) {
      firstPt[i] = p;
      first[i] = false;
    } else if (bound[i].Between(p, lastPt[i])) {
      Emit(Intersect(bound[i], p, lastPt[i]), i, out);
    }
    lastPt[i] = p;
    if (bound[i].Inside(p)) Emit(p, i, out);
  }

  // Closes every stage after the last vertex, in increasing order, since
  // closing stage i may still feed stage i+1. A stage that received no vertex
  // of this polygon is skipped: its stored points belong to an earlier one.
  void CloseClip(Point* out) {
    for (int i = 0; i < Stages(); ++i) {
      if (first[i]) continue;
      if (bound[i].Between(lastPt[i], firstPt[i]))
        Emit(Intersect(bound[i], lastPt[i], firstPt[i]), i, out);
    }
  }

  // Clips the polygon in[0 … n−1] into out; returns the number of vertices
  // written. Without boundaries the polygon is copied unchanged.
  int PolygonClip(int n, const Point* in, Point* out) {
    nOut = 0;
    if (Stages() == 0) {
      for (int k = 0; k < n; ++k) out[nOut++] = in[k];
      return nOut;
    }
    for (int i = 0; i < Stages(); ++i) first[i] = true;
    for (int k = 0; k < n; ++k) ClipOne(in[k], 0, out);
    CloseClip(out);
    return nOut;
  }

 private:
  // nBound as far as there are boundaries to read: a count beyond the array
  // would read and write past it.
  int Stages() const { return nBound < 0 ? 0 : nBound > MaxBound ? MaxBound : nBound; }

  void Emit(const Point& p, int i, Point* out) {
    if (i + 1 < Stages())
      ClipOne(p, i + 1, out);
    else
      out[nOut++] = p;
  }
};

}  // namespace view3d
