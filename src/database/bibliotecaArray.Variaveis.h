#pragma once
// Growable arrays of the system's basic types.

#include <QString>

#include <vector>

// A growable array of texts, in the order they were added.
using TDynamicStringArray = std::vector<QString>;
