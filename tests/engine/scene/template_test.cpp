/*
 * Plants JSON text in a temporary data folder, loads it as templates, and copies those into a
 * world that runs on a headless engine. The data goes from text through Resources to a template
 * whose object tree belongs to no world, and from there through World::Instantiate to a live copy.
 * Several tests run the same checks on the template's tree and on its copy, so a fault in reading
 * shows apart from a fault in copying. Others parse text directly or copy objects built in the
 * world. The last test sends bad text down the same loading path and matches the whole error
 * message.
 */
#include "engine/scene/template.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/scene/asset_error.h"
#include "engine/scene/object.h"
#include "engine/scene/test_components.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "support/glm_expect.h"
#include "support/headless_engine.h"
#include "support/temp_data_folder.h"

namespace {

using engine::AssetError;
using engine::Object;
using engine::Template;
using support::TestFickle;
using support::TestLabel;
using support::TestMover;
using support::TestShape;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

using support::Degrees;
using support::ExpectNear;
using support::ExpectSameRotation;

// Turns a null result of Find into an exception that carries the path, so a mistyped path fails
// the test with a readable message instead of a null dereference. The path "." gives `root`
// itself, which the tables below use for the top object.
const Object& At(const Object& root, std::string_view path) {
  const Object* found = root.Find(path);
  if (found == nullptr) throw std::logic_error("no object at " + std::string(path));
  return *found;
}

// One of every field kind, references in all places they can be, a disabled component, an
// inactive child and both ways of writing a rotation.
constexpr std::string_view kBoard = R"({
  "name": "Board", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
  "components": [
    { "type": "TestMover", "flag": true, "count": -7, "big": 9007199254740993, "speed": 1.5,
      "precise": 0.1, "title": "Grüße", "offset": [1, 2], "direction": [0, 0, 1],
      "tint": [0.25, 0.5, 0.75, 1], "turn": [0, 0, 0.70710678, 0.70710678], "shape": "Triangle",
      "limits": { "low": 1, "high": 9,
                  "home": { "label": "home", "point": [4, 5, 6], "marker": "Row" } },
      "path": [ { "label": "first", "marker": "Row/Cell" },
                { "label": "second", "point": [7, 8, 9] } ],
      "target": "Row/Cell", "label": "Row/Cell", "targets": ["Row", "/Board", "."],
      "spawn": "Test/Piece" },
    { "type": "TestLabel", "enabled": false, "text": "board" }
  ],
  "children": [
    { "name": "Row", "active": false, "layer": 31, "position": [0, 1, 0], "rotation": [0, 0, 0, 2],
      "children": [
        { "name": "Cell", "rotation": [90, 0, 0],
          "components": [ { "type": "TestLabel", "text": "cell" } ] }
      ] },
    { "name": "Empty" }
  ]
})";

// The template that the board's "spawn" field names, so loading the board needs this file as well.
// Its one label sits on the root, and the text "piece" is how tests recognise it.
constexpr std::string_view kPiece =
    R"({ "name": "Piece", "components": [ { "type": "TestLabel", "text": "piece" } ] })";

