/*
 * Checks how the kind of a file is told from its name alone: L-system file, collection or picture
 * type, by the ending after the last dot and in any letter case. No file is opened, so the names
 * need not exist.
 */
#include "FileNames.h"

#include <gtest/gtest.h>

#include <string>

namespace cherepakha {
namespace {

// Png is the answer for whatever does not end in .bmp, the empty name and system files included,
// so PictureTypeOf gives no sign that a name is not a picture's.
TEST(FileNames, SystemFilesAndPicturesAreKnownByTheirEndingInAnyCase) {
  const struct {
    std::string_view Path;
    bool System;
    PictureType Picture;
  } rows[] = {
      {"dragon.lsys", true, PictureType::Png},
      {"/tmp/Дракон.LSYS", true, PictureType::Png},
      {"a.LSys", true, PictureType::Png},
      {".lsys", true, PictureType::Png},
      {"lsys", false, PictureType::Png},        // no dot
      {"a.lsys.txt", false, PictureType::Png},  // the ending is the last one
      {"a.lsys/", false, PictureType::Png},     // a folder's name
      {"рисунок.bmp", false, PictureType::Bmp},
      {"Рисунок.BMP", false, PictureType::Bmp},
      {"a.Bmp", false, PictureType::Bmp},
      {"a.bmp.png", false, PictureType::Png},
      {"a.png", false, PictureType::Png},
      {"bmp", false, PictureType::Png},
      {"", false, PictureType::Png},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.Path));
    EXPECT_EQ(IsSystemFileName(row.Path), row.System);
    EXPECT_EQ(PictureTypeOf(row.Path), row.Picture);
  }
  EXPECT_EQ(SystemFilePattern(), "*" + std::string(kSystemFileEnding));
  // The pattern ends in the system ending itself, so it must pass as a system file's name.
  EXPECT_TRUE(IsSystemFileName(SystemFilePattern()));
  // The round trip: the ending offered for a type has to be read back as that type.
  for (const PictureType type : {PictureType::Png, PictureType::Bmp}) {
    EXPECT_EQ(PictureTypeOf("a" + std::string(PictureEnding(type))), type);
  }
}

TEST(FileNames, CollectionsEndInDotLInAnyCase) {
  const struct {
    std::string_view Path;
    bool Collection;
  } rows[] = {
      {"fractint.l", true}, {"/tmp/Кривые.L", true}, {".l", true},
      {"a.lsys", false},    // a system file, not a collection
      {"a.l.txt", false},   {"l", false}, {"a.ll", false}, {"", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.Path));
    EXPECT_EQ(IsCollectionFileName(row.Path), row.Collection);
    // No name may count as both kinds. The whole ending is compared, so "a.lsys" is not taken for
    // a collection because of its first letter.
    EXPECT_FALSE(row.Collection && IsSystemFileName(row.Path));
  }
  EXPECT_EQ(CollectionFilePattern(), "*.l");
}

}  // namespace
}  // namespace cherepakha
