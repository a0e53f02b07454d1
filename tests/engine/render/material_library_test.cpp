// Materials by name from designer data: loading, lookups, name lists and bad documents.
#include "engine/render/material_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/error.h"
#include "engine/resources/data_error.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"

namespace engine::render {
namespace {

// Only a label: the documents are parsed from strings, and this name comes back in
// DataError::file().
constexpr const char* kFile = "data/resources/Materials/Kits.json";

DataDocument Parse(const std::string& text) { return ParseJsonText(kFile, text); }

// Sets the name alone, so the other fields keep the defaults of Material.
Material Named(const char* name) {
  Material material;
  material.name = name;
  return material;
}

// Three colour channels get alpha 1, while a fourth is kept, as with the 0.5 of Pitch. An empty
// record is valid and gives an untextured white material with offset 0 and scale 1.
TEST(MaterialLibrary, LoadsRecordsWithDefaultsForAbsentKeys) {
  MaterialLibrary library;
  library.Load(Parse(R"({
    "KitBlue": {"color": [0.1, 0.2, 0.9], "texture": "Kit", "textureOffset": [0.5, 0.25], "textureScale": [2, 3]},
    "Pitch": {"color": [0.2, 0.6, 0.2, 0.5]},
    "Plain": {}
  })")
                   .Root());

  ASSERT_EQ(library.count(), 3u);
  // Get throws on an unknown name instead of returning null, so its result can be dereferenced
  // directly.
  const Material& blue = *library.Get("KitBlue");
  EXPECT_EQ(blue.name, "KitBlue");
  EXPECT_EQ(blue.color, glm::vec4(0.1f, 0.2f, 0.9f, 1.0f)) << "alpha defaults to 1";
  EXPECT_EQ(blue.texture, "Kit");
  EXPECT_EQ(blue.textureOffset, glm::vec2(0.5f, 0.25f));
  EXPECT_EQ(blue.textureScale, glm::vec2(2.0f, 3.0f));
  EXPECT_EQ(library.Get("Pitch")->color.a, 0.5f);
  const Material& plain = *library.Get("Plain");
  EXPECT_EQ(plain.color, glm::vec4(1.0f));
  EXPECT_EQ(plain.texture, "");
  EXPECT_EQ(plain.textureOffset, glm::vec2(0.0f));
  EXPECT_EQ(plain.textureScale, glm::vec2(1.0f));
}

TEST(MaterialLibrary, LookupsByName) {
  MaterialLibrary library;
  // Add returns the stored pointer itself. Find and Get must hand out that same object, because
  // renderers share materials by pointer.
  const MaterialPtr skin = library.Add(Named("Skin"));
  EXPECT_EQ(library.Find("Skin"), skin);
  EXPECT_EQ(library.Get("Skin"), skin);
  EXPECT_EQ(library.Find("skin"), nullptr) << "names are case-sensitive";
  EXPECT_THROW(library.Get("Hair"), MissingKey);
  // Names are unique keys: a second Skin is refused rather than replacing the first, and so is a
  // material without a name.
  EXPECT_THROW(library.Add(Named("Skin")), ArgumentOutOfRange);
  EXPECT_THROW(library.Add(Material{}), ArgumentOutOfRange);

  const DataDocument names = Parse(R"({"materials": ["Skin", "Skin"], "bad": ["Skin", "Hair"]})");
  // Resolve keeps order and repeats, so naming Skin twice gives the same pointer twice.
  EXPECT_EQ(library.Resolve(names.Root().Child("materials")), (std::vector<MaterialPtr>{skin, skin}));
  try {
    library.Resolve(names.Root().Child("bad"));
    FAIL() << "expected a DataError";
  } catch (const DataError& error) {
    // The path points at the element and not just the list: Hair is the second entry of bad, hence
    // index 1.
    EXPECT_EQ(error.path(), "$.bad[1]");
    EXPECT_EQ(error.problem(), "unknown material \"Hair\"");
  }
}

// One faulty document with the exact path and problem text that the error must carry.
struct BadDocument {
  const char* name;
  const char* text;
  const char* path;
  const char* problem;
};

// Several cases put a valid record A before the faulty one. Loading must therefore check the whole
// document before adding, or A would stay behind in the library.
TEST(MaterialLibrary, BadDocumentsNameWhereAndAddNothing) {
  const std::vector<BadDocument> cases = {
      {"not an object", R"([1])", "$", "expected an object of materials by name, got array"},
      {"record not an object", R"({"A": {}, "B": 3})", "$.B", "expected an object, got number"},
      {"misspelt key", R"({"A": {"colour": [1, 1, 1]}})", "$.A.colour",
       "unknown key (allowed: color, texture, textureOffset, textureScale)"},
      {"channel out of range", R"({"A": {"color": [1, 1.5, 0]}})", "$.A.color[1]",
       "expected a number in [0, 1], got 1.5"},
      {"too few channels", R"({"A": {"color": [1, 1]}})", "$.A.color", "expected 3 to 4 elements, got 2"},
      {"offset not a vector", R"({"A": {"textureOffset": 0.3}})", "$.A.textureOffset",
       "expected an array of numbers, got number"},
      {"offset with a string", R"({"A": {"textureOffset": [0, "x"]}})", "$.A.textureOffset[1]",
       "expected a number, got string"},
      {"empty name", R"({"A": {}, "": {}})", "$[\"\"]", "a material needs a non-empty name"},
      {"name already in the library", R"({"A": {}, "Skin": {}})", "$.Skin", "material \"Skin\" is already defined"},
  };
  for (const BadDocument& c : cases) {
    SCOPED_TRACE(c.name);
    MaterialLibrary library;
    // Skin is there beforehand for two reasons: the last case collides with it, and the final
    // count of 1 shows that existing materials survive a failed load.
    library.Add(Named("Skin"));
    try {
      library.Load(Parse(c.text).Root());
      // ADD_FAILURE lets the remaining cases run, whereas FAIL would leave the test at the first
      // miss.
      ADD_FAILURE() << "expected a DataError";
    } catch (const DataError& error) {
      EXPECT_EQ(error.file(), kFile);
      EXPECT_EQ(error.path(), c.path);
      EXPECT_EQ(error.problem(), c.problem);
    }
    EXPECT_EQ(library.count(), 1u) << "a bad document adds none of its materials";
  }
}

}  // namespace
}  // namespace engine::render
