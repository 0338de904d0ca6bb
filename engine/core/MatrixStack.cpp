/*
 * Keeps the model matrix with a save stack and caches the view-projection and full products. Every
 * setter marks the caches dirty, and getMVP rebuilds only what changed.
 */
#include "engine/core/MatrixStack.h"

#include "engine/core/Log.h"

void MatrixStack::pushMatrix() { matrixStack.push_back(currentModelMatrix); }

void MatrixStack::popMatrix() {
    if (matrixStack.empty()) {
        // The matrix is reset before the stop, so when a fatal handler throws instead of exiting,
        // the model matrix is left as identity.
        currentModelMatrix = glm::mat4(1.0f);
        velk::fatal("MatrixStack::popMatrix: the matrix stack is empty");
    }
    currentModelMatrix = matrixStack.back();
    matrixStack.pop_back();
    mvpDirty = true;
}

void MatrixStack::applyMatrix(glm::mat4 m) {
    currentModelMatrix = currentModelMatrix * m;
    mvpDirty = true;
}

void MatrixStack::resetCurrentMatrix() {
    currentModelMatrix = glm::mat4(1.0f);
    mvpDirty = true;
}

void MatrixStack::setViewMatrix(const glm::mat4* view) {
    viewMatrix = *view;
    vpDirty = true;
    mvpDirty = true;
}

void MatrixStack::setProjectionMatrix(const glm::mat4* projection) {
    projectionMatrix = *projection;
    vpDirty = true;
    mvpDirty = true;
}

const glm::mat4* MatrixStack::getMVP() {
    if (mvpDirty) {
        if (vpDirty) {
            vp = projectionMatrix * viewMatrix;
            vpDirty = false;
        }
        // The model matrix is rightmost, so it is applied to vertices first.
        mvp = vp * currentModelMatrix;
        mvpDirty = false;
    }
    return &mvp;
}
