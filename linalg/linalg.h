#pragma once
// The matrix library: Matrix, Row and Column with value semantics and the
// Fatal error exit; LU factorization, determinant and inverse; the vector
// geometry of n-space (above all Rotate, the turn in the plane of two
// vectors). Everything is in namespace linalg.
#include "linalg/Fatal.h"
#include "linalg/Matrix.h"
#include "linalg/Column.h"
#include "linalg/Row.h"
#include "linalg/Lu.h"
#include "linalg/Geometry.h"
