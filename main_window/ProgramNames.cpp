/*
 * Window class names, titles and fixed texts; noDataText is what the data view shows while no data
 * are held.
 */
#include "main_window/ProgramNames.h"

namespace ProgramNames {

const std::wstring windowClassName = L"MainWindow";
const std::wstring windowTitle = L"Oskal Beta 2 by Quillon";
const std::wstring detailsClassName = L"DetailsWindow";
const std::wstring detailsTitle = L"Details";
const std::wstring noDataText = L"No data";
const std::wstring defaultFileExtension = L"bin";

}
