// The entry editors' connection to the stage edit window: which editor opens for a placed
// object of each kind.
#pragma once

// Installs the opener that the stage edit window calls to edit the placed object at the cursor.
void InstallEntryEditors();
