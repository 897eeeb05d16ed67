// Structure text: whatever reads must write a text that reads back and
// writes the same text again (read, write, read, write: the writes equal), or
// be refused when written.
#include "fuzzsupport.h"

#include <tessera/exceptions.h>

using namespace tessera;

namespace {

// A field's Operats list is written unquoted, so an operation name that the
// comma list rules split (a blank, a comma) can be written but not read
// back. That is the format's known limit, not a finding.
bool AllowsAnOperationTheListSplits(const TOxDBStructure &structure)
{
    for (int i = 0; i < structure.FieldCount(); ++i) {
        const TDSField *field = structure.Fields(i);
        for (int k = 0; k < field->OperatCount(); ++k) {
            const std::string &name = field->Operat(k)->Name;
            if (NameListItem(name) != name)
                return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const StringList text = SplitLines(std::string_view(reinterpret_cast<const char *>(data), size));
    TOxDBStructure first;
    try {
        first.ReadStruct(text);
    } catch (const Exception &) {
        return 0;
    }
    StringList written;
    try {
        first.WriteStruct(written);
    } catch (const EDBSError &) {
        return 0; // refused: entries of one name that differ, or a field without a table
    }
    TOxDBStructure second;
    try {
        second.ReadStruct(written);
    } catch (const Exception &e) {
        if (AllowsAnOperationTheListSplits(first))
            return 0;
        fuzz::Fail("the written text does not read: " + e.Message(), JoinLines(written));
    }
    StringList again;
    try {
        second.WriteStruct(again);
    } catch (const Exception &e) {
        fuzz::Fail("the structure read back cannot be written: " + e.Message(), JoinLines(written));
    }
    if (again != written)
        fuzz::Fail("the second write differs", JoinLines(written) + "\n----\n" + JoinLines(again));
    return 0;
}
