// Brontal's program state (header only for now; this unit gives the library a source).
#include "mainwindow/brontal_state.h"
