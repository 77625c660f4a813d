#include "platform/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>
#include <map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gl_util.h"
#include "platform/render/line_pass.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_pass.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_view.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/ui_geometry.h"
#include "platform/render/ui_textures.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace engine::render {
namespace {

// GLSL 3.30 core; nothing in it that OpenGL ES 3.0 could not run.
// Lit per vertex: the shapes are low-poly and small on screen, and a software rasteriser pays
// for every instruction of the fragment shader on every pixel of the floor.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// Per vertex in a baked model; plain primitives leave them at white and no glow.
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aEmission;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform float uEmission;
uniform float uFlash;
uniform vec3 uLightDir;
uniform vec3 uEye;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
    vec4 base = uColor * aColor;
    float glow = clamp(max(uEmission, aEmission), 0.0, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 l = -uLightDir;
    float diffuse = max(dot(n, l), 0.0);
    // Sky above, warm bounce from below: shapes keep their form on the unlit side.
    vec3 ambient = mix(vec3(0.26, 0.24, 0.26), vec3(0.50, 0.54, 0.62), 0.5 + 0.5 * n.y);
    vec3 v = normalize(uEye - world.xyz);
    vec3 h = normalize(v + l);
    float specular = pow(max(dot(n, h), 0.0), 40.0) * 0.22;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
    vec3 lit = base.rgb * (ambient + diffuse * vec3(0.78, 0.75, 0.70)) + vec3(specular + rim);
    vec3 shown = mix(lit, base.rgb, glow);
    vColor = vec4(mix(shown, vec3(1.0), clamp(uFlash, 0.0, 1.0)), base.a);
}
)";

const char* kLitFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The soft round blob under an object, on a unit square in the XZ plane.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vLocal;
void main() {
    vLocal = aPosition.xz;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

const char* kShadowFragment = R"(#version 330 core
in vec2 vLocal;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    // Dark in the middle, gone at the edge of the square.
    float r = length(vLocal) * 2.0;
    fragColor = vec4(uColor.rgb, uColor.a * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    // Textures are uploaded top row first; v counts up from the bottom of the image.
    fragColor = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * vColor;
}
)";

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    bool closed = false;  // its back faces are never seen and are culled
};

GpuMesh Upload(MeshData m, bool closed) {
    WindOutward(m);
    GpuMesh g;
    g.closed = closed;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(m.indices.size());
    return g;
}

GpuMesh Upload(ModelData m, bool closed) {
    WindOutward(m);
    GpuMesh g;
    g.closed = closed;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(ModelVertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(ModelVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ModelVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ModelVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ModelVertex, emission)));
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(m.indices.size());
    return g;
}

void Release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ebo) glDeleteBuffers(1, &g.ebo);
    g = {};
}

struct DrawCall {
    const GpuMesh* mesh;
    glm::mat4 model;
    glm::vec4 color;
    float emission;
    float depth;  // along the view, for sorting see-through shapes
    float flash = 0;
};

// Everything the scene pass draws, found in one walk over the objects.
struct SceneContents {
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> particles;
};

SceneContents Collect() {
    SceneContents c;
    for (const auto& o : Engine::Current().Objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& component : o->components()) {
            Component* x = component.get();
            if (x->IsDestroyed()) continue;
            if (auto* d = dynamic_cast<DrawnComponent*>(x)) {
                if (!d->enabled()) continue;
                if (auto* m = dynamic_cast<MeshRenderer*>(d))
                    c.meshes.push_back(m);
                else if (auto* l = dynamic_cast<LineRenderer*>(d))
                    c.lines.push_back(l);
                else if (auto* t = dynamic_cast<TrailRenderer*>(d))
                    c.trails.push_back(t);
            } else if (auto* p = dynamic_cast<ParticleSystem*>(x); p && p->enabled()) {
                c.particles.push_back(p);
            }
        }
    }
    return c;
}

bool CastsShadow(PrimitiveMesh mesh) {
    return mesh == PrimitiveMesh::Capsule || mesh == PrimitiveMesh::Sphere ||
           mesh == PrimitiveMesh::Cylinder || mesh == PrimitiveMesh::LowSphere;
}

}  // namespace

struct Renderer::Impl {
    RenderSettings settings;
    GLuint lit = 0, shadow = 0, ui = 0;
    struct {
        GLint model, viewProj, normal, color, emission, flash, lightDir, eye;
    } litLoc{};
    struct {
        GLint model, viewProj, color;
    } shadowLoc{};
    GLint uiScreen = -1, uiTexture = -1;
    GpuMesh box, sphere, cylinder, plane, cone, lowSphere, ring;
    std::map<int, GpuMesh> capsules;  // by height-to-width ratio, in twentieths
    // Baked models, by the model they were baked from; dropped once it is gone.
    struct BakedModel {
        std::weak_ptr<const MeshModel> source;
        GpuMesh mesh;
    };
    std::map<const MeshModel*, BakedModel> models;
    std::unique_ptr<LinePass> lines;
    std::unique_ptr<ParticlePass> particles;
    GLuint uiVao = 0, uiVbo = 0;
    std::unique_ptr<UITextures> textures;
    bool warnedNoCamera = false;
    int culling = -1, mirrored = -1;  // the face state last set, -1 when unknown

