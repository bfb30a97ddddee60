#pragma once
// The columns of a result list filled from the user's content index off the window's thread: the list shows
// its names at once, and the rest when the index has it.

#include "engine/DataBase.Intf.h"

#include <string>

class TResultModel;

// Reads the index's rows of the listed documents on the application's thread pool and hands them to rows,
// unless it was emptied in between. The documents at the top of the list that the index does not hold are
// read into it, until the list is emptied or destroyed; the whole base is not walked here.
void RequestRowDetails(TResultModel& rows, const TStringDynArray& entries, const std::u16string& programFolder,
                       const std::u16string& base);
