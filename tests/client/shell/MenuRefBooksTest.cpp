// The reference books of the main menu through the real book windows over ormhost on the demo database:
// every book opens without a box, and every book a clerk may add to takes a row through its add dialog
// alone (the fields the dialog shows, nothing else), saves it and deletes it again.
#include "MainWindowFixture.h"
#include "UiTestApp.h"
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/SprForm.h"
#include "client/shell/Main.h"
#include "client/shell/MainMenuCommands.h"
#include "ui/LookupCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TSprEditForm;
using client::refbooks::TSprFrm;

namespace {

using K = TMenuCommandKind;

bool IsBook(K AKind)
{
    return AKind == K::Spr || AKind == K::SprK || AKind == K::SprC3 || AKind == K::SprKC3 || AKind == K::Spr2K
        || AKind == K::SpReestr || AKind == K::SpReestrBook || AKind == K::QueryThemes;
}

class MenuRefBooksTest : public MainWindowBaseTest {
protected:
    qsizetype Boxes() const { return Errors.size() + Warnings.size() + Infos.size() + TitledBoxes.size(); }
    // The boxes shown since AFrom boxes (the lists are emptied before each book).
    QString BoxesSince(qsizetype AFrom) const
    {
        const QStringList all = Errors + Warnings + Infos + TitledBoxes + Questions;
        return all.mid(AFrom).join(QLatin1String(" / "));
    }

    // The add dialog filled as a clerk fills it: every text the dialog shows that is still empty (a number where
    // the editor takes numbers, digits under a mask), the first entry of every list.
    static void FillAddDialog(TSprEditForm& AForm, bool ANumberC3)
    {
        for (QLineEdit* e : AForm.findChildren<QLineEdit*>()) {
            // a subject's code is optional and looked up: left empty
            if (!e->isVisibleTo(&AForm) || !e->isEnabled() || e->isReadOnly() || e == AForm.SubjEdit)
                continue;
            if (!e->inputMask().isEmpty()) {
                if (!e->hasAcceptableInput())
                    e->setText(QStringLiteral("1234567"));
            } else if (e == AForm.C3Edit && ANumberC3)
                e->setText(QStringLiteral("1,5"));
            else if (e->validator() && e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("1"));
            else if (e == AForm.C3Edit && e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("П1"));
            else if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("Проверка"));
        }
        if (AForm.NameMemo->isVisibleTo(&AForm) && AForm.NameMemo->toPlainText().isEmpty())
            AForm.NameMemo->setPlainText(QStringLiteral("Проверка"));
        for (QComboBox* box : AForm.BookFieldsPanel->findChildren<QComboBox*>())
            if (auto* c = dynamic_cast<ui::TLookupCombo*>(box); c && c->isVisibleTo(&AForm) && c->Key().IsEmptyOrNull()) {
                c->LoadList();
                for (int i = 0; i < c->count() && c->Key().IsEmptyOrNull(); ++i)
                    c->setCurrentIndex(i);
            }
    }

    // A row added through the dialog, saved, deleted and saved again; the first fault said.
    QString AddAndDrop(TSprFrm& AWindow)
    {
        const int rows = AWindow.GridRowCount();
        const qsizetype boxes = Boxes();
        bool dialog = false;
        StepInModal<TSprEditForm>([&](TSprEditForm& AForm) {
            dialog = true;
            FillAddDialog(AForm, AWindow.C3 && AWindow.C3Type == QLatin1String("K"));
            AForm.OkBtn->click();
        });
        AWindow.actInsert->trigger();
        CancelPendingSteps();
        if (!dialog)
            return QStringLiteral("no add dialog: ") + BoxesSince(boxes);
        if (AWindow.GridRowCount() != rows + 1)
            return QStringLiteral("the new row is not shown: ") + BoxesSince(boxes);
        const int id = AWindow.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        if (!AWindow.SaveChanges() || AWindow.IsChanged())
            return QStringLiteral("not saved: ") + BoxesSince(boxes);
        const std::string table = AWindow.SpTableName.toStdString();
        if (Sql("select count(*) from " + table + " where ID = " + std::to_string(id)) != "1")
            return QStringLiteral("not in the table");
        if (AWindow.IsDisableDelTable || !AWindow.actDelete->isEnabled())
            return {};
        if (!AWindow.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
            return QStringLiteral("the saved row is not in the book");
        Answers = {1};
        AWindow.actDelete->trigger();
        Answers.clear();
        if (!AWindow.SaveChanges())
            return QStringLiteral("the delete is not saved: ") + BoxesSince(boxes);
        if (Sql("select count(*) from " + table + " where ID = " + std::to_string(id) + " and coalesce(IsDel, 'N') <> 'Y'")
            != "0")
            return QStringLiteral("the deleted row stays: ")
                + QString::fromStdString(Sql("select coalesce(IsDel, '-') from " + table + " where ID = " + std::to_string(id)))
                + BoxesSince(boxes);
        if (Boxes() != boxes)
            return QStringLiteral("boxes: ") + BoxesSince(boxes);
        return {};
    }
};

TEST_F(MenuRefBooksTest, EveryBookOfTheMenuOpensAndTakesARowThroughItsAddDialogAlone)
{
    client::refbooks::TSPDM module(Svc()); // as the program makes it after the log-in
    TMain main(*FDM);
    ASSERT_TRUE(main.Reestrs);
    QStringList faults;
    int added = 0;
    for (const TMenuCommandRow& row : MainMenuCommandRows()) {
        if (!IsBook(row.Kind))
            continue;
        const QString name = QString::fromLatin1(row.Name) + QLatin1Char(' ') + QString::fromLatin1(row.Table);
        for (QStringList* said : {&Errors, &Warnings, &Infos, &TitledBoxes, &Questions})
            said->clear();
        const qsizetype boxes = 0;
        QString fault;
        bool opened = false;
        // the book's window as it is modal; any other window of a book is only closed
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || dynamic_cast<TSprEditForm*>(modal))
                return;
            closer.stop();
            opened = true;
            if (auto* book = dynamic_cast<TSprFrm*>(modal)) {
                if (Boxes() != boxes)
                    fault = QStringLiteral("opening: ") + BoxesSince(boxes);
                else if (book->CanEditMode && !book->IsDisableAddTable && book->actInsert->isEnabled()
                    && (!book->MasterPanel->isVisibleTo(book) || !book->MasterDBLEdit->Key().IsEmptyOrNull())) {
                    fault = AddAndDrop(*book);
                    ++added;
                }
                book->DropChanges();
            }
            QTimer::singleShot(0, modal, &QWidget::close);
        });
        closer.start();
        try {
            RunMenuCommand(row, *main.Reestrs);
        } catch (const std::exception& e) {
            fault = QString::fromUtf8(e.what());
        }
        closer.stop();
        if (fault.isEmpty() && !opened)
            fault = QStringLiteral("no window: ") + BoxesSince(boxes);
        if (fault.isEmpty() && Boxes() != boxes)
            fault = QStringLiteral("boxes: ") + BoxesSince(boxes);
        if (!fault.isEmpty())
            faults << name + QStringLiteral(": ") + fault;
    }
    EXPECT_GT(added, 40);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
