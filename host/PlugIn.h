#pragma once
// Starting a plug-in form: the host creates the form, calls BeforeStart and runs it until it
// closes (or returns at once when BeforeStart has closed it).
#include <cstdint>

#include "host/Export.h"
#include "host/Forms.h"

namespace host {

// Creates the plug-in's form for the host session; the host owns and frees it.
using FormFactory = TfrmRadical* (*)(const HostContext& context);

// Result of DsPlugIn.
enum DsPlugInResult : std::int32_t {
  kPlugInClosed = 1,   // the form ran and closed normally
  kPlugInRefused = 0,  // BeforeStart returned false
  kPlugInFailed = -1,  // an error reached the host (the host has reported it)
};

// `hostInt` names a host session that the host prepared; `paramText` is a length-prefixed
// text (one length byte, then up to 255 characters) that the form's start may read and write.
// No exception leaves this function.
VOLHOST_API std::int32_t DsPlugIn(FormFactory factory, std::int32_t hostInt,
                                  unsigned char* paramText) noexcept;

}  // namespace host
