#pragma once

#include <vector>

class QString;

class FileDialog;
class QWidget;
class RecordSource;

// Export all pictures... and Export selected pictures...: asks for a folder
// and a scale in dialog, titled title, then writes the pictures of rows
// (ascending) of records there as PNG files named as glbtool export names
// them, each pixel a square of the scale. When files of those names are there
// already it asks once whether to replace them; when done it says how many
// files it wrote and where. The first file that cannot be written ends the
// export with a "GLB II" box saying why. Nothing for no rows or a cancelled
// dialog or question.
void ExportPicturesToFolder(QWidget* owner, FileDialog& dialog, const QString& title,
                            const RecordSource& records, const std::vector<int>& rows);

// What the folder dialog of those exports says it writes, in its file type box.
QString ExportFolderFilter();
