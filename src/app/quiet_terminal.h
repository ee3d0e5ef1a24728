#pragma once

#include <QString>
#include <QtGlobal>

namespace vintra {

// Whether a message that Qt or Qt WebEngine would print on the terminal is one of the few lines
// known to say nothing is wrong, which Vintra leaves out: started from a terminal, the program
// prints nothing unless something is wrong. Every other message, of any kind, is kept.
// `platform` is the Qt platform plugin in use ("xcb", "wayland", "offscreen"; empty before the
// application exists): some lines mean no harm on one platform only.
bool IsKnownHarmlessMessage(QtMsgType type, const QString& message, const QString& platform);

// Installs a Qt message handler that leaves out the known harmless messages and hands every
// other one to the handler that was in place. Call first in main, before Qt prints anything.
void LeaveOutKnownHarmlessMessages();

}  // namespace vintra
