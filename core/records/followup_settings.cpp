#include "core/records/followup_settings.h"

#include "core/records/json_io.h"

namespace marrowin {

// Compiled here once for every unit that writes or reads these records.
MARROWIN_INSTANTIATE_JSON_CODE(FollowUpSettings);

}  // namespace marrowin
