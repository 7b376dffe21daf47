// Picture sheets in the window, through real keys and clicks: File > Export
// sheet... and Import sheet..., the overview's Export selected as sheet...,
// and a sheet dropped on the window. The round trip gives the base back byte
// for byte at every layout; a sheet edited outside replaces exactly the
// records whose cells changed; a sheet without text chunks goes in by the
// dialog's fields; every import is one step of the history; Cancel of the
// progress leaves the base as it was; a sheet too large is refused before it
// is read.
#include "windowtest.h"

#include "hardening/pngbytes.h"
#include "overviewgrid.h"
#include "overviewwindow.h"
#include "ownerdrawlist.h"
#include "recordlistmodel.h"
#include "sheetcells.h"
#include "sheetdriver.h"
#include "sheetexport.h"
#include "sheetfile.h"
#include "sheetimportdialog.h"
#include "sheetlabels.h"
#include "sheetview.h"
#include "tform1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

#include <numeric>
#include <random>

namespace {

// The pictures of records laid out as a plain image would hold them, without
// text chunks: cells of 48 x 50 at scale 1, columns across, margin and
// spacing 1, transparent between them; a cell of an empty picture (nullopt)
// is left transparent.
QImage PlainSheet(const std::vector<std::optional<QImage>>& cells, int columns,
                  QSize extra = QSize(0, 0))
{
    // Rounds up, so a last row that is only partly filled still gets its space: 5 cells in 3
    // columns give (5 + 2) / 3 = 2 rows. columns must be at least 1.
    const int rows = (int(cells.size()) + columns - 1) / columns;
    // Every cell brings one pixel of gap with it, and the extra 1 closes the far side: 3 columns
    // make 3 x 49 + 1 = 148 pixels across. extra is added on the right and at the bottom only, so
    // the cells keep their places and the image merely stops dividing evenly.
    QImage sheet(columns * (kPictureWidth + 1) + 1 + extra.width(),
                 rows * (kPictureHeight + 1) + 1 + extra.height(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory. Without the fill, the gaps and the cells left out
    // would show whatever was there instead of being transparent.
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    // Cells go by rows: with 3 columns, i = 4 falls in column 1 of row 1 and is drawn at (1 + 49,
    // 1 + 51) = (50, 52).
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i])
            painter.drawImage(QPoint(1 + int(i) % columns * (kPictureWidth + 1),
                                     1 + int(i) / columns * (kPictureHeight + 1)),
                              *cells[i]);
    return sheet;
}

// Text set on the image is written along as PNG text chunks, so an image without any gives a plain
// sheet. Returns false when the file cannot be written.
bool WritePng(const QImage& image, const QString& path)
{
    QImageWriter writer(path, "png");
    return writer.write(image);
}

// A picture in colours, not the four greys: the conversion choices make it
// a picture.
QImage Coloured(int n)
{
    // The gradient covers the whole picture, corner to corner, so no uninitialised pixel is left.
    // The hues follow from n and wrap at 360: n = 3 runs from 141 to 273, from bright to dark.
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, kPictureWidth, kPictureHeight);
    shade.setColorAt(0, QColor::fromHsv((n * 47) % 360, 200, 250));
    shade.setColorAt(1, QColor::fromHsv((n * 91) % 360, 255, 40));
    painter.fillRect(image.rect(), shade);
    return image;
}

// Given both to the form and to SheetCells in the test of an edited sheet: the expected picture is
// right only if the two convert with the same choices.
ConvertChoices Fine()
{
    ConvertChoices choices;
    choices.scale = ConvertChoices::Scale::Average;
    choices.levels = ConvertChoices::Levels::Diffuse;
    choices.contrast = 20;
    return choices;
}

// Rows are counted from 0, as the base's methods take them: a count of 4 gives 0, 1, 2, 3.
std::vector<int> AllRows(int count)
{
    std::vector<int> rows(std::size_t(count), 0);
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// Works on its own copy, so the caller's records stay as they were for later comparisons. Only the
// pictures change, the IDs are kept.
std::vector<RecordContent> WithPictures(std::vector<RecordContent> records,
                                        const PackedPicture& picture)
{
    for (RecordContent& record : records)
        record.picture = picture;
    return records;
}

// Every bit set is white. The tests use it to wipe the base before an import, and it is also what
// a fully transparent cell is expected to become.
PackedPicture White()
{
    PackedPicture white;
    white.fill(0xFF);
    return white;
}

} // namespace

// Dialogs are answered ahead of time: a test queues its answers in the order the dialogs will come
// up, then chooses the menu item, then asks Finished. Queueing after the menu item would be too
// late, since the dialogs run inside that call. Export and Import wrap this for the usual course;
// tests that need another chain of dialogs build their own ModalAnswers.
class SheetActionsTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void theActionsAreInTheFileMenuAndEnabledWhenTheyWouldAct();
    void exportAsksForTheLayoutAndSaysWhatItWrote();
    void theRoundTripGivesTheBaseBackByteForByte_data();
    void theRoundTripGivesTheBaseBackByteForByte();
    void aSheetEditedOutsideReplacesExactlyThoseRecords();
    void aCellWhoseRecordIsGoneIsListedAndLeftOut();
    void cellsListedOutOfRowOrderReplaceTheirRecords();
    void aSheetWithoutTextChunksGoesInByTheFields();
    void aSheetWithoutTextChunksReplacesFromTheSelectedRow();
    void anUnevenSheetIsReadUpToItsLastWholeCell();
    void emptyCellsAreSkipped();
    void cancelOfTheProgressLeavesTheBaseAsItWas();
    void aHugeSheetIsRefusedWithTheReason();
    void aSheetDroppedOnTheWindowIsImported();
    void ctrlWheelZoomsTheSheetByWholePixels();
    void theOverviewExportsAndReplacesItsSelection();

private:
    // File > Export sheet... answered with layout (columns typed when
    // columns > 0) and path; the message it ends with goes to box.
    bool Export(const QString& path, const SheetLayout& layout, int columns, QString* failure,
                BoxSeen* box = nullptr);
    // File > Import sheet... of path, answered with fill and a click on
    // Replace pictures (replace) or Add as new records; a message about
    // cells left out, when asked for, goes to leftOut.
    bool Import(const QString& path, bool replace, const ImportFill& fill, QString* failure,
                BoxSeen* leftOut = nullptr);
    // Counts what is in the history, whether undone or not. Tests that change the base themselves
    // before an import clear the history first, so that a count of 1 means the import alone.
    int Steps() const { return mForm->Base().History().count(); }
    QString Status() const { return mForm->StatusBar1->currentMessage(); }
};

