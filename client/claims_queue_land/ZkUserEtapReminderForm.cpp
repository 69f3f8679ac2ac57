/*
 * Lists reminders about unfinished inspection stages, opens the inspection behind a reminder and
 * records which reminders the user has read. The rows come from a dataset passed to Init, and the
 * buttons change only its IsRead field while the window is open. Closing goes through done, which
 * calls SaveReadMarks once to turn the rows marked as read into records of a separate dataset and
 * send them. Until then a mark can be taken back without a trace.
 */
#include "client/claims_queue_land/ZkUserEtapReminderForm.h"

#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::claims {

ORMEL_REGISTER_WINDOW(TzkUserEtapReminderFrm, &TzkUserEtapReminderFrm::InitByContract);

TzkUserEtapReminderFrm::TzkUserEtapReminderFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("zkUserEtapReminderFrm"));
    setWindowTitle(QStringLiteral("Напоминания о незавершенных этапах земельного контроля"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto button = [this, bar](const char* AName, const QString& ACaption, const QString& AHint) {
        auto* b = new QPushButton(ACaption, this);
        b->setObjectName(QString::fromLatin1(AName));
        b->setToolTip(AHint);
        bar->addWidget(b);
        return b;
    };
    CardBtn = button("CardBtn", QStringLiteral("Карточка"), QStringLiteral("Открыть карточку проверки"));
    CardBtn->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    DelBtn = button("DelBtn", QStringLiteral("Удалить напоминание"),
        QStringLiteral("Пометить напоминание как прочитанное (при следующем запуске отображаться не будет)"));
    RestoreBtn = button("RestoreBtn", QStringLiteral("Вернуть напоминание"),
        QStringLiteral("Пометить напоминание как непрочитанное (будет отображаться при следующем запуске)"));
    bar->addStretch(1);
    root->addLayout(bar);
    Grid = new ui::TOrmelGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    View = Grid->ActiveView();
    // Cells cannot be typed into, so through this grid the reminder rows are changed only by the
    // two mark buttons.
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(Grid, 1);
    QObject::connect(CardBtn, &QPushButton::clicked, this, [this] { CardBtnClick(); });
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { SetRead(true); });
    QObject::connect(RestoreBtn, &QPushButton::clicked, this, [this] { SetRead(false); });
    QObject::connect(View, &QAbstractItemView::doubleClicked, this, [this] { CardBtnClick(); });
    resize(900, 480);
}

TzkUserEtapReminderFrm::~TzkUserEtapReminderFrm()
{
    // The dataset came from the caller and is not deleted here, so the view lets go of it. This
    // body runs before Qt deletes the child widgets, so View still exists at this point.
    View->SetDataSet(nullptr);
}

bool TzkUserEtapReminderFrm::InitByContract(int, db::TDataSet* Reminders)
{
    return Init(Reminders);
}

// A null dataset gives false before the grid is touched. An empty one is accepted: the window is
// set up with its three row buttons disabled.
bool TzkUserEtapReminderFrm::Init(db::TDataSet* ACDS)
{
    CDS = ACDS;
    if (!CDS)
        return false;
    services::OpenDataSetIfClosed(CDS);
    forms::ApplyListDecl(
        {.StorageName = QStringLiteral("Напоминания МЗК"),
            .Columns = {{"CardID", QStringLiteral("Код карточки"), 10}, {"EtapName", QStringLiteral("Наименование этапа"), 24},
                {"EtapBegDat", QStringLiteral("Дата начала"), 10},
                {"EtapRequiredEndDat", QStringLiteral("Планируемая дата окончания"), 10},
                {"ReminderTermStr", QStringLiteral("Срок напоминания"), 16}, {"Message", QStringLiteral("Сообщение"), 50}},
            .HiddenFields = {QStringLiteral("IsRead")}},
        *View, *CDS);
    View->SetDataSet(CDS);
    if (services::HasServices())
        services::SetupGridView(*View);
    UpdateButtons();
    return true;
}

void TzkUserEtapReminderFrm::UpdateButtons()
{
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty();
    for (QPushButton* b : {CardBtn, DelBtn, RestoreBtn})
        b->setEnabled(rows);
}

