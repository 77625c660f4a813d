/*
 * Holds the GLSL source of three programs as string constants, each a vertex and fragment pair
 * joined by out and in variables of the same name and type. The lit pair finishes its colour in
 * the vertex stage, the shadow pair shapes alpha per pixel from local coordinates, and the
 * interface pair samples two textures and keeps one. Renaming a uniform, a varying or an attribute
 * location here also affects the code that compiles the programs and feeds them.
 */
#include "platform/render/scene_shaders.h"

namespace engine::render {

// Lit per vertex: the shapes are low-poly and small on screen, and a software rasteriser pays
// for every instruction of the fragment shader on every pixel of the floor.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// Per vertex in a baked model; plain primitives leave them at white and no glow.
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aEmission;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormal;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec2 iGlow;  // emission, flash
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uEye;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
    vec4 base = iColor * aColor;
    float glow = clamp(max(iGlow.x, aEmission), 0.0, 1.0);
    vec3 n = normalize(iNormal * aNormal);
    vec3 l = -uLightDir;
    float diffuse = max(dot(n, l), 0.0);
    // Sky above, warm bounce from below: shapes keep their form on the unlit side.
    vec3 ambient = mix(vec3(0.26, 0.24, 0.26), vec3(0.50, 0.54, 0.62), 0.5 + 0.5 * n.y);
    vec3 v = normalize(uEye - world.xyz);
    vec3 h = normalize(v + l);
    // x^40 and y^3 by multiplying: pow() costs a logarithm and an exponential per vertex.
    float x = max(dot(n, h), 0.0);
    float x2 = x * x;
    float x8 = x2 * x2;
    x8 = x8 * x8;
    float x32 = x8 * x8;
    x32 = x32 * x32;
    float specular = x32 * x8 * 0.22;
    float y = 1.0 - max(dot(n, v), 0.0);
    float rim = y * y * y * 0.18;
    vec3 lit = base.rgb * (ambient + diffuse * vec3(0.78, 0.75, 0.70)) + vec3(specular + rim);
    vec3 shown = mix(lit, base.rgb, glow);
    vColor = vec4(mix(shown, vec3(1.0), clamp(iGlow.y, 0.0, 1.0)), base.a);
}
)";

// Only interpolates what the vertex stage worked out, so a highlight can be no finer than the
// mesh's vertices.
const char* const kLitFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// vLocal is taken before iModel is applied, so the blob scales with its instance: unequal scales
// in x and z give an ellipse.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec4 vColor;
void main() {
    vLocal = aPosition.xz;
    vColor = iColor;
    gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0));
}
)";

// r is 0 at the centre and 1 half a unit away. Alpha is full up to r = 0.35, half at 0.675 and
// zero from 1 on, so the square's corners, at about 1.41, stay clear.
const char* const kShadowFragment = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    // Dark in the middle, gone at the edge of the unit square.
    float r = length(vLocal) * 2.0;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

// Pixels to clip space: with uScreen.x = 800, x = 200 gives 200 / 800 * 2 - 1 = -0.5. There is no
// flip, because both spaces have y pointing up. vPage is flat, so one vertex decides it for the
// whole triangle; all three should carry the same page.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPage;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out float vPage;
void main() {
    vUv = aUv;
    vColor = aColor;
    vPage = aPage;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vPage is used as a mix weight: 0 keeps the picture, 1 keeps the text. The tint multiplies alpha
// as well as colour.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in float vPage;
uniform sampler2D uTexture;
uniform sampler2D uText;
out vec4 fragColor;
void main() {
    // Textures are uploaded top row first; v counts up from the bottom of the image. Both are
    // sampled, outside any branch, so that each keeps its own level of detail.
    vec2 at = vec2(vUv.x, 1.0 - vUv.y);
    vec4 picture = texture(uTexture, at);
    vec4 text = texture(uText, at);
    fragColor = mix(picture, text, vPage) * vColor;
}
)";

}  // namespace engine::render
