#pragma once

// All that a host, an engine, an editor or an add-on uses of the library.

#include <zodar/api_service.h>
#include <zodar/breakpoint.h>
#include <zodar/code_document.h>
#include <zodar/controls.h>
#include <zodar/core_object.h>
#include <zodar/core_object_vector.h>
#include <zodar/debug_console.h>
#include <zodar/debugger.h>
#include <zodar/engine.h>
#include <zodar/event_info.h>
#include <zodar/execution.h>
#include <zodar/folding.h>
#include <zodar/function.h>
#include <zodar/host_api.h>
#include <zodar/host_application.h>
#include <zodar/host_document.h>
#include <zodar/ide.h>
#include <zodar/inspector.h>
#include <zodar/member_table.h>
#include <zodar/module.h>
#include <zodar/network.h>
#include <zodar/notify.h>
#include <zodar/project.h>
#include <zodar/recorder.h>
#include <zodar/script_call.h>
#include <zodar/script_members.h>
#include <zodar/script_object.h>
#include <zodar/script_value.h>
#include <zodar/text_block.h>
#include <zodar/text_cursor.h>
#include <zodar/text_undo_command.h>
#include <zodar/window.h>