// Columns of 0 leave the form's column field as it is offered, and layout.columns then has no
// effect on the sheet. On failure the reason is in failure, which must not be null; box may be.
bool SheetActionsTest::Export(const QString& path, const SheetLayout& layout, int columns,
                              QString* failure, BoxSeen* box)
{
    ModalAnswers answers(mForm.get());
    // The order is that of the dialogs on screen: the layout form, the file dialog, the closing
    // message.
    answers.Do(ExportFormAnswer(layout, columns, nullptr, failure)).TypeFileName(path).PressOk(box);
    if (!ChooseFromMenu(mForm->File1, ExportSheetAction(*mForm))) {
        *failure = QStringLiteral("Export sheet... is not in the File menu");
        return false;
    }
    return answers.Finished();
}

// A null leftOut means that no message is expected, so no answer is queued for one. Passing a box
// makes the message part of what has to happen: the import then counts as finished only with it.
bool SheetActionsTest::Import(const QString& path, bool replace, const ImportFill& fill,
                              QString* failure, BoxSeen* leftOut)
{
    ModalAnswers answers(mForm.get());
    DialogSeen seen;
    // seen is filled while the file dialog is up, so its title can be checked only after the whole
    // chain has run.
    answers.TypeFileName(path, &seen).Do(ImportDialogAnswer(replace, fill, failure));
    if (leftOut)
        answers.PressOk(leftOut);
    if (!ChooseFromMenu(mForm->File1, ImportSheetAction(*mForm))) {
        *failure = QStringLiteral("Import sheet... is not in the File menu");
        return false;
    }
    const bool finished = answers.Finished();
    // Appended rather than assigned, so that a reason already given by the import dialog's answer
    // stays readable.
    if (seen.title != QStringLiteral("Import sheet"))
        *failure += QStringLiteral(" (file dialog titled \"%1\")").arg(seen.title);
    return finished && seen.title == QStringLiteral("Import sheet");
}

void SheetActionsTest::theActionsAreInTheFileMenuAndEnabledWhenTheyWouldAct()
{
    QAction* exportSheet = ExportSheetAction(*mForm);
    QAction* importSheet = ImportSheetAction(*mForm);
    QVERIFY(exportSheet && importSheet);
    QCOMPARE(exportSheet->text(), QStringLiteral("Export s&heet..."));
    QCOMPARE(importSheet->text(), QStringLiteral("Import shee&t..."));
    // After the pictures' commands, in front of Exit.
    const QList<QAction*> items = mForm->File1->actions();
    // Places are taken relative to the command before them, so commands added further up in the
    // menu do not disturb the check.
    QCOMPARE(items.indexOf(importSheet), items.indexOf(mForm->ExportAllPictures1) + 1);
    QCOMPARE(items.indexOf(exportSheet), items.indexOf(mForm->ExportAllPictures1) + 2);
    // Export needs records; Import always acts.
    QVERIFY(!exportSheet->isEnabled());
    QVERIFY(importSheet->isEnabled());
    AddRecordContents(*mForm, VariedRecords(2, 1));
    QVERIFY(exportSheet->isEnabled());
    mForm->LBQuillon->setFocus();
    ClickRow(mForm->LBQuillon, 0);
    // The first Delete removes the clicked row. The second gets no click of its own and relies on
    // the list selecting the record that is left.
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Delete);
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Delete);
    QCOMPARE(mForm->Records().Count(), 0);
    QVERIFY(!exportSheet->isEnabled());
    // The dialogs are made on first use, not at start.
    QVERIFY(!mForm->findChild<SheetImportDialog*>());
    QVERIFY(!mForm->findChild<QDialog*>(QStringLiteral("SheetExportDialog")));
}

void SheetActionsTest::exportAsksForTheLayoutAndSaysWhatItWrote()
{
    // Ten records do not fill a rectangle of 3 or 4 columns, so the counts of pictures, columns
    // and rows in the messages are told apart.
    AddRecordContents(*mForm, VariedRecords(10, 2));
    const QString path = Path(QStringLiteral("ten.png"));
    // The form opens with the squarest columns and shows the size as the
    // fields change.
    QString sizeLine;
    QString failure;
    {
        // Each export of this test sits in a block of its own, with its own queue of answers, so
        // that no queue is still there when the next one starts.
        ModalAnswers answers(mForm.get());
        QString defaults;
        answers
            .Do([&](QWidget* widget) {
                auto* form = widget->findChild<QSpinBox*>(QStringLiteral("SheetColumns"));
                if (!form)
                    return false;
                // Read before the form is answered: the answer changes scale, spacing and margin,
                // and the offered columns follow them.
                defaults = QString::number(form->value());
                // The columns argument is 0, so the 1 in this layout is never typed. The sheet
                // takes the columns the form works out for scale 2, spacing 0 and margin 3.
                return ExportFormAnswer({1, 2, 0, 3, CellOrder::ByRows}, 0, &sizeLine,
                                        &failure)(widget);
            })
            .TypeFileName(path);
        BoxSeen box;
        answers.PressOk(&box);
        QVERIFY(ChooseFromMenu(mForm->File1, ExportSheetAction(*mForm)));
        QVERIFY2(answers.Finished(), qPrintable(failure));
        // The form starts from scale 1, spacing 1 and margin 1, so its first offer is the squarest
        // sheet for those, not for the values typed later.
        QCOMPARE(defaults.toInt(), SquarestColumns(10, 1, 1, 1));
        // The same values as typed into the form, with the columns it should have offered for
        // them. Size line, message and file are all measured against this one layout.
        const SheetLayout asked =
            TrimmedLayout({SquarestColumns(10, 2, 0, 3), 2, 0, 3, CellOrder::ByRows}, 10);
        const QSize size = SheetSize(asked, 10);
        const GridFit fit = ExportFit(asked, 10);
        QCOMPARE(sizeLine, QStringLiteral("Sheet: %1 x %2 pixels (10 pictures in %3 columns and "
                                          "%4 rows).")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(fit.columns)
                               .arg(fit.rows));
        QCOMPARE(box.title, QStringLiteral("Export sheet"));
        QCOMPARE(box.text, QStringLiteral("10 pictures were written to %1: %2 columns and %3 "
                                          "rows, %4 x %5 pixels.")
                               .arg(path)
                               .arg(fit.columns)
                               .arg(fit.rows)
                               .arg(size.width())
                               .arg(size.height()));
        // Read back from the file, so the size is proved for what was written and not only for
        // what the message says.
        QCOMPARE(QImage(path).size(), size);
    }
    // The same name again: the file dialog asks before replacing it.
    {
        ModalAnswers answers(mForm.get());
        QString question;
        // Columns are left to the form again. At scale 1 with margin and spacing 1, 4 columns give
        // 3 rows and 197 x 154 pixels, closer to a square than 3 columns with 4 rows at 148 x 205.
        // That is why 4 is expected below.
        answers.Do(ExportFormAnswer({4, 1, 1, 1, CellOrder::ByRows}, 0, nullptr, &failure))
            .TypeExistingFileName(path, true, &question)
            .PressOk();
        QVERIFY(ChooseFromMenu(mForm->File1, ExportSheetAction(*mForm)));
        QVERIFY2(answers.Finished(), qPrintable(failure));
        QVERIFY2(question.contains(QStringLiteral("ten.png")), qPrintable(question));
        // The first export had scale 2, so finding scale 1 in the labels shows that the file
        // really was replaced.
        const std::optional<SheetInfo> info = ReadSheetInfoFile(path);
        QVERIFY(info && info->labels);
        QCOMPARE(info->labels->layout.scale, 1);
        QCOMPARE(info->labels->layout.columns, 4);
    }
    // A name of another type is explained, and offered again.
    {
        ModalAnswers answers(mForm.get());
        BoxSeen refused;
        const QString other = Path(QStringLiteral("ten.bmp"));
        // The last answer is needed because the refusal does not end the export: the file dialog
        // comes back after the message and would wait for a name.
        answers.Do(ExportFormAnswer({1, 1, 1, 1, CellOrder::ByRows}, 0, nullptr, &failure))
            .TypeFileName(other)
            .PressOk(&refused)
            .CancelDialog();
        QVERIFY(ChooseFromMenu(mForm->File1, ExportSheetAction(*mForm)));
        QVERIFY2(answers.Finished(), qPrintable(failure));
        QVERIFY2(refused.text.contains(QStringLiteral("Sheets are exported as .png files.")),
                 qPrintable(refused.text));
        QVERIFY(!QFile::exists(other));
    }
    // Exports only read the base, so none of the three may leave a step to undo.
    QCOMPARE(Steps(), 0);
}

