// Linear layouts inside a real interface root: where the wrappers of the children sit
// and how large the layout's content is once the layout has settled, for both
// directions, every alignment, children sized in pixels, as ratios and automatically,
// children with margins, and layouts of automatic, pixel and ratio size.
#include "engine/graphics/Plane.h"
#include "engine/ui/HorizontalLinearLayout.h"
#include "engine/ui/VerticalLinearLayout.h"

#include "UITestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using velk::test::LayerTest;

namespace {

enum Kind { H, V };

// One child: the values given to setWidth and setHeight (boxSizing 0), its margin, and
// whether it is automatic around a pixel child of its own.
struct Child {
    float w, h;
    float margin = 0.f;
    bool autoAroundChild = false;  // w and h then give the inner child's size
};

// Three children of full sizes 40 by 10, 60 by 30 and 20 by 20, used by most rows.
const std::vector<Child> ABC = {{40.f, 10.f}, {60.f, 30.f}, {20.f, 20.f}};

struct Row {
    const char* what;
    Kind kind;
    int horizontal, vertical;  // alignments
    float layoutW, layoutH;    // as given to setWidth and setHeight; -1 automatic
    std::vector<Child> children;
    std::vector<glm::vec2> wrappers;  // expected, in child order
    glm::vec2 content;                // expected
};

TEST_F(LayerTest, LinearLayoutsPlaceTheirChildrenOnceSettled) {
    const int L = LinearLayout::LEFT, C = LinearLayout::CENTER, R = LinearLayout::RIGHT;
    const int B = LinearLayout::BOTTOM, T = LinearLayout::TOP;
    const Row rows[] = {
        {"row, automatic, bottom", H, L, B, -1.f, -1.f, ABC, {{0, 0}, {40, 0}, {100, 0}}, {120, 30}},
        {"row, vertical centre: anchor 15", H, L, C, -1.f, -1.f, ABC, {{0, 10}, {40, 0}, {100, 5}}, {120, 30}},
        {"row, top", H, L, T, -1.f, -1.f, ABC, {{0, 20}, {40, 0}, {100, 10}}, {120, 30}},
        {"row, automatic: every alignment along it places alike", H, R, B, -1.f, -1.f, ABC,
         {{0, 0}, {40, 0}, {100, 0}}, {120, 30}},
        {"row 200 wide, centre", H, C, B, 200.f, -1.f, ABC, {{40, 0}, {80, 0}, {140, 0}}, {200, 30}},
        {"row 200 wide, right", H, R, B, 200.f, -1.f, ABC, {{80, 0}, {120, 0}, {180, 0}}, {200, 30}},
        {"row of the whole root (ratio 1), centre", H, C, B, 1.f, -1.f, ABC, {{140, 0}, {180, 0}, {240, 0}},
         {400, 30}},
        {"column, automatic: the first child on top", V, L, B, -1.f, -1.f, ABC, {{0, 50}, {0, 20}, {0, 0}},
         {60, 60}},
        {"column, horizontal centre: anchor 30", V, C, B, -1.f, -1.f, ABC, {{10, 50}, {0, 20}, {20, 0}}, {60, 60}},
        {"column, right", V, R, B, -1.f, -1.f, ABC, {{20, 50}, {0, 20}, {40, 0}}, {60, 60}},
        {"column 100 high, top", V, L, T, -1.f, 100.f, ABC, {{0, 90}, {0, 60}, {0, 40}}, {60, 100}},
        {"column 100 high, centre", V, L, C, -1.f, 100.f, ABC, {{0, 70}, {0, 40}, {0, 20}}, {60, 100}},
        {"alignment 5 counts as left and bottom", H, 5, 5, 200.f, 100.f, ABC, {{0, 0}, {40, 0}, {100, 0}},
         {200, 100}},
        {"no children", H, C, C, -1.f, -1.f, {}, {}, {0, 0}},
        {"a child's margins widen its slot", H, L, B, -1.f, -1.f, {{20.f, 10.f, 5.f}, {10.f, 10.f}},
         {{0, 0}, {30, 0}}, {40, 20}},
        // Ratios of an automatic layout measure against the root (400 by 300).
        {"ratio children in a row", H, L, T, -1.f, -1.f, {{0.25f, 0.1f}, {50.f, 20.f}}, {{0, 0}, {100, 10}},
         {150, 30}},
        {"an automatic child around a 30 by 15 child", V, R, B, -1.f, -1.f, {{30.f, 15.f, 0.f, true}, {20.f, 20.f}},
         {{0, 20}, {10, 0}}, {30, 35}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LinearLayout* layout = row.kind == H ? static_cast<LinearLayout*>(new HorizontalLinearLayout(world))
                                             : static_cast<LinearLayout*>(new VerticalLinearLayout(world));
        layout->horizontalAlignment = row.horizontal;
        layout->verticalAlignment = row.vertical;
        if (row.layoutW >= 0.f) layout->setWidth(row.layoutW);
        if (row.layoutH >= 0.f) layout->setHeight(row.layoutH);
        std::vector<NodeUI*> children;
        for (const Child& c : row.children) {
            NodeUI* e;
            if (c.autoAroundChild) {
                e = element(layout, -1.f, -1.f);
                element(e, c.w, c.h);
            } else {
                e = element(layout, c.w, c.h);
            }
            e->setMargin(c.margin);
            children.push_back(e);
        }
        layer->addChild(layout);
        ASSERT_TRUE(settle());

        ASSERT_EQ(children.size(), row.wrappers.size());
        for (size_t i = 0; i < children.size(); ++i) {
            const glm::vec3 at = children[i]->parents.front()->translationVector;
            EXPECT_FLOAT_EQ(at.x, row.wrappers[i].x) << "child " << i;
            EXPECT_FLOAT_EQ(at.y, row.wrappers[i].y) << "child " << i;
            EXPECT_FLOAT_EQ(at.z, 0.f) << "child " << i;
        }
        EXPECT_FLOAT_EQ(layout->getWidth(), row.content.x);
        EXPECT_FLOAT_EQ(layout->getHeight(), row.content.y);
        EXPECT_EQ(layout->mouseEnabled, false);

        layer->removeChild(layout);
        delete layout;
    }
}

TEST_F(LayerTest, MarginsShowInsideTheSlotAndChangesArriveOneFrameLaterPerLevel) {
    // The background of a child with margins 5 starts 5 into its slot: 25 pixels into
    // the row after a first child 20 wide.
    auto* row = new HorizontalLinearLayout(world);
    element(row, 20.f, 10.f);
    NodeUI* second = element(row, 20.f, 10.f);
    second->setMargin(5.f);
    layer->addChild(row);
    row->translatePhysical(100.f, 50.f, 0.f, false);
    ASSERT_TRUE(settle());
    const glm::vec4 corner = second->background->meshTransform->getCumulativeModelMatrix() * glm::vec4(0, 0, 0, 1);
    EXPECT_FLOAT_EQ(corner.x, 125.f);
    EXPECT_FLOAT_EQ(corner.y, 55.f);

    // A child that grows reaches the column that holds its row two updates later: the
    // row re-measures at its next update, after the column has measured itself.
    auto* column = new VerticalLinearLayout(world);
    auto* inner = new HorizontalLinearLayout(world);
    NodeUI* grows = element(inner, 10.f, 10.f);
    column->addChild(inner);
    layer->addChild(column);
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(column->getHeight(), 10.f);
    grows->setHeight(40.f);
    frame();
    EXPECT_FLOAT_EQ(inner->getHeight(), 40.f) << "the row re-measures at its next update";
    EXPECT_FLOAT_EQ(column->getHeight(), 10.f) << "the column measured before the row";
    frame();
    EXPECT_FLOAT_EQ(column->getHeight(), 40.f);
}

}  // namespace
