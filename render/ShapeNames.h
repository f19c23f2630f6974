#pragma once
// The names of the six shapes: the one table from which the programs read
// and print them. Each shape has its name (what --shape takes first and
// what help texts print) and the other names it answers to: the n-cell
// name, the common name and the spellings of earlier versions.
#include <string>

#include "render/Options.h"

namespace render {

struct ShapeName {
  Shape shape;
  const char* name;
  const char* aliases[4];  // null after the last
};
extern const ShapeName kShapeNames[kShapeCount];

// The shape a name stands for, in any case; false when it names none.
bool ShapeFromName(const std::string& text, Shape* shape);

// "simplex, tesseract, 16-cell, ..." in the order of the table.
std::string ShapeNameList();

// "simplex (5-cell, pentachoron, 4-simplex), tesseract (...)": every name.
std::string ShapeNamesWithAliases();

}  // namespace render
