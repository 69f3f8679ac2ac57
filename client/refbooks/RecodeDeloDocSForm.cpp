/*
 * Edits a shared dataset of pairs, an outside organisation type and a document source, through a
 * grid and two lookup combos. Init opens the datasets and hooks the data source's change event;
 * from then on a change of row fills the combos through ShowRow, and a choice in a combo goes back
 * into the row through EditorChanged, with FShowing keeping the two directions apart. Changes are
 * posted to the client's dataset at once but reach the server only in Save. The datasets belong to
 * the module and not to the window, so the hook has to be taken off when the window dies.
 */
#include "client/refbooks/RecodeDeloDocSForm.h"
#include "client/refbooks/SprNames.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/SprColumns.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TRecodeDeloDocSFrm, &TRecodeDeloDocSFrm::Init);

namespace {

using namespace forms;

constexpr int kWarning = 2;

} // namespace

TRecodeDeloDocSFrm::TRecodeDeloDocSFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TRecodeDeloDocSFrm;
    setObjectName(QStringLiteral("RecodeDeloDocSFrm"));
    setWindowTitle(QStringLiteral("Перекодировка источников документов ЭДО \"ДЕЛО\""));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Horizontal, {Label(QStringLiteral("ДЕЛО")), Custom(ORMEL_MEMBER(DELODocIstDBLEdit)).WithStretch(1)}),
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("ОЛВ")), Custom(ORMEL_MEMBER(OLVDocIstDBLEdit)).WithStretch(1),
                    Button(ORMEL_MEMBER(OLVBtn), QStringLiteral("..."))}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral(" Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral(" Удалить")), Label(QString()).WithStretch(1),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("  Сохранить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("  Отменить"))}),
        });
    // Build fills the member pointers, so nothing above may use the grid, the combos or the
    // buttons, and the set-up below depends on it.
    Build(*this, layout, this);
    GridView = cxGrid->ActiveView();
    services::SetupGridView(*GridView);
    // Cells are not edited in place: a change goes through the combos, whose handler writes the
    // field and posts it.
    GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CellDelegate = new TSprCellDelegate(GridView);
    GridView->setItemDelegate(CellDelegate);
    OLVBtn->setMaximumWidth(30);
    resize(760, 480);
    actOLV = new QAction(QStringLiteral("Выбрать из справочника"), this);
    actOLV->setObjectName(QStringLiteral("actOLV"));
    addAction(actOLV);
    connect(actOLV, &QAction::triggered, this, [this] { ChooseOLV(); });
    connect(OLVBtn, &QPushButton::clicked, actOLV, &QAction::trigger);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddRecord(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DeleteRecord(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { Save(); });
    // changes not saved stay pending in the shared book and show again at the next opening
    connect(CancelBtn, &QPushButton::clicked, this, [this] { close(); });
    // Qt emits this signal for changes made in code as well as by the user; EditorChanged leaves
    // out those made while FShowing is set.
    connect(
        DELODocIstDBLEdit, &QComboBox::currentIndexChanged, this, [this] { EditorChanged(DELODocIstDBLEdit, "DELODocS_ID"); });
    connect(OLVDocIstDBLEdit, &QComboBox::currentIndexChanged, this, [this] { EditorChanged(OLVDocIstDBLEdit, "OLVDocS_ID"); });
}

TRecodeDeloDocSFrm::~TRecodeDeloDocSFrm()
{
    // The handler set in Init captures this window while the data source belongs to the module, so
    // it must not stay there once the window is gone.
    if (RecodeDeloDocSourceDS)
        RecodeDeloDocSourceDS->OnDataChange = FPrevChange;
}