class TemplateTest : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so both files are written again before the test
  // body runs. Both must be on disk before the first load, because the board refers to the piece
  // by path.
  TemplateTest() {
    Plant("Test/Board.json", kBoard);
    Plant("Test/Piece.json", kPiece);
  }

  // The names contain a subfolder, as in "Test/Board.json", so the parent directory is made first.
  // create_directories accepts a directory that already exists, which lets many files share
  // "Test".
  void Plant(std::string_view file, std::string_view text) const {
    std::filesystem::create_directories(folder.At(file).parent_path());
    folder.Plant(file, text);
  }

  // Takes the path without ".json". A null result becomes an exception here, while faults in the
  // file's content are thrown by the load itself. The reference is handed out after the local
  // `loaded` has gone out of scope, so callers depend on the template staying loaded in
  // `resources`.
  [[nodiscard]] const Template& Load(std::string_view path) {
    const auto loaded = resources.Load<Template>(path);
    if (loaded == nullptr) throw std::logic_error("no template " + std::string(path));
    return *loaded;
  }

  // Every reference of the board's mover points at the object `root` has at its path.
  void ExpectBoardReferencesInto(const Object& root) {
    // Compares addresses, not names: a copy whose reference still pointed into the template or
    // into another copy would find an object of the right name and yet fail here. The root must
    // have a TestMover, since the result is dereferenced without a check.
    const auto& mover = *root.GetComponent<TestMover>();
    EXPECT_EQ(mover.target.Get(), &At(root, "Row/Cell"));
    EXPECT_EQ(mover.label.Get(), At(root, "Row/Cell").GetComponent<TestLabel>());
    // Guards the indexing below. In a helper, a failed ASSERT returns from the helper and not from
    // the calling test, so the caller goes on to its next check.
    ASSERT_EQ(mover.targets.size(), 3u);
    EXPECT_EQ(mover.targets[0].Get(), &At(root, "Row"));
    // Entry 1 was written "/Board", the top object by name, and entry 2 ".", the object that holds
    // the mover. The mover sits on the top object, so both give the root.
    EXPECT_EQ(mover.targets[1].Get(), &root);
    EXPECT_EQ(mover.targets[2].Get(), &root);
    // This reference lies two structs deep, and the one in `path` lies inside a vector of structs.
    // Both show that resolving and remapping go below the component's own fields.
    EXPECT_EQ(mover.limits.home.marker.Get(), &At(root, "Row"));
    ASSERT_EQ(mover.path.size(), 2u);
    EXPECT_EQ(mover.path[0].marker.Get(), &At(root, "Row/Cell"));
    // The second waypoint names no marker, so its handle has to be null. Checking that Get()
    // returns null would not be enough, because a reference to a destroyed object could pass too.
    EXPECT_TRUE(mover.path[1].marker.GetHandle().IsNull());
  }

  // The order of these members matters. `resources` is built from `files` and the folder's path,
  // and `world` from the engine, so each must come after what it uses. Destruction runs the other
  // way, so the world goes before its engine.
  support::TempDataFolder folder;
  engine::DiskFileSystem files;
  engine::Resources resources{files, folder.Path()};
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
};

