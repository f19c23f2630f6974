#include "polytope/Geometry.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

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

// The volume of every face, level by level, from the volumes of its facets:
// a k-face F with base vertex x is the union of the pyramids from x over its
// facets, so vol(F) = (1/k) * sum over facets G of dist(x, aff G) * vol(G).
// Facets through x have distance 0; this is the cone decomposition of the
// chain walk (each chain spans a simplex of a pyramid), summed face by face
// instead of chain by chain, so the cost is a polynomial in the number of
// faces rather than n! per top face.
//
// The distances are unsigned, so the orientation is read from one chain that
// spans a proper simplex: from each face step to its facet farthest from the
// face's base. In an oriented convex complex every such simplex has the sign
// of the whole face.
//
// A level is walked facet by facet: each (k-1)-face's basis is built once,
// from its own farthest-facet chain, and used at once for every k-face it
// bounds, so no table of bases is kept.
class FaceVolumes {
 public:
  explicit FaceVolumes(const PComplex& p)
      : p_(p), n_(p.dim), best_(p.dim + 1), frame_(p.dim * p.dim), y_(p.dim) {
    // Vertices have volume 1 and no facets.
    std::vector<double> below(p.faceLists[0].count, 1.0);
    best_[0].assign(p.faceLists[0].count, -1);
    for (int k = 1; k <= n_; ++k) {
      const FaceList& list = p.faceLists[k];
      const FaceList& facets = p.faceLists[k - 1];
      Cofacets(k);
      std::vector<double> volumes(list.count, 0.0);
      std::vector<double> farthest(list.count, 0.0);
      best_[k].assign(list.count, -1);
      for (int g = 0; g < facets.count; ++g) {
        const Face& facet = facets.faces[g];
        if (below[g] == 0 || !Valid(facet.base) || !Frame(facet, k - 1)) continue;
        const double* o = p.vertices[facet.base].data;
        for (int c = start_[g]; c < start_[g + 1]; ++c) {
          const int f = cofacets_[c].face;
          const Face& face = list.faces[f];
          if (face.base == facet.base || !Valid(face.base)) continue;
          const double* x = p.vertices[face.base].data;
          for (int r = 0; r < n_; ++r) y_[r] = x[r] - o[r];
          const double h = Residual(y_.data(), frame_.data(), k - 1);
          volumes[f] += h * below[g];
          // The first facet in facet order wins a tie.
          const int i = cofacets_[c].index;
          if (h > farthest[f] || (h == farthest[f] && h > 0 && i < best_[k][f])) {
            farthest[f] = h;
            best_[k][f] = i;
          }
        }
      }
      for (double& v : volumes) v /= k;
      below.swap(volumes);
    }
    top_.swap(below);
  }

  // The signed volume of top face a.
  double Top(int a) const {
    if (top_[a] == 0 || best_[n_][a] < 0) return 0;
    const Face* f = &p_.faceLists[n_].faces[a];
    const Vertex& b = p_.vertices[f->base];
    linalg::Matrix m(n_, n_);
    int r = 1;
    for (int j = n_ - 1; j >= 0; --j) {
      const int i = best_[j + 1][p_.faceLists[j + 1].IndexOf(f)];
      if (i < 0) return 0;
      r *= f->facets[i].sign;
      f = f->facets[i].face;
      const Vertex& v = p_.vertices[f->base];
      for (int row = 0; row < n_; ++row) m.data[row * n_ + n_ - 1 - j] = v.data[row] - b.data[row];
    }
    const double d = linalg::det(m);
    if (d == 0 || r == 0) return 0;
    return (r > 0) == (d > 0) ? top_[a] : -top_[a];
  }

 private:
  struct Cofacet {
    int face;   // a k-face
    int index;  // the position of the (k-1)-face among its facets
  };

  bool Valid(int v) const { return v >= 0 && v < p_.VertexCount(); }

  // For every (k-1)-face, the k-faces it bounds, grouped by facet number.
  void Cofacets(int k) {
    const FaceList& list = p_.faceLists[k];
    const FaceList& facets = p_.faceLists[k - 1];
    start_.assign(facets.count + 1, 0);
    numbers_.clear();
    for (int f = 0; f < list.count; ++f) {
      const Face& face = list.faces[f];
      for (int i = 0; i < face.count; ++i) {
        const int g = facets.IndexOf(face.facets[i].face);
        numbers_.push_back(g);
        if (g >= 0) ++start_[g + 1];
      }
    }
    for (int g = 0; g < facets.count; ++g) start_[g + 1] += start_[g];
    cofacets_.resize(start_[facets.count]);
    std::vector<int> next(start_.begin(), start_.end() - 1);
    std::size_t at = 0;
    for (int f = 0; f < list.count; ++f) {
      const Face& face = list.faces[f];
      for (int i = 0; i < face.count; ++i) {
        const int g = numbers_[at++];
        if (g >= 0) cofacets_[next[g]++] = Cofacet{f, i};
      }
    }
  }