void SheetActionsTest::theRoundTripGivesTheBaseBackByteForByte_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("byColumns");
    // 3 x 3 x 2 x 3 x 2 = 108 rows. For the 70 records of the test, 1 column makes a single strip,
    // 7 columns fill exactly 10 rows, and 64 columns leave 6 pictures over for a second row.
    for (const int scale : {1, 2, 3})
        for (const int spacing : {0, 1, 4})
            for (const int margin : {0, 2})
                for (const int columns : {1, 7, 64})
                    for (const bool byColumns : {false, true})
                        QTest::addRow("scale %d spacing %d margin %d columns %d %s", scale, spacing,
                                      margin, columns, byColumns ? "by columns" : "by rows")
                            << scale << spacing << margin << columns << byColumns;
}

void SheetActionsTest::theRoundTripGivesTheBaseBackByteForByte()
{
    QFETCH(int, scale);
    QFETCH(int, spacing);
    QFETCH(int, margin);
    QFETCH(int, columns);
    QFETCH(bool, byColumns);
    constexpr int kCount = 70;
    // The seed changes with scale and columns, so the runs do not all use the same pictures: scale
    // 3 with 64 columns gives 85.
    const std::vector<RecordContent> records = VariedRecords(kCount, unsigned(scale * 7 + columns));
    AddRecordContents(*mForm, records);
    // Taken before anything is exported. It is compared at the end with the bytes saved after the
    // import.
    const QByteArray saved = SavedBytes(*mForm);
    QVERIFY(!saved.isEmpty());

    const SheetLayout layout{columns, scale, spacing, margin,
                             byColumns ? CellOrder::ByColumns : CellOrder::ByRows};
    const QString path = Path(QStringLiteral("round.png"));
    QString failure;
    QVERIFY2(Export(path, layout, columns, &failure), qPrintable(failure));
    // Checked before the import, so that a sheet of the wrong size is reported as a fault of the
    // export.
    QCOMPARE(QImage(path).size(), SheetSize(TrimmedLayout(layout, kCount), kCount));

    // Every picture made white meanwhile, then replaced from the sheet, whose
    // text chunks fill every field.
    mForm->Base().SetPictures(AllRows(kCount), std::vector<PackedPicture>(kCount, White()),
                              QStringLiteral("White"));
    // The whitening is a step as well. Without clearing it the count after the import would be 2.
    mForm->Base().History().clear();
    // Nothing is typed here: the dialog must have set the fields from the text chunks by itself.
    // The one margin and the one spacing of the layout appear in both the X and Y fields, and the
    // order list has rows at 0 and columns at 1.
    const auto filled = [&](SheetImportDialog& dialog, QString* why) {
        const bool same =
            dialog.ByScale()->isChecked() && dialog.Scale()->value() == scale &&
            dialog.MarginX()->value() == margin && dialog.MarginY()->value() == margin &&
            dialog.SpacingX()->value() == spacing && dialog.SpacingY()->value() == spacing &&
            dialog.Order()->currentIndex() == (byColumns ? 1 : 0) && dialog.Note()->isHidden();
        if (!same)
            *why = QStringLiteral("the fields are not the sheet's");
        return same;
    };
    QVERIFY2(Import(path, true, filled, &failure), qPrintable(failure));
    // The records are compared first because a difference there is easier to read than one between
    // two byte arrays.
    QCOMPARE(Contents(*mForm), records);
    QCOMPARE(SavedBytes(*mForm), saved);
    QCOMPARE(Status(), QStringLiteral("Replaced 70 pictures"));
    // One step, which undo takes back.
    QCOMPARE(Steps(), 1);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Replace pictures from sheet"));
    mForm->LBQuillon->setFocus();
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Z, Qt::ControlModifier);
    // Undo leads back to the white pictures, the state just before the import, and not to the
    // records first added.
    QCOMPARE(Contents(*mForm), WithPictures(records, White()));
}

