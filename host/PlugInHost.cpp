// The host side of a plug-in start: the form of a plug-in runs on the session that the host
// integer names.
#include <QPointer>
#include <iostream>
#include <memory>

#include "host/Errors.h"
#include "host/HostSession.h"
#include "host/PlugIn.h"

namespace host {

namespace {

// Reports an error through the session; the report itself must not throw either.
void Report(HostSession& session, const std::exception& error) noexcept {
  try {
    session.HandleException(error);
  } catch (...) {
    std::cerr << "volhost: error: " << error.what() << std::endl;
  }
}

}  // namespace

std::int32_t DsPlugIn(FormFactory factory, std::int32_t hostInt, unsigned char*,
                      EarlyStart early) noexcept {
  HostSession* session = HostSession::FromHandle(hostInt);
  if (session == nullptr) {
    std::cerr << "volhost: error: no host session with handle " << hostInt << std::endl;
    return kPlugInFailed;
  }
  // The form may delete itself on close; QPointer tells whether it is still there.
  QPointer<TfrmRadical> form;
  if (early != nullptr) {
    try {
      early(*session);
    } catch (const std::exception&) {
      // The form's start meets the same fault and reports it.
    }
  }
  try {
    if (factory == nullptr) throw HostError("The plug-in gave no form");
    form = factory(HostContext{session, &session->Connection()});
    if (form.isNull()) throw HostError("The plug-in created no form");
    if (!form->BeforeStart()) {
      delete form.data();
      return kPlugInRefused;
    }
    if (!form.isNull() && !form->IsClosed()) {
      if (!session->waitsForUser())
        throw HostError(
            "The form waits for a user, but this run is headless; start it unattended "
            "(--receive _Parent=... --receive _ParamValue1=YYYYMMDD) or with a display");
      form->exec();
    }
    delete form.data();
    return kPlugInClosed;
  } catch (const EAbort&) {
    // The silent abort ends the start without a message.
    delete form.data();
    return kPlugInRefused;
  } catch (const std::exception& error) {
    Report(*session, error);
  } catch (...) {
    Report(*session, HostError("Unknown error in the plug-in"));
  }
  try {
    delete form.data();
  } catch (...) {
    // A failing destructor must not take the host down.
  }
  return kPlugInFailed;
}

}  // namespace host
