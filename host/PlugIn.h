#pragma once
// Starting a plug-in form: the host creates the form, calls BeforeStart and runs it until it
// closes (or returns at once when BeforeStart has closed it).
#include <cstdint>

#include "host/Export.h"
#include "host/Forms.h"
#include "host/TurDECoder.h"

namespace host {

// Creates the plug-in's form for the host session; the host owns and frees it.
using FormFactory = TfrmRadical* (*)(const HostContext& context);

// Result of DsPlugIn.
enum DsPlugInResult : std::int32_t {
  kPlugInClosed = 1,   // the form ran and closed normally
  kPlugInRefused = 0,  // BeforeStart returned false
  kPlugInFailed = -1,  // an error reached the host (the host has reported it)
};

// What a plug-in may start on the host session before its form is made, such as a query that
// it knows it will read (host/ReadAhead.h). Its failure stops nothing: the form's start
// meets the same fault where it matters.
using EarlyStart = void (*)(TurDECoder& decoder);

// `hostInt` names a host session that the host prepared; `paramText` is a length-prefixed
// text (one length byte, then up to 255 characters) that the form's start may read and write.
// `early`, when given, runs first. No exception leaves this function.
VOLHOST_API std::int32_t DsPlugIn(FormFactory factory, std::int32_t hostInt,
                                  unsigned char* paramText, EarlyStart early = nullptr) noexcept;

}  // namespace host
