#include "base/gl_hints.h"

#include <gtest/gtest.h>

namespace holdara {
namespace {

// OpenGL is a GPU's only with its render node and an X server that renders
// directly, and unless Mesa is told to stay in software.
TEST(GlHintsTest, GlIsSoftwareWithoutAGpuOrDirectRendering) {
    const struct {
        GlHints hints;
        bool software;
    } cases[] = {
        {{false, true, true}, false},  // a desktop with a GPU
        {{true, true, true}, true},    // LIBGL_ALWAYS_SOFTWARE
        {{false, false, true}, true},  // no render node: llvmpipe
        {{false, true, false}, true},  // Xvfb: no DRI, whatever the GPU
        {{false, false, false}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.hints.forcedSoftware << c.hints.renderNode << c.hints.directRendering);
        EXPECT_EQ(glIsSoftware(c.hints), c.software);
    }
}

}  // namespace
}  // namespace holdara