void SheetActionsTest::aSheetEditedOutsideReplacesExactlyThoseRecords()
{
    const std::vector<RecordContent> records = VariedRecords(6, 11);
    AddRecordContents(*mForm, records);
    // Must be set before the import, which converts changed cells with the window's choices; the
    // expected picture further down is made with the same ones.
    mForm->Choices() = Fine();
    const SheetLayout layout{3, 2, 1, 1, CellOrder::ByRows};
    const QString path = Path(QStringLiteral("sheet.png"));
    QString failure;
    QVERIFY2(Export(path, layout, 3, &failure), qPrintable(failure));

    // In a paint program: cell 2 painted over in colours, cell 4 cleared to
    // transparent; the text chunks stay.
    QImage edited = QImage(path).convertToFormat(QImage::Format_ARGB32);
    const QImage original(path);
    // The texts are copied key by key, so the edited file names the same layout and records as the
    // exported one.
    for (const QString& key : original.textKeys())
        edited.setText(key, original.text(key));
    const SheetGrid grid = GridOf(layout);
    // Six pictures in 3 columns make 2 rows. CellRect needs this fit to find a cell from its
    // number, which counts from 0.
    const GridFit fit = ExportFit(layout, 6);
    {
        // The block ends the painter before the image is written and read.
        QPainter painter(&edited);
        painter.drawImage(CellRect(grid, fit, 1), Coloured(3));
        // In the default mode, painting with a transparent colour changes nothing. Source mode
        // replaces the pixels, which is what clears the cell.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(CellRect(grid, fit, 3), Qt::transparent);
    }
    const QString editedPath = Path(QStringLiteral("edited.png"));
    QVERIFY(WritePng(edited, editedPath));
    // The expected picture comes from the same conversion as the import uses, but straight from
    // the image in memory, without the file and the dialog.
    const SheetCells cells(edited, grid, Fine());
    const PackedPicture painted = cells.Cell(1).picture;
    // If the painted cell came out equal to the old picture, the import would count it as
    // unchanged and the numbers below would not hold.
    QVERIFY(painted != records[1].picture);

    // Without skipping: the cleared cell makes its record white.
    QVERIFY2(Import(editedPath, true, {}, &failure), qPrintable(failure));
    std::vector<RecordContent> expected = records;
    expected[1].picture = painted;
    expected[3].picture = White();
    QCOMPARE(Contents(*mForm), expected);
    // Cells 2 and 4 differ from their records, the other 6 - 2 = 4 do not. Unchanged cells are
    // found by comparing pictures, so they are not counted as replaced.
    QCOMPARE(Status(), QStringLiteral("Replaced 2 pictures; 4 cells unchanged"));
    QCOMPARE(Steps(), 1);
    mForm->LBQuillon->setFocus();
    // Restores all six pictures, so the second import of the same file starts from the same base
    // as the first.
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Contents(*mForm), records);

    // Skipping empty cells: the cleared one changes nothing.
    const auto skip = [](SheetImportDialog& dialog, QString*) {
        // The click goes near the left edge, at half the height, where the box itself is. The
        // middle of a widget wider than its label may lie outside the part that reacts to clicks.
        QTest::mouseClick(dialog.SkipEmpty(), Qt::LeftButton, {},
                          QPoint(4, dialog.SkipEmpty()->height() / 2));
        return dialog.SkipEmpty()->isChecked();
    };
    QVERIFY2(Import(editedPath, true, skip, &failure), qPrintable(failure));
    // Only the painted cell still counts: 1 replaced, 4 unchanged and 1 skipped add up to the 6
    // cells.
    expected[3].picture = records[3].picture;
    QCOMPARE(Contents(*mForm), expected);
    QCOMPARE(Status(), QStringLiteral("Replaced 1 picture; 4 cells unchanged; 1 empty cell "
                                      "skipped"));
}

