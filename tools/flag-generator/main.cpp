// flag-generator: writes the language flags as PNG files.
//   flag-generator DIR     writes DIR/<code>.png for every language
// The committed files under data/resources/Sprites/I18n are this program's output.

#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/flag-generator/flags.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: flag-generator DIR (e.g. data/resources/Sprites/I18n)\n", stderr);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::filesystem::create_directories(root);
  for (const shuriken::flags::Flag& flag : shuriken::flags::DrawAll()) {
    const std::string file = (root / (flag.code + ".png")).string();
    if (!stbi_write_png(file.c_str(), shuriken::flags::kWidth, shuriken::flags::kHeight, 3, flag.rgb.data(),
                        shuriken::flags::kWidth * 3)) {
      std::fprintf(stderr, "flag-generator: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%s\n", file.c_str());
  }
  return 0;
}