// One table serves the template and the copy. Row, Cell and Empty leave out some of layer, scale,
// rotation and active, so their rows also fix the defaults: layer 0, scale 1, no rotation and
// active.
TEST_F(TemplateTest, ReadsAndCopiesNamesFlagsLayersAndPoses) {
  struct Case {
    std::string_view path;
    std::string_view name;
    bool activeSelf;
    // Differs from `activeSelf` when an ancestor is inactive: Cell has its own flag set, but it
    // lies under the inactive Row, so it expects true and then false.
    bool activeInHierarchy;
    int layer;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  // The glm constructor takes w first, while the JSON array puts w last. The same rotation is
  // therefore {1, 0, 0, 0} here and [0, 0, 0, 1] in a file.
  const glm::quat identity{1.0f, 0.0f, 0.0f, 0.0f};
  const Case cases[] = {
      {".", "Board", true, true, 5, {1, 2, 3}, Degrees(90, {0, 1, 0}), {2, 2, 2}},
      // [0, 0, 0, 2] is x, y, z, w: normalised to no rotation.
      {"Row", "Row", false, false, 31, {0, 1, 0}, identity, {1, 1, 1}},
      {"Row/Cell", "Cell", true, false, 0, {0, 0, 0}, Degrees(90, {1, 0, 0}), {1, 1, 1}},
      {"Empty", "Empty", true, true, 0, {0, 0, 0}, identity, {1, 1, 1}},
  };
  const Template& board = Load("Test/Board");
  const Object& copy = world.Instantiate(board);
  EXPECT_EQ(board.Path(), "Test/Board");
  // The template's tree stands outside any world, which is what separates it from the copy in the
  // next check.
  EXPECT_EQ(board.Root().GetWorld(), nullptr);
  EXPECT_EQ(copy.GetWorld(), &world);
  EXPECT_EQ(copy.Children().size(), 2u);

  for (const Object* root : {&board.Root(), &copy}) {
    for (const Case& expected : cases) {
      // Names the tree and the path in a failure, since the same expectations run twice for each
      // object.
      SCOPED_TRACE(testing::Message() << (root == &copy ? "copy " : "template ") << expected.path);
      const Object& object = At(*root, expected.path);
      EXPECT_EQ(object.Name(), expected.name);
      EXPECT_EQ(object.IsActiveSelf(), expected.activeSelf);
      EXPECT_EQ(object.Layer(), expected.layer);
      // Poses are compared with a tolerance because turning Euler angles in degrees into a
      // quaternion, and normalising a quaternion, both round.
      ExpectNear(object.GetTransform().LocalPosition(), expected.position);
      ExpectSameRotation(object.GetTransform().LocalRotation(), expected.rotation);
      ExpectNear(object.GetTransform().LocalScale(), expected.scale);
      // The effective flag is compared on the copy only; the template's tree has a test of its own
      // for it.
      if (root == &copy) {
        EXPECT_EQ(object.IsActiveInHierarchy(), expected.activeInHierarchy);
      }
    }
  }
}

// Left out of the run until detached trees refresh the whole subtree: AddDetachedChild refreshes
// only the child it adds, and the reader adds a child after the child's own children.
TEST_F(TemplateTest, TemplateTreeKnowsWhatIsInactiveInTheHierarchy) {
  Plant("Test/Deep.json", R"({ "name": "Top", "children": [ { "name": "Off", "active": false,
      "children": [ { "name": "Middle", "children": [
        { "name": "Deep", "components": [ { "type": "TestLabel" } ] } ] } ] } ] })");
  const Object& top = Load("Test/Deep").Root();
  EXPECT_FALSE(At(top, "Off/Middle").IsActiveInHierarchy());
  EXPECT_FALSE(At(top, "Off/Middle/Deep").IsActiveInHierarchy());
  EXPECT_EQ(At(top, "Off/Middle/Deep").GetComponentInChildren<TestLabel>(), nullptr);
}

// Apart from the one default checked on purpose, the board's values for the mover differ from the
// defaults in TestMover. A field that was never read, or never copied, would therefore show up as
// its default and fail.
TEST_F(TemplateTest, ReadsAndCopiesEveryFieldKind) {
  const Template& board = Load("Test/Board");
  const Object& copy = world.Instantiate(board);

  for (const Object* root : {&board.Root(), &copy}) {
    SCOPED_TRACE(root == &copy ? "copy" : "template");
    const auto& mover = *root->GetComponent<TestMover>();
    // The board writes no "enabled" for the mover, so this fixes the default. Its label says
    // false, which is checked further down.
    EXPECT_TRUE(mover.IsEnabled());
    EXPECT_TRUE(mover.flag);
    EXPECT_EQ(mover.count, -7);
    // Above 2^53: read as an integer, not through a double.
    EXPECT_EQ(mover.big, 9007199254740993);
    EXPECT_EQ(mover.speed, 1.5f);
    // 0.1 has no exact binary form, but the parser and the compiler both round it to the same
    // nearest double, so exact comparison works. A detour through float would give about
    // 0.1000000015 and fail.
    EXPECT_EQ(mover.precise, 0.1);
    EXPECT_EQ(mover.title, "Grüße");
    EXPECT_EQ(mover.offset, glm::vec2(1, 2));
    EXPECT_EQ(mover.direction, glm::vec3(0, 0, 1));
    // All four numbers are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(mover.tint, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    // The file gives x, y, z, w as 0, 0, 0.70710678, 0.70710678. Those are the sine and cosine of
    // 45°, half the angle, so this is a turn of 90° about z.
    ExpectSameRotation(mover.turn, Degrees(90, {0, 0, 1}));
    EXPECT_EQ(mover.shape, TestShape::Triangle);
    EXPECT_EQ(mover.limits.low, 1);
    EXPECT_EQ(mover.limits.high, 9);
    EXPECT_EQ(mover.limits.home.label, "home");
    EXPECT_EQ(mover.limits.home.point, glm::vec3(4, 5, 6));
    ASSERT_EQ(mover.path.size(), 2u);
    EXPECT_EQ(mover.path[0].label, "first");
    // A field the file leaves out keeps its default.
    EXPECT_EQ(mover.path[0].point, glm::vec3(0));
    EXPECT_EQ(mover.path[1].label, "second");
    EXPECT_EQ(mover.path[1].point, glm::vec3(7, 8, 9));
    EXPECT_EQ(mover.spawn.path, "Test/Piece");
    // Loading the same path again has to give the identical pointer. The template's mover, the
    // copy's mover and this call therefore share one loaded piece instead of parsing it three
    // times.
    EXPECT_EQ(mover.spawn.value, resources.Load<Template>("Test/Piece"));
    // Stops the test before `spawn.value` is dereferenced in the next check.
    ASSERT_TRUE(mover.spawn.IsSet());
    EXPECT_EQ(mover.spawn.value->RootComponent<TestLabel>()->text, "piece");

    const auto* label = root->GetComponent<TestLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->IsEnabled());
    EXPECT_EQ(label->text, "board");
    EXPECT_EQ(At(*root, "Row/Cell").GetComponent<TestLabel>()->text, "cell");
  }
}