void SheetActionsTest::aCellWhoseRecordIsGoneIsListedAndLeftOut()
{
    const std::vector<RecordContent> records = VariedRecords(4, 12);
    AddRecordContents(*mForm, records);
    const QString path = Path(QStringLiteral("sheet.png"));
    QString failure;
    // The sheet's labels keep row and ID of each record as they are now, before the base is
    // changed below.
    QVERIFY2(Export(path, {2, 1, 1, 1, CellOrder::ByRows}, 2, &failure), qPrintable(failure));
    // Meanwhile: every picture white, row 2's ID changed, the last record
    // deleted.
    mForm->Base().SetPictures(AllRows(4), std::vector<PackedPicture>(4, White()),
                              QStringLiteral("White"));
    // Rows are given from 0 here, while the message counts them from 1: this is the record it
    // calls row 2.
    mForm->Base().SetIDs({1}, {999}, QStringLiteral("ID"));
    mForm->Base().DeleteRecords({3}, QStringLiteral("Delete"));
    // Clears the three changes made above, so that the import's step can be counted alone.
    mForm->Base().History().clear();

    BoxSeen box;
    QVERIFY2(Import(path, true, {}, &failure, &box), qPrintable(failure));
    // Built in the order of the events: all white, the last record gone, then the two pictures the
    // sheet can still place. Row 2 keeps its white picture, because a cell goes in only where both
    // its row and its ID still match.
    std::vector<RecordContent> expected = WithPictures(records, White());
    expected.pop_back();
    expected[0].picture = records[0].picture;
    expected[1].id = 999;
    expected[2].picture = records[2].picture;
    QCOMPARE(Contents(*mForm), expected);
    QCOMPARE(box.title, QStringLiteral("Import sheet"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    // The two cells are left out for different reasons: cell 2 finds a record with another ID,
    // cell 4 finds no record at all.
    QCOMPARE(box.text, QStringLiteral("Replaced 2 pictures; 2 cells left out:\n"
                                      "cell 2 (row 2, ID 002): the record in row 2 has ID 999 "
                                      "now\n"
                                      "cell 4 (row 4, ID 004): the base has 3 records"));
    // Cells left out do not split the import: what could be replaced is still a single step.
    QCOMPARE(Steps(), 1);
}

void SheetActionsTest::cellsListedOutOfRowOrderReplaceTheirRecords()
{
    // A sheet whose cells hold rows 4, 1 and 3, in that order (as glbtool or
    // a script may write one).
    const std::vector<RecordContent> records = VariedRecords(4, 24);
    AddRecordContents(*mForm, records);
    QString reason;
    // Made directly with MakeSheetImage so that the order of the rows can be given. Rows count
    // from 0: cell 1 holds row 3, cell 2 row 0 and cell 3 row 2.
    const std::optional<QImage> sheet =
        MakeSheetImage(mForm->Records(), {3, 0, 2}, {3, 1, 1, 1, CellOrder::ByRows}, &reason);
    QVERIFY2(sheet, qPrintable(reason));
    const QString path = Path(QStringLiteral("shuffled.png"));
    QVERIFY2(WriteSheetFile(*sheet, path, &reason), qPrintable(reason));
    mForm->Base().SetPictures(AllRows(4), std::vector<PackedPicture>(4, White()),
                              QStringLiteral("White"));
    mForm->Base().History().clear();

    QString failure;
    QVERIFY2(Import(path, true, {}, &failure), qPrintable(failure));
    // Row 1 is not on the sheet and stays white. If the pictures were handed out in ascending row
    // order without following their cells, row 0 would wrongly get the picture of row 3.
    std::vector<RecordContent> expected = records;
    expected[1].picture = White();
    QCOMPARE(Contents(*mForm), expected);
    // The records changed are selected, the first in row order current.
    QCOMPARE(mForm->LBQuillon->ItemIndex(), 0);
    QCOMPARE(Steps(), 1);
    mForm->LBQuillon->setFocus();
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Contents(*mForm), WithPictures(records, White()));
}

void SheetActionsTest::aSheetWithoutTextChunksGoesInByTheFields()
{
    // Five pictures in 3 columns leave the sixth place empty, which the first import takes as a
    // cell and the second skips.
    const std::vector<RecordContent> records = VariedRecords(5, 13, 40);
    std::vector<std::optional<QImage>> cells;
    for (const RecordContent& record : records)
        cells.emplace_back(LevelsImage(record.picture));
    const QString path = Path(QStringLiteral("plain.png"));
    QVERIFY(WritePng(PlainSheet(cells, 3), path));
    const std::vector<RecordContent> base = VariedRecords(3, 14, 7);
    AddRecordContents(*mForm, base);
    mForm->LBQuillon->setFocus();
    // The selection decides where the new records go: in front of this row, the second one.
    ClickRow(mForm->LBQuillon, 1);

    // Added in front of the selected row with ID 0: the fields as the grid
    // of a plain image starts (48 x 50, margin and spacing 1, by rows).
    QString count;
    // Only looks and changes no field, so the import runs with the values the dialog starts with.
    // A visible note would make the answer fail, since this image of 148 x 103 pixels divides
    // evenly.
    const auto look = [&](SheetImportDialog& dialog, QString*) {
        count = dialog.CountLine()->text();
        return dialog.Note()->isHidden();
    };
    QString failure;
    QVERIFY2(Import(path, false, look, &failure), qPrintable(failure));
    QCOMPARE(count, QStringLiteral("Finds 6 cells in 3 columns and 2 rows."));
    std::vector<RecordContent> expected = base;
    // Inserting at 1 + i keeps the sheet's order: the five pictures take rows 1 to 5, and the
    // base's own second record moves down behind them.
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.begin() + 1 + i, {0, records[std::size_t(i)].picture});
    // The sixth cell, all transparent, is a white picture.
    expected.insert(expected.begin() + 6, {0, White()});
    QCOMPARE(Contents(*mForm), expected);
    QCOMPARE(Status(), QStringLiteral("Added 6 records"));
    QCOMPARE(Steps(), 1);
    QCOMPARE(mForm->Undo1->text(), QStringLiteral("&Undo Add records from sheet"));
    mForm->LBQuillon->setFocus();
    // Takes the six records out again, so that the second import can be compared with the
    // unchanged base.
    QTest::keyClick(mForm->LBQuillon, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Contents(*mForm), base);

    // IDs counting up from a first ID, by columns, the empty cell skipped.
    const auto numbered = [](SheetImportDialog& dialog, QString*) {
        QTest::mouseClick(dialog.NumberIDs(), Qt::LeftButton, {},
                          QPoint(4, dialog.NumberIDs()->height() / 2));
        QTest::mouseClick(dialog.SkipEmpty(), Qt::LeftButton, {},
                          QPoint(4, dialog.SkipEmpty()->height() / 2));
        // One step down in the list moves the order from rows, at 0, to columns, at 1. The answer
        // checks the index afterwards, so a key that went elsewhere is noticed.
        dialog.Order()->setFocus();
        QTest::keyClick(dialog.Order(), Qt::Key_Down);
        return TypeNumber(dialog.FirstID(), 100) && dialog.Order()->currentIndex() == 1;
    };
    mForm->LBQuillon->setFocus();
    // Selected again, because the import and its undo may have moved the selection.
    ClickRow(mForm->LBQuillon, 2);
    QVERIFY2(Import(path, false, numbered, &failure), qPrintable(failure));
    expected = base;
    // By columns: cells 1, 4, 2, 5, 3 (6 empty).
    const int order[] = {0, 3, 1, 4, 2};
    // In 2 rows of 3, the first column holds cells 0 and 3, the second 1 and 4, the third 2 and
    // the empty 5. The records so added get the IDs 100 to 104 in that order.
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.begin() + 2 + i,
                        {std::uint16_t(100 + i), records[std::size_t(order[i])].picture});
    QCOMPARE(Contents(*mForm), expected);
    QCOMPARE(Status(), QStringLiteral("Added 5 records; 1 empty cell skipped"));
}

void SheetActionsTest::aSheetWithoutTextChunksReplacesFromTheSelectedRow()
{
    const std::vector<RecordContent> pictures = VariedRecords(4, 15);
    std::vector<std::optional<QImage>> cells;
    for (const RecordContent& record : pictures)
        cells.emplace_back(LevelsImage(record.picture));
    const QString path = Path(QStringLiteral("plain.png"));
    // All four cells are in one row, so the order of cells is the same by rows and by columns.
    QVERIFY(WritePng(PlainSheet(cells, 4), path));
    const std::vector<RecordContent> base = VariedRecords(4, 16, 20);
    AddRecordContents(*mForm, base);
    mForm->LBQuillon->setFocus();
    // Without text chunks no cell names a record. The selected row is where replacing starts, and
    // the cells take the rows from there on, one after the other.
    ClickRow(mForm->LBQuillon, 2);

    // From row 3 on: two records take cells 1 and 2, cells 3 and 4 find none.
    BoxSeen box;
    QString failure;
    QVERIFY2(Import(path, true, {}, &failure, &box), qPrintable(failure));
    std::vector<RecordContent> expected = base;
    expected[2].picture = pictures[0].picture;
    expected[3].picture = pictures[1].picture;
    QCOMPARE(Contents(*mForm), expected);
    // The rows named are those the cells would have gone to: cell 3 counts on from row 4 to row 5.
    // No ID is given, as the sheet has no labels to take one from.
    QCOMPARE(box.text, QStringLiteral("Replaced 2 pictures; 2 cells left out:\n"
                                      "cell 3 (row 5): the base has 4 records\n"
                                      "cell 4 (row 6): the base has 4 records"));
    QCOMPARE(Steps(), 1);
}

