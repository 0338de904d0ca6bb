/*
 * Implements the interface element as a chain of transforms: its child transform holds margin,
 * which holds the background plane and padding, which holds contents, where each child element
 * sits under a wrapper transform of its own. Pixel sizes are taken as given, ratio sizes are
 * measured against a reference element's content size and pushed down the tree, and automatic
 * sizes come from the children's full sizes. Each update resizes when layoutDirty is set,
 * refreshes the collider, turns hitThisFrame into mouse events and updates the children. Drawing
 * is direct or from a cached picture; the class-wide shaders and collider mesh go back with the GL
 * context.
 */
#include "engine/ui/NodeUI.h"

#include "engine/core/Log.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/Mouse.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/Velk.h"
#include "engine/graphics/MeshEntity.h"
#include "engine/graphics/MeshInterface.h"
#include "engine/graphics/OrthographicCamera.h"
#include "engine/graphics/Plane.h"
#include "engine/graphics/PlaneMesh.h"
#include "engine/graphics/StandardFrameBuffer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TriMesh.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponentAlpha.h"
#include "engine/graphics/shader/ShaderComponentMVP.h"
#include "engine/graphics/shader/ShaderComponentTexture.h"
#include "engine/graphics/shader/ShaderComponentTint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

// Shared by every element; each holds one count owned by the class, which releaseShared gives
// back.
ComponentShaderBase* NodeUI::bgShader = nullptr;
TriMesh* NodeUI::colliderMesh = nullptr;
ComponentShaderBase* NodeUI::frameShader = nullptr;

