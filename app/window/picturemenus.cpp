// The form description of pictures in and out: the export items of the File
// menu with their dialogs, and the clipboard items of the Edit menu.
#include "tform1.h"

#include "filedialog.h"

#include <QMenu>

namespace {

// Shared by both export dialogs, so one picture and all pictures are offered the same scales.
constexpr int kLargestScale = 8;

// The menu becomes the item's parent and deletes it with itself. A null before appends the item at
// the end.
QAction* InsertItem(QMenu* menu, QAction* before, const char* name, const QString& caption,
                    const QKeySequence& shortcut = {})
{
    auto* item = new QAction(caption, menu);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    menu->insertAction(before, item);
    return item;
}

QAction* InsertSeparator(QMenu* menu, QAction* before, const char* name)
{
    QAction* separator = menu->insertSeparator(before);
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

// The item after item in menu, nullptr for the last.
QAction* ItemAfter(const QMenu* menu, const QAction* item)
{
    const QList<QAction*> items = menu->actions();
    // indexOf gives -1 for an item that is not in the menu, which ends in nullptr just as the last
    // item does. With three items, index 1 gives items[2] and index 2 gives nullptr.
    const qsizetype at = items.indexOf(item);
    return at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
}

} // namespace

// The File and Edit menus must already be filled, since the new items find their places by
// Importoldbase1 and EditPicture1.
void TForm1::CreatePictureItems()
{
    // File: after Import old base..., before Exit.
    QAction* exit = ItemAfter(File1, Importoldbase1);
    // Each insertion goes directly in front of the same anchor, so the order of the calls is the
    // order in the menu.
    NPictures = InsertSeparator(File1, exit, "NPictures");
    ExportPicture1 = InsertItem(File1, exit, "ExportPicture1", QStringLiteral("&Export picture..."),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    ExportAllPictures1 =
        InsertItem(File1, exit, "ExportAllPictures1", QStringLiteral("Export a&ll pictures..."));

    // Edit: right after Edit picture...
    QAction* next = ItemAfter(Edit1, EditPicture1);
    // The anchor was looked up before anything went in. If Edit picture... is the last item, it is
    // nullptr and the group is appended, still right behind it.
    NClipboard = InsertSeparator(Edit1, next, "NClipboard");
    Copy1 = InsertItem(Edit1, next, "Copy1", QStringLiteral("&Copy"),
                       QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 = InsertItem(Edit1, next, "Paste1", QStringLiteral("&Paste"),
                        QKeySequence(Qt::CTRL | Qt::Key_V));
    PasteAsNewRecord1 =
        InsertItem(Edit1, next, "PasteAsNewRecord1", QStringLiteral("Paste as &new record"),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));

    ExportDialog1 =
        new FileDialog(this, QFileDialog::AcceptSave, QStringLiteral("png"),
                       {QStringLiteral("PNG pictures (*.png)"), QStringLiteral("Bitmaps (*.bmp)")});
    ExportDialog1->setObjectName(QStringLiteral("ExportDialog1"));
    ExportDialog1->SetTitle(QStringLiteral("Export picture"));
    ExportDialog1->SuffixFollowsFilter();
    ExportDialog1->AddNumberChoice(QStringLiteral("S&cale:"), 1, kLargestScale, 1);
    // A folder is chosen here, not a file to write, hence an open dialog without filters.
    ExportFolderDialog1 = new FileDialog(this, QFileDialog::AcceptOpen, QString(), {});
    ExportFolderDialog1->setObjectName(QStringLiteral("ExportFolderDialog1"));
    ExportFolderDialog1->SetTitle(QStringLiteral("Export all pictures"));
    ExportFolderDialog1->ChooseFolder();
    ExportFolderDialog1->AddNumberChoice(QStringLiteral("S&cale:"), 1, kLargestScale, 1);
}
