#pragma once

// The task library in one include.
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/FrameScheduler.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/TaskScope.h"
#include "platform/tasks/Waits.h"
#include "platform/tasks/WhenAll.h"
#include "platform/tasks/AsyncEvent.h"