namespace {

// Whether the release that gives back the shared objects with the context is registered.
bool releaseRegistered = false;

bool allFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Registers the release once per context: releaseShared clears the flag, so objects made for a
// later context register again.
void NodeUI::registerRelease() {
    if (releaseRegistered) return;
    releaseRegistered = true;
    velk::addContextRelease(&NodeUI::releaseShared);
}

// Nulling the pointers makes the next element or collider build fresh objects in whatever context
// is current then.
void NodeUI::releaseShared() {
    // The holders' own references: backgrounds still drawing with the shader keep it.
    if (bgShader != nullptr) bgShader->release();
    bgShader = nullptr;
    if (colliderMesh != nullptr) colliderMesh->release();
    colliderMesh = nullptr;
    if (frameShader != nullptr) frameShader->release();
    frameShader = nullptr;
    releaseRegistered = false;
}

// The component order is a rule: renderDirect finds the tint at index 2 and the alpha at index 3
// and stops fatally otherwise. The added count is the class's own, given back by releaseShared.
void NodeUI::makeSharedShader() {
    bgShader = new ComponentShaderBase(true);
    bgShader->components.push_back(new ShaderComponentMVP(bgShader));
    bgShader->components.push_back(new ShaderComponentTexture(bgShader));
    bgShader->components.push_back(new ShaderComponentTint(bgShader, 0.f, 0.f, 0.f));
    bgShader->components.push_back(new ShaderComponentAlpha(bgShader, 1.f));
    bgShader->compileShader();
    ++bgShader->referenceCount;
    registerRelease();
}

// Only placement and texture: the cached picture already carries each background's tint and alpha.
void NodeUI::makeFrameShader() {
    frameShader = new ComponentShaderBase(true);
    frameShader->components.push_back(new ShaderComponentMVP(frameShader));
    frameShader->components.push_back(new ShaderComponentTexture(frameShader));
    frameShader->compileShader();
    ++frameShader->referenceCount;
    registerRelease();
}

NodeUI::NodeUI(BulletWorld* world, bool mouseEnabled)
    : NodeBulletBody(world),
      mouseEnabled(!mouseEnabled),  // so that setMouseEnabled below acts
      mouse(Mouse::getInstance()),
      contents(new Transform()),
      background(new Plane(glm::vec3(-0.5f, -0.5f, 0.f), 1.f)),
      margin(new Transform()),
      padding(new Transform()) {
    // Made by the first element, and again after releaseShared has cleared it.
    if (bgShader == nullptr) makeSharedShader();
    background->setShader(bgShader, true);
    childTransform->addChild(margin, false);
    margin->addChild(background, true);
    margin->addChild(padding, false);
    padding->addChild(contents, false);
    setPadding(0.f);
    setMargin(0.f);
    // Last, because enabling measures the box from the margins and paddings just set and builds
    // the collider from the result.
    setMouseEnabled(mouseEnabled);
}

// The frame buffer is owned outright; the frame entity is reached only through the holder
// transform that getFrameEntity made for it, which is deleted here.
NodeUI::~NodeUI() {
    delete frameBuffer;
    frameBuffer = nullptr;
    // While the frame entity's mesh holds the texture, the mesh frees it.
    velk::deleteUnlessHeld(frameTexture);
    frameTexture = nullptr;
    // The frame entity hangs under a holder of its own, outside the tree.
    if (frameEntity != nullptr && !frameEntity->parents.empty()) delete frameEntity->parents.front();
    frameEntity = nullptr;
}

// Box units

void NodeUI::setMargin(float v) {
    marginLeft.setSize(v);
    marginRight.setSize(v);
    marginBottom.setSize(v);
    marginTop.setSize(v);
}

void NodeUI::setPadding(float v) { setPadding(v, v); }

void NodeUI::setPadding(float leftRight, float bottomTop) {
    paddingLeft.setSize(leftRight);
    paddingRight.setSize(leftRight);
    paddingBottom.setSize(bottomTop);
    paddingTop.setSize(bottomTop);
}

// Width and height

void NodeUI::setWidth(float v) {
    // A throwaway unit classifies v by UIUnit's own rule; only its type is read.
    UIUnit classified;
    classified.setSize(v);
    switch (classified.type) {
        case UIUnit::AUTO:
            width.type = UIUnit::AUTO;
            width.measuredSize = autoWidth();
            updateChildrenRationalWidth(this);
            break;
        case UIUnit::RATIONAL:
            width.type = UIUnit::RATIONAL;
            width.rationalSize = v;
            // With no reference given, ratio margins, paddings and the width measure against 0
            // until addChild or a parent's re-measure supplies one.
            updateRationalWidth(nullptr);
            updateChildrenRationalWidth(this);
            break;
        default:
            setPixelWidth(v);
    }
}

// Mirrors setWidth on the vertical axis, with bottom and top in place of left and right.
void NodeUI::setHeight(float v) {
    UIUnit classified;
    classified.setSize(v);
    switch (classified.type) {
        case UIUnit::AUTO:
            height.type = UIUnit::AUTO;
            height.measuredSize = autoHeight();
            updateChildrenRationalHeight(this);
            break;
        case UIUnit::RATIONAL:
            height.type = UIUnit::RATIONAL;
            height.rationalSize = v;
            updateRationalHeight(nullptr);
            updateChildrenRationalHeight(this);
            break;
        default:
            setPixelHeight(v);
    }
}

void NodeUI::setPixelWidth(float px) {
    // With boxSizing 1 the given size includes padding and margin on both sides: 100 with padding
    // 5 and margin 10 on each side leaves 70. The subtraction uses the sizes in place now; later
    // changes to them do not redo it.
    if (boxSizing == 1) {
        px -= ((paddingLeft.getSize() + marginLeft.getSize()) + paddingRight.getSize()) + marginRight.getSize();
    }
    width.type = UIUnit::PIXEL;
    width.pixelSize = px;
    updateChildrenRationalWidth(this);
}

void NodeUI::setPixelHeight(float px) {
    if (boxSizing == 1) {
        px -= ((paddingBottom.getSize() + marginBottom.getSize()) + paddingTop.getSize()) + marginTop.getSize();
    }
    height.type = UIUnit::PIXEL;
    height.pixelSize = px;
    updateChildrenRationalHeight(this);
}

namespace {

// Measures the ratio units of one axis (low margin, low padding, high padding, high
// margin, size) against the reference length w.
void measureAxis(float w, UIUnit& marginLow, UIUnit& paddingLow, UIUnit& paddingHigh, UIUnit& marginHigh,
                 UIUnit& size, int boxSizing) {
    // Margins and paddings are measured first so that the box-sizing subtraction uses their new
    // sizes. Example: w 200, size ratio 0.5 and paddings of ratio 0.05 on each side give 100 - 20
    // = 80 with boxSizing 1.
    for (UIUnit* unit : {&marginLow, &paddingLow, &paddingHigh, &marginHigh}) {
        if (unit->type == UIUnit::RATIONAL) unit->measuredSize = unit->rationalSize * w;
    }
    if (size.type == UIUnit::RATIONAL) {
        size.measuredSize = size.rationalSize * w;
        if (boxSizing == 1) {
            size.measuredSize -=
                ((paddingLow.getSize() + marginLow.getSize()) + paddingHigh.getSize()) + marginHigh.getSize();
        }
    }
}

}  // namespace

void NodeUI::updateRationalWidth(NodeUI* parent) {
    // A null parent measures every ratio against 0.
    const float w = parent != nullptr ? parent->getWidth() : 0.f;
    measureAxis(w, marginLeft, paddingLeft, paddingRight, marginRight, width, boxSizing);
    // An automatic element is transparent for ratios: its children measure against its parent.
    updateChildrenRationalWidth(width.type == UIUnit::AUTO ? parent : this);
}

void NodeUI::updateRationalHeight(NodeUI* parent) {
    const float h = parent != nullptr ? parent->getHeight() : 0.f;
    measureAxis(h, marginBottom, paddingBottom, paddingTop, marginTop, height, boxSizing);
    updateChildrenRationalHeight(height.type == UIUnit::AUTO ? parent : this);
}

void NodeUI::updateChildrenRationalWidth(NodeUI* reference) {
    for (NodeUI* child : childElements()) child->updateRationalWidth(reference);
}

void NodeUI::updateChildrenRationalHeight(NodeUI* reference) {
    for (NodeUI* child : childElements()) child->updateRationalHeight(reference);
}

// The content size only; the two-flag overloads add padding and margin.
float NodeUI::getWidth() { return width.getSize(); }

float NodeUI::getHeight() { return height.getSize(); }

float NodeUI::getWidth(bool includePadding, bool includeMargin) {
    float w = getWidth();
    if (includePadding) w += paddingLeft.getSize() + paddingRight.getSize();
    if (includeMargin) w += marginLeft.getSize() + marginRight.getSize();
    return w;
}

float NodeUI::getHeight(bool includePadding, bool includeMargin) {
    float h = getHeight();
    if (includePadding) h += paddingBottom.getSize() + paddingTop.getSize();
    if (includeMargin) h += marginBottom.getSize() + marginTop.getSize();
    return h;
}

// The largest full width (padding and margin included) among the direct children; 0 when there are
// none.
float NodeUI::autoWidth() {
    const std::vector<NodeUI*> children = childElements();
    float largest = children.empty() ? 0.f : children.front()->getWidth(true, true);
    for (NodeUI* child : children) largest = std::max(largest, child->getWidth(true, true));
    return largest;
}

float NodeUI::autoHeight() {
    const std::vector<NodeUI*> children = childElements();
    float largest = children.empty() ? 0.f : children.front()->getHeight(true, true);
    for (NodeUI* child : children) largest = std::max(largest, child->getHeight(true, true));
    return largest;
}

// The background holder is scaled to the padded box without the margins, which only offset it.
void NodeUI::autoResize() {
    if (width.type == UIUnit::AUTO) width.measuredSize = autoWidth();
    if (height.type == UIUnit::AUTO) height.measuredSize = autoHeight();
    background->firstParent()->scale(getWidth(true, false), getHeight(true, false), 1.f, false);
    repositionChildren();
}

// The content origin ends up at margin plus padding from the element's origin: margin 10 and
// padding 5 put it at (15, 15).
void NodeUI::repositionChildren() {
    margin->translate(marginLeft.getSize(), marginBottom.getSize(), 0.f, false);
    padding->translate(paddingLeft.getSize(), paddingBottom.getSize(), 0.f, false);
}

// Children

Transform* NodeUI::addChild(NodeUI* child) {
    // Ratios are measured against this element before the child is attached; the wrapper returned
    // is the transform that layouts move.
    layoutDirty = true;
    child->updateRationalWidth(this);
    child->updateRationalHeight(this);
    return contents->addChild(child, true);
}

int NodeUI::removeChild(NodeUI* child) {
    // Only a child held by a wrapper of this element's own contents: anything else
    // (no parent, another element's child) is not ours to take apart.
    if (child == nullptr || child->parents.empty()) return -1;
    // The child is detached from its wrapper before the wrapper is deleted, and the caller keeps
    // the child. The index returned is the wrapper's place in contents.
    Transform* wrapper = child->parents.front();
    if (!contents->hasChild(wrapper)) return -1;
    const int index = contents->removeChild(wrapper);
    wrapper->removeChild(child);
    delete wrapper;
    layoutDirty = true;
    return index;
}

void NodeUI::forEachChild(const std::function<void(NodeUI*)>& fn, bool includeSelf) {
    // Descendants are visited before each element (deepest first); includeSelf only decides about
    // the element the walk starts from.
    for (NodeUI* child : childElements()) child->forEachChild(fn, true);
    if (includeSelf) fn(this);
}

std::vector<NodeUI*> NodeUI::childElements() const {
    std::vector<NodeUI*> elements;
    // Only the first child of each wrapper counts, and only when it is an element; other nodes in
    // contents are skipped.
    for (NodeChild* entry : contents->children) {
        auto* wrapper = dynamic_cast<Transform*>(entry);
        if (wrapper == nullptr || wrapper->children.empty()) continue;
        if (auto* element = dynamic_cast<NodeUI*>(wrapper->children.front())) elements.push_back(element);
    }
    return elements;
}

void NodeUI::translatePhysical(float x, float y, float z, bool relative) {
    if (parents.empty()) {
        Log::error("Cannot place an interface element that has no parent");
        return;
    }
    // Moves the wrapper holding the element, where layouts also write, not the element's own
    // transform.
    parents.front()->translate(x, y, z, relative);
}

// Mouse

void NodeUI::down() {
    isHovered = true;
    isDown = true;
    if (onMouseDown) onMouseDown();
}

void NodeUI::up() {
    // A click fires only while the pointer is over the element, and before the up callback.
    if (isHovered) click();
    isDown = false;
    if (onMouseUp) onMouseUp();
}

void NodeUI::click() {
    if (onClick) onClick();
}

void NodeUI::in() {
    isHovered = true;
    if (onMouseIn) onMouseIn();
}

void NodeUI::out() {
    isHovered = false;
    if (onMouseOut) onMouseOut();
}

void NodeUI::setMouseEnabled(bool enabled) {
    if (enabled == mouseEnabled) return;
    if (enabled) {
        autoResize();
        updateCollider();
    } else {
        deleteCollider();
    }
    mouseEnabled = enabled;
}

void NodeUI::updateCollider() {
    // The corners are the background mesh's unit square, (0,0) to (1,1), carried into world space
    // in the order top-left, top-right, bottom-right, bottom-left; the two triangles are 0-1-2 and
    // 2-3-0.
    const glm::mat4 m = background->meshTransform->getCumulativeModelMatrix();
    colliderCorners = {glm::vec3(m * glm::vec4(0.f, 1.f, 0.f, 1.f)), glm::vec3(m * glm::vec4(1.f, 1.f, 0.f, 1.f)),
                       glm::vec3(m * glm::vec4(1.f, 0.f, 0.f, 1.f)), glm::vec3(m * glm::vec4(0.f, 0.f, 0.f, 1.f))};
    const std::array<glm::vec3, 6> triangles = {colliderCorners[0], colliderCorners[1], colliderCorners[2],
                                                colliderCorners[2], colliderCorners[3], colliderCorners[0]};
    // One mesh serves every element: each element overwrites its six vertices right before
    // building its own hull from them.
    if (colliderMesh == nullptr) {
        colliderMesh = new TriMesh();
        ++colliderMesh->referenceCount;
        for (size_t i = 0; i < triangles.size(); ++i) colliderMesh->pushVert(Vertex());
        colliderMesh->dirty = true;
        registerRelease();
    }
    for (size_t i = 0; i < triangles.size(); ++i) {
        Vertex& vertex = colliderMesh->vertices[i];
        vertex.x = triangles[i].x;
        vertex.y = triangles[i].y;
        vertex.z = triangles[i].z;
    }
    if (!std::all_of(colliderCorners.begin(), colliderCorners.end(), allFinite)) {
        // Bullet's bounds would turn to NaN: no hull, so the element is never picked.
        deleteCollider();
        return;
    }
    setColliderAsConvexHull(colliderMesh);
    // The body is made once, with mass 0; later calls only set the hull again.
    if (body == nullptr) createRigidBody(0.f, static_cast<short>(0xffff), static_cast<short>(0xffff));
}

bool NodeUI::colliderContains(float x, float y) const {
    if (!std::all_of(colliderCorners.begin(), colliderCorners.end(), allFinite)) return false;
    // The point lies on the same side of all four edges (either winding); the corners
    // must enclose an area.
    bool anyPositive = false;
    bool anyNegative = false;
    double area = 0.0;
    // Each side value is the cross product of an edge with the point, and area sums twice the
    // signed shoelace area. Example with the corners (0,1), (1,1), (1,0), (0,0): the point (0.5,
    // 0.5) gives -0.5 on the first edge and no positive value, so it is inside; (2, 0.5) gives
    // -0.5 and then +1 on the second edge, so it is outside. A point on an edge gives 0 there and
    // still counts as inside.
    for (size_t i = 0; i < colliderCorners.size(); ++i) {
        const glm::dvec2 a(colliderCorners[i]);
        const glm::dvec2 b(colliderCorners[(i + 1) % colliderCorners.size()]);
        const double side = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        anyPositive = anyPositive || side > 0.0;
        anyNegative = anyNegative || side < 0.0;
        area += a.x * b.y - b.x * a.y;
    }
    return area != 0.0 && !(anyPositive && anyNegative);
}

bool NodeUI::rayHits(const btVector3& rayFrom, const btVector3& rayTo) const {
    if (!mouseEnabled || body == nullptr || shape == nullptr) return false;
    btTransform from;
    from.setIdentity();
    from.setOrigin(rayFrom);
    btTransform to;
    to.setIdentity();
    to.setOrigin(rayTo);
    btCollisionWorld::AllHitsRayResultCallback callback(rayFrom, rayTo);
    // Bullet's single-object test checks this body alone; the corner test then uses only the x and
    // y of the ray's start.
    btCollisionWorld::rayTestSingle(from, to, body, shape, body->getWorldTransform(), callback);
    return callback.hasHit() && colliderContains(rayFrom.x(), rayFrom.y());
}

// Frame

void NodeUI::update(Step* step) {
    updateMouse(step);
    updateFrame(step);
}

void NodeUI::updateMouse(Step* step) {
    // Measured first so that the collider below follows the new box.
    if (layoutDirty) autoResize();
    if (mouseEnabled) {
        updateCollider();
        // hitThisFrame is consumed and cleared here on each update in which it was set.
        if (hitThisFrame) {
            if (!isHovered) in();
            if (mouse->leftJustPressed()) {
                down();
            } else if (mouse->leftJustReleased()) {
                up();
            }
            hitThisFrame = false;
        } else {
            if (isHovered) out();
            // A release away from the element ends the press without an up event or a click.
            if (isDown && mouse->leftJustReleased()) isDown = false;
        }
        // The body's own update runs only while the mouse is enabled; the children are updated in
        // either case.
        NodeBulletBody::update(step);
    }
    childTransform->update(step);
}

void NodeUI::updateFrame(Step* step) {
    if (renderMode != TEXTURE) return;
    if (frameEntity != nullptr) frameEntity->update(step);
    forEachChild(
        [this](NodeUI* element) {
            // Any dirty element in the subtree, this one included, calls for a new picture;
            // renderCached clears the flag after redrawing.
            if (element->layoutDirty) renderFrameDirty = true;
        },
        true);
    if (renderFrameDirty) autoResize();
}

void NodeUI::render(MatrixStack* stack, RenderOptions* options) {
    // Any other mode draws nothing.
    if (renderMode == DIRECT) {
        renderDirect(stack, options);
    } else if (renderMode == TEXTURE) {
        renderCached(stack, options);
    }
}

namespace {

// The whole pixels of a padded length, or 0 when that is below one pixel or beyond what
// a GL texture can hold (the float would not even convert).
unsigned pictureLength(float length) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    GLint largestBuffer = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largestBuffer);
    largest = std::min(largest, largestBuffer);
    // The negated comparison also turns NaN into 0. Example: 99.7 gives 99 and 0.5 gives 0; with a
    // limit of 4096, a length of 4096.5 gives 4096 while 4097 gives 0.
    if (!(length >= 1.f) || length >= static_cast<float>(largest) + 1.f) return 0;
    return static_cast<unsigned>(length);
}

