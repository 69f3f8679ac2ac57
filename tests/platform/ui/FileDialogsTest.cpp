// The program's file dialogs: where they start, what they remember, and that they speak Russian.
#include "ui/FileDialogs.h"
#include "UiFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>

using namespace ormel;
using namespace ormel::ui;
using ormel::test::WhenModal;

namespace {

// Loads Qt's own translation once per process: the static is filled by the first call, and later
// calls get the same pointer back. A failed load is remembered as null and not tried again, so the
// caller has to check for null before it relies on Russian texts.
QTranslator* QtRussian()
{
    static QTranslator* qt = [] {
        // The default locale belongs to the whole process: once the first call has set it, tests
        // that run later in the same process see it too.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); // as the program starts
        // The application object is the translator's parent, so the translator lives as long as
        // the application that uses it.
        auto* t = new QTranslator(test::EnsureWidgetApp());
        // The name is put together from the base name, the separator and the locale, for example
        // qtbase_ru.qm, and is looked for in the folder where Qt keeps its translations.
        if (!t->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return static_cast<QTranslator*>(nullptr);
        QCoreApplication::installTranslator(t);
        return t;
    }();
    return qt;
}

// Every text the dialog shows the user: captions, buttons, tips, headers and the cells of its file list.
QStringList ShownTexts(QFileDialog& ADialog)
{
    // Hidden children are passed over below, so the dialog has to be on the screen when this is
    // called; before it is shown, the labels, buttons and combo boxes would add nothing.
    QStringList texts;
    for (auto* l : ADialog.findChildren<QLabel*>())
        if (l->isVisible())
            texts << l->text();
    for (auto* b : ADialog.findChildren<QAbstractButton*>())
        if (b->isVisible())
            texts << b->text() << b->toolTip();
    for (auto* c : ADialog.findChildren<QComboBox*>())
        if (c->isVisible())
            for (int i = 0; i < c->count(); ++i)
                if (!QFileInfo(c->itemText(i)).isAbsolute()) // the folders' paths are the user's
                    texts << c->itemText(i);
    // This is the object name inside Qt's own dialog. Where there is no such child, the headers
    // and cells are left out and the rest is still returned.
    if (auto* tree = ADialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QAbstractItemModel* m = tree->model();
        for (int c = 0; c < m->columnCount(tree->rootIndex()); ++c)
            texts << m->headerData(c, Qt::Horizontal).toString();
        // The cells start from column 1 although the headers start from 0: column 0 holds the file
        // names, which are the user's words and not the dialog's.
        for (int r = 0; r < m->rowCount(tree->rootIndex()); ++r)
            for (int c = 1; c < m->columnCount(tree->rootIndex()); ++c)
                texts << m->index(r, c, tree->rootIndex()).data().toString();
    }
    return texts;
}

// Waits until the dialog's list shows the AExpected rows of its folder.
bool Listed(QFileDialog& ADialog, int AExpected)
{
    // The file model reads its folder in the background and delivers the rows through the event
    // loop, so this has to process events while it waits; a plain sleep would never see a row. The
    // root index is asked for anew on each turn.
    auto* tree = ADialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QElapsedTimer t;
    t.start();
    while (tree && tree->model()->rowCount(tree->rootIndex()) < AExpected && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The loop ends on success, on the five-second limit or at once without a tree, so the
    // condition is checked again to tell these apart.
    return tree && tree->model()->rowCount(tree->rootIndex()) >= AExpected;
}

} // namespace

TEST(FileDialogsTest, ADialogStartsInTheDocumentsFolderThenInTheLastFolderChosen)
{
    test::EnsureWidgetApp();
    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    // The remembered folder is shared by the tests of this process. An empty one forgets it, so
    // the start does not depend on what ran before; the last line of the test does the same for
    // the tests that follow.
    SetFileDialogFolder({});
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The same fallback as the code under test is expected to take: the documents folder if it
    // exists on this machine, otherwise the home folder.
    const QString expected = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(FileDialogFolder(), expected);
    EXPECT_NE(QDir(FileDialogFolder()), QDir(QDir::currentPath()));

    // a bare name lands in the start folder, not in the program's working folder
    QString started, name;
    // The handler is set up before the dialog is asked for, because ChooseSaveFile returns only
    // after the dialog has been closed, and it is the handler that closes it.
    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        started = d->directory().absolutePath();
        // If the edit is not found, the name stays empty and the comparison after the dialog
        // fails, instead of a null pointer being used here.
        if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name = edit->text();
        d->reject();
    });
    // A rejected dialog gives an empty path, which is how a caller learns that nothing was chosen.
    EXPECT_TRUE(
        ChooseSaveFile(nullptr, QStringLiteral("Сохранить отчет"), QStringLiteral("Отчет.pdf"), QStringLiteral("PDF (*.pdf)"))
            .isEmpty());
    EXPECT_EQ(QDir(started), QDir(expected));
    EXPECT_EQ(name, QStringLiteral("Отчет.pdf"));