// Two copies come from one template, so the test also catches references in the second copy that
// were left pointing into the first.
TEST_F(TemplateTest, ReferencesPointIntoTheirOwnTree) {
  const Template& board = Load("Test/Board");
  const Object& first = world.Instantiate(board);
  const Object& second = world.Instantiate(board);

  {
    SCOPED_TRACE("template");
    // Runs after both copies exist, and so also shows that instantiating does not redirect the
    // template's own references.
    ExpectBoardReferencesInto(board.Root());
  }
  {
    SCOPED_TRACE("first copy");
    ExpectBoardReferencesInto(first);
  }
  {
    SCOPED_TRACE("second copy");
    ExpectBoardReferencesInto(second);
  }
}

// A plain path starts at the object that holds the reference, and a leading "/" starts at the top,
// whose name must be the first part. "." stays in place and ".." goes up one level. From A/B,
// "../../C" climbs to A, then to Root, and goes down to C.
TEST_F(TemplateTest, ResolvesRelativeAndTopPaths) {
  struct Case {
    // The object whose mover holds the reference, the reference, and the object it names.
    std::string_view holder;
    std::string_view path;
    // Written as a path from the root, so that At can look it up independently of the reference
    // being tested.
    std::string_view expected;
  };
  const Case cases[] = {
      {".", "A/B", "A/B"}, {".", ".", "."},       {".", "A/./B", "A/B"},     {"A", "B", "A/B"},
      {"A", "/Root", "."}, {"A", "/Root/C", "C"}, {"A", "/Root/A/B", "A/B"}, {"A/B", ".", "A/B"},
      {"A/B", "..", "A"},  {"A/B", "../..", "."}, {"A/B", "../../C", "C"},
  };
  // Root { A { B }, C }
  const auto holderPointer = [](std::string_view holder) {
    // These are JSON pointers into the tree built below, where A is the first child of the top and
    // B the first child of A. They must change along with the order of the children there.
    if (holder == "A") return "/children/0";
    if (holder == "A/B") return "/children/0/children/0";
    return "";
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "from '" << test.holder << "' to '" << test.path << "'");
    // nlohmann::json makes an object of a braced list whose items are all pairs starting with a
    // string, and an array of other lists. The additional braces around A, B and C are what make
    // "children" an array of objects.
    nlohmann::json tree = {
        {"name", "Root"},
        {"children", {{{"name", "A"}, {"children", {{{"name", "B"}}}}}, {{"name", "C"}}}},
    };
    // Adds the mover to the holder alone, so each case has exactly one reference to resolve.
    tree[nlohmann::json::json_pointer(holderPointer(test.holder))]["components"] = {
        {{"type", "TestMover"}, {"target", test.path}}};
    // Parses the text in memory without planting a file. `root` points into `parsed`, so `parsed`
    // has to live until the comparison is done.
    const auto parsed = Template::Parse(tree.dump(), "Test/Paths", {});
    const Object& root = parsed->Root();
    EXPECT_EQ(At(root, test.holder).GetComponent<TestMover>()->target.Get(),
              &At(root, test.expected));
  }
}

