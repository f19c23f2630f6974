/*
 * Manages the storage of a cell complex: allocation, release, deep copies, and working copies that
 * borrow another complex's face lists. Both kinds clear themselves through Release, which consults
 * ownsFaceLists_ to decide whether the lists are deleted or merely forgotten. A borrowed list
 * stays valid only while its owner keeps it.
 */
#include "polytope/PComplex.h"

namespace polytope {

PComplex::PComplex(int n) : dim(0), vertices(nullptr), faceLists(nullptr), ownsFaceLists_(true) {
  if (n > 0) {
    dim = n;
    faceLists = new FaceList[n + 1];
  }
}

// Delegating to PComplex(0) first gives CopyFrom the empty, owning target it expects.
PComplex::PComplex(const PComplex& other) : PComplex(0) {
  CopyFrom(other);
}

PComplex& PComplex::operator=(const PComplex& other) {
  if (this != &other) {
    Release();
    CopyFrom(other);
  }
  return *this;
}

PComplex::~PComplex() {
  Release();
}

void PComplex::Init(int n) {
  Release();
  if (n > 0) {
    dim = n;
    faceLists = new FaceList[n + 1];
  }
}

void PComplex::Release() {
  delete[] vertices;
  vertices = nullptr;
  if (ownsFaceLists_) delete[] faceLists;
  faceLists = nullptr;
  // An empty complex counts as owning, so lists allocated next are freed; PComplexT::Init must
  // clear the flag again.
  ownsFaceLists_ = true;
  dim = 0;
}

void PComplex::CopyFrom(const PComplex& other) {
  // Expects an empty, owning target.
  if (other.dim <= 0 || !other.faceLists) return;
  dim = other.dim;
  faceLists = new FaceList[dim + 1];
  for (int k = 0; k <= dim; ++k) {
    const FaceList& from = other.faceLists[k];
    FaceList& to = faceLists[k];
    to.ReSize(from.count);
    for (int f = 0; f < from.count; ++f) {
      const Face& source = from.faces[f];
      Face& target = to.faces[f];
      target.ReSize(source.count);
      target.base = source.base;
      for (int i = 0; i < source.count; ++i) {
        // Re-point each link to the copy's own face with the same number; a
        // link that does not name a face of the next lower list stays unset.
        const int number = k > 0 ? other.faceLists[k - 1].IndexOf(source.facets[i].face) : -1;
        // Lists are filled from dimension 0 upwards, so list k-1 already has its final size and
        // the address taken here stays valid.
        target.facets[i].face = number >= 0 ? &faceLists[k - 1].faces[number] : nullptr;
        target.facets[i].sign = source.facets[i].sign;
      }
    }
  }
  const int n = other.VertexCount();
  if (other.vertices && n > 0) {
    vertices = new Vertex[n];
    for (int v = 0; v < n; ++v) vertices[v] = other.vertices[v];
  }
}

// Can differ from dim: a 4-complex whose vertices have three rows gives 3.
int Dim(const PComplex& p) {
  return p.vertices ? p.vertices[0].rows : -1;
}

PComplexT::PComplexT() : PComplex(0) {
  ownsFaceLists_ = false;
}

PComplexT::PComplexT(const PComplexT& other) : PComplexT() {
  *this = other;
}

PComplexT& PComplexT::operator=(const PComplexT& other) {
  if (this == &other) return *this;
  Init();
  if (other.dim <= 0 || !other.faceLists) return *this;
  dim = other.dim;
  faceLists = other.faceLists;
  const int n = other.VertexCount();
  if (other.vertices && n > 0) {
    vertices = new Vertex[n];
    for (int v = 0; v < n; ++v) vertices[v] = other.vertices[v];
  }
  return *this;
}

PComplexT::~PComplexT() {
  Init();
}

void PComplexT::Init(int) {
  Release();
  // Must follow Release, which sets the flag to true; otherwise the next Release would delete the
  // source's faces.
  ownsFaceLists_ = false;
}

// Coordinates are not copied; the caller fills them in.
void PComplexT::Borrow(const PComplex& source) {
  Init();
  dim = source.dim;
  faceLists = source.faceLists;
  const int n = source.VertexCount();
  if (n > 0) vertices = new Vertex[n];
}

}  // namespace polytope
