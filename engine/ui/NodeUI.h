// NodeUI.h: the interface element: an entity with a box model (margins, paddings and a
// content area whose width and height are pixels, a ratio of the parent's content or
// automatic), a tinted background, an ordered list of child elements, and mouse input
// through a picking collider. Depends on NodeBulletBody (the collider's static body),
// UIUnit, Mouse, Plane, TriMesh, ComponentShaderBase with the projection, texture, tint
// and alpha components, and Bullet; a GL context must be current from construction on.
//
// Node tree: childTransform > margin > (wrapper > background, padding > contents >
// one wrapper per child element). The element's origin is the lower-left corner of its
// margin box; the background covers paddings and content. Elements are placed by the
// wrapper that holds them in their parent's contents.
//
// Picking: the interface root casts a ray each frame and leaves the answer in
// hitThisFrame (see rayHits); the element's next update turns it, with that frame's
// button edges, into enter, leave, down, up and click events.
//
// Render modes: DIRECT draws the background and the children every frame; TEXTURE
// draws the padded box (background and children) into a frame buffer of its own, one
// buffer pixel per interface unit, and shows that picture on a quad over the background
// box. The picture holds premultiplied colour, so translucent elements composite as
// they would drawn directly. Nothing is cached across updates while layoutDirty stays
// set (it always does), so the picture is redrawn after every update.
#pragma once

#include "engine/physics/NodeBulletBody.h"
#include "engine/ui/UIUnit.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <vector>

class ComponentShaderBase;
class MeshEntity;
class Mouse;
class Plane;
class StandardFrameBuffer;
class Texture;
class TriMesh;

class NodeUI : public NodeBulletBody {
public:
    enum RenderMode { DIRECT = 0, TEXTURE = 1 };

    bool mouseEnabled;
    UIUnit marginLeft;
    UIUnit marginRight;
    UIUnit marginBottom;
    UIUnit marginTop;
    UIUnit paddingLeft;
    UIUnit paddingRight;
    UIUnit paddingBottom;
    UIUnit paddingTop;
    Mouse* mouse;
    bool isHovered = false;
    bool isDown = false;
    // Nothing clears it: every update re-measures the element.
    bool layoutDirty = true;
    // Holds one wrapper Transform per child element.
    Transform* contents;
    // The content size, without paddings and margins.
    UIUnit width;
    UIUnit height;
    // Red, green and blue are offsets added to the background's white; alpha scales its
    // opacity: (0, 0, 0, 1) is opaque white, (-1, -1, -1, 1) black, alpha 0 invisible.
    glm::vec4 bgColor{0.f, 0.f, 0.f, 1.f};
    // The unit square from (0, 0) to (1, 1), scaled to the padded size.
    Plane* background;
    // The cached-picture objects; null until that mode needs them. The frame entity
    // hangs under a holder Transform of its own, outside the element's tree.
    StandardFrameBuffer* frameBuffer = nullptr;
    Texture* frameTexture = nullptr;
    MeshEntity* frameEntity = nullptr;
    int renderMode = DIRECT;
    // 1: a width or height given includes the margins and paddings, which are taken off
    // to get the content size; 0: the given size is the content size.
    int boxSizing = 1;
    std::function<void()> onClick;
    std::function<void()> onMouseIn;
    std::function<void()> onMouseOut;
    std::function<void()> onMouseUp;
    std::function<void()> onMouseDown;
    // Written by the interface root's picking, consumed by the next update.
    bool hitThisFrame = false;
    bool renderFrameDirty = true;
    Transform* margin;
    Transform* padding;
    // The background's corners in the interface's coordinates at the last collider
    // build: top left, top right, bottom right, bottom left.
    std::array<glm::vec3, 4> colliderCorners{};

    // Shared by every element; each holder below keeps a reference of its own, given back
    // by releaseShared, which runs when their GL context goes (velk::releaseContextObjects).
    // Components: projection, texture, tint (0, 0, 0), alpha 1. Each element writes its
    // colour into the tint and alpha just before its background is drawn.
    static ComponentShaderBase* bgShader;
    // Carries the six corner points of one element at a time to its hull; never drawn.
    static TriMesh* colliderMesh;
    // Shows the cached pictures: projection and texture only, no tint (the picture
    // already holds the element's colours).
    static ComponentShaderBase* frameShader;
    static void releaseShared();

    // world is the interface root's; a mouse-enabled element is measured and gets its
    // collider at once.
    NodeUI(BulletWorld* world, bool mouseEnabled = false);
    // Deletes the element's tree with every child element.
    ~NodeUI() override;

