#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <tessera/oxdbstructure.h>
#include <string>

namespace tessera::testing {

// The demo structure as the fixture file holds it.
inline std::unique_ptr<TOxDBStructure> LoadDemoStructure()
{
    auto structure = std::make_unique<TOxDBStructure>();
    structure->LoadFromFile(std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs");
    return structure;
}

inline TDSField *DemoField(TOxDBStructure &structure, const std::string &fullName)
{
    TDSField *field = structure.FindField(TDSNameKind::nkFullName, fullName);
    EXPECT_NE(field, nullptr) << fullName;
    return field;
}

// A field the demo structure does not offer, added the way the reader adds fields.
inline TDSField *AddTestField(TOxDBStructure &structure, const std::string &tableName,
                              const std::string &fieldName, int fieldType)
{
    TDSField *field = structure.Fields(structure.AddField(fieldName, fieldName, nullptr));
    field->Table = structure.FindTable(tableName);
    field->FieldType = fieldType;
    return field;
}

} // namespace tessera::testing
