#pragma once

#include <string>

// The process-wide names. They live beside the main window, their first
// user, because nothing below the program may reach up into app/.
namespace ProgramNames {

extern const std::wstring windowClassName;
extern const std::wstring windowTitle;
extern const std::wstring detailsClassName;
extern const std::wstring detailsTitle;
// What the data view and Details say while the window holds no data.
extern const std::wstring noDataText;
// What the file dialogs append to a name typed without an extension.
extern const std::wstring defaultFileExtension;

}
