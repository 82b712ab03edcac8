// cOption: the player's options (user_data\Option.dat).
#pragma once

// Its members, defaults and file are added by the unit that keeps the options; here it is the
// type of g_Option.
class cOption {
};
