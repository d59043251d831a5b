// The end of a colour-tile game in the main window: stuck boards and cleared boards.
#include "form1fixture.h"
