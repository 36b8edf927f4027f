// The OpenGL ES 3.0 API the renderer is written against, the same on a desktop (Mesa) and a phone.
#pragma once

#include <GLES3/gl3.h>
