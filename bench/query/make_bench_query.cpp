// Writes a query file of the benchmarks' tree shape for whole-process timing:
//   make_bench_query CONDITIONS OUTPUT.qry
// 100000 conditions give about 11.5 MB of query text; the file is made where
// it is needed and never kept in the repository.
#include "benchquerytree.h"

#include <tessera/exceptions.h>
#include <tessera/querymodel.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    using namespace tessera;
    if (argc != 3) {
        std::fputs("Usage: make_bench_query CONDITIONS OUTPUT.qry\n", stderr);
        return 2;
    }
    try {
        TOxDBStructure structure;
        structure.LoadFromFile(std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs");
        QueryModel model;
        model.SetDbStruct(&structure);
        model.SetRFieldsText(BenchRFieldsText());
        TreeMaker(structure, std::atoi(argv[1])).Fill(*model.RootBracket());
        model.SaveToFile(argv[2]);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
