#include "polytope/Geometry.h"

#include <cstdio>

#include "linalg/Fatal.h"
#include "linalg/Lu.h"
#include "numeric/Gamma.h"
#include "polytope/Failure.h"

namespace polytope {

using linalg::Column;
using linalg::Matrix;

double operator*(const Column& a, const Column& b) {
  if (a.rows > 0 && b.rows < a.rows) linalg::Fatal("Incompatible arguments (Column * Column)");
  double sum = 0;
  for (int i = 0; i < a.rows; ++i) sum += a[i] * b[i];
  return sum;
}

Column operator^(const Column& a, const Column& b) {
  if (!a.data || !b.data || a.rows < 3 || b.rows < 3) {
    linalg::Fatal("Invalid argument (Column ^ Column)");
  }
  Column c(3);
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
  return c;
}

void CopyColumn(Matrix& m, int j, const Column& c) {
  if (j < 0 || j >= m.cols) linalg::Fatal("Invalid argument (CopyColumn)");
  for (int i = 0; i < c.rows; ++i) m[i][j] = c[i];
}

Column Normal(const PComplex& p, const Face* f) {
  Column s(3);
  s.Zero();
  if (!f || !p.vertices) return s;
  const Vertex& b = p.vertices[f->base];
  for (int i = 0; i < f->count; ++i) {
    // A facet that is not an edge with two end points adds nothing.
    const Face* e = f->facets[i].face;
    if (!e || e->count < 2 || !e->facets[0].face || !e->facets[1].face) continue;
    const Face& edge = *e;
    const Vertex& p0 = p.vertices[edge.facets[0].face->base];
    const Vertex& p1 = p.vertices[edge.facets[1].face->base];
    s += ((p1 - b) ^ (p0 - b)) * f->facets[i].sign;
  }
  return s;
}

namespace {

// Walks every chain of faces below one top face, depth first, and sums the
// determinants of the simplices the chains span from the base vertex.
class ChainWalk {
 public:
  explicit ChainWalk(const PComplex& p)
      : p_(p), n_(p.dim), vertexCount_(p.VertexCount()), m_(p.dim, p.dim) {}

  double Sum(const Face& top) {
    b_ = top.base;
    sum_ = 0;
    if (b_ < 0 || b_ >= vertexCount_) return 0;
    Descend(top, n_, 1);
    return sum_;
  }

 private:
  // f is the face at level `level`; r its cumulative sign.
  void Descend(const Face& f, int level, int r) {
    const int j = level - 1;
    const int column = n_ - 1 - j;
    for (int i = 0; i < f.count; ++i) {
      if (!f.facets[i].face) continue;  // not linked yet: no chain through it
      const Face& g = *f.facets[i].face;
      const int rj = f.facets[i].sign * r;
      // A chain through the base vertex, or through a face that shares its
      // parent's base, spans a degenerate simplex.
      if (g.base == b_ || g.base == f.base) continue;
      if (g.base < 0 || g.base >= vertexCount_) continue;
      const Vertex& v = p_.vertices[g.base];
      const Vertex& o = p_.vertices[b_];
      for (int row = 0; row < n_; ++row) m_.data[row * n_ + column] = v.data[row] - o.data[row];
      if (j == 0) {
        const double d = linalg::det(m_);
        sum_ += rj > 0 ? d : -d;
      } else {
        Descend(g, j, rj);
      }
    }
  }

  const PComplex& p_;
  int n_;
  int vertexCount_;
  Matrix m_;
  int b_ = 0;
  double sum_ = 0;
};

// True when the chain walk may read the complex: dim coordinates on every vertex.
bool Measurable(const PComplex& p) {
  if (p.dim < 1 || !p.faceLists || Dim(p) != p.dim) return false;
  for (int v = 0; v < p.VertexCount(); ++v) {
    if (p.vertices[v].rows != p.dim || !p.vertices[v].data) return false;
  }
  return true;
}

}  // namespace

double Volume(const PComplex& p) {
  if (!Measurable(p)) return 0;
  ChainWalk walk(p);
  const FaceList& top = p.faceLists[p.dim];
  double sum = 0;
  for (int a = 0; a < top.count; ++a) sum += walk.Sum(top.faces[a]);
  return sum / numeric::Factorial(p.dim);
}

double Volume(const PComplex& p, int a) {
  if (!Measurable(p) || a < 0 || a >= p.faceLists[p.dim].count) return 0;
  ChainWalk walk(p);
  return walk.Sum(p.faceLists[p.dim].faces[a]) / numeric::Factorial(p.dim);
}

double Volume3(const PComplex& p, int a) {
  if (p.dim < 4 || !p.faceLists || !p.vertices) return 0;
  const FaceList& cells = p.faceLists[3];
  const FaceList& fours = p.faceLists[4];
  if (a < 0 || a >= cells.count || fours.count < 1 || a >= fours.faces[0].count) return 0;
  if (fours.faces[0].facets[a].sign < 0) {
    char text[80];
    std::snprintf(text, sizeof text, "Volume3: cell %d has a negative orientation", a);
    Fail(text);
  }
  const Face& cell = cells.faces[a];
  const Vertex& b = p.vertices[cell.base];
  Matrix m(3, 3);
  double sum = 0;
  for (int i = 0; i < cell.count; ++i) {
    if (!cell.facets[i].face) continue;
    const Face& square = *cell.facets[i].face;
    const int s1 = cell.facets[i].sign;
    if (square.base == cell.base) continue;
    CopyColumn(m, 0, p.vertices[square.base] - b);
    for (int k = 0; k < square.count; ++k) {
      if (!square.facets[k].face) continue;
      const Face& edge = *square.facets[k].face;
      const int s2 = square.facets[k].sign;
      if (edge.base == square.base || edge.base == cell.base) continue;
      CopyColumn(m, 1, p.vertices[edge.base] - b);
      for (int l = 0; l < edge.count; ++l) {
        if (!edge.facets[l].face) continue;
        const Face& corner = *edge.facets[l].face;
        const int s3 = edge.facets[l].sign;
        if (corner.base == edge.base || corner.base == cell.base) continue;
        CopyColumn(m, 2, p.vertices[corner.base] - b);
        sum += linalg::det(m) * s3 * s2 * s1;
      }
    }
  }
  return sum / numeric::Factorial(3);
}

}  // namespace polytope
