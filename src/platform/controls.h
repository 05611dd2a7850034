#pragma once

// Every control of the layer, for code that uses several.
#include "platform/bitbtn.h"
#include "platform/control.h"
#include "platform/form.h"
#include "platform/label.h"
#include "platform/memo.h"
#include "platform/pagecontrol.h"
#include "platform/panel.h"