// The blend function in place, put back when this goes.
class SavedBlendFunction {
public:
    SavedBlendFunction() {
        // The colour and alpha factors are saved separately, since renderFrame sets them
        // separately.
        glGetIntegerv(GL_BLEND_SRC_RGB, &factors[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &factors[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &factors[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &factors[3]);
    }
    ~SavedBlendFunction() {
        glBlendFuncSeparate(static_cast<GLenum>(factors[0]), static_cast<GLenum>(factors[1]),
                            static_cast<GLenum>(factors[2]), static_cast<GLenum>(factors[3]));
    }
    SavedBlendFunction(const SavedBlendFunction&) = delete;
    SavedBlendFunction& operator=(const SavedBlendFunction&) = delete;

private:
    GLint factors[4] = {};
};

// The GL state that drawing the picture changes, put back when this goes.
class SavedFrameState {
public:
    SavedFrameState() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
        scissorTest = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    }
    ~SavedFrameState() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        // Depth and scissor tests are only switched back on, never off; the blend member is
        // restored after this body runs.
        if (depthTest) glEnable(GL_DEPTH_TEST);
        if (scissorTest) glEnable(GL_SCISSOR_TEST);
    }
    SavedFrameState(const SavedFrameState&) = delete;
    SavedFrameState& operator=(const SavedFrameState&) = delete;

private:
    GLint drawBuffer = 0;
    GLint readBuffer = 0;
    GLint viewport[4] = {};
    GLfloat clearColour[4] = {};
    bool depthTest = false;
    bool scissorTest = false;
    SavedBlendFunction blend;
};

}  // namespace

