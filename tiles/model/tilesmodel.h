// Everything of the colour-tile game's rules in one include.
#pragma once

#include "ability.h"
#include "celllayout.h"
#include "colorpalette.h"
#include "deal.h"
#include "dealnumber.h"
#include "displaytext.h"
#include "endgame.h"
#include "removal.h"
#include "resourcelookup.h"
#include "soundslot.h"
#include "sizemode.h"
#include "tileboard.h"
#include "tilecaption.h"
#include "tilegame.h"
#include "tileoptions.h"
#include "undohistory.h"
