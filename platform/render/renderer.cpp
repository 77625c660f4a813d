/*
 * Draws a frame in two stages, the 3D scene and then the interface over it. Create builds the
 * programs, meshes and buffers and runs every pass once through WarmUp; Render then calls
 * DrawScene and DrawUI. DrawScene sorts what Collect finds into opaque, shadow and see-through
 * items, packs their instances into one shared buffer and draws them in that order, with lines and
 * particles last. DrawUI builds one vertex list and cuts it into batches by texture. The Begin
 * methods set OpenGL state on top of what the previous one left, so their order matters.
 */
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
#include "platform/render/gpu_mesh.h"
#include "platform/render/line_pass.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_pass.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_view.h"
#include "platform/render/scene_shaders.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/ui_geometry.h"
#include "platform/render/ui_textures.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace engine::render {
namespace {

// One copy of a mesh to draw, with where it lies along the view (for sorting see-through ones).
struct Item {
    // Borrowed from Impl's fixed meshes or its caches, whose map nodes stay put while other
    // entries are added.
    const GpuMesh* mesh;
    MeshInstance instance;
    float depth = 0;
};

// Everything the scene pass draws, found in one walk over the objects.
struct SceneContents {
    // Borrowed pointers, meant for the frame in which they were collected.
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> particles;
};

// Skips destroyed or inactive objects and destroyed or disabled components. Particle systems are
// tested apart from the DrawnComponent branch, and a drawn component of another kind than the
// three listed is left out without a message.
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

// The ground shadow is a round blot, so shapes with corners get none. Baked models don't come
// through here: their shadowSize decides.
bool CastsShadow(PrimitiveMesh mesh) {
    return mesh == PrimitiveMesh::Capsule || mesh == PrimitiveMesh::Sphere ||
           mesh == PrimitiveMesh::Cylinder || mesh == PrimitiveMesh::LowSphere;
}

}  // namespace

// Owns the OpenGL objects, so the context must be current both when it is filled and when it is
// destroyed.
struct Renderer::Impl {
    RenderSettings settings;
    GLuint lit = 0, shadow = 0, ui = 0;
    struct {
        GLint viewProj, lightDir, eye;
    } litLoc{};
    GLint shadowViewProj = -1;
    // Holds the instances of all mesh groups of a frame; a group finds its copies by offset.
    GLuint instanceVbo = 0;
    std::vector<MeshInstance> instances;  // this frame's, kept to reuse the allocation
    GLint uiScreen = -1, uiTexture = -1, uiText = -1;
    GpuMesh box, sphere, cylinder, plane, cone, lowSphere, ring;
    std::map<int, GpuMesh> capsules;  // by height-to-width ratio, in twentieths
    // Baked models, by the model they were baked from; dropped once it is gone.
    struct BakedModel {
        std::weak_ptr<const MeshModel> source;
        GpuMesh mesh;
    };
    // The key is a bare address, which a later model can reuse once the first is freed. The weak
    // pointer in the entry tells the two apart.
    std::map<const MeshModel*, BakedModel> models;
    std::unique_ptr<LinePass> lines;
    std::unique_ptr<ParticlePass> particles;
    GLuint uiVao = 0, uiVbo = 0;
    std::unique_ptr<UITextures> textures;
    bool warnedNoCamera = false;
    // These mirror OpenGL's own state to save calls. Code that changes culling or winding directly
    // must update them too, or SetFaces will skip a call it needed.
    int culling = -1, mirrored = -1;  // the face state last set, -1 when unknown

    // Also runs on a half-built Impl when Create fails midway, which is why names may still be 0
    // here.
    ~Impl() {
        textures.reset();
        lines.reset();
        particles.reset();
        for (GpuMesh* g : {&box, &sphere, &cylinder, &plane, &cone, &lowSphere, &ring}) Release(*g);
        for (auto& [_, g] : capsules) Release(g);
        for (auto& [_, m] : models) Release(m.mesh);
        if (uiVao) glDeleteVertexArrays(1, &uiVao);
        if (uiVbo) glDeleteBuffers(1, &uiVbo);
        if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
        if (lit) glDeleteProgram(lit);
        if (shadow) glDeleteProgram(shadow);
        if (ui) glDeleteProgram(ui);
    }

