// The staged logo models read as the splash scenes read them: one shape each, every
// corner with a texture coordinate inside the texture and a unit normal (the maker
// logo is lit; a zero normal would leave it with the ambient term only).
#include "engine/graphics/ObjLoader.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(SplashAssets, LogoModelsHaveOneShapeTextureCoordinatesAndUnitNormals) {
    for (const char* name : {"Orvane2_logo.obj", "quillbrook-logo-noheart.obj", "quillbrook-logo-heartonly.obj"}) {
        SCOPED_TRACE(name);
        const std::vector<velk::ObjShape> shapes =
            velk::parseObj(std::string(VELK_RUNTIME_DIR) + "/assets/engine basics/" + name);
        ASSERT_EQ(shapes.size(), 1u);
        const velk::ObjShape& shape = shapes.front();
        ASSERT_GT(shape.indices.size(), 0u);
        EXPECT_EQ(shape.indices.size() % 3, 0u);
        int badNormals = 0;
        int badCoordinates = 0;
        float uMin = 1.f, uMax = 0.f;
        for (const Vertex& v : shape.vertices) {
            const float length = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
            if (std::fabs(length - 1.f) > 1e-3f) ++badNormals;
            if (!(v.u >= 0.f && v.u <= 1.f && v.v >= 0.f && v.v <= 1.f)) ++badCoordinates;
            uMin = std::min(uMin, v.u);
            uMax = std::max(uMax, v.u);
        }
        EXPECT_EQ(badNormals, 0);
        EXPECT_EQ(badCoordinates, 0);
        EXPECT_GT(uMax - uMin, 0.1f);  // the texture is spread over the model, not one texel
    }
}

}  // namespace
