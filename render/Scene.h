#pragma once
// The scene of the renderer: every piece of state that lives from frame to
// frame, with Initialize, which sizes it to the polytope just built, and
// Terminate, which releases the drawing resources.
//
// The state is global on purpose: the saver runs one scene on one thread,
// and the host, the tools and the tests reach it by name.
#include <vector>

#include "linalg/Matrix.h"
#include "platform/Win32.h"
#include "polytope/PComplex.h"
#include "view3d/Context.h"

namespace render {

// Angles of the motion, in degrees.
extern double iTheta;   // current 4-D angle, in [0, 360)
extern double dTheta3;  // 3-D turning step per frame
extern double Theta3;   // current 3-D angle; grows without wrapping
extern const double DegToRad;

// The shape and its working copies at the three stages of the projection.
// The copies borrow the face lists of Polytope, which outlives them.
extern polytope::PComplex Polytope;
extern polytope::PComplexT Rotated4;    // after the 4-D rotation
extern polytope::PComplexT Projected3;  // 3-D eye coordinates
extern polytope::PComplexT Device2;     // whole device coordinates

extern linalg::Column Eye4;              // 4-D eye point
extern linalg::Column RotatedCentroid;   // scratch of the front-cell test
extern linalg::Column Plane4U, Plane4V;  // the 4-D rotation plane
extern linalg::Matrix Rot4;
extern linalg::Column Plane3U, Plane3V;  // the 3-D turning plane
extern linalg::Matrix Rot3;
extern linalg::Column EyeBase;    // 3-D eye before the turn
extern linalg::Column EyeTurned;  // 3-D eye after the turn
extern view3d::Context ViewContext;
extern linalg::Column Light;  // unit light direction, eye coordinates

// The wire-frame pens and the pen chosen for each edge this frame.
extern HPEN PenBack, PenHidden, PenVisible, PenFront;
// What each pen draws with: width in pixels and colour. Other outputs of the
// picture (the PostScript wire frame) take their colours from here.
struct PenSpec {
  int width;
  COLORREF colour;
};
constexpr PenSpec kPenVisibleSpec{2, RGB(255, 255, 255)};  // visible rim
constexpr PenSpec kPenBackSpec{1, RGB(255, 0, 0)};         // behind the 4-D front
constexpr PenSpec kPenHiddenSpec{2, RGB(0, 0, 180)};       // hidden rim
constexpr PenSpec kPenFrontSpec{2, RGB(200, 200, 160)};    // inside the 4-D front
extern std::vector<HPEN> EdgePen;
// Edge numbers in back-to-front order, refined from frame to frame.
extern std::vector<int> EdgeOrder;
// Per-frame classification, indexed by edge, 2-face and cell number.
extern std::vector<bool> EdgeOnRim, EdgeOnVisibleRim;
extern std::vector<bool> FaceOnRim, FaceVisible;
extern std::vector<bool> CellFront;
extern std::vector<linalg::Column> CellCentroid;  // of the unrotated cells

// Colour factor of each cell: one entry per cell, and at least the 8 of the
// 4-cube's table.
constexpr int kCellColours = 8;
extern std::vector<double> CellRed, CellGreen, CellBlue;

extern int Revolutions;          // full turns completed in the current plane
extern int RevolutionsPerPlane;  // turns after which a new plane is drawn
extern bool Redraw;              // the picture changed and must be repainted
extern bool FirstFrame;          // the scene has not been built yet

extern RECT ClientRect;  // drawing area, fixed at the first frame
extern RECT Erc;         // bounds of what the current frame drew
extern HDC MemDC;        // off-screen buffer, made on the first painted frame
extern HBITMAP MemBitmap;

// The seed of the random planes for a process started at `time` with the
// id `processId`: programs started in the same second (one per monitor, as
// xscreensaver starts them) draw different planes.
unsigned SeedFrom(long long time, unsigned long processId);

// A start of its own for the scenes that Initialize sets up from now on: the
// generator is seeded with `seed` and the first 4-D plane, the angle in it
// and the angle of the 3-D turn are drawn from it, so that programs started
// together (one per monitor) show scenes of their own, and one seed gives
// the same run again. Without it every scene starts from the same pose and
// the seed comes from the clock and the process.
void StartFromSeed(unsigned seed);
// Back to that fixed start.
void FixedStart();

// Sets up the scene for the polytope just built in Polytope; window's client
// rectangle becomes the drawing area.
void Initialize(HWND window);

}  // namespace render
