/*
 * Shows the transfer acts and, under the current act, the objects it handed over, and lets the
 * user edit both. CDS_ holds the acts and _CDS, nested in it, the objects linked by
 * TransferenceEstate_ID. FActDS watches the act's row and makes _CDS follow it, while FObjDS feeds
 * the object editors. A typed code and a pick from the property list both end in AcceptObject,
 * which writes the object into its row.
 */
#include "client/details/owners/TransferenceEstateForm.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelGrid.h"

#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(TTransferenceEstateFrm);

namespace {

using Self = TTransferenceEstateFrm;
using namespace forms;

constexpr int kArchived = 3;

// Built on the first call and shared by later forms. "Name" occurs twice: NameEdit shows the
// act's, ObjNameEdit the object's, and the constructor gives the second its own data source.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(NameEdit), "Name", QStringLiteral("Наименование")),
                    Field(ORMEL_MEMBER(DatEdit), "Dat", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")),
                    Custom(ORMEL_MEMBER(DocEdit)),
                }),
            Custom(ORMEL_MEMBER(ObjGrid)).WithStretch(1),
            Row(QStringLiteral("Код"),
                {
                    Field(ORMEL_MEMBER(ObjIDEdit), "Key_ID"),
                    Field(ORMEL_MEMBER(ObjNameEdit), "Name").ReadOnly().WithStretch(1),
                    Button(ORMEL_MEMBER(ChooseObjBtn), QStringLiteral("Объект")),
                    Button(ORMEL_MEMBER(OpenCardBtn), QStringLiteral("Карточка")),
                }),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(AddObjBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelObjBtn), QStringLiteral("Удалить")),
                    Stretch(),
                }),
        });
    return n;
}

} // namespace

const TTimeSlicedDecl& TTransferenceEstateFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("TransferenceEstate"),
        .CurrentName = "Tek_TransferenceEstateFrm",
        .DataSetName = "TransferenceEstateCDS_",
        .Generator = QStringLiteral("TransferenceEstate"),
        .Table = QStringLiteral("TransferenceEstate"),
        .Caption = QStringLiteral("Передача имущества"),
        .AddCaption = QStringLiteral("Добавить"),
        .DelCaption = QStringLiteral("Удалить"),
        .Grid = {.StorageName = QStringLiteral("Передача имущества"),
            .Columns = {{"Name", QStringLiteral("Наименование"), 30}, {"Dat", QStringLiteral("Дата"), 10},
                {"Prim", QStringLiteral("Примечание"), 20}, {"NDoc", QStringLiteral("Номер документа"), 12},
                {"DDoc", QStringLiteral("Дата документа"), 10}}}};
    return d;
}

TTransferenceEstateFrm::TTransferenceEstateFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
    , FObjDS(new db::TDataSource)
    , FActDS(new db::TDataSource)
{
    setObjectName(QStringLiteral("TransferenceEstateFrm"));
    // the acts' working copy takes the objects along only when the data module has them
    if (services::HasServices())
        services::Services().DataSets().DataSet(QStringLiteral("_TransferedEstateCDS"));
    AdmWithSp = true;
    BuildRows(RowLayout());
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    ObjView = ObjGrid->ActiveView();
    ObjView->setObjectName(QStringLiteral("ObjView"));
    ObjGrid->OrmelProperties().StorageName = QStringLiteral("Переданное имущество");
    // Key_ID and Name must come from the object's row here, not from the act's, which has a Name
    // of its own.
    for (ui::TOrmelDataEditor* e : {ObjIDEdit, ObjNameEdit})
        e->SetDataSource(FObjDS);
    QObject::connect(AddObjBtn, &QPushButton::clicked, this, [this] { AddObjBtnClick(); });
    QObject::connect(DelObjBtn, &QPushButton::clicked, this, [this] { DelObjBtnClick(); });
    QObject::connect(ChooseObjBtn, &QPushButton::clicked, this, [this] { ChooseObjBtnClick(); });
    QObject::connect(OpenCardBtn, &QPushButton::clicked, this, [this] { OpenCardBtnClick(); });
    EditMemoOnDoubleClick(*PrimEdit, QStringLiteral("Примечание"));
    // a typed code: blank is taken, an unknown one refused, a current object asked about
    ObjIDEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!AValid || AValue.IsEmptyOrNull() || AValue.AsString().trimmed().isEmpty())
            return;
        const QString code = AValue.AsString().trimmed();
        if (!services::FindAppartByCode(code, false)) {
            // the editor shows the refusal itself and keeps the old value
            AValid = false;
            AError
                = QStringLiteral("Объект с кодом ") + code + QStringLiteral(" в Базе не найден!\r\n\r\nДля отмены нажмите ESC!");
            return;
        }
        // A declined question also refuses the typed code, here with an empty error text, and
        // leaves the object row unwritten.
        if (!AcceptObject(code.toInt()))
            services::RejectEditValue(ObjIDEdit, QString(), AValid, AError);
    };
    // the objects' pending edit goes in when the user leaves their panel
    QObject::connect(ObjView, &QAbstractItemView::clicked, this, [this] { CanEdit(false); });
}

// The view lets go of _CDS first. Both sources were made without a parent, so they are deleted by
// hand; with FActDS goes the handler that holds a pointer to this form.
TTransferenceEstateFrm::~TTransferenceEstateFrm()
{
    ObjView->SetDataSet(nullptr);
    delete FActDS;
    delete FObjDS;
}

