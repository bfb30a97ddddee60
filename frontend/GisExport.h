#pragma once
// «Выгрузить в ГИС…»: the documents of the chosen rows written to a GIS file the user names, on the worker,
// with the window's progress bar and «Отмена»; what is left out and the warnings go to the page's memo.

#include <string>
#include <vector>

class IDialogs;
class QPlainTextEdit;
class TForm1;

namespace landex::frontend {

// The stored documents of the chosen rows (TForm1::ChosenDocuments), the memo already cleared.
void ExportRowsToGis(TForm1& window, IDialogs& dialogs, const std::u16string& programFolder,
                     std::vector<std::u16string> documents, QPlainTextEdit* memo);

} // namespace landex::frontend
