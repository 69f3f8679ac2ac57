/*
 * Edits a shared reference book in place: each row's menu name and its logical deletion mark. Init
 * takes the book from the services, binds the grid and the text editor to it and hooks the cursor,
 * so that every move runs ShowRow. The two radio buttons choose the filter that ApplyFilter sets.
 * Edits are posted locally and gather as pending changes until SaveBtnClick or closeEvent sends
 * them, or CancelBtnClick drops them. Because the dataset outlives the form, the destructor takes
 * back the filter and the text handler.
 */
#include "client/details/records/SpReestrMenuForm.h"

#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/openers/ListPainters.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TSpReestrMenuFrm, &TSpReestrMenuFrm::Init);

namespace {

const forms::TListDecl kColumns {.StorageName = QStringLiteral("Меню реестров"),
    .Columns
    = {{"Name", QStringLiteral("Наименование"), 40}, {"MenuName", QStringLiteral("Наименование в меню основного окна"), 40},
        {"IsDel", QStringLiteral("УДАЛЕНО (логически)"), 12, true}}};

// True only for the exact text "Y"; a missing field, a null and "N" alike mean not deleted.
bool Deleted(db::TDataSet* ADataSet)
{
    db::TField* f = ADataSet->FindField(QStringLiteral("IsDel"));
    return f && !f->IsNull() && f->AsString() == QLatin1String("Y");
}

} // namespace