    ~Impl() {
        textures.reset();
        lines.reset();
        particles.reset();
        for (GpuMesh* g : {&box, &sphere, &cylinder, &plane, &cone, &lowSphere, &ring}) Release(*g);
        for (auto& [_, g] : capsules) Release(g);
        for (auto& [_, m] : models) Release(m.mesh);
        if (uiVao) glDeleteVertexArrays(1, &uiVao);
        if (uiVbo) glDeleteBuffers(1, &uiVbo);
        if (lit) glDeleteProgram(lit);
        if (shadow) glDeleteProgram(shadow);
        if (ui) glDeleteProgram(ui);
    }

    const GpuMesh* MeshFor(PrimitiveMesh mesh, const glm::vec3& size) {
        switch (mesh) {
            case PrimitiveMesh::Box:
                return &box;
            case PrimitiveMesh::Sphere:
                return &sphere;
            case PrimitiveMesh::Cylinder:
                return &cylinder;
            case PrimitiveMesh::Plane:
                return &plane;
            case PrimitiveMesh::Cone:
                return &cone;
            case PrimitiveMesh::LowSphere:
                return &lowSphere;
            case PrimitiveMesh::Ring:
                return &ring;
            case PrimitiveMesh::Capsule: {
                const float aspect = CapsuleAspect(size);
                const int key = static_cast<int>(std::lround(aspect * 20));
                auto it = capsules.find(key);
                if (it == capsules.end())
                    it = capsules.emplace(key, Upload(MakeCapsule(aspect), true)).first;
                return &it->second;
            }
        }
        return &box;
    }

    const GpuMesh* ModelFor(const std::shared_ptr<const MeshModel>& model) {
        auto it = models.find(model.get());
        if (it != models.end() && it->second.source.lock() != model) {
            Release(it->second.mesh);  // an old model's address, taken by a new one
            models.erase(it);
            it = models.end();
        }
        if (it == models.end())
            it = models
                     .emplace(model.get(),
                              BakedModel{model, Upload(BakeModel(*model), IsClosed(*model))})
                     .first;
        return &it->second.mesh;
    }

