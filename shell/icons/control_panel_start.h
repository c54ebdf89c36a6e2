// Opening a control-panel applet from an icon: the device's control-panel program with the
// applet's key ("cplmain.cpl,3") as its parameters.
#pragma once

#include <string>

class SystemModel;

// Starts "%windows%/ctlpnl.exe" with the key; true when it started.
bool start_control_panel(const std::u16string& key);

// Asks the model for an applet's key (power_applet, memory_applet, clock_applet) and opens it;
// nothing when there is no model or the model finds none.
void start_found_applet(bool (SystemModel::*finder)(std::u16string&));