TSpReestrMenuFrm::TSpReestrMenuFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("SpReestrMenuFrm"));
    setWindowTitle(QStringLiteral("Меню реестров"));
    resize(760, 520);
    auto* root = new QVBoxLayout(this);
    auto* kinds = new QHBoxLayout;
    CBGroup = new QRadioButton(QStringLiteral("Группы"), this);
    CBGroup->setObjectName(QStringLiteral("CBGroup"));
    CBGroup->setChecked(true);
    CBReestr = new QRadioButton(QStringLiteral("Реестры"), this);
    CBReestr->setObjectName(QStringLiteral("CBReestr"));
    kinds->addWidget(CBGroup);
    kinds->addWidget(CBReestr);
    kinds->addStretch(1);
    root->addLayout(kinds);
    Grid = new ui::TOrmelGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    GridDBTableView = Grid->ActiveView();
    GridDBTableView->setObjectName(QStringLiteral("GridDBTableView"));
    GridDBTableView->CellHints = true;
    root->addWidget(Grid, 1);
    auto* edit = new QFormLayout;
    MenuNameEdit = new ui::TOrmelDBTextEdit(this);
    MenuNameEdit->setObjectName(QStringLiteral("MenuNameEdit"));
    MenuNameEdit->SetDataSource(FDS.get());
    MenuNameEdit->SetDataField(QStringLiteral("MenuName"));
    edit->addRow(QStringLiteral("Наименование в меню основного окна"), MenuNameEdit);
    IsDelCB = new QCheckBox(QStringLiteral("УДАЛЕНО (логически)"), this);
    IsDelCB->setObjectName(QStringLiteral("IsDelCB"));
    edit->addRow(QString(), IsDelCB);
    root->addLayout(edit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SaveBtn = new QPushButton(QStringLiteral("  Сохранить"), this);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    CancelBtn = new QPushButton(QStringLiteral("  Отменить"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    root->addLayout(buttons);
    // One connection serves both buttons: they exclude each other under one parent, so choosing
    // either toggles CBGroup. It is made after setChecked(true), so building the form does not
    // trigger it.
    connect(CBGroup, &QRadioButton::toggled, this, [this] { ApplyFilter(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // The signal is clicked and not toggled, because ShowRow calls setChecked on each cursor move
    // and that must not write to the row. The mark is posted at once; it stays a pending change
    // until saved.
    connect(IsDelCB, &QCheckBox::clicked, this, [this](bool AChecked) {
        if (FShowing || !FCDS || FCDS->IsEmpty())
            return;
        if (FCDS->State() != db::dsEdit && FCDS->State() != db::dsInsert)
            FCDS->Edit();
        FCDS->FieldByName(QStringLiteral("IsDel")).SetAsString(AChecked ? QStringLiteral("Y") : QStringLiteral("N"));
        FCDS->Post();
        GridDBTableView->viewport()->update();
    });
    // a logically deleted register is struck out whatever the filter
    services::SetCustomDrawCell(*GridDBTableView, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        services::PaintDeletedRowCell(*GridDBTableView, AIndex, AOption);
    });
}

TSpReestrMenuFrm::~TSpReestrMenuFrm()
{
    // the book is shared: it leaves unfiltered and with its own texts
    if (FCDS) {
        FCDS->SetFiltered(false);
        if (db::TField* f = FCDS->FindField(QStringLiteral("IsDel")))
            f->OnGetText = nullptr;
    }
}

bool TSpReestrMenuFrm::Init()
{
    // The form needs the change log of a client dataset (ChangeCount, CancelUpdates), so a book of
    // another kind makes Init return false before anything is bound.
    FCDS = dynamic_cast<db::TClientDataSet*>(&services::RefBookDataSet(QStringLiteral("SpReestrMenuCDS")));
    if (!FCDS)
        return false;
    if (!FCDS->Active())
        FCDS->Open();
    FDS->SetDataSet(FCDS);
    GridDBTableView->SetDataSet(FCDS);
    forms::ApplyListDecl(kColumns, *GridDBTableView, *FCDS);
    if (db::TField* f = FCDS->FindField(QStringLiteral("IsDel")))
        f->OnGetText = [](db::TField& AField, QString& AText, bool) {
            AText = !AField.IsNull() && AField.AsString() == QLatin1String("Y") ? QStringLiteral("Да") : QStringLiteral("Нет");
        };
    GridDBTableView->Loaded();
    // The grid model's own cursor handler is kept and called first; replacing it outright would
    // cut off whatever the view does on a move.
    GridDBTableView->Model().OnCursorMoved = [this, grid = GridDBTableView->Model().OnCursorMoved] {
        if (grid)
            grid();
        ShowRow();
    };
    ApplyFilter();
    return true;
}

void TSpReestrMenuFrm::ApplyFilter()
{
    if (!FCDS)
        return;
    // An open edit is posted before the filter changes, while its row is still the current one.
    if (FCDS->State() == db::dsEdit || FCDS->State() == db::dsInsert)
        FCDS->Post();
    // A null IsGroup counts as a register: a row with "Y" shows under "Группы", rows with "N" or
    // null under "Реестры". The null needs its own test, since a comparison with null does not
    // hold.
    FCDS->SetFilter(
        CBGroup->isChecked() ? QStringLiteral("IsGroup = 'Y'") : QStringLiteral("(IsGroup Is Null) or (IsGroup <> 'Y')"));
    FCDS->SetFiltered(true);
    FCDS->First();
    ShowRow();
}

void TSpReestrMenuFrm::ShowRow()
{
    // IsDelCB is not data-bound, so it is filled by hand here, and FShowing keeps its click
    // handler from taking that for the user's input. With no row the editors are disabled.
    FShowing = true;
    const bool any = FCDS && FCDS->Active() && !FCDS->IsEmpty();
    IsDelCB->setChecked(any && Deleted(FCDS));
    IsDelCB->setEnabled(any);
    MenuNameEdit->setEnabled(any);
    FShowing = false;
}

// A row still being edited counts as a change although ChangeCount does not include it yet.
bool TSpReestrMenuFrm::HasChanges() const
{
    return FCDS && (FCDS->ChangeCount() > 0 || FCDS->State() == db::dsEdit || FCDS->State() == db::dsInsert);
}

void TSpReestrMenuFrm::SaveBtnClick()
{
    if (FCDS && (FCDS->State() == db::dsEdit || FCDS->State() == db::dsInsert))
        FCDS->Post();
    // The window closes only when the changes were applied; otherwise it stays open with them.
    // FClosing tells closeEvent that the matter is settled, so it does not ask again.
    if (services::ApplyCDS(FCDS)) {
        FClosing = true;
        close();
    }
}

void TSpReestrMenuFrm::CancelBtnClick()
{
    if (HasChanges()
        && services::AskButtons(QStringLiteral("Справочник имеет несохраненные изменения.\r\nВсе изменения будут потеряны."),
               ui::miWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    if (FCDS) {
        // Cancel drops the row being edited, then CancelUpdates drops the changes already posted
        // but not sent.
        FCDS->Cancel();
        FCDS->CancelUpdates();
    }
    FClosing = true;
    close();
}

void TSpReestrMenuFrm::closeEvent(QCloseEvent* AEvent)
{
    if (!FClosing && HasChanges()) {
        const int a = services::AskButtons(QStringLiteral("Изменения не сохранены!\r\nСохранить сделанные изменения?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 2);
        if (a == 1) {
            if (FCDS->State() == db::dsEdit || FCDS->State() == db::dsInsert)
                FCDS->Post();
            services::ApplyCDS(FCDS);
            // Whether the save worked is judged by what is left: if changes are still pending
            // after ApplyCDS, the close is refused so they are not lost.
            if (HasChanges()) {
                AEvent->ignore();
                return;
            }
        } else if (a == 2) {
            FCDS->Cancel();
            FCDS->CancelUpdates();
        } else {
            AEvent->ignore();
            return;
        }
    }
    // Reset so that a form shown again asks about its new changes.
    FClosing = false;
    ui::TOrmelForm::closeEvent(AEvent);
}

} // namespace ormel::client::details