Texture* NodeUI::renderFrame() {
    const float boxWidth = getWidth(true, false);
    const float boxHeight = getHeight(true, false);
    const unsigned pixelsWide = pictureLength(boxWidth);
    const unsigned pixelsHigh = pictureLength(boxHeight);
    // A box that is too small or too large keeps the previous picture, or null when none has been
    // drawn yet.
    if (pixelsWide == 0 || pixelsHigh == 0) return frameTexture;

    {
        // Saved first: making or resizing the buffer binds frame buffer 0.
        const SavedFrameState saved;
        if (frameBuffer == nullptr) frameBuffer = new StandardFrameBuffer();
        frameBuffer->load();
        frameBuffer->resize(pixelsWide, pixelsHigh);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer->frameBufferId);
        glViewport(0, 0, static_cast<GLsizei>(pixelsWide), static_cast<GLsizei>(pixelsHigh));
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.f, 0.f, 0.f, 0.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Colour weighted by its alpha over the transparent start, coverage added up:
        // the picture holds premultiplied colour (shown with GL_ONE, see renderCached).
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

        // One buffer pixel per unit over the background box, which starts past the
        // margins in the element's own coordinates.
        const float left = marginLeft.getSize();
        const float bottom = marginBottom.getSize();
        // The pixel counts are truncated, so a box 100.6 wide shows only its first 100 units.
        OrthographicCamera camera(left, left + static_cast<float>(pixelsWide), bottom,
                                  bottom + static_cast<float>(pixelsHigh), -1000.f, 1000.f);
        MatrixStack stack;
        const glm::mat4 projection = camera.getProjectionMatrix();
        const glm::mat4 view = camera.getViewMatrix();
        stack.setProjectionMatrix(&projection);
        stack.setViewMatrix(&view);
        // Draws with options and a stack of its own, not the caller's.
        RenderOptions options;
        renderDirect(&stack, &options);
    }

    // By this point the saved GL state is back, before the picture is read.
    if (frameTexture == nullptr) {
        frameTexture = new Texture(frameBuffer);  // reads the picture itself
        frameTexture->useMipmaps = false;          // shown pixel for pixel, never minified
    } else {
        frameTexture->readFrameBuffer(frameBuffer);
        // A later picture is read into the same texture, which is then unloaded and loaded again.
        frameTexture->unload();
        frameTexture->load();
    }
    return frameTexture;
}