    // Gives the mesh for a built-in shape. Only capsules depend on the size, and their meshes are
    // made on first use and kept until the renderer goes.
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
                // An aspect of 2.03 gives 40.6 and so key 41. Aspects that round to the same key
                // share one mesh, shaped by whichever came first.
                const int key = static_cast<int>(std::lround(aspect * 20));
                auto it = capsules.find(key);
                if (it == capsules.end())
                    it = capsules.emplace(key, Upload(MakeCapsule(aspect), true)).first;
                return &it->second;
            }
        }
        return &box;
    }

    // Bakes and uploads a model the first time it is seen, then returns the stored mesh. Later
    // changes to the same model object are not picked up, since nothing compares its contents. The
    // model must not be null.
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

    // DrawScene calls this after grouping but before drawing. That works because a model in this
    // frame's groups is still held by its MeshRenderer, so its entry has not expired.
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
    void SetFaces(const GpuMesh& mesh, bool mirror) {
        // Open meshes such as the plane are drawn with culling off, so they can be seen from both
        // sides.
        const int cull = mesh.closed ? 1 : 0;
        if (cull != culling) {
            (cull ? glEnable : glDisable)(GL_CULL_FACE);
            culling = cull;
        }
        const int front = mirror ? 1 : 0;
        // With culling off the winding is left alone and mirrored keeps the value OpenGL really
        // has, so the next closed mesh compares against the right one.
        if (cull && front != mirrored) {
            // The camera's view is left-handed: outward faces wind clockwise on the screen.
            glFrontFace(front ? GL_CCW : GL_CW);
            mirrored = front;
        }
    }

    // A run of copies of one mesh, all mirrored or none.
    struct Group {
        // The range counts instances, not bytes, from the start of the shared instance list.
        const GpuMesh* mesh;
        bool mirror;
        size_t first, count;
    };
    // Appends the items' instances; with `merge`, every copy of a mesh joins one group (in the
    // order the meshes first appear), otherwise only neighbours do, keeping the items' order.
    std::vector<Group> GroupInstances(const std::vector<Item>& items, bool merge);
    // Draws in list order. The instance buffer must already be uploaded and the pass's program and
    // state set.
    void DrawGroups(const std::vector<Group>& groups) {
        for (const Group& g : groups) {
            SetFaces(*g.mesh, g.mirror);
            DrawInstances(*g.mesh, instanceVbo, g.first, g.count);
        }
    }

    // The pipeline states of the passes, set before their draws.
    void BeginOpaque(const glm::mat4& viewProj, const glm::vec3& eye);
    void BeginSeeThrough();
    void BeginShadows(const glm::mat4& viewProj);
    void BeginFlat();
    void BeginUI(int width, int height);
    // Draws nothing in every state the passes use, so that a driver that makes its shaders
    // for each state on first use (a software rasteriser takes milliseconds for each) has
    // made them before the first frame rather than in the middle of play.
    void WarmUp();
    void DrawScene(int width, int height);
    void DrawUI(int width, int height);
};