    // the folder of an accepted dialog is where the next one starts
    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->setDirectory(chosen.path());
        d->selectFile(QStringLiteral("Отчет.pdf"));
        // accept() is a protected slot of QFileDialog, so it is called by its name through the
        // meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
    const QString saved
        = ChooseSaveFile(nullptr, QStringLiteral("Сохранить отчет"), QStringLiteral("Отчет.pdf"), QStringLiteral("PDF (*.pdf)"));
    EXPECT_EQ(saved, QDir(chosen.path()).filePath(QStringLiteral("Отчет.pdf")));
    EXPECT_EQ(QDir(FileDialogFolder()), QDir(chosen.path()));
    // A bare name is joined to the remembered folder, while the absolute path on the next line
    // comes back unchanged.
    EXPECT_EQ(FileDialogStart(QStringLiteral("a.pdf")), QDir(chosen.path()).filePath(QStringLiteral("a.pdf")));
    EXPECT_EQ(FileDialogStart(QStringLiteral("/tmp/b.pdf")), QStringLiteral("/tmp/b.pdf"));
    // a remembered folder since removed is not offered
    SetFileDialogFolder(chosen.path() + QStringLiteral("/нет"));
    EXPECT_EQ(FileDialogFolder(), expected);
    SetFileDialogFolder({});
}

TEST(FileDialogsTest, TheDialogShowsNoEnglishWord)
{
    test::EnsureWidgetApp();
    ASSERT_NE(QtRussian(), nullptr) << "the Russian translation of Qt is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // One folder and one file make the two rows that Listed waits for below, and the two dates
    // counted at the end.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Архив")));
    QFile file(QDir(folder.path()).filePath(QStringLiteral("Отчет.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    SetFileDialogFolder(folder.path());
    for (const bool save : {true, false}) {
        QStringList texts;
        bool listed = false;
        WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            // The wait comes before the texts are collected: with the rows still on their way, the
            // cells would be missing and an English word in them would go unnoticed.
            listed = Listed(*d, 2);
            texts = ShownTexts(*d);
            d->reject();
        });
        if (save)
            ChooseSaveFile(
                nullptr, QStringLiteral("Сохранить отчет"), QStringLiteral("Отчет.pdf"), QStringLiteral("PDF (*.pdf)"));
        else
            ChooseOpenFile(nullptr, QStringLiteral("Открыть"), {}, QStringLiteral("Все файлы (*)"));
        ASSERT_TRUE(listed);
        // Three Latin letters or more count as a word: "Date" is caught, while a short "KB" is
        // not.
        static const QRegularExpression english(QStringLiteral("\\b[A-Za-z]{3,}\\b"));
        QStringList found;
        for (const QString& t : texts) {
            QString shown = t;
            // The file type is written in Latin letters in the filter "PDF (*.pdf)" and in the
            // file's name, so it is taken out before the search. Both spellings are needed, as the
            // removal is case-sensitive.
            shown.remove(QStringLiteral("PDF")).remove(QStringLiteral("pdf"));
            for (auto m = english.globalMatch(shown); m.hasNext();)
                found << m.next().captured();
        }
        EXPECT_TRUE(found.isEmpty()) << (save ? "save: " : "open: ") << found.join(QLatin1Char(' ')).toStdString();
        // the dates are the program's
        EXPECT_TRUE(texts.filter(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"))).size() >= 2)
            << texts.join(QLatin1Char('|')).toStdString();
    }
    SetFileDialogFolder({});
}