MeshEntity* NodeUI::getFrameEntity() {
    if (frameEntity != nullptr) return frameEntity;
    // Null while no picture can be made, as for a box below one pixel.
    if (frameTexture == nullptr && renderFrame() == nullptr) return nullptr;
    if (frameShader == nullptr) makeFrameShader();
    frameEntity = new MeshEntity(velk::makeSquarePlaneMesh(0.5f), frameShader, true);
    frameEntity->mesh->pushTexture2D(frameTexture);
    // Nearest filtering with one buffer pixel per unit keeps the picture exact.
    frameEntity->mesh->magFilter = GL_NEAREST;
    frameEntity->mesh->minFilter = GL_NEAREST;
    // The holder stays outside the scene tree; renderCached draws it directly and the destructor
    // deletes it.
    auto* holder = new Transform();
    holder->addChild(frameEntity, false);
    return frameEntity;
}

void NodeUI::renderCached(MatrixStack* stack, RenderOptions* options) {
    if (!visible) return;
    const float boxWidth = getWidth(true, false);
    const float boxHeight = getHeight(true, false);
    if (pictureLength(boxWidth) == 0 || pictureLength(boxHeight) == 0) return;
    // Read before getFrameEntity, which draws the first picture, so that a fresh picture is not
    // drawn twice.
    const bool pictureMissing = frameTexture == nullptr;
    if (getFrameEntity() == nullptr) return;
    if (renderFrameDirty) {
        // A missing picture was drawn just now, by getFrameEntity.
        if (!pictureMissing) renderFrame();
        renderFrameDirty = false;
    }
    // Over the background box; y flipped, since the buffer's first row is the bottom.
    Transform* holder = frameEntity->firstParent();
    // Example: a margin of 10 on left and bottom and an 80 by 40 box give scale (80, -40) and
    // centre (50, 30).
    holder->scale(boxWidth, -boxHeight, 1.f, false);
    holder->translate(marginLeft.getSize() + boxWidth * 0.5f, marginBottom.getSize() + boxHeight * 0.5f, 0.f,
                      false);
    // The saved blend function comes back when this method returns.
    const SavedBlendFunction saved;
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the picture is premultiplied
    holder->render(stack, options);
}