bool TRecodeDeloDocSFrm::Init()
{
    TSPDM* module = SPDM();
    if (!module)
        throw EOrmelError(QStringLiteral("Модуль справочников не создан"));
    RecodeDeloDocSourceCDS = &module->DataSet(QStringLiteral("RecodeDeloDocSourceCDS"));
    DeloDocSourceCDS = &module->DataSet(QStringLiteral("DeloDocSourceCDS"));
    SpDocIstCDS = &module->DataSet(QStringLiteral("SpDocIstCDS"));
    RecodeDeloDocSourceDS = &module->DataSource(QStringLiteral("RecodeDeloDocSourceCDS"));
    try {
        // the server connects to the outside database on this first read and keeps the connection
        if (!DeloDocSourceCDS->Active())
            DeloDocSourceCDS->Open();
        services::OpenDataSetIfClosed(SpDocIstCDS);
        services::OpenDataSetIfClosed(RecodeDeloDocSourceCDS);
    } catch (const EAbort&) {
        // An abort goes on to the caller without an error box; the other errors are shown here and
        // end in false.
        throw;
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Перекодировка источников документов"),
                      .Columns = {{"DELODocS_ID", QStringLiteral("Тип организации в справочнике ЭДО ДЕЛО"), 40},
                          {"OLVDocS_ID", QStringLiteral("Источник документа в справочнике АС ОЛВ"), 40}}},
        *GridView, *RecodeDeloDocSourceCDS);
    for (int c = 0; c < GridView->Model().columnCount(); ++c)
        GridView->setColumnWidth(c, 340);
    // Cleared first so that a repeated Init starts from an empty set. The rules are keyed by the
    // field name in capitals.
    CellDelegate->Rules.clear();
    TSprCellRule delo;
    delo.LookupBook = DeloDocSourceCDS;
    delo.LookupKey = QStringLiteral("ISN_LClassif");
    delo.LookupResult = QStringLiteral("Classif_Name");
    CellDelegate->Rules.insert(QStringLiteral("DELODOCS_ID"), delo);
    TSprCellRule olv;
    olv.LookupBook = SpDocIstCDS;
    olv.LookupResult = QStringLiteral("Name");
    CellDelegate->Rules.insert(QStringLiteral("OLVDOCS_ID"), olv);
    // The combos take the same books and name fields as the grid's rules, so that an editor and
    // its column show the same text for a row.
    DELODocIstDBLEdit->SetList(DeloDocSourceCDS, QStringLiteral("ISN_LClassif"), QStringLiteral("Classif_Name"));
    OLVDocIstDBLEdit->SetList(SpDocIstCDS, QStringLiteral("ID"), QStringLiteral("Name"));
    // The earlier handler is kept and called first, so that whoever else listens to the shared
    // data source goes on being told. A null AField stands for a change wider than one field, such
    // as a move to another row, and only that reloads the combos.
    FPrevChange = RecodeDeloDocSourceDS->OnDataChange;
    RecodeDeloDocSourceDS->OnDataChange = [this](db::TDataSource& ASource, db::TField* AField) {
        if (FPrevChange)
            FPrevChange(ASource, AField);
        if (!AField)
            ShowRow();
    };
    ShowRow();
    return true;
}

void TRecodeDeloDocSFrm::ShowRow()
{
    // While the flag is set, signals raised by SetKey are not taken for a choice of the user and
    // written back to the row.
    FShowing = true;
    const bool rows = RecodeDeloDocSourceCDS && RecodeDeloDocSourceCDS->Active() && !RecodeDeloDocSourceCDS->IsEmpty();
    DELODocIstDBLEdit->SetKey(rows ? RecodeDeloDocSourceCDS->FieldByName(QStringLiteral("DELODocS_ID")).Value() : Variant());
    OLVDocIstDBLEdit->SetKey(rows ? RecodeDeloDocSourceCDS->FieldByName(QStringLiteral("OLVDocS_ID")).Value() : Variant());
    FShowing = false;
    SetEditorStates();
}

