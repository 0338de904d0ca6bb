#include "engine/ui/NodeUI.h"

#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/core/Velk.h"
#include "engine/graphics/MeshEntity.h"
#include "engine/graphics/Plane.h"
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

ComponentShaderBase* NodeUI::bgShader = nullptr;
TriMesh* NodeUI::colliderMesh = nullptr;

namespace {

// Whether the shutdown hook that gives back the shared objects is registered.
bool releaseRegistered = false;

bool allFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void NodeUI::registerRelease() {
    if (releaseRegistered) return;
    releaseRegistered = true;
    velk::addShutdownHook(&NodeUI::releaseShared);
}

void NodeUI::releaseShared() {
    // The holders' own references: backgrounds still drawing with the shader keep it.
    if (bgShader != nullptr) bgShader->release();
    bgShader = nullptr;
    if (colliderMesh != nullptr) colliderMesh->release();
    colliderMesh = nullptr;
    releaseRegistered = false;
}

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

NodeUI::NodeUI(BulletWorld* world, bool mouseEnabled)
    : NodeBulletBody(world),
      mouseEnabled(!mouseEnabled),  // so that setMouseEnabled below acts
      mouse(Mouse::getInstance()),
      contents(new Transform()),
      background(new Plane(glm::vec3(-0.5f, -0.5f, 0.f), 1.f)),
      margin(new Transform()),
      padding(new Transform()) {
    if (bgShader == nullptr) makeSharedShader();
    background->setShader(bgShader, true);
    childTransform->addChild(margin, false);
    margin->addChild(background, true);
    margin->addChild(padding, false);
    padding->addChild(contents, false);
    setPadding(0.f);
    setMargin(0.f);
    setMouseEnabled(mouseEnabled);
}

NodeUI::~NodeUI() {
    delete frameBuffer;
    frameBuffer = nullptr;
    if (frameTexture != nullptr && (frameTexture->referenceCount == 0 || frameTexture->referenceCount == -1) &&
        frameTexture->autoRelease) {
        delete frameTexture;
    }
    frameTexture = nullptr;
    // The frame entity hangs under a holder of its own, outside the tree; the holder
    // exists only once the cached picture was made.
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
            updateRationalWidth(nullptr);
            updateChildrenRationalWidth(this);
            break;
        default:
            setPixelWidth(v);
    }
}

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

void NodeUI::autoResize() {
    if (width.type == UIUnit::AUTO) width.measuredSize = autoWidth();
    if (height.type == UIUnit::AUTO) height.measuredSize = autoHeight();
    background->firstParent()->scale(getWidth(true, false), getHeight(true, false), 1.f, false);
    repositionChildren();
}

void NodeUI::repositionChildren() {
    margin->translate(marginLeft.getSize(), marginBottom.getSize(), 0.f, false);
    padding->translate(paddingLeft.getSize(), paddingBottom.getSize(), 0.f, false);
}

// Children

Transform* NodeUI::addChild(NodeUI* child) {
    layoutDirty = true;
    child->updateRationalWidth(this);
    child->updateRationalHeight(this);
    return contents->addChild(child, true);
}

int NodeUI::removeChild(NodeUI* child) {
    // Only a child held by a wrapper of this element's own contents: anything else
    // (no parent, another element's child) is not ours to take apart.
    if (child == nullptr || child->parents.empty()) return -1;
    Transform* wrapper = child->parents.front();
    if (!contents->hasChild(wrapper)) return -1;
    const int index = contents->removeChild(wrapper);
    wrapper->removeChild(child);
    delete wrapper;
    layoutDirty = true;
    return index;
}

void NodeUI::forEachChild(const std::function<void(NodeUI*)>& fn, bool includeSelf) {
    for (NodeUI* child : childElements()) child->forEachChild(fn, true);
    if (includeSelf) fn(this);
}

std::vector<NodeUI*> NodeUI::childElements() const {
    std::vector<NodeUI*> elements;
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
    parents.front()->translate(x, y, z, relative);
}

// Mouse

void NodeUI::down() {
    isHovered = true;
    isDown = true;
    if (onMouseDown) onMouseDown();
}

void NodeUI::up() {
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
    const glm::mat4 m = background->meshTransform->getCumulativeModelMatrix();
    colliderCorners = {glm::vec3(m * glm::vec4(0.f, 1.f, 0.f, 1.f)), glm::vec3(m * glm::vec4(1.f, 1.f, 0.f, 1.f)),
                       glm::vec3(m * glm::vec4(1.f, 0.f, 0.f, 1.f)), glm::vec3(m * glm::vec4(0.f, 0.f, 0.f, 1.f))};
    const std::array<glm::vec3, 6> triangles = {colliderCorners[0], colliderCorners[1], colliderCorners[2],
                                                colliderCorners[2], colliderCorners[3], colliderCorners[0]};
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
    if (body == nullptr) createRigidBody(0.f, static_cast<short>(0xffff), static_cast<short>(0xffff));
}

bool NodeUI::colliderContains(float x, float y) const {
    if (!std::all_of(colliderCorners.begin(), colliderCorners.end(), allFinite)) return false;
    // The point lies on the same side of all four edges (either winding); the corners
    // must enclose an area.
    bool anyPositive = false;
    bool anyNegative = false;
    double area = 0.0;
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
    btCollisionWorld::rayTestSingle(from, to, body, shape, body->getWorldTransform(), callback);
    return callback.hasHit() && colliderContains(rayFrom.x(), rayFrom.y());
}

// Frame

void NodeUI::update(Step* step) {
    updateMouse(step);
    updateFrame(step);
}

void NodeUI::updateMouse(Step* step) {
    if (layoutDirty) autoResize();
    if (mouseEnabled) {
        updateCollider();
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
            if (isDown && mouse->leftJustReleased()) isDown = false;
        }
        NodeBulletBody::update(step);
    }
    childTransform->update(step);
}

void NodeUI::updateFrame(Step*) {
    // Only the cached-picture mode has work here; the direct mode has none.
}

void NodeUI::render(MatrixStack* stack, RenderOptions* options) {
    if (renderMode == DIRECT) renderDirect(stack, options);
}

void NodeUI::renderDirect(MatrixStack* stack, RenderOptions* options) {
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
    if (visible) childTransform->render(stack, options);
}

void NodeUI::load() {
    childTransform->load();
    NodeLoadable::load();
    if (bgShader != nullptr) bgShader->load();
}

void NodeUI::unload() {
    childTransform->unload();
    NodeLoadable::unload();
    if (bgShader != nullptr) bgShader->unload();
}
