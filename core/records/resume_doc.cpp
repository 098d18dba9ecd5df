#include "core/records/resume_doc.h"

#include "core/records/json_io.h"

namespace marrowin {

// Compiled here once for every unit that writes or reads these records.
MARROWIN_INSTANTIATE_JSON_CODE(ResumeDoc);

}  // namespace marrowin
