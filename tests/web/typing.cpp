// Lets TPromptAccess::type type into the prompt's text box in a test page,
// through typing.js, which the lesson's page does not have.

#include "platform/web/page.h"

extern "C" void page_type(int element, const char16_t *text);

namespace {

const bool typing = (web::TypeText = page_type, true);

} // namespace