    void DropGoneModels() {
        for (auto it = models.begin(); it != models.end();) {
            if (it->second.source.expired()) {
                Release(it->second.mesh);
                it = models.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Closed shapes show only their outside; a mirroring transform turns their windings over.
    void SetFaces(const GpuMesh& mesh, const glm::mat4& model) {
        const int cull = mesh.closed ? 1 : 0;
        if (cull != culling) {
            (cull ? glEnable : glDisable)(GL_CULL_FACE);
            culling = cull;
        }
        const int front = glm::determinant(glm::mat3(model)) < 0 ? 1 : 0;
        if (cull && front != mirrored) {
            // The camera's view is left-handed: outward faces wind clockwise on the screen.
            glFrontFace(front ? GL_CCW : GL_CW);
            mirrored = front;
        }
    }

    void Draw(const DrawCall& d) {
        SetFaces(*d.mesh, d.model);
        glUniformMatrix4fv(litLoc.model, 1, GL_FALSE, glm::value_ptr(d.model));
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix3fv(litLoc.normal, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(litLoc.color, 1, glm::value_ptr(d.color));
        glUniform1f(litLoc.emission, d.emission);
        glUniform1f(litLoc.flash, d.flash);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
    }

    void DrawShadow(const DrawCall& d) {
        SetFaces(*d.mesh, d.model);
        glUniformMatrix4fv(shadowLoc.model, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniform4fv(shadowLoc.color, 1, glm::value_ptr(d.color));
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
    }

    void DrawScene(int width, int height);
    void DrawUI(int width, int height);
};

namespace {
std::atomic<int> liveRenderers{0};
}  // namespace

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    ++liveRenderers;
}
Renderer::~Renderer() {
    --liveRenderers;
}

bool Renderer::AnyLive() {
    return liveRenderers.load() > 0;
}

std::unique_ptr<Renderer> Renderer::Create(std::string* error, RenderSettings settings) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->lit = LinkProgram(kLitVertex, kLitFragment, error);
    if (!impl->lit) return nullptr;
    impl->shadow = LinkProgram(kShadowVertex, kShadowFragment, error);
    if (!impl->shadow) return nullptr;
    impl->ui = LinkProgram(kUiVertex, kUiFragment, error);
    if (!impl->ui) return nullptr;
    const GLuint p = impl->lit;
    impl->litLoc = {glGetUniformLocation(p, "uModel"),        glGetUniformLocation(p, "uViewProj"),
                    glGetUniformLocation(p, "uNormalMatrix"), glGetUniformLocation(p, "uColor"),
                    glGetUniformLocation(p, "uEmission"),     glGetUniformLocation(p, "uFlash"),
                    glGetUniformLocation(p, "uLightDir"),     glGetUniformLocation(p, "uEye")};
    impl->shadowLoc = {glGetUniformLocation(impl->shadow, "uModel"),
                       glGetUniformLocation(impl->shadow, "uViewProj"),
                       glGetUniformLocation(impl->shadow, "uColor")};
    impl->uiScreen = glGetUniformLocation(impl->ui, "uScreen");
    impl->uiTexture = glGetUniformLocation(impl->ui, "uTexture");
    impl->box = Upload(MakeBox(), true);
    impl->sphere = Upload(MakeSphere(), true);
    impl->cylinder = Upload(MakeCylinder(), true);
    impl->plane = Upload(MakePlane(), false);
    impl->cone = Upload(MakeCone(), true);
    impl->lowSphere = Upload(MakeIcoSphere(), true);
    impl->ring = Upload(MakeRing(), false);
    impl->lines = LinePass::Create(error);
    if (!impl->lines) return nullptr;
    impl->particles = ParticlePass::Create(error);
    if (!impl->particles) return nullptr;

    glGenVertexArrays(1, &impl->uiVao);
    glBindVertexArray(impl->uiVao);
    glGenBuffers(1, &impl->uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, impl->uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<const void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<const void*>(offsetof(UIVertex, color)));
    glBindVertexArray(0);

    impl->textures = std::make_unique<UITextures>();
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::Render(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    glViewport(0, 0, width, height);
    impl_->DrawScene(width, height);
    impl_->DrawUI(width, height);
    impl_->textures->EndFrame();
}

void Renderer::Impl::DrawScene(int width, int height) {
    Camera* camera = Engine::Exists() ? Camera::main() : nullptr;
    const glm::vec4 bg = camera ? camera->backgroundColor : glm::vec4(0.1f, 0.12f, 0.16f, 1.f);
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) {
        if (!warnedNoCamera && Engine::Exists() && !FindObjectsOfType<MeshRenderer>().empty())
            Log::Warning("No active camera: the scene is not drawn.");
        warnedNoCamera = true;
        return;
    }
    warnedNoCamera = false;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    camera->ApplyFraming(aspect);
    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 viewProj = camera->projectionMatrix(aspect) * view;
    const glm::vec3 eye = camera->viewPosition();
    const glm::vec3 forward = camera->transform()->forward();

    const SceneContents contents = Collect();
    std::vector<DrawCall> opaque, clear, shadows;
    auto shadowAt = [&](const glm::vec3& centre, float across) {
        glm::mat4 m(1.f);
        m[0][0] = across;
        m[2][2] = across;
        m[3] = glm::vec4(centre.x, 0.015f, centre.z, 1);
        // Higher objects cast fainter shadows.
        const float fade = std::clamp(1.f - std::max(centre.y - 1.f, 0.f) / 3.f, 0.2f, 1.f);
        shadows.push_back({&plane, m, {0.02f, 0.03f, 0.06f, 0.45f * fade}, 0, 0});
    };
    for (MeshRenderer* r : contents.meshes) {
        const glm::mat4 world = r->transform()->localToWorldMatrix();
        if (r->model) {
            const glm::vec3 origin(world[3]);
            DrawCall d{ModelFor(r->model),
                       world,
                       r->color,
                       r->emission,
                       glm::dot(origin - eye, forward),
                       r->flash};
            (r->color.a < 0.999f ? clear : opaque).push_back(d);
            if (settings.groundShadows && r->model->shadowSize > 0 && r->color.a > 0.5f) {
                const glm::vec3 scale = r->transform()->lossyScale();
                shadowAt(origin, r->model->shadowSize * std::max(scale.x, scale.z));
            }
            continue;
        }
        DrawCall d{MeshFor(r->mesh, r->size),
                   world * PrimitiveMatrix(r->mesh, r->size, r->offset),
                   r->color,
                   r->emission,
                   0,
                   r->flash};
        const glm::vec3 centre(d.model[3]);
        d.depth = glm::dot(centre - eye, forward);
        (r->color.a < 0.999f ? clear : opaque).push_back(d);
        if (settings.groundShadows && r->color.a >= 0.999f && CastsShadow(r->mesh)) {
            const glm::vec3 scale = r->transform()->lossyScale();
            shadowAt(centre, std::max(r->size.x * scale.x, r->size.z * scale.z) * 1.6f);
        }
    }

    DropGoneModels();
    glUseProgram(lit);
    glVertexAttrib4f(2, 1, 1, 1, 1);
    glVertexAttrib1f(3, 0);
    glUniformMatrix4fv(litLoc.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const glm::vec3 light = glm::normalize(settings.lightDirection);
    glUniform3fv(litLoc.lightDir, 1, glm::value_ptr(light));
    glUniform3fv(litLoc.eye, 1, glm::value_ptr(eye));
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    culling = 0;
    mirrored = 0;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    for (const DrawCall& d : opaque) Draw(d);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!shadows.empty()) {
        glUseProgram(shadow);
        glUniformMatrix4fv(shadowLoc.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        for (const DrawCall& d : shadows) DrawShadow(d);
        glUseProgram(lit);
    }
    std::stable_sort(clear.begin(), clear.end(),
                     [](const DrawCall& a, const DrawCall& b) { return a.depth > b.depth; });
    for (const DrawCall& d : clear) Draw(d);

    RenderView rv;
    rv.viewProj = viewProj;
    rv.eye = eye;
    rv.forward = forward;
    rv.right = camera->transform()->right();
    rv.up = camera->transform()->up();
    rv.pixel = 2.f * std::tan(glm::radians(camera->fieldOfView) / 2) / static_cast<float>(height);
    // Ribbons, particles and the interface are flat and face the camera either way.
    glDisable(GL_CULL_FACE);
    culling = 0;
    lines->Draw(rv, contents.lines, contents.trails, settings.minLinePixels);
    particles->Draw(rv, contents.particles);
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::DrawUI(int width, int height) {
    if (!Engine::Exists()) return;
    struct Batch {
        GLuint texture;
        size_t first, count;
    };
    std::vector<UIVertex> vertices;
    std::vector<Batch> batches;
    const ui::Rect whole{0, 0, 1, 1};
    auto add = [&](GLuint texture, auto&& append) {
        const size_t before = vertices.size();
        append();
        if (vertices.size() == before) return;
        if (!batches.empty() && batches.back().texture == texture)
            batches.back().count += vertices.size() - before;
        else
            batches.push_back({texture, before, vertices.size() - before});
    };
    for (const ui::DrawItem& item : ui::CollectDrawList()) {
        const glm::vec4 color = item.graphic->drawColor();
        if (color.a <= 0.f) continue;
        if (auto* text = dynamic_cast<ui::Text*>(item.graphic)) {
            if (text->text.empty()) continue;
            const float scale = ui::ScaleFactorOf(text->gameObject());
            const int px = std::max(
                1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)));
            const UITextures::TextTexture* rendered =
                textures->Text(*text, px, static_cast<int>(item.rect.width));
            if (!rendered) {
                add(textures->White().id, [&] {
                    AppendQuad(vertices, item.rect, whole, color * glm::vec4(1, 1, 1, 0.35f));
                });
            } else if (const Texture& t = rendered->texture; t.id) {
                const ui::Rect at = AlignText(item.rect, {t.width, t.height}, text->alignment);
                // Coloured pixels keep their colours; the text's alpha and the tint still apply.
                const glm::vec4 drawn =
                    rendered->coloured ? text->tint * glm::vec4(1, 1, 1, text->color.a) : color;
                add(t.id, [&] { AppendQuad(vertices, at, whole, drawn); });
            }
        } else if (auto* image = dynamic_cast<ui::Image*>(item.graphic)) {
            const Texture& tex =
                image->sprite.empty() ? textures->White() : textures->Sprite(image->sprite);
            if (image->type == ui::Image::Type::Sliced) {
                const SliceShape shape =
                    SliceOf(*image, {static_cast<float>(tex.width), static_cast<float>(tex.height)},
                            ui::ScaleFactorOf(image->gameObject()));
                add(tex.id, [&] { AppendSliced(vertices, item.rect, shape, color); });
            } else {
                add(tex.id, [&] { AppendImage(vertices, item.rect, FillOf(*image), color); });
            }
        } else if (auto* raw = dynamic_cast<ui::RawImage*>(item.graphic)) {
            const GLuint tex = raw->texture ? textures->Raw(raw->texture).id : textures->White().id;
            add(tex, [&] { AppendQuad(vertices, item.rect, raw->uvRect, color); });
        } else {
            add(textures->White().id, [&] { AppendQuad(vertices, item.rect, whole, color); });
        }
    }
    if (vertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui);
    glUniform2f(uiScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uiTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UIVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    for (const Batch& b : batches) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    glBindVertexArray(0);
}

}  // namespace engine::render
