// Which notices of the standard controls (the notification codes of WM_COMMAND) can tell of a
// value the user changed, told apart from those that only tell that a control took or lost the
// keyboard focus, that a combo box's list dropped down, closed up or was left without a choice,
// or that a list's row was opened: the notices that walking a dialog's controls and pages,
// opening a list and closing it again send. No window calls.
#pragma once

// controlClass: the window class of the notifying control, in any case. For the classes "Edit",
// "ComboBox", "ListBox" and "Button" only their value notices are edits: a text changed (EN_CHANGE,
// EN_UPDATE), a combo box's choice or text changed (CBN_SELCHANGE, CBN_EDITCHANGE,
// CBN_EDITUPDATE), a list box's selection changed (LBN_SELCHANGE), a button clicked
// (BN_CLICKED). A double click on a list box's row (LBN_DBLCLK) asks for an action and changes no
// value by itself. Whether a control holds a value at all is its dialog's to say (a list box whose
// selection only picks the record shown holds none). Any other class, and a command without a
// control (empty or null class: a menu item or an accelerator), may be an edit. The same code
// means different things to different classes: 4 is a list box taking the focus and a combo box
// losing it, 5 a list box losing it and a combo box's text changed.
bool IsEditNotice(const char* controlClass, unsigned code);