namespace {
// Counted in the constructor and destructor, so a Create that fails never shows up in AnyLive.
// Atomic so that other threads may ask.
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

// Each early return destroys the Impl, which frees whatever was built up to then.
std::unique_ptr<Renderer> Renderer::Create(std::string* error, RenderSettings settings) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->lit = LinkProgram(kLitVertex, kLitFragment, error);
    if (!impl->lit) return nullptr;
    impl->shadow = LinkProgram(kShadowVertex, kShadowFragment, error);
    if (!impl->shadow) return nullptr;
    impl->ui = LinkProgram(kUiVertex, kUiFragment, error);
    if (!impl->ui) return nullptr;
    // Uniform locations are fixed once a program is linked, so they are looked up here once rather
    // than in each frame.
    impl->litLoc = {glGetUniformLocation(impl->lit, "uViewProj"),
                    glGetUniformLocation(impl->lit, "uLightDir"),
                    glGetUniformLocation(impl->lit, "uEye")};
    impl->shadowViewProj = glGetUniformLocation(impl->shadow, "uViewProj");
    glGenBuffers(1, &impl->instanceVbo);
    impl->uiScreen = glGetUniformLocation(impl->ui, "uScreen");
    impl->uiTexture = glGetUniformLocation(impl->ui, "uTexture");
    impl->uiText = glGetUniformLocation(impl->ui, "uText");
    // The second argument marks a closed shape whose inside can be culled. The plane and the ring
    // are open sheets and pass false.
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
    // Must be bound before the attribute pointers below, because each pointer records the buffer
    // bound at that moment. The vertex array then remembers the whole layout for DrawUI.
    glBindBuffer(GL_ARRAY_BUFFER, impl->uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<const void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<const void*>(offsetof(UIVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<const void*>(offsetof(UIVertex, page)));
    glBindVertexArray(0);

    // WarmUp draws from the atlases and through the line and particle passes, so it has to come
    // after all of them exist.
    impl->textures = std::make_unique<UITextures>();
    impl->WarmUp();
    // Checked after WarmUp, so that errors from the trial draws also make Create fail.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::Render(int width, int height) {
    // A minimised window can report a size of zero, which would divide by zero in the aspect
    // ratio.
    width = std::max(width, 1);
    height = std::max(height, 1);
    glViewport(0, 0, width, height);
    impl_->DrawScene(width, height);
    impl_->DrawUI(width, height);
    impl_->textures->EndFrame();
}

// Works in two steps: it sorts the items into groups, then copies each group's instances out in
// one unbroken run. Items A, B, A of one handedness give A with 2 copies at 0 and B with 1 at 2
// when merging, but three groups of 1 when not. It appends to instances, so the caller clears that
// list once per frame and may call this several times.
std::vector<Renderer::Impl::Group> Renderer::Impl::GroupInstances(const std::vector<Item>& items,
                                                                  bool merge) {
    std::vector<Group> groups;
    std::vector<std::vector<const Item*>> members;
    for (const Item& item : items) {
        // A negative determinant means an odd number of flipped axes. Scale (-1, 1, 1) mirrors,
        // while (-1, -1, 1) is just a half turn and keeps the winding.
        const bool mirror = glm::determinant(glm::mat3(item.instance.model)) < 0;
        // One past the end stands for "no group found yet" and leads to a new group below.
        size_t g = groups.size();
        if (merge) {
            // A mesh and mirror pair has at most one group here, so the search can run on without
            // a break.
            for (size_t i = 0; i < groups.size(); ++i)
                if (groups[i].mesh == item.mesh && groups[i].mirror == mirror) g = i;
        } else if (!groups.empty() && groups.back().mesh == item.mesh &&
                   groups.back().mirror == mirror) {
            g = groups.size() - 1;
        }
        if (g == groups.size()) {
            groups.push_back({item.mesh, mirror, 0, 0});
            members.emplace_back();
        }
        members[g].push_back(&item);
    }
    // The offsets can only be set now, when the size of every earlier group is known.
    for (size_t g = 0; g < groups.size(); ++g) {
        groups[g].first = instances.size();
        groups[g].count = members[g].size();
        for (const Item* item : members[g]) instances.push_back(item->instance);
    }
    return groups;
}

void Renderer::Impl::DrawScene(int width, int height) {
    Camera* camera = Engine::Exists() ? Camera::main() : nullptr;
    const glm::vec4 bg = camera ? camera->backgroundColor : glm::vec4(0.1f, 0.12f, 0.16f, 1.f);
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    // Clearing obeys the depth mask: with writes off, the old depth values would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) {
        if (!warnedNoCamera && Engine::Exists() && !FindObjectsOfType<MeshRenderer>().empty())
            Log::Warning("No active camera: the scene is not drawn.");
        warnedNoCamera = true;
        return;
    }
    // Finding a camera arms the warning again, so losing it later is reported anew.
    warnedNoCamera = false;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Comes before the matrices are read, so that they include whatever the framing sets.
    camera->ApplyFraming(aspect);
    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 viewProj = camera->projectionMatrix(aspect) * view;
    const glm::vec3 eye = camera->viewPosition();
    const glm::vec3 forward = camera->transform()->forward();

    const SceneContents contents = Collect();
    std::vector<Item> opaque, clear, shadows;
    // Queues a flat, blended plane under an object. It lies slightly above y = 0 so that it does
    // not flicker against a ground at that height.
    auto shadowAt = [&](const glm::vec3& centre, float across) {
        glm::mat4 m(1.f);
        m[0][0] = across;
        m[2][2] = across;
        m[3] = glm::vec4(centre.x, 0.015f, centre.z, 1);
        // Higher objects cast fainter shadows.
        const float fade = std::clamp(1.f - std::max(centre.y - 1.f, 0.f) / 3.f, 0.2f, 1.f);
        // A centre at height 1 or below gives the full 0.45 alpha. At 2.5 the fade is 0.5 and the
        // alpha 0.225; from 3.4 up it stays at the floor of 0.2, alpha 0.09.
        shadows.push_back({&plane, InstanceOf(m, {0.02f, 0.03f, 0.06f, 0.45f * fade})});
    };
    for (MeshRenderer* r : contents.meshes) {
        const glm::mat4 world = r->transform()->localToWorldMatrix();
        const bool model = r->model != nullptr;
        // Built-in shapes take their size and offset from the component; a baked model is placed
        // by its transform alone.
        const glm::mat4 placed =
            model ? world : world * PrimitiveMatrix(r->mesh, r->size, r->offset);
        const glm::vec3 centre(placed[3]);
        // The depth is measured along the view direction, not as straight distance, and is
        // negative behind the camera. An alpha below 0.999 sends the item to the blended list.
        const Item item{model ? ModelFor(r->model) : MeshFor(r->mesh, r->size),
                        InstanceOf(placed, r->color, r->emission, r->flash),
                        glm::dot(centre - eye, forward)};
        (r->color.a < 0.999f ? clear : opaque).push_back(item);
        if (!settings.groundShadows) continue;
        const glm::vec3 scale = r->transform()->lossyScale();
        // A model keeps its shadow down to half transparency, while a built-in shape loses it as
        // soon as it counts as see-through. For built-in shapes the blot is 1.6 times the wider of
        // the x and z sizes.
        if (model && r->model->shadowSize > 0 && r->color.a > 0.5f)
            shadowAt(centre, r->model->shadowSize * std::max(scale.x, scale.z));
        else if (!model && r->color.a >= 0.999f && CastsShadow(r->mesh))
            shadowAt(centre, std::max(r->size.x * scale.x, r->size.z * scale.z) * 1.6f);
    }
    // Blending needs the farthest first. The stable sort keeps items of equal depth in the order
    // they were collected, so they don't swap from frame to frame.
    std::stable_sort(clear.begin(), clear.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    // Every copy's data goes up in one buffer, once a frame.
    instances.clear();
    // Opaque copies can be merged freely, since the depth test settles what is in front.
    // See-through ones must keep their sorted order, so only neighbours join; A, B, A from back to
    // front takes three draws.
    const std::vector<Group> opaqueGroups = GroupInstances(opaque, true);
    const std::vector<Group> shadowGroups = GroupInstances(shadows, true);
    const std::vector<Group> clearGroups = GroupInstances(clear, false);
    // Uploaded after all three groupings, because their offsets point into this one list.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);

    DropGoneModels();
    BeginOpaque(viewProj, eye);
    DrawGroups(opaqueGroups);
    // Follows the opaque draws, whose depth values then hide the blended surfaces behind them.
    BeginSeeThrough();
    if (!shadowGroups.empty()) {
        BeginShadows(viewProj);
        DrawGroups(shadowGroups);
        // Only the program has to be put back: its uniforms from BeginOpaque are stored in the
        // program itself.
        glUseProgram(lit);
    }
    DrawGroups(clearGroups);

    RenderView rv;
    rv.viewProj = viewProj;
    rv.eye = eye;
    rv.forward = forward;
    rv.right = camera->transform()->right();
    rv.up = camera->transform()->up();
    // The view is 2 tan(fov / 2) high at distance 1, shared among the rows of pixels. At 60
    // degrees and 1080 rows that is about 0.00107 units.
    rv.pixel = 2.f * std::tan(glm::radians(camera->fieldOfView) / 2) / static_cast<float>(height);
    BeginFlat();
    lines->Draw(rv, contents.lines, contents.trails, settings.minLinePixels);
    particles->Draw(rv, contents.particles);
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::BeginOpaque(const glm::mat4& viewProj, const glm::vec3& eye) {
    glUseProgram(lit);
    // A mesh whose vertex array has no colour or emission array reads these constants instead:
    // white, which leaves the instance colour as it is, and no glow.
    glVertexAttrib4f(kColorAttribute, 1, 1, 1, 1);
    glVertexAttrib1f(kEmissionAttribute, 0);
    glUniformMatrix4fv(litLoc.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    // The light direction need not have unit length, but it must not be zero, which cannot be
    // normalised.
    const glm::vec3 light = glm::normalize(settings.lightDirection);
    glUniform3fv(litLoc.lightDir, 1, glm::value_ptr(light));
    glUniform3fv(litLoc.eye, 1, glm::value_ptr(eye));
    // Sets the face state outright and brings the cached values in line, whatever earlier drawing
    // left behind. The depth and blend calls below likewise undo what BeginUI set in the frame
    // before.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    culling = 0;
    mirrored = 0;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Keeps the program and depth test of BeginOpaque. Surfaces are still hidden by opaque ones, but
// with depth writes off they don't hide one another.
void Renderer::Impl::BeginSeeThrough() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

// Changes the program alone and relies on the blending set by BeginSeeThrough. The caller must
// switch back to the lit program before drawing more meshes.
void Renderer::Impl::BeginShadows(const glm::mat4& viewProj) {
    glUseProgram(shadow);
    glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
}

void Renderer::Impl::BeginFlat() {
    // Ribbons, particles and the interface are flat and face the camera either way.
    glDisable(GL_CULL_FACE);
    // Keeps the cached state true to the direct call above.
    culling = 0;
}

void Renderer::Impl::BeginUI(int width, int height) {
    BeginFlat();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that an opaque frame stays opaque: half-transparent drawing
    // over alpha 1 gives 0.5 + 0.5 = 1, where the scene's blending would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui);
    glUniform2f(uiScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uiTexture, 0);
    glUniform1i(uiText, 1);
    // Unit 1 is bound first and unit 0 left active, because the batch loops bind their textures to
    // whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures->TextAtlas());
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    // A vertex array does not remember this binding, and the callers' glBufferData goes to the
    // buffer bound here.
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
}

void Renderer::Impl::WarmUp() {
    // Every instance squashed to a point: the draws cover no pixel, yet each state is made.
    instances.assign(1, MeshInstance{glm::mat4(0.f), glm::mat3(1.f), glm::vec4(0.f), 0, 0});
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(MeshInstance), instances.data(), GL_STREAM_DRAW);
    // A model with one default part stands in for baked models, so that the trial draws cover both
    // kinds of mesh.
    MeshModel oneBox;
    oneBox.parts.push_back({});
    GpuMesh baked = Upload(BakeModel(oneBox), true);
    const glm::mat4 none(1.f);
    BeginOpaque(none, glm::vec3(0.f));
    // The closed box and the open plane take SetFaces through culling on and off.
    for (const GpuMesh* mesh : {&box, &plane, &baked}) {
        SetFaces(*mesh, false);
        DrawInstances(*mesh, instanceVbo, 0, 1);
    }
    BeginSeeThrough();
    for (const GpuMesh* mesh : {&box, &baked}) DrawInstances(*mesh, instanceVbo, 0, 1);
    BeginShadows(none);
    DrawInstances(plane, instanceVbo, 0, 1);
    BeginFlat();
    lines->WarmUp();
    particles->WarmUp();
    glDepthMask(GL_TRUE);
    Release(baked);

    // Besides the atlases, the interface samples pictures of their own: plain and not a power
    // of two across, and mipmapped.
    BeginUI(1, 1);
    // Three equal corners make a triangle without area, so nothing is painted.
    const UIVertex corner{{0, 0}, {0, 0}, {0, 0, 0, 0}, 0};
    const std::vector<UIVertex> point(3, corner);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(point.size() * sizeof(UIVertex)),
                 point.data(), GL_STREAM_DRAW);
    const uint8_t pixels[4 * 3 * 2] = {};
    Texture odd = UploadTexture(pixels, 3, 2);
    Image square;
    square.width = square.height = 2;
    square.rgba.assign(16, 0);
    Texture mipmapped = UploadMipmappedTexture(square);
    // The sprite atlas, a 3 by 2 picture and a mipmapped 2 by 2 one stand for the kinds of texture
    // DrawUI may bind.
    for (GLuint texture : {textures->SpriteAtlas(), odd.id, mipmapped.id}) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    DeleteTexture(odd);
    DeleteTexture(mipmapped);
    // Waits for the driver to finish, so the cost of these draws falls within Create and not on
    // the first frame.
    glFinish();
}

void Renderer::Impl::DrawUI(int width, int height) {
    if (!Engine::Exists()) return;
    // A batch draws from the texture on unit 0 (the sprite atlas, or a picture's own texture)
    // and the text atlas on unit 1, each vertex saying which: text joins any batch.
    struct Batch {
        GLuint texture;
        size_t first, count;
    };
    std::vector<UIVertex> vertices;
    std::vector<Batch> batches;
    const ui::Rect whole{0, 0, 1, 1};
    const GLuint textAtlas = textures->TextAtlas();
    // The append callback writes corners with coordinates across the whole picture, and this then
    // maps them to the picture's place in its texture and marks the page. Text joins whatever
    // batch is open, and other graphics join when the texture matches: sprite, text, sprite from
    // the sprite atlas make one batch. Painting order is kept because only the last batch can
    // grow.
    auto add = [&](const Placement& p, auto&& append) {
        const size_t before = vertices.size();
        append();
        if (vertices.size() == before) return;
        const bool text = p.id == textAtlas;
        for (size_t i = before; i < vertices.size(); ++i) {
            vertices[i].uv = p.Map(vertices[i].uv);
            vertices[i].page = text ? 1.f : 0.f;
        }
        // Text that comes first opens a batch on the sprite atlas, which sprites after it can then
        // join.
        if (!batches.empty() && (text || batches.back().texture == p.id))
            batches.back().count += vertices.size() - before;
        else
            batches.push_back(
                {text ? textures->SpriteAtlas() : p.id, before, vertices.size() - before});
    };
    for (const ui::DrawItem& item : ui::CollectDrawList()) {
        const glm::vec4 color = item.graphic->drawColor();
        // Tested before the kind of graphic, so invisible text is not rendered at all.
        if (color.a <= 0.f) continue;
        if (auto* text = dynamic_cast<ui::Text*>(item.graphic)) {
            if (text->text.empty()) continue;
            const float scale = ui::ScaleFactorOf(text->gameObject());
            // Text is rendered at its final pixel size rather than stretched: font size 18 at
            // scale 1.5 gives 27. It never goes below 1.
            const int px = std::max(
                1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)));
            const UITextures::TextTexture* rendered =
                textures->Text(*text, px, static_cast<int>(item.rect.width));
            if (!rendered) {
                // When no rendered text comes back, a block at 35% of the text's alpha marks its
                // place.
                add(textures->White(), [&] {
                    AppendQuad(vertices, item.rect, whole, color * glm::vec4(1, 1, 1, 0.35f));
                });
            } else if (const Placement& t = rendered->texture; t.id) {
                // The quad takes the rendered text's own size and is placed within the item's
                // rectangle by the alignment.
                const ui::Rect at = AlignText(item.rect, {t.width, t.height}, text->alignment);
                // Coloured pixels keep their colours; the text's alpha and the tint still apply.
                const glm::vec4 drawn =
                    rendered->coloured ? text->tint * glm::vec4(1, 1, 1, text->color.a) : color;
                add(t, [&] { AppendQuad(vertices, at, whole, drawn); });
            }
        } else if (auto* image = dynamic_cast<ui::Image*>(item.graphic)) {
            // An image without a sprite is drawn from the white placement, so it shows as its
            // plain colour.
            const Placement tex =
                image->sprite.empty() ? textures->White() : textures->Sprite(image->sprite);
            if (image->type == ui::Image::Type::Sliced) {
                const SliceShape shape =
                    SliceOf(*image, {static_cast<float>(tex.width), static_cast<float>(tex.height)},
                            ui::ScaleFactorOf(image->gameObject()));
                add(tex, [&] { AppendSliced(vertices, item.rect, shape, color); });
            } else {
                add(tex, [&] { AppendImage(vertices, item.rect, FillOf(*image), color); });
            }
        } else if (auto* raw = dynamic_cast<ui::RawImage*>(item.graphic)) {
            add(raw->texture ? textures->Raw(raw->texture) : textures->White(),
                [&] { AppendQuad(vertices, item.rect, raw->uvRect, color); });
        } else {
            // Other kinds of graphic become a plain rectangle in their colour.
            add(textures->White(), [&] { AppendQuad(vertices, item.rect, whole, color); });
        }
    }
    if (vertices.empty()) return;
    // Follows the loop above, so the text has been requested from the atlas before the atlas is
    // bound for drawing.
    BeginUI(width, height);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UIVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    // The depth test is off here, so later batches paint over earlier ones and must stay in this
    // order.
    for (const Batch& b : batches) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    glBindVertexArray(0);
}

}  // namespace engine::render
