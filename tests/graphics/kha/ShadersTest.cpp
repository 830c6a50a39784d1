/*
 * Tests the shader catalogue. File names map to catalogue names. The build embeds every .glsl file
 * of the source shaders folder. init compiles sources into named vertex and fragment shaders and
 * reports failures by name. Each test that builds a catalogue calls reset at its end so that the
 * next test starts without one.
 */
#include "kha/Shaders.h"

#include "kit/HeadlessGpu.h"
#include "kit/Errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using kha::Shaders;

TEST(Shaders, FileNamesBecomeCatalogueNames)
{
    // Names drop the .glsl extension and turn dots and hyphens into underscores.
    const std::pair<const char*, const char*> cases[] = {
        {"simpleTri.vert.glsl", "simpleTri_vert"},
        {"painter-image.frag.glsl", "painter_image_frag"},
        {"painter_text.frag.glsl", "painter_text_frag"},
    };
    for (const auto& [file, name] : cases)
    {
        EXPECT_EQ(Shaders::nameOfFile(file), name);
    }
}

TEST(Shaders, EmbedsEveryFileOfTheShadersFolder)
{
    std::set<std::string> expected;
    // Only .glsl files count. The two sets must be equal, so an extra or a missing embedding fails
    // the test.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZV_SOURCE_DIR) + "/shaders"))
    {
        if (entry.path().extension() == ".glsl")
        {
            expected.insert(Shaders::nameOfFile(entry.path().filename().string()));
        }
    }
    std::set<std::string> embedded;
    for (const Shaders::Source& source : Shaders::embedded())
    {
        embedded.insert(source.name);
        EXPECT_NE(std::string(source.text).size(), 0u) << source.name;
    }
    EXPECT_EQ(embedded, expected);
}

TEST(Shaders, InitBuildsTheEmbeddedCatalogue)
{
    kit::headlessGpu();
    Shaders::init();
    for (const Shaders::Source& source : Shaders::embedded())
    {
        EXPECT_TRUE(Shaders::has(source.name)) << source.name;
    }
    // reset leaves no catalogue behind for later tests.
    Shaders::reset();
}

TEST(Shaders, LookupAndCompileFailuresNameTheShader)
{
    kit::headlessGpu();
    const std::vector<Shaders::Source> good = {
        {"plain_vert", "in vec2 vertexPosition; void main() { gl_Position = vec4(vertexPosition, 0.0, 1.0); }"},
        {"plain_frag", "out vec4 c; void main() { c = vec4(1.0); }"},
    };
    Shaders::init(good);
    EXPECT_EQ(Shaders::vertex("plain_vert")->name(), "plain_vert");
    EXPECT_EQ(Shaders::fragment("plain_frag")->name(), "plain_frag");
    // A compile failure and a name that is neither a vertex nor a fragment name each raise an
    // error that begins with the shader's name in the given text.
    const std::pair<std::vector<Shaders::Source>, std::string> failures[] = {
        {{{"broken_frag", "void main() { nonsense }"}}, "Shader broken_frag failed to compile"},
        {{{"odd_geom", "void main() {}"}}, "Shader odd_geom is neither"},
    };
    for (const auto& [sources, message] : failures)
    {
        const std::string error = kit::errorOf([&] { Shaders::init(sources); });
        // rfind from position 0 can only match at the start, so this checks for a prefix.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
    // Rebuilt from the good sources, because this test does not rely on what the failed inits
    // left.
    Shaders::init(good);
    // Vertex and fragment shaders are looked up apart: a fragment name asked for as a vertex
    // shader is not found.
    EXPECT_EQ("Shader plain_frag is not in the catalogue", kit::errorOf([] { Shaders::vertex("plain_frag"); }));
    Shaders::reset();
    EXPECT_FALSE(Shaders::has("plain_vert"));
}
