/*
 * Shows a caller's rows in a read-only grid and opens the card or the family of the current one.
 * The constructor builds the widgets, and Init then attaches the rows and fits titles, columns and
 * buttons to the kind of list, which FKind keeps for the later clicks. The click handlers take
 * their row from CurrentID, where 0 means there is nothing to open, and close the window
 * afterwards if the check box asks for it. Init has to run before the window is of use, since
 * until then there are no rows.
 */
#include "client/objects/ResettlementCellDetailForm.h"

#include "client/forms/ListDecl.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::objects {

TResettlementCellDetailFrm::TResettlementCellDetailFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("ResettlementCellDetailFrm"));
    FDS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    Grid = new ui::TOrmelGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    GridView = Grid->ActiveView();
    GridView->GridMode = true;
    GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(Grid, 1);
    auto* buttons = new QHBoxLayout;
    CardBtn = new QPushButton(QStringLiteral("Карточка"), this);
    CardBtn->setObjectName(QStringLiteral("CardBtn"));
    FamilyBtn = new QPushButton(QStringLiteral("Семья"), this);
    FamilyBtn->setObjectName(QStringLiteral("FamilyBtn"));
    AutoCloseCB = new QCheckBox(QStringLiteral("Закрыть автоматически"), this);
    AutoCloseCB->setObjectName(QStringLiteral("AutoCloseCB"));
    AutoCloseCB->setToolTip(QStringLiteral("Закрыть данную форму после открытия карточки"));
    CloseBtn = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    buttons->addWidget(CardBtn);
    buttons->addWidget(FamilyBtn);
    buttons->addWidget(AutoCloseCB);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    root->addLayout(buttons);
    StatusBar = new QLabel(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    root->addWidget(StatusBar);
    QObject::connect(CardBtn, &QPushButton::clicked, this, [this] { CardBtnClick(); });
    QObject::connect(FamilyBtn, &QPushButton::clicked, this, [this] { FamilyBtnClick(); });
    QObject::connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });
    // The clicked index is not used: the handlers work on the current row of the data set. A
    // family list opens the family, any other list the card.
    QObject::connect(GridView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        if (FKind == QLatin1String("FAMILY"))
            FamilyBtnClick();
        else
            CardBtnClick();
    });
    resize(520, 360);
    // the check box, size and place are the window's own settings
    OrmelProperties().FormStorageFileName = QStringLiteral("ResettlementCellDetailFrm");
    OrmelProperties().FormStorage().Add(*AutoCloseCB, "checked");
    OrmelProperties().AutoRestoreForm = true;
    OrmelProperties().AutoStoreForm = true;
    Loaded();
}

// The rows belong to the caller, so they are detached and not deleted. The view lets go of them
// here, because the grid itself is destroyed only after this body, with the other child widgets.
TResettlementCellDetailFrm::~TResettlementCellDetailFrm()
{
    GridView->SetDataSet(nullptr);
    FDS->SetDataSet(nullptr);
    delete FDS;
}

// Keeps only the pointer to ADataSet, which must therefore stay alive as long as the window uses
// it. AOwners appears in the title for the kind OBJ alone, AFlats for the others; any kind besides
// OBJ and FAMILY is treated as a plain list of residents.
void TResettlementCellDetailFrm::Init(db::TDataSet* ADataSet, const QString& AKind, const QString& AOwners, const QString& AFlats)
{
    FRows = ADataSet;
    FKind = AKind;
    FDS->SetDataSet(ADataSet);
    const bool obj = AKind == QLatin1String("OBJ");
    if (obj)
        setWindowTitle(QStringLiteral("Квартиры проживающих: ") + AOwners);
    else if (AKind == QLatin1String("FAMILY"))
        setWindowTitle(QStringLiteral("Проживающие в кв.: ") + AFlats + QStringLiteral(" [Состав семьи]"));
    else
        setWindowTitle(QStringLiteral("Проживающие в кв.: ") + AFlats);
    FamilyBtn->setVisible(!obj);
    GridView->SetDataSet(ADataSet);
    // The storage name differs by kind, for instance "Переселение: OBJ", and so does the heading
    // of the Name column: a flat for OBJ, a person otherwise.
    const forms::TListDecl decl {.StorageName = QStringLiteral("Переселение: ") + AKind,
        .Columns = {{"ID", QStringLiteral("Код"), 8}, {"Name", obj ? QStringLiteral("Квартира") : QStringLiteral("ФИО"), 40}}};
    forms::ApplyListDecl(decl, *GridView, *ADataSet);
    services::SetupGridView(*GridView);
    GridView->Loaded();
    AfterOpen();
}

// Missing, closed and empty rows are treated alike: the count shows 0 and both buttons are
// disabled. FamilyBtn may be enabled here while Init keeps it hidden.
void TResettlementCellDetailFrm::AfterOpen()
{
    StatusBar->setText(QStringLiteral("Записей: ") + QString::number(FRows && FRows->Active() ? FRows->RecordCount() : 0));
    const bool rows = FRows && FRows->Active() && !FRows->IsEmpty();
    CardBtn->setEnabled(rows);
    FamilyBtn->setEnabled(rows);
}

// Gives 0 for no rows, a closed set or a null ID, so callers need a single test. A result other
// than 0 also tells them that FRows can be used.
int TResettlementCellDetailFrm::CurrentID() const
{
    if (!FRows || !FRows->Active() || FRows->IsEmpty())
        return 0;
    const db::TField& id = FRows->FieldByName(QStringLiteral("ID"));
    return id.IsNull() ? 0 : id.AsInteger();
}

void TResettlementCellDetailFrm::CardBtnClick()
{
    const int id = CurrentID();
    if (id == 0)
        return;
    // SpReestr_ID is optional in the rows, hence FindField and not FieldByName; a missing or null
    // register is passed on as 0.
    const db::TField* reestr = FRows->FindField(QStringLiteral("SpReestr_ID"));
    services::ShowObjectCard(id, reestr && !reestr->IsNull() ? reestr->AsInteger() : 0, 1);
    if (AutoCloseCB->isChecked())
        accept();
}

// Tests the kind itself, because hiding the button for flats does not stop a direct call of this
// public method.
void TResettlementCellDetailFrm::FamilyBtnClick()
{
    const int id = CurrentID();
    if (id == 0 || FKind == QLatin1String("OBJ"))
        return;
    services::ShowUrFizFamily(id, 2);
    if (AutoCloseCB->isChecked())
        accept();
}

// Enter opens the card in each kind of list, also in a family list, where a double click opens the
// family. The key is not passed on to the base form, so it has no second effect there.
void TResettlementCellDetailFrm::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
        CardBtnClick();
        return;
    }
    TOrmelForm::keyPressEvent(AEvent);
}

} // namespace ormel::client::objects