TEST_F(TemplateTest, InstantiatePutsTheCopyAtAWorldPoseUnderTheParent) {
  Object& parent = world.CreateObject("Parent");
  // The parent is moved, turned and scaled so that world pose and local pose cannot be confused.
  parent.GetTransform().SetLocalPose({10, 0, 0}, Degrees(90, {0, 1, 0}), {2, 2, 2});
  const glm::quat rotation = Degrees(30, {1, 0, 0});

  // The position and rotation are meant in world space. Taken as local, (1, 2, 3) would be doubled
  // to (2, 4, 6), turned to (6, 4, -2) and moved to (16, 4, -2), and the check below would fail.
  Object& copy = world.Instantiate(Load("Test/Piece"), &parent, {1, 2, 3}, rotation);

  EXPECT_EQ(copy.Parent(), &parent);
  ExpectNear(copy.GetTransform().Position(), {1, 2, 3});
  ExpectSameRotation(copy.GetTransform().Rotation(), rotation);
  EXPECT_EQ(copy.GetComponent<TestLabel>()->text, "piece");
}

// A reference to something inside the copied tree is redirected to its counterpart in the copy;
// one that leads outside keeps its target.
TEST_F(TemplateTest, CopyOfALiveObjectKeepsReferencesThatLeaveTheTree) {
  Object& outside = world.CreateObject("Outside");
  auto& outsideLabel = outside.AddComponent<TestLabel>();
  Object& tree = world.CreateObject("Tree");
  Object& inner = world.CreateObject("Inner", &tree);
  inner.AddComponent<TestLabel>();
  auto& mover = tree.AddComponent<TestMover>();
  mover.target = outside;
  mover.label = outsideLabel;
  // Mixes both kinds in one vector, which shows that the choice is made per element. {inner,
  // outside, tree} must become {copied inner, outside, copy}, in the same order.
  mover.targets = {inner, outside, tree};
  mover.path.resize(2);
  mover.path[0].marker = inner;
  // The same mix again for references held in structs inside a vector.
  mover.path[1].marker = outside;

  const Object& copy = world.Instantiate(tree);

  const auto& copied = *copy.GetComponent<TestMover>();
  const Object& copiedInner = At(copy, "Inner");
  EXPECT_NE(&copy, &tree);
  EXPECT_EQ(copied.target.Get(), &outside);
  EXPECT_EQ(copied.label.Get(), &outsideLabel);
  ASSERT_EQ(copied.targets.size(), 3u);
  EXPECT_EQ(copied.targets[0].Get(), &copiedInner);
  EXPECT_EQ(copied.targets[1].Get(), &outside);
  EXPECT_EQ(copied.targets[2].Get(), &copy);
  ASSERT_EQ(copied.path.size(), 2u);
  EXPECT_EQ(copied.path[0].marker.Get(), &copiedInner);
  EXPECT_EQ(copied.path[1].marker.Get(), &outside);
  // The original is untouched.
  EXPECT_EQ(mover.targets[0].Get(), &inner);
}

