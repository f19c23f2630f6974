#pragma once
// The screen-saver host: run modes, settings, the saver window, the password
// and system-agent hooks, the configuration dialog, the preview-tool
// discovery and the message names for tracing.
#include "host/ConfigDialog.h"
#include "host/Debug.h"
#include "host/MessageName.h"
#include "host/Password.h"
#include "host/RunMode.h"
#include "host/SaverSettings.h"
#include "host/SaverWindow.h"
#include "host/Scrprev.h"
