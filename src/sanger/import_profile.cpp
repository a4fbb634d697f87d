/*
 * Holds the program-wide import profile, which starts with the viewer's settings.
 */
#include "sanger/import_profile.h"

RImportProfile ProgramImportProfile = ViewerImportProfile();
