#pragma once
// The renderer's shader programs, GLSL 3.30 core: nothing in them that OpenGL ES 3.0 could not
// run. Attribute locations are those of gpu_mesh.h.

namespace engine::render {

// Lit meshes, one copy per instance.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// The soft round shadow blobs, one per instance of the unit plane.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The interface: textured, tinted quads in pixels.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::render