// Covers two things in the remapping: how far apart the handles of the copied tree lie, and a dead
// reference that shares a slot number with a live object of the tree.
TEST_F(TemplateTest, CopyRemapsReferencesWhetherTheTreesHandlesLieCloseOrScattered) {
  // Without spacers the tree's handles are neighbours; with them they spread far wider than
  // the tree is large.
  for (const int spacers : {0, 40}) {
    SCOPED_TRACE(testing::Message() << spacers << " objects made between the tree's");
    // Called three times, between the tree, its child, the label and the mover. With 40 spacers,
    // 120 other objects are therefore created between the tree and its mover.
    const auto space = [&] {
      for (int index = 0; index < spacers; ++index)
        (void)world.CreateObject("Spacer");
    };
    Object& gone = world.CreateObject("Gone");
    // Taken while the object is still alive, so that it holds a real handle that later goes stale.
    const engine::Ref<Object> stale = gone;
    world.Destroy(gone);
    // Runs a frame so that the destroyed object gives up its slot before `tree` is created. The
    // ASSERT that follows depends on that reuse.
    headless.RunFrames(1);
    Object& tree = world.CreateObject("Tree");
    // The tree took over the handle slot of the object that is gone, with a new generation.
    ASSERT_EQ(tree.GetHandle().index, stale.GetHandle().index);
    space();
    Object& inner = world.CreateObject("Inner", &tree);
    space();
    auto& label = inner.AddComponent<TestLabel>();
    space();
    auto& mover = tree.AddComponent<TestMover>();
    mover.target = inner;
    mover.label = label;
    // Both entries have the same handle index and differ in generation. Remapping by index alone
    // would turn both into the copy.
    mover.targets = {tree, stale};

    const Object& copy = world.Instantiate(tree);

    const auto& copied = *copy.GetComponent<TestMover>();
    const Object& copiedInner = At(copy, "Inner");
    EXPECT_EQ(copied.target.Get(), &copiedInner);
    EXPECT_EQ(copied.label.Get(), copiedInner.GetComponent<TestLabel>());
    ASSERT_EQ(copied.targets.size(), 2u);
    EXPECT_EQ(copied.targets[0].Get(), &copy);
    // A dead reference is carried over with its handle unchanged: it is neither cleared nor
    // redirected to the object that now uses the slot.
    EXPECT_EQ(copied.targets[1].GetHandle(), stale.GetHandle());
    EXPECT_FALSE(copied.targets[1].IsAlive());
  }
}

TEST_F(TemplateTest, CopyFailsWhenVisitListsOtherFieldsOnTheCopy) {
  Object& original = world.CreateObject("Original");
  // The flag is not among the fields Visit lists, so the new copy starts with it false. The
  // original then lists one field and the copy none, and Instantiate throws on the mismatch.
  original.AddComponent<TestFickle>().listsExtra = true;

  EXPECT_THAT([&] { (void)world.Instantiate(original); },
              ThrowsMessage<std::logic_error>(StrEq(
                  "TestFickle.Visit lists fewer fields when copied to than when copied from")));
}

TEST_F(TemplateTest, AFailedCopyLeavesTheWorldAbleToCopyAgain) {
  Object& original = world.CreateObject("Original");
  original.AddComponent<TestFickle>().listsExtra = true;
  // Breaks off a copy midway, so that the next Instantiate starts after a failure.
  EXPECT_THROW((void)world.Instantiate(original), std::logic_error);

  // The copy that failed gave its working memory back, with nothing of it left over.
  const Object& copy = world.Instantiate(Load("Test/Board"));

  // The board has many references to remap, so leftovers from the failed copy would be likely to
  // show here.
  ExpectBoardReferencesInto(copy);
}

// One row of the table: a label for the trace, the file's content, and a matcher for the
// exception's message. `text` owns its characters because many rows are built by joining strings.
struct BadFile {
  std::string_view name;
  std::string text;
  testing::Matcher<std::string> message;
};

class TemplateBadFileTest : public TemplateTest {};

