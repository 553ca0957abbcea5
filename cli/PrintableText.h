#pragma once

// The rule lives with the data, where the summary's lines are made too.
#include "data/block/PrintableText.h"
