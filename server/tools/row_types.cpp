// Writes the app's row types (TypeScript) to the file named on the command line.
#include <fstream>
#include <iostream>

#include "codegen/row_types.hpp"
#include "product/area.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: brixel-row-types <output.ts>\n";
    return 2;
  }
  brixel::schema::Catalog catalog(brixel::product::migrations());
  std::string text =
      brixel::codegen::typescript_rows(brixel::codegen::api_rows(catalog, brixel::product::policies()));
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "brixel-row-types: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