void SheetActionsTest::anUnevenSheetIsReadUpToItsLastWholeCell()
{
    const std::vector<RecordContent> records = VariedRecords(4, 17);
    std::vector<std::optional<QImage>> cells;
    for (const RecordContent& record : records)
        cells.emplace_back(LevelsImage(record.picture));
    const QString path = Path(QStringLiteral("uneven.png"));
    // The 30 extra pixels across and 7 down are too few for another cell of 48 x 50, so the grid
    // found stays at 2 x 2.
    QVERIFY(WritePng(PlainSheet(cells, 2, QSize(30, 7)), path));
    QString count;
    QString note;
    const auto look = [&](SheetImportDialog& dialog, QString*) {
        count = dialog.CountLine()->text();
        // A hidden note is recorded as empty text, so a note that has the right words but is not
        // shown fails the comparison.
        note = dialog.Note()->isVisible() ? dialog.Note()->text() : QString();
        return true;
    };
    QString failure;
    QVERIFY2(Import(path, false, look, &failure), qPrintable(failure));
    QCOMPARE(count, QStringLiteral("Finds 4 cells in 2 columns and 2 rows."));
    QCOMPARE(note, QStringLiteral("The image does not divide evenly into these cells: it is read "
                                  "up to its last whole cell, and the part veiled in red is "
                                  "left out."));
    // The base was empty, so the result is just the four pictures, with the ID 0 that added
    // records get by default.
    std::vector<RecordContent> expected;
    for (const RecordContent& record : records)
        expected.push_back({0, record.picture});
    QCOMPARE(Contents(*mForm), expected);

    // Cells of any size: 30 x 30 find 3 x 3 of them in that image, and the
    // count follows the fields as they are typed.
    const auto anySize = [&](SheetImportDialog& dialog, QString*) {
        QTest::mouseClick(dialog.AnySize(), Qt::LeftButton, {},
                          QPoint(4, dialog.AnySize()->height() / 2));
        // Margins and spacings start at 1 and have to be typed as 0 for cells that touch. The
        // chain stops at the first field that does not take its number, and the answer then fails.
        const bool typed = TypeNumber(dialog.CellWidth(), 30) &&
                           TypeNumber(dialog.CellHeight(), 30) && TypeNumber(dialog.MarginX(), 0) &&
                           TypeNumber(dialog.MarginY(), 0) && TypeNumber(dialog.SpacingX(), 0) &&
                           TypeNumber(dialog.SpacingY(), 0);
        // Read after the last field is typed and before the dialog is accepted, so it shows that
        // the line follows the fields.
        count = dialog.CountLine()->text();
        return typed;
    };
    QVERIFY2(Import(path, false, anySize, &failure), qPrintable(failure));
    // 2 x 49 + 1 + 30 = 129 across, 2 x 51 + 1 + 7 = 110 down.
    QCOMPARE(count, QStringLiteral("Finds 12 cells in 4 columns and 3 rows."));
    // 129 pixels across hold 4 cells of 30 with 9 left over, and 110 down hold 3 with 20 left
    // over: 12 records, added to the 4 of the first import.
    QCOMPARE(mForm->Records().Count(), 4 + 12);
}

void SheetActionsTest::emptyCellsAreSkipped()
{
    const std::vector<RecordContent> records = VariedRecords(2, 18);
    // A cell in one opaque colour throughout is expected to count as empty too, not only a
    // transparent one: the status below names 2 skipped cells, this one and the one left out.
    QImage red(kPictureWidth, kPictureHeight, QImage::Format_ARGB32);
    red.fill(QColor(200, 0, 0));
    const std::vector<std::optional<QImage>> cells = {LevelsImage(records[0].picture), std::nullopt,
                                                      red, LevelsImage(records[1].picture)};
    const QString path = Path(QStringLiteral("gaps.png"));
    QVERIFY(WritePng(PlainSheet(cells, 4), path));
    const auto skip = [](SheetImportDialog& dialog, QString*) {
        // Switched by the keyboard here, where the other tests click. The space bar works only on
        // the widget that has the focus.
        dialog.SkipEmpty()->setFocus();
        QTest::keyClick(dialog.SkipEmpty(), Qt::Key_Space);
        return dialog.SkipEmpty()->isChecked();
    };
    QString failure;
    QVERIFY2(Import(path, false, skip, &failure), qPrintable(failure));
    // The second picture comes from the fourth cell. Skipped cells leave no blank record between
    // the two.
    QCOMPARE(Contents(*mForm),
             (std::vector<RecordContent>{{0, records[0].picture}, {0, records[1].picture}}));
    QCOMPARE(Status(), QStringLiteral("Added 2 records; 2 empty cells skipped"));
}

void SheetActionsTest::cancelOfTheProgressLeavesTheBaseAsItWas()
{
    // Many cells in colours, each converted with the finer choices: long
    // enough for the progress dialog to be seen and cancelled.
    constexpr int kColumns = 40;
    constexpr int kRows = 30;
    // 1600 x 1200 pixels, which cells of 40 x 40 without margin or spacing divide into 40 x 30 =
    // 1200 cells.
    QImage sheet(kColumns * 40, kRows * 40, QImage::Format_ARGB32);
    // A fixed seed gives the same pixels on each run. Noise also keeps the cells from being even
    // in colour.
    std::mt19937 random(5);
    for (int y = 0; y < sheet.height(); ++y) {
        // Writing through QRgb fits because the image is ARGB32, with 32 bits a pixel. qRgb sets
        // full opacity, so no cell is transparent.
        auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        for (int x = 0; x < sheet.width(); ++x)
            line[x] = qRgb(int(random() % 256), int(random() % 256), int(random() % 256));
    }
    const QString path = Path(QStringLiteral("many.png"));
    QVERIFY(WritePng(sheet, path));
    mForm->Choices() = Fine();
    const std::vector<RecordContent> base = VariedRecords(3, 19);
    AddRecordContents(*mForm, base);
    const auto fields = [](SheetImportDialog& dialog, QString*) {
        QTest::mouseClick(dialog.AnySize(), Qt::LeftButton, {},
                          QPoint(4, dialog.AnySize()->height() / 2));
        // The count is checked last, once all six fields are typed: with any of them wrong there
        // would not be 1200 cells, and perhaps too few to see the progress dialog.
        return TypeNumber(dialog.CellWidth(), 40) && TypeNumber(dialog.CellHeight(), 40) &&
               TypeNumber(dialog.MarginX(), 0) && TypeNumber(dialog.MarginY(), 0) &&
               TypeNumber(dialog.SpacingX(), 0) && TypeNumber(dialog.SpacingY(), 0) &&
               dialog.CellCount() == kColumns * kRows;
    };
    // Import is not used here, as it has no place for an answer to the progress dialog, which
    // comes up after the import dialog is accepted.
    ModalAnswers answers(mForm.get());
    QString failure;
    QString title;
    answers.TypeFileName(path)
        .Do(ImportDialogAnswer(false, fields, &failure))
        .Do([&](QWidget* widget) {
            // The cast gives null for any other widget, and the answer is then refused, so a
            // different dialog is not taken for the progress.
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            auto* cancel = progress ? progress->findChild<QPushButton*>() : nullptr;
            if (!cancel || cancel->text() != QStringLiteral("Cancel"))
                return false;
            title = progress->windowTitle();
            QTest::mouseClick(cancel, Qt::LeftButton);
            return true;
        });
    QVERIFY(ChooseFromMenu(mForm->File1, ImportSheetAction(*mForm)));
    QVERIFY2(answers.Finished(), qPrintable(failure));
    QCOMPARE(title, QStringLiteral("Import sheet"));
    QCOMPARE(Contents(*mForm), base);
    // The new records must not reach the base bit by bit while cells are converted: after Cancel
    // there is neither a record nor a step.
    QCOMPARE(Steps(), 0);
    // The progress dialog must be gone from the window afterwards, not merely hidden.
    QVERIFY(!mForm->findChild<QProgressDialog*>());
}

