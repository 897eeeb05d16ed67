#pragma once

// Fixture access shared by the structure tests.

#include <tessera/oxdbstructure.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace tessera::testing {

inline std::string DemoFile()
{
    return std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs";
}

inline std::string FileBytes(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline std::unique_ptr<TOxDBStructure> LoadDemo()
{
    auto structure = std::make_unique<TOxDBStructure>();
    structure->LoadFromFile(DemoFile());
    return structure;
}

inline std::string WrittenText(const TOxDBStructure &structure)
{
    StringList lines;
    structure.WriteStruct(lines);
    return JoinLines(lines);
}

// The names of a list of tables, joined by blanks, for exact comparison.
template<typename Tables> std::string TableNames(const Tables &tables)
{
    std::string names;
    for (const auto *table : tables) {
        if (!names.empty())
            names += ' ';
        names += table->TableName();
    }
    return names;
}

} // namespace tessera::testing
