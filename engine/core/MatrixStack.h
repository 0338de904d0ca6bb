// MatrixStack.h: view, projection and model matrices of a render pass, with lazily
// cached view-projection and model-view-projection products. Depends on GLM and Log.h.
#pragma once

#include <glm/glm.hpp>

#include <vector>

// Matrices of one render pass; products are column-vector products (P x V x M).
class MatrixStack {
public:
    glm::mat4 viewMatrix{1.0f};
    glm::mat4 projectionMatrix{1.0f};
    glm::mat4 mvp{1.0f};
    bool mvpDirty = false;
    glm::mat4 vp{1.0f};
    bool vpDirty = false;
    glm::mat4 currentModelMatrix{1.0f};
    std::vector<glm::mat4> matrixStack;

    // Saves a copy of the current model matrix.
    void pushMatrix();
    // Restores the last saved model matrix; popping an empty stack is fatal.
    void popMatrix();
    // current := current x m.
    void applyMatrix(glm::mat4 m);
    void resetCurrentMatrix();
    void setViewMatrix(const glm::mat4* view);
    void setProjectionMatrix(const glm::mat4* projection);
    // The cached projection x view x model, recomputed only when a factor changed.
    const glm::mat4* getMVP();
};
