// Deleting targets that a failed or interrupted recipe left half-made.
#pragma once

namespace graph {
struct file_node;
}

namespace exec {

struct job_child;

// Deletes `file` when its recipe changed it on disk (never a precious or
// phony file, never an archive member); `on_behalf_of` names the target
// whose job made it, or is null.
void delete_target_file(graph::file_node* file, const char* on_behalf_of);
// delete_target_file for the job's file and the files it also makes, once
// per command.
void delete_job_targets(job_child* job);

}  // namespace exec
