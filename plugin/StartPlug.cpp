// The library's one export: the host calls StartPlug by name to open the carry-forward form.
#include <cstdint>

#include "generation/BalanceFeed.h"
#include "host/PlugIn.h"
#include "plugin/FrmVOLda28.h"
#include "plugin/PlugInText.h"

#if defined(_WIN32)
#define VOLDA_PLUGIN_CALL __stdcall
#define VOLDA_PLUGIN_EXPORT __declspec(dllexport)
#else
#define VOLDA_PLUGIN_CALL
#define VOLDA_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" VOLDA_PLUGIN_EXPORT std::int32_t VOLDA_PLUGIN_CALL
StartPlug(std::int32_t hostInt, const unsigned char* paramText) {
  try {
    // The form's start may write into its text; that must not reach the host's.
    volda28::PlugInText text = volda28::CopyPlugInText(paramText);
    return host::DsPlugIn(&volda28::CreateFrmVOLda28, hostInt, text.data(),
                          &volda28::StartReadingBalances);
  } catch (...) {
    return host::kPlugInFailed;
  }
}
