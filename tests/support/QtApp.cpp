/*
 * Makes the test program's QApplication on the first call, unless one exists already, and loads
 * the message catalogue once; later calls return the same object.
 */
#include "support/QtApp.h"

#include "runtime/MessageCatalog.h"

namespace testsupport {

QApplication& TestApp() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv, so both must live as long as it does.
  static int argc = 1;
  static char name[] = "volda-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                 ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                 : new QApplication(argc, argv);
  // The form's coded messages, as volhost reads them beside the plug-in.
  static const bool catalogue =
      (runtime::LoadMessageCatalog(VOLDA_SOURCE_DIR "/plugin/VOLDA28.messages"), true);
  (void)catalogue;
  return *app;
}

}  // namespace testsupport