// AddBtn and SaveBtn are left alone when there are no rows: adding is the way out of an empty
// list, and the deletion of the last row must still be savable.
void TRecodeDeloDocSFrm::SetEditorStates()
{
    const bool rows = RecodeDeloDocSourceCDS && RecodeDeloDocSourceCDS->Active() && !RecodeDeloDocSourceCDS->IsEmpty();
    for (ui::TLookupCombo* e : {DELODocIstDBLEdit, OLVDocIstDBLEdit}) {
        e->SetReadOnly(!rows);
        e->SetDropDownEnabled(rows);
        e->setEnabled(rows);
    }
    actOLV->setEnabled(rows);
    OLVBtn->setEnabled(rows);
    DelBtn->setEnabled(rows);
}

void TRecodeDeloDocSFrm::EditorChanged(ui::TLookupCombo* AEditor, const char* AField)
{
    if (FShowing || !RecodeDeloDocSourceCDS || !RecodeDeloDocSourceCDS->Active() || RecodeDeloDocSourceCDS->IsEmpty())
        return;
    db::TField& f = RecodeDeloDocSourceCDS->FieldByName(QString::fromLatin1(AField));
    const Variant key = AEditor->Key();
    // An equal key ends here, so that choosing the same entry again neither opens an edit nor
    // leaves a change to be saved.
    if (f.Value() == key)
        return;
    // After AddRecord the dataset is already in dsInsert, and the value goes straight into that
    // new row.
    if (RecodeDeloDocSourceCDS->State() != db::dsEdit && RecodeDeloDocSourceCDS->State() != db::dsInsert)
        RecodeDeloDocSourceCDS->Edit();
    f.SetValue(key);
    RecodeDeloDocSourceCDS->Post();
}

void TRecodeDeloDocSFrm::AddRecord()
{
    // from the database's sequence: another administrator adding at the same time gets another code
    const int32_t id = services::GetGenValue(QStringLiteral("RecodeDeloDocSource"), true);
    if (id == 0)
        return;
    NewID = id;
    RecodeDeloDocSourceCDS->Append();
    RecodeDeloDocSourceCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(NewID);
    SetEditorStates();
    DELODocIstDBLEdit->SetKey(Variant());
    OLVDocIstDBLEdit->SetKey(Variant());
    DELODocIstDBLEdit->setFocus();
}

bool TRecodeDeloDocSFrm::DeleteRecord()
{
    if (!RecodeDeloDocSourceCDS || RecodeDeloDocSourceCDS->IsEmpty())
        return false;
    // Buttons are counted from 1, so only the first one leads to the deletion. The deletion stays
    // pending until Save.
    if (services::AskButtons(QStringLiteral("Вы действительно хотите удалить запись?"), kWarning,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return false;
    RecodeDeloDocSourceCDS->Delete();
    ShowRow();
    return true;
}

bool TRecodeDeloDocSFrm::Save()
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(RecodeDeloDocSourceCDS);
    if (!cds)
        return false;
    // An edit still open is posted first, so that it is among the changes ApplyCDSArray sends.
    try {
        if (cds->State() == db::dsEdit || cds->State() == db::dsInsert)
            cds->Post();
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    if (!services::ApplyCDSArray({cds}, 0, 0, 0, 0))
        return false;
    close();
    return true;
}

void TRecodeDeloDocSFrm::ChooseOLV()
{
    if (!RecodeDeloDocSourceCDS || RecodeDeloDocSourceCDS->IsEmpty())
        return;
    if (!services::ShowSpr(
            SpDocIstCDS, QStringLiteral("SpDocIst"), QStringLiteral("Справочник источников документов"), true, this, nullptr))
        return;
    // SprChoice() is shared state, so it is read right after ShowSpr, before another book can
    // overwrite it.
    if (!services::SprChoice().Choose)
        return;
    OLVDocIstDBLEdit->SetKey(Variant(int32_t(services::SprChoice().ID)));
    // Called directly so that the row gets the source even if SetKey raised no signal; if it did,
    // the values are already equal and this call changes nothing.
    EditorChanged(OLVDocIstDBLEdit, "OLVDocS_ID");
}

QString TRecodeDeloDocSFrm::CellText(int ARow, const QString& AField) const
{
    return CellDelegate->RowText(*GridView, ARow, AField);
}

} // namespace ormel::client::refbooks
