/*
 * Puts together the texts of the editor's message boxes and shows them; a call returns once the
 * user has closed the box. The functions that only report something hand their text to ShowBox,
 * which offers a single OK button, while the save question builds its own box because it needs
 * three buttons and an answer. File paths are shown with the platform's separators, and a
 * failure's reason, when there is one, goes on a line below. Nothing is kept between calls but the
 * message sink's flag.
 */
#include "messageboxes.h"

#include "displaytext.h"
#include "glbversion.h"

#include <QDir>
#include <QMessageBox>

namespace {

constexpr QLatin1StringView kFileCaption("GLB II");

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    // The box lives on the stack, so it is gone on return even though owner is its Qt parent.
    // exec() runs its own event loop: timers and queued calls still run while the box is open.
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

// reason as a sentence of its own: capital first, full stop last.
QString Sentence(QString reason)
{
    if (reason.isEmpty())
        return reason;
    // "disk error" becomes "Disk error."; a reason that already ends in a full stop gets no second
    // one.
    reason[0] = reason[0].toUpper();
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return reason;
}

} // namespace

void WindowMessageSink::Show(const QString& text)
{
    // Set before the box opens, so code run from the box's event loop already sees it; it is never
    // reset.
    mShown = true;
    ShowBox(mOwner, QMessageBox::Critical, kFileCaption, text);
}

void ShowOpenFailure(QWidget* owner, const QString& path, const QString& reason)
{
    QString text =
        QStringLiteral("The base could not be opened from %1.").arg(QDir::toNativeSeparators(path));
    // Only here does the reason go through Sentence; the save and export failures append it
    // unchanged.
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + Sentence(reason);
    ShowBox(owner, QMessageBox::Critical, kFileCaption, text);
}

void ShowSaveFailure(QWidget* owner, const QString& path, const QString& reason)
{
    QString text =
        QStringLiteral("The base could not be saved to %1.").arg(QDir::toNativeSeparators(path));
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    ShowBox(owner, QMessageBox::Critical, kFileCaption, text);
}

void ShowExportFailure(QWidget* owner, const QString& path, const QString& reason)
{
    QString text = QStringLiteral("The picture could not be exported to %1.")
                       .arg(QDir::toNativeSeparators(path));
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    ShowBox(owner, QMessageBox::Critical, kFileCaption, text);
}

void ShowRecordsLeftOut(QWidget* owner, int leftOut, int firstRow)
{
    const QString count = Counted(leftOut, "record was", "records were");
    // firstRow counts from 0, so 0 is shown as row 1.
    ShowBox(owner, QMessageBox::Warning, kFileCaption,
            QStringLiteral("%1 not saved: the file would have grown past 65,536 bytes.\n"
                           "The first of them is in row %2 of the list, counting from 1.")
                .arg(count, Grouped(firstRow + 1)));
}

void ShowDamagedBase(QWidget* owner, int recordsRead, const LoadReport& report)
{
    const QString records = Counted(recordsRead, "record was", "records were");
    ShowBox(owner, QMessageBox::Warning, kFileCaption,
            QStringLiteral("The file is damaged: %1 read, and reading stopped at byte %2 (%3).\n"
                           "The base is not bound to the file, so that Save cannot overwrite "
                           "what could not be read: Save asks for a file name.")
                .arg(records, Grouped(report.stopOffset), report.StopReason()));
}

void ShowAbout(QWidget* owner)
{
    ShowBox(owner, QMessageBox::NoIcon, QStringLiteral("About"),
            QStringLiteral("GlintbookII. Version %1\n"
                           "Made by the Glintbook authors.\n"
                           "\n"
                           "Compression by the LZO real-time data compression library.")
                .arg(QLatin1String(kGlintbookVersion)));
}

SaveChangesAnswer AskSaveChanges(QWidget* owner, const QString& name)
{
    QMessageBox box(QMessageBox::Warning, kFileCaption,
                    QStringLiteral("Save changes to %1?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChangesAnswer::Save;
    case QMessageBox::Discard:
        return SaveChangesAnswer::Discard;
    // Esc and closing the box land here through the escape button, so changes are discarded only
    // on an explicit Discard.
    default:
        return SaveChangesAnswer::Cancel;
    }
}

void ShowStartupFailure()
{
    ShowBox(nullptr, QMessageBox::Critical, QStringLiteral("GLB New"),
            QStringLiteral("Can not init LZO library"));
}