  // An orthonormal basis of the directions of the k-face f, into frame_,
  // from the proper simplex that its farthest-facet chain spans. False when
  // the chain breaks off (the face is degenerate).
  bool Frame(const Face& f, int k) {
    const Face* face = &f;
    const double* o = p_.vertices[f.base].data;
    for (int j = k; j >= 1; --j) {
      const int i = best_[j][p_.faceLists[j].IndexOf(face)];
      if (i < 0) return false;
      face = face->facets[i].face;
      double* e = frame_.data() + (k - j) * n_;
      const double* v = p_.vertices[face->base].data;
      for (int r = 0; r < n_; ++r) e[r] = v[r] - o[r];
      const double len = Residual(e, frame_.data(), k - j);
      if (len == 0) return false;
      for (int r = 0; r < n_; ++r) e[r] /= len;
    }
    return true;
  }

  // Removes from y its components along the m orthonormal rows of q and
  // returns the length of what is left.
  double Residual(double* y, const double* q, int m) const {
    for (int c = 0; c < m; ++c) {
      const double* e = q + c * n_;
      double dot = 0;
      for (int r = 0; r < n_; ++r) dot += e[r] * y[r];
      for (int r = 0; r < n_; ++r) y[r] -= dot * e[r];
    }
    double sq = 0;
    for (int r = 0; r < n_; ++r) sq += y[r] * y[r];
    return std::sqrt(sq);
  }

  const PComplex& p_;
  int n_;
  std::vector<std::vector<int>> best_;  // per level: the farthest facet of each face, -1 if none
  std::vector<double> frame_;           // the current facet's basis, k rows of n
  std::vector<double> y_;
  std::vector<int> start_;  // cofacets_ of facet g: start_[g] to start_[g+1]
  std::vector<Cofacet> cofacets_;
  std::vector<int> numbers_;
  std::vector<double> top_;  // unsigned volumes of the top faces
};

// True when the volume may be computed: dim coordinates on every vertex.
bool Measurable(const PComplex& p) {
  if (p.dim < 1 || !p.faceLists || Dim(p) != p.dim) return false;
  for (int v = 0; v < p.VertexCount(); ++v) {
    if (p.vertices[v].rows != p.dim || !p.vertices[v].data) return false;
  }
  return true;
}

// Whether vertex v is among the vertices of face f, by a walk down f's
// faces. Each face's answer is kept for the walk numbered `stamp`, so within
// one walk no face is looked at twice.
struct Containment {
  std::vector<std::vector<int>> stamps;  // per list: the walk that answered for the face
  std::vector<std::vector<char>> found;  // per list: that walk's answer
  int stamp = 0;

  explicit Containment(const PComplex& p) : stamps(p.dim + 1), found(p.dim + 1) {
    for (int k = 0; k <= p.dim; ++k) {
      stamps[k].assign(p.faceLists[k].count, 0);
      found[k].assign(p.faceLists[k].count, 0);
    }
  }

  bool Contains(const PComplex& p, const Face& f, int level, int v) {
    if (level == 0) return f.base == v;
    const FaceList& below = p.faceLists[level - 1];
    for (int i = 0; i < f.count; ++i) {
      const int g = below.IndexOf(f.facets[i].face);
      if (g < 0) continue;
      if (stamps[level - 1][g] != stamp) {
        found[level - 1][g] = Contains(p, below.faces[g], level - 1, v);
        stamps[level - 1][g] = stamp;
      }
      if (found[level - 1][g]) return true;
    }
    return false;
  }
};

}  // namespace

int VolumeSign(const PComplex& p) {
  if (!Measurable(p)) return 0;
  const int n = p.dim;
  if (p.faceLists[n].count != 1) {
    const double x = Volume(p);
    return x > 0 ? 1 : x < 0 ? -1 : 0;
  }
  // One chain from the top face down to a vertex in which no face contains
  // the base of the face above it spans a proper simplex (a vertex of a
  // convex polytope off a face is off that face's span), and in an oriented
  // complex that simplex has the sign of the whole.
  Containment containment(p);
  const Face* f = &p.faceLists[n].faces[0];
  const int b = f->base;
  if (b < 0 || b >= p.VertexCount()) return 0;
  Matrix m(n, n);
  int r = 1;
  for (int j = n - 1; j >= 0; --j) {
    ++containment.stamp;
    const Face* next = nullptr;
    for (int i = 0; i < f->count && !next; ++i) {
      const Face* g = f->facets[i].face;
      if (!g || g->base < 0 || g->base >= p.VertexCount() || g->base == f->base) continue;
      if (containment.Contains(p, *g, j, f->base)) continue;
      next = g;
      r *= f->facets[i].sign;
    }
    if (!next) return 0;
    f = next;
    const Vertex& v = p.vertices[f->base];
    for (int row = 0; row < n; ++row)
      m.data[row * n + n - 1 - j] = v.data[row] - p.vertices[b].data[row];
  }
  const double d = linalg::det(m);
  if (d == 0 || r == 0) return 0;
  return (r > 0) == (d > 0) ? 1 : -1;
}

double Volume(const PComplex& p) {
  if (!Measurable(p)) return 0;
  const FaceVolumes volumes(p);
  double sum = 0;
  for (int a = 0; a < p.faceLists[p.dim].count; ++a) sum += volumes.Top(a);
  return sum;
}

double Volume(const PComplex& p, int a) {
  if (!Measurable(p) || a < 0 || a >= p.faceLists[p.dim].count) return 0;
  return FaceVolumes(p).Top(a);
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