void TzkUserEtapReminderFrm::CardBtnClick()
{
    // A double click on the grid arrives here without passing the button, so the button's enabled
    // state has to be tested as well.
    if (!CardBtn->isEnabled() || !CDS || CDS->IsEmpty())
        return;
    const int card = CDS->FieldByName(QStringLiteral("CardID")).AsInteger();
    if (card == 0)
        return;
    // The reminder's columns give the card's code but not its register, so the register is read
    // from the inspection itself before the card is opened.
    const int reestr = services::GetSQLInt(
        QStringLiteral("select zkSpReestr_ID from zkMain where ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(card))}});
    // the card opens on the stage the reminder is about
    services::ShowObjectCard(
        card, reestr, 1, 0, {{QStringLiteral("ShowEtapID"), CDS->FieldByName(QStringLiteral("EtapID")).Value()}});
}

// Changes the current row in the dataset only. A reminder marked and then restored ends with
// IsRead false, and SaveReadMarks passes over it.
void TzkUserEtapReminderFrm::SetRead(bool ARead)
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    CDS->Edit();
    CDS->FieldByName(QStringLiteral("IsRead")).SetAsBoolean(ARead);
    CDS->Post();
}

// Appends one mark for each read reminder and applies them together. True means saved or nothing
// to save; false means that an id could not be obtained or that applying failed.
bool TzkUserEtapReminderFrm::SaveReadMarks()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || !services::HasServices())
        return true;
    auto& marks = services::Services().DataSets().ClientDataSet(QStringLiteral("zkUserEtapRemReadCDS"));
    services::OpenDataSetIfClosed(&marks);
    // The loop moves the dataset's cursor, so the current reminder is remembered by its ID and
    // found again afterwards. Controls stay disabled meanwhile so that the grid does not follow
    // each step.
    const Variant current = CDS->FieldByName(QStringLiteral("ID")).Value();
    bool any = false, complete = true;
    TDateTime now;
    CDS->DisableControls();
    for (CDS->First(); !CDS->Eof(); CDS->Next()) {
        // A null IsRead counts as unread.
        const db::TField& read = CDS->FieldByName(QStringLiteral("IsRead"));
        if (read.IsNull() || !read.AsBoolean())
            continue;
        const int id = services::GetGenValue(QStringLiteral("zkUserEtapReminderRead"), true);
        if (id == 0) {
            complete = false;
            // Leaves the loop rather than the method, so that the cursor and the controls are
            // still restored below.
            break;
        }
        // The server date is asked for once, at the first read row. With three reminders of which
        // two are read, both marks carry the same ReadDat; with none read there is no such call.
        if (!any)
            now = services::GetServerDate();
        any = true;
        marks.Append();
        marks.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        marks.FieldByName(QStringLiteral("AdmUsers_ID")).SetAsInteger(services::Services().UserID);
        marks.FieldByName(QStringLiteral("zkEtap_ID")).SetValue(CDS->FieldByName(QStringLiteral("EtapID")).Value());
        marks.FieldByName(QStringLiteral("zkSpEtapReminder_ID"))
            .SetValue(CDS->FieldByName(QStringLiteral("SpReminderID")).Value());
        marks.FieldByName(QStringLiteral("ReadDat")).SetAsDateTime(now);
        marks.Post();
    }
    CDS->Locate(QStringLiteral("ID"), current);
    CDS->EnableControls();
    if (!complete) {
        // Marks are kept all or none: if the first reminder got id 101 and the second got 0, the
        // row appended for 101 is dropped too and nothing is sent.
        marks.CancelUpdates();
        return false;
    }
    return !any || services::ApplyCDS(&marks);
}

void TzkUserEtapReminderFrm::done(int AResult)
{
    // The flag is set before saving, so a repeated or nested call of done does not append the same
    // marks again. The window closes whatever the save returns.
    if (!FSaved) {
        FSaved = true;
        SaveReadMarks();
    }
    TOrmelForm::done(AResult);
}

} // namespace ormel::client::claims
