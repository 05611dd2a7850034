/*
 * Counts live TModalScope objects; nested ones keep open() true.
 */
#include "platform/dialogs.h"

namespace {

int opened = 0;

} // namespace

TModalScope::TModalScope()
{
    ++opened;
}

TModalScope::~TModalScope()
{
    --opened;
}

bool TModalScope::open()
{
    return opened > 0;
}
