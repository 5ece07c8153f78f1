// The data-base print of the file table and the exit-time check of its names.
#pragma once

namespace graph {

// The files section of the data-base print.
void file_table_print();
// Reports every name of an entry that is not an interned string.
void file_table_verify();

}  // namespace graph