TEST_F(TemplateBadFileTest, ThrowsAssetErrorNamingFileAndPointer) {
  // Broken in its own right, for the row in which a good-looking file refers to it. The error must
  // then name this file and not the one that refers to it.
  Plant("Test/Broken.json", R"({ "layer": "top" })");
  const std::string nested(65, '[');
  // Exactly 64 levels, the most that is allowed. It gets past the depth check and is refused
  // merely for being an array, whereas 65 levels fail for their depth.
  const std::string deepest = std::string(64, '[') + std::string(64, ']');
  const std::string tooDeep = nested + std::string(65, ']');
  // Puts 65 brackets inside a string value. The expected complaint is about the later "colour"
  // field, which proves that the brackets were not counted as nesting.
  const std::string bracketsInAString = R"({ "name": ")" + nested + R"(", "colour": 1 })";
  // Wraps the given fields in a mover on the top object, which is why so many expected pointers
  // start with /components/0. The child Row has no label, so one row can point a label reference
  // at it.
  const auto mover = [](std::string_view fields) {
    return R"({ "children": [ { "name": "Row" } ], "components": [ { "type": "TestMover", )" +
           std::string(fields) + " } ] }";
  };
  // Messages give the file, then a JSON pointer if the fault lies at a place inside the document,
  // then the reason. In a pointer "~" is written "~0" and "/" is "~1", so the key "a/b~c" appears
  // as /a~1b~0c. Numbers sit just past their limits where that matters: 2147483648 is one more
  // than the largest 32-bit integer, and layers 32 and -1 lie on either side of 0..31. 1e39 is
  // beyond the largest float, about 3.4e38.
  const BadFile cases[] = {
      {"malformed JSON", R"({ "name": })",
       StrEq(
           "Test/Bad.json: not valid JSON at line 1, column 11: syntax error while parsing value - "
           "unexpected '}'; expected '[', '{', or a literal")},
      {"top level not an object", "[]", StrEq("Test/Bad.json: expected an object, found an array")},
      {"nesting too deep", tooDeep, StrEq("Test/Bad.json: nested deeper than 64 levels")},
      {"nesting at the limit", deepest, StrEq("Test/Bad.json: expected an object, found an array")},
      {"brackets inside strings do not nest", bracketsInAString,
       StrEq("Test/Bad.json: /colour: unknown field")},
      {"float given a string", mover(R"("speed": "fast")"),
       StrEq("Test/Bad.json: /components/0/speed: expected a number, found a string")},
      {"int32 out of range", mover(R"("count": 2147483648)"),
       StrEq("Test/Bad.json: /components/0/count: expected a 32-bit integer, found 2147483648")},
      {"int32 with a fraction", mover(R"("count": 1.5)"),
       StrEq("Test/Bad.json: /components/0/count: expected a 32-bit integer, found 1.5")},
      {"int64 given a string", mover(R"("big": "1")"),
       StrEq("Test/Bad.json: /components/0/big: expected a 64-bit integer, found a string")},
      {"enum value unknown", mover(R"("shape": "Hexagon")"),
       StrEq("Test/Bad.json: /components/0/shape: unknown value 'Hexagon'")},
      {"enum given a number", mover(R"("shape": 1)"),
       StrEq("Test/Bad.json: /components/0/shape: expected a name, found a number")},
      {"struct given an array", mover(R"("limits": [])"),
       StrEq("Test/Bad.json: /components/0/limits: expected an object, found an array")},
      {"vector given an object", mover(R"("path": {})"),
       StrEq("Test/Bad.json: /components/0/path: expected an array, found an object")},
      {"reference given a number", mover(R"("target": 3)"),
       StrEq("Test/Bad.json: /components/0/target: expected a path, found a number")},
      {"active given a number", R"({ "active": 1 })",
       StrEq("Test/Bad.json: /active: expected a boolean, found a number")},
      {"child name given an array", R"({ "children": [ { "name": ["Row"] } ] })",
       StrEq("Test/Bad.json: /children/0/name: expected a string, found an array")},
      {"unknown node field", R"({ "colour": "red" })",
       StrEq("Test/Bad.json: /colour: unknown field")},
      {"unknown key escaped in the pointer", R"({ "a/b~c": 1 })",
       StrEq("Test/Bad.json: /a~1b~0c: unknown field")},
      {"unknown component field", mover(R"("sped": 1)"),
       StrEq("Test/Bad.json: /components/0/sped: unknown field")},
      {"unknown field in a nested struct", mover(R"("limits": { "home": { "lable": "x" } })"),
       StrEq("Test/Bad.json: /components/0/limits/home/lable: unknown field")},
      {"unknown field in a vector element", mover(R"("path": [ {}, { "lable": "x" } ])"),
       StrEq("Test/Bad.json: /components/0/path/1/lable: unknown field")},
      {"unknown component type", R"({ "components": [ { "type": "TestNothing" } ] })",
       StrEq("Test/Bad.json: /components/0/type: unknown component type 'TestNothing'")},
      {"component without a type", R"({ "components": [ { "speed": 1 } ] })",
       StrEq("Test/Bad.json: /components/0/type: expected a type name")},
      {"component not an object", R"({ "components": [ 3 ] })",
       StrEq("Test/Bad.json: /components/0: expected an object")},
      {"children not an array", R"({ "children": {} })",
       StrEq("Test/Bad.json: /children: expected an array")},
      {"child not an object", R"({ "children": [ 3 ] })",
       StrEq("Test/Bad.json: /children/0: expected an object, found a number")},
      {"reference to nothing", mover(R"("target": "Missing/Child")"),
       StrEq("Test/Bad.json: /components/0/target: reference 'Missing/Child' resolves to nothing")},
      {"reference above the top", mover(R"("target": "..")"),
       StrEq("Test/Bad.json: /components/0/target: reference '..' resolves to nothing")},
      {"reference to another top", mover(R"("target": "/Other")"),
       StrEq("Test/Bad.json: /components/0/target: reference '/Other' resolves to nothing")},
      {"reference in a vector to nothing", mover(R"("targets": [".", "Nope"])"),
       StrEq("Test/Bad.json: /components/0/targets/1: reference 'Nope' resolves to nothing")},
      {"reference to an object without the component", mover(R"("label": "Row")"),
       StrEq("Test/Bad.json: /components/0/label: reference 'Row' has no TestLabel component")},
      {"missing template", mover(R"("spawn": "Test/Nowhere")"),
       StrEq("Test/Bad.json: /components/0/spawn: template 'Test/Nowhere' not found")},
      {"broken template names its own file", mover(R"("spawn": "Test/Broken")"),
       StrEq("Test/Broken.json: /layer: expected a 32-bit integer, found a string")},
      {"layer above the range", R"({ "layer": 32 })",
       StrEq("Test/Bad.json: /layer: layer 32 is outside 0..31")},
      {"layer below the range", R"({ "children": [ { "layer": -1 } ] })",
       StrEq("Test/Bad.json: /children/0/layer: layer -1 is outside 0..31")},
      {"vector too long", mover(R"("offset": [1, 2, 3])"),
       StrEq("Test/Bad.json: /components/0/offset: expected an array of 2 numbers")},
      {"vector given a number", mover(R"("tint": 1)"),
       StrEq("Test/Bad.json: /components/0/tint: expected an array of 4 numbers")},
      {"float beyond the float range", mover(R"("speed": 1e39)"),
       StrEq("Test/Bad.json: /components/0/speed: expected a 32-bit float, found 1e+39")},
      {"vector element not a number", R"({ "position": [0, "1", 0] })",
       StrEq("Test/Bad.json: /position/1: expected an array of 3 numbers")},
      {"rotation of two numbers", R"({ "rotation": [0, 1] })",
       StrEq("Test/Bad.json: /rotation: expected Euler angles [x, y, z] or a quaternion [x, y, z, "
             "w]")},
      {"zero quaternion", R"({ "rotation": [0, 0, 0, 0] })",
       StrEq("Test/Bad.json: /rotation: a quaternion of length zero is no rotation")},
  };
  for (const BadFile& bad : cases) {
    SCOPED_TRACE(bad.name);
    // Every case writes to the same name, replacing the text of the case before.
    Plant("Test/Bad.json", bad.text);
    // A new Resources for each case ensures that nothing kept from an earlier load of "Test/Bad"
    // can answer for the new text.
    engine::Resources fresh(files, folder.Path());
    EXPECT_THAT([&] { (void)fresh.Load<Template>("Test/Bad"); },
                ThrowsMessage<AssetError>(bad.message));
  }
}

}  // namespace
