#pragma once
// The dialog runtime in one include: forms and controls, the modal runtime with its boxes,
// the scripted driver and the observer. See README.md beside this file.
#include "ui/control.h"
#include "ui/controls.h"
#include "ui/filelists.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/keys.h"
#include "ui/observer.h"
#include "ui/picture.h"
#include "ui/runtime.h"
#include "ui/script.h"
#include "ui/session.h"
