// File-table print and verification; the file-table work fills these in.
// Until then no makefile can name a file, so both have nothing to do.
#include "graph/file_table_print.h"

namespace graph {

// TODO: the file-table work prints the files section and checks the names.
void file_table_print() {}
void file_table_verify() {}

}  // namespace graph
