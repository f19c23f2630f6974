#pragma once
// The renderer: scene state, motion, projection, classification and
// painting of the turning polytope.
#include "render/Areas.h"
#include "render/Classify.h"
#include "render/Draw.h"
#include "render/EdgeOrder.h"
#include "render/Motion.h"
#include "render/Options.h"
#include "render/Paint.h"
#include "render/Projection.h"
#include "render/Entry.h"
#include "render/Scene.h"
#include "render/Shapes.h"
