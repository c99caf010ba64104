#pragma once
// The character database, the folder's one public header: the record format in which a
// finished character travels from its sheet to a record file, the loader that lists the
// records and reads one into the character in work, and the skill-name normalisation that
// record items and the career packages share. Code outside this folder includes this
// header only.
#include "character_loader.h"  // IWYU pragma: export
#include "character_record.h"  // IWYU pragma: export
#include "skill_names.h"       // IWYU pragma: export