    // Moves the element by the wrapper that placed it in its parent (not by its body).
    // Without a parent: an error, and nothing moves.
    void translatePhysical(float x, float y, float z, bool relative) override;

    // Events (see updateMouse); each calls its callback when one is set.
    virtual void down();
    virtual void up();
    virtual void click();
    virtual void in();
    virtual void out();

    // Re-measures automatic sizes, scales the background and places the inner nodes.
    virtual void autoResize();

    // Draws the padded box into the frame buffer (made on first use, sized to the
    // whole pixels of the padded size) and copies it into the frame texture, which it
    // returns. The viewport, the frame-buffer bindings, the depth and scissor tests,
    // the blend function and the clear colour are as before afterwards; no file is
    // written. A padded size below one pixel (or beyond the GL limits) draws nothing
    // and leaves the texture as it was (null before the first picture).
    virtual Texture* renderFrame();
    // The quad that shows the frame texture, made on first use (which draws the first
    // picture); null while there is no picture to show.
    virtual MeshEntity* getFrameEntity();

    // Sizes: the content size; with includePadding and includeMargin the padded and the
    // full box (as the parent places it).
    virtual float getWidth(bool includePadding, bool includeMargin);
    virtual float getWidth();
    virtual float getHeight(bool includePadding, bool includeMargin);
    virtual float getHeight();

    // Appends child under a new wrapper in contents and measures its ratios against this
    // element; returns the wrapper (null when refused).
    virtual Transform* addChild(NodeUI* child);
    // Takes one of this element's own children out (its wrapper is deleted): the child
    // survives without a parent and belongs to the caller. Returns its former position,
    // or -1 with nothing changed for an element that is not a child of this one.
    virtual int removeChild(NodeUI* child);
    // Every descendant element before its parent; this element last when includeSelf.
    virtual void forEachChild(const std::function<void(NodeUI*)>& fn, bool includeSelf);
    // The largest full width (height) among the child elements; 0 without children.
    virtual float autoWidth();
    virtual float autoHeight();
    virtual void repositionChildren();

    void setMargin(float v);
    void setPadding(float v);
    void setPadding(float leftRight, float bottomTop);
    // Classified as UIUnit::setSize does: automatic, a ratio of the parent's content, or
    // pixels through setPixelWidth (setPixelHeight).
    void setWidth(float v);
    void setHeight(float v);
    // Pixels as given, less the margins and paddings of this moment when boxSizing is 1.
    void setPixelWidth(float px);
    void setPixelHeight(float px);
    // Measures the ratio units against parent's content size (0 for null).
    void updateRationalWidth(NodeUI* parent);
    void updateRationalHeight(NodeUI* parent);
    void updateChildrenRationalWidth(NodeUI* reference);
    void updateChildrenRationalHeight(NodeUI* reference);

    // Switches picking on (measured, collider built) or off (the body and its shape are
    // taken out and deleted). Acts only on a change.
    void setMouseEnabled(bool enabled);
    // Rebuilds the collider from the background's place in the interface. A corner that
    // is not finite leaves the element without a collider.
    void updateCollider();
    // Whether the interface's picking ray (along z through one point) picks this
    // element: Bullet's ray test hits the collider and the point lies within the four
    // corners (Bullet gives rare hits a few pixels outside a flat hull).
    bool rayHits(const btVector3& rayFrom, const btVector3& rayTo) const;
    // The point (x, y) lies within the collider's four corners (edges included); never
    // for corners that are not finite or enclose no area.
    bool colliderContains(float x, float y) const;

    // Measures, delivers the mouse events, then updates the children.
    void update(Step* step) override;
    void updateMouse(Step* step);
    // TEXTURE mode: updates the frame entity and marks the picture for redrawing when
    // any element of the subtree has its layout dirty; DIRECT mode: nothing.
    void updateFrame(Step* step);
    void render(MatrixStack* stack, RenderOptions* options) override;
    // Writes bgColor into the shared shader, then draws the background and the children
    // (nothing of either while hidden).
    void renderDirect(MatrixStack* stack, RenderOptions* options);
    // Redraws the picture when it is marked, then shows it over the background box
    // (nothing while hidden or without a picture).
    void renderCached(MatrixStack* stack, RenderOptions* options);
    void load() override;
    void unload() override;

    // The child elements: the first child of each wrapper in contents, in order.
    std::vector<NodeUI*> childElements() const;

private:
    static void makeSharedShader();
    static void makeFrameShader();
    static void registerRelease();
};