// Finds the objects' data set inside the acts' one, sets it to the current act, then attaches the
// sources and the grid. Without the nested set opening ends with an exception.
void TTransferenceEstateFrm::AfterOpen()
{
    _CDS = nullptr;
    if (!services::FindClientDataSetByField(CDS_, _CDS, QStringLiteral("TransferenceEstate_ID")) || !_CDS)
        throw EOrmelError(QStringLiteral("Не найден вложенный набор данных!\r\nОбратитесь к разработчикам!"));
    // the objects are read by act: they follow the act shown
    services::FollowMasterRow(_CDS, QStringLiteral("TransferenceEstate_ID"), IntOf(CDS_, QStringLiteral("ID")));
    // A change of one field passes that field and needs no reading: editing Prim leaves the
    // objects alone, while a move from act 5 to act 6 reads those of act 6.
    FActDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField && _CDS)
            services::FollowMasterRow(_CDS, QStringLiteral("TransferenceEstate_ID"), IntOf(CDS_, QStringLiteral("ID")));
    };
    FActDS->SetDataSet(CDS_);
    FObjDS->SetDataSet(_CDS);
    ObjView->SetDataSet(_CDS);
    forms::ApplyListDecl({.StorageName = ObjGrid->OrmelProperties().StorageName,
                             .Columns = {{"Key_ID", QStringLiteral("Код"), 8}, {"Name", QStringLiteral("Объект"), 40}}},
        *ObjView, *_CDS);
}

// The act's editors follow the row's permission. The object controls need an editing mode, an act
// and an object row: under an act without objects "Добавить" can be on while the code, "Объект"
// and "Удалить" stay off.
void TTransferenceEstateFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : {NameEdit, DatEdit, PrimEdit})
        e->SetReadOnly(!ARowEditable);
    AddObjBtn->setEnabled(ARowEditable);
    const bool objEditable = !ViewMode() && HasRow(CDS_) && HasRow(_CDS);
    ObjIDEdit->SetReadOnly(!objEditable);
    ChooseObjBtn->setEnabled(objEditable);
    DelObjBtn->setEnabled(objEditable);
    // the object's card opens in every mode
    OpenCardBtn->setEnabled(IntOf(_CDS, QStringLiteral("Key_ID")) != 0);
}

// Posts the act, then an object row still in edit, and after that appends a row carrying the act's
// ID as TransferenceEstate_ID. The new row has no object yet, so the focus goes to the code.
void TTransferenceEstateFrm::AddObjBtnClick()
{
    if (ViewMode() || !HasRow(CDS_) || !_CDS)
        return;
    if (InEdit(CDS_))
        CDS_->Post();
    if (InEdit(_CDS))
        _CDS->Post();
    // The number is drawn before the append, so a failed draw (0) leaves no half-made row behind.
    const int id = services::GetGenValue(QStringLiteral("TransferedEstate"), true);
    if (id == 0)
        return;
    _CDS->Append();
    _CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    _CDS->FieldByName(QStringLiteral("TransferenceEstate_ID")).SetValue(CDS_->FieldByName(QStringLiteral("ID")).Value());
    CanEdit(false);
    ObjIDEdit->setFocus();
}

void TTransferenceEstateFrm::DelObjBtnClick()
{
    if (HasRow(_CDS))
        _CDS->Delete();
    CanEdit(false);
}

// Returns false, with the row unchanged, when the user declines an object that isn't archived.
// Otherwise it fills Key_ID and Name and leaves the row in edit, unposted. The caller must make
// sure that _CDS has a row.
bool TTransferenceEstateFrm::AcceptObject(int AObjID)
{
    const services::TSQLParams id {{QStringLiteral("ID"), Variant(int32_t(AObjID))}};
    const int state = services::GetSQLInt(QStringLiteral("select SpState_ID from AllReestrTableView where ID = :ID"), id);
    // State 3 passes without a question. With state 1, say, the user is asked: button 1 ("Да")
    // goes on, another result returns false.
    if (state != kArchived
        && services::AskButtons(QStringLiteral("Объект не в состоянии \"Архивный\"!\r\nПродолжить?"), -6,
               {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return false;
    const QString name = services::GetSQLStr(QStringLiteral("select Name from AllReestrTableView where ID = :ID"), id);
    if (!InEdit(_CDS))
        _CDS->Edit();
    _CDS->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(AObjID);
    // An object without a name gets a null, not an empty text.
    _CDS->FieldByName(QStringLiteral("Name")).SetValue(name.isEmpty() ? Variant::Null() : Variant(name));
    return true;
}

void TTransferenceEstateFrm::ChooseObjBtnClick()
{
    if (!HasRow(_CDS))
        return;
    // ApplyEditable has already put the permission into the code editor: when that is read-only,
    // the list opens for viewing and no pick is taken.
    const bool choose = !ObjIDEdit->ReadOnly();
    // SprChoice is shared between choice windows, so a pick left by an earlier one is cleared
    // before this list opens.
    services::SprChoice().Choose = false;
    if (!services::ShowAppartSpis(services::GetReestrItemByWorkName(QStringLiteral("sAppartTable")),
            IntOf(_CDS, QStringLiteral("Key_ID")), choose, QString(), QString())
        || !choose || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    // The result isn't needed here: after a refusal the row still holds its former object.
    AcceptObject(services::SprChoice().ID);
    CanEdit(false);
}

// The code comes from the row, not from the editor's text; 0 means that there is no object to
// open.
void TTransferenceEstateFrm::OpenCardBtnClick()
{
    const int id = IntOf(_CDS, QStringLiteral("Key_ID"));
    if (id != 0)
        services::ShowObjectCardForView(id);
}

} // namespace ormel::client::details
