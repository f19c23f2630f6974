#pragma once
// The per-frame motion: the light, the 4-D turn with its change of plane, and
// the orbit of the 3-D eye.

namespace render {

// Fills CellRed, CellGreen and CellBlue for the 4-cube (cube) or the
// 4-simplex.
void FillCellColours(bool cube);

// Normalises the light, advances the 4-D angle (taking a new plane when its
// turns are done) and the 3-D orbit, and sets Redraw when anything moved.
void AdvanceMotion();

// A point drawn uniformly from the unit ball, by rejection from the cube.
void GetRandom(double& x, double& y, double& z);

}  // namespace render