void NodeUI::renderDirect(MatrixStack* stack, RenderOptions* options) {
    // All backgrounds using the shared shader share its tint and alpha components, so each element
    // writes its colour into them right before its own draw, even when hidden, and marks them
    // dirty.
    auto* shader = dynamic_cast<ComponentShaderBase*>(background->shader);
    auto* tint = shader != nullptr && shader->components.size() >= 4
                     ? dynamic_cast<ShaderComponentTint*>(shader->components[2])
                     : nullptr;
    auto* alpha = tint != nullptr ? dynamic_cast<ShaderComponentAlpha*>(shader->components[3]) : nullptr;
    if (alpha == nullptr) velk::fatal("an interface background's shader lacks its tint and alpha components");
    tint->red = bgColor.r;
    tint->green = bgColor.g;
    tint->blue = bgColor.b;
    tint->makeDirty();
    alpha->alpha = bgColor.a;
    alpha->makeDirty();
    if (!visible) return;
    // A background of alpha 0 changes no pixel, but layouts are as large as the window:
    // drawing their invisible boxes cost a software renderer most of its frame. Nor does
    // one without width or height (every glyph's): each draw, though it covers nothing,
    // costs a software renderer a full copy of its drawing state.
    const bool backgroundShown = background->visible;
    const glm::vec3& size = background->firstParent()->scaleVector;
    // Hidden only for this draw; the flag is restored below, and the children still draw.
    if (bgColor.a == 0.f || size.x == 0.f || size.y == 0.f) background->visible = false;
    childTransform->render(stack, options);
    background->visible = backgroundShown;
}

void NodeUI::load() {
    // The shared background shader is loaded and unloaded along with each element.
    childTransform->load();
    NodeLoadable::load();
    if (bgShader != nullptr) bgShader->load();
}

void NodeUI::unload() {
    childTransform->unload();
    NodeLoadable::unload();
    if (bgShader != nullptr) bgShader->unload();
}
