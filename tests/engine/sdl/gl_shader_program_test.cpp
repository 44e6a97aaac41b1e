/*
 * Checks that compiling and linking a pair of GLSL sources either yields a usable program or
 * throws with the driver's log. The fixture opens a hidden window first, and each test then hands
 * shader sources to the program's constructor. The failing cases go through one shared helper,
 * which catches the exception and compares its text with the prefix for the stage that broke. Each
 * failure breaks one thing and keeps the rest valid, so the prefix shows which step refused it.
 */
#include "engine/sdl/gl_shader_program.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/sdl/gl_fixture.h"

namespace {

constexpr std::string_view kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

constexpr std::string_view kFragment = R"(#version 330 core
out vec4 color;
void main() { color = vec4(1.0); }
)";

class GlShaderProgramTest : public testing::Test {
 protected:
  // The message, checked to begin with `prefix` and to carry a log after it.
  static void ExpectFailure(std::string_view vertex, std::string_view fragment,
                            const std::string& prefix) {
    // An exception of another type isn't caught here; GoogleTest reports it as a failure of the
    // running test.
    try {
      const engine::GlShaderProgram program("Broken", vertex, fragment);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      // Searching backwards from position 0 can match only at the very start, so the result is 0
      // for a proper prefix and npos otherwise.
      EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
      // More than five characters must follow the prefix, so a message with an empty log fails.
      EXPECT_GT(message.size(), prefix.size() + 5) << "no log in: " << message;
    }
  }

  engine::SdlWindow window{gltest::HiddenWindow()};
};

TEST_F(GlShaderProgramTest, LinksGoodStagesAndFindsUniforms) {
  // The fragment stage writes tint to its output, which keeps the uniform active; a linker may
  // drop one that nothing reads.
  const engine::GlShaderProgram program("Good", kVertex, R"(#version 330 core
uniform vec4 tint;
out vec4 color;
void main() { color = tint; }
)");
  EXPECT_NE(program.Name(), 0u);
  // Location 0 is valid, so the check is for 0 or more; GL answers -1 for a name the program
  // lacks.
  EXPECT_GE(program.UniformLocation("tint"), 0);
  EXPECT_EQ(program.UniformLocation("absent"), -1);
}

TEST_F(GlShaderProgramTest, AVertexStageThatDoesNotCompileThrowsWithTheLog) {
  ExpectFailure("#version 330 core\nvoid main() { gl_Position = undefinedThing; }\n", kFragment,
                "Broken shader: the vertex stage does not compile: ");
}

TEST_F(GlShaderProgramTest, AFragmentStageThatDoesNotCompileThrowsWithTheLog) {
  ExpectFailure(kVertex, "#version 330 core\nvoid main() { missing semicolon }\n",
                "Broken shader: the fragment stage does not compile: ");
}

// Each stage compiles on its own; only the program as a whole lacks an entry point.
TEST_F(GlShaderProgramTest, StagesThatDoNotLinkThrowWithTheLog) {
  ExpectFailure(kVertex, R"(#version 330 core
out vec4 color;
void Paint() { color = vec4(1.0); }
)",
                "Broken shader: the stages do not link: ");
}

}  // namespace
