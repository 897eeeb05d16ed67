// Reading and writing the structure text.
#include "oxdbstructure.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace tessera;

namespace {

const std::string DemoFile = std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs";

// Reads in binary mode so line endings stay untranslated and the comparison below sees the exact
// file bytes.
std::string FileBytes(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace

// Round trip: loading the demo file and writing it back must reproduce every byte, so any
// formatting drift in WriteStruct fails this test.
TEST(StructText, DemoFileWritesBackByteIdentical)
{
    TOxDBStructure structure;
    structure.LoadFromFile(DemoFile);
    StringList lines;
    structure.WriteStruct(lines);
    EXPECT_EQ(JoinLines(lines), FileBytes(DemoFile));
}
