/*
 * Checks the mapping between layer names and numbers, the bits a LayerMask holds, and how a mask
 * is read from a template. The template test registers a small component with one mask field,
 * parses text that sets it and compares the result with masks built by name.
 */
#include "engine/physics/layer_mask.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/template.h"

namespace {

using engine::LayerMask;

class MaskHolder : public engine::Component {
 public:
  // Ties the key "mask" in the template text to the field, which is how the parsed number reaches
  // it.
  void Visit(engine::FieldVisitor& visitor) override { VisitField(visitor, "mask", mask); }

  LayerMask mask = LayerMask(0);
};

TEST(LayerMask, NamesTheLayersTheGameUses) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Plane"), 1);
  EXPECT_EQ(LayerMask::NameToLayer("Figure"), 2);
  // Names are matched by exact case; an unknown name gives -1, and an unknown number gives an
  // empty name.
  EXPECT_EQ(LayerMask::NameToLayer("plane"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(1), "Plane");
  EXPECT_EQ(LayerMask::LayerToName(17), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
}

TEST(LayerMask, MasksHoldTheBitsOfTheirLayers) {
  const LayerMask plane = LayerMask::GetMask({"Plane"});
  EXPECT_EQ(plane.Bits(), 1u << 1);
  EXPECT_TRUE(plane.Contains(1));
  EXPECT_FALSE(plane.Contains(0));
  // Plane is layer 1 and Figure layer 2, so the bits are 2 + 4 = 6. The unknown name adds nothing
  // and does not spoil the rest.
  EXPECT_EQ(LayerMask::GetMask({"Plane", "Figure", "Nowhere"}).Bits(), 0b110u);
  EXPECT_TRUE(LayerMask::GetMask({"Nowhere"}).IsEmpty());
  EXPECT_EQ(LayerMask::OfLayer(31).Bits(), 1u << 31);
  EXPECT_TRUE(LayerMask::OfLayer(32).IsEmpty());
  EXPECT_TRUE(LayerMask::OfLayer(-1).IsEmpty());
  // A mask nobody set hits everything, and no mask holds a layer outside 0..31.
  EXPECT_TRUE(LayerMask().Contains(31));
  EXPECT_FALSE(LayerMask().Contains(32));
  EXPECT_FALSE(LayerMask().Contains(-1));
}

}  // namespace

namespace {

TEST(LayerMask, TemplatesWriteAMaskAsItsBits) {
  engine::ComponentRegistry::Shared().Register<MaskHolder>("TestMaskHolder");
  // The text is pasted in without quotes, so the mask is a JSON number.
  const auto read = [](const char* mask) {
    const auto original = engine::Template::Parse(
        std::string(R"({ "components": [ { "type": "TestMaskHolder", "mask": )") + mask + "} ] }",
        "Test/Mask", {});
    return original->RootComponent<MaskHolder>()->mask;
  };
  EXPECT_EQ(read("6"), LayerMask::GetMask({"Plane", "Figure"}));
  // As 32 bits, -1 has each bit set, which equals the default mask that hits everything.
  EXPECT_EQ(read("-1"), LayerMask());
  EXPECT_EQ(read("0"), LayerMask(0));
}

}  // namespace
