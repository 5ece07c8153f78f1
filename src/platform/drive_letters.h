// Whether file names may begin with a drive letter such as C: (Windows).
#pragma once

namespace platform {

// True when a letter, a colon and a separator start a drive ("C:/dir"), so
// the colon belongs to the name rather than separating targets.
bool has_drive_letters();

}  // namespace platform
