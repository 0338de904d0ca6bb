/*
 * Checks MatrixStack's lazily computed product. getMVP returns projection times view times model
 * and caches both vp and mvp. Only setting the projection or view, applying, pushing, popping or
 * resetting the model marks them dirty for recomputation. Tests write the caches directly to prove
 * when they are reused. The file also covers popping an empty stack as a fatal stop and the
 * defaults of RenderOptions and VoxRenderOptions.
 */
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace {

const glm::mat4 I(1.0f);

TEST(MatrixStack, FreshStackGivesIdentityWithoutComputing) {
    MatrixStack stack;
    // The returned identity proves that getMVP neither reads vp nor recomputes while both dirty
    // flags are clear.
    stack.vp = glm::mat4(2.0f);  // a stale cache stays unused while nothing is dirty
    EXPECT_EQ(*stack.getMVP(), I);
    EXPECT_FALSE(stack.mvpDirty);
    EXPECT_FALSE(stack.vpDirty);
}

TEST(MatrixStack, ProductIsProjectionViewModelAndCached) {
    MatrixStack stack;
    const glm::mat4 P = glm::perspective(1.0f, 1.5f, 0.1f, 100.0f);
    const glm::mat4 V = glm::translate(I, glm::vec3(1, 2, 3));
    const glm::mat4 M = glm::scale(I, glm::vec3(2, 3, 4));
    stack.setProjectionMatrix(&P);
    stack.setViewMatrix(&V);
    stack.applyMatrix(M);
    const glm::mat4* mvp = stack.getMVP();
    // The factors multiply as P * V * M, so with column vectors the model acts first; P * V is
    // kept in vp for reuse when only the model changes.
    EXPECT_EQ(*mvp, P * V * M);
    EXPECT_EQ(stack.vp, P * V);
    // Because no factor changed since the last call, getMVP returns this overwritten cache instead
    // of recomputing it.
    stack.mvp = glm::mat4(7.0f);  // unchanged factors: the cache is returned as it is
    EXPECT_EQ(*stack.getMVP(), glm::mat4(7.0f));
}

TEST(MatrixStack, PushApplyPopRestoresAndDirties) {
    MatrixStack stack;
    const glm::mat4 A = glm::translate(I, glm::vec3(1, 0, 0));
    const glm::mat4 B = glm::rotate(I, 0.5f, glm::vec3(0, 0, 1));
    stack.applyMatrix(A);
    stack.getMVP();
    stack.pushMatrix();
    stack.applyMatrix(B);
    // applyMatrix multiplies on the right, so B acts inside A's frame and A followed by B gives A
    // * B.
    EXPECT_EQ(stack.currentModelMatrix, A * B);
    stack.getMVP();
    // The pop restores the pushed model A and marks mvp dirty even though it was just computed.
    // The next getMVP therefore gives A, because P and V are still identity.
    stack.popMatrix();
    EXPECT_EQ(stack.currentModelMatrix, A);
    EXPECT_TRUE(stack.mvpDirty);
    EXPECT_EQ(*stack.getMVP(), A);
    EXPECT_TRUE(stack.matrixStack.empty());
    // Resets the model to identity; with identity P and V, the product is I.
    stack.resetCurrentMatrix();
    EXPECT_EQ(*stack.getMVP(), I);
}

TEST(MatrixStackDeathTest, PopOfEmptyStackIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MatrixStack stack;
    // The pattern requires only that the text after "fatal: " mentions "empty".
    EXPECT_EXIT(stack.popMatrix(), ::testing::ExitedWithCode(2), "^fatal: .*empty");
}

TEST(RenderOptions, Defaults) {
    RenderOptions options;
    EXPECT_TRUE(options.alphaEnabled);
    EXPECT_TRUE(options.depthEnabled);
    EXPECT_EQ(options.shader, nullptr);
    EXPECT_EQ(options.overrideShader, nullptr);
    EXPECT_EQ(options.lights, nullptr);
    EXPECT_EQ(options.currentVao, 0u);
    EXPECT_EQ(options.currentProgram, 0u);
    const float black[4] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(options.clearColour[i], black[i]);
    // The argument true ends up in cheatCodeActive, while the base defaults such as alphaEnabled
    // carry over.
    VoxRenderOptions vox(true);
    EXPECT_EQ(vox.blurredDepthTexture, 0u);
    EXPECT_TRUE(vox.cheatCodeActive);
    EXPECT_TRUE(vox.alphaEnabled);
}

}  // namespace
