/*
 * Holds the table of shape names and answers from it alone: lookup compares a text with names and
 * aliases, ignoring case, and both lists follow table order.
 */
#include "render/ShapeNames.h"

#include <cctype>

namespace render {

// Adding a shape or a name is one line here.
const ShapeName kShapeNames[kShapeCount] = {
    {Shape::Simplex, "simplex", {"5-cell", "pentachoron", "4-simplex", nullptr}},
    {Shape::Tesseract, "tesseract", {"8-cell", "cube", "hypercube", "4-cube"}},
    {Shape::Cell16, "16-cell", {"hexadecachoron", "orthoplex", nullptr, nullptr}},
    {Shape::Cell24, "24-cell", {"icositetrachoron", "octaplex", nullptr, nullptr}},
    {Shape::Cell120, "120-cell", {"hecatonicosachoron", "dodecaplex", nullptr, nullptr}},
    {Shape::Cell600, "600-cell", {"hexacosichoron", "tetraplex", nullptr, nullptr}},
};

namespace {

bool SameName(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  // Both must end together: "16" against "16-cell" stops at i = 2 with '-' left in b, so a mere
  // prefix does not match.
  return i == a.size() && !b[i];
}

}  // namespace

bool ShapeFromName(const std::string& text, Shape* shape) {
  for (const ShapeName& s : kShapeNames) {
    bool match = SameName(text, s.name);
    // Unused alias slots are null, which SameName would dereference.
    for (const char* alias : s.aliases) match = match || (alias && SameName(text, alias));
    if (match) {
      *shape = s.shape;
      return true;
    }
  }
  // *shape is left unwritten here, so callers must test the result first.
  return false;
}

std::string ShapeNameList() {
  std::string list;
  for (const ShapeName& s : kShapeNames) list += std::string(list.empty() ? "" : ", ") + s.name;
  return list;
}

std::string ShapeNamesWithAliases() {
  std::string list;
  for (const ShapeName& s : kShapeNames) {
    list += std::string(list.empty() ? "" : ",\n") + s.name + " (";
    // The bound is tested before the slot: the tesseract's four aliases leave no null to stop at.
    for (int i = 0; i < 4 && s.aliases[i]; ++i) list += std::string(i ? ", " : "") + s.aliases[i];
    list += ")";
  }
  return list;
}

}  // namespace render