void SheetActionsTest::aHugeSheetIsRefusedWithTheReason()
{
    // The data of a tEXt chunk is the keyword, one zero byte and then the text.
    const auto text = [](const char* key, const char* value) {
        return PngChunk("tEXt", QByteArray(key) + '\0' + QByteArray(value));
    };
    const QString path = Path(QStringLiteral("vast.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file only declares its size: 100,000 x 100,000 pixels at 4 bytes each would take 40 GB
    // in memory. The three texts are those of a labelled sheet, so the refusal is for the size and
    // not for missing labels.
    file.write(
        PngHeader(100000, 100000,
                  text(kSheetMarkerKey, "1") +
                      text(kSheetLayoutKey, "columns=2 scale=1 spacing=1 margin=1 order=rows") +
                      text(kSheetCellsKey, "1:7 2:8")));
    // Closed before the import, so that everything written is in the file when the window opens
    // it.
    file.close();
    AddRecordContents(*mForm, VariedRecords(2, 20));
    const std::vector<RecordContent> before = Contents(*mForm);

    ModalAnswers answers(mForm.get());
    BoxSeen box;
    // Only the file name and one box are queued. An import dialog coming up in between would find
    // no answer meant for it.
    answers.TypeFileName(path).PressOk(&box);
    QVERIFY(ChooseFromMenu(mForm->File1, ImportSheetAction(*mForm)));
    // No dialog of the sheet: the box alone.
    QVERIFY(answers.Finished());
    QCOMPARE(box.title, QStringLiteral("Import sheet"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.text, QStringLiteral("%1 cannot be imported as a sheet: the sheet is too large "
                                      "(100,000 x 100,000 pixels).")
                           .arg(path));
    QCOMPARE(Contents(*mForm), before);
    QCOMPARE(Steps(), 0);
}

void SheetActionsTest::aSheetDroppedOnTheWindowIsImported()
{
    const std::vector<RecordContent> records = VariedRecords(3, 21);
    AddRecordContents(*mForm, records);
    const QString path = Path(QStringLiteral("drop.png"));
    QString failure;
    QVERIFY2(Export(path, {3, 1, 1, 1, CellOrder::ByRows}, 3, &failure), qPrintable(failure));
    // Wiped so that the drop has something to restore; otherwise every cell would be unchanged and
    // the result would prove nothing.
    mForm->Base().SetPictures(AllRows(3), std::vector<PackedPicture>(3, White()),
                              QStringLiteral("White"));
    mForm->Base().History().clear();

    // On a row, where a picture would give that record its picture: a sheet
    // opens Import sheet's dialog instead.
    ModalAnswers answers(mForm.get());
    // A drop brings its own path, so no file dialog is answered, and Import, which expects one,
    // cannot be used.
    answers.Do(ImportDialogAnswer(true, {}, &failure));
    const auto data = FileData({path});
    const QRect row = mForm->LBQuillon->ItemRect(1);
    // Dropped on the second row, yet all three records are expected back: the sheet's labels
    // decide where the pictures go, not the row under the mouse.
    const DropSeen seen = DragAndDrop(mForm->LBQuillon->viewport(), row.center(), *data);
    QVERIFY(seen.taken && seen.dropped);
    QVERIFY2(answers.Finished(), qPrintable(failure));
    QCOMPARE(Contents(*mForm), records);
    QCOMPARE(Steps(), 1);

    // A plain picture dropped on a row still gives the record its picture.
    const QString plain = Path(QStringLiteral("plain.png"));
    QVERIFY(WritePng(LevelsImage(records[0].picture), plain));
    const auto picture = FileData({plain});
    // The same spot as before, so the two drops differ only in the file: this time just the second
    // record changes.
    QVERIFY(DragAndDrop(mForm->LBQuillon->viewport(), row.center(), *picture).dropped);
    QVERIFY(PicturesTakenIn(*mForm));
    QCOMPARE(Contents(*mForm)[1].picture, records[0].picture);
}

void SheetActionsTest::ctrlWheelZoomsTheSheetByWholePixels()
{
    AddRecordContents(*mForm, VariedRecords(4, 22));
    const QString path = Path(QStringLiteral("zoom.png"));
    QString failure;
    QVERIFY2(Export(path, {2, 1, 1, 1, CellOrder::ByRows}, 2, &failure), qPrintable(failure));
    const QImage sheet = QImage(path).convertToFormat(QImage::Format_ARGB32);

    ModalAnswers answers(mForm.get());
    // The answer only collects values; they are compared after the dialog has closed, so a wrong
    // value does not leave it open.
    int first = 0;
    int zoomed = 0;
    int back = 0;
    QImage shown;
    answers.TypeFileName(path).Do([&](QWidget* widget) {
        auto* dialog = qobject_cast<SheetImportDialog*>(widget);
        if (!dialog || !Activate(dialog))
            return false;
        SheetView* view = dialog->View();
        first = view->Zoom();
        const auto wheel = [view](int delta, Qt::KeyboardModifiers keys) {
            const QPoint at = view->viewport()->rect().center();
            // A delta of 120 is one notch of a common wheel. The event is sent and not posted, so
            // the zoom has already changed when the next line reads it.
            QWheelEvent event(at, view->viewport()->mapToGlobal(at), {}, QPoint(0, delta),
                              Qt::NoButton, keys, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &event);
        };
        wheel(120, Qt::ControlModifier);
        zoomed = view->Zoom();
        // Grabbed while the sheet is still enlarged. The two notches back come after it.
        shown = view->widget()->grab().toImage();
        wheel(-120, Qt::ControlModifier);
        wheel(-120, Qt::ControlModifier);
        back = view->Zoom();
        // Leaves the dialog without importing. The answer holds only if Escape really closed it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        return !dialog->isVisible();
    });
    QVERIFY(ChooseFromMenu(mForm->File1, ImportSheetAction(*mForm)));
    QVERIFY(answers.Finished());
    QVERIFY(first >= 1);
    QCOMPARE(zoomed, std::min(first + 1, SheetView::kMaxZoom));
    // Two notches back from one forward would end below the start, but the zoom stops at 1: from 1
    // it goes to 2, back to 1 and stays there.
    QCOMPARE(back, std::max(zoomed - 2, 1));
    // Each sheet pixel a square of zoomed screen pixels, its colour, inside
    // the cells (where no grid line is drawn); the grid along a cell's edge.
    QCOMPARE(shown.size(), sheet.size() * zoomed);
    // The first two points lie in the first cell. (60, 70) lies in the fourth, which starts at
    // (50, 52). At zoom 2 the point (5, 7) covers the screen pixels from (10, 14) to (11, 15), and
    // all of them must have its colour.
    for (const QPoint at : {QPoint(5, 7), QPoint(30, 20), QPoint(60, 70)})
        for (int dy = 0; dy < zoomed; ++dy)
            for (int dx = 0; dx < zoomed; ++dx)
                QCOMPARE(shown.pixelColor(at * zoomed + QPoint(dx, dy)).rgb(),
                         sheet.pixelColor(at).rgb());
    // Column 1 is the left edge of the first cell. The pictures are grey, with red and blue equal,
    // so more blue than red can only come from the grid line.
    const QColor edge = shown.pixelColor(QPoint(1, 20) * zoomed);
    QVERIFY2(edge.blue() > edge.red(), qPrintable(edge.name()));
    QCOMPARE(Steps(), 0);
}

void SheetActionsTest::theOverviewExportsAndReplacesItsSelection()
{
    const std::vector<RecordContent> records = VariedRecords(6, 23);
    AddRecordContents(*mForm, records);
    OverviewWindow* overview = OpenOverview(*mForm);
    QVERIFY(overview);
    QAction* exportSelected = ExportSelectedAction(*overview);
    QVERIFY(exportSelected);
    QCOMPARE(exportSelected->text(), QStringLiteral("Export selected as s&heet..."));
    // Cleared first, because the action should depend on the overview's selection and not on
    // whether the base has records.
    overview->Grid()->selectionModel()->clear();
    QVERIFY(!exportSelected->isEnabled());
    // The plain click starts a new selection and the clicks with Ctrl add to it: rows 1, 3 and 4,
    // with gaps, so that rows and cells on the sheet differ.
    ClickCell(overview->Grid(), 1);
    ClickCell(overview->Grid(), 3, Qt::ControlModifier);
    ClickCell(overview->Grid(), 4, Qt::ControlModifier);
    QVERIFY(exportSelected->isEnabled());

    const QString path = Path(QStringLiteral("selected.png"));
    QString failure;
    {
        // The answers belong to the overview, the window whose menu starts this export.
        ModalAnswers answers(overview);
        BoxSeen box;
        // The 3 columns given here are not typed. The form offers 2 for three pictures, which
        // makes a sheet of 99 x 103 pixels with its fourth place empty.
        answers.Do(ExportFormAnswer({3, 1, 1, 1, CellOrder::ByRows}, 0, nullptr, &failure))
            .TypeFileName(path)
            .PressOk(&box);
        auto* edit = overview->menuBar()->findChild<QMenu*>(QStringLiteral("OverviewEdit"));
        QVERIFY(edit);
        QVERIFY(ChooseFromMenu(edit, exportSelected));
        QVERIFY2(answers.Finished(), qPrintable(failure));
        QCOMPARE(box.title, QStringLiteral("Export selected as sheet"));
        QVERIFY2(box.text.startsWith(QStringLiteral("3 pictures were written to ")),
                 qPrintable(box.text));
    }
    const std::optional<SheetInfo> info = ReadSheetInfoFile(path);
    QVERIFY(info && info->labels);
    // The labels keep each record's row in the base, counted from 0, and its ID, not its place in
    // the selection.
    QCOMPARE(info->labels->cells, (std::vector<SheetCellLabel>{
                                      {1, records[1].id}, {3, records[3].id}, {4, records[4].id}}));

    // The chunks stripped off: Replace pictures from the main window goes to
    // the records selected in the overview, in row order.
    const QImage labelled(path);
    // Only pixels are drawn across. The texts stay with the old image, so the new file says
    // nothing about rows or IDs.
    QImage plain(labelled.size(), QImage::Format_ARGB32);
    plain.fill(Qt::transparent);
    QPainter(&plain).drawImage(0, 0, labelled);
    const QString plainPath = Path(QStringLiteral("plain.png"));
    QVERIFY(WritePng(plain, plainPath));
    // A different selection from the exported one, so the pictures can reach rows 0 and 5 only
    // through it.
    ClickCell(overview->Grid(), 0);
    ClickCell(overview->Grid(), 5, Qt::ControlModifier);
    // The import starts from the main window, which has to be active again for its menu and keys.
    QVERIFY(Activate(mForm.get()));
    mForm->LBQuillon->setFocus();
    BoxSeen box;
    QVERIFY2(Import(plainPath, true, {}, &failure, &box), qPrintable(failure));
    // The first two cells hold the pictures of rows 1 and 3, and go to the selected rows 0 and 5.
    // The picture of row 4 finds no selected record left.
    std::vector<RecordContent> expected = records;
    expected[0].picture = records[1].picture;
    expected[5].picture = records[3].picture;
    QCOMPARE(Contents(*mForm), expected);
    // The form's columns were left as it offered them: 2, so 2 rows.
    QCOMPARE(box.text, QStringLiteral("Replaced 2 pictures; 2 cells left out:\n"
                                      "cells 3 to 4: 2 records are selected"));
    // Exporting added nothing to the history, so the import's step stands alone.
    QCOMPARE(Steps(), 1);
}

// Makes the application and runs the private slots as tests. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(SheetActionsTest)
#include "sheetactions_test.moc"
