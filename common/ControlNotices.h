// Which notices of the standard controls (the notification codes of WM_COMMAND) only tell that a
// control took or lost the keyboard focus, or that a combo box's list dropped down or closed up:
// the notices that the keys walking a dialog's controls and a sheet's pages send. No window calls.
#pragma once

// controlClass: the window class of the notifying control ("Edit", "ListBox", "ComboBox",
// "Button", in any case; anything else has no such notices). The same code means different
// things to different classes: 4 is a list box taking the focus and a combo box losing it, 3 a
// combo box taking it and a list box's cancelled selection.
bool IsFocusNotice(const char* controlClass, unsigned code);
